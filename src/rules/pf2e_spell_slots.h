// Casting from spell slots: a prepared caster casts the spell prepared in one
// named slot; a spontaneous caster casts a spell of its repertoire from any
// unspent slot of a chosen rank, heightened to it when asked. Stateless: the
// caster record is never changed, and the slots after the cast come back as
// `updated_slots` for the caller to store.
//
// Prepared caster: `spell_slots`, a list of slot records {id, spell_id,
// rank, base_rank (default rank), expended, ...other keys kept}.
// Spontaneous caster: `spell_slots`, a record by rank (keys compared as text)
// of {available, expended}, and `repertoire`, a list of {spell_id, rank,
// signature}.
#pragma once

#include "engine/core/variant.h"

namespace vellicor {

class PF2eSpellSlots {
 public:
  static constexpr const char* CASTING_MODE_PREPARED = "prepared";
  static constexpr const char* CASTING_MODE_SPONTANEOUS = "spontaneous";

  // Request {slot_id, spell_id}. The first slot with that id is the one
  // judged, even when it is expended and a later one is not. Refusals:
  // "slot_not_found", "slot_expended", "spell_not_prepared_in_slot".
  static engine::Dictionary cast_prepared_spell(const engine::Dictionary& caster = {},
                                                const engine::Dictionary& request = {});
  // Request {spell_id, slot_rank (1, at least 1), heighten (true)}.
  // Refusals: "spell_not_in_repertoire", "slot_unavailable",
  // "spell_not_known_at_rank", tested in that order.
  static engine::Dictionary cast_spontaneous_spell(const engine::Dictionary& caster = {},
                                                   const engine::Dictionary& request = {});
};

}  // namespace vellicor
