/*
 * Draws a panel of fixed marks and turns a press on its one button into a signal. _unhandled_input
 * picks out presses and hands the screen point to press_at_screen_position, which maps it into the
 * panel and tests it against get_continue_rect. draw_continue_button draws from that same
 * rectangle, so the visible button and the area that answers stay together when the panel or
 * button size changes.
 */
#include "parchment_widgets/parchment_pause_menu.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color MARK_INK(0.16, 0.1, 0.07, 0.72);
const Color MARK_EMBER(0.52, 0.18, 0.11, 0.58);
const Color CONTINUE_FILL(0.36, 0.16, 0.11, 0.62);
const Color CONTINUE_OUTLINE(0.13, 0.09, 0.06, 0.86);
const Color CONTINUE_RULE(0.12, 0.09, 0.07, 0.24);
const Color CONTINUE_TRIANGLE(0.93, 0.75, 0.42, 0.82);

}  // namespace

ParchmentPauseMenu::ParchmentPauseMenu() : ParchmentPauseMenu("ParchmentPauseMenu") {}

ParchmentPauseMenu::ParchmentPauseMenu(std::string name) : ParchmentInkPanel(std::move(name)) {
  set_panel_size(Vector2(320, 188));
  set_avoidance_padding(18);
  hide();
}

void ParchmentPauseMenu::set_continue_button_size(Vector2 size) {
  continue_button_size_ = size;
  queue_redraw();
}

void ParchmentPauseMenu::show_at(Vector2 map_position) {
  set_position(map_position);
  show();
  queue_redraw();
}

void ParchmentPauseMenu::hide_menu() {
  hide();
  queue_redraw();
}

// With the constructor's 320 by 188 panel and the default 132 by 54 button: x = (320 - 132) / 2 =
// 94, y = 188 - 54 - 28 = 106.
Rect2 ParchmentPauseMenu::get_continue_rect() const {
  const Vector2 panel = get_panel_size();
  const Vector2 b = continue_button_size_;
  return Rect2((panel.x - b.x) / 2, panel.y - b.y - 28, b.x, b.y);
}

void ParchmentPauseMenu::_ready() {
  ParchmentInkPanel::_ready();
  // Hides again, so a show_at made before the node is ready does not last.
  hide();
  queue_redraw();
}

void ParchmentPauseMenu::_unhandled_input(const engine::InputEvent& event) {
  if (!is_visible_in_tree()) return;
  Vector2 at;
  if (classify_parchment_pointer(event, at) == ParchmentPointer::PRESS)
    press_at_screen_position(at);
}

void ParchmentPauseMenu::press_at_screen_position(Vector2 screen_position) {
  Vector2 local;
  if (!screen_point_to_local(screen_position, local)) return;
  if (!get_continue_rect().has_point(local)) return;
  continue_requested.emit();
  consume_input_event();
}

void ParchmentPauseMenu::_draw() {
  if (!is_visible() || !has_panel_area()) return;
  draw_parchment_panel();
  draw_status_marks();
  draw_continue_button();
}

void ParchmentPauseMenu::draw_status_marks() {
  const Vector2 panel = get_panel_size();
  const double cx = panel.x / 2;
  draw_line(Vector2(58, 46), Vector2(panel.x - 58, 46), MARK_INK, 4.0, true);
  draw_line(Vector2(78, 68), Vector2(panel.x - 78, 68), lighten_ink(MARK_INK, 0.18), 2.0, true);
  // The seal is drawn after the rules because its centre at y 48 lies across the upper one at y
  // 46.
  draw_circle(Vector2(cx, 48), 13, MARK_EMBER, true, -1.0, true);
  draw_circle(Vector2(cx, 48), 5, MARK_INK, true, -1.0, true);
}

void ParchmentPauseMenu::draw_continue_button() {
  const Rect2 b = get_continue_rect();
  // Written as a negated test so that a NaN size is turned away along with zero and negative ones;
  // the setter takes any value.
  if (!(b.size.x > 0 && b.size.y > 0)) return;
  draw_rect(b, CONTINUE_FILL);
  draw_rect(b, CONTINUE_OUTLINE, false, 4.0);
  const Vector2 end = b.end();
  draw_line(Vector2(b.position.x + 14, b.position.y + 14), Vector2(end.x - 14, b.position.y + 14),
            CONTINUE_RULE, 2.0);
  draw_line(Vector2(b.position.x + 14, end.y - 14), Vector2(end.x - 14, end.y - 14), CONTINUE_RULE,
            2.0);
  const Vector2 c = b.get_center();
  // The triangle has a fixed size and does not scale with the button.
  draw_colored_polygon(
      {Vector2(c.x - 18, c.y - 20), Vector2(c.x - 18, c.y + 20), Vector2(c.x + 22, c.y)},
      CONTINUE_TRIANGLE, {}, nullptr, true);
}

}  // namespace vellicor
