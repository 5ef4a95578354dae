/*
 * Builds the typed source of a new blade from a loose record, a pour record or a typed pour, and
 * keeps record and typed form in agreement. Two readers do the groundwork: one swaps an unusable
 * number for a default, the other reports whether a finite number is there, so that the caller can
 * try the next key. Values out of range mostly pass through unchanged. The last function aligns a
 * record, its typed source and the screen's options in place.
 */
#include "forge/forge_source.h"

#include <cmath>

#include "casting/pour_result.h"
#include "engine/core/math.h"
#include "forge/forge_blade_model.h"

namespace vellicor {

using engine::Dictionary;

using engine::finite_or;
using engine::Variant;

namespace {

// Two fallbacks in a row: get_float covers a missing key, and finite_or then replaces a stored NaN
// or infinity.
double read_number(const Dictionary& d, const char* key, double def) {
  return finite_or(d.get_float(key, def), def);
}

// A number of the record that is a finite real (ints count); else nothing.
bool finite_number(const Dictionary& d, const char* key, double& out) {
  const Variant* v = d.find(key);
  if (!v) return false;
  // Integers are accepted first because they are finite by nature; a number held as text is
  // refused.
  if (v->type() == Variant::Type::INT) {
    out = double(v->as_int());
    return true;
  }
  if (v->type() != Variant::Type::FLOAT) return false;
  // The output is written before the test, so after a false return it may hold NaN. Callers must
  // use it only when the result is true.
  out = v->as_float();
  return std::isfinite(out);
}

// A named multiplier becomes the option; a missing one is added from it.
double adopt_multiplier(Dictionary& record, const char* key, double& option) {
  double value = 0.0;
  // The record wins over the option. A missing, non-numeric or non-finite entry is overwritten
  // with the option, so afterwards both hold the same number.
  if (finite_number(record, key, value)) {
    option = value;
  } else {
    record.set(key, option);
  }
  return option;
}

// The one reading of a source's heat. A source record names it as
// "forge_heat", else "heat", the first key present deciding; a pour names it
// as a finite "forge_heat", else a finite "temperature" or "heat" (clamped
// to 0..1, a pour's heat being a fraction of the forge's range).
double read_heat(const Dictionary& d, bool pour) {
  using H = ForgeSource;
  // Presence decides here: a NaN "forge_heat" beside a "heat" of 0.9 gives the default 0.72, not
  // 0.9.
  if (!pour) {
    if (d.has("forge_heat")) return read_number(d, "forge_heat", H::DEFAULT_HEAT);
    if (d.has("heat")) return read_number(d, "heat", H::DEFAULT_HEAT);
    return H::DEFAULT_HEAT;
  }
  double heat = H::DEFAULT_HEAT;
  // In a pour an unusable value is passed over instead. "forge_heat" is returned unclamped, so 1.4
  // stays 1.4, while a "temperature" of 1.4 becomes 1.0.
  if (finite_number(d, "forge_heat", heat)) return heat;
  if (finite_number(d, "temperature", heat) || finite_number(d, "heat", heat))
    return engine::clampf(heat, 0.0, 1.0);
  return H::DEFAULT_HEAT;
}

}  // namespace

ForgeSource ForgeSource::from_record(const Dictionary& d) {
  ForgeSource s;
  s.symmetry_enabled = d.get("symmetry_enabled", true).booleanize();
  s.face_malleability_multiplier =
      read_number(d, "face_malleability_multiplier", DEFAULT_FACE_MALLEABILITY);
  s.edge_malleability_multiplier =
      read_number(d, "edge_malleability_multiplier", DEFAULT_EDGE_MALLEABILITY);
  // An absent orientation reads as "flat". An empty result from normalizing leaves the flag at its
  // default, false.
  const std::string orientation =
      ForgeBladeModel::normalize_orientation(d.get("blade_orientation", "flat").stringify());
  if (!orientation.empty()) {
    s.edge_strike_enabled = orientation == ForgeBladeModel::ORIENTATION_UPPER_EDGE;
  }
  // Comes after the orientation so that an explicit flag overrides what the orientation implied.
  if (d.has("edge_strike_enabled"))
    s.edge_strike_enabled = d.get("edge_strike_enabled").booleanize();
  s.break_integrity_threshold =
      read_number(d, "break_integrity_threshold", DEFAULT_BREAK_INTEGRITY_THRESHOLD);

  // The first quality key present decides, even when its value is unusable.
  if (d.has("quality_multiplier")) {
    s.quality = read_number(d, "quality_multiplier", DEFAULT_QUALITY);
  } else if (d.has("quality_fraction")) {
    s.quality = read_number(d, "quality_fraction", DEFAULT_QUALITY);
  } else if (d.has("quality")) {
    s.quality = read_number(d, "quality", DEFAULT_QUALITY);
    // Only this key is scaled: 85 becomes 0.85 and exactly 1 stays 1, whereas a
    // "quality_multiplier" of 1.2 is kept as 1.2.
    if (s.quality > 1.0) s.quality *= 0.01;  // a percentage
  }
  s.fill_fraction = read_number(d, "fill_fraction", DEFAULT_FILL_FRACTION);
  s.heat = read_heat(d, false);
  s.defect_count = d.get_array("defects").size();
  s.spilled_volume = read_number(d, "spilled_volume", 0.0);
  return s;
}

ForgeSource ForgeSource::from_pour_record(const Dictionary& pour) {
  ForgeSource s = from_record(pour);
  // Replaces the heat that from_record read by the stricter presence rule; the other fields are
  // shared.
  s.heat = read_heat(pour, true);
  return s;
}

// Symmetry, strike orientation, malleability and break threshold are not taken from the pour and
// keep their defaults.
ForgeSource ForgeSource::from_pour(const PourResult& pour) {
  ForgeSource s;
  s.quality = finite_or(pour.quality_multiplier, DEFAULT_QUALITY);
  s.fill_fraction = finite_or(pour.fill_fraction, DEFAULT_FILL_FRACTION);
  s.heat = finite_or(pour.forge_heat, DEFAULT_HEAT);
  s.defect_count = int64_t(pour.defects.size());
  s.spilled_volume = finite_or(pour.spilled_volume, 0.0);
  return s;
}

Dictionary without_non_finite_numbers(const Dictionary& record) {
  Dictionary out;
  for (const auto& [key, value] : record) {
    // Only floats at the top level are tested; nested lists and dictionaries are copied as they
    // are. A dropped key then counts as missing, so the readers above move on to the next key or
    // the default.
    if (value.type() == Variant::Type::FLOAT && !std::isfinite(value.as_float())) continue;
    out.set(key, value);
  }
  return out;
}

Dictionary with_forge_heat(Dictionary pour) {
  double value = 0.0;
  // A finite value already there is kept, so a second pass changes nothing. With only a
  // "temperature" of 1.3, the key is added as 1.0.
  if (!finite_number(pour, "forge_heat", value)) pour.set("forge_heat", read_heat(pour, true));
  return pour;
}

void complete_source_record(Dictionary& record, ForgeSource& source, ForgeOptions& options) {
  const Variant* symmetry = record.find("symmetry_enabled");
  // Only a real boolean counts as named here; a 1 or a text is replaced by the screen's option.
  if (symmetry && symmetry->type() == Variant::Type::BOOL) {
    options.symmetry_enabled = symmetry->as_bool();
  } else {
    record.set("symmetry_enabled", options.symmetry_enabled);
  }
  source.symmetry_enabled = options.symmetry_enabled;
  const Variant* edge = record.find("edge_strike_enabled");
  if (edge && edge->type() == Variant::Type::BOOL) {
    source.edge_strike_enabled = edge->as_bool();
  } else {
    // Compares the raw text, so anything other than exactly "flat" turns edge strikes on.
    source.edge_strike_enabled = record.get_string("blade_orientation", "flat") != "flat";
    record.set("edge_strike_enabled", source.edge_strike_enabled);
  }
  source.face_malleability_multiplier = adopt_multiplier(record, "face_malleability_multiplier",
                                                         options.face_malleability_multiplier);
  source.edge_malleability_multiplier = adopt_multiplier(record, "edge_malleability_multiplier",
                                                         options.edge_malleability_multiplier);
}

}  // namespace vellicor
