// Action execution and turn flow of the combat scene root: every action goes
// through perform_combat_action to the encounter model and comes back as a
// combat event; turns pass once the actor has no actions left, held until
// the marks' combat animations end and a short delay has run; enemies play
// a small fixed turn (strike when in range, else stride closer).
//
// Beyond the bare flow, three guards keep a battle from stalling or running
// on past its end: a combatant that is down has its turn passed through the
// gated advance (at most one lap of passes in a row), an enemy that cannot
// act ends its turn, and once one side has no living combatant no turn
// advances at all.
#include <algorithm>

#include "combat/combat_ability_resolver.h"
#include "combat/combat_encounter_state.h"
#include "combat/combat_event.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_turn_controller.h"
#include "engine/core/rng.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr const char* TEAM_FRIENDLY = "friendly";
constexpr const char* TEAM_ENEMY = "enemy";

// Builds a result carrying only the action id and an error code. `spent` is left at its default,
// and callers in this file test `spent`, not `error`, to decide whether an action took effect.
ActionResult refusal(const std::string& action_id, const char* error) {
  ActionResult r;
  r.action_id = action_id;
  r.error = error;
  return r;
}

// An empty optional means there was no encounter model or turn controller to ask, and it becomes
// an empty dictionary. A refused action still yields a filled record, so callers can tell the two
// cases apart.
Dictionary record_of(const std::optional<ActionResult>& result) {
  return result ? result->to_dictionary() : Dictionary();
}

}  // namespace

// --- performing ------------------------------------------------------------------

std::optional<ActionResult> CombatBackground::perform_action(const std::string& actor_id,
                                                             const std::string& action_id,
                                                             const std::string& target_id,
                                                             const Dictionary& options) {
  // Without a model this returns nullopt before anything is touched; with one, a result always
  // comes back. resolve_enemy_turn relies on that when it dereferences the optional unchecked.
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  if (!model) return std::nullopt;
  ActionResult result = model->perform(actor_id, action_id, target_id, options);
  // The grid takes the new placement from the model before the lineups are laid out again. A
  // refused move skips both, since no tile changed.
  if (result.spent && CombatActionHoverText::is_movement_action(action_id)) {
    sync_tactical_grid_from_model();
    layout_lineups_now();
  }
  if (result.spent && show_dice_roll_overlay) show_dice_roll_for_action_result(result);
  if (result.spent && result.action_id == CombatEncounterState::ACTION_STRIKE) {
    StruckTarget struck;
    // The profile is read after perform has run, so the hit points handed to the bus are those
    // left once the strike was resolved. A target without a profile leaves `struck` at its
    // defaults.
    if (const auto profile = model->get_combatant_profile(target_id))
      struck = StruckTarget{profile->current_hp, profile->max_hp};
    ensure_event_flow();
    if (CombatEventBus* bus = get_combat_event_bus())
      bus->play_strike_event(actor_id, target_id, result, struck);
  } else if (result.spent) {
    play_status_feedback_event(result);
  }
  // Runs for refused actions too, so the overlays match the model after every call that reached
  // it.
  sync_unit_health_overlays();
  return result;
}

Dictionary CombatBackground::perform_combat_action(const std::string& actor_id,
                                                   const std::string& action_id,
                                                   const std::string& target_id,
                                                   const Dictionary& options) {
  return record_of(perform_action(actor_id, action_id, target_id, options));
}

// An empty event means the result has nothing to show, and the event flow is then not even set up.
// Otherwise ensure_event_flow comes before the bus is fetched, the same order used for strikes.
void CombatBackground::play_status_feedback_event(const ActionResult& result) {
  const Dictionary event = build_status_feedback_event(result);
  if (event.empty()) return;
  ensure_event_flow();
  if (CombatEventBus* bus = get_combat_event_bus()) bus->play_event(event);
}

Dictionary CombatBackground::play_attack_event(const std::string& attacker_id,
                                               const std::string& target_id,
                                               const Dictionary& payload) {
  ensure_event_flow();
  CombatEventBus* bus = get_combat_event_bus();
  if (!bus) return {};
  return bus->play_attack_event(attacker_id, target_id, payload);
}

// Requests that the resolver does not classify as an attack return an empty dictionary and play
// nothing; the others take the same path as play_attack_event. The encounter model is not
// consulted here.
Dictionary CombatBackground::play_ability_event(const Dictionary& request) {
  const CombatAbilityResolver::AttackEvent event =
      CombatAbilityResolver::resolve_attack_event(request);
  if (!event.is_attack) return {};
  return play_attack_event(event.attacker_id, event.target_id, event.payload);
}

