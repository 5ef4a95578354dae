// A roll on the battle's table as the window changes under it (a phone
// turned, a window resized mid-roll): the table stands again where its texts
// cover neither the one who rolls nor the one struck, now that the units
// stand elsewhere, and the texts floating over the blow follow their unit
// onto the new stage.
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_dice_roll.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_floating_text.h"
#include "combat_ui/combat_layout.h"
#include "engine/core/text.h"
#include "engine/render/font.h"
#include "tapped_battle.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

struct Turn {
  Vector2i from, to;
};

class RollOnStage : public battle_test::TappedBattle {
 public:
  explicit RollOnStage(Vector2i size) : TappedBattle(size, 7, 7, "") {}

  // The first hero's Strike on a blob stood beside it, confirmed with a
  // hit, and run until its dice tumble.
  void strike_and_roll(int64_t attack = 18, int64_t damage = 6) {
    auto m = model();
    hero_ = root_->turn_flow().active_entry().get_string("id");
    ASSERT_TRUE(m->set_combatant_tile("blob_a", m->get_combatant_tile(hero_) + Vector2i(1, 0)));
    root_->turn_flow().sync_grid_from_model();
    root_->layout().place_lineups();
    ASSERT_TRUE(root_->begin_target_selection("strike").get_bool("started"));
    ASSERT_TRUE(root_->select_pending_target("blob_a").get_bool("previewed"));
    ASSERT_TRUE(root_
                    ->select_pending_target(
                        "blob_a", Dictionary{{"attack_roll", attack}, {"damage_roll", damage}})
                    .get_bool("spent"));
    for (double t = 0; t < 0.45; t += FRAME) tree_.step(FRAME);
    ASSERT_TRUE(root_->get_dice_roll_overlay_snapshot().get_bool("visible"));
  }
  void resize(Vector2i size) {
    tree_.get_root()->set_size(size);
    tree_.step(FRAME);
  }
  void step(double seconds) {
    for (double t = 0; t < seconds; t += FRAME) tree_.step(FRAME);
  }
  const std::string& hero() const { return hero_; }

 private:
  std::string hero_;
};

std::string said(Vector2i s) {
  return engine::format("%dx%d", s.x, s.y);
}

TEST(DiceOnStage, AfterATurnMidRollTheTableAndTheTextsStandOnTheNewLayout) {
  const Turn turns[] = {{{720, 1280}, {1280, 720}}, {{1280, 720}, {720, 1280}},
                        {{390, 844}, {844, 390}},   {{844, 390}, {390, 844}},
                        {{1920, 1080}, {960, 540}}, {{960, 540}, {1920, 1080}}};
  for (const Turn& turn : turns) {
    SCOPED_TRACE(said(turn.from) + " to " + said(turn.to));
    RollOnStage battle(turn.from);
    battle.strike_and_roll();
    battle.resize(turn.to);
    CombatDiceRollOverlay* dice = battle.root()->get_dice_roll_overlay();
    ASSERT_TRUE(dice && dice->is_visible());
    EXPECT_EQ(dice->get_layout_rect(), battle.root()->get_stage_rect());
    // For the rest of the roll, its table and texts clear of both units.
    for (int frame = 0; dice->is_visible() && frame < 60; ++frame) {
      const Rect2 shown = combat_dice::display_rect(dice->get_table_rect(), dice->get_text_scale());
      for (const std::string& id : {battle.hero(), std::string("blob_a")})
        EXPECT_FALSE(shown.intersects(battle.mark_bounds(id))) << id << " at frame " << frame;
      // The texts floating over the blow stand on the stage, by their unit.
      const Rect2 stage = battle.root()->get_stage_rect();
      const engine::Array texts = battle.root()->get_floating_combat_text_snapshots();
      for (int64_t i = 0; i < texts.size(); ++i) {
        const Vector2 at = texts.get(i).as_dict().get_vector2("position") +
                           Vector2(CombatFloatingText::WIDTH, CombatFloatingText::HEIGHT) * 0.5;
        EXPECT_TRUE(stage.has_point(at)) << texts.get(i).as_dict().get_string("text") << " at "
                                         << at.x << ", " << at.y << " frame " << frame;
      }
      battle.step(1.0 / 30.0);
    }
  }
}

// The ink of a die's number as the overlay drew it: the text centred in its
// box, from the digits' height above the baseline down to it.
Rect2 number_ink(const engine::DrawCommand& c) {
  const double w = c.font->get_string_width(c.text, c.font_size);
  const Vector2 base = c.points[0];
  return Rect2(base.x + (c.max_width - w) / 2.0, base.y - 0.72 * c.font_size, w,
               0.72 * c.font_size);
}

TEST(DiceOnStage, TheNumbersOfATwoDieHitReadApartAtEverySize) {
  const Vector2i windows[] = {{1280, 720}, {1920, 1080}, {960, 540},
                              {720, 1280}, {390, 844},   {844, 390}};
  const std::pair<int64_t, int64_t> rolls[] = {{14, 8}, {18, 1}, {11, 4}};
  for (Vector2i window : windows) {
    for (const auto& [attack, damage] : rolls) {
      SCOPED_TRACE(said(window) + engine::format(" d20 %d, damage %d", attack, damage));
      RollOnStage battle(window);
      battle.strike_and_roll(attack, damage);
      CombatDiceRollOverlay* dice = battle.root()->get_dice_roll_overlay();
      dice->advance_roll_animation(1.0 - dice->get_elapsed());
      dice->redraw_now();
      // Per die the shadow, the number and the die's name: the numbers.
      std::vector<Rect2> inks;
      std::vector<std::string> said_numbers;
      int seen = 0;
      for (const engine::DrawCommand& c : dice->get_draw_list().commands()) {
        if (c.kind != engine::DrawCommand::Kind::STRING || c.text.rfind('d', 0) == 0) continue;
        if (c.font_size == 0 || !c.font) continue;
        if (seen++ % 2 == 1) {
          inks.push_back(number_ink(c));
          said_numbers.push_back(c.text);
        }
        if (int64_t(inks.size()) == dice->get_roll_snapshot().get_array("dice").size()) break;
      }
      ASSERT_GE(inks.size(), 2u);
      for (size_t i = 0; i < inks.size(); ++i) {
        EXPECT_GE(inks[i].size.y, combat_dice::MIN_DIE_NUMBER_PIXELS * 0.72 - 1e-6);
        for (size_t j = 0; j < i; ++j)
          EXPECT_FALSE(inks[i].intersects(inks[j]))
              << said_numbers[j] << " and " << said_numbers[i] << " run together";
      }
    }
  }
}

}  // namespace
}  // namespace vellicor
