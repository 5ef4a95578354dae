// The drawing of every generated picture, one function per kind of picture.
// Each takes its table row (size, seed, path) and returns the finished Image.
#pragma once

#include "content_table.h"

namespace vellicor::content {

// Dungeon stone: floor slabs (one module of 8 × 8 cells) and wall pieces,
// whose mask (N 1, E 2, S 4, W 8) says which sides join another wall.
engine::Image draw_floor_tile(const ContentEntry& e, int variant);
engine::Image draw_wall_autotile(const ContentEntry& e, int mask);

}  // namespace vellicor::content
