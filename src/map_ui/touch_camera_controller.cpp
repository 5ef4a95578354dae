/*
 * Turns pointer events that reach the map unhandled into camera moves. _unhandled_input keeps the
 * gesture state (the recorded touches, the mouse drag flag and the last pinch distance and centre)
 * and hands each step to pan_by, zoom_at or pinch_step. Those compute a new position with
 * CameraMath and pass it through the playable-area clamp before setting it. The clamp reads the
 * camera's current zoom, so a zoom has to be set before the position that goes with it. Pan and
 * zoom use the camera without a null check; the input handler makes that check first.
 */
#include "map_ui/touch_camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/viewport.h"
#include "map_ui/camera_math.h"

namespace vellicor {

using engine::InputEvent;
using engine::Vector2;

TouchCameraController::TouchCameraController() : TouchCameraController("TouchCameraController") {}

TouchCameraController::TouchCameraController(std::string name) : Node(std::move(name)) {
  set_process(false);
  set_physics_process(false);
}

void TouchCameraController::_ready() {
  camera_.reset(camera_path.empty() ? nullptr : get_node_as<engine::Camera2D>(camera_path));
}

Vector2 TouchCameraController::viewport_size() const {
  const engine::Viewport* viewport =
      camera_ ? engine::find_viewport(camera_.get()) : get_viewport();
  if (!viewport) return Vector2();
  return viewport->get_visible_rect().size;
}

void TouchCameraController::consume() {
  if (engine::Viewport* viewport = get_viewport()) viewport->set_input_as_handled();
}

void TouchCameraController::reset_pinch() {
  last_pinch_distance_ = 0.0;
  last_pinch_center_ = Vector2();
}

void TouchCameraController::reset_gestures() {
  touches_.clear();
  mouse_panning_ = false;
  reset_pinch();
}

// A known finger is updated in place, so the order of touches_ holds and pinch_step keeps
// measuring the same two fingers. A move from a finger with no recorded press adds it.
void TouchCameraController::record_touch(int index, Vector2 position) {
  for (auto& [i, p] : touches_) {
    if (i == index) {
      p = position;
      return;
    }
  }
  touches_.emplace_back(index, position);
}

void TouchCameraController::forget_touch(int index) {
  std::erase_if(touches_, [index](const auto& t) { return t.first == index; });
}

Vector2 TouchCameraController::clamp_position_to_playable_area(Vector2 position) const {
  const engine::Rect2& b = playable_bounds;
  if (!bounds_enabled || bounds_suspended || !(b.size.x > 0) || !(b.size.y > 0)) return position;
  return clamp_position_to_area(position, b, camera_ ? camera_->get_zoom() : Vector2(1, 1));
}

Vector2 TouchCameraController::clamp_position_to_area(Vector2 position, engine::Rect2 b,
                                                      Vector2 zoom) const {
  Vector2 lo = b.position;
  Vector2 hi = b.position + b.size;
  if (camera_ && is_inside_tree()) {
    const Vector2 v = viewport_size();
    const Vector2 half(v.x / std::max(double(zoom.x), 0.001) / 2.0,
                       v.y / std::max(double(zoom.y), 0.001) / 2.0);
    if (b.size.x > 2.0 * half.x) {
      lo.x += half.x;
      hi.x -= half.x;
    } else {
      lo.x = hi.x = b.position.x + b.size.x / 2.0;
    }
    if (b.size.y > 2.0 * half.y) {
      lo.y += half.y;
      hi.y -= half.y;
    } else {
      lo.y = hi.y = b.position.y + b.size.y / 2.0;
    }
  }
  return Vector2(std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y));
}

void TouchCameraController::clamp_camera_to_playable_area() {
  if (!camera_) return;
  camera_->set_position(clamp_position_to_playable_area(camera_->get_position()));
}

void TouchCameraController::pan_by(Vector2 screen_delta) {
  camera_->set_position(clamp_position_to_playable_area(
      CameraMath::pan_position(camera_->get_position(), screen_delta, camera_->get_zoom())));
}

void TouchCameraController::zoom_at(Vector2 screen_point, double target) {
  const Vector2 v = viewport_size();
  // Taken before the zoom changes: this is the parent-space point that must end up under
  // screen_point again.
  const Vector2 world =
      CameraMath::world_from_screen(camera_->get_position(), camera_->get_zoom(), screen_point, v);
  const Vector2 zoom = CameraMath::clamp_zoom(Vector2(target, target), min_zoom, max_zoom);
  // The camera refuses a zoom of 0 or below (a min_zoom set so low): keep the old one then.
  camera_->set_zoom(zoom);
  // The zoom is read back from the camera, so the position fits the zoom in force even after a
  // refusal. Near an edge the clamp wins and the point under the pointer may shift.
  camera_->set_position(clamp_position_to_playable_area(
      CameraMath::position_for_zoom_at_screen_point(world, camera_->get_zoom(), screen_point, v)));
}

// Needs at least two touches; fingers after the first two do not steer. The first step only stores
// a baseline, and later ones scale by the change since the last: from 200 to 250 pixels apart,
// zoom 1 becomes 1.25. A stored distance of 0 counts as no baseline, which also keeps it out of
// the division.
void TouchCameraController::pinch_step() {
  const Vector2 p0 = touches_[0].second;
  const Vector2 p1 = touches_[1].second;
  const Vector2 center = (p0 + p1) / 2.0;
  const double distance = (p1 - p0).length();
  if (last_pinch_distance_ <= 0.0) {
    last_pinch_distance_ = distance;
    last_pinch_center_ = center;
    return;
  }
  pan_by(center - last_pinch_center_);
  zoom_at(center, camera_->get_zoom().x * distance / last_pinch_distance_);
  last_pinch_distance_ = distance;
  last_pinch_center_ = center;
}

void TouchCameraController::_unhandled_input(const InputEvent& event) {
  if (!input_enabled) {
    // Without this a drag begun before the lock would carry on when input returns.
    reset_gestures();
    return;
  }
  if (!camera_) return;
  const std::optional<engine::PointerEvent> p = engine::read_pointer(event);
  if (!p) return;
  using Phase = engine::PointerEvent::Phase;
  using engine::MouseButton;
  if (p->touch) {
    if (p->phase == Phase::PRESS) {
      record_touch(p->finger, p->position);
    } else if (p->phase == Phase::RELEASE) {
      forget_touch(p->finger);
      // The two leading touches may now be other fingers, so the old distance must not be compared
      // with theirs.
      reset_pinch();
    } else {
      record_touch(p->finger, p->position);
      if (touches_.size() == 1) {
        pan_by(p->relative);
        reset_pinch();
      } else {
        pinch_step();
      }
      consume();
    }
    return;  // presses never consumed: taps reach the map
  }
  switch (p->phase) {
    case Phase::PRESS:
    case Phase::RELEASE:
      if (p->button == MouseButton::LEFT) {
        mouse_panning_ = p->phase == Phase::PRESS;
      } else if (p->button == MouseButton::MIDDLE) {
        mouse_panning_ = p->phase == Phase::PRESS;
        consume();
      }
      return;
    case Phase::WHEEL:
      if (p->button == MouseButton::WHEEL_UP) {
        zoom_at(p->position, camera_->get_zoom().x * wheel_zoom_factor);
        consume();
      } else if (p->button == MouseButton::WHEEL_DOWN) {
        zoom_at(p->position, camera_->get_zoom().x / wheel_zoom_factor);
        consume();
      }
      return;
    case Phase::MOVE:
      if (!mouse_panning_) return;
      pan_by(p->relative);
      consume();
      return;
  }
}

}  // namespace vellicor
