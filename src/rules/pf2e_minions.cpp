/*
 * Works out what a minion may do from plain records and returns fresh records without changing its
 * inputs. Text fields are trimmed and lower-cased before they are compared, so spelling
 * differences in case or outer spaces do not matter. Commanding a minion combines the method
 * choice, the action count and the traits of that method. The other calls stand alone, and a
 * summoned creature's state uses the fixed defaults rather than the adjusted action count. No call
 * remembers an earlier one, so the caller keeps track of time, commands given and minions held.
 */
#include "rules/pf2e_minions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr auto NORM = rules::TextNorm::TRIMMED_LOWER;

// A text option lower-cased and trimmed; a value that is not text is "".
std::string word(const Dictionary& record, std::string_view key) {
  // The string test comes first so that a number or list is read as missing instead of being
  // turned into text.
  const Variant* v = rules::find(record, key);
  return v && v->string_ptr() ? rules::normalized(*v, NORM) : std::string();
}

// Texts (and numbers, in their text form) lower-cased and trimmed; empty
// entries, repeats and entries that are no text at all (nil, lists, records)
// dropped.
std::vector<std::string> traits_of(const Dictionary& record) {
  std::vector<std::string> out;
  for (const Variant& entry : rules::array(record, "traits")) {
    std::string trait = rules::normalized(rules::id_text(entry), NORM);
    // The linear search keeps the traits in the order they were first seen, so {"Fiend", " fiend",
    // "Evil"} gives fiend, evil.
    if (!trait.empty() && std::find(out.begin(), out.end(), trait) == out.end())
      out.push_back(std::move(trait));
  }
  return out;
}

bool has(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Command an Animal and unknown methods get an empty list.
Array command_traits(const std::string& method) {
  if (method == PF2eMinions::COMMAND_VERBAL) return Array{"auditory", "concentrate"};
  if (method == PF2eMinions::COMMAND_SUSTAIN_EFFECT) return Array{"concentrate"};
  return Array();
}

// A missing or unknown intelligence is left to the GM.
std::string unattended_behavior(const std::string& intelligence) {
  if (intelligence == "mindless") return "does_not_act";
  if (intelligence == "animal") return "follows_instincts";
  if (intelligence == "sapient") return "acts_how_it_pleases";
  return "gm_decides";
}

}  // namespace

std::string PF2eMinions::default_command_method(const Dictionary& minion) {
  // Kind is tested before traits, so an animal companion that also has the summoned trait is still
  // commanded as an animal.
  if (word(minion, "kind") == KIND_ANIMAL_COMPANION) return COMMAND_AN_ANIMAL;
  if (has(traits_of(minion), "summoned")) return COMMAND_SUSTAIN_EFFECT;
  return COMMAND_VERBAL;
}

int64_t PF2eMinions::available_actions(const Dictionary& minion) {
  const Dictionary adjustments = rules::dict(minion, "action_adjustments");
  // Bonuses and losses are summed before the floor is applied, so they can cancel out: 2 + 1 - 2
  // leaves 1, while 2 + 1 - 4 is -1 and becomes 0.
  const int64_t actions = DEFAULT_ACTIONS + rules::whole_number(minion, "bonus_actions") +
                          rules::whole_number(adjustments, "bonus_actions") -
                          rules::whole_number(minion, "lost_actions") -
                          rules::whole_number(adjustments, "lost_actions");
  return std::max<int64_t>(0, rules::clamp_number(actions));
}

