// ActMapView: the act in play on the map scene. It generates the act's node
// graph from its map seed, has the terrain overlay's hex tiles give every
// node its site, keeps the party's progress (start node, route, the nodes
// offered next), turns a click or tap on an offered node into a choice that
// plays a fade, a travel and a reveal, and pans the map camera so the nodes
// in play stay in view (zooming out where they would not fit the window at
// the present zoom, down to the camera controller's least zoom). It draws only what the player has
// seen: visible and fading nodes as inked hexagons with site glyphs, and the dashed travel lines of
// the route. Hovering a drawn node shows the node status box.
//
// Units: map units in the view's own coordinates, x right, y down; node
// positions are the overlay's tile centres, so the scene gives the view and
// the overlay one coordinate space. Times are seconds. Node sets are ordered
// lists of node ids: their order decides hit-testing (the first hit wins).
//
// Index of act_map_view.cpp: generation, choices, the per-frame update,
// input, camera. act_map_view_drawing.cpp: the draw callback, hover, the
// avoidance rectangles, the status text and the mark material.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/canvas/screen_pieces.h"
#include "engine/core/variant.h"
#include "map/act_map_generator.h"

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
  static constexpr double DEFAULT_CAMERA_LERP_SPEED = 3.5;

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
  int64_t get_current_node_id() const { return current_node_; }
  int64_t get_selected_start_node_id() const { return selected_start_node_; }
  int64_t get_hovered_node_id() const { return hovered_node_; }
  std::vector<int64_t> get_visible_node_ids() const { return visible_; }
  std::vector<int64_t> get_fading_node_ids() const { return fading_; }
  // Empty while a fade, reveal or travel runs.
  std::vector<int64_t> get_reachable_node_ids() const;
  std::vector<int64_t> get_selected_route_node_ids() const { return route_; }
  std::vector<ActMapEdge> get_traveled_edges() const { return traveled_; }
  // {from, to, progress}; empty when no travel runs.
  engine::Dictionary get_active_travel_edge() const;
  double get_travel_progress() const { return travel_.active ? travel_.progress : 0.0; }
  int64_t get_revealed_layer() const { return revealed_layer_; }
  engine::Vector2 get_camera_target_position() const { return pan_.target; }
  // The six corners at node_hex_radius; empty for an unknown node.
  std::vector<engine::Vector2> get_node_hex_points(int64_t node_id) const;
  // Where the view would aim the camera to frame these nodes (camera parent's
  // coordinates), at `zoom` (0: the camera's present zoom).
  engine::Vector2 get_framing_target(const std::vector<int64_t>& node_ids, double zoom = 0.0) const;
  // The camera zoom at which these nodes' hexagons all fit the view: the
  // present zoom, or lower where they do not fit at it. 0 without a camera.
  double get_framing_zoom(const std::vector<int64_t>& node_ids) const;
  bool is_animating() const;
  bool is_camera_panning() const { return pan_.active; }
  std::vector<int64_t> get_deferred_framing() const { return deferred_framing_; }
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

  // The hexagon of radius max(radius, 4) about a centre, corners at 30°, 90° ... 330°.
  static std::vector<engine::Vector2> hex_points(engine::Vector2 center, double radius);
  static bool hex_contains(const std::vector<engine::Vector2>& hex, engine::Vector2 point);
  // The camera target that frames these points, each grown by `margin`, in
  // a view of `extent` map units: the points' mean held so the content box
  // stays in view, or the box's centre on an axis where it is wider than
  // the view. With no positive extent, the mean.
  static engine::Vector2 framing_target_for(const std::vector<engine::Vector2>& points,
                                            double margin, engine::Vector2 extent);

  void _ready() override;
  void _process(double delta) override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

 protected:
  void draw_site_glyph(const std::string& site, engine::Vector2 center, double alpha);
  void draw_travel_line(engine::Vector2 from, engine::Vector2 to, double progress);

 private:
  struct NodeInfo {
    int64_t id = -1;
    int64_t layer = 0;
    std::string type;
    std::string site_type;
    engine::Vector2 position;
  };
  struct Travel {
    bool active = false;
    int64_t from = -1;
    int64_t to = -1;
    double progress = 0.0;
  };
  struct Pan {
    bool active = false;
    bool selection = false;
    engine::Vector2 target;
    engine::Vector2 start;
    double target_zoom = 0.0;  // 0: the pan leaves the zoom alone
    double start_zoom = 0.0;
    double elapsed = 0.0;
  };

  void resolve_nodes();
  engine::Camera2D* camera() const;
  TouchCameraController* controller();
  ParchmentHexOverlay* overlay() const;
  ParchmentNodeStatusBox* status_box() const;
  void reset_progress();
  void rebuild_node_cache();
  const NodeInfo* node_info(int64_t id) const;
  bool is_offered(int64_t id) const;
  bool hit(const NodeInfo& node, engine::Vector2 point) const;
  void begin_reveal_from(int64_t node_id);
  void clear_hover();

  // Camera.
  double pan_duration() const;
  bool selection_pan_running() const;
  void focus_on_choice(int64_t node_id);
  void frame_nodes(const std::vector<int64_t>& node_ids);
  void frame_with_pan(const std::vector<int64_t>& node_ids, bool selection);
  void set_pan(engine::Vector2 target, bool selection, double zoom = 0.0);
  void advance_pan(double delta);
  engine::Vector2 clamp_camera_position(engine::Vector2 position);
  engine::Vector2 view_pixels() const;
  engine::Vector2 visible_extent(double zoom = 0.0) const;
  engine::Vector2 to_camera_parent(engine::Vector2 local) const;

  // Drawing.
  double node_alpha(int64_t id) const;
  void draw_node(const NodeInfo& node, double alpha);
  void configure_mark_material();

  std::unique_ptr<ActMapGenerator> generator_;
  std::vector<NodeInfo> nodes_;  // in the generator's id order
  std::vector<int64_t> start_ids_;

  int64_t current_node_ = -1;
  int64_t selected_start_node_ = -1;
  std::vector<int64_t> route_;
  std::vector<int64_t> visible_;
  std::vector<int64_t> offered_;
  std::vector<int64_t> fading_;
  std::vector<int64_t> revealing_;
  std::vector<ActMapEdge> traveled_;
  Travel travel_;
  double fade_elapsed_ = 0.0;
  double reveal_elapsed_ = 0.0;
  double travel_elapsed_ = 0.0;
  int64_t pending_reveal_source_ = -1;
  int64_t pending_travel_target_ = -1;
  int64_t revealed_layer_ = 0;
  Pan pan_;
  std::vector<int64_t> deferred_framing_;
  int64_t runtime_seed_counter_ = 0;
  int64_t hovered_node_ = -1;

  engine::NodeRef<engine::Camera2D> camera_;
  engine::NodeRef<TouchCameraController> controller_;
  engine::NodeRef<ParchmentHexOverlay> overlay_;
  engine::NodeRef<ParchmentNodeStatusBox> status_box_;
  std::shared_ptr<engine::ShaderMaterial> mark_material_;
};

}  // namespace vellicor
