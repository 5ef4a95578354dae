/*
 * Rolls each week's recruits from a generator seeded by the week index, and lets a board keep the
 * weeks already rolled. generate_weekly_recruits picks the classes and hands the same generator on
 * to make_candidate, so a draw added, dropped or moved anywhere changes everything rolled after
 * it. The board generates a week on first request and returns the stored list from then on.
 */
#include "guild/recruit_generator.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/rng.h"
#include "engine/core/text.h"
#include "rules/character_class_profile.h"

namespace vellicor {

namespace {

using Gen = RecruitGenerator;

struct BaseRow {
  const char* class_id;
  int64_t values[6];
};
// Ids must be spelled as in STARTER_CLASS_IDS; a class without a row rolls around 0 in every
// attribute.
constexpr BaseRow BASE_ATTRIBUTES[] = {
    {"fighter", {3, 1, 2, 0, 0, 0}},
    {"rogue", {0, 3, 1, 1, 1, 0}},
    {"ranger", {1, 2, 1, 0, 2, 0}},
    {"cleric", {0, 0, 1, 0, 3, 1}},
};

// Prices follow from the rolled attributes. A fighter whose rolls all add 0 has quality 3 + 1 + 2
// = 6, so the cost is 40 + 36 = 76 shifted by -8 to 10 (68 to 86), and the salary 15 + 12 = 27
// shifted by -3 to 4 (24 to 31).
std::shared_ptr<RecruitCandidate> make_candidate(engine::Rng& rng, int64_t week_index,
                                                 int recruit_index, const std::string& class_id) {
  int64_t values[6];
  for (int a = 0; a < 6; ++a)
    values[a] = std::clamp<int64_t>(Gen::base_attribute(class_id, a) + rng.randi_range(-1, 1),
                                    Gen::MIN_ATTRIBUTE, Gen::MAX_ATTRIBUTE);
  // Drawn even when the roll below fails, which keeps the number of draws fixed. A 19 or 20 raises
  // this attribute by 1, still capped at 4.
  const int64_t lucky = rng.randi_range(0, 5);
  if (rng.randi_range(1, 20) >= 19)
    values[lucky] = std::clamp<int64_t>(values[lucky] + 1, Gen::MIN_ATTRIBUTE, Gen::MAX_ATTRIBUTE);
  // Negative attributes count as 0, so a -1 does not make a recruit cheaper.
  int64_t quality = 0;
  for (int64_t v : values) quality += std::max<int64_t>(v, 0);

  auto c = std::make_shared<RecruitCandidate>();
  c->class_display_name = CharacterClassProfile::starter_guild_profile(class_id).display_name;
  c->hire_cost = std::clamp<int64_t>(40 + 6 * quality + rng.randi_range(-8, 10), Gen::MIN_HIRE_COST,
                                     Gen::MAX_HIRE_COST);
  c->weekly_salary = std::clamp<int64_t>(15 + 2 * quality + rng.randi_range(-3, 4),
                                         Gen::MIN_WEEKLY_SALARY, Gen::MAX_WEEKLY_SALARY);
  c->portrait_seed = Gen::BEEP_INK_MUGSHOT_PORTRAIT_SEED;
  // The upper bounds 9 and 7 are the last indexes of LAST_NAMES and QUIRKS and must change along
  // with those lists.
  c->display_name = std::string("Bugman ") + Gen::LAST_NAMES[rng.randi_range(0, 9)];
  c->quirk = Gen::QUIRKS[rng.randi_range(0, 7)];
  c->id = engine::format("week_%d_recruit_%d_%s_%d", week_index, int64_t(recruit_index), class_id,
                         c->portrait_seed);
  c->week_index = week_index;
  c->class_id = class_id;
  c->level = 1;
  for (int a = 0; a < 6; ++a) c->attributes.set(Gen::ATTRIBUTE_KEYS[a], values[a]);
  c->portrait_image_path = Gen::BEEP_SOUTH_HEADSHOT_PORTRAIT_IMAGE_PATH;
  return c;
}

}  // namespace

int64_t RecruitGenerator::base_attribute(const std::string& class_id, int attribute_index) {
  if (attribute_index < 0 || attribute_index >= 6) return 0;
  for (const BaseRow& row : BASE_ATTRIBUTES)
    if (class_id == row.class_id) return row.values[attribute_index];
  return 0;
}

RecruitList RecruitGenerator::generate_weekly_recruits(int64_t week_index) {
  // The hash is unsigned, so no absolute value of the most negative integer
  // is ever taken.
  engine::Rng rng(engine::string_hash(engine::format("starter_recruit_week_%d", week_index)));
  // Each pick leaves the pool, so the three recruits of a week have three different classes.
  std::vector<std::string> pool(std::begin(STARTER_CLASS_IDS), std::end(STARTER_CLASS_IDS));
  RecruitList recruits;
  for (int i = 0; i < RECRUITS_PER_WEEK; ++i) {
    // Keeps the draw below from seeing an empty range: a fifth recruit would find all four classes
    // taken, and classes would then repeat.
    if (pool.empty()) pool.assign(std::begin(STARTER_CLASS_IDS), std::end(STARTER_CLASS_IDS));
    auto pick = size_t(rng.randi_range(0, int64_t(pool.size()) - 1));
    std::string class_id = pool[pick];
    pool.erase(pool.begin() + std::ptrdiff_t(pick));
    recruits.push_back(make_candidate(rng, week_index, i, class_id));
  }
  return recruits;
}

// The returned reference stays valid while other weeks are added, since a std::map does not move
// its entries, but clear() ends it. Weeks -3 and 0 share one entry.
const RecruitList& WeeklyRecruitBoard::get_recruits_for_week(int64_t week_index) {
  week_index = std::max<int64_t>(week_index, 0);
  auto it = weeks_.find(week_index);
  if (it == weeks_.end())
    it = weeks_.emplace(week_index, RecruitGenerator::generate_weekly_recruits(week_index)).first;
  return it->second;
}

}  // namespace vellicor
