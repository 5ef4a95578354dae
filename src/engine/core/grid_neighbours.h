// The eight cells around a grid cell. The order is fixed, row by row from the
// top left, and callers rely on it: sums come out bit for bit the same, and a
// search that keeps the first best neighbour keeps the same one.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace vellicor::engine {

inline constexpr std::array<Vector2i, 8> EIGHT_NEIGHBOUR_OFFSETS = {
    Vector2i{-1, -1}, Vector2i{0, -1}, Vector2i{1, -1}, Vector2i{-1, 0},
    Vector2i{1, 0},   Vector2i{-1, 1}, Vector2i{0, 1},  Vector2i{1, 1}};

// Calls fn(offset) for each of the eight offsets in that order.
template <typename Fn>
void for_each_eight_neighbour_offset(Fn&& fn) {
  for (const Vector2i& offset : EIGHT_NEIGHBOUR_OFFSETS) fn(offset);
}

}  // namespace vellicor::engine
