#include "dungeon/post_apoc_dungeon_theme.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace vellicor;
using engine::Color;
using engine::Rng;
using Theme = PostApocDungeonTheme;

TEST(PostApocDungeonTheme, RoomSizeStaysInRangeAndDrawsTwice) {
  for (uint64_t seed = 0; seed < 200; ++seed) {
    Rng rng(seed);
    Rng twin(seed);
    const engine::Vector2i size = Theme::get_room_size("sealed_archive", rng);
    EXPECT_GE(size.x, 7);
    EXPECT_LE(size.x, 10);
    EXPECT_GE(size.y, 7);
    EXPECT_LE(size.y, 9);
    twin.randi_range(7, 10);
    twin.randi_range(7, 9);
    EXPECT_EQ(rng.get_state(), twin.get_state());
  }
}

TEST(PostApocDungeonTheme, EncounterBudgetsAndUnknownIds) {
  struct Case {
    const char* type;
    int tier;
    int budget;
  };
  const Case cases[] = {{"entrance", 0, 0},
                        {"boss_arena", 6, 15},
                        {"junction", 1, 2},
                        {"vault", 3, 5},
                        {"no_such_room", 2, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(Theme::encounter_budget(c.type, c.tier), c.budget) << c.type << " " << c.tier;

  EXPECT_EQ(Theme::get_display_name("no_such_room"), "Service Junction");
  EXPECT_EQ(Theme::room_color("no_such_room"), Color::from_hex("454a48"));
  EXPECT_EQ(Theme::get_display_name("transit_platform"), "Dead Transit Platform");
  EXPECT_EQ(Theme::accent_color("sealed_archive"), Color::from_hex("8ec7aa"));
  EXPECT_EQ(Theme::room_tags("boss_arena"), (std::vector<std::string>{"boss", "arena", "command"}));
  EXPECT_EQ(Theme::get_profile("armory").get_vector2i("max_size"), engine::Vector2i(11, 10));
}

// What the generator relies on from a main-path pick: the seed decides it
// with exactly one draw (so the rooms after it stay on their seeds), every
// type open at the depth turns up and none crowds the path, the room just
// placed rarely comes again, and a type already used often comes less.
TEST(PostApocDungeonTheme, MainChoiceIsOneSeededDrawThatKeepsThePathVaried) {
  std::map<std::string, int> after_entrance, after_junction, transit_used;
  const RoomUsage transit_thrice{{"transit_platform", 3}};
  constexpr int SEEDS = 20000;
  for (uint64_t seed = 0; seed < SEEDS; ++seed) {
    Rng rng(seed), again(seed), twin(seed);
    const std::string chosen = Theme::choose_main_type(rng, 0.5, "entrance", {});
    EXPECT_EQ(Theme::choose_main_type(again, 0.5, "entrance", {}), chosen);
    twin.randf();
    ASSERT_EQ(rng.get_state(), twin.get_state()) << "one draw, seed " << seed;
    ++after_entrance[chosen];
    Rng b(seed), c(seed);
    ++after_junction[Theme::choose_main_type(b, 0.5, "junction", {})];
    ++transit_used[Theme::choose_main_type(c, 0.5, "entrance", transit_thrice)];
  }
  EXPECT_EQ(after_entrance.size(), 8u) << "every type open at mid depth turns up";
  for (const auto& [type, n] : after_entrance) {
    EXPECT_LT(n, SEEDS / 4) << type << " crowds the path";
    EXPECT_GT(n, SEEDS / 40) << type << " almost never comes";
  }
  // The room just placed keeps a small chance of coming straight again.
  EXPECT_GT(after_junction["junction"], 0);
  EXPECT_LT(after_junction["junction"] * 3, after_entrance["junction"]);
  // Use makes a type rarer, gently: it still comes.
  EXPECT_LT(transit_used["transit_platform"] * 4, after_entrance["transit_platform"] * 3);
  EXPECT_GT(transit_used["transit_platform"] * 3, after_entrance["transit_platform"]);
}

TEST(PostApocDungeonTheme, MainChoiceDepthBounds) {
  // No row qualifies below 0.05: the fallback type, and no draw.
  Rng rng(7);
  const uint64_t before = rng.get_state();
  EXPECT_EQ(Theme::choose_main_type(rng, 0.04, "entrance", {}), "junction");
  EXPECT_EQ(rng.get_state(), before);

  std::set<std::string> at_085, at_086;
  for (uint64_t seed = 0; seed < 2000; ++seed) {
    Rng a(seed), b(seed);
    at_085.insert(Theme::choose_main_type(a, 0.85, "entrance", {}));
    at_086.insert(Theme::choose_main_type(b, 0.86, "entrance", {}));
  }
  EXPECT_TRUE(at_085.count("transit_platform"));
  EXPECT_FALSE(at_086.count("transit_platform"));
  EXPECT_FALSE(at_086.count("scrap_depot"));  // ends at 0.82
}

TEST(PostApocDungeonTheme, RepeatsKeepASmallChance) {
  int repeated = 0, fresh = 0;
  std::set<std::string> branch_types;
  for (uint64_t seed = 0; seed < 4000; ++seed) {
    Rng a(seed), b(seed);
    const std::string t = Theme::choose_branch_type(a, "armory", {});
    branch_types.insert(t);
    repeated += t == "armory";
    fresh += Theme::choose_branch_type(b, "vault", {}) == "armory";
  }
  EXPECT_GT(repeated, 0);
  EXPECT_LT(repeated * 2, fresh);
  EXPECT_EQ(branch_types.size(), 8u);
  EXPECT_FALSE(branch_types.count("sealed_archive"));
}
