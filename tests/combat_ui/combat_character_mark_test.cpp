// The party mark: which figure it shows, the swordsman's announced frames
// and ends, freezing, defeat, health and its hit bounds.
#include "combat_ui/combat_character_mark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat_ui/combat_circle_shadow.h"
#include "combat_ui/combat_unit_overlay.h"
#include "engine/canvas/animated_sprite_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/image/image.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "mark_playback.h"
#include "test_support/scratch_folder.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

// Gives each test a resource root of its own on disk, so whether the swordsman's frames exist is
// decided by what the test writes there. The usual order is `write_frames`, then `make_mark`, then
// `run`, after which the test compares `lines()` with the announcements it expects. A test that
// wants the drawn or textured figure leaves the frames out or removes them first.
class CharacterMarkTest : public MarkPlaybackTest {
 protected:
  void SetUp() override {
    saved_root_ = engine::ResourceLoader::get_root();
    // The random seed and the test's name are both part of the folder name, so tests that run at
    // the same time under different names do not write into one another's frames.
    root_ = vellicor::test_support::scratch_folder().path() /
            ("character_mark_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "shaders");
    engine::ResourceLoader::set_root(root_.string());
    // Clearing follows the switch of root, so nothing cached under the previous root can answer
    // for a path in this one.
    engine::ResourceLoader::clear_cache();
  }
  void TearDown() override {
    // The loader's root outlives the fixture, so it is put back before the folder it points to is
    // deleted.
    engine::ResourceLoader::set_root(saved_root_);
    engine::ResourceLoader::clear_cache();
    std::filesystem::remove_all(root_);
  }

  // Small stand-in frames for all 29 files, or all but `skip`.
  void write_frames(const std::string& skip = "") {
    std::vector<std::string> all;
    for (const auto& p : CombatCharacterMark::melee_idle_frame_paths()) all.push_back(p);
    for (const auto& p : CombatCharacterMark::melee_attack_frame_paths()) all.push_back(p);
    for (const auto& p : CombatCharacterMark::melee_death_frame_paths()) all.push_back(p);
    const engine::Image image = engine::Image::create(8, 8, engine::Color(0.2, 0.1, 0.05, 1.0));
    for (const std::string& p : all) {
      if (p == skip) continue;
      // The frame paths are relative to the resource root and may lie several folders deep, and
      // saving the image needs its folder to exist.
      std::filesystem::create_directories((root_ / p).parent_path());
      // A failed assertion here returns from this helper but does not stop the test that called
      // it.
      ASSERT_TRUE(image.save_png((root_ / p).string()).ok) << p;
    }
  }

  // Builds the mark with its child nodes under fixed names and hands ownership to `stage`; the
  // returned pointer is for use, not for deleting. The children are attached before staging, so
  // the mark has its whole subtree when it enters the scene.
  CombatCharacterMark* make_mark(uint64_t seed = 5, bool overlay = true) {
    auto mark = std::make_unique<CombatCharacterMark>("hero");
    mark->combatant_id = "hero_noodle";
    mark->attack_variant_seed = seed;
    mark->add_child(std::make_unique<CombatCircleShadow>("MeleeCircleShadow"));
    auto* stack = mark->add_child(std::make_unique<engine::Node2D>("SpriteStack"));
    stack->add_child(std::make_unique<engine::Sprite2D>("BodySprite"));
    stack->add_child(std::make_unique<engine::Sprite2D>("FaceSprite"));
    stack->add_child(std::make_unique<engine::Sprite2D>("HatSprite"));
    stack->add_child(std::make_unique<engine::AnimatedSprite2D>("MeleeAnimatedSprite"));
    if (overlay) mark->add_child(std::make_unique<CombatUnitOverlay>("UnitOverlay"));
    return stage(std::move(mark), false);
  }

  std::string saved_root_;
  std::filesystem::path root_;
};

TEST_F(CharacterMarkTest, AttackVariantsAnnounceFromFrameOneAndEndOnTime) {
  write_frames();
  CombatCharacterMark* mark = make_mark(20260701);
  ASSERT_TRUE(mark->is_melee_shown());
  // Seconds per variant at 12 frames a second: 3 frames last 0.25 s, 4 frames last about 0.333 s.
  const std::map<std::string, double> lengths = {
      {"attack_1", 0.25}, {"attack_2", 4.0 / 12.0}, {"attack_3", 4.0 / 12.0}};
  std::map<std::string, int> seen;
  // The variant is drawn by a seeded generator, so the rounds go on until each of the three has
  // been seen, with 30 as the limit.
  for (int round = 0; round < 30 && seen.size() < 3; ++round) {
    heard_.clear();
    const double start = time_;
    mark->play_attack();
    EXPECT_EQ(mark->get_active_model_animation(), "attack");
    const std::string variant = mark->get_active_sprite_animation();
    ASSERT_TRUE(lengths.count(variant)) << variant;
    ++seen[variant];
    // Longer than the longest variant (0.333 s), so the attack has ended and the mark is back in
    // idle when it is checked.
    run(0.45);
    const int frames = variant == "attack_1" ? 3 : 4;
    std::vector<std::string> expected;
    // Frame 0 shows as the attack starts and is not announced: a 3-frame variant gives frames 1
    // and 2, then its end.
    for (int f = 1; f < frames; ++f)
      expected.push_back("frame attack " + variant + " " + std::to_string(f));
    expected.push_back("end attack " + variant);
    EXPECT_EQ(lines(), expected) << variant;
    // An end can only be heard on a step of the clock, so it may come up to one step away from the
    // exact length.
    EXPECT_NEAR(heard_.back().time - start, lengths.at(variant), STEP + 1e-9) << variant;
    EXPECT_EQ(mark->get_active_sprite_animation(), "idle");
    EXPECT_FALSE(mark->is_combat_animation_playing());
  }
  EXPECT_EQ(seen.size(), 3u) << "the pinned generator draws every variant";

  // The same seed draws the same variants.
  std::vector<std::string> first, second;
  for (auto* out : {&first, &second}) {
    CombatCharacterMark* m = make_mark(99);
    for (int i = 0; i < 6; ++i) {
      m->play_attack();
      // The name is read right after the call, since the sprite returns to idle once the attack is
      // over. The 0.4 s that follow let even a 4-frame variant finish before the next draw.
      out->push_back(m->get_active_sprite_animation());
      run(0.4);
    }
  }
  EXPECT_EQ(first, second);
}

TEST_F(CharacterMarkTest, InterruptedDamageThenDeath) {
  write_frames();
  CombatCharacterMark* mark = make_mark();
  auto* overlay = dynamic_cast<CombatUnitOverlay*>(mark->get_node_or_null("UnitOverlay"));
  auto* shadow = dynamic_cast<CombatCircleShadow*>(mark->get_node_or_null("MeleeCircleShadow"));
  EXPECT_TRUE(shadow->is_visible());
  mark->play_take_damage();
  run(0.1);
  mark->play_take_damage();  // continues
  run(0.05);
  // Death comes at 0.15 s, after damage frame 1 (1/12 s) and before frame 2 (2/12 s). The cut-off
  // damage therefore announces one frame and no end of its own.
  mark->play_death();
  EXPECT_FALSE(overlay->is_visible());
  EXPECT_FALSE(shadow->is_visible());
  run(1.2);
  std::vector<std::string> expected = {"frame take_damage take_damage 1"};
  for (int f = 1; f <= 9; ++f) expected.push_back("frame death death " + std::to_string(f));
  expected.push_back("end death death");
  EXPECT_EQ(lines(), expected);
  EXPECT_TRUE(mark->is_defeated());
  heard_.clear();
  // Death is final: later requests for idle or attack change neither the animation nor what is
  // announced.
  mark->play_idle();
  mark->play_attack();
  run(0.5);
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(mark->get_active_model_animation(), "death");
}

TEST_F(CharacterMarkTest, FreezeHoldsTheFrames) {
  write_frames();
  CombatCharacterMark* mark = make_mark();
  mark->play_take_damage();
  run(0.1);  // frame 1 at 1/12 s
  mark->set_combat_animation_frozen(true);
  run(0.5);
  EXPECT_EQ(lines(), (std::vector<std::string>{"frame take_damage take_damage 1"}));
  mark->set_combat_animation_frozen(false);
  run(0.3);
  EXPECT_EQ(lines(), (std::vector<std::string>{"frame take_damage take_damage 1",
                                               "frame take_damage take_damage 2",
                                               "end take_damage take_damage"}));
  // The damage lasts 3/12 = 0.25 s, and the 0.5 s freeze is added whole: 0.1 s before it, 0.15 s
  // after it, so the end falls at 0.75 s.
  EXPECT_NEAR(heard_.back().time, 0.75, STEP + 1e-9);
}

TEST_F(CharacterMarkTest, WithoutEveryFrameFileThereIsNoSwordsman) {
  // One absent file, the last death frame, is enough to give up the swordsman altogether.
  write_frames(CombatCharacterMark::melee_death_frame_paths()[9]);
  CombatCharacterMark* mark = make_mark();
  EXPECT_FALSE(mark->is_melee_shown());
  // None of the files was loaded: the check comes first.
  EXPECT_FALSE(engine::ResourceLoader::exists(CombatCharacterMark::melee_death_frame_paths()[9]));
  // The mark still records which animation was asked for, but nothing plays or is announced.
  // Defeat does not depend on the frames either, so it is set below even though no death end is
  // heard.
  mark->play_attack();
  EXPECT_EQ(mark->get_active_model_animation(), "attack");
  EXPECT_FALSE(mark->is_combat_animation_playing());
  run(0.6);
  mark->play_death();
  run(1.2);
  EXPECT_TRUE(heard_.empty());
  EXPECT_TRUE(mark->is_defeated());
}

TEST_F(CharacterMarkTest, HitBoundsHealthAndShader) {
  write_frames();
  struct Case {
    const char* name;
    bool frames, overlay;
    Rect2 bounds;
  };
  // The cases with frames must come first, because the loop deletes the frame files for the others
  // and does not write them again. The overlay makes no difference to the bounds.
  const Case cases[] = {
      {"swordsman with overlay", true, true, Rect2(-106, -205, 212, 239)},
      {"swordsman alone", true, false, Rect2(-106, -205, 212, 239)},
      {"drawn with overlay", false, true, Rect2(-58, -161, 116, 195)},
      {"drawn alone", false, false, Rect2(-58, -161, 116, 195)},
  };
  for (const Case& c : cases) {
    if (!c.frames) std::filesystem::remove_all(root_ / "assets");
    engine::ResourceLoader::clear_cache();
    CombatCharacterMark* mark = make_mark(5, c.overlay);
    EXPECT_EQ(mark->get_target_hit_bounds(), c.bounds) << c.name;
    // Maximum health is held at 1 or more, which keeps the ratio's divisor from being zero;
    // current health is held between 0 and that maximum, so 40 of 30 becomes 30 and a ratio of
    // 1.0.
    mark->set_health(-5, 0);
    EXPECT_EQ(mark->current_hp, 0) << c.name;
    EXPECT_EQ(mark->max_hp, 1) << c.name;
    mark->set_health(40, 30);
    EXPECT_EQ(mark->current_hp, 30) << c.name;
    EXPECT_EQ(mark->get_health_ratio(), 1.0) << c.name;
    EXPECT_EQ(mark->get_health_bar_shader_parameters().get_int("max_hp"), 30) << c.name;
  }

  // The procedural figure takes out-of-range styles into 0..3 and draws.
  CombatCharacterMark* drawn = make_mark();
  drawn->hat_style = 9;
  drawn->face_style = -4;
  drawn->rank_index = 17;
  drawn->redraw_now();
  EXPECT_GT(drawn->get_draw_list().size(), 20u);

  // The shader seed per rank.
  auto shader = engine::Shader::from_code("void fragment() {}");
  // Ranks above 3 share the seed of rank 3: rank 7 gives 20260619 + 303 = 20260922.
  for (int64_t rank : {0, 1, 2, 3, 7}) {
    auto mark = std::make_unique<CombatCharacterMark>();
    mark->mark_shader = shader;
    mark->rank_index = rank;
    auto scene = std::make_unique<engine::Node2D>("Scene");
    CombatCharacterMark* raw = scene->add_child(std::move(mark));
    tree_.set_current_scene(std::move(scene));
    // A step of zero length lets the scene settle without moving time on.
    tree_.step(0.0);
    ASSERT_NE(raw->get_mark_material(), nullptr);
    EXPECT_EQ(raw->get_mark_material()->get_shader_parameter("seed").as_float(),
              20260619.0 + 101.0 * double(std::min<int64_t>(rank, 3)))
        << rank;
  }
}

TEST_F(CharacterMarkTest, TexturedFigureAndPoses) {
  // No frame files: three textures make the textured figure.
  auto texture = [] {
    return engine::ImageTexture::create_from_image(engine::Image::create(16, 16));
  };
  auto mark = std::make_unique<CombatCharacterMark>("hero");
  mark->body_texture = texture();
  mark->face_texture = texture();
  mark->hat_texture = texture();
  // The stack has no `FaceSprite` here, so the mark must also cope with a missing sprite node.
  auto* stack = mark->add_child(std::make_unique<engine::Node2D>("SpriteStack"));
  auto* body = stack->add_child(std::make_unique<engine::Sprite2D>("BodySprite"));
  auto* hat = stack->add_child(std::make_unique<engine::Sprite2D>("HatSprite"));
  auto scene = std::make_unique<engine::Node2D>("Scene");
  CombatCharacterMark* raw = scene->add_child(std::move(mark));
  tree_.set_current_scene(std::move(scene));
  tree_.step(0.0);
  EXPECT_FALSE(raw->is_melee_shown());
  EXPECT_TRUE(stack->is_visible());
  EXPECT_TRUE(body->is_visible());
  EXPECT_EQ(hat->get_z_index(), 2);
  EXPECT_EQ(stack->get_position(), Vector2(0, -92));
  EXPECT_EQ(stack->get_scale(), Vector2(0.34, 0.34));
  EXPECT_EQ(raw->get_ink_bounds(), Rect2(-88, -180, 176, 196));
  raw->redraw_now();
  EXPECT_EQ(raw->get_draw_list().size(), 0u) << "the textured figure draws no ink figure";

  raw->play_take_damage();
  // Without frames the poses are tilts of the whole stack, set at the call itself, so no time
  // needs to run before they are read.
  EXPECT_NEAR(stack->get_rotation(), -2.5 * M_PI / 180.0, 1e-9);
  raw->play_death();
  EXPECT_NEAR(stack->get_rotation(), -7.0 * M_PI / 180.0, 1e-9);
  EXPECT_EQ(stack->get_modulate(), engine::Color(1, 1, 1, 0.62));
  EXPECT_TRUE(heard_.empty());
}

TEST_F(CharacterMarkTest, ScreenPointsThroughTheWholeTransform) {
  write_frames();
  CombatCharacterMark* mark = make_mark();
  mark->set_position(Vector2(300, 400));
  mark->set_scale(Vector2(2, 2));
  EXPECT_TRUE(mark->contains_screen_point(Vector2(300, 400)));
  // At scale 2 the bounds reach from (88, -10) to (512, 468) on screen, so (89, -9) lies just
  // inside the top left corner.
  EXPECT_TRUE(mark->contains_screen_point(Vector2(300 - 211, 400 - 409)));
  // x = 512 is exactly the right edge, local 106, and the right edge does not count as inside.
  EXPECT_FALSE(mark->contains_screen_point(Vector2(300 + 212, 400)));
  // A scale of zero on one axis leaves the transform without an inverse, so a screen point cannot
  // be taken back into the mark's space. Even the mark's own position must then miss.
  mark->set_scale(Vector2(0, 2));
  EXPECT_FALSE(mark->contains_screen_point(Vector2(0, 0)));
  EXPECT_FALSE(mark->contains_screen_point(Vector2(300, 400)));
}

}  // namespace
}  // namespace vellicor
