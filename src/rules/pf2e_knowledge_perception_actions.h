// Recall Knowledge and Sense Motive: both are secret checks, so their rolled
// records carry `secret`. Stateless; the caller supplies modifier, DC and
// the d20 result, and `modifiers` (typed modifiers) joins the check.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eKnowledgePerceptionActions {
 public:
  static constexpr const char* RECALL_KNOWLEDGE = "recall_knowledge";
  static constexpr const char* SENSE_MOTIVE = "sense_motive";

  // Never refused: the caller has picked the skill and its DC.
  static engine::Dictionary resolve_recall_knowledge(int64_t skill_modifier, int64_t dc,
                                                     int64_t die_roll,
                                                     const engine::Dictionary& options = {});
  // Refused "situation_not_changed" when `already_attempted_same_situation`
  // and not `situation_changed`.
  static engine::Dictionary resolve_sense_motive(int64_t perception_modifier, int64_t dc,
                                                 int64_t die_roll,
                                                 const engine::Dictionary& options = {});
  // The skills whose words occur anywhere in the lower-cased topic, each once,
  // in the table's order.
  static engine::Array recall_knowledge_skills_for_topic(std::string_view topic);
};

}  // namespace vellicor
