// The presentation queue built on its own, over a fake of what it plays on
// (a stage node with one animated blob, a director, no impact feedback): a
// step waits for the attacker's frame and then plays, a step of an attacker
// that is not mid-attack or has no mark plays at once, and the hit stop
// freezes the marks for its length.
#include "combat_ui/combat_presentation_queue.h"

#include <gtest/gtest.h>

#include "combat/combat_event.h"
#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_floating_text.h"
#include "combat_ui/combat_layout.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_presentation_director.h"
#include "combat_ui/combat_stage_host.h"
#include "combat_ui/combat_unit_mark_builders.h"
#include "engine/image/image.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using PS = PresentationStep;

std::shared_ptr<engine::Texture> stand_in_sheet() {
  engine::Image image = engine::Image::create(192 * 6, 192 * 3);
  for (int y = 40; y < 150; ++y)
    for (int x = 40; x < 150; ++x) image.set_pixel(x, y, engine::Color(0.3, 0.6, 0.2, 1.0));
  return engine::ImageTexture::create_from_image(image);
}

// A stage the lineups stand their marks on.
class HostStage : public engine::Node2D, public CombatStageHost {
 public:
  HostStage() : engine::Node2D("Stage") {}
  Rect2 get_stage_rect() const override { return {48, 124, 1056, 392}; }
};

class FakePlayers : public CombatPresentationQueue::Collaborators,
                    public CombatLayout::Collaborators {
 public:
  FakePlayers() {
    tree.get_root()->set_size(engine::Vector2i(1152, 648));
    auto scene = std::make_unique<HostStage>();
    stage = scene.get();
    auto* enemies = stage->add_child(std::make_unique<CombatEnemyLineup>("EnemyLineup"));
    auto blob = make_enemy_mark({"blob_a", "Blob A", 0});
    blob->sprite_sheet = stand_in_sheet();
    mark = enemies->add_child(std::move(blob));
    tree.set_current_scene(std::move(scene));
    tree.step(0.0);
  }

  CombatEventBus* get_combat_event_bus() override { return nullptr; }
  CombatPresentationDirector* get_presentation_director() override { return &director; }
  CombatImpactFeedback* get_impact_feedback() override { return nullptr; }
  CombatTacticalGrid* get_tactical_grid() override { return nullptr; }
  engine::Node2D& get_stage_node() override { return *stage; }
  Vector2 get_viewport_size() const override { return {1152, 648}; }
  CombatLayout::Margins get_stage_margins() const override { return {}; }
  Vector2 get_camera_shake_offset() const override { return {}; }
  engine::Camera2D* get_combat_camera() override { return nullptr; }
  CombatTurnOrderBeads* get_turn_order_beads() override { return nullptr; }
  CombatActionBar* get_action_bar() override { return nullptr; }

  engine::SceneTree tree;
  engine::Node2D* stage = nullptr;
  CombatEnemyMark* mark = nullptr;
  CombatPresentationDirector director;
  CombatLayout layout{static_cast<CombatLayout::Collaborators&>(*this)};
};

// A step of `type` waiting for the actor's attack frame.
Dictionary held_until_frame(const char* type, const std::string& actor, int64_t frame,
                            Dictionary fields) {
  fields[PS::KEY_TYPE] = type;
  fields[PS::KEY_TRIGGER_ACTOR_ID] = actor;
  fields[PS::KEY_TRIGGER_MODEL_ANIMATION] = "attack";
  fields[PS::KEY_TRIGGER_FRAME] = frame;
  return fields;
}

Dictionary text_for(const std::string& target, const char* text) {
  return Dictionary{{PS::KEY_TARGET_ID, target}, {PS::KEY_TEXT, text}};
}

TEST(CombatPresentationQueueTest, AStepWaitsForTheAttackersFrameThenPlays) {
  FakePlayers fake;
  CombatPresentationQueue queue(fake, fake.layout);
  queue.ensure_director_flow();
  queue.play_model_animation("blob_a", "attack");
  ASSERT_TRUE(fake.mark->is_combat_animation_playing());

  CombatPresentationDirector& d = fake.director;
  d.apply_combat_event_step(
      held_until_frame(PS::STEP_FLOATING_TEXT, "blob_a", 2, text_for("blob_a", "Miss!")), {});
  d.apply_combat_event_step(
      held_until_frame(PS::STEP_HIT_STOP, "blob_a", 2, Dictionary{{PS::KEY_DURATION, 0.1}}), {});
  EXPECT_EQ(queue.pending_step_count(), 2);
  EXPECT_TRUE(CombatFloatingText::snapshots(*fake.stage).empty());

  // Frame 1 is too early; frame 2 lets both go, the hit stop freezing the mark.
  fake.mark->combat_animation_frame_reached.emit("blob_a", "attack", "attack", 1);
  EXPECT_EQ(queue.pending_step_count(), 2);
  fake.mark->combat_animation_frame_reached.emit("blob_a", "attack", "attack", 2);
  EXPECT_EQ(queue.pending_step_count(), 0);
  const engine::Array texts = CombatFloatingText::snapshots(*fake.stage);
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(texts[0].as_dict().get_string("text"), "Miss!");
  EXPECT_TRUE(queue.hit_stop_state().get_bool("active"));
  EXPECT_TRUE(fake.mark->is_combat_animation_frozen());

  queue.advance_hit_stop(0.06);
  EXPECT_TRUE(fake.mark->is_combat_animation_frozen());
  queue.advance_hit_stop(0.06);
  EXPECT_FALSE(queue.hit_stop_state().get_bool("active"));
  EXPECT_FALSE(fake.mark->is_combat_animation_frozen());
}

TEST(CombatPresentationQueueTest, StepsNothingWouldReleasePlayAtOnce) {
  FakePlayers fake;
  CombatPresentationQueue queue(fake, fake.layout);
  queue.ensure_director_flow();
  // The blob is not attacking, and "ghost" has no mark: both texts float now,
  // the ghost's over the stage's centre, the blob's over the blob stood
  // where its lineup puts it first.
  const Vector2 stood = fake.mark->get_position();
  ASSERT_NE(stood, Vector2());
  fake.mark->set_position(Vector2());
  CombatPresentationDirector& d = fake.director;
  d.apply_combat_event_step(
      held_until_frame(PS::STEP_FLOATING_TEXT, "blob_a", 1, text_for("blob_a", "Frightened")), {});
  d.apply_combat_event_step(
      held_until_frame(PS::STEP_FLOATING_TEXT, "ghost", 1, text_for("ghost", "Miss!")), {});
  EXPECT_EQ(queue.pending_step_count(), 0);
  EXPECT_EQ(CombatFloatingText::snapshots(*fake.stage).size(), 2);
  EXPECT_EQ(fake.mark->get_position(), stood);
  // Camera steps without impact feedback play nothing and hold nothing.
  d.apply_combat_event_step(Dictionary{{PS::KEY_TYPE, PS::STEP_CAMERA_SHAKE}}, {});
  d.apply_combat_event_step(Dictionary{{PS::KEY_TYPE, PS::STEP_IMPACT_FRAME}}, {});
  EXPECT_EQ(queue.pending_step_count(), 0);
}

}  // namespace
}  // namespace vellicor
