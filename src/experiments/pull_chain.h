// PullChain: a chain hanging from an anchor above the top edge of the screen,
// ending in an oval ring handle. The player grabs the handle (mouse or
// finger) and pulls it down and a little sideways; let go, it springs back
// to its rest length and swings out its sway. A host may drive the pull
// from outside instead (the external pull drive), which switches the pull
// spring off until released.
//
// Units: the chain's local 2D pixels, y down; velocities in px/s; angles in
// radians, clockwise on screen. Pull is measured downward from the rest
// handle position, sway sideways from it.
#pragma once

#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/core/signal.h"

namespace vellicor {

struct PullChainLink {
  engine::Vector2 center;
  double rotation = 0.0;
  engine::Vector2 size;
  int index = 0;
  engine::Vector2 start;
  engine::Vector2 end;
  engine::Dictionary to_dictionary() const;
};

class PullChain : public engine::Node2D {
 public:
  static constexpr int MIN_Z_INDEX = 70;
  // A touch carries no reliable time: a drag step moves at this nominal speed.
  static constexpr double TOUCH_DRAG_SPEED = 900.0;
  static constexpr double MAX_RELEASE_SPEED = 900.0;
  static constexpr double RELEASE_VELOCITY_SHARE = 0.36;
  static constexpr double MAX_STEP_SECONDS = 0.05;

  static const engine::Color LINK_SHADOW_COLOR;
  static const engine::Color LINK_OUTLINE_COLOR;
  static const engine::Color LINK_BODY_COLOR;
  static const engine::Color LINK_HIGHLIGHT_COLOR;
  static const engine::Color HANDLE_BODY_COLOR;
  static const engine::Color HANDLE_HIGHLIGHT_COLOR;

  PullChain() : Node2D("PullChain") {}
  std::string get_class_name() const override { return "PullChain"; }

  engine::Vector2 anchor_position{640.0, -72.0};
  double rest_length = 310.0;
  double max_pull_distance = 260.0;
  int link_count = 18;
  engine::Vector2 link_size{28.0, 42.0};
  double handle_radius = 38.0;
  double spring_stiffness = 58.0;
  double spring_damping = 11.0;
  double sway_stiffness = 42.0;
  double sway_damping = 9.0;
  double max_sway_distance = 118.0;

  // Every drag step and, when asked, the host's set_pull_*: the pull ratio.
  engine::Signal<float> pulled;
  // The player let go, with the pull ratio at that moment.
  engine::Signal<float> pull_released;

  void set_viewport_size(engine::Vector2 size);
  void advance_motion(double delta);
  void simulate_drag_to(engine::Vector2 screen_position, double delta);
  // `velocity` is (sway, pull).
  void simulate_release(engine::Vector2 velocity);
  void set_pull_distance(double distance, bool emit_pulled_signal = false);
  void set_pull_ratio(double distance_ratio, bool emit_pulled_signal = false);
  void release_external_pull_drive() { external_pull_drive_ = false; }

  engine::Vector2 get_anchor_position() const { return anchor_position; }
  engine::Vector2 get_rest_handle_position() const;
  engine::Vector2 get_handle_position() const;
  double get_pull_distance() const { return pull_distance_; }
  double get_pull_ratio() const;
  double get_sway_offset() const { return sway_offset_; }
  double get_pull_velocity() const { return pull_velocity_; }
  double get_sway_velocity() const { return sway_velocity_; }
  bool is_dragging() const { return dragging_; }
  bool has_external_pull_drive() const { return external_pull_drive_; }
  std::vector<PullChainLink> get_link_segments() const;
  // The press radius around the handle centre.
  double get_hit_radius() const;

  void _ready() override;
  void _process(double delta) override { advance_motion(delta); }
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

 private:
  double max_pull() const;
  void press(engine::Vector2 screen_position, bool& consumed);
  void draw_oval(engine::Vector2 center, engine::Vector2 size, double rotation, double width,
                 engine::Color color);

  double pull_distance_ = 0.0;
  double pull_velocity_ = 0.0;
  double sway_offset_ = 0.0;
  double sway_velocity_ = 0.0;
  bool dragging_ = false;
  bool external_pull_drive_ = false;
};

}  // namespace vellicor
