/*
 * Turns text, key and pointer events into edits of one UTF-8 string, and draws it shrunk, aligned
 * or scrolled inside its box. Events enter through _gui_input; type_text and erase change a code
 * point copy, set the caret, write the text back with set_chars and then emit text_changed. Caret
 * and anchor are columns in code points. Drawing leaves state behind: _draw sets scroll_, which
 * get_column_at reads later to map a press to a column, so both must use the same font size and
 * origin.
 */
#include "engine/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/render/font.h"
#include "engine/render/style_box.h"

namespace vellicor::engine {

namespace {

// Folds only A to Z; other characters come back unchanged. It lets a key code and the text
// character it produced match whatever their case.
char32_t ascii_lower(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The caret's width; a scrolled text leaves room for it past its end.
constexpr double CARET_WIDTH = 1.0;

}  // namespace

LineEdit::LineEdit() : LineEdit("LineEdit") {}
LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
  // Key and text events are ignored without the focus, so the field has to be able to take it.
  set_focus_mode(FOCUS_ALL);
  set_default_cursor_shape(CURSOR_IBEAM);
}

// Columns index this form, not the bytes of text_: "é" may take two bytes but is one column. Each
// call converts the whole text again.
std::u32string LineEdit::chars() const {
  return utf8_to_utf32(text_);
}

// Leaves caret_ and anchor_ alone, so a caller that changes the length must also set both to
// columns inside the new text.
void LineEdit::set_chars(const std::u32string& text) {
  text_ = utf32_to_utf8(text);
  queue_redraw();
}

void LineEdit::set_text(const std::string& text) {
  // The copy is made before text_ is written, which is what lets set_max_length pass text_ itself
  // to have it cut. Anything past the maximum length is dropped from the end.
  std::u32string cps = utf8_to_utf32(text);
  if (max_length_ > 0 && int(cps.size()) > max_length_) cps.resize(size_t(max_length_));
  set_chars(cps);
  caret_ = anchor_ = int(cps.size());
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
void LineEdit::set_minimum_font_size(int size) {
  minimum_font_size_ = std::max(0, size);
  queue_redraw();
}
void LineEdit::set_caret_column(int column) {
  move_caret(column);
}

void LineEdit::move_caret(int column) {
  // Moving the anchor along with the caret is what drops a selection. The clamp lets callers pass
  // a column one step outside the text, as Left does with -1 at the start.
  caret_ = anchor_ = std::clamp(column, 0, int(chars().size()));
  queue_redraw();
}

void LineEdit::select_all() {
  // On an empty text both ends are 0, so has_selection stays false.
  anchor_ = 0;
  caret_ = int(chars().size());
  queue_redraw();
}

void LineEdit::deselect() {
  anchor_ = caret_;
  queue_redraw();
}

void LineEdit::type_text(const std::string& text) {
  std::u32string cps = chars();
  const int from = std::clamp(get_selection_from_column(), 0, int(cps.size()));
  const int to = std::clamp(get_selection_to_column(), 0, int(cps.size()));
  std::u32string typed;
  // Control characters (a pasted newline) have no place on one line.
  for (char32_t c : utf8_to_utf32(text))
    if (c >= 0x20 && c != 0x7f) typed += c;
  // The characters that survive the replacement decide how much may be typed. With a maximum of 5
  // and "bc" selected in "abcd", 2 are kept and 3 may come in, so typing "wxyz" gives "awxyd" with
  // the caret at 4.
  const int kept = int(cps.size()) - (to - from);
  if (max_length_ > 0)
    typed.resize(std::min(typed.size(), size_t(std::max(0, max_length_ - kept))));
  // Nothing to type keeps the selection (a dropped newline replaces nothing).
  if (typed.empty()) return;
  cps.replace(size_t(from), size_t(to - from), typed);
  caret_ = anchor_ = from + int(typed.size());
  set_chars(cps);
  // Emitted last, so a listener that asks for the text or the caret sees the finished edit.
  text_changed.emit(text_);
}

void LineEdit::erase(bool forward) {
  std::u32string cps = chars();
  int from = std::clamp(get_selection_from_column(), 0, int(cps.size()));
  int to = std::clamp(get_selection_to_column(), 0, int(cps.size()));
  // Without a selection the range grows by one character on the side asked for. In "abc" with the
  // caret at 1, Backspace removes "a" and Delete removes "b". At the matching end of the text
  // nothing changes and no signal goes out.
  if (from == to) {
    if (forward ? to == int(cps.size()) : from == 0) return;
    forward ? ++to : --from;
  }
  cps.erase(size_t(from), size_t(to - from));
  caret_ = anchor_ = from;
  set_chars(cps);
  text_changed.emit(text_);
}

bool LineEdit::edit_by_key(const InputEventKey& k) {
  // Control together with Alt does not count as a command here, so AltGr combinations are not
  // taken for shortcuts.
  const bool command = k.is_command_or_control_pressed() && !k.alt_pressed;
  const int length = int(chars().size());
  switch (k.keycode) {
    case Key::LEFT:
      // With a selection, the arrow only collapses it to that side and does not step further. The
      // key counts as used even when the caret is already at the end of the text.
      move_caret(has_selection() ? get_selection_from_column() : caret_ - 1);
      return true;
    case Key::RIGHT:
      move_caret(has_selection() ? get_selection_to_column() : caret_ + 1);
      return true;
    case Key::HOME:
      move_caret(0);
      return true;
    case Key::END:
      move_caret(length);
      return true;
    case Key::BACKSPACE:
      erase(false);
      return true;
    case Key::DELETE:
      erase(true);
      return true;
    case Key::A:
      if (!command) return false;
      select_all();
      return true;
    default:
      return false;
  }
}

void LineEdit::_gui_input(const InputEvent& event) {
  // A field that is not editable accepts nothing, so its events stay available to its parents, and
  // a press does not move its caret.
  if (!editable_) return;
  if (const auto* t = dynamic_cast<const InputEventText*>(&event)) {
    if (!has_focus()) return;
    // Accepted before the shortcut test, so text that is dropped as a shortcut's does not travel
    // on to a parent either.
    accept_event();
    const std::u32string typed = utf8_to_utf32(t->text);
    const bool shortcut = shortcut_char_ != 0 && typed.size() == 1 &&
                          ascii_lower(typed[0]) == ascii_lower(shortcut_char_);
    // The mark serves for one text event only. Ctrl+V stores the key's character, and a "v"
    // arriving next as text matches it and is dropped; the "v" after that is typed.
    shortcut_char_ = 0;
    if (!shortcut) type_text(t->text);
    return;
  }
  if (const auto* k = dynamic_cast<const InputEventKey*>(&event)) {
    if (!has_focus()) return;
    const bool printable = k->keycode > Key::NONE && k->keycode < Key::SPECIAL;
    const bool command = k->is_command_or_control_pressed() && !k->alt_pressed;
    // Must come before edit_by_key, whose success returns early: otherwise the text following
    // Ctrl+A could replace everything just selected. A plain printable press clears a mark left by
    // a shortcut that sent no text, while keys such as Shift leave it as it is.
    if (k->pressed && printable) shortcut_char_ = command ? char32_t(k->keycode) : 0;
    if (k->pressed && edit_by_key(*k)) {
      accept_event();
      return;
    }
    // The releases of the field's keys are its own too, as are the key
    // presses behind typed characters, so a screen's letter shortcuts stay
    // quiet while typing (the characters themselves come as text events).
    const bool edit_key = k->keycode == Key::LEFT || k->keycode == Key::RIGHT ||
                          k->keycode == Key::HOME || k->keycode == Key::END ||
                          k->keycode == Key::BACKSPACE || k->keycode == Key::DELETE ||
                          (k->keycode == Key::A && command);
    // A shortcut the field does not act on, such as Ctrl+C, is left unaccepted and can go on to
    // the parents.
    if (edit_key || (printable && !k->is_command_or_control_pressed() && !k->alt_pressed))
      accept_event();
    return;
  }
  if (const std::optional<PointerEvent> p = read_pointer(event)) {
    if (p->is_primary_press()) {
      // Accepting the press keeps it from being handed on to parent controls; the position is
      // expected in the field's own coordinates.
      move_caret(get_column_at(p->position));
      accept_event();
    }
  }
}

Rect2 LineEdit::text_box() const {
  double l = 0, t = 0, r = 0, b = 0;
  if (auto box = get_theme_stylebox("normal")) {
    l = box->get_margin(SIDE_LEFT);
    t = box->get_margin(SIDE_TOP);
    r = box->get_margin(SIDE_RIGHT);
    b = box->get_margin(SIDE_BOTTOM);
  }
  const Vector2 area = get_size();
  // Margins larger than the field give an empty box, never a negative size.
  return Rect2(l, t, std::max(0.0, area.x - l - r), std::max(0.0, area.y - t - b));
}

double LineEdit::fitted_font_size(const Font& font, const std::string& shown) const {
  const double size = get_theme_font_size();
  if (minimum_font_size_ <= 0 || shown.empty() || double(minimum_font_size_) >= size) return size;
  const double room = text_box().size.x;
  const double w = font.get_string_width(shown, size);
  if (w <= room) return size;
  // Widths grow about in step with the size: start from the proportional
  // guess and step either way past the rounding of hinted advances.
  int fitted = std::max(minimum_font_size_, int(std::floor(size * room / w)));
  while (fitted > minimum_font_size_ && font.get_string_width(shown, fitted) > room) --fitted;
  while (fitted + 1 < size && font.get_string_width(shown, fitted + 1) <= room) ++fitted;
  return double(fitted);
}

Vector2 LineEdit::text_origin(const Font& font, double size, const std::string& shown) const {
  const Rect2 box = text_box();
  const double w = font.get_string_width(shown, size);
  double x = box.position.x;
  if (w > box.size.x) {
    // Too wide for its box: the text starts at the box's left, scrolled.
    x -= shown == text_ ? scroll_ : 0.0;
  } else if (alignment_ == HorizontalAlignment::CENTER) {
    x += (box.size.x - w) * 0.5;
  } else if (alignment_ == HorizontalAlignment::RIGHT) {
    x += box.size.x - w;
  }
  // The line is centred vertically by the font's height, then the ascent moves from its top down
  // to the baseline that draw_string is given.
  const double top = box.position.y + (box.size.y - font.get_height(size)) * 0.5;
  return Vector2(x, top + font.get_ascent(size));
}

void LineEdit::scroll_to_caret(const Font& font, double size) {
  const double room = text_box().size.x;
  const double w = font.get_string_width(text_, size);
  if (w <= room) {
    scroll_ = 0.0;
    return;
  }
  const std::u32string cps = chars();
  const size_t n = size_t(std::clamp(caret_, 0, int(cps.size())));
  const double caret = font.get_string_width(utf32_to_utf8(cps.substr(0, n)), size);
  // As little as brings the caret in, from either side; never past the text's end.
  scroll_ = std::clamp(scroll_, caret + CARET_WIDTH - room, caret);
  scroll_ = std::clamp(scroll_, 0.0, w + CARET_WIDTH - room);
}

int LineEdit::get_column_at(Vector2 point) const {
  const std::u32string cps = chars();
  auto font = get_theme_font();
  if (!font || cps.empty()) return int(cps.size());
  // Size and origin are worked out just as _draw does for the text, so a press lands on the
  // character seen there.
  const double size = fitted_font_size(*font, text_);
  const double x = point.x - text_origin(*font, size, text_).x;
  // The boundary nearest x: past the middle of a character is after it.
  double left = 0.0;
  for (size_t i = 0; i < cps.size(); ++i) {
    const double right = font->get_string_width(utf32_to_utf8(cps.substr(0, i + 1)), size);
    // With characters 10 wide, x = 14 is below the middle of the second one (15) and gives column
    // 1, while x = 16 gives column 2. Prefixes are measured whole rather than adding up single
    // characters, matching how x_of places columns.
    if (x < (left + right) * 0.5) return int(i);
    left = right;
  }
  return int(cps.size());
}

Vector2 LineEdit::get_minimum_size() const {
  Vector2 m;
  if (auto box = get_theme_stylebox("normal")) m = box->get_minimum_size();
  if (auto font = get_theme_font()) {
    const double size = get_theme_font_size();
    // The width comes from a fixed sample and not from the text, so typing never changes the
    // minimum size and the setters need only a redraw.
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
  const bool placeholder = text_.empty() && !placeholder_.empty();
  const std::string& shown = placeholder ? placeholder_ : text_;
  const double size = fitted_font_size(*font, shown);
  // While it is edited the caret stays in view; at rest a text wider than
  // the box shows its start, as text fields do.
  if (focused)
    scroll_to_caret(*font, size);
  else
    scroll_ = 0.0;
  // Has to follow the scroll update above, since the origin of an overflowing text is shifted by
  // scroll_.
  const Vector2 origin = text_origin(*font, size, shown);
  const double top = origin.y - font->get_ascent(size);
  const Rect2 inner = text_box();
  const double left = inner.position.x;
  const double right = inner.end().x;
  const std::u32string cps = utf8_to_utf32(shown);
  auto x_of = [&](int column) {
    const size_t n = size_t(std::clamp(column, 0, int(cps.size())));
    return origin.x +
           (n == 0 ? 0.0 : font->get_string_width(utf32_to_utf8(cps.substr(0, n)), size));
  };
  if (focused && has_selection()) {
    // The highlight is cut to the box, as a selection can reach into the scrolled-out part. It is
    // drawn before the text so that the characters stay on top.
    const double from = std::max(left, x_of(get_selection_from_column()));
    const double to = std::min(right, x_of(get_selection_to_column()));
    if (to > from)
      draw_rect(Rect2(from, top, to - from, font->get_height(size)),
                get_theme_color("selection_color"));
  }
  Color color = get_theme_color(editable_ ? "font_color" : "font_uneditable_color");
  if (placeholder) color = color.with_alpha(color.a * 0.5);
  if (origin.x >= left && origin.x + font->get_string_width(shown, size) <= right) {
    if (!shown.empty())
      draw_string(font, origin, shown, HorizontalAlignment::LEFT, -1.0, size, color);
  } else {
    // Only the characters wholly inside the box: a run from the first
    // that starts inside it, as long as the run still ends inside it.
    int first = 0;
    while (first < int(cps.size()) && x_of(first) < left - 0.01) ++first;
    const double x = x_of(first);
    int count = 0;
    while (first + count < int(cps.size()) &&
           x + font->get_string_width(utf32_to_utf8(cps.substr(size_t(first), size_t(count + 1))),
                                      size) <=
               right + 0.01)
      ++count;
    if (count > 0)
      draw_string(font, Vector2(x, origin.y),
                  utf32_to_utf8(cps.substr(size_t(first), size_t(count))),
                  HorizontalAlignment::LEFT, -1.0, size, color);
  }
  if (focused && editable_) {
    // The clamp keeps the caret inside the box, and the inner max keeps its upper bound from
    // falling below left when the box is narrower than the caret.
    const double caret = std::clamp(text_.empty() ? origin.x : x_of(caret_), left,
                                    std::max(left, right - CARET_WIDTH));
    draw_rect(Rect2(caret, top, CARET_WIDTH, font->get_height(size)),
              get_theme_color("caret_color"));
  }
}

}  // namespace vellicor::engine
