// The turn-order beads: layout, rebuilds and their names, sides, the active
// bead and junk entries.
#include "combat_ui/combat_turn_order_beads.h"

#include <gtest/gtest.h>

#include "combat/combat_demo_roster.h"
#include "combat_ui/combat_turn_controller.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::DrawCommand;
using engine::Rect2;
using engine::Vector2;
using Bead = CombatTurnOrderBeads::TurnOrderBeadNode;

Array entries(int n, const char* team = "friendly") {
  Array out;
  for (int i = 0; i < n; ++i) out.push_back(Dictionary{{"id", i}, {"team", team}});
  return out;
}

// The tree owns the scene and the scene owns the beads, so beads_ is a borrowed pointer, good only
// while tree_ holds that scene.
class BeadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* scene = tree_.set_current_scene(std::make_unique<engine::Node2D>("Combat"));
    beads_ = scene->add_child(std::make_unique<CombatTurnOrderBeads>());
    tree_.step(0.0);
  }
  std::vector<std::string> child_names() const {
    std::vector<std::string> out;
    for (engine::Node* n : beads_->get_children()) out.push_back(n->get_name());
    return out;
  }
  engine::SceneTree tree_;
  CombatTurnOrderBeads* beads_ = nullptr;
};

TEST_F(BeadsTest, EightBeadsAtFullSpacingCentredInTheStrip) {
  EXPECT_EQ(beads_->get_name(), "TurnOrderBeads");
  EXPECT_EQ(beads_->get_layout_rect(), Rect2(58, 58, 1164, 32));
  beads_->set_turn_order(entries(8));
  const auto& p = beads_->get_bead_positions();
  ASSERT_EQ(p.size(), 8u);
  // The strip runs from x 58 to 1222, so its centre is 640. Eight beads have seven gaps of 68, 476
  // in all, which puts the first at 640 - 238 = 402 and the last at 878. The y of 74 is the
  // strip's top, 58, plus half its height.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], Vector2(402 + 68 * i, 74)) << i;
  EXPECT_EQ(beads_->get_bead(7)->get_position(), Vector2(878, 74));
  beads_->redraw_now();
  // The parent's own list holds just the thread from first to last bead; the discs are in the
  // lists of the bead nodes.
  ASSERT_EQ(beads_->get_draw_list().size(), 1u);
  const DrawCommand& thread = beads_->get_draw_list().commands()[0];
  EXPECT_EQ(thread.points, (std::vector<Vector2>{Vector2(402, 74), Vector2(878, 74)}));
  EXPECT_TRUE(thread.antialiased);
  EXPECT_EQ(thread.width, 2.0f);
}

TEST_F(BeadsTest, ManyBeadsSpanTheStripAndOneSitsInTheMiddle) {
  // At full spacing 39 gaps of 68 would need 2652, more than the 1164 available, so the gaps
  // shrink until the end beads sit on the strip's edges.
  beads_->set_turn_order(entries(40));
  EXPECT_EQ(beads_->get_bead_positions().front(), Vector2(58, 74));
  EXPECT_EQ(beads_->get_bead_positions().back(), Vector2(58 + 1164, 74));
  beads_->set_turn_order(entries(1));
  ASSERT_EQ(beads_->get_bead_positions().size(), 1u);
  EXPECT_EQ(beads_->get_bead_positions()[0], Vector2(58 + 582, 74));
  beads_->redraw_now();
  // A single bead has no second point to run a thread to, so the parent draws nothing.
  EXPECT_TRUE(beads_->get_draw_list().empty());
  beads_->set_turn_order(Array());
  EXPECT_EQ(beads_->get_bead_count(), 0);
  EXPECT_EQ(beads_->get_active_index(), -1);
  EXPECT_EQ(beads_->get_child_count(), 0);
  // A layout change moves the beads that are there.
  beads_->set_turn_order(entries(2));
  beads_->set_layout_rect(Rect2(0, 0, 100, 10));
  // The full gap of 68 fits in 100, so the pair stands 34 to either side of the centre: 50 - 34 =
  // 16 and 50 + 34 = 84.
  EXPECT_EQ(beads_->get_bead(0)->get_position(), Vector2(16, 5));
  EXPECT_EQ(beads_->get_bead(1)->get_position(), Vector2(84, 5));
}

TEST_F(BeadsTest, EveryRebuildNamesTheBeadsFromBead0) {
  const std::vector<std::string> four = {"Bead0", "Bead1", "Bead2", "Bead3"};
  beads_->set_turn_order(entries(4));
  // child_names lists every child, so an old bead still attached after a rebuild would show up
  // here as an extra or differently numbered name.
  EXPECT_EQ(child_names(), four);
  beads_->set_active_index(2);
  beads_->set_active_index(2);
  beads_->apply_turn_order(entries(4), 1, Dictionary());
  EXPECT_EQ(child_names(), four);
  // Lets a frame pass between updates, so the names are checked both within one frame and across
  // two.
  tree_.step(0.016);
  beads_->apply_active_turn(3, Dictionary());
  EXPECT_EQ(child_names(), four);
  EXPECT_TRUE(beads_->get_bead(3)->is_active());
}

