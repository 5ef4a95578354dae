/*
 * Exercises the dungeon generator and its validator through seeds, options and hand-edited
 * layouts. Settings live in the generator object and outlast a call, so a test that needs known
 * settings builds its own generator or passes the options again. A call with one attempt is the
 * cheap way to reach the fallback layout, and tests that expect an ordinary layout look at
 * used_fallback first. The validation tests start from a generated layout or from a bare record,
 * change one thing and compare the exact failure texts.
 */
#include "dungeon/post_apoc_dungeon_generator.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/log.h"

using namespace vellicor;
using engine::Dictionary;
using engine::Vector2i;

namespace {

// The first seed from `from` whose first attempt is refused.
int64_t seed_failing_first_attempt(int64_t from) {
  PostApocDungeonGenerator g;
  // With a single attempt allowed, used_fallback can only mean that this one attempt was refused.
  // The option has to be passed, since the default may allow more tries.
  for (int64_t seed = from; seed < from + 5000; ++seed)
    if (g.generate(seed, {{"max_generation_attempts", 1}}).used_fallback) return seed;
  // No seed was found. Callers start from 0 and assert that the result is not negative before they
  // use it.
  return -1;
}

}  // namespace

TEST(PostApocDungeonGenerator, AttemptSeedsAndIndex) {
  PostApocDungeonGenerator g;
  const DungeonLayout first = g.generate(12345);
  // Only attempt 0 runs on the seed as given, so the equality is checked just when that attempt
  // was the one accepted.
  if (first.generation_attempt == 0) {
    EXPECT_EQ(first.generation_seed, 12345);
  }

  const int64_t seed = seed_failing_first_attempt(0);
  ASSERT_GE(seed, 0);
  // Attempt 0 of this seed is known to be refused, so a layout that is not the fallback must carry
  // an index of 1 or more.
  const DungeonLayout later = g.generate(seed, {{"max_generation_attempts", 24}});
  ASSERT_FALSE(later.used_fallback);
  EXPECT_GE(later.generation_attempt, 1);
  EXPECT_EQ(later.generation_seed, seed + later.generation_attempt * 104729);
  EXPECT_EQ(later.seed, seed);

  // Wrapping arithmetic at the top of the range.
  const int64_t top = std::numeric_limits<int64_t>::max();
  // The step is 104729: the first 1 wraps from the largest value to the smallest, and the other
  // 104728 count up from there. Plain signed addition would be undefined here.
  EXPECT_EQ(PostApocDungeonGenerator::attempt_seed(top, 1),
            std::numeric_limits<int64_t>::min() + 104728);
}

TEST(PostApocDungeonGenerator, OptionsAreClampedAndPersist) {
  PostApocDungeonGenerator g;
  // One value below and one above the allowed spans, which are 1 to 64 attempts and 1 to 4 cells;
  // the next call swaps the sides.
  g.generate(1, {{"max_generation_attempts", 0}, {"corridor_width_cells", 9}});
  EXPECT_EQ(g.settings.max_generation_attempts, 1);
  EXPECT_EQ(g.settings.corridor_width_cells, 4);
  g.generate(1, {{"max_generation_attempts", 100}, {"corridor_width_cells", 0}});
  EXPECT_EQ(g.settings.max_generation_attempts, 64);
  EXPECT_EQ(g.settings.corridor_width_cells, 1);

  // Equal ends leave the room count no choice, so the next layout shows whether the range was
  // remembered.
  g.generate(1, {{"main_path_room_range", Vector2i(9, 9)}});
  const DungeonLayout l = g.generate(2);  // the range stays in force
  // The fallback has a fixed main path of eight rooms and does not follow the range, so it is left
  // out of the count.
  if (!l.used_fallback) {
    EXPECT_EQ(l.critical_path_room_ids.size(), 9u);
  }
  EXPECT_EQ(g.settings.main_path_room_range, Vector2i(9, 9));
  // Still the 1 from two calls earlier; an option that is not passed keeps its last value.
  EXPECT_EQ(g.settings.corridor_width_cells, 1);

  // Reals are truncated and held at the int32 ends before the clamps; a real
  // that is not a number leaves its setting as it was.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The width goes from 1e30 to the int32 maximum and then to 4, the attempts from -1e300 to the
  // minimum and then to 1.
  g.generate(3, {{"corridor_width_cells", 1e30},
                 {"max_generation_attempts", -1e300},
                 {"main_path_room_range", engine::Vector2(-1e30f, 8.9f)},
                 {"branch_count_range", engine::Vector2(float(nan), 4.0f)},
                 {"loop_count_range", engine::Vector2(2.0f, 2.0f)}});
  EXPECT_EQ(g.settings.corridor_width_cells, 4);
  EXPECT_EQ(g.settings.max_generation_attempts, 1);
  EXPECT_EQ(g.settings.main_path_room_range, Vector2i(std::numeric_limits<int32_t>::min(), 8));
  // One component that is not a number drops the whole vector: the 4 beside it is not taken
  // either.
  EXPECT_EQ(g.settings.branch_count_range, Vector2i(3, 6));
  EXPECT_EQ(g.settings.loop_count_range, Vector2i(2, 2));
  // The width stays at the 4 of the call before, while 7.9 loses its fraction and becomes 7.
  g.generate(3, {{"corridor_width_cells", nan}, {"max_generation_attempts", 7.9}});
  EXPECT_EQ(g.settings.corridor_width_cells, 4);
  EXPECT_EQ(g.settings.max_generation_attempts, 7);
}

