// The map's layout alone, with a bare camera and no screen: node lookup and
// hit areas, the framing zoom, and the pan with its clamp, its zoom-out and
// the framing that waits for a selection pan.
#include "map_ui/act_map_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas/camera_2d.h"
#include "map_ui/touch_camera_controller.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

engine::Dictionary record(int64_t id, Vector2 position, const char* type = "encounter") {
  engine::Dictionary d;
  d.set("id", id);
  d.set("layer", id - 1);
  d.set("type", type);
  d.set("position", position);
  return d;
}

TEST(ActMapLayout, NodesAreFoundByIdAndHitInsideTheirHexagonOnly) {
  ActMapLayout layout;
  engine::Array records;
  records.push_back(record(1, Vector2(0, 0), "start"));
  records.push_back(record(3, Vector2(200, 0)));  // out of order: still found
  records.push_back(record(2, Vector2(100, 0)));
  records.push_back(record(4, Vector2(30, 0)));  // overlaps node 1
  layout.set_nodes(records);
  ASSERT_NE(layout.node(3), nullptr);
  EXPECT_EQ(layout.node(3)->position, Vector2(200, 0));
  EXPECT_EQ(layout.node(1)->type, "start");
  EXPECT_EQ(layout.node(9), nullptr);

  const ActMapLayout::Measures m;  // hexagons of 56, reach 56
  const struct {
    Vector2 point;
    std::vector<int64_t> ids;
    int64_t hit;
  } cases[] = {
      {{0, 0}, {1, 2, 3}, 1},
      {{50, 0}, {1, 2, 3}, -1},  // the flat sides stand 48.5 out: between 1 and 2
      {{55, 0}, {1, 2, 3}, 2},
      {{15, 0}, {1, 4}, 1},  // the order decides where both could hit
      {{15, 0}, {4, 1}, 4},
      {{0, 54}, {1, 2, 3}, 1},  // a corner points down
      {{0, 60}, {1, 2, 3}, -1},
      {{200, 0}, {1, 2}, -1},  // node 3 not asked
      {{0, 0}, {}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(layout.first_hit(c.ids, c.point, m), c.hit) << c.point.x << ", " << c.point.y;
  }
  ActMapLayout::Measures narrow;
  narrow.selectable_radius = 40;
  EXPECT_EQ(layout.first_hit({1}, Vector2(0, 50), narrow), -1) << "the reach bounds the hexagon";
}

TEST(ActMapLayout, TheFramingZoomIsThePresentOneUnlessTheNodesDoNotFit) {
  const ActMapLayout::Measures m;
  const Vector2 pixels(1280, 720);
  // 640 apart, each end's hexagon 56 × 1.08 more.
  const std::vector<Vector2> row = {{0, 0}, {320, 0}, {640, 0}};
  EXPECT_DOUBLE_EQ(ActMapLayout::framing_zoom(row, 1.0, pixels, m), 1.0);
  EXPECT_NEAR(ActMapLayout::framing_zoom(row, 3.0, pixels, m), 1280 / (640 + 2 * 56 * 1.08), 1e-5);
  EXPECT_DOUBLE_EQ(ActMapLayout::framing_zoom({}, 3.0, pixels, m), 3.0);
  EXPECT_DOUBLE_EQ(ActMapLayout::framing_zoom(row, 3.0, Vector2(), m), 3.0);
  EXPECT_DOUBLE_EQ(ActMapLayout::framing_margin(m), 168.0);
  EXPECT_EQ(ActMapLayout::visible_extent(pixels, Vector2(2, 0)), Vector2(640, 720000));
  EXPECT_DOUBLE_EQ(ActMapLayout::pan_duration(3.5, 0.62), 0.62);
  EXPECT_DOUBLE_EQ(ActMapLayout::pan_duration(7, 0.62), 0.31);
  EXPECT_DOUBLE_EQ(ActMapLayout::pan_duration(0, 0.62), 0.0);
}

TEST(ActMapLayout, APanEasesToItsClampedTargetAndZoomsOutToTheControllersLeast) {
  engine::Camera2D camera;
  TouchCameraController controller;
  controller.playable_bounds = Rect2(-500, -500, 1000, 1000);
  controller.min_zoom = 0.5;
  const ActMapLayout::Rig rig{&camera, &controller, Vector2(1280, 720)};
  ActMapLayout layout;
  // A target outside the playable area stops at its edge.
  layout.set_pan(rig, Vector2(900, 0), false);
  EXPECT_EQ(layout.pan().target, Vector2(500, 0));
  EXPECT_TRUE(layout.advance_pan(rig, 0.31, 0.62).empty());
  EXPECT_EQ(camera.get_position(), Vector2(250, 0)) << "halfway, eased";
  layout.advance_pan(rig, 0.31, 0.62);
  EXPECT_EQ(camera.get_position(), Vector2(500, 0));
  EXPECT_FALSE(layout.pan().active);

  // Nodes 4000 apart fit no zoom the controller allows: the pan ends at its least.
  camera.set_zoom(Vector2(2, 2));
  layout.frame(rig, {{-2000, 0}, {2000, 0}}, false, ActMapLayout::Measures());
  EXPECT_DOUBLE_EQ(layout.pan().target_zoom, 0.5);
  layout.advance_pan(rig, 1.0, 0.62);
  EXPECT_EQ(camera.get_zoom(), Vector2(0.5, 0.5));
  // Nodes that fit leave the zoom alone.
  layout.frame(rig, {{0, 0}}, false, ActMapLayout::Measures());
  EXPECT_DOUBLE_EQ(layout.pan().target_zoom, 0.0);

  // A jump (no duration) lands at once.
  layout.set_pan(rig, Vector2(-100, 40), false);
  layout.advance_pan(rig, 0.0, 0.0);
  EXPECT_EQ(camera.get_position(), Vector2(-100, 40));
}

TEST(ActMapLayout, AFramingDeferredBehindASelectionPanIsHandedBackAtItsEnd) {
  engine::Camera2D camera;
  const ActMapLayout::Rig rig{&camera, nullptr, Vector2(1280, 720)};
  ActMapLayout layout;
  layout.set_pan(rig, Vector2(300, 0), true);
  EXPECT_TRUE(layout.selection_pan_running(0.62));
  EXPECT_FALSE(layout.selection_pan_running(0.0)) << "a jump never runs";
  layout.defer_framing({4, 5});
  layout.defer_framing({6});  // replaces, not queues
  EXPECT_TRUE(layout.advance_pan(rig, 0.3, 0.62).empty());
  EXPECT_EQ(layout.advance_pan(rig, 0.4, 0.62), std::vector<int64_t>{6});
  EXPECT_TRUE(layout.deferred_framing().empty());
  EXPECT_FALSE(layout.selection_pan_running(0.62));
  // Without a camera nothing moves and nothing is handed back.
  ActMapLayout bare;
  bare.defer_framing({1});
  EXPECT_TRUE(bare.advance_pan(ActMapLayout::Rig{}, 1.0, 0.62).empty());
  bare.reset_pan();
  EXPECT_TRUE(bare.deferred_framing().empty());
}

}  // namespace
}  // namespace vellicor
