// The exploration activities a character keeps up while the party travels:
// each one's travel speed multiplier and fixed effects, Follow the Expert's
// bonus, how long a creature or a group can Hustle, and repeating a spell on
// the move. No checks are rolled here. Stateless.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eExplorationActivities {
 public:
  static constexpr const char* STEADY_PROGRESS = "steady_progress";
  static constexpr const char* AVOID_NOTICE = "avoid_notice";
  static constexpr const char* DEFEND = "defend";
  static constexpr const char* DETECT_MAGIC = "detect_magic";
  static constexpr const char* FOLLOW_THE_EXPERT = "follow_the_expert";
  static constexpr const char* HUSTLE = "hustle";
  static constexpr const char* INVESTIGATE = "investigate";
  static constexpr const char* REPEAT_A_SPELL = "repeat_a_spell";
  static constexpr const char* SCOUT = "scout";
  static constexpr const char* SEARCH = "search";
  static constexpr std::array<const char*, 10> ACTIVITIES = {
      STEADY_PROGRESS, AVOID_NOTICE, DEFEND,         DETECT_MAGIC, FOLLOW_THE_EXPERT,
      HUSTLE,          INVESTIGATE,  REPEAT_A_SPELL, SCOUT,        SEARCH};

  // Lower-cased, trimmed, spaces to "_"; "steady_progress" for any other name.
  static std::string normalized_activity(std::string_view name);
  static double travel_speed_multiplier(std::string_view name);
  // {activity, speed_multiplier, the activity's own keys}; only
  // `initiative_bonus` (1, Scout) is read from the options.
  static engine::Dictionary activity_effects(std::string_view name,
                                             const engine::Dictionary& options = {});
  // Options `leader_willing` (true), `follower_untrained` (true).
  static engine::Dictionary follow_the_expert(std::string_view leader_proficiency,
                                              int64_t follower_level,
                                              const engine::Dictionary& options = {});
  static engine::Dictionary hustle_limits(int64_t constitution_modifier);
  // The group hustles as long as its weakest member.
  static engine::Dictionary group_hustle_limits(const engine::Array& constitution_modifiers = {});
  static engine::Dictionary repeat_spell(std::string_view spell_name, bool is_cantrip,
                                         int64_t cast_actions,
                                         bool needs_complex_decisions = false);
};

}  // namespace vellicor
