// Loudness conversions: decibels relative to full scale and linear gain.
// 0 dB is gain 1; every -6.02 dB halves the amplitude. A gain of 0 (or less)
// is -infinity dB, which converts back to 0.
#pragma once

#include <cmath>
#include <limits>

namespace vellicor::engine {

inline double linear_to_db(double linear) {
  if (!(linear > 0.0)) return -std::numeric_limits<double>::infinity();
  return 20.0 * std::log10(linear);
}

inline double db_to_linear(double db) {
  if (std::isnan(db)) return 0.0;
  return std::pow(10.0, db / 20.0);
}

}  // namespace vellicor::engine
