/*
 * Looks up DCs and adjustments in the fixed tables declared in the header and holds no state of
 * its own. Text keys pass through normalize_name before they are compared, and difficulty lookups
 * share row_for, so adjustment, adjustment_value and adjust_dc agree on which row a text means. A
 * failed lookup yields 0 or the standard row, never an error.
 */
#include "rules/pf2e_difficulty_classes.h"

#include <cstring>

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;

namespace {

const PF2eDifficultyClasses::Adjustment& row_for(std::string_view difficulty) {
  std::string key = PF2eDifficultyClasses::normalize_name(difficulty);
  for (const auto& row : PF2eDifficultyClasses::ADJUSTMENTS)
    if (key == row.name) return row;
  // The fallback is taken by position, so reordering or inserting rows in ADJUSTMENTS must keep
  // "standard" at index 3.
  return PF2eDifficultyClasses::ADJUSTMENTS[3];  // standard
}

}  // namespace

std::string PF2eDifficultyClasses::normalize_name(std::string_view text) {
  // Trimming comes first, so outer spaces vanish instead of turning into underscores: " Very Hard
  // " becomes "very_hard".
  std::string out = rules::lower_ascii(rules::trim_view(text));
  for (char& c : out)
    if (c == ' ' || c == '-') c = '_';
  return out;
}

int64_t PF2eDifficultyClasses::simple_dc(std::string_view proficiency_rank) {
  std::string key = normalize_name(proficiency_rank);
  for (const auto& row : SIMPLE_DCS)
    if (key == row.first) return row.second;
  return 0;
}

int64_t PF2eDifficultyClasses::level_dc(int64_t level) {
  if (level < 0 || level >= int64_t(LEVEL_DCS.size())) return 0;
  return LEVEL_DCS[size_t(level)];
}

int64_t PF2eDifficultyClasses::spell_rank_dc(int64_t spell_rank) {
  if (spell_rank < 1 || spell_rank > int64_t(SPELL_RANK_DCS.size())) return 0;
  // Ranks start at 1 and the array at 0: rank 1 reads index 0 (15) and rank 10 reads index 9 (39).
  return SPELL_RANK_DCS[size_t(spell_rank - 1)];
}

Dictionary PF2eDifficultyClasses::adjustment(std::string_view difficulty) {
  const Adjustment& row = row_for(difficulty);
  Dictionary d;
  d.set("name", row.name);
  d.set("value", row.value);
  d.set("rarity", row.rarity);
  return d;
}

int64_t PF2eDifficultyClasses::adjustment_value(std::string_view difficulty) {
  return row_for(difficulty).value;
}

int64_t PF2eDifficultyClasses::adjust_dc(int64_t base_dc, std::string_view difficulty) {
  return rules::clamp_number(base_dc) + adjustment_value(difficulty);
}

int64_t PF2eDifficultyClasses::adjusted_level_dc(int64_t level, std::string_view difficulty) {
  // Level 5 with "hard" gives 20 + 2 = 22.
  return adjust_dc(level_dc(level), difficulty);
}

Dictionary PF2eDifficultyClasses::adjustment_for_rarity(std::string_view rarity) {
  std::string key = normalize_name(rarity);
  for (const auto& row : RARITY_ADJUSTMENTS)
    if (key == row.first) return adjustment(row.second);
  return adjustment("standard");
}

int64_t PF2eDifficultyClasses::dc_from_modifier(int64_t modifier) {
  return 10 + rules::clamp_number(modifier);
}

}  // namespace vellicor
