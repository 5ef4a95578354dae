// The two lineups over a test host: rank positions and tiles, health from
// the encounter, turn shadows by label, targeting and tap picking.
#include "combat_ui/combat_lineups.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_demo_roster.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_circle_shadow.h"
#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_stage_host.h"
#include "combat_ui/combat_tactical_grid.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

// Answers the battle backdrop's stage on a 960 x 540 viewport and, when
// given a grid, the grid's tiles.
class TestHost : public engine::Node2D, public CombatStageHost {
 public:
  TestHost() : engine::Node2D("Host") {}
  Rect2 get_stage_rect() const override { return Rect2(48, 124, 864, 284); }
  // An infinite point is the answer for "no tile", which sends the lineup back to its rank
  // positions. Without a grid that holds for every id, so tests that leave `grid` null see ranks
  // only.
  Vector2 get_tactical_combatant_position(const std::string& id) const override {
    return grid ? grid->get_combatant_position(id) : infinite_point();
  }
  CombatTacticalGrid* grid = nullptr;
};

class LineupTest : public ::testing::Test {
 protected:
  // The tree takes ownership of the host, and the plain pointers stay usable for as long as the
  // fixture lives. No step is run here, so a test can add marks and change settings before the
  // first layout.
  void SetUp() override {
    auto host = std::make_unique<TestHost>();
    host_ = host.get();
    party_ = host->add_child(std::make_unique<CombatPartyLineup>());
    enemies_ = host->add_child(std::make_unique<CombatEnemyLineup>());
    tree_.get_root()->set_size(engine::Vector2i(960, 540));
    tree_.set_current_scene(std::move(host));
  }
  // The id and the label are set separately because health is looked up by id while turn shadows
  // go by label. The shadow child is attached before the mark joins the lineup, so it is already
  // there when the mark enters the tree.
  CombatCharacterMark* add_hero(const std::string& id, const std::string& label) {
    auto mark = std::make_unique<CombatCharacterMark>(id);
    mark->combatant_id = id;
    mark->character_label = label;
    mark->add_child(std::make_unique<CombatCircleShadow>("MeleeCircleShadow"));
    return party_->add_child(std::move(mark));
  }
  CombatEnemyMark* add_enemy(const std::string& id, const std::string& label) {
    auto mark = std::make_unique<CombatEnemyMark>(id);
    mark->combatant_id = id;
    mark->enemy_label = label;
    return enemies_->add_child(std::move(mark));
  }
  // Runs the work deferred to the next frame, the first layout included, without letting any time
  // pass.
  void settle() { tree_.step(0.0); }

  engine::SceneTree tree_;
  TestHost* host_ = nullptr;
  CombatPartyLineup* party_ = nullptr;
  CombatEnemyLineup* enemies_ = nullptr;
};

void expect_at(const engine::Node2D* mark, Vector2 position, double scale, int z) {
  EXPECT_NEAR(mark->get_position().x, position.x, 1e-3) << mark->get_name();
  EXPECT_NEAR(mark->get_position().y, position.y, 1e-3) << mark->get_name();
  EXPECT_NEAR(mark->get_scale().x, scale, 1e-6) << mark->get_name();
  EXPECT_NEAR(mark->get_scale().y, scale, 1e-6) << mark->get_name();
  EXPECT_EQ(mark->get_z_index(), z) << mark->get_name();
}

TEST_F(LineupTest, RankPositionsOfTheDefaultStage) {
  std::vector<CombatCharacterMark*> heroes;
  for (int i = 0; i < 4; ++i) heroes.push_back(add_hero("h" + std::to_string(i), "H"));
  std::vector<CombatEnemyMark*> blobs;
  for (int i = 0; i < 6; ++i) blobs.push_back(add_enemy("b" + std::to_string(i), "B"));
  // A child that is not a character mark must be passed over by the layout without upsetting the
  // heroes' ranks.
  party_->add_child(std::make_unique<engine::Node2D>("NotAMark"));
  settle();  // the first layout is deferred
  // The x values are fixed shares of the stage's width, counted from its left edge at 48. The
  // first hero stands at 0.12: 48 + 0.12 * 864 = 151.68. The enemies start from the other side,
  // the first at 0.88: 48 + 0.88 * 864 = 808.32.
  const double hero_x[4] = {151.68, 238.08, 333.12, 428.16};
  const double hero_scale[4] = {0.92, 0.98, 1.06, 0.96};
  for (int i = 0; i < 4; ++i)
    expect_at(heroes[size_t(i)], Vector2(hero_x[i], 358), hero_scale[i], i);
  const Vector2 blob_at[5] = {Vector2(808.32, 359), Vector2(721.92, 351), Vector2(635.52, 362),
                              Vector2(549.12, 354), Vector2(471.36, 364)};
  const double blob_scale[5] = {1.02, 0.96, 0.91, 0.87, 0.83};
  for (int i = 0; i < 5; ++i) expect_at(blobs[size_t(i)], blob_at[i], blob_scale[i], i);
  // A sixth enemy takes the fifth rank's place and scale, drawn in front.
  expect_at(blobs[5], blob_at[4], 0.83, 5);
}

