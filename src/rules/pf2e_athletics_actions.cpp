/*
 * Turns a maneuver name, a modifier, a DC and a die roll into a degree of success and a record of
 * effects. The public name lookups and effects_for go through maneuver_constant, which maps free
 * text to one of six constants or to an empty string. resolve ties the steps together: it builds
 * the modifier, runs the check through PF2eCheckEngine, then looks up the defense and the effects
 * for the degree. No state is kept between calls.
 */
#include "rules/pf2e_athletics_actions.h"

#include "engine/core/text.h"
#include "rules/pf2e_attack_math.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_record_values.h"
#include "rules/pf2e_statistic.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

using CE = PF2eCheckEngine;

// Compares by text but returns the class constant itself, not a copy. The callers below compare
// the result with ==, which on const char* compares addresses, so returning the cleaned-up string
// or a fresh literal could break them.
const char* maneuver_constant(std::string_view action_name) {
  const std::string s = engine::lower(engine::strip(action_name));
  for (const char* id : {PF2eAthleticsActions::GRAPPLE, PF2eAthleticsActions::REPOSITION,
                         PF2eAthleticsActions::SHOVE, PF2eAthleticsActions::TRIP,
                         PF2eAthleticsActions::DISARM, PF2eAthleticsActions::ESCAPE})
    if (s == id) return id;
  return "";
}

Array escape_removed_conditions() {
  return Array{Variant("grabbed"), Variant("immobilized"), Variant("restrained")};
}

}  // namespace

std::string PF2eAthleticsActions::normalized_action(std::string_view action_name) {
  return maneuver_constant(action_name);
}

bool PF2eAthleticsActions::has_attack_trait(std::string_view action_name) {
  return *maneuver_constant(action_name) != '\0';
}

std::string PF2eAthleticsActions::defense_for(std::string_view action_name) {
  const char* id = maneuver_constant(action_name);
  // Address comparison, valid because id came from maneuver_constant. The empty result for an
  // unknown name matches none of these and falls through.
  if (id == GRAPPLE || id == REPOSITION || id == SHOVE) return DEFENSE_FORTITUDE_DC;
  if (id == TRIP || id == DISARM) return DEFENSE_REFLEX_DC;
  if (id == ESCAPE) return DEFENSE_EFFECT_DC;
  return "";
}

int64_t PF2eAthleticsActions::action_modifier(int64_t base_modifier, int64_t attack_number,
                                              bool agile, const Array& modifiers) {
  // The multiple attack penalty is added outside the typed stacking, so no other penalty can
  // absorb it. Base 9 on a second agile attack without modifiers gives 9 + 0 - 4 = 5.
  return rules::clamp_number(base_modifier) + PF2eStatistic::stacked_modifier_total(modifiers) +
         PF2eAttackMath::multiple_attack_penalty(attack_number, agile);
}

Dictionary PF2eAthleticsActions::effects_for(std::string_view action_name, int64_t degree) {
  // Exactly one of the four flags below holds for a valid degree. A degree with no entry, such as
  // a plain failure to Shove, Trip, Reposition or Disarm, leaves the record empty, so readers must
  // expect missing keys.
  const char* id = maneuver_constant(action_name);
  Dictionary e;
  const bool crit = degree == CE::CRITICAL_SUCCESS;
  const bool success = degree == CE::SUCCESS;
  const bool failure = degree == CE::FAILURE;
  const bool fumble = degree == CE::CRITICAL_FAILURE;
  if (id == GRAPPLE) {
    if (crit || success) {
      e.set("target_condition", crit ? "restrained" : "grabbed");
      e.set("duration", "until_end_next_turn");
    } else if (failure) {
      // Only a plain failure sets this key; a critical failure reports the target breaking free
      // instead.
      e.set("ends_existing_grapple", true);
    } else if (fumble) {
      e.set("target_breaks_free", true);
      e.set("target_can_counter_grapple_or_prone", true);
    }
  } else if (id == REPOSITION) {
    if (crit || success) {
      e.set("forced_movement_feet", crit ? 10 : 5);
      e.set("must_remain_within_reach", true);
    } else if (fumble) {
      e.set("target_moves_actor_feet", 5);
    }
  } else if (id == SHOVE) {
    if (crit || success) {
      e.set("forced_movement_feet", crit ? 10 : 5);
      e.set("follow_allowed", true);
    } else if (fumble) {
      e.set("actor_prone", true);
    }
  } else if (id == TRIP) {
    if (crit || success) {
      e.set("target_prone", true);
      if (crit) e.set("bludgeoning_damage_dice", "1d6");
    } else if (fumble) {
      e.set("actor_prone", true);
    }
  } else if (id == DISARM) {
    if (crit) {
      e.set("item_dropped", true);
    } else if (success) {
      e.set("weakened_grip", true);
      // Signs differ on purpose of use: the bonus is stored as +2 and the penalty as -2, so both
      // can be added as they stand.
      e.set("future_disarm_circumstance_bonus", 2);
      e.set("item_use_circumstance_penalty", -2);
    } else if (fumble) {
      e.set("actor_off_guard", true);
    }
  } else if (id == ESCAPE) {
    if (crit || success) {
      e.set("escaped", true);
      e.set("removed_conditions", escape_removed_conditions());
      if (crit) e.set("stride_feet", 5);
    } else if (failure || fumble) {
      // Escape writes its outcome on failure too, so false is stated outright and not left to a
      // missing key.
      e.set("escaped", false);
      if (fumble) e.set("escape_locked_until_next_turn", true);
    }
  }
  return e;
}

Dictionary PF2eAthleticsActions::resolve(std::string_view action_name, int64_t base_modifier,
                                         int64_t target_dc, int64_t die_roll,
                                         const Dictionary& options) {
  // The name plays no part in the modifier, so the multiple attack penalty also counts for a name
  // outside the six.
  const int64_t modifier =
      action_modifier(base_modifier, rules::whole_number(options, "attack_number", 1),
                      rules::flag(options, "agile", true), rules::array(options, "modifiers"));
  const CheckRecord check = CE::resolve_check(die_roll, modifier, target_dc);
  const int64_t degree = check.degree;
  const char* id = maneuver_constant(action_name);
  Dictionary d;
  d.set("action", id);
  d.set("attack_trait", *id != '\0');
  d.set("defense", defense_for(id));
  d.set("target_dc", target_dc);
  d.set("modifier", modifier);
  d.set("check", check.to_dictionary());
  d.set("degree", degree);
  // id is already normalized, and looking it up again gives the same constant. An empty id stays
  // empty and yields no effects.
  d.set("effects", effects_for(id, degree));
  return d;
}

}  // namespace vellicor
