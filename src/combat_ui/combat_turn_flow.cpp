/*
 * Runs a battle turn by turn between the turn controller, which knows whose turn it is, and the
 * encounter state, which applies actions. The perform methods hand an action to the encounter
 * state, then bring grid, signals, feedback and health displays up to date. A finished turn goes
 * through a gate, request_gated_advance and try_complete_gated_advance, which holds it until
 * animations have ended, a minimum delay has run out and the dice have been read. advance_delay
 * must be called with elapsed time, since it counts that delay down and retries the gate. Once the
 * gate opens, advance_turn moves the controller on, on_turn_changed starts the new turn, and
 * resolve_enemy_turns plays it if an enemy holds it.
 */
#include "combat_ui/combat_turn_flow.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_ability_resolver.h"
#include "combat/combat_encounter_state.h"
#include "combat/combat_event.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_presentation_queue.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/rng.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Fills in only the action and the error; the other fields keep their defaults, so a caller that
// wants the actor or target reported sets them itself, as resolve_enemy_turn does for
// "no_viable_action".
ActionResult refusal(const std::string& action_id, const char* error) {
  ActionResult r;
  r.action_id = action_id;
  r.error = error;
  return r;
}

}  // namespace

// Stands in for the model's order: start_turn_order uses it when there is no encounter state, and
// active_entry takes its first record when the controller has no turns. Friendly x ratios stay
// below 0.5 and enemy ones above it.
Array CombatTurnFlow::placeholder_turn_order() {
  struct Entry {
    const char* id;
    const char* name;
    const char* team;
    double x_ratio;
    double baseline;
  };
  static constexpr Entry ENTRIES[] = {
      {"hero_1", "Noodle", "friendly", 0.12, 50.0}, {"blob_a", "Blob A", "enemy", 0.86, 49.0},
      {"hero_2", "Scout", "friendly", 0.22, 50.0},  {"hero_3", "Brass", "friendly", 0.33, 50.0},
      {"blob_b", "Blob B", "enemy", 0.76, 57.0},    {"blob_c", "Blob C", "enemy", 0.66, 46.0},
      {"hero_4", "Patch", "friendly", 0.44, 50.0},  {"blob_d", "Blob D", "enemy", 0.57, 54.0},
  };
  Array out;
  for (const Entry& e : ENTRIES)
    out.push_back(CombatTurnEntry{e.id, e.name, e.team, e.x_ratio, e.baseline}.to_dictionary());
  return out;
}

CombatUnitMarks CombatTurnFlow::marks() const {
  return CombatUnitMarks(collab_.get_stage_node());
}

// --- wiring ----------------------------------------------------------------------

void CombatTurnFlow::connect_turn_signals() {
  // Can be called again at any time: each connection is checked before it is made, so no listener
  // hears a change twice, and a view that was absent on an earlier call is picked up on a later
  // one.
  CombatTurnController* controller = collab_.get_turn_controller();
  if (!controller) return;
  if (CombatTurnOrderBeads* beads = collab_.get_turn_order_beads()) {
    if (!controller->turn_order_changed.is_connected(beads,
                                                     &CombatTurnOrderBeads::apply_turn_order))
      controller->turn_order_changed.connect(beads, &CombatTurnOrderBeads::apply_turn_order);
    if (!controller->turn_changed.is_connected(beads, &CombatTurnOrderBeads::apply_active_turn))
      controller->turn_changed.connect(beads, &CombatTurnOrderBeads::apply_active_turn);
  }
  const CombatUnitMarks marks = this->marks();
  if (CombatPartyLineup* party = marks.party())
    if (!controller->turn_changed.is_connected(party, &CombatPartyLineup::apply_active_turn))
      controller->turn_changed.connect(party, &CombatPartyLineup::apply_active_turn);
  if (CombatEnemyLineup* enemies = marks.enemies())
    if (!controller->turn_changed.is_connected(enemies, &CombatEnemyLineup::apply_active_turn))
      controller->turn_changed.connect(enemies, &CombatEnemyLineup::apply_active_turn);
  if (!controller->turn_changed.is_connected(this, &CombatTurnFlow::on_turn_changed))
    controller->turn_changed.connect(this, &CombatTurnFlow::on_turn_changed);
}

void CombatTurnFlow::start_turn_order() {
  CombatTurnController* controller = collab_.get_turn_controller();
  // An order that is already set is left alone, so a second call does not throw a running battle
  // back to index 0.
  if (!controller || controller->get_turn_count() > 0) return;
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  // Setting the order emits both controller signals, so the views hear of the first turn only if
  // connect_turn_signals ran before this.
  controller->set_turn_order(model ? model->get_turn_order() : placeholder_turn_order(), 0);
  const ActiveTurn active = active_turn();
  if (model && !active.id.empty()) model->start_turn(active.id);
}