TEST_F(LineupTest, MarksStandOnTheirTilesOrTheirRanks) {
  auto* grid = host_->add_child(std::make_unique<CombatTacticalGrid>());
  host_->grid = grid;
  std::vector<CombatEnemyMark*> blobs = {add_enemy("blob_a", "A"), add_enemy("blob_b", "B"),
                                         add_enemy("blob_c", "C")};
  settle();
  // The grid gets the same rectangle as the host's stage, so tile positions and rank positions lie
  // in one space and can be mixed in a single lineup.
  grid->set_stage_rect(host_->get_stage_rect());
  grid->set_combatant_placement_tiles(
      Dictionary{{"blob_a", Dictionary{{"team", "enemy"}, {"tile", engine::Vector2i(12, 2)}}},
                 {"blob_c", Dictionary{{"team", "enemy"}, {"tile", engine::Vector2i(10, 4)}}}});
  // The layout run by settle() came before the placements existed, so it has to be repeated for
  // the marks to move to their tiles.
  enemies_->layout_enemies();
  expect_at(blobs[0], grid->get_combatant_position("blob_a"), 1.02, 0);
  expect_at(blobs[1], Vector2(721.92, 351), 0.96, 1);  // no tile: its rank position
  // Scale and drawing order still follow the mark's place in the lineup when its position comes
  // from a tile. The gap left by blob_b's missing tile does not shift this mark to another rank.
  expect_at(blobs[2], grid->get_combatant_position("blob_c"), 0.91, 2);
  EXPECT_TRUE(grid->get_combatant_position("blob_a").is_finite());
  // Shows that the tile lies away from the first rank's place; otherwise the check on blob_a would
  // also pass if tiles were ignored.
  EXPECT_NE(blobs[0]->get_position(), Vector2(808.32, 359));
}

TEST_F(LineupTest, WithoutAHostMarksStayWhereTheyAre) {
  // The path is changed before settle() because the first layout looks for its host there. Both
  // that layout and the explicit one below then find none and must leave the mark at (5, 6), not
  // move it to some default.
  party_->background_path = "NoSuchNode";
  CombatCharacterMark* hero = add_hero("h", "H");
  hero->set_position(Vector2(5, 6));
  settle();
  party_->layout_characters();
  EXPECT_EQ(hero->get_position(), Vector2(5, 6));
}

TEST_F(LineupTest, TurnShadowsFollowTheActiveNameByLabel) {
  CombatCharacterMark* noodle = add_hero("hero_noodle", "Noodle");
  CombatCharacterMark* scout = add_hero("hero_scout", "Scout");
  CombatEnemyMark* blob_a = add_enemy("blob_a", "Blob A");
  CombatEnemyMark* blob_b = add_enemy("blob_b", "Blob B");
  settle();
  // Both lineups receive the same entry, as a change of turn must light one mark and also clear
  // the shadow on the other side. The id "x" belongs to nobody, so a match can come only from the
  // team and the name.
  auto turn = [this](const char* team, const char* name) {
    const Dictionary entry{{"id", "x"}, {"team", team}, {"name", name}};
    party_->apply_active_turn(0, entry);
    enemies_->apply_active_turn(0, entry);
  };
  turn("friendly", "Scout");
  EXPECT_TRUE(scout->is_turn_shadow_active());
  EXPECT_FALSE(noodle->is_turn_shadow_active());
  EXPECT_FALSE(blob_a->is_turn_shadow_active());
  turn("enemy", "Blob B");
  EXPECT_TRUE(blob_b->is_turn_shadow_active());
  EXPECT_FALSE(blob_a->is_turn_shadow_active());
  EXPECT_FALSE(scout->is_turn_shadow_active());
  EXPECT_FALSE(noodle->is_turn_shadow_active());
  // The id does not count, only the label.
  turn("enemy", "blob_a");
  // "blob_a" is that mark's id but not its label "Blob A", so it stays unlit.
  EXPECT_FALSE(blob_a->is_turn_shadow_active());
}

