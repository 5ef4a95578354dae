// The simple, level-based and spell-rank DC tables with their difficulty and
// rarity adjustments. Difficulty and rarity texts are normalised before
// lookup (lower-cased, trimmed, spaces and "-" as "_"); a key outside a table
// gives DC 0 or the standard adjustment.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eDifficultyClasses {
 public:
  static constexpr std::array<std::pair<const char*, int64_t>, 5> SIMPLE_DCS = {
      {{"untrained", 10}, {"trained", 15}, {"expert", 20}, {"master", 30}, {"legendary", 40}}};
  static constexpr std::array<int64_t, 26> LEVEL_DCS = {14, 15, 16, 18, 19, 20, 22, 23, 24,
                                                        26, 27, 28, 30, 31, 32, 34, 35, 36,
                                                        38, 39, 40, 42, 44, 46, 48, 50};
  static constexpr std::array<int64_t, 10> SPELL_RANK_DCS = {15, 18, 20, 23, 26,
                                                             28, 31, 34, 36, 39};

  struct Adjustment {
    const char* name;
    int64_t value;
    const char* rarity;
  };
  static constexpr std::array<Adjustment, 7> ADJUSTMENTS = {{
      {"incredibly_easy", -10, ""},
      {"very_easy", -5, ""},
      {"easy", -2, ""},
      {"standard", 0, ""},
      {"hard", 2, "uncommon"},
      {"very_hard", 5, "rare"},
      {"incredibly_hard", 10, "unique"},
  }};
  static constexpr std::array<std::pair<const char*, const char*>, 4> RARITY_ADJUSTMENTS = {{
      {"common", "standard"},
      {"uncommon", "hard"},
      {"rare", "very_hard"},
      {"unique", "incredibly_hard"},
  }};

  // Lower-cased, trimmed, each space and "-" made "_".
  static std::string normalize_name(std::string_view text);

  static int64_t simple_dc(std::string_view proficiency_rank);
  static int64_t level_dc(int64_t level);
  static int64_t spell_rank_dc(int64_t spell_rank);
  // A copy of the row {name, value, rarity}; the "standard" row when absent.
  static engine::Dictionary adjustment(std::string_view difficulty);
  static int64_t adjustment_value(std::string_view difficulty);
  static int64_t adjust_dc(int64_t base_dc, std::string_view difficulty);
  // A level outside the table adjusts DC 0.
  static int64_t adjusted_level_dc(int64_t level, std::string_view difficulty);
  static engine::Dictionary adjustment_for_rarity(std::string_view rarity);
  static int64_t dc_from_modifier(int64_t modifier);
};

}  // namespace vellicor
