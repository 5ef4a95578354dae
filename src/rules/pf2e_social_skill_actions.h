// Swaying others outside combat: Make an Impression and Request along the
// attitude ladder, Lie against every listener, and Perform. Stateless; the
// caller supplies the modifiers, DCs and d20 results. Every option is
// optional and `modifiers` (typed modifiers) joins each rolled check.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eSocialSkillActions {
 public:
  static constexpr const char* HOSTILE = "hostile";
  static constexpr const char* UNFRIENDLY = "unfriendly";
  static constexpr const char* INDIFFERENT = "indifferent";
  static constexpr const char* FRIENDLY = "friendly";
  static constexpr const char* HELPFUL = "helpful";
  // Lowest first; a shift moves along this ladder and stops at its ends.
  static constexpr std::array<const char*, 5> ATTITUDE_ORDER = {HOSTILE, UNFRIENDLY, INDIFFERENT,
                                                                FRIENDLY, HELPFUL};
  static constexpr const char* MAKE_AN_IMPRESSION = "make_an_impression";
  static constexpr const char* REQUEST = "request";
  static constexpr const char* LIE = "lie";
  static constexpr const char* CURRENT_SOCIAL_INTERACTION = "current_social_interaction";
  static constexpr int64_t MAKE_AN_IMPRESSION_MINIMUM_DURATION_MINUTES = 1;
  static constexpr int64_t MAKE_AN_IMPRESSION_MAX_TARGETS = 5;
  static constexpr int64_t MAKE_AN_IMPRESSION_MULTI_TARGET_PENALTY = -2;
  static constexpr int64_t REQUEST_ACTION_COST = 1;
  static constexpr int64_t LIE_MINIMUM_DURATION_ROUNDS = 1;
  static constexpr int64_t FAILED_LIE_CIRCUMSTANCE_BONUS = 4;

  // Options `target_count` (1), `current_attitude` ("indifferent").
  static engine::Dictionary resolve_make_an_impression(int64_t diplomacy_modifier, int64_t will_dc,
                                                       int64_t die_roll,
                                                       const engine::Dictionary& options = {});
  // Options `current_attitude` ("indifferent"), `request_acceptable` (true).
  static engine::Dictionary resolve_request(int64_t diplomacy_modifier, int64_t dc,
                                            int64_t die_roll,
                                            const engine::Dictionary& options = {});
  // One Deception check against each listener. Options `targets` (records
  // {name, perception_dc or dc, circumstance_bonus_to_perception_dc or
  // circumstance_bonus}), else `perception_dc` with `target_name`
  // ("target_1"); `duration_rounds` (1).
  static engine::Dictionary resolve_lie(int64_t deception_modifier, int64_t die_roll,
                                        const engine::Dictionary& options = {});

  // Lower-cased, trimmed, spaces to "_"; "" off the ladder.
  static std::string normalized_attitude(std::string_view attitude);
  static bool can_request(std::string_view attitude);
  static std::string shift_attitude(std::string_view attitude, int64_t steps);
};

class PF2ePerformanceActions {
 public:
  static constexpr const char* PERFORM = "perform";
  static constexpr const char* ACT_OR_COMEDY = "act_or_comedy";
  static constexpr const char* DANCE = "dance";
  static constexpr const char* PLAY_INSTRUMENT = "play_instrument";
  static constexpr const char* ORATE_OR_SING = "orate_or_sing";
  static constexpr const char* AUDIENCE_COMMONERS = "commoners";
  static constexpr const char* AUDIENCE_ARTISANS = "artisans";
  static constexpr const char* AUDIENCE_MERCHANTS_OR_MINOR_NOBLES = "merchants_or_minor_nobles";
  static constexpr const char* AUDIENCE_HIGH_NOBILITY_OR_MINOR_ROYALTY =
      "high_nobility_or_minor_royalty";
  static constexpr const char* AUDIENCE_MAJOR_ROYALTY_OR_OTHERWORLDLY_BEINGS =
      "major_royalty_or_otherworldly_beings";
  static constexpr int64_t ACTION_COST = 1;

  // Options `performance_type`, `basic_competence_penalty` (added as given).
  // Never refused: an unknown type rolls with no traits.
  static engine::Dictionary perform(int64_t performance_modifier, int64_t dc, int64_t die_roll,
                                    const engine::Dictionary& options = {});
  static std::string normalized_performance_type(std::string_view type);
  static engine::Array performance_traits(std::string_view type);
  // Lower-cased and trimmed only; "" for anything but the five audiences.
  static std::string sample_audience_rank(std::string_view audience);
};

}  // namespace vellicor