// Acts for whichever friendly combatant holds the turn and picks the target itself. Movement goes
// through with an empty target; any other action is aimed at the first living enemy in turn order.
// This does not end the turn: passing it on is the job of finish_active_action.
Dictionary CombatBackground::perform_active_combat_action(const std::string& action_id,
                                                          const Dictionary& options) {
  CombatTurnController* controller = get_turn_controller();
  if (!controller) return {};
  const Dictionary active = controller->get_active_turn();
  if (active.get_string("team") != TEAM_FRIENDLY)
    return refusal(action_id, "active_turn_not_friendly").to_dictionary();
  const std::string actor = active.get_string("id");
  if (CombatActionHoverText::is_movement_action(action_id)) {
    if (actor.empty()) return refusal(action_id, "missing_active_actor").to_dictionary();
    return perform_combat_action(actor, action_id, "", options);
  }
  const std::string target = get_first_living_combatant_id(TEAM_ENEMY);
  if (actor.empty() || target.empty())
    return refusal(action_id, "missing_active_actor_or_target").to_dictionary();
  return perform_combat_action(actor, action_id, target, options);
}

std::optional<ActionResult> CombatBackground::perform_active_action_on_target(
    const std::string& action_id, const std::string& target_id, const Dictionary& options) {
  CombatTurnController* controller = get_turn_controller();
  if (!controller) return std::nullopt;
  const Dictionary active = controller->get_active_turn();
  if (active.get_string("team") != TEAM_FRIENDLY)
    return refusal(action_id, "active_turn_not_friendly");
  const std::string actor = active.get_string("id");
  // An empty target is allowed only for movement: a stride with target "" goes on to the model,
  // while a strike with target "" is refused here.
  if (actor.empty() || (target_id.empty() && !CombatActionHoverText::is_movement_action(action_id)))
    return refusal(action_id, "missing_active_actor_or_target");
  return perform_action(actor, action_id, target_id, options);
}

Dictionary CombatBackground::perform_active_combat_action_on_target(const std::string& action_id,
                                                                    const std::string& target_id,
                                                                    const Dictionary& options) {
  return record_of(perform_active_action_on_target(action_id, target_id, options));
}

// Called with the result of an action to decide whether the turn should pass. A refused action
// leaves the turn where it is, so the player can try another. A spent one asks for the gated
// advance when the actor has no actions left, or at once when it ended the battle: with 2 of 3
// actions remaining nothing happens unless one side is now down.
void CombatBackground::finish_active_action(const ActionResult& result) {
  if (!result.spent) return;
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  const std::string actor = result.actor_id.value_or("");
  if (!model || actor.empty()) return;
  if (model->get_remaining_actions(actor) <= 0 || is_battle_over())
    request_animation_gated_turn_advance();
}

void CombatBackground::_finish_active_action_if_needed(const Dictionary& result) {
  finish_active_action(ActionResult::from_dictionary(result));
}

// --- living combatants --------------------------------------------------------------

std::vector<std::string> CombatBackground::get_living_combatant_ids(const std::string& team) {
  // Ids come out in the model's turn order, which makes the front entry the default target for
  // both sides. With hero A at 0 hit points, hero B at 5 and hero C at 8 in that order, the
  // friendly list is B, C. A snapshot lacking current_hp counts as down through the default of 0.
  std::vector<std::string> out;
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  if (!model) return out;
  for (const Variant& entry : model->get_turn_order()) {
    const std::string id = entry.as_dict().get_string("id");
    const Dictionary snapshot = model->get_combatant_snapshot(id);
    if (snapshot.get_string("team") == team && snapshot.get_int("current_hp", 0) > 0)
      out.push_back(id);
  }
  return out;
}

std::string CombatBackground::get_first_living_combatant_id(const std::string& team) {
  const std::vector<std::string> ids = get_living_combatant_ids(team);
  return ids.empty() ? std::string() : ids.front();
}

// Without a model the battle counts as not over. With one, a side that has no living entry in the
// turn order ends it, so an empty turn order also reads as over.
bool CombatBackground::is_battle_over() {
  if (!get_encounter_state()) return false;
  return get_living_combatant_ids(TEAM_FRIENDLY).empty() ||
         get_living_combatant_ids(TEAM_ENEMY).empty();
}

// --- the gate -------------------------------------------------------------------------

