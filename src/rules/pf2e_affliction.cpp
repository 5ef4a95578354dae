/*
 * Moves a creature along the numbered stages of an affliction and reports each step as a record.
 * The save operations turn a degree into a target stage or a stage change, move_to caps that at
 * the highest stage or ends the affliction, and transition takes a snapshot of the outcome. Since
 * the snapshot reads the fields, stage, active flag and success counter must be updated before it
 * is built.
 */
#include "rules/pf2e_affliction.h"

#include <algorithm>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using D = PF2eCheckEngine::Degree;

PF2eAfflictionStage::PF2eAfflictionStage(int64_t stage_number, const Dictionary& data)
    : number(std::max<int64_t>(1, rules::clamp_number(stage_number))),
      interval(rules::text_option(data, "interval")) {
  for (const Variant& entry : rules::array(data, "damage")) {
    PF2eDamageInstance packet;
    if (PF2eDamageInstance::from_variant(entry, packet)) damage_packets.push_back(packet);
  }
  for (const Variant& entry : rules::array(data, "conditions")) {
    Dictionary record;
    // Objects are turned into records first, so both forms are read by the same code below. Only
    // name and value carry over, and a missing value counts as 1.
    if (auto c = entry.as<PF2eCondition>())
      record = c->to_dictionary();
    else if (const Dictionary* d = entry.dict_ptr())
      record = *d;
    else
      continue;
    conditions.emplace_back(rules::text_option(record, "name"),
                            rules::whole_number(record, "value", 1));
  }
}

Dictionary PF2eAfflictionStage::effects() const {
  Array damage, list;
  for (const PF2eDamageInstance& p : damage_packets) damage.push_back(p.to_dictionary());
  for (const PF2eCondition& c : conditions) list.push_back(c.to_dictionary());
  return Dictionary{
      {"stage", number}, {"interval", interval}, {"damage", damage}, {"conditions", list}};
}

Dictionary PF2eAfflictionStage::empty_effects() {
  return Dictionary{
      {"stage", int64_t(0)}, {"interval", ""}, {"damage", Array()}, {"conditions", Array()}};
}

// "fortitude" is used only when the save is absent or of the wrong kind; an empty text stays
// empty.
PF2eAffliction::PF2eAffliction(const Dictionary& data)
    : name(rules::trim_view(rules::text_option(data, "name"))),
      traits(rules::normalized_list(rules::array(data, "traits"),
                                    rules::TextNorm::BLANKS_DASHES_TO_UNDERSCORE)),
      save(rules::normalized(data, "save", rules::TextNorm::TRIMMED_LOWER, "fortitude")),
      dc(std::max<int64_t>(0, rules::whole_number(data, "dc"))),
      onset(rules::text_option(data, "onset")),
      maximum_duration(rules::text_option(data, "maximum_duration")) {
  for (const Variant& entry : rules::array(data, "stages")) {
    if (auto stage = entry.as<PF2eAfflictionStage>()) {
      stages[stage->number] = stage;
    } else if (const Dictionary* d = entry.dict_ptr()) {
      // The fallback counts distinct stage numbers, not the highest one: after a single stage
      // numbered 5, an unnumbered record becomes stage 2.
      const int64_t n = rules::whole_number(*d, "number", int64_t(stages.size()) + 1);
      auto made = std::make_shared<PF2eAfflictionStage>(n, *d);
      // Keyed by the number the stage ended up with, because its constructor raises anything below
      // 1 to 1.
      stages[made->number] = made;
    }
  }
}

bool PF2eAffliction::has_trait(std::string_view trait_name) const {
  // The name gets the same normalisation as the stored traits; otherwise "Virulent" would not
  // match "virulent".
  const std::string t = rules::normalized(trait_name, rules::TextNorm::BLANKS_DASHES_TO_UNDERSCORE);
  return std::find(traits.begin(), traits.end(), t) != traits.end();
}

int64_t PF2eAffliction::highest_stage() const {
  // The map is sorted by number, so its last entry is the highest stage. 0 means there are no
  // stages.
  return stages.empty() ? 0 : stages.rbegin()->first;
}

