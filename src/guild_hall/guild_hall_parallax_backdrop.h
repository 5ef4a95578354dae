// The guild hall backdrop: four picture layers, back to front, that stand
// still under any camera offset until a layer is given a motion scale.
#pragma once

#include <string>

#include "parchment_widgets/parallax_layer_backdrop.h"

namespace vellicor {

class GuildHallParallaxBackdrop : public ParallaxLayerBackdrop {
 public:
  static constexpr LayerSpec LAYERS[] = {
      {"FarHall", {0, 0}},
      {"UpperArchitecture", {0, 0}},
      {"FloorPlane", {0, 0}},
      {"ForegroundLip", {0, 0}},
  };

  GuildHallParallaxBackdrop();
  explicit GuildHallParallaxBackdrop(std::string name);
  std::string get_class_name() const override { return "GuildHallParallaxBackdrop"; }
};

}  // namespace vellicor
