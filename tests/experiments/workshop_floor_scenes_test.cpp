// The workshop mock-ups: the floor zoom's cover zoom, floor placement and
// visible source rectangle, and the void scene's responsive props, at
// several window sizes, on resize and with missing nodes.
#include "experiments/workshop_floor_scenes.h"

#include <gtest/gtest.h>

#include "engine/canvas/sprite_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/texture_rect.h"
#include "experiments/experiment_scenes.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

// Compares each axis within a tolerance; the label says which of a case's points was off.
void expect_near(Vector2 got, Vector2 want, double tol, const char* what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
}

// Sets the window size before the scene goes in, so the first layout already sees it. The cast
// gives null when the root is not of the expected type, which callers check before using it.
template <typename Scene>
Scene* open(engine::SceneTree& tree, std::unique_ptr<engine::Node> scene, int w, int h) {
  tree.get_root()->set_size(engine::Vector2i(w, h));
  tree.set_current_scene(std::move(scene));
  tree.step(0.0);
  return dynamic_cast<Scene*>(tree.get_current_scene());
}

TEST(WorkshopFloorZoom, TheFloorCoversTheViewAboutItsFocusPoint) {
  struct Case {
    int w, h;
    double factor;
    Vector2 floor_at;
    Rect2 visible;
  };
  // The factor is the largest of 1.75, width / 1280 and height / 720, so the floor leaves no gap:
  // 1440 / 720 gives 2 and 3000 / 1280 gives 2.34375. The floor's position is the view's centre
  // minus the focus point (640, 360) times the factor: 640 - 640 * 1.75 = -480. The visible part
  // is the view divided by the factor about that focus: 1280 / 1.75 = 731.43 wide, starting at
  // 274.29.
  const Case cases[] = {
      {1280, 720, 1.75, {-480, -270}, {274.2857, 154.2857, 731.4286, 411.4286}},
      {1920,
       1080,
       1.75,
       {-160, -90},
       {640 - 1920 / 3.5, 360 - 1080 / 3.5, 1920 / 1.75, 1080 / 1.75}},
      {1280, 1440, 2.0, {-640, 0}, {320, 0, 640, 720}},
      {3000, 720, 2.34375, {1500 - 640 * 2.34375, 360 - 360 * 2.34375}, {0, 206.4, 1280, 307.2}},
  };
  for (const Case& c : cases) {
    // Width and height in one number, as 12800720 for 1280x720, since two cases share a width.
    SCOPED_TRACE(c.w * 10000 + c.h);
    engine::SceneTree tree;
    auto* scene =
        open<TopDownWorkshopFloorZoomScene>(tree, build_workshop_floor_zoom_scene(), c.w, c.h);
    ASSERT_NE(scene, nullptr);
    EXPECT_NEAR(scene->get_applied_zoom(), c.factor, 1e-9);
    auto* floor = scene->get_node_as<engine::Sprite2D>("FloorArt");
    EXPECT_NEAR(floor->get_scale().x, c.factor, 1e-5);
    expect_near(floor->get_position(), c.floor_at, 1e-3, "floor");
    engine::Dictionary s = scene->get_floor_zoom_summary();
    Rect2 v = s.get_rect2("visible_source_rect");
    expect_near(v.position, c.visible.position, 1e-3, "visible at");
    expect_near(v.size, c.visible.size, 1e-3, "visible size");
    expect_near(s.get_vector2("anvil_position"), Vector2(c.w / 2.0, c.h / 2.0), 1e-3, "anvil");
    // The anvil keeps its scale whatever the window or the floor's factor.
    EXPECT_EQ(s.get_vector2("anvil_scale"), Vector2(0.85, 0.85));
    EXPECT_DOUBLE_EQ(s.get_float("zoom"), 1.75) << "the setting, not the factor";
    EXPECT_TRUE(s.get_bool("centered_anvil_enabled"));
  }
}

