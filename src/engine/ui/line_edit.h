// LineEdit: one line of editable text. While it has the focus, typed text
// (text input events) goes in at the caret, or replaces the selection; Left,
// Right, Home and End move the caret (a selection collapses to its side),
// Backspace and Delete remove the character before or after it (or the
// selection), and Ctrl+A (Command+A) selects everything. Each change of the
// text emits `text_changed`. A press on it takes the focus and puts the caret
// at the character boundary nearest the pointer (mouse and touch alike).
//
// The text is drawn inside the field's box (the box less the normal style
// box's margins) and never past it. With a minimum font size set, a text
// wider than the box is set smaller, as large as lets it fit and never below
// that minimum. A text still wider scrolls so the caret stays in view while
// the field has the focus, and shows its start without it; only the
// characters wholly inside the box are drawn; a text that fits is placed by
// the alignment.
//
// The field takes those keys and every printable key press (its text arrives
// as a text event); other keys (Up, Down, Tab, Enter, Escape, other Ctrl or
// Alt shortcuts) are left to the screen. The text a platform sends with a
// Ctrl or Command shortcut is never typed (Ctrl with Alt is AltGr, which
// types).
//
// Theme items (type "LineEdit"): normal and focus style boxes, font,
// font_size, font_color, font_uneditable_color, caret_color, selection_color.
#pragma once

#include <algorithm>
#include <string>

#include "engine/ui/control.h"

namespace vellicor::engine {

class Font;
class InputEventKey;

class LineEdit : public Control {
 public:
  LineEdit();
  explicit LineEdit(std::string name);
  std::string get_class_name() const override { return "LineEdit"; }
  std::vector<std::string> get_theme_type_chain() const override { return {"LineEdit", "Control"}; }

  const std::string& get_text() const { return text_; }
  // Puts the caret at the end; emits nothing (like any change from code).
  void set_text(const std::string& text);
  const std::string& get_placeholder() const { return placeholder_; }
  void set_placeholder(const std::string& text);
  HorizontalAlignment get_alignment() const { return alignment_; }
  void set_alignment(HorizontalAlignment a);
  bool is_editable() const { return editable_; }
  void set_editable(bool on);
  // In characters (code points); 0: unlimited.
  int get_max_length() const { return max_length_; }
  void set_max_length(int n);
  // In characters from the start; setting it drops the selection.
  int get_caret_column() const { return caret_; }
  void set_caret_column(int column);
  // The selection runs from its anchor to the caret; empty when they meet.
  void select_all();
  void deselect();
  bool has_selection() const { return anchor_ != caret_; }
  int get_selection_from_column() const { return std::min(anchor_, caret_); }
  int get_selection_to_column() const { return std::max(anchor_, caret_); }
  // The caret column nearest a point in the field's own coordinates, as
  // the text was last drawn.
  int get_column_at(Vector2 point) const;
  // How far the text is scrolled left to keep the caret in view, in pixels.
  double get_scroll() const { return scroll_; }
  // The least font size a text too wide for the box shrinks to; 0 (the
  // default) keeps the theme's size.
  int get_minimum_font_size() const { return minimum_font_size_; }
  void set_minimum_font_size(int size);

  Vector2 get_minimum_size() const override;
  void _gui_input(const InputEvent& event) override;
  void _draw() override;

  Signal<const std::string&> text_changed;

 private:
  std::u32string chars() const;
  void set_chars(const std::u32string& text);
  // The keys the field acts on; false for the ones it leaves alone.
  bool edit_by_key(const InputEventKey& k);
  void type_text(const std::string& text);
  // Removes the selection, or the character before (or after) the caret.
  void erase(bool forward);
  void move_caret(int column);
  // The box the text is set in: the field less the normal style box's margins.
  Rect2 text_box() const;
  // The size the shown text is set in: the theme's, or less down to the
  // minimum while the text is wider than its box.
  double fitted_font_size(const Font& font, const std::string& shown) const;
  // Left end of the shown text's baseline, in the field's coordinates.
  Vector2 text_origin(const Font& font, double size, const std::string& shown) const;
  // Scrolls a text wider than its box as little as keeps the caret inside it.
  void scroll_to_caret(const Font& font, double size);

  std::string text_;
  std::string placeholder_;
  HorizontalAlignment alignment_ = HorizontalAlignment::LEFT;
  bool editable_ = true;
  int max_length_ = 0;
  int minimum_font_size_ = 0;
  int caret_ = 0;
  int anchor_ = 0;
  double scroll_ = 0.0;
  // The character of the last key press when it was a shortcut: the same
  // character arriving next as text is the shortcut's, and is dropped.
  char32_t shortcut_char_ = 0;
};

}  // namespace vellicor::engine
