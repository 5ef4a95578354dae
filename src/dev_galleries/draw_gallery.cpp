// scenes/dev/draw_gallery: every draw command of the canvas on one screen,
// text in both faces, a shader material with parameters, a screen-reading
// lens and a sub-viewport shown by a sprite. Laid out on a 1280×720 design
// and scaled to fit the window.
#include <cmath>
#include <memory>

#include "dev_galleries/design_fit.h"
#include "dev_galleries/gallery_scenes.h"
#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/line_2d.h"
#include "engine/canvas/marker_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/polygon_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader_material.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/scene/viewport.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

namespace {

using namespace engine;

// Positions in this scene are in these design units, apart from the caption, which uses the
// viewport's own size, and the contents of the sub-viewport.
constexpr double DESIGN_W = 1280.0;
constexpr double DESIGN_H = 720.0;
const Color INK(0.12f, 0.1f, 0.09f);
const Color PAPER(0.93f, 0.89f, 0.8f);

// Makes a square texture of size x size pixels in squares of cell pixels; cell must not be zero,
// as it divides. Each pixel is overwritten, so none of the transparent fill remains.
std::shared_ptr<ImageTexture> make_checker(int size, int cell) {
  Image img = Image::create(size, size, Color(0, 0, 0, 0));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Integer division gives the square's column and row, and an even sum is lit. With cell 8,
      // pixel (8, 0) gives 1 + 0 and is dark, while (8, 8) gives 2 and is lit.
      bool on = ((x / cell) + (y / cell)) % 2 == 0;
      double fx = double(x) / size, fy = double(y) / size;
      // Lit squares gain green to the right and blue downwards, so a flipped or cropped copy can
      // be told from the whole.
      img.set_pixel(
          x, y,
          on ? Color(0.9f, 0.4f + 0.4f * fx, 0.2f + 0.6f * fy, 1) : Color(0.15f, 0.2f, 0.35f, 1));
    }
  return ImageTexture::create_from_image(img);
}

// Returns points * 2 vertices around c, alternating between the outer and inner radius. Five
// points give ten vertices 36 degrees apart.
std::vector<Vector2> star(Vector2 c, double outer, double inner, int points) {
  std::vector<Vector2> out;
  for (int i = 0; i < points * 2; ++i) {
    // Starts at minus a quarter turn, which is straight up because y grows downwards, so the first
    // outer tip is at the top.
    double a = -M_PI / 2 + i * M_PI / points;
    double r = i % 2 == 0 ? outer : inner;
    out.push_back(c + Vector2(std::cos(a) * r, std::sin(a) * r));
  }
  return out;
}

// The immediate draw commands, one cell each.
class GalleryBoard : public Node2D {
 public:
  GalleryBoard() : Node2D("Board") {
    // Texture, fonts and style box are made once here and reused by each _draw.
    checker_ = make_checker(64, 8);
    title_font_ = get_font_face(FontFace::TITLE);
    round_font_ = get_font_face(FontFace::ROCKNROLL);
    // Filled in through the flat type, whose fields are set here, then kept as the base StyleBox
    // that the member holds.
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = Color(0.25f, 0.35f, 0.5f);
    box->border_color = Color(0.95f, 0.85f, 0.5f);
    box->set_border_width_all(4);
    box->set_corner_radius_all(14);
    box->shadow_size = 6;
    box->shadow_offset = Vector2(4, 4);
    box->shadow_color = Color(0, 0, 0, 0.35f);
    style_ = box;
  }

  void _draw() override {
    // Has to come first, since it fills the whole design area and would cover earlier commands.
    draw_rect(Rect2(0, 0, DESIGN_W, DESIGN_H), PAPER);
    // Row 1: strokes.
    label("lines", {40, 40});
    draw_line({40, 60}, {180, 60}, INK);
    draw_line({40, 80}, {180, 110}, Color(0.7f, 0.1f, 0.1f), 3.0, true);
    draw_line({40, 130}, {180, 130}, Color(0.1f, 0.4f, 0.7f), 8.0, true);
    draw_dashed_line({40, 155}, {180, 155}, INK, 2.0, 8.0);

    label("polylines", {220, 40});
    draw_polyline({{220, 120}, {250, 60}, {280, 120}, {310, 60}, {340, 120}},
                  Color(0.2f, 0.5f, 0.2f), 3.0, true);
    draw_closed_polyline({{230, 135}, {330, 135}, {300, 165}, {250, 165}}, Color(0.5f, 0.2f, 0.6f),
                         2.0, true);
    // One colour for each of the three points.
    draw_polyline_colors({{350, 60}, {380, 160}, {410, 60}},
                         {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)}, 4.0, true);