// Each upper limit is read from DungeonSettings, so the cases follow if a limit is changed.
TEST(PostApocDungeonGenerator, CountRangesAreHeldToTheirLimits) {
  // Counts past the limits once ran for minutes, ran out of memory or
  // overflowed the branch spread; held, they give a layout at once.
  constexpr int TOP = std::numeric_limits<int32_t>::max();
  constexpr int LOW = std::numeric_limits<int32_t>::min();
  const int main_limit = DungeonSettings::MAIN_PATH_ROOM_LIMIT;
  const int branch_limit = DungeonSettings::BRANCH_LIMIT;
  const int loop_limit = DungeonSettings::LOOP_LIMIT;
  struct Case {
    const char* key;
    Vector2i given;
    Vector2i held;
    int warnings;
  };
  // The ends are held separately and only from above. LOW passes through unchanged, and {TOP, 4}
  // becomes {branch_limit, 4} with its first end still the larger. A range gives one warning even
  // when both ends were cut, and a range exactly at the limit gives none.
  const Case cases[] = {
      {"main_path_room_range", {10000, 10000}, {main_limit, main_limit}, 1},
      {"main_path_room_range", {TOP, TOP}, {main_limit, main_limit}, 1},
      {"main_path_room_range", {LOW, TOP}, {LOW, main_limit}, 1},
      {"branch_count_range", {TOP, TOP}, {branch_limit, branch_limit}, 1},
      {"branch_count_range", {TOP, 4}, {branch_limit, 4}, 1},
      {"loop_count_range", {TOP, TOP}, {loop_limit, loop_limit}, 1},
      {"main_path_room_range", {main_limit, main_limit}, {main_limit, main_limit}, 0},
      {"branch_count_range", {3, 6}, {3, 6}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.given.x) + "," +
                 std::to_string(c.given.y));
    PostApocDungeonGenerator g;
    // The counter runs on across cases, so only the difference from this reading counts.
    const int before = engine::log_warning_count();
    const DungeonLayout l = g.generate(5, {{c.key, c.given}, {"max_generation_attempts", 1}});
    EXPECT_EQ(engine::log_warning_count() - before, c.warnings);
    const std::string key = c.key;
    const Vector2i held = key == "main_path_room_range" ? g.settings.main_path_room_range
                          : key == "branch_count_range" ? g.settings.branch_count_range
                                                        : g.settings.loop_count_range;
    EXPECT_EQ(held, c.held);
    EXPECT_LE(l.critical_path_room_ids.size(), size_t(main_limit));
    // Held once, a later call finds nothing to hold.
    g.generate(6, {{"max_generation_attempts", 1}});
    // The reading from before the first call is used again, so any warning from the second call
    // would raise the difference. It stays level because the held range was written back to the
    // settings.
    EXPECT_EQ(engine::log_warning_count() - before, c.warnings);
  }

  // A range set on the fields directly is held the same way.
  PostApocDungeonGenerator g;
  // This write goes past the option handling, so generate itself has to hold the settings and not
  // just the options it is given.
  g.settings.branch_count_range = {TOP, TOP};
  g.generate(5, {{"max_generation_attempts", 1}});
  EXPECT_EQ(g.settings.branch_count_range, Vector2i(branch_limit, branch_limit));
}

