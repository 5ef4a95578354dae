// The model of one battle: combatants with their creature profiles, the fixed
// turn order, each combatant's action budget and attack count for its turn,
// and the tiles of the tactical grid they stand on. Previews and actions
// (stride, step, strike, demoralize, trip) go through the rules core. The
// model rolls nothing: every die result comes in the caller's options.
//
// Tiles are (column, row) on square 5-foot tiles, column 0 at the left and
// row 0 at the top; (-1, -1) is the missing tile. Distances are in feet.
//
// Index: construction and turns (combat_encounter_state.cpp), grid, movement
// and range (combat_tactical_movement.cpp), previews and actions
// (combat_actions.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "combat/combat_action_result.h"
#include "combat/combat_turn_order.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "rules/pf2e_creature_profile.h"
#include "rules/pf2e_turn_budget.h"

namespace vellicor {

class CombatEncounterState : public engine::Object {
 public:
  static constexpr const char* ACTION_STRIDE = "stride";
  static constexpr const char* ACTION_STEP = "step";
  static constexpr const char* ACTION_STRIKE = "strike";
  static constexpr const char* ACTION_DEMORALIZE = "demoralize";
  static constexpr const char* ACTION_TRIP = "trip";
  static constexpr const char* ALWAYS_AVAILABLE_ACTION_IDS[2] = {ACTION_STRIDE, ACTION_STEP};
  static constexpr int64_t FEET_PER_TILE = 5;
  static constexpr int64_t DEFAULT_SPEED_FEET = 25;
  static constexpr int64_t DEFAULT_TACTICAL_COLUMNS = 16;
  static constexpr int64_t DEFAULT_TACTICAL_ROWS = 6;
  // A grid side beyond this is taken as this: the movement search holds a
  // cell per tile it may reach, so an absurd size must not exhaust memory.
  static constexpr int64_t MAX_TACTICAL_SIDE = 1024;
  static constexpr engine::Vector2i MISSING_TILE{-1, -1};

  // Combatant snapshot records (each deep-copied; an empty "id" drops the
  // record, a repeated id replaces the earlier record in place) and the
  // turn order ids (ids without a combatant are skipped).
  explicit CombatEncounterState(const engine::Array& combatant_records = {},
                                const engine::Array& turn_order_ids = {});

  // --- combatants and turns ----------------------------------------------
  // The turn entries' records (for signals and snapshots) and their typed view.
  engine::Array get_turn_order() const;
  const std::vector<CombatTurnEntry>& turn_entries() const { return turn_entries_; }
  // The live profile (shared, not a copy), or null.
  std::shared_ptr<PF2eCreatureProfile> get_combatant_profile(std::string_view combatant_id) const;
  // The record without its profile, with name, max_hp, current_hp and
  // armor_class from the profile; empty for an unknown id.
  engine::Dictionary get_combatant_snapshot(std::string_view combatant_id) const;
  // What a screen shows of a combatant: the snapshot's team, name and hit
  // points, typed (a record without a profile gives its own, else 0 of 1).
  struct Status {
    std::string id;
    std::string team;
    std::string name;
    int64_t current_hp = 0;
    int64_t max_hp = 1;
    bool is_up() const { return current_hp > 0; }
  };
  // None for an unknown id.
  std::optional<Status> combatant_status(std::string_view combatant_id) const;
  // "stride", "step", then the combatant's own action ids not yet listed.
  engine::Array get_available_action_ids(std::string_view combatant_id) const;
  // A fresh budget from the profile's conditions and an attack count of 0.
  // Changes no condition, so calling it twice for one turn is harmless.
  void start_turn(std::string_view combatant_id);
  // Ends the turn that start_turn opened: applies the stunned update its
  // budget computed and lowers frightened by 1. False (and nothing changed)
  // when no turn of that combatant is open, so a second call does nothing.
  bool end_turn(std::string_view combatant_id);
  // Regular actions left this turn; 0 before the combatant's first turn.
  int64_t get_remaining_actions(std::string_view combatant_id) const;
  // Hit points above 0; false for an unknown id or a record without profile.
  bool is_combatant_living(std::string_view combatant_id) const;
  std::vector<std::string> get_combatant_ids() const;

