// SidePourPen: the side pour's hand-drawn shapes on its canvas item: ragged
// plates, ovals, the bolted plaque plate every plaque and the strip stand on,
// and the tabs that mount a plaque on the workbench when upright. Lengths
// are local pixels; `s` is the scale the caller draws at.
#pragma once

#include "engine/core/math.h"

namespace vellicor {

namespace engine {
class CanvasItem;
}

class SidePourPen {
 public:
  // The ink of every outline, plate rim and bolt head.
  static inline const engine::Color INK{0.075, 0.052, 0.036, 1};

  explicit SidePourPen(engine::CanvasItem& canvas) : canvas_(canvas) {}

  // A rectangle with slightly uneven corners, outlined when a stroke is given.
  void ragged_rect(engine::Rect2 r, engine::Color fill, engine::Color stroke = {},
                   double stroke_width = 0) const;
  void oval(engine::Rect2 r, engine::Color color) const;
  // Shadow, ink rim, a lighter panel `inset` × s inside, its highlight and
  // shade lines, and four bolts in the bolt colour.
  void plate(engine::Rect2 r, double inset, engine::Color bolt, double s) const;
  // The shadow under a plaque and the two tabs over its top edge.
  void plaque_mount(engine::Rect2 r, engine::Color accent, double s) const;

  static engine::Color at_opacity(engine::Color c, double a);
  static engine::Rect2 grown(engine::Rect2 r, double by);
  static engine::Rect2 oval_at(engine::Vector2 centre, double w, double h);

 private:
  engine::CanvasItem& canvas_;
};

}  // namespace vellicor
