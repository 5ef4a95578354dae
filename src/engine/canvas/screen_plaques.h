// ScreenPlaques: asked of a node with dynamic_cast. A node that paints its
// own plaques or panels and the texts on them (rather than labels in child
// panels) lists where each plaque stands now, so a layout check can hold
// every text the node draws on a plaque inside that plaque and clear of the
// plaque's other texts. A plaque inside another (a button on a panel, a
// gauge on a board) is listed as a plaque of its own: a text belongs to the
// smallest listed plaque that holds the centre of its box.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {

class ScreenPlaques {
 public:
  virtual ~ScreenPlaques() = default;
  // Axis-aligned bounds in viewport pixels of every plaque shown now.
  virtual std::vector<Rect2> get_screen_plaque_rects() const = 0;
};

}  // namespace vellicor::engine
