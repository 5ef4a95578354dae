// What a new blade is cast from: the pour's quality, fill, heat, defects and
// spill, and the forge's own options (symmetry, strike orientation,
// malleability, break threshold). The forge reads a source record once into
// this, and a judged pour hands it over typed; the defaults live here alone.
// Values are kept as the source gave them: the blade model clamps them.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

struct PourResult;

struct ForgeSource {
  // What a source that names none of these gives.
  static constexpr double DEFAULT_HEAT = 0.72;
  static constexpr double DEFAULT_QUALITY = 0.72;
  static constexpr double DEFAULT_FILL_FRACTION = 1.0;
  static constexpr double DEFAULT_FACE_MALLEABILITY = 2.05;
  static constexpr double DEFAULT_EDGE_MALLEABILITY = 2.15;
  static constexpr double DEFAULT_BREAK_INTEGRITY_THRESHOLD = 0.08;

  bool symmetry_enabled = true;
  bool edge_strike_enabled = false;
  double face_malleability_multiplier = DEFAULT_FACE_MALLEABILITY;
  double edge_malleability_multiplier = DEFAULT_EDGE_MALLEABILITY;
  double break_integrity_threshold = DEFAULT_BREAK_INTEGRITY_THRESHOLD;
  double quality = DEFAULT_QUALITY;  // a fraction; a percentage is read as one
  double fill_fraction = DEFAULT_FILL_FRACTION;
  double heat = DEFAULT_HEAT;
  int64_t defect_count = 0;
  double spilled_volume = 0.0;

  // The source record's keys: "symmetry_enabled", "blade_orientation" and
  // "edge_strike_enabled" (which wins), the two malleability multipliers,
  // "break_integrity_threshold", the quality ("quality_multiplier", else
  // "quality_fraction", else "quality", a percentage above 1), "fill_fraction",
  // the heat ("forge_heat", else "heat"), "defects" (only their number
  // counts) and "spilled_volume". A missing key, a value of another type and a
  // number that is not finite read as the default.
  static ForgeSource from_record(const engine::Dictionary& source);
  // A pour's record: as from_record, but its heat is a finite "forge_heat",
  // else a finite "temperature", else "heat", clamped to 0..1.
  static ForgeSource from_pour_record(const engine::Dictionary& pour);
  // The same as from_record(pour.to_dictionary()), without the record.
  static ForgeSource from_pour(const PourResult& pour);

  bool operator==(const ForgeSource&) const = default;
};

// The forge screen's own options, used where its source record leaves them out.
struct ForgeOptions {
  bool symmetry_enabled = true;
  double face_malleability_multiplier = ForgeSource::DEFAULT_FACE_MALLEABILITY;
  double edge_malleability_multiplier = ForgeSource::DEFAULT_EDGE_MALLEABILITY;
};

// Outside records may carry NaN or infinities; the forge is handed none.
engine::Dictionary without_non_finite_numbers(const engine::Dictionary& record);

// A pour record with "forge_heat" added where it has no finite number there:
// the heat from_pour_record reads.
engine::Dictionary with_forge_heat(engine::Dictionary pour);

// Completes a forge screen's source record. An option the record names (a
// flag for symmetry, a finite number for a multiplier) becomes the screen's
// option, a missing one is added from it, and a missing "edge_strike_enabled"
// is added as whether "blade_orientation" (default "flat") is not "flat". The
// typed source is set to agree with the completed record.
void complete_source_record(engine::Dictionary& record, ForgeSource& source, ForgeOptions& options);

}  // namespace vellicor
