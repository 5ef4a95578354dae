/*
 * Answers what a room type looks like and picks types by weight, working from three constant
 * tables. Lookups of name, size, colour, tags and budget go through profile(), which scans the
 * table that profiles() builds on first use. The two choosers copy rows into a local array of
 * candidates with adjusted weights, and weighted_choice() turns one roll into a type. Nothing is
 * remembered between picks: the caller passes in the previous type and the usage counts, and must
 * keep them up to date for repeats to become rarer.
 */
#include "dungeon/post_apoc_dungeon_theme.h"

#include <algorithm>

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rng;
using engine::Vector2i;

namespace {

// One row of a draw table. Only choose_main_type() reads the depth bounds.
struct WeightRow {
  std::string_view type;
  double weight;
  double min_depth;
  double max_depth;
};

// Main path rows, in draw order; depth bounds inclusive.
const WeightRow MAIN_WEIGHTS[] = {
    {"transit_platform", 1.15, 0.05, 0.85},    {"junction", 1.25, 0.05, 0.95},
    {"flooded_maintenance", 0.85, 0.18, 0.92}, {"irradiated_laboratory", 0.85, 0.28, 1.0},
    {"collapsed_sector", 1.1, 0.12, 1.0},      {"generator_hall", 0.9, 0.22, 0.95},
    {"scrap_depot", 0.9, 0.08, 0.82},          {"ruined_shelter", 0.55, 0.15, 0.78},
};

// Every row spans 0 to 1 because branches are drawn without a depth. Row order matters as in the
// main table: the roll walks the rows in turn, so moving one changes what a given random sequence
// yields.
const WeightRow BRANCH_WEIGHTS[] = {
    {"armory", 1.15, 0.0, 1.0},
    {"ruined_shelter", 1.05, 0.0, 1.0},
    {"scrap_depot", 1.15, 0.0, 1.0},
    {"vault", 0.75, 0.0, 1.0},
    {"flooded_maintenance", 0.75, 0.0, 1.0},
    {"irradiated_laboratory", 0.65, 0.0, 1.0},
    {"collapsed_sector", 0.95, 0.0, 1.0},
    {"generator_hall", 0.6, 0.0, 1.0},
};

Color hex(const char* text) {
  return Color::from_hex(text);
}

std::vector<RoomProfile> build_profiles() {
  // The id and name are kept as views, so they must be string literals or other text that outlives
  // the table.
  auto row = [](std::string_view id, std::string_view name, Vector2i min_size, Vector2i max_size,
                const char* floor, const char* accent, std::vector<std::string> tags, int budget) {
    return RoomProfile{id,         name,        min_size,        max_size,
                       hex(floor), hex(accent), std::move(tags), budget};
  };
  return {
      row("entrance", "Breach Point", {10, 8}, {13, 10}, "4b4d49", "9b8d68",
          {"checkpoint", "surface_access"}, 0),
      row("boss_arena", "Command Ruin", {17, 13}, {21, 16}, "51433c", "b54e38",
          {"boss", "arena", "command"}, 10),
      row("junction", "Service Junction", {8, 8}, {11, 10}, "454a48", "d09a43",
          {"junction", "utility"}, 2),
      row("transit_platform", "Dead Transit Platform", {16, 7}, {22, 9}, "414749", "d1a342",
          {"transit", "long_room", "tracks"}, 5),
      row("ruined_shelter", "Ruined Shelter", {9, 9}, {13, 12}, "4b4942", "8fb07b",
          {"shelter", "rest", "bunks"}, 1),
      row("flooded_maintenance", "Flooded Maintenance", {10, 9}, {15, 13}, "3e4a4b", "4a9da4",
          {"water", "maintenance", "slow_terrain"}, 4),
      row("irradiated_laboratory", "Irradiated Laboratory", {11, 9}, {15, 12}, "474b43", "b8c43b",
          {"radiation", "laboratory", "hazard"}, 6),
      row("collapsed_sector", "Collapsed Sector", {11, 9}, {16, 13}, "4d4740", "a8754c",
          {"rubble", "collapsed", "cover"}, 5),
      row("armory", "Ransacked Armory", {8, 7}, {11, 10}, "484947", "ba7540",
          {"loot", "weapons", "cover"}, 4),
      row("generator_hall", "Generator Hall", {12, 10}, {17, 13}, "454846", "dd8f34",
          {"machinery", "power", "noise"}, 6),
      row("scrap_depot", "Scrap Depot", {10, 8}, {15, 12}, "4d4841", "a85d3b",
          {"scrap", "salvage", "cover"}, 3),
      row("vault", "Sealed Vault", {8, 8}, {11, 11}, "414642", "d7b85b",
          {"vault", "loot", "secure"}, 3),
      row("sealed_archive", "Sealed Archive", {7, 7}, {10, 9}, "3f4442", "8ec7aa",
          {"secret", "lore", "loot"}, 2),
  };
}

// The map is keyed by std::string, so the view is copied for the search. find() is used because
// operator[] would insert, and the map is const.
int usage_of(const RoomUsage& usage, std::string_view type) {
  auto it = usage.find(std::string(type));
  return it == usage.end() ? 0 : it->second;
}

struct Candidate {
  std::string_view type;
  double weight;
};

// Walks the candidates subtracting weights from a roll of randf() * total.
std::string_view weighted_choice(Rng& rng, const Candidate* candidates, int count,
                                 std::string_view fallback) {
  double total = 0.0;
  for (int i = 0; i < count; ++i) total += std::max(0.0, candidates[i].weight);
  // This also catches a count of 0, which keeps candidates[count - 1] below within the array. The
  // generator is not advanced on this path.
  if (total <= 0.0) return fallback;
  double roll = rng.randf() * total;
  for (int i = 0; i < count; ++i) {
    // At depth 0.06 only transit_platform (1.15) and junction (1.25) qualify, total 2.4. With no
    // penalties a randf() of 0.5 rolls 1.2; the first subtraction leaves 0.05, the second goes
    // below 0, and junction is returned.
    roll -= std::max(0.0, candidates[i].weight);
    if (roll <= 0.0) return candidates[i].type;
  }
  // Rounding in the subtractions can leave a sliver above 0 after the last row, which then takes
  // the roll.
  return candidates[count - 1].type;
}

}  // namespace

