// Eleven skill actions used outside encounters, in exploration and downtime,
// through one entry point: the name is normalised, the action's tools and
// item are checked, the check is made with the caller's skill modifier, DC
// and die roll, and the effects of the degree reached come back in the kit's
// rolled record. A name that is not one of the eleven is rolled all the same
// (action "" and no effects). Cover Tracks itself is answered by
// cover_tracks, without a roll.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eSkillExploration {
 public:
  static constexpr const char* COERCE = "coerce";
  static constexpr const char* COVER_TRACKS = "cover_tracks";
  static constexpr const char* DECIPHER_WRITING = "decipher_writing";
  static constexpr const char* GATHER_INFORMATION = "gather_information";
  static constexpr const char* IDENTIFY_ALCHEMY = "identify_alchemy";
  static constexpr const char* IDENTIFY_MAGIC = "identify_magic";
  static constexpr const char* IMPERSONATE = "impersonate";
  static constexpr const char* REPAIR = "repair";
  static constexpr const char* SENSE_DIRECTION = "sense_direction";
  static constexpr const char* SQUEEZE = "squeeze";
  static constexpr const char* TRACK = "track";
  static constexpr const char* ACTIONS[] = {
      COERCE,         COVER_TRACKS, DECIPHER_WRITING, GATHER_INFORMATION, IDENTIFY_ALCHEMY,
      IDENTIFY_MAGIC, IMPERSONATE,  REPAIR,           SENSE_DIRECTION,    SQUEEZE,
      TRACK};
  static constexpr int64_t MINUTES_PER_DAY = 1440;
  static constexpr int64_t NO_COMPASS_PENALTY = 2;
  static constexpr double COVER_TRACKS_SPEED_MULTIPLIER = 0.5;

  // Lower-cased, trimmed, spaces to "_"; "" when not one of the eleven.
  static std::string normalized_action(std::string_view action_name);
  // Options: `modifiers` ([]), `has_alchemists_toolkit` (true),
  // `item_destroyed` (false), `has_repair_toolkit` (true), `has_disguise_kit`
  // (true), `requires_convincing_disguise` (true), `has_compass` (true; -2
  // without), `proficiency_rank` ("trained"; sets the hit points Repair
  // restores). A missing tool or a destroyed item gives the kit's refusal
  // record with its reason.
  static engine::Dictionary resolve(std::string_view action_name, int64_t skill_modifier,
                                    int64_t dc, int64_t die_roll,
                                    const engine::Dictionary& options = {});
  // {action "cover_tracks", rolled false, tracking_dc (the higher DC),
  // speed_multiplier 0.5}.
  static engine::Dictionary cover_tracks(int64_t survival_dc, int64_t track_dc);
  // The action's effects at a degree; {} for an action without any.
  static engine::Dictionary effects_for(std::string_view action_id, int degree,
                                        int64_t repair_rank = 1);
};

}  // namespace vellicor
