// The forge screen's HUD: styling, the layout from the window size, the
// blade view mapping, the outline nodes, the labels and the buttons; and the
// forge scene that provides them.
#include <algorithm>
#include <cmath>

#include "engine/canvas/line_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/polygon_2d.h"
#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "forge_ui/blacksmith_forge_reaction_presenter.h"
#include "forge_ui/procedural_sword_forge.h"

namespace vellicor {

using engine::Button;
using engine::Color;
using engine::Dictionary;
using engine::Label;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color COLOR_BUTTON_HEAT = Color::from_hex("5c2e1d");
const Color COLOR_BUTTON_DONE = Color::from_hex("24434a");
const Color COLOR_BUTTON_RESET = Color::from_hex("2a2422");
const Color COLOR_BUTTON_EDGE = Color::from_hex("4b2820");
const Color COLOR_PANEL_EDGE = Color::from_hex("765241");
const Color COLOR_TOAST = Color::from_hex("140f0dcc");

// The shadow value sets both size and drop: the offset is 0.45 of it, so 3, 4 and 1 for normal,
// hover and pressed drop 1.35, 1.8 and 0.45 px, and a pressed button seems to sink.
std::shared_ptr<engine::StyleBoxFlat> make_button_style(Color fill, Color border, double radius,
                                                        double shadow, double border_width) {
  auto box = std::make_shared<engine::StyleBoxFlat>();
  box->bg_color = fill;
  box->border_color = border;
  box->set_border_width_all(border_width);
  box->set_corner_radius_all(radius);
  box->shadow_color = Color::from_hex("05040388");
  box->shadow_size = float(shadow);
  box->shadow_offset = Vector2(0.0, shadow * 0.45);
  box->set_content_margin_all(6.0);
  return box;
}

// Derives the five state boxes from one fill and border; hover lightens and pressed darkens the
// fill, both starting from it at fill_alpha. The font colours are set here too, so a caller that
// wants its own, as update_button_state does for the mode button, must override them afterwards. A
// null button is skipped.
void style_action_button(Button* b, Color fill, Color border, double radius, double fill_alpha,
                         double text_size, bool takes_focus) {
  if (!b) return;
  const Color normal = fill.with_alpha(fill_alpha);
  b->add_theme_stylebox_override("normal", make_button_style(normal, border, radius, 3, 2));
  b->add_theme_stylebox_override(
      "hover", make_button_style(normal.lightened(0.1), border.lightened(0.12), radius, 4, 2));
  b->add_theme_stylebox_override(
      "pressed", make_button_style(normal.darkened(0.15), border.lightened(0.06), radius, 1, 2));
  b->add_theme_stylebox_override(
      "focus", make_button_style(fill.with_alpha(0.28), border.with_alpha(0.92), radius, 0, 2));
  // Starts from fill rather than normal, so fill_alpha plays no part: HEAT, styled at 0.96, and
  // RESET, styled at 0.78, both fade to 0.54 when disabled.
  b->add_theme_stylebox_override(
      "disabled", make_button_style(fill.darkened(0.28).with_alpha(0.54), border.with_alpha(0.3),
                                    radius, 0, 1));
  b->add_theme_color_override("font_color", ProceduralSwordForge::COLOR_TEXT);
  b->add_theme_color_override("font_hover_color", Color(1, 1, 1, 1));
  b->add_theme_color_override("font_pressed_color", Color::from_hex("fff3d4"));
  b->add_theme_color_override("font_focus_color", ProceduralSwordForge::COLOR_TEXT);
  b->add_theme_color_override("font_disabled_color",
                              ProceduralSwordForge::COLOR_TEXT_DIM.with_alpha(0.42));
  b->add_theme_color_override("font_outline_color", Color::from_hex("0b0807bb"));
  b->add_theme_constant_override("outline_size", 2);
  b->add_theme_font_size_override("font_size", text_size);
  b->set_focus_mode(takes_focus ? engine::Control::FOCUS_CLICK : engine::Control::FOCUS_NONE);
}

void style_label(Label* l, double size, Color color, int outline, const char* outline_color) {
  if (!l) return;
  l->add_theme_font_size_override("font_size", size);
  l->add_theme_color_override("font_color", color);
  if (outline > 0) {
    l->add_theme_constant_override("outline_size", outline);
    l->add_theme_color_override("font_outline_color", Color::from_hex(outline_color));
  }
  l->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
}

// The box a line of the default font covers, from the start of its baseline;
// a rough one without a font (nothing is drawn then either).
Rect2 text_box(const std::string& text, Vector2 baseline, double size) {
  const std::shared_ptr<engine::Font> font = engine::default_ui_font();
  if (!font) {
    // size() counts bytes, so in UTF-8 a bullet adds three: "hold • release" at size 12 is 16
    // bytes and gets 115.2 px here. The height runs from one size above the baseline to a quarter
    // below it.
    return Rect2(baseline.x, baseline.y - size, 0.6 * size * double(text.size()), 1.25 * size);
  }
  const double ascent = font->get_ascent(size);
  return Rect2(baseline.x, baseline.y - ascent, font->get_string_width(text, size),
               ascent + font->get_descent(size));
}

// Upper case for the first letter of each word, lower for the rest;
// underscores break words.
std::string capitalised(const std::string& text) {
  return engine::capitalize_words(engine::lower(text));
}

}  // namespace

