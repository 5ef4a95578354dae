// Screens are laid out at a design size and scale themselves to the window
// (the root viewport is the window in pixels, with no content scaling).
#pragma once

#include <algorithm>

#include "engine/scene/viewport.h"

namespace vellicor {

// Scales `node` (a Node2D or a Control) uniformly so a design_w x design_h
// layout fits its viewport, centred; does nothing outside a viewport or for
// an empty one.
template <typename CanvasNode>
void fit_design_to_viewport(CanvasNode& node, double design_w, double design_h) {
  engine::Viewport* v = node.get_viewport();
  if (!v) return;
  engine::Vector2 size = v->get_size().to_vector2();
  double s = std::min(size.x / design_w, size.y / design_h);
  if (!(s > 0)) return;
  node.set_scale(engine::Vector2(s, s));
  node.set_position(engine::Vector2((size.x - design_w * s) / 2, (size.y - design_h * s) / 2));
}

}  // namespace vellicor
