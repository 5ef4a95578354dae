/*
 * Turns the outcome of a combat action into a record of dice, labels and short texts for display.
 * Both entry points first flatten their input, typed result or loose record, into one RollFacts,
 * so a single path builds the output from there. That path lists the dice, gives back an empty
 * record when there are none, and otherwise adds the needed face, callout, outcome and damage
 * texts. The functions keep no state between calls; the record readers are shared by the public
 * helpers and the RollFacts built from a record.
 */
#include "combat/combat_dice_roll_data.h"

#include <algorithm>
#include <optional>

#include "engine/core/text.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using CE = PF2eCheckEngine;

namespace {

// The first of the keys the record holds, read as a whole number.
int64_t first_present(const Dictionary& d, std::initializer_list<const char*> keys, int64_t def) {
  // Presence decides, not the value: a key that is there but holds no number yields 0 and ends the
  // search, while `def` is for a record with none of the keys.
  for (const char* k : keys)
    if (const Variant* v = rules::find(d, k)) return rules::whole_number(*v, 0);
  return def;
}

// A degree given as its number or its name; failure when neither.
int degree_of(const Dictionary& result) {
  const Variant* v = rules::find(result, "degree");
  // A missing degree counts as a plain failure, whereas an unknown name or a number outside the
  // four degrees becomes -1, for which outcome_of gives no text.
  if (!v) return CE::FAILURE;
  if (v->is_string()) {
    const std::string name = rules::lower_ascii(v->as_string());
    if (name == "critical_success") return CE::CRITICAL_SUCCESS;
    if (name == "success") return CE::SUCCESS;
    if (name == "failure") return CE::FAILURE;
    if (name == "critical_failure") return CE::CRITICAL_FAILURE;
    return -1;
  }
  const int64_t n = rules::whole_number(*v, -1);
  return n >= CE::CRITICAL_FAILURE && n <= CE::CRITICAL_SUCCESS ? int(n) : -1;
}

}  // namespace

int64_t CombatDiceRollData::check_roll(const Dictionary& r) {
  return first_present(r, {"attack_roll", "skill_roll", "die_roll"}, 0);
}

int64_t CombatDiceRollData::target_dc(const Dictionary& r) {
  // As with the check roll, the first key present wins even at 0, so a "target_ac" of 0 hides a
  // "target_dc" of 20 and the roll counts as having no DC.
  if (const Variant* v = rules::find(r, "target_ac")) return rules::whole_number(*v, 0);
  if (const Variant* v = rules::find(r, "target_dc")) return rules::whole_number(*v, 0);
  return rules::whole_number(rules::dict(r, "check"), "dc", 0);
}

int64_t CombatDiceRollData::check_modifier(const Dictionary& r) {
  // A Trip adds the multiple attack penalty inside its resolution; the
  // result's own "modifier" is the one before it, so the needed roll would
  // come out too low after a Strike.
  if (rules::text(r, "action_id") == "trip") {
    const Dictionary resolution = rules::dict(r, "resolution");
    // A trip record whose resolution lacks a modifier falls through to the top-level one below.
    if (const Variant* v = rules::find(resolution, "modifier")) return rules::whole_number(*v, 0);
  }
  return rules::whole_number(r, "modifier", 0);
}

int64_t CombatDiceRollData::damage_amount(const Dictionary& r) {
  return std::max<int64_t>(0, first_present(r, {"damage", "total_damage"}, 0));
}

std::string CombatDiceRollData::check_label(const std::string& action_id) {
  if (action_id == "strike") return "Attack d20";
  // "trip" gives "Trip d20"; an empty id gives "Check d20", so the label is not left as a bare "
  // d20".
  const std::string words = engine::capitalize_words(action_id);
  return (words.empty() ? std::string("Check") : words) + " d20";
}

namespace {

// Asks the rules engine about the faces in rising order instead of computing dc - modifier, so
// whatever the engine does with special faces is respected and the first hit is the lowest. With
// DC 18 and modifier 7 that is 11. A result of 20 can also mean that no face succeeds.
int64_t needed_for(int64_t dc, int64_t modifier) {
  if (dc <= 0) return 0;
  for (int64_t face = 1; face <= 20; ++face)
    if (CE::degree_from_roll(face, modifier, dc) >= CE::SUCCESS) return face;
  return 20;
}

}  // namespace

int64_t CombatDiceRollData::needed_roll(const Dictionary& r) {
  return needed_for(target_dc(r), check_modifier(r));
}

