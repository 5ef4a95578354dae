/*
 * Resolves two secret checks and proposes skills for a topic. Each check adds the caller's
 * modifier to the stacked modifiers from the options, lets the check engine find the degree of
 * success, and picks an effects record by that degree. The rolled record is then marked secret.
 * The topic search is separate and works from a fixed word table.
 */
#include "rules/pf2e_knowledge_perception_actions.h"

#include <initializer_list>
#include <string>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;

namespace {

// The word list does not own its strings' array. The rows below live as long as the program, and
// so do their lists; a row built in a function and returned would be left with a dangling list.
struct TopicSkill {
  const char* skill;
  std::initializer_list<const char*> words;
};

// Walked top to bottom; the order is the order skills are proposed in.
const TopicSkill TOPIC_TABLE[] = {
    {"arcana", {"arcane", "magic tradition", "arcana"}},
    {"crafting", {"alchemy", "alchemical", "construct", "engineering", "material", "item"}},
    {"lore", {"lore"}},
    {"medicine", {"disease", "poison", "wound", "forensic", "medicine"}},
    {"nature", {"environment", "flora", "geography", "weather", "nature", "natural"}},
    {"occultism", {"occult", "esoteric", "folk superstition"}},
    {"religion", {"divine", "religion", "deity", "theology", "myth"}},
    {"society", {"history", "legal", "society", "humanoid", "culture", "noble"}},
};

Dictionary secret(Dictionary record) {
  record.set("secret", true);
  return record;
}

}  // namespace

Dictionary PF2eKnowledgePerceptionActions::resolve_recall_knowledge(int64_t skill_modifier,
                                                                    int64_t dc, int64_t die_roll,
                                                                    const Dictionary& options) {
  // The modifier is clamped before the addition, so an extreme value from the caller does not
  // enter the sum as it is.
  const CheckRecord check = PF2eCheckEngine::resolve_check(
      die_roll, rules::clamp_number(skill_modifier) + rules::stacked_modifiers(options), dc);
  Dictionary effects;
  switch (check.degree) {
    case PF2eCheckEngine::CRITICAL_SUCCESS:
      effects = Dictionary{{"truthful_answer", true},
                           {"additional_context", true},
                           {"followup_question_allowed", true},
                           {"information_quality", "accurate_extra"}};
      break;
    case PF2eCheckEngine::SUCCESS:
      effects = Dictionary{{"truthful_answer", true},
                           {"additional_context", false},
                           {"information_quality", "accurate"}};
      break;
    case PF2eCheckEngine::FAILURE:
      // `information_quality` is the one key set for every degree. `truthful_answer` is absent
      // here rather than false, so readers must allow for missing keys.
      effects = Dictionary{{"information_quality", "none"}};
      break;
    default:
      effects = Dictionary{{"false_information", true},
                           {"gm_can_withhold_instead", true},
                           {"information_quality", "incorrect_or_none"}};
  }
  return secret(rules::rolled_record(RECALL_KNOWLEDGE, check, effects));
}

Dictionary PF2eKnowledgePerceptionActions::resolve_sense_motive(int64_t perception_modifier,
                                                                int64_t dc, int64_t die_roll,
                                                                const Dictionary& options) {
  // Tested before the check is resolved, so a refusal has no degree, and it is returned without
  // passing through secret().
  if (rules::flag(options, "already_attempted_same_situation") &&
      !rules::flag(options, "situation_changed"))
    return rules::not_rolled_record(SENSE_MOTIVE, "situation_not_changed");
  const CheckRecord check = PF2eCheckEngine::resolve_check(
      die_roll, rules::clamp_number(perception_modifier) + rules::stacked_modifiers(options), dc);
  Dictionary effects;
  // No key is shared between the degrees here, so a reader has to go by the degree or test for
  // each key.
  switch (check.degree) {
    case PF2eCheckEngine::CRITICAL_SUCCESS:
      effects = Dictionary{{"true_intentions", true}, {"mental_magic_awareness", "solid"}};
      break;
    case PF2eCheckEngine::SUCCESS:
      effects = Dictionary{{"normal_behavior_known", true}, {"exact_intentions_known", false}};
      break;
    case PF2eCheckEngine::FAILURE:
      effects = Dictionary{{"believes_deceptive_display", true},
                           {"believes_normal_if_not_deceptive", true}};
      break;
    default:
      effects = Dictionary{{"false_sense_of_intentions", true}};
  }
  return secret(rules::rolled_record(SENSE_MOTIVE, check, effects));
}

Array PF2eKnowledgePerceptionActions::recall_knowledge_skills_for_topic(std::string_view topic) {
  // The table's words are lower case, so the topic must be too. Words also match inside longer
  // ones: "folklore" proposes lore. "History of a poison" gives medicine, then society, by table
  // order and not by topic order.
  const std::string text = rules::lower_ascii(topic);
  Array skills;
  for (const TopicSkill& row : TOPIC_TABLE)
    for (const char* word : row.words)
      if (text.find(word) != std::string::npos) {
        skills.push_back(row.skill);
        // One word is enough for a row. Without this, "alchemical item" would list crafting twice.
        break;
      }
  return skills;
}

}  // namespace vellicor
