// The battle's action execution and turn flow. Every action, the player's
// or an enemy's, goes through perform() to the encounter model and comes
// back as its typed result, played as a combat event (an attack for a
// spent Strike, status feedback for Demoralize and Trip). A turn passes
// once its combatant has no action left, held by a gate until no mark plays
// a combat animation, the dice on the table have shown their faces and a
// short delay has run; each enemy then plays a
// small fixed turn: strike when in range, else stride closer.
//
// Three guards keep a battle from stalling or running past its end: a
// combatant that is down has its turn passed through the gate (at most one
// lap of passes in a row), an enemy that cannot act ends its turn, and once
// one side has no living combatant no turn advances at all.
//
// Delays are seconds of frame time. The flow reaches nothing but its
// Collaborators (the scene root answers them; a test fakes them) and the
// presentation queue; what it changes it reports by its signals.
//
// Sources: combat_turn_flow.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_action_result.h"
#include "combat/combat_turn_order.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Node2D;
}

namespace vellicor {

class CombatDiceRollOverlay;
class CombatPresentationQueue;
class CombatEncounterState;
class CombatEventBus;
class CombatTacticalGrid;
class CombatUnitMarks;
class CombatTurnController;
class CombatTurnOrderBeads;

class CombatTurnFlow : public engine::Trackable {
 public:
  static constexpr const char* TEAM_FRIENDLY = CombatTurnEntry::TEAM_FRIENDLY;
  static constexpr const char* TEAM_ENEMY = CombatTurnEntry::TEAM_ENEMY;

  // What the flow reads and plays on. A missing node is skipped; the model
  // is there whenever a controller is.
  class Collaborators {
   public:
    virtual ~Collaborators() = default;
    virtual std::shared_ptr<CombatEncounterState> get_encounter_state() = 0;
    virtual CombatTurnController* get_turn_controller() = 0;
    virtual CombatTurnOrderBeads* get_turn_order_beads() = 0;
    virtual CombatTacticalGrid* get_tactical_grid() = 0;
    virtual CombatEventBus* get_combat_event_bus() = 0;
    // Null while the dice are off.
    virtual CombatDiceRollOverlay* get_dice_roll_overlay() = 0;
    virtual double get_minimum_turn_advance_delay() const = 0;
    // The node the lineups stand under, redrawn when a turn changes.
    virtual engine::Node2D& get_stage_node() = 0;
  };

  // The presentation queue is the sibling whose event flow and mark
  // signals must be in place before the flow plays an event or asks
  // whether a mark still animates.
  CombatTurnFlow(Collaborators& collaborators, CombatPresentationQueue& presentation)
      : collab_(collaborators), presentation_(presentation) {}

  // An action was spent, before its event plays: its dice go on the table.
  engine::Signal<const ActionResult&> action_spent;
  // A new turn started: any pending selection is over.
  engine::Signal<> turn_started;
  // Units changed tiles (a spent move, an enemy turn): their marks stand anew.
  engine::Signal<> units_moved;
  // The grid holds the model's placements now: highlights follow them.
  engine::Signal<> board_changed;

  // The entries used while no encounter model exists; the first one also
  // stands for the active turn while there are no turns.
  static engine::Array placeholder_turn_order();

  // --- wiring (the root's ready sequence) -------------------------------------
  // The controller's turn signals to the beads, the lineups and this flow.
  void connect_turn_signals();
  // The model's turn order into an empty controller, its first turn started.
  void start_turn_order();

  // --- actions ----------------------------------------------------------------
  // nullopt without a model (or, for the active variants, a controller).
  std::optional<ActionResult> perform(const std::string& actor_id, const std::string& action_id,
                                      const std::string& target_id,
                                      const engine::Dictionary& options);
  std::optional<ActionResult> perform_for_active(const std::string& action_id,
                                                 const engine::Dictionary& options);
  std::optional<ActionResult> perform_for_active_on(const std::string& action_id,
                                                    const std::string& target_id,
                                                    const engine::Dictionary& options);
  // After a spent player action: the turn passes when no action is left.
  void finish_active_action(const ActionResult& result);

  // --- turns ------------------------------------------------------------------
  int64_t advance_turn();
  int64_t advance_combat_turn(const engine::Dictionary& enemy_action_options);
  void request_gated_advance(const engine::Dictionary& enemy_action_options = {});
  // Completes a waiting advance once nothing animates and the delay ran out.
  void try_complete_gated_advance();
  void advance_delay(double delta);
  bool is_waiting_for_gate() const { return gated_advance_waiting_; }
  // {active, duration, remaining}
  engine::Dictionary delay_state() const;
  bool has_pending_animations();
  // No dice on the table, or they have shown their faces.
  bool are_dice_read();

  // One enemy turn: its last result (or refusal), and when it acted its
  // target and every result in order.
  struct EnemyTurn {
    ActionResult last;
    std::string target_id;
    std::vector<ActionResult> results;
    // The last result's record; a turn that acted adds `target_id` and
    // `ai_results` (every result in order).
    engine::Dictionary to_dictionary() const;
  };
  std::optional<EnemyTurn> resolve_enemy_turn(const engine::Dictionary& options);

  // The active turn entry, typed; `exists` false without a controller.
  struct ActiveTurn : CombatTurnEntry {
    bool exists = false;
    static ActiveTurn from_entry(const engine::Dictionary& entry);
  };
  ActiveTurn active_turn();
  // The controller's active index; -1 without a controller.
  int64_t active_index();
  // The controller's active entry, else the placeholder's first (while
  // there is no controller or it holds no turns).
  engine::Dictionary active_entry();
  std::vector<std::string> living_ids(const std::string& team);
  std::string first_living(const std::string& team);
  bool is_battle_over();
  // The side left standing ("friendly" or "enemy") once the battle is over
  // and its last blow has landed, floated and shown its dice; nullopt before.
  std::optional<std::string> settled_winner();

  // The grid's size to the model, the model's placements to the grid.
  void sync_grid_from_model();
  void sync_health_overlays();

 private:
  void on_turn_changed(int64_t active_index, const engine::Dictionary& active_turn);
  void resolve_enemy_turns(const engine::Dictionary& options);
  void play_outcome(const std::string& actor_id, const std::string& target_id,
                    const ActionResult& result);

  // The marks under the stage node, looked up anew.
  CombatUnitMarks marks() const;

  Collaborators& collab_;
  CombatPresentationQueue& presentation_;
  bool gated_advance_waiting_ = false;
  engine::Dictionary gated_advance_options_;
  double turn_advance_delay_remaining_ = 0.0;
  bool resolving_enemy_turns_ = false;
  // Turns passed in a row for combatants that are down; at most one lap.
  int64_t consecutive_defeated_passes_ = 0;
};

}  // namespace vellicor
