/*
 * A number field whose value passes through adjusted() on its way in, from code, arrows, wheel or
 * typing. Typed characters live apart in edit_text_ while editing_ is set, and value_ stays
 * untouched until apply_edit() hands the number to set_value(). Input goes to the typed entry
 * first if the box has focus, then to the pointer handling, which applies a pending edit before it
 * steps. Changes to the range or step send the current value through set_value() again, so they
 * can emit value_changed too.
 */
#include "engine/ui/spin_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/text.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/render/font.h"
#include "engine/render/style_box.h"

namespace vellicor::engine {

SpinBox::SpinBox() : SpinBox("SpinBox") {}
SpinBox::SpinBox(std::string name) : Control(std::move(name)) {
  set_focus_mode(FOCUS_CLICK);
  focus_exited.connect(this, [this] { apply_edit(); });
}

// Snaps first and clamps last, so the result stays in range even if max is off the grid: with min
// 0, max 10 and step 4, 9 becomes 8, while 10 rounds to 12 and is clamped back to 10. Infinity or
// NaN leaves the value as it is.
double SpinBox::adjusted(double v) const {
  if (!std::isfinite(v)) return value_;
  if (step_ > 0) v = min_ + std::round((v - min_) / step_) * step_;
  return std::clamp(v, min_, max_);
}

void SpinBox::set_value_no_signal(double v) {
  value_ = adjusted(v);
  queue_redraw();
}

void SpinBox::set_value(double v) {
  double nv = adjusted(v);
  if (nv == value_) return;
  value_ = nv;
  queue_redraw();
  value_changed.emit(value_);
}

void SpinBox::set_min(double v) {
  if (!std::isfinite(v)) return;
  min_ = v;
  // max_ must be raised before the value is adjusted, because std::clamp needs min <= max. With 0
  // to 100, a new min of 150 makes max and value 150 as well.
  max_ = std::max(max_, min_);
  set_value(value_);
  update_minimum_size();
}
void SpinBox::set_max(double v) {
  if (!std::isfinite(v)) return;
  max_ = std::max(v, min_);
  set_value(value_);
  update_minimum_size();
}
void SpinBox::set_step(double step) {
  step_ = std::isfinite(step) ? step : 0.0;
  // The grid has moved, so the value may too: 7 with min 0 and a new step of 5 becomes 5.
  set_value(value_);
  update_minimum_size();
}
void SpinBox::set_prefix(const std::string& p) {
  prefix_ = p;
  update_minimum_size();
}
void SpinBox::set_suffix(const std::string& s) {
  suffix_ = s;
  update_minimum_size();
}

// Looks for the fewest decimals, up to 6, that make the step a whole number: 0.25 gives 2.5 and
// then 25, so two decimals. The 1e-9 margin absorbs floating-point error.
std::string SpinBox::format_value(double v) const {
  int decimals = 0;
  if (step_ > 0)
    while (decimals < 6 && std::fabs(step_ * std::pow(10.0, decimals) -
                                     std::round(step_ * std::pow(10.0, decimals))) > 1e-9)
      ++decimals;
  std::string number = format_fixed(v, decimals);
  if (prefix_.empty() && suffix_.empty()) return number;
  std::string out = prefix_.empty() ? number : prefix_ + " " + number;
  return suffix_.empty() ? out : out + " " + suffix_;
}

std::string SpinBox::get_text() const {
  return editing_ ? edit_text_ : format_value(value_);
}

void SpinBox::apply_edit() {
  if (!editing_) return;
  const std::string text = edit_text_;
  // Editing ends before set_value() emits, so a listener that calls get_text() sees the new value
  // and not the typed text. The text is copied first because cancel_edit() clears it.
  cancel_edit();
  // A lone minus is no number: the value stays.
  if (text.empty() || text == "-") return;
  set_value(std::strtod(text.c_str(), nullptr));
}

void SpinBox::cancel_edit() {
  editing_ = false;
  edit_text_.clear();
  queue_redraw();
}

bool SpinBox::typed_input(const InputEvent& event) {
  // Long enough for any double's digits; more could only overflow to infinity.
  constexpr size_t MAX_TYPED = 24;
  // Checked per character, so unfit ones in a longer text event are skipped and the rest kept:
  // "1a2" adds "12". A minus counts against no limit, as it can only come first.
  auto takes = [&](char c) {
    if (c >= '0' && c <= '9') return edit_text_.size() < MAX_TYPED;
    return c == '-' && edit_text_.empty();
  };
  if (const auto* t = dynamic_cast<const InputEventText*>(&event)) {
    bool took = false;
    for (char c : t->text) {
      if (!takes(c)) continue;
      editing_ = true;
      edit_text_ += c;
      took = true;
    }
    if (took) queue_redraw();
    return took;
  }
  const auto* k = dynamic_cast<const InputEventKey*>(&event);
  if (!k || k->is_command_or_control_pressed() || k->alt_pressed) return false;
  switch (k->keycode) {
    case Key::ENTER:
    case Key::KP_ENTER:
      if (k->pressed) apply_edit();
      // The release is taken along with the press, though only the press applies the edit.
      return true;
    case Key::ESCAPE:
      if (!editing_) return false;
      if (k->pressed) cancel_edit();
      return true;
    case Key::BACKSPACE:
      if (!editing_) return false;
      // Deleting the last character keeps the box in editing with an empty text; applying that
      // leaves the value unchanged.
      if (k->pressed && !edit_text_.empty()) edit_text_.pop_back();
      queue_redraw();
      return true;
    default:
      break;
  }
  // The presses behind typed characters are taken too, so a screen's own
  // use of the same key (minus to zoom out) stays quiet while typing; their
  // characters come as text events.
  const int64_t code = int64_t(k->keycode);
  if (code >= '0' && code <= '9') return true;
  if (k->keycode >= Key::KP_0 && k->keycode <= Key::KP_9) return true;
  if (k->keycode == Key::MINUS || k->keycode == Key::KP_SUBTRACT) return edit_text_.empty();
  return false;
}

double SpinBox::arrow_width() const {
  return std::max(0, get_theme_constant("arrow_width"));
}

void SpinBox::_gui_input(const InputEvent& event) {
  if (has_focus() && typed_input(event)) {
    accept_event();
    return;
  }
  const std::optional<PointerEvent> p = read_pointer(event);
  if (!p || (p->phase != PointerEvent::Phase::PRESS && p->phase != PointerEvent::Phase::WHEEL))
    return;
  // Stepping starts from the typed number, as if Enter had been pressed,
  // whether a click, a wheel notch or a finger steps it.
  apply_edit();
  if (p->button == MouseButton::WHEEL_UP) {
    set_value(value_ + step_);
  } else if (p->button == MouseButton::WHEEL_DOWN) {
    set_value(value_ - step_);
  } else if (p->button == MouseButton::LEFT && p->position.x >= get_size().x - arrow_width()) {
    // y grows downwards, so the smaller half is the upper arrow.
    set_value(p->position.y < get_size().y * 0.5 ? value_ + step_ : value_ - step_);
  } else {
    return;
  }
  accept_event();
}

Vector2 SpinBox::get_minimum_size() const {
  Vector2 m;
  if (auto box = get_theme_stylebox("normal")) m = box->get_minimum_size();
  if (auto font = get_theme_font()) {
    const double size = get_theme_font_size();
    // The wider of the two ends, as shown.
    double w = 0.0;
    // Measured with prefix, suffix and decimals, so the box need not grow as the value moves: for
    // -100 to 5 the lower end is the wider one.
    for (double v : {min_, max_}) w = std::max(w, font->get_string_width(format_value(v), size));
    m += Vector2(w, font->get_height(size));
  }
  m.x += float(arrow_width());
  return m;
}

void SpinBox::_draw() {
  const Rect2 rect(Vector2(), get_size());
  auto box = get_theme_stylebox("normal");
  if (box) draw_style_box(box, rect);
  if (has_focus())
    if (auto f = get_theme_stylebox("focus")) draw_style_box(f, rect);
  const double aw = arrow_width();
  const Color arrow = get_theme_color("arrow_color");
  if (aw > 0 && rect.size.y > 0) {
    const double cx = rect.size.x - aw * 0.5;
    const double h = rect.size.y;
    // The arrows scale with the smaller of strip width and half height. For a strip of 20 and a
    // height of 30, a is 4.5, and the triangles are centred at heights 7.5 and 22.5.
    const double a = std::min(aw, h * 0.5) * 0.3;
    draw_colored_polygon({Vector2(cx - a, h * 0.25 + a * 0.5), Vector2(cx + a, h * 0.25 + a * 0.5),
                          Vector2(cx, h * 0.25 - a * 0.5)},
                         arrow);
    draw_colored_polygon({Vector2(cx - a, h * 0.75 - a * 0.5), Vector2(cx, h * 0.75 + a * 0.5),
                          Vector2(cx + a, h * 0.75 - a * 0.5)},
                         arrow);
  }
  auto font = get_theme_font();
  if (!font) return;
  const double size = get_theme_font_size();
  const double l = box ? box->get_margin(SIDE_LEFT) : 0.0;
  const double t = box ? box->get_margin(SIDE_TOP) : 0.0;
  const double b = box ? box->get_margin(SIDE_BOTTOM) : 0.0;
  const double inner_h = std::max(0.0, rect.size.y - t - b);
  // Centres the line between the margins, then goes down by the ascent to the baseline: height 30,
  // margins 4, font height 16 and ascent 12 give 4 + 3 + 12 = 19.
  const double y = t + (inner_h - font->get_height(size)) * 0.5 + font->get_ascent(size);
  draw_string(font, Vector2(l, y), get_text(), HorizontalAlignment::LEFT, -1.0, size,
              get_theme_color("font_color"));
}

}  // namespace vellicor::engine