TEST_F(BeadsTest, ActiveIndexIsClampedAgainstTheBeadsKept) {
  beads_->apply_turn_order(entries(8), 12, Dictionary());
  EXPECT_EQ(beads_->get_active_index(), 7);
  beads_->apply_turn_order(entries(8), -5, Dictionary());
  EXPECT_EQ(beads_->get_active_index(), 0);
  Array mixed = entries(3);
  mixed.insert(1, "not a record");
  mixed.push_back(42);
  mixed.push_back(Array{1});
  beads_->apply_turn_order(mixed, 5, Dictionary());
  // Six entries go in, but the string, the number and the array are dropped. The index 5 is then
  // clamped against the three beads kept, giving 2; clamped against the raw six it would stay 5
  // and point past the last bead.
  EXPECT_EQ(beads_->get_bead_count(), 3);
  EXPECT_EQ(beads_->get_active_index(), 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(beads_->get_bead(i)->is_active(), i == 2);
}

TEST_F(BeadsTest, SidesComeFromTheTeamAsLowerCasedText) {
  Array order;
  for (engine::Variant team : {engine::Variant("enemy"), engine::Variant("Enemy"),
                               engine::Variant("ENEMY"), engine::Variant(), engine::Variant(7),
                               engine::Variant("friendly"), engine::Variant("neutral")})
    order.push_back(team.is_nil() ? Dictionary{{"id", "x"}} : Dictionary{{"team", team}});
  beads_->set_turn_order(order, 0);
  const bool enemy[] = {true, true, true, false, false, false, false};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(beads_->get_bead(i)->get_radius(), enemy[i] ? 5.5 : 9.5) << i;
    const bool active = i == 0;
    const engine::Color want =
        enemy[i] ? (active ? beads_->active_enemy_color : beads_->enemy_color)
                 : (active ? beads_->active_friendly_color : beads_->friendly_color);
    EXPECT_EQ(beads_->get_bead(i)->get_bead_color(), want) << i;
    // The glow colour follows the side alone, so idle beads carry it too, although they do not
    // draw it.
    EXPECT_EQ(beads_->get_bead(i)->get_glow_color(),
              enemy[i] ? beads_->active_enemy_led_glow_color : beads_->active_led_glow_color);
  }
}

int count_kind(const Bead& b, DrawCommand::Kind kind) {
  int n = 0;
  // The comparison adds 1 or 0. The list is filled by drawing, so callers run redraw_now on the
  // bead first.
  for (const DrawCommand& c : b.get_draw_list().commands()) n += c.kind == kind;
  return n;
}

TEST_F(BeadsTest, GlowAndPinOnlyOnTheActiveBead) {
  beads_->set_turn_order(entries(3), 1);
  Bead* idle = beads_->get_bead(0);
  Bead* active = beads_->get_bead(1);
  idle->redraw_now();
  active->redraw_now();
  // Idle: the bead disc and its highlight, and the outline.
  EXPECT_EQ(count_kind(*idle, DrawCommand::Kind::CIRCLE), 2);
  EXPECT_EQ(count_kind(*idle, DrawCommand::Kind::ARC), 1);
  // Active: three glow discs, the pin's line, head and outline.
  EXPECT_EQ(count_kind(*active, DrawCommand::Kind::CIRCLE), 6);
  // Each count is the idle one plus the active extras: circles 2 + 3 glow + 1 pin head = 6, arcs 1
  // + 1 = 2.
  EXPECT_EQ(count_kind(*active, DrawCommand::Kind::ARC), 2);
  EXPECT_EQ(count_kind(*active, DrawCommand::Kind::LINE), 1);
  // Taking the line at position 3 also fixes the drawing order, since exactly three commands must
  // come before it.
  const DrawCommand& pin_line = active->get_draw_list().commands()[3];
  // A friendly bead has radius 9.5, so the pin starts 2 beyond its edge and is 7 long; negative y
  // is upwards.
  EXPECT_EQ(pin_line.points, (std::vector<Vector2>{Vector2(0, -11.5), Vector2(0, -18.5)}));

  beads_->active_marker_mode = "led";
  beads_->set_active_index(1);
  // Fetched again because set_active_index may replace the bead nodes, which would leave the
  // earlier pointer dangling.
  active = beads_->get_bead(1);
  active->redraw_now();
  // One circle fewer than with the pin: its head is gone along with the line, while the glow
  // stays.
  EXPECT_EQ(count_kind(*active, DrawCommand::Kind::CIRCLE), 5);
  EXPECT_EQ(count_kind(*active, DrawCommand::Kind::LINE), 0);
}

TEST_F(BeadsTest, FollowsTheTurnController) {
  auto* controller = tree_.get_current_scene()->add_child(std::make_unique<CombatTurnController>());
  // Connected before the order is set, because the beads get their entries only through this
  // signal; the test never hands them an order itself.
  controller->turn_order_changed.connect(beads_, &CombatTurnOrderBeads::apply_turn_order);
  controller->turn_changed.connect(beads_, &CombatTurnOrderBeads::apply_active_turn);
  controller->set_turn_order(CombatDemoRoster::build_default_encounter()->get_turn_order());
  ASSERT_EQ(beads_->get_bead_count(), 8);
  EXPECT_TRUE(beads_->get_bead(0)->is_active());
  EXPECT_EQ(beads_->get_bead(1)->get_radius(), 5.5);  // blob_a
  controller->advance_turn();
  EXPECT_EQ(beads_->get_active_index(), 1);
  EXPECT_TRUE(beads_->get_bead(1)->is_active());
  EXPECT_FALSE(beads_->get_bead(0)->is_active());
}

}  // namespace
}  // namespace vellicor