Dictionary PF2eMinions::command_minion(const Dictionary& minion, const Dictionary& command) {
  // A method named in the command is used without checking it against the constants; only an empty
  // one is replaced by the default.
  std::string method = word(command, "method");
  if (method.empty()) method = default_command_method(minion);
  // False only for the pairing of an animal companion with Command an Animal. A companion given a
  // verbal command needs the check, and the "replaces" key below is the exact opposite of this
  // flag.
  const bool nature_check =
      !(word(minion, "kind") == KIND_ANIMAL_COMPANION && method == COMMAND_AN_ANIMAL);
  return Dictionary{
      {"commanded", true},
      {"command_method", method},
      {"acts_on_controller_turn", true},
      {"actions_available", available_actions(minion)},
      {"reactions_available",
       rules::whole_number(minion, "reactions_available", DEFAULT_REACTIONS)},
      {"controller_action_cost", rules::whole_number(command, "controller_action_cost", 1)},
      {"command_traits", command_traits(method)},
      {"nature_check_required", nature_check},
      {"replaces_regular_command_an_animal", !nature_check},
      {"can_control_other_creatures", false}};
}

Dictionary PF2eMinions::uncommanded_behavior(const Dictionary& minion, int64_t seconds_unattended) {
  // Reactions still come from the minion's record, although its actions are 0. The behavior text
  // stays empty below the threshold: 59 seconds gives "", 60 gives the one for its intelligence.
  return Dictionary{{"commanded", false},
                    {"actions_available", int64_t(0)},
                    {"reactions_available",
                     rules::whole_number(minion, "reactions_available", DEFAULT_REACTIONS)},
                    {"allowed_actions", Array{"defend_self", "escape_obvious_harm"}},
                    {"unattended_behavior",
                     rules::clamp_number(seconds_unattended) >= UNATTENDED_THRESHOLD_SECONDS
                         ? unattended_behavior(word(minion, "intelligence"))
                         : std::string()}};
}

Dictionary PF2eMinions::controlled_minion_capacity(const Array& minions) {
  const int64_t count = minions.size();
  // Being over the limit is reported, not refused: 3 minions leave 1 slot, while 5 leave 0 rather
  // than -1, and none can be added.
  return Dictionary{{"max_controlled_minions", MAX_CONTROLLED_MINIONS},
                    {"controlled_minions", count},
                    {"available_slots", std::max<int64_t>(0, MAX_CONTROLLED_MINIONS - count)},
                    {"can_add_minion", count < MAX_CONTROLLED_MINIONS}};
}

Dictionary PF2eMinions::summoned_creature_state(const Dictionary& summon) {
  // Seeding these two puts them first and keeps the summon's own copies from repeating them:
  // {"Minion", "Fiend"} becomes summoned, minion, fiend.
  std::vector<std::string> traits = {"summoned", "minion"};
  for (const std::string& t : traits_of(summon))
    if (!has(traits, t)) traits.push_back(t);
  // Bonus and lost actions in the summon's record have no effect here. The immediate actions are 2
  // on the turn marked just_summoned and 0 otherwise.
  return Dictionary{{"traits", rules::to_array(traits)},
                    {"summon_spell_rank", rules::whole_number(summon, "summon_spell_rank")},
                    {"actions_available", DEFAULT_ACTIONS},
                    {"reactions_available", DEFAULT_REACTIONS},
                    {"immediate_actions_available",
                     rules::flag(summon, "just_summoned") ? DEFAULT_ACTIONS : int64_t(0)},
                    {"can_summon_creatures", false},
                    {"can_create_value", false},
                    {"banished_at_zero_hp", true}};
}

Dictionary PF2eMinions::summoned_spell_attempt(const Dictionary& summon, const Dictionary& spell) {
  auto attempt = [](bool can_cast, const char* reason, bool ends) {
    return Dictionary{{"can_cast", can_cast}, {"reason", reason}, {"summon_spell_ends", ends}};
  };
  // Tested before the rank, so a spell with a cost is refused without ending the summoning even
  // when its rank is also too high.
  if (rules::flag(spell, "requires_cost")) return attempt(false, "spell_requires_cost", false);
  // An equal rank is already too high. For a summon spell of rank 3, a rank 2 spell passes, while
  // a rank 3 spell fails and ends the summoning.
  if (rules::whole_number(spell, "rank") >= rules::whole_number(summon, "summon_spell_rank"))
    return attempt(false, "spell_rank_overpowers_summoning", true);
  return attempt(true, "", false);
}

}  // namespace vellicor
