// The player's two-tap targeting and the hover panel that speaks for it. A
// press on an action button starts a pending selection for the hero whose
// turn it is; the first tap on a valid enemy or highlighted tile previews
// the action in the hover panel, a second tap on the same one rolls the
// dice and performs it. A selection ends with a confirmed action, a new
// selection or a turn change; no input cancels it directly. The selection
// shows as target rings on the enemy lineup and tile highlights on the grid.
//
// The hover panel shows one ActionDescription: the hovered button's, the
// tap instruction, or the preview of the tapped target or tile.
//
// The targeting reaches nothing but its Collaborators (the scene root
// answers them; a test fakes them), the turn flow, the layout and the dice
// table; the taps come from CombatInput.
//
// Tiles are grid cells (column, row); (-1, -1) is none. Sources:
// combat_targeting.cpp (the selection), combat_targeting_panel.cpp (the
// hover panel and the action bar's signals).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_action_result.h"
#include "combat_ui/action_description.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_turn_flow.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Node2D;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

class CombatActionBar;
class CombatDiceTable;
class CombatEncounterState;
class CombatLayout;
class CombatTacticalGrid;
class CombatUnitMarks;

class CombatTargeting : public engine::Trackable {
 public:
  static constexpr const char* TARGET_MODE_SINGLE_ENEMY = "single_enemy";
  static constexpr const char* TARGET_MODE_MOVEMENT_TILE = "movement_tile";

  // What the targeting reads and shows on. A missing grid or bar is
  // skipped; the model is always there.
  class Collaborators {
   public:
    virtual ~Collaborators() = default;
    virtual std::shared_ptr<CombatEncounterState> get_encounter_state() = 0;
    virtual CombatTacticalGrid* get_tactical_grid() = 0;
    virtual CombatActionBar* get_action_bar() = 0;
    // The panel's material (null: none).
    virtual const std::shared_ptr<engine::ShaderMaterial>& get_mark_material() const = 0;
    // The node the lineups stand under and the panel is added to.
    virtual engine::Node2D& get_stage_node() = 0;
  };

  // The turn flow whose active hero acts, the layout that places the hover
  // panel and the dice table whose units it keeps clear of are the
  // siblings it works with.
  CombatTargeting(Collaborators& collaborators, CombatTurnFlow& turns, const CombatLayout& layout,
                  const CombatDiceTable& dice)
      : collab_(collaborators), turns_(turns), layout_(layout), dice_(dice) {}

  // --- the selection ---------------------------------------------------------
  engine::Dictionary begin(const std::string& action_id);
  void cancel();
  bool is_pending() const { return !action_id_.empty(); }
  const std::string& action_id() const { return action_id_; }
  const std::string& target_mode() const { return target_mode_; }
  const std::vector<std::string>& target_ids() const { return target_ids_; }
  const std::string& previewed_target_id() const { return target_id_; }
  const std::vector<engine::Vector2i>& movement_tiles() const { return tiles_; }
  engine::Vector2i previewed_tile() const { return tile_; }
  // First tap previews, a second on the same one confirms.
  engine::Dictionary select_target(const std::string& target_id, const engine::Dictionary& options);
  engine::Dictionary select_tile(const engine::Variant& destination_tile,
                                 const engine::Dictionary& options);
  // The dice of a confirming tap, from the process-wide generator.
  static engine::Dictionary roll_options(const std::string& action_id);
  // A tap on a targetable enemy: the first previews, a second on the same
  // one confirms with the dice of the moment.
  void tap_target(const std::string& target_id);
  // Rings on the enemy lineup, highlights on the grid.
  void sync_indicators();
  void sync_highlights();

  // --- the hover panel (combat_targeting_panel.cpp) ----------------------------
  // The action bar's presses start selections, its hover reports feed the panel.
  void connect_action_bar();
  // "" (the pointer left the buttons) empties the panel; a selection stays.
  void on_action_hovered(const std::string& action_id);
  // The panel node above the grid and the marks, made once.
  void ensure_panel();
  // Hands the panel the description and rectangle of the moment.
  void refresh_panel();
  // The record with visible, rect and shader_path.
  engine::Dictionary panel_snapshot() const;
  // What the panel must not cover, in viewport pixels: the previewed unit,
  // or the previewed tile and every highlighted one, else the units the
  // selection can reach; and, where it can, the active unit.
  CombatActionHoverText::KeepClear panel_keep_clear() const;

 private:
  ActionPreview preview_for(const std::string& target_id);
  engine::Dictionary confirm(const std::string& target_id, const engine::Dictionary& options);
  std::vector<std::string> reachable_target_ids(const std::string& actor_id,
                                                const std::string& action_id);
  std::string active_friendly_actor_id();
  // Grid feet to the nearest living enemy; -1 when none is left.
  int64_t nearest_enemy_feet(const std::string& actor_id);
  ActionDescription targeting_description(const std::string& action_id);
  void show(const ActionDescription& description);
  CombatUnitMarks marks() const;

  Collaborators& collab_;
  CombatTurnFlow& turns_;
  const CombatLayout& layout_;
  const CombatDiceTable& dice_;
  std::string action_id_;
  std::string target_mode_;
  std::vector<std::string> target_ids_;
  std::string target_id_;
  std::vector<engine::Vector2i> tiles_;
  engine::Vector2i tile_{-1, -1};
  ActionDescription description_;
  bool action_bar_connected_ = false;
};

}  // namespace vellicor
