// The basic actions of a turn (Stride, Step, Crawl, Drop Prone, Stand, Leap,
// Delay, Ready, Interact, Release): whether each can be taken now and what it
// allows. Nothing is moved here; the turn logic honours the returned flags.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

// Every action returns a record {action, usable, action_cost, ...}. A refusal
// carries exactly those three and a snake_case `reason`; a usable result has
// no `reason` and carries the action's own keys instead.
class PF2eBasicMovementActions {
 public:
  static constexpr const char* CRAWL = "crawl";
  static constexpr const char* DELAY = "delay";
  static constexpr const char* DROP_PRONE = "drop_prone";
  static constexpr const char* INTERACT = "interact";
  static constexpr const char* LEAP = "leap";
  static constexpr const char* READY = "ready";
  static constexpr const char* RELEASE = "release";
  static constexpr const char* STAND = "stand";
  static constexpr const char* STEP = "step";
  static constexpr const char* STRIDE = "stride";
  static constexpr int FREE_ACTION_COST = 0;
  static constexpr int SINGLE_ACTION_COST = 1;
  static constexpr int TWO_ACTION_COST = 2;
  static constexpr int MOVEMENT_REACTION_INTERVAL_FEET = 5;

  static engine::Dictionary stride(int64_t speed_feet);
  // Options: `speed_type` ("land"), `terrain` ("normal").
  static engine::Dictionary step(int64_t speed_feet, const engine::Dictionary& options = {});
  static engine::Dictionary crawl(int64_t speed_feet, bool prone);
  static engine::Dictionary drop_prone();
  static engine::Dictionary stand(bool prone);
  static engine::Dictionary leap(int64_t speed_feet);
  static engine::Dictionary delay();
  // Data: `chosen_action_cost` (1), `chosen_action_has_trigger`,
  // `chosen_action_has_attack_trait`, `current_multiple_attack_penalty` (0),
  // `trigger` ("").
  static engine::Dictionary ready(const engine::Dictionary& ready_data = {});
  static engine::Dictionary interact();
  static engine::Dictionary release();

  // The description of the prone condition.
  static engine::Dictionary prone_condition();
};

}  // namespace vellicor
