// The enemy mark over a stand-in sheet: its animation set, the frames and
// ends it announces, freezing, death and its burst, and its hit bounds.
#include "combat_ui/combat_enemy_mark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat_ui/combat_circle_shadow.h"
#include "combat_ui/combat_goo_burst.h"
#include "combat_ui/combat_unit_overlay.h"
#include "engine/canvas/animated_sprite_2d.h"
#include "engine/canvas/sprite_frames.h"
#include "engine/image/image.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "mark_playback.h"

namespace vellicor {
namespace {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

// A sheet of 6 x 3 cells of 192 px; the first cell holds a red disc.
std::shared_ptr<engine::Texture> stand_in_sheet(int columns = 6, int rows = 3) {
  // At the default size this is 1152 by 576 pixels. Only the first cell gets any colour, on a
  // patch running from pixel 40 to 149 on both axes, so the colour a mark samples from that cell
  // is known in advance.
  engine::Image image = engine::Image::create(192 * columns, 192 * rows);
  for (int y = 40; y < 150; ++y)
    for (int x = 40; x < 150; ++x) image.set_pixel(x, y, Color(0.8, 0.2, 0.1, 1.0));
  return engine::ImageTexture::create_from_image(image);
}

// Builds marks from chosen parts on top of the shared playback fixture, whose run() moves time on
// while heard_ and lines() hold what the mark announced. A test reads time_ before a request and
// compares the times heard with it.
class EnemyMarkTest : public MarkPlaybackTest {
 protected:
  // A mark with the children the flags ask for, in a running tree.
  CombatEnemyMark* make_mark(bool sheet = true, bool sprite = true, bool burst = true,
                             bool overlay = true, int64_t rank = 0) {
    // Fields and children are all in place before add() stages the mark, so it enters the tree
    // complete. The tests fetch the children again by the names given here, so a renamed child
    // would come back as null.
    auto mark = std::make_unique<CombatEnemyMark>("blob");
    mark->combatant_id = "blob_a";
    mark->rank_index = rank;
    if (sheet) mark->sprite_sheet = stand_in_sheet();
    if (sprite) mark->add_child(std::make_unique<engine::AnimatedSprite2D>("Sprite"));
    mark->add_child(std::make_unique<CombatCircleShadow>("CircleShadow"));
    if (burst) mark->add_child(std::make_unique<CombatGooBurst>("GooBurst"));
    if (overlay) mark->add_child(std::make_unique<CombatUnitOverlay>("UnitOverlay"));
    return add(std::move(mark));
  }
  CombatEnemyMark* add(std::unique_ptr<CombatEnemyMark> mark) {
    // Ownership goes to the stage with the move. The raw pointer only refers to the mark, and both
    // the tests and the listener below rely on the stage keeping it alive.
    CombatEnemyMark* raw = stage(std::move(mark), true);
    // The state is read inside the signal, not after the run, because a mark that went idle one
    // step late would look the same by then. A death is the exception: its sprite must still be on
    // the death animation.
    raw->combat_animation_finished.connect(
        [this, raw](const std::string&, const std::string& model, const std::string&) {
          // Already idle and not playing when the end is heard.
          ended_idle_ = !raw->is_combat_animation_playing() &&
                        raw->get_active_sprite_animation() == (model == "death" ? "death" : "idle");
        });
    return raw;
  }

  // Starts false, so a test that expects true also fails when no end was heard at all. Each end
  // overwrites it, which leaves the answer for the last one.
  bool ended_idle_ = false;
};

TEST_F(EnemyMarkTest, AttackReportsFramesOneToFiveAndEndsAtHalfASecond) {
  CombatEnemyMark* mark = make_mark();
  run(0.3);  // idle runs and reports nothing
  EXPECT_TRUE(heard_.empty());
  const double start = time_;
  // Frame 0 is showing as soon as the attack starts and is not announced, so six frames give five
  // frame lines and one end.
  mark->play_attack();
  EXPECT_TRUE(mark->is_combat_animation_playing());
  run(0.6);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "frame blob_a attack attack 1", "frame blob_a attack attack 2",
                         "frame blob_a attack attack 3", "frame blob_a attack attack 4",
                         "frame blob_a attack attack 5", "end blob_a attack attack"}));
  // At 12 frames a second, frame 1 is due at 1/12 = 0.083 s and frame 5 at 5/12 = 0.417 s. Signals
  // come only on a step of the clock, hence the tolerance of one STEP.
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(heard_[k].time - start, (k + 1) / 12.0, STEP + 1e-9);
  EXPECT_NEAR(heard_[5].time - start, 0.5, STEP + 1e-9);
  EXPECT_TRUE(ended_idle_);
  EXPECT_EQ(mark->get_active_model_animation(), "idle");
}

