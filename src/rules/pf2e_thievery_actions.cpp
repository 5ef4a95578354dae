/*
 * Turns a Thievery modifier, a die roll and an options record into a result record, along two
 * paths. Palm an Object and Steal build their modifier in check_modifier and pass it to
 * palm_shape, which tests one roll against each observer through notice. Disable Device and Pick a
 * Lock go through progress, which checks one DC and counts successes. Requirements are tested
 * before the check, so a refused action has no degree and no notices. No state is kept between
 * calls: a device's count arrives in the options and leaves in the result.
 */
#include "rules/pf2e_thievery_actions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_statistic.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using D = PF2eCheckEngine::Degree;
using TA = PF2eThieveryActions;

namespace {

// The caller's list is read into a copy, so the toolkit's bonus never lands
// in it; as an item bonus it counts only when higher than the list's own.
int64_t check_modifier(int64_t thievery_modifier, const Dictionary& options, bool toolkit_applies) {
  std::vector<PF2eModifier> modifiers = rules::modifier_list(options);
  // Palm an Object and Steal pass toolkit_applies as false, so the infiltrator_toolkit option
  // changes nothing for them.
  if (toolkit_applies && rules::flag(options, "infiltrator_toolkit"))
    modifiers.push_back(PF2eModifier::bonus(TA::INFILTRATOR_TOOLKIT_ITEM_BONUS,
                                            PF2eModifier::TYPE_ITEM,
                                            TA::INFILTRATOR_TOOLKIT_SOURCE));
  // The Thievery modifier stays outside the stack: 9 with a +1 item bonus in the list and the
  // toolkit's +1 gives 10, because item bonuses do not add up.
  return rules::clamp_number(thievery_modifier) +
         rules::clamp_number(PF2eStatistic::stacked_modifier_total(modifiers));
}

// Serves observers and the bearer alike. The notices test relies on critical failure ranking below
// failure in the enum.
Dictionary notice(const std::string& name, int64_t dc, int64_t die_roll, int64_t modifier) {
  const CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, modifier, dc);
  return Dictionary{{"name", name},
                    {"dc", check.dc},
                    {"check", check.to_dictionary()},
                    {"degree", int64_t(check.degree)},
                    {"notices", check.degree <= D::FAILURE}};
}

// The same roll and modifier are used for each observer, so only the DCs can make their results
// differ. Without observers the array is empty.
Array observer_notices(const Dictionary& options, int64_t die_roll, int64_t modifier) {
  Array out;
  const Array observers = rules::array(options, "observers");
  int64_t position = 0;
  for (const Variant& entry : observers) {
    // Named entries are counted too, so an unnamed entry that follows one named entry becomes
    // observer_2.
    ++position;
    const Dictionary* given = entry.dict_ptr();
    const Dictionary observer = given ? *given : Dictionary();
    std::string name = rules::id_text(observer, "name");
    if (name.empty()) name = "observer_" + std::to_string(position);
    // A numeric perception_dc wins over dc. The dc_modifier is added to whichever was taken, so 18
    // with -2 is checked as 16.
    const int64_t dc = rules::has_number(observer, "perception_dc")
                           ? rules::whole_number(observer, "perception_dc")
                           : rules::whole_number(observer, "dc");
    out.push_back(
        notice(name, dc + rules::whole_number(observer, "dc_modifier"), die_roll, modifier));
  }
  return out;
}

Dictionary palm_shape(const char* action, int64_t modifier, int64_t die_roll,
                      const Dictionary& options) {
  return Dictionary{{"action", action},
                    {"rolled", true},
                    {"action_cost", TA::ACTION_COST_ONE},
                    {"modifier", modifier},
                    {"die_roll", die_roll},
                    {"single_thievery_check", true},
                    {"observers", observer_notices(options, die_roll, modifier)}};
}

// Makes the check, adds its successes to the caller's count and picks the effects by degree. The
// action is compared by address, not by text, so callers must pass the class constants; done_key
// names the effect that tells whether the work is finished.
Dictionary progress(const char* action, int64_t modifier, int64_t dc, int64_t die_roll,
                    const Dictionary& options, const char* done_key) {
  const CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, modifier, dc);
  // A failure or critical failure adds 0; it does not take back earlier successes.
  const int64_t gained =
      check.degree == D::CRITICAL_SUCCESS ? 2 : (check.degree == D::SUCCESS ? 1 : 0);
  const int64_t current = std::max<int64_t>(0, rules::whole_number(options, "current_successes"));
  const int64_t required =
      std::max<int64_t>(1, rules::whole_number(options, "successes_required", 1));
  // The total is capped but progress_gained is not: with 2 of 3 successes, a critical success
  // reports 2 gained and a total of 3.
  const int64_t total = std::min(current + gained, required);
  const bool completed = total >= required;
  const bool infiltrator = rules::flag(options, "infiltrator_toolkit");
  Dictionary e;
  switch (check.degree) {
    case D::CRITICAL_SUCCESS:
      // Even a critical success finishes only when the total is reached: starting from 0 with 3
      // required, the total is 2 and done_key stays false.
      e = Dictionary{{done_key, completed}, {"leaves_no_trace", true}};
      if (action == TA::DISABLE_DEVICE) e.set("can_rearm", true);
      break;
    case D::SUCCESS:
      e = Dictionary{{done_key, completed}};
      if (action == TA::PICK_LOCK) e.set("close_scrutiny_damage", true);
      break;
    case D::FAILURE:
      e = Dictionary{{done_key, false}};
      break;
    default:
      e = Dictionary{{done_key, false}};
      if (action == TA::DISABLE_DEVICE) {
        e.set("triggers_device", true);
      } else {
        // Only Pick a Lock gets here, as the other action that uses progress.
        e.set("toolkit_broken", true);
        e.set("obvious_damage", true);
        e.set("replacement_picks_cost_sp", TA::REPLACEMENT_PICKS_COST_SP);
        // The key is set for an ordinary toolkit too, with cost 0, so readers need not test for
        // it.
        e.set("infiltrator_replacement_picks_cost_gp",
              infiltrator ? TA::INFILTRATOR_REPLACEMENT_PICKS_COST_GP : 0);
      }
      break;
  }
  return Dictionary{{"action", action},
                    {"rolled", true},
                    {"action_cost", TA::ACTION_COST_TWO},
                    {"modifier", check.modifier},
                    {"dc", check.dc},
                    {"check", check.to_dictionary()},
                    {"degree", int64_t(check.degree)},
                    {"progress_gained", gained},
                    {"successes_total", total},
                    {"successes_required", required},
                    {"effects", e}};
}

}  // namespace