std::vector<int64_t> CombatDiceRollData::split_damage_roll_total(int64_t total, int64_t count,
                                                                 int64_t sides) {
  // Each die shows at least 1, so a total below the count has no split. The cap on count also
  // bounds the memory reserved below.
  if (count <= 0 || sides <= 0 || count > MAX_SPLIT_DICE || total < count) return {};
  // count <= 100, so count x sides overflows only for sides beyond
  // INT64_MAX / 100, which any total fits under.
  const bool huge = sides > INT64_MAX / MAX_SPLIT_DICE;
  if (!huge && total > count * sides) return {};
  std::vector<int64_t> shares;
  shares.reserve(size_t(count));
  int64_t rest = total;
  // A die takes more than 1 just when the dice after it could not carry the rest at full faces.
  // Total 14 on 3d6: the later two carry 12, so the first takes 2, then 6 and 6. Total 7 on 3d6
  // gives 1, 1, 5.
  for (int64_t left = count - 1; left >= 0; --left) {
    // What the dice after this one can carry at most.
    const int64_t after = huge && left > 0 ? INT64_MAX : left * sides;
    const int64_t value = rest > after ? std::clamp<int64_t>(rest - after, 1, sides) : 1;
    shares.push_back(value);
    rest -= value;
  }
  return shares;
}

// What a roll is made of, read once from a result or from a record.
struct CombatDiceRollData::RollFacts {
  std::string action_id, actor_id, target_id;
  int64_t check_roll = 0;
  int64_t target_dc = 0;
  int64_t modifier = 0;
  int64_t damage = 0;        // never below 0
  // -1 rather than 0, because a roll of 0 is still a roll that dice_of may show.
  int64_t damage_roll = -1;  // none rolled
  int64_t die_size = 0;
  int64_t die_count = 1;  // at least 1
  // Unset differs from false: outcome_of then judges a strike by its degree instead.
  std::optional<bool> hit;
  bool critical = false;
  bool blocked = false;
  int degree = CE::FAILURE;  // -1 for one that is no degree
  Array supplied;            // dice the record lists itself, completed

  static RollFacts of(const ActionResult& r);
  static RollFacts of(const Dictionary& r);
};

// Leaves `blocked` and `supplied` at their defaults; those two are filled by the record overload
// alone.
CombatDiceRollData::RollFacts CombatDiceRollData::RollFacts::of(const ActionResult& r) {
  RollFacts f;
  f.action_id = r.action_id;
  f.actor_id = r.actor_id.value_or("");
  f.target_id = r.target_id.value_or("");
  // Tests whether the attack roll is set, not whether it is nonzero, matching the presence rule of
  // the record readers.
  f.check_roll = r.attack_roll ? *r.attack_roll : r.skill_roll.value_or(0);
  f.target_dc = r.target_ac ? *r.target_ac : r.target_dc ? *r.target_dc : r.check ? r.check->dc : 0;
  f.modifier = r.modifier.value_or(0);
  // A Trip adds the multiple attack penalty inside its resolution; the
  // result's own modifier is the one before it, so the needed roll would
  // come out too low after a Strike.
  if (r.action_id == "trip" && r.resolution)
    if (const Variant* v = rules::find(*r.resolution, "modifier"))
      f.modifier = rules::whole_number(*v, 0);
  f.damage = std::max<int64_t>(0, r.total_damage.value_or(0));
  f.damage_roll = r.damage_roll.value_or(-1);
  if (r.damage_dice) {
    f.die_size = r.damage_dice->die_size;
    // A count of 0 or less is read as one die, since the split refuses such counts.
    f.die_count = std::max<int64_t>(1, r.damage_dice->count);
  }
  f.hit = r.hit;
  f.critical = r.critical.value_or(false);
  if (r.degree)
    f.degree = *r.degree >= CE::CRITICAL_FAILURE && *r.degree <= CE::CRITICAL_SUCCESS
                   ? int(*r.degree)
                   : -1;
  return f;
}

CombatDiceRollData::RollFacts CombatDiceRollData::RollFacts::of(const Dictionary& r) {
  RollFacts f;
  f.action_id = rules::text(r, "action_id");
  f.actor_id = rules::text(r, "actor_id");
  f.target_id = rules::text(r, "target_id");
  f.check_roll = CombatDiceRollData::check_roll(r);
  f.target_dc = CombatDiceRollData::target_dc(r);
  f.modifier = CombatDiceRollData::check_modifier(r);
  f.damage = CombatDiceRollData::damage_amount(r);
  f.damage_roll = first_present(r, {"damage_roll"}, -1);
  f.die_size = rules::whole_number(r, "damage_die_size", 0);
  f.die_count = std::max<int64_t>(1, rules::whole_number(r, "damage_die_count", 1));
  // Set only when the key exists, so a record that says nothing about hitting is not taken for a
  // miss.
  if (rules::find(r, "hit")) f.hit = rules::flag(r, "hit", false);
  f.critical = rules::flag(r, "critical", false);
  f.blocked = rules::flag(r, "blocked", false);
  f.degree = degree_of(r);
  for (const char* list : {"dice_rolls", "rolls", "damage_dice"}) {
    for (const Variant& entry : rules::array(r, list)) {
      if (!entry.is_dictionary()) continue;
      Dictionary die = entry.as_dict();
      const int64_t value = rules::whole_number(die, "value", 0);
      // Entries without a value above 0 are dropped, as there is no face to show.
      if (value <= 0) continue;
      // The kind must be filled before the label, which copies it: a bare {"value": 4} in "rolls"
      // gets both kind and label "rolls".
      if (!die.has("kind")) die.set("kind", list);
      if (!die.has("label")) die.set("label", die.get("kind"));
      // A "sides" key wins over "die_size" even when it is 0; a negative size is stored as 0.
      const int64_t sides = die.has("sides") ? rules::whole_number(die, "sides", 0)
                                             : rules::whole_number(die, "die_size", 0);
      die.set("sides", std::max<int64_t>(0, sides));
      die.set("value", value);
      f.supplied.push_back(die);
    }
  }
  return f;
}

