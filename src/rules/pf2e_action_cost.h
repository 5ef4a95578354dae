// What one activity costs: one to three actions, a reaction, or a free
// action, with its trait tags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eActionCost : public engine::Object {
 public:
  int64_t actions = 0;  // at least 0
  bool uses_reaction = false;
  bool is_free = false;
  std::vector<std::string> tags;  // lower-cased, no empties or repeats

  PF2eActionCost(int64_t action_count = 0, bool reaction_cost = false, bool free_cost = false,
                 const std::vector<std::string>& action_tags = {});

  static PF2eActionCost single(const std::vector<std::string>& action_tags = {});
  static PF2eActionCost two_action(const std::vector<std::string>& action_tags = {});
  static PF2eActionCost three_action(const std::vector<std::string>& action_tags = {});
  static PF2eActionCost reaction(const std::vector<std::string>& action_tags = {});
  static PF2eActionCost free_action(const std::vector<std::string>& action_tags = {});

  // {actions, uses_reaction, is_free, tags}.
  engine::Dictionary to_dictionary() const;
  // From that record (tags any values turned to text); missing keys default.
  static PF2eActionCost from_dictionary(const engine::Dictionary& record);

  std::string get_class_name() const override { return "PF2eActionCost"; }
};

}  // namespace vellicor
