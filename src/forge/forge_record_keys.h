// The keys of the forge model's records (strikes, previews, the finished
// blade) that more than one file reads or writes: one spelling, so a
// misspelled key is a compile error rather than a silent default.
#pragma once

namespace vellicor::forge_keys {

inline constexpr const char* ACCEPTED = "accepted";
inline constexpr const char* MESSAGE = "message";
inline constexpr const char* BROKEN = "broken";
inline constexpr const char* BROKE_NOW = "broke_now";
inline constexpr const char* CONSEQUENCES = "consequences";
inline constexpr const char* IMPACT_CLASS = "impact_class";
inline constexpr const char* IMPACT_MODE = "impact_mode";
inline constexpr const char* STATION = "station";
inline constexpr const char* POWER = "power";
inline constexpr const char* POLYGON = "polygon";
inline constexpr const char* PREVIEW_POLYGON = "preview_polygon";
inline constexpr const char* SECTIONS = "sections";
inline constexpr const char* FINAL_POLYGON = "final_polygon";
inline constexpr const char* TARGET_POLYGON = "target_polygon";
inline constexpr const char* STRUCTURAL_INTEGRITY = "structural_integrity";
inline constexpr const char* STRUCTURAL_INTEGRITY_AFTER = "structural_integrity_after";
inline constexpr const char* INTEGRITY_DAMAGE = "integrity_damage";
inline constexpr const char* HEAT_STATE = "heat_state";
inline constexpr const char* BLADE_ORIENTATION = "blade_orientation";
inline constexpr const char* WEAPON_CLASS = "weapon_class";

}  // namespace vellicor::forge_keys
