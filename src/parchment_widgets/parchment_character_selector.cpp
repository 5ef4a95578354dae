/*
 * Lays out candidate plates around a focused one, turns presses into focus or confirmation, and
 * draws the plates back to front. The hit test and the drawing both read get_candidate_rects,
 * which is computed afresh from the count, sizes, gap and focus. The focus serves there directly
 * as an array index, so code that changes the count must clamp the focus first, as
 * set_candidate_count does.
 */
#include "parchment_widgets/parchment_character_selector.h"

#include <algorithm>

#include "engine/core/math.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color SIDE_FILL(0.27, 0.15, 0.09, 0.52);
const Color FOCUSED_FILL(0.36, 0.17, 0.1, 0.64);
const Color SIDE_WASH(0.86, 0.61, 0.31, 0.18);
const Color FOCUSED_WASH(0.94, 0.72, 0.38, 0.24);
const Color PLATE_OUTLINE(0.13, 0.08, 0.05, 0.86);
const Color GUIDE_INK(0.12, 0.08, 0.05, 0.2);
const Color GUIDE_SEAL(0.83, 0.56, 0.25, 0.3);
const Color FIGURE_INK(0.11, 0.07, 0.05, 0.88);
const Color FIGURE_HEAD_FILL(0.11, 0.07, 0.05, 0.09);

// Arm and leg ends by pose, relative to the shoulder and the hip, in plate
// units before the figure's scale.
struct Pose {
  Vector2 left_arm, right_arm, left_leg, right_leg;
};
const Pose POSES[3] = {
    {{-30, 16}, {34, -14}, {-22, 42}, {28, 44}},
    {{-28, -14}, {32, 18}, {-18, 44}, {18, 44}},
    {{-34, 0}, {34, 0}, {-34, 34}, {34, 34}},
};

}  // namespace

ParchmentCharacterSelector::ParchmentCharacterSelector()
    : ParchmentCharacterSelector("ParchmentCharacterSelector") {}

ParchmentCharacterSelector::ParchmentCharacterSelector(std::string name)
    : ParchmentInkPanel(std::move(name)) {
  set_panel_size(Vector2(760, 430));
  set_avoidance_padding(28);
  hide();
}

int ParchmentCharacterSelector::laid_out_count() const {
  return std::max(candidate_count_, 1);
}

// When the count drops from 4 to 2, last is 1: focus 3 moves to 1 and a hover on 2 becomes -1.
// Raising the count later does not move the focus back.
void ParchmentCharacterSelector::hold_focus_on_a_plate() {
  const int last = laid_out_count() - 1;
  _focused_candidate_index = std::clamp(_focused_candidate_index, 0, last);
  if (_hovered_candidate_index > last) _hovered_candidate_index = -1;
}

void ParchmentCharacterSelector::set_candidate_count(int count) {
  candidate_count_ = count;
  hold_focus_on_a_plate();
  queue_redraw();
}

void ParchmentCharacterSelector::set_focused_candidate_size(Vector2 size) {
  focused_candidate_size_ = size;
  queue_redraw();
}

void ParchmentCharacterSelector::set_side_candidate_size(Vector2 size) {
  side_candidate_size_ = size;
  queue_redraw();
}

void ParchmentCharacterSelector::set_candidate_gap(double gap) {
  candidate_gap_ = gap;
  queue_redraw();
}

void ParchmentCharacterSelector::show_at(Vector2 map_position) {
  set_position(map_position);
  _confirmed_candidate_index = -1;
  show();
  queue_redraw();
}

void ParchmentCharacterSelector::hide_selector() {
  hide();
  queue_redraw();
}

std::vector<int> ParchmentCharacterSelector::side_candidate_indices() const {
  std::vector<int> side;
  const int n = laid_out_count();
  for (int i = 0; i < n; ++i)
    if (i != _focused_candidate_index) side.push_back(i);
  return side;
}