Vector2 ProceduralSwordForge::draw_size() const {
  const Vector2 s = get_size();
  // Until the control has a real size, the reference window stands in, so the layout never works
  // from an empty or one-pixel area.
  if (s.x <= 1.0f || s.y <= 1.0f) return Vector2(REFERENCE_WIDTH, REFERENCE_HEIGHT);
  return s;
}

// Blade units to pixels: with origin (100, 50) and scale 4, (10, 2) lands on (140, 58).
// screen_to_blade undoes it, and results of both hold until the next calculate_blade_transform,
// which can move origin and scale.
Vector2 ProceduralSwordForge::blade_to_screen(Vector2 p) const {
  return blade_origin_ + p * blade_scale_;
}

Vector2 ProceduralSwordForge::screen_to_blade(Vector2 s) const {
  if (blade_scale_ <= EPSILON) return Vector2();
  return (s - blade_origin_) / blade_scale_;
}

std::vector<Vector2> ProceduralSwordForge::to_screen(const std::vector<Vector2>& points) const {
  std::vector<Vector2> out;
  out.reserve(points.size());
  for (Vector2 p : points) out.push_back(blade_to_screen(p));
  return out;
}

// Sets the looks that do not depend on the window; layout_interface handles places and sizes,
// update_labels and update_button_state the changing texts and states. Nodes are found by name,
// and one that is missing is passed over.
void ProceduralSwordForge::style_controls() {
  style_label(hud_node<Label>("TitleLabel"), 27, COLOR_TEXT, 4, "0b0807aa");
  style_label(hud_node<Label>("InstructionLabel"), 13, COLOR_TEXT_DIM, 0, "");
  if (Label* toast = hud_node<Label>("FeedbackLabel")) {
    style_label(toast, 14, COLOR_TEXT, 2, "0b0807cc");
    toast->set_autowrap_mode(Label::AUTOWRAP_WORD_SMART);
    toast->set_clip_text(true);
    auto box = std::make_shared<engine::StyleBoxFlat>();
    box->bg_color = COLOR_TOAST;
    box->border_color = COLOR_TEXT_DIM.with_alpha(0.28);
    box->set_border_width_all(1);
    box->set_corner_radius_all(8);
    box->shadow_size = 2;
    // toast_rect counts on these margins: it takes 8 + 8 off the width before wrapping and adds 3
    // + 3 to the height, so the numbers must change together.
    box->content_margin = {8, 3, 8, 3};
    toast->add_theme_stylebox_override("normal", box);
    toast->hide();
  }
  if (Label* popup = hud_node<Label>("ImpactFeedbackLabel")) {
    style_label(popup, 30, COLOR_LIVE_YELLOW, 5, "0b0807dd");
    popup->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    popup->set_vertical_alignment(engine::Control::VerticalAlignment::CENTER);
    popup->set_text("IMPACT");
    popup->hide();
  }
  if (Label* state = hud_node<Label>("StateLabel")) {
    style_label(state, 13, COLOR_TEXT, 0, "");
    state->set_horizontal_alignment(engine::HorizontalAlignment::RIGHT);
  }
  if (Label* result = hud_node<Label>("ResultLabel")) {
    style_label(result, 15, COLOR_TEXT, 3, "0b0807cc");
    result->set_autowrap_mode(Label::AUTOWRAP_WORD_SMART);
  }
  style_action_button(hud_node<Button>("ReheatButton"), COLOR_BUTTON_HEAT, COLOR_LIVE_ORANGE, 11,
                      0.96, 16, true);
  style_action_button(hud_node<Button>("FinishButton"), COLOR_BUTTON_DONE, COLOR_TARGET, 11, 0.96,
                      16, true);
  style_action_button(hud_node<Button>("ResetButton"), COLOR_BUTTON_RESET, COLOR_PANEL_EDGE, 9,
                      0.78, 13, true);
  if (Button* mode = hud_node<Button>("EdgeModeButton")) {
    style_action_button(mode, COLOR_BUTTON_EDGE, COLOR_EDGE_ARROW, 11, 0.96, 17, false);
    mode->set_tooltip_text("Toggle flat and edge strikes [E]");
  }
  if (Button* hammer = hud_node<Button>("HammerButton")) {
    hammer->hide();
    hammer->set_disabled(true);
    hammer->set_focus_mode(FOCUS_NONE);
  }
  if (auto* hud = get_node_as<engine::Control>("HUD")) hud->set_mouse_filter(MOUSE_FILTER_IGNORE);
}

