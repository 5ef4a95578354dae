/*
 * Turns the duration, range, area and target entries of a spell record into records with fixed
 * keys. Duration text is tried against the special forms first and read as an amount such as "3
 * rounds" last; the state that comes out is what the Sustain and countdown functions take. Nothing
 * is kept between calls, so the owner must store each returned state and pass it to the next call.
 * Range, area and targets are worked out separately and then combined, since a burst's origin also
 * depends on the range.
 */
#include "rules/pf2e_spell_durations.h"

#include <string>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_spell_text.h"
#include "rules/pf2e_spellcasting_activities.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Maps the four singular units to the plural that later comparisons expect, so "1 round" is
// counted down like "3 rounds". Other words, including ones already plural, pass through
// unchanged.
std::string plural_unit(const std::string& word) {
  if (word == "round" || word == "minute" || word == "hour" || word == "day") return word + "s";
  return word;
}

// {value, unit} of a text such as "3 rounds"; {0, ""} when it does not
// start with a whole number followed by a unit.
Dictionary duration_amount(std::string_view text) {
  const auto pieces = rules::blank_pieces(rules::lower_ascii(rules::trim_view(text)));
  int64_t value = 0;
  if (pieces.size() >= 2 && rules::parse_whole_text(pieces[0], value))
    return Dictionary{{"value", value < 0 ? int64_t(0) : value}, {"unit", plural_unit(pieces[1])}};
  return Dictionary{{"value", int64_t(0)}, {"unit", ""}};
}

// Expects text already trimmed and in lower case, since the search is case sensitive. Without "up
// to " the limit is the default 10 minutes; "sustained up to 2 hours" gives a maximum of 2 hours
// and a limit of 120 minutes.
Dictionary sustained_record(const std::string& raw) {
  const size_t at = raw.find("up to ");
  const Dictionary maximum =
      at == std::string::npos
          ? Dictionary{{"value", PF2eSpellDurations::DEFAULT_SUSTAIN_LIMIT_MINUTES},
                       {"unit", "minutes"}}
          : duration_amount(std::string_view(raw).substr(at + 6));
  const int64_t value = maximum.get_int("value");
  const std::string unit = maximum.get_string("unit");
  // Rounds and days are kept in `maximum` as written; only minutes and hours
  // turn into a limit in minutes.
  const int64_t minutes = unit == "minutes" ? value
                          : unit == "hours" ? rules::clamp_number(value * 60)
                                            : PF2eSpellDurations::DEFAULT_SUSTAIN_LIMIT_MINUTES;
  // The amount stays nested under `maximum` and there is no top-level `unit`, so
  // advance_caster_turn returns this record unchanged.
  return Dictionary{{"kind", PF2eSpellDurations::KIND_SUSTAINED},
                    {"has_duration_entry", true},
                    {"raw", raw},
                    {"extends_until", "end_of_next_turn"},
                    {"can_sustain", true},
                    {"has_sustained_duration", true},
                    {"maximum", maximum},
                    {"max_duration_minutes", minutes}};
}

// Blank text means a range of self. Comparisons and the unit use the lower-case text while `raw`
// keeps the case as written: "30 Feet" gives distance 30, unit "feet" and raw "30 Feet".
Dictionary range_record(const Variant& value) {
  const std::string raw(rules::trim_view(rules::text(value)));
  if (raw.empty())
    return Dictionary{{"kind", "self"}, {"value", int64_t(0)}, {"unit", ""}, {"raw", ""}};
  const std::string lower = rules::lower_ascii(raw);
  auto plain = [&](const char* kind) {
    return Dictionary{{"kind", kind}, {"value", int64_t(0)}, {"unit", ""}, {"raw", raw}};
  };
  if (lower == "touch") return plain("touch");
  if (lower == "varies") return plain("varies");
  const auto pieces = rules::blank_pieces(lower);
  int64_t distance = 0;
  if (pieces.size() >= 2 && rules::parse_whole_text(pieces[0], distance))
    return Dictionary{{"kind", "distance"},
                      {"value", distance},
                      {"unit", pieces[1] == "foot" ? std::string("feet") : pieces[1]},
                      {"raw", raw}};
  return plain("text");
}