std::vector<Rect2> ParchmentCharacterSelector::get_candidate_rects() const {
  const int n = laid_out_count();
  const Vector2 panel = get_panel_size();
  const Vector2 fs = focused_candidate_size_;
  const Vector2 ss = side_candidate_size_;
  // With the defaults the centre plate is (240, 40, 280, 350); the left one starts at x = 240 - 40
  // - 166 = 34, the right one at 520 + 40 = 560, both at y = 89.
  const Rect2 focused((panel.x - fs.x) / 2, (panel.y - fs.y) / 2, fs.x, fs.y);
  const double side_y = (panel.y - ss.y) / 2;
  const Vector2 centre = focused.get_center();
  // Plates start side-sized at the centre. Only the focused one and the first two side plates are
  // replaced below; a fourth candidate keeps this rectangle.
  std::vector<Rect2> rects(size_t(n), Rect2(centre - ss * 0.5, ss));
  rects[size_t(_focused_candidate_index)] = focused;
  const std::vector<int> side = side_candidate_indices();
  // The places shift with the focus: focus 1 of 3 puts 0 left and 2 right, focus 0 puts 1 left and
  // 2 right.
  if (side.size() > 0)
    rects[size_t(side[0])] = Rect2(focused.position.x - candidate_gap_ - ss.x, side_y, ss.x, ss.y);
  if (side.size() > 1)
    rects[size_t(side[1])] = Rect2(focused.end().x + candidate_gap_, side_y, ss.x, ss.y);
  return rects;
}

int ParchmentCharacterSelector::candidate_index_at(Vector2 local_position) const {
  const std::vector<Rect2> rects = get_candidate_rects();
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].has_point(local_position)) return int(i);
  return -1;
}

void ParchmentCharacterSelector::_ready() {
  ParchmentInkPanel::_ready();
  // Hides again, so a selector shown before this point still needs a later show_at.
  hide();
  queue_redraw();
}

void ParchmentCharacterSelector::_unhandled_input(const engine::InputEvent& event) {
  if (!is_visible_in_tree()) return;
  Vector2 at;
  switch (classify_parchment_pointer(event, at)) {
    case ParchmentPointer::PRESS:
      press_at_screen_position(at);
      break;
    case ParchmentPointer::MOTION:
      hover_at_screen_position(at);
      break;
    default:
      break;
  }
}

// A focus change moves the plates: with focus 1, a press on the left plate centres candidate 0 and
// puts 1 on the left, so confirming 0 takes a second press in the centre. A press that misses
// returns before consume_input_event and stays available to later receivers.
void ParchmentCharacterSelector::press_at_screen_position(Vector2 screen_position) {
  Vector2 local;
  if (!screen_point_to_local(screen_position, local)) return;
  const int index = candidate_index_at(local);
  if (index < 0) return;
  if (index == _focused_candidate_index) {
    // Stored before the emit, so a handler run by it reads the new index.
    _confirmed_candidate_index = index;
    candidate_selected.emit(index);
  } else {
    _focused_candidate_index = index;
  }
  _hovered_candidate_index = index;
  queue_redraw();
  consume_input_event();
}

// A point that cannot be mapped counts as off the plates. The redraw is skipped while the index
// stays the same, as motion events come in streams.
void ParchmentCharacterSelector::hover_at_screen_position(Vector2 screen_position) {
  Vector2 local;
  const int index = screen_point_to_local(screen_position, local) ? candidate_index_at(local) : -1;
  if (index == _hovered_candidate_index) return;
  _hovered_candidate_index = index;
  queue_redraw();
}

void ParchmentCharacterSelector::_draw() {
  if (!is_visible() || !has_panel_area()) return;
  draw_parchment_panel();
  draw_candidate_dossiers();
}

