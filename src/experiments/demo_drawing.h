// Drawing helpers shared by the drawn demo scenes: the unit hash that places
// every jittered mark (so the same picture comes back every frame and every
// run, with no stored random state) and the grain backdrop behind the clock
// and the sword presentation.
#pragma once

#include "engine/canvas/canvas_item.h"
#include "engine/core/math.h"

namespace vellicor {

// The fractional part, taken non-negative, of sin(v * 12.9898) * 43758.5453,
// in double precision: h(0) = 0, h(1) ~ 0.921690.
double hash_unit(double v);

// The remainder of `x` by `m` in [0, m) (for m > 0); NaN and infinities read as 0.
double floored_mod(double x, double m);

// Over (0, 0)-`size`: a filled rectangle, a frame inset by 24 and 50 grain lines.
void draw_grain_backdrop(engine::CanvasItem& item, engine::Vector2 size);

// The closed outline of an oval of `size` turned by `rotation` about `center`:
// 37 points, the last equal to the first.
std::vector<engine::Vector2> oval_points(engine::Vector2 center, engine::Vector2 size,
                                         double rotation);

}  // namespace vellicor
