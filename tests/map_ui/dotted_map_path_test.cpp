// The dotted route: polyline maths, the dashes and the reveal, the endless
// route's seed, start delay, growth and trimming.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/scene/scene_tree.h"
#include "map/map_path_math.h"
#include "map_ui/dotted_map_path.h"

namespace vellicor {
namespace {

using engine::Vector2;
using Intervals = std::vector<std::pair<double, double>>;

// Sizes are asserted before any indexing. A failed ASSERT leaves only this helper, so the calling
// test carries on after it.
void expect_intervals(const Intervals& got, const Intervals& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-4) << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-4) << i;
  }
}

// A path inside a tree, so ready and the per-frame update run as in a scene.
struct PathInTree {
  // The raw pointer is taken before the move empties p; the tree owns the path from then on.
  // Settings must be made before this, since ready runs on entering the tree. Tests then call
  // _process with whatever time they want to pass.
  engine::SceneTree tree;
  DottedMapPath* path = nullptr;
  explicit PathInTree(std::unique_ptr<DottedMapPath> p) {
    path = p.get();
    tree.set_current_scene(std::move(p));
  }
};

// Returned outside a tree, so a test can still change settings before the route is seeded.
std::unique_ptr<DottedMapPath> endless() {
  auto p = std::make_unique<DottedMapPath>();
  p->infinite_path = true;
  return p;
}

TEST(MapPathMath, EdgeCases) {
  const std::vector<Vector2> none;
  const std::vector<Vector2> one{{5, 6}};
  // The first segment has no length: the tangent comes from the next one.
  const std::vector<Vector2> route{{0, 0}, {0, 0}, {0, 10}, {30, 10}};
  EXPECT_EQ(MapPathMath::total_length(none), 0.0);
  EXPECT_EQ(MapPathMath::total_length(one), 0.0);
  // The lengths are 0, 10 and 30. Distance 15 below therefore uses up the 10 downwards and ends 5
  // along the last segment, at (5, 10).
  EXPECT_EQ(MapPathMath::total_length(route), 40.0);
  EXPECT_EQ(MapPathMath::point_at_distance(none, 3), Vector2());
  EXPECT_EQ(MapPathMath::point_at_distance(one, 3), Vector2(5, 6));
  // Distances before the start or past the end are held to the end points.
  EXPECT_EQ(MapPathMath::point_at_distance(route, -5), Vector2(0, 0));
  EXPECT_EQ(MapPathMath::point_at_distance(route, 15), Vector2(5, 10));
  EXPECT_EQ(MapPathMath::point_at_distance(route, 500), Vector2(30, 10));
  EXPECT_EQ(MapPathMath::tangent_at_distance(one, 0), Vector2(1, 0));
  EXPECT_EQ(MapPathMath::tangent_at_distance(route, 0), Vector2(0, 1));
  EXPECT_EQ(MapPathMath::tangent_at_distance(route, 25), Vector2(1, 0));
  EXPECT_EQ(MapPathMath::tangent_at_distance(route, 999), Vector2(1, 0));
  // With no segment of any length there is no direction to take, so the tangent falls back to (1,
  // 0).
  EXPECT_EQ(MapPathMath::tangent_at_distance({{2, 2}, {2, 2}}, 0), Vector2(1, 0));
}

TEST(DottedMapPath, DashIntervalsOfAFiniteRoute) {
  DottedMapPath path;
  path.path_points = {{0, 0}, {100, 0}};
  path.reveal_progress = 1.0;
  // A dash of 24 and a gap of 22 repeat every 46, and the third dash is cut where the route ends
  // at 100. The gap of -5 tried next counts as none.
  expect_intervals(path.get_visible_dash_intervals(), {{0, 24}, {46, 70}, {92, 100}});
  // Touching dashes: the period is the dash length alone.
  path.dash_gap = -5;
  expect_intervals(path.get_visible_dash_intervals(),
                   {{0, 24}, {24, 48}, {48, 72}, {72, 96}, {96, 100}});
  // Half way through the reveal the ease-out has drawn 87.5%.
  path.dash_gap = 0;
  // One dash longer than the route, so the interval's end shows the lead directly: 1 - 0.5³ =
  // 0.875 of 100.
  path.dash_length = 200;
  path.reveal_progress = 0.5;
  EXPECT_DOUBLE_EQ(path.get_lead_distance(), 87.5);
  expect_intervals(path.get_visible_dash_intervals(), {{0, 87.5}});
  EXPECT_EQ(path.get_lead_point(), Vector2(87.5, 0));
}

