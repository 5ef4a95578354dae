/*
 * Builds the cost of an activity and carries it to and from a record. The factories and the record
 * reader all go through one constructor, so the action count has the same lower bound however a
 * cost is made, and both routes clean tags with word_list.
 */
#include "rules/pf2e_action_cost.h"

#include <algorithm>

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;

// A negative count is stored as 0, so -3 gives 0 actions. The count and the two flags are kept
// independently: no combination is rejected or corrected here.
PF2eActionCost::PF2eActionCost(int64_t action_count, bool reaction_cost, bool free_cost,
                               const std::vector<std::string>& action_tags)
    : actions(std::max<int64_t>(0, rules::clamp_number(action_count))),
      uses_reaction(reaction_cost),
      is_free(free_cost),
      tags(rules::word_list(action_tags)) {}

PF2eActionCost PF2eActionCost::single(const std::vector<std::string>& action_tags) {
  return PF2eActionCost(1, false, false, action_tags);
}
PF2eActionCost PF2eActionCost::two_action(const std::vector<std::string>& action_tags) {
  return PF2eActionCost(2, false, false, action_tags);
}
PF2eActionCost PF2eActionCost::three_action(const std::vector<std::string>& action_tags) {
  return PF2eActionCost(3, false, false, action_tags);
}
PF2eActionCost PF2eActionCost::reaction(const std::vector<std::string>& action_tags) {
  return PF2eActionCost(0, true, false, action_tags);
}
PF2eActionCost PF2eActionCost::free_action(const std::vector<std::string>& action_tags) {
  return PF2eActionCost(0, false, true, action_tags);
}

Dictionary PF2eActionCost::to_dictionary() const {
  Dictionary d;
  d.set("actions", actions);
  d.set("uses_reaction", uses_reaction);
  d.set("is_free", is_free);
  d.set("tags", engine::to_array(tags));
  return d;
}

PF2eActionCost PF2eActionCost::from_dictionary(const Dictionary& record) {
  PF2eActionCost c(rules::whole_number(record, "actions", 0),
                   rules::flag(record, "uses_reaction", false),
                   rules::flag(record, "is_free", false));
  // The constructor takes only strings, while a record may hold other values as tags, so they are
  // read here and replace the empty list left by the default argument.
  c.tags = rules::word_list(record.get("tags"));
  return c;
}

}  // namespace vellicor
