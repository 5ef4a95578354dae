// AStar2D: shortest routes over a graph of points the caller lays out (ids,
// 2D positions, links). The cost of a step from point a to point b is the
// straight-line distance times b's weight scale, so with every weight at 1
// a route costs the sum of its link lengths.
//
// Determinism: the open set is ordered by estimated total cost, then by the
// cost so far (larger first, so searches run deep before wide), then by the
// lower id; links are followed in ascending id; a point's best predecessor
// only changes on a strictly cheaper cost. The same graph therefore always
// gives the same route, also among equally cheap ones.
//
// Ids are non-negative (-1 is "no point"). Bad input (an unknown id, a
// negative id or weight) is refused with one warning and an empty or false
// result.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {

class AStar2D {
 public:
  // Adds the point, or moves and reweights an existing one (its links stay).
  void add_point(int64_t id, Vector2 position, double weight_scale = 1.0);
  bool has_point(int64_t id) const { return points_.count(id) > 0; }
  // (0, 0) with a warning for an unknown id.
  Vector2 get_point_position(int64_t id) const;
  void set_point_position(int64_t id, Vector2 position);
  double get_point_weight_scale(int64_t id) const;
  void set_point_weight_scale(int64_t id, double weight_scale);
  // Removes the point and every link to it.
  void remove_point(int64_t id);
  void clear();

  int64_t get_point_count() const { return int64_t(points_.size()); }
  // Ascending.
  std::vector<int64_t> get_point_ids() const;
  // The lowest id not in use (0 for an empty graph).
  int64_t get_available_point_id() const;
  // Ids linked from `id`, ascending.
  std::vector<int64_t> get_point_connections(int64_t id) const;

  // Links a to b, and b to a unless `bidirectional` is false. A point and
  // itself are never linked.
  void connect_points(int64_t a, int64_t b, bool bidirectional = true);
  void disconnect_points(int64_t a, int64_t b, bool bidirectional = true);
  // With `bidirectional` false, whether a leads to b; else whether either
  // leads to the other.
  bool are_points_connected(int64_t a, int64_t b, bool bidirectional = true) const;

  // The ids of the cheapest route, both ends included: only `from` when
  // from == to, empty when there is no route or an id is unknown.
  std::vector<int64_t> get_id_path(int64_t from, int64_t to) const;
  // The positions of the same route.
  std::vector<Vector2> get_point_path(int64_t from, int64_t to) const;
  // The point nearest to `position` (lowest id on a tie); -1 when empty.
  int64_t get_closest_point(Vector2 position) const;

  // Expanded points in the last search (for benchmarks and tests).
  int64_t get_last_expanded_count() const { return last_expanded_; }

 private:
  struct Point {
    Vector2 position;
    double weight = 1.0;
    std::set<int64_t> links;  // outgoing
  };
  bool check_id(int64_t id, const char* what) const;
  double min_weight() const;

  std::map<int64_t, Point> points_;
  mutable int64_t last_expanded_ = 0;
};

}  // namespace vellicor::engine
