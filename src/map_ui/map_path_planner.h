// MapPathPlanner: hands out the points of an endless wandering route, one at
// a time. It throws seeded random targets ahead of the route, scatters
// candidate points across the way to each, links every new point to its
// nearest points in an A* point graph and hands out the shortest route to
// each target in turn. Old points are pruned so the graph stays small.
//
// Ids are never reused, so a lower id is an older point. Every point weighs
// the same: a route costs the sum of its link lengths. The same settings and
// initial points always give the same points (one generator, fixed draw order:
// per target the forward distance and lateral offset, then each candidate's
// along and lateral offset).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/nav/a_star_2d.h"

namespace vellicor {

class MapPathPlanner {
 public:
  // Settings; the dotted map path overwrites them all when it makes one.
  int64_t random_seed = 1337;
  // Targets kept ahead of the route. Below 1 counts as 1: with no target
  // the route would never advance.
  int64_t target_queue_min = 3;
  int64_t candidate_count = 8;
  int64_t neighbor_count = 4;
  int64_t max_graph_points = 96;
  // Also the step of the second seed point and of the fallback point.
  double min_forward_distance = 260.0;
  double max_forward_distance = 520.0;
  double lateral_spread = 420.0;

  // Starts over from the route so far (none: (0, 0); one point p: p and
  // p + (min_forward_distance, 0)).
  void setup(const std::vector<engine::Vector2>& initial_points);
  // The next route point; sets itself up from nothing when never set up.
  engine::Vector2 next_point();

  int64_t get_graph_point_count() const { return astar_.get_point_count(); }
  int64_t get_pending_target_count() const { return int64_t(target_queue_.size()); }

  // State, for tests.
  const engine::AStar2D& graph() const { return astar_; }
  int64_t get_last_route_id() const { return last_route_id_; }
  int64_t get_frontier_id() const { return frontier_id_; }
  engine::Vector2 get_last_heading() const { return last_heading_; }
  const std::deque<int64_t>& get_target_queue() const { return target_queue_; }
  const std::deque<int64_t>& get_route_queue() const { return route_queue_; }

 private:
  int64_t add_graph_point(engine::Vector2 position);
  void plan_next_route();
  void generate_target();
  void connect_nearest_neighbors(int64_t id);
  void connect(int64_t a, int64_t b);
  void prune_graph();
  int64_t oldest_unprotected_point_id() const;

  engine::AStar2D astar_;
  engine::Rng rng_;
  int64_t next_id_ = 1;
  int64_t last_route_id_ = -1;
  engine::Vector2 last_heading_{1, 0};
  int64_t frontier_id_ = -1;
  engine::Vector2 frontier_heading_{1, 0};
  std::deque<int64_t> target_queue_;
  std::deque<int64_t> route_queue_;
};

}  // namespace vellicor