// Absent flags count as true, so a record with only a name is targeted. The first failed check
// gives the reason: a target both out of range and without line of effect reports "out_of_range".
Dictionary target_result(const Variant& entry, int64_t position) {
  const Dictionary none;
  const Dictionary& t = entry.dict_ptr() ? *entry.dict_ptr() : none;
  std::string reason;
  if (!rules::flag(t, "within_range", true))
    reason = "out_of_range";
  else if (!rules::flag(t, "precisely_perceived", true))
    reason = "not_precisely_perceived";
  else if (!rules::flag(t, "line_of_effect", true))
    reason = "no_line_of_effect";
  else if (!rules::flag(t, "valid", true))
    reason = "invalid_target";
  return Dictionary{{"name", rules::text_option(t, "name", "target_" + std::to_string(position))},
                    {"targeted", reason.empty()},
                    {"reason", reason}};
}

// `first`, else `second`, else 0.
int64_t size_of(const Dictionary& area, std::string_view first, std::string_view second) {
  if (rules::has_number(area, first)) return rules::whole_number(area, first);
  return rules::whole_number(area, second);
}

}  // namespace

Dictionary PF2eSpellDurations::normalize_spell_duration(const Dictionary& spell) {
  const std::string raw = rules::normalized(spell, "duration", rules::TextNorm::TRIMMED_LOWER);
  if (raw.empty())
    return Dictionary{{"kind", KIND_INSTANTANEOUS},
                      {"has_duration_entry", false},
                      {"raw", ""},
                      {"magical_effect_ends", "after_resolution"},
                      {"ongoing_aftermath_magical", false},
                      {"created_things_persist", rules::flag(spell, "aftermath_persists")}};
  if (raw.rfind("sustained", 0) == 0) return sustained_record(raw);
  if (raw == "until your next daily preparations") {
    // One test fills all three slot keys below. A missing `spell_kind` reads as a cantrip and
    // makes them false.
    const bool slot = rules::text_option(spell, "spell_kind", "cantrip") ==
                      PF2eSpellcastingActivities::SPELL_KIND_SPELL_SLOT;
    return Dictionary{{"kind", KIND_UNTIL_NEXT_DAILY_PREPARATIONS},
                      {"has_duration_entry", true},
                      {"raw", raw},
                      {"can_extend_by_slot", slot},
                      {"extension_effectively_sustains", slot},
                      {"ends_if_new_spell_prepared_in_slot", slot}};
  }
  if (raw == "unlimited")
    return Dictionary{{"kind", KIND_UNLIMITED},
                      {"has_duration_entry", true},
                      {"raw", raw},
                      {"ends_when", "counteracted_or_dismissed"}};
  // Whatever is left counts as timed. Text with no leading number, such as "varies", gets value 0,
  // an empty unit and no countdown.
  const Dictionary amount = duration_amount(raw);
  Dictionary out{{"kind", KIND_TIMED},           {"has_duration_entry", true}, {"raw", raw},
                 {"value", amount.get("value")}, {"unit", amount.get("unit")}, {"ended", false}};
  // advance_caster_turn looks for this unit and lowers `remaining_rounds`, while `value` keeps the
  // full length.
  if (amount.get_string("unit") == "rounds") {
    out.set("remaining_rounds", amount.get("value"));
    out.set("countdown_decreases", "start_of_caster_turn");
  }
  return out;
}

// Hands the hub a new record of two keys instead of the state itself. A state of another kind is
// passed on too, marked as having no sustained duration, so the hub decides how to answer it.
Dictionary PF2eSpellDurations::sustain_duration(const Dictionary& duration_state) {
  const bool sustained = rules::text(duration_state, "kind") == KIND_SUSTAINED;
  Dictionary out = PF2eSpellcastingActivities::sustain(Dictionary{
      {"has_sustained_duration", sustained},
      {"max_duration_minutes", rules::whole_number(duration_state, "max_duration_minutes",
                                                   DEFAULT_SUSTAIN_LIMIT_MINUTES)}});
  out.set("extends_beyond_next_turn",
          rules::flag(out.get_dict("effects"), "extends_beyond_next_turn"));
  return out;
}

