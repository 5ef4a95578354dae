// ActMapDrawPass: the act map's drawing, only what the player has seen of
// the act: the dashed travel lines of the route (the running one growing
// with the travel), then every visible node and every fading one as an
// inked hexagon with a fill by node type and a glyph by site kind. The
// links of the act itself are never drawn. It reads one view and draws on
// the screen's canvas item, in the view's map units.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "map_ui/act_map_layout.h"
#include "map_ui/act_map_steps.h"

namespace vellicor::engine {
class CanvasItem;
}  // namespace vellicor::engine

namespace vellicor {

// How a travel line is dashed, in map units.
struct ActMapDashes {
  double node_radius = 22.0;  // lines begin and end 0.82 of it from the centres
  double length = 28.0;       // no line at 0 or less
  double gap = 20.0;
  double width = 7.0;
};

// What one frame draws from.
struct ActMapDrawView {
  const ActMapLayout& layout;
  const ActMapSteps& steps;
  ActMapSteps::Durations durations;
  double node_hex_radius = 56.0;
  ActMapDashes dashes;
};

class ActMapDrawPass {
 public:
  void draw(engine::CanvasItem& canvas, const ActMapDrawView& view) const;

  // One node's site glyph about its centre, at an opacity.
  static void draw_site_glyph(engine::CanvasItem& canvas, const std::string& site,
                              engine::Vector2 center, double alpha);
  // The dashes from one node toward another, `progress` (0 to 1) of the way.
  static void draw_travel_line(engine::CanvasItem& canvas, engine::Vector2 from, engine::Vector2 to,
                               double progress, const ActMapDashes& dashes);

 private:
  static void draw_node(engine::CanvasItem& canvas, const ActMapDrawView& view,
                        const ActMapLayout::Node& node, double alpha);
};

}  // namespace vellicor
