/*
 * Builds attack events as keyed records and plays them to the listeners within the same call. Both
 * make methods end in attack_event and differ in the source of the steps: a payload record or a
 * typed strike result. play_event fills in a missing id or step list, then emits; the other two
 * play methods are a make followed by play_event.
 */
#include "combat_ui/combat_event_bus.h"

#include "engine/core/text.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using CE = CombatEvent;

// All types share one counter: on a fresh bus an "attack" id ends in _1, and an id made next for
// another type ends in _2.
std::string CombatEventBus::take_event_id(const std::string& type) {
  return engine::format("%s_%d", type, next_event_number_++);
}

Dictionary CombatEventBus::attack_event(std::string_view attacker_id, std::string_view target_id,
                                        Dictionary payload, Array steps) {
  Dictionary event;
  event.set(CE::KEY_ID, take_event_id(CE::EVENT_ATTACK));
  event.set(CE::KEY_TYPE, CE::EVENT_ATTACK);
  event.set(CE::KEY_ATTACKER_ID, std::string(attacker_id));
  event.set(CE::KEY_TARGET_ID, std::string(target_id));
  event.set(CE::KEY_PAYLOAD, std::move(payload));
  event.set(CE::KEY_STEPS, std::move(steps));
  return event;
}

Dictionary CombatEventBus::make_attack_event(std::string_view attacker_id,
                                             std::string_view target_id,
                                             const Dictionary& payload) {
  return attack_event(attacker_id, target_id, payload,
                      build_attack_steps(attacker_id, target_id, payload));
}

Dictionary CombatEventBus::make_strike_event(std::string_view attacker_id,
                                             std::string_view target_id, const ActionResult& strike,
                                             StruckTarget target) {
  // Whether the target is defeated is read here, while the event is made, so a later change does
  // not alter its steps.
  return attack_event(attacker_id, target_id, strike.to_dictionary(),
                      build_attack_steps(attacker_id, target_id,
                                         AttackOutcome::from_strike(strike, target.is_defeated())));
}

Dictionary CombatEventBus::play_event(const Dictionary& event) {
  // The caller's record stays untouched. If it has no id, playing it twice gives two different
  // ids.
  Dictionary played = event;
  // A missing id and an empty one are treated alike; an id already present is kept and uses up no
  // number, so a made event plays under the id it was given.
  if (played.get_string(CE::KEY_ID, "").empty()) {
    std::string type = played.get_string(CE::KEY_TYPE, "");
    if (type.empty()) type = CE::FALLBACK_TYPE;
    played.set(CE::KEY_ID, take_event_id(type));
  }
  const Variant* steps_value = played.find(CE::KEY_STEPS);
  if (!steps_value || !steps_value->is_array()) played.set(CE::KEY_STEPS, Array{});
  // A listener may play further events from its handler; the copies below
  // keep this event's walk independent of that.
  const Array steps = played.get_array(CE::KEY_STEPS);

  // Listeners get const references to copies made per emission, so none of
  // them can change what the bus, or the next listener, sees.
  {
    const Dictionary copy = played;
    combat_event_started.emit(copy);
  }
  for (const Variant& step : steps) {
    // An entry that is no record is passed over without ending the walk, and it remains in the
    // list the listeners see.
    if (!step.is_dictionary()) continue;
    const Dictionary step_copy = step.as_dict();
    const Dictionary event_copy = played;
    combat_event_step.emit(step_copy, event_copy);
  }
  {
    const Dictionary copy = played;
    combat_event_finished.emit(copy);
  }
  return played;
}

Dictionary CombatEventBus::play_attack_event(std::string_view attacker_id,
                                             std::string_view target_id,
                                             const Dictionary& payload) {
  return play_event(make_attack_event(attacker_id, target_id, payload));
}

Dictionary CombatEventBus::play_strike_event(std::string_view attacker_id,
                                             std::string_view target_id, const ActionResult& strike,
                                             StruckTarget target) {
  return play_event(make_strike_event(attacker_id, target_id, strike, target));
}

}  // namespace vellicor