// Works in order of dependency: margin and top bar, then portrait and anvil, then the gauges,
// labels and buttons that hang off those two, then the blade transform. At 1280 x 720 the margin
// is 17.28, the top bar 86.4 and the portrait 220 x 187.2, which puts the anvil at (17.28, 86.4)
// with size 1245.44 x 616.32.
void ProceduralSwordForge::layout_interface() {
  const Vector2 wh = draw_size();
  const double w = wh.x;
  const double h = wh.y;
  compact_ = w < 860.0 || h < 560.0;
  margin_ = engine::clampf(std::min(w, h) * 0.024, 14.0, 28.0);
  top_bar_height_ = engine::clampf(h * 0.12, 86.0, 108.0);
  // Both cases have the same limits but different shares: a compact window gives the portrait more
  // of its width and less of its height. 800 x 600 counts as compact through its width and gives
  // 168 x 146, where the other branch would give 144 x 156.
  const Vector2 portrait =
      compact_ ? Vector2(engine::clampf(w * 0.21, 132, 220), engine::clampf(h * 0.24, 146, 250))
               : Vector2(engine::clampf(w * 0.18, 132, 220), engine::clampf(h * 0.26, 146, 250));
  portrait_rect_ = Rect2(Vector2(w - margin_ - portrait.x, h - margin_ - portrait.y), portrait);
  // The anvil takes the whole width between the margins, so the portrait lies over its bottom
  // right corner; reserved_rect_ below records the covered column, action buttons included.
  anvil_rect_ = Rect2(margin_, top_bar_height_, w - 2 * margin_, h - margin_ - top_bar_height_);
  hold_gauge_ = Rect2(anvil_rect_.position.x + 18, anvil_rect_.end().y - 132, 118, 118);

  const double available = std::max(280.0, w - 2 * margin_ - 10);
  // Heat takes at most 46 % of the room and body what is left after a 10 px gap, each up to its
  // cap. At 400 x 700, available is 362, heat gets 166.52 and body 185.48, which with the gap fill
  // it exactly; at 1280 x 720 both reach their caps, 232 and 260.
  const double heat_width = std::min(232.0, available * 0.46);
  const double body_width = std::min(260.0, available - heat_width - 10);
  heat_rect_ = Rect2(anvil_rect_.position.x + 12, top_bar_height_ - 28, heat_width, 22);
  integrity_rect_ = Rect2(heat_rect_.end().x + 10, heat_rect_.position.y, body_width, 22);

  auto place = [this](const char* name, Rect2 r) {
    if (auto* c = hud_node<engine::Control>(name)) {
      c->set_position(r.position);
      c->set_size(r.size);
    }
  };
  place("TitleLabel", Rect2(margin_ + 2, 8, 146, 30));
  place("InstructionLabel", Rect2(margin_ + 4, 34, 190, 18));
  const double state_width = engine::clampf(w * 0.24, 104, 180);
  place("StateLabel", Rect2(w - margin_ - state_width, 14, state_width, 36));
  place("ResultLabel", Rect2(margin_ + 8, anvil_rect_.end().y - 58,
                             std::max(180.0, w - 2 * margin_ - portrait.x - 18), 46));
  place("BlacksmithReaction", portrait_rect_.grow(-7));

  const double action_h =
      engine::clampf(std::min(w, h) * 0.066, ACTION_BUTTON_MIN_HEIGHT, ACTION_BUTTON_MAX_HEIGHT);
  const double action_w = (portrait.x - 8) / 2.0;
  const double action_top = portrait_rect_.position.y - 8 - action_h;
  place("ReheatButton", Rect2(portrait_rect_.position.x, action_top, action_w, action_h));
  place("FinishButton",
        Rect2(portrait_rect_.position.x + action_w + 8, action_top, action_w, action_h));
  // Sits inside the portrait's top right corner, so its width follows the portrait: 132 gives
  // 76.56, and from about 152 upwards it stays at 88.
  const double reset_w = std::min(88.0, portrait.x * 0.58);
  place("ResetButton",
        Rect2(portrait_rect_.end().x - 6 - reset_w, portrait_rect_.position.y + 6, reset_w, 32));
  reserved_rect_ = Rect2(Vector2(portrait_rect_.position.x, action_top),
                         portrait_rect_.end() - Vector2(portrait_rect_.position.x, action_top));

  const double mode_w =
      engine::clampf(w * 0.18, EDGE_MODE_BUTTON_MIN_WIDTH, EDGE_MODE_BUTTON_MAX_WIDTH);
  const double mode_h = engine::clampf(std::min(w, h) * 0.078, EDGE_MODE_BUTTON_MIN_HEIGHT,
                                       EDGE_MODE_BUTTON_MAX_HEIGHT);
  mode_button_rect_ =
      Rect2(anvil_rect_.position.x + 14, anvil_rect_.end().y - 14 - mode_h, mode_w, mode_h);
  place("EdgeModeButton", mode_button_rect_);
  // Needs anvil_rect_ and mode_button_rect_ in their new state: the label row hangs from the first
  // and the hint from the second. It also places the toast.
  place_anvil_texts();
  if (auto* hammer = hud_node<Button>("HammerButton")) {
    hammer->set_custom_minimum_size(Vector2());
    hammer->set_position(Vector2(-5000, -5000));
    hammer->set_size(Vector2());
  }
  if (auto* hud = get_node_as<engine::Control>("HUD")) {
    hud->set_position(Vector2());
    hud->set_size(wh);
  }

  calculate_blade_transform();
  // sync_geometry_nodes does nothing until this is set, as its blade transform needs anvil_rect_.
  layout_valid_ = true;
  // The gauge was put back in the anvil's corner above, so a hold in progress has to place it
  // again from hold_origin_.
  if (hold_active_) position_hold_gauge(hold_origin_);
}

