/*
 * Plans the route lazily: next_point() hands out queued ids and searches for more only when the
 * route queue is empty. Targets are thrown from the frontier, the newest target, so they form a
 * chain ahead of the route, and each search runs from the last point handed out to the oldest
 * queued target. Both ends are held as ids into the graph, so pruning must spare them and whatever
 * is still queued.
 */
#include "map_ui/map_path_planner.h"

#include <algorithm>
#include <utility>

namespace vellicor {

using engine::Vector2;

namespace {

// The unit direction from a to b, or `fallback` when they coincide.
Vector2 direction_or(Vector2 a, Vector2 b, Vector2 fallback) {
  const Vector2 d = (b - a).normalized();
  return d == Vector2() ? fallback : d;
}

}  // namespace

// Chains the seeds in order and puts both the route's end and the frontier on the last one. The
// seeds count as already travelled: next_point() doesn't hand them out.
void MapPathPlanner::setup(const std::vector<Vector2>& initial_points) {
  astar_.clear();
  rng_.set_seed(uint64_t(random_seed));
  // Numbering can restart because the graph and both queues are emptied here too; an id left in a
  // queue would name a different point.
  next_id_ = 1;
  last_route_id_ = -1;
  frontier_id_ = -1;
  last_heading_ = Vector2(1, 0);
  frontier_heading_ = Vector2(1, 0);
  target_queue_.clear();
  route_queue_.clear();

  std::vector<Vector2> seeds = initial_points;
  if (seeds.empty()) seeds.push_back(Vector2());
  if (seeds.size() == 1) seeds.push_back(seeds[0] + Vector2(min_forward_distance, 0));

  int64_t previous = -1;
  for (Vector2 p : seeds) {
    const int64_t id = add_graph_point(p);
    if (previous >= 0) connect(previous, id);
    previous = id;
  }
  last_route_id_ = previous;
  frontier_id_ = previous;
  // The padding above leaves at least two seeds, so the index size - 2 is valid.
  last_heading_ = direction_or(seeds[seeds.size() - 2], seeds[seeds.size() - 1], Vector2(1, 0));
  frontier_heading_ = last_heading_;
}

Vector2 MapPathPlanner::next_point() {
  if (last_route_id_ < 0) setup({});
  if (route_queue_.empty()) plan_next_route();
  const Vector2 last = astar_.get_point_position(last_route_id_);
  if (route_queue_.empty()) return last + last_heading_ * min_forward_distance;

  const int64_t id = route_queue_.front();
  route_queue_.pop_front();
  const Vector2 position = astar_.get_point_position(id);
  last_heading_ = direction_or(last, position, last_heading_);
  last_route_id_ = id;
  // Runs after last_route_id_ has moved on, so the point just handed out is kept and the one
  // before it may go.
  prune_graph();
  return position;
}

int64_t MapPathPlanner::add_graph_point(Vector2 position) {
  const int64_t id = next_id_++;
  astar_.add_point(id, position);
  return id;
}

void MapPathPlanner::plan_next_route() {
  const size_t wanted = size_t(std::max<int64_t>(target_queue_min, 1));
  while (target_queue_.size() < wanted) generate_target();
  if (target_queue_.empty()) return;
  const int64_t target = target_queue_.front();
  target_queue_.pop_front();

  std::vector<int64_t> path = astar_.get_id_path(last_route_id_, target);
  // No way through the graph, as when pruning took the points between: a direct link makes the
  // route one step long.
  if (path.size() <= 1) {
    connect(last_route_id_, target);
    path = astar_.get_id_path(last_route_id_, target);
  }
  // path[0] is the point the route already stands on.
  for (size_t i = 1; i < path.size(); ++i) route_queue_.push_back(path[i]);
}

void MapPathPlanner::generate_target() {
  const int64_t base_id = frontier_id_ >= 0 ? frontier_id_ : last_route_id_;
  const Vector2 base = astar_.get_point_position(base_id);
  Vector2 heading = frontier_heading_.normalized();
  if (heading == Vector2()) heading = Vector2(1, 0);
  // The heading turned a quarter: (1, 0) gives (0, 1). From base (0, 0), forward 300 and lateral
  // 100 put the target at (300, 100); a candidate with along 0.5 and offset -40 lands at (150,
  // 10).
  const Vector2 normal(-heading.y, heading.x);

  const double forward = rng_.randf_range(min_forward_distance, max_forward_distance);
  const double lateral = rng_.randf_range(-lateral_spread, lateral_spread);
  const Vector2 target_position = base + heading * forward + normal * lateral;
  const int64_t target = add_graph_point(target_position);
  connect_nearest_neighbors(target);

  for (int64_t i = 0; i < candidate_count; ++i) {
    const double along = rng_.randf_range(0.15, 0.9);
    const double offset = rng_.randf_range(-0.75 * lateral_spread, 0.75 * lateral_spread);
    const Vector2 candidate = base + (target_position - base) * along + normal * offset;
    connect_nearest_neighbors(add_graph_point(candidate));
  }

  target_queue_.push_back(target);
  frontier_id_ = target;
  // The sideways throw turns the next one: after (0, 0) to (300, 100) the heading is about (0.95,
  // 0.32).
  frontier_heading_ = direction_or(base, target_position, frontier_heading_);
}

void MapPathPlanner::connect_nearest_neighbors(int64_t id) {
  const Vector2 position = astar_.get_point_position(id);
  std::vector<std::pair<double, int64_t>> others;
  for (int64_t other : astar_.get_point_ids()) {
    if (other != id)
      others.emplace_back(position.distance_to(astar_.get_point_position(other)), other);
  }
  // Equal distances go to the older point (ids ascend in the list).
  std::stable_sort(others.begin(), others.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // With three other points and neighbor_count 4 this gives 3; a negative setting gives 0 rather
  // than wrapping to a huge size_t.
  const size_t count = size_t(std::clamp<int64_t>(neighbor_count, 0, int64_t(others.size())));
  for (size_t i = 0; i < count; ++i) connect(id, others[i].second);
}

void MapPathPlanner::connect(int64_t a, int64_t b) {
  if (a == b || astar_.are_points_connected(a, b)) return;
  astar_.connect_points(a, b);
}

void MapPathPlanner::prune_graph() {
  while (astar_.get_point_count() > max_graph_points) {
    const int64_t id = oldest_unprotected_point_id();
    // Everything left is in use, so the graph may stay above max_graph_points.
    if (id < 0) return;
    astar_.remove_point(id);
  }
}

int64_t MapPathPlanner::oldest_unprotected_point_id() const {
  auto queued = [](const std::deque<int64_t>& q, int64_t id) {
    return std::find(q.begin(), q.end(), id) != q.end();
  };
  for (int64_t id : astar_.get_point_ids()) {
    if (id == last_route_id_ || id == frontier_id_) continue;
    if (queued(target_queue_, id) || queued(route_queue_, id)) continue;
    return id;
  }
  return -1;
}

}  // namespace vellicor
