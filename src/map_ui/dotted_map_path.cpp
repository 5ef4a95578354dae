/*
 * Advances a route in time and draws the part of it that shows as rounded dashes. Each _process
 * step either moves the reveal along a fixed polyline, or moves the lead, grows the route ahead of
 * it and trims the route behind, in that order. _draw then asks for the visible dash intervals,
 * samples each one along the route and strokes it in three layers. Drawing and trimming agree
 * because both use route distances, which path_distance_offset_ converts to positions on the
 * points still held.
 */
#include "map_ui/dotted_map_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "map/map_path_math.h"

namespace vellicor {

using engine::Vector2;

namespace {

// Cubic ease-out: p = 0.5 gives 1 - 0.125 = 0.875, so half the time shows seven eighths of the
// route.
double ease_out(double p) {
  const double q = 1.0 - std::clamp(p, 0.0, 1.0);
  return 1.0 - q * q * q;
}

}  // namespace

DottedMapPath::DottedMapPath() : DottedMapPath("DottedMapPath") {}

DottedMapPath::DottedMapPath(std::string name) : Node2D(std::move(name)) {
  set_process(false);
  set_physics_process(false);
}

DottedMapPath::~DottedMapPath() = default;

// Keeps the sign and raises only the magnitude: 0.4 becomes 1, -0.4 becomes -1, and -280 stays as
// it is.
double DottedMapPath::segment_length() const {
  if (std::fabs(procedural_segment_length) >= 1.0) return procedural_segment_length;
  return procedural_segment_length < 0.0 ? -1.0 : 1.0;
}

// In finite mode the lead is derived afresh from reveal_progress, so the easing applies here and
// the stored progress stays linear.
double DottedMapPath::get_lead_distance() const {
  if (infinite_path) return lead_distance_;
  return MapPathMath::total_length(path_points) * ease_out(reveal_progress);
}

Vector2 DottedMapPath::get_lead_point() const {
  if (path_points.empty()) return Vector2();
  return route_point_at(get_lead_distance());
}

double DottedMapPath::get_path_start_distance() const {
  return infinite_path ? path_distance_offset_ : 0.0;
}

double DottedMapPath::get_path_end_distance() const {
  return get_path_start_distance() + MapPathMath::total_length(path_points);
}

// Takes off the trimmed length first, because MapPathMath measures from the first point still
// held. With 560 trimmed, route distance 600 is 40 along the current points.
Vector2 DottedMapPath::route_point_at(double distance) const {
  return MapPathMath::point_at_distance(path_points, distance - get_path_start_distance());
}

int64_t DottedMapPath::get_pathfinder_graph_point_count() const {
  return planner_ ? planner_->get_graph_point_count() : 0;
}

int64_t DottedMapPath::get_pathfinder_pending_target_count() const {
  return planner_ ? planner_->get_pending_target_count() : 0;
}

void DottedMapPath::_ready() {
  // A route that does not animate is shown whole, whatever the scene gave.
  if (!animate_reveal) reveal_progress = 1.0;
  // Processing was off since construction, so no time passes on elapsed_ before the node is ready.
  set_process(true);
  queue_redraw();
}

void DottedMapPath::_process(double delta) {
  const double old_elapsed = elapsed_;
  elapsed_ += delta;
  if (infinite_path) {
    // Counts only the part of this step that lies after the delay. With a delay of 1, a step from
    // 0.9 to 1.1 gives 0.1 s, or 13 units at speed 130.
    const double active =
        std::max(elapsed_ - start_delay, 0.0) - std::max(old_elapsed - start_delay, 0.0);
    lead_distance_ += lead_speed * active;
    // No limit here (-1): the route should reach the lead even after a long frame. The look-ahead
    // on the next line is capped, so its cost spreads over several frames.
    ensure_path_covers(lead_distance_, -1);
    ensure_path_covers(lead_distance_ + extend_ahead_length, max_path_extensions_per_frame);
    // Keeps a margin behind the visible trail. With the defaults and the lead at 2000, points are
    // dropped only up to distance 180.
    trim_path_before(std::max(lead_distance_ - trail_length - trim_behind_length, 0.0));
  } else if (animate_reveal) {
    reveal_progress = progress_from_elapsed();
  }
  queue_redraw();
}

// With a delay of 1, a duration of 6 and 10 s elapsed, 9 s are active: looping gives 3 / 6 = 0.5,
// a single reveal gives 1. The zero-duration test must come before the divisions.
double DottedMapPath::progress_from_elapsed() const {
  if (elapsed_ <= start_delay) return 0.0;
  const double active = elapsed_ - start_delay;
  if (reveal_duration <= 0.0) return 1.0;
  if (loop_reveal) return engine::fposmod(active, reveal_duration) / reveal_duration;
  return std::clamp(active / reveal_duration, 0.0, 1.0);
}

// Appends points until the route's end reaches the target, and returns how many it added. From an
// end of 280 with segments of 280, a target of 610 takes two points and ends at 840.
int64_t DottedMapPath::ensure_path_covers(double target_distance, int64_t max_extensions) {
  ensure_seed_path();
  int64_t added = 0;
  while (get_path_end_distance() < target_distance) {
    if (max_extensions >= 0 && added >= max_extensions) break;
    const double before = get_path_end_distance();
    append_procedural_point();
    ++added;
    // Far from the origin float32 points can stop moving; an append that
    // does not lengthen the route would otherwise loop for ever.
    if (get_path_end_distance() <= before) break;
  }
  return added;
}

// Guarantees the two points that append_procedural_point needs for a direction. A single given
// point is kept as the start.
void DottedMapPath::ensure_seed_path() {
  if (path_points.size() >= 2) return;
  if (path_points.empty()) path_points.push_back(Vector2());
  path_points.push_back(path_points.front() + Vector2(segment_length(), 0));
}

void DottedMapPath::append_procedural_point() {
  if (use_pathfinder) {
    ensure_planner();
    path_points.push_back(planner_->next_point());
    return;
  }
  const size_t n = path_points.size();
  // The new segment continues the last one, turned by at most procedural_turn_degrees either way;
  // with two points and 32 degrees the turn is about 31.9. Coinciding last points have no
  // direction, so x is used.
  Vector2 direction = (path_points[n - 1] - path_points[n - 2]).normalized();
  if (direction == Vector2()) direction = Vector2(1, 0);
  const double angle =
      std::sin(0.83 * double(n)) * procedural_turn_degrees * std::numbers::pi / 180.0;
  path_points.push_back(path_points[n - 1] + direction.rotated(angle) * segment_length());
}

// The settings are copied once, when the planner is first needed; changing the pathfinder fields
// later does not reach it. A segment of 280 gives forward distances of 210 to 448.
void DottedMapPath::ensure_planner() {
  if (planner_) return;
  planner_ = std::make_unique<MapPathPlanner>();
  planner_->random_seed = pathfinder_seed;
  planner_->target_queue_min = pathfinder_target_queue_min;
  planner_->candidate_count = pathfinder_candidate_count;
  planner_->neighbor_count = pathfinder_neighbor_count;
  planner_->max_graph_points = pathfinder_max_graph_points;
  planner_->lateral_spread = pathfinder_lateral_spread;
  planner_->min_forward_distance = 0.75 * segment_length();
  planner_->max_forward_distance = 1.6 * segment_length();
  planner_->setup(path_points);
}

void DottedMapPath::trim_path_before(double minimum_distance) {
  while (path_points.size() > 2) {
    const double first = path_points[0].distance_to(path_points[1]);
    // Stops before dropping a segment that reaches the minimum. With segments of 280 and a minimum
    // of 600, two go and the route starts at 560. The offset grows by exactly what is dropped, and
    // two points remain for the next append.
    if (path_distance_offset_ + first >= minimum_distance) return;
    path_distance_offset_ += first;
    path_points.erase(path_points.begin());
  }
}

std::vector<std::pair<double, double>> DottedMapPath::get_visible_dash_intervals() const {
  std::vector<std::pair<double, double>> dashes;
  if (path_points.size() < 2 || dash_length <= 0.0) return dashes;
  if (MapPathMath::total_length(path_points) <= 0.0) return dashes;
  const double start = get_path_start_distance();
  const double end = get_path_end_distance();
  const double reveal_end = std::min(get_lead_distance(), end);
  if (reveal_end <= start) return dashes;
  const double first_visible = infinite_path ? std::max(reveal_end - trail_length, start) : start;
  const double period = dash_length + std::max(dash_gap, 0.0);
  // Dashes sit on multiples of the period from route distance 0, so they stay put while the
  // trail's end moves. With a period of 46 and the trail starting at 600, the first dash begins at
  // 598 and is clipped to 600..622.
  double begin = std::floor(first_visible / period) * period;
  while (begin + dash_length < first_visible) begin += period;
  for (; begin <= reveal_end; begin += period) {
    const double from = std::max({begin, first_visible, start});
    const double to = std::min({begin + dash_length, reveal_end, end});
    if (to > from) dashes.emplace_back(from, to);
  }
  return dashes;
}

std::vector<Vector2> DottedMapPath::sample_interval_points(double from, double to) const {
  const double step = std::max(dash_sample_length, 1.0);
  // Splits the dash into equal steps no longer than the sample length, so it follows bends: 24
  // long at step 8 gives four points.
  const int n = std::max(1, int(std::ceil((to - from) / step)));
  std::vector<Vector2> samples;
  samples.reserve(size_t(n) + 1);
  for (int i = 0; i <= n; ++i) samples.push_back(route_point_at(from + (to - from) * i / n));
  return samples;
}

void DottedMapPath::_draw() {
  if (path_points.size() < 2 || dash_length <= 0.0 || dash_width <= 0.0) return;
  if (MapPathMath::total_length(path_points) <= 0.0) return;
  for (const auto& [from, to] : get_visible_dash_intervals()) {
    std::vector<Vector2> samples = sample_interval_points(from, to);
    std::vector<Vector2> shadow = samples;
    // The shadow is shifted and drawn first, wider than the ink, so it shows around the edge; the
    // thin wear line goes last, on top of the ink.
    for (Vector2& p : shadow) p += Vector2(2, 2);
    draw_rounded_polyline(shadow, shadow_color, 1.45 * dash_width);
    draw_rounded_polyline(samples, ink_color, dash_width);
    draw_rounded_polyline(samples, paper_wear_color, 0.28 * dash_width);
  }
}

void DottedMapPath::draw_rounded_polyline(const std::vector<Vector2>& points, engine::Color color,
                                          double width) {
  if (color.a <= 0.0 || width <= 0.0 || points.empty()) return;
  if (points.size() >= 2) draw_polyline(points, color, width, true);
  // Discs of half the width round off the ends. A single point gets no line, just the dot.
  draw_circle(points.front(), 0.5 * width, color, true, -1.0, true);
  draw_circle(points.back(), 0.5 * width, color, true, -1.0, true);
}

}  // namespace vellicor
