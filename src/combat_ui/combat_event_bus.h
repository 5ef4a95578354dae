// The battle's combat event bus: turns a spent strike (its typed result, or
// a payload record) into an attack event (its ordered presentation steps,
// see combat/combat_event.h) and plays
// events by emitting their steps one after another. Playing is synchronous:
// every listener has handled every step before play_event returns. The bus
// keeps no clock; the durations in the steps are for the listeners.
//
// Its only state is the running event number, which every id it makes uses
// up (attack or not), so attack ids may skip numbers.
#pragma once

#include <cstdint>
#include <string_view>

#include "combat/combat_event.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace vellicor {

class CombatEventBus : public engine::Node {
 public:
  static constexpr const char* EVENT_ATTACK = CombatEvent::EVENT_ATTACK;
  static constexpr const char* STEP_ATTACKER_ANIMATION = PresentationStep::STEP_ATTACKER_ANIMATION;
  static constexpr const char* STEP_IMPACT_FRAME = PresentationStep::STEP_IMPACT_FRAME;
  static constexpr const char* STEP_CAMERA_FLASH = PresentationStep::STEP_CAMERA_FLASH;
  static constexpr const char* STEP_CAMERA_SHAKE = PresentationStep::STEP_CAMERA_SHAKE;
  static constexpr const char* STEP_HIT_STOP = PresentationStep::STEP_HIT_STOP;
  static constexpr const char* STEP_TARGET_REACTION = PresentationStep::STEP_TARGET_REACTION;
  static constexpr const char* STEP_FLOATING_TEXT = PresentationStep::STEP_FLOATING_TEXT;
  static constexpr const char* STEP_EVENT_FINISHED = PresentationStep::STEP_EVENT_FINISHED;
  static constexpr const char* FLOATING_TEXT_STYLE_COMIC_COMBAT =
      PresentationStep::FLOATING_TEXT_STYLE_COMIC_COMBAT;
  static constexpr const char* FLOATING_TEXT_ROLE_OUTCOME =
      PresentationStep::FLOATING_TEXT_ROLE_OUTCOME;
  static constexpr const char* FLOATING_TEXT_ROLE_DAMAGE =
      PresentationStep::FLOATING_TEXT_ROLE_DAMAGE;
  static constexpr int64_t DEFAULT_IMPACT_TRIGGER_FRAME =
      PresentationStep::DEFAULT_IMPACT_TRIGGER_FRAME;

  CombatEventBus() : engine::Node("EventBus") {}
  explicit CombatEventBus(std::string name) : engine::Node(std::move(name)) {}
  std::string get_class_name() const override { return "CombatEventBus"; }

  // Every argument is the listener's own copy of what the bus holds.
  // (event)
  engine::Signal<const engine::Dictionary&> combat_event_started;
  // (step, event)
  engine::Signal<const engine::Dictionary&, const engine::Dictionary&> combat_event_step;
  // (event)
  engine::Signal<const engine::Dictionary&> combat_event_finished;

  // A new "attack" event with a fresh id and a copy of `payload`; emits nothing.
  engine::Dictionary make_attack_event(std::string_view attacker_id, std::string_view target_id,
                                       const engine::Dictionary& payload = {});
  // Plays a copy of `event`: an id made from its type when it has none,
  // no steps when "steps" is not a list. Emits started, each step that is
  // a keyed record in order, then finished. Returns that copy.
  engine::Dictionary play_event(const engine::Dictionary& event);
  engine::Dictionary play_attack_event(std::string_view attacker_id, std::string_view target_id,
                                       const engine::Dictionary& payload = {});
  // The attack event of a spent Strike: its steps built from the typed
  // result, its payload the result's own record.
  engine::Dictionary make_strike_event(std::string_view attacker_id, std::string_view target_id,
                                       const ActionResult& strike, StruckTarget target);
  engine::Dictionary play_strike_event(std::string_view attacker_id, std::string_view target_id,
                                       const ActionResult& strike, StruckTarget target);

  // The number the next made id will use (1 for a fresh bus).
  int64_t get_next_event_number() const { return next_event_number_; }

 private:
  std::string take_event_id(const std::string& type);
  engine::Dictionary attack_event(std::string_view attacker_id, std::string_view target_id,
                                  engine::Dictionary payload, engine::Array steps);

  int64_t next_event_number_ = 1;
};

}  // namespace vellicor
