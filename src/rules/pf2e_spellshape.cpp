/*
 * Works out what a spellshape does to the spell cast right after it, and whether a caster can meet
 * a spell's costs and locus. resolve_sequence walks a turn's actions with at most one spellshape
 * pending and passes it to resolve_followup when a cast comes. Spellshapes that bring no benefit
 * are reported through refusal, so they share one record layout. begin_casting stands apart: it
 * reads costs and loci into entries, matches them by id or name and reports what would be spent,
 * leaving the caster's record to the caller.
 */
#include "rules/pf2e_spellshape.h"

#include <optional>
#include <string>
#include <vector>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

using rules::TextNorm;

std::string kind_of(const Dictionary& action) {
  return rules::normalized(action, "kind", TextNorm::TRIMMED_LOWER);
}

// A missing list comes back empty, which resolve_followup takes as no restriction on the spell's
// name.
std::vector<std::string> list_at(const Dictionary& record, std::string_view key) {
  const Variant* v = rules::find(record, key);
  return v ? rules::normalized_list(*v, TextNorm::TRIMMED_LOWER) : std::vector<std::string>{};
}

// `kind_key` tells two cases apart: "intervening_action_kind" when no cast followed,
// "next_action_kind" when a cast came but the spell did not qualify.
Dictionary refusal(std::string_view reason, const std::string& id, std::string_view kind_key,
                   const std::string& kind, const Dictionary& spell) {
  return Dictionary{{"benefit_applies", false}, {"reason", reason},
                    {"spellshape_id", id},      {kind_key, kind},
                    {"modified_spell", spell},  {"applied_effects", Array()}};
}

// The spell's list under `key` normalised, then each added entry not yet in it.
void add_words(Dictionary& spell, std::string_view key, const Variant& added) {
  std::vector<std::string> words = list_at(spell, key);
  // The check runs against the growing list, so repeats within `added` are dropped too. Traits
  // "Fire" and "arcane" with "fire" and "Cold" added gain only "cold".
  for (const std::string& w : rules::normalized_list(added, TextNorm::TRIMMED_LOWER)) {
    bool present = false;
    for (const std::string& have : words) present = present || have == w;
    if (!present) words.push_back(w);
  }
  spell.set(std::string(key), rules::to_array(words));
}

// Widens the spell's area in place; false when the spell cannot be widened.
bool widen_area(Dictionary& spell) {
  // Any duration text that is not blank rules out widening.
  if (!rules::trim_view(rules::text(spell, "duration")).empty()) return false;
  // Changes are made to this local area and stored only at the end, so a false return leaves the
  // spell's area as it was.
  Dictionary area = rules::dict(spell, "area");
  const std::string shape = rules::normalized(area, "shape", TextNorm::TRIMMED_LOWER);
  // Presence decides, not value: a number under the first key is used even when it is too small
  // and the second would do.
  auto first_of = [&](std::string_view a, std::string_view b) {
    if (rules::has_number(area, a)) return rules::whole_number(area, a);
    return rules::whole_number(area, b);
  };
  if (shape == "burst") {
    const int64_t radius = first_of("radius", "distance");
    // A burst needs a radius of at least 10: 10 becomes 15, and 5 is refused.
    if (radius < 10) return false;
    area.set("radius", radius + 5);
  } else if (shape == "cone" || shape == "line") {
    const int64_t length = first_of("distance", "radius");
    if (length <= 0) return false;
    // Lengths up to 15 grow by 5, longer ones by 10: 15 becomes 20, 30 becomes 40.
    area.set("distance", length + (length <= 15 ? 5 : 10));
  } else {
    return false;
  }
  area.set("shape", shape);
  area.set("unit", rules::normalized(area, "unit", TextNorm::TRIMMED_LOWER, "feet"));
  spell.set("area", area);
  return true;
}

struct Entry {
  std::string id;
  std::string name;
  std::string bulk;
};