// States not counted in rounds come back as they were. With 2 rounds left, one call leaves 1 and
// the next leaves 0 with `ended` true; later calls stay there. Each call takes off a round, so a
// second call in the same turn would shorten the spell.
Dictionary PF2eSpellDurations::advance_caster_turn(const Dictionary& duration_state) {
  Dictionary out = duration_state;
  if (rules::text(duration_state, "unit") != "rounds") return out;
  const int64_t remaining = rules::whole_number(duration_state, "remaining_rounds") - 1;
  out.set("remaining_rounds", remaining < 0 ? int64_t(0) : remaining);
  out.set("ended", remaining <= 0);
  return out;
}

// A burst reads `radius` first, a cone or emanation `distance` first, and each falls back on the
// other key, so a burst with only distance 20 gets radius 20. A line reads `distance` alone. A
// shape outside these four keeps its name but gets no size.
Dictionary PF2eSpellTargetsAreas::area_metadata(const Variant& area) {
  const Dictionary* a = area.dict_ptr();
  const std::string shape =
      a ? rules::normalized(*a, "shape", rules::TextNorm::TRIMMED_LOWER) : std::string();
  // Also catches a value that is not a record: its shape is empty, so the null `a` is not
  // dereferenced below.
  if (shape.empty()) return Dictionary{{"shape", ""}};
  const std::string unit = rules::normalized(*a, "unit", rules::TextNorm::TRIMMED_LOWER, "feet");
  if (shape == SHAPE_BURST)
    return Dictionary{{"shape", shape},
                      {"origin", "point_of_origin"},
                      {"radius", size_of(*a, "radius", "distance")},
                      {"unit", unit},
                      {"extends", "all_directions"}};
  if (shape == SHAPE_CONE)
    return Dictionary{{"shape", shape},
                      {"origin", "edge_or_corner_of_origin_space"},
                      {"distance", size_of(*a, "distance", "radius")},
                      {"unit", unit},
                      {"overlaps_origin_space", false},
                      {"widens_as_it_goes", true}};
  if (shape == SHAPE_EMANATION)
    return Dictionary{{"shape", shape},
                      {"origin", "origin_space_sides"},
                      {"distance", size_of(*a, "distance", "radius")},
                      {"unit", unit},
                      {"center_creature_choice", true}};
  if (shape == SHAPE_LINE)
    return Dictionary{{"shape", shape},
                      {"origin", "origin_space"},
                      {"distance", rules::whole_number(*a, "distance")},
                      {"unit", unit},
                      {"path", "straight"},
                      {"width", rules::whole_number(*a, "width", DEFAULT_LINE_WIDTH_FEET)},
                      {"width_unit", "feet"}};
  return Dictionary{{"shape", shape}, {"origin", "point_of_origin"}, {"unit", unit}};
}

Dictionary PF2eSpellTargetsAreas::resolve_spell(const Dictionary& spell) {
  const Variant* range_value = rules::find(spell, "range");
  const Dictionary range = range_record(range_value ? *range_value : Variant());
  const Variant* area_value = rules::find(spell, "area");
  Dictionary area = area_metadata(area_value ? *area_value : Variant());
  Array targets;
  int64_t position = 0;
  for (const Variant& entry : rules::array(spell, "targets"))
    targets.push_back(target_result(entry, ++position));
  const bool has_area = !area.get_string("shape").empty();
  const bool has_range = range.get_string("kind") != "self";
  // All three must be missing; listed targets alone make line of effect required, even with a
  // blank range.
  const bool self_only = !has_area && targets.empty() && !has_range;
  // area_metadata does not know the range, so a burst cast at range gets its origin replaced here.
  // With a blank range it keeps "point_of_origin".
  if (has_range && area.get_string("shape") == SHAPE_BURST)
    area.set("origin", "point_within_range");
  return Dictionary{{"name", rules::text_option(spell, "name")},
                    {"range", range},
                    {"area", area},
                    {"targets", targets},
                    {"affects_self_only", self_only},
                    {"line_of_effect_required", !self_only}};
}

}  // namespace vellicor
