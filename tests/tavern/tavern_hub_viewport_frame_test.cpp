// The hub frame: cover scaling and focus for window shapes, the summary
// record, the blacksmith's screen rectangle, and layout only on a change.
#include "tavern/tavern_hub_viewport_frame.h"

#include <gtest/gtest.h>

#include "engine/canvas/sprite_2d.h"
#include "engine/image/image.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

TEST(TavernHubViewportFrame, CoversTheWindowAndKeepsTheFocusNearTheCentre) {
  struct Case {
    Vector2 viewport;
    double scale;
    Vector2 position;
    const char* mode;
  };
  const Case cases[] = {
      {{1280, 720}, 1.0, {0, 0}, "landscape_room_cover"},
      {{1920, 1080}, 1.5, {0, 0}, "landscape_room_cover"},
      // Twice as wide at the stage's height: the frame rises by half the
      // stage height so (640, 360) sits at the window's centre.
      {{2560, 720}, 2.0, {0, -360}, "landscape_room_cover"},
      {{720, 1280},
       1280.0 / 720.0,
       {360 - 775 * (1280.0 / 720.0), 0},
       "portrait_character_focus_cover"},
      {{1000, 1000}, 1000.0 / 720.0, {500 - 640 * (1000.0 / 720.0), 0}, "landscape_room_cover"},
      {{400, 1280},
       1280.0 / 720.0,
       {200 - 775 * (1280.0 / 720.0), 0},
       "portrait_character_focus_cover"},
  };
  TavernHubViewportFrame frame;
  frame.portrait_focus_point = Vector2(775, 360);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const engine::Dictionary s = frame.get_responsive_frame_summary(c.viewport);
    EXPECT_EQ(s.get_string("mode"), c.mode);
    EXPECT_EQ(s.get_string("source"), "procedural_layout");
    EXPECT_EQ(s.get_string("scale_policy"), "cover_viewport");
    EXPECT_NEAR(s.get_float("frame_scale"), c.scale, 1e-6);
    const Vector2 p = s.get_vector2("frame_position");
    EXPECT_NEAR(p.x, c.position.x, 0.01);
    EXPECT_NEAR(p.y, c.position.y, 0.01);
    const Rect2 bg = s.get_rect2("background_screen_rect");
    EXPECT_NEAR(bg.size.x, 1280 * c.scale, 0.01);
    EXPECT_NEAR(bg.size.y, 720 * c.scale, 0.01);
    // The room covers the window on both axes.
    EXPECT_LE(bg.position.x, 0.01);
    EXPECT_LE(bg.position.y, 0.01);
    EXPECT_GE(bg.position.x + bg.size.x, c.viewport.x - 0.01);
    EXPECT_GE(bg.position.y + bg.size.y, c.viewport.y - 0.01);
  }
  // The square window's numbers as a player would read them.
  const Vector2 square = frame.calculate_viewport_frame({1000, 1000}).position;
  EXPECT_NEAR(square.x, -388.9, 0.05);
  // In portrait the blacksmith's point lands at the window's centre.
  const auto tall = frame.calculate_viewport_frame({720, 1280});
  EXPECT_NEAR(tall.position.x + 775 * tall.scale, 360, 1e-3);
  EXPECT_NEAR(tall.size.y, 1280, 1e-3);
  EXPECT_EQ(tall.focus_point, Vector2(775, 360));
  // A focus near the room's corner is clamped so no window edge shows.
  frame.landscape_focus_point = Vector2(1200, 100);
  EXPECT_EQ(frame.calculate_viewport_frame({2560, 720}).position, Vector2(0, 0));
  frame.landscape_focus_point = Vector2(1270, 700);
  EXPECT_EQ(frame.calculate_viewport_frame({2560, 720}).position, Vector2(0, -720));
}

