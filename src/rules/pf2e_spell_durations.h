// How long a spell lasts and what it reaches, read from its stat block.
// Both classes are stateless and never change the records they are given.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

// A spell's duration text as a state record, its Sustain and its countdown.
// Spell keys: `duration` (text), `aftermath_persists` (flag), `spell_kind`
// (text, "cantrip"; only exactly "spell_slot" extends by slot).
class PF2eSpellDurations {
 public:
  static constexpr const char* KIND_INSTANTANEOUS = "instantaneous";
  static constexpr const char* KIND_TIMED = "timed";
  static constexpr const char* KIND_SUSTAINED = "sustained";
  static constexpr const char* KIND_UNTIL_NEXT_DAILY_PREPARATIONS = "until_next_daily_preparations";
  static constexpr const char* KIND_UNLIMITED = "unlimited";
  static constexpr int64_t DEFAULT_SUSTAIN_LIMIT_MINUTES = 10;

  static engine::Dictionary normalize_spell_duration(const engine::Dictionary& spell = {});
  // The Sustain record of the spellcasting hub, plus a top-level
  // `extends_beyond_next_turn`.
  static engine::Dictionary sustain_duration(const engine::Dictionary& duration_state = {});
  // Called by the owner at the start of each of the caster's turns.
  static engine::Dictionary advance_caster_turn(const engine::Dictionary& duration_state = {});
};

// Range, area and target metadata of a spell. Spell keys: `name`, `range`
// (any value, read as text), `area` {shape, unit, radius, distance, width},
// `targets` (records with `name`, `within_range`, `precisely_perceived`,
// `line_of_effect`, `valid`).
class PF2eSpellTargetsAreas {
 public:
  static constexpr const char* SHAPE_BURST = "burst";
  static constexpr const char* SHAPE_CONE = "cone";
  static constexpr const char* SHAPE_EMANATION = "emanation";
  static constexpr const char* SHAPE_LINE = "line";
  static constexpr int64_t DEFAULT_LINE_WIDTH_FEET = 5;

  // {name, range {kind, value, unit, raw}, area, targets, affects_self_only,
  // line_of_effect_required}.
  static engine::Dictionary resolve_spell(const engine::Dictionary& spell = {});
  // The area record of one value; anything but a record with a shape is
  // {shape ""}.
  static engine::Dictionary area_metadata(const engine::Variant& area = {});
};

}  // namespace vellicor