    label("rects", {440, 40});
    draw_rect(Rect2(440, 55, 70, 50), Color(0.85f, 0.55f, 0.2f));
    draw_rect(Rect2(525, 55, 70, 50), INK, false, 3.0);
    draw_rect(Rect2(440, 115, 155, 45), Color(0.2f, 0.3f, 0.6f, 0.5f));
    draw_rect(Rect2(470, 125, 90, 25), Color(0.9f, 0.9f, 0.2f, 0.7f), false, -1.0);

    label("circles and arcs", {630, 40});
    draw_circle({670, 100}, 38, Color(0.3f, 0.6f, 0.4f), true, -1.0, true);
    draw_circle({760, 100}, 38, INK, false, 3.0, true);
    draw_arc({850, 100}, 38, 0, 1.5 * M_PI, 40, Color(0.7f, 0.2f, 0.2f), 10.0, true);
    draw_arc({850, 100}, 22, -M_PI / 2, M_PI / 2, 16, INK, 2.0, true);

    label("style box", {920, 40});
    draw_style_box(style_, Rect2(920, 60, 180, 100));

    // Row 2: polygons and textures.
    label("polygons", {40, 210});
    draw_colored_polygon(star({110, 300}, 70, 30, 5), Color(0.85f, 0.3f, 0.25f), {}, nullptr, true);
    // The fourth vertex, (265, 300), is pushed in between the two lower corners, so this shape
    // tests filling a polygon that is not convex. The colour list has one entry per vertex.
    std::vector<Vector2> concave = {{200, 240}, {330, 240}, {330, 360}, {265, 300}, {200, 360}};
    draw_polygon(concave,
                 {Color(1, 0.2f, 0.2f), Color(0.2f, 1, 0.2f), Color(0.2f, 0.2f, 1),
                  Color(1, 1, 0.2f), Color(0.2f, 1, 1)},
                 {}, nullptr, true);
    // Textured polygon (uv 0..1 over its bounds).
    std::vector<Vector2> hex, uv;
    for (int i = 0; i < 6; ++i) {
      // The same direction places the vertex and its texture coordinate, so the picture is not
      // skewed. For i = 0 the vertex is (470, 300) and the uv is (1, 0.5), the middle of the right
      // edge.
      double a = i * M_PI / 3;
      Vector2 d(std::cos(a), std::sin(a));
      hex.push_back(Vector2(410, 300) + d * 60);
      uv.push_back(Vector2(0.5, 0.5) + d * 0.5);
    }
    draw_colored_polygon(hex, Color(1, 1, 1), uv, checker_);

    label("textures", {500, 210});
    draw_texture(checker_, {500, 240});
    draw_texture_rect(checker_, Rect2(580, 240, 120, 64), true);
    draw_texture_rect(checker_, Rect2(500, 315, 96, 48), false, Color(1, 1, 1, 0.6f));
    // Takes a 32 x 16 pixel piece of the checker, four squares by two, and stretches it over 90 x
    // 48.
    draw_texture_rect_region(checker_, Rect2(610, 315, 90, 48), Rect2(16, 16, 32, 16),
                             Color(0.6f, 1, 0.6f));

    // Row 3: text.
    label("text", {40, 420});
    draw_string(title_font_, {40, 470}, "Cormorant Unicase Bold", HorizontalAlignment::LEFT, -1, 34,
                INK);
    draw_string(round_font_, {40, 515}, "RocknRoll One: the quick brown fox",
                HorizontalAlignment::LEFT, -1, 24, Color(0.2f, 0.3f, 0.55f));
    draw_string(nullptr, {40, 550}, "DejaVu Sans, the default UI face", HorizontalAlignment::LEFT,
                -1, 18, INK);
    // Has the same left edge and width as the three aligned strings below, so their alignment can
    // be checked against its sides.
    draw_rect(Rect2(40, 565, 420, 80), Color(0, 0, 0, 0.06f));
    draw_string(round_font_, {40, 590}, "left", HorizontalAlignment::LEFT, 420, 18, INK);
    draw_string(round_font_, {40, 612}, "centred", HorizontalAlignment::CENTER, 420, 18, INK);
    draw_string(round_font_, {40, 634}, "right", HorizontalAlignment::RIGHT, 420, 18, INK);
    draw_string(title_font_, {500, 470}, "Outlined", HorizontalAlignment::LEFT, -1, 44,
                Color(1, 0.85f, 0.4f), 4, INK);