  // --- grid, movement and range ------------------------------------------
  // Each side at least 1 (and at most MAX_TACTICAL_SIDE); stored tiles stay.
  void configure_tactical_grid(int64_t columns, int64_t rows);
  int64_t get_tactical_columns() const { return columns_; }
  int64_t get_tactical_rows() const { return rows_; }
  bool is_tile_on_grid(engine::Vector2i tile) const;
  // The stored tile, on the grid or not; the missing tile when none.
  engine::Vector2i get_combatant_tile(std::string_view combatant_id) const;
  // False for an unknown id or a tile off the grid (the old tile is kept).
  bool set_combatant_tile(std::string_view combatant_id, engine::Vector2i tile);
  // id -> {team, tile} for every combatant on the grid, defeated ones too.
  engine::Dictionary get_tactical_placements() const;
  // Tiles a Stride or Step may end on, by row then column; never the start.
  engine::Array get_reachable_tiles(std::string_view actor_id, std::string_view action_id) const;
  std::vector<engine::Vector2i> reachable_tiles(std::string_view actor_id,
                                                std::string_view action_id) const;
  bool is_strike_target_in_range(std::string_view actor_id, std::string_view target_id) const;
  engine::Vector2i get_best_movement_destination_toward_target(
      std::string_view actor_id, std::string_view target_id,
      std::string_view action_id = ACTION_STRIDE) const;

  // Tile forms: an integer tile; a 2D point (truncated); a list of at least
  // two numbers [column, row]; a record with "x" and "y" (-1 when absent).
  // Anything else, or a coordinate beyond any grid, is the missing tile.
  static engine::Vector2i tile_from_variant(const engine::Variant& value);
  static std::string tile_key(engine::Vector2i tile);
  static std::string movement_state_key(engine::Vector2i tile, int diagonal_parity);
  // Diagonals cost 5, 10, 5, ... feet in turn; straight steps 5.
  static int64_t grid_distance_feet(engine::Vector2i from, engine::Vector2i to);
  static std::string terrain_type_for_tile(engine::Vector2i tile);

  // The movement rule of "stride" or "step" for the actor's speed, or a
  // refusal with reason "unsupported_movement_action".
  engine::Dictionary movement_rule_for_action(std::string_view actor_id,
                                              std::string_view action_id) const;
  // tile key -> {tile, cost_feet}, by row then column.
  engine::Dictionary reachable_tile_data(std::string_view actor_id,
                                         int64_t max_distance_feet) const;
  engine::Dictionary strike_range_data(std::string_view actor_id, std::string_view target_id) const;
  engine::Dictionary target_range_data(std::string_view actor_id, std::string_view target_id,
                                       std::string_view action_id,
                                       const engine::Dictionary& definition) const;

  // --- previews and actions ----------------------------------------------
  // Chances over the twenty d20 faces; changes nothing.
  ActionPreview preview_action(std::string_view actor_id, std::string_view action_id,
                               std::string_view target_id) const;
  // Options: destination_tile (movement), attack_roll and damage_roll
  // (strike), skill_roll else die_roll (demoralize, trip), damage_roll (a
  // critical trip). A refusal is not spent, has an error, and changes
  // nothing.
  ActionResult perform(std::string_view actor_id, std::string_view action_id,
                       std::string_view target_id, const engine::Dictionary& options = {});
  // The same as records.
  engine::Dictionary get_action_preview(std::string_view actor_id, std::string_view action_id,
                                        std::string_view target_id) const {
    return preview_action(actor_id, action_id, target_id).to_dictionary();
  }
  engine::Dictionary perform_action(std::string_view actor_id, std::string_view action_id,
                                    std::string_view target_id,
                                    const engine::Dictionary& options = {}) {
    return perform(actor_id, action_id, target_id, options).to_dictionary();
  }
  // The preview definition for the actor, or an empty record when none.
  engine::Dictionary action_preview_definition(std::string_view actor_id,
                                               std::string_view action_id) const;