TEST_F(EnemyMarkTest, RepeatedRequestContinuesAndInterruptionAnnouncesNoEnd) {
  CombatEnemyMark* mark = make_mark();
  const double start = time_;
  mark->play_attack();
  run(0.2);  // frames 1 and 2
  // The same request made while it is still playing must change nothing. A restart here, at 0.2 s,
  // would end at 0.7 s, after the run stops at 0.6 s, and the last line heard would be a frame
  // instead of the end.
  mark->play_attack();
  run(0.4);
  // No frame twice, no restart: the end still comes at 0.5 s.
  EXPECT_EQ(lines().size(), 6u);
  EXPECT_EQ(lines().back(), "end blob_a attack attack");
  EXPECT_NEAR(heard_.back().time - start, 0.5, STEP + 1e-9);

  heard_.clear();
  mark->play_take_damage();
  // Long enough for frame 1 of the reaction but not for its end, so the attack that follows
  // interrupts it midway.
  run(0.15);
  mark->play_attack();
  run(0.6);
  const std::vector<std::string> heard = lines();
  // An interrupted animation must stay silent about its end, since a listener waiting for that end
  // would otherwise take the reaction as played out. Frames announced before the interruption
  // still count.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "end blob_a take_damage take_damage"), 0);
  EXPECT_EQ(heard.front(), "frame blob_a take_damage take_damage 1");
  EXPECT_EQ(heard.back(), "end blob_a attack attack");
}

TEST_F(EnemyMarkTest, FreezeDelaysFramesAndTheEnd) {
  CombatEnemyMark* mark = make_mark();
  const double start = time_;
  mark->play_attack();
  // Frame 1 falls at 0.083 s and frame 2 at 0.167 s, so stopping at 0.1 s freezes the mark between
  // the two.
  run(0.1);  // frame 1
  mark->set_combat_animation_frozen(true);
  run(0.3);
  EXPECT_EQ(lines(), (std::vector<std::string>{"frame blob_a attack attack 1"}));
  mark->set_combat_animation_frozen(false);
  run(0.6);
  ASSERT_EQ(heard_.size(), 6u);
  // The attack needs 0.5 s of its own time and stood still for 0.3 s, so the end comes at 0.8 s.
  // Freezing and thawing can each shift it against the clock, which is why two steps are allowed.
  // Six entries in all show that no frame was lost or repeated.
  EXPECT_NEAR(heard_.back().time - start, 0.8, 2 * STEP + 1e-9);
  // An animation started while frozen waits on its first frame.
  heard_.clear();
  // Here the freeze comes before the request, so it has to hold an animation that did not exist
  // when it was set.
  mark->set_combat_animation_frozen(true);
  mark->play_take_damage();
  run(0.5);
  EXPECT_TRUE(heard_.empty());
  mark->set_combat_animation_frozen(false);
  run(0.5);
  EXPECT_EQ(lines().size(), 4u);  // frames 1..3 and the end
}

