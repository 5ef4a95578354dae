// scenes/dev/ui_gallery: every UI control in its states, an animated
// sprite, a concave pickable area and a rich-text box rendered off screen
// and shown by a sprite with its parent's material. Laid out at a design
// size of 1280 x 720 and scaled to the window.
#include <algorithm>
#include <cmath>
#include <memory>

#include "dev_galleries/design_fit.h"
#include "dev_galleries/gallery_scenes.h"
#include "engine/canvas/animated_sprite_2d.h"
#include "engine/canvas/area_2d.h"
#include "engine/canvas/collision_polygon_2d.h"
#include "engine/canvas/line_2d.h"
#include "engine/canvas/polygon_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/core/text.h"
#include "engine/image/image.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader_material.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/texture_rect.h"

namespace vellicor {

namespace {

using namespace engine;

constexpr double DESIGN_W = 1280.0;
constexpr double DESIGN_H = 720.0;

// Shared by both rich-text boxes in build_rich_text(), so the direct and the off-screen rendering
// can be compared. The font sizes here take the place of the boxes' default of 22, and only the
// first line, having no colour tag, shows their default colour.
const char* STATUS_MARKUP =
    "[font_size=28][b]Old Mill[/b][/font_size]\n"
    "[font_size=18][color=#6b2d1c]The wheel still turns at night.[/color][/font_size]\n"
    "[font_size=15][color=#2b1f18]LAYER 2  |  OPEN[/color][/font_size]";

std::shared_ptr<ImageTexture> checker(int size, int cell, Color a, Color b) {
  Image img = Image::create(size, size, a);
  // The parity of column plus row picks the colour. With cell = 8, pixel (0, 0) keeps a, (8, 0)
  // gives 1 + 0 and turns to b, and (8, 8) gives 2 and keeps a. cell must not be zero.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (((x / cell) + (y / cell)) % 2) img.set_pixel(x, y, b);
  return ImageTexture::create_from_image(img);
}

// A strip of four frames on one sheet: a bar turning in steps of 45 degrees.
std::shared_ptr<ImageTexture> spinner_sheet() {
  const int f = 32;
  Image img = Image::create(f * 4, f, Color(0, 0, 0, 0));
  // A bar looks the same after half a turn, so four steps of 45 degrees suffice: after 135
  // degrees, frame 0 stands in for 180 and the loop has no jump.
  for (int i = 0; i < 4; ++i) {
    const double a = i * PI / 4;
    for (int t = -12; t <= 12; ++t)
      for (int w = -2; w <= 2; ++w) {
        // (t, w) is a point along and across the bar, rotated by a about the frame's centre at 16.
        // For i = 1, t = 12, w = 0 the offset is 8.49 both ways, which rounds to pixel (24, 24) of
        // the frame, or x = 56 on the sheet.
        int x = int(std::lround(16 + std::cos(a) * t - std::sin(a) * w));
        int y = int(std::lround(16 + std::sin(a) * t + std::cos(a) * w));
        // The bar reaches at most about 12.2 from the centre, so the clamp changes nothing at this
        // size. With a longer bar it would keep pixels from spilling into the neighbouring frame.
        img.set_pixel(i * f + std::clamp(x, 0, f - 1), std::clamp(y, 0, f - 1),
                      Color(0.95f, 0.75f, 0.3f));
      }
  }
  return ImageTexture::create_from_image(img);
}

std::shared_ptr<StyleBoxFlat> box(Color bg, double radius, double margin) {
  auto b = std::make_shared<StyleBoxFlat>();
  b->bg_color = bg;
  b->set_corner_radius_all(radius);
  b->set_content_margin_all(margin);
  return b;
}

// A pickable "U": brightens under the pointer, counts clicks.
class GalleryArea : public Area2D {
 public:
  GalleryArea() : Area2D("PickArea") {}
  // Must be set before the pointer can enter, since the hover handlers use it unchecked;
  // build_canvas_nodes() does so. The counter label, by contrast, is optional.
  Polygon2D* fill = nullptr;
  Label* counter = nullptr;
  int clicks = 0;
  void _mouse_enter() override { fill->set_color(Color(0.45f, 0.7f, 0.5f)); }
  // The same green that build_canvas_nodes() gives the fill at the start; change both together.
  void _mouse_exit() override { fill->set_color(Color(0.3f, 0.5f, 0.35f)); }
  void _input_event(Viewport* vp, const InputEvent& e, int) override {
    // Empty for events that are not pointer events. Releases, moves and other buttons end at the
    // return below without being marked as handled, so they stay available to others.
    const std::optional<PointerEvent> pointer = read_pointer(e);
    const bool press = pointer && pointer->is_primary_press();
    if (!press) return;
    ++clicks;
    if (counter) counter->set_text(format("area clicks: %d", clicks));
    vp->set_input_as_handled();
  }
};

// The constructor builds the entire tree in design coordinates, one builder for each column or
// group, and _ready scales the root to the window. The handlers on the buttons all end in
// report(), which writes to the one status label.
class UiGallery : public Control {
 public:
  UiGallery() : Control("UiGallery") {
    // This root and the background cover the whole design area. Both ignore the mouse, so that
    // they don't take the pointer from the pickable area.
    set_mouse_filter(MOUSE_FILTER_IGNORE);
    set_size(Vector2(DESIGN_W, DESIGN_H));
    auto theme = std::make_shared<Theme>();
    // A variation builds on Label and changes only what is set below. Only a label that names
    // "GalleryTitle", as the title does, picks it up; the other labels keep their usual look.
    theme->set_type_variation("GalleryTitle", "Label");
    theme->set_font_size("font_size", "GalleryTitle", 30);
    theme->set_color("font_color", "GalleryTitle", Color(0.95f, 0.85f, 0.6f));
    theme->set_color("font_outline_color", "GalleryTitle", Color(0.2f, 0.1f, 0.05f));
    theme->set_constant("outline_size", "GalleryTitle", 3);
    set_theme(theme);

    // Created first so that it is drawn beneath everything else.
    auto* bg = create_child<ColorRect>("Background", Color(0.09f, 0.1f, 0.12f));
    bg->set_mouse_filter(MOUSE_FILTER_IGNORE);
    bg->set_size(Vector2(DESIGN_W, DESIGN_H));

    auto* title = create_child<Label>("Title", "UI gallery");
    title->set_theme_type_variation("GalleryTitle");
    title->set_position(Vector2(24, 12));

    build_labels_and_buttons();
    build_fields();
    build_rich_text();
    build_canvas_nodes();
  }