void ParchmentCharacterSelector::draw_candidate_dossiers() {
  const std::vector<Rect2> rects = get_candidate_rects();
  for (size_t i = 0; i < rects.size(); ++i)
    if (int(i) != _focused_candidate_index) draw_candidate_plate(rects[i], int(i));
  draw_candidate_plate(rects[size_t(_focused_candidate_index)], _focused_candidate_index);
}

void ParchmentCharacterSelector::draw_candidate_plate(Rect2 rect, int index) {
  // The negated test also refuses a size that is not a number.
  if (!(rect.size.x > 0 && rect.size.y > 0)) return;
  const bool focused = index == _focused_candidate_index;
  Color fill = focused ? FOCUSED_FILL : SIDE_FILL;
  // Each channel goes 12% of the way to 1: a side plate's red becomes 0.27 + 0.73 * 0.12 = 0.3576.
  if (index == _hovered_candidate_index) fill = lighten_ink(fill, 0.12);
  draw_rect(rect, fill);
  // The wash lies 7 units inside each edge, so a side of 14 or less would leave nothing; 166 x 252
  // leaves 152 x 238.
  if (rect.size.x > 14 && rect.size.y > 14)
    draw_rect(rect.grow(-7), focused ? FOCUSED_WASH : SIDE_WASH);
  draw_rect(rect, PLATE_OUTLINE, false, focused ? 4.0 : 3.0);
  draw_dossier_guides(rect, focused);
  draw_stick_candidate(rect, index, focused);
}

void ParchmentCharacterSelector::draw_dossier_guides(Rect2 rect, bool focused) {
  const double inset = focused ? 24 : 16;
  const double d = focused ? 34 : 24;
  const double width = focused ? 3 : 2;
  const Vector2 end = rect.end();
  draw_line(Vector2(rect.position.x + inset, rect.position.y + d),
            Vector2(end.x - inset, rect.position.y + d), GUIDE_INK, width);
  draw_line(Vector2(rect.position.x + inset, end.y - d), Vector2(end.x - inset, end.y - d),
            GUIDE_INK, width);
  if (!focused) return;
  // This 34 matches the focused `d` above, which centres the seals on the guide lines; change them
  // together.
  draw_circle(rect.position + Vector2(34, 34), 9, GUIDE_SEAL, true, -1.0, true);
  draw_circle(end - Vector2(34, 34), 9, GUIDE_SEAL, true, -1.0, true);
}

void ParchmentCharacterSelector::draw_stick_candidate(Rect2 rect, int index, bool focused) {
  const Vector2 c = rect.get_center();
  // The lowest foot is (30 + 44) * 1.85 = 136.9 below the centre, within half the default focused
  // height, 175.
  const double s = focused ? 1.85 : 1.14;
  auto at = [c, s](Vector2 offset) { return Vector2(c.x + offset.x * s, c.y + offset.y * s); };
  const Vector2 head = at(Vector2(0, -48));
  const double head_radius = 12 * s;
  draw_circle(head, head_radius, FIGURE_HEAD_FILL, true, -1.0, true);
  draw_arc(head, head_radius, 0.0, engine::TAU, 21, FIGURE_INK, 4 * s, true);
  const Vector2 neck = at(Vector2(0, -28));
  const Vector2 hip = at(Vector2(0, 30));
  const Vector2 shoulder = at(Vector2(0, -8));
  draw_line(neck, hip, FIGURE_INK, 5 * s, true);
  // The second remainder keeps the index within 0 to 2 for negative numbers too: 4 gives 1, -1
  // gives 2.
  const Pose& pose = POSES[((index % 3) + 3) % 3];
  auto limb = [&](Vector2 from, Vector2 offset) {
    draw_line(from, Vector2(from.x + offset.x * s, from.y + offset.y * s), FIGURE_INK, 5 * s, true);
  };
  limb(shoulder, pose.left_arm);
  limb(shoulder, pose.right_arm);
  limb(hip, pose.left_leg);
  limb(hip, pose.right_leg);
}

}  // namespace vellicor
