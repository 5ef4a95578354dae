// What happens around the moment of Casting a Spell: whether a spellshape
// reaches the spell cast right after it (and what it changes), and whether
// the spell's material costs and locus are at hand. Stateless; the records
// given are never changed.
#pragma once

#include "engine/core/variant.h"

namespace vellicor {

// Action records: `kind` ("spellshape", "cast_a_spell" or any other kind),
// `id`, `eligible_spell_names`, `effects` {add_traits, add_tags, widen_area}
// and, for a cast, `spell` {name, traits, tags, duration, area}.
class PF2eSpellshape {
 public:
  static constexpr const char* ACTION_CAST_A_SPELL = "cast_a_spell";
  static constexpr const char* ACTION_SPELLSHAPE = "spellshape";
  // Ordinary intervening actions; named so callers share the words.
  static constexpr const char* ACTION_FREE_ACTION = "free_action";
  static constexpr const char* ACTION_REACTION = "reaction";

  // {benefit_applies, reason, spellshape_id, intervening_action_kind or
  // next_action_kind, modified_spell, applied_effects}.
  static engine::Dictionary resolve_followup(const engine::Dictionary& spellshape_action = {},
                                             const engine::Dictionary& next_action = {});
  // {applied_spellshapes, lost_spellshapes} over one turn's ordered actions.
  static engine::Dictionary resolve_sequence(const engine::Array& actions = {});
};

// Costs and loci are entries: a record {id, name, bulk} or a plain text that
// serves as both id and name. Two entries match on id or name in any case.
class PF2eSpellCostsLoci {
 public:
  static constexpr const char* DEFAULT_LOCUS_BULK = "negligible";

  // Spell keys `name`, `costs`, `locus`; caster keys `available_costs`,
  // `held_loci`, `available_loci`, `free_hand_available` (true).
  static engine::Dictionary begin_casting(const engine::Dictionary& spell = {},
                                          const engine::Dictionary& caster = {});
};

}  // namespace vellicor