  void _ready() override {
    fit();
    // The signal reports later changes only, hence the direct call to fit() before it.
    get_viewport()->size_changed.connect(this, [this] { fit(); });
  }

 private:
  void build_labels_and_buttons() {
    auto* col = create_child<VBoxContainer>("Buttons");
    col->set_position(Vector2(24, 70));
    // Only the width is fixed; the height of 0 leaves the column to grow with its content.
    col->set_custom_minimum_size(Vector2(380, 0));
    col->add_theme_constant_override("separation", 8);

    auto* plain = col->create_child<Label>("Plain", "A label, left aligned");
    (void)plain;
    auto* centred = col->create_child<Label>("Centred", "Centred, with an outline");
    centred->set_horizontal_alignment(HorizontalAlignment::CENTER);
    centred->add_theme_constant_override("outline_size", 2);
    centred->add_theme_color_override("font_outline_color", Color(0.6f, 0.2f, 0.1f));
    // Set up before it joins the box, so the box never sizes itself to
    // the unwrapped line.
    auto wrapped = std::make_unique<Label>(
        "Wrapped",
        "A wrapped label on a style box: long lines break between words so the text "
        "stays inside its box.");
    wrapped->set_autowrap_mode(Label::AUTOWRAP_WORD_SMART);
    wrapped->add_theme_stylebox_override("normal", box(Color(0.2f, 0.16f, 0.12f), 6, 8));
    wrapped->add_theme_font_size_override("font_size", 14);
    // Ownership passes to the column here and wrapped is empty afterwards, so further settings
    // must go above this line.
    col->add_child(std::move(wrapped));

    // Kept in a member because report() rewrites it from the button handlers.
    status_ = col->create_child<Label>("Status", "pressed: (none)");
    status_->add_theme_color_override("font_color", Color(0.6f, 0.85f, 1.0f));

    auto* normal = col->create_child<Button>("Normal", "Button");
    normal->set_default_cursor_shape(CURSOR_POINTING_HAND);
    normal->pressed.connect(this, [this] { report("Button"); });
    auto* disabled = col->create_child<Button>("Disabled", "Disabled");
    disabled->set_disabled(true);
    auto* toggle = col->create_child<Button>("Toggle", "Toggle");
    toggle->set_toggle_mode(true);
    // The handler receives the new state, so one button yields two different messages.
    toggle->toggled.connect(this, [this](bool on) { report(on ? "Toggle on" : "Toggle off"); });
    auto* flat = col->create_child<Button>("Flat", "Flat button");
    flat->set_flat(true);
    flat->pressed.connect(this, [this] { report("Flat"); });
    auto* styled = col->create_child<Button>("Styled", "Own style boxes");
    styled->add_theme_stylebox_override("normal", box(Color(0.35f, 0.2f, 0.15f), 10, 8));
    styled->add_theme_stylebox_override("hover", box(Color(0.5f, 0.3f, 0.2f), 10, 8));
    // An empty box makes the background vanish while the button is held, which sets this state
    // clearly apart from normal and hover.
    styled->add_theme_stylebox_override("pressed", std::make_shared<StyleBoxEmpty>());
    styled->add_theme_color_override("font_hover_color", Color(1, 0.9f, 0.6f));
    styled->pressed.connect(this, [this] { report("Styled"); });

    auto* row = col->create_child<HBoxContainer>("Group");
    // One group object shared by the three buttons makes them exclusive. Its own signal passes the
    // chosen button, so a click on "Two" shows "pressed: group: Two" without a handler for each
    // button.
    auto group = std::make_shared<ButtonGroup>();
    for (const char* name : {"One", "Two", "Three"}) {
      auto* b = row->create_child<Button>(name, name);
      b->set_button_group(group);
      b->set_h_size_flags(SIZE_EXPAND_FILL);
    }
    group->pressed.connect(this, [this](Button* b) { report("group: " + b->get_text()); });
    // Shown in their held states from the start.
    group->get_buttons()[1]->set_pressed_no_signal(true);
    toggle->set_pressed_no_signal(true);
  }

