// ActMapView: the act in play on the map scene. It generates the act's node
// graph from its map seed, has the terrain overlay's hex tiles give every
// node its site, and turns a click or tap on an offered node into a choice,
// announced with node_selected. Hovering a drawn node shows the node status
// box. Its parts do the rest:
//   ActMapLayout     where the nodes stand, their hit hexagons, the camera's
//                    framing and pans (zooming out where the nodes in play
//                    would not fit the window, down to the camera
//                    controller's least zoom);
//   ActMapSteps      the progress (start node, route, the nodes offered
//                    next) and the fade, travel and reveal of a choice;
//   ActMapInput      what a pointer event asks of the map;
//   ActMapDrawPass   the drawing of what the player has seen.
// The view hands each part what it uses and acts on what they report.
//
// Units: map units in the view's own coordinates, x right, y down; node
// positions are the overlay's tile centres, so the scene gives the view and
// the overlay one coordinate space. Times are seconds. Node sets are ordered
// lists of node ids: their order decides hit-testing (the first hit wins).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/canvas/screen_pieces.h"
#include "engine/core/variant.h"
#include "map/act_map_generator.h"
#include "map_ui/act_map_draw_pass.h"
#include "map_ui/act_map_input.h"
#include "map_ui/act_map_layout.h"
#include "map_ui/act_map_steps.h"

namespace vellicor::engine {
class Camera2D;
class Shader;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

class ParchmentHexOverlay;
class ParchmentNodeStatusBox;
class TouchCameraController;

class ActMapView : public engine::Node2D, public engine::ScreenPieces {
 public:
  // The reference speed at which a pan takes camera_pan_duration.
  static constexpr double DEFAULT_CAMERA_LERP_SPEED = ActMapLayout::REFERENCE_LERP_SPEED;

  ActMapView();
  explicit ActMapView(std::string name);
  ~ActMapView() override;
  std::string get_class_name() const override { return "ActMapView"; }

  // Every accepted choice, the start node's included: the node's id and type.
  engine::Signal<int64_t, std::string> node_selected;

  // --- settings (exported) ---------------------------------------------------
  int64_t map_seed = 20260617;
  bool randomize_map_seed_on_generate = false;
  bool generate_on_ready = true;
  int64_t choice_count = 3;
  int64_t layer_count = 7;
  int64_t min_middle_nodes = 2;
  int64_t max_middle_nodes = 4;
  double layer_spacing = 260.0;
  double node_spacing = 320.0;
  double choice_arc_height = 58.0;
  bool readable_routes_enabled = true;
  int64_t readable_route_max_outgoing = 2;
  int64_t readable_route_max_incoming = 2;
  double readable_route_branch_chance = 0.22;
  double node_hex_radius = 56.0;
  double selectable_radius = 56.0;
  double fade_duration = 0.35;
  double reveal_duration = 0.32;
  double travel_duration = 0.62;
  bool input_enabled = true;
  bool camera_control_enabled = true;
  // Node paths, relative to the view; a node of another kind counts as missing.
  std::string camera_path;
  std::string touch_camera_controller_path;
  std::string terrain_overlay_path;
  double camera_lerp_speed = DEFAULT_CAMERA_LERP_SPEED;
  double camera_pan_duration = 0.62;
  double camera_frame_inset_tiles = 2.0;
  engine::Vector2 camera_viewport_size_override;
  bool startup_timing_enabled = false;
  // Drawing and hover.
  double node_radius = 22.0;
  double dash_length = 28.0;  // no travel line at 0 or less
  double dash_gap = 20.0;
  double dash_width = 7.0;
  std::shared_ptr<engine::Shader> mark_shader;
  std::string hover_status_box_path;
  std::vector<std::string> hover_status_avoidance_paths;

  // --- operations ------------------------------------------------------------
  void generate_map();
  void ensure_map_generated();
  // False, with nothing changed, unless input is on, an act exists, no
  // animation runs and the node is offered.
  bool select_node(int64_t node_id);
  // Frames the offered nodes again, as a reveal does (the window changed
  // size); nothing while none is offered.
  void frame_offered_nodes();

