/*
 * Judges barbarian feat actions from an options record and writes the outcome as a result record.
 * An action reads its ids and numbers, lists its requirements in order for first_failure, and lets
 * the resulting reason decide `ok`, which fills or blanks the values that depend on it. Results
 * feed other actions: awesome_blow falls back on knockback, collateral_thrash takes its DC and
 * damage from a finished thrash record, and whirlwind_toss runs a thrash and then collateral
 * thrashes from it. Nothing is remembered between calls, so what one action needs from another
 * must arrive in the options.
 */
#include "rules/pf2e_barbarian_actions.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_athletics_actions.h"
#include "rules/pf2e_basic_save.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_damage_instance.h"
#include "rules/pf2e_modifier.h"
#include "rules/pf2e_statistic.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using Self = PF2eBarbarianActions;

namespace {

// Condition ids, maneuvers and sizes all pass through this one normalisation before they are
// compared with the lower-case ids in the code. The skill text in furious_bully uses TRIMMED_LOWER
// instead.
constexpr auto NORM = rules::TextNorm::BLANKS_DASHES_TO_UNDERSCORE;

std::string id_of(const Dictionary& options, std::string_view key) {
  return rules::id_text(options, key);
}

// The default of 0 lets the "at least 1" requirements below double as presence tests: a missing
// class_dc reads as 0 and is refused.
int64_t number(const Dictionary& options, std::string_view key, int64_t def = 0) {
  return rules::whole_number(options, key, def);
}

// A missing roll reads as 0 and so counts as not given, as does 21. awesome_blow refuses without a
// roll, while the two thrashes stay usable and just leave the save unresolved.
bool die_roll_given(int64_t die_roll) {
  return die_roll >= 1 && die_roll <= 20;
}

// The first failing requirement's code, or "" when all hold.
struct Requirement {
  // Evaluated while the list is being built, before first_failure looks at any entry. A condition
  // therefore cannot rely on an earlier one having held and must cope with empty ids and zero
  // numbers.
  bool holds;
  const char* reason;
};
// List order decides which code the caller sees. With neither rage nor rounds left, furious_finish
// reports "rage_required", because that entry comes first.
std::string first_failure(std::initializer_list<Requirement> requirements) {
  for (const Requirement& r : requirements)
    if (!r.holds) return r.reason;
  return std::string();
}

// `usable` is derived from the reason, so the two cannot disagree. The callers derive their own
// `ok` from the same string.
Dictionary head(const char* action, const std::string& reason) {
  return Dictionary{{"usable", reason.empty()}, {"action", action}, {"reason", reason}};
}

// Adds the cost and a top-level `source` equal to the action. furious_finish, furious_bully and
// brutal_bully use the shorter overload, because their records carry just one of these two keys.
Dictionary head(const char* action, int64_t cost, const std::string& reason) {
  Dictionary out = head(action, reason);
  out.set("action_cost", cost);
  out.set("source", action);
  return out;
}

// Condition and reaction-target ids: a list is normalised entry by entry
// (entries that are not ids, such as nested lists, are dropped, as are empty
// ones and repeats); a single id is a one-entry list; anything else is empty.
std::vector<std::string> id_list(const Dictionary& options, std::string_view key) {
  const Variant* v = rules::find(options, key);
  if (!v) return {};
  std::vector<std::string> out;
  // Repeats are looked for after normalising, so two spellings that normalise alike leave one
  // entry. The first occurrence keeps its place in the order.
  auto add = [&out](const Variant& entry) {
    std::string id = rules::normalized(rules::id_text(entry), NORM);
    if (!id.empty() && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  };
  if (const Array* list = v->array_ptr())
    for (const Variant& entry : *list) add(entry);
  else
    add(*v);
  return out;
}

// Compares exactly, so both sides must have gone through the same treatment: normalised condition
// ids against literals, or enemy ids as id_of returned them against each other.
bool contains(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Serves brutal_bully, which has no save. The thrashes build their packet in add_damage_and_save,
// where the typed pointer is still needed to adjust it.
Variant packet_object(int64_t amount, std::vector<std::string> categories) {
  return Variant(std::make_shared<PF2eDamageInstance>(amount, Self::DAMAGE_TYPE_BLUDGEONING,
                                                      categories, false));
}

// A refused thrash gets this record too, with DC 0 and an empty target, so readers find the same
// keys either way.
Dictionary save_request(const char* type, int64_t dc, const std::string& target_id) {
  return Dictionary{{"type", type}, {"basic", true}, {"dc", dc}, {"target_id", target_id}};
}

// The packet, the save request and, with a die roll, the resolved basic save
// and the packet adjusted to its degree. Shared by both thrashes.
void add_damage_and_save(Dictionary& out, bool usable, const char* save_type,
                         std::vector<std::string> categories, int64_t listed_damage, int64_t dc,
                         const std::string& target_id, int64_t die_roll, int64_t save_modifier) {
  out.set("damage", usable ? listed_damage : 0);
  out.set("damage_type", Self::DAMAGE_TYPE_BLUDGEONING);
  Array packets, adjusted;
  Dictionary resolved;
  if (usable) {
    auto packet = std::make_shared<PF2eDamageInstance>(listed_damage, Self::DAMAGE_TYPE_BLUDGEONING,
                                                       categories, false);
    // The listed packet goes in first and unadjusted by the save, because collateral_thrash reads
    // its damage from entry 0 of this list.
    packets.push_back(Variant(packet));
    // Without a valid roll `resolved_save` and `adjusted_damage_packets` stay empty, yet the save
    // request still holds the DC and target for a later roll.
    if (die_roll_given(die_roll)) {
      resolved = PF2eBasicSave::resolve(die_roll, save_modifier, dc, listed_damage);
      // The degree found by the save picks the adjustment. The result goes into a list of its own,
      // so listed and adjusted damage can be told apart; a caller that dealt both would count the
      // hit twice.
      adjusted.push_back(PF2eBasicSave::adjust_packet(*packet, resolved.get_int("degree")));
    }
  }
  out.set("damage_packets", packets);
  out.set("save", usable ? save_request(save_type, dc, target_id) : save_request(save_type, 0, ""));
  out.set("resolved_save", resolved);
  out.set("adjusted_damage_packets", adjusted);
}

// awesome_blow calls this once for the Shove and once for the Trip with the same degree;
// effects_for supplies what differs between the maneuvers.
Dictionary athletics_effect(const char* maneuver, int degree, const std::string& actor_id,
                            const std::string& target_id) {
  return Dictionary{{"action", maneuver},
                    {"degree", int64_t(degree)},
                    {"actor_id", actor_id},
                    {"target_id", target_id},
                    {"effects", PF2eAthleticsActions::effects_for(maneuver, degree)}};
}

const std::vector<std::string>& eligible_maneuvers() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. brutal_bully both tests against this list and publishes it in its result.
  static const std::vector<std::string> ids = {
      PF2eAthleticsActions::DISARM, PF2eAthleticsActions::GRAPPLE, PF2eAthleticsActions::REPOSITION,
      PF2eAthleticsActions::SHOVE, PF2eAthleticsActions::TRIP};
  return ids;
}

// A size option: a text, normalised; anything else reads as the default.
std::string size_text(const Dictionary& options, std::string_view key) {
  const Variant* v = rules::find(options, key);
  // The default covers a missing or non-text option. A text that normalises to nothing is returned
  // empty, and size_value then ranks it as medium.
  if (!v || !v->string_ptr()) return "medium";
  return rules::normalized(*v, NORM);
}

}  // namespace

int64_t PF2eBarbarianActions::size_value(const Variant& size) {
  // The position is the value, so reordering entries changes who can be tossed. A large actor (3)
  // cannot toss a huge ally (4), while two medium creatures (2 and 2) fit.
  static constexpr std::string_view LADDER[] = {"tiny",  "small", "medium",
                                                "large", "huge",  "gargantuan"};
  const std::string name = rules::normalized(size, NORM);
  for (size_t i = 0; i < std::size(LADDER); ++i)
    if (name == LADDER[i]) return int64_t(i);
  // Must remain the index of "medium" in the ladder if entries are ever added or moved.
  return 2;
}

Dictionary PF2eBarbarianActions::furious_finish(const Dictionary& options) {
  const int64_t rounds = number(options, "rage_rounds_remaining");
  const std::string reason = first_failure({{rules::flag(options, "raging"), "rage_required"},
                                            {rounds >= 1, "rage_rounds_remaining_required"}});
  const bool ok = reason.empty();
  // One point for each round of rage left, capped, and only on a hit: 4 rounds give 4, 14 rounds
  // give 10, a miss gives 0. The requirement of at least 1 round keeps the amount from going
  // negative.
  const int64_t bonus = ok && rules::flag(options, "strike_hit")
                            ? std::min(rounds, MAX_FURIOUS_FINISH_DAMAGE_BONUS)
                            : 0;
  Dictionary out = head(FURIOUS_FINISH, reason);
  // Set by hand because the shorter head adds no cost. It stays 1 on a refusal, so `usable` has to
  // be read before anything is charged.
  out.set("action_cost", SINGLE_ACTION_COST);
  out.set("rage_ends_after_strike", ok);
  out.set("fatigued_after_strike", ok);
  out.set("fatigue_duration", ok ? "until_rest_10_minutes" : "");
  out.set("strike",
          Dictionary{{"action", "strike"},
                     {"damage_bonus", Dictionary{{"amount", bonus},
                                                 {"type", PF2eModifier::TYPE_CIRCUMSTANCE},
                                                 {"source", FURIOUS_FINISH}}}});
  return out;
}

// No Grapple check is made here: the successful Strike stands in for it, and
// `as_successful_grapple` tells the caller to treat the outcome as a success. Either a free hand
// or a weapon with the grapple trait meets the hand requirement.
Dictionary PF2eBarbarianActions::furious_grab(const Dictionary& options) {
  const std::string actor = id_of(options, "actor_id");
  const std::string target = id_of(options, "target_id");
  const std::string reason = first_failure(
      {{rules::flag(options, "last_action_successful_strike"), "successful_strike_required"},
       {rules::flag(options, "hand_free") ||
            rules::flag(options, "strike_weapon_has_grapple_trait"),
        "hand_free_or_grapple_trait_required"},
       {!actor.empty(), "actor_required"},
       {!target.empty(), "target_required"}});
  const bool ok = reason.empty();
  Dictionary out = head(FURIOUS_GRAB, SINGLE_ACTION_COST, reason);
  out.set("as_successful_grapple", ok);
  // Name and both ids are blanked together on a refusal, so the record then describes no condition
  // on anyone.
  out.set("condition", Dictionary{{"name", ok ? "grabbed" : ""},
                                  {"target_id", ok ? target : ""},
                                  {"grabbed_by", ok ? actor : ""},
                                  {"source", FURIOUS_GRAB}});
  return out;
}

// No Shove check is made either. awesome_blow also calls this for its fallback, so a requirement
// added here must be met by the small options record built there.
Dictionary PF2eBarbarianActions::knockback(const Dictionary& options) {
  const std::string actor = id_of(options, "actor_id");
  const std::string target = id_of(options, "target_id");
  const std::string reason = first_failure(
      {{rules::flag(options, "last_action_successful_strike"), "successful_strike_required"},
       {!actor.empty(), "actor_required"},
       {!target.empty(), "target_required"}});
  const bool ok = reason.empty();
  Dictionary out = head(KNOCKBACK, SINGLE_ACTION_COST, reason);
  out.set("as_successful_shove", ok);
  out.set("follow_allowed", ok);
  // The distance drops to 0 on a refusal while the direction text stays, so the direction alone
  // does not show that a push happens.
  out.set("forced_movement", Dictionary{{"target_id", ok ? target : ""},
                                        {"pushed_by", ok ? actor : ""},
                                        {"distance_feet", int64_t(ok ? 5 : 0)},
                                        {"direction", "away_from_actor"},
                                        {"source", KNOCKBACK}});
  return out;
}

Dictionary PF2eBarbarianActions::awesome_blow(const Dictionary& options) {
  const std::string actor = id_of(options, "actor_id");
  const std::string target = id_of(options, "target_id");
  const int64_t dc = number(options, "target_fortitude_dc");
  const int64_t die_roll = number(options, "die_roll");
  const std::string reason =
      first_failure({{rules::flag(options, "used_knockback"), "knockback_required"},
                     {!actor.empty(), "actor_required"},
                     {!target.empty(), "target_required"},
                     {dc >= 1, "target_fortitude_dc_required"},
                     {die_roll_given(die_roll), "die_roll_required"}});
  const bool ok = reason.empty();
  Dictionary out = head(AWESOME_BLOW, NO_ACTION_COST, reason);
  out.set("triggered_by", KNOCKBACK);
  out.set("prerequisites", Array{KNOCKBACK});
  out.set("check_target", Dictionary{{"skill", "athletics"},
                                     {"defense", PF2eAthleticsActions::DEFENSE_FORTITUDE_DC},
                                     {"target_id", ok ? target : ""}});
  // Neutral values for all five keys. Each outcome below overwrites just its own, so readers can
  // look up any of them whether the blow succeeded, failed or was refused.
  Dictionary effects{{"normal_knockback", false},
                     {"sequence", Array()},
                     {"fallback_knockback", Dictionary()},
                     {"shove", Dictionary()},
                     {"trip", Dictionary()}};
  // Leaves before the check, since the roll or the DC may be 0 here. The degree reads as a
  // failure, but `normal_knockback` stays false, which tells a refusal apart from a check that was
  // made and failed.
  if (!ok) {
    out.set("check", Dictionary());
    out.set("degree", int64_t(PF2eCheckEngine::FAILURE));
    out.set("effects", effects);
    return out;
  }
  const CheckRecord check =
      PF2eCheckEngine::resolve_check(die_roll, number(options, "athletics_modifier"), dc);
  // Relies on the degrees being ordered, so that a critical success passes as well. Shove and Trip
  // then share this one degree without a second roll.
  if (check.degree >= PF2eCheckEngine::SUCCESS) {
    effects.set("sequence", Array{PF2eAthleticsActions::SHOVE, PF2eAthleticsActions::TRIP});
    effects.set("shove",
                athletics_effect(PF2eAthleticsActions::SHOVE, check.degree, actor, target));
    effects.set("trip", athletics_effect(PF2eAthleticsActions::TRIP, check.degree, actor, target));
  } else {
    effects.set("normal_knockback", true);
    // The three keys are exactly what knockback requires. Both ids were found non-empty above and
    // the Strike flag is set here, so the nested record comes out usable.
    effects.set("fallback_knockback", knockback(Dictionary{{"last_action_successful_strike", true},
                                                           {"actor_id", actor},
                                                           {"target_id", target}}));
  }
  out.set("check", check.to_dictionary());
  out.set("degree", int64_t(check.degree));
  out.set("effects", effects);
  return out;
}

Dictionary PF2eBarbarianActions::furious_bully(const Dictionary& options) {
  // The skill and the attack trait are tested apart, so an Athletics action without the attack
  // trait is refused, and so is an attack action with another skill.
  const std::string reason = first_failure(
      {{rules::rank_from(options, "athletics_proficiency_rank",
                         rules::RankRead::NUMBER_IS_UNTRAINED) >= 3,
        "master_athletics_required"},
       {rules::flag(options, "raging"), "rage_required"},
       {rules::normalized(options, "skill", rules::TextNorm::TRIMMED_LOWER) == "athletics",
        "athletics_required"},
       {rules::flag(options, "action_has_attack_trait"), "attack_action_required"}});
  const bool ok = reason.empty();
  Dictionary out = head(FURIOUS_BULLY, reason);
  out.set("source", FURIOUS_BULLY);
  out.set("prerequisites", Array{"master_athletics"});
  out.set("requirements", Array{"raging", "athletics_attack_action"});
  out.set("applies_to",
          Dictionary{
              {"skill", "athletics"}, {"action_has_attack_trait", true}, {"check", "skill_check"}});
  // The modified value is 0 on a refusal, not the base modifier. A caller must fall back on its
  // own base number when `usable` is false.
  if (!ok) {
    out.set("modifier", Variant());
    out.set("modifiers", Array());
    out.set("modified_check_modifier", int64_t(0));
    return out;
  }
  const PF2eModifier bonus =
      PF2eModifier::bonus(FURIOUS_BULLY_BONUS, PF2eModifier::TYPE_CIRCUMSTANCE, FURIOUS_BULLY);
  // `modifier` and the entry in `modifiers` are two separate objects with equal content, so
  // changing one leaves the other as it was. They describe one bonus and must not be added
  // together.
  out.set("modifier", Variant(std::make_shared<PF2eModifier>(bonus)));
  out.set("modifiers", Array{Variant(std::make_shared<PF2eModifier>(bonus))});
  // The base is a plain number, so this bonus is the sole entry in the stacking: a base of 7
  // becomes 7 + 2 = 9.
  out.set("modified_check_modifier",
          rules::clamp_number(number(options, "base_modifier") +
                              PF2eStatistic::stacked_modifier_total(std::vector{bonus})));
  return out;
}

Dictionary PF2eBarbarianActions::brutal_bully(const Dictionary& options) {
  const std::string maneuver = rules::normalized(options, "maneuver", NORM);
  const std::string degree = rules::degree_text(options);
  const std::string target = id_of(options, "target_id");
  // The maneuver's outcome is taken from the caller's degree text and not rolled here. Failures of
  // both kinds, or a missing degree, end in "successful_maneuver_required".
  const std::string reason = first_failure(
      {{rules::rank_from(options, "athletics_proficiency_rank",
                         rules::RankRead::NUMBER_IS_UNTRAINED) >= 2,
        "expert_athletics_required"},
       {rules::flag(options, "raging"), "rage_required"},
       {contains(eligible_maneuvers(), maneuver), "eligible_maneuver_required"},
       {degree == rules::DEGREE_TEXT_SUCCESS || degree == rules::DEGREE_TEXT_CRITICAL_SUCCESS,
        "successful_maneuver_required"},
       {!target.empty(), "target_required"}});
  const bool ok = reason.empty();
  // A negative Strength modifier counts as 0 and does not refuse the action: -1 gives a usable
  // record with one packet of 0 damage.
  const int64_t damage = ok ? std::max<int64_t>(0, number(options, "strength_modifier")) : 0;
  Dictionary out = head(BRUTAL_BULLY, reason);
  out.set("source", BRUTAL_BULLY);
  out.set("prerequisites", Array{"expert_athletics"});
  out.set("requirements", Array{"raging", "successful_eligible_maneuver"});
  out.set("eligible_maneuvers", rules::to_array(eligible_maneuvers()));
  out.set("trigger", Dictionary{{"maneuver", ok ? maneuver : ""},
                                {"check_degree", ok ? degree : ""},
                                {"target_id", ok ? target : ""}});
  out.set("damage", damage);
  out.set("damage_type", DAMAGE_TYPE_BLUDGEONING);
  out.set("damage_packets",
          ok ? Array{packet_object(damage, {"physical", BRUTAL_BULLY})} : Array());
  // A flag for the caller alone. The Trip's own critical damage is not added to `damage` in this
  // record.
  out.set("adds_to_trip_critical_success_damage",
          ok && maneuver == PF2eAthleticsActions::TRIP &&
              degree == rules::DEGREE_TEXT_CRITICAL_SUCCESS);
  return out;
}

Dictionary PF2eBarbarianActions::thrash(const Dictionary& options) {
  const std::string target = id_of(options, "target_id");
  const std::vector<std::string> conditions = id_list(options, "target_conditions");
  const int64_t dc = number(options, "class_dc");
  // Either condition is enough, and the target is tested first, so a call with empty options
  // reports "target_required".
  const std::string reason =
      first_failure({{!target.empty(), "target_required"},
                     {contains(conditions, "grabbed") || contains(conditions, "restrained"),
                      "enemy_grabbed_or_restrained_required"},
                     {dc >= 1, "class_dc_required"}});
  const bool ok = reason.empty();
  // Strength may stay negative and reduce the sum, while specialization and rage are each floored
  // at 0 on their own.
  const int64_t strength = ok ? number(options, "strength_modifier") : 0;
  const int64_t specialization =
      ok ? std::max<int64_t>(0, number(options, "weapon_specialization_damage")) : 0;
  const int64_t rage = ok ? std::max<int64_t>(0, number(options, "rage_damage")) : 0;
  Dictionary out = head(THRASH, SINGLE_ACTION_COST, reason);
  out.set("requirements", Array{"enemy_grabbed_or_restrained"});
  out.set("target_id", ok ? target : "");
  out.set("damage_formula", Dictionary{{"strength_modifier", strength},
                                       {"weapon_specialization_damage", specialization},
                                       {"rage_damage", rage}});
  // The sum is floored once more: 4 + 2 + 6 lists 12, while -1 + 0 + 0 lists 0. A Thrash of 0 is
  // still usable, but a Collateral Thrash cannot follow from it.
  add_damage_and_save(out, ok, "fortitude", {"physical", THRASH},
                      std::max<int64_t>(0, rules::clamp_number(strength + specialization + rage)),
                      dc, target, number(options, "die_roll"),
                      number(options, "target_fortitude_modifier"));
  return out;
}

Dictionary PF2eBarbarianActions::collateral_thrash(const Dictionary& options) {
  const Dictionary thrash_result = rules::dict(options, "thrash_result");
  std::string grabbed = id_of(options, "grabbed_target_id");
  // An explicit id wins; otherwise the creature comes from the Thrash record, whose target is
  // blank if that Thrash was refused.
  if (grabbed.empty()) grabbed = id_of(thrash_result, "target_id");
  const std::string target = id_of(options, "target_id");
  // The DC comes from the Thrash's own save request, not from these options, so both saves are
  // made against the same number.
  const int64_t dc = rules::whole_number(rules::dict(thrash_result, "save"), "dc");
  int64_t listed = rules::whole_number(thrash_result, "damage");
  const Array packets = rules::array(thrash_result, "damage_packets");
  // The packet's amount takes precedence over the plain `damage` number, which counts when entry 0
  // is not a damage instance.
  if (auto packet = packets.get(0).as<PF2eDamageInstance>())
    listed = rules::clamp_number(packet->amount);
  listed = std::max<int64_t>(0, listed);
  // Both `usable` and the action name are tested, because another action's record can be usable
  // too. A Thrash that listed 0 damage gets as far as the last entry and is refused there.
  const std::string reason = first_failure(
      {{rules::flag(thrash_result, "usable") && rules::text(thrash_result, "action") == THRASH,
        "thrash_required"},
       {!grabbed.empty(), "grabbed_target_required"},
       {!target.empty(), "target_required"},
       {rules::flag(options, "adjacent_to_grabbed_enemy"), "adjacent_enemy_required"},
       {dc >= 1, "class_dc_required"},
       {listed >= 1, "thrash_damage_required"}});
  const bool ok = reason.empty();
  Dictionary out = head(COLLATERAL_THRASH, NO_ACTION_COST, reason);
  out.set("triggered_by", THRASH);
  out.set("prerequisites", Array{THRASH});
  out.set("requirements", Array{THRASH, "adjacent_enemy"});
  out.set("grabbed_target_id", ok ? grabbed : "");
  out.set("target_id", ok ? target : "");
  add_damage_and_save(out, ok, "reflex", {"physical", THRASH, COLLATERAL_THRASH}, listed, dc,
                      target, number(options, "die_roll"),
                      number(options, "target_reflex_modifier"));
  return out;
}

Dictionary PF2eBarbarianActions::whirlwind_toss(const Dictionary& options) {
  const Variant* direction = rules::find(options, "throw_direction");
  // The text is passed on as the caller wrote it, without normalising; a value that is not a text
  // reads as "any_direction".
  const std::string direction_given =
      direction && direction->string_ptr() ? *direction->string_ptr() : "any_direction";
  // Not const, because this holds only the feat requirement; the Thrash below may replace it with
  // its own refusal code.
  std::string reason = first_failure(
      {{rules::flag(options, "has_collateral_thrash_feat"), "collateral_thrash_required"}});
  Dictionary thrash_result;
  if (reason.empty()) {
    Dictionary thrash_options;
    // Copies just the keys that are present, so absent ones fall to the defaults in thrash. A new
    // option read by thrash has to be added here to reach it.
    for (const char* key :
         {"target_id", "target_conditions", "strength_modifier", "weapon_specialization_damage",
          "rage_damage", "class_dc", "target_fortitude_modifier"})
      if (const Variant* v = rules::find(options, key)) thrash_options.set(key, *v);
    // Renamed on the way in: the grabbed creature's roll is `thrash_die_roll`, while the
    // `die_roll` in each enemy's entry belongs to that enemy.
    if (const Variant* v = rules::find(options, "thrash_die_roll"))
      thrash_options.set("die_roll", *v);
    thrash_result = thrash(thrash_options);
    reason = thrash_result.get_string("reason");
  }
  const bool ok = reason.empty();
  const std::string grabbed = ok ? thrash_result.get_string("target_id") : "";
  Array collateral;
  std::vector<std::string> served;
  if (ok) {
    for (const Variant& entry : rules::array(options, "adjacent_enemies")) {
      const Dictionary* enemy = entry.dict_ptr();
      if (!enemy || !rules::flag(*enemy, "adjacent_to_actor")) continue;
      const std::string id = id_of(*enemy, "target_id");
      // Skips the thrown creature itself and enemies already hit. With "a" grabbed and adjacent
      // entries b, c, b, a that otherwise qualify, two results come out, for b and c.
      if (id.empty() || id == grabbed || contains(served, id)) continue;
      // The adjacency requirement is passed as met, because the loop's `adjacent_to_actor` test
      // has already selected the enemy.
      Dictionary result = collateral_thrash(
          Dictionary{{"thrash_result", thrash_result},
                     {"grabbed_target_id", grabbed},
                     {"target_id", id},
                     {"adjacent_to_grabbed_enemy", true},
                     {"target_reflex_modifier", number(*enemy, "target_reflex_modifier")},
                     {"die_roll", number(*enemy, "die_roll")}});
      // Refused results are dropped, not reported. If the Thrash lists 0 damage, this drops them
      // all and the toss stays usable with an empty list.
      if (!result.get_bool("usable")) continue;
      collateral.push_back(result);
      // Recorded only after a usable result, so an enemy whose entry was refused is not taken for
      // one already hit.
      served.push_back(id);
    }
  }
  const std::string chosen = ok ? id_of(options, "chosen_collateral_target_id") : "";
  Dictionary out = head(WHIRLWIND_TOSS, TWO_ACTION_COST, reason);
  out.set("prerequisites", Array{COLLATERAL_THRASH});
  out.set("requirements", Array{"enemy_grabbed_or_restrained", COLLATERAL_THRASH});
  out.set("triggered_actions", Array{THRASH, COLLATERAL_THRASH});
  out.set("thrash", ok ? thrash_result : Dictionary());
  out.set("collateral_results", collateral);
  out.set("chosen_collateral_target_id", chosen);
  // True when the chosen enemy has a usable result in the list. It does not show that a die was
  // rolled, since that result may hold an unresolved save.
  out.set("chosen_target_saved_once", !chosen.empty() && contains(served, chosen));
  // Distance and prone landing are fixed and appear on a refusal too; the empty target id then
  // shows that no creature is thrown.
  out.set("thrown_creature", Dictionary{{"target_id", grabbed},
                                        {"distance_feet", int64_t(10)},
                                        {"direction", ok ? direction_given : "any_direction"},
                                        {"lands_prone", true},
                                        {"source", WHIRLWIND_TOSS}});
  return out;
}

Dictionary PF2eBarbarianActions::friendly_toss(const Dictionary& options) {
  const std::string actor = id_of(options, "actor_id");
  const std::string ally = id_of(options, "ally_id");
  const std::string destination = id_of(options, "destination_id");
  const std::string actor_size = size_text(options, "actor_size");
  const std::string ally_size = size_text(options, "ally_size");
  // Compares ladder positions, so equal sizes pass and an unknown size text competes as medium.
  const bool size_fits = size_value(ally_size) <= size_value(actor_size);
  const int64_t distance = number(options, "destination_distance_feet");
  // `hands_free` is a count here, unlike the `hand_free` flag of furious_grab. Distances of 0 and
  // 30 pass, -1 and 31 fail, and a missing distance reads as 0.
  const std::string reason = first_failure(
      {{!actor.empty(), "actor_required"},
       {!ally.empty(), "ally_required"},
       {rules::flag(options, "adjacent_to_ally"), "adjacent_ally_required"},
       {number(options, "hands_free") >= 1, "hands_free_required"},
       {size_fits, "ally_size_too_large"},
       {!destination.empty(), "destination_required"},
       {distance >= 0 && distance <= MAX_FRIENDLY_TOSS_DISTANCE_FEET,
        "destination_within_30_feet_required"},
       {rules::flag(options, "destination_visible"), "visible_destination_required"},
       {rules::flag(options, "destination_unoccupied"), "unoccupied_destination_required"}});
  const bool ok = reason.empty();
  // The ids are read only when the toss is usable and ends within reach; otherwise the list is
  // empty, which also switches off the reaction Strike below.
  const std::vector<std::string> targets =
      ok && rules::flag(options, "ends_within_enemy_melee_reach")
          ? id_list(options, "reaction_strike_target_ids")
          : std::vector<std::string>{};
  Dictionary out = head(FRIENDLY_TOSS, TWO_ACTION_COST, reason);
  out.set("requirements", Array{"adjacent_ally", "one_or_more_hands_free"});
  out.set("actor_id", ok ? actor : "");
  out.set("ally_id", ok ? ally : "");
  // Reports the normalised texts and not the ladder positions, so an unknown size appears as given
  // even though it was ranked as medium.
  out.set("size_limit",
          Dictionary{{"actor_size", ok ? actor_size : ""},
                     {"ally_size", ok ? ally_size : ""},
                     {"ally_size_allowed", ok && !actor_size.empty() && !ally_size.empty()}});
  // Visibility and vacancy can be reported as `ok`, because both were requirements: a usable toss
  // implies them.
  out.set("movement", Dictionary{{"target_id", ok ? ally : ""},
                                 {"destination_id", ok ? destination : ""},
                                 {"distance_feet", ok ? distance : 0},
                                 {"maximum_distance_feet", MAX_FRIENDLY_TOSS_DISTANCE_FEET},
                                 {"destination_visible", ok},
                                 {"destination_unoccupied", ok},
                                 {"triggers_reactions", false},
                                 {"lands_on_feet", true},
                                 {"fall_damage", int64_t(0)},
                                 {"source", FRIENDLY_TOSS}});
  // `allowed` and `uses_reaction` both follow from the target list, so ending within reach without
  // a valid target id offers no Strike and uses no reaction.
  out.set("reaction_strike", Dictionary{{"allowed", !targets.empty()},
                                        {"uses_reaction", !targets.empty()},
                                        {"action", "strike"},
                                        {"target_ids", rules::to_array(targets)},
                                        {"source", FRIENDLY_TOSS}});
  return out;
}

}  // namespace vellicor
