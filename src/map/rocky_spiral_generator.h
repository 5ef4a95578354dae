// The rocky spiral: a band of hill, mountain and volcano stamps that winds
// outward from the canvas centre as a slightly flattened spiral, around
// circular pockets kept free for content. A pure function of its settings,
// the canvas and the seed; the designer places the stamps whose ids its
// symbol library holds (every draw is made either way, so the layout does
// not depend on the library's contents).
//
// Coordinates are the designer's: x right, y down; angles in radians.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "map/manual_map_layout.h"

namespace vellicor {

struct RockySpiralSettings {
  int64_t spine_steps = 190;
  double turns = 3.35;
  double start_radius = 170.0;
  double band_width = 112.0;  // half-width of the band before scaling by progress
  int64_t pocket_count = 7;
  double min_pocket_radius = 190.0;
  double max_pocket_radius = 290.0;
};

class RockySpiralGenerator {
 public:
  static constexpr double VERTICAL_SCALE = 0.92;
  static constexpr double PHASE = -0.42 * 3.14159265358979323846;
  static constexpr double POCKET_CLEARANCE = 62.0;  // pockets keep this far inside the canvas
  static constexpr double POCKET_SPACING = 96.0;    // between two pockets' circles
  static constexpr double STAMP_MARGIN = 42.0;      // stamps keep this far inside the canvas
  static constexpr double POCKET_STAMP_MARGIN = 18.0;
  static constexpr int POCKET_ATTEMPTS = 14;

  // The pockets, then the stamps in placement order.
  static ManualMapLayout generate(const RockySpiralSettings& settings, engine::Rect2 canvas_bounds,
                                  int64_t seed);

  // The centre moved so the circle lies inside the canvas; the canvas
  // centre when the canvas is too small for it.
  static engine::Vector2 clamp_circle_to_canvas(engine::Vector2 center, double radius,
                                                engine::Rect2 canvas_bounds);
  static double outer_radius(engine::Rect2 canvas_bounds);
};

}  // namespace vellicor
