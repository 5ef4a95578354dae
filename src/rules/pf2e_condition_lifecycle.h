// Conditions as timed instances: several instances of one name may coexist
// with different values and remaining rounds; the condition's value is the
// highest instance value. Runs the end-of-turn update and recovery from
// sickened, and produces a PF2eConditionSet on demand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_condition_set.h"

namespace vellicor {

class PF2eConditionLifecycle {
 public:
  static constexpr int64_t INDEFINITE_DURATION = -1;

  struct Instance {
    int64_t value = 1;
    int64_t remaining = INDEFINITE_DURATION;  // rounds left, or indefinite
  };

  // A duration of 0 or less is indefinite. An instance of the same value
  // takes the new duration when it is longer; otherwise a new instance.
  void add_condition(std::string_view name, int64_t value = 1,
                     int64_t duration_rounds = INDEFINITE_DURATION);
  // Finite instances lose a round (dropped at 0), then frightened is reduced
  // by options `frightened_reduction` (default 1) when above 0.
  // Returns {conditions: to_array()}.
  engine::Dictionary end_turn_update(const engine::Dictionary& options = {});
  // Critical success reduces sickened by 2, success by 1. Returns
  // {sickened: value now, removed: whether sickened is absent now}.
  engine::Dictionary recover_sickened(int64_t degree);
  // Every instance loses `amount` of its value; those at 0 or below go.
  void reduce_condition(std::string_view name, int64_t amount = 1);
  void remove_condition(std::string_view name);
  bool has_condition(std::string_view name) const;
  // Highest instance value; 0 when absent.
  int64_t condition_value(std::string_view name) const;

  // One {name, value} per name, with its highest value, in first-insertion order.
  engine::Array to_array() const;
  PF2eConditionSet to_condition_set() const;

  const std::vector<Instance>* instances(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::vector<Instance>>> conditions_;
};

}  // namespace vellicor
