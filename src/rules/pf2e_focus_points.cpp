/*
 * Derives a focus pool from a character's spells and works out how casting, daily preparations and
 * Refocus change it. `focus_pool` makes the record, and the other three read its point counts and
 * return new ones without changing their argument. Each of them tidies the numbers it reads again,
 * so a pool that was stored or edited elsewhere can be passed in too.
 */
#include "rules/pf2e_focus_points.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// A spell without the key costs a point, so a focus cantrip has to say false. `focus_pool` and
// `cast_focus_spell` both ask here, which keeps counting and spending in agreement.
bool costs_focus_point(const Dictionary& spell) {
  return rules::flag(spell, "costs_focus_point", true);
}

}  // namespace

Dictionary PF2eFocusPoints::focus_pool(const Dictionary& character) {
  Array counted_ids, cantrip_ids;
  std::vector<std::string> sources;
  Dictionary traditions;
  int64_t counted = 0;
  for (const Variant& entry : rules::array(character, "focus_spells")) {
    const Dictionary* spell = entry.dict_ptr();
    if (!spell) continue;
    const std::string id = rules::id_text(*spell, "id");
    if (costs_focus_point(*spell)) {
      // Counts entries, not distinct ids: a spell listed twice counts twice, and one without an id
      // still counts.
      ++counted;
      counted_ids.push_back(id);
    } else {
      cantrip_ids.push_back(id);
    }
    // Sources are listed once each, in the order first met. Only surrounding spaces are trimmed,
    // so two spellings that differ in case stay separate.
    const std::string source(rules::trim_view(rules::text_option(*spell, "source")));
    if (!source.empty() && std::find(sources.begin(), sources.end(), source) == sources.end())
      sources.push_back(source);
    const std::string tradition =
        rules::normalized(*spell, "tradition", rules::TextNorm::TRIMMED_LOWER);
    // A tradition is recorded only when there is an id to file it under.
    if (!id.empty() && !tradition.empty()) traditions.set(id, tradition);
  }
  // Five costly spells give a maximum of 3, while `focus_spells_counted` still reports 5. The
  // stored points are then held to 0..max, so a stored 3 becomes 2 once only two such spells
  // remain.
  const int64_t max = std::min(counted, MAX_FOCUS_POINTS);
  return Dictionary{{"has_focus_pool", max > 0},
                    {"max_focus_points", max},
                    {"current_focus_points",
                     rules::whole_number_in(character, "current_focus_points", max, 0, max)},
                    {"focus_spells_counted", counted},
                    {"focus_spell_ids", counted_ids},
                    {"focus_cantrips_excluded", cantrip_ids},
                    {"sources", rules::to_array(sources)},
                    {"spell_traditions", traditions}};
}

Dictionary PF2eFocusPoints::cast_focus_spell(const Dictionary& pool,
                                             const Dictionary& focus_spell) {
  // Read before the maximum because it is that value's fallback: a pool with 2 current points and
  // no maximum reports a maximum of 2.
  const int64_t current = std::max<int64_t>(0, rules::whole_number(pool, "current_focus_points"));
  const int64_t max = std::max<int64_t>(0, rules::whole_number(pool, "max_focus_points", current));
  const bool costs = costs_focus_point(focus_spell);
  // A spell that costs nothing can be cast at 0 points. A costly one at 0 is refused and spends
  // nothing, so the subtraction below cannot go negative.
  const bool cast = !costs || current > 0;
  const int64_t spent = cast && costs ? 1 : 0;
  return Dictionary{{"can_cast", cast},
                    {"reason", cast ? "" : "insufficient_focus_points"},
                    {"current_focus_points", current - spent},
                    {"max_focus_points", max},
                    {"focus_points_spent", spent},
                    {"uses_spell_slot", false}};
}

Dictionary PF2eFocusPoints::daily_preparations(const Dictionary& pool) {
  const int64_t max = std::max<int64_t>(0, rules::whole_number(pool, "max_focus_points"));
  // `replenished` tells whether the refill gained anything: 1 of 3 gives true, 3 of 3 gives false.
  return Dictionary{{"has_focus_pool", max > 0},
                    {"max_focus_points", max},
                    {"current_focus_points", max},
                    {"replenished", max > rules::whole_number(pool, "current_focus_points")}};
}

Dictionary PF2eFocusPoints::refocus(const Dictionary& pool) {
  // The maximum is needed first, as the upper bound for the current points.
  const int64_t max = std::max<int64_t>(0, rules::whole_number(pool, "max_focus_points"));
  const int64_t current = rules::whole_number_in(pool, "current_focus_points", 0, 0, max);
  // A value under `has_focus_pool` that is neither a flag nor a number reads
  // as missing, so the pool's own maximum decides.
  const bool present = rules::flag(pool, "has_focus_pool", max > 0);
  // One Refocus restores at most one point: 1 of 3 becomes 2. A full pool may still Refocus but
  // restores 0, and so does a pool flagged as present whose maximum is 0.
  const int64_t restored = present && current < max ? 1 : 0;
  return Dictionary{{"can_refocus", present},
                    {"reason", present ? "" : "no_focus_pool"},
                    {"duration_minutes", REFOCUS_MINUTES},
                    {"current_focus_points", current + restored},
                    {"max_focus_points", max},
                    {"points_restored", restored}};
}

}  // namespace vellicor