TEST(DottedMapPath, DegenerateSettingsDrawNothing) {
  struct Case {
    const char* name;
    std::vector<Vector2> points;
    double dash_length;
    double dash_width;
  };
  const Case cases[] = {
      {"one point", {{4, 4}}, 24, 7},
      {"no length", {{4, 4}, {4, 4}}, 24, 7},
      {"no dash", {{0, 0}, {100, 0}}, 0, 7},
      {"no width", {{0, 0}, {100, 0}}, 24, 0},
  };
  for (const Case& c : cases) {
    // Outside a tree ready does not run, so reveal_progress stays at 1 and an empty draw list can
    // only come from the degenerate setting.
    DottedMapPath path;
    path.path_points = c.points;
    path.dash_length = c.dash_length;
    path.dash_width = c.dash_width;
    path.reveal_progress = 1.0;
    path.redraw_now();
    EXPECT_TRUE(path.get_draw_list().empty()) << c.name;
  }
  DottedMapPath empty;
  EXPECT_EQ(empty.get_lead_point(), Vector2());
}

TEST(DottedMapPath, EachDashIsAShadowInkAndWornStrokeWithRoundEnds) {
  DottedMapPath path;
  path.path_points = {{0, 0}, {24, 0}};
  path.reveal_progress = 1.0;
  path.redraw_now();
  const auto& commands = path.get_draw_list().commands();
  // Three strokes of a polyline and two end circles each.
  ASSERT_EQ(commands.size(), 9u);
  EXPECT_EQ(commands[0].kind, engine::DrawCommand::Kind::POLYLINE);
  EXPECT_EQ(commands[0].points.size(), 4u);  // 24 / 8 = 3 steps
  EXPECT_EQ(commands[0].points[0], Vector2(2, 2));
  EXPECT_FLOAT_EQ(commands[0].width, 7 * 1.45);
  EXPECT_FLOAT_EQ(commands[1].radius, 7 * 1.45 / 2);
  EXPECT_EQ(commands[3].color, path.ink_color);
  EXPECT_FLOAT_EQ(commands[6].width, 7 * 0.28);
  // A step below one unit samples at one unit.
  path.dash_sample_length = 0.01;
  // 24 steps of one unit make 25 points; the 0.01 asked for would make 2400 steps.
  EXPECT_EQ(path.sample_interval_points(0, 24).size(), 25u);
}

TEST(DottedMapPath, RevealTimingAndItsLoop) {
  // A single _process call receives the whole elapsed time. For the second case, 10 s less the
  // delay of 1 s is 9 s, one and a half rounds of 6 s, so the loop stands at 0.5.
  struct Case {
    const char* name;
    double delay, duration;
    bool loop;
    double elapsed, progress;
  };
  const Case cases[] = {
      {"waiting", 1, 6, true, 1.0, 0.0},
      {"loop at one and a half", 1, 6, true, 1 + 9, 0.5},
      {"loop falls back at a whole duration", 0, 6, true, 12, 0.0},
      {"once stays complete", 0, 6, false, 20, 1.0},
      {"no duration is complete at once", 2, 0, true, 2.5, 1.0},
  };
  for (const Case& c : cases) {
    auto p = std::make_unique<DottedMapPath>();
    p->path_points = {{0, 0}, {100, 0}};
    p->start_delay = c.delay;
    p->reveal_duration = c.duration;
    p->loop_reveal = c.loop;
    PathInTree t(std::move(p));
    t.path->_process(c.elapsed);
    EXPECT_NEAR(t.path->reveal_progress, c.progress, 1e-9) << c.name;
  }
  // Not animated: shown whole whatever the scene gave.
  auto still = std::make_unique<DottedMapPath>();
  still->animate_reveal = false;
  still->reveal_progress = 0.2;
  PathInTree t(std::move(still));
  EXPECT_EQ(t.path->reveal_progress, 1.0);
}

TEST(DottedMapPath, EndlessSeedRouteAndFirstTurn) {
  PathInTree from_nothing(endless());
  // A step of no time fills the route up to the look-ahead without moving the lead.
  from_nothing.tree.step(0.0);
  const auto& points = from_nothing.path->path_points;
  ASSERT_GE(points.size(), 3u);
  EXPECT_EQ(points[0], Vector2(0, 0));
  EXPECT_EQ(points[1], Vector2(280, 0));
  // The third point (N = 2) turns by sin(1.66) × 32°.
  const double turn = (points[2] - points[1]).angle() * 180.0 / std::numbers::pi;
  // sin(1.66) is about 0.996, and 0.996 × 32° gives 31.87°.
  EXPECT_NEAR(turn, 31.87, 0.01);
  // The look-ahead of 480 takes two segments.
  EXPECT_EQ(points.size(), 3u);

  auto p = endless();
  p->path_points = {{10, -5}};
  PathInTree from_one(std::move(p));
  from_one.tree.step(0.0);
  // A single given point is kept as the start, and the second is laid 280 to its right.
  EXPECT_EQ(from_one.path->path_points[1], Vector2(290, -5));
}

TEST(DottedMapPath, StartDelayHoldsTheLead) {
  auto p = endless();
  p->start_delay = 1.0;
  PathInTree t(std::move(p));
  t.path->_process(0.4);
  EXPECT_EQ(t.path->get_lead_distance(), 0.0);
  t.path->_process(0.4);
  EXPECT_EQ(t.path->get_lead_distance(), 0.0);
  t.path->_process(0.4);
  // The three calls add up to 1.2 s. Only the 0.2 s beyond the delay moves the lead, at 130 a
  // second, which gives 26.
  EXPECT_NEAR(t.path->get_lead_distance(), 0.2 * 130.0, 1e-9);
}

