// What one attack's situation does to the target: cover, off-guard from
// flanking and from sixteen feats and manoeuvres, the feint and dance
// penalties, and the modifier lists and adjusted totals built from them.
//
// Every operation is static and pure. The caller judges positions, reach,
// timing and earlier degrees and passes them as flags, ids and counts; the
// source evaluators roll nothing and track nothing.
//
// Source evaluators take their own record (switched on by `enabled`, except
// flanking, which is judged whenever its record is not empty) and return a
// state record: `off_guard`, `ac_penalty` (-2 or 0, a description only),
// `source`, `reason` ("" when the effect applies or is not in play, else the
// first failed condition's code), `flanking`, `scope`, `duration` and the
// source's own keys. A refusal keeps the success record's keys with neutral
// values. Distracting Feint and Catfolk Dance carry penalties instead of (or
// beside) off-guard and lack some common keys.
//
// The combat state record of the list builders holds each source's record
// under the source's key (below) plus `cover`, `taking_cover` and
// `off_guard`. A `modifiers` key, when present, replaces everything: each
// builder returns that list (a non-list reads as an empty one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_modifier.h"

namespace vellicor {

class PF2eCombatModifiers {
 public:
  static constexpr const char* COVER_NONE = "none";
  static constexpr const char* COVER_LESSER = "lesser";
  static constexpr const char* COVER_STANDARD = "standard";
  static constexpr const char* COVER_GREATER = "greater";

  // Trimmed and lower-cased; any text but the three types is none (0).
  static int64_t cover_bonus(std::string_view cover_type);
  // The normalised cover, raised one step (none to standard) while taking cover.
  static std::string effective_cover_type(std::string_view cover_type, bool taking_cover = false);

  // Armor class: the cover bonus, then one circumstance -2 "off_guard" when
  // the state's own flag or any off-guard source says so.
  static std::vector<PF2eModifier> modifiers_for_armor_class(const engine::Dictionary& state = {});
  // Distracting Feint's Perception penalty.
  static std::vector<PF2eModifier> modifiers_for_perception_checks(
      const engine::Dictionary& state = {});
  // Distracting Feint's and Catfolk Dance's Reflex penalties (they do not stack).
  static std::vector<PF2eModifier> modifiers_for_reflex_saves(const engine::Dictionary& state = {});
  // Come and Get Me's bonus to damage against the raging actor.
  static std::vector<PF2eModifier> modifiers_for_damage_rolls(const engine::Dictionary& state = {});

  // The base plus the stacked total of the matching list.
  static int64_t adjusted_armor_class(int64_t base, const engine::Dictionary& state = {});
  static int64_t adjusted_perception_check(int64_t base, const engine::Dictionary& state = {});
  static int64_t adjusted_reflex_save(int64_t base, const engine::Dictionary& state = {});

  // Source evaluators, each named for its combat state key.
  static engine::Dictionary flanking_state(const engine::Dictionary& record = {});
  static engine::Dictionary squad_tactics_state(const engine::Dictionary& record = {});
  static engine::Dictionary shared_stratagem_state(const engine::Dictionary& record = {});
  static engine::Dictionary didactic_strike_state(const engine::Dictionary& record = {});
  static engine::Dictionary first_to_strike_state(const engine::Dictionary& record = {});
  static engine::Dictionary surprise_attack_state(const engine::Dictionary& record = {});
  // Two contexts: before the Strike, and (`follow_up_context`) after it.
  static engine::Dictionary startling_appearance_state(const engine::Dictionary& record = {});
  static engine::Dictionary scouts_pounce_state(const engine::Dictionary& record = {});
  static engine::Dictionary surprise_strike_state(const engine::Dictionary& record = {});
  static engine::Dictionary unbalancing_finisher_state(const engine::Dictionary& record = {});
  static engine::Dictionary dread_striker_state(const engine::Dictionary& record = {});
  // Penalties, never off-guard: no `off_guard`, `ac_penalty` or `flanking` key.
  static engine::Dictionary distracting_feint_state(const engine::Dictionary& record = {});
  static engine::Dictionary catfolk_dance_state(const engine::Dictionary& record = {});
  // A critical failure stops the movement and is reported before timing.
  static engine::Dictionary vexing_tumble_state(const engine::Dictionary& record = {});
  static engine::Dictionary tumble_behind_state(const engine::Dictionary& record = {});
  static engine::Dictionary hurling_charge_state(const engine::Dictionary& record = {});
  // Two roles of the raging actor: attacked by others (self), or striking
  // back at the creature that hit it (triggering).
  static engine::Dictionary come_and_get_me_state(const engine::Dictionary& record = {});

  // The sixteen sources that can make the target off-guard, as
  // {combat state key, evaluator}, in the order the armor class list reads them.
  using Evaluator = engine::Dictionary (*)(const engine::Dictionary&);
  struct OffGuardSource {
    const char* key;
    Evaluator evaluate;
  };
  static const std::vector<OffGuardSource>& off_guard_sources();
};

}  // namespace vellicor
