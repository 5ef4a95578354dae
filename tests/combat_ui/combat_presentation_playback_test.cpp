// Presentation playback on the battle scene with animated blob marks (a
// stand-in sheet): the steps of an attack held until the attacker's frame 1,
// the texts' names, roles and sides, a critical's hit stop freezing the
// target's reaction, steps for a mark that plays nothing else or is down,
// and the turn gate waiting for a running animation.
#include <gtest/gtest.h>

#include "combat_ui/combat_background.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_floating_text.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_ui_state_scene.h"
#include "combat_ui/combat_unit_mark.h"
#include "engine/core/rng.h"
#include "engine/image/image.h"
#include "engine/input/input_map.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "engine/ui/label.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Vector2;
using engine::Vector2i;

constexpr double STEP = 1.0 / 120.0;

std::shared_ptr<engine::Texture> stand_in_sheet() {
  engine::Image image = engine::Image::create(192 * 6, 192 * 3);
  for (int y = 40; y < 150; ++y)
    for (int x = 40; x < 150; ++x) image.set_pixel(x, y, engine::Color(0.3, 0.6, 0.2, 1.0));
  return engine::ImageTexture::create_from_image(image);
}

class PlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::InputMap::get().reset_to_defaults();
    engine::seed_global_rng(7);
    tree_.get_root()->set_size(Vector2i(1152, 648));
    auto scene = build_combat_ui_state_scene();
    root_ = dynamic_cast<CombatBackground*>(scene.get());
    for (CombatEnemyMark* m : scene->get_node_as<CombatEnemyLineup>("EnemyLineup")->get_marks())
      m->sprite_sheet = stand_in_sheet();
    tree_.set_current_scene(std::move(scene));
    tree_.step(0.0);
  }
  void TearDown() override { engine::InputMap::get().reset_to_defaults(); }
  void run(double seconds) {
    for (int i = 0; i < int(seconds / STEP + 0.5); ++i) tree_.step(STEP);
  }
  CombatUnitMark* mark(const std::string& id) {
    return dynamic_cast<CombatUnitMark*>(root_->get_combatant_mark(id));
  }
  Vector2 hit_point(const std::string& id) {
    engine::Node2D* node = root_->get_combatant_mark(id);
    return node->get_global_transform().xform(mark(id)->get_target_hit_bounds().get_center());
  }
  engine::SceneTree tree_;
  CombatBackground* root_ = nullptr;
};

TEST_F(PlaybackTest, AMissWaitsForTheAttackersFirstFrame) {
  root_->play_attack_event("blob_a", "hero_noodle", Dictionary{{"hit", false}});
  ASSERT_TRUE(mark("blob_a")->is_combat_animation_playing());
  EXPECT_EQ(mark("blob_a")->get_active_model_animation(), "attack");
  // The reaction and the outcome text wait for frame 1.
  EXPECT_EQ(root_->presentation().pending_step_count(), 2);
  EXPECT_TRUE(root_->get_floating_combat_text_snapshots().empty());
  EXPECT_TRUE(root_->has_pending_combat_animations());

  run(0.2);
  EXPECT_EQ(root_->presentation().pending_step_count(), 0);
  const Array texts = root_->get_floating_combat_text_snapshots();
  ASSERT_EQ(texts.size(), 1);
  const Dictionary miss = texts[0].as_dict();
  EXPECT_EQ(miss.get_string("text"), "Miss!");
  EXPECT_EQ(miss.get_string("role"), "outcome");
  EXPECT_EQ(miss.get_float("font_size"), 42.0);
  EXPECT_TRUE(root_->get_node_or_null("ComicFloatingText1"));
  // The first text leans 14 to the left for an outcome; it has risen since.
  const Vector2 placed = hit_point("hero_noodle") + Vector2(-14, -92) - Vector2(120, 41);
  EXPECT_NEAR(miss.get_vector2("position").x, placed.x, 1e-3);
  EXPECT_LT(miss.get_vector2("position").y, placed.y);
  EXPECT_GT(miss.get_vector2("position").y, placed.y - 48.5);
}

TEST_F(PlaybackTest, ACriticalFreezesTheReactionUntilTheHitStopEnds) {
  root_->play_attack_event("blob_a", "blob_b",
                           Dictionary{{"hit", true}, {"critical", true}, {"damage", 12}});
  EXPECT_FALSE(root_->get_hit_stop_state().get_bool("active"));
  run(0.15);
  // Released together: impact, flash, shake, hit stop, reaction, two texts.
  const Dictionary stop = root_->get_hit_stop_state();
  ASSERT_TRUE(stop.get_bool("active"));
  EXPECT_NEAR(stop.get_float("duration"), 0.18, 1e-9);
  auto* target = dynamic_cast<CombatEnemyMark*>(root_->get_combatant_mark("blob_b"));
  EXPECT_EQ(target->get_active_model_animation(), "take_damage");
  EXPECT_TRUE(target->is_combat_animation_frozen());
  const Array texts = root_->get_floating_combat_text_snapshots();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0].as_dict().get_string("text"), "Crit!");
  EXPECT_EQ(texts[1].as_dict().get_string("text"), "12");
  EXPECT_EQ(texts[1].as_dict().get_string("role"), "damage");
  run(0.25);
  EXPECT_FALSE(root_->get_hit_stop_state().get_bool("active"));
  EXPECT_FALSE(target->is_combat_animation_frozen());
}

