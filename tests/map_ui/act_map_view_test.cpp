// The act map view driven frame by frame: its phases and their timings,
// refusals, the signal, generation, the camera's framing and pans, the hit
// hexagon, the drawing read back from the draw list, hover and its status
// text, the avoidance rectangles and the start-up timing lines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_item.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "map/map_scene_terrain.h"
#include "map_ui/act_map_draw_pass.h"
#include "map_ui/act_map_layout.h"
#include "map_ui/act_map_view.h"
#include "map_ui/parchment_hex_overlay.h"
#include "parchment_widgets/parchment_ink_panel.h"
#include "parchment_widgets/parchment_node_status_box.h"

namespace vellicor {
namespace {

using engine::Color;
using engine::DrawCommand;
using engine::Rect2;
using engine::Vector2;

// Every simulated frame lasts 10 ms, so a measured time can only land on a multiple of that. The
// 0.015 tolerances on timings below allow about one and a half frames either way.
constexpr double FRAME = 1.0 / 100;

// Captures log lines for as long as it lives. It has to be declared before the ActMap whose lines
// it should catch, because the view already logs while the fixture's constructor runs. Its
// destructor sets the sink to null instead of restoring an earlier one, so two of these cannot be
// nested.
struct Lines : engine::LogSink {
  Lines() { engine::set_log_sink(this); }
  ~Lines() override { engine::set_log_sink(nullptr); }
  // The view's characters belong to the caller, so the text is copied into an owned string.
  void write(bool, std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// One emission of the view's node_selected signal, kept so tests can check the order, number and
// content of the signals.
struct Selection {
  int64_t id;
  std::string type;
};

// A map scene with the view, a camera at the origin and a status box; the
// overlay only when asked for, since building its terrain takes a while.
struct ActMap {
  // Builds the whole scene outside the tree, then hands it over. Paths and the test's own settings
  // must be in place before set_current_scene, because entering the tree is what generates the
  // act; a setting such as generate_on_ready or choice_count would otherwise come too late for it.
  explicit ActMap(const std::function<void(ActMapView&)>& configure = {}, bool with_camera = true,
                  bool with_overlay = false) {
    // The framing and zoom expectations below are worked out for this 1280 × 720 view.
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    auto scene = std::make_unique<engine::Node2D>("Map");
    if (with_overlay) {
      auto* overlay = scene->create_child<ParchmentHexOverlay>("Overlay");
      overlay->hex_radius = MapSceneTerrainSettings().hex_radius;
    }
    view = scene->create_child<ActMapView>("View");
    box = scene->create_child<ParchmentNodeStatusBox>("Box");
    if (with_camera) camera = scene->create_child<engine::Camera2D>("Camera");
    // The paths are relative to the view, so they name its siblings. All three are set even when
    // the camera or overlay was not created; such a path then simply finds no node.
    view->camera_path = "../Camera";
    view->terrain_overlay_path = "../Overlay";
    view->hover_status_box_path = "../Box";
    if (configure) configure(*view);
    // The lambda keeps the fixture's address, so an ActMap must stay where it was built while its
    // view can still signal.
    view->node_selected.connect(view, [this](int64_t id, std::string type) {
      selections.push_back({id, std::move(type)});
    });
    // Ownership passes to the tree here. The view, box and camera pointers stay usable only while
    // the tree keeps this scene.
    tree.set_current_scene(std::move(scene));
  }
  void step(double seconds) {
    // The 1e-9 margin absorbs the rounding of repeatedly adding 0.01. Without it, t could stand a
    // hair below the target after the last wanted frame and run one more. A duration that is no
    // multiple of a frame is rounded up.
    for (double t = 0; t < seconds - 1e-9; t += FRAME) tree.step(FRAME);
  }
  // Seconds until something is offered (or -1 after `limit`).
  double time_until_offered(double limit = 3.0) {
    // Looks before it steps, so nodes already on offer give 0 and no time passes. The -1 is also
    // how the walks to the boss learn that nothing more will be offered.
    double t = 0;
    while (view->get_reachable_node_ids().empty()) {
      if (t > limit) return -1;
      tree.step(FRAME);
      t += FRAME;
    }
    return t;
  }
  // at() throws on an empty list, so call this only once time_until_offered has returned 0 or
  // more.
  int64_t first_offered() const { return view->get_reachable_node_ids().at(0); }
  // Finds a node's body by what was drawn: a six-cornered polygon in the body's colour, centred on
  // the node. The pointer leads into the view's draw list, so use it before the next redraw. Null
  // means no such body was drawn.
  const DrawCommand* body_of(int64_t id) const {
    // Ids count from 1 in list order, so node 1 is entry 0. An id of 0 or one past the list would
    // index outside it.
    const Vector2 at = view->get_nodes()[id - 1].as_dict().get_vector2("position");
    for (const DrawCommand& c : view->get_draw_list().commands()) {
      if (c.kind != DrawCommand::Kind::POLYGON || c.points.size() != 6) continue;
      // Red and blue are enough to tell the body from other hexagons here; green and alpha are
      // left out of the match.
      if (std::fabs(c.color.r - 0.94f) > 1e-4 || std::fabs(c.color.b - 0.58f) > 1e-4) continue;
      Vector2 mean;
      // The six corners lie evenly around the centre, so their mean is the centre. It is built
      // from float sums, hence the small tolerance.
      for (Vector2 p : c.points) mean += p / 6.0;
      if (mean.distance_to(at) < 1e-3) return &c;
    }
    return nullptr;
  }
  double drawn_radius(int64_t id) const {
    const DrawCommand* c = body_of(id);
    const Vector2 at = view->get_nodes()[id - 1].as_dict().get_vector2("position");
    // In a regular hexagon any corner stands one radius from the centre, so the first will do. A
    // node without a drawn body gives -1, which no expected radius can match.
    return c ? c->points[0].distance_to(at) : -1;
  }
  Vector2 position_of(int64_t id) const {
    return view->get_nodes()[id - 1].as_dict().get_vector2("position");
  }

  engine::SceneTree tree;
  ActMapView* view = nullptr;
  ParchmentNodeStatusBox* box = nullptr;
  engine::Camera2D* camera = nullptr;
  std::vector<Selection> selections;
};

TEST(ActMapView, ChoicesOfferTheNextNodesAfterTheirAnimations) {
  ActMap map;
  ActMapView& v = *map.view;
  // The starts are on offer without a single frame stepped, since generation runs as the scene
  // enters the tree.
  ASSERT_EQ(v.get_reachable_node_ids(), v.get_start_node_ids());
  ASSERT_EQ(v.get_start_node_ids().size(), 3u);
  const int64_t start = v.get_start_node_ids()[1];
  ASSERT_TRUE(v.select_node(start));
  // The chosen start counts as visible while its two siblings move to the fading list, so the
  // three starts are split between the lists and nothing is on offer until the reveal has ended.
  EXPECT_EQ(v.get_visible_node_ids(), std::vector<int64_t>{start});
  EXPECT_EQ(v.get_fading_node_ids().size(), 2u);
  EXPECT_TRUE(v.get_reachable_node_ids().empty());
  // Refused while the fade runs: nothing changes.
  EXPECT_FALSE(v.select_node(v.get_start_node_ids()[0]));
  EXPECT_EQ(v.get_current_node_id(), start);
  // 0.35 fade + 0.32 reveal, to a frame.
  EXPECT_NEAR(map.time_until_offered(), 0.67, 0.015);
  EXPECT_EQ(v.get_revealed_layer(), 1);
  const std::vector<int64_t> offered = v.get_reachable_node_ids();

  const int64_t next = offered.back();
  ASSERT_TRUE(v.select_node(next));
  // Half of the 0.62 s travel, which is why the progress should read 0.5.
  map.step(0.31);
  EXPECT_NEAR(v.get_travel_progress(), 0.5, 0.02);
  // A node that was on offer a moment ago is refused while the travel to it runs.
  EXPECT_FALSE(v.select_node(next));
  // 0.62 travel + 0.32 reveal; the fade ended during the travel.
  EXPECT_NEAR(0.31 + map.time_until_offered(), 0.94, 0.015);
  EXPECT_EQ(v.get_current_node_id(), next);
  EXPECT_EQ(v.get_selected_route_node_ids(), (std::vector<int64_t>{start, next}));
  EXPECT_EQ(v.get_traveled_edges(), (std::vector<ActMapEdge>{{start, next}}));
  EXPECT_EQ(v.get_revealed_layer(), 2);
  // With the travel over, its edge has moved to the travelled edges and none is active.
  EXPECT_TRUE(v.get_active_travel_edge().empty());
}

TEST(ActMapView, AWalkToTheBossSignalsEveryChoiceOnceAndThenRefuses) {
  ActMap map;
  ActMapView& v = *map.view;
  int choices = 0;
  // The loop ends when three seconds pass with nothing on offer, which happens once the boss is
  // reached.
  while (map.time_until_offered() >= 0) {
    ASSERT_TRUE(v.select_node(map.first_offered()));
    ++choices;
    // Guards against an act that keeps offering nodes, which would otherwise loop for ever.
    ASSERT_LT(choices, 20);
  }
  // One choice per layer: the start lies on layer 1 and the boss on layer 7.
  EXPECT_EQ(choices, 7);
  ASSERT_EQ(map.selections.size(), 7u);
  EXPECT_EQ(map.selections.front().type, "start");
  EXPECT_EQ(map.selections.front().id, v.get_selected_start_node_id());
  EXPECT_EQ(map.selections.back().type, "boss");
  EXPECT_EQ(map.selections.back().id, v.get_current_node_id());
  EXPECT_TRUE(v.get_reachable_node_ids().empty());
  // At the end every node is refused, the visited ones and the boss itself included, and the
  // signal count below shows that a refusal emits nothing.
  for (const engine::Variant& n : v.get_nodes()) {
    EXPECT_FALSE(v.select_node(n.as_dict().get_int("id")));
  }
  EXPECT_EQ(map.selections.size(), 7u);
  // Everything off the route has faded by now, so the visible nodes are exactly the seven chosen
  // ones, in the order of the walk.
  EXPECT_EQ(v.get_visible_node_ids(), v.get_selected_route_node_ids());
}

TEST(ActMapView, RefusalsWithoutInputOrAnActOrForNodesNotOffered) {
  // Without generation on ready there is no act yet, so the queries must cope with an empty node
  // list: the start id is -1 and the hexagon has no points.
  ActMap map([](ActMapView& v) { v.generate_on_ready = false; });
  ActMapView& v = *map.view;
  EXPECT_FALSE(v.select_node(1));
  EXPECT_TRUE(v.get_nodes().empty());
  EXPECT_EQ(v.get_start_node_id(), -1);
  EXPECT_TRUE(v.get_node_hex_points(1).empty());
  v.ensure_map_generated();
  const int64_t start = v.get_start_node_ids()[0];
  v.input_enabled = false;
  EXPECT_FALSE(v.select_node(start));
  v.input_enabled = true;
  // Ids run from 1 without gaps, so the number of nodes is also the last id.
  const int64_t not_offered = v.get_nodes().size();  // the boss
  EXPECT_FALSE(v.select_node(not_offered));
  EXPECT_FALSE(v.select_node(9999));
  EXPECT_TRUE(map.selections.empty());
  // The same start that was refused with input off is accepted now, so none of the refusals above
  // has used it up or left the view busy.
  EXPECT_TRUE(v.select_node(start));
}

TEST(ActMapView, ASingleStartNodeRevealsAtOnce) {
  // With one start there are no siblings to fade. The fade phase is skipped and only the 0.32 s
  // reveal remains, instead of 0.35 + 0.32 s.
  ActMap map([](ActMapView& v) { v.choice_count = 1; });
  ActMapView& v = *map.view;
  ASSERT_TRUE(v.select_node(v.get_start_node_id()));
  EXPECT_TRUE(v.get_fading_node_ids().empty());
  EXPECT_GT(v.get_visible_node_ids().size(), 1u) << "its successors are drawn at once";
  EXPECT_NEAR(map.time_until_offered(), 0.32, 0.015);
}

TEST(ActMapView, EqualSeedsGiveEqualActsAndGenerationResetsProgress) {
  ActMap map;
  ActMapView& v = *map.view;
  const engine::Array nodes = v.get_nodes();
  const engine::Array edges = v.get_edges();
  ASSERT_TRUE(v.select_node(v.get_start_node_id()));
  // Stops in the middle of the 0.35 s fade, so the regeneration below has a current node, a route
  // and fading nodes to reset.
  map.step(0.1);
  v.ensure_map_generated();
  EXPECT_EQ(v.get_current_node_id(), v.get_start_node_id()) << "ensure keeps the act";
  // The seed has not changed, so the new act must equal the first one while all progress is
  // dropped.
  v.generate_map();
  EXPECT_EQ(v.get_nodes(), nodes);
  EXPECT_EQ(v.get_edges(), edges);
  EXPECT_EQ(v.get_current_node_id(), -1);
  EXPECT_TRUE(v.get_selected_route_node_ids().empty());
  EXPECT_TRUE(v.get_fading_node_ids().empty());
  EXPECT_EQ(v.get_reachable_node_ids(), v.get_start_node_ids());

  // From here each generation draws a seed and stores it in map_seed. The count of 2 covers just
  // these two runs; the earlier ones with a fixed seed do not add to it.
  v.randomize_map_seed_on_generate = true;
  v.generate_map();
  const int64_t first = v.map_seed;
  v.generate_map();
  EXPECT_EQ(v.get_runtime_seed_count(), 2);
  EXPECT_GE(v.map_seed, 0);
  EXPECT_NE(v.map_seed, first);
}

TEST(ActMapView, FramingCentresWhatIsWiderThanTheView) {
  const Vector2 view(1280, 720);
  // Nodes at 0, 0 and 1600: the content box (-168 to 1768) is wider than the view.
  EXPECT_FLOAT_EQ(ActMapLayout::framing_target_for({{0, 0}, {0, 0}, {1600, 0}}, 168, view).x, 800);
  // Box -168 to 968, mean 200, limits 328 and 472.
  EXPECT_FLOAT_EQ(ActMapLayout::framing_target_for({{0, 0}, {0, 0}, {0, 0}, {800, 0}}, 168, view).x,
                  328);
  // A view without a size sets no limits, so the plain mean comes back. No points at all give the
  // origin.
  EXPECT_EQ(ActMapLayout::framing_target_for({{10, 20}, {30, 40}}, 168, Vector2()),
            Vector2(20, 30));
  EXPECT_EQ(ActMapLayout::framing_target_for({}, 168, view), Vector2());
  // The override fixes the view size used for framing, so at zoom 2 the camera sees 1280 / 2 by
  // 720 / 2, the 640 × 360 passed to the layout function below.
  ActMap map([](ActMapView& v) { v.camera_viewport_size_override = Vector2(1280, 720); });
  // The view's own margin is 56 + 2 × 56 = 168, and the zoom divides the view.
  map.camera->set_zoom(Vector2(2, 2));
  const std::vector<int64_t> starts = map.view->get_start_node_ids();
  std::vector<Vector2> points;
  for (int64_t id : starts) points.push_back(map.position_of(id));
  EXPECT_EQ(map.view->get_framing_target(starts),
            ActMapLayout::framing_target_for(points, 168, Vector2(640, 360)));
}

// Seconds the first pan after a start choice takes to bring the camera to rest.
double pan_seconds(ActMap& map) {
  EXPECT_TRUE(map.view->select_node(map.view->get_start_node_id()));
  double t = 0;
  while (map.view->is_camera_panning() && t < 5) {
    map.tree.step(FRAME);
    t += FRAME;
  }
  return t;
}

TEST(ActMapView, LerpSpeedScalesPansAndZeroJumps) {
  // The 5 s fade holds back the reveal, and with it the framing pans, so that the selection pan is
  // measured alone.
  ActMap normal([](ActMapView& v) { v.fade_duration = 5; });
  EXPECT_NEAR(pan_seconds(normal), 0.62, 0.015);
  EXPECT_EQ(normal.camera->get_position(), normal.view->get_camera_target_position());
  ActMap fast([](ActMapView& v) {
    v.camera_lerp_speed = 7;
    v.fade_duration = 5;
  });
  // The pan takes 2.17 s divided by the speed: 7 gives 0.31 s, and the default's 0.62 s matches a
  // speed of 3.5.
  EXPECT_NEAR(pan_seconds(fast), 0.31, 0.015);
  ActMap jump([](ActMapView& v) {
    v.camera_lerp_speed = 0;
    v.fade_duration = 5;
  });
  // Speed 0 still needs one frame to put the camera on its target, since the pan is carried out in
  // the frame step.
  EXPECT_NEAR(pan_seconds(jump), FRAME, 1e-9);
  EXPECT_EQ(jump.camera->get_position(), jump.view->get_camera_target_position());
  // Camera control off: the pan stands still.
  ActMap held([](ActMapView& v) { v.fade_duration = 5; });
  held.view->camera_control_enabled = false;
  // Choosing still starts a pan with camera control off; only its progress is held. After a
  // second, longer than a normal pan, the camera is still at the origin and the pan still pending.
  ASSERT_TRUE(held.view->select_node(held.view->get_start_node_id()));
  held.step(1.0);
  EXPECT_EQ(held.camera->get_position(), Vector2());
  EXPECT_TRUE(held.view->is_camera_panning());
}

TEST(ActMapView, FramingDuringASelectionPanWaitsAndIsReplacedNotQueued) {
  // A 2.17 s selection pan spans both framings of the start choice: the
  // reveal's begin (0.35 s) and its end (0.67 s).
  ActMap map([](ActMapView& v) { v.camera_lerp_speed = 1; });
  ActMapView& v = *map.view;
  ASSERT_TRUE(v.select_node(v.get_start_node_id()));
  EXPECT_TRUE(v.get_deferred_framing().empty());
  // At 0.5 s the reveal has begun, so its framing is already waiting behind the selection pan.
  map.step(0.5);
  EXPECT_FALSE(v.get_deferred_framing().empty()) << "the reveal's framing waits";
  map.step(0.3);
  // At 0.8 s the reveal has ended. The framing of the offered nodes has taken the place of the
  // earlier one.
  EXPECT_EQ(v.get_deferred_framing(), v.get_reachable_node_ids());
  // Brings the total to 2.19 s, two frames past the end of the selection pan, so the waiting
  // framing has just been started.
  map.step(2.17 - 0.8 + 0.02);
  EXPECT_TRUE(v.get_deferred_framing().empty());
  EXPECT_TRUE(v.is_camera_panning()) << "one framing pan follows";
  // One framing pan takes 2.17 s at this speed. If both framings had been queued, a second pan
  // would still be running after these 2.2 s.
  map.step(2.2);
  EXPECT_FALSE(v.is_camera_panning()) << "and only one";
  EXPECT_EQ(map.camera->get_position(), v.get_framing_target(v.get_reachable_node_ids()));
}

// Nodes that do not fit the view at the present zoom: the pan zooms out
// just far enough to show them all, and leaves the zoom alone where they fit.
TEST(ActMapView, FramingZoomsOutOnlyWhereTheNodesDoNotFit) {
  // Every node branches, so a choice offers two nodes at least 320 apart.
  ActMap map([](ActMapView& v) { v.readable_route_branch_chance = 1.0; });
  ActMapView& v = *map.view;
  const std::vector<int64_t> starts = v.get_start_node_ids();
  EXPECT_DOUBLE_EQ(v.get_framing_zoom(starts), 1.0) << "they fit at zoom 1";
  // The start row spans 640 units, each end node's hexagon at most 60.48 more.
  map.camera->set_zoom(Vector2(3, 3));
  // At zoom 3 the view shows about 427 units and the row needs 640 + 120.96 = 760.96, so the zoom
  // drops to 1280 / 760.96, about 1.68.
  EXPECT_NEAR(v.get_framing_zoom(starts), 1280 / (640 + 2 * 56 * 1.08), 1e-5);

  ASSERT_TRUE(v.select_node(v.get_start_node_id()));
  ASSERT_GT(map.time_until_offered(), 0);
  // Leaves time for the framing pan, 0.62 s at the default speed, to finish before the zoom is
  // read.
  map.step(1.0);
  ASSERT_FALSE(v.is_camera_panning());
  const std::vector<int64_t> offered = v.get_reachable_node_ids();
  ASSERT_EQ(offered.size(), 2u);
  // Centre distance plus a hexagon of the largest drawn radius, 56 × 1.08, on either side. Even
  // the smallest distance of 320 gives 440.96, which asks for a zoom of 2.90, so zooming out from
  // 3 is needed whatever the act.
  const double width =
      std::fabs(map.position_of(offered[1]).x - map.position_of(offered[0]).x) + 2 * 56 * 1.08;
  const double zoom = map.camera->get_zoom().x;
  EXPECT_NEAR(zoom, 1280 / width, 1e-4);
  // Dividing the half view by the zoom turns screen units into map units. The rectangle is then
  // what the camera shows, and each offered node's 112-unit square must lie inside it.
  const Vector2 half = Vector2(640, 360) / zoom;
  const Rect2 visible(map.camera->get_position() - half, half * 2.0);
  for (int64_t id : offered)
    EXPECT_TRUE(visible.encloses(Rect2(map.position_of(id) - Vector2(56, 56), Vector2(112, 112))))
        << "node " << id;
}

TEST(ActMapView, NoCameraMeansNoPansAndChoicesStillWork) {
  ActMap map({}, /*with_camera=*/false);
  ASSERT_TRUE(map.view->select_node(map.view->get_start_node_id()));
  EXPECT_FALSE(map.view->is_camera_panning());
  // The offer comes from the fade and reveal timers, so it arrives although there is no pan to
  // wait for.
  EXPECT_GT(map.time_until_offered(), 0);
}

TEST(ActMapView, TheHitAreaIsTheHexagonWithinTheSelectableRadius) {
  // An offset from the start node and whether a press there should choose it. (52, 0) is within 56
  // of the centre but past the flat side at 48.5, and (0, 50) is inside the hexagon but beyond a
  // radius of 40, so both tests are needed. (40, 40) is 56.6 out and misses.
  struct Case {
    Vector2 offset;
    double selectable_radius;
    bool hit;
  };
  // Corners at the top and bottom (56 out); the flat sides stand 48.5 out.
  const Case cases[] = {
      {{0, 0}, 56, true},   {{0, 54}, 56, true},  {{0, -54}, 56, true}, {{47, 0}, 56, true},
      {{52, 0}, 56, false}, {{0, 50}, 40, false}, {{30, 30}, 56, true}, {{40, 40}, 56, false},
  };
  for (const Case& c : cases) {
    // A hit chooses the start and takes it off the offer, so each case gets a map of its own.
    ActMap map([&](ActMapView& v) { v.selectable_radius = c.selectable_radius; });
    const int64_t start = map.view->get_start_node_id();
    EXPECT_EQ(map.view->choose_at(map.position_of(start) + c.offset), c.hit)
        << c.offset.x << ", " << c.offset.y << " at radius " << c.selectable_radius;
  }
  const std::vector<Vector2> hex = ActMapLayout::hex_points(Vector2(), 56);
  ASSERT_EQ(hex.size(), 6u);
  // Corners go round in steps of 60°, with y pointing down, so corner 1 is the bottom one and
  // corner 4, half a turn on, the top.
  EXPECT_NEAR(hex[1].y, 56, 1e-4);  // 90°: bottom
  EXPECT_NEAR(hex[4].y, -56, 1e-4);
  // A radius of 1 gives corners 4 out: the layout keeps hexagons from shrinking below that.
  EXPECT_NEAR(ActMapLayout::hex_points(Vector2(), 1)[0].length(), 4, 1e-4);
}

TEST(ActMapView, PointerPressesChooseThroughTheCameraAndMotionHovers) {
  ActMap map;
  // With the camera moved and zoomed, screen and map positions differ, so a press used without
  // conversion would miss the node.
  map.camera->set_position(Vector2(100, -50));
  map.camera->set_zoom(Vector2(2, 2));
  map.tree.step(FRAME);
  const int64_t start = map.view->get_start_node_ids()[2];
  const Vector2 screen = map.view->get_screen_point(map.position_of(start));
  engine::InputEventMouseMotion motion;
  motion.position = screen;
  map.tree.dispatch_input(motion);
  EXPECT_EQ(map.view->get_hovered_node_id(), start);
  EXPECT_TRUE(map.box->is_showing());
  // The right button is ignored even over an offered node. A touch at the same point chooses it,
  // just as a left press would.
  map.tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::RIGHT, true, screen));
  EXPECT_EQ(map.view->get_current_node_id(), -1);
  map.tree.dispatch_input(engine::InputEventScreenTouch(0, true, screen));
  EXPECT_EQ(map.view->get_current_node_id(), start);
  EXPECT_EQ(map.view->get_hovered_node_id(), -1) << "a choice clears the hover";
  EXPECT_FALSE(map.box->is_showing());
  // Hidden, the view takes no pointer input.
  ActMap hidden;
  // Hiding has to be what stops the next press: it is a left press on an offered start, with
  // nothing else in its way.
  hidden.view->hide();
  const int64_t other = hidden.view->get_start_node_id();
  hidden.tree.dispatch_input(engine::InputEventMouseButton(
      engine::MouseButton::LEFT, true, hidden.view->get_screen_point(hidden.position_of(other))));
  EXPECT_EQ(hidden.view->get_current_node_id(), -1);
}

TEST(ActMapView, OfferedNodesStandLargerAndTheCurrentLargerStill) {
  ActMap map;
  ActMapView& v = *map.view;
  // The draw list holds the last drawing, so each change of state needs a redraw before radii are
  // read back.
  v.redraw_now();
  // The three sizes are 58.24 for an offered node, 60.48 for the current one and 56 for a visited
  // one.
  EXPECT_NEAR(map.drawn_radius(v.get_start_node_id()), 56 * 1.04, 1e-3);
  ASSERT_TRUE(v.select_node(v.get_start_node_id()));
  // Waits until the reveal is over, because the next nodes have to be on offer to be drawn at
  // their larger size.
  map.time_until_offered();
  v.redraw_now();
  EXPECT_NEAR(map.drawn_radius(v.get_start_node_id()), 56 * 1.08, 1e-3);
  const int64_t next = map.first_offered();
  EXPECT_NEAR(map.drawn_radius(next), 56 * 1.04, 1e-3);
  ASSERT_TRUE(v.select_node(next));
  map.time_until_offered();
  v.redraw_now();
  EXPECT_NEAR(map.drawn_radius(v.get_start_node_id()), 56, 1e-3) << "a route node";
  // A node without a site shows the plain disc of radius 7.
  const Vector2 at = map.position_of(next);
  // This map has no terrain overlay, so its nodes carry no site and the fallback disc is what
  // marks them.
  bool disc = false;
  for (const DrawCommand& c : v.get_draw_list().commands()) {
    disc |= c.kind == DrawCommand::Kind::CIRCLE && c.radius == 7.0f && c.center == at;
  }
  EXPECT_TRUE(disc);
}

TEST(ActMapView, TheBossShowsItsDarkDot) {
  ActMap map;
  ActMapView& v = *map.view;
  while (map.time_until_offered() >= 0) v.select_node(map.first_offered());
  v.redraw_now();
  const int64_t boss = v.get_current_node_id();
  const Vector2 at = map.position_of(boss);
  int dots = 0;
  for (const DrawCommand& c : v.get_draw_list().commands()) {
    // The dot scales with the drawn radius: 0.18 × 60.48 is about 10.89, as the boss is the
    // current node by now. Position, radius and colour together keep it apart from the other
    // circles at the same centre.
    if (c.kind == DrawCommand::Kind::CIRCLE && c.center == at &&
        std::fabs(c.radius - 0.18 * 56 * 1.08) < 1e-3 && c.color == Color(0.12, 0.07, 0.04, 1)) {
      ++dots;
    }
  }
  EXPECT_EQ(dots, 1);
  EXPECT_EQ(map.selections.back().type, "boss");
}

// Draws one glyph or one travel line alone, so the draw list holds only it.
class DrawProbe : public engine::CanvasItem {
 public:
  std::function<void(DrawProbe&)> paint;
  ActMapDashes dashes;
  void _draw() override {
    if (paint) paint(*this);
  }
  void draw_site_glyph(const std::string& site, Vector2 center, double alpha) {
    ActMapDrawPass::draw_site_glyph(*this, site, center, alpha);
  }
  void draw_travel_line(Vector2 from, Vector2 to, double progress) {
    ActMapDrawPass::draw_travel_line(*this, from, to, progress, dashes);
  }
};

// The probe dies on return, so the commands are copied out. It needs no tree, because redraw_now
// runs the drawing directly.
std::vector<DrawCommand> probe_draw(const std::function<void(DrawProbe&)>& paint) {
  DrawProbe probe;
  probe.paint = paint;
  probe.redraw_now();
  return probe.get_draw_list().commands();
}

TEST(ActMapView, EachSiteKindHasItsGlyph) {
  using K = DrawCommand::Kind;
  // The kinds are listed in drawing order, since the commands are compared one by one. A node with
  // no site falls back to a single circle.
  struct Case {
    std::string site;
    std::vector<K> kinds;
  };
  const Case cases[] = {
      {"town", {K::RECT, K::LINE, K::LINE}},
      {"camp", {K::LINE, K::LINE, K::LINE}},
      {"crossing", {K::LINE, K::LINE}},
      {"landmark", {K::POLYLINE}},
      {"threat", {K::LINE, K::LINE}},
      {"ruin", {K::CIRCLE}},
      {"", {K::CIRCLE}},
  };
  const Color ink(0.12, 0.07, 0.04, 0.82);
  for (const Case& c : cases) {
    const auto commands =
        probe_draw([&](DrawProbe& p) { p.draw_site_glyph(c.site, Vector2(100, 200), 1.0); });
    // The count is asserted before the loop, which indexes the expected kinds by the command's
    // position.
    ASSERT_EQ(commands.size(), c.kinds.size()) << c.site;
    for (size_t i = 0; i < commands.size(); ++i) {
      EXPECT_EQ(commands[i].kind, c.kinds[i]) << c.site << " #" << i;
    }
    EXPECT_EQ(commands[0].color, ink) << c.site;
  }
  // Drawn at the origin, so points and rectangles read as plain offsets from the node's centre.
  const auto camp = probe_draw([](DrawProbe& p) { p.draw_site_glyph("camp", Vector2(), 0.5); });
  EXPECT_EQ(camp[2].color, Color(0.94, 0.75, 0.4, 0.29)) << "the base line in the mark colour";
  EXPECT_EQ(camp[2].points[0], Vector2(-9, 10));
  const auto town = probe_draw([](DrawProbe& p) { p.draw_site_glyph("town", Vector2(), 1); });
  EXPECT_EQ(town[0].rect, Rect2(-9, -7, 18, 14));
  EXPECT_FALSE(town[0].filled);
}

TEST(ActMapView, TravelLinesStopShortOfTheNodesAndSkipCloseOnes) {
  // Returns only the lines, leaving out the discs at the dash ends. The gap keeps its default; the
  // length is the one dash setting changed here.
  auto dashes = [](Vector2 from, Vector2 to, double progress, double dash = 28) {
    std::vector<DrawCommand> lines;
    for (const DrawCommand& c : probe_draw([&](DrawProbe& p) {
           p.dashes.length = dash;
           p.draw_travel_line(from, to, progress);
         })) {
      if (c.kind == DrawCommand::Kind::LINE) lines.push_back(c);
    }
    return lines;
  };
  const auto full = dashes(Vector2(0, 0), Vector2(300, 0), 1.0);
  ASSERT_FALSE(full.empty());
  // The line stays 18.04 clear of each centre, leaving 263.92 of the 300. Dashes start every 48,
  // being 28 long with a gap of 20, so there are six and the last is cut to 23.92.
  EXPECT_NEAR(full.front().points[0].x, 18.04, 1e-4);
  EXPECT_NEAR(full.back().points[1].x, 300 - 18.04, 1e-3);
  EXPECT_NEAR(full[1].points[0].x, 18.04 + 48, 1e-4);
  EXPECT_EQ(full.front().width, 7.0f);
  EXPECT_EQ(full.front().color, Color(0.2, 0.12, 0.07, 0.84));
  EXPECT_TRUE(dashes(Vector2(0, 0), Vector2(300, 0), 0.0).empty());
  // Both insets together take 36.08, so a link of 36.0 has nothing left to draw while one of 36.2
  // keeps a sliver of 0.12.
  EXPECT_TRUE(dashes(Vector2(0, 0), Vector2(36.0, 0), 1.0).empty());
  EXPECT_TRUE(dashes(Vector2(0, 0), Vector2(0, 0), 1.0).empty());
  EXPECT_FALSE(dashes(Vector2(0, 0), Vector2(36.2, 0), 1.0).empty());
  EXPECT_TRUE(dashes(Vector2(0, 0), Vector2(300, 0), 1.0, 0).empty()) << "no endless walk";
  EXPECT_TRUE(dashes(Vector2(0, 0), Vector2(300, 0), 1.0, -5).empty());
  // Each dash has a disc at either end.
  const auto all =
      probe_draw([](DrawProbe& p) { p.draw_travel_line(Vector2(), Vector2(300, 0), 1); });
  // One line and two discs for each of the six dashes: 18 commands.
  EXPECT_EQ(all.size(), full.size() * 3);
}

TEST(ActMapView, TravelLineDashesAreHeldToALengthAndALinkToABoundOfThem) {
  // A 1e-300 dash with no gap never advanced the walk along the line; a 1e-6
  // one asked for gigabytes of draw commands.
  struct Case {
    const char* name;
    double dash, gap, length;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"a dash far below the float resolution", 1e-300, 0, 300},
      {"a micro dash", 1e-6, 0, 300},
      {"a micro dash and gap", 1e-6, 1e-6, 3e4},
      {"a link ten million long", 28, 20, 1e7},
      {"huge dash and gap", 1e300, 1e300, 300},
      {"an endless dash", inf, 20, 300},
      {"a gap that is not a number", 28, std::nan(""), 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto commands = probe_draw([&](DrawProbe& p) {
      p.dashes.length = c.dash;
      p.dashes.gap = c.gap;
      p.draw_travel_line(Vector2(0, 0), Vector2(float(c.length), 0), 1.0);
    });
    ASSERT_FALSE(commands.empty());
    // At most 128 dashes of three commands each.
    EXPECT_LE(commands.size(), 3u * 128u);
    // The dashes still run from the first node's rim towards the second's.
    EXPECT_NEAR(commands.front().points[0].x, 18.04, 1e-3);
    // A dash is issued as its line and then its two discs, so the last line sits third from the
    // end.
    const float last = commands[commands.size() - 3].points[1].x;
    // Holding the dash count down must not leave the far half of the link bare. The upper limit's
    // tolerance grows with the length, because float positions get coarser far out.
    EXPECT_GT(last, 0.5 * c.length);
    EXPECT_LE(last, c.length - 18.04 + 1e-3 * c.length);
  }
  // A whole act spaced ten million apart draws a bounded frame.
  ActMap map([](ActMapView& v) { v.node_spacing = 1e7; });
  ASSERT_TRUE(map.view->select_node(map.view->get_start_node_ids()[0]));
  ASSERT_GT(map.time_until_offered(), 0);
  map.view->redraw_now();
  EXPECT_LT(map.view->get_draw_list().commands().size(), 2000u);
}

TEST(ActMapView, StatusTextNamesTheNodeItsLayerAndWhetherItIsOpen) {
  ActMap map;
  ActMapView& v = *map.view;
  const std::string start = v.status_text_for_node(v.get_start_node_id());
  // OPEN stands for a node on offer. The same start reads SCOUTED once it has been chosen, as it
  // can no longer be picked.
  EXPECT_EQ(start,
            "[font_size=28][b]Trailhead[/b][/font_size]\n[font_size=18][color=#6b2d1c]starting "
            "route[/color][/font_size]\n[font_size=15][color=#2b1f18]LAYER 1  |  "
            "OPEN[/color][/font_size]");
  const int64_t boss = v.get_nodes().size();
  const std::string b = v.status_text_for_node(boss);
  EXPECT_NE(b.find("Red Signal"), std::string::npos);
  EXPECT_NE(b.find("command threat"), std::string::npos);
  // The text counts layers from 1, while get_revealed_layer gives 1 for the layer after the
  // starts.
  EXPECT_NE(b.find("LAYER 7  |  SCOUTED"), std::string::npos);
  ASSERT_TRUE(v.select_node(v.get_start_node_id()));
  EXPECT_NE(v.status_text_for_node(v.get_start_node_id()).find("SCOUTED"), std::string::npos);
  // An unknown id gives an empty text rather than an error, so a caller need not check the id
  // first.
  EXPECT_EQ(v.status_text_for_node(9999), "");
}

TEST(ActMapView, HoverShowsTheBoxOncePerNodeAndClearsOffIt) {
  ActMap map;
  ActMapView& v = *map.view;
  const int64_t start = v.get_start_node_id();
  // hover_at takes map coordinates; only pointer events go through the camera.
  v.hover_at(map.position_of(start));
  EXPECT_EQ(map.box->get_followed_node_id(), start);
  EXPECT_NE(map.box->get_rich_text().find("Trailhead"), std::string::npos);
  // The same node again: nothing is refreshed.
  map.box->clear_status();
  // The box was cleared by hand just before. If hovering the same node refreshed it, it would show
  // again.
  v.hover_at(map.position_of(start) + Vector2(3, 3));
  EXPECT_FALSE(map.box->is_showing());
  v.hover_at(Vector2(-5000, -5000));
  EXPECT_EQ(v.get_hovered_node_id(), -1);
  // Fading nodes hover too.
  ASSERT_TRUE(v.select_node(start));
  const int64_t fading = v.get_fading_node_ids().at(0);
  v.hover_at(map.position_of(fading));
  EXPECT_EQ(v.get_hovered_node_id(), fading);
  EXPECT_NE(map.box->get_rich_text().find("SCOUTED"), std::string::npos);

  ActMap empty([](ActMapView& view) { view.generate_on_ready = false; });
  // Puts a status up by hand. No node was hovered, so the hover has to clear the box even though
  // the hovered id stays at -1.
  empty.box->show_node_status(1, engine::Variant(), Vector2(), "stale");
  empty.view->hover_at(Vector2());
  EXPECT_FALSE(empty.box->is_showing()) << "no act: the hover clears";
}

TEST(ActMapView, AvoidanceTakesNodeSquaresThenShownPanelsOnly) {
  ActMap map([](ActMapView& v) {
    // Of the four paths only Padded should count: Hidden is not shown, Missing names no node and
    // Camera is not a panel.
    v.hover_status_avoidance_paths = {"../Hidden", "../Missing", "../Padded", "../Camera"};
  });
  engine::Node* scene = map.tree.get_current_scene();
  // The panels join the scene after the view is already in it, so the view must look its paths up
  // when it collects, not once at ready.
  auto* hidden = scene->create_child<ParchmentInkPanel>("Hidden");
  hidden->hide();
  auto* padded = scene->create_child<ParchmentInkPanel>("Padded");
  padded->set_position(Vector2(400, 300));
  padded->set_avoidance_padding(12);
  map.tree.step(FRAME);
  const std::vector<Rect2> rects = map.view->collect_avoidance_rects();
  const size_t nodes = map.view->get_visible_node_ids().size();
  // One square per visible node comes first, in the order of the visible ids, and then the one
  // shown panel.
  ASSERT_EQ(rects.size(), nodes + 1);
  const Vector2 first = map.position_of(map.view->get_visible_node_ids()[0]);
  EXPECT_EQ(rects[0], Rect2(first - Vector2(56, 56), Vector2(112, 112)));
  EXPECT_EQ(rects.back(), padded->get_avoidance_bounds());
  // The padding of 12 sets the two bounds apart, so this shows that the padded ones were used.
  EXPECT_NE(rects.back(), padded->get_map_bounds());
  // The status box gets them with the hover.
  map.view->hover_at(first);
  EXPECT_EQ(map.box->get_avoidance_rects(), rects);
}

TEST(ActMapView, SitesFromTheOverlayAndTheTimingLinesInOrder) {
  // Declared first, so the sink is in place while the map is built and is removed only after the
  // map is gone.
  Lines log;
  ActMap map([](ActMapView& v) { v.startup_timing_enabled = true; }, true, true);
  std::vector<std::string> timing;
  for (const std::string& line : log.lines) {
    if (line.find("startup_timing: act_map_view.") != std::string::npos) timing.push_back(line);
  }
  ASSERT_EQ(timing.size(), 2u);
  // Site placement runs as a part of generate_map, so its line is finished and logged first.
  EXPECT_NE(timing[0].find("act_map_view.terrain_site_placement "), std::string::npos);
  EXPECT_NE(timing[1].find("act_map_view.generate_map "), std::string::npos);
  EXPECT_NE(timing[1].find("ms"), std::string::npos);
  // Every node sits on a tile centre and the starts show town glyphs.
  ParchmentHexOverlay* overlay =
      map.tree.get_current_scene()->get_node_as<ParchmentHexOverlay>("Overlay");
  for (const engine::Variant& n : map.view->get_nodes()) {
    const engine::Dictionary d = n.as_dict();
    EXPECT_FALSE(d.get_string("site_type").empty());
    // Compared exactly: a node takes the tile's own centre as its position, not a point near it.
    EXPECT_EQ(overlay->get_tile_at_world_position(d.get_vector2("position")).get_vector2("center"),
              d.get_vector2("position"));
  }
  map.view->redraw_now();
  int town_roofs = 0;
  for (const DrawCommand& c : map.view->get_draw_list().commands()) {
    // The town glyph's 18 × 14 rectangle serves as its mark, and one is expected for each of the
    // three starts.
    if (c.kind == DrawCommand::Kind::RECT && c.rect.size == Vector2(18, 14)) ++town_roofs;
  }
  EXPECT_EQ(town_roofs, 3);
}

}  // namespace
}  // namespace vellicor