bool CombatBackground::has_pending_combat_animations() {
  // Signals are connected before the marks are asked, so a query also hooks up marks added since
  // the last one.
  connect_all_mark_signals();
  return any_mark_animating();
}

Dictionary CombatBackground::get_turn_advance_delay_state() const {
  // "active" reports only the timer. It can turn false while the gate is still waiting, because a
  // mark may go on animating after the delay has run out.
  return Dictionary{{"active", turn_advance_delay_remaining_ > 0.0},
                    {"duration", std::max(0.0, minimum_turn_advance_delay)},
                    {"remaining", turn_advance_delay_remaining_}};
}

// Opens the gate, or renews one already waiting: the newest options replace the stored ones and
// the delay is raised to at least the minimum, never shortened. With a minimum of 0.35, a
// remaining 0.1 becomes 0.35 while a remaining 0.5 stays. With a minimum of 0 and no animation
// running, the turn advances before this call returns.
void CombatBackground::request_animation_gated_turn_advance(const Dictionary& options) {
  gated_advance_options_ = options;
  gated_advance_waiting_ = true;
  const double minimum =
      std::isfinite(minimum_turn_advance_delay) ? std::max(0.0, minimum_turn_advance_delay) : 0.35;
  turn_advance_delay_remaining_ = std::max(turn_advance_delay_remaining_, minimum);
  try_complete_animation_gated_turn_advance();
}

void CombatBackground::try_complete_animation_gated_turn_advance() {
  // All three conditions must clear together. Whichever clears last, a later call has to come back
  // here to release the turn, which is why advance_turn_delay calls this even when its timer is
  // already at zero.
  if (!gated_advance_waiting_ || has_pending_combat_animations() ||
      turn_advance_delay_remaining_ > 0.0)
    return;
  // The options are copied and the gate state cleared before advance_turn, because the turn change
  // can itself request a new gated advance, as it does for a combatant that is down. Clearing
  // afterwards would wipe out that new request.
  const Dictionary options = gated_advance_options_;
  gated_advance_waiting_ = false;
  gated_advance_options_ = {};
  turn_advance_delay_remaining_ = 0.0;
  advance_turn();
  resolve_active_enemy_turns(options);
  queue_redraw();
}

void CombatBackground::advance_turn_delay(double delta) {
  // A negative or non-finite step counts as zero, so the timer can neither grow nor become NaN.
  // The remainder is clamped: 0.35 less a step of 0.4 gives 0, not -0.05.
  if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
  if (turn_advance_delay_remaining_ > 0.0)
    turn_advance_delay_remaining_ = std::max(0.0, turn_advance_delay_remaining_ - delta);
  try_complete_animation_gated_turn_advance();
}

int64_t CombatBackground::advance_combat_turn(const Dictionary& enemy_action_options) {
  // A waiting gate is only given a chance to finish, not bypassed, so repeated calls cannot skip a
  // turn. The options kept with the waiting request are the ones used; those passed in now are
  // not.
  if (gated_advance_waiting_) {
    try_complete_animation_gated_turn_advance();
    return get_active_turn_index();
  }
  // With marks still animating the request is queued, and the index returned is that of the turn
  // still in progress.
  if (has_pending_combat_animations()) {
    request_animation_gated_turn_advance(enemy_action_options);
    return get_active_turn_index();
  }
  advance_turn();
  resolve_active_enemy_turns(enemy_action_options);
  queue_redraw();
  return get_active_turn_index();
}

// --- enemy turns ----------------------------------------------------------------------

void CombatBackground::resolve_active_enemy_turns(const Dictionary& options) {
  CombatTurnController* controller = get_turn_controller();
  // The flag stops nesting: resolving a turn can complete the gate at once, which advances the
  // turn and calls this method again. The inner call returns here and the outer loop carries on
  // with the new active turn.
  if (!controller || resolving_enemy_turns_) return;
  resolving_enemy_turns_ = true;
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  // Bounded by the number of turns, so one call resolves at most one lap even if every advance
  // completes immediately. With 8 combatants, at most 8 enemy turns are tried.
  for (int64_t left = controller->get_turn_count(); left > 0; --left) {
    const Dictionary active = controller->get_active_turn();
    if (active.get_string("team") != TEAM_ENEMY) break;
    // A defeated enemy's turn is passed by the turn-changed handler.
    if (model && !model->is_combatant_living(active.get_string("id"))) break;
    const std::optional<EnemyTurn> turn = resolve_enemy_turn(options);
    if (!turn || !turn->last.spent) break;
    // A normal enemy turn ends by requesting the gated advance, so the loop usually stops here and
    // resumes from try_complete_animation_gated_turn_advance. It goes on directly only when the
    // gate has already completed.
    if (gated_advance_waiting_ || has_pending_combat_animations()) break;
  }
  resolving_enemy_turns_ = false;
}

