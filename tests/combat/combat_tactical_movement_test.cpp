/*
 * Checks the grid side of the combat model: distances, tile parsing, reachable tiles, placements,
 * the enemy's choice of destination, and range records. Small battles are built from records
 * through unit and profile, then the state is asked by unit id, so an id in a test must match its
 * record exactly. Static helpers such as grid_distance_feet need no battle. Tests that move units
 * or resize the grid share one state across their checks, so later expectations there depend on
 * the earlier calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "rules/pf2e_creature_builder.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2;
using engine::Vector2i;
using State = CombatEncounterState;

namespace {

// The attack is filed under "weapon", the name that unit puts in primary_attack; the two must stay
// the same or strikes find no attack. An empty attack leaves "attacks" out altogether, and hp 0
// gives a defeated unit.
Variant profile(const Dictionary& attack = {}, int64_t hp = 10) {
  Dictionary data{{"name", "P"}, {"hit_points", hp}};
  if (!attack.is_empty()) data.set("attacks", Dictionary{{"weapon", attack}});
  return Variant(std::make_shared<PF2eCreatureProfile>(PF2eCreatureBuilder::from_dictionary(data)));
}

// Extra keys are written last, so they can add to or replace the defaults. The default profile is
// built anew at each call, so units made without one don't share it.
Dictionary unit(const char* id, Vector2i tile, const Dictionary& extra = {},
                const Variant& prof = profile()) {
  Dictionary d{{"id", id},
               {"team", "friendly"},
               {"profile", prof},
               {"tactical_tile", tile},
               {"primary_attack", "weapon"}};
  for (const auto& [k, v] : extra) d.set(k, v);
  return d;
}

bool contains(const std::vector<Vector2i>& tiles, Vector2i t) {
  return std::find(tiles.begin(), tiles.end(), t) != tiles.end();
}

// Gives -1 where the tile has no entry, which keeps "not reachable" apart from a cost of 0.
int64_t cost_to(const State& s, const char* id, Vector2i tile, int64_t max_feet) {
  const Dictionary data = s.reachable_tile_data(id, max_feet);
  return data.get_dict(State::tile_key(tile)).get_int("cost_feet", -1);
}

}  // namespace

TEST(CombatTacticalMovement, GridDistances) {
  struct Case {
    Vector2i to;
    int64_t feet;
  };
  // Diagonals cost 5 and 10 feet by turns, starting with 5, and straight steps cost 5. So (3,3) is
  // 5+10+5 = 20, (5,5) is 5+10+5+10+5 = 35, and (-3,5) is three diagonals for 20 plus two straight
  // steps for 10, or 30. Direction makes no difference.
  for (const Case c : {Case{{2, 0}, 10}, Case{{1, 1}, 5}, Case{{2, 2}, 15}, Case{{3, 3}, 20},
                       Case{{4, 1}, 20}, Case{{0, 0}, 0}, Case{{-3, 5}, 30}, Case{{5, 5}, 35}}) {
    EXPECT_EQ(State::grid_distance_feet({0, 0}, c.to), c.feet) << c.to.x << "," << c.to.y;
  }
  EXPECT_EQ(State::tile_key({3, 4}), "3,4");
  EXPECT_EQ(State::movement_state_key({3, 4}, 1), "3,4,1");
}

TEST(CombatTacticalMovement, TileForms) {
  // Far beyond what a 64-bit integer holds. Converting such a double to an integer is undefined in
  // C++, so the range has to be checked before the conversion.
  const double huge = 1e30;
  struct Case {
    const char* name;
    Variant value;
    Vector2i tile;
  };
  // Fractions are cut toward zero, not floored: -0.5 becomes 0 and stays on the grid, where
  // flooring would give -1. Numbers are required in a list, so the texts "1" and "2" are not
  // parsed. A record that lacks y keeps its x and gets -1 for y alone.
  const Case cases[] = {
      {"integer tile", Vector2i{3, 4}, {3, 4}},
      {"point, truncated", Vector2{3.9f, -0.5f}, {3, 0}},
      {"list", Array{5, 2.7}, {5, 2}},
      {"longer list", Array{1, 2, 3}, {1, 2}},
      {"short list", Array{1}, State::MISSING_TILE},
      {"list of text", Array{"1", "2"}, State::MISSING_TILE},
      {"record", Dictionary{{"x", 7}, {"y", 1}}, {7, 1}},
      {"record without y", Dictionary{{"x", 7}}, {7, -1}},
      {"text", "3,4", State::MISSING_TILE},
      {"nil", Variant(), State::MISSING_TILE},
      {"beyond any grid", Array{huge, 0}, State::MISSING_TILE},
      {"not a number", Vector2{std::numeric_limits<float>::infinity(), 0.0f}, State::MISSING_TILE},
  };
  for (const Case& c : cases) EXPECT_EQ(State::tile_from_variant(c.value), c.tile) << c.name;
}

TEST(CombatTacticalMovement, StrideAndStepOnAnEmptyGrid) {
  State s(Array{unit("a", {1, 2})});
  const std::vector<Vector2i> stride = s.reachable_tiles("a", "stride");
  // The unit has 25 feet: (6,2) is five straight steps and uses them all, while (7,2) would need
  // 30.
  EXPECT_TRUE(contains(stride, {6, 2}));
  EXPECT_TRUE(contains(stride, {4, 5}));
  EXPECT_FALSE(contains(stride, {7, 2}));
  // The start is never a destination, though a loop of 15 feet returns to it.
  EXPECT_FALSE(contains(stride, {1, 2}));
  // Row first, then column; callers get a fixed order that doesn't depend on how the search
  // spread.
  EXPECT_TRUE(std::is_sorted(stride.begin(), stride.end(), [](Vector2i a, Vector2i b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  }));
  EXPECT_EQ(cost_to(s, "a", {6, 2}, 25), 25);
  EXPECT_EQ(cost_to(s, "a", {4, 5}, 25), 20);
  EXPECT_EQ(cost_to(s, "a", {3, 4}, 25), 15);  // two diagonals
  EXPECT_EQ(cost_to(s, "a", {4, 5}, 25), 20);  // three diagonals
  EXPECT_EQ(cost_to(s, "a", {2, 4}, 25), 10);  // one diagonal, one straight
  EXPECT_EQ(cost_to(s, "a", {1, 2}, 25), -1);

  const std::vector<Vector2i> step = s.reachable_tiles("a", "step");
  // Compared as a whole list, so the row-by-row order counts as well as the eight neighbours.
  EXPECT_EQ(step, (std::vector<Vector2i>{
                      {0, 1}, {1, 1}, {2, 1}, {0, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}}));
  EXPECT_EQ(s.get_reachable_tiles("a", "step").size(), 8);
  // An unknown action and an unknown unit both give an empty list, not an error.
  EXPECT_TRUE(s.reachable_tiles("a", "leap").empty());
  EXPECT_TRUE(s.reachable_tiles("nobody", "stride").empty());
}

TEST(CombatTacticalMovement, BlockersSpeedsAndEdges) {
  // A wall of living units at column 2, rows 0-4; a defeated one at (2,5).
  Array records{unit("a", {1, 2})};
  for (int r = 0; r < 5; ++r) records.push_back(unit(("w" + std::to_string(r)).c_str(), {2, r}));
  // Zero hit points make this unit defeated, which opens the one gap in the wall.
  records.push_back(unit("dead", {2, 5}, {}, profile({}, 0)));
  records.push_back(unit("slow", {8, 0}, Dictionary{{"speed_feet", 5}}));
  records.push_back(unit("land", {8, 5}, Dictionary{{"land_speed_feet", 10}}));
  records.push_back(unit("still", {12, 3}, Dictionary{{"speed_feet", -5}}));
  State s(records);
  const std::vector<Vector2i> stride = s.reachable_tiles("a", "stride");
  for (int r = 0; r < 5; ++r) EXPECT_FALSE(contains(stride, {2, r}));
  // Around the wall through the defeated unit's tile, which can be ended on.
  EXPECT_TRUE(contains(stride, {2, 5}));
  EXPECT_TRUE(contains(stride, {3, 4}));
  // Two straight steps down to (1,4) cost 10, the diagonal onto (2,5) 5 and the diagonal up to
  // (3,4) 10. Nothing is left for (4,2), though it lies only 15 feet away without the wall.
  EXPECT_EQ(cost_to(s, "a", {3, 4}, 25), 25);  // the second diagonal costs 10
  EXPECT_FALSE(contains(stride, {4, 2}));

  // A speed of 5 feet still allows a Stride to a neighbouring tile but no Step.
  EXPECT_TRUE(s.reachable_tiles("slow", "step").empty());
  // The unit stands on the top row, which leaves two tiles beside it and three below.
  EXPECT_EQ(s.reachable_tiles("slow", "stride").size(), 5u);   // corner (8,0)
  // Row 5 is the last row: four tiles beside the unit, five in row 4 and three in row 3 make 12.
  // The far corners two rows up would cost 15.
  EXPECT_EQ(s.reachable_tiles("land", "stride").size(), 12u);  // 10 feet from the bottom edge
  EXPECT_TRUE(s.reachable_tiles("still", "stride").empty());

  // A smaller grid takes units off it: no placement, no movement.
  s.configure_tactical_grid(6, 6);
  // Column 8 no longer exists when the columns run from 0 to 5, while the defeated unit at (2,5)
  // still fits on the last row.
  EXPECT_TRUE(s.reachable_tiles("slow", "stride").empty());
  EXPECT_FALSE(s.get_tactical_placements().has("slow"));
  EXPECT_TRUE(s.get_tactical_placements().has("dead"));
  s.configure_tactical_grid(0, -3);
  // Sides are held between 1 and MAX_TACTICAL_SIDE, so zero, negative and huge sizes still leave a
  // usable grid.
  EXPECT_EQ(s.get_tactical_columns(), 1);
  EXPECT_EQ(s.get_tactical_rows(), 1);
  s.configure_tactical_grid(std::numeric_limits<int64_t>::max(), 2);
  EXPECT_EQ(s.get_tactical_columns(), State::MAX_TACTICAL_SIDE);
}

TEST(CombatTacticalMovement, SetTileAndPlacements) {
  State s(Array{unit("a", {1, 2}), unit("b", {3, 3}), unit("off", {40, 1})});
  EXPECT_TRUE(s.set_combatant_tile("a", {3, 3}));  // onto another unit: allowed
  EXPECT_EQ(s.get_combatant_tile("a"), (Vector2i{3, 3}));
  // A refused move changes nothing: the unit is still on (3,3) afterwards.
  EXPECT_FALSE(s.set_combatant_tile("a", {16, 0}));
  EXPECT_FALSE(s.set_combatant_tile("a", {-1, 0}));
  EXPECT_EQ(s.get_combatant_tile("a"), (Vector2i{3, 3}));
  EXPECT_FALSE(s.set_combatant_tile("nobody", {0, 0}));
  // A record's tile outside the grid is kept and can be read back, but the unit is left out of the
  // placements below.
  EXPECT_EQ(s.get_combatant_tile("off"), (Vector2i{40, 1}));
  EXPECT_EQ(s.get_combatant_tile("nobody"), State::MISSING_TILE);
  EXPECT_EQ(s.get_tactical_placements(),
            (Dictionary{{"a", Dictionary{{"team", "friendly"}, {"tile", Vector2i{3, 3}}}},
                        {"b", Dictionary{{"team", "friendly"}, {"tile", Vector2i{3, 3}}}}}));
  EXPECT_EQ(s.get_combatant_snapshot("a").get("tactical_tile"), Variant(Vector2i{3, 3}));
}

TEST(CombatTacticalMovement, EnemyDestination) {
  const auto encounter = CombatDemoRoster::build_default_encounter();
  EXPECT_EQ(encounter->get_best_movement_destination_toward_target("blob_a", "hero_noodle"),
            (Vector2i{9, 1}));
  // One diagonal for 5 and seven straight steps for 35.
  EXPECT_EQ(State::grid_distance_feet({9, 1}, {1, 2}), 40);
  EXPECT_EQ(encounter->get_best_movement_destination_toward_target("blob_a", "nobody"),
            State::MISSING_TILE);
  // Nothing closer: already adjacent and boxed in.
  State s(Array{unit("a", {0, 0}), unit("t", {1, 1}), unit("x", {1, 0}), unit("y", {0, 1})});
  // In the grid's corner a unit has just three neighbours, and here living units hold them all.
  EXPECT_EQ(s.get_best_movement_destination_toward_target("a", "t"), State::MISSING_TILE);
}

TEST(CombatTacticalMovement, StrikeAndTargetRanges) {
  const Dictionary melee{{"type", "melee"}, {"reach_feet", 5}};
  // The capital is deliberate input: the record further down reports the type as "ranged".
  const Dictionary ranged{{"type", "Ranged"}, {"range_increment_feet", 20}};
  const Dictionary no_increment{{"type", "ranged"}};
  State s(Array{unit("m", {0, 0}, {}, profile(melee)), unit("r", {0, 5}, {}, profile(ranged)),
                unit("z", {15, 5}, {}, profile(no_increment)), unit("n1", {1, 1}),
                unit("n2", {2, 2}), unit("same", {0, 0}), unit("far", {15, 0}),
                unit("off", {-1, -1})});
  struct Case {
    const char* actor;
    const char* target;
    bool in_range;
  };
  // Range needs a distance above zero for the melee strike, so a target on the same tile is out. A
  // ranged attack without an increment reaches nothing, even at 25 feet. With a unit off the grid
  // there is no distance to check, and the strike is let through.
  for (const Case c : {Case{"m", "n1", true}, Case{"m", "n2", false}, Case{"m", "same", false},
                       Case{"r", "far", true}, Case{"z", "far", false}, Case{"m", "off", true},
                       Case{"off", "m", true}}) {
    EXPECT_EQ(s.is_strike_target_in_range(c.actor, c.target), c.in_range)
        << c.actor << " -> " << c.target;
  }
  EXPECT_EQ(s.strike_range_data("m", "n2"), (Dictionary{{"in_range", false},
                                                        {"range_checked", true},
                                                        {"distance_feet", 15},
                                                        {"attack_type", "melee"},
                                                        {"reach_feet", 5}}));
  // Five diagonals cost 35 and ten straight steps 50, so 85 feet; the limit is six increments of
  // 20, or 120.
  EXPECT_EQ(s.strike_range_data("r", "far"), (Dictionary{{"in_range", true},
                                                         {"range_checked", true},
                                                         {"distance_feet", 85},
                                                         {"attack_type", "ranged"},
                                                         {"range_increment_feet", 20},
                                                         {"max_range_feet", 120}}));
  EXPECT_EQ(s.strike_range_data("m", "off"),
            (Dictionary{{"in_range", true}, {"range_checked", false}}));

  // Demoralize and Trip by their definitions.
  EXPECT_EQ(s.target_range_data("m", "n2", "demoralize", {{"max_range_feet", 30}}),
            (Dictionary{{"in_range", true},
                        {"range_checked", true},
                        {"distance_feet", 15},
                        {"max_range_feet", 30},
                        {"range_type", "range"}}));
  // A reach of 2 in the definition is reported as 5 feet, so a target 15 feet away stays out.
  EXPECT_FALSE(s.target_range_data("m", "n2", "trip", {{"reach", 2}}).get_bool("in_range"));
  EXPECT_EQ(s.target_range_data("m", "n2", "trip", {{"reach", 2}}).get_int("reach_feet"), 5);
  // Zero is a real limit and shuts out a neighbour at 5 feet; it isn't read as "no limit". The
  // empty definition below has no limit, so the distance is given but not checked.
  EXPECT_FALSE(
      s.target_range_data("m", "n1", "demoralize", {{"range_feet", 0}}).get_bool("in_range"));
  EXPECT_EQ(s.target_range_data("m", "far", "demoralize", {}),
            (Dictionary{{"in_range", true}, {"range_checked", false}, {"distance_feet", 75}}));
}
