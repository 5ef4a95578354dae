// Fixtures shared by the forge blade model tests.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "engine/core/text.h"
#include "forge/forge_blade_model.h"

namespace vellicor::forge_test {

using engine::Dictionary;
using engine::Vector2;

// A model configured from a new longsword profile.
inline ForgeBladeModel configured(const Dictionary& source = {},
                                  int64_t seed = ForgeBladeModel::DEFAULT_SEED) {
  ForgeBladeModel m;
  BladeMoldProfile profile;
  m.configure(&profile, source, seed);
  return m;
}

inline Dictionary with(Dictionary d, const char* key, engine::Variant value) {
  d.set(key, std::move(value));
  return d;
}

// A point on the blade at a station fraction, side_bias -1 at the upper edge, +1 the lower.
inline Vector2 point_on_blade(const ForgeBladeModel& m, double fraction, double side_bias) {
  const Dictionary s = m.sample_section(fraction);
  const double b = std::fmax(-0.96, std::fmin(0.96, side_bias));
  return Vector2(s.get_float("x"), s.get_float("center") + s.get_float("width") * 0.5 * b);
}

inline double polygon_delta(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
  if (a.size() != b.size()) return INFINITY;
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) sum += a[i].distance_to(b[i]);
  return sum;
}

inline std::vector<std::string> consequences_of(const Dictionary& strike) {
  return engine::to_string_list(strike.get_array("consequences"));
}

inline uint32_t state_hash(const ForgeBladeModel& m) {
  return engine::string_hash(engine::Variant(m.get_state()).to_string());
}

inline std::vector<std::string> keys_of(const Dictionary& d) {
  return engine::to_string_list(d.keys());
}

// Cold, heavy blows near one edge until the blade breaks (at most 80);
// returns the last strike record.
inline Dictionary break_blade(ForgeBladeModel& m) {
  m.set_heat(0.06);
  Dictionary last;
  for (int k = 0; k < 80 && !m.is_broken(); ++k) {
    last = m.apply_strike(point_on_blade(m, 0.58, 0.85), 1.0);
  }
  return last;
}

// The outline a record holds under `key`.
inline std::vector<Vector2> points_of(const Dictionary& d, const char* key) {
  return engine::to_vector2_list(d.get_array(key));
}

}  // namespace vellicor::forge_test