// The id is not part of the record, so a record served for an unknown type carries the junction's
// values with no sign of the substitution.
Dictionary RoomProfile::to_dictionary() const {
  return Dictionary{{"display_name", std::string(display_name)},
                    {"min_size", min_size},
                    {"max_size", max_size},
                    {"floor_color", floor_color},
                    {"accent_color", accent_color},
                    {"tags", engine::to_array(tags)},
                    {"encounter_budget", encounter_budget}};
}

// The table is const and lives until the program ends, so references handed out by profile() stay
// valid.
const std::vector<RoomProfile>& PostApocDungeonTheme::profiles() {
  static const std::vector<RoomProfile> table = build_profiles();
  return table;
}

// The way to tell an unknown id from a real one, since profile() does not report a miss.
bool PostApocDungeonTheme::has_type(std::string_view room_type) {
  for (const RoomProfile& p : profiles())
    if (p.id == room_type) return true;
  return false;
}

const RoomProfile& PostApocDungeonTheme::profile(std::string_view room_type) {
  const auto& table = profiles();
  const RoomProfile* junction = nullptr;
  for (const RoomProfile& p : table) {
    if (p.id == room_type) return p;
    if (p.id == ROOM_JUNCTION) junction = &p;
  }
  // Relies on build_profiles() holding a row with the id ROOM_JUNCTION; that row must stay in the
  // table.
  return *junction;
}

Dictionary PostApocDungeonTheme::get_profile(std::string_view room_type) {
  return profile(room_type).to_dictionary();
}

std::string PostApocDungeonTheme::get_display_name(std::string_view room_type) {
  return std::string(profile(room_type).display_name);
}

Vector2i PostApocDungeonTheme::get_room_size(std::string_view room_type, Rng& rng) {
  const RoomProfile& p = profile(room_type);
  // std::max keeps the range from running backwards if a row's maximum is below its minimum.
  int w = int(rng.randi_range(p.min_size.x, std::max(p.min_size.x, p.max_size.x)));
  int h = int(rng.randi_range(p.min_size.y, std::max(p.min_size.y, p.max_size.y)));
  return {w, h};
}

std::string PostApocDungeonTheme::choose_main_type(Rng& rng, double depth,
                                                   std::string_view previous_type,
                                                   const RoomUsage& usage) {
  // One slot per table row, so count cannot run past the end.
  Candidate candidates[std::size(MAIN_WEIGHTS)];
  int count = 0;
  for (const WeightRow& row : MAIN_WEIGHTS) {
    // Below 0.05 or above 1 no row qualifies, and the result is the junction.
    if (depth < row.min_depth || depth > row.max_depth) continue;
    double w = row.weight;
    if (row.type == previous_type) w *= 0.18;
    // Repeats are made rarer, not forbidden. A junction straight after a junction, with two
    // already built, weighs 1.25 * 0.18 / 1.56, about 0.14.
    w /= 1.0 + 0.28 * usage_of(usage, row.type);
    candidates[count++] = {row.type, w};
  }
  return std::string(weighted_choice(rng, candidates, count, ROOM_JUNCTION));
}

std::string PostApocDungeonTheme::choose_branch_type(Rng& rng, std::string_view previous_type,
                                                     const RoomUsage& usage) {
  Candidate candidates[std::size(BRANCH_WEIGHTS)];
  int count = 0;
  // No row is filtered out and each weight stays positive for counts of 0 or more, so one draw is
  // made and the fallback is not needed. A vault already used once weighs 0.75 / 1.34, about 0.56.
  for (const WeightRow& row : BRANCH_WEIGHTS) {
    double w = row.weight;
    if (row.type == previous_type) w *= 0.22;
    w /= 1.0 + 0.34 * usage_of(usage, row.type);
    candidates[count++] = {row.type, w};
  }
  return std::string(weighted_choice(rng, candidates, count, ROOM_SCRAP));
}

Color PostApocDungeonTheme::room_color(std::string_view room_type) {
  return profile(room_type).floor_color;
}

Color PostApocDungeonTheme::accent_color(std::string_view room_type) {
  return profile(room_type).accent_color;
}

std::vector<std::string> PostApocDungeonTheme::room_tags(std::string_view room_type) {
  return profile(room_type).tags;
}

// Tier 1 leaves the base unchanged. A generator_hall at tier 3 gives 6 + 3 - 1 = 8, while an
// entrance at tier 0 would give -1 and is held at 0.
int PostApocDungeonTheme::encounter_budget(std::string_view room_type, int threat_tier) {
  return std::max(0, profile(room_type).encounter_budget + threat_tier - 1);
}

}  // namespace vellicor
