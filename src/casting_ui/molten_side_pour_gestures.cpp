/*
 * Reads one pointer event, with a snapshot of the pour, into a gesture and changes no state. Mouse
 * and touch share two paths: a press is tested against the layout's rects, and a release depends
 * only on whether the chain is held.
 */
#include "casting_ui/molten_side_pour_gestures.h"

#include "casting_ui/molten_side_pour_layout.h"
#include "casting_ui/molten_side_pour_steps.h"
#include "engine/input/input_event.h"

namespace vellicor {

using Kind = SidePourGesture::Kind;

SidePourGesture SidePourGestures::press(engine::Vector2 p, const Situation& now,
                                        const SidePourLayout& l) const {
  // A press at a non-finite point is still taken, but never reaches a rect test.
  if (!is_finite(p)) return {Kind::TAKEN, p};
  if (now.step == SidePourSteps::STEP_RESULT) return {Kind::PRIMARY, p};
  // Tested after the result step, so an unfilled cauldron cannot turn a press on the result into a
  // fill.
  if (!now.cauldron_filled) {
    // The prep plaque's "Ready Metal" fills the cauldron as the cauldron does.
    const bool on_plaque =
        now.step == SidePourSteps::STEP_POUR_PREP && l.prep_hit_rect().has_point(p);
    if (on_plaque || l.machine_hit_rect().has_point(p)) return {Kind::FILL, p};
    return {Kind::FILL_PROMPT, p};
  }
  if (l.handle_hit_rect().has_point(p)) return {Kind::GRAB_CHAIN, p};
  return {Kind::PULL_PROMPT, p};
}

SidePourGesture SidePourGestures::read(const engine::InputEvent& event, const Situation& now,
                                       const SidePourLayout& l) const {
  using engine::MouseButton;
  auto release = [&] { return SidePourGesture{now.chain_held ? Kind::RELEASE : Kind::TAKEN, {}}; };
  if (const auto* mb = dynamic_cast<const engine::InputEventMouseButton*>(&event)) {
    if (mb->button_index != MouseButton::LEFT) return {};
    return mb->pressed ? press(mb->position, now, l) : release();
  }
  // Motion reads as a drag even with no chain held, so the receiver must check the hold.
  if (const auto* m = dynamic_cast<const engine::InputEventMouseMotion*>(&event))
    return {Kind::DRAG, m->position};
  if (const auto* t = dynamic_cast<const engine::InputEventScreenTouch*>(&event))
    return t->pressed ? press(t->position, now, l) : release();
  if (const auto* d = dynamic_cast<const engine::InputEventScreenDrag*>(&event))
    return {Kind::DRAG, d->position};
  return {};
}

}  // namespace vellicor
