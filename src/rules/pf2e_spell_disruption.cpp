/*
 * Describes what is lost when a spell is interrupted, and runs the longer castings that can be
 * interrupted along the way. A flat check decides whether a stupefied caster keeps the spell, and
 * a failed one leads to the same loss record that a broken long casting is built on. A long
 * casting begins as a state record, which the caller keeps and hands back if it is disrupted.
 * Slots, focus points and costs are only reported as spent, never deducted here.
 */
#include "rules/pf2e_spell_disruption.h"

#include <string>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_spell_text.h"
#include "rules/pf2e_spellcasting_activities.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using SA = PF2eSpellcastingActivities;

namespace {

// Every entry as text, in order, empty ones kept: what was put into the
// casting is spent whatever it was.
Array cost_texts(const Dictionary& record) {
  Array out;
  for (const Variant& v : rules::array(record, "costs")) out.push_back(rules::text(v));
  return out;
}

// Any kind other than a slot or focus spell, such as a cantrip, leaves both flags false.
Dictionary exact_resources(const std::string& kind) {
  return Dictionary{{"expends_spell_slot", kind == SA::SPELL_KIND_SPELL_SLOT},
                    {"spends_focus_point", kind == SA::SPELL_KIND_FOCUS}};
}

int64_t not_negative(int64_t v) {
  return v < 0 ? 0 : v;
}

}  // namespace

// The die matters only for a DC from 2 to 20. A DC of 1 or less succeeds and one of 21 or more
// fails, both with `rolled` false, though the die passed in is still reported. The modifier is
// recorded but never added.
Dictionary PF2eSpellDisruption::flat_check(int64_t dc, int64_t die_roll, int64_t ignored_modifier) {
  dc = rules::clamp_number(dc);
  die_roll = rules::clamp_number(die_roll);
  const bool rolled = dc > 1 && dc < 21;
  const bool success = dc <= 1 || (rolled && die_roll >= dc);
  return Dictionary{{"rolled", rolled},
                    {"dc", dc},
                    {"die_roll", die_roll},
                    {"modifier_ignored", rules::clamp_number(ignored_modifier)},
                    {"success", success}};
}

Dictionary PF2eSpellDisruption::resolve_stupefied_cast(int64_t stupefied_value, int64_t flat_roll,
                                                       const Dictionary& spell) {
  // Zero and negative values both mean the caster is not stupefied, so no check is made and the
  // die is not looked at.
  const int64_t stupefied = not_negative(rules::clamp_number(stupefied_value));
  if (stupefied == 0)
    return Dictionary{
        {"flat_check_required", false}, {"disrupted", false}, {"cast_continues", true}};
  // Stupefied 2 gives DC 7: a 6 loses the spell and a 7 keeps it. From stupefied 16 the DC is 21
  // or more and the spell is lost without a roll.
  const Dictionary check = flat_check(5 + stupefied, flat_roll);
  if (check.get_bool("success"))
    return Dictionary{{"flat_check_required", true},
                      {"flat_check", check},
                      {"disrupted", false},
                      {"cast_continues", true}};
  Dictionary out = disrupted_spell(spell);
  out.set("flat_check_required", true);
  out.set("flat_check", check);
  out.set("cast_continues", false);
  return out;
}

// The spell has no effect, yet its actions, costs and slot or focus point are still listed as
// spent. A missing action cost takes the default and a negative one counts as 0.
Dictionary PF2eSpellDisruption::disrupted_spell(const Dictionary& spell) {
  return Dictionary{
      {"name", rules::text_option(spell, "name")},
      {"activity", SA::CAST_A_SPELL},
      {"disrupted", true},
      {"lost", true},
      {"effects_occur", false},
      {"actions_spent",
       not_negative(rules::whole_number(spell, "action_cost", DEFAULT_CAST_ACTION_COST))},
      {"costs_spent", cost_texts(spell)},
      {"resources",
       exact_resources(rules::text_option(spell, "spell_kind", SA::SPELL_KIND_CANTRIP))}};
}

Dictionary PF2eSpellDisruption::disrupted_sustain(const Dictionary& options) {
  // Works on its own record because the options are const. `disrupted` is set over whatever the
  // caller gave, and the other options reach SA::sustain as they were.
  Dictionary asked = options;
  asked.set("disrupted", true);
  Dictionary out = SA::sustain(asked);
  Dictionary effects = out.get_dict("effects");
  effects.set("special_benefit_occurs", false);
  out.set("effects", effects);
  return out;
}