TEST(WorkshopFloorZoom, AResizeLaysItOutAgainAndMissingNodesFallBack) {
  engine::SceneTree tree;
  auto* scene =
      open<TopDownWorkshopFloorZoomScene>(tree, build_workshop_floor_zoom_scene(), 1280, 720);
  // The taller window changes the factor from 1.75 to 2, so both the floor's scale and its
  // position have to be worked out again.
  tree.get_root()->set_size(engine::Vector2i(1280, 1440));
  tree.step(0.0);
  expect_near(scene->get_node_as<engine::Sprite2D>("FloorArt")->get_position(), Vector2(-640, 0),
              1e-3, "after resize");

  engine::SceneTree bare_tree;
  // A scene object without any of its nodes. It must still lay itself out and answer with its
  // defaults, the view's centre standing in for the anvil's position.
  auto* bare = open<TopDownWorkshopFloorZoomScene>(
      bare_tree, std::make_unique<TopDownWorkshopFloorZoomScene>(), 1280, 720);
  engine::Dictionary s = bare->get_floor_zoom_summary();
  EXPECT_FALSE(s.get_bool("centered_anvil_enabled", true));
  EXPECT_EQ(s.get_vector2("anvil_scale"), Vector2(0.85, 0.85));
  expect_near(s.get_vector2("anvil_position"), Vector2(640, 360), 1e-3, "view centre");
  // In no tree and without a size, so the reference size applies.
  TopDownWorkshopFloorZoomScene unsized;
  EXPECT_EQ(unsized.get_view_size(), Vector2(1280, 720));
}

TEST(WorkshopVoid, PropsScaleWithTheWindowAndTheFurnaceKeepsItsCorner) {
  struct Case {
    int w, h;
    double s;
    Vector2 furnace_from_top_right;  // left of the right edge, below the top
  };
  // Props scale by the smaller of width / 1280 and height / 720, so the extra height of 1280x1024
  // changes nothing. The furnace's distance from the top right corner scales along: 170.218 * 1.5
  // = 255.327.
  const Case cases[] = {{1280, 720, 1.0, {170.218, 157.872}},
                        {1920, 1080, 1.5, {255.327, 236.808}},
                        {1280, 1024, 1.0, {170.218, 157.872}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w * 10000 + c.h);
    engine::SceneTree tree;
    auto* scene = open<TopDownWorkshopVoidScene>(tree, build_workshop_void_scene(), c.w, c.h);
    ASSERT_NE(scene, nullptr);
    // The background takes the whole window, not the scaled 16:9 part, or bars would show at
    // 1280x1024.
    EXPECT_EQ(scene->get_node_as<engine::ColorRect>("VoidBackground")->get_size(),
              Vector2(c.w, c.h));
    engine::Dictionary s = scene->get_void_workshop_summary();
    expect_near(s.get_vector2("anvil_position"), Vector2(c.w / 2.0, c.h / 2.0), 1e-3, "anvil");
    EXPECT_NEAR(s.get_vector2("anvil_scale").x, 0.44 * c.s, 1e-6);
    EXPECT_NEAR(s.get_vector2("furnace_scale").x, 0.252 * c.s, 1e-6);
    Vector2 f = s.get_vector2("furnace_position");
    // Measured from the right edge, because that is the side the furnace keeps to when the width
    // changes.
    expect_near(Vector2(c.w - f.x, f.y), c.furnace_from_top_right, 1e-3, "furnace");
  }
  engine::SceneTree tree;
  auto* scene = open<TopDownWorkshopVoidScene>(tree, build_workshop_void_scene(), 1280, 720);
  tree.get_root()->set_size(engine::Vector2i(1920, 1080));
  tree.step(0.0);
  // 0.44 * 1.5: the props follow a resize of a scene that is already open.
  EXPECT_NEAR(scene->get_void_workshop_summary().get_vector2("anvil_scale").x, 0.66, 1e-6);

  TopDownWorkshopVoidScene bare;
  engine::Dictionary s = bare.get_void_workshop_summary();
  // The fallback of (1, 1) would come back if the key were missing; the zero shows that it is
  // there without a furnace node.
  EXPECT_EQ(s.get_vector2("furnace_position", Vector2(1, 1)), Vector2());
  EXPECT_EQ(s.get_vector2("furnace_scale"), Vector2(0.252, 0.252));
  EXPECT_EQ(s.get_string("background"), "black_void");
}

}  // namespace
}  // namespace vellicor
