/*
 * Builds rule records for the basic actions from a speed, a prone flag or a small options record.
 * Methods with preconditions test them first and leave through refusal at the first that fails;
 * the rest start from head with usable set to true and add their own keys. Speeds pass through
 * feet before they are compared or reported. The methods share no state, so changes such as
 * becoming prone are only reported for the caller to carry out.
 */
#include "rules/pf2e_basic_movement_actions.h"

#include <algorithm>

#include "engine/core/text.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Sets the keys common to usable and refused results, so both kinds can be read the same way up to
// usable.
Dictionary head(const char* action, bool usable, int cost) {
  Dictionary d;
  d.set("action", action);
  d.set("usable", usable);
  d.set("action_cost", cost);
  return d;
}

// Keeps the action's normal cost in the record although nothing is spent.
Dictionary refusal(const char* action, int cost, const char* reason) {
  Dictionary d = head(action, false, cost);
  d.set("reason", reason);
  return d;
}

Array traits_of(const char* trait) {
  return Array{Variant(trait)};
}

// A negative speed means no movement at all.
int64_t feet(int64_t speed) {
  // Speed -10 becomes 0, which then falls below the minimum of any action that has one.
  return std::max<int64_t>(0, speed);
}

// Option texts compare in a forgiving form so "Land " still means land; a
// value that is not text reads as the default.
std::string option_word(const Dictionary& options, const char* key, const char* def) {
  return engine::lower(engine::strip(options.get_string(key, def)));
}

}  // namespace

// Has no minimum speed: at 0 or below the result is still usable, with a maximum distance of 0.
Dictionary PF2eBasicMovementActions::stride(int64_t speed_feet) {
  Dictionary d = head(STRIDE, true, SINGLE_ACTION_COST);
  d.set("traits", traits_of("move"));
  d.set("max_distance_feet", feet(speed_feet));
  d.set("triggers_movement_reactions", true);
  d.set("movement_reaction_interval_feet", MOVEMENT_REACTION_INTERVAL_FEET);
  return d;
}

Dictionary PF2eBasicMovementActions::step(int64_t speed_feet, const Dictionary& options) {
  // Speed is judged before the options, so a speed of 5 in difficult terrain reports
  // speed_too_low.
  if (feet(speed_feet) < 10) return refusal(STEP, SINGLE_ACTION_COST, "speed_too_low");
  if (option_word(options, "speed_type", "land") != "land")
    return refusal(STEP, SINGLE_ACTION_COST, "land_speed_required");
  // Only the word difficult refuses; any other terrain text passes.
  if (option_word(options, "terrain", "normal") == "difficult")
    return refusal(STEP, SINGLE_ACTION_COST, "difficult_terrain");
  Dictionary d = head(STEP, true, SINGLE_ACTION_COST);
  d.set("traits", traits_of("move"));
  d.set("max_distance_feet", 5);
  d.set("triggers_movement_reactions", false);
  d.set("requires_land_speed", true);
  return d;
}

Dictionary PF2eBasicMovementActions::crawl(int64_t speed_feet, bool prone) {
  // Posture is tested before speed, so a standing creature with speed 0 is told prone_required.
  if (!prone) return refusal(CRAWL, SINGLE_ACTION_COST, "prone_required");
  if (feet(speed_feet) < 10) return refusal(CRAWL, SINGLE_ACTION_COST, "speed_too_low");
  Dictionary d = head(CRAWL, true, SINGLE_ACTION_COST);
  d.set("traits", traits_of("move"));
  d.set("max_distance_feet", 5);
  d.set("remains_prone", true);
  d.set("triggers_movement_reactions", true);
  d.set("movement_reaction_interval_feet", MOVEMENT_REACTION_INTERVAL_FEET);
  return d;
}

// Takes no posture argument and so cannot refuse; prone in the result is the state after the
// action.
Dictionary PF2eBasicMovementActions::drop_prone() {
  Dictionary d = head(DROP_PRONE, true, SINGLE_ACTION_COST);
  d.set("traits", traits_of("move"));
  d.set("prone", true);
  return d;
}

Dictionary PF2eBasicMovementActions::stand(bool prone) {
  if (!prone) return refusal(STAND, SINGLE_ACTION_COST, "prone_required");
  Dictionary d = head(STAND, true, SINGLE_ACTION_COST);
  d.set("traits", traits_of("move"));
  // This is the state after standing, the opposite of the argument that was required to be true.
  d.set("prone", false);
  d.set("ended_prone", true);
  d.set("triggers_movement_reactions", true);
  return d;
}

