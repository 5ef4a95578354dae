// Casting a ritual: whether the primary caster may lead it, how long it
// takes, how the secondary casters' checks shift the primary check, and the
// final degree. Stateless; rolls and modifiers come from the caller. Rituals
// never use spell slots; the cost is reported, never checked or spent.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eRituals {
 public:
  static constexpr int DEGREE_CRITICAL_FAILURE = 0;
  static constexpr int DEGREE_FAILURE = 1;
  static constexpr int DEGREE_SUCCESS = 2;
  static constexpr int DEGREE_CRITICAL_SUCCESS = 3;
  static constexpr int64_t HOURS_PER_CASTING_DAY = 8;
  static constexpr std::array<std::pair<const char*, int64_t>, 5> PROFICIENCY_RANKS = {
      {{"untrained", 0}, {"trained", 1}, {"expert", 2}, {"master", 3}, {"legendary", 4}}};

  // Ritual keys: `id`, `name`, `rank`, `primary_checks` [{skill,
  // minimum_proficiency}], `secondary_casters_required`, `casting_time`
  // {value, unit}, `cost`. Caster keys: `level`, `known_rituals`,
  // `proficiencies` {skill: word}. Only the length of the secondary casters
  // is read.
  static engine::Dictionary validate_casting(const engine::Dictionary& ritual = {},
                                             const engine::Dictionary& primary_caster = {},
                                             const engine::Array& secondary_casters = {});
  // Checks {caster_id, degree (1)}: {primary_modifier,
  // primary_degree_adjustment, check_results}.
  static engine::Dictionary secondary_check_effects(const engine::Array& secondary_checks = {});
  // Primary check keys `die_roll`, `modifier`, `dc` (the default DC below),
  // `skill`.
  static engine::Dictionary resolve_ritual(const engine::Dictionary& ritual = {},
                                           const engine::Dictionary& primary_caster = {},
                                           const engine::Array& secondary_casters = {},
                                           const engine::Dictionary& primary_check = {},
                                           const engine::Array& secondary_checks = {});
  // The very hard DC of level twice the rank. Above the level table the DC
  // keeps climbing by the table's last step, so the hardest rituals are not
  // the easiest to cast.
  static int64_t default_dc(int64_t rank);
};

}  // namespace vellicor