  void build_fields() {
    auto* col = create_child<VBoxContainer>("Fields");
    col->set_position(Vector2(440, 70));
    col->set_custom_minimum_size(Vector2(360, 0));
    col->add_theme_constant_override("separation", 8);

    auto* edit = col->create_child<LineEdit>("Name");
    edit->set_placeholder("type here");
    auto* echo = col->create_child<Label>("Echo", "typed: ");
    // echo is captured as a plain pointer; it is a sibling of the field in the same column, so the
    // label must not be removed while the field remains.
    edit->text_changed.connect(this,
                               [echo](const std::string& t) { echo->set_text("typed: " + t); });
    auto* centred = col->create_child<LineEdit>("CentredEdit");
    centred->set_alignment(HorizontalAlignment::CENTER);
    centred->set_text("centred");

    auto* spin = col->create_child<SpinBox>("Spin");
    // The limits come before the value, so that 7 is set against the final range of 0 to 20.
    spin->set_min(0);
    spin->set_max(20);
    spin->set_step(1);
    spin->set_value(7);

    auto* pics = col->create_child<HBoxContainer>("Pictures");
    auto* pic = pics->create_child<TextureRect>("Checker");
    pic->set_texture(checker(32, 8, Color(0.8f, 0.8f, 0.85f), Color(0.3f, 0.3f, 0.4f)));
    // Ignoring the texture's own size lets the 160 x 100 minimum decide. Keeping the aspect then
    // scales the 32-pixel checker by 3.125 to 100 x 100, with 30 pixels free on the left and
    // right.
    pic->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    pic->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
    pic->set_custom_minimum_size(Vector2(160, 100));
    pic->set_modulate(Color(1, 0.85f, 0.7f));
    auto* missing = pics->create_child<TextureRect>("Missing");
    missing->set_texture(ResourceLoader::load_texture("assets/dev/no_such_picture.png"));
    // The fixed minimum holds this place in the row whatever the loader returns for the path.
    missing->set_custom_minimum_size(Vector2(40, 100));
    auto* swatch = pics->create_child<ColorRect>("Swatch", Color(0.7f, 0.3f, 0.3f));
    swatch->set_custom_minimum_size(Vector2(100, 100));

    auto* panel = col->create_child<PanelContainer>("Panel");
    auto* margin = panel->create_child<MarginContainer>("Margin");
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
      margin->add_theme_constant_override(side, 12);
    auto* inside = margin->create_child<Label>("Inside", "Panel > Margin > Label");
    inside->set_tooltip_text("a tooltip text");
  }

