/*
 * Keeps one static map from viewport to current camera and turns that camera's position, offset
 * and zoom into the canvas transform. Cameras claim the entry on entering the tree, on being
 * enabled or through make_current, and give it up on exit or when disabled. Readers go through
 * get_current_camera, which drops a stale entry as it finds it, so a lookup can change the map.
 */
#include "engine/canvas/camera_2d.h"

#include <unordered_map>

#include "engine/scene/viewport.h"

namespace vellicor::engine {

namespace {
// The current camera of each viewport. Entries are checked against the
// camera's own viewport on read, so one left by a freed viewport whose
// address is reused is never believed.
std::unordered_map<const Viewport*, NodeRef<Camera2D>>& current_cameras() {
  static std::unordered_map<const Viewport*, NodeRef<Camera2D>> map;
  return map;
}
}  // namespace

Camera2D* get_current_camera(const Viewport* viewport) {
  if (!viewport) return nullptr;
  auto& map = current_cameras();
  auto it = map.find(viewport);
  if (it == map.end()) return nullptr;
  Camera2D* c = it->second.get();
  if (!c || !c->is_inside_tree() || find_viewport(c) != viewport) {
    map.erase(it);
    return nullptr;
  }
  return c;
}

Transform2D viewport_canvas_transform(const Viewport* viewport) {
  Camera2D* c = get_current_camera(viewport);
  return c ? c->get_camera_transform() : Transform2D();
}

Camera2D::Camera2D() : Node2D("Camera2D") {}
Camera2D::Camera2D(std::string name) : Node2D(std::move(name)) {}

Camera2D::~Camera2D() = default;

void Camera2D::set_zoom(Vector2 zoom) {
  // One bad component refuses the whole vector: (2, 0) leaves both as they were. get_visible_rect
  // divides by zoom and relies on this.
  if (zoom.x > 0 && zoom.y > 0) zoom_ = zoom;
}

void Camera2D::set_enabled(bool enabled) {
  enabled_ = enabled;
  // No other camera is promoted here; the viewport maps 1:1 until one is made current, enabled or
  // enters.
  if (!enabled && is_current()) current_cameras().erase(find_viewport(this));
  if (enabled && is_inside_tree() && !get_current_camera(find_viewport(this))) make_current();
}

void Camera2D::make_current() {
  if (!is_inside_tree()) return;
  if (Viewport* v = find_viewport(this)) current_cameras()[v] = NodeRef<Camera2D>(this);
}

bool Camera2D::is_current() const {
  return is_inside_tree() && get_current_camera(find_viewport(this)) == this;
}

void Camera2D::_notification(int what) {
  Node2D::_notification(what);
  if (what == NOTIFICATION_ENTER_TREE) {
    if (enabled_ && !get_current_camera(find_viewport(this))) make_current();
  } else if (what == NOTIFICATION_EXIT_TREE) {
    Viewport* v = find_viewport(this);
    auto& map = current_cameras();
    auto it = map.find(v);
    // Another camera may have taken the entry since, and it must survive this one's exit.
    if (it != map.end() && it->second.get() == this) map.erase(it);
  }
}

Vector2 Camera2D::get_screen_center_position() const {
  return get_global_position() + offset_;
}

// The node's own rotation and scale play no part. With an 800x600 viewport, centre (100, 50) and
// zoom 2, the origin is (400 - 200, 300 - 100) = (200, 200), so canvas (100, 50) lands on pixel
// (400, 300).
Transform2D Camera2D::get_camera_transform() const {
  Viewport* v = find_viewport(this);
  Vector2 half = v ? v->get_size().to_vector2() * 0.5 : Vector2();
  Vector2 c = get_screen_center_position();
  // screen = (canvas - centre) * zoom + half
  return Transform2D(Vector2(zoom_.x, 0), Vector2(0, zoom_.y),
                     Vector2(half.x - c.x * zoom_.x, half.y - c.y * zoom_.y));
}

Rect2 Camera2D::get_visible_rect() const {
  Viewport* v = find_viewport(this);
  Vector2 size = v ? v->get_size().to_vector2() : Vector2();
  Vector2 visible(size.x / zoom_.x, size.y / zoom_.y);
  return Rect2(get_screen_center_position() - visible * 0.5, visible);
}

}  // namespace vellicor::engine
