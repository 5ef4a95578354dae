// RichTextLabel: text in the small bracket markup (see rich_text_markup.h),
// wrapped between words to the label's width (a word alone longer than a
// line breaks between characters). The label keeps the size it is given and
// does not scroll: lines that do not fit below are not drawn. Bold text uses
// the theme's "bold_font", else DejaVu Sans Bold for the DejaVu Sans face,
// else the regular face emboldened by FreeType (Font::get_emboldened).
//
// Theme items (type "RichTextLabel"): normal_font, bold_font,
// normal_font_size, default_color, font_outline_color, outline_size,
// line_separation, normal (style box).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/rich_text_markup.h"

namespace vellicor::engine {

class Font;

// One piece of text placed on a line.
struct RichTextRun {
  std::string text;
  std::shared_ptr<Font> font;
  double font_size = 16.0;
  Color color{1, 1, 1, 1};
  bool bold = false;
  Vector2 baseline;  // left end, in the label's content
  double width = 0.0;
};

struct RichTextLine {
  std::vector<RichTextRun> runs;
  double top = 0.0;
  double ascent = 0.0;
  double descent = 0.0;
  double width = 0.0;
};

class RichTextLabel : public Control {
 public:
  RichTextLabel();
  explicit RichTextLabel(std::string name);
  std::string get_class_name() const override { return "RichTextLabel"; }
  std::vector<std::string> get_theme_type_chain() const override {
    return {"RichTextLabel", "Control"};
  }

  const std::string& get_text() const { return text_; }
  void set_text(const std::string& text);
  // Off: the text is shown as written, brackets and all.
  bool is_using_bbcode() const { return use_markup_; }
  void set_use_bbcode(bool on);
  // On: the minimum height is the text's height (off by default: fixed size).
  bool is_fit_content_enabled() const { return fit_content_; }
  void set_fit_content(bool on);
  std::string get_parsed_text() const;

  // The lines laid out at the current width (all of them, shown or not).
  std::vector<RichTextLine> layout() const;
  double get_content_height() const;
  // Lines that fit in the rectangle and are drawn.
  int get_visible_line_count() const;

  Vector2 get_minimum_size() const override;
  void _draw() override;
  void _notification(int what) override;

 private:
  Rect2 content_rect() const;
  std::shared_ptr<Font> bold_font(const std::shared_ptr<Font>& normal) const;

  std::string text_;
  bool use_markup_ = true;
  bool fit_content_ = false;
};

}  // namespace vellicor::engine
