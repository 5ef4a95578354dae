// SpriteFrames and AnimatedSprite2D: frames from textures and sheet
// regions, and the frame_changed / animation_finished rules.
#include "engine/canvas/animated_sprite_2d.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"

using namespace vellicor::engine;

namespace {

std::shared_ptr<Texture> tex(int w, int h) {
  return ImageTexture::create_from_image(Image::create(w, h, Color(1, 1, 1)));
}

// Four frames at 10 fps (0.1 s each), looping or not.
std::shared_ptr<SpriteFrames> walk_frames(bool loop) {
  auto f = std::make_shared<SpriteFrames>();
  f->add_frames_from_sheet("walk", tex(64, 16), Vector2i(16, 16), 0, 4);
  f->set_animation_speed("walk", 10);
  f->set_animation_loop("walk", loop);
  return f;
}

}  // namespace

TEST(SpriteFrames, AnimationsFramesAndSheetRegions) {
  SpriteFrames f;
  EXPECT_TRUE(f.has_animation("default"));
  EXPECT_EQ(f.get_frame_count("default"), 0);
  EXPECT_EQ(f.get_frame_count("nope"), 0);
  EXPECT_EQ(f.get_frame("nope", 0), nullptr);
  // A sheet 3 frames wide: a fifth frame wraps to the next row.
  f.add_frames_from_sheet("run", tex(48, 32), Vector2i(16, 16), 0, 5);
  ASSERT_EQ(f.get_frame_count("run"), 5);
  EXPECT_EQ(f.get_frame("run", 1)->region, Rect2(16, 0, 16, 16));
  EXPECT_EQ(f.get_frame("run", 4)->region, Rect2(16, 16, 16, 16));
  f.add_frame("idle", nullptr);  // a missing texture is kept as an empty frame
  EXPECT_TRUE(f.has_animation("idle"));
  EXPECT_EQ(f.get_frame_count("idle"), 1);
  f.set_animation_speed("idle", -3);  // refused
  EXPECT_EQ(f.get_animation_speed("idle"), 5.0);
  f.add_frames_from_sheet("bad", tex(16, 16), Vector2i(0, 16), 0, 3);
  EXPECT_EQ(f.get_frame_count("bad"), 0);
}

TEST(AnimatedSprite2D, FrameChangedOncePerFrameCrossedNeverForTheStartFrame) {
  AnimatedSprite2D s;
  s.set_sprite_frames(walk_frames(true));
  int changed = 0, looped = 0;
  s.frame_changed.connect([&] { ++changed; });
  s.animation_looped.connect([&] { ++looped; });
  s.play("walk");
  EXPECT_TRUE(s.is_playing());
  EXPECT_EQ(changed, 0);  // the start frame is not announced
  s._process(0.05);
  EXPECT_EQ(changed, 0);
  EXPECT_NEAR(s.get_frame_progress(), 0.5, 1e-9);
  s._process(0.06);
  EXPECT_EQ(s.get_frame(), 1);
  EXPECT_EQ(changed, 1);
  // One large step crosses frames 2, 3, 0 (loop), 1 and 2: five notices.
  s._process(0.5);
  EXPECT_EQ(changed, 6);
  EXPECT_EQ(looped, 1);
  EXPECT_EQ(s.get_frame(), 2);

  // Asked for again while running: carries on.
  s.play("walk");
  EXPECT_EQ(s.get_frame(), 2);
  // Paused: nothing moves; play resumes where it was.
  s.pause();
  s._process(1.0);
  EXPECT_EQ(s.get_frame(), 2);
  s.play();
  EXPECT_EQ(s.get_frame(), 2);
  // Twice the speed: one 0.05 s step finishes the frame.
  s.set_speed_scale(2.0);
  s.set_frame_and_progress(3, 0.0);
  EXPECT_EQ(changed, 7);  // moving the frame from code is a change too
  s._process(0.05);
  EXPECT_EQ(s.get_frame(), 0);
  s.stop();
  EXPECT_FALSE(s.is_playing());
  EXPECT_EQ(s.get_frame(), 0);
}

TEST(AnimatedSprite2D, FinishedOnceAfterTheLastFramesFullPeriod) {
  AnimatedSprite2D s;
  s.set_sprite_frames(walk_frames(false));
  std::vector<bool> playing_in_listener;
  int changed = 0;
  s.frame_changed.connect([&] { ++changed; });
  s.animation_finished.connect([&] { playing_in_listener.push_back(s.is_playing()); });
  s.play("walk");
  s._process(0.35);  // on the last frame, halfway through it
  EXPECT_EQ(s.get_frame(), 3);
  EXPECT_TRUE(playing_in_listener.empty());
  s._process(0.049);
  EXPECT_TRUE(playing_in_listener.empty());
  s._process(10.0);
  EXPECT_EQ(playing_in_listener, std::vector<bool>{false});
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(s.get_frame(), 3);  // stays on the last frame
  s._process(1.0);
  EXPECT_EQ(playing_in_listener.size(), 1u);
  // Played again after finishing: starts over, again without a start notice.
  s.play("walk");
  EXPECT_EQ(s.get_frame(), 0);
  EXPECT_EQ(changed, 3);
}

TEST(AnimatedSprite2D, EmptyAndUnknownAnimationsDoNotBreak) {
  AnimatedSprite2D s;
  s.play("walk");  // no frames at all
  EXPECT_FALSE(s.is_playing());
  s.redraw_now();
  EXPECT_TRUE(s.get_draw_list().empty());
  auto f = walk_frames(true);
  f->add_animation("empty");
  s.set_sprite_frames(f);
  const int warnings = log_warning_count();
  s.play("missing");
  s.play("missing");
  EXPECT_EQ(log_warning_count(), warnings + 1);  // warned once
  s.play("empty");
  s._process(5.0);
  EXPECT_EQ(s.get_frame(), 0);
  s.redraw_now();
  EXPECT_TRUE(s.get_draw_list().empty());
  // The region of the current frame is what gets drawn.
  s.play("walk");
  s.set_frame(2);
  s.redraw_now();
  ASSERT_EQ(s.get_draw_list().size(), 1u);
  EXPECT_EQ(s.get_draw_list().commands()[0].region, Rect2(32, 0, 16, 16));
  EXPECT_EQ(s.get_rect(), Rect2(-8, -8, 16, 16));
}

TEST(AnimatedSprite2D, RunsInTheTreesProcess) {
  SceneTree tree;
  auto* s = tree.get_root()->create_child<AnimatedSprite2D>();
  s->set_sprite_frames(walk_frames(true));
  s->play("walk");
  tree.step(0.1);
  tree.step(0.1);
  EXPECT_EQ(s->get_frame(), 2);
}