// --- performing ------------------------------------------------------------------

CombatTurnFlow::ActiveTurn CombatTurnFlow::ActiveTurn::from_entry(const Dictionary& entry) {
  ActiveTurn turn;
  // Assigns only the CombatTurnEntry part of the object; the exists flag belongs to ActiveTurn and
  // is set separately.
  static_cast<CombatTurnEntry&>(turn) = CombatTurnEntry::from_dictionary(entry);
  // Set even for an empty record, so exists tells callers that there is a controller, not that
  // someone holds the turn. That is why they test the id as well.
  turn.exists = true;
  return turn;
}

CombatTurnFlow::ActiveTurn CombatTurnFlow::active_turn() {
  CombatTurnController* controller = collab_.get_turn_controller();
  if (!controller) return {};
  return ActiveTurn::from_entry(controller->get_active_turn());
}

// Returns nothing only when there is no encounter state. A refused action still comes back as a
// result, with spent false and its error, and then no signal is emitted and no feedback plays.
std::optional<ActionResult> CombatTurnFlow::perform(const std::string& actor_id,
                                                    const std::string& action_id,
                                                    const std::string& target_id,
                                                    const Dictionary& options) {
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  if (!model) return std::nullopt;
  const ActionResult result = model->perform(actor_id, action_id, target_id, options);
  if (result.spent && CombatActionHoverText::is_movement_action(action_id)) {
    // The grid takes the new tiles before units_moved goes out, so listeners that read positions
    // from it get the ones after the move.
    sync_grid_from_model();
    units_moved.emit();
  }
  if (result.spent) {
    action_spent.emit(result);
    play_outcome(actor_id, target_id, result);
  }
  sync_health_overlays();
  return result;
}

void CombatTurnFlow::play_outcome(const std::string& actor_id, const std::string& target_id,
                                  const ActionResult& result) {
  StruckTarget struck;
  bool target_down = false;
  // Read after the model has applied the action, so the hit points are those left after the blow,
  // and a target brought down by this very action already counts as defeated. A move passes an
  // empty target id; without a profile struck keeps its defaults.
  if (const auto profile = collab_.get_encounter_state()->get_combatant_profile(target_id)) {
    struck = StruckTarget{profile->current_hp, profile->max_hp};
    target_down = struck.is_defeated();
  }
  if (result.action_id == CombatEncounterState::ACTION_STRIKE) {
    presentation_.ensure_event_flow();
    if (CombatEventBus* bus = collab_.get_combat_event_bus())
      bus->play_strike_event(actor_id, target_id, result, struck);
    return;
  }
  // Demoralize and Trip float their outcome; a move plays nothing.
  const Dictionary event = build_status_feedback_event(result, target_down);
  if (event.empty()) return;
  presentation_.ensure_event_flow();
  if (CombatEventBus* bus = collab_.get_combat_event_bus()) bus->play_event(event);
}

// Picks the target itself: the first living enemy in turn order, not the nearest. No controller
// gives an empty return, while a turn that may not act gives a refusal naming the reason.
std::optional<ActionResult> CombatTurnFlow::perform_for_active(const std::string& action_id,
                                                               const Dictionary& options) {
  const ActiveTurn turn = active_turn();
  if (!turn.exists) return std::nullopt;
  if (turn.team != TEAM_FRIENDLY) return refusal(action_id, "active_turn_not_friendly");
  const std::string& actor = turn.id;
  if (CombatActionHoverText::is_movement_action(action_id)) {
    if (actor.empty()) return refusal(action_id, "missing_active_actor");
    return perform(actor, action_id, "", options);
  }
  const std::string target = first_living(TEAM_ENEMY);
  if (actor.empty() || target.empty()) return refusal(action_id, "missing_active_actor_or_target");
  return perform(actor, action_id, target, options);
}

std::optional<ActionResult> CombatTurnFlow::perform_for_active_on(const std::string& action_id,
                                                                  const std::string& target_id,
                                                                  const Dictionary& options) {
  const ActiveTurn turn = active_turn();
  if (!turn.exists) return std::nullopt;
  if (turn.team != TEAM_FRIENDLY) return refusal(action_id, "active_turn_not_friendly");
  const std::string& actor = turn.id;
  // A movement action may come without a target, as its destination travels in the options; any
  // other action needs one.
  if (actor.empty() || (target_id.empty() && !CombatActionHoverText::is_movement_action(action_id)))
    return refusal(action_id, "missing_active_actor_or_target");
  return perform(actor, action_id, target_id, options);
}

