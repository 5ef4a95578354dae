// TouchCameraController: moves the map's 2D camera from touch and mouse
// input that no control consumed. One finger or a left/middle-button drag
// pans, two fingers pinch (pan and zoom), the wheel zooms about the pointer.
// It owns the playable-area clamp that keeps the view inside a rectangle of
// the camera's parent space; other camera moves go through the same clamp.
//
// No keys and no trackpad gestures. Touch presses and left-button presses
// are never consumed, so taps still reach the map below.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/camera_2d.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace vellicor {

class TouchCameraController : public engine::Node {
 public:
  TouchCameraController();
  explicit TouchCameraController(std::string name);
  std::string get_class_name() const override { return "TouchCameraController"; }

  // Exported settings, also the run-time switches.
  std::string camera_path;  // resolved once, when ready
  bool input_enabled = true;
  bool bounds_enabled = true;
  bool bounds_suspended = false;
  engine::Rect2 playable_bounds;  // no clamp while its width or height is 0
  double min_zoom = 0.45;
  double max_zoom = 3.0;
  double wheel_zoom_factor = 1.12;

  // The position clamped to the playable area, or unchanged while the clamp is off.
  engine::Vector2 clamp_position_to_playable_area(engine::Vector2 position) const;
  // The position at which a view at `zoom` stays inside `area` (centred on
  // an axis where the area is narrower than the view), whatever the switches.
  engine::Vector2 clamp_position_to_area(engine::Vector2 position, engine::Rect2 area,
                                         engine::Vector2 zoom) const;
  void clamp_camera_to_playable_area();

  engine::Camera2D* get_camera() const { return camera_.get(); }
  // Gesture state, for tests.
  size_t get_touch_count() const { return touches_.size(); }
  double get_last_pinch_distance() const { return last_pinch_distance_; }
  bool is_mouse_panning() const { return mouse_panning_; }

  void _ready() override;
  void _unhandled_input(const engine::InputEvent& event) override;

 private:
  void reset_gestures();
  void reset_pinch();
  void record_touch(int index, engine::Vector2 position);
  void forget_touch(int index);
  void pan_by(engine::Vector2 screen_delta);
  void pinch_step();
  void zoom_at(engine::Vector2 screen_point, double target);
  engine::Vector2 viewport_size() const;
  void consume();

  engine::NodeRef<engine::Camera2D> camera_;
  std::vector<std::pair<int, engine::Vector2>> touches_;  // in recording order
  double last_pinch_distance_ = 0.0;
  engine::Vector2 last_pinch_center_;
  bool mouse_panning_ = false;
};

}  // namespace vellicor