// "BILLET" and the legend head the anvil floor's top-left corner; the banner
// spans the anvil's top. The hint stands over the mode button, where the
// portrait column at the bottom right cannot cover it.
void ProceduralSwordForge::place_anvil_texts() {
  const Rect2 floor = anvil_rect_.grow(-12);
  billet_baseline_ = floor.position + Vector2(20, 26);
  legend_origin_ = floor.position + Vector2(94, 18);
  // banner_rect and toast_rect start 16 px right of this union or 8 px below it. Whatever joins
  // the row has to be merged in too, or they could cover it.
  label_row_rect_ = text_box("BILLET", billet_baseline_, 13)
                        .merge(Rect2(legend_origin_, Vector2(60, 6)))
                        .merge(text_box("THIN", legend_origin_ + Vector2(0, 17), 9))
                        .merge(text_box("THICK", legend_origin_ + Vector2(42, 17), 9));
  hint_baseline_ = mode_button_rect_.position + Vector2(2, -12);
  hint_rect_ = text_box("hold • release", hint_baseline_, 12);
  place_toast();
}

// Called from update_labels as well as from the layout, because a new message or a finished blade
// changes the toast's rect while the window stays the same.
void ProceduralSwordForge::place_toast() {
  if (auto* toast = hud_node<engine::Control>("FeedbackLabel")) {
    const Rect2 r = toast_rect();
    toast->set_position(r.position);
    toast->set_size(r.size);
  }
}