TEST_F(LineupTest, HealthFromTheEncounter) {
  CombatCharacterMark* noodle = add_hero("hero_noodle", "Noodle");
  CombatCharacterMark* stranger = add_hero("nobody", "Nobody");
  CombatCharacterMark* unnamed = add_hero("", "Blank");
  CombatEnemyMark* blob = add_enemy("blob_a", "Blob A");
  settle();
  // Both marks get values of their own beforehand. One has an id the encounter does not know and
  // the other an empty id, and applying the encounter must leave 3 of 9 and 2 of 8 as they are.
  stranger->set_health(3, 9);
  unnamed->set_health(2, 8);
  // A null encounter is accepted and changes nothing, so the lineup may be told of the state
  // before a battle exists.
  party_->apply_encounter_state(nullptr);
  const auto encounter = CombatDemoRoster::build_default_encounter();
  party_->apply_encounter_state(encounter.get());
  enemies_->apply_encounter_state(encounter.get());
  const Dictionary hero = encounter->get_combatant_snapshot("hero_noodle");
  EXPECT_EQ(noodle->max_hp, hero.get_int("max_hp"));
  EXPECT_EQ(noodle->current_hp, hero.get_int("current_hp"));
  EXPECT_EQ(blob->max_hp, encounter->get_combatant_snapshot("blob_a").get_int("max_hp"));
  // Equality alone would also hold if both sides were an empty 0; this makes sure a real value
  // came through.
  EXPECT_GT(blob->max_hp, 1);
  EXPECT_EQ(stranger->current_hp, 3);
  EXPECT_EQ(unnamed->max_hp, 8);
}

TEST_F(LineupTest, TargetingAndTapPicking) {
  CombatEnemyMark* a = add_enemy("blob_a", "Blob A");
  CombatEnemyMark* b = add_enemy("blob_b", "Blob B");
  CombatEnemyMark* c = add_enemy("blob_c", "Blob C");
  settle();
  enemies_->set_targetable_enemy_ids(engine::Array{"blob_a", "blob_b"});
  EXPECT_TRUE(a->is_targetable());
  EXPECT_FALSE(c->is_targetable());
  // Spaces and tabs around the id are trimmed before it is compared with the targetable ids.
  enemies_->set_selected_target_id("  blob_b \t");
  EXPECT_EQ(enemies_->get_selected_target_id(), "blob_b");
  EXPECT_TRUE(b->is_selected_target());
  // Choosing an enemy that is not targetable clears the selection; the earlier choice of blob_b
  // does not stay.
  enemies_->set_selected_target_id("blob_c");
  EXPECT_EQ(enemies_->get_selected_target_id(), "");
  enemies_->set_selected_target_id("blob_b");
  // A new set of targets keeps the selection as long as the selected id is still in it. The next
  // set lacks blob_b, so both the stored id and the mark's own flag are dropped.
  enemies_->set_targetable_enemy_ids(engine::Array{"blob_b", "blob_c"});
  EXPECT_EQ(enemies_->get_selected_target_id(), "blob_b");
  enemies_->set_targetable_enemy_ids(engine::Array{"blob_a"});
  EXPECT_EQ(enemies_->get_selected_target_id(), "");
  EXPECT_FALSE(b->is_selected_target());

  // Three marks over one another: c in front, then b, then a.
  for (CombatEnemyMark* m : {a, b, c}) m->set_position(Vector2(400, 300));
  // blob_c is left out on purpose although it is drawn in front, so the tap has to pass through
  // it.
  enemies_->set_targetable_enemy_ids(engine::Array{"blob_a", "blob_b"});
  EXPECT_EQ(enemies_->get_enemy_id_at_screen_position(Vector2(400, 280)), "blob_b")
      << "the later of two targetable marks, past the untargetable front one";
  // With blob_b moved 300 units aside, the same tap reaches blob_a, which shows that picking
  // follows where the marks stand now.
  b->set_position(Vector2(700, 300));
  EXPECT_EQ(enemies_->get_enemy_id_at_screen_position(Vector2(400, 280)), "blob_a");
  EXPECT_EQ(enemies_->get_enemy_id_at_screen_position(Vector2(50, 50)), "");
  enemies_->clear_targetable_enemy_ids();
  // blob_a still stands under this point, so the empty answer comes from the cleared target list
  // and not from a missed tap.
  EXPECT_EQ(enemies_->get_enemy_id_at_screen_position(Vector2(400, 280)), "");
  EXPECT_FALSE(a->is_targetable());
}

}  // namespace
}  // namespace vellicor