// Accepts a record or a plain text. A missing id or name is filled from the other, so both are
// non-empty in every entry returned; with neither there is no entry.
std::optional<Entry> read_entry(const Variant& value) {
  if (const Dictionary* r = value.dict_ptr()) {
    std::string name(rules::trim_view(rules::text_option(*r, "name")));
    std::string id(rules::trim_view(rules::text_option(*r, "id")));
    if (name.empty()) name = id;
    if (id.empty()) id = name;
    if (id.empty()) return std::nullopt;
    const Variant* bulk = rules::find(*r, "bulk");
    return Entry{id, name,
                 bulk ? rules::text(*bulk) : std::string(PF2eSpellCostsLoci::DEFAULT_LOCUS_BULK)};
  }
  const std::string text(rules::trim_view(rules::text(value)));
  if (text.empty()) return std::nullopt;
  return Entry{text, text, PF2eSpellCostsLoci::DEFAULT_LOCUS_BULK};
}

// Entries that cannot be read are dropped, so a blank cost is not required.
std::vector<Entry> entries(const Dictionary& record, std::string_view key) {
  std::vector<Entry> out;
  for (const Variant& v : rules::array(record, key))
    if (auto e = read_entry(v)) out.push_back(*e);
  return out;
}

// Ids and names are compared crosswise without regard to case, so a plain text "Ruby Dust" on the
// caster matches a record with that name whatever its id.
bool matches(const Entry& a, const Entry& b) {
  const std::string ai = rules::lower_ascii(a.id), an = rules::lower_ascii(a.name);
  const std::string bi = rules::lower_ascii(b.id), bn = rules::lower_ascii(b.name);
  return ai == bi || ai == bn || an == bi || an == bn;
}

bool matches_any(const Entry& e, const std::vector<Entry>& list) {
  for (const Entry& other : list)
    if (matches(e, other)) return true;
  return false;
}

}  // namespace

Dictionary PF2eSpellshape::resolve_followup(const Dictionary& spellshape_action,
                                            const Dictionary& next_action) {
  const std::string id = rules::text_option(spellshape_action, "id");
  const std::string next_kind = kind_of(next_action);
  if (next_kind != ACTION_CAST_A_SPELL)
    return refusal("next_action_not_cast_a_spell", id, "intervening_action_kind", next_kind,
                   Dictionary());
  const Dictionary spell = rules::dict(next_action, "spell");
  const std::vector<std::string> eligible = list_at(spellshape_action, "eligible_spell_names");
  if (!eligible.empty()) {
    const std::string name = rules::normalized(spell, "name", TextNorm::TRIMMED_LOWER);
    bool listed = false;
    for (const std::string& e : eligible) listed = listed || e == name;
    if (!listed)
      return refusal("ineligible_spell_metadata", id, "next_action_kind", next_kind, spell);
  }
  const Dictionary effects = rules::dict(spellshape_action, "effects");
  // `spell` is kept beside `modified` so that a refusal further down can return the spell without
  // its added words.
  Dictionary modified = spell;
  Array applied;
  for (const char* key : {"add_traits", "add_tags"}) {
    const Variant* added = rules::find(effects, key);
    if (!added) continue;
    // Cutting the four characters of "add_" gives the spell's own key: "add_traits" changes
    // `traits`.
    add_words(modified, std::string_view(key).substr(4), *added);
    applied.push_back(key);
  }
  if (rules::flag(effects, "widen_area")) {
    // All or nothing: if widening fails, traits and tags added above are given up with it.
    if (!widen_area(modified))
      return refusal("ineligible_spell_metadata", id, "next_action_kind", next_kind, spell);
    applied.push_back("widen_area");
  }
  return Dictionary{{"benefit_applies", true},    {"reason", ""},
                    {"spellshape_id", id},        {"next_action_kind", next_kind},
                    {"modified_spell", modified}, {"applied_effects", applied}};
}

