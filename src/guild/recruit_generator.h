// Weekly recruits: three a week, made from the week index alone through one
// seeded generator, so a week always offers the same three people. The board
// keeps every week asked for, so hired marks stay on the same candidates.
//
// Draw order (part of the result): per recruit one class draw, then six
// attribute draws, the lucky attribute and its roll, hire cost, salary,
// last name and quirk: 39 draws a week.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "guild/recruit_candidate.h"

namespace vellicor {

using RecruitList = std::vector<std::shared_ptr<RecruitCandidate>>;

class RecruitGenerator {
 public:
  static constexpr int RECRUITS_PER_WEEK = 3;
  static constexpr int64_t MIN_HIRE_COST = 40, MAX_HIRE_COST = 120;
  static constexpr int64_t MIN_WEEKLY_SALARY = 15, MAX_WEEKLY_SALARY = 45;
  static constexpr int64_t MIN_ATTRIBUTE = -1, MAX_ATTRIBUTE = 4;
  static constexpr int64_t BEEP_INK_MUGSHOT_PORTRAIT_SEED = 10101;
  static constexpr const char* BEEP_SOUTH_HEADSHOT_PORTRAIT_IMAGE_PATH =
      "assets/generated/characters/beep/beep_south_headshot.png";
  static constexpr const char* STARTER_CLASS_IDS[] = {"fighter", "rogue", "ranger", "cleric"};
  static constexpr const char* ATTRIBUTE_KEYS[] = {"strength",     "dexterity", "constitution",
                                                   "intelligence", "wisdom",    "charisma"};
  static constexpr const char* LAST_NAMES[] = {"Bottlecap", "Crowbar",   "Dusthand", "Emberjaw",
                                               "Fencemend", "Gearloose", "Ironwink", "Latchkey",
                                               "Mudboot",   "Sparks"};
  static constexpr const char* QUIRKS[] = {
      "Counts every arrow twice.",    "Still owes someone a boot.",
      "Insists the helmet is lucky.", "Carries emergency soup powder.",
      "Can sleep standing up.",       "Gets dramatic around torches.",
      "Names every useful rock.",     "Will not explain the shovel.",
  };

  // The class's base value of each attribute, in ATTRIBUTE_KEYS order (0 for
  // a class outside the table).
  static int64_t base_attribute(const std::string& class_id, int attribute_index);
  // Always three, recruit index order.
  static RecruitList generate_weekly_recruits(int64_t week_index);
};

class WeeklyRecruitBoard {
 public:
  // Weeks below 0 count as week 0; the stored list itself is handed out.
  const RecruitList& get_recruits_for_week(int64_t week_index);
  // Forgets every week (they come back with the same values, unhired).
  void clear() { weeks_.clear(); }

 private:
  std::map<int64_t, RecruitList> weeks_;
};

}  // namespace vellicor
