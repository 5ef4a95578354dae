/*
 * Measures and draws plain text from the current theme, size and settings, keeping no layout
 * between calls. Setters that can change the measurement ask for a new minimum size, while the
 * alignment setters only ask for a redraw. Measuring and drawing both break the text with
 * layout_label_lines at the width of content_rect, so they agree on the lines. With wrapping on,
 * the width decides the height, so a resize leads back to a new measurement.
 */
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/render/style_box.h"

namespace vellicor::engine {

std::vector<std::string> layout_label_lines(const Font* font, const std::string& text,
                                            double font_size, double width, bool wrap) {
  if (!font) return {};
  // A wrapping label without any width yet falls through to the plain split, so it is first
  // measured by its own newlines.
  if (wrap && width > 0) return font->wrap_lines(text, width, font_size);
  std::vector<std::string> lines;
  size_t start = 0;
  // The piece after the last newline is pushed even when empty, so this path gives at least one
  // line: "" gives one empty line and "a\n" gives "a" and "".
  while (true) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

Label::Label() : Control("Label") {
  // Ignoring the mouse lets presses reach whatever control lies under the text.
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}
Label::Label(std::string name, std::string text)
    : Control(std::move(name)), text_(std::move(text)) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void Label::set_text(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  update_minimum_size();
}
void Label::set_horizontal_alignment(HorizontalAlignment a) {
  h_align_ = a;
  queue_redraw();
}
void Label::set_vertical_alignment(VerticalAlignment a) {
  v_align_ = a;
  queue_redraw();
}
void Label::set_autowrap_mode(AutowrapMode mode) {
  autowrap_ = mode;
  update_minimum_size();
}
void Label::set_clip_text(bool clip) {
  clip_text_ = clip;
  update_minimum_size();
}

Rect2 Label::content_rect() const {
  return content_rect(get_theme_stylebox("normal").get());
}

Rect2 Label::content_rect(const StyleBox* box) const {
  Rect2 r(Vector2(), get_size());
  if (box) {
    r.position = Vector2(box->get_margin(SIDE_LEFT), box->get_margin(SIDE_TOP));
    // The clamp keeps the area from going negative in a label smaller than its box: with a box
    // minimum width of 20, a label 100 wide leaves 80 for text and one 15 wide leaves 0.
    r.size = Vector2(std::max(0.0f, r.size.x - box->get_minimum_size().x),
                     std::max(0.0f, r.size.y - box->get_minimum_size().y));
  }
  return r;
}

double Label::get_line_height() const {
  auto font = get_theme_font();
  if (!font) return 0.0;
  return font->get_height(get_theme_font_size()) + get_theme_constant("line_spacing");
}

std::vector<std::string> Label::get_lines() const {
  auto font = get_theme_font();
  return layout_label_lines(font.get(), text_, get_theme_font_size(), content_rect().size.x,
                            autowrap_ != AUTOWRAP_OFF);
}

// Each theme item is looked up once and the text laid out only as far as
// the answer needs it: labels are measured again on every change of text,
// size or theme, so a screen's busy moments measure the same labels often.
Vector2 Label::get_minimum_size() const {
  const auto box = get_theme_stylebox("normal");
  const Vector2 box_min = box ? box->get_minimum_size() : Vector2();
  auto font = get_theme_font();
  if (!font) return box_min;
  const double size = get_theme_font_size();
  const double line_h = font->get_height(size);
  // Clipped text is one line high and takes the width it is given.
  if (clip_text_) return Vector2(box_min.x, line_h + box_min.y);
  const double spacing = get_theme_constant("line_spacing");
  const bool wrap = autowrap_ != AUTOWRAP_OFF;
  const std::vector<std::string> lines =
      layout_label_lines(font.get(), text_, size, content_rect(box.get()).size.x, wrap);
  // Wrapped text takes the width it is given.
  double w = 0.0;
  if (!wrap)
    for (const std::string& l : lines) w = std::max(w, font->get_string_width(l, size));
  const double h = lines.empty() ? line_h : lines.size() * (line_h + spacing) - spacing;
  return Vector2(w + box_min.x, h + box_min.y);
}

void Label::_notification(int what) {
  Control::_notification(what);
  // Wrapped text is as tall as its width makes it.
  if (what == NOTIFICATION_RESIZED && autowrap_ != AUTOWRAP_OFF) update_minimum_size();
}

void Label::_draw() {
  if (auto box = get_theme_stylebox("normal")) draw_style_box(box, Rect2(Vector2(), get_size()));
  auto font = get_theme_font();
  if (!font || text_.empty()) return;
  const double size = get_theme_font_size();
  const double spacing = get_theme_constant("line_spacing");
  const Rect2 area = content_rect();
  std::vector<std::string> lines = get_lines();
  const double line_h = font->get_height(size);
  const double total = lines.size() * (line_h + spacing) - spacing;
  double y = area.position.y;
  // Text taller than the area gets a negative offset here and starts above the top, which the
  // clipping tests in the loop rely on.
  if (v_align_ == VerticalAlignment::CENTER) y += (area.size.y - total) * 0.5;
  if (v_align_ == VerticalAlignment::BOTTOM) y += area.size.y - total;
  const Color color = get_theme_color("font_color");
  const int outline = std::max(0, get_theme_constant("outline_size"));
  const Color outline_color = get_theme_color("font_outline_color");
  for (const std::string& raw : lines) {
    // Clipping drops whole lines. Three lines of 20 without spacing, bottom-aligned in a height of
    // 50, start at -10: the first is skipped, and those at 10 and 30 are drawn. The small
    // tolerance keeps rounding from dropping a line that just fits.
    if (clip_text_ && y + line_h > area.position.y + area.size.y + 1e-3) break;
    if (clip_text_ && y < area.position.y - 1e-3) {  // above the top (bottom-aligned overflow)
      y += line_h + spacing;
      continue;
    }
    std::string line = clip_text_ ? font->cut_line_to_width(raw, area.size.x, size) : raw;
    // The width is taken after the cut, so a shortened line is aligned by what is left of it. Each
    // line is placed on its own, hence the LEFT passed to draw_string.
    double w = font->get_string_width(line, size);
    double x = area.position.x;
    if (h_align_ == HorizontalAlignment::CENTER) x += (area.size.x - w) * 0.5;
    if (h_align_ == HorizontalAlignment::RIGHT) x += area.size.x - w;
    if (!line.empty())
      draw_string(font, Vector2(x, y + font->get_ascent(size)), line, HorizontalAlignment::LEFT,
                  -1.0, size, color, outline, outline_color);
    // An empty line draws nothing but still moves y down, which keeps blank lines in the text
    // visible as gaps.
    y += line_h + spacing;
  }
}

}  // namespace vellicor::engine
