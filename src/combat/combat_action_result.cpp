/*
 * Converts ranges, action previews and action results to records and back. Writing puts keys down
 * in a fixed order and leaves out optional fields that are empty; reading goes through the typed
 * helpers, which turn a missing or mistyped key into nullopt, and then either keeps that or puts
 * in a default. Range data has no nested record of its own: its keys lie flat among those of the
 * preview or result, so both sides must agree on who owns a shared key such as "distance_feet".
 */
#include "combat/combat_action_result.h"

#include <algorithm>

#include "combat/combat_record_keys.h"

namespace vellicor {

using engine::Dictionary;
using engine::Variant;
namespace keys = combat_keys;

namespace {

// Typed reads of one key: absent, or of the wrong kind, reads as nullopt.
std::optional<int64_t> int_at(const Dictionary& d, const char* key) {
  const Variant* v = d.find(key);
  if (v && v->is_int()) return v->as_int();
  return std::nullopt;
}

// Nothing is converted: an int 1 does not read as true but as nullopt.
std::optional<bool> bool_at(const Dictionary& d, const char* key) {
  const Variant* v = d.find(key);
  if (v && v->is_bool()) return v->as_bool();
  return std::nullopt;
}

std::optional<std::string> text_at(const Dictionary& d, const char* key) {
  const Variant* v = d.find(key);
  if (v && v->is_string()) return v->as_string();
  return std::nullopt;
}

std::optional<Dictionary> record_at(const Dictionary& d, const char* key) {
  const Variant* v = d.find(key);
  if (v && v->is_dictionary()) return v->as_dict();
  return std::nullopt;
}

}  // namespace

// Adds to the caller's record instead of making a new one. "in_range" is written every time,
// because read_from() takes its presence as the sign that a range exists.
void CombatRangeData::write_to(Dictionary& record) const {
  record.set("in_range", in_range);
  record.set("range_checked", range_checked);
  if (distance_feet) record.set("distance_feet", *distance_feet);
  if (!attack_type.empty()) record.set("attack_type", attack_type);
  if (reach_feet) record.set("reach_feet", *reach_feet);
  if (range_increment_feet) record.set("range_increment_feet", *range_increment_feet);
  if (max_range_feet) record.set("max_range_feet", *max_range_feet);
  if (range_type) record.set("range_type", range_type);
}

std::optional<CombatRangeData> CombatRangeData::read_from(const Dictionary& record) {
  const std::optional<bool> in = bool_at(record, "in_range");
  // Without a bool "in_range" there is no range at all, even if reach or distance keys are
  // present.
  if (!in) return std::nullopt;
  CombatRangeData r;
  r.in_range = *in;
  r.range_checked = bool_at(record, "range_checked").value_or(false);
  r.distance_feet = int_at(record, "distance_feet");
  r.attack_type = text_at(record, "attack_type").value_or("");
  r.reach_feet = int_at(record, "reach_feet");
  r.range_increment_feet = int_at(record, "range_increment_feet");
  r.max_range_feet = int_at(record, "max_range_feet");
  // Only the two names the model writes: the field points at static text.
  const std::string type = text_at(record, "range_type").value_or("");
  // The literals are assigned because the text of the local string is gone after the return. Any
  // other name leaves range_type null, and write_to() then omits the key.
  if (type == "reach") r.range_type = "reach";
  if (type == "range") r.range_type = "range";
  return r;
}

Dictionary ActionPreview::to_dictionary() const {
  Dictionary d{{keys::PREVIEW_AVAILABLE, available},
               {keys::ACTION_ID, action_id},
               {keys::ACTOR_ID, actor_id},
               {keys::TARGET_ID, target_id}};
  // A refused preview stops at a short record: the ids, the reason and, if set, the range. The
  // roll fields are left out rather than written as zeros.
  if (!available) {
    d.set(keys::REASON, reason);
    if (range) range->write_to(d);
    return d;
  }
  d.set("actor_name", actor_name);
  d.set("target_name", target_name);
  d.set("title", title);
  d.set(keys::MODIFIER, modifier);
  d.set(keys::TARGET_DC, target_dc);
  d.set("dc_label", dc_label);
  d.set("success_label", success_label);
  d.set("critical_label", critical_label);
  d.set("minimum_success_roll", minimum_success_roll);
  d.set("minimum_critical_roll", minimum_critical_roll);
  d.set("success_count", success_count);
  d.set("critical_count", critical_count);
  // The chances are derived from the counts, so 11 succeeding faces are written as 55. On reading,
  // the counts take precedence and the chances serve only when a count is missing.
  d.set("success_chance", success_chance());
  d.set("critical_chance", critical_chance());
  d.set("attack_trait", attack_trait);
  d.set("attack_number", attack_number);
  if (range) range->write_to(d);
  return d;
}

ActionPreview ActionPreview::from_dictionary(const Dictionary& record) {
  ActionPreview p;
  p.available = bool_at(record, keys::PREVIEW_AVAILABLE).value_or(false);
  p.action_id = text_at(record, keys::ACTION_ID).value_or("");
  p.actor_id = text_at(record, keys::ACTOR_ID).value_or("");
  p.target_id = text_at(record, keys::TARGET_ID).value_or("");
  p.reason = text_at(record, keys::REASON).value_or("");
  p.actor_name = text_at(record, "actor_name").value_or("");
  p.target_name = text_at(record, "target_name").value_or("");
  p.title = text_at(record, "title").value_or("");
  p.modifier = int_at(record, keys::MODIFIER).value_or(0);
  p.target_dc = int_at(record, keys::TARGET_DC).value_or(0);
  // The label defaults also apply to a refused preview, whose record has no labels: written and
  // read back, its empty dc_label becomes "DC".
  p.dc_label = text_at(record, "dc_label").value_or("DC");
  p.success_label = text_at(record, "success_label").value_or("Success");
  p.critical_label = text_at(record, "critical_label").value_or("Crit");
  p.minimum_success_roll = int_at(record, "minimum_success_roll").value_or(0);
  p.minimum_critical_roll = int_at(record, "minimum_critical_roll").value_or(0);
  // The counts are of the twenty d20 faces; a record past them (hand-made or
  // damaged) would make the chances overflow, so they are held to the faces.
  const auto faces = [&](const char* count_key, const char* chance_key) {
    // Without a count, a chance of 55 gives 11 faces, and 57 also gives 11 because the division
    // drops the rest. A count that is present wins over the chance, and 25 is held to 20 and -3 to
    // 0.
    const int64_t count =
        int_at(record, count_key).value_or(int_at(record, chance_key).value_or(0) / 5);
    return std::clamp<int64_t>(count, 0, 20);
  };
  p.success_count = faces("success_count", "success_chance");
  p.critical_count = faces("critical_count", "critical_chance");
  p.attack_trait = bool_at(record, "attack_trait").value_or(false);
  p.attack_number = int_at(record, "attack_number").value_or(1);
  p.range = CombatRangeData::read_from(record);
  return p;
}

Dictionary ActionResult::to_dictionary() const {
  // The action id and the spent flag are written every time. For the rest, presence is what
  // counts, not the value: a hit of false is written, while a hit that was never set leaves no
  // key.
  Dictionary d{{keys::ACTION_ID, action_id}, {keys::SPENT, spent}};
  if (error) d.set(keys::ERROR, *error);
  if (actor_id) d.set(keys::ACTOR_ID, *actor_id);
  if (target_id) d.set(keys::TARGET_ID, *target_id);

  if (from_tile) d.set("from_tile", *from_tile);
  if (to_tile) d.set("to_tile", *to_tile);
  // This is the distance of a move. The range written at the end uses the same key, so if both
  // hold a distance, the range's value is the one that stays.
  if (distance_feet) d.set("distance_feet", *distance_feet);
  if (max_distance_feet) d.set("max_distance_feet", *max_distance_feet);
  if (traits) d.set("traits", *traits);
  if (triggers_movement_reactions)
    d.set("triggers_movement_reactions", *triggers_movement_reactions);

  if (attack_name) d.set("attack_name", *attack_name);
  if (attack_number) d.set("attack_number", *attack_number);
  if (attack_roll) d.set(keys::ATTACK_ROLL, *attack_roll);
  if (damage_roll) d.set(keys::DAMAGE_ROLL, *damage_roll);
  if (skill_roll) d.set(keys::SKILL_ROLL, *skill_roll);
  if (modifier) d.set(keys::MODIFIER, *modifier);
  if (target_ac) d.set(keys::TARGET_AC, *target_ac);
  if (target_dc) d.set(keys::TARGET_DC, *target_dc);
  if (check) d.set("check", check->to_dictionary());
  if (degree) d.set(keys::DEGREE, *degree);
  if (hit) d.set(keys::HIT, *hit);
  if (critical) d.set(keys::CRITICAL, *critical);
  if (total_damage) d.set(keys::TOTAL_DAMAGE, *total_damage);
  // An empty damage record that is set, as on a miss, is still written; only an unset one is left
  // out.
  if (damage_result) d.set("damage_result", *damage_result);
  // One DamageDice spreads over four flat keys. The formula is built from the other values, so 2
  // dice of size 6 give "2d6", and from_dictionary() rebuilds the dice without reading it.
  if (damage_dice) {
    d.set(keys::DAMAGE_DIE_COUNT, damage_dice->count);
    d.set(keys::DAMAGE_DIE_SIZE, damage_dice->die_size);
    d.set(keys::DAMAGE_DIE_TYPE, damage_dice->damage_type);
    d.set("damage_dice_formula",
          std::to_string(damage_dice->count) + "d" + std::to_string(damage_dice->die_size));
  }
  if (effects) d.set(keys::EFFECTS, *effects);
  if (resolution) d.set(keys::RESOLUTION, *resolution);
  if (range) range->write_to(d);
  return d;
}

ActionResult ActionResult::from_dictionary(const Dictionary& d) {
  ActionResult r;
  // An empty record therefore reads as a refusal with no error text, since spent falls back to
  // false.
  r.action_id = text_at(d, keys::ACTION_ID).value_or("");
  r.spent = bool_at(d, keys::SPENT).value_or(false);
  r.error = text_at(d, keys::ERROR);
  r.actor_id = text_at(d, keys::ACTOR_ID);
  r.target_id = text_at(d, keys::TARGET_ID);

  // A tile must be stored as a VECTOR2I; a pair of ints in an array reads as absent.
  auto tile_at = [&](const char* key) -> std::optional<engine::Vector2i> {
    const Variant* v = d.find(key);
    if (v && v->type() == Variant::Type::VECTOR2I) return v->as_vector2i();
    return std::nullopt;
  };
  r.from_tile = tile_at("from_tile");
  r.to_tile = tile_at("to_tile");
  // The range has to be read before the distance. A record with "in_range" and a "distance_feet"
  // of 30 puts the 30 in the range and leaves the move's distance empty; without "in_range" the 30
  // goes to the move.
  r.range = CombatRangeData::read_from(d);
  if (!r.range) r.distance_feet = int_at(d, "distance_feet");
  r.max_distance_feet = int_at(d, "max_distance_feet");
  if (const Variant* v = d.find("traits"); v && v->is_array()) r.traits = v->as_array();
  r.triggers_movement_reactions = bool_at(d, "triggers_movement_reactions");

  r.attack_name = text_at(d, "attack_name");
  r.attack_number = int_at(d, "attack_number");
  r.attack_roll = int_at(d, keys::ATTACK_ROLL);
  r.damage_roll = int_at(d, keys::DAMAGE_ROLL);
  r.skill_roll = int_at(d, keys::SKILL_ROLL);
  r.modifier = int_at(d, keys::MODIFIER);
  r.target_ac = int_at(d, keys::TARGET_AC);
  r.target_dc = int_at(d, keys::TARGET_DC);
  // Any record under "check" gives a CheckRecord, with 0 for each number it lacks; a missing or
  // mistyped "check" leaves the field empty.
  if (const std::optional<Dictionary> check = record_at(d, "check")) {
    CheckRecord c;
    c.die_roll = int_at(*check, "die_roll").value_or(0);
    c.modifier = int_at(*check, "modifier").value_or(0);
    c.total = int_at(*check, "total").value_or(0);
    c.dc = int_at(*check, "dc").value_or(0);
    c.degree = int(int_at(*check, "degree").value_or(0));
    r.check = c;
  }
  // Read from the top level on its own: it is not filled from the degree inside "check", nor the
  // other way round.
  r.degree = int_at(d, keys::DEGREE);
  r.hit = bool_at(d, keys::HIT);
  r.critical = bool_at(d, keys::CRITICAL);
  r.total_damage = int_at(d, keys::TOTAL_DAMAGE);
  r.damage_result = record_at(d, "damage_result");
  const std::optional<int64_t> count = int_at(d, keys::DAMAGE_DIE_COUNT);
  const std::optional<int64_t> size = int_at(d, keys::DAMAGE_DIE_SIZE);
  // Either number is enough to make dice: a size of 8 alone gives one die of 8, and a count of 2
  // alone gives two dice of size 0. A damage type by itself gives none.
  if (count || size)
    r.damage_dice = DamageDice{count.value_or(1), size.value_or(0),
                               text_at(d, keys::DAMAGE_DIE_TYPE).value_or("")};
  r.effects = record_at(d, keys::EFFECTS);
  r.resolution = record_at(d, keys::RESOLUTION);
  return r;
}

}  // namespace vellicor