// Beside the label row where its text fits, from there to 58 px short of
// the anvil's right; else on a row of its own under the label row, 18 px in
// from both sides. Empty until the blade is finished.
Rect2 ProceduralSwordForge::banner_rect() const {
  if (!final_result_) return Rect2();
  const double text = banner_text_width(BANNER_TEXT_SIZE);
  const double beside = label_row_rect_.end().x + 16;
  const double right = anvil_rect_.end().x - 58;
  if (right - beside >= text + 2 * BANNER_TEXT_INSET) {
    return Rect2(beside, anvil_rect_.position.y + 24, right - beside, 54);
  }
  return Rect2(anvil_rect_.position.x + 18, label_row_rect_.end().y + 8, anvil_rect_.size.x - 36,
               54);
}

double ProceduralSwordForge::banner_text_width(double size) const {
  if (!final_result_) return 0.0;
  return text_box(finished_banner_text(*final_result_), Vector2(), size).size.x;
}

// As wide as the message needs (at least 0.42 of the window, 184 to 360 px,
// never wider than the anvil's inside), one line high, or as many lines as
// the message takes where it is wider; beside the label row where that
// fits, else under it; under the banner once the blade is finished.
Rect2 ProceduralSwordForge::toast_rect() const {
  const double inside = anvil_rect_.size.x - 36;
  const double least = engine::clampf(draw_size().x * 0.42, 184, 360);
  double width = least;
  double height = 24;
  const auto* toast = hud_node<Label>("FeedbackLabel");
  const auto font = toast ? toast->get_theme_font() : nullptr;
  if (font) {
    // The label's own face; its box has 8 px margins a side, 3 at top and foot.
    const double size = toast->get_theme_font_size();
    // The 18 px are the two 8 px margins plus 2 spare, so a message that fits is not wrapped: 400
    // px of text gives 418, and wrapping at 402 leaves one line. The outer min wins over least,
    // which keeps the toast inside a narrow anvil.
    width = std::min(inside, std::max(least, font->get_string_width(feedback_message_, size) + 18));
    const size_t lines =
        std::max<size_t>(1, font->wrap_lines(feedback_message_, width - 16, size).size());
    height = std::max(24.0, double(lines) * toast->get_line_height() + 6);
  }
  const double left = anvil_rect_.position.x + 18;
  if (final_result_) return Rect2(left, banner_rect().end().y + 8, width, height);
  const double beside = label_row_rect_.end().x + 16;
  if (beside + width <= anvil_rect_.end().x - 18) {
    return Rect2(beside, anvil_rect_.position.y + 14, width, height);
  }
  return Rect2(left, label_row_rect_.end().y + 8, width, height);
}

// Fits the target and live outlines together into the padded anvil, with one scale for both axes
// so the blade keeps its proportions, and centres them. If their box measures 200 x 20 blade units
// and the room 1000 x 400 px, the scale is min(5, 20) = 5, and the 100 px height leaves 150 px
// above and below. Since the live outline counts too, a change in its extent can change the scale.
void ProceduralSwordForge::calculate_blade_transform() {
  const std::vector<Vector2> target = model_.get_target_polygon();
  const std::vector<Vector2> live = model_.get_polygon();
  if (target.empty() && live.empty()) {
    blade_origin_ = anvil_rect_.get_center();
    blade_scale_ = 1.0;
    return;
  }
  double min_x = 1e30, min_y = 1e30, max_x = -1e30, max_y = -1e30;
  for (const auto* list : {&target, &live}) {
    for (Vector2 p : *list) {
      min_x = std::min(min_x, double(p.x));
      min_y = std::min(min_y, double(p.y));
      max_x = std::max(max_x, double(p.x));
      max_y = std::max(max_y, double(p.y));
    }
  }
  // The floors keep a flat or single-point outline from dividing by zero below.
  const double bw = std::max(1.0, max_x - min_x);
  const double bh = std::max(0.25, max_y - min_y);
  const double aw = std::max(100.0, anvil_rect_.size.x - 2 * BLADE_PADDING_X);
  const double ah = std::max(100.0, anvil_rect_.size.y - 2 * BLADE_PADDING_Y);
  const double ax = anvil_rect_.position.x + BLADE_PADDING_X;
  const double ay = anvil_rect_.position.y + BLADE_PADDING_Y;
  blade_scale_ = std::max(1.0, std::min(aw / bw, ah / bh));
  // Takes off the scaled minimum so that the box's corner, not blade zero, lands on the centred
  // spot: with scale 5 and min_x -10, the origin moves 50 px right and x = -10 falls on the box's
  // left edge.
  blade_origin_ = Vector2(ax + (aw - bw * blade_scale_) / 2.0 - min_x * blade_scale_,
                          ay + (ah - bh * blade_scale_) / 2.0 - min_y * blade_scale_);
}