TEST_F(EnemyMarkTest, DeathBurstsOnceAndNothingPlaysAfter) {
  CombatEnemyMark* mark = make_mark(true, true, true, true, 3);
  // The children are fetched before the death so that their state can be compared on both sides of
  // it.
  auto* burst = dynamic_cast<CombatGooBurst*>(mark->get_node_or_null("GooBurst"));
  auto* overlay = dynamic_cast<CombatUnitOverlay*>(mark->get_node_or_null("UnitOverlay"));
  auto* shadow = dynamic_cast<engine::Node2D*>(mark->get_node_or_null("CircleShadow"));
  auto* sprite = dynamic_cast<engine::AnimatedSprite2D*>(mark->get_node_or_null("Sprite"));
  EXPECT_FALSE(burst->is_active());
  EXPECT_TRUE(shadow->is_visible());
  // The sampled colour is the red of the first cell.
  const Color sampled = mark->get_sampled_sprite_color();
  EXPECT_NEAR(sampled.r, 0.8, 0.01);
  EXPECT_NEAR(sampled.g, 0.2, 0.01);
  EXPECT_NEAR(sampled.b, 0.1, 0.01);
  EXPECT_EQ(sampled.a, 1.0f);

  const double start = time_;
  // The checks that follow run before any time passes: defeat, the hidden overlay and shadow, the
  // vanished sprite and the burst all take effect within this call.
  mark->play_death();
  EXPECT_TRUE(mark->is_defeated());
  EXPECT_FALSE(overlay->is_visible());
  EXPECT_FALSE(shadow->is_visible());
  // The sprite is made transparent through its modulate colour while its animation keeps running,
  // which is what still delivers the death's end half a second later.
  EXPECT_EQ(sprite->get_modulate().a, 0.0f);
  ASSERT_TRUE(burst->is_active());
  CombatGooBurst expected;
  // The seed grows by 97 with each rank: rank 3 gives 20260620 + 291 = 20260911. A separate burst
  // thrown from the same offset, colour and seed must therefore have identical records, provided
  // neither has been advanced yet.
  expected.burst(mark->sprite_offset, mark->get_sampled_sprite_color(), 20260620 + 97 * 3);
  ASSERT_EQ(burst->get_ball_records(), expected.get_ball_records());

  run(0.7);
  EXPECT_EQ(lines().back(), "end blob_a death death");
  EXPECT_NEAR(heard_.back().time - start, 0.5, STEP + 1e-9);
  // Death has four frames, 0 to 3, and rests on the last one instead of returning to idle.
  EXPECT_EQ(sprite->get_frame(), 3);
  const engine::Array balls = burst->get_ball_records();
  heard_.clear();
  // Death is final. Idle, attack and even a second death are all ignored, so no signal follows and
  // the sprite stays on frame 3.
  mark->play_idle();
  mark->play_attack();
  mark->play_death();
  run(0.3);
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(mark->get_active_model_animation(), "death");
  EXPECT_EQ(sprite->get_frame(), 3);
  EXPECT_NE(burst->get_ball_records(), balls) << "the same burst falls on";
  EXPECT_EQ(burst->get_ball_records().size(), balls.size());
}

TEST_F(EnemyMarkTest, MissingPiecesRecordTheRequestAndEmitNothing) {
  // Each case takes away one thing that playback needs. The overlay is left out of both, so the
  // death must also cope without that child.
  struct Case {
    const char* name;
    bool sheet, sprite;
  };
  for (const Case& c : {Case{"no sheet", false, true}, Case{"no sprite", true, false}}) {
    heard_.clear();
    CombatEnemyMark* mark = make_mark(c.sheet, c.sprite, true, false);
    mark->play_attack();
    // The requested name is recorded even though nothing can play it. The two getters answer
    // different questions: what was asked for, and whether something is running.
    EXPECT_EQ(mark->get_active_model_animation(), "attack") << c.name;
    EXPECT_FALSE(mark->is_combat_animation_playing()) << c.name;
    run(0.8);
    mark->play_death();
    EXPECT_TRUE(mark->is_defeated()) << c.name;
    run(0.8);
    EXPECT_TRUE(heard_.empty()) << c.name;
  }
}

TEST_F(EnemyMarkTest, AnimationSetFromTheSheet) {
  auto mark = std::make_unique<CombatEnemyMark>();
  mark->add_child(std::make_unique<engine::AnimatedSprite2D>("Sprite"));
  // Four columns by two rows give 768 by 384 pixels, so a request for six columns or for row 2
  // goes past the edge.
  mark->sprite_sheet = stand_in_sheet(4, 2);  // rows 0-1, four columns
  // The lists are read in parallel by index. Idle asks for 6 frames and gets the 4 that exist,
  // take_damage fits, attack points at row 2, death has speed 0, the fifth has no name, slow has a
  // NaN speed, and fast has no speed entry at all.
  mark->animation_names = {"idle", "take_damage", "attack", "death", "", "slow", "fast"};
  mark->animation_rows = {0, 1, 2, 1, 0, 0, 0};
  mark->animation_frame_counts = {6, 4, 6, 4, 2, 2, 0};
  mark->animation_speeds = {8.0, 10.0, 12.0, 0.0, 8.0, std::nan("")};
  mark->animation_loops = {true, false, false, false, true, true, true};
  const auto frames = mark->build_sprite_frames();
  // Past the sheet's right edge there are no cells; row 2 lies outside; a
  // zero or NaN speed builds nothing; the list of speeds is the shortest.
  EXPECT_EQ(frames->get_animation_names(), (std::vector<std::string>{"idle", "take_damage"}));
  EXPECT_EQ(frames->get_frame_count("idle"), 4);
  const engine::SpriteFrame* cell = frames->get_frame("take_damage", 3);
  ASSERT_NE(cell, nullptr);
  // Column 3 of row 1 starts at 3 * 192 = 576 across and 192 down.
  EXPECT_EQ(cell->region, Rect2(576, 192, 192, 192));

  // A reaction the sheet lacks: idle stands in and no signal follows.
  mark->hit_reaction_animation = "flinch";
  CombatEnemyMark* raw = add(std::move(mark));
  raw->play_take_damage();
  EXPECT_EQ(raw->get_active_model_animation(), "flinch");
  EXPECT_EQ(raw->get_active_sprite_animation(), "idle");
  run(1.0);
  EXPECT_TRUE(heard_.empty());
}

