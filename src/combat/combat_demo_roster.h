// The one battle the game offers: four heroes against four blobs on the
// 16 x 6 tactical grid, in a fixed turn order with no initiative roll.
#pragma once

#include <memory>
#include <string_view>

#include "combat/combat_encounter_state.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

class CombatDemoRoster {
 public:
  static constexpr const char* ACTION_STRIKE = "strike";
  static constexpr const char* ACTION_DEMORALIZE = "demoralize";
  static constexpr const char* ACTION_TRIP = "trip";
  static constexpr int64_t DEFAULT_SPEED_FEET = 25;

  // Who fights: ids and the names their marks and turn entries show, in
  // the order of their marks on the stage.
  struct Member {
    const char* id;
    const char* name;
  };
  static constexpr Member HEROES[4] = {{"hero_noodle", "Noodle"},
                                       {"hero_scout", "Scout"},
                                       {"hero_brass", "Brass"},
                                       {"hero_patch", "Patch"}};
  static constexpr Member BLOBS[4] = {
      {"blob_a", "Blob A"}, {"blob_b", "Blob B"}, {"blob_c", "Blob C"}, {"blob_d", "Blob D"}};

  // Fresh profiles on every call; never fails.
  static std::shared_ptr<CombatEncounterState> build_default_encounter();

  // One hero's combatant record: creature data completed by the wasteland
  // survivor class. `attributes` holds the six attribute modifiers.
  static engine::Dictionary friendly_record(std::string_view combatant_id,
                                            std::string_view display_name,
                                            const engine::Dictionary& attributes,
                                            const engine::Array& selected_skills,
                                            double stage_x_ratio, double stage_baseline_from_bottom,
                                            engine::Vector2i tactical_tile);
  // One blob's combatant record.
  static engine::Dictionary enemy_record(std::string_view combatant_id,
                                         std::string_view display_name, double stage_x_ratio,
                                         double stage_baseline_from_bottom,
                                         engine::Vector2i tactical_tile);
};

}  // namespace vellicor
