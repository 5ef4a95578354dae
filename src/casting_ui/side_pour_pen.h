// SidePourPen: the side pour's hand-drawn shapes on its canvas item: ragged
// plates, ovals, the bolted plaque plate every plaque and the strip stand on,
// the tabs that mount a plaque on the workbench when upright, the strip's
// quality meter and the bolted button. Lengths
// are local pixels; `s` is the scale the caller draws at.
#pragma once

#include <array>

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
  // The live strip's meter on its bar: a recessed track with the ideal band
  // and its notches, and for a quality fraction above 0 the fill (never
  // thinner than a sliver) in the zone's colour with its thumb.
  void quality_meter(engine::Rect2 bar, double fraction, engine::Color zone_color, double s) const;
  // A raised button in `red` with an ink rim, highlight and shade lines and
  // four bolts.
  void bolted_button(engine::Rect2 r, engine::Color red, double s) const;

  static engine::Color at_opacity(engine::Color c, double a);
  static engine::Rect2 grown(engine::Rect2 r, double by);
  // The four points `dx` across and `dy` down or up in from the rectangle's
  // corners.
  static std::array<engine::Vector2, 4> corners_in(engine::Rect2 r, double dx, double dy);
  static engine::Rect2 oval_at(engine::Vector2 centre, double w, double h);

 private:
  engine::CanvasItem& canvas_;
};

}  // namespace vellicor
