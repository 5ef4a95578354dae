/*
 * Shows a hovered control's tooltip text in a panel near the pointer once a wait has run out. The
 * layer's begin_hover starts the wait, _process counts it down and show_for fetches the text,
 * fills the panel and places it. The panel copies its look from the hovered control in
 * set_content, which must run before the layer reads the panel's size.
 */
#include "engine/ui/tooltip.h"

#include <algorithm>

#include "engine/render/font.h"
#include "engine/render/style_box.h"
#include "engine/scene/viewport.h"

namespace vellicor::engine {

namespace {

// Below and right of the pointer, clear of an arrow cursor.
const Vector2 POINTER_OFFSET(12, 20);
// Tooltips wrap rather than run across the window.
constexpr double MAX_TEXT_WIDTH = 360.0;

std::vector<std::string> split_lines(const std::string& text, const Font* font, double size) {
  // With no font to measure by, the text stays one unwrapped entry, and neither sizing nor drawing
  // uses it.
  if (!font) return {text};
  return font->wrap_lines(text, MAX_TEXT_WIDTH, size);
}

}  // namespace

TooltipPanel::TooltipPanel() : Control("Tooltip") {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void TooltipPanel::set_content(const std::string& text, const Control& source) {
  text_ = text;
  panel_ = source.get_theme_stylebox("panel", "TooltipPanel");
  font_ = source.get_theme_font("font", "TooltipLabel");
  font_size_ = source.get_theme_font_size("font_size", "TooltipLabel");
  color_ = source.get_theme_color("font_color", "TooltipLabel");
  lines_ = split_lines(text_, font_.get(), font_size_);
  // Comes after the font, box and lines are set, because get_minimum_size reads all three.
  set_size(get_minimum_size());
  queue_redraw();
}

Vector2 TooltipPanel::get_minimum_size() const {
  Vector2 text_size;
  if (font_) {
    for (const std::string& line : lines_)
      text_size.x = std::max<float>(text_size.x, float(font_->get_string_width(line, font_size_)));
    // Three lines at a font height of 20 give 60, the same step _draw uses between baselines.
    text_size.y = float(font_->get_height(font_size_) * double(lines_.size()));
  }
  const Vector2 margins = panel_ ? panel_->get_minimum_size() : Vector2();
  return text_size + margins;
}

void TooltipPanel::_draw() {
  if (panel_) draw_style_box(panel_, Rect2(Vector2(), get_size()));
  if (!font_) return;
  const double left = panel_ ? panel_->get_margin(SIDE_LEFT) : 0.0;
  // Text is placed by its baseline, so the first line starts one ascent below the top margin.
  double baseline = (panel_ ? panel_->get_margin(SIDE_TOP) : 0.0) + font_->get_ascent(font_size_);
  for (const std::string& line : lines_) {
    draw_string(font_, Vector2(float(left), float(baseline)), line, HorizontalAlignment::LEFT, -1.0,
                font_size_, color_);
    baseline += font_->get_height(font_size_);
  }
}

TooltipLayer::TooltipLayer() : CanvasLayer("TooltipLayer") {
  set_layer(TOOLTIP_CANVAS_LAYER);
  panel_ = create_child<TooltipPanel>();
  panel_->hide();
}

void TooltipLayer::begin_hover(Control* control) {
  panel_->hide();
  source_.reset(control);
  waited_ = 0.0;
  waiting_ = control != nullptr;
}

void TooltipLayer::dismiss() {
  panel_->hide();
  waiting_ = false;
}

bool TooltipLayer::is_tooltip_visible() const {
  return panel_->is_visible();
}

const std::string& TooltipLayer::get_tooltip_text() const {
  return panel_->get_text();
}

void TooltipLayer::_process(double delta) {
  if (!waiting_) return;
  Control* control = source_.get();
  // A control that is gone or hidden ends the wait for good: showing it again does not resume the
  // count.
  if (!control || !control->is_visible_in_tree()) {
    waiting_ = false;
    return;
  }
  waited_ += delta;
  if (waited_ < TOOLTIP_DELAY_SECONDS) return;
  // Cleared before showing, so each hover gets one attempt, even when the text turns out empty.
  waiting_ = false;
  show_for(*control);
}

void TooltipLayer::show_for(Control& control) {
  Viewport* viewport = get_viewport();
  if (!viewport) return;
  const Vector2 mouse = viewport->get_mouse_position();
  const std::string text = control.get_tooltip(control.make_screen_point_local(mouse));
  if (text.empty()) return;
  panel_->set_content(text, control);
  // Inside the window: flipped above or left of the pointer when it would
  // run off the bottom or the right edge.
  const Vector2 window(float(viewport->get_size().x), float(viewport->get_size().y));
  const Vector2 size = panel_->get_size();
  Vector2 at = mouse + POINTER_OFFSET;
  // Slides left until the right edges meet: in a window 1280 wide, a panel 200 wide with the
  // pointer at 1200 goes to 1080.
  if (at.x + size.x > window.x) at.x = std::max(0.0f, window.x - size.x);
  // Jumps above the pointer with a gap of 4: in a window 720 high, a panel 30 high with the
  // pointer at 700 goes to 666.
  if (at.y + size.y > window.y) at.y = std::max(0.0f, mouse.y - size.y - 4.0f);
  panel_->set_position(at);
  panel_->show();
}

}  // namespace vellicor::engine
