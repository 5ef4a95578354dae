// ScreenPieces: asked of a node with dynamic_cast. A node that takes presses
// on pieces of its own drawing (a hanging sign, drawn buttons) or lays out
// places on a picture (the slots of a booth), rather than through child
// controls, lists where those pieces stand in viewport pixels, so a layout
// check can hold them inside the window like any control.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {

class ScreenPieces {
 public:
  virtual ~ScreenPieces() = default;
  // Axis-aligned bounds in viewport pixels of every piece shown now.
  virtual std::vector<Rect2> get_screen_piece_rects() const = 0;
};

// The axis-aligned bounds of the `local` rectangle under `transform`.
inline Rect2 transformed_bounds(const Transform2D& transform, Rect2 local) {
  const Vector2 corners[] = {local.position, local.position + Vector2(local.size.x, 0), local.end(),
                             local.position + Vector2(0, local.size.y)};
  Rect2 out(transform.xform(corners[0]), Vector2());
  for (Vector2 c : corners) out = out.expand(transform.xform(c));
  return out;
}

}  // namespace vellicor::engine
