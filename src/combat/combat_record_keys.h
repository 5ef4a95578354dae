// The keys of the combat model's records (previews, action results) that
// more than one file reads or writes: one spelling, so a misspelled key is a
// compile error rather than a silent default.
#pragma once

namespace vellicor::combat_keys {

inline constexpr const char* ACTION_ID = "action_id";
inline constexpr const char* ACTOR_ID = "actor_id";
inline constexpr const char* TARGET_ID = "target_id";
inline constexpr const char* SPENT = "spent";
inline constexpr const char* ERROR = "error";
inline constexpr const char* PREVIEW_AVAILABLE = "preview_available";
inline constexpr const char* REASON = "reason";
inline constexpr const char* MODIFIER = "modifier";
inline constexpr const char* TARGET_DC = "target_dc";
inline constexpr const char* TARGET_AC = "target_ac";
inline constexpr const char* DEGREE = "degree";
inline constexpr const char* HIT = "hit";
inline constexpr const char* CRITICAL = "critical";
inline constexpr const char* ATTACK_ROLL = "attack_roll";
inline constexpr const char* DAMAGE_ROLL = "damage_roll";
inline constexpr const char* SKILL_ROLL = "skill_roll";
inline constexpr const char* DIE_ROLL = "die_roll";
inline constexpr const char* TOTAL_DAMAGE = "total_damage";
inline constexpr const char* DAMAGE_DIE_COUNT = "damage_die_count";
inline constexpr const char* DAMAGE_DIE_SIZE = "damage_die_size";
inline constexpr const char* DAMAGE_DIE_TYPE = "damage_die_type";
inline constexpr const char* RESOLUTION = "resolution";
inline constexpr const char* EFFECTS = "effects";
inline constexpr const char* DESTINATION_TILE = "destination_tile";

}  // namespace vellicor::combat_keys
