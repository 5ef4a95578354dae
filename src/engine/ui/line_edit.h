// LineEdit: one line of editable text. While it has the focus, typed text
// (text input events) goes in at the caret and Backspace deletes the
// character before it; each change emits `text_changed`. A press on it takes
// the focus. Printable key presses are taken while focused (their text
// arrives as text events); other keys (arrows, Tab, Enter, shortcuts with
// Ctrl or Alt) are left to the screen.
//
// Theme items (type "LineEdit"): normal and focus style boxes, font,
// font_size, font_color, font_uneditable_color, caret_color.
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace vellicor::engine {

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
  // In characters from the start.
  int get_caret_column() const { return caret_; }
  void set_caret_column(int column);

  Vector2 get_minimum_size() const override;
  void _gui_input(const InputEvent& event) override;
  void _draw() override;

  Signal<const std::string&> text_changed;

 private:
  std::u32string chars() const;
  void set_chars(const std::u32string& text);

  std::string text_;
  std::string placeholder_;
  HorizontalAlignment alignment_ = HorizontalAlignment::LEFT;
  bool editable_ = true;
  int max_length_ = 0;
  int caret_ = 0;
};

}  // namespace vellicor::engine
