#include "forge_ui/forge_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "forge/forge_results.h"
#include "forge_ui/forge_palette.h"

namespace vellicor {

using engine::Button;
using engine::Color;
using engine::Label;
using engine::Rect2;
using engine::Vector2;

namespace {

using P = ForgePalette;

const Color COLOR_BUTTON_HEAT = Color::from_hex("5c2e1d");
const Color COLOR_BUTTON_DONE = Color::from_hex("24434a");
const Color COLOR_BUTTON_RESET = Color::from_hex("2a2422");
const Color COLOR_BUTTON_EDGE = Color::from_hex("4b2820");
const Color COLOR_PANEL_EDGE = Color::from_hex("765241");
const Color COLOR_TOAST = Color::from_hex("140f0dcc");

// The box a line of the default font covers, from the start of its baseline;
// a rough one without a font (nothing is drawn then either).
Rect2 text_box(const std::string& text, Vector2 baseline, double size) {
  const std::shared_ptr<engine::Font> font = engine::default_ui_font();
  if (!font) {
    return Rect2(baseline.x, baseline.y - size, 0.6 * size * double(text.size()), 1.25 * size);
  }
  const double ascent = font->get_ascent(size);
  return Rect2(baseline.x, baseline.y - ascent, font->get_string_width(text, size),
               ascent + font->get_descent(size));
}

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
  b->add_theme_stylebox_override(
      "disabled", make_button_style(fill.darkened(0.28).with_alpha(0.54), border.with_alpha(0.3),
                                    radius, 0, 1));
  b->add_theme_color_override("font_color", P::COLOR_TEXT);
  b->add_theme_color_override("font_hover_color", Color(1, 1, 1, 1));
  b->add_theme_color_override("font_pressed_color", Color::from_hex("fff3d4"));
  b->add_theme_color_override("font_focus_color", P::COLOR_TEXT);
  b->add_theme_color_override("font_disabled_color", P::COLOR_TEXT_DIM.with_alpha(0.42));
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

// The least scale s at which the closed outline, each point q drawn at
// s * (q - mid), touches the rectangle r (which does not hold the origin);
// infinity when none does. A shrinking outline first meets a rectangle at
// one of its own points or at one of the rectangle's corners, so those are
// the only contacts to solve for.
double first_touching_scale(const std::vector<Vector2>& outline, Vector2 mid, const Rect2& r) {
  constexpr double NEVER = 1e30;
  double least = NEVER;
  const double lo[2] = {r.position.x, r.position.y};
  const double hi[2] = {r.end().x, r.end().y};
  for (Vector2 q : outline) {
    const double d[2] = {double(q.x) - mid.x, double(q.y) - mid.y};
    // The scales at which s * d lies within both of the rectangle's slabs.
    double enter = 0.0;
    double leave = NEVER;
    for (int k = 0; k < 2; ++k) {
      if (std::fabs(d[k]) < 1e-12) {
        if (lo[k] > 0.0 || hi[k] < 0.0) leave = -1.0;
        continue;
      }
      const double a = lo[k] / d[k];
      const double b = hi[k] / d[k];
      enter = std::max(enter, std::min(a, b));
      leave = std::min(leave, std::max(a, b));
    }
    if (enter <= leave) least = std::min(least, enter);
  }
  const Vector2 corners[] = {r.position, Vector2(r.end().x, r.position.y), r.end(),
                             Vector2(r.position.x, r.end().y)};
  const size_t n = outline.size();
  for (Vector2 k : corners) {
    for (size_t i = 0; i < n; ++i) {
      const Vector2 a = outline[i] - mid;
      const Vector2 e = outline[(i + 1) % n] - outline[i];
      const double across = double(k.x) * e.y - double(k.y) * e.x;
      if (std::fabs(across) < 1e-12) continue;
      const double t = -(double(k.x) * a.y - double(k.y) * a.x) / across;
      if (t < 0.0 || t > 1.0) continue;
      const double along = k.dot(a + e * t);
      if (along > 0.0) least = std::min(least, double(k.length_squared()) / along);
    }
  }
  return least;
}

template <typename T>
T* hud_node(engine::Control& screen, const char* name) {
  return screen.get_node_as<T>(std::string("HUD/") + name);
}

}  // namespace

Vector2 ForgeLayout::draw_size(Vector2 s) {
  if (s.x <= 1.0f || s.y <= 1.0f) return Vector2(REFERENCE_WIDTH, REFERENCE_HEIGHT);
  return s;
}

std::string ForgeLayout::banner_text(const ForgeResult& result) {
  return std::string(result.broken ? "BLADE BROKE" : "BLADE FINISHED") + "  •  " +
         engine::upper(result.weapon_class.empty() ? "blade" : result.weapon_class);
}

Vector2 ForgeLayout::screen_to_blade(Vector2 s) const {
  if (blade_scale <= EPSILON) return Vector2();
  return (s - blade_origin) / blade_scale;
}

std::vector<Vector2> ForgeLayout::to_screen(const std::vector<Vector2>& points) const {
  std::vector<Vector2> out;
  out.reserve(points.size());
  for (Vector2 p : points) out.push_back(blade_to_screen(p));
  return out;
}

void ForgeLayout::lay_out(Vector2 control_size) {
  size = draw_size(control_size);
  const double w = size.x;
  const double h = size.y;
  compact = w < 860.0 || h < 560.0;
  margin = engine::clampf(std::min(w, h) * 0.024, 14.0, 28.0);
  top_bar_height = engine::clampf(h * 0.12, 86.0, 108.0);
  const Vector2 side =
      compact ? Vector2(engine::clampf(w * 0.21, 132, 220), engine::clampf(h * 0.24, 146, 250))
              : Vector2(engine::clampf(w * 0.18, 132, 220), engine::clampf(h * 0.26, 146, 250));
  portrait = Rect2(Vector2(w - margin - side.x, h - margin - side.y), side);
  anvil = Rect2(margin, top_bar_height, w - 2 * margin, h - margin - top_bar_height);

  const double available = std::max(280.0, w - 2 * margin - 10);
  const double heat_width = std::min(232.0, available * 0.46);
  const double body_width = std::min(260.0, available - heat_width - 10);
  heat_meter = Rect2(anvil.position.x + 12, top_bar_height - 28, heat_width, 22);
  integrity_meter = Rect2(heat_meter.end().x + 10, heat_meter.position.y, body_width, 22);

  title = Rect2(margin + 2, 5, 146, 30);
  // Under the title's line, whose descenders reach its box's foot, and
  // above the meters (top_bar_height is at least 86, so they start at 58).
  instruction = Rect2(margin + 4, title.end().y + 2, 190, 18);
  const double state_width = engine::clampf(w * 0.24, 104, 180);
  state_label = Rect2(w - margin - state_width, 14, state_width, 36);
  result_label =
      Rect2(margin + 8, anvil.end().y - 58, std::max(180.0, w - 2 * margin - side.x - 18), 46);

  const double action_h =
      engine::clampf(std::min(w, h) * 0.066, ACTION_BUTTON_MIN_HEIGHT, ACTION_BUTTON_MAX_HEIGHT);
  const double action_w = (side.x - 8) / 2.0;
  const double action_top = portrait.position.y - 8 - action_h;
  heat_button = Rect2(portrait.position.x, action_top, action_w, action_h);
  done_button = Rect2(portrait.position.x + action_w + 8, action_top, action_w, action_h);
  const double reset_w = std::min(88.0, side.x * 0.58);
  reset_button = Rect2(portrait.end().x - 6 - reset_w, portrait.position.y + 6, reset_w, 32);
  reserved = Rect2(Vector2(portrait.position.x, action_top),
                   portrait.end() - Vector2(portrait.position.x, action_top));

  const double mode_w =
      engine::clampf(w * 0.18, EDGE_MODE_BUTTON_MIN_WIDTH, EDGE_MODE_BUTTON_MAX_WIDTH);
  const double mode_h = engine::clampf(std::min(w, h) * 0.078, EDGE_MODE_BUTTON_MIN_HEIGHT,
                                       EDGE_MODE_BUTTON_MAX_HEIGHT);
  mode_button = Rect2(anvil.position.x + 14, anvil.end().y - 14 - mode_h, mode_w, mode_h);
  place_anvil_texts();
  valid = true;
}

// "BILLET" and the legend head the anvil floor's top-left corner. The hint
// stands over the mode button, where the portrait column at the bottom
// right cannot cover it.
void ForgeLayout::place_anvil_texts() {
  const Rect2 floor = anvil.grow(-12);
  billet_baseline = floor.position + Vector2(20, 26);
  legend_origin = floor.position + Vector2(94, 18);
  label_row = text_box("BILLET", billet_baseline, 13)
                  .merge(Rect2(legend_origin, Vector2(60, 6)))
                  .merge(text_box("THIN", legend_origin + Vector2(0, 17), 9))
                  .merge(text_box("THICK", legend_origin + Vector2(42, 17), 9));
  hint_baseline = mode_button.position + Vector2(2, -12);
  hint = text_box("hold • release", hint_baseline, 12);
}

Rect2 ForgeLayout::blade_area() const {
  return Rect2(anvil.position.x + BLADE_PADDING_X, anvil.position.y + BLADE_PADDING_Y,
               std::max(100.0, anvil.size.x - 2 * BLADE_PADDING_X),
               std::max(100.0, anvil.size.y - 2 * BLADE_PADDING_Y));
}

void ForgeLayout::fit_blade(const std::vector<Vector2>& target, const std::vector<Vector2>& live) {
  if (target.empty() && live.empty()) {
    blade_origin = anvil.get_center();
    blade_scale = 1.0;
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
  const double bw = std::max(1.0, max_x - min_x);
  const double bh = std::max(0.25, max_y - min_y);
  auto scale_in = [&](const Rect2& r) {
    return std::max(1.0, std::min(double(r.size.x) / bw, double(r.size.y) / bh));
  };
  auto centre_in = [&](const Rect2& r, double scale) {
    return Vector2(r.position.x + (r.size.x - bw * scale) / 2.0 - min_x * scale,
                   r.position.y + (r.size.y - bh * scale) / 2.0 - min_y * scale);
  };
  const Rect2 area = blade_area();
  blade_scale = scale_in(area);
  blade_origin = centre_in(area, blade_scale);
  // The outlines never run under the portrait column, nor over the mode
  // button and its hint: centred in the area they take the largest scale
  // that clears them. They stay centred, so a blow that spreads the blade
  // zooms the view out about the same middle and never sets it off the
  // anvil beside or above the column.
  // Centred, a point q is drawn at centre + scale * (q - mid): every point
  // moves straight out from the area's centre as the scale grows, so the
  // first scale at which an outline touches a control is the one to keep.
  const Vector2 centre = area.get_center();
  const Vector2 mid(min_x + bw / 2.0, min_y + bh / 2.0);
  double touch = blade_scale;
  for (const Rect2& control : blade_keep_clear()) {
    if (!control.intersects(area)) continue;
    if (control.has_point(centre)) {
      touch = std::min(touch, 1.0);
      continue;
    }
    const Rect2 about(control.position - centre, control.size);
    touch = std::min(
        {touch, first_touching_scale(target, mid, about), first_touching_scale(live, mid, about)});
  }
  if (touch >= blade_scale) return;
  // Just short of the touch, never below one pixel a unit.
  blade_scale = std::max(1.0, touch * (1.0 - 1e-4));
  blade_origin = centre_in(area, blade_scale);
}

std::vector<Rect2> ForgeLayout::blade_keep_clear() const {
  return {reserved.grow(BLADE_COLUMN_GAP), mode_button.merge(hint).grow(BLADE_COLUMN_GAP)};
}

// Beside the label row where its text fits, from there to 58 px short of
// the anvil's right; else on a row of its own under the label row, 18 px in
// from both sides.
Rect2 ForgeLayout::banner_rect(const ForgeResult* finished) const {
  if (!finished) return Rect2();
  const double text = banner_text_width(finished, BANNER_TEXT_SIZE);
  const double beside = label_row.end().x + 16;
  const double right = anvil.end().x - 58;
  if (right - beside >= text + 2 * BANNER_TEXT_INSET) {
    return Rect2(beside, anvil.position.y + 24, right - beside, 54);
  }
  return Rect2(anvil.position.x + 18, label_row.end().y + 8, anvil.size.x - 36, 54);
}

double ForgeLayout::banner_text_width(const ForgeResult* finished, double text_size) const {
  if (!finished) return 0.0;
  return text_box(banner_text(*finished), Vector2(), text_size).size.x;
}

// As wide as the message needs (at least 0.42 of the window, 184 to 360 px,
// never wider than the anvil's inside), one line high, or as many lines as
// the message takes where it is wider; beside the label row where that
// fits, else under it; under the banner once the blade is finished.
Rect2 ForgeLayout::toast_rect(const std::string& message, const Label* toast,
                              const ForgeResult* finished) const {
  const double inside = anvil.size.x - 36;
  const double least = engine::clampf(size.x * 0.42, 184, 360);
  double width = least;
  double height = 24;
  const auto font = toast ? toast->get_theme_font() : nullptr;
  if (font) {
    // The label's own face; its box has 8 px margins a side, 3 at top and foot.
    const double text_size = toast->get_theme_font_size();
    width = std::min(inside, std::max(least, font->get_string_width(message, text_size) + 18));
    const size_t lines =
        std::max<size_t>(1, font->wrap_lines(message, width - 16, text_size).size());
    height = std::max(24.0, double(lines) * toast->get_line_height() + 6);
  }
  const double left = anvil.position.x + 18;
  if (finished) return Rect2(left, banner_rect(finished).end().y + 8, width, height);
  const double beside = label_row.end().x + 16;
  if (beside + width <= anvil.end().x - 18) {
    return Rect2(beside, anvil.position.y + 14, width, height);
  }
  return Rect2(left, label_row.end().y + 8, width, height);
}

void ForgeLayout::place_hud(engine::Control& screen) const {
  auto place = [&screen](const char* name, Rect2 r) {
    if (auto* c = hud_node<engine::Control>(screen, name)) {
      c->set_position(r.position);
      c->set_size(r.size);
    }
  };
  place("TitleLabel", title);
  place("InstructionLabel", instruction);
  place("StateLabel", state_label);
  place("ResultLabel", result_label);
  place("BlacksmithReaction", portrait.grow(-7));
  place("ReheatButton", heat_button);
  place("FinishButton", done_button);
  place("ResetButton", reset_button);
  place("EdgeModeButton", mode_button);
  if (auto* hammer = hud_node<Button>(screen, "HammerButton")) {
    hammer->set_custom_minimum_size(Vector2());
    hammer->set_position(Vector2(-5000, -5000));
    hammer->set_size(Vector2());
  }
  if (auto* hud = screen.get_node_as<engine::Control>("HUD")) {
    hud->set_position(Vector2());
    hud->set_size(size);
  }
}

void ForgeLayout::style_hud(engine::Control& screen) {
  style_label(hud_node<Label>(screen, "TitleLabel"), 27, P::COLOR_TEXT, 4, "0b0807aa");
  style_label(hud_node<Label>(screen, "InstructionLabel"), 13, P::COLOR_TEXT_DIM, 0, "");
  if (Label* toast = hud_node<Label>(screen, "FeedbackLabel")) {
    style_label(toast, 14, P::COLOR_TEXT, 2, "0b0807cc");
    toast->set_autowrap_mode(Label::AUTOWRAP_WORD_SMART);
    toast->set_clip_text(true);
    auto box = std::make_shared<engine::StyleBoxFlat>();
    box->bg_color = COLOR_TOAST;
    box->border_color = P::COLOR_TEXT_DIM.with_alpha(0.28);
    box->set_border_width_all(1);
    box->set_corner_radius_all(8);
    box->shadow_size = 2;
    box->content_margin = {8, 3, 8, 3};
    toast->add_theme_stylebox_override("normal", box);
    toast->hide();
  }
  if (Label* popup = hud_node<Label>(screen, "ImpactFeedbackLabel")) {
    style_label(popup, 30, P::COLOR_LIVE_YELLOW, 5, "0b0807dd");
    popup->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    popup->set_vertical_alignment(engine::Control::VerticalAlignment::CENTER);
    popup->set_text("IMPACT");
    popup->hide();
  }
  if (Label* state = hud_node<Label>(screen, "StateLabel")) {
    style_label(state, 13, P::COLOR_TEXT, 0, "");
    state->set_horizontal_alignment(engine::HorizontalAlignment::RIGHT);
  }
  if (Label* result = hud_node<Label>(screen, "ResultLabel")) {
    style_label(result, 15, P::COLOR_TEXT, 3, "0b0807cc");
    result->set_autowrap_mode(Label::AUTOWRAP_WORD_SMART);
  }
  style_action_button(hud_node<Button>(screen, "ReheatButton"), COLOR_BUTTON_HEAT,
                      P::COLOR_LIVE_ORANGE, 11, 0.96, 16, true);
  style_action_button(hud_node<Button>(screen, "FinishButton"), COLOR_BUTTON_DONE, P::COLOR_TARGET,
                      11, 0.96, 16, true);
  style_action_button(hud_node<Button>(screen, "ResetButton"), COLOR_BUTTON_RESET, COLOR_PANEL_EDGE,
                      9, 0.78, 13, true);
  if (Button* mode = hud_node<Button>(screen, "EdgeModeButton")) {
    style_action_button(mode, COLOR_BUTTON_EDGE, P::COLOR_EDGE_ARROW, 11, 0.96, 17, false);
    mode->set_tooltip_text("Toggle flat and edge strikes [E]");
  }
  if (Button* hammer = hud_node<Button>(screen, "HammerButton")) {
    hammer->hide();
    hammer->set_disabled(true);
    hammer->set_focus_mode(engine::Control::FOCUS_NONE);
  }
  if (auto* hud = screen.get_node_as<engine::Control>("HUD"))
    hud->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
}

}  // namespace vellicor
