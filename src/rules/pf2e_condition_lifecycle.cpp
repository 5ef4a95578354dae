/*
 * Keeps a list of condition names, each with its own timed instances, and wears both down as turns
 * end or recoveries succeed. Methods that drop instances also drop a name left with none, and the
 * presence test relies on that: a listed name is a present condition. Names are normalised on the
 * way in and on lookup, so stored keys compare by plain equality. Outward reads collapse a name's
 * instances to their highest value.
 */
#include "rules/pf2e_condition_lifecycle.h"

#include <algorithm>

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;

namespace {
// Indefinite is stored as -1, so a plain comparison would rank it below one round. It is tested
// first, and never counts as longer than itself.
bool longer(int64_t a, int64_t b) {
  if (b == PF2eConditionLifecycle::INDEFINITE_DURATION) return false;
  if (a == PF2eConditionLifecycle::INDEFINITE_DURATION) return true;
  return a > b;
}
}  // namespace

void PF2eConditionLifecycle::add_condition(std::string_view name, int64_t value,
                                           int64_t duration_rounds) {
  std::string key = PF2eCondition::normalize_name(name);
  if (key.empty()) return;
  value = std::max<int64_t>(1, rules::clamp_number(value));
  duration_rounds = rules::clamp_number(duration_rounds);
  if (duration_rounds <= 0) duration_rounds = INDEFINITE_DURATION;
  auto it = std::find_if(conditions_.begin(), conditions_.end(),
                         [&](const auto& e) { return e.first == key; });
  if (it == conditions_.end()) {
    conditions_.push_back({key, {Instance{value, duration_rounds}}});
    return;
  }
  // Clumsy 2 for 3 rounds, then 2 for 5, leaves one instance with 5 rounds. Adding clumsy 1 for 10
  // makes a second, which still holds when the first runs out.
  for (Instance& inst : it->second) {
    if (inst.value != value) continue;
    if (longer(duration_rounds, inst.remaining)) inst.remaining = duration_rounds;
    return;
  }
  it->second.push_back(Instance{value, duration_rounds});
}

Dictionary PF2eConditionLifecycle::end_turn_update(const Dictionary& options) {
  for (auto& [name, list] : conditions_) {
    // Counts drop before the sweep, so a duration of 1 ends at the first update.
    for (Instance& inst : list)
      if (inst.remaining != INDEFINITE_DURATION) --inst.remaining;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Instance& i) {
                                return i.remaining != INDEFINITE_DURATION && i.remaining <= 0;
                              }),
               list.end());
  }
  conditions_.erase(std::remove_if(conditions_.begin(), conditions_.end(),
                                   [](const auto& e) { return e.second.empty(); }),
                    conditions_.end());
  // Runs after expiry and lowers values, not rounds. A zero or negative option leaves frightened
  // as it is.
  int64_t reduction = rules::whole_number(options, "frightened_reduction", 1);
  if (reduction > 0) reduce_condition(PF2eConditionSet::FRIGHTENED, reduction);
  Dictionary d;
  d.set("conditions", to_array());
  return d;
}

// Other degrees change nothing but still report the current state.
Dictionary PF2eConditionLifecycle::recover_sickened(int64_t degree) {
  if (degree == PF2eCheckEngine::CRITICAL_SUCCESS)
    reduce_condition(PF2eConditionSet::SICKENED, 2);
  else if (degree == PF2eCheckEngine::SUCCESS)
    reduce_condition(PF2eConditionSet::SICKENED, 1);
  Dictionary d;
  d.set("sickened", condition_value(PF2eConditionSet::SICKENED));
  d.set("removed", !has_condition(PF2eConditionSet::SICKENED));
  return d;
}

void PF2eConditionLifecycle::reduce_condition(std::string_view name, int64_t amount) {
  std::string key = PF2eCondition::normalize_name(name);
  amount = rules::clamp_number(amount);
  auto it = std::find_if(conditions_.begin(), conditions_.end(),
                         [&](const auto& e) { return e.first == key; });
  if (it == conditions_.end()) return;
  // Values 3 and 1 reduced by 1 leave a single instance of 2, its rounds unchanged.
  for (Instance& inst : it->second) inst.value -= amount;
  auto& list = it->second;
  list.erase(
      std::remove_if(list.begin(), list.end(), [](const Instance& i) { return i.value <= 0; }),
      list.end());
  if (list.empty()) conditions_.erase(it);
}

void PF2eConditionLifecycle::remove_condition(std::string_view name) {
  std::string key = PF2eCondition::normalize_name(name);
  conditions_.erase(std::remove_if(conditions_.begin(), conditions_.end(),
                                   [&](const auto& e) { return e.first == key; }),
                    conditions_.end());
}

// The pointer leads into the stored list, so a later change to the conditions can invalidate it.
const std::vector<PF2eConditionLifecycle::Instance>* PF2eConditionLifecycle::instances(
    std::string_view name) const {
  std::string key = PF2eCondition::normalize_name(name);
  for (const auto& [n, list] : conditions_)
    if (n == key) return &list;
  return nullptr;
}

bool PF2eConditionLifecycle::has_condition(std::string_view name) const {
  return instances(name) != nullptr;
}

int64_t PF2eConditionLifecycle::condition_value(std::string_view name) const {
  const std::vector<Instance>* list = instances(name);
  int64_t best = 0;
  if (list)
    for (const Instance& i : *list) best = std::max(best, i.value);
  return best;
}

Array PF2eConditionLifecycle::to_array() const {
  Array a;
  for (const auto& [name, list] : conditions_) {
    int64_t best = 0;
    for (const Instance& i : list) best = std::max(best, i.value);
    Dictionary d;
    d.set("name", name);
    d.set("value", best);
    a.push_back(d);
  }
  return a;
}

// Only names and highest values pass over: the set knows no durations, and later changes here do
// not reach it.
PF2eConditionSet PF2eConditionLifecycle::to_condition_set() const {
  return PF2eConditionSet(to_array());
}

}  // namespace vellicor
