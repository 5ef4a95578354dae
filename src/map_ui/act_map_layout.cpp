/*
 * Holds the act map's nodes, answers which node lies under a point, and moves the camera so that
 * given nodes fit the view. Framing works out a zoom and a target, set_pan stores them with the
 * camera's present state, and advance_pan, called with each time step, eases between the two until
 * the duration is over. The pan state is shared by these steps, and a new pan overwrites a running
 * one. Ids held back in deferred_ are handed out when a pan finishes.
 */
#include "map_ui/act_map_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/camera_2d.h"
#include "map/act_map_generator.h"
#include "map/map_site_placement.h"
#include "map_ui/touch_camera_controller.h"

namespace vellicor {

using engine::Rect2;
using engine::Vector2;

// --- nodes and hit areas ----------------------------------------------------------

void ActMapLayout::set_nodes(const engine::Array& records) {
  // Replaces the whole list, so pointers got earlier from node() no longer hold. A record without
  // an id gets -1, the value first_hit returns for no hit.
  nodes_.clear();
  for (const engine::Variant& v : records) {
    const engine::Dictionary d = v.as_dict();
    Node n;
    n.id = d.get_int(act_map_key::ID, -1);
    n.layer = d.get_int(act_map_key::LAYER, 0);
    n.type = d.get_string(act_map_key::TYPE, "");
    n.site_type = d.get_string(map_site_key::SITE_TYPE, "");
    n.position = d.get_vector2(act_map_key::POSITION);
    nodes_.push_back(std::move(n));
  }
}

const ActMapLayout::Node* ActMapLayout::node(int64_t id) const {
  // Ids run from 1 in the act's order; look there first.
  if (id >= 1 && id <= int64_t(nodes_.size()) && nodes_[size_t(id - 1)].id == id) {
    return &nodes_[size_t(id - 1)];
  }
  for (const Node& n : nodes_) {
    if (n.id == id) return &n;
  }
  return nullptr;
}

// The point must lie within both the circle and the drawn hexagon; a selectable radius below the
// hexagon's cuts its corners off.
bool ActMapLayout::hit(const Node& node, Vector2 point, const Measures& m) {
  if (node.position.distance_to(point) > m.selectable_radius) return false;
  return hex_contains(hex_points(node.position, m.node_hex_radius), point);
}

// Where hit areas overlap, the earlier id in the list wins. Ids without a node are skipped.
int64_t ActMapLayout::first_hit(const std::vector<int64_t>& ids, Vector2 point,
                                const Measures& m) const {
  for (int64_t id : ids) {
    const Node* n = node(id);
    if (n && hit(*n, point, m)) return id;
  }
  return -1;
}

// Corners start at 30 degrees, so two of them point straight up and down: a radius of 56 gives a
// hexagon 112 high and about 97 wide.
std::vector<Vector2> ActMapLayout::hex_points(Vector2 center, double radius) {
  const double r = std::max(radius, 4.0);
  std::vector<Vector2> points;
  points.reserve(6);
  for (int i = 0; i < 6; ++i) {
    const double angle = (30.0 + 60.0 * i) * M_PI / 180.0;
    points.emplace_back(center.x + r * std::cos(angle), center.y + r * std::sin(angle));
  }
  return points;
}

bool ActMapLayout::hex_contains(const std::vector<Vector2>& hex, Vector2 point) {
  if (hex.size() < 3) return false;
  // Convex: the point lies on one side of every edge (edges included).
  bool positive = false;
  bool negative = false;
  for (size_t i = 0; i < hex.size(); ++i) {
    const Vector2 a = hex[i];
    const Vector2 b = hex[(i + 1) % hex.size()];
    // The sign tells on which side of the edge the point lies. Accepting either sign throughout
    // makes the test work for both winding orders.
    const double c = (b - a).cross(point - a);
    if (c > 1e-9) positive = true;
    if (c < -1e-9) negative = true;
  }
  return !(positive && negative);
}

// --- framing ------------------------------------------------------------------------

Vector2 ActMapLayout::framing_target_for(const std::vector<Vector2>& points, double margin,
                                         Vector2 extent) {
  if (points.empty()) return Vector2();
  double lo[2] = {points.front().x, points.front().y};
  double hi[2] = {lo[0], lo[1]};
  double base[2] = {0, 0};
  for (Vector2 p : points) {
    const double v[2] = {p.x, p.y};
    for (int axis = 0; axis < 2; ++axis) {
      lo[axis] = std::min(lo[axis], v[axis]);
      hi[axis] = std::max(hi[axis], v[axis]);
      base[axis] += v[axis] / double(points.size());
    }
  }
  // Without a usable view size there's nothing to fit into, so the mean of the points is the
  // target.
  if (!(extent.x > 0) || !(extent.y > 0)) return Vector2(base[0], base[1]);
  const double half[2] = {extent.x / 2.0, extent.y / 2.0};
  double target[2];
  for (int axis = 0; axis < 2; ++axis) {
    const double content_lo = lo[axis] - margin;
    const double content_hi = hi[axis] + margin;
    // The target stays near the mean but moves just enough to show all content. Points at 0, 0, 0
    // and 120 with margin 10 and extent 160 have mean 30 and limits 50 and 70, so the target is 50
    // and the view runs from -30 to 130. If the content is wider than the view the limits cross,
    // which std::clamp doesn't allow, and the content is centred.
    const double lower = content_hi - half[axis];
    const double upper = content_lo + half[axis];
    target[axis] =
        lower > upper ? (content_lo + content_hi) / 2.0 : std::clamp(base[axis], lower, upper);
  }
  return Vector2(target[0], target[1]);
}

double ActMapLayout::framing_margin(const Measures& m) {
  return std::max(m.node_hex_radius, m.selectable_radius) +
         std::max(m.frame_inset_tiles, 0.0) * std::max(m.node_hex_radius, 1.0);
}

Vector2 ActMapLayout::visible_extent(Vector2 pixels, Vector2 zoom) {
  // The floor keeps a zero zoom from dividing by zero.
  return Vector2(pixels.x / std::max(double(zoom.x), 0.001),
                 pixels.y / std::max(double(zoom.y), 0.001));
}

double ActMapLayout::framing_zoom(const std::vector<Vector2>& points, double zoom, Vector2 pixels,
                                  const Measures& m) {
  if (points.empty()) return zoom;
  Rect2 box(points.front(), Vector2());
  for (size_t i = 1; i < points.size(); ++i) box = box.expand(points[i]);
  // The largest hexagon the drawing gives a node: the current node's.
  const Vector2 content = box.grow(std::max(m.node_hex_radius, 4.0) * 1.08).size;
  if (!(pixels.x > 0) || !(pixels.y > 0)) return zoom;
  // Can only lower the zoom. Points 1000 apart at radius 56 need 1000 + 2 * 60.48 = 1120.96 units,
  // so 560 pixels give about 0.5. The content is at least 8.64 units on each axis, so neither
  // divisor is zero.
  return std::min({zoom, double(pixels.x / content.x), double(pixels.y / content.y)});
}

// --- the pan ------------------------------------------------------------------------

double ActMapLayout::pan_duration(double lerp_speed, double pan_seconds) {
  // A result of 0 makes advance_pan jump to the target at once. Otherwise, doubling the speed
  // halves the time, down to 0.001.
  if (lerp_speed <= 0 || pan_seconds <= 0) return 0.0;
  return std::max(pan_seconds * REFERENCE_LERP_SPEED / lerp_speed, 0.001);
}

bool ActMapLayout::selection_pan_running(double duration) const {
  return pan_.active && pan_.selection && duration > 0 && pan_.elapsed < duration;
}

void ActMapLayout::reset_pan() {
  pan_ = Pan();
  deferred_.clear();
}

Vector2 ActMapLayout::clamp(const Rig& rig, Vector2 position) {
  return rig.controller ? rig.controller->clamp_position_to_playable_area(position) : position;
}

// A window too small for the nodes at the present zoom (a narrow one, or a
// view zoomed in by the player) would leave some outside it however the
// camera is placed: the pan then also zooms out until they fit, though no
// further than the camera controller's least zoom, which keeps the view on
// the map.
void ActMapLayout::frame(const Rig& rig, const std::vector<Vector2>& points, bool selection,
                         const Measures& m) {
  const engine::Camera2D* cam = rig.camera;
  if (!cam) return;
  double zoom = framing_zoom(points, cam->get_zoom().x, rig.view_pixels, m);
  if (rig.controller) zoom = std::max(zoom, rig.controller->min_zoom);
  const bool zoom_out = zoom > 0 && zoom < cam->get_zoom().x;
  const Vector2 z = zoom > 0 ? Vector2(zoom, zoom) : cam->get_zoom();
  const Vector2 target =
      framing_target_for(points, framing_margin(m), visible_extent(rig.view_pixels, z));
  // A zoom of 0 tells the pan to leave the camera's zoom alone.
  set_pan(rig, target, selection, zoom_out ? zoom : 0.0);
}

void ActMapLayout::set_pan(const Rig& rig, Vector2 target, bool selection, double zoom) {
  engine::Camera2D* cam = rig.camera;
  if (!cam) return;
  pan_.target_zoom = zoom;
  pan_.start_zoom = cam->get_zoom().x;
  // The clamp reads the camera's zoom: the target is held in at the zoom
  // the pan ends with.
  const Vector2 kept_zoom = cam->get_zoom();
  if (zoom > 0) cam->set_zoom(Vector2(zoom, zoom));
  pan_.target = clamp(rig, target);
  cam->set_zoom(kept_zoom);
  // Starting from where the camera is now lets a new pan take over from a running one without a
  // jump.
  pan_.start = cam->get_position();
  pan_.elapsed = 0.0;
  pan_.selection = selection;
  pan_.active = true;
}

// Returns the deferred ids once, from the call that finishes the pan; other calls return an empty
// list.
std::vector<int64_t> ActMapLayout::advance_pan(const Rig& rig, double delta, double duration) {
  engine::Camera2D* cam = rig.camera;
  if (!cam || !pan_.active) return {};
  bool done = duration <= 0;
  if (!done) {
    pan_.elapsed += delta;
    const double p = std::clamp(pan_.elapsed / duration, 0.0, 1.0);
    // Eases in and out with no speed at either end: a quarter of the time covers about 0.10 of the
    // way, half the time 0.5.
    const double e = p * p * p * (p * (6.0 * p - 15.0) + 10.0);
    // Zoom is set before position because the clamp below reads the camera's zoom.
    if (pan_.target_zoom > 0) {
      const double z = pan_.start_zoom + (pan_.target_zoom - pan_.start_zoom) * e;
      cam->set_zoom(Vector2(z, z));
    }
    cam->set_position(clamp(rig, pan_.start + (pan_.target - pan_.start) * e));
    done = p >= 1.0;
  }
  if (!done) return {};
  // Sets the exact end values; with a duration of 0 this is the only movement made.
  if (pan_.target_zoom > 0) cam->set_zoom(Vector2(pan_.target_zoom, pan_.target_zoom));
  cam->set_position(clamp(rig, pan_.target));
  pan_.active = false;
  pan_.elapsed = 0.0;
  pan_.selection = false;
  std::vector<int64_t> waiting = std::move(deferred_);
  // A moved-from vector has no guaranteed content, so it's emptied explicitly.
  deferred_.clear();
  return waiting;
}

}  // namespace vellicor
