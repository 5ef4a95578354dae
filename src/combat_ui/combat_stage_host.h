// What a node that hosts the battle stage answers to the nodes standing on
// it. The lineups ask their host for it with dynamic_cast, so the battle
// backdrop and the creature showcase can both carry marks.
//
// Coordinates are the host's own (the canvas, for a host at the origin),
// x to the right and y downward.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/math.h"

namespace vellicor {

class CombatStageHost {
 public:
  virtual ~CombatStageHost() = default;

  // The grid tile the marks are drawn for at their own size. Marks scale
  // with the tile, up as well as down, so that a unit is as many tiles tall
  // on every board: apart on small ones, inside the stage, and no smaller
  // against its tile in a large window.
  static constexpr double REFERENCE_TILE_SIZE = 104.0;
  // Tile size over the reference; 1 for a tile that is not a positive number.
  static double mark_scale_for_tile(double tile_size) {
    if (!std::isfinite(tile_size) || tile_size <= 0.0) return 1.0;
    return tile_size / REFERENCE_TILE_SIZE;
  }
  // The board rows' worth of room above the top row the tallest mark at
  // that scale needs for its head and bar.
  static constexpr double HEAD_ROOM_TILES = 1.5;

  // The stage, the rectangle the units stand in.
  virtual engine::Rect2 get_stage_rect() const = 0;

  // The centre of the grid tile the combatant stands on; both coordinates
  // infinite when the host has no grid or no tile for it, and then the
  // lineups fall back to their own rank positions.
  virtual engine::Vector2 get_tactical_combatant_position(const std::string& combatant_id) const {
    (void)combatant_id;
    return infinite_point();
  }

  // The board row the combatant stands on (front rows are drawn over the
  // ones behind them), -1 without a grid or a tile.
  virtual int64_t get_tactical_combatant_row(const std::string& combatant_id) const {
    (void)combatant_id;
    return -1;
  }
  // The side of a grid tile; 0 without a grid, and the marks then keep
  // their own size.
  virtual double get_tactical_tile_size() const { return 0.0; }
  static engine::Vector2 infinite_point() {
    const float inf = std::numeric_limits<float>::infinity();
    return engine::Vector2(inf, inf);
  }
};

}  // namespace vellicor