// Performing an action does not end a friendly turn by itself; the result has to be handed in
// here. With one action left the turn stays open, with none left, or with one side down, the
// advance is requested. Refused actions change nothing.
void CombatTurnFlow::finish_active_action(const ActionResult& result) {
  if (!result.spent) return;
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  const std::string actor = result.actor_id.value_or("");
  if (!model || actor.empty()) return;
  if (model->get_remaining_actions(actor) <= 0 || is_battle_over()) request_gated_advance();
}

// --- turns -------------------------------------------------------------------------

int64_t CombatTurnFlow::active_index() {
  CombatTurnController* controller = collab_.get_turn_controller();
  return controller ? controller->get_active_index() : -1;
}

// Unlike active_turn, this yields a usable record even without a controller or an order: the first
// placeholder, "hero_1".
Dictionary CombatTurnFlow::active_entry() {
  if (CombatTurnController* controller = collab_.get_turn_controller();
      controller && controller->get_turn_count() > 0)
    return controller->get_active_turn();
  return placeholder_turn_order()[0].as_dict();
}

int64_t CombatTurnFlow::advance_turn() {
  CombatTurnController* controller = collab_.get_turn_controller();
  if (!controller) return -1;
  // A battle with one side down is over: it rests where it is.
  if (is_battle_over()) return controller->get_active_index();
  // The ending turn runs its conditions down (frightened, stunned) before
  // the next one starts.
  const std::string ending = active_turn().id;
  // Must come before the controller moves, because its turn_changed signal leads to
  // on_turn_changed, which starts the next combatant's turn in the model.
  if (!ending.empty()) collab_.get_encounter_state()->end_turn(ending);
  const int64_t index = controller->advance_turn();
  collab_.get_stage_node().queue_redraw();
  return index;
}

// Runs on each turn_changed from the controller. The model starts the turn first, so listeners to
// turn_started and the health displays see the state after that.
void CombatTurnFlow::on_turn_changed(int64_t, const Dictionary& entry) {
  const std::string id = ActiveTurn::from_entry(entry).id;
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  if (!id.empty()) model->start_turn(id);
  turn_started.emit();
  sync_health_overlays();
  collab_.get_stage_node().queue_redraw();
  // A combatant that is down passes its turn through the gate, but never
  // more than one lap in a row, and not once the battle is over.
  if (id.empty() || model->is_combatant_living(id) || is_battle_over()) {
    // A living combatant, an empty entry or a finished battle breaks the run of passes, so the
    // count covers only defeated combatants that follow one another.
    consecutive_defeated_passes_ = 0;
    return;
  }
  CombatTurnController* controller = collab_.get_turn_controller();
  // With eight entries at most eight passes are requested in a row; the ninth defeated turn stays
  // where it is, which keeps a battle from circling forever.
  if (!controller || consecutive_defeated_passes_ >= controller->get_turn_count()) return;
  ++consecutive_defeated_passes_;
  request_gated_advance();
}

// Keeps the order of the model's turn entries, which first_living relies on. Team and condition
// are taken from the model's current status, and an entry without a status is left out.
std::vector<std::string> CombatTurnFlow::living_ids(const std::string& team) {
  std::vector<std::string> out;
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  if (!model) return out;
  for (const CombatTurnEntry& entry : model->turn_entries()) {
    const std::optional<CombatEncounterState::Status> status = model->combatant_status(entry.id);
    if (status && status->team == team && status->is_up()) out.push_back(entry.id);
  }
  return out;
}

std::string CombatTurnFlow::first_living(const std::string& team) {
  const std::vector<std::string> ids = living_ids(team);
  return ids.empty() ? std::string() : ids.front();
}

bool CombatTurnFlow::is_battle_over() {
  if (!collab_.get_encounter_state()) return false;
  // A side with no combatants at all counts as down, just like one whose members have all fallen.
  // Without a model the battle is not over.
  return living_ids(TEAM_FRIENDLY).empty() || living_ids(TEAM_ENEMY).empty();
}

std::optional<std::string> CombatTurnFlow::settled_winner() {
  // The winner is held back until the last animation has ended and the dice have been read, so a
  // result is not announced ahead of the blow that caused it.
  if (!is_battle_over() || has_pending_animations() || !are_dice_read()) return std::nullopt;
  // The friendly side is tested first, so if both sides are down the enemy is the winner.
  return living_ids(TEAM_FRIENDLY).empty() ? TEAM_ENEMY : TEAM_FRIENDLY;
}

// --- the gate ------------------------------------------------------------------------