TEST(PostApocDungeonGenerator, SameSeedSameLayoutOnAnyGenerator) {
  PostApocDungeonGenerator reused;
  for (int64_t seed : {41231, 20260625, 7}) {
    PostApocDungeonGenerator a, b;
    const DungeonLayout la = a.generate(seed);
    const DungeonLayout lb = b.generate(seed);
    EXPECT_EQ(la.rooms, lb.rooms);
    EXPECT_EQ(la.connections, lb.connections);
    EXPECT_EQ(la.cell_types, lb.cell_types);
    EXPECT_EQ(la, lb);
    // Another seed is run first, so anything left over from that layout would show up as a
    // difference in the next one.
    reused.generate(seed + 1);
    EXPECT_EQ(reused.generate(seed), la);
  }
}

TEST(PostApocDungeonGenerator, FallbackLayout) {
  const int64_t seed = seed_failing_first_attempt(0);
  ASSERT_GE(seed, 0);
  PostApocDungeonGenerator g;
  const DungeonLayout l = g.generate(seed, {{"max_generation_attempts", 1}});
  ASSERT_TRUE(l.used_fallback);
  // The fallback does not use the attempt formula: index 1 would give seed + 104729, yet the seed
  // reported is the one asked for.
  EXPECT_EQ(l.generation_seed, seed);
  EXPECT_EQ(l.generation_attempt, 1);
  EXPECT_TRUE(l.validation.passed)
      << (l.validation.failures.empty() ? "" : l.validation.failures[0]);
  ASSERT_EQ(l.critical_path_room_ids.size(), 8u);
  EXPECT_EQ(l.branch_room_ids.size(), 3u);
  EXPECT_EQ(l.branch_count, 3);
  EXPECT_EQ(l.loop_count, 1);
  // Room ids start at 1 and match the order of the rooms, so id 1 sits at position 0. The locked
  // connection is a plain index and is used without the subtraction.
  EXPECT_EQ(l.rooms[size_t(l.key_room_id - 1)].type, "vault");
  const DungeonConnection& locked = l.connections[size_t(l.locked_connection_index)];
  EXPECT_TRUE(locked.locked);
  EXPECT_EQ(l.rooms[size_t(locked.to_id - 1)].type, "generator_hall");
  const char* order[] = {"entrance",
                         "junction",
                         "transit_platform",
                         "collapsed_sector",
                         "irradiated_laboratory",
                         "generator_hall",
                         "ruined_shelter",
                         "boss_arena"};
  // The main path fills the first eight places in rooms, so position and path order agree.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(l.rooms[size_t(i)].type, order[i]);
}

TEST(PostApocDungeonGenerator, KeyCellMovesWithAKeyRoomLeftOfTheEntrance) {
  // Crowded settings push some key rooms to negative x before normalisation;
  // their key cell must still land on the key room's centre.
  const Dictionary crowded{{"main_path_room_range", Vector2i(7, 7)},
                           {"branch_count_range", Vector2i(8, 8)}};
  PostApocDungeonGenerator g;
  int found = 0;
  for (int64_t seed = 0; seed < 3000 && found < 2; ++seed) {
    const DungeonLayout l = g.generate(seed, crowded);
    if (l.used_fallback) continue;
    const DungeonRoom& key = l.rooms[size_t(l.key_room_id - 1)];
    // Checked for every layout that is not a fallback, before the test below narrows the search to
    // rooms on the left.
    EXPECT_EQ(l.key_cell, key.center_cell);
    // The entrance started at x = 0, so this room started left of it.
    if (key.center_cell.x >= l.rooms[0].floor_rect.position.x) continue;
    ++found;
    EXPECT_TRUE(l.validation.key_reachable_before_lock) << "seed " << seed;
  }
  // Without this the test would pass when no seed produced such a room. The search ends at two
  // finds or 3000 seeds.
  EXPECT_GT(found, 0);
}