  std::string get_class_name() const override { return "CombatEncounterState"; }

  // Typed forms used inside the model and by its benchmarks.
  using RangeData = CombatRangeData;
  // A preview definition: the built-in one of strike, demoralize and trip,
  // or the combatant's own from its "action_previews" record.
  struct PreviewDefinition {
    bool found = false;
    std::string action_id;
    std::string title;
    std::string modifier_source;  // "strike", "skill" or "static"
    std::string attack_name;      // "strike": empty means the primary attack
    std::string skill;
    int64_t modifier = 0;   // "static"
    std::string dc_source;  // "armor_class", "save_dc" or "static"
    std::string save;
    int64_t static_dc = 0;  // "static"
    std::optional<std::string> dc_label;
    std::string success_label = "Success";
    std::string critical_label = "Crit";
    bool attack_trait = false;
    bool agile = false;
    std::optional<int64_t> reach_feet;      // at least 5
    std::optional<int64_t> max_range_feet;  // at least 0
    static PreviewDefinition from_record(std::string_view action_id,
                                         const engine::Dictionary& record);
  };
  // The chances of a check over the twenty d20 faces.
  struct D20Chances {
    int64_t minimum_success_roll = 0, minimum_critical_roll = 0;
    int64_t success_count = 0, critical_count = 0;
  };
  static D20Chances d20_success_chances(int64_t modifier, int64_t dc);
  PreviewDefinition preview_definition(std::string_view actor_id, std::string_view action_id) const;

 private:
  struct Combatant {
    std::string id;
    engine::Dictionary record;  // the deep copy; moves rewrite "tactical_tile"
    std::shared_ptr<PF2eCreatureProfile> profile;
    std::string team;
    std::string primary_attack;
    std::vector<std::string> action_ids;
    int64_t speed_feet = DEFAULT_SPEED_FEET;
    engine::Vector2i tile = MISSING_TILE;
    std::optional<PF2eTurnBudget> budget;
    engine::Dictionary pending_condition_updates;  // from the open turn's budget
    bool turn_open = false;
    int64_t attack_count = 0;
  };
  // The movement search over a window of the grid around the start.
  struct Reach {
    engine::Vector2i origin;  // window's top-left tile
    int32_t width = 0, height = 0;
    std::vector<int32_t> cost;  // per window cell, -1 when not reachable
  };

  const Combatant* find(std::string_view id) const;
  Combatant* find(std::string_view id);
  engine::Dictionary public_snapshot(const Combatant& c) const;
  Reach search(const Combatant& actor, int64_t max_distance_feet) const;
  int64_t movement_limit(const Combatant& actor, std::string_view action_id,
                         engine::Dictionary* rule) const;
  RangeData strike_range(const Combatant& actor, const Combatant& target) const;
  RangeData target_range(const Combatant& actor, const Combatant& target,
                         std::string_view action_id, const PreviewDefinition& definition) const;
  bool spend_action(Combatant& c, const std::vector<std::string>& tags);

  ActionResult perform_movement(Combatant& actor, std::string_view action_id,
                                const engine::Dictionary& options);
  ActionResult perform_strike(Combatant& actor, Combatant& target,
                              const engine::Dictionary& options);
  ActionResult perform_demoralize(Combatant& actor, Combatant& target,
                                  const engine::Dictionary& options);
  ActionResult perform_trip(Combatant& actor, Combatant& target, const engine::Dictionary& options);

  std::vector<Combatant> combatants_;
  std::unordered_map<std::string, size_t> index_;
  engine::Array turn_order_;
  std::vector<CombatTurnEntry> turn_entries_;
  int64_t columns_ = DEFAULT_TACTICAL_COLUMNS;
  int64_t rows_ = DEFAULT_TACTICAL_ROWS;
};

}  // namespace vellicor
