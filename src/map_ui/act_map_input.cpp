/*
 * Turns one input event into a map command that carries the pointer's position unchanged; an event
 * that yields no pointer reading gives the default NONE command.
 */
#include "map_ui/act_map_input.h"

#include <optional>

#include "engine/input/pointer_event.h"

namespace vellicor {

ActMapInput::Command ActMapInput::read(const engine::InputEvent& event) {
  const std::optional<engine::PointerEvent> p = engine::read_pointer(event);
  if (!p) return {};
  if (p->is_primary_press()) return {Command::Kind::CHOOSE, p->position};
  if (p->phase == engine::PointerEvent::Phase::MOVE && !p->touch) {
    return {Command::Kind::HOVER, p->position};
  }
  return {};
}

}  // namespace vellicor
