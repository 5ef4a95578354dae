// At which rank a spell takes effect: cantrips and focus spells heighten to
// half the caster's level (rounded up), slot spells take the slot's rank;
// the tradition it is cast as; and which heightened entries apply at a cast
// rank. Stateless. Spell kinds are those of PF2eSpellcastingActivities.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eSpellRankHeightening {
 public:
  static constexpr const char* TRADITION_ARCANE = "arcane";
  static constexpr const char* TRADITION_DIVINE = "divine";
  static constexpr const char* TRADITION_OCCULT = "occult";
  static constexpr const char* TRADITION_PRIMAL = "primal";
  static constexpr std::array<const char*, 4> VALID_TRADITIONS = {
      TRADITION_ARCANE, TRADITION_DIVINE, TRADITION_OCCULT, TRADITION_PRIMAL};
  static constexpr const char* SPELL_KIND_CANTRIP = "cantrip";
  static constexpr const char* SPELL_KIND_FOCUS = "focus";
  static constexpr const char* SPELL_KIND_SPELL_SLOT = "spell_slot";
  static constexpr int64_t MAX_SPELL_RANK = 10;

  // Spell keys `name`, `traits`, `traditions`, `spell_type` (decides the kind
  // when present, even empty) or `spell_kind`, `rank`, `base_rank`,
  // `minimum_rank`; caster keys `caster_level` (1), `spell_slot_rank`,
  // `caster_tradition`. Result {name, spell_kind, base_rank, cast_rank,
  // heightened, heightened_by, automatic_heightening, can_cast, reason,
  // traditions, cast_tradition, traits, resources}; a focus spell below its
  // minimum rank gives `can_cast` false, "minimum_rank_too_high".
  static engine::Dictionary normalize_spell(const engine::Dictionary& spell = {},
                                            const engine::Dictionary& caster = {});
  // Level / 2 rounded up, 1 to 10.
  static int64_t automatic_rank(int64_t caster_level);
  // {base_rank, cast_rank, increments, applied_effects [{label, times,
  // effect}]} for the spell's `heightened` entries ("plus" every `interval`
  // ranks, "rank" at exactly `rank`). Each `effect` is the entry's own value:
  // a record is a value, an object inside it stays the same object.
  static engine::Dictionary heightened_entries(const engine::Dictionary& spell = {},
                                               int64_t cast_rank = 0);
};

}  // namespace vellicor
