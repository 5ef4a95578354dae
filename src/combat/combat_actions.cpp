// Previews and actions of the encounter model: the chances of Strike,
// Demoralize and Trip over the twenty d20 faces, and the paid actions
// stride, step, strike, demoralize and trip.
//
// A defeated combatant (0 hit points) neither acts nor is the target of
// Strike, Demoralize or Trip; those refusals come before the range and cost
// tests, so nothing is paid for them.
#include <algorithm>
#include <cctype>

#include "combat/combat_encounter_state.h"
#include "combat/combat_record_keys.h"
#include "rules/pf2e_athletics_actions.h"
#include "rules/pf2e_attack_math.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_record_values.h"
#include "rules/pf2e_social_combat_actions.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2i;
using CE = PF2eCheckEngine;

namespace {

// "1d6" -> one six-sided bludgeoning die; a formula it cannot read gives
// the one d6 the maneuver deals.
ActionResult::DamageDice trip_damage_dice(const std::string& formula) {
  // These values are the fallback for each early return below, so "d6", "1d", "1d6+2" and an empty
  // string all come back as 1d6 bludgeoning.
  ActionResult::DamageDice dice{1, 6, "bludgeoning"};
  const size_t d = formula.find('d');
  if (d == std::string::npos || d == 0 || d + 1 >= formula.size()) return dice;
  int64_t count = 0, sides = 0;
  // Digits before the 'd' build the count and digits after it the sides, so "2d10" gives 2 and
  // then 1, 10. The size test runs before a digit is added: once a number has passed 1000 a
  // further digit rejects the formula, which keeps the multiplication far from overflow.
  for (size_t i = 0; i < formula.size(); ++i) {
    if (i == d) continue;
    if (!std::isdigit(static_cast<unsigned char>(formula[i])) || (i < d ? count : sides) > 1000)
      return dice;
    int64_t& into = i < d ? count : sides;
    into = into * 10 + (formula[i] - '0');
  }
  // Both numbers are taken together or not at all. "0d6" parses, but leaves the fallback of one
  // die rather than reporting a roll of no dice.
  if (count > 0 && sides > 0) dice.count = count, dice.die_size = sides;
  return dice;
}

// "power_attack" -> "Power Attack".
std::string title_case(std::string_view id) {
  std::string out(id);
  bool start = true;
  for (char& ch : out) {
    // The underscore becomes a space before the space test, so either character starts a new word.
    // Letters after the first of a word keep the case they had.
    if (ch == '_') ch = ' ';
    if (ch == ' ') {
      start = true;
    } else if (start) {
      ch = char(std::toupper(static_cast<unsigned char>(ch)));
      start = false;
    }
  }
  return out;
}

// Only the first character changes, and an empty word stays empty. The cast to unsigned char is
// needed because toupper is undefined for negative char values.
std::string capitalized(std::string_view word) {
  std::string out(word);
  if (!out.empty()) out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// A die or amount from the options: the first key holding a number.
int64_t roll_option(const Dictionary& options, const char* key, const char* fallback, int64_t def) {
  // The fallback key may be null, for rolls known by one name only. A value that is present but
  // not a number counts as absent, so the search goes on to the fallback and then to the default.
  for (const char* k : {key, fallback}) {
    if (!k) continue;
    const Variant* v = options.find(k);
    if (v && v->is_number()) return rules::whole_number(*v, def);
  }
  return def;
}

// The refusal helpers build on one another: this one fills the action and the reason, refusal_by
// adds the actor, refusal_between adds the target. None of them sets spent, so a caller can tell a
// refused action from a paid one.
ActionResult refusal(std::string_view action_id, std::string error) {
  ActionResult r;
  r.action_id = std::string(action_id);
  r.error = std::move(error);
  return r;
}

// For refusals in which the actor is known but no target matters, such as movement.
ActionResult refusal_by(std::string_view action_id, const char* error, std::string_view actor_id) {
  ActionResult r = refusal(action_id, error);
  r.actor_id = std::string(actor_id);
  return r;
}

// For refusals that concern a pair. Callers add the range data themselves when distance was the
// reason.
ActionResult refusal_between(std::string_view action_id, const char* error,
                             std::string_view actor_id, std::string_view target_id) {
  ActionResult r = refusal_by(action_id, error, actor_id);
  r.target_id = std::string(target_id);
  return r;
}

// Counterpart of the refusals, and the one helper here that sets spent. Call it only after
// spend_action has succeeded; the action then fills in its own rolls and effects.
ActionResult paid(std::string_view action_id, std::string_view actor_id) {
  ActionResult r;
  r.action_id = std::string(action_id);
  r.spent = true;
  r.actor_id = std::string(actor_id);
  return r;
}

// A null profile counts as not living, so the hit points are read only when there is a profile to
// read.
bool living(const std::shared_ptr<PF2eCreatureProfile>& profile) {
  return profile && profile->current_hp > 0;
}

using Definition = CombatEncounterState::PreviewDefinition;

// Supplies the three targeted actions when the actor's record defines no preview. Any other id,
// stride and step included, returns without found being set, and callers test that flag before
// using the rest. A new built-in needs a dc_label as well, because action_preview_definition
// dereferences it.
Definition built_in_definition(std::string_view action_id, const std::string& primary_attack) {
  Definition d;
  d.action_id = std::string(action_id);
  d.critical_label = "Crit";
  if (action_id == CombatEncounterState::ACTION_STRIKE) {
    d.found = true;
    d.title = "Strike";
    d.modifier_source = "strike";
    d.attack_name = primary_attack;
    d.dc_source = "armor_class";
    d.dc_label = "AC";
    d.success_label = "Hit";
    // The attack trait makes the preview count earlier attacks of the actor. Demoralize leaves it
    // unset and is previewed as attack number 1.
    d.attack_trait = true;
  } else if (action_id == CombatEncounterState::ACTION_DEMORALIZE) {
    d.found = true;
    d.title = "Demoralize";
    d.modifier_source = "skill";
    d.skill = "intimidation";
    d.dc_source = "save_dc";
    d.save = "will";
    d.dc_label = "Will DC";
    d.max_range_feet = 30;
  } else if (action_id == CombatEncounterState::ACTION_TRIP) {
    d.found = true;
    d.title = "Trip";
    d.modifier_source = "skill";
    d.skill = "athletics";
    d.dc_source = "save_dc";
    d.save = "reflex";
    d.dc_label = "Reflex DC";
    d.attack_trait = true;
    d.agile = true;
    d.reach_feet = 5;
  }
  return d;
}

}  // namespace

// --- definitions -------------------------------------------------------------

CombatEncounterState::PreviewDefinition CombatEncounterState::PreviewDefinition::from_record(
    std::string_view action_id, const Dictionary& record) {
  // A record entry counts as found whatever it holds. An unsupported modifier or DC source is not
  // rejected here but later by preview_action, which names the reason.
  PreviewDefinition d;
  d.found = true;
  d.action_id = std::string(action_id);
  d.title = record.has("title") ? rules::text(record.get("title")) : title_case(action_id);
  d.modifier_source = rules::text(record.get("modifier_source"));
  d.attack_name = rules::text(record.get("attack_name"));
  d.skill = rules::text(record.get("skill"));
  d.modifier = rules::whole_number(record, "modifier", 0);
  d.dc_source = rules::text(record.get("dc_source"));
  d.save = rules::text(record.get("save"));
  // "target_dc" wins over "dc" when both are present. The number is used only when dc_source is
  // "static".
  const Variant* dc = record.find("target_dc");
  if (!dc) dc = record.find("dc");
  d.static_dc = dc ? rules::whole_number(*dc, 0) : 0;
  // The label stays unset when the record has none, which lets preview_action pick one that fits
  // the DC source, such as "Reflex DC".
  if (record.has("dc_label")) d.dc_label = rules::text(record.get("dc_label"));
  if (record.has("success_label")) d.success_label = rules::text(record.get("success_label"));
  if (record.has("critical_label")) d.critical_label = rules::text(record.get("critical_label"));
  d.attack_trait = rules::flag(record, "attack_trait", false);
  d.agile = rules::flag(record, "agile", false);
  // The first key present decides, even if its value is poor: a "reach_feet" of 0 is raised to 5
  // and "reach" is not looked at. With neither key the reach stays unset, which is different from
  // a reach of 5.
  for (const char* key : {"reach_feet", "reach"}) {
    if (const Variant* v = record.find(key)) {
      d.reach_feet = std::max<int64_t>(5, rules::whole_number(*v, 5));
      break;
    }
  }
  // Same search as for reach, but with a floor of 0: a range of -10 becomes 0, while a missing
  // range stays unset.
  for (const char* key : {"max_range_feet", "range_feet"}) {
    if (const Variant* v = record.find(key)) {
      d.max_range_feet = std::max<int64_t>(0, rules::whole_number(*v, 0));
      break;
    }
  }
  return d;
}

// The actor's own "action_previews" entry replaces the built-in definition whole; no fields are
// merged from it. An entry that is not a dictionary is passed over and the built-in applies. An
// unknown actor still gets a built-in, with an empty attack name for Strike.
CombatEncounterState::PreviewDefinition CombatEncounterState::preview_definition(
    std::string_view actor_id, std::string_view action_id) const {
  const Combatant* actor = find(actor_id);
  if (actor) {
    const Variant* own = actor->record.find("action_previews");
    const Dictionary* previews = own ? own->dict_ptr() : nullptr;
    const Variant* entry = previews ? previews->find(std::string(action_id)) : nullptr;
    if (entry && entry->dict_ptr())
      return PreviewDefinition::from_record(action_id, *entry->dict_ptr());
  }
  return built_in_definition(action_id, actor ? actor->primary_attack : std::string());
}

// Dictionary form of the lookup in preview_definition, with the same precedence. A record entry is
// returned with its own keys, plus the action id and a title if it had none, so values such as a
// reach of 0 appear here unclamped. An unknown action gives an empty dictionary.
Dictionary CombatEncounterState::action_preview_definition(std::string_view actor_id,
                                                           std::string_view action_id) const {
  const Combatant* actor = find(actor_id);
  if (actor) {
    const Variant* own = actor->record.find("action_previews");
    const Dictionary* previews = own ? own->dict_ptr() : nullptr;
    const Variant* entry = previews ? previews->find(std::string(action_id)) : nullptr;
    if (entry && entry->dict_ptr()) {
      Dictionary d = *entry->dict_ptr();
      d.set("action_id", std::string(action_id));
      if (!d.has("title")) d.set("title", title_case(action_id));
      return d;
    }
  }
  const Definition b = built_in_definition(action_id, actor ? actor->primary_attack : "");
  if (!b.found) return Dictionary();
  // The keys written from here on are the ones from_record reads, so a built-in returned here can
  // serve as a record entry. Optional values are written only when set, since from_record treats a
  // present key as a choice.
  Dictionary d{
      {"action_id", b.action_id}, {"title", b.title}, {"modifier_source", b.modifier_source}};
  if (b.modifier_source == "strike") d.set("attack_name", b.attack_name);
  if (!b.skill.empty()) d.set("skill", b.skill);
  d.set("dc_source", b.dc_source);
  if (!b.save.empty()) d.set("save", b.save);
  d.set("dc_label", *b.dc_label);
  d.set("success_label", b.success_label);
  d.set("critical_label", b.critical_label);
  if (b.attack_trait) d.set("attack_trait", true);
  if (b.agile) d.set("agile", true);
  if (b.reach_feet) d.set("reach_feet", *b.reach_feet);
  if (b.max_range_feet) d.set("max_range_feet", *b.max_range_feet);
  return d;
}

// --- previews ------------------------------------------------------------------

CombatEncounterState::D20Chances CombatEncounterState::d20_success_chances(int64_t modifier,
                                                                           int64_t dc) {
  D20Chances c;
  // Faces run upward, so the first one that succeeds is the lowest roll needed. By the Pathfinder
  // 2e rules, modifier 7 against DC 17 succeeds on 10 to 20: minimum 10 and count 11. Face 20
  // totals 27, ten over the DC, so the critical minimum is 20 and its count 1.
  for (int64_t face = 1; face <= 20; ++face) {
    const int degree = CE::degree_from_roll(face, modifier, dc);
    if (degree >= CE::SUCCESS) {
      // Criticals are counted here too, so success_count is the chance of at least a success. If
      // no face succeeds, the minimum is never assigned and keeps its default.
      if (c.success_count++ == 0) c.minimum_success_roll = face;
    }
    if (degree == CE::CRITICAL_SUCCESS) {
      if (c.critical_count++ == 0) c.minimum_critical_roll = face;
    }
  }
  return c;
}

// Works out the odds without paying for or changing anything. The tests go from missing to
// defeated combatants, then definition, then range, and the first failure gives the reason.
// Modifier and DC are resolved afterwards, since both read the two profiles.
ActionPreview CombatEncounterState::preview_action(std::string_view actor_id,
                                                   std::string_view action_id,
                                                   std::string_view target_id) const {
  ActionPreview p;
  p.action_id = std::string(action_id);
  p.actor_id = std::string(actor_id);
  p.target_id = std::string(target_id);
  // Builds a new preview holding just the ids and the reason, so a caller never sees half-filled
  // numbers beside a refusal.
  auto unavailable = [&](const char* reason) {
    ActionPreview u;
    u.action_id = p.action_id;
    u.actor_id = p.actor_id;
    u.target_id = p.target_id;
    u.reason = reason;
    return u;
  };
  const Combatant* actor = find(actor_id);
  const Combatant* target = find(target_id);
  if (!actor || !target || !actor->profile || !target->profile)
    return unavailable("missing_combatant");
  if (!living(actor->profile)) return unavailable("actor_defeated");
  if (!living(target->profile)) return unavailable("target_defeated");
  const PreviewDefinition def = preview_definition(actor_id, action_id);
  if (!def.found) return unavailable("missing_preview_definition");
  const RangeData range = target_range(*actor, *target, action_id, def);
  if (!range.in_range) {
    ActionPreview u = unavailable("out_of_range");
    // The measured range is kept on this refusal so that the caller can still show the distance.
    u.range = range;
    return u;
  }

  // The number of the attack about to be made: after two attacks it is 3. The count itself is
  // raised only when an action is performed.
  const int64_t attack_number = def.attack_trait ? actor->attack_count + 1 : 1;
  int64_t modifier = 0;
  if (def.modifier_source == "strike") {
    // A definition may name its own attack; an empty name falls back to the actor's primary
    // attack.
    const std::string& attack = def.attack_name.empty() ? actor->primary_attack : def.attack_name;
    if (attack.empty()) return unavailable("missing_attack_name");
    // The attack number goes into the profile's calculation, so no penalty is added here. The
    // skill branch has to add its own.
    modifier = actor->profile->strike_modifier(attack, attack_number);
  } else if (def.modifier_source == "skill") {
    if (def.skill.empty()) return unavailable("missing_skill");
    modifier = actor->profile->skill_modifier(def.skill);
    if (def.attack_trait)
      modifier += PF2eAttackMath::multiple_attack_penalty(attack_number, def.agile);
  } else if (def.modifier_source == "static") {
    // A static modifier is used as given. The multiple attack penalty is not applied, even when
    // the definition has the attack trait.
    modifier = def.modifier;
  } else {
    return unavailable("unsupported_modifier_source");
  }

  int64_t dc = 0;
  std::string source_label;
  if (def.dc_source == "armor_class") {
    dc = target->profile->armor_class();
    source_label = "AC";
  } else if (def.dc_source == "save_dc") {
    if (def.save.empty()) return unavailable("missing_save");
    // A save DC is 10 plus the target's save modifier, so a Reflex modifier of 4 gives DC 14. The
    // perform methods use the same sum, and the two must stay alike for the preview to match the
    // action.
    dc = 10 + target->profile->save_modifier(def.save);
    source_label = capitalized(def.save) + " DC";
  } else if (def.dc_source == "static") {
    dc = def.static_dc;
    source_label = "DC";
  } else {
    return unavailable("unsupported_dc_source");
  }

  const D20Chances chances = d20_success_chances(modifier, dc);
  p.available = true;
  p.actor_name = actor->profile->name;
  p.target_name = target->profile->name;
  p.title = def.title;
  p.modifier = modifier;
  p.target_dc = dc;
  // A label from the definition wins; otherwise the one derived from the DC source is shown.
  p.dc_label = def.dc_label ? *def.dc_label : source_label;
  p.success_label = def.success_label;
  p.critical_label = def.critical_label;
  p.minimum_success_roll = chances.minimum_success_roll;
  p.minimum_critical_roll = chances.minimum_critical_roll;
  p.success_count = chances.success_count;
  p.critical_count = chances.critical_count;
  p.attack_trait = def.attack_trait;
  p.attack_number = attack_number;
  p.range = range;
  return p;
}

// --- actions -------------------------------------------------------------------

ActionResult CombatEncounterState::perform(std::string_view actor_id, std::string_view action_id,
                                           std::string_view target_id, const Dictionary& options) {
  // Entry point for every action here. The id is checked first, so an unsupported action gives
  // that reason even if the combatants are missing too. The private perform methods dereference
  // both profiles without testing them and rely on the checks made here.
  const bool movement = action_id == ACTION_STRIDE || action_id == ACTION_STEP;
  const bool targeted =
      action_id == ACTION_STRIKE || action_id == ACTION_DEMORALIZE || action_id == ACTION_TRIP;
  if (!movement && !targeted) return refusal(action_id, "unsupported_action");
  Combatant* actor = find(actor_id);
  // Movement branches off before the target is looked up, so target_id is ignored and may name
  // nobody.
  if (movement) {
    if (!actor || !actor->profile) return refusal(action_id, "missing_combatant");
    if (!living(actor->profile)) return refusal_by(action_id, "actor_defeated", actor->id);
    return perform_movement(*actor, action_id, options);
  }
  Combatant* target = find(target_id);
  if (!actor || !target || !actor->profile || !target->profile)
    return refusal(action_id, "missing_combatant");
  if (!living(actor->profile))
    return refusal_between(action_id, "actor_defeated", actor_id, target_id);
  if (!living(target->profile))
    return refusal_between(action_id, "target_defeated", actor_id, target_id);
  if (action_id == ACTION_STRIKE) return perform_strike(*actor, *target, options);
  if (action_id == ACTION_DEMORALIZE) return perform_demoralize(*actor, *target, options);
  return perform_trip(*actor, *target, options);
}

ActionResult CombatEncounterState::perform_movement(Combatant& actor, std::string_view action_id,
                                                    const Dictionary& options) {
  Dictionary rule;
  const int64_t limit = movement_limit(actor, action_id, &rule);
  // A negative limit means the actor may not make this move at all, and the rule dictionary then
  // carries the reason. On success the same dictionary supplies the traits and the reaction flag
  // of the result.
  if (limit < 0) {
    ActionResult r = refusal(action_id, rule.get_string("reason", "unsupported_movement_action"));
    r.actor_id = actor.id;
    return r;
  }
  const Vector2i from = actor.tile;
  const Variant* given = options.find(combat_keys::DESTINATION_TILE);
  // A missing destination becomes MISSING_TILE and goes through the same grid test as a given one.
  const Vector2i to = given ? tile_from_variant(*given) : MISSING_TILE;
  auto refused = [&](const char* error) {
    ActionResult r = refusal_by(action_id, error, actor.id);
    r.from_tile = from;
    r.to_tile = to;
    return r;
  };
  if (!is_tile_on_grid(from) || !is_tile_on_grid(to)) return refused("invalid_destination");
  if (from == to) return refused("same_tile");
  const Reach reach = search(actor, limit);
  int32_t cost = -1;
  // The search covers a window of the grid, so the destination must lie inside it before the index
  // is formed. Costs are stored row by row: with origin (2, 1) and width 5, tile (4, 3) is at 2 *
  // 5 + 2 = 12. A tile outside the window keeps -1 and counts as unreachable, like a cell with a
  // negative cost.
  if (to.x >= reach.origin.x && to.y >= reach.origin.y && to.x < reach.origin.x + reach.width &&
      to.y < reach.origin.y + reach.height)
    cost = reach.cost[size_t(to.y - reach.origin.y) * size_t(reach.width) +
                      size_t(to.x - reach.origin.x)];
  if (cost < 0) {
    ActionResult r = refused("destination_unreachable");
    r.max_distance_feet = limit;
    return r;
  }
  // Paid last of all the tests, so a bad or unreachable destination costs nothing. The actor's
  // tile has not changed yet if this fails.
  if (!spend_action(actor, {"move", std::string(action_id)}))
    return refusal_by(action_id, "not_enough_actions", actor.id);
  // The tile is held twice, in the field and in the record. Both must change together or readers
  // of the record would see the old position.
  actor.tile = to;
  actor.record.set("tactical_tile", to);
  ActionResult r = paid(action_id, actor.id);
  r.from_tile = from;
  r.to_tile = to;
  r.distance_feet = int64_t(cost);
  r.max_distance_feet = limit;
  r.traits = rule.get_array("traits");
  r.triggers_movement_reactions = rule.get_bool("triggers_movement_reactions");
  return r;
}

ActionResult CombatEncounterState::perform_strike(Combatant& actor, Combatant& target,
                                                  const Dictionary& options) {
  // Range is tested before the action is paid, so a target out of reach costs nothing.
  const RangeData range = strike_range(actor, target);
  if (!range.in_range) {
    ActionResult r = refusal_between(ACTION_STRIKE, "out_of_range", actor.id, target.id);
    r.range = range;
    return r;
  }
  if (!spend_action(actor, {"attack"})) return refusal(ACTION_STRIKE, "not_enough_actions");

  const std::string& attack = actor.primary_attack;
  // Taken before the count is raised, so the first attack is number 1. The modifier below already
  // reflects this number.
  const int64_t attack_number = actor.attack_count + 1;
  // The dice are rolled by the caller. A missing attack roll is taken as 0 and a missing damage
  // roll as -1, which keeps it distinct from a given 0.
  const int64_t attack_roll = roll_option(options, combat_keys::ATTACK_ROLL, nullptr, 0);
  const int64_t damage_roll = roll_option(options, combat_keys::DAMAGE_ROLL, nullptr, -1);
  const int64_t target_ac = target.profile->armor_class();
  const int64_t modifier = actor.profile->strike_modifier(attack, attack_number);
  const CheckRecord check = CE::resolve_check(attack_roll, modifier, target_ac);
  const bool hit = check.degree >= CE::SUCCESS;
  const bool critical = check.degree == CE::CRITICAL_SUCCESS;
  const Dictionary dice = actor.profile->strike_damage_dice(attack);

  Dictionary damage_result;
  int64_t total_damage = 0;

  // The damage is worked out against the target's defenses and then applied, so the total reported
  // is the resolved one and not the raw roll. On a miss the total stays 0 and the damage
  // dictionary empty.
  if (hit) {
    const DamageResolution damage = actor.profile->strike_damage_result(
        attack, critical, target.profile->defenses, damage_roll);
    target.profile->apply_damage(damage);
    total_damage = damage.total;
    damage_result = damage.to_dictionary();
  }
  // Raised on a miss as well as a hit, since each attempt counts toward the penalty on the next
  // one.
  actor.attack_count = attack_number;

  ActionResult r = paid(ACTION_STRIKE, actor.id);
  r.target_id = target.id;
  r.attack_name = attack;
  r.attack_number = attack_number;
  r.attack_roll = attack_roll;
  r.damage_roll = damage_roll;
  r.modifier = modifier;
  r.target_ac = target_ac;
  r.check = check;
  r.degree = int64_t(check.degree);
  r.hit = hit;
  r.critical = critical;
  r.total_damage = total_damage;
  r.damage_result = damage_result;
  // The dice describe the attack, not the outcome, so they are reported on a miss too. They stay
  // unset when the profile has none for this attack.
  if (!dice.is_empty()) {
    r.damage_dice = ActionResult::DamageDice{dice.get_int("count", 1), dice.get_int("die_size", 0),
                                             dice.get_string("damage_type", "")};
  }
  r.range = range;
  return r;
}

ActionResult CombatEncounterState::perform_demoralize(Combatant& actor, Combatant& target,
                                                      const Dictionary& options) {
  // The definition is used here for range only. A record entry can change how far Demoralize
  // carries, but skill and DC below are fixed to Intimidation against Will.
  const RangeData range = target_range(actor, target, ACTION_DEMORALIZE,
                                       preview_definition(actor.id, ACTION_DEMORALIZE));
  if (!range.in_range) {
    ActionResult r = refusal_between(ACTION_DEMORALIZE, "out_of_range", actor.id, target.id);
    r.range = range;
    return r;
  }
  if (!spend_action(actor, {"auditory", "concentrate", "emotion", "fear", "mental"}))
    return refusal(ACTION_DEMORALIZE, "not_enough_actions");

  // Either key may carry the die, with the skill roll preferred. The attack count is neither read
  // nor raised here, so Demoralize does not worsen later attacks.
  const int64_t skill_roll =
      roll_option(options, combat_keys::SKILL_ROLL, combat_keys::DIE_ROLL, 0);
  const int64_t modifier = actor.profile->skill_modifier("intimidation");
  const int64_t dc = 10 + target.profile->save_modifier("will");
  const Dictionary resolution =
      PF2eSocialCombatActions::resolve_demoralize(modifier, dc, skill_roll, options);
  const Dictionary effects = resolution.get_dict("effects");
  // The resolver decides whether the target is frightened; without that effect no condition is
  // added. A value that cannot be read as a number counts as 1.
  if (const Variant* frightened = effects.find("frightened"))
    target.profile->add_condition("frightened", rules::whole_number(*frightened, 1));

  ActionResult r = paid(ACTION_DEMORALIZE, actor.id);
  r.target_id = target.id;
  r.skill_roll = skill_roll;
  r.modifier = modifier;
  r.target_dc = dc;
  // An unrolled resolution is reported as a plain failure, whatever degree it holds.
  r.degree = resolution.get_bool("rolled") ? resolution.get_int("degree", CE::FAILURE)
                                           : int64_t(CE::FAILURE);
  r.effects = effects;
  r.resolution = resolution;
  r.range = range;
  return r;
}

ActionResult CombatEncounterState::perform_trip(Combatant& actor, Combatant& target,
                                                const Dictionary& options) {
  // As with Demoralize, the definition only sets the reach. The skill and the save are fixed
  // below.
  const RangeData range =
      target_range(actor, target, ACTION_TRIP, preview_definition(actor.id, ACTION_TRIP));
  if (!range.in_range) {
    ActionResult r = refusal_between(ACTION_TRIP, "out_of_range", actor.id, target.id);
    r.range = range;
    return r;
  }
  if (!spend_action(actor, {"attack"})) return refusal(ACTION_TRIP, "not_enough_actions");

  const int64_t attack_number = actor.attack_count + 1;
  const int64_t skill_roll =
      roll_option(options, combat_keys::SKILL_ROLL, combat_keys::DIE_ROLL, 0);
  const int64_t modifier = actor.profile->skill_modifier("athletics");
  const int64_t dc = 10 + target.profile->save_modifier("reflex");
  // The maneuver adds the agile multiple attack penalty itself.
  const Dictionary resolution = PF2eAthleticsActions::resolve(
      PF2eAthleticsActions::TRIP, modifier, dc, skill_roll, {{"attack_number", attack_number}});
  const Dictionary effects = resolution.get_dict("effects");
  // The two effects are tested separately, because a Trip can put either side prone depending on
  // its degree.
  if (effects.get_bool("target_prone")) target.profile->add_condition("prone");
  if (effects.get_bool("actor_prone")) actor.profile->add_condition("prone");
  // A critical Trip's bludgeoning die is carried on the result as a
  // Strike's damage is, so the dice and the floating damage show what the
  // target lost.
  std::optional<int64_t> damage_roll;
  if (effects.has("bludgeoning_damage_dice")) {
    // Damage is dealt only when the caller supplies a number. A negative roll is raised to 0, and
    // the amount is applied as a total, without the defenses that a Strike's damage goes through.
    if (const Variant* roll = options.find("damage_roll"); roll && roll->is_number()) {
      damage_roll = std::max<int64_t>(0, rules::whole_number(*roll, 0));
      target.profile->apply_damage_total(*damage_roll);
    }
  }
  // Shared with Strike and raised whatever the degree: a Strike after one Trip is attack number 2.
  actor.attack_count = attack_number;

  ActionResult r = paid(ACTION_TRIP, actor.id);
  // Unlike Strike, the dice are reported only if damage was applied, so an ordinary Trip shows
  // none.
  if (damage_roll) {
    r.damage_roll = damage_roll;
    r.total_damage = damage_roll;
    r.damage_dice = trip_damage_dice(effects.get_string("bludgeoning_damage_dice"));
  }
  r.target_id = target.id;
  r.attack_number = attack_number;
  r.skill_roll = skill_roll;
  // This is the bare Athletics modifier, before the penalty the resolver adds. The preview's
  // modifier includes the penalty, so the two differ from the second attack on.
  r.modifier = modifier;
  r.target_dc = dc;
  r.degree = resolution.get_int("degree", CE::FAILURE);
  r.effects = effects;
  r.resolution = resolution;
  r.range = range;
  return r;
}

}  // namespace vellicor
