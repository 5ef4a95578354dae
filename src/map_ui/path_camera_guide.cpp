/*
 * Leads a camera along a route, and draws tokens on route nodes. On each frame the guide asks
 * get_target for a point and either puts the camera there or eases toward it; no target leaves the
 * camera where it is. The token node fetches its points anew at every draw, so it follows a source
 * path that changes.
 */
#include "map_ui/path_camera_guide.h"

#include <algorithm>

#include "map/map_path_math.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;

PathCameraGuide::PathCameraGuide() : PathCameraGuide("PathCameraGuide") {}

PathCameraGuide::PathCameraGuide(std::string name) : Node(std::move(name)) {
  set_physics_process(false);
  update_processing();
}

void PathCameraGuide::set_guide_enabled(bool on) {
  guide_enabled_ = on;
  update_processing();
}

void PathCameraGuide::set_lock_to_path_enabled(bool on) {
  lock_to_path_enabled_ = on;
  update_processing();
}

// Both switches, the constructor and _ready end here, so the per-frame update always matches the
// two flags.
void PathCameraGuide::update_processing() {
  set_process(guide_enabled_ && lock_to_path_enabled_);
}

// With the default delay of 0.25 and duration of 8, an elapsed time of 10.25 leaves 10 active
// seconds: 0.25 when looping, 1 when not. The zero-duration test must precede the divisions; such
// a route jumps to its end once the delay is over.
double PathCameraGuide::fixed_progress() const {
  if (elapsed_ <= start_delay) return 0.0;
  const double active = elapsed_ - start_delay;
  if (duration <= 0.0) return 1.0;
  if (loop) return engine::fposmod(active, duration) / duration;
  return std::clamp(active / duration, 0.0, 1.0);
}

// A dotted path takes precedence even when path_points is filled. A fixed route needs two points
// and some length, or there is no target.
std::optional<Vector2> PathCameraGuide::get_target() const {
  if (const DottedMapPath* path = dotted_path_.get()) return path->get_lead_point();
  if (path_points.size() < 2) return std::nullopt;
  const double length = MapPathMath::total_length(path_points);
  if (length <= 0.0) return std::nullopt;
  return MapPathMath::point_at_distance(path_points, length * fixed_progress());
}

void PathCameraGuide::_ready() {
  camera_.reset(camera_path.empty() ? nullptr : get_node_as<engine::Camera2D>(camera_path));
  dotted_path_.reset(dotted_path_path.empty() ? nullptr
                                              : get_node_as<DottedMapPath>(dotted_path_path));
  if (engine::Camera2D* camera = camera_.get();
      camera && set_initial_position && lock_to_path_enabled_) {
    if (const std::optional<Vector2> target = get_target()) {
      camera->set_position(*target);
    } else if (!path_points.empty()) {
      // A single point gives no target, but it can still place the camera at the start.
      camera->set_position(path_points.front());
    }
  }
  update_processing();
}

void PathCameraGuide::_process(double delta) {
  engine::Camera2D* camera = camera_.get();
  if (!camera || !lock_to_path_enabled_) return;
  // The guide's clock runs only here, so it stands still while switched off.
  if (!dotted_path_) elapsed_ += delta;
  const std::optional<Vector2> target = get_target();
  if (!target) return;
  if (center_on_target) {
    camera->set_position(*target);
    return;
  }
  const Vector2 position = camera->get_position();
  // At smoothing 7 a frame of 1/60 second covers about 0.117 of the remaining way. The clamp keeps
  // a long frame, over 1/7 second, from overshooting the target.
  camera->set_position(position.lerp(*target, std::clamp(delta * smoothing, 0.0, 1.0)));
}

DemoPathNodes::DemoPathNodes() : DemoPathNodes("DemoPathNodes") {}

DemoPathNodes::DemoPathNodes(std::string name) : Node2D(std::move(name)) {
  set_process(false);
  set_physics_process(false);
}

// Runs again at each draw until a source is found, so a path node that appears later is still
// picked up.
void DemoPathNodes::resolve_path_source() {
  if (path_source_ || path_source_path.empty()) return;
  path_source_.reset(get_node_as<DottedMapPath>(path_source_path));
}

std::vector<Vector2> DemoPathNodes::get_draw_points() {
  resolve_path_source();
  if (const DottedMapPath* path = path_source_.get()) return path->get_route_node_points();
  return node_points;
}

void DemoPathNodes::_ready() {
  resolve_path_source();
  // Only a source path needs a redraw each frame; the fixed list is drawn on request, so changing
  // node_points later calls for queue_redraw.
  set_process(!path_source_path.empty());
  queue_redraw();
}

void DemoPathNodes::_process(double) {
  queue_redraw();
}

void DemoPathNodes::_draw() {
  const std::vector<Vector2> points = get_draw_points();
  for (size_t i = 0; i < points.size(); ++i) {
    // The discs go from largest to smallest, each covering the middle of the one before, which
    // leaves a faint rim of 5 units and a pale ring of 6.
    draw_circle(points[i], 24, Color(0.14, 0.1, 0.08, 0.3));
    draw_circle(points[i], 19, Color(0.94, 0.84, 0.58, 1.0));
    draw_circle(points[i], 13,
                i % 2 == 0 ? Color(0.12, 0.44, 0.39, 1.0) : Color(0.62, 0.24, 0.22, 1.0));
  }
}

}  // namespace vellicor