Dictionary PF2eLongCasting::casting_time(const Dictionary& spell) {
  // The fallback value is the first number found among `casting_time_value`, `action_cost` and the
  // default. It stands wherever `casting_time` gives no number of its own.
  const int64_t fallback_value = rules::has_number(spell, "casting_time_value")
                                     ? rules::whole_number(spell, "casting_time_value")
                                 : rules::has_number(spell, "action_cost")
                                     ? rules::whole_number(spell, "action_cost")
                                     : PF2eSpellDisruption::DEFAULT_CAST_ACTION_COST;
  const std::string fallback_unit = rules::text_option(spell, "casting_time_unit", UNIT_ACTIONS);
  int64_t value = fallback_value;
  std::string unit = fallback_unit;
  const Variant* given = rules::find(spell, "casting_time");
  // A missing `casting_time` is handled as an empty record, so value and unit both come from the
  // fallbacks. A record may give just one of the two.
  if (!given || given->is_nil() || given->dict_ptr()) {
    const Dictionary record = given && given->dict_ptr() ? *given->dict_ptr() : Dictionary();
    if (rules::has_number(record, "value")) value = rules::whole_number(record, "value");
    unit = rules::text_option(record, "unit", fallback_unit);
  } else if (const std::string* text = given->string_ptr()) {
    // Text needs a whole number and then a unit: "10 Minutes" gives 10 and "minutes". Otherwise
    // both fallbacks stay, so the value and unit are never taken from different sources here.
    // Words after the second are ignored.
    const auto pieces = rules::blank_pieces(rules::lower_ascii(rules::trim_view(*text)));
    int64_t parsed = 0;
    if (pieces.size() >= 2 && rules::parse_whole_text(pieces[0], parsed)) {
      value = parsed;
      unit = pieces[1];
    }
  }
  unit = rules::normalized(unit, rules::TextNorm::TRIMMED_LOWER);
  // Singular units become plural because begin_long_cast compares with the plural constants;
  // without this "1 hour" would be cast as an ordinary spell.
  if (unit == "minute" || unit == "hour" || unit == "action") unit += "s";
  return Dictionary{{"value", not_negative(value)}, {"unit", unit}};
}

Dictionary PF2eLongCasting::begin_long_cast(const Dictionary& spell) {
  const Dictionary time = casting_time(spell);
  const std::string unit = time.get_string("unit");
  // Only minutes and hours make a long cast. Any other unit goes through the ordinary cast, with
  // the duration added so that both kinds of result carry it.
  if (unit != UNIT_MINUTES && unit != UNIT_HOURS) {
    Dictionary out = SA::cast_spell(spell);
    out.set("is_long_cast", false);
    out.set("duration", time);
    return out;
  }
  const std::string kind = rules::normalized(spell, "spell_kind", rules::TextNorm::TRIMMED_LOWER,
                                             SA::SPELL_KIND_CANTRIP);
  // This record is also the input to disrupt_long_cast, which reads `name`, `spell_kind`, `costs`
  // and `duration` from it; renaming one of these keys here means changing it there too.
  return Dictionary{{"activity", LONG_CAST_SPELL},
                    {"base_activity", SA::CAST_A_SPELL},
                    {"name", rules::text_option(spell, "name")},
                    {"spell_kind", kind},
                    {"is_long_cast", true},
                    {"state", "casting"},
                    {"duration", time},
                    {"costs", cost_texts(spell)},
                    {"restrictions", Dictionary{{"can_use_other_actions", false},
                                                {"can_use_reactions", false},
                                                {"brief_speech_at_gm_discretion", true}}},
                    {"encounter_mode", Dictionary{{"normally_performable", false},
                                                  {"reason", "activity_longer_than_turn"}}},
                    {"resources", exact_resources(kind)}};
}

// `allowed` is false in every case; brief speech differs only in being left to the GM. "Reaction"
// gives the reason "long_casting_blocks_reaction", and an unlisted kind gets the general one.
Dictionary PF2eLongCasting::permission_while_casting(std::string_view activity_kind) {
  const std::string kind = rules::normalized(activity_kind, rules::TextNorm::TRIMMED_LOWER);
  if (kind == "brief_speech")
    return Dictionary{
        {"allowed", false}, {"gm_discretion", true}, {"reason", "gm_may_allow_brief_speech"}};
  const std::string reason = kind == "action" || kind == "reaction"
                                 ? "long_casting_blocks_" + kind
                                 : std::string("long_casting_blocks_other_activity");
  return Dictionary{{"allowed", false}, {"gm_discretion", false}, {"reason", reason}};
}

Dictionary PF2eLongCasting::disrupt_long_cast(const Dictionary& state,
                                              const Dictionary& interruption) {
  // The interruption's count comes before the one in the state, and with neither the count is 0.
  // begin_long_cast does not write this key, so the caller has to supply it.
  const int64_t committed =
      not_negative(rules::has_number(interruption, "actions_committed")
                       ? rules::whole_number(interruption, "actions_committed")
                       : rules::whole_number(state, "actions_committed"));
  // The state is reshaped into a spell record for disrupted_spell. `action_cost` is always set,
  // even to 0, so that the default cost of an ordinary cast is not charged instead.
  const Dictionary spell{
      {"name", rules::text(state, "name")},
      {"spell_kind", rules::text_option(state, "spell_kind", SA::SPELL_KIND_CANTRIP)},
      {"costs", cost_texts(state)},
      {"action_cost", committed}};
  Dictionary out = PF2eSpellDisruption::disrupted_spell(spell);
  // Must follow the call above, which has already written the ordinary cast as the activity.
  out.set("activity", LONG_CAST_SPELL);
  out.set("base_activity", SA::CAST_A_SPELL);
  out.set("interrupted_long_cast", true);
  const Variant* duration = rules::find(state, "duration");
  // A state without a duration record reports 0 actions, so `duration` always has a value and a
  // unit to read.
  out.set("duration", duration && duration->dict_ptr()
                          ? Variant(*duration->dict_ptr())
                          : Variant(Dictionary{{"value", int64_t(0)}, {"unit", UNIT_ACTIONS}}));
  out.set("state", "disrupted");
  return out;
}

}  // namespace vellicor