  // --- queries (copies; empty or -1 before the first generation) --------------
  bool has_map() const { return generator_ != nullptr; }
  engine::Array get_nodes() const;
  engine::Array get_edges() const;
  int64_t get_start_node_id() const;
  std::vector<int64_t> get_start_node_ids() const;
  int64_t get_current_node_id() const { return steps_.current(); }
  int64_t get_selected_start_node_id() const { return steps_.selected_start(); }
  int64_t get_hovered_node_id() const { return hovered_node_; }
  std::vector<int64_t> get_visible_node_ids() const { return steps_.visible(); }
  std::vector<int64_t> get_fading_node_ids() const { return steps_.fading(); }
  // Empty while a fade, reveal or travel runs.
  std::vector<int64_t> get_reachable_node_ids() const { return steps_.reachable(); }
  std::vector<int64_t> get_selected_route_node_ids() const { return steps_.route(); }
  std::vector<ActMapEdge> get_traveled_edges() const { return steps_.traveled(); }
  // {from, to, progress}; empty when no travel runs.
  engine::Dictionary get_active_travel_edge() const;
  double get_travel_progress() const {
    return steps_.travel().active ? steps_.travel().progress : 0.0;
  }
  int64_t get_revealed_layer() const { return steps_.revealed_layer(); }
  engine::Vector2 get_camera_target_position() const { return layout_.pan().target; }
  // The six corners at node_hex_radius; empty for an unknown node.
  std::vector<engine::Vector2> get_node_hex_points(int64_t node_id) const;
  // Where the view would aim the camera to frame these nodes (camera parent's
  // coordinates), at `zoom` (0: the camera's present zoom).
  engine::Vector2 get_framing_target(const std::vector<int64_t>& node_ids, double zoom = 0.0) const;
  // The camera zoom at which these nodes' hexagons all fit the view: the
  // present zoom, or lower where they do not fit at it. 0 without a camera.
  double get_framing_zoom(const std::vector<int64_t>& node_ids) const;
  bool is_animating() const { return steps_.is_animating(); }
  bool is_camera_panning() const { return layout_.pan().active; }
  std::vector<int64_t> get_deferred_framing() const { return layout_.deferred_framing(); }
  int64_t get_runtime_seed_count() const { return runtime_seed_counter_; }

  // The offered nodes' hexagons as drawn, in viewport pixels: what a
  // player presses.
  std::vector<engine::Rect2> get_screen_piece_rects() const override;

  // The status text of a node, in the status box's markup.
  std::string status_text_for_node(int64_t node_id) const;
  // The rectangles the status box keeps clear of, in map coordinates.
  std::vector<engine::Rect2> collect_avoidance_rects() const;
  // The first drawn node whose hit area holds a point in the view's
  // coordinates (visible first, then fading); -1 for none.
  int64_t drawn_node_at(engine::Vector2 local_point) const;
  // Hover at a point in the view's coordinates, as mouse motion does.
  void hover_at(engine::Vector2 local_point);
  // Choose at a point in the view's coordinates; true when a choice was taken.
  bool choose_at(engine::Vector2 local_point);

  void _ready() override;
  void _process(double delta) override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

 private:
  void resolve_nodes();
  engine::Camera2D* camera() const { return camera_.get(); }
  TouchCameraController* controller();
  ParchmentNodeStatusBox* status_box() const { return status_box_.get(); }
  const ActMapLayout::Node* node_info(int64_t id) const { return layout_.node(id); }
  void clear_hover();
  void keep_status_box_clear();
  ActMapLayout::Measures measures() const;
  ActMapSteps::Durations durations() const;
  ActMapDrawView draw_view() const;

  // Camera.
  ActMapLayout::Rig rig();
  std::vector<engine::Vector2> camera_points(const std::vector<int64_t>& node_ids) const;
  void apply_framings(const std::vector<std::vector<int64_t>>& framings);
  void focus_on_choice(int64_t node_id);
  void frame_nodes(const std::vector<int64_t>& node_ids);
  engine::Vector2 view_pixels() const;
  engine::Vector2 to_camera_parent(engine::Vector2 local) const;
  void configure_mark_material();

  std::unique_ptr<ActMapGenerator> generator_;
  std::vector<int64_t> start_ids_;
  ActMapLayout layout_;
  ActMapSteps steps_;
  ActMapDrawPass draw_pass_;
  int64_t runtime_seed_counter_ = 0;
  int64_t hovered_node_ = -1;

  engine::NodeRef<engine::Camera2D> camera_;
  engine::NodeRef<TouchCameraController> controller_;
  engine::NodeRef<ParchmentHexOverlay> overlay_;
  engine::NodeRef<ParchmentNodeStatusBox> status_box_;
  std::shared_ptr<engine::ShaderMaterial> mark_material_;
};

}  // namespace vellicor