std::optional<CombatBackground::EnemyTurn> CombatBackground::resolve_enemy_turn(
    const Dictionary& options) {
  CombatTurnController* controller = get_turn_controller();
  if (!controller) return std::nullopt;
  const Dictionary active = controller->get_active_turn();
  if (active.get_string("team") != TEAM_ENEMY)
    return EnemyTurn{refusal(CombatEncounterState::ACTION_STRIKE, "active_turn_not_enemy"), {}, {}};
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  const std::string actor = active.get_string("id");
  const std::string target = get_first_living_combatant_id(TEAM_FRIENDLY);
  // An enemy with an id passes its turn only while the battle is still running; if no friendly
  // combatant lives, no advance is requested.
  if (!model || actor.empty() || target.empty()) {
    // Nothing to act on: the turn ends instead of holding the battle.
    if (!actor.empty() && !is_battle_over()) request_animation_gated_turn_advance(options);
    return EnemyTurn{
        refusal(CombatEncounterState::ACTION_STRIKE, "missing_active_enemy_or_target"), {}, {}};
  }

  EnemyTurn turn;
  turn.target_id = target;
  // Strides until the target is in strike range, then strikes once and leaves the loop, even with
  // actions left over. An enemy two strides away with 3 actions yields stride, stride, strike.
  while (model->get_remaining_actions(actor) > 0) {
    std::optional<ActionResult> result;
    if (model->is_strike_target_in_range(actor, target)) {
      Dictionary strike_options = options;
      // A roll is drawn only when no options were given at all. A caller that passes any options
      // is taken at its word, and no attack_roll is added to them.
      if (strike_options.empty())
        strike_options["attack_roll"] = engine::global_rng().randi_range(1, 20);
      result = perform_action(actor, CombatEncounterState::ACTION_STRIKE, target, strike_options);
      turn.results.push_back(*result);
      break;
    }
    const engine::Vector2i destination = model->get_best_movement_destination_toward_target(
        actor, target, CombatEncounterState::ACTION_STRIDE);
    // A negative x is the model's way of saying that no tile brings the actor closer. Strides
    // already made stay in `results`, so the turn then ends as one that acted.
    if (destination.x < 0) break;
    result = perform_action(actor, CombatEncounterState::ACTION_STRIDE, "",
                            Dictionary{{"destination_tile", destination}});
    turn.results.push_back(*result);
    if (!result->spent) break;
  }

  if (turn.results.empty()) {
    // No strike in range and no closer tile: the enemy ends its turn.
    request_animation_gated_turn_advance(options);
    turn.last = refusal("enemy_ai", "no_viable_action");
    turn.last.actor_id = actor;
    turn.last.target_id = target;
    // An empty target_id marks a turn without any attempted action; resolve_active_enemy_turn uses
    // it to leave out ai_results.
    turn.target_id.clear();
    return turn;
  }
  // The last attempt stands for the whole turn: after two strides and a strike, `last` is the
  // strike, and its `spent` decides whether resolve_active_enemy_turns may go on.
  turn.last = turn.results.back();
  if (turn.last.spent) {
    request_animation_gated_turn_advance(options);
    sync_unit_health_overlays();
    sync_tactical_grid_from_model();
    sync_movement_highlights();
    layout_lineups_now();
    queue_redraw();
  } else {
    // A refused last stride ends the turn too, for the same reason.
    request_animation_gated_turn_advance(options);
  }
  return turn;
}

Dictionary CombatBackground::resolve_active_enemy_turn(const Dictionary& options) {
  const std::optional<EnemyTurn> turn = resolve_enemy_turn(options);
  if (!turn) return {};
  // The last result forms the top level of the record. For a turn that acted, target_id is then
  // set to the combatant the enemy was heading for, so a turn ending on a stride, which is
  // performed with an empty target, still names it.
  Dictionary out = turn->last.to_dictionary();
  // A turn that acted names its target and every action it tried.
  if (!turn->target_id.empty()) {
    Array results;
    for (const ActionResult& r : turn->results) results.push_back(r.to_dictionary());
    out["target_id"] = turn->target_id;
    out["ai_results"] = results;
  }
  return out;
}

}  // namespace vellicor
