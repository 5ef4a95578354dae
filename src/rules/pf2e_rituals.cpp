/*
 * Judges a ritual casting in two stages: validate_casting checks the casters and builds a report,
 * and resolve_ritual adds the outcome of the dice to that same report when the casting is valid.
 * The secondary checks act in two ways, through a modifier that goes into the primary roll and
 * through a degree adjustment applied to that roll's result, so they are summed up before the
 * primary check is rated. Ids, names, skills and proficiency words are trimmed and lower-cased
 * before they are compared. Nothing is kept between calls.
 */
#include "rules/pf2e_rituals.h"

#include <string>
#include <vector>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_difficulty_classes.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

using rules::TextNorm;

// A word that matches no name in the table ranks 0, the same as untrained. A check with no minimum
// is therefore open to any caster, and a skill the caster has no proficiency for meets just the
// checks that ask for rank 0.
int64_t proficiency_rank(const Variant& word) {
  const std::string w = rules::normalized(word, TextNorm::TRIMMED_LOWER);
  for (const auto& [name, rank] : PF2eRituals::PROFICIENCY_RANKS)
    if (w == name) return rank;
  return 0;
}

// Compares exactly, so both sides must be normalized beforehand. An empty word is never listed;
// otherwise a ritual without an `id` could match a blank entry among the known ones.
bool listed(const std::vector<std::string>& list, const std::string& word) {
  if (word.empty()) return false;
  for (const std::string& w : list)
    if (w == word) return true;
  return false;
}

// The highest level looked up in the DC table; default_dc extends the DC beyond it by the step
// below.
constexpr int64_t LAST_TABLE_LEVEL = 25;
constexpr int64_t DC_STEP_PER_LEVEL_BEYOND_TABLE = 2;

}  // namespace

// Rank 12 is level 24 and comes straight from the table. Rank 13 is level 26, one past the end, so
// it gets the level 25 DC + 2, and rank 14 gets that DC + 6. Ranks of 0 and below use level 0. The
// rank is clamped before it is doubled, so the product is formed from a bounded number.
int64_t PF2eRituals::default_dc(int64_t rank) {
  rank = rules::clamp_number(rank);
  const int64_t level = rank > 0 ? rank * 2 : 0;
  if (level <= LAST_TABLE_LEVEL)
    return PF2eDifficultyClasses::adjusted_level_dc(level, "very_hard");
  return PF2eDifficultyClasses::adjusted_level_dc(LAST_TABLE_LEVEL, "very_hard") +
         DC_STEP_PER_LEVEL_BEYOND_TABLE * (level - LAST_TABLE_LEVEL);
}

Dictionary PF2eRituals::validate_casting(const Dictionary& ritual, const Dictionary& primary_caster,
                                         const Array& secondary_casters) {
  // Failures are collected instead of returning at the first, so the caller sees them all, and
  // time and cost are reported even for an invalid casting.
  Array reasons;
  const int64_t rank = rules::whole_number(ritual, "rank");
  const int64_t level = rules::whole_number(primary_caster, "level");
  // Half the level, rounded up: level 4 allows rank 2 and level 5 allows rank 3. A level of 0 or
  // below allows rank 0.
  const int64_t max_rank = level > 0 ? (level + 1) / 2 : 0;
  if (rank > max_rank) reasons.push_back("rank_too_high");

  const Variant* known_value = rules::find(primary_caster, "known_rituals");
  const std::vector<std::string> known =
      known_value ? rules::normalized_list(*known_value, TextNorm::TRIMMED_LOWER)
                  : std::vector<std::string>{};
  // Either the id or the name is enough, so the known list may hold both kinds. Without a list
  // both lookups fail.
  if (!listed(known, rules::normalized(ritual, "id", TextNorm::TRIMMED_LOWER)) &&
      !listed(known, rules::normalized(ritual, "name", TextNorm::TRIMMED_LOWER)))
    reasons.push_back("ritual_not_known");

  const Dictionary proficiencies = rules::dict(primary_caster, "proficiencies");
  // One qualifying skill is enough. Entries that are not dictionaries or name no skill are passed
  // over, so a ritual left with no usable check is refused for proficiency.
  Array eligible;
  for (const Variant& entry : rules::array(ritual, "primary_checks")) {
    const Dictionary* check = entry.dict_ptr();
    if (!check) continue;
    const std::string skill = rules::normalized(*check, "skill", TextNorm::TRIMMED_LOWER);
    if (skill.empty()) continue;
    const Variant* have = rules::find(proficiencies, skill);
    const Variant* need = rules::find(*check, "minimum_proficiency");
    if (proficiency_rank(have ? *have : Variant()) >= proficiency_rank(need ? *need : Variant()))
      eligible.push_back(skill);
  }
  if (eligible.empty()) reasons.push_back("primary_proficiency_too_low");

  const int64_t required = rules::whole_number(ritual, "secondary_casters_required");
  const int64_t available = secondary_casters.size();
  if (available < required) reasons.push_back("missing_secondary_casters");

  const Variant* time_value = rules::find(ritual, "casting_time");
  const Dictionary time =
      time_value && time_value->dict_ptr() ? *time_value->dict_ptr() : Dictionary();
  // `casting_time` is returned as given, so raising the value to at least 1 shows just in the two
  // hour figures.
  int64_t value = rules::whole_number(time, "value", 1);
  if (value < 1) value = 1;
  const std::string unit = rules::normalized(time, "unit", TextNorm::TRIMMED_LOWER, "hour");
  int64_t minimum = 1, per_day = 1;
  // Matching the start of the unit accepts both "day" and "days". Two days give a minimum of 16
  // hours at 8 a day; 3 hours give 3 and 3, all on one day. Any other unit keeps 1 and 1, whatever
  // its value.
  if (unit.rfind("day", 0) == 0) {
    minimum = value * HOURS_PER_CASTING_DAY;
    per_day = HOURS_PER_CASTING_DAY;
  } else if (unit.rfind("hour", 0) == 0) {
    minimum = per_day = value;
  }
  const Variant* cost_value = rules::find(ritual, "cost");
  return Dictionary{
      {"valid", reasons.empty()},
      {"reasons", reasons},
      {"ritual_id", rules::text_option(ritual, "id")},
      {"ritual_rank", rank},
      {"max_ritual_rank", max_rank},
      {"eligible_primary_checks", eligible},
      {"secondary_casters_required", required},
      {"secondary_casters_available", available},
      {"uses_spell_slots", false},
      {"casting_time", time},
      {"minimum_casting_hours", minimum},
      {"hours_per_day_required", per_day},
      {"cost", cost_value && cost_value->dict_ptr() ? *cost_value->dict_ptr() : Dictionary()}};
}

