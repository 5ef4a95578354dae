#include "map_ui/act_map_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/canvas/camera_2d.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/text.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/render/shader_material.h"
#include "engine/scene/viewport.h"
#include "map/map_site_placement.h"
#include "map_ui/parchment_hex_overlay.h"
#include "map_ui/touch_camera_controller.h"
#include "parchment_widgets/parchment_node_status_box.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

std::string format(const char* pattern, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

bool contains(const std::vector<int64_t>& ids, int64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

ActMapView::ActMapView() : ActMapView("ActMapView") {}

ActMapView::ActMapView(std::string name) : Node2D(std::move(name)) {
  set_physics_process(false);
}

ActMapView::~ActMapView() = default;

// --- nodes on the paths ---------------------------------------------------------

void ActMapView::resolve_nodes() {
  camera_.reset(get_node_as<engine::Camera2D>(camera_path));
  controller_.reset(get_node_as<TouchCameraController>(touch_camera_controller_path));
  overlay_.reset(get_node_as<ParchmentHexOverlay>(terrain_overlay_path));
  status_box_.reset(get_node_as<ParchmentNodeStatusBox>(hover_status_box_path));
}

engine::Camera2D* ActMapView::camera() const {
  return camera_.get();
}

TouchCameraController* ActMapView::controller() {
  if (!controller_) {
    controller_.reset(get_node_as<TouchCameraController>(touch_camera_controller_path));
  }
  return controller_.get();
}

ParchmentHexOverlay* ActMapView::overlay() const {
  return overlay_.get();
}

ParchmentNodeStatusBox* ActMapView::status_box() const {
  return status_box_.get();
}

// --- generation -------------------------------------------------------------------

void ActMapView::_ready() {
  configure_mark_material();
  resolve_nodes();
  if (generate_on_ready) ensure_map_generated();
}

void ActMapView::ensure_map_generated() {
  if (!generator_) generate_map();
}

void ActMapView::generate_map() {
  const uint64_t start = engine::ticks_usec();
  resolve_nodes();
  if (randomize_map_seed_on_generate) {
    ++runtime_seed_counter_;
    const std::string text =
        format("%lld:%llu:%llu:%lld", static_cast<long long>(std::floor(engine::unix_time())),
               static_cast<unsigned long long>(engine::ticks_usec()),
               static_cast<unsigned long long>(get_instance_id()),
               static_cast<long long>(runtime_seed_counter_));
    map_seed = int64_t(engine::string_hash(text));
  }

  ActMapGeneratorSettings s;
  s.random_seed = map_seed;
  s.choice_count = choice_count;
  s.layer_count = layer_count;
  s.min_middle_nodes = min_middle_nodes;
  s.max_middle_nodes = max_middle_nodes;
  s.layer_spacing = layer_spacing;
  s.node_spacing = node_spacing;
  s.choice_arc_height = choice_arc_height;
  s.readable_route_max_outgoing = readable_route_max_outgoing;
  s.readable_route_max_incoming = readable_route_max_incoming;
  s.readable_route_branch_chance = readable_route_branch_chance;
  generator_ = std::make_unique<ActMapGenerator>(s);
  generator_->generate();

  const uint64_t placement_start = engine::ticks_usec();
  overlay_.reset(get_node_as<ParchmentHexOverlay>(terrain_overlay_path));
  if (ParchmentHexOverlay* o = overlay()) {
    const engine::Array tiles = o->get_tiles();
    if (!tiles.empty()) {
      const engine::Array placed = MapSitePlacement().assign_sites(generator_->get_nodes(), tiles,
                                                                   o->get_regions(), map_seed);
      generator_->apply_node_site_assignments(placed);
      if (startup_timing_enabled) {
        engine::print_line(format("startup_timing: act_map_view.%s %.2fms",
                                  "terrain_site_placement",
                                  double(engine::ticks_usec() - placement_start) / 1000.0));
      }
    }
  }
  if (readable_routes_enabled) generator_->shape_routes_for_readability();

  rebuild_node_cache();
  reset_progress();
  status_box_.reset(get_node_as<ParchmentNodeStatusBox>(hover_status_box_path));
  clear_hover();
  queue_redraw();
  if (startup_timing_enabled) {
    engine::print_line(format("startup_timing: act_map_view.%s %.2fms", "generate_map",
                              double(engine::ticks_usec() - start) / 1000.0));
  }
}

void ActMapView::rebuild_node_cache() {
  nodes_.clear();
  start_ids_ = generator_->get_start_node_ids();
  for (const engine::Variant& v : generator_->get_nodes()) {
    const Dictionary d = v.as_dict();
    NodeInfo n;
    n.id = d.get_int(act_map_key::ID, -1);
    n.layer = d.get_int(act_map_key::LAYER, 0);
    n.type = d.get_string(act_map_key::TYPE, "");
    n.site_type = d.get_string(map_site_key::SITE_TYPE, "");
    n.position = d.get_vector2(act_map_key::POSITION);
    nodes_.push_back(std::move(n));
  }
}

void ActMapView::reset_progress() {
  current_node_ = -1;
  selected_start_node_ = -1;
  route_.clear();
  visible_ = start_ids_;
  offered_ = start_ids_;
  fading_.clear();
  revealing_.clear();
  traveled_.clear();
  travel_ = Travel();
  fade_elapsed_ = reveal_elapsed_ = travel_elapsed_ = 0.0;
  pending_reveal_source_ = -1;
  pending_travel_target_ = -1;
  revealed_layer_ = 0;
  pan_ = Pan();
  deferred_framing_.clear();
}

const ActMapView::NodeInfo* ActMapView::node_info(int64_t id) const {
  // Ids run from 1 in the generator's order; look there first.
  if (id >= 1 && id <= int64_t(nodes_.size()) && nodes_[size_t(id - 1)].id == id) {
    return &nodes_[size_t(id - 1)];
  }
  for (const NodeInfo& n : nodes_) {
    if (n.id == id) return &n;
  }
  return nullptr;
}

// --- queries -----------------------------------------------------------------------

engine::Array ActMapView::get_nodes() const {
  return generator_ ? generator_->get_nodes() : engine::Array();
}

engine::Array ActMapView::get_edges() const {
  return generator_ ? generator_->get_edges() : engine::Array();
}

int64_t ActMapView::get_start_node_id() const {
  return generator_ ? generator_->get_start_node_id() : -1;
}

std::vector<int64_t> ActMapView::get_start_node_ids() const {
  return start_ids_;
}

bool ActMapView::is_animating() const {
  return !fading_.empty() || !revealing_.empty() || travel_.active;
}

std::vector<int64_t> ActMapView::get_reachable_node_ids() const {
  return is_animating() ? std::vector<int64_t>() : offered_;
}

Dictionary ActMapView::get_active_travel_edge() const {
  Dictionary d;
  if (!travel_.active) return d;
  d.set(act_map_key::FROM, travel_.from);
  d.set(act_map_key::TO, travel_.to);
  d.set("progress", travel_.progress);
  return d;
}

std::vector<Vector2> ActMapView::hex_points(Vector2 center, double radius) {
  const double r = std::max(radius, 4.0);
  std::vector<Vector2> points;
  points.reserve(6);
  for (int i = 0; i < 6; ++i) {
    const double angle = (30.0 + 60.0 * i) * M_PI / 180.0;
    points.emplace_back(center.x + r * std::cos(angle), center.y + r * std::sin(angle));
  }
  return points;
}

bool ActMapView::hex_contains(const std::vector<Vector2>& hex, Vector2 point) {
  if (hex.size() < 3) return false;
  // Convex: the point lies on one side of every edge (edges included).
  bool positive = false;
  bool negative = false;
  for (size_t i = 0; i < hex.size(); ++i) {
    const Vector2 a = hex[i];
    const Vector2 b = hex[(i + 1) % hex.size()];
    const double c = (b - a).cross(point - a);
    if (c > 1e-9) positive = true;
    if (c < -1e-9) negative = true;
  }
  return !(positive && negative);
}

std::vector<Vector2> ActMapView::get_node_hex_points(int64_t node_id) const {
  const NodeInfo* n = node_info(node_id);
  return n ? hex_points(n->position, node_hex_radius) : std::vector<Vector2>();
}

bool ActMapView::hit(const NodeInfo& node, Vector2 point) const {
  if (node.position.distance_to(point) > selectable_radius) return false;
  return hex_contains(hex_points(node.position, node_hex_radius), point);
}

bool ActMapView::is_offered(int64_t id) const {
  return contains(offered_, id);
}

// --- choices --------------------------------------------------------------------------

bool ActMapView::select_node(int64_t node_id) {
  if (!input_enabled || !generator_ || is_animating() || !is_offered(node_id)) return false;
  const NodeInfo* node = node_info(node_id);
  if (!node) return false;
  clear_hover();
  if (current_node_ == -1) {
    current_node_ = node_id;
    selected_start_node_ = node_id;
    route_ = {node_id};
    fading_.clear();
    for (int64_t id : visible_) {
      if (id != node_id) fading_.push_back(id);
    }
    visible_ = {node_id};
    offered_.clear();
    fade_elapsed_ = 0.0;
    if (fading_.empty()) {
      begin_reveal_from(node_id);
    } else {
      pending_reveal_source_ = node_id;
    }
  } else {
    pending_travel_target_ = node_id;
    fading_.clear();
    for (int64_t id : offered_) {
      if (id != node_id) fading_.push_back(id);
    }
    visible_ = route_;
    visible_.push_back(node_id);
    offered_.clear();
    revealing_.clear();
    reveal_elapsed_ = fade_elapsed_ = travel_elapsed_ = 0.0;
    travel_ = Travel{true, current_node_, node_id, 0.0};
  }
  focus_on_choice(node_id);
  queue_redraw();
  node_selected.emit(node_id, node->type);
  return true;
}

void ActMapView::begin_reveal_from(int64_t node_id) {
  revealing_ = generator_->get_connected_node_ids(node_id);
  reveal_elapsed_ = 0.0;
  for (int64_t id : revealing_) {
    if (!contains(visible_, id)) visible_.push_back(id);
  }
  if (!revealing_.empty()) frame_nodes(revealing_);
}

void ActMapView::_process(double delta) {
  delta = std::max(delta, 0.0);
  if (camera_control_enabled) advance_pan(delta);
  if (!generator_) return;
  bool changed = false;
  if (!fading_.empty()) {
    changed = true;
    fade_elapsed_ += delta;
    if (fade_elapsed_ >= fade_duration) {
      fading_.clear();
      fade_elapsed_ = 0.0;
      if (pending_reveal_source_ != -1 && !travel_.active) {
        const int64_t source = pending_reveal_source_;
        pending_reveal_source_ = -1;
        begin_reveal_from(source);
      }
    }
  }
  if (travel_.active) {
    changed = true;
    travel_elapsed_ += delta;
    travel_.progress = std::clamp(travel_elapsed_ / std::max(travel_duration, 0.001), 0.0, 1.0);
    if (travel_.progress >= 1.0) {
      traveled_.push_back(ActMapEdge{travel_.from, travel_.to});
      current_node_ = travel_.to;
      route_.push_back(travel_.to);
      travel_ = Travel();
      pending_travel_target_ = -1;
      travel_elapsed_ = 0.0;
      if (fading_.empty()) {
        begin_reveal_from(current_node_);
      } else {
        pending_reveal_source_ = current_node_;
      }
    }
  }
  if (!revealing_.empty()) {
    changed = true;
    reveal_elapsed_ += delta;
    if (reveal_elapsed_ >= reveal_duration) {
      offered_ = revealing_;
      const NodeInfo* first = node_info(offered_.front());
      revealed_layer_ = first ? first->layer : revealed_layer_;
      frame_nodes(offered_);
      revealing_.clear();
      reveal_elapsed_ = 0.0;
    }
  }
  if (changed) queue_redraw();
}

// --- input ------------------------------------------------------------------------------

void ActMapView::_unhandled_input(const engine::InputEvent& event) {
  // A hidden view takes no pointer input: a choice the player cannot see
  // would still be taken otherwise.
  if (!input_enabled || !is_visible_in_tree()) return;
  const std::optional<engine::PointerEvent> p = engine::read_pointer(event);
  if (!p) return;
  // A left press or a tap chooses; mouse motion hovers.
  const bool press = p->is_primary_press();
  if (!press && !(p->phase == engine::PointerEvent::Phase::MOVE && !p->touch)) return;
  const Vector2 screen = p->position;
  const Vector2 local = make_screen_point_local(screen);
  if (!press) {
    hover_at(local);
    return;
  }
  if (choose_at(local)) {
    if (engine::Viewport* v = get_viewport()) v->set_input_as_handled();
  }
}

bool ActMapView::choose_at(Vector2 local_point) {
  for (int64_t id : get_reachable_node_ids()) {
    const NodeInfo* n = node_info(id);
    if (n && hit(*n, local_point)) return select_node(id);
  }
  return false;
}

int64_t ActMapView::drawn_node_at(Vector2 local_point) const {
  for (const std::vector<int64_t>* set : {&visible_, &fading_}) {
    for (int64_t id : *set) {
      const NodeInfo* n = node_info(id);
      if (n && hit(*n, local_point)) return id;
    }
  }
  return -1;
}

// --- camera -------------------------------------------------------------------------------

double ActMapView::pan_duration() const {
  if (camera_lerp_speed <= 0 || camera_pan_duration <= 0) return 0.0;
  return std::max(camera_pan_duration * DEFAULT_CAMERA_LERP_SPEED / camera_lerp_speed, 0.001);
}

bool ActMapView::selection_pan_running() const {
  const double d = pan_duration();
  return pan_.active && pan_.selection && d > 0 && pan_.elapsed < d;
}

void ActMapView::focus_on_choice(int64_t node_id) {
  if (!camera()) return;
  std::vector<int64_t> targets = generator_->get_connected_node_ids(node_id);
  if (targets.empty()) targets = {node_id};
  deferred_framing_.clear();
  frame_with_pan(targets, true);
}

void ActMapView::frame_offered_nodes() {
  frame_nodes(get_reachable_node_ids());
}

void ActMapView::frame_nodes(const std::vector<int64_t>& node_ids) {
  if (!camera() || !generator_ || node_ids.empty()) return;
  if (selection_pan_running()) {
    deferred_framing_ = node_ids;
    return;
  }
  frame_with_pan(node_ids, false);
}

// A window too small for the nodes at the present zoom (a narrow one, or a
// view zoomed in by the player) would leave some outside it however the
// camera is placed: the pan then also zooms out until they fit, though no
// further than the camera controller's least zoom, which keeps the view on
// the map.
void ActMapView::frame_with_pan(const std::vector<int64_t>& node_ids, bool selection) {
  const engine::Camera2D* cam = camera();
  if (!cam) return;
  double zoom = get_framing_zoom(node_ids);
  if (const TouchCameraController* c = controller_.get()) zoom = std::max(zoom, c->min_zoom);
  const bool zoom_out = zoom > 0 && zoom < cam->get_zoom().x;
  set_pan(get_framing_target(node_ids, zoom), selection, zoom_out ? zoom : 0.0);
}

void ActMapView::set_pan(Vector2 target, bool selection, double zoom) {
  engine::Camera2D* cam = camera();
  if (!cam) return;
  pan_.target_zoom = zoom;
  pan_.start_zoom = cam->get_zoom().x;
  // The clamp reads the camera's zoom: the target is held in at the zoom
  // the pan ends with.
  const Vector2 kept_zoom = cam->get_zoom();
  if (zoom > 0) cam->set_zoom(Vector2(zoom, zoom));
  pan_.target = clamp_camera_position(target);
  cam->set_zoom(kept_zoom);
  pan_.start = cam->get_position();
  pan_.elapsed = 0.0;
  pan_.selection = selection;
  pan_.active = true;
}

void ActMapView::advance_pan(double delta) {
  engine::Camera2D* cam = camera();
  if (!cam || !pan_.active) return;
  const double duration = pan_duration();
  bool done = duration <= 0;
  if (!done) {
    pan_.elapsed += delta;
    const double p = std::clamp(pan_.elapsed / duration, 0.0, 1.0);
    const double e = p * p * p * (p * (6.0 * p - 15.0) + 10.0);
    if (pan_.target_zoom > 0) {
      const double z = pan_.start_zoom + (pan_.target_zoom - pan_.start_zoom) * e;
      cam->set_zoom(Vector2(z, z));
    }
    cam->set_position(clamp_camera_position(pan_.start + (pan_.target - pan_.start) * e));
    done = p >= 1.0;
  }
  if (!done) return;
  if (pan_.target_zoom > 0) cam->set_zoom(Vector2(pan_.target_zoom, pan_.target_zoom));
  cam->set_position(clamp_camera_position(pan_.target));
  pan_.active = false;
  pan_.elapsed = 0.0;
  pan_.selection = false;
  if (!deferred_framing_.empty()) {
    const std::vector<int64_t> waiting = std::move(deferred_framing_);
    deferred_framing_.clear();
    frame_nodes(waiting);
  }
}

Vector2 ActMapView::clamp_camera_position(Vector2 position) {
  TouchCameraController* c = controller();
  return c ? c->clamp_position_to_playable_area(position) : position;
}

Vector2 ActMapView::view_pixels() const {
  Vector2 size;
  if (camera_viewport_size_override.x > 0 && camera_viewport_size_override.y > 0) {
    size = camera_viewport_size_override;
  } else {
    auto usable = [](Vector2 s) { return s.x > 0 && s.y > 0; };
    const engine::Viewport* own = engine::find_viewport(this);
    if (own) size = own->get_visible_rect().size;
    if (!usable(size) && camera()) {
      if (const engine::Viewport* v = engine::find_viewport(camera()))
        size = v->get_visible_rect().size;
    }
    if (!usable(size)) {
      if (const engine::Viewport* root = get_viewport()) size = root->get_visible_rect().size;
    }
    if (!usable(size)) {
      const engine::Vector2i w = engine::project_settings().window_size;
      size = Vector2(w.x, w.y);
    }
    if (!usable(size)) size = Vector2(1152, 648);
  }
  return size;
}

Vector2 ActMapView::visible_extent(double zoom) const {
  const Vector2 size = view_pixels();
  const Vector2 z = zoom > 0   ? Vector2(zoom, zoom)
                    : camera() ? camera()->get_zoom()
                               : Vector2(1, 1);
  return Vector2(size.x / std::max(double(z.x), 0.001), size.y / std::max(double(z.y), 0.001));
}

Vector2 ActMapView::to_camera_parent(Vector2 local) const {
  const Vector2 global = get_global_transform().xform(local);
  const engine::Camera2D* cam = camera();
  const auto* parent = cam ? dynamic_cast<const engine::Node2D*>(cam->get_parent()) : nullptr;
  return parent ? parent->get_global_transform().affine_inverse().xform(global) : global;
}

double ActMapView::get_framing_zoom(const std::vector<int64_t>& node_ids) const {
  const engine::Camera2D* cam = camera();
  if (!cam) return 0.0;
  const double zoom = cam->get_zoom().x;
  bool any = false;
  Rect2 box;
  for (int64_t id : node_ids) {
    const NodeInfo* n = node_info(id);
    if (!n) continue;
    const Vector2 p = to_camera_parent(n->position);
    box = any ? box.expand(p) : Rect2(p, Vector2());
    any = true;
  }
  // The largest hexagon the drawing gives a node: the current node's.
  const Vector2 content = box.grow(std::max(node_hex_radius, 4.0) * 1.08).size;
  const Vector2 pixels = view_pixels();
  if (!any || !(pixels.x > 0) || !(pixels.y > 0)) return zoom;
  return std::min({zoom, double(pixels.x / content.x), double(pixels.y / content.y)});
}

Vector2 ActMapView::get_framing_target(const std::vector<int64_t>& node_ids, double zoom) const {
  std::vector<Vector2> points;
  for (int64_t id : node_ids) {
    if (const NodeInfo* n = node_info(id)) points.push_back(to_camera_parent(n->position));
  }
  const double margin = std::max(node_hex_radius, selectable_radius) +
                        std::max(camera_frame_inset_tiles, 0.0) * std::max(node_hex_radius, 1.0);
  return framing_target_for(points, margin, visible_extent(zoom));
}

Vector2 ActMapView::framing_target_for(const std::vector<Vector2>& points, double margin,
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
  if (!(extent.x > 0) || !(extent.y > 0)) return Vector2(base[0], base[1]);
  const double half[2] = {extent.x / 2.0, extent.y / 2.0};
  double target[2];
  for (int axis = 0; axis < 2; ++axis) {
    const double content_lo = lo[axis] - margin;
    const double content_hi = hi[axis] + margin;
    const double lower = content_hi - half[axis];
    const double upper = content_lo + half[axis];
    target[axis] =
        lower > upper ? (content_lo + content_hi) / 2.0 : std::clamp(base[axis], lower, upper);
  }
  return Vector2(target[0], target[1]);
}

}  // namespace vellicor
