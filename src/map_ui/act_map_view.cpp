/*
 * Ties a generated act to the screen: the generator holds nodes and links, the layout their places
 * and the camera pan, the steps the party's progress. generate_map() refills all three together,
 * since they share node ids. A pointer event becomes a local point, then a hit node, then a choice
 * in select_node(), whose reported node sets go on to the camera. Each frame moves the pan first,
 * then the steps, then the status box. Before a map exists, queries return empty results or -1 and
 * choices are refused.
 */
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
#include "parchment_widgets/parchment_ink_panel.h"
#include "parchment_widgets/parchment_node_status_box.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// Text beyond 511 characters is cut off. The values must match the pattern's specifiers, so
// strings go in as C strings and 64-bit numbers are cast to long long.
std::string format(const char* pattern, auto... values) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

}  // namespace

ActMapView::ActMapView() : ActMapView("ActMapView") {}

ActMapView::ActMapView(std::string name) : Node2D(std::move(name)) {
  set_physics_process(false);
}

ActMapView::~ActMapView() = default;

// --- nodes on the paths ---------------------------------------------------------

void ActMapView::resolve_nodes() {
  // Looked up again on each generate_map(), so a path changed since _ready() takes effect with the
  // next map.
  camera_.reset(get_node_as<engine::Camera2D>(camera_path));
  controller_.reset(get_node_as<TouchCameraController>(touch_camera_controller_path));
  overlay_.reset(get_node_as<ParchmentHexOverlay>(terrain_overlay_path));
  status_box_.reset(get_node_as<ParchmentNodeStatusBox>(hover_status_box_path));
}

TouchCameraController* ActMapView::controller() {
  // A controller that was not there when resolve_nodes() ran is looked for again on each call
  // until it is found.
  if (!controller_) {
    controller_.reset(get_node_as<TouchCameraController>(touch_camera_controller_path));
  }
  return controller_.get();
}

// --- generation -------------------------------------------------------------------

void ActMapView::_ready() {
  configure_mark_material();
  resolve_nodes();
  if (generate_on_ready) ensure_map_generated();
}

void ActMapView::ensure_map_generated() {
  // Keeps a map that already exists; calling generate_map() directly replaces it and starts the
  // act over.
  if (!generator_) generate_map();
}

