// PullChainCauldronDemo: a pull chain beside a flat, frame-by-frame cauldron
// tipping forward. Pulling the chain picks the frame; the chain's length
// always shows the frame that is displayed (the chain is under its external
// pull drive from start-up on, so a released handle stays where it was let
// go). The only state is the sprite's frame and progress within it.
//
// Children, found by name at start-up (a missing one switches its part off):
// "PullChain" (PullChain) and "CauldronTipForward" (AnimatedSprite2D).
#pragma once

#include <string>

#include "engine/canvas/animated_sprite_2d.h"
#include "engine/canvas/node_2d.h"

namespace vellicor {

class PullChain;

inline constexpr const char* PULL_CHAIN_CAULDRON_DEMO_SCENE =
    "scenes/experiments/pull_chain_cauldron_demo";

class PullChainCauldronDemo : public engine::Node2D {
 public:
  static const engine::Color BACKDROP_COLOR;
  static const engine::Color BACKDROP_EDGE_COLOR;
  static const engine::Color GRAIN_COLOR;
  static const engine::Color HIGHLIGHT_COLOR;

  PullChainCauldronDemo() : Node2D("PullChainCauldronDemo") {}
  std::string get_class_name() const override { return "PullChainCauldronDemo"; }

  engine::Vector2 viewport_size{1280.0, 720.0};
  int grain_line_count = 58;
  std::string cauldron_animation = "tip_forward";

  void set_cauldron_animation_ratio(double distance_ratio);
  double get_cauldron_animation_ratio() const;
  void sync_chain_length_to_cauldron_animation();

  void _ready() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  PullChain* chain() const;
  engine::AnimatedSprite2D* sprite() const;
  // Frames of the named animation, 0 when the sprite, its set or the animation is missing.
  int frame_count() const;
  void on_chain_pulled(float ratio);
};

}  // namespace vellicor
