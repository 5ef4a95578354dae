// Private to src/dungeon: reals from option and layout records turned into
// integers without undefined behaviour (a real past the target range, or not
// a number, would otherwise convert undefinedly).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace vellicor {

// Truncated toward zero, held at the ends of the int32 range; none for NaN.
inline std::optional<int32_t> real_to_int32(double v) {
  if (std::isnan(v)) return std::nullopt;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace vellicor
