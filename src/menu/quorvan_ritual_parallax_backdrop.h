// The ritual cavern backdrop: five picture layers, back to front, that move
// against the camera offset, the front frame most (34 % across, 18 % down).
#pragma once

#include <string>

#include "parchment_widgets/parallax_layer_backdrop.h"

namespace vellicor {

class QuorvanRitualParallaxBackdrop : public ParallaxLayerBackdrop {
 public:
  static constexpr LayerSpec LAYERS[] = {
      {"FarCavern", {0.02, 0.01}},  {"RearArchitecture", {0.08, 0.04}}, {"PlayFloor", {0.14, 0.08}},
      {"RitualShrine", {0.2, 0.1}}, {"ForegroundFrame", {0.34, 0.18}},
  };

  QuorvanRitualParallaxBackdrop();
  explicit QuorvanRitualParallaxBackdrop(std::string name);
  std::string get_class_name() const override { return "QuorvanRitualParallaxBackdrop"; }
};

}  // namespace vellicor