TEST_F(PlaybackTest, StepsForAnIdleMarkPlayAtOnceAndForADefeatedOneAreDropped) {
  auto* bus = root_->get_combat_event_bus();
  auto triggered = [](const char* actor, const char* text) {
    return Dictionary{{"type", "test"},
                      {"steps", Array{Dictionary{{"type", "floating_text"},
                                                 {"target_id", "hero_noodle"},
                                                 {"text", text},
                                                 {"trigger_actor_id", actor},
                                                 {"trigger_model_animation", "attack"},
                                                 {"trigger_frame", 1}}}}};
  };
  // blob_b is idle: nothing would release the text, so it shows now.
  bus->play_event(triggered("blob_b", "Prone"));
  EXPECT_EQ(root_->presentation().pending_step_count(), 0);
  ASSERT_EQ(root_->get_floating_combat_text_snapshots().size(), 1);
  // Status style: "Prone" matches no word of the table.
  EXPECT_EQ(root_->get_floating_combat_text_snapshots()[0].as_dict().get_float("font_size"), 36.0);

  mark("blob_c")->play_death();
  bus->play_event(triggered("blob_c", "Steady"));
  EXPECT_EQ(root_->presentation().pending_step_count(), 0);
  EXPECT_EQ(root_->get_floating_combat_text_snapshots().size(), 1);
}

TEST_F(PlaybackTest, TheGateWaitsForARunningAnimation) {
  root_->play_attack_event("blob_a", "hero_noodle", Dictionary{{"hit", false}});
  root_->turn_flow().request_gated_advance();
  run(0.4);
  // The delay has run out; the blob's attack (half a second) has not.
  EXPECT_EQ(root_->get_turn_advance_delay_state().get_float("remaining"), 0.0);
  EXPECT_TRUE(root_->is_waiting_for_animation_gated_turn());
  EXPECT_EQ(root_->turn_flow().active_entry().get_string("id"), "hero_noodle");
  run(0.2);
  // The turn passed once the attack ended; blob_a then played its own turn.
  EXPECT_EQ(root_->turn_flow().active_entry().get_string("id"), "blob_a");
}

}  // namespace
}  // namespace vellicor

namespace vellicor {
namespace {

// "Crit!" over a fading "Hit!" read "Crit!it!": texts on one target, one
// after another, stand apart, and all of them rise inside the stage.
TEST(FloatingTextStacking, TextsOnOneTargetStandApartInsideTheStage) {
  engine::SceneTree tree;
  tree.get_root()->set_size(Vector2i(1152, 648));
  auto* parent = tree.get_root()->add_child(std::make_unique<engine::Node2D>("Stage"));
  const engine::Rect2 stage(48, 124, 1056, 392);
  struct Case {
    const char* name;
    Vector2 target;
  };
  // Mid-stage, and a target whose texts would rise over the stage's top.
  for (const Case& c : {Case{"mid", Vector2(500, 400)}, Case{"top", Vector2(500, 150)}}) {
    SCOPED_TRACE(c.name);
    while (parent->get_child_count() > 0) parent->remove_child(parent->get_child(0));
    const char* texts[][2] = {{"Hit!", "outcome"},
                              {"12", "damage"},
                              {"Crit!", "outcome"},
                              {"Prone", "status"},
                              {"7", "damage"}};
    int64_t counter = 0;
    for (const auto& t : texts)
      CombatFloatingText::show(*parent, ++counter, c.target, t[0], t[1], "comic", {stage, 1.0, ""});
    std::vector<engine::Rect2> bands;
    for (int i = 0; i < parent->get_child_count(); ++i)
      bands.push_back(
          CombatFloatingText::text_band(*dynamic_cast<engine::Label*>(parent->get_child(i))));
    ASSERT_EQ(bands.size(), 5u);
    for (size_t i = 0; i < bands.size(); ++i) {
      EXPECT_TRUE(stage.encloses(bands[i])) << texts[i][0];
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(bands[i].intersects(bands[j])) << texts[i][0] << " over " << texts[j][0];
    }
  }
}

}  // namespace
}  // namespace vellicor
