/*
 * Resolves the Medicine activities as one check each and returns the outcome as a record. Each
 * entry point needs a healer's toolkit and gives up before the check without one. First aid picks
 * a DC by mode, rolls, then changes the patient's state objects directly, so its record shows them
 * after the change. The disease and poison treatments share one helper, touch no patient state and
 * only report a modifier for the caller to apply to the next save.
 */
#include "rules/pf2e_medicine_care.h"

#include <algorithm>
#include <string>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_persistent_damage_state.h"
#include "rules/pf2e_recovery_state.h"

namespace vellicor {

using engine::Dictionary;
using D = PF2eCheckEngine::Degree;

namespace {

Dictionary unusable(int64_t action_cost) {
  return Dictionary{{"usable", false},
                    {"rolled", false},
                    {"reason", "missing_healers_toolkit"},
                    {"action_cost", action_cost}};
}

int64_t at_least_zero(int64_t v) {
  return std::max<int64_t>(0, v);
}

Dictionary treatment(const char* type, int64_t action_cost, int64_t hours, int64_t modifier,
                     int64_t die_roll, const Dictionary& options) {
  if (!rules::flag(options, "has_healers_toolkit", true)) return unusable(action_cost);
  // A negative DC counts as 0, so -3 is rolled against 0.
  const int64_t dc = at_least_zero(rules::whole_number(options, "dc"));
  const CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, modifier, dc);
  // A plain failure keeps this 0, and the result then still carries a next_save_modifier, with
  // value 0.
  int64_t value = 0;
  switch (check.degree) {
    case D::CRITICAL_SUCCESS:
      value = 4;
      break;
    case D::SUCCESS:
      value = 2;
      break;
    case D::CRITICAL_FAILURE:
      value = -2;
      break;
    default:
      break;
  }
  return Dictionary{
      {"usable", true},
      {"rolled", true},
      {"affliction_type", type},
      {"action_cost", action_cost},
      {"duration_hours", hours},
      {"dc", check.dc},
      {"check", check.to_dictionary()},
      {"degree", int64_t(check.degree)},
      {"next_save_modifier",
       Dictionary{{"value", value}, {"type", "circumstance"}, {"applies_to", "next_save"}}},
      {"retry_after_next_save", true}};
}

}  // namespace

Dictionary PF2eMedicineCare::administer_first_aid(int64_t medicine_modifier, int64_t die_roll,
                                                  const Dictionary& options) {
  // Leaving here, before the state objects are looked up, means a refused attempt cannot change
  // the patient.
  if (!rules::flag(options, "has_healers_toolkit", true))
    return unusable(ADMINISTER_FIRST_AID_ACTION_COST);
  const std::string mode = rules::text_option(options, "mode", STABILIZE);
  const auto recovery = rules::object_of<PF2eRecoveryState>(options, "recovery_state");
  const auto persistent =
      rules::object_of<PF2ePersistentDamageState>(options, "persistent_damage_state");

  // The DC must be settled before the outcome is applied, because a success clears the dying value
  // it may come from. A given recovery_roll_dc wins over the state object: 13 gives 5 + 13 = 18.
  // With neither, dying 2 gives 15 + 2 = 17.
  int64_t dc = 15;
  if (mode == STABILIZE) {
    if (rules::has_number(options, "recovery_roll_dc"))
      dc = 5 + at_least_zero(rules::whole_number(options, "recovery_roll_dc"));
    else if (recovery)
      dc = 5 + recovery->recovery_check_dc();
    else
      dc = 15 + at_least_zero(rules::whole_number(options, "dying"));
  } else if (mode == STOP_BLEEDING) {
    // A bleed_dc that is not a number is passed over in favour of dc, and 15 applies when that is
    // missing too.
    const char* key = rules::has_number(options, "bleed_dc") ? "bleed_dc" : "dc";
    dc = at_least_zero(rules::whole_number(options, key, 15));
  } else {
    // A mode that matches neither constant still rolls, but no branch below acts on it: both
    // sub-records stay empty and the damage stays 0.
    dc = at_least_zero(rules::whole_number(options, "dc", 15));
  }

  const CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, medicine_modifier, dc);
  // Counts a critical success too, which relies on Degree rising from worst to best.
  const bool success = check.degree >= D::SUCCESS;
  Dictionary recovery_record, assisted;
  int64_t immediate_damage = 0;
  if (mode == STABILIZE && recovery) {
    if (success) {
      // Wounded goes up only when dying is really cleared, so a second success on the same patient
      // does not add to it again.
      if (recovery->dying > 0) {
        recovery->dying = 0;
        recovery->wounded = rules::clamp_number(recovery->wounded + 1);
      }
      // Losing the dying value does not wake the patient.
      recovery->unconscious = true;
    } else if (check.degree == D::CRITICAL_FAILURE) {
      recovery->take_damage_while_dying(false);
    }
    // Taken after the changes above; a plain failure records the state as it was.
    recovery_record = recovery->to_dictionary();
  } else if (mode == STOP_BLEEDING) {
    // With a state object the flat check is attempted at once using flat_roll. Without one, the
    // next branch only returns the terms of that check for the caller to roll.
    if (success && persistent) {
      assisted =
          persistent->attempt_assisted_recovery("bleed", rules::whole_number(options, "flat_roll"),
                                                Dictionary{{"particularly_appropriate", true}});
    } else if (success) {
      assisted = Dictionary{{"allowed", true},
                            {"damage_type", "bleed"},
                            {"dc", PF2ePersistentDamageState::PARTICULARLY_APPROPRIATE_HELP_DC},
                            {"particularly_appropriate", true}};
    } else if (check.degree == D::CRITICAL_FAILURE) {
      // The bleed amount is reported for the caller to deal; nothing here subtracts it from hit
      // points.
      immediate_damage =
          persistent ? persistent->active_amount("bleed")
                     : at_least_zero(rules::whole_number(options, "persistent_bleed_amount"));
    }
  }
  return Dictionary{{"usable", true},
                    {"rolled", true},
                    {"mode", mode},
                    {"action_cost", ADMINISTER_FIRST_AID_ACTION_COST},
                    {"dc", check.dc},
                    {"check", check.to_dictionary()},
                    {"degree", int64_t(check.degree)},
                    {"recovery_state", recovery_record},
                    {"assisted_recovery", assisted},
                    {"immediate_damage", immediate_damage}};
}

Dictionary PF2eMedicineCare::treat_disease(int64_t medicine_modifier, int64_t die_roll,
                                           const Dictionary& options) {
  // The cost is in hours rather than actions, hence 0 actions; poison is the reverse, with 1
  // action and 0 hours.
  return treatment("disease", 0, TREAT_DISEASE_DURATION_HOURS, medicine_modifier, die_roll,
                   options);
}

Dictionary PF2eMedicineCare::treat_poison(int64_t medicine_modifier, int64_t die_roll,
                                          const Dictionary& options) {
  return treatment("poison", TREAT_POISON_ACTION_COST, 0, medicine_modifier, die_roll, options);
}

}  // namespace vellicor