// The order of the pushes is the showing order: the check, the supplied dice, then damage.
Array CombatDiceRollData::dice_of(const RollFacts& f) {
  Array dice;
  if (f.check_roll > 0) {
    dice.push_back(Dictionary{{"kind", KIND_CHECK},
                              {"label", check_label(f.action_id)},
                              {"sides", 20},
                              {"value", f.check_roll},
                              {"needed", needed_for(f.target_dc, f.modifier)},
                              {"modifier", f.modifier},
                              {"target_dc", f.target_dc}});
  }
  for (const Variant& die : f.supplied) dice.push_back(die);

  // A hit that dealt 0 still shows its damage roll, but a roll with neither damage nor a hit is
  // left out. An unset hit counts as no hit here.
  if (f.damage_roll >= 0 && (f.damage > 0 || f.hit.value_or(false))) {
    const int64_t sides = f.die_size, count = f.die_count;
    auto total_only = [&](int64_t shown_sides) {
      dice.push_back(Dictionary{{"kind", KIND_DAMAGE_ROLL},
                                {"label", "Damage Total"},
                                {"sides", shown_sides},
                                {"value", f.damage_roll},
                                {"revealed_total", f.damage},
                                {"total_only", true}});
    };
    if (sides <= 0) {
      total_only(0);
    } else if (const std::vector<int64_t> shares =
                   split_damage_roll_total(f.damage_roll, count, sides);
               shares.empty()) {
      // The size is known but the total does not fit the dice, such as 15 on 2d6, so one die shows
      // the whole roll.
      total_only(sides);
    } else {
      // The dice share one revealed_total, the damage dealt, so a reader must not add it up. A
      // roll of 9 on 2d6 with 13 damage gives values 3 and 6, both with revealed_total 13.
      for (size_t i = 0; i < shares.size(); ++i)
        dice.push_back(Dictionary{{"kind", KIND_DAMAGE_ROLL},
                                  {"label", engine::format("Damage d%d", sides)},
                                  {"sides", sides},
                                  {"value", shares[i]},
                                  {"revealed_total", f.damage},
                                  {"damage_die_index", int64_t(i)},
                                  {"damage_die_count", count},
                                  {"total_only", false}});
    }
  }
  return dice;
}

Array CombatDiceRollData::dice_descriptors(const Dictionary& r) {
  return dice_of(RollFacts::of(r));
}

// Blocked outranks the rest, then a strike's own critical and hit flags, then the degree. A strike
// with neither flag nor degree ends as "Miss!", because the degree defaults to failure.
std::string CombatDiceRollData::outcome_of(const RollFacts& f) {
  if (f.blocked) return "Blocked!";
  const bool strike = f.action_id == "strike";
  if (strike) {
    if (f.critical) return "Crit!";
    if (f.hit) return *f.hit ? "Hit!" : "Miss!";
  }
  switch (f.degree) {
    case CE::CRITICAL_SUCCESS:
      return "Crit!";
    case CE::SUCCESS:
      return "Success!";
    case CE::FAILURE:
      return strike ? "Miss!" : "Failure!";
    case CE::CRITICAL_FAILURE:
      return strike ? "Miss!" : "Crit Failure!";
    default:
      return "";
  }
}

std::string CombatDiceRollData::outcome_text(const Dictionary& r) {
  return outcome_of(RollFacts::of(r));
}

Dictionary CombatDiceRollData::roll_of(const RollFacts& f) {
  const Array dice = dice_of(f);
  // Without dice the texts are dropped too, even "Blocked!", so callers can test for an empty
  // record.
  if (dice.empty()) return Dictionary();
  const int64_t needed = needed_for(f.target_dc, f.modifier);
  return Dictionary{
      {"action_id", f.action_id},
      {"actor_id", f.actor_id},
      {"target_id", f.target_id},
      {"needed_roll", needed},
      {"callout_text", needed > 0 ? engine::format("Need %d+", needed) : std::string("Rolling")},
      {"outcome_text", outcome_of(f)},
      {"damage_text", f.damage > 0 ? engine::format("%d Damage", f.damage) : std::string()},
      {"dice", dice},
  };
}

Dictionary CombatDiceRollData::build_from_result(const ActionResult& r) {
  return roll_of(RollFacts::of(r));
}

Dictionary CombatDiceRollData::build(const Dictionary& r) {
  return roll_of(RollFacts::of(r));
}

}  // namespace vellicor