TEST_F(EnemyMarkTest, HitBoundsAndScreenPoints) {
  // In the mark's own units the box reaches 102.48 to either side, 177.48 up and 34.48 down, since
  // -177.48 + 211.96 = 34.48.
  const Rect2 expected(-102.48, -177.48, 204.96, 211.96);
  // The box must be the same with or without an overlay.
  for (bool overlay : {false, true}) {
    CombatEnemyMark* mark = make_mark(true, true, true, overlay);
    const Rect2 got = mark->get_target_hit_bounds();
    EXPECT_NEAR(got.position.x, expected.position.x, 1e-3) << overlay;
    EXPECT_NEAR(got.position.y, expected.position.y, 1e-3) << overlay;
    EXPECT_NEAR(got.size.x, expected.size.x, 1e-3) << overlay;
    EXPECT_NEAR(got.size.y, expected.size.y, 1e-3) << overlay;
  }
  CombatEnemyMark* mark = make_mark();
  mark->set_position(Vector2(500, 400));
  mark->set_scale(Vector2(0.5, 0.5));
  EXPECT_TRUE(mark->contains_screen_point(Vector2(500, 400)));
  // At half scale the left edge is 500 - 51.24 and the top is 400 - 88.74, so this point lies 0.01
  // inside both. The next one lies 0.01 beyond the right edge at 551.24. The bottom edge is at
  // 417.24, well above 460.
  EXPECT_TRUE(mark->contains_screen_point(Vector2(500 - 51.23, 400 - 88.73)));  // near top-left
  EXPECT_FALSE(mark->contains_screen_point(Vector2(500 + 51.25, 400)));         // right edge
  EXPECT_FALSE(mark->contains_screen_point(Vector2(500, 460)));
  // A mark that cannot be inverted contains nothing, not even the corner.
  mark->set_scale(Vector2(0, 0));
  EXPECT_FALSE(mark->contains_screen_point(Vector2(1, 1)));
  EXPECT_FALSE(mark->contains_screen_point(Vector2(500, 400)));
}

TEST_F(EnemyMarkTest, HealthTurnShadowAndTargetFlagsReachTheChildren) {
  CombatEnemyMark* mark = make_mark();
  auto* overlay = dynamic_cast<CombatUnitOverlay*>(mark->get_node_or_null("UnitOverlay"));
  auto* shadow = dynamic_cast<CombatCircleShadow*>(mark->get_node_or_null("CircleShadow"));
  // Health below zero is shown as 0 and a maximum of zero is raised to 1.
  mark->set_health(-5, 0);
  EXPECT_EQ(overlay->get_current_hp(), 0);
  EXPECT_EQ(overlay->get_max_hp(), 1);
  // Running out of health does not defeat the mark by itself. The death has to be asked for with
  // play_death().
  mark->set_health(0, 10);
  EXPECT_FALSE(mark->is_defeated());
  EXPECT_EQ(mark->get_active_model_animation(), "idle");
  EXPECT_EQ(shadow->get_shadow_color(), mark->shadow_color);
  mark->set_turn_shadow_active(true);
  EXPECT_EQ(shadow->get_shadow_color(), mark->active_shadow_color);
  EXPECT_EQ(shadow->get_radius(), Vector2(38, 8));
  mark->set_targetable(true);
  mark->set_selected_target(true);
  EXPECT_TRUE(overlay->is_targetable());
  EXPECT_TRUE(overlay->is_selected());
}

