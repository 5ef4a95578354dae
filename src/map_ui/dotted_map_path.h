// DottedMapPath: a route drawn on the parchment map as a line of rounded ink
// dashes, animated in one of two modes.
//
// Finite mode: a fixed polyline revealed from its first point to its last
// over `reveal_duration` (eased out, so the ink runs fast and then slows),
// once or in a loop. Endless mode: a lead point travels at `lead_speed`; the
// route grows ahead of it (by a winding procedural rule or from a
// MapPathPlanner) and is dropped behind it; only the last `trail_length`
// behind the lead is drawn.
//
// Route distances are measured from the route's first point as it was
// before any point was dropped, so trimming the front never moves a dash or
// the lead: the current first point stands at get_path_start_distance().
// Units are the node's own; times in seconds.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "map_ui/map_path_planner.h"

namespace vellicor {

class DottedMapPath : public engine::Node2D {
 public:
  DottedMapPath();
  explicit DottedMapPath(std::string name);
  ~DottedMapPath() override;
  std::string get_class_name() const override { return "DottedMapPath"; }

  // Exported settings.
  std::vector<engine::Vector2> path_points;
  double dash_length = 24.0;
  double dash_gap = 22.0;  // negative counts as 0
  double dash_width = 7.0;
  double dash_sample_length = 8.0;  // below 1 counts as 1
  double reveal_duration = 6.0;
  double start_delay = 0.0;
  bool loop_reveal = true;
  bool infinite_path = false;
  double lead_speed = 130.0;
  double extend_ahead_length = 480.0;
  int64_t max_path_extensions_per_frame = 8;  // 1..64
  double trail_length = 1400.0;
  double trim_behind_length = 420.0;
  // Also sets the planner's forward distances. A magnitude below 1 counts as
  // 1, so every procedural point lengthens the route.
  double procedural_segment_length = 280.0;
  double procedural_turn_degrees = 32.0;
  bool use_pathfinder = false;
  int64_t pathfinder_seed = 1337;
  int64_t pathfinder_target_queue_min = 3;
  int64_t pathfinder_candidate_count = 8;
  int64_t pathfinder_neighbor_count = 4;
  int64_t pathfinder_max_graph_points = 96;
  double pathfinder_lateral_spread = 420.0;
  double reveal_progress = 0.0;  // 0..1
  bool animate_reveal = true;
  engine::Color ink_color{0.2, 0.12, 0.07, 0.78};
  engine::Color shadow_color{0.1, 0.06, 0.03, 0.18};
  engine::Color paper_wear_color{0.94, 0.82, 0.56, 0.2};

  double get_lead_distance() const;
  engine::Vector2 get_lead_point() const;
  double get_path_start_distance() const;
  double get_path_end_distance() const;
  std::vector<engine::Vector2> get_route_node_points() const { return path_points; }
  // (start distance, end distance) of each dash to draw, in route order.
  std::vector<std::pair<double, double>> get_visible_dash_intervals() const;
  int64_t get_pathfinder_graph_point_count() const;
  int64_t get_pathfinder_pending_target_count() const;
  double get_elapsed() const { return elapsed_; }
  // The point at a route distance.
  engine::Vector2 route_point_at(double distance) const;
  // The samples of one dash, both ends included.
  std::vector<engine::Vector2> sample_interval_points(double from, double to) const;

  void _ready() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  double segment_length() const;
  double progress_from_elapsed() const;
  int64_t ensure_path_covers(double target_distance, int64_t max_extensions);
  void ensure_seed_path();
  void append_procedural_point();
  void ensure_planner();
  void trim_path_before(double minimum_distance);
  void draw_rounded_polyline(const std::vector<engine::Vector2>& points, engine::Color color,
                             double width);

  double elapsed_ = 0.0;
  double lead_distance_ = 0.0;
  double path_distance_offset_ = 0.0;
  std::unique_ptr<MapPathPlanner> planner_;
};

}  // namespace vellicor
