// Which dice a spent combat action shows, with which faces, labels and
// texts: pure functions from the encounter model's typed ActionResult (what
// the battle screen holds), or from an action result record (any record with
// the same fields, or the extra dice lists below), to the dice roll record
// the dice overlay plays. A result and its record give the same roll.
//
// Roll record: "action_id", "actor_id", "target_id", "needed_roll" (lowest
// d20 face that succeeds, 0 without a DC), "callout_text", "outcome_text",
// "damage_text" and "dice", a list of die records in showing order:
//   check die:   "kind" "check", "label", "sides" 20, "value", "needed",
//                "modifier", "target_dc";
//   damage die:  "kind" "damage_roll", "label" "Damage dS", "sides", "value"
//                (this die's share), "revealed_total", "damage_die_index",
//                "damage_die_count", "total_only" false;
//   damage total: "kind" "damage_roll", "label" "Damage Total", "sides" (0, or
//                the die size when the roll cannot be split), "value",
//                "revealed_total", "total_only" true;
//   dice the result supplies itself in "dice_rolls", "rolls" or "damage_dice".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/combat_action_result.h"
#include "engine/core/variant.h"

namespace vellicor {

class CombatDiceRollData {
 public:
  // The roll record's keys its reader (the dice overlay's) takes; the rest
  // travel along into the overlay's snapshot.
  static constexpr const char* KEY_DICE = "dice";
  static constexpr const char* KEY_CALLOUT_TEXT = "callout_text";
  static constexpr const char* KEY_OUTCOME_TEXT = "outcome_text";
  static constexpr const char* KEY_DAMAGE_TEXT = "damage_text";
  static constexpr const char* KIND_CHECK = "check";
  static constexpr const char* KIND_DAMAGE_ROLL = "damage_roll";
  // More dice than this are not split: one total die shows the roll.
  static constexpr int64_t MAX_SPLIT_DICE = 100;

  // The roll record, or an empty record when the result shows no dice (a
  // move, a refusal, a result made without rolls).
  static engine::Dictionary build_from_result(const ActionResult& action_result);
  static engine::Dictionary build(const engine::Dictionary& action_result);

  // --- the pieces, for tests and for callers that want one part ----------
  // "attack_roll", else "skill_roll", else "die_roll" (a present key counts
  // even at 0), else 0.
  static int64_t check_roll(const engine::Dictionary& action_result);
  // "target_ac", else "target_dc", else the "dc" of "check", else 0.
  static int64_t target_dc(const engine::Dictionary& action_result);
  // The modifier the check was rolled with.
  static int64_t check_modifier(const engine::Dictionary& action_result);
  // "damage", else "total_damage", never below 0.
  static int64_t damage_amount(const engine::Dictionary& action_result);
  // "Attack d20" for a strike, else the capitalised action id and " d20".
  static std::string check_label(const std::string& action_id);
  // 0 without a DC; the first face 1 ... 20 that succeeds; 20 when none does.
  static int64_t needed_roll(const engine::Dictionary& action_result);
  static engine::Array dice_descriptors(const engine::Dictionary& action_result);
  // Total over dice of the given sides, earlier dice as low as they can be;
  // empty when it cannot be split (count or sides of 0 or less, a count
  // above MAX_SPLIT_DICE, a total below count or above count x sides).
  static std::vector<int64_t> split_damage_roll_total(int64_t total, int64_t count, int64_t sides);
  static std::string outcome_text(const engine::Dictionary& action_result);

 private:
  struct RollFacts;
  static engine::Array dice_of(const RollFacts& facts);
  static std::string outcome_of(const RollFacts& facts);
  static engine::Dictionary roll_of(const RollFacts& facts);
};

}  // namespace vellicor
