#include "combat/combat_action_result.h"

#include "combat/combat_record_keys.h"

namespace vellicor {

using engine::Dictionary;
namespace keys = combat_keys;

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

Dictionary ActionPreview::to_dictionary() const {
  Dictionary d{{keys::PREVIEW_AVAILABLE, available},
               {keys::ACTION_ID, action_id},
               {keys::ACTOR_ID, actor_id},
               {keys::TARGET_ID, target_id}};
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
  d.set("success_chance", success_chance());
  d.set("critical_chance", critical_chance());
  d.set("attack_trait", attack_trait);
  d.set("attack_number", attack_number);
  if (range) range->write_to(d);
  return d;
}

Dictionary ActionResult::to_dictionary() const {
  Dictionary d{{keys::ACTION_ID, action_id}, {keys::SPENT, spent}};
  if (error) d.set(keys::ERROR, *error);
  if (actor_id) d.set(keys::ACTOR_ID, *actor_id);
  if (target_id) d.set(keys::TARGET_ID, *target_id);

  if (from_tile) d.set("from_tile", *from_tile);
  if (to_tile) d.set("to_tile", *to_tile);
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
  if (damage_result) d.set("damage_result", *damage_result);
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

}  // namespace vellicor