bool CombatTurnFlow::has_pending_animations() {
  presentation_.connect_all_mark_signals();
  return marks().any_animating();
}

bool CombatTurnFlow::are_dice_read() {
  const CombatDiceRollOverlay* dice = collab_.get_dice_roll_overlay();
  // Without a dice overlay there is nothing to read, so the gate is not held up.
  return !dice || dice->has_shown_reveal();
}

Dictionary CombatTurnFlow::delay_state() const {
  return Dictionary{{"active", turn_advance_delay_remaining_ > 0.0},
                    {"duration", std::max(0.0, collab_.get_minimum_turn_advance_delay())},
                    {"remaining", turn_advance_delay_remaining_}};
}

// Asking again while a request waits does not queue a second advance: the newest options replace
// the old ones and the turn still passes once.
void CombatTurnFlow::request_gated_advance(const Dictionary& options) {
  gated_advance_options_ = options;
  gated_advance_waiting_ = true;
  const double minimum =
      std::max(0.0, engine::finite_or(collab_.get_minimum_turn_advance_delay(), 0.35));
  // A repeated request can lengthen the wait but not shorten it: with 0.1 left and a minimum of
  // 0.35 it becomes 0.35, with 0.5 left it stays 0.5. A setting that is not finite falls back to
  // 0.35, a negative one to 0.
  turn_advance_delay_remaining_ = std::max(turn_advance_delay_remaining_, minimum);
  try_complete_gated_advance();
}

void CombatTurnFlow::try_complete_gated_advance() {
  if (!gated_advance_waiting_ || has_pending_animations() || turn_advance_delay_remaining_ > 0.0)
    return;
  // The next combatant's first action would replace the dice still on the
  // table; the turn passes once they have been read.
  if (!are_dice_read()) return;
  // The request is copied and cleared before the turn moves, because advance_turn can raise a new
  // one, for instance when the next combatant is defeated. Clearing afterwards would wipe that
  // request and the battle would stop there.
  const Dictionary options = gated_advance_options_;
  gated_advance_waiting_ = false;
  gated_advance_options_ = {};
  turn_advance_delay_remaining_ = 0.0;
  advance_turn();
  resolve_enemy_turns(options);
  collab_.get_stage_node().queue_redraw();
}

void CombatTurnFlow::advance_delay(double delta) {
  // A bad time step counts as no time passed. Otherwise a negative one would lengthen the delay
  // and a NaN would spoil the remaining value.
  if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
  if (turn_advance_delay_remaining_ > 0.0)
    turn_advance_delay_remaining_ = std::max(0.0, turn_advance_delay_remaining_ - delta);
  // Tried on each call, even with no delay left, since animations or the dice may have been what
  // held the gate.
  try_complete_gated_advance();
}

// While an advance is already waiting, this only retries it and ignores the options given, so
// repeated calls do not skip a combatant. Running animations turn the call into a gated request;
// otherwise the turn passes here without the minimum delay.
int64_t CombatTurnFlow::advance_combat_turn(const Dictionary& enemy_action_options) {
  if (gated_advance_waiting_) {
    try_complete_gated_advance();
    return active_index();
  }
  if (has_pending_animations()) {
    request_gated_advance(enemy_action_options);
    return active_index();
  }
  advance_turn();
  resolve_enemy_turns(enemy_action_options);
  collab_.get_stage_node().queue_redraw();
  return active_index();
}

// --- enemy turns ----------------------------------------------------------------------

void CombatTurnFlow::resolve_enemy_turns(const Dictionary& options) {
  CombatTurnController* controller = collab_.get_turn_controller();
  // resolve_enemy_turn requests an advance, and if the gate opens at once that leads back into
  // this method. The flag makes the inner call return, and the outer loop goes on with the next
  // combatant instead of nesting deeper.
  if (!controller || resolving_enemy_turns_) return;
  resolving_enemy_turns_ = true;
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  // One call covers at most one lap of the order, so eight entries allow eight enemy turns.
  for (int64_t left = controller->get_turn_count(); left > 0; --left) {
    const ActiveTurn active = active_turn();
    if (active.team != TEAM_ENEMY) break;
    // A defeated enemy's turn is passed by the turn-changed handler.
    if (model && !model->is_combatant_living(active.id)) break;
    const std::optional<EnemyTurn> turn = resolve_enemy_turn(options);
    if (!turn || !turn->last.spent) break;
    // A waiting advance means the gate will call this method again when it opens, so the loop must
    // not let the same enemy act twice.
    if (gated_advance_waiting_ || has_pending_animations()) break;
  }
  resolving_enemy_turns_ = false;
}

