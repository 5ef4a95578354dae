/*
 * Turns pointer events into press, release and hover state for a centred row of square buttons,
 * and paints that state. A screen position is first converted to panel coordinates and then tested
 * against the squares from get_button_rects(), which the drawing reads too, so a changed layout
 * moves both together. The handlers store the hovered and pressed indices and queue a redraw;
 * _draw() later picks fill and outline from those indices.
 */
#include "parchment_widgets/parchment_button_bar.h"

#include <algorithm>

#include "engine/input/input_event.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color BUTTON_OUTLINE(0.15, 0.1, 0.07, 0.82);
const Color BUTTON_RULE(0.16, 0.11, 0.08, 0.22);
const Color BUTTON_FILL_EVEN(0.13, 0.12, 0.1, 0.68);
const Color BUTTON_FILL_ODD(0.4, 0.16, 0.1, 0.66);

}  // namespace

ParchmentButtonBar::ParchmentButtonBar() : ParchmentButtonBar("ParchmentButtonBar") {}

ParchmentButtonBar::ParchmentButtonBar(std::string name) : ParchmentInkPanel(std::move(name)) {}

void ParchmentButtonBar::set_button_count(int count) {
  button_count_ = count;
  queue_redraw();
}

void ParchmentButtonBar::set_button_size(double size) {
  button_size_ = size;
  queue_redraw();
}

void ParchmentButtonBar::set_button_gap(double gap) {
  button_gap_ = gap;
  queue_redraw();
}

std::vector<Rect2> ParchmentButtonBar::get_button_rects() {
  const int n = std::max(button_count_, 1);
  const Vector2 panel = get_panel_size();
  // With the defaults, two buttons of 56 and a gap of 12 make a row of 124; in a panel 200 wide
  // they start at x 38 and 106. A row wider than the panel gets a negative start and overhangs
  // both sides equally.
  const double row_width = n * button_size_ + (n - 1) * button_gap_;
  const double x0 = (panel.x - row_width) / 2;
  const double y = (panel.y - button_size_) / 2;
  std::vector<Rect2> rects;
  rects.reserve(size_t(n));
  for (int i = 0; i < n; ++i)
    rects.emplace_back(x0 + i * (button_size_ + button_gap_), y, button_size_, button_size_);
  return rects;
}

void ParchmentButtonBar::_unhandled_input(const engine::InputEvent& event) {
  Vector2 at;
  switch (classify_parchment_pointer(event, at)) {
    case ParchmentPointer::PRESS:
      press_at_screen_position(at);
      break;
    case ParchmentPointer::RELEASE:
      release_button();
      break;
    case ParchmentPointer::MOTION:
      hover_at_screen_position(at);
      break;
    case ParchmentPointer::NONE:
      break;
  }
}

void ParchmentButtonBar::press_at_screen_position(Vector2 screen_position) {
  Vector2 local;
  if (!screen_point_to_local(screen_position, local)) return;
  const int index = button_index_at(local);
  // A press between buttons is left to whatever lies behind the bar.
  if (index < 0) return;
  // Hover is updated first, so a press without earlier motion emits button_hovered before
  // button_pressed. Both indices are stored before button_pressed goes out, so its listeners read
  // the new state.
  set_hovered_button_index(index);
  _pressed_button_index = index;
  queue_redraw();
  button_pressed.emit(index);
  consume_input_event();
}

void ParchmentButtonBar::release_button() {
  // The release position does not matter: letting go off the button clears the press too.
  if (_pressed_button_index < 0) return;
  _pressed_button_index = -1;
  queue_redraw();
}

void ParchmentButtonBar::hover_at_screen_position(Vector2 screen_position) {
  Vector2 local;
  const int index = screen_point_to_local(screen_position, local) ? button_index_at(local) : -1;
  set_hovered_button_index(index);
}

void ParchmentButtonBar::set_hovered_button_index(int button_index) {
  // Repeated motion over one button stops here, so listeners hear only real changes.
  if (button_index == _hovered_button_index) return;
  _hovered_button_index = button_index;
  queue_redraw();
  button_hovered.emit(button_index);
}

int ParchmentButtonBar::button_index_at(Vector2 local_position) {
  const std::vector<Rect2> rects = get_button_rects();
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].has_point(local_position)) return int(i);
  return -1;
}

Color ParchmentButtonBar::button_fill_color(int button_index) const {
  const Color base = button_index % 2 == 0 ? BUTTON_FILL_EVEN : BUTTON_FILL_ODD;
  // A press also sets the hover, so the pressed test must come first or the hover shade would hide
  // it.
  if (button_index == _pressed_button_index) return lighten_ink(base, 0.26);
  if (button_index == _hovered_button_index) return lighten_ink(base, 0.14);
  return base;
}

void ParchmentButtonBar::_draw() {
  if (!has_panel_area()) return;
  draw_parchment_panel();
  const std::vector<Rect2> rects = get_button_rects();
  for (size_t n = 0; n < rects.size(); ++n) {
    const Rect2& r = rects[n];
    // Written as a negated test so that a NaN side is skipped as well as a zero or negative one.
    if (!(r.size.x > 0 && r.size.y > 0)) continue;
    const int i = int(n);
    draw_rect(r, button_fill_color(i));
    const double outline = i == _pressed_button_index   ? 5.0
                           : i == _hovered_button_index ? 4.0
                                                        : 3.0;
    draw_rect(r, BUTTON_OUTLINE, false, outline);
    const Vector2 end = r.end();
    draw_line(Vector2(r.position.x + 8, r.position.y + 12), Vector2(end.x - 8, r.position.y + 12),
              BUTTON_RULE, 2.0);
    draw_line(Vector2(r.position.x + 8, end.y - 12), Vector2(end.x - 8, end.y - 12), BUTTON_RULE,
              2.0);
  }
}

}  // namespace vellicor
