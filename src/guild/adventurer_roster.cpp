/*
 * Hires candidates against the player's bank and settles their weekly salaries, keeping whoever is
 * paid or newly let down.
 */
#include "guild/adventurer_roster.h"

namespace vellicor {

bool AdventurerRoster::hire(const std::shared_ptr<RecruitCandidate>& candidate,
                            const std::shared_ptr<PlayerBank>& bank) {
  if (!candidate || !bank || candidate->hired) return false;
  // Spending comes before any change, so a refused payment leaves candidate and roster as they
  // were.
  if (!bank->spend(candidate->hire_cost)) return false;
  candidate->mark_hired();
  adventurers.push_back(OwnedAdventurer::from_candidate(*candidate));
  return true;
}

int64_t AdventurerRoster::weekly_salary_total() const {
  int64_t total = 0;
  for (const OwnedAdventurer& a : adventurers) total = saturating_add(total, a.weekly_salary);
  return total;
}

engine::Dictionary AdventurerRoster::apply_weekly_payday(const std::shared_ptr<PlayerBank>& bank) {
  const int64_t salary_total = weekly_salary_total();
  int64_t paid = 0, disgruntled = 0, quit = 0;
  std::vector<OwnedAdventurer> kept;
  kept.reserve(adventurers.size());
  for (OwnedAdventurer& a : adventurers) {
    // Salaries are spent in roster order, so earlier entries are served first when money is short.
    // With no bank nobody is paid, and whoever is already disgruntled quits.
    if (bank && bank->spend(a.weekly_salary)) {
      a.mark_paid();
      ++paid;
      kept.push_back(a);
    } else if (a.disgruntled) {
      ++quit;
    } else {
      a.mark_unpaid();
      ++disgruntled;
      kept.push_back(a);
    }
  }
  adventurers = std::move(kept);
  engine::Dictionary d;
  d.set("salary_total", salary_total);
  d.set("paid_count", paid);
  d.set("disgruntled_count", disgruntled);
  d.set("quit_count", quit);
  return d;
}

}  // namespace vellicor
