/*
 * Turns one input event into one command and keeps no state between calls: read() sorts by pointer
 * phase and hands primary presses to press(), whose checks run in order of priority.
 */
#include "casting_ui/side_pour_input.h"

#include <optional>

#include "casting_ui/side_pour_layout.h"
#include "casting_ui/side_pour_steps.h"
#include "engine/input/pointer_event.h"

namespace vellicor {

using Kind = SidePourCommand::Kind;

SidePourCommand SidePourInput::press(engine::Vector2 p, const Situation& now,
                                     const SidePourLayout& l) const {
  // A NaN or infinite point never reaches the hit tests, yet the press is still consumed.
  if (!is_finite(p)) return {Kind::TAKEN, p};
  if (now.step == SidePourSteps::STEP_RESULT) return {Kind::PRIMARY, p};
  if (!now.cauldron_filled) {
    // The prep plaque's "Ready Metal" fills the cauldron as the cauldron does.
    const bool on_plaque =
        now.step == SidePourSteps::STEP_POUR_PREP && l.prep_hit_rect().has_point(p);
    // The plaque counts only in the prep step; the machine fills in any step but the result.
    if (on_plaque || l.machine_hit_rect().has_point(p)) return {Kind::FILL, p};
    return {Kind::FILL_PROMPT, p};
  }
  if (l.handle_hit_rect().has_point(p)) return {Kind::GRAB_CHAIN, p};
  return {Kind::PULL_PROMPT, p};
}

SidePourCommand SidePourInput::read(const engine::InputEvent& event, const Situation& now,
                                    const SidePourLayout& l) const {
  using Phase = engine::PointerEvent::Phase;
  const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
  if (!pointer) return {};
  // Sent whether or not the chain is held; chain_held matters only on release.
  if (pointer->phase == Phase::MOVE) return {Kind::DRAG, pointer->position};
  if (pointer->is_primary_press()) return press(pointer->position, now, l);
  if (pointer->is_primary_release())
    return {now.chain_held ? Kind::RELEASE : Kind::TAKEN, pointer->position};
  return {};
}

}  // namespace vellicor