void ActMapView::generate_map() {
  const uint64_t start = engine::ticks_usec();
  resolve_nodes();
  if (randomize_map_seed_on_generate) {
    // The counter keeps the seed text different between two calls on this view even if both clock
    // readings are the same.
    ++runtime_seed_counter_;
    const std::string text =
        format("%lld:%llu:%llu:%lld", static_cast<long long>(std::floor(engine::unix_time())),
               static_cast<unsigned long long>(engine::ticks_usec()),
               static_cast<unsigned long long>(get_instance_id()),
               static_cast<long long>(runtime_seed_counter_));
    // The new seed replaces the configured one, so generation and the site placement below work
    // from the same value, and map_seed afterwards tells which map is shown.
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
  if (ParchmentHexOverlay* o = overlay_.get()) {
    const engine::Array tiles = o->get_tiles();
    // Without an overlay or tiles, site assignment is skipped and the act goes on with the nodes
    // as generated.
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

  start_ids_ = generator_->get_start_node_ids();
  // The layout takes its nodes here, after the sites are assigned and the routes shaped. A change
  // to the generator's nodes after this line would not reach hit tests or framing until
  // set_nodes() runs again.
  layout_.set_nodes(generator_->get_nodes());
  steps_.reset(start_ids_);
  // Node ids start from 1 in each act, so a framing left waiting from the previous map would name
  // unrelated nodes of this one.
  layout_.reset_pan();
  status_box_.reset(get_node_as<ParchmentNodeStatusBox>(hover_status_box_path));
  // Must follow a change of map: hover_at() ignores an id equal to the hovered one, so a stale id
  // would keep the new node's text from showing.
  clear_hover();
  queue_redraw();
  if (startup_timing_enabled) {
    engine::print_line(format("startup_timing: act_map_view.%s %.2fms", "generate_map",
                              double(engine::ticks_usec() - start) / 1000.0));
  }
}

ActMapLayout::Measures ActMapView::measures() const {
  // The braces fill the struct by position, so the order here must follow Measures. It is built on
  // each call, so changed sizes count from the next one.
  return {node_hex_radius, selectable_radius, camera_frame_inset_tiles};
}

ActMapSteps::Durations ActMapView::durations() const {
  // Filled by position as well: fade, reveal, travel. All three are doubles, so a swap would
  // compile without complaint.
  return {fade_duration, reveal_duration, travel_duration};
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

Dictionary ActMapView::get_active_travel_edge() const {
  Dictionary d;
  const ActMapSteps::Travel& travel = steps_.travel();
  if (!travel.active) return d;
  d.set(act_map_key::FROM, travel.from);
  d.set(act_map_key::TO, travel.to);
  d.set("progress", travel.progress);
  return d;
}

std::vector<Vector2> ActMapView::get_node_hex_points(int64_t node_id) const {
  const ActMapLayout::Node* n = node_info(node_id);
  return n ? ActMapLayout::hex_points(n->position, node_hex_radius) : std::vector<Vector2>();
}

std::vector<Rect2> ActMapView::get_screen_piece_rects() const {
  std::vector<Rect2> rects;
  const engine::Transform2D to_screen = get_global_transform_with_canvas();
  for (int64_t id : get_reachable_node_ids()) {
    const ActMapLayout::Node* n = node_info(id);
    if (!n) continue;
    // Hexagons are taken 4% larger than the node radius: a radius of 56 becomes 58.24, which makes
    // a box about 100.9 wide and 116.5 high before the screen transform.
    const std::vector<Vector2> hex = ActMapLayout::hex_points(n->position, node_hex_radius * 1.04);
    // The box starts as a point on the first corner; starting from an empty rectangle at the
    // origin would stretch it to include (0, 0).
    Rect2 r(to_screen.xform(hex.front()), Vector2());
    for (Vector2 p : hex) r = r.expand(to_screen.xform(p));
    rects.push_back(r);
  }
  return rects;
}

// --- choices and the frame ------------------------------------------------------------

bool ActMapView::select_node(int64_t node_id) {
  if (!input_enabled || !generator_) return false;
  const ActMapLayout::Node* node = node_info(node_id);
  // choose() makes the same test, but refusing here leaves the hover and the camera untouched, and
  // means report.accepted need not be checked below.
  if (!node || steps_.is_animating() || !steps_.is_offered(node_id)) return false;
  clear_hover();
  const ActMapSteps::Report report = steps_.choose(node_id, *generator_);
  // The framings go before the focus on purpose: focus_on_choice() drops any framing left waiting
  // and starts the selection pan, which then takes precedence.
  apply_framings(report.framings);
  focus_on_choice(node_id);
  queue_redraw();
  // Emitted last, so listeners find the steps and the camera pan already set for the new choice.
  node_selected.emit(node_id, node->type);
  return true;
}

void ActMapView::_process(double delta) {
  delta = std::max(delta, 0.0);
  if (camera_control_enabled) {
    const double duration = ActMapLayout::pan_duration(camera_lerp_speed, camera_pan_duration);
    // The pan moves before the steps advance, so a framing the steps ask for in this frame starts
    // moving in the next one.
    const std::vector<int64_t> waiting = layout_.advance_pan(rig(), delta, duration);
    // The selection pan has ended by now, so the set that waited for it can be framed.
    if (!waiting.empty()) frame_nodes(waiting);
  }
  if (!generator_) return;
  const ActMapSteps::Report report = steps_.advance(delta, *generator_, durations());
  apply_framings(report.framings);
  if (report.changed) queue_redraw();
  keep_status_box_clear();
}

// --- input and hover --------------------------------------------------------------------

void ActMapView::_unhandled_input(const engine::InputEvent& event) {
  // A hidden view takes no pointer input: a choice the player cannot see
  // would still be taken otherwise.
  if (!input_enabled || !is_visible_in_tree()) return;
  const ActMapInput::Command command = ActMapInput::read(event);
  if (command.kind == ActMapInput::Command::Kind::NONE) return;
  // Nodes are stored in this view's map units, so the screen position is converted before any hit
  // test.
  const Vector2 local = make_screen_point_local(command.screen_position);
  if (command.kind == ActMapInput::Command::Kind::HOVER) {
    hover_at(local);
    return;
  }
  // The event is marked handled only when a choice was taken; a press that misses stays available
  // to other handlers.
  if (choose_at(local)) {
    if (engine::Viewport* v = get_viewport()) v->set_input_as_handled();
  }
}

bool ActMapView::choose_at(Vector2 local_point) {
  // The first offered node hit decides, taken or not.
  const int64_t id = layout_.first_hit(get_reachable_node_ids(), local_point, measures());
  return id != -1 && select_node(id);
}

int64_t ActMapView::drawn_node_at(Vector2 local_point) const {
  // Drawn nodes win over fading ones where both are hit. The second search is needed because a
  // choice moves the nodes left behind out of visible().
  const int64_t id = layout_.first_hit(steps_.visible(), local_point, measures());
  return id != -1 ? id : layout_.first_hit(steps_.fading(), local_point, measures());
}

void ActMapView::clear_hover() {
  hovered_node_ = -1;
  if (ParchmentNodeStatusBox* box = status_box()) box->clear_status();
}

void ActMapView::hover_at(Vector2 local_point) {
  if (!generator_) {
    clear_hover();
    return;
  }
  const int64_t id = drawn_node_at(local_point);
  // Moving within one node ends here, so the text and the avoidance rectangles are not rebuilt for
  // each pointer event.
  if (id == hovered_node_) return;
  if (id == -1) {
    clear_hover();
    return;
  }
  hovered_node_ = id;
  ParchmentNodeStatusBox* box = status_box();
  const ActMapLayout::Node* n = node_info(id);
  if (!box || !n) return;
  // The rectangles are handed over before the status is shown, so the box has the current ones
  // from the start.
  box->set_avoidance_rects(collect_avoidance_rects());
  box->show_node_status(int(id), engine::Variant(n->type), n->position, status_text_for_node(id));
}

// The panels the box keeps clear of follow the camera on the screen: after
// the window changes size or the camera moves, a box left up (the pointer
// resting on its node) is placed again from where they stand now.
void ActMapView::keep_status_box_clear() {
  ParchmentNodeStatusBox* box = status_box();
  // The box is left alone unless it is showing the hovered node, since it may be hidden or
  // following another one.
  if (hovered_node_ == -1 || !box || !box->is_showing() ||
      box->get_followed_node_id() != hovered_node_) {
    return;
  }
  std::vector<Rect2> rects = collect_avoidance_rects();
  // This runs every frame, so the box is placed again only when some rectangle has really changed.
  if (rects == box->get_avoidance_rects()) return;
  box->set_avoidance_rects(rects);
  box->update_placement();
}

std::vector<Rect2> ActMapView::collect_avoidance_rects() const {
  std::vector<Rect2> rects;
  const double side = 2.0 * selectable_radius;
  for (const std::vector<int64_t>* set : {&steps_.visible(), &steps_.fading()}) {
    for (int64_t id : *set) {
      if (const ActMapLayout::Node* n = node_info(id)) {
        // Each node blocks a square around its centre: with a radius of 56, a node at (200, 100)
        // gives (144, 44) to (256, 156).
        rects.emplace_back(n->position - Vector2(selectable_radius, selectable_radius),
                           Vector2(side, side));
      }
    }
  }
  for (const std::string& path : hover_status_avoidance_paths) {
    if (path.empty()) continue;
    // A path that leads nowhere or to another kind of node gives null here and is skipped, as is a
    // hidden panel.
    const auto* panel = dynamic_cast<const ParchmentInkPanel*>(get_node_or_null(path));
    if (!panel || !panel->is_visible_in_tree()) continue;
    rects.push_back(panel->get_avoidance_bounds());
  }
  return rects;
}

std::string ActMapView::status_text_for_node(int64_t node_id) const {
  const ActMapLayout::Node* n = node_info(node_id);
  if (!n) return std::string();
  // These two stand for any type not matched below.
  const char* title = "Dust Contact";
  const char* note = "encounter";
  if (n->type == ActMapGenerator::TYPE_START) {
    title = "Trailhead";
    note = "starting route";
  } else if (n->type == ActMapGenerator::TYPE_REST) {
    title = "Dry Camp";
    note = "field rest";
  } else if (n->type == ActMapGenerator::TYPE_BOSS) {
    title = "Red Signal";
    note = "command threat";
  }
  // Layers count from 0 but are shown from 1, so layer 0 reads LAYER 1. While a choice plays out
  // no node is offered, so a text built then says SCOUTED.
  return format(
      "[font_size=28][b]%s[/b][/font_size]\n[font_size=18][color=#6b2d1c]%s[/color][/"
      "font_size]\n[font_size=15][color=#2b1f18]LAYER %lld  |  %s[/color][/font_size]",
      title, note, static_cast<long long>(n->layer + 1),
      steps_.is_offered(node_id) ? "OPEN" : "SCOUTED");
}

// --- drawing ------------------------------------------------------------------------------

ActMapDrawView ActMapView::draw_view() const {
  return ActMapDrawView{layout_, steps_, durations(), node_hex_radius,
                        ActMapDashes{node_radius, dash_length, dash_gap, dash_width}};
}

void ActMapView::_draw() {
  if (generator_) draw_pass_.draw(*this, draw_view());
}

void ActMapView::configure_mark_material() {
  if (!mark_shader) {
    set_material(nullptr);
    return;
  }
  // A material already using this shader is kept, even one this view did not create, so parameters
  // set on it survive.
  if (const auto& present = get_material(); present && present->get_shader() == mark_shader) return;
  // The view's own material is reused until the shader changes.
  if (!mark_material_ || mark_material_->get_shader() != mark_shader) {
    mark_material_ = std::make_shared<engine::ShaderMaterial>(mark_shader);
  }
  set_material(mark_material_);
}

// --- camera -------------------------------------------------------------------------------

ActMapLayout::Rig ActMapView::rig() {
  return ActMapLayout::Rig{camera(), controller(), view_pixels()};
}

std::vector<Vector2> ActMapView::camera_points(const std::vector<int64_t>& node_ids) const {
  std::vector<Vector2> points;
  for (int64_t id : node_ids) {
    // Unknown ids are dropped, so the result can be shorter than the list, or empty.
    if (const ActMapLayout::Node* n = node_info(id))
      points.push_back(to_camera_parent(n->position));
  }
  return points;
}

void ActMapView::apply_framings(const std::vector<std::vector<int64_t>>& framings) {
  for (const std::vector<int64_t>& ids : framings) frame_nodes(ids);
}

void ActMapView::focus_on_choice(int64_t node_id) {
  if (!camera()) return;
  // Framing the linked nodes shows the next choices while the party is still on its way. A node
  // with no onward links is framed by itself. The generator must exist; select_node() has checked
  // that.
  std::vector<int64_t> targets = generator_->get_connected_node_ids(node_id);
  if (targets.empty()) targets = {node_id};
  layout_.clear_deferred_framing();
  // Marked as a selection pan, so framings the steps ask for while it runs are deferred rather
  // than cutting it short.
  layout_.frame(rig(), camera_points(targets), true, measures());
}

void ActMapView::frame_offered_nodes() {
  frame_nodes(get_reachable_node_ids());
}

void ActMapView::frame_nodes(const std::vector<int64_t>& node_ids) {
  if (!camera() || !generator_ || node_ids.empty()) return;
  const double duration = ActMapLayout::pan_duration(camera_lerp_speed, camera_pan_duration);
  if (layout_.selection_pan_running(duration)) {
    // One set waits at a time: a later request replaces the earlier, so the reveal's closing
    // framing overrides its opening one.
    layout_.defer_framing(node_ids);
    return;
  }
  layout_.frame(rig(), camera_points(node_ids), false, measures());
}

Vector2 ActMapView::view_pixels() const {
  // The override counts only when both axes are positive; (800, 0) is ignored. After it come this
  // view's viewport, the camera's, get_viewport(), the project's window size and last a fixed
  // size, so the result is positive on both axes and framing never works with an empty view.
  if (camera_viewport_size_override.x > 0 && camera_viewport_size_override.y > 0) {
    return camera_viewport_size_override;
  }
  auto usable = [](Vector2 s) { return s.x > 0 && s.y > 0; };
  Vector2 size;
  if (const engine::Viewport* own = engine::find_viewport(this))
    size = own->get_visible_rect().size;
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
  return usable(size) ? size : Vector2(1152, 648);
}

Vector2 ActMapView::to_camera_parent(Vector2 local) const {
  // A camera's position is relative to its parent, so a node goes from local to global and back
  // through the parent's inverse transform. Without a camera or a Node2D parent the global point
  // is used as it is.
  const Vector2 global = get_global_transform().xform(local);
  const engine::Camera2D* cam = camera();
  const auto* parent = cam ? dynamic_cast<const engine::Node2D*>(cam->get_parent()) : nullptr;
  return parent ? parent->get_global_transform().affine_inverse().xform(global) : global;
}

double ActMapView::get_framing_zoom(const std::vector<int64_t>& node_ids) const {
  const engine::Camera2D* cam = camera();
  // Zero means there is no camera; get_framing_target() treats a zoom of 0 as not given.
  if (!cam) return 0.0;
  return ActMapLayout::framing_zoom(camera_points(node_ids), cam->get_zoom().x, view_pixels(),
                                    measures());
}

Vector2 ActMapView::get_framing_target(const std::vector<int64_t>& node_ids, double zoom) const {
  // A positive argument wins, then the camera's zoom, then 1. At zoom 2 a view of 1152 by 648
  // pixels shows 576 by 324 map units, so the target is held within a smaller window.
  const Vector2 z = zoom > 0   ? Vector2(zoom, zoom)
                    : camera() ? camera()->get_zoom()
                               : Vector2(1, 1);
  return ActMapLayout::framing_target_for(camera_points(node_ids),
                                          ActMapLayout::framing_margin(measures()),
                                          ActMapLayout::visible_extent(view_pixels(), z));
}

}  // namespace vellicor
