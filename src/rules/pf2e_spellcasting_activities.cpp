/*
 * Builds the result records for casting, sustaining and dismissing a spell and for checking a
 * spellshape's next action. Each operation reads a loose record through the shared readers, tests
 * its refusals first and returns early, then builds the success record. cast_spell draws on
 * resources_for for what the kind uses up and on target_result for each target. Nothing is
 * charged, timed or ended here; the caller acts on the record.
 */
#include "rules/pf2e_spellcasting_activities.h"

#include <string>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

Array text_list(const Dictionary& record, std::string_view key) {
  const Variant* v = rules::find(record, key);
  return rules::to_array(v ? rules::normalized_list(*v, rules::TextNorm::TRIMMED_LOWER)
                           : std::vector<std::string>{});
}

// A record or number is read in its text form; nil is "".
std::string any_text(const Dictionary& record, std::string_view key) {
  return rules::text(record, key);
}

// The first failed test gives the reason, so a target both out of range and unwilling reports
// "out_of_range". An entry that is not a record is read as an empty one and gets the defaults.
Dictionary target_result(const Variant& entry, int64_t position) {
  const Dictionary none;
  const Dictionary& t = entry.dict_ptr() ? *entry.dict_ptr() : none;
  std::string reason;
  if (!rules::flag(t, "within_range", true))
    reason = "out_of_range";
  else if (!rules::flag(t, "precisely_perceived", true))
    reason = "not_precisely_perceived";
  else if (!rules::flag(t, "valid", true))
    reason = "invalid_target";
  else if (rules::flag(t, "willing_required") && !rules::flag(t, "willing"))
    reason = "unwilling_target";
  // `position` counts from 1 over every entry, named or not: a nameless third target becomes
  // "target_3".
  return Dictionary{{"name", rules::text_option(t, "name", "target_" + std::to_string(position))},
                    {"targeted", reason.empty()},
                    {"reason", reason}};
}

}  // namespace

// A kind that is neither of the two, such as "innate" or an unknown word, yields both flags false
// and is not refused.
Dictionary PF2eSpellcastingActivities::resources_for(std::string_view spell_kind) {
  const std::string kind = rules::normalized(spell_kind, rules::TextNorm::TRIMMED_LOWER);
  return Dictionary{{"expends_spell_slot", kind == SPELL_KIND_SPELL_SLOT},
                    {"spends_focus_point", kind == SPELL_KIND_FOCUS}};
}

Dictionary PF2eSpellcastingActivities::cast_spell(const Dictionary& spell) {
  const std::string kind = rules::text_option(spell, "spell_kind", SPELL_KIND_CANTRIP);
  const Array traits = text_list(spell, "traits");
  const bool subtle = traits.has(Variant(TRAIT_SUBTLE));
  // The refusal needs all three conditions at once. Its `resources` still describe the kind, so
  // for "spell_slot" `expends_spell_slot` is true although `cast` is false; test `cast` before
  // charging.
  if (!rules::flag(spell, "caster_can_speak", true) &&
      rules::flag(spell, "requires_incantation", true) && !subtle)
    return Dictionary{{"activity", CAST_A_SPELL},
                      {"cast", false},
                      {"reason", "unable_to_speak_incantation"},
                      {"resources", resources_for(kind)}};
  Array targets;
  int64_t position = 0;
  // Targets that fail a test stay in the list with their reason and do not stop the cast.
  for (const Variant& entry : rules::array(spell, "targets"))
    targets.push_back(target_result(entry, ++position));
  const Variant* cost = rules::find(spell, "action_cost");
  // Rests on whether the keys are found, not on how many targets passed.
  const bool self_only =
      !rules::find(spell, "range") && !rules::find(spell, "area") && !rules::find(spell, "targets");
  return Dictionary{{"activity", CAST_A_SPELL},
                    {"cast", true},
                    {"qualifies_as_cast_a_spell", true},
                    {"name", rules::text_option(spell, "name")},
                    {"spell_kind", kind},
                    {"action_cost", cost ? *cost : Variant(int64_t(2))},
                    {"traits", traits},
                    {"components", text_list(spell, "components")},
                    {"resources", resources_for(kind)},
                    {"obvious_manifestation", !subtle},
                    {"range", any_text(spell, "range")},
                    {"area", any_text(spell, "area")},
                    {"duration", any_text(spell, "duration")},
                    {"targets", targets},
                    {"affects_self_only", self_only}};
}

// One of the three grounds is enough. They are tested before `disrupted`, so an effect with none
// of them reports "not_sustainable" even when disrupted.
Dictionary PF2eSpellcastingActivities::sustain(const Dictionary& options) {
  const bool can = rules::flag(options, "can_be_sustained");
  const bool duration = rules::flag(options, "has_sustained_duration");
  const bool special = rules::flag(options, "has_special_sustain_benefit");
  if (!can && !duration && !special)
    return Dictionary{{"activity", SUSTAIN},
                      {"sustained", false},
                      {"reason", "not_sustainable"},
                      {"effects", Dictionary()}};
  // A disrupted attempt still costs the action and ends the effect; it carries `disrupted` but no
  // `reason`.
  if (rules::flag(options, "disrupted"))
    return Dictionary{{"activity", SUSTAIN},
                      {"sustained", false},
                      {"action_cost", ACTION_COST_ONE},
                      {"disrupted", true},
                      {"effects", Dictionary{{"effect_ends", true}, {"extends_duration_to", ""}}}};
  const int64_t listed = rules::whole_number(options, "max_duration_minutes");
  // A positive listed limit wins, else 10 minutes if the spell can be sustained, else 0. A listed
  // 1 gives 1, a listed 0 with `can_be_sustained` gives 10, and a special benefit alone gives 0.
  const int64_t limit = listed > 0 ? listed : (can ? DEFAULT_SUSTAIN_LIMIT_MINUTES : 0);
  return Dictionary{
      {"activity", SUSTAIN},
      {"sustained", true},
      {"action_cost", ACTION_COST_ONE},
      {"effects", Dictionary{{"extends_duration_to", duration ? "end_of_next_turn" : ""},
                             {"extends_beyond_next_turn", false},
                             {"special_benefit_occurs", special},
                             {"max_duration_minutes", limit}}}};
}

Dictionary PF2eSpellcastingActivities::dismiss(const Dictionary& options) {
  if (!rules::flag(options, "dismissible", true))
    return Dictionary{{"activity", DISMISS},
                      {"dismissed", false},
                      {"reason", "not_dismissible"},
                      {"effects", Dictionary()}};
  return Dictionary{{"activity", DISMISS},
                    {"dismissed", true},
                    {"action_cost", ACTION_COST_ONE},
                    {"effects", Dictionary{{"ends_entire_effect",
                                            rules::flag(options, "ends_entire_effect", true)}}}};
}

Dictionary PF2eSpellcastingActivities::spellshape_followup(std::string_view next_action,
                                                           const Dictionary& options) {
  // Tested first, so an ended turn is the reason reported even when the next action is wrong too.
  if (rules::flag(options, "turn_ended"))
    return Dictionary{{"benefit_applies", false}, {"reason", "turn_ended_before_cast"}};
  if (next_action != CAST_A_SPELL)
    return Dictionary{{"benefit_applies", false}, {"reason", "next_action_not_cast_a_spell"}};
  return Dictionary{{"benefit_applies", true}};
}

}  // namespace vellicor
