/*
 * Works out the kind, rank, tradition and traits with which a spell is cast, and which of its
 * heightened entries apply. The kind is settled first because it decides which keys give the base
 * rank and whether the cast rank comes from the caster's level or from the slot. The two functions
 * that take a spell do not call each other: the caller passes the cast rank on to get the entries.
 */
#include "rules/pf2e_spell_rank_heightening.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

bool is_tradition(const std::string& t) {
  for (const char* v : PF2eSpellRankHeightening::VALID_TRADITIONS)
    if (t == v) return true;
  return false;
}

int64_t clamp_rank(int64_t rank) {
  return std::clamp<int64_t>(rank, 1, PF2eSpellRankHeightening::MAX_SPELL_RANK);
}

}  // namespace

// Adding 1 before the integer division rounds up: level 5 gives 3. Levels below 1 count as 1, and
// level 21 would give 11 but is held at 10.
int64_t PF2eSpellRankHeightening::automatic_rank(int64_t caster_level) {
  const int64_t level = std::max<int64_t>(1, rules::clamp_number(caster_level));
  return clamp_rank((level + 1) / 2);
}

Dictionary PF2eSpellRankHeightening::normalize_spell(const Dictionary& spell,
                                                     const Dictionary& caster) {
  std::vector<std::string> traits =
      rules::normalized_list(rules::array(spell, "traits"), rules::TextNorm::TRIMMED_LOWER);
  // Words outside the four traditions are dropped, so they cannot be taken for the spell's single
  // tradition further down.
  std::vector<std::string> traditions;
  for (const std::string& t :
       rules::normalized_list(rules::array(spell, "traditions"), rules::TextNorm::TRIMMED_LOWER))
    if (is_tradition(t)) traditions.push_back(t);
  auto has_trait = [&](const char* t) {
    return std::find(traits.begin(), traits.end(), t) != traits.end();
  };

  const char* kind_key = rules::find(spell, "spell_type") ? "spell_type" : "spell_kind";
  std::string kind = rules::normalized(spell, kind_key, rules::TextNorm::TRIMMED_LOWER);
  // "spell" is another word for the slot kind. Only an empty kind is inferred from the traits,
  // with cantrip ahead of focus when both are present.
  if (kind == "spell")
    kind = SPELL_KIND_SPELL_SLOT;
  else if (kind.empty())
    kind = has_trait(SPELL_KIND_CANTRIP) ? SPELL_KIND_CANTRIP
           : has_trait(SPELL_KIND_FOCUS) ? SPELL_KIND_FOCUS
                                         : SPELL_KIND_SPELL_SLOT;

  const bool focus = kind == SPELL_KIND_FOCUS;
  const bool automatic = focus || kind == SPELL_KIND_CANTRIP;
  int64_t base_rank = 1;
  if (focus)
    base_rank = rules::whole_number(spell, "minimum_rank", rules::whole_number(spell, "rank", 1));
  else
    base_rank = rules::whole_number(spell, "rank", rules::whole_number(spell, "base_rank", 1));
  base_rank = clamp_rank(base_rank);

  int64_t cast_rank = 0;
  bool can_cast = true;
  // At level 5 the automatic rank is 3, so a focus spell with minimum rank 4 cannot be cast. A
  // slot spell of base rank 3 in a rank 5 slot is cast at 5, heightened by 2.
  if (automatic) {
    cast_rank = automatic_rank(rules::whole_number(caster, "caster_level", 1));
    can_cast = !(focus && cast_rank < base_rank);
  } else {
    cast_rank = std::max(base_rank, rules::whole_number(caster, "spell_slot_rank", base_rank));
  }

  std::string cast_tradition =
      rules::normalized(caster, "caster_tradition", rules::TextNorm::TRIMMED_LOWER);
  // An unknown or missing caster tradition falls back on the spell's own only if it has exactly
  // one. With none or several it stays empty and no trait is added.
  if (!is_tradition(cast_tradition)) cast_tradition = traditions.size() == 1 ? traditions[0] : "";
  if (!cast_tradition.empty() && !has_trait(cast_tradition.c_str()))
    traits.push_back(cast_tradition);

  return Dictionary{{"name", rules::text_option(spell, "name")},
                    {"spell_kind", kind},
                    {"base_rank", base_rank},
                    {"cast_rank", cast_rank},
                    {"heightened", cast_rank > base_rank},
                    {"heightened_by", std::max<int64_t>(0, cast_rank - base_rank)},
                    {"automatic_heightening", automatic},
                    {"can_cast", can_cast},
                    {"reason", can_cast ? "" : "minimum_rank_too_high"},
                    {"traditions", rules::to_array(traditions)},
                    {"cast_tradition", cast_tradition},
                    {"traits", rules::to_array(traits)},
                    {"resources", Dictionary{{"expends_spell_slot", kind == SPELL_KIND_SPELL_SLOT},
                                             {"spends_focus_point", focus}}}};
}

Dictionary PF2eSpellRankHeightening::heightened_entries(const Dictionary& spell,
                                                        int64_t cast_rank) {
  const int64_t base = std::max<int64_t>(
      0, rules::whole_number(spell, "rank", rules::whole_number(spell, "base_rank", 0)));
  // Raising the cast rank to at least the base keeps the increments from going negative.
  const int64_t cast = std::max(base, rules::clamp_number(cast_rank));
  const int64_t increments = cast - base;
  Array applied;
  for (const Variant& entry : rules::array(spell, "heightened")) {
    const Dictionary* e = entry.dict_ptr();
    if (!e) continue;
    const std::string kind = rules::normalized(*e, "kind", rules::TextNorm::TRIMMED_LOWER);
    int64_t times = 0;
    // Integer division drops the remainder: from base 3 to cast 8 with interval 2, 5 / 2 applies
    // the effect twice. The lower bound of 1 prevents division by zero. A "rank" entry for 5 does
    // not apply at 6.
    if (kind == "plus")
      times = increments / std::max<int64_t>(1, rules::whole_number(*e, "interval", 1));
    else if (kind == "rank")
      times = rules::whole_number(*e, "rank") == cast ? 1 : 0;
    if (times < 1) continue;
    const Variant* effect = rules::find(*e, "effect");
    applied.push_back(Dictionary{{"label", rules::text_option(*e, "label")},
                                 {"times", times},
                                 {"effect", effect ? *effect : Variant(Dictionary())}});
  }
  return Dictionary{{"base_rank", base},
                    {"cast_rank", cast},
                    {"increments", increments},
                    {"applied_effects", applied}};
}

}  // namespace vellicor
