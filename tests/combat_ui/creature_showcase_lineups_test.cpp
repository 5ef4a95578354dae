// The creature showcase with its lineups, driven by keys and taps as a
// player would.
#include "combat_ui/creature_showcase_lineups.h"

#include <gtest/gtest.h>

#include <memory>

#include "combat_ui/combat_board_dev_scene.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_goo_burst.h"
#include "combat_ui/combat_lineups.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {
namespace {

using engine::Vector2;

// The fixture runs the showcase scene for two frames and then looks up both lineups. Input goes in
// through the tree, and results are read from the marks after at least one more frame. The tree
// owns the scene, so the other pointers are only borrowed.
class ShowcaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.get_root()->set_size(engine::Vector2i(1152, 648));
    scene_ = tree_.set_current_scene(build_creature_showcase_dev_scene());
    step(2);
    // A missing node and a node of another type both end as null here, which the test asserts
    // against before using either lineup.
    party_ = dynamic_cast<CombatPartyLineup*>(scene_->get_node_or_null("PartyLineup"));
    enemies_ = dynamic_cast<CombatEnemyLineup*>(scene_->get_node_or_null("EnemyLineup"));
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) tree_.step(1.0 / 60.0);
  }
  // The release is pushed along with the press, so no key stays held for the next call. The frame
  // then lets the scene act before the caller checks.
  void key(engine::Key k) {
    tree_.push_input(std::make_shared<engine::InputEventKey>(k, true));
    tree_.push_input(std::make_shared<engine::InputEventKey>(k, false));
    step(1);
  }
  engine::SceneTree tree_;
  engine::Node* scene_ = nullptr;
  CombatPartyLineup* party_ = nullptr;
  CombatEnemyLineup* enemies_ = nullptr;
};

TEST_F(ShowcaseTest, KeysActOnEveryMarkAndATapRingsTheBlobUnderIt) {
  ASSERT_NE(party_, nullptr);
  ASSERT_NE(enemies_, nullptr);
  ASSERT_EQ(party_->get_marks().size(), 4u);
  ASSERT_EQ(enemies_->get_marks().size(), 4u);
  for (CombatEnemyMark* blob : enemies_->get_marks()) EXPECT_TRUE(blob->is_targetable());
  // Ranks, hats and faces differ.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(party_->get_marks()[i]->hat_style, int64_t(i));

  key(engine::Key::A);
  for (CombatCharacterMark* m : party_->get_marks())
    EXPECT_EQ(m->get_active_model_animation(), "attack");
  for (CombatEnemyMark* m : enemies_->get_marks())
    EXPECT_EQ(m->get_active_model_animation(), "attack");

  key(engine::Key::F);
  for (CombatEnemyMark* m : enemies_->get_marks()) EXPECT_TRUE(m->is_combat_animation_frozen());
  // The freeze ends by itself: 40 frames at 60 a second is about 0.67 s, with no further key
  // pressed.
  step(40);
  for (CombatEnemyMark* m : enemies_->get_marks()) EXPECT_FALSE(m->is_combat_animation_frozen());

  key(engine::Key::K);
  for (CombatEnemyMark* m : enemies_->get_marks()) {
    EXPECT_TRUE(m->is_defeated());
    EXPECT_TRUE(dynamic_cast<CombatGooBurst*>(m->get_node_or_null("GooBurst"))->is_active());
  }
  // Marks are fetched again after the reset instead of being kept from before it, and the count is
  // checked anew.
  key(engine::Key::R);
  step(1);
  ASSERT_EQ(enemies_->get_marks().size(), 4u);
  for (CombatEnemyMark* m : enemies_->get_marks()) EXPECT_FALSE(m->is_defeated());

  // A tap on the front blob's body selects it.
  CombatEnemyMark* front = enemies_->get_marks().back();
  // The point is 60 units above the mark's origin in its own space; mouse events carry viewport
  // positions, so it goes through the canvas transform first.
  const Vector2 at = front->get_global_transform_with_canvas().xform(Vector2(0, -60));
  auto tap = std::make_shared<engine::InputEventMouseButton>(engine::MouseButton::LEFT, true, at);
  // Only a press is sent, with no release, so the selection has to happen on the press.
  tree_.push_input(tap);
  step(1);
  EXPECT_EQ(enemies_->get_selected_target_id(), front->get_combatant_id());
  EXPECT_TRUE(front->is_selected_target());
}

}  // namespace
}  // namespace vellicor
