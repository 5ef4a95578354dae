// The UI gallery driven headless by synthetic mouse, touch and key events,
// as a window would feed them.
#include <gtest/gtest.h>

#include "dev_galleries/dev_galleries_scenes.h"
#include "engine/canvas/area_2d.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"

using namespace vellicor;
using namespace vellicor::engine;

namespace {

class UiGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_dev_galleries_scenes(registry);
    tree.get_root()->set_size(Vector2i(1280, 720));
    tree.set_scene_registry(&registry);
    std::unique_ptr<Node> scene = registry.instantiate("scenes/dev/ui_gallery");
    ASSERT_TRUE(scene);
    gallery = tree.set_current_scene(std::move(scene));
    tree.step(1.0 / 60);
  }
  Vector2 centre_of(const std::string& path) {
    auto* c = gallery->get_node_as<Control>(path);
    EXPECT_TRUE(c) << path;
    return c ? c->get_screen_point(c->get_size() * 0.5) : Vector2();
  }
  void click(Vector2 at) {
    tree.dispatch_input(InputEventMouseButton(MouseButton::LEFT, true, at));
    tree.dispatch_input(InputEventMouseButton(MouseButton::LEFT, false, at));
  }
  std::string status() { return gallery->get_node_as<Label>("Buttons/Status")->get_text(); }

  SceneRegistry registry;
  SceneTree tree;
  Node* gallery = nullptr;
};

}  // namespace

TEST_F(UiGalleryTest, MouseTouchAndKeyboardReachTheControls) {
  click(centre_of("Buttons/Normal"));
  EXPECT_EQ(status(), "pressed: Button");
  click(centre_of("Buttons/Disabled"));
  EXPECT_EQ(status(), "pressed: Button");
  // A finger on the toggle (shown pressed at first), then Space on it while
  // it holds the focus.
  Vector2 toggle = centre_of("Buttons/Toggle");
  tree.dispatch_input(InputEventScreenTouch(0, true, toggle));
  tree.dispatch_input(InputEventScreenTouch(0, false, toggle));
  EXPECT_EQ(status(), "pressed: Toggle off");
  tree.dispatch_input(InputEventKey(Key::SPACE, true));
  EXPECT_EQ(status(), "pressed: Toggle on");
  click(centre_of("Buttons/Group/Three"));
  EXPECT_EQ(status(), "pressed: group: Three");
  EXPECT_FALSE(gallery->get_node_as<Button>("Buttons/Group/Two")->is_pressed());

  click(centre_of("Fields/Name"));
  tree.dispatch_input(InputEventText("hello"));
  tree.dispatch_input(InputEventKey(Key::BACKSPACE, true));
  EXPECT_EQ(gallery->get_node_as<LineEdit>("Fields/Name")->get_text(), "hell");
  EXPECT_EQ(gallery->get_node_as<Label>("Fields/Echo")->get_text(), "typed: hell");

  // The "U" area: its arm counts a click, the notch between the arms does not.
  auto* area = gallery->get_node_as<Area2D>("PickArea");
  ASSERT_TRUE(area);
  Vector2 origin = area->get_global_transform_with_canvas().xform(Vector2());
  click(origin + Vector2(20, 40));
  tree.dispatch_input(InputEventScreenTouch(1, true, origin + Vector2(70, 100)));
  click(origin + Vector2(70, 40));
  EXPECT_EQ(gallery->get_node_as<Label>("AreaClicks")->get_text(), "area clicks: 2");

  for (int i = 0; i < 30; ++i) tree.step(1.0 / 60);  // the animation and redraws run
}