TEST(DottedMapPath, TheLeadStaysOnTheRouteAndTrimmingMovesNoDash) {
  for (bool planner : {false, true}) {
    auto p = endless();
    p->use_pathfinder = planner;
    PathInTree t(std::move(p));
    DottedMapPath& path = *t.path;
    // One frame that runs the lead over many segments at once.
    path._process(40.0);
    EXPECT_LE(path.get_lead_distance(), path.get_path_end_distance()) << planner;
    for (int i = 0; i < 30; ++i) path._process(1.0 / 30.0);

    // A frame in which only the trim acts: the lead stands, the margin goes.
    const std::vector<Vector2> before = path.path_points;
    const double start = path.get_path_start_distance();
    const Intervals dashes = path.get_visible_dash_intervals();
    // 700 behind the lead is well inside the trail of 1400, so this stretch must survive the trim.
    const double probe = path.get_lead_distance() - 700.0;
    const Vector2 at_probe = path.route_point_at(probe);
    path.lead_speed = 0.0;
    path.trim_behind_length = 0.0;
    path._process(1.0 / 60.0);

    size_t gone = 0;
    double dropped_length = 0.0;
    // Counts the dropped points by looking for the new first point in the old list. The bound
    // keeps the look at the next point inside the list.
    while (gone + 1 < before.size() && before[gone] != path.path_points[0]) {
      dropped_length += before[gone].distance_to(before[gone + 1]);
      ++gone;
    }
    EXPECT_GT(gone, 0u) << planner;
    // The start distance must grow by exactly the length dropped. Distances along the route then
    // keep their meaning, and neither the dashes nor the probe point move.
    EXPECT_NEAR(path.get_path_start_distance() - start, dropped_length, 1e-6) << planner;
    expect_intervals(path.get_visible_dash_intervals(), dashes);
    EXPECT_NEAR(path.route_point_at(probe).x, at_probe.x, 1e-3) << planner;
    EXPECT_NEAR(path.route_point_at(probe).y, at_probe.y, 1e-3) << planner;
  }
}

TEST(DottedMapPath, EndlessDashesKeepToTheTrail) {
  PathInTree t(endless());
  // 20 s at 130 a second is 2600 units, longer than the trail of 1400, so the oldest dash has to
  // be cut at the trail's end.
  for (int i = 0; i < 600; ++i) t.path->_process(1.0 / 30.0);
  const Intervals dashes = t.path->get_visible_dash_intervals();
  ASSERT_FALSE(dashes.empty());
  const double lead = t.path->get_lead_distance();
  EXPECT_NEAR(dashes.front().first, lead - 1400.0, 1e-6);
  EXPECT_LE(dashes.back().second, lead);
  // The route reaches back at most the trail, the trim margin and a segment.
  EXPECT_GE(t.path->get_path_start_distance(), lead - 1400.0 - 420.0 - 280.0);
}

TEST(DottedMapPath, TinySegmentsStillAdvance) {
  // Used as they stand, these lengths would add points without bringing the route's end any
  // further, and the lead could not be reached.
  for (double length : {0.0, 1e-9, -0.5}) {
    auto p = endless();
    p->procedural_segment_length = length;
    p->lead_speed = 50.0;
    PathInTree t(std::move(p));
    t.path->_process(1.0);
    EXPECT_GE(t.path->get_path_end_distance(), t.path->get_lead_distance()) << length;
  }
  // Far out, float32 points stop moving by one unit: the extension gives up
  // instead of hanging.
  auto far = endless();
  // Floats near 1e9 lie 64 apart, so adding a segment of 1 leaves a point where it was. The two
  // given points are two such steps apart and thus distinct.
  far->path_points = {{1e9f, 0}, {1e9f + 128.0f, 0}};
  far->procedural_segment_length = 1.0;
  PathInTree t(std::move(far));
  t.path->_process(10.0);
  // Getting here is the test: what matters is that the call above returns.
  SUCCEED();
}

TEST(DottedMapPath, PlannerCountsComeFromItsPlanner) {
  auto p = endless();
  p->use_pathfinder = true;
  p->pathfinder_target_queue_min = 0;  // counts as one
  PathInTree t(std::move(p));
  // Ready alone does not fill the planner's graph; that happens once the path is processed.
  EXPECT_EQ(t.path->get_pathfinder_graph_point_count(), 0);
  t.path->_process(2.0);
  EXPECT_GT(t.path->get_pathfinder_graph_point_count(), 0);
  // The planned route too must keep the look-ahead of 480 beyond the lead.
  EXPECT_GE(t.path->get_path_end_distance(), t.path->get_lead_distance() + 480.0 - 1e-6);
}

}  // namespace
}  // namespace vellicor