Dictionary PF2eBasicMovementActions::leap(int64_t speed_feet) {
  const int64_t speed = feet(speed_feet);
  if (speed < 15) return refusal(LEAP, SINGLE_ACTION_COST, "speed_too_low");
  // Speed 15 to 29 gives a 10-foot leap over a 5-foot gap, and 30 or more gives 15 feet over a
  // 10-foot gap. The vertical figures do not depend on speed.
  const bool fast = speed >= 30;
  Dictionary d = head(LEAP, true, SINGLE_ACTION_COST);
  d.set("traits", traits_of("move"));
  d.set("horizontal_distance_feet", fast ? 15 : 10);
  d.set("clear_gap_feet", fast ? 10 : 5);
  d.set("vertical_height_feet", 3);
  d.set("vertical_horizontal_distance_feet", 5);
  d.set("triggers_movement_reactions", true);
  return d;
}

// Describes the effects of delaying as flags; the initiative order itself is not touched here.
Dictionary PF2eBasicMovementActions::delay() {
  Dictionary d = head(DELAY, true, FREE_ACTION_COST);
  d.set("trigger", "turn_begins");
  d.set("removed_from_initiative", true);
  d.set("return_trigger", "end_of_any_other_creature_turn");
  d.set("permanently_changes_initiative", true);
  d.set("reactions_unavailable_until_return", true);
  d.set("delayed_turn_actions_lost_after_full_round", true);
  d.set("negative_turn_effects_resolve_immediately", true);
  d.set("beneficial_turn_effects_end", true);
  return d;
}

Dictionary PF2eBasicMovementActions::ready(const Dictionary& ready_data) {
  // The cost of the action being readied, not of Ready itself, which is reported as two actions
  // even in a refusal. A missing value counts as a single action.
  const int64_t chosen_cost =
      rules::whole_number(ready_data, "chosen_action_cost", SINGLE_ACTION_COST);
  if (chosen_cost != SINGLE_ACTION_COST && chosen_cost != FREE_ACTION_COST)
    return refusal(READY, TWO_ACTION_COST, "single_or_free_action_required");
  // The trigger flag matters only for a free action; it is ignored when the chosen action costs 1.
  if (chosen_cost == FREE_ACTION_COST &&
      rules::flag(ready_data, "chosen_action_has_trigger", false))
    return refusal(READY, TWO_ACTION_COST, "triggered_free_action_not_readyable");
  const Variant* trigger = ready_data.find("trigger");
  const bool attack = rules::flag(ready_data, "chosen_action_has_attack_trait", false);
  Dictionary d = head(READY, true, TWO_ACTION_COST);
  // The pointer is tested before it is used, so an absent or nil trigger gives empty text; other
  // values are written out as text.
  d.set("trigger", trigger && !trigger->is_nil() ? trigger->stringify() : std::string());
  d.set("ends_turn", true);
  d.set("uses_reaction_on_trigger", true);
  d.set("requires_still_meets_requirements", true);
  // Stores the penalty as it stands when the action is readied: a current value of -5 stays -5 for
  // an attack, while a non-attack reports 0.
  d.set(
      "readied_attack_multiple_attack_penalty",
      attack ? rules::whole_number(ready_data, "current_multiple_attack_penalty", 0) : int64_t(0));
  return d;
}

Dictionary PF2eBasicMovementActions::interact() {
  Dictionary d = head(INTERACT, true, SINGLE_ACTION_COST);
  d.set("traits", traits_of("manipulate"));
  d.set("manipulates_object_or_terrain", true);
  d.set("might_require_skill_check", true);
  return d;
}

// Carries no traits key, unlike interact, and states outright that manipulate reactions are not
// triggered.
Dictionary PF2eBasicMovementActions::release() {
  Dictionary d = head(RELEASE, true, FREE_ACTION_COST);
  d.set("releases_held_object", true);
  d.set("triggers_manipulate_reactions", false);
  return d;
}

// Not an action record: it has no action, usable or action_cost. The allowed moves are spelled out
// as literals, so they must be kept equal to CRAWL and STAND if those change.
Dictionary PF2eBasicMovementActions::prone_condition() {
  Dictionary d;
  d.set("condition", "prone");
  d.set("off_guard", true);
  d.set("attack_roll_circumstance_penalty", -2);
  d.set("allowed_move_actions", Array{Variant("crawl"), Variant("stand")});
  d.set("stand_ends_prone", true);
  d.set("can_take_cover_for_ranged_greater_cover", true);
  return d;
}

}  // namespace vellicor
