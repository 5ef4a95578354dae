// The splash that replaces a slain enemy: a handful of glossy goo balls in
// the enemy's own colour, thrown from one point, falling under gravity and
// fading to a floor alpha. A ball is gone once it reaches past an edge of
// the stage (set by the lineup that stands the mark): below it, or thrown
// out at a side or the top; the burst ends with its last ball. Without a
// stage the balls keep falling until reset().
//
// Positions are in the node's own coordinates, y downward; speeds in units
// per second, gravity in units per second squared. The stage is a canvas
// rectangle.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"

namespace vellicor {

class CombatGooBurst : public engine::Node2D {
 public:
  struct Ball {
    engine::Vector2 position;
    engine::Vector2 velocity;
    double radius = 0.0;
    double lighten = 0.0;  // 0 .. 0.2, towards white
    double alpha = 1.0;    // fade factor, 0.24 .. 1
  };
  static constexpr engine::Color DEFAULT_BASE_COLOR{0.36, 0.62, 0.26, 1.0};

  // Exported settings: callers read and write them directly.
  int64_t ball_count = 14;  // at least one ball is thrown
  double gravity = 620.0;
  double lifetime = 1.05;  // sets the fade rate only
  double min_radius = 4.0;
  double max_radius = 12.0;

  CombatGooBurst();
  explicit CombatGooBurst(std::string name);
  std::string get_class_name() const override { return "CombatGooBurst"; }

  // Throws a new set of balls from `origin`, replacing any earlier ones.
  // The colour's alpha is ignored; seed 0 takes the program's clock.
  void burst(engine::Vector2 origin, engine::Color base_color, int64_t seed = 0);
  // Inactive, no balls, hidden.
  void reset();
  // One motion step; _process runs it every frame.
  void advance_motion(double delta);
  // The canvas rectangle no part of a ball may pass; an empty one (the
  // default) or one that is not finite keeps every ball.
  void set_stage_rect(engine::Rect2 canvas_rect);
  engine::Rect2 get_stage_rect() const { return stage_; }

  bool is_active() const { return active_; }
  double get_elapsed() const { return elapsed_; }
  engine::Color get_base_color() const { return base_color_; }
  const std::vector<Ball>& get_balls() const { return balls_; }
  // The balls as records: "position", "velocity", "radius", "lighten", "alpha".
  engine::Array get_ball_records() const;

  void _ready() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  bool active_ = false;
  double elapsed_ = 0.0;
  engine::Color base_color_ = DEFAULT_BASE_COLOR;
  std::vector<Ball> balls_;
  engine::Rect2 stage_;
  engine::Rng rng_;
};

}  // namespace vellicor