TEST(DungeonValidation, FailuresInCheckOrder) {
  PostApocDungeonGenerator g;
  const DungeonLayout good = g.generate(77891);
  ASSERT_TRUE(validate_dungeon(good).passed);
  EXPECT_EQ(validate_dungeon(good), good.validation);

  struct Case {
    const char* what;
    void (*edit)(DungeonLayout&);
    std::vector<std::string> failures;
  };
  // Each edit trips exactly one check. The lists are compared whole, so an edit that disturbed a
  // second check would fail its case.
  const Case cases[] = {
      {"no key",
       [](DungeonLayout& l) {
         l.key_cell = {-1, -1};
       },
       {"key is not reachable before opening the locked door"}},
      {"no lock",
       [](DungeonLayout& l) { l.locked_connection_index = -1; },
       {"locked bulkhead can be bypassed before collecting the key"}},
      {"no loop", [](DungeonLayout& l) { l.loop_count = 0; }, {"dungeon has no loop"}},
      {"one branch",
       [](DungeonLayout& l) { l.branch_count = 1; },
       {"dungeon has too few branches"}},
      {"module off grid",
       [](DungeonLayout& l) { l.modules[0].pixel_rect.position.x += 8; },
       {"256px module metadata is misaligned"}},
      {"overlap",
       [](DungeonLayout& l) { l.rooms[1].floor_rect = l.rooms[0].floor_rect; },
       {"room interiors overlap"}},
      {"short array",
       [](DungeonLayout& l) { l.cell_room_ids.pop_back(); },
       {"cell arrays do not match grid dimensions"}},
      {"one type",
       [](DungeonLayout& l) {
         for (auto& r : l.rooms) r.type = "junction";
       },
       {"room archetype variety is too low"}},
      {"unreachable room",
       [](DungeonLayout& l) {
         l.rooms.back().center_cell = {0, 0};
       },
       {"one or more room centers are unreachable"}},
  };
  for (const Case& c : cases) {
    // A fresh copy each time keeps one edit from reaching the next case.
    DungeonLayout l = good;
    c.edit(l);
    const DungeonValidation v = validate_dungeon(l);
    EXPECT_FALSE(v.passed) << c.what;
    EXPECT_EQ(v.failures, c.failures) << c.what;
  }
}

TEST(DungeonValidation, CriticalPathNeedsFiveCellsPerMainRoom) {
  PostApocDungeonGenerator g;
  DungeonLayout l = g.generate(31337);
  const int walk = int(find_path(l, l.entrance_cell, l.boss_cell, true).size());
  ASSERT_GT(walk, 0);
  // The list is filled with the same id because its length is what is varied here. For a walk of
  // 43 cells, 8 rooms need 40 and pass, while 9 need 45 and fail.
  l.critical_path_room_ids.assign(size_t(walk / 5), 1);
  EXPECT_TRUE(validate_dungeon(l).critical_path_long_enough);
  l.critical_path_room_ids.assign(size_t(walk / 5 + 1), 1);
  EXPECT_FALSE(validate_dungeon(l).critical_path_long_enough);
  // With a walk of 30 cells or more, six rooms satisfy the five-cell rule, so the refusal then
  // comes from a minimum number of rooms.
  l.critical_path_room_ids.assign(6, 1);
  EXPECT_FALSE(validate_dungeon(l).critical_path_long_enough);
}

TEST(DungeonValidation, MissingKeysReadAsEmpty) {
  const Dictionary v = PostApocDungeonGenerator::validate_dungeon(Dictionary{});
  EXPECT_FALSE(v.get_bool("passed"));
  // Several failures at once also fix the order in which they are reported.
  EXPECT_EQ(engine::to_string_list(v.get_array("failures")),
            (std::vector<std::string>{"key is not reachable before opening the locked door",
                                      "locked bulkhead can be bypassed before collecting the key",
                                      "boss is not reachable after unlocking",
                                      "critical path is too short", "dungeon has no loop",
                                      "dungeon has too few branches",
                                      "room archetype variety is too low"}));
  // Checks over empty lists hold.
  EXPECT_TRUE(v.get_bool("all_room_centers_reachable"));
  EXPECT_TRUE(v.get_bool("module_alignment_valid"));
  EXPECT_TRUE(v.get_bool("room_overlap_free"));

  // A cell past the int32 range is held at its end, outside every grid, and
  // rectangles whose end lies past the range still overlap.
  const engine::Rect2i far(std::numeric_limits<int32_t>::max() - 2, 0, 10, 10);
  // Both rooms share a rectangle that starts at the int32 maximum less 2 and is 10 wide, so its
  // end is 8 past the maximum. An end computed in int32 would not hold that value.
  const engine::Array rooms{Dictionary{{"id", 1}, {"floor_rect", far}},
                            Dictionary{{"id", 2}, {"floor_rect", far}}};
  const Dictionary hostile = PostApocDungeonGenerator::validate_dungeon(
      Dictionary{{"entrance_cell", engine::Vector2(1e30f, 0.0f)}, {"rooms", rooms}});
  EXPECT_FALSE(hostile.get_bool("room_overlap_free"));
  EXPECT_FALSE(hostile.get_bool("boss_reachable_after_unlock"));

  // The record form validates like the typed layout.
  PostApocDungeonGenerator g;
  const DungeonLayout l = g.generate(8675309);
  // The layout goes through its dictionary form and back into the validator, so a field lost or
  // altered on the way that a check reads could change the result.
  EXPECT_EQ(PostApocDungeonGenerator::validate_dungeon(l.to_dictionary()),
            l.validation.to_dictionary());
}