  void build_rich_text() {
    auto* on_screen = create_child<RichTextLabel>("RichText");
    on_screen->set_position(Vector2(840, 70));
    on_screen->set_size(Vector2(400, 150));
    on_screen->add_theme_stylebox_override("normal", box(Color(0.86f, 0.78f, 0.62f), 4, 12));
    on_screen->add_theme_color_override("default_color", Color(0.16f, 0.1f, 0.07f, 0.95f));
    on_screen->add_theme_font_size_override("normal_font_size", 22);
    on_screen->set_mouse_filter(MOUSE_FILTER_IGNORE);
    on_screen->set_text(STATUS_MARKUP);

    // The same text drawn off screen and shown by a sprite that draws with
    // its parent's material.
    auto* holder = create_child<ColorRect>("InkPanel", Color(0.86f, 0.78f, 0.62f));
    holder->set_mouse_filter(MOUSE_FILTER_IGNORE);
    holder->set_position(Vector2(840, 240));
    holder->set_size(Vector2(400, 150));
    // If the shader does not load, the panel simply stays a plain coloured rectangle without a
    // material.
    if (auto shader = ResourceLoader::load_shader("shaders/dev/gallery_wave")) {
      auto mat = std::make_shared<ShaderMaterial>(shader);
      mat->set_shader_parameter("tint", Color(0.5f, 0.2f, 0.1f));
      mat->set_shader_parameter("amount", 0.35);
      mat->set_shader_parameter("band_width", 80.0);
      holder->set_material(mat);
    }
    auto* vp = holder->create_child<SubViewport>("RichTextViewport");
    // The same size as the holder, so the sprite covers it pixel for pixel. The transparent
    // background leaves the panel visible between the letters.
    vp->set_size(Vector2i(400, 150));
    vp->set_transparent_background(true);
    vp->set_update_mode(SubViewport::UpdateMode::ALWAYS);
    auto* off = vp->create_child<RichTextLabel>("OffscreenText");
    off->set_position(Vector2(12, 10));
    // The holder's 400 x 150 less a margin of 12 at the sides and 10 above and below.
    off->set_size(Vector2(376, 130));
    off->set_mouse_filter(MOUSE_FILTER_IGNORE);
    off->add_theme_color_override("default_color", Color(0.16f, 0.1f, 0.07f, 0.95f));
    off->add_theme_color_override("font_outline_color", Color(0.9f, 0.7f, 0.38f, 0.18f));
    off->add_theme_constant_override("outline_size", 1);
    off->add_theme_font_size_override("normal_font_size", 22);
    off->set_text(STATUS_MARKUP);
    auto* ink = holder->create_child<Sprite2D>("RichTextInk");
    ink->set_centered(false);
    ink->set_texture(vp->get_texture());
    // This takes the material from the direct parent, so the sprite has to remain a child of
    // holder. Text and panel then go through the same shader with the same parameters.
    ink->set_use_parent_material(true);
  }

  void build_canvas_nodes() {
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_frames_from_sheet("spin", spinner_sheet(), Vector2i(32, 32), 0, 4);
    // Eight frames a second at 45 degrees each makes the bar appear to turn once a second.
    frames->set_animation_speed("spin", 8);
    auto* sprite = create_child<AnimatedSprite2D>("Spinner");
    sprite->set_sprite_frames(frames);
    sprite->set_position(Vector2(900, 470));
    sprite->set_scale(Vector2(2, 2));
    // Comes after set_sprite_frames, since the name "spin" is looked up in those frames.
    sprite->play("spin");

    auto* counter = create_child<Label>("AreaClicks", "area clicks: 0");
    counter->set_position(Vector2(980, 600));
    // Local points of a U open at the top: two arms 40 wide and a base from y = 80 to 120. Fill,
    // outline and pick shape share the list, so what is lit is what can be clicked. With the area
    // at (1000, 440), design point (1020, 480) hits the left arm, while (1070, 480) falls in the
    // gap.
    const std::vector<Vector2> u = {{0, 0},   {40, 0},  {40, 80},   {100, 80},
                                    {100, 0}, {140, 0}, {140, 120}, {0, 120}};
    auto* area = create_child<GalleryArea>();
    area->set_position(Vector2(1000, 440));
    area->fill = area->create_child<Polygon2D>("Fill");
    area->fill->set_polygon(u);
    area->fill->set_color(Color(0.3f, 0.5f, 0.35f));
    auto* outline = area->create_child<Line2D>("Outline");
    outline->set_points(u);
    // The list does not repeat its first point; closing draws the last edge from (0, 120) back to
    // (0, 0).
    outline->set_closed(true);
    outline->set_width(2);
    outline->set_default_color(Color(0.8f, 0.95f, 0.8f));
    area->create_child<CollisionPolygon2D>("Shape")->set_polygon(u);
    area->counter = counter;
  }

  void report(const std::string& what) {
    if (status_) status_->set_text("pressed: " + what);
  }

  void fit() { fit_design_to_viewport(*this, DESIGN_W, DESIGN_H); }

  Label* status_ = nullptr;
};

}  // namespace

void add_ui_gallery_scene(engine::SceneRegistry& registry) {
  registry.add("scenes/dev/ui_gallery", [] { return std::make_unique<UiGallery>(); });
}

}  // namespace vellicor
