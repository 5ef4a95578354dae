// The dungeon's room types: display names, size ranges, colours, tags,
// encounter budgets, and the weighted choice of a type for the main path (by
// depth) and for branches. Stateless; draws only from the Rng handed in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"

namespace vellicor {

// How many rooms of each type an attempt has created so far; absent counts 0.
using RoomUsage = std::unordered_map<std::string, int>;

struct RoomProfile {
  std::string_view id;
  std::string_view display_name;
  engine::Vector2i min_size;
  engine::Vector2i max_size;
  engine::Color floor_color;
  engine::Color accent_color;
  std::vector<std::string> tags;
  int encounter_budget = 0;

  engine::Dictionary to_dictionary() const;
};

class PostApocDungeonTheme {
 public:
  static constexpr std::string_view ROOM_ENTRANCE = "entrance";
  static constexpr std::string_view ROOM_BOSS = "boss_arena";
  static constexpr std::string_view ROOM_JUNCTION = "junction";
  static constexpr std::string_view ROOM_TRANSIT = "transit_platform";
  static constexpr std::string_view ROOM_SHELTER = "ruined_shelter";
  static constexpr std::string_view ROOM_FLOODED = "flooded_maintenance";
  static constexpr std::string_view ROOM_LAB = "irradiated_laboratory";
  static constexpr std::string_view ROOM_COLLAPSED = "collapsed_sector";
  static constexpr std::string_view ROOM_ARMORY = "armory";
  static constexpr std::string_view ROOM_GENERATOR = "generator_hall";
  static constexpr std::string_view ROOM_SCRAP = "scrap_depot";
  static constexpr std::string_view ROOM_VAULT = "vault";
  static constexpr std::string_view ROOM_SECRET = "sealed_archive";

  // Every profile in table order.
  static const std::vector<RoomProfile>& profiles();
  // The type's profile; an unknown id is served the junction's.
  static const RoomProfile& profile(std::string_view room_type);
  static bool has_type(std::string_view room_type);

  // A copy of the profile as a record.
  static engine::Dictionary get_profile(std::string_view room_type);
  static std::string get_display_name(std::string_view room_type);
  // Width drawn first, then height, each inclusive.
  static engine::Vector2i get_room_size(std::string_view room_type, engine::Rng& rng);
  // `depth` runs from 0 (entrance) to 1 (boss). One draw, none when no row qualifies.
  static std::string choose_main_type(engine::Rng& rng, double depth,
                                      std::string_view previous_type, const RoomUsage& usage);
  static std::string choose_branch_type(engine::Rng& rng, std::string_view previous_type,
                                        const RoomUsage& usage);
  static engine::Color room_color(std::string_view room_type);
  static engine::Color accent_color(std::string_view room_type);
  static std::vector<std::string> room_tags(std::string_view room_type);
  // Base budget + threat tier - 1, never below 0.
  static int encounter_budget(std::string_view room_type, int threat_tier);
};

}  // namespace vellicor
