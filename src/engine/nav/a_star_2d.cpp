/*
 * Keeps a graph of weighted points and finds the cheapest path through it with A*. Points are
 * added first and then linked by id, because linking needs both ends to exist. get_id_path does
 * the search, get_point_path turns its result into positions, and min_weight keeps its estimate
 * low enough for the answer to be the cheapest. Calls with an unknown id mostly log a warning and
 * return an empty or zero value.
 */
#include "engine/nav/a_star_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"

namespace vellicor::engine {

bool AStar2D::check_id(int64_t id, const char* what) const {
  if (points_.count(id)) return true;
  log_warn(std::string("AStar2D.") + what + ": no point with id " + std::to_string(id));
  return false;
}

void AStar2D::add_point(int64_t id, Vector2 position, double weight_scale) {
  // Negative ids are kept out because -1 means "no point" in the search's parent links and in
  // get_closest_point.
  if (id < 0) {
    log_warn("AStar2D.add_point: ids are not negative, got " + std::to_string(id));
    return;
  }
  // Written as a negated comparison so that NaN, which fails every comparison, is refused as well.
  // The search counts on weights of 0 or more, since its costs must not shrink along a path.
  if (!(weight_scale >= 0.0) || !std::isfinite(weight_scale)) {
    log_warn("AStar2D.add_point: weight scale must be a finite number of 0 or more");
    return;
  }
  // An id already in use gets the new position and weight but keeps its links.
  Point& p = points_[id];
  p.position = position;
  p.weight = weight_scale;
}

Vector2 AStar2D::get_point_position(int64_t id) const {
  if (!check_id(id, "get_point_position")) return Vector2();
  return points_.at(id).position;
}

void AStar2D::set_point_position(int64_t id, Vector2 position) {
  if (check_id(id, "set_point_position")) points_[id].position = position;
}

double AStar2D::get_point_weight_scale(int64_t id) const {
  if (!check_id(id, "get_point_weight_scale")) return 0.0;
  return points_.at(id).weight;
}

void AStar2D::set_point_weight_scale(int64_t id, double weight_scale) {
  if (!check_id(id, "set_point_weight_scale")) return;
  if (!(weight_scale >= 0.0) || !std::isfinite(weight_scale)) {
    log_warn("AStar2D.set_point_weight_scale: weight scale must be a finite number of 0 or more");
    return;
  }
  points_[id].weight = weight_scale;
}

void AStar2D::remove_point(int64_t id) {
  auto it = points_.find(id);
  if (it == points_.end()) {
    // Called only for its warning; the id is already known to be missing.
    check_id(id, "remove_point");
    return;
  }
  points_.erase(it);
  // Links are directed internally, so any point may still lead here.
  for (auto& [other, p] : points_) p.links.erase(id);
}

void AStar2D::clear() {
  points_.clear();
  last_expanded_ = 0;
}

std::vector<int64_t> AStar2D::get_point_ids() const {
  std::vector<int64_t> ids;
  ids.reserve(points_.size());
  for (const auto& [id, p] : points_) ids.push_back(id);
  return ids;
}

// Gives the lowest free id by walking the points and stopping at the first gap: ids 0, 1 and 3
// give 2, and no points give 0. This needs points_ to iterate in ascending id order.
int64_t AStar2D::get_available_point_id() const {
  int64_t next = 0;
  for (const auto& [id, p] : points_) {
    if (id != next) break;
    ++next;
  }
  return next;
}

std::vector<int64_t> AStar2D::get_point_connections(int64_t id) const {
  if (!check_id(id, "get_point_connections")) return {};
  const auto& links = points_.at(id).links;
  return std::vector<int64_t>(links.begin(), links.end());
}

void AStar2D::connect_points(int64_t a, int64_t b, bool bidirectional) {
  if (!check_id(a, "connect_points") || !check_id(b, "connect_points")) return;
  if (a == b) return;
  points_[a].links.insert(b);
  if (bidirectional) points_[b].links.insert(a);
}

void AStar2D::disconnect_points(int64_t a, int64_t b, bool bidirectional) {
  if (!check_id(a, "disconnect_points") || !check_id(b, "disconnect_points")) return;
  points_[a].links.erase(b);
  if (bidirectional) points_[b].links.erase(a);
}

// With bidirectional set, a link in either direction is enough; otherwise only one from a to b
// counts. Unknown ids give false without a warning.
bool AStar2D::are_points_connected(int64_t a, int64_t b, bool bidirectional) const {
  auto ia = points_.find(a), ib = points_.find(b);
  if (ia == points_.end() || ib == points_.end()) return false;
  if (ia->second.links.count(b)) return true;
  return bidirectional && ib->second.links.count(a) > 0;
}

double AStar2D::min_weight() const {
  double w = std::numeric_limits<double>::infinity();
  for (const auto& [id, p] : points_) w = std::min(w, p.weight);
  // With no points the minimum is still infinite, and 0 is returned in its place.
  return std::isfinite(w) ? w : 0.0;
}

std::vector<int64_t> AStar2D::get_id_path(int64_t from, int64_t to) const {
  last_expanded_ = 0;
  if (!check_id(from, "get_id_path") || !check_id(to, "get_id_path")) return {};
  // A path to itself is the single id, found without expanding anything, so the count stays 0.
  if (from == to) return {from};

  // The straight line times the smallest weight never overestimates what
  // is left, so the first time `to` is taken off the open set its cost is
  // the cheapest.
  const double h_scale = min_weight();
  const Vector2 goal = points_.at(to).position;
  // With a smallest weight of 2, a point 10 away from the goal is estimated at 20. One point of
  // weight 0 anywhere makes every estimate 0, and the search then goes by cost alone.
  auto h = [&](const Point& p) { return p.position.distance_to(goal) * h_scale; };

  struct State {
    double g = std::numeric_limits<double>::infinity();
    int64_t parent = -1;
    bool closed = false;
  };
  std::unordered_map<int64_t, State> state;
  struct Open {
    double f;
    double g;
    int64_t id;
  };
  // The top is the entry that should come out first: lowest f, then the
  // highest g, then the lowest id.
  auto later = [](const Open& a, const Open& b) {
    // priority_queue keeps its largest entry on top, so this answers whether a comes out after b.
    // At equal f of 10, an entry with g 8 comes out before one with g 3, as less of its cost is
    // still an estimate. The id settles full ties, which keeps the order repeatable.
    if (a.f != b.f) return a.f > b.f;
    if (a.g != b.g) return a.g < b.g;
    return a.id > b.id;
  };
  std::priority_queue<Open, std::vector<Open>, decltype(later)> open(later);
  state[from].g = 0.0;
  open.push({h(points_.at(from)), 0.0, from});

  while (!open.empty()) {
    Open cur = open.top();
    open.pop();
    // This reference stays valid while state[next] adds entries below, because unordered_map does
    // not move its elements when it grows.
    State& cs = state[cur.id];
    // The queue cannot lower an entry's cost, so a better route is pushed as a second entry. If a
    // point was pushed at 10 and then at 7, the 7 closes it and the 10 is dropped here.
    if (cs.closed || cur.g > cs.g) continue;  // a stale entry
    cs.closed = true;
    ++last_expanded_;
    if (cur.id == to) break;
    const Point& cp = points_.at(cur.id);
    for (int64_t next : cp.links) {
      const Point& np = points_.at(next);
      // A step costs its length times the weight of the point it enters, so the weight of the
      // starting point is never charged. A step of length 5 into a point of weight 2 adds 10.
      double g = cs.g + cp.position.distance_to(np.position) * np.weight;
      State& ns = state[next];
      // Only a strictly cheaper route replaces the parent, so among equal ones the first found
      // stays.
      if (ns.closed || !(g < ns.g)) continue;
      ns.g = g;
      ns.parent = cur.id;
      open.push({g + h(np), g, next});
    }
  }

  auto it = state.find(to);
  // If the goal was never closed, the open set ran out first and no path exists.
  if (it == state.end() || !it->second.closed) return {};
  std::vector<int64_t> path;
  // Follows the parents back from the goal. The start is closed before any other point is reached,
  // so its parent is still -1 and ends the walk.
  for (int64_t id = to; id != -1; id = state[id].parent) path.push_back(id);
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<Vector2> AStar2D::get_point_path(int64_t from, int64_t to) const {
  std::vector<Vector2> out;
  for (int64_t id : get_id_path(from, to)) out.push_back(points_.at(id).position);
  return out;
}

// Looks at every point and compares squared distances, which give the same order without a square
// root. On a tie the first point visited wins, and with no points the result is -1.
int64_t AStar2D::get_closest_point(Vector2 position) const {
  int64_t best = -1;
  double best_d = std::numeric_limits<double>::infinity();
  for (const auto& [id, p] : points_) {
    double d = p.position.distance_squared_to(position);
    if (d < best_d) {
      best_d = d;
      best = id;
    }
  }
  return best;
}

}  // namespace vellicor::engine