Dictionary CombatTurnFlow::EnemyTurn::to_dictionary() const {
  Dictionary out = last.to_dictionary();
  // An empty target id marks a turn in which nothing was carried out; such a turn reports its
  // refusal alone, without the list of results.
  if (target_id.empty()) return out;
  Array all;
  for (const ActionResult& r : results) all.push_back(r.to_dictionary());
  out["target_id"] = target_id;
  out["ai_results"] = all;
  return out;
}

// Plays one whole enemy turn: it strides toward the first living friendly combatant until a strike
// is in range, strikes once and requests the advance. With three actions and a target two strides
// away, results holds stride, stride, strike, and last is the strike.
std::optional<CombatTurnFlow::EnemyTurn> CombatTurnFlow::resolve_enemy_turn(
    const Dictionary& options) {
  CombatTurnController* controller = collab_.get_turn_controller();
  if (!controller) return std::nullopt;
  const ActiveTurn active = active_turn();
  if (active.team != TEAM_ENEMY)
    return EnemyTurn{refusal(CombatEncounterState::ACTION_STRIKE, "active_turn_not_enemy"), {}, {}};
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  const std::string actor = active.id;
  const std::string target = first_living(TEAM_FRIENDLY);
  if (!model || actor.empty() || target.empty()) {
    // Nothing to act on: the turn ends instead of holding the battle.
    if (!actor.empty() && !is_battle_over()) request_gated_advance(options);
    return EnemyTurn{
        refusal(CombatEncounterState::ACTION_STRIKE, "missing_active_enemy_or_target"), {}, {}};
  }

  EnemyTurn turn;
  turn.target_id = target;
  while (model->get_remaining_actions(actor) > 0) {
    if (model->is_strike_target_in_range(actor, target)) {
      Dictionary strike_options = options;
      // A die from 1 to 20 is rolled only when the options are empty. Any given options go through
      // as they are, so a caller can fix the roll.
      if (strike_options.empty())
        strike_options["attack_roll"] = engine::global_rng().randi_range(1, 20);
      // Dereferenced directly because perform comes back empty only without a model, which was
      // ruled out above.
      turn.results.push_back(
          *perform(actor, CombatEncounterState::ACTION_STRIKE, target, strike_options));
      // One strike ends the turn's actions, even if the enemy has some left.
      break;
    }
    const engine::Vector2i destination = model->get_best_movement_destination_toward_target(
        actor, target, CombatEncounterState::ACTION_STRIDE);
    // A negative x means that the model found no tile to move to.
    if (destination.x < 0) break;
    turn.results.push_back(*perform(actor, CombatEncounterState::ACTION_STRIDE, "",
                                    Dictionary{{"destination_tile", destination}}));
    // A refused stride uses up no action, so going on would ask for the same move again without
    // end.
    if (!turn.results.back().spent) break;
  }

  if (turn.results.empty()) {
    // No strike in range and no closer tile: the enemy ends its turn.
    request_gated_advance(options);
    turn.last = refusal("enemy_ai", "no_viable_action");
    turn.last.actor_id = actor;
    turn.last.target_id = target;
    // Cleared so that to_dictionary gives the short form; the intended target can still be read
    // from last.
    turn.target_id.clear();
    return turn;
  }
  turn.last = turn.results.back();
  // A refused last stride ends the turn too, for the same reason.
  request_gated_advance(options);
  if (turn.last.spent) {
    sync_health_overlays();
    sync_grid_from_model();
    units_moved.emit();
    collab_.get_stage_node().queue_redraw();
  }
  return turn;
}

// --- keeping the views in step ------------------------------------------------------------

void CombatTurnFlow::sync_grid_from_model() {
  CombatTacticalGrid* grid = collab_.get_tactical_grid();
  if (!grid) return;
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  // The model is given the board's size before its placements are read, so that it knows the grid
  // they belong to.
  model->configure_tactical_grid(grid->get_board_columns(), grid->get_board_rows());
  const Dictionary placements = model->get_tactical_placements();
  if (!placements.empty()) {
    grid->set_combatant_placement_tiles(placements);
  } else {
    // Without placements the grid is given only the ids of each side, in turn order, and sets the
    // combatants out from those.
    std::vector<std::string> friendly, enemy;
    for (const CombatTurnEntry& entry : model->turn_entries())
      (entry.is_enemy() ? enemy : friendly).push_back(entry.id);
    grid->set_combatant_placements(friendly, enemy);
  }
  board_changed.emit();
}

void CombatTurnFlow::sync_health_overlays() {
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  marks().apply_encounter(model.get());
}

}  // namespace vellicor
