#include "engine/ui/line_edit.h"

#include <algorithm>

#include "engine/input/input_event.h"
#include "engine/render/font.h"
#include "engine/render/style_box.h"

namespace vellicor::engine {

LineEdit::LineEdit() : LineEdit("LineEdit") {}
LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
  set_focus_mode(FOCUS_ALL);
  set_default_cursor_shape(CURSOR_IBEAM);
}

std::u32string LineEdit::chars() const {
  return utf8_to_utf32(text_);
}

void LineEdit::set_chars(const std::u32string& text) {
  text_ = utf32_to_utf8(text);
  queue_redraw();
}

void LineEdit::set_text(const std::string& text) {
  std::u32string cps = utf8_to_utf32(text);
  if (max_length_ > 0 && int(cps.size()) > max_length_) cps.resize(size_t(max_length_));
  set_chars(cps);
  caret_ = int(cps.size());
}
void LineEdit::set_placeholder(const std::string& text) {
  placeholder_ = text;
  queue_redraw();
}
void LineEdit::set_alignment(HorizontalAlignment a) {
  alignment_ = a;
  queue_redraw();
}
void LineEdit::set_editable(bool on) {
  editable_ = on;
  queue_redraw();
}
void LineEdit::set_max_length(int n) {
  max_length_ = std::max(0, n);
  if (max_length_ > 0 && int(chars().size()) > max_length_) set_text(text_);
}
void LineEdit::set_caret_column(int column) {
  caret_ = std::clamp(column, 0, int(chars().size()));
  queue_redraw();
}

void LineEdit::_gui_input(const InputEvent& event) {
  if (!editable_) return;
  if (const auto* t = dynamic_cast<const InputEventText*>(&event)) {
    if (!has_focus()) return;
    std::u32string cps = chars();
    std::u32string typed;
    // Control characters (a pasted newline) have no place on one line.
    for (char32_t c : utf8_to_utf32(t->text))
      if (c >= 0x20 && c != 0x7f) typed += c;
    if (max_length_ > 0)
      typed.resize(std::min(typed.size(), size_t(std::max(0, max_length_ - int(cps.size())))));
    accept_event();
    if (typed.empty()) return;
    caret_ = std::clamp(caret_, 0, int(cps.size()));
    cps.insert(size_t(caret_), typed);
    caret_ += int(typed.size());
    set_chars(cps);
    text_changed.emit(text_);
    return;
  }
  if (const auto* k = dynamic_cast<const InputEventKey*>(&event)) {
    if (!has_focus()) return;
    // The key presses behind typed characters are the field's too, so a
    // screen's letter shortcuts stay quiet while typing (the characters
    // themselves come as text events).
    if (k->keycode != Key::BACKSPACE) {
      if (k->keycode > Key::NONE && k->keycode < Key::SPECIAL &&
          !k->is_command_or_control_pressed() && !k->alt_pressed)
        accept_event();
      return;
    }
    accept_event();
    if (!k->pressed) return;
    std::u32string cps = chars();
    caret_ = std::clamp(caret_, 0, int(cps.size()));
    if (caret_ == 0) return;
    cps.erase(size_t(caret_ - 1), 1);
    --caret_;
    set_chars(cps);
    text_changed.emit(text_);
    return;
  }
  if (const auto* mb = dynamic_cast<const InputEventMouseButton*>(&event)) {
    if (mb->pressed && mb->button_index == MouseButton::LEFT) accept_event();
  }
}

Vector2 LineEdit::get_minimum_size() const {
  Vector2 m;
  if (auto box = get_theme_stylebox("normal")) m = box->get_minimum_size();
  if (auto font = get_theme_font()) {
    const double size = get_theme_font_size();
    m += Vector2(font->get_string_width("MMMM", size), font->get_height(size));
  }
  return m;
}

void LineEdit::_draw() {
  const Rect2 rect(Vector2(), get_size());
  auto box = get_theme_stylebox("normal");
  if (box) draw_style_box(box, rect);
  const bool focused = has_focus();
  if (focused)
    if (auto f = get_theme_stylebox("focus")) draw_style_box(f, rect);
  auto font = get_theme_font();
  if (!font) return;
  const double size = get_theme_font_size();
  double l = 0, t = 0, r = 0, b = 0;
  if (box) {
    l = box->get_margin(SIDE_LEFT);
    t = box->get_margin(SIDE_TOP);
    r = box->get_margin(SIDE_RIGHT);
    b = box->get_margin(SIDE_BOTTOM);
  }
  const double inner_w = std::max(0.0, rect.size.x - l - r);
  const double inner_h = std::max(0.0, rect.size.y - t - b);
  const bool placeholder = text_.empty() && !placeholder_.empty();
  const std::string& shown = placeholder ? placeholder_ : text_;
  const double w = font->get_string_width(shown, size);
  double x = l;
  if (alignment_ == HorizontalAlignment::CENTER) x += (inner_w - w) * 0.5;
  if (alignment_ == HorizontalAlignment::RIGHT) x += inner_w - w;
  const double top = t + (inner_h - font->get_height(size)) * 0.5;
  Color color = get_theme_color(editable_ ? "font_color" : "font_uneditable_color");
  if (placeholder) color = color.with_alpha(color.a * 0.5);
  if (!shown.empty())
    draw_string(font, Vector2(x, top + font->get_ascent(size)), shown, HorizontalAlignment::LEFT,
                -1.0, size, color);
  if (focused && editable_) {
    std::u32string cps = chars();
    std::string before =
        utf32_to_utf8(cps.substr(0, size_t(std::clamp(caret_, 0, int(cps.size())))));
    double cx = x + (text_.empty() ? 0.0 : font->get_string_width(before, size));
    draw_rect(Rect2(cx, top, 1.0, font->get_height(size)), get_theme_color("caret_color"));
  }
}

}  // namespace vellicor::engine
