// AdventurerRoster: the adventurers the guild has hired, in hiring order.
// Hiring spends a recruit's cost from the purse; the weekly payday pays each
// salary in roster order (greedy: a salary that cannot be paid does not stop
// later, cheaper ones), makes the unpaid disgruntled and lets those unpaid
// twice in a row quit. Shared by its owner and the recruit board.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "economy/player_bank.h"
#include "guild/recruit_candidate.h"

namespace vellicor {

class AdventurerRoster : public engine::Object {
 public:
  std::string get_class_name() const override { return "AdventurerRoster"; }

  std::vector<OwnedAdventurer> adventurers;

  // False for a missing candidate or purse, a hired candidate, or a cost the
  // purse refuses; nothing changes then.
  bool hire(const std::shared_ptr<RecruitCandidate>& candidate,
            const std::shared_ptr<PlayerBank>& bank);
  int64_t get_adventurer_count() const { return int64_t(adventurers.size()); }
  // Every salary, disgruntled adventurers included (saturating).
  int64_t weekly_salary_total() const;
  // "salary_total", "paid_count", "disgruntled_count", "quit_count".
  engine::Dictionary apply_weekly_payday(const std::shared_ptr<PlayerBank>& bank);
};

}  // namespace vellicor
