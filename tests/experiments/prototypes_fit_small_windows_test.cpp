// The prototypes that lay out against a 1280 x 720 reference fit a phone
// window held upright (390 x 844) as a whole: the clock's face, numbers and
// hands, the presentation's stage, and the workshop props lie inside it.
#include <gtest/gtest.h>

#include "engine/canvas/sprite_2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/texture_rect.h"
#include "experiments/experiment_scenes.h"
#include "experiments/ugly_analog_clock.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

const Rect2 WINDOW(0, 0, 390, 844);

engine::Node* open(engine::SceneTree& tree, std::unique_ptr<engine::Node> scene) {
  tree.get_root()->set_size(engine::Vector2i(390, 844));
  tree.set_current_scene(std::move(scene));
  tree.step(0.0);
  return tree.get_current_scene();
}

// The window rect of a local rect under an item's global transform.
Rect2 on_screen(const engine::CanvasItem& item, Rect2 local) {
  const engine::Transform2D t = item.get_global_transform();
  const Vector2 a = t.xform(local.position);
  const Vector2 b = t.xform(local.end());
  return Rect2(Vector2(std::min(a.x, b.x), std::min(a.y, b.y)),
               Vector2(std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

// A sprite's picture as it stands in the window; it must have a picture.
Rect2 sprite_on_screen(engine::Node* scene, const char* name) {
  auto* sprite = scene->get_node_as<engine::Sprite2D>(name);
  EXPECT_NE(sprite, nullptr) << name;
  if (!sprite) return Rect2();
  EXPECT_NE(sprite->get_texture(), nullptr) << name;
  return on_screen(*sprite, sprite->get_rect());
}

TEST(PrototypesFitSmallWindows, TheClockDrawsWhollyInside) {
  engine::SceneTree tree;
  auto* clock = dynamic_cast<UglyAnalogClock*>(open(tree, build_analog_clock_demo_scene()));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->get_size(), Vector2(390, 844));
  EXPECT_NEAR(clock->get_clock_radius(), 390 * 0.34, 1e-4);
  clock->redraw_now();
  int shapes = 0;
  for (const engine::DrawCommand& c : clock->get_draw_list().commands()) {
    // The ten loose sparkles (four-pointed stars of 8 points and their cores)
    // are scattered past the halo and may run over an edge, at any size.
    const bool sparkle = (c.kind == engine::DrawCommand::Kind::POLYGON && c.points.size() == 8) ||
                         c.kind == engine::DrawCommand::Kind::CIRCLE ||
                         (c.kind == engine::DrawCommand::Kind::POLYLINE && c.points.size() == 9);
    if (sparkle) continue;
    for (Vector2 p : c.points) EXPECT_TRUE(WINDOW.grow(0.5).has_point(p)) << int(c.kind);
    if (c.kind == engine::DrawCommand::Kind::STRING) {
      ASSERT_TRUE(c.font);
      EXPECT_LE(c.points[0].x + c.font->get_string_width(c.text, c.font_size), WINDOW.end().x)
          << c.text;
    }
    ++shapes;
  }
  EXPECT_GT(shapes, 60);
}

TEST(PrototypesFitSmallWindows, ThePresentationStageIsLetterboxedInside) {
  engine::SceneTree tree;
  engine::Node* root = open(tree, build_smug_sword_presentation_scene());
  auto* stage = root->get_node_as<engine::Control>("PresentationStage");
  ASSERT_NE(stage, nullptr);
  const Rect2 shown = on_screen(*stage, Rect2(Vector2(), stage->get_size()));
  EXPECT_NEAR(shown.size.x, 390, 1e-3);  // as wide as the window, centred
  EXPECT_NEAR(shown.position.y, (844 - 390 * 720.0 / 1280.0) / 2, 1e-3);
  EXPECT_TRUE(WINDOW.grow(0.01).encloses(shown));
  auto* character = stage->get_node_as<engine::TextureRect>("Character");
  ASSERT_NE(character, nullptr);
  EXPECT_TRUE(WINDOW.encloses(on_screen(*character, Rect2(Vector2(), character->get_size()))));
}

TEST(PrototypesFitSmallWindows, TheWorkshopPropsStandInside) {
  engine::SceneTree tree;
  engine::Node* scene = open(tree, build_workshop_void_scene());
  EXPECT_EQ(scene->get_node_as<engine::ColorRect>("VoidBackground")->get_size(), Vector2(390, 844));
  for (const char* prop : {"Anvil", "Furnace"})
    EXPECT_TRUE(WINDOW.encloses(sprite_on_screen(scene, prop))) << prop;

  engine::SceneTree floor_tree;
  scene = open(floor_tree, build_workshop_floor_zoom_scene());
  const Rect2 anvil = sprite_on_screen(scene, "Anvil");
  EXPECT_TRUE(WINDOW.encloses(anvil));
  EXPECT_NEAR(anvil.get_center().x, 195, 1e-3);
  // The floor still covers the window.
  EXPECT_TRUE(sprite_on_screen(scene, "FloorArt").encloses(WINDOW));
}

}  // namespace
}  // namespace vellicor
