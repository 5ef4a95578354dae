// Label: one or more lines of plain text in one font, size and colour, with
// an optional outline, aligned in its rectangle, optionally wrapped between
// words (a word longer than a line breaks between characters) and clipped
// to the rectangle. A "normal" style box from the theme draws behind it.
//
// Theme items (type "Label"): font, font_size, font_color,
// font_outline_color, outline_size, line_spacing, normal.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace vellicor::engine {

class Font;

// Lines of a label's text: split at '\n' and, when `wrap` and `width` > 0,
// wrapped between words to `width`. No font gives no lines.
std::vector<std::string> layout_label_lines(const Font* font, const std::string& text,
                                            double font_size, double width, bool wrap);

class Label : public Control {
 public:
  enum AutowrapMode { AUTOWRAP_OFF, AUTOWRAP_WORD_SMART };

  Label();
  explicit Label(std::string name, std::string text = "");
  std::string get_class_name() const override { return "Label"; }
  std::vector<std::string> get_theme_type_chain() const override { return {"Label", "Control"}; }

  const std::string& get_text() const { return text_; }
  void set_text(const std::string& text);
  HorizontalAlignment get_horizontal_alignment() const { return h_align_; }
  void set_horizontal_alignment(HorizontalAlignment a);
  VerticalAlignment get_vertical_alignment() const { return v_align_; }
  void set_vertical_alignment(VerticalAlignment a);
  AutowrapMode get_autowrap_mode() const { return autowrap_; }
  void set_autowrap_mode(AutowrapMode mode);
  bool is_clipping_text() const { return clip_text_; }
  // Lines past the bottom are left out and lines past the right edge cut.
  void set_clip_text(bool clip);

  // The lines as laid out at the current size.
  std::vector<std::string> get_lines() const;
  int get_line_count() const { return int(get_lines().size()); }
  // One line's height (font height plus line spacing).
  double get_line_height() const;

  Vector2 get_minimum_size() const override;
  void _draw() override;
  void _notification(int what) override;

 private:
  Rect2 content_rect() const;
  // The same inside `box` (none: the whole label).
  Rect2 content_rect(const StyleBox* box) const;

  std::string text_;
  HorizontalAlignment h_align_ = HorizontalAlignment::LEFT;
  VerticalAlignment v_align_ = VerticalAlignment::TOP;
  AutowrapMode autowrap_ = AUTOWRAP_OFF;
  bool clip_text_ = false;
};

}  // namespace vellicor::engine