Dictionary PF2eAffliction::transition(bool changed, bool ended, bool repeated_highest) const {
  return Dictionary{{"active", active},
                    {"stage", current_stage},
                    {"changed", changed},
                    {"ended", ended},
                    {"repeated_highest", repeated_highest},
                    {"consecutive_successes", consecutive_successes},
                    {"effects", active ? current_effects() : PF2eAfflictionStage::empty_effects()}};
}

// Reports a change even if the stage was already 0, as after a successful initial save on a new
// affliction.
Dictionary PF2eAffliction::end() {
  current_stage = 0;
  active = false;
  consecutive_successes = 0;
  return transition(true, true, false);
}

Dictionary PF2eAffliction::unchanged(bool ended) const {
  return transition(false, ended, false);
}

Dictionary PF2eAffliction::move_to(int64_t stage) {
  const int64_t before = current_stage;
  const int64_t highest = highest_stage();
  // Without stages there is nothing to move to, so even a failed save ends the affliction.
  if (stage < 1 || highest == 0) return end();
  // With highest stage 3, a move from 3 to 4 stays at 3 with repeated_highest true and changed
  // false; from 2 to 4 it lands on 3 with both true. A gap in the numbers is not skipped: that
  // stage becomes current with empty effects.
  const bool held = stage > highest;
  current_stage = held ? highest : stage;
  active = true;
  return transition(current_stage != before, false, held);
}

Dictionary PF2eAffliction::apply_initial_save(int64_t degree) {
  consecutive_successes = 0;
  switch (degree) {
    case D::CRITICAL_SUCCESS:
    case D::SUCCESS:
      return end();
    case D::FAILURE:
      return move_to(1);
    case D::CRITICAL_FAILURE:
      // If stage 1 is the only one, move_to holds it there and reports repeated_highest.
      return move_to(2);
    default:
      return unchanged(false);
  }
}

Dictionary PF2eAffliction::apply_stage_save(int64_t degree) {
  if (!active) return unchanged(true);
  int64_t change = 0;
  if (has_trait("virulent")) {
    switch (degree) {
      case D::CRITICAL_SUCCESS:
        change = -1;
        consecutive_successes = 0;
        break;
      case D::SUCCESS:
        // The first success only counts and leaves the stage alone. The second drops a stage and
        // clears the count, so another drop by plain successes needs two more.
        if (++consecutive_successes >= 2) {
          change = -1;
          consecutive_successes = 0;
        }
        break;
      case D::FAILURE:
        change = 1;
        consecutive_successes = 0;
        break;
      case D::CRITICAL_FAILURE:
        change = 2;
        consecutive_successes = 0;
        break;
      default:
        break;
    }
  } else {
    consecutive_successes = 0;
    change = rules::degree_step(degree);
  }
  if (change == 0) return unchanged(false);
  // The sum may fall below 1, which ends the affliction: a success at stage 1 without the virulent
  // trait gives 0.
  return move_to(current_stage + change);
}

Dictionary PF2eAffliction::apply_multiple_exposure(int64_t degree) {
  // An inactive affliction reports ended false here, whereas apply_stage_save reports it as true.
  if (!active || !has_trait("poison")) return unchanged(false);
  if (degree == D::CRITICAL_FAILURE || degree == D::FAILURE) {
    consecutive_successes = 0;
    return move_to(current_stage + (degree == D::CRITICAL_FAILURE ? 2 : 1));
  }
  // A successful save against a further exposure neither lowers the stage nor touches the success
  // counter.
  return unchanged(false);
}

Dictionary PF2eAffliction::current_effects() const {
  auto it = stages.find(current_stage);
  return it == stages.end() ? PF2eAfflictionStage::empty_effects() : it->second->effects();
}

Dictionary PF2eAffliction::to_dictionary() const {
  // The constructor does not read current_stage, active or consecutive_successes, so passing this
  // record back to it does not restore progress.
  return Dictionary{{"name", name},
                    {"traits", rules::to_array(traits)},
                    {"save", save},
                    {"dc", dc},
                    {"onset", onset},
                    {"maximum_duration", maximum_duration},
                    {"current_stage", current_stage},
                    {"active", active},
                    {"consecutive_successes", consecutive_successes}};
}

}  // namespace vellicor