// With spellshape A, a stride, spellshape B and a cast, A is lost to the stride and B goes to
// resolve_followup. A cast with nothing pending is passed over.
Dictionary PF2eSpellshape::resolve_sequence(const Array& actions) {
  Array applied, lost;
  std::optional<Dictionary> pending;
  // Reads `pending`, so it must be called only while one is held.
  auto lose = [&](std::string_view reason, const std::string& kind) {
    lost.push_back(refusal(reason, rules::text_option(*pending, "id"), "intervening_action_kind",
                           kind, Dictionary()));
    pending.reset();
  };
  const Dictionary none;
  for (const Variant& entry : actions) {
    const Dictionary& action = entry.dict_ptr() ? *entry.dict_ptr() : none;
    const std::string kind = kind_of(action);
    if (pending && kind == ACTION_CAST_A_SPELL) {
      Dictionary result = resolve_followup(*pending, action);
      (result.get_bool("benefit_applies") ? applied : lost).push_back(result);
      // The cast uses up the spellshape whether it was applied or refused.
      pending.reset();
      continue;
    }
    // Must come before the next line: a second spellshape first loses the pending one and then
    // takes its place. In the other order the new one would be lost at once.
    if (pending) lose("intervening_action_before_cast", kind);
    if (kind == ACTION_SPELLSHAPE) pending = action;
  }
  if (pending) lose("turn_ended_before_cast", "");
  return Dictionary{{"applied_spellshapes", applied}, {"lost_spellshapes", lost}};
}

// Refusals come in a fixed order: missing costs, missing locus, no free hand. A cost refusal
// returns before the locus is looked up, so `locus` is then empty even if `locus_required` is
// true.
Dictionary PF2eSpellCostsLoci::begin_casting(const Dictionary& spell, const Dictionary& caster) {
  const std::vector<Entry> costs = entries(spell, "costs");
  const Variant* locus_value = rules::find(spell, "locus");
  const std::optional<Entry> locus = locus_value ? read_entry(*locus_value) : std::nullopt;
  // Starts as a refusal with every key filled in, so each early return hands back a complete
  // record.
  Dictionary out{{"name", rules::text_option(spell, "name")},
                 {"can_cast", false},
                 {"reason", ""},
                 {"costs_required", !costs.empty()},
                 {"costs_spent", false},
                 {"expenditure_timing", ""},
                 {"spent_costs", Array()},
                 {"missing_costs", Array()},
                 {"locus_required", locus.has_value()},
                 {"locus", Dictionary()}};
  const std::vector<Entry> available = entries(caster, "available_costs");
  Array missing;
  // Collects every unmet cost, not just the first, for the caller to show.
  for (const Entry& c : costs)
    if (!matches_any(c, available)) missing.push_back(c.name);
  if (!missing.empty()) {
    out.set("reason", "missing_costs");
    out.set("missing_costs", missing);
    return out;
  }
  if (locus) {
    const bool held = matches_any(*locus, entries(caster, "held_loci"));
    const bool available_locus = held || matches_any(*locus, entries(caster, "available_loci"));
    const bool retrieve = available_locus && !held;
    out.set("locus", Dictionary{{"id", locus->id},
                                {"name", locus->name},
                                {"bulk", locus->bulk},
                                {"available", available_locus},
                                {"held", held},
                                {"needs_retrieval", retrieve},
                                {"retrieved", retrieve},
                                {"can_put_away", available_locus},
                                {"expended", false}});
    if (!available_locus) {
      out.set("reason", "missing_locus");
      return out;
    }
    // A free hand matters only when the locus has to be retrieved; one already held passes.
    if (retrieve && !rules::flag(caster, "free_hand_available", true)) {
      out.set("reason", "free_hand_required_for_locus");
      return out;
    }
  }
  // Reached only after every refusal, so a cast that is turned down does not report its costs as
  // spent.
  out.set("can_cast", true);
  if (!costs.empty()) {
    Array spent;
    for (const Entry& c : costs) spent.push_back(c.name);
    out.set("costs_spent", true);
    out.set("expenditure_timing", "during_casting");
    out.set("spent_costs", spent);
  }
  return out;
}

}  // namespace vellicor
