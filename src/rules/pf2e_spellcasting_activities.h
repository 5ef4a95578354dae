// The hub of the spell modules: Cast a Spell, Sustain, Dismiss and whether a
// spellshape's benefit reaches the next action. Its activity ids and spell
// kinds are the vocabulary every spell module shares. Stateless; it never
// changes the records it is given.
//
// Spell record keys: `name`, `spell_kind` ("cantrip"), `action_cost` (2,
// passed through as given), `traits`, `components` (normalised text lists),
// `range`, `area`, `duration` (texts), `targets` (records with `name`,
// `within_range`, `precisely_perceived`, `valid`, `willing_required`,
// `willing`), `caster_can_speak` (true), `requires_incantation` (true).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eSpellcastingActivities {
 public:
  static constexpr const char* CAST_A_SPELL = "cast_a_spell";
  static constexpr const char* SUSTAIN = "sustain";
  static constexpr const char* DISMISS = "dismiss";
  static constexpr const char* SPELL_KIND_CANTRIP = "cantrip";
  static constexpr const char* SPELL_KIND_SPELL_SLOT = "spell_slot";
  static constexpr const char* SPELL_KIND_FOCUS = "focus";
  static constexpr const char* SPELL_KIND_INNATE = "innate";
  static constexpr const char* TRAIT_SUBTLE = "subtle";
  static constexpr int64_t ACTION_COST_ONE = 1;
  static constexpr int64_t DEFAULT_SUSTAIN_LIMIT_MINUTES = 10;

  // {expends_spell_slot, spends_focus_point} of a kind (trimmed, lower-cased).
  static engine::Dictionary resources_for(std::string_view spell_kind);

  // The cast record {activity, cast, qualifies_as_cast_a_spell, name,
  // spell_kind, action_cost, traits, components, resources,
  // obvious_manifestation, range, area, duration, targets,
  // affects_self_only}, or the refusal {activity, cast false, reason
  // "unable_to_speak_incantation", resources} for a caster who cannot speak
  // an incantation the spell needs (a subtle spell needs none).
  static engine::Dictionary cast_spell(const engine::Dictionary& spell = {});
  // Options `can_be_sustained`, `has_sustained_duration`,
  // `has_special_sustain_benefit`, `disrupted`, `max_duration_minutes`.
  static engine::Dictionary sustain(const engine::Dictionary& options = {});
  // Options `dismissible` (true), `ends_entire_effect` (true).
  static engine::Dictionary dismiss(const engine::Dictionary& options = {});
  // {benefit_applies[, reason]}: the next action must be exactly
  // "cast_a_spell" and the turn (option `turn_ended`) not over.
  static engine::Dictionary spellshape_followup(std::string_view next_action,
                                                const engine::Dictionary& options = {});
};

}  // namespace vellicor