TEST(CombatGooBurst, SameSeedSameBallsAndTheirMotion) {
  // The two colours differ only in alpha, yet the records match: the burst makes its base colour
  // opaque, whatever alpha it is given.
  CombatGooBurst a, b;
  a.burst(Vector2(0, -68), Color(0.2, 0.5, 0.3, 0.4), 1234);
  b.burst(Vector2(0, -68), Color(0.2, 0.5, 0.3, 1.0), 1234);
  ASSERT_EQ(a.get_ball_records(), b.get_ball_records());
  ASSERT_EQ(a.get_balls().size(), 14u);
  EXPECT_EQ(a.get_base_color().a, 1.0f);
  // Fanned out left to right; every fifth ball thrown downward.
  for (size_t i = 0; i < a.get_balls().size(); ++i) {
    const auto& ball = a.get_balls()[i];
    // Speeds spread evenly from -235 for ball 0 to +235 for ball 13, about 36 apart, and each may
    // stray by up to 45. Neighbours can therefore swap places, and only the distance from a ball's
    // own slot is checked.
    EXPECT_NEAR(ball.velocity.x, -235.0 + 470.0 * double(i) / 13.0, 45.0 + 1e-3) << i;
    // Balls 0, 5 and 10. Positive y points down the screen.
    if (i % 5 == 0) {
      EXPECT_GE(ball.velocity.y, 40.0f) << i;
    }
    EXPECT_GE(ball.radius, 4.0);
    EXPECT_LE(ball.radius, 12.0);
  }
  // Two seconds of motion. By then every ball has faded to 0.24 and is falling, but fading alone
  // does not end the burst.
  for (int i = 0; i < 120; ++i) a.advance_motion(1.0 / 60.0);
  EXPECT_TRUE(a.is_active());
  for (const auto& ball : a.get_balls()) {
    EXPECT_NEAR(ball.alpha, 0.24, 1e-9);
    EXPECT_GT(ball.velocity.y, 0.0f);
  }

  CombatGooBurst one;
  // A count of zero still throws one ball. It takes the first slot, so it goes left at about -235
  // and, being index 0, downward.
  one.ball_count = 0;
  one.burst(Vector2(), Color(1, 1, 1), 7);
  ASSERT_EQ(one.get_balls().size(), 1u);
  EXPECT_NEAR(one.get_balls()[0].velocity.x, -235.0, 45.0 + 1e-3);
  EXPECT_GE(one.get_balls()[0].velocity.y, 40.0f);
  one.reset();
  EXPECT_FALSE(one.is_active());
  EXPECT_TRUE(one.get_balls().empty());
  EXPECT_FALSE(one.is_visible());
}

// On a stage a ball is gone once any of it reaches past an edge (below,
// at a side or over the top), and the burst ends with its last ball; the
// stage is a canvas rectangle, so a burst inside a moved and scaled mark
// measures in canvas units.
TEST(CombatGooBurst, BallsEndAtTheStagesEdges) {
  struct Case {
    const char* name;
    engine::Rect2 stage;  // about the burst's origin at canvas (300, 166)
  };
  const Case cases[] = {
      {"floor", engine::Rect2(0, 0, 600, 240)},
      {"narrow: out at the sides", engine::Rect2(285, 0, 30, 2000)},
      {"low ceiling: out over the top", engine::Rect2(0, 150, 600, 2000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Node2D mark("Mark");
    // With the scale of 0.5, the offset of 68 up becomes 34 canvas units: 200 - 34 = 166.
    mark.set_position(Vector2(300, 200));
    mark.set_scale(Vector2(0.5, 0.5));
    auto* burst = mark.add_child(std::make_unique<CombatGooBurst>("GooBurst"));
    // The rectangle is set before the burst so that it applies from the first step.
    burst->set_stage_rect(c.stage);
    burst->burst(Vector2(0, -68), Color(0.2, 0.5, 0.3), 99);
    const size_t thrown = burst->get_balls().size();
    size_t seen_fewer = 0;
    // The cap of 600 steps, ten seconds, turns a burst that never ends into a failed check instead
    // of an endless loop.
    for (int i = 0; i < 600 && burst->is_active(); ++i) {
      burst->advance_motion(1.0 / 60.0);
      for (const auto& ball : burst->get_balls()) {
        const Vector2 at = burst->get_global_transform().xform(ball.position);
        // A ball's radius is in the mark's units, so it needs the same 0.5 as its position. A ball
        // of radius 8 covers 4 canvas units each way.
        const double r = ball.radius * 0.5;
        EXPECT_TRUE(c.stage.encloses(engine::Rect2(at - Vector2(r, r), Vector2(2 * r, 2 * r))))
            << "a ball drawn past the stage at " << at.x << ", " << at.y;
      }
      if (burst->get_balls().size() < thrown) ++seen_fewer;
    }
    EXPECT_GT(seen_fewer, 0u) << "the balls leave one by one";
    EXPECT_FALSE(burst->is_active());
    EXPECT_TRUE(burst->get_balls().empty());
    EXPECT_FALSE(burst->is_visible());
  }

  // Without a stage the balls fall on, as before.
  CombatGooBurst free_fall;
  free_fall.burst(Vector2(), Color(1, 1, 1), 5);
  // The same ten seconds as above, but with no rectangle set no ball is ever dropped.
  for (int i = 0; i < 600; ++i) free_fall.advance_motion(1.0 / 60.0);
  EXPECT_TRUE(free_fall.is_active());
  EXPECT_EQ(free_fall.get_balls().size(), 14u);
}

}  // namespace
}  // namespace vellicor