// Copies the model's two outlines into the canvas nodes. The transform is worked out afresh first,
// since the live outline may have changed since the layout; converting before that would place the
// points by an old scale.
void ProceduralSwordForge::sync_geometry_nodes() {
  auto* live_fill = get_node_as<engine::Polygon2D>("LiveBladePolygon");
  if (!live_fill || !layout_valid_) return;
  calculate_blade_transform();
  std::vector<Vector2> target = to_screen(model_.get_target_polygon());
  std::vector<Vector2> live = to_screen(model_.get_polygon());
  if (auto* fill = get_node_as<engine::Polygon2D>("TargetBladeFill")) {
    fill->set_visible(show_target_outline);
    fill->set_polygon(target);
    fill->set_color(COLOR_TARGET_FILL.with_alpha(show_target_outline ? 0.24 : 0.0));
  }
  if (auto* outline = get_node_as<engine::Line2D>("TargetBladeOutline")) {
    outline->set_visible(show_target_outline);
    std::vector<Vector2> closed = target;
    // Line2D draws an open path, so the first point is repeated at the end; the fills take the
    // list as it is.
    if (!closed.empty()) closed.push_back(closed.front());
    outline->set_points(closed);
    outline->set_default_color(
        COLOR_TARGET.with_alpha(hold_active_ ? TARGET_FLAT_ALPHA * 0.88 : TARGET_FLAT_ALPHA));
    outline->set_width(2.0);
    outline->set_antialiased(true);
  }
  live_fill->set_polygon(live);
  // Almost clear, so the outline carries the shape. update_visual_state sets the same value, and
  // the two have to agree or the fill would change from one call to the other.
  live_fill->set_color(Color(1, 1, 1, 0.02));
  if (auto* outline = get_node_as<engine::Line2D>("LiveBladeOutline")) {
    std::vector<Vector2> closed = live;
    if (!closed.empty()) closed.push_back(closed.front());
    outline->set_points(closed);
    outline->set_default_color(blade_edge_color());
    outline->set_width(2.2);
    outline->set_antialiased(true);
  }
  rebuild_marker_nodes();
}

// The lighter refresh: colours and labels, with points and transform left alone. After a change of
// shape sync_geometry_nodes is needed as well.
void ProceduralSwordForge::update_visual_state() {
  auto* live_fill = get_node_as<engine::Polygon2D>("LiveBladePolygon");
  if (!live_fill) return;
  live_fill->set_color(Color(1, 1, 1, 0.02));
  if (auto* outline = get_node_as<engine::Line2D>("LiveBladeOutline"))
    outline->set_default_color(blade_edge_color());
  update_labels();
}

void ProceduralSwordForge::update_labels() {
  Label* state_label = hud_node<Label>("StateLabel");
  if (!state_label) return;
  // Can run before set_text, because toast_rect measures feedback_message_ and not the label's
  // text.
  place_toast();
  if (Label* toast = hud_node<Label>("FeedbackLabel")) {
    toast->set_text(feedback_message_);
    toast->add_theme_color_override("font_color", feedback_color_);
    toast->set_visible(feedback_time_ > 0.0 && !feedback_message_.empty());
  }
  if (Label* instruction = hud_node<Label>("InstructionLabel")) {
    std::string text;
    // The first match wins, so a finished blade that is also broken asks for a reset.
    if (is_finished()) {
      text = "Tap reset to forge another blade";
    } else if (model_.is_broken()) {
      text = "Blade broken";
    } else if (hold_active_) {
      text = "Release to strike";
    } else if (model_.is_edge_strike_enabled()) {
      text = "Hold steel • edge presses down";
    } else {
      text = "Hold steel • face spreads";
    }
    instruction->set_text(text);
  }
  state_label->show();
  if (show_debug_state) {
    // The average thickness ratio is the state record's alone.
    state_label->set_text(engine::format(
        "HEAT %3.0f%%  •  BODY %3.0f%%  •  CRACKS %d  •  HITS %d\nTHICKNESS %3.0f%%  •  LOSS "
        "%2.0f%%",
        model_.get_heat() * 100.0, model_.structural_integrity() * 100.0, model_.crack_count(),
        model_.strike_count(), model_.get_state().get_float("average_thickness_ratio") * 100.0,
        model_.get_material_loss() * 100.0));
  } else {
    // Names the mode in force, whereas the mode button names the one a press would switch to.
    state_label->set_text(model_.is_edge_strike_enabled() ? "EDGE PRESS" : "FLAT SPREAD");
  }
  // Replaces the 36 px height from layout_interface and keeps the width; the debug text has two
  // lines and gets the taller box.
  state_label->set_size(Vector2(state_label->get_size().x, show_debug_state ? 58 : 42));
  if (Label* result = hud_node<Label>("ResultLabel")) {
    result->set_visible(is_finished());
    if (final_result_) {
      const ForgeResult& r = *final_result_;
      result->set_text(engine::format(
          "%s\n%s  •  Integrity %.0f%%  •  Cracks %d", r.broken ? "BLADE BROKE" : "BLADE FINISHED",
          capitalised(r.weapon_class), r.structural_integrity * 100.0, r.crack_count));
    }
    result->set_size(Vector2(result->get_size().x, 52));
  }
}

