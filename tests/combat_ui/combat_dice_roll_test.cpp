// The dice roll record without nodes: side counts, phases, the table, the
// die sizes, shown values, and how requests (good and bad) become records.
#include "combat_ui/combat_dice_roll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;

namespace {

const Vector2 TABLE(260, 82);

// The records of one request, and its typed dice.
struct Normalised {
  Dictionary record;
  std::vector<combat_dice::Die> dice;
};
Normalised normalise(const Dictionary& request) {
  Normalised n;
  combat_dice::Roll roll = combat_dice::read_roll_request(request, TABLE);
  n.record = std::move(roll.record);
  n.dice = std::move(roll.dice);
  return n;
}
Dictionary one_die(const Dictionary& descriptor) {
  return normalise(Dictionary{{"dice", Array{descriptor}}}).record.get_array("dice")[0].as_dict();
}

TEST(CombatDiceRoll, SideCountsFollowTheRequest) {
  struct Case {
    Dictionary descriptor;
    int64_t sides;
  };
  const Case cases[] = {
      {{{"sides", 7}}, 8},
      {{{"sides", 3}}, 4},
      {{{"sides", 100}}, 20},
      {{{"sides", 0}, {"value", 5}}, 6},
      {{{"sides", 0}, {"value", 0}}, 4},
      {{{"value", 13}}, 20},
      {{{"value", 21}}, 20},
      {{{"sides", 0}, {"kind", "check"}}, 20},
      {{{"sides", 7}, {"kind", "check"}}, 20},
      {{{"die_size", 10}}, 10},
      {{{"sides", 12}, {"die_size", 4}}, 12},
      {{{"sides", 20}, {"kind", "damage_roll"}}, 20},
      {{{"sides", 6.5}}, 8},
      {{{"sides", -3}, {"value", 9}}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Variant(c.descriptor).to_string());
    const Dictionary die = one_die(c.descriptor);
    EXPECT_EQ(die.get_int("sides"), c.sides);
    EXPECT_EQ(die.get_string("mesh_type"), "d" + std::to_string(c.sides));
  }
}

TEST(CombatDiceRoll, PhasesAndProgressFollowTheTimeline) {
  struct Case {
    double t;
    const char* phase;
    double progress;
  };
  const Case cases[] = {
      {0.0, "callout", 0.0},   {0.2399, "callout", 0.0}, {0.24, "rolling", 0.0},
      {0.53, "rolling", 0.5},  {0.8199, "rolling", 1.0}, {0.82, "reveal", 1.0},
      {1.4399, "reveal", 1.0}, {1.44, "complete", 1.0},  {1.76, "complete", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_STREQ(combat_dice::phase_at(c.t), c.phase);
    EXPECT_NEAR(combat_dice::roll_progress(c.t), c.progress, 2e-4);
  }
  EXPECT_DOUBLE_EQ(combat_dice::TOTAL_DURATION, 1.76);
}

TEST(CombatDiceRoll, TableIsClampedAndSitsBelowTheLayoutCentre) {
  // A small stage shrinks the minimums with it: 0.55 of 260 × 82 at most.
  EXPECT_EQ(combat_dice::table_rect(Rect2(0, 0, 400, 200)), Rect2(108, 80, 184, 48));
  // The reference stage keeps them, and a phone's narrow one keeps the
  // table within half its width and no taller than 150/260 of its width.
  EXPECT_EQ(combat_dice::table_rect(Rect2(0, 0, 566, 464)).size.x, 260.36f);
  const Rect2 upright = combat_dice::table_rect(Rect2(11.7, 87.7, 366.6, 660.3));
  EXPECT_LT(upright.size.x, 366.6f * 0.5f);
  EXPECT_LE(upright.size.y, upright.size.x * 150.0f / 260.0f + 1e-3f);
  const Rect2 big = combat_dice::table_rect(Rect2(100, 50, 2000, 1000));
  EXPECT_EQ(big.size, Vector2(520, 150));
  EXPECT_EQ(big.get_center(), Vector2(1100, 570));
  EXPECT_EQ(combat_dice::table_rect(Rect2(0, 0, 1000, 500)).size, Vector2(460, 120));
}

// The table moves off the units it rolls for: at the stage's centre while
// that is clear, else to a band where its callout, table and result texts
// all stay in the stage and meet neither unit.
TEST(CombatDiceRoll, TableStandsClearOfTheActorAndTarget) {
  const Rect2 stage(48, 124, 1184, 464);
  const Rect2 centre = combat_dice::table_rect(stage);
  EXPECT_EQ(combat_dice::table_rect_clear_of(stage, {}).table, centre);
  const Rect2 far_left(60, 480, 60, 80);
  EXPECT_EQ(combat_dice::table_rect_clear_of(stage, {far_left}).table, centre);
  const double k = combat_dice::stage_scale(stage);
  struct Case {
    Rect2 stage;
    std::vector<Rect2> units;
  };
  const Case cases[] = {
      {stage, {Rect2(600, 300, 80, 100), Rect2(660, 310, 80, 100)}},
      {stage, {Rect2(400, 160, 80, 100), Rect2(700, 420, 80, 100)}},
      // 844 x 390: a 251-high stage nearly filled by the board.
      {Rect2(26, 67, 792, 251), {Rect2(380, 150, 45, 60), Rect2(420, 150, 45, 60)}},
      {Rect2(26, 67, 792, 251), {Rect2(100, 200, 45, 60), Rect2(700, 100, 45, 60)}},
      // 390 x 844 held upright: the board is a band across the middle.
      {Rect2(11.7, 87.7, 366.6, 660.3), {Rect2(60, 400, 30, 40), Rect2(90, 400, 30, 40)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::Variant(c.units.front()).to_string());
    const combat_dice::TablePlace place = combat_dice::table_rect_clear_of(c.stage, c.units);
    EXPECT_GE(place.table.size.x, combat_dice::table_rect(c.stage).size.x * 0.7f - 1e-3f);
    const Rect2 shown = combat_dice::display_rect(place.table, place.text_scale);
    EXPECT_TRUE(c.stage.grow(0.5).encloses(shown));
    for (const Rect2& unit : c.units) EXPECT_FALSE(shown.intersects(unit));
  }
  EXPECT_DOUBLE_EQ(k, 1.0);
  EXPECT_EQ(combat_dice::text_sizes(0.55).outcome, 29);
}

// Clear of the actor and target, the table also keeps off the other units
// where the stage has room: in a window held upright the head room above
// the board holds it. Where every clear place covers someone, the actor and
// target still stay clear.
TEST(CombatDiceRoll, TableKeepsOffTheOtherUnitsWhereTheStageHasRoom) {
  const Rect2 upright(11.7, 87.7, 366.6, 660.3);
  const std::vector<Rect2> blow{Rect2(200, 350, 30, 40), Rect2(230, 360, 30, 40)};
  const std::vector<Rect2> others{Rect2(80, 360, 30, 40), Rect2(140, 420, 30, 40),
                                  Rect2(280, 380, 30, 40), Rect2(250, 430, 30, 40)};
  const combat_dice::TablePlace place = combat_dice::table_rect_clear_of(upright, blow, others);
  const Rect2 shown = combat_dice::display_rect(place.table, place.text_scale);
  EXPECT_TRUE(upright.grow(0.5).encloses(shown));
  EXPECT_EQ(place.table.size, combat_dice::table_rect(upright).size);
  for (const std::vector<Rect2>* units : {&blow, &others})
    for (const Rect2& unit : *units) EXPECT_FALSE(shown.intersects(unit));

  // 1280 x 720 with units all over the stage: some are covered, never the
  // actor or the target.
  const Rect2 wide(48, 124, 1184, 464);
  const std::vector<Rect2> struck{Rect2(700, 230, 60, 90), Rect2(760, 250, 60, 90)};
  std::vector<Rect2> crowd;
  for (int x = 100; x < 1200; x += 110)
    for (int y = 150; y < 560; y += 120) crowd.push_back(Rect2(x, y, 50, 90));
  std::erase_if(crowd, [&](const Rect2& r) { return r.intersects(struck[0].merge(struck[1])); });
  const combat_dice::TablePlace crowded = combat_dice::table_rect_clear_of(wide, struck, crowd);
  const Rect2 over = combat_dice::display_rect(crowded.table, crowded.text_scale);
  EXPECT_TRUE(wide.grow(0.5).encloses(over));
  for (const Rect2& unit : struck) EXPECT_FALSE(over.intersects(unit));
}

TEST(CombatDiceRoll, DieSizesShrinkForTheFirstFourDice) {
  const double sizes[] = {48, 45, 42, 39, 39, 39};
  const int fonts[] = {23, 21, 20, 18, 18, 18};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(combat_dice::die_screen_size(i), sizes[i]);
    EXPECT_EQ(combat_dice::die_font_size(sizes[i]), fonts[i]);
  }
  EXPECT_EQ(combat_dice::die_font_size(100), 28);
  EXPECT_EQ(combat_dice::die_font_size(10), 18);
}

TEST(CombatDiceRoll, ShownValuesFlickerWithinTheFacesThenShowTheValue) {
  combat_dice::Die die;
  die.sides = 20;
  die.value = 25;
  die.index = 1;
  for (double t = 0.0; t < 0.82; t += 1.0 / 76) {
    const int64_t v = combat_dice::shown_value(die, t);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 20);
  }
  // It changes on every tick of 1/38 s and repeats for the same roll.
  EXPECT_NE(combat_dice::shown_value(die, 0.0), combat_dice::shown_value(die, 0.03));
  EXPECT_EQ(combat_dice::shown_value(die, 0.3), combat_dice::shown_value(die, 0.3));
  EXPECT_EQ(combat_dice::shown_value(die, 0.0), (0 + 7 + 25) % 20 + 1);
  EXPECT_EQ(combat_dice::shown_value(die, 0.82), 25);
  EXPECT_EQ(combat_dice::shown_value(die, 1.76), 25);
}

TEST(CombatDiceRoll, ValuesAreRaisedToOneAndHeldToTheRulesBound) {
  struct Case {
    Variant value;
    int64_t expected;
  };
  const Case cases[] = {
      {0, 1},
      {-40, 1},
      {25, 25},
      {7.9, 7},
      {int64_t(1) << 62, combat_dice::MAX_DIE_VALUE},
      {std::numeric_limits<int64_t>::max(), combat_dice::MAX_DIE_VALUE},
      {1e300, combat_dice::MAX_DIE_VALUE},
      {std::nan(""), 1},
      {"12", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.to_string());
    const Dictionary die = one_die(Dictionary{{"sides", 20}, {"value", c.value}});
    EXPECT_EQ(die.get_int("value"), c.expected);
    EXPECT_EQ(die.get_int("final_face_value"), c.expected);
  }
  // The flicker of the largest value stays on the faces.
  combat_dice::Die die;
  die.sides = 20;
  die.value = combat_dice::MAX_DIE_VALUE;
  EXPECT_LE(combat_dice::shown_value(die, 0.5), 20);
}

TEST(CombatDiceRoll, RecordsKeepEveryKeyAndSetTheirOwn) {
  const Dictionary request{
      {"action_id", "strike"},
      {"needed_roll", 9},
      {"callout_text", "Need 9+"},
      {"dice", Array{Dictionary{{"sides", 20}, {"kind", "check"}, {"value", 14}, {"extra", 3}},
                     Dictionary{{"die_size", 6}, {"kind", "damage_roll"}, {"label", "Slash"}}}},
  };
  const Normalised n = normalise(request);
  EXPECT_EQ(n.record.get_string("action_id"), "strike");
  EXPECT_EQ(n.record.get_int("needed_roll"), 9);
  EXPECT_EQ(n.record.get_string("callout_text"), "Need 9+");
  EXPECT_EQ(n.record.get_string("outcome_text"), "");
  EXPECT_EQ(n.record.get_string("damage_text"), "");
  const Array dice = n.record.get_array("dice");
  ASSERT_EQ(dice.size(), 2);
  const Dictionary d0 = dice[0].as_dict(), d1 = dice[1].as_dict();
  EXPECT_EQ(d0.get_int("extra"), 3);
  EXPECT_EQ(d0.get_string("label"), "d20");
  EXPECT_EQ(d1.get_string("label"), "Slash");
  EXPECT_EQ(d1.get_int("value"), 1);
  EXPECT_EQ(d1.get_int("index"), 1);
  for (const char* key :
       {"kind", "label", "value", "sides", "mesh_type", "asset_kind", "physics_body",
        "collision_shape", "index", "table_plane", "gravity_axis", "final_face_value", "trajectory",
        "initial_velocity", "angular_velocity", "final_orientation"})
    EXPECT_TRUE(d0.has(key)) << key;
  EXPECT_EQ(d0.get_string("asset_kind"), "polyhedral_mesh");
  EXPECT_EQ(d0.get_string("collision_shape"), "convex_polyhedron");
  EXPECT_EQ(d0.get_string("table_plane"), "xy");
  EXPECT_EQ(d0.get_string("gravity_axis"), "z_inward");
  EXPECT_EQ(d0.get_array("trajectory").size(), 4);
  ASSERT_EQ(n.dice.size(), 2u);
  EXPECT_EQ(n.dice[1].sides, 6);
  EXPECT_EQ(n.dice[1].kind, "damage_roll");
  // The request itself is left as it came.
  EXPECT_FALSE(request.get_array("dice")[1].as_dict().has("sides"));
}

TEST(CombatDiceRoll, BadRequestsReadAsAbsentOrDefault) {
  // Entries that are not records are skipped; indices count the kept ones.
  const Normalised skipped =
      normalise(Dictionary{{"dice", Array{7, "d6", Array{}, Variant(), Dictionary{{"sides", 8}}}},
                           {"callout_text", 12},
                           {"outcome_text", Array{}},
                           {"damage_text", Dictionary{}}});
  ASSERT_EQ(skipped.record.get_array("dice").size(), 1);
  EXPECT_EQ(skipped.record.get_array("dice")[0].as_dict().get_int("index"), 0);
  EXPECT_EQ(skipped.record.get_string("callout_text"), "Rolling");
  EXPECT_EQ(skipped.record.get_string("outcome_text"), "");
  EXPECT_EQ(skipped.record.get_string("damage_text"), "");
  EXPECT_TRUE(normalise(Dictionary{{"dice", "lots"}}).dice.empty());
  EXPECT_TRUE(normalise(Dictionary{}).dice.empty());

  struct Case {
    Dictionary descriptor;
    int64_t sides;
    std::string label;
    std::string kind;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {{{"sides", "six"}, {"die_size", 6}}, 6, "d6", "die"},
      {{{"sides", nan}, {"die_size", 12}}, 12, "d12", "die"},
      {{{"sides", Array{}}, {"value", 7}}, 8, "d8", "die"},
      {{{"sides", true}, {"die_size", "4"}, {"value", "9"}}, 4, "d4", "die"},
      {{{"sides", std::numeric_limits<double>::infinity()}}, 4, "d4", "die"},
      {{{"sides", 1e300}}, 20, "d20", "die"},
      {{{"sides", 10}, {"label", 5}}, 10, "d10", "die"},
      {{{"sides", 10}, {"kind", 5}}, 10, "d10", "die"},
      {{{"sides", 0}, {"kind", Array{}}, {"value", 3}}, 4, "d4", "die"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Variant(c.descriptor).to_string());
    const Dictionary die = one_die(c.descriptor);
    EXPECT_EQ(die.get_int("sides"), c.sides);
    EXPECT_EQ(die.get_string("label"), c.label);
    EXPECT_EQ(die.get_string("kind"), c.kind);
  }
}

}  // namespace
