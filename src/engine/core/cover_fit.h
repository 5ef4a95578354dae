// Scaling a picture laid out at a design size so it covers a window: one
// uniform scale, never letterboxed, and a focus point of the picture as near
// the window's centre as the picture's edges allow. A part of the picture
// that must stay in view (the places a player presses) can be named; where
// covering the window would cut it, the picture is scaled down just enough
// to show it whole, and the window then shows past the picture on one axis.
//
// Units: the design and the part to keep are in design units (x right, y
// down, origin at the picture's top-left corner); the window and the result
// are in window pixels.
#pragma once

#include "engine/core/math.h"

namespace vellicor::engine {

struct CoverFit {
  double scale = 1.0;
  // Where the picture's top-left corner lands in the window.
  Vector2 position;
  // False where the part to keep made the picture smaller than the window.
  bool covers = true;
};

// `keep` without area keeps nothing; `keep_margin` is window pixels left
// clear around it. A design or window without area gives the identity fit.
CoverFit cover_fit(Vector2 window, Vector2 design, Vector2 focus, Rect2 keep = Rect2(),
                   double keep_margin = 0.0);

}  // namespace vellicor::engine