    // A draw transform: a turned, scaled copy of a small motif.
    label("draw_set_transform", {500, 540});
    for (int i = 0; i < 4; ++i) {
      // The motif is drawn around the origin, so it turns and grows about its own centre. The last
      // copy, i = 3, sits at (770, 610), turned by 1.2 radians at 1.6 times the size.
      draw_set_transform(Vector2(560 + i * 70, 610), i * 0.4, Vector2(1 + i * 0.2, 1 + i * 0.2));
      draw_rect(Rect2(-15, -15, 30, 30), Color(0.3f, 0.2f + i * 0.2f, 0.6f), false, 2.0);
      draw_line({-15, 0}, {15, 0}, INK);
    }
    // Puts the origin back, so a command added after this is not placed by the last copy's
    // transform.
    draw_set_transform(Vector2(0, 0));
  }

 private:
  void label(const std::string& text, Vector2 at) {
    draw_string(nullptr, at, text, HorizontalAlignment::LEFT, -1, 13, Color(0.4f, 0.35f, 0.3f));
  }
  std::shared_ptr<ImageTexture> checker_;
  std::shared_ptr<Font> title_font_;
  std::shared_ptr<Font> round_font_;
  std::shared_ptr<StyleBox> style_;
};

// A rect drawn with a shader material.
class ShaderPanel : public Node2D {
 public:
  ShaderPanel() : Node2D("ShaderPanel") {}
  // Paints plain shapes; the look comes from the material DrawGallery attaches, and without one
  // they show as drawn here.
  void _draw() override {
    draw_rect(Rect2(0, 0, 240, 110), Color(0.95f, 0.95f, 0.95f));
    draw_circle(Vector2(190, 55), 40, Color(0.3f, 0.3f, 0.8f), true, -1.0, true);
  }
};

// Stripes with a lens over them that inverts what is behind it.
class LensPanel : public Node2D {
 public:
  LensPanel() : Node2D("LensPanel") {}
  void _draw() override {
    // Eight stripes of 30 fill the panel's width of 240 in alternating colours, which makes the
    // lens's effect easy to see as it crosses them.
    for (int i = 0; i < 8; ++i)
      draw_rect(Rect2(i * 30, 0, 30, 110),
                i % 2 ? Color(0.9f, 0.3f, 0.2f) : Color(0.2f, 0.6f, 0.3f));
  }
};

// Drawn as a plain white disc that DrawGallery gives a screen-reading shader. If that shader does
// not load, the disc itself is what shows.
class Lens : public Node2D {
 public:
  Lens() : Node2D("Lens") {}
  void _draw() override { draw_circle(Vector2(), 45, Color(1, 1, 1), true, -1.0, true); }
  void _process(double delta) override {
    t_ += delta;
    // Position is worked out from the total time, not added to step by step, so the swing can't
    // drift. The centre runs from 50 to 190, and with a radius of 45 the disc stays within the
    // 240-wide panel.
    set_position(Vector2(120 + 70 * std::sin(t_ * 1.3), 55));
  }

 private:
  double t_ = 0.0;
};

// The little scene the sub-viewport shows: a turning star behind a ring.
class SubScene : public Node2D {
 public:
  SubScene() : Node2D("SubScene") {}
  // Both shapes are centred on the origin like the star, whose tips reach 60 and so stay inside
  // the ring's radius of 72.
  void _draw() override {
    draw_circle(Vector2(), 70, Color(0.1f, 0.1f, 0.2f, 0.55f), true, -1.0, true);
    draw_arc(Vector2(), 72, 0, 2 * M_PI, 64, Color(0.95f, 0.85f, 0.5f), 4.0, true);
  }
};

// Turns about its own origin, so the polygon given to it must be centred there to spin in place.
class Spinner : public Polygon2D {
 public:
  Spinner() : Polygon2D("Spinner") {}
  void _process(double delta) override { rotate(delta * 0.8); }
};