Dictionary PF2eThieveryActions::palm_an_object(int64_t thievery_modifier, int64_t die_roll,
                                               const Dictionary& options) {
  // The first unmet requirement gives the reason: an object that is both too large and attended
  // reports object_too_large.
  if (!rules::flag(options, "object_negligible_bulk", true))
    return rules::not_rolled_record(PALM_AN_OBJECT, "object_too_large");
  if (!rules::flag(options, "object_unattended", true))
    return rules::not_rolled_record(PALM_AN_OBJECT, "object_not_unattended");
  return palm_shape(PALM_AN_OBJECT, check_modifier(thievery_modifier, options, false),
                    rules::clamp_number(die_roll), options);
}

Dictionary PF2eThieveryActions::steal(int64_t thievery_modifier, int64_t die_roll,
                                      const Dictionary& options) {
  if (!rules::flag(options, "object_negligible_bulk", true))
    return rules::not_rolled_record(STEAL, "object_too_large");
  if (!rules::flag(options, "has_free_hand", true))
    return rules::not_rolled_record(STEAL, "missing_free_hand");
  // Still a refusal with rolled false, so no observer gets a notice; automatic_failure sets it
  // apart from the unmet requirements above.
  if (rules::flag(options, "target_in_combat_or_on_guard")) {
    Dictionary out = rules::not_rolled_record(STEAL, "target_in_combat_or_on_guard");
    out.set("automatic_failure", true);
    return out;
  }
  const int64_t modifier = check_modifier(thievery_modifier, options, false);
  const int64_t roll = rules::clamp_number(die_roll);
  // A protected object with a bearer DC of 18 is checked at 23, so a roll of 12 with modifier 10
  // totals 22 and the bearer notices. The increase does not touch the observers' DCs.
  const int64_t bearer_dc =
      (rules::has_number(options, "bearer_perception_dc")
           ? rules::whole_number(options, "bearer_perception_dc")
           : rules::whole_number(options, "dc")) +
      (rules::flag(options, "object_protected") ? PROTECTED_OBJECT_DC_INCREASE : 0);
  const Dictionary bearer = notice("bearer", bearer_dc, roll, modifier);
  // The bearer's check alone decides the theft; an observer who notices does not stop it.
  const bool stolen = !bearer.get_bool("notices");
  Dictionary out = palm_shape(STEAL, modifier, roll, options);
  out.set("bearer", bearer);
  out.set("effects", Dictionary{{"item_stolen", stolen}, {"bearer_notices", !stolen}});
  return out;
}

Dictionary PF2eThieveryActions::disable_device(int64_t thievery_modifier, int64_t dc,
                                               int64_t die_roll, const Dictionary& options) {
  // The toolkit counts as present unless the options say otherwise, so a refusal needs both flags
  // set explicitly.
  if (rules::flag(options, "requires_thieves_toolkit") &&
      !rules::flag(options, "has_thieves_toolkit", true))
    return rules::not_rolled_record(DISABLE_DEVICE, "missing_thieves_toolkit");
  return progress(DISABLE_DEVICE, check_modifier(thievery_modifier, options, true), dc, die_roll,
                  options, "disabled");
}

Dictionary PF2eThieveryActions::pick_lock(int64_t thievery_modifier, int64_t dc, int64_t die_roll,
                                          const Dictionary& options) {
  // Improvised picks lift the toolkit requirement, but their penalty applies even when a toolkit
  // is at hand.
  const bool improvised = rules::flag(options, "using_improvised_picks");
  if (!rules::flag(options, "has_thieves_toolkit", true) && !improvised)
    return rules::not_rolled_record(PICK_LOCK, "missing_thieves_toolkit");
  // The improvised picks are a plain adjustment after stacking.
  const int64_t modifier = check_modifier(thievery_modifier, options, true) -
                           (improvised ? IMPROVISED_PICKS_PENALTY : 0);
  // The penalty adds to those in the list: 9 with a listed -1 and improvised picks is checked at
  // 6.
  return progress(PICK_LOCK, modifier, dc, die_roll, options, "unlocked");
}

}  // namespace vellicor