TEST(TavernHubViewportFrame, KeepsANamedPartWholeWhereCoveringWouldCutIt) {
  TavernHubViewportFrame frame;
  frame.keep_in_view = Rect2(700, 120, 560, 360);
  frame.keep_in_view_margin = 10;
  // Landscape windows cover as before: the part is inside anyway.
  const auto wide = frame.calculate_viewport_frame({1280, 720});
  EXPECT_DOUBLE_EQ(wide.scale, 1.0);
  EXPECT_TRUE(wide.covers);
  // Upright, the room shrinks until the part fits the width with its margin,
  // and stands centred down the window.
  const auto tall = frame.calculate_viewport_frame({390, 844});
  EXPECT_FALSE(tall.covers);
  EXPECT_NEAR(tall.scale, (390 - 20) / 560.0, 1e-6);
  EXPECT_NEAR(tall.position.x + 700 * tall.scale, 10, 1e-3);
  EXPECT_NEAR(tall.position.y, (844 - 720 * tall.scale) / 2, 1e-3);
  EXPECT_EQ(frame.get_responsive_frame_summary({390, 844}).get_string("scale_policy"),
            "keep_pieces_in_view");
}

TEST(TavernHubViewportFrame, LaysOutOnEnteringAndAgainOnlyWhenTheWindowChanges) {
  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(1920, 1080));
  auto* frame = static_cast<TavernHubViewportFrame*>(
      tree.set_current_scene(std::make_unique<TavernHubViewportFrame>()));
  EXPECT_EQ(frame->get_scale(), Vector2(1.5, 1.5));
  EXPECT_EQ(frame->get_last_applied_size(), Vector2(1920, 1080));
  // Moved by hand: an unchanged window lays nothing out again.
  frame->set_position(Vector2(5, 5));
  tree.step(1.0 / 60);
  EXPECT_EQ(frame->get_position(), Vector2(5, 5));
  EXPECT_FALSE(frame->apply_viewport_frame());
  tree.get_root()->set_size(engine::Vector2i(720, 1280));
  tree.step(1.0 / 60);
  EXPECT_NEAR(frame->get_scale().x, 1280.0 / 720.0, 1e-5);
  EXPECT_NEAR(frame->get_position().x, 360 - 775 * 1280.0 / 720.0, 1e-2);
  EXPECT_EQ(frame->get_responsive_frame_summary().get_vector2("viewport_size"), Vector2(720, 1280));
}

TEST(TavernHubViewportFrame, BlacksmithRectFollowsTheCharacterAndItsFrame) {
  TavernHubViewportFrame frame;
  const auto f = frame.calculate_viewport_frame({1920, 1080});
  EXPECT_EQ(frame.get_blacksmith_screen_rect(f), Rect2()) << "no character";
  auto* character = frame.create_child<engine::Node2D>("BlacksmithGirl");
  EXPECT_EQ(frame.get_blacksmith_screen_rect(f), Rect2()) << "no sprite";
  character->set_position(Vector2(600, 200));
  character->set_scale(Vector2(-0.5, 0.5));
  auto* sprite = character->create_child<engine::Sprite2D>("CharacterSprite");
  sprite->set_position(Vector2(10, 20));
  EXPECT_EQ(frame.get_blacksmith_screen_rect(f), Rect2(Vector2(595, 210) * 1.5, Vector2()));
  sprite->set_texture(engine::ImageTexture::create_from_image(engine::Image::create(2048, 640)));
  EXPECT_EQ(frame.get_blacksmith_screen_rect(f),
            Rect2(Vector2(595, 210) * 1.5, Vector2(1024, 320) * 1.5));
  sprite->set_region_enabled(true);
  sprite->set_region_rect(Rect2(256, 0, 256, 640));
  EXPECT_EQ(frame.get_responsive_frame_summary({1920, 1080}).get_rect2("blacksmith_screen_rect"),
            Rect2(Vector2(595, 210) * 1.5, Vector2(128, 320) * 1.5));
}

}  // namespace
}  // namespace vellicor