class DrawGallery : public Node2D {
 public:
  DrawGallery() : Node2D("DrawGallery") {
    // Created before its siblings because its paper fill covers the whole design; they are meant
    // to appear on top of it.
    create_child<GalleryBoard>();

    auto* shader_panel = create_child<ShaderPanel>();
    shader_panel->set_position(Vector2(760, 230));
    // When the shader can't be loaded the panel simply keeps no material. Parameters are set by
    // name, so the names must match those the shader declares.
    if (auto shader = ResourceLoader::load_shader("shaders/dev/gallery_wave")) {
      auto mat = std::make_shared<ShaderMaterial>(shader);
      mat->set_shader_parameter("tint", Color(0.95f, 0.55f, 0.15f));
      mat->set_shader_parameter("amount", 0.8);
      mat->set_shader_parameter("band_width", 48.0);
      mat->set_shader_parameter("invert_bands", false);
      shader_panel->set_material(mat);
    }

    auto* lens_panel = create_child<LensPanel>();
    lens_panel->set_position(Vector2(1010, 230));
    auto* lens = lens_panel->create_child<Lens>();
    // Relative to the panel, this is the middle of its 240 x 110 area and the same place Lens
    // computes at time zero.
    lens->set_position(Vector2(120, 55));
    if (auto shader = ResourceLoader::load_shader("shaders/dev/screen_invert"))
      lens->set_material(std::make_shared<ShaderMaterial>(shader));

    // Sub-viewport, transparent, shown twice by sprites (once tinted).
    auto* sv = create_child<SubViewport>("Mini");
    // Leaves room for the ring: its outer edge at 74, zoomed by 1.1, reaches about 81 of the 90
    // available from the centre.
    sv->set_size(Vector2i(180, 180));
    sv->set_transparent_background(true);
    // The star moves every frame, so the texture has to be rendered continually to show it
    // turning.
    sv->set_update_mode(SubViewport::UpdateMode::ALWAYS);
    auto* cam = sv->create_child<Camera2D>();
    cam->set_zoom(Vector2(1.1, 1.1));
    sv->create_child<SubScene>();
    auto* spinner = sv->create_child<Spinner>();
    spinner->set_polygon(star(Vector2(), 60, 25, 6));
    std::vector<Color> colors;
    // Twelve colours match the twelve vertices of a six-pointed star. Odd entries fall on the
    // inner corners and are yellow; even ones are the tips, with green rising from 0.3 to 0.8.
    for (int i = 0; i < 12; ++i)
      colors.push_back(i % 2 ? Color(1, 0.9f, 0.4f) : Color(0.9f, 0.3f + 0.05f * i, 0.3f));
    spinner->set_vertex_colors(colors);
    auto* view = create_child<Sprite2D>("MiniView");
    view->set_texture(sv->get_texture());
    view->set_position(Vector2(860, 480));
    auto* view2 = create_child<Sprite2D>("MiniViewTinted");
    // Both sprites use the same sub-viewport's texture, so the small scene exists once and the
    // tint and scale belong to this sprite alone.
    view2->set_texture(sv->get_texture());
    view2->set_position(Vector2(1110, 480));
    view2->set_scale(Vector2(0.7, 0.7));
    view2->set_modulate(Color(0.6f, 1, 0.7f, 0.8f));

    // Nodes that draw themselves.
    auto* line = create_child<Line2D>();
    line->set_points({{0, 0}, {60, -40}, {120, 0}, {180, -40}});
    line->set_width(6);
    line->set_default_color(Color(0.2f, 0.45f, 0.65f));
    line->set_antialiased(true);
    line->set_position(Vector2(780, 680));
    auto* poly = create_child<Polygon2D>();
    poly->set_polygon({{0, 0}, {70, 10}, {40, 40}, {70, 70}, {0, 60}});
    poly->set_color(Color(0.6f, 0.3f, 0.5f, 0.8f));
    poly->set_position(Vector2(1000, 610));
    auto* sprite = create_child<Sprite2D>();
    sprite->set_texture(make_checker(32, 4));
    sprite->set_position(Vector2(1150, 650));
    sprite->set_rotation(0.5);
    create_child<Marker2D>("Anchor")->set_position(Vector2(640, 360));

    // Screen-space caption on its own layer.
    auto* layer = create_child<CanvasLayer>();
    // fit() scales and moves the gallery node, and the separate layer keeps the caption out of
    // that, so it stays at the window's corner at its own text size.
    layer->set_layer(2);
    layer->create_child<Caption>();
  }

  // Fitting waits until here because it needs the viewport, which is used unchecked for the resize
  // signal. The first call sets the initial size and the signal handles later ones.
  void _ready() override {
    fit();
    get_viewport()->size_changed.connect(this, [this] { fit(); });
  }

 private:
  class Caption : public Node2D {
   public:
    Caption() : Node2D("Caption") {}
    void _draw() override {
      Rect2 r = get_viewport_rect();
      // Placed 8 up from the bottom edge: in a window 720 high the text goes at y = 712.
      draw_string(nullptr, Vector2(8, r.size.y - 8), "scenes/dev/draw_gallery",
                  HorizontalAlignment::LEFT, -1, 12, Color(0.3f, 0.3f, 0.3f, 0.9f));
    }
    void _notification(int what) override {
      Node2D::_notification(what);
      // The caption's position was computed from the old height, so it has to be drawn again after
      // a resize.
      if (what == NOTIFICATION_WM_SIZE_CHANGED) queue_redraw();
    }
  };

  // A 1920 x 1200 window gives the smaller of 1.5 and 1.67, so the scale is 1.5 and 60 pixels are
  // left free above and below.
  void fit() { fit_design_to_viewport(*this, DESIGN_W, DESIGN_H); }
};

}  // namespace

// Registering stores only a factory; textures, shaders and nodes are made when it is called.
void add_draw_gallery_scene(engine::SceneRegistry& registry) {
  registry.add("scenes/dev/draw_gallery", [] { return std::make_unique<DrawGallery>(); });
}

}  // namespace vellicor
