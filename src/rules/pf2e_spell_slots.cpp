/*
 * Spends a spell slot for a casting and reports the rank at which the spell is cast. Prepared
 * casters hold a list with one record per slot, spontaneous casters hold counts of available and
 * expended slots per rank. Both functions build their own slots, check the request against them,
 * and change them only once nothing can refuse it. The caller's records stay as they were, so the
 * owner must store `updated_slots` for the spending to last.
 */
#include "rules/pf2e_spell_slots.h"

#include <algorithm>
#include <string>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

Dictionary PF2eSpellSlots::cast_prepared_spell(const Dictionary& caster,
                                               const Dictionary& request) {
  // Records have value semantics: the copies below share nothing with the
  // caller's once changed.
  Array slots;
  for (const Variant& entry : rules::array(caster, "spell_slots"))
    if (entry.dict_ptr()) slots.push_back(entry);
  const std::string slot_id = rules::id_text(request, "slot_id");
  const std::string spell_id = rules::id_text(request, "spell_id");
  // Captures `slots` by reference, so it has to be called before the slot is marked; a refusal
  // then shows the slots unspent.
  auto refusal = [&](const char* reason) {
    return Dictionary{{"can_cast", false},
                      {"reason", reason},
                      {"casting_mode", CASTING_MODE_PREPARED},
                      {"slot_spent", false},
                      {"updated_slots", slots}};
  };
  int64_t found = -1;
  // The first record with the id wins, so a later duplicate is not tried even when the first is
  // expended.
  for (int64_t i = 0; i < slots.size() && found < 0; ++i)
    if (rules::id_text(slots[i].as_dict(), "id") == slot_id) found = i;
  if (found < 0) return refusal("slot_not_found");
  Dictionary slot = slots[found].as_dict();
  if (rules::flag(slot, "expended")) return refusal("slot_expended");
  if (rules::id_text(slot, "spell_id") != spell_id) return refusal("spell_not_prepared_in_slot");

  const int64_t rank = rules::whole_number(slot, "rank");
  // Without a `base_rank` the spell does not count as heightened; rank 5 with base rank 3 does.
  const int64_t base_rank = rules::whole_number(slot, "base_rank", rank);
  slot.set("expended", true);
  slots.set(found, slot);
  return Dictionary{{"can_cast", true},
                    {"reason", ""},
                    {"casting_mode", CASTING_MODE_PREPARED},
                    {"spell_id", spell_id},
                    {"slot_id", rules::id_text(slot, "id")},
                    {"slot_rank", rank},
                    {"cast_rank", rank},
                    {"heightened", rank > base_rank},
                    {"slot_spent", true},
                    {"updated_slots", slots}};
}

Dictionary PF2eSpellSlots::cast_spontaneous_spell(const Dictionary& caster,
                                                  const Dictionary& request) {
  Dictionary pool;
  // Keys become text because the lookup below uses the rank as text. Values that are not records
  // are dropped, and negative counts become 0, so a later test for exactly 0 is enough.
  for (const auto& [key, value] : rules::dict(caster, "spell_slots")) {
    const Dictionary* slot = value.dict_ptr();
    if (!slot) continue;
    pool.set(
        rules::text(key),
        Dictionary{{"available", std::max<int64_t>(0, rules::whole_number(*slot, "available"))},
                   {"expended", std::max<int64_t>(0, rules::whole_number(*slot, "expended"))}});
  }
  const std::string spell_id = rules::id_text(request, "spell_id");
  const int64_t slot_rank = std::max<int64_t>(1, rules::whole_number(request, "slot_rank", 1));
  const bool heighten = rules::flag(request, "heighten", true);
  auto refusal = [&](const char* reason) {
    return Dictionary{{"can_cast", false},
                      {"reason", reason},
                      {"casting_mode", CASTING_MODE_SPONTANEOUS},
                      {"spell_id", spell_id},
                      {"slot_rank", slot_rank},
                      {"slot_spent", false},
                      {"updated_slots", pool}};
  };

  std::vector<Dictionary> known;
  for (const Variant& entry : rules::array(caster, "repertoire"))
    if (const Dictionary* d = entry.dict_ptr())
      if (rules::id_text(*d, "spell_id") == spell_id) known.push_back(*d);
  if (known.empty()) return refusal("spell_not_in_repertoire");

  const std::string rank_key = std::to_string(slot_rank);
  const Dictionary slot = rules::dict(pool, rank_key);
  if (!pool.has(rank_key) || rules::whole_number(slot, "available") == 0)
    return refusal("slot_unavailable");

  // Points into `known`, which must not grow from here on.
  const Dictionary* chosen = nullptr;
  if (heighten) {
    // Takes the first entry in repertoire order that is known at the slot's rank or marked
    // signature. An entry without a rank counts as known at the slot's rank.
    for (const Dictionary& e : known)
      if (rules::whole_number(e, "rank", slot_rank) == slot_rank || rules::flag(e, "signature")) {
        chosen = &e;
        break;
      }
  } else {
    // Finds the highest known rank that fits the slot: with ranks 2 and 4 known and a rank 5 slot,
    // the spell is cast at 4 and the rank 5 slot is still spent. Starting at 0 leaves out entries
    // ranked 0 or lower.
    int64_t best = 0;
    for (const Dictionary& e : known) {
      const int64_t r = rules::whole_number(e, "rank", slot_rank);
      if (r > best && r <= slot_rank) {
        best = r;
        chosen = &e;
      }
    }
  }
  if (!chosen) return refusal("spell_not_known_at_rank");

  const int64_t repertoire_rank = rules::whole_number(*chosen, "rank", slot_rank);
  // A signature spell known at rank 2 and heightened through a rank 4 slot is cast at 4.
  const int64_t cast_rank = heighten ? slot_rank : repertoire_rank;
  pool.set(rank_key, Dictionary{{"available", std::max<int64_t>(0, slot.get_int("available") - 1)},
                                {"expended", rules::clamp_number(slot.get_int("expended") + 1)}});
  return Dictionary{{"can_cast", true},
                    {"reason", ""},
                    {"casting_mode", CASTING_MODE_SPONTANEOUS},
                    {"spell_id", spell_id},
                    {"slot_rank", slot_rank},
                    {"cast_rank", cast_rank},
                    {"repertoire_rank", repertoire_rank},
                    {"heightened", cast_rank > repertoire_rank},
                    {"signature", rules::flag(*chosen, "signature")},
                    {"slot_spent", true},
                    {"updated_slots", pool}};
}

}  // namespace vellicor
