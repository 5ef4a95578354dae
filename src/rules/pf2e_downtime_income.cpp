/*
 * Resolves the two downtime checks, paid work and foraging, and turns the degree of success into a
 * result record. Both add the stacked modifiers from the options to the skill modifier, hand the
 * sum and the die roll to PF2eCheckEngine, then derive their keys from the returned degree. Paid
 * work also reads the income table through income_earned_cp and failure_income_cp, which can be
 * called on their own.
 */
#include "rules/pf2e_downtime_income.h"

#include <algorithm>
#include <string>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_difficulty_classes.h"

namespace vellicor {

using engine::Dictionary;
using D = PF2eCheckEngine::Degree;

namespace {

std::string rank_name_of(const Dictionary& options) {
  return rules::normalized(options, "proficiency_rank", rules::TextNorm::SPACES_TO_UNDERSCORE,
                           "untrained");
}

}  // namespace

int64_t PF2eDowntimeIncome::rank_value(std::string_view proficiency_rank) {
  const std::string name =
      rules::normalized(proficiency_rank, rules::TextNorm::SPACES_TO_UNDERSCORE);
  // The name is wrapped as a text Variant before the rank is read. The result is used below as a
  // column index, where column 0 of INCOME_TABLE holds the failure pay.
  return rules::rank_from(engine::Variant(name), rules::RankRead::NUMBER_IS_UNTRAINED);
}

int64_t PF2eDowntimeIncome::income_earned_cp(int64_t task_level, std::string_view proficiency_rank,
                                             bool level_20_critical_success) {
  const int64_t rank = rank_value(proficiency_rank);
  // Stops an untrained rank from reading column 0 and being paid the failure income as if it had
  // succeeded.
  if (rank < 1) return 0;
  // Must come before the range check, since with the flag set a level above 20 still pays from the
  // special row.
  if (level_20_critical_success && task_level >= MAX_TASK_LEVEL)
    return LEVEL_20_CRITICAL_SUCCESS_INCOME[size_t(rank)];
  if (task_level < 0 || task_level > MAX_TASK_LEVEL) return 0;
  return INCOME_TABLE[size_t(task_level)][size_t(rank)];
}

int64_t PF2eDowntimeIncome::failure_income_cp(int64_t task_level) {
  if (task_level < 0 || task_level > MAX_TASK_LEVEL) return 0;
  return INCOME_TABLE[size_t(task_level)][0];
}

Dictionary PF2eDowntimeIncome::earn_income(int64_t skill_modifier, int64_t die_roll,
                                           const Dictionary& options) {
  // The same normalised name is used for the refusal, the income lookup and the returned record.
  const std::string rank = rank_name_of(options);
  if (rank_value(rank) < 1)
    return Dictionary{{"usable", false},
                      {"rolled", false},
                      {"reason", "trained_required"},
                      {"daily_income_cp", 0},
                      {"total_income_cp", 0}};

  const int64_t task_level = rules::whole_number_in(options, "task_level", 0, 0, MAX_TASK_LEVEL);
  const int64_t days = std::max<int64_t>(1, rules::whole_number(options, "days", 1));
  // The default DC follows the clamped task level, so a task level of 25 is read as 20 and gets DC
  // 40 unless the options name one.
  const int64_t dc =
      rules::whole_number(options, "dc", PF2eDifficultyClasses::level_dc(task_level));
  const CheckRecord check = PF2eCheckEngine::resolve_check(
      die_roll, rules::clamp_number(skill_modifier) + rules::stacked_modifiers(options), dc);

  int64_t income_level = task_level;
  int64_t daily = 0;
  switch (check.degree) {
    case D::CRITICAL_SUCCESS:
      income_level = std::min(task_level + 1, MAX_TASK_LEVEL);
      // A critical success pays as if the task were one level higher. The cap makes levels 19 and
      // 20 both arrive here as 20, so the flag tests the original task level to tell them apart: a
      // trained worker earns 4000 at level 19 but 5000 at level 20.
      daily = income_earned_cp(income_level, rank, task_level == MAX_TASK_LEVEL);
      break;
    case D::SUCCESS:
      daily = income_earned_cp(task_level, rank);
      break;
    case D::FAILURE:
      daily = failure_income_cp(task_level);
      break;
    // A critical failure lands here and leaves the daily income at 0.
    default:
      break;
  }
  const bool fired = check.degree == D::CRITICAL_FAILURE;
  // The one check covers the whole period, so its daily pay is multiplied by the days: an expert
  // succeeding at level 5 for 3 days gets 100 * 3 = 300 cp. The income level differs from the task
  // level only after a critical success below level 20.
  return Dictionary{{"usable", true},
                    {"rolled", true},
                    {"check", check.to_dictionary()},
                    {"degree", int64_t(check.degree)},
                    {"dc", check.dc},
                    {"task_level", task_level},
                    {"income_task_level", income_level},
                    {"proficiency_rank", rank},
                    {"days", days},
                    {"daily_income_cp", daily},
                    {"total_income_cp", daily * days},
                    {"can_continue_task", !fired},
                    {"fired_immediately", fired},
                    {"gm_likely_reduces_duration", check.degree == D::FAILURE},
                    {"reputation_suffers", fired}};
}

Dictionary PF2eDowntimeIncome::subsist(int64_t skill_modifier, int64_t die_roll,
                                       const Dictionary& options) {
  // Only the presence of a number matters, not its size, so even 0 hours brings the penalty. The
  // constant is already negative and is therefore added to the modifier.
  const int64_t penalty =
      rules::has_number(options, "after_exploration_hours") ? SUBSIST_EXPLORATION_PENALTY : 0;
  const int64_t dc = std::max<int64_t>(0, rules::whole_number(options, "dc", SUBSIST_DEFAULT_DC));
  const CheckRecord check = PF2eCheckEngine::resolve_check(
      die_roll, rules::clamp_number(skill_modifier) + penalty + rules::stacked_modifiers(options),
      dc);
  // The comparisons with >= below rely on the Degree values rising from failure to success to
  // critical success.
  const int d = check.degree;
  return Dictionary{
      {"rolled", true},
      {"modifier", check.modifier},
      {"exploration_penalty", penalty},
      {"dc", check.dc},
      {"check", check.to_dictionary()},
      {"degree", int64_t(d)},
      {"provides_subsistence", d >= D::SUCCESS},
      {"additional_creatures", int64_t(d == D::CRITICAL_SUCCESS ? 1 : 0)},
      {"comfortable_living_option", d == D::CRITICAL_SUCCESS},
      {"living_standard", d >= D::SUCCESS ? "subsistence" : ""},
      {"fatigued_until_food_and_shelter", d == D::FAILURE},
      {"future_subsist_circumstance_penalty", int64_t(d == D::CRITICAL_FAILURE ? -2 : 0)},
      {"future_subsist_penalty_days", int64_t(d == D::CRITICAL_FAILURE ? 7 : 0)},
      {"no_food_found", d == D::CRITICAL_FAILURE}};
}

}  // namespace vellicor