Dictionary PF2eRituals::secondary_check_effects(const Array& secondary_checks) {
  bool bonus = false, penalty = false;
  int64_t critical_failures = 0;
  Array results;
  // Read in place of an entry that is not a dictionary, which then counts as a plain failure and
  // brings the penalty.
  const Dictionary none;
  for (const Variant& entry : secondary_checks) {
    const Dictionary& check = entry.dict_ptr() ? *entry.dict_ptr() : none;
    const int64_t degree = rules::whole_number(check, "degree", DEGREE_FAILURE);
    if (degree == DEGREE_CRITICAL_SUCCESS) bonus = true;
    if (degree == DEGREE_FAILURE || degree == DEGREE_CRITICAL_FAILURE) penalty = true;
    if (degree == DEGREE_CRITICAL_FAILURE) ++critical_failures;
    results.push_back(Dictionary{{"caster_id", rules::text_option(check, "caster_id")},
                                 {"degree", int64_t(rules::clamp_degree(degree))}});
  }
  // Bonus and penalty count once however many checks earn them, while critical failures add up.
  // Degrees 3, 0 and 0 give a modifier of 2 - 4 = -2 and an adjustment of -2.
  return Dictionary{{"primary_modifier", int64_t((bonus ? 2 : 0) + (penalty ? -4 : 0))},
                    {"primary_degree_adjustment", -critical_failures},
                    {"check_results", results}};
}

Dictionary PF2eRituals::resolve_ritual(const Dictionary& ritual, const Dictionary& primary_caster,
                                       const Array& secondary_casters,
                                       const Dictionary& primary_check,
                                       const Array& secondary_checks) {
  Dictionary out = validate_casting(ritual, primary_caster, secondary_casters);
  // An invalid casting stops before any check is rated. `reason` is then a general code, and the
  // particular ones stay in `reasons`.
  if (!out.get_bool("valid")) {
    out.set("resolved", false);
    out.set("reason", "invalid_ritual_casting");
    return out;
  }
  const Dictionary effects = secondary_check_effects(secondary_checks);
  const int64_t die = rules::whole_number(primary_check, "die_roll");
  const int64_t base = rules::whole_number(primary_check, "modifier");
  const int64_t secondary = effects.get_int("primary_modifier");
  const int64_t modifier = base + secondary;
  // A `dc` that is missing or not a number falls back to the one for the ritual's rank.
  const int64_t dc = rules::has_number(primary_check, "dc")
                         ? rules::whole_number(primary_check, "dc")
                         : default_dc(rules::whole_number(ritual, "rank"));
  // Rated with the secondary modifier already in, but before critical failures among the secondary
  // checks take degrees away.
  const int before = PF2eCheckEngine::degree_from_roll(die, modifier, dc);
  out.set("resolved", true);
  out.set("primary_skill", rules::text_option(primary_check, "skill"));
  out.set("primary_die_roll", die);
  out.set("primary_base_modifier", base);
  out.set("secondary_modifier", secondary);
  out.set("primary_modifier", modifier);
  out.set("primary_total", die + modifier);
  out.set("primary_dc", dc);
  out.set("secondary_effects", effects);
  out.set("degree_before_secondary_degree_adjustment", int64_t(before));
  // A success (2) with one secondary critical failure becomes a failure (1). The clamp matters
  // when more degrees are lost than there are: a failure (1) less 2 would be -1, which is no
  // degree.
  out.set("degree",
          int64_t(rules::clamp_degree(before + effects.get_int("primary_degree_adjustment"))));
  return out;
}

}  // namespace vellicor