void ProceduralSwordForge::update_button_state() {
  // RESET below tests the hold alone, so it stays usable on a finished blade while the other three
  // lock.
  const bool locked = is_finished() || hold_active_;
  if (Button* b = hud_node<Button>("ReheatButton")) {
    b->set_text("HEAT");
    b->set_disabled(locked);
  }
  if (Button* b = hud_node<Button>("FinishButton")) {
    b->set_text("DONE");
    b->set_disabled(locked);
  }
  if (Button* b = hud_node<Button>("ResetButton")) {
    b->set_text("RESET");
    b->set_disabled(hold_active_);
  }
  if (Button* b = hud_node<Button>("EdgeModeButton")) {
    const bool edge = model_.is_edge_strike_enabled();
    b->set_text(edge ? "HIT FLAT" : "HIT EDGE");
    b->set_disabled(locked);
    b->set_visible(!is_finished());
    b->set_toggle_mode(true);
    // Copies the model's mode to the toggle without emitting its signal, so a refresh is not taken
    // for a click.
    b->set_pressed_no_signal(edge);
    // A pressed toggle uses font_pressed_color, so both get the mode's colour, replacing those
    // from style_action_button.
    b->add_theme_color_override("font_color", edge ? COLOR_EDGE_ARROW : COLOR_TEXT);
    b->add_theme_color_override("font_pressed_color", edge ? COLOR_EDGE_ARROW : COLOR_TEXT);
  }
  if (Button* b = hud_node<Button>("HammerButton")) {
    b->hide();
    b->set_disabled(true);
  }
}

std::unique_ptr<engine::Node> build_procedural_sword_forge_scene() {
  return build_procedural_sword_forge_scene_around(std::make_unique<ProceduralSwordForge>());
}

// The names are the keys by which the methods above look nodes up, so a rename has to be made in
// both places. Children draw in order of creation: target under live blade, markers over both, HUD
// on top. forge has to be non-null, and its ownership passes through to the caller.
std::unique_ptr<engine::Node> build_procedural_sword_forge_scene_around(
    std::unique_ptr<ProceduralSwordForge> forge) {
  forge->create_child<engine::Polygon2D>("TargetBladeFill");
  forge->create_child<engine::Line2D>("TargetBladeOutline");
  forge->create_child<engine::Polygon2D>("LiveBladePolygon");
  forge->create_child<engine::Line2D>("LiveBladeOutline");
  forge->create_child<engine::Node2D>("ForgeMarkers");
  auto* hud = forge->create_child<engine::Control>("HUD");
  hud->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  // Created before the buttons so that RESET, whose rect lies over the portrait, is drawn on top
  // of it.
  hud->create_child<BlacksmithForgeReactionPresenter>("BlacksmithReaction");
  hud->create_child<Label>("TitleLabel", "Forge");
  hud->create_child<Label>("InstructionLabel");
  hud->create_child<Label>("FeedbackLabel");
  hud->create_child<Label>("ImpactFeedbackLabel", "IMPACT");
  hud->create_child<Label>("StateLabel");
  hud->create_child<Label>("ResultLabel");
  hud->create_child<Button>("ReheatButton", "HEAT");
  hud->create_child<Button>("FinishButton", "DONE");
  hud->create_child<Button>("ResetButton", "RESET");
  hud->create_child<Button>("EdgeModeButton", "HIT EDGE");
  hud->create_child<Button>("HammerButton");
  return forge;
}

}  // namespace vellicor
