// The strip idle sprite: which frame shows when, and strips that are off.
#include "tavern/strip_idle_sprite.h"

#include <gtest/gtest.h>

#include "engine/image/image.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {
namespace {

using engine::Rect2;

// The tree owns the sprite from here on; the returned pointer is good only while the tree keeps
// the scene.
StripIdleSprite* enter(engine::SceneTree& tree, std::unique_ptr<StripIdleSprite> s) {
  return static_cast<StripIdleSprite*>(tree.set_current_scene(std::move(s)));
}

TEST(StripIdleSprite, LoopsTheStripLeftToRight) {
  engine::SceneTree tree;
  auto* s = enter(tree, std::make_unique<StripIdleSprite>());
  EXPECT_FALSE(s->is_centered());
  EXPECT_TRUE(s->is_region_enabled());
  EXPECT_EQ(s->get_region_rect(), Rect2(0, 0, 256, 640));
  struct Case {
    int steps;  // of 1/32 s, exact in binary
    int64_t frame;
  };
  // floor(t * 7.5) mod 8: 0.094 s -> 0, 0.156 -> 1, 1.0625 -> 7, 1.094 -> 0
  // (a loop is 8 / 7.5 = 1.067 s), 1.219 -> 1.
  int done = 0;
  // The cases share one running tree, so their step counts must ascend: done carries over and time
  // never goes back.
  for (const Case& c : {Case{3, 0}, Case{5, 1}, Case{34, 7}, Case{35, 0}, Case{39, 1}}) {
    for (; done < c.steps; ++done) tree.step(1.0 / 32);
    SCOPED_TRACE(c.steps);
    EXPECT_EQ(s->get_shown_frame(), c.frame);
    EXPECT_EQ(s->get_region_rect(), Rect2(256.0 * double(c.frame), 0, 256, 640));
  }
}

// Each variant switches off one condition and leaves the others at their defaults. The 3 s run
// would leave a playing strip on frame 6 (22.5 mod 8), so frame 0 cannot come up by chance.
TEST(StripIdleSprite, OneFrameOrNoRateStaysOnFrameZero) {
  for (int variant = 0; variant < 3; ++variant) {
    engine::SceneTree tree;
    auto sprite = std::make_unique<StripIdleSprite>();
    if (variant == 0) sprite->frame_count = 1;
    if (variant == 1) sprite->frames_per_second = 0;
    if (variant == 2) sprite->autoplay = false;
    auto* s = enter(tree, std::move(sprite));
    for (int i = 0; i < 30; ++i) tree.step(0.1);
    EXPECT_EQ(s->get_shown_frame(), 0) << variant;
    EXPECT_EQ(s->get_elapsed(), 0.0) << "no per-frame updates";
  }
}

TEST(StripIdleSprite, ClampsFramesAndShowsOnlyWhatAShortStripHolds) {
  StripIdleSprite s;
  // With no texture set, the clamp rests on the default count of eight frames.
  s.show_frame(99);
  EXPECT_EQ(s.get_shown_frame(), 7);
  s.show_frame(-3);
  EXPECT_EQ(s.get_shown_frame(), 0);
  // Three and a half frames, and shorter than a frame.
  s.set_texture(engine::ImageTexture::create_from_image(engine::Image::create(896, 500)));
  // Frame 3 starts at 768, leaving 896 - 768 = 128 pixels, and the height drops to the image's
  // 500.
  s.show_frame(3);
  EXPECT_EQ(s.get_region_rect(), Rect2(768, 0, 128, 500));
  // Frame 5 would start at 1280, past the strip's end, so its width is zero and not negative.
  s.show_frame(5);
  EXPECT_EQ(s.get_region_rect().size.x, 0);
}

}  // namespace
}  // namespace vellicor
