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

Dictionary refusal(const std::string& action_id, const char* error) {
  return Dictionary{{"action_id", action_id}, {"spent", false}, {"error", error}};
}

// The floating text of a spent demoralize or trip; "" for other actions.
std::string status_feedback_text(const Dictionary& result) {
  const std::string action = result.get_string("action_id");
  const Dictionary effects = result.get_dict("effects");
  if (action == CombatEncounterState::ACTION_DEMORALIZE) {
    if (const Variant* frightened = effects.find("frightened"))
      return engine::format("Frightened %d", frightened->as_int());
    return "Steady";
  }
  if (action == CombatEncounterState::ACTION_TRIP) {
    if (effects.get_bool("target_prone")) return "Prone";
    if (effects.get_bool("actor_prone")) return "Stumble";
    return "No Trip";
  }
  return "";
}

}  // namespace

// --- performing ------------------------------------------------------------------

Dictionary CombatBackground::perform_combat_action(const std::string& actor_id,
                                                   const std::string& action_id,
                                                   const std::string& target_id,
                                                   const Dictionary& options) {
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  if (!model) return {};
  const Dictionary result = model->perform_action(actor_id, action_id, target_id, options);
  const bool spent = result.get_bool("spent");
  if (spent && CombatActionHoverText::is_movement_action(action_id)) {
    sync_tactical_grid_from_model();
    layout_lineups_now();
  }
  if (spent && show_dice_roll_overlay) show_dice_roll_for_action_result(result);
  if (spent && result.get_string("action_id") == CombatEncounterState::ACTION_STRIKE) {
    Dictionary payload = result;
    const Dictionary target = model->get_combatant_snapshot(target_id);
    const int64_t current_hp = target.get_int("current_hp", 0);
    payload["event_type"] = CombatEvent::EVENT_ATTACK;
    payload["attacker_id"] = actor_id;
    payload["target_id"] = target_id;
    payload["target_current_hp"] = current_hp;
    payload["target_max_hp"] = target.get_int("max_hp", 1);
    payload[AttackPayload::TARGET_DEFEATED] = current_hp <= 0;
    const int64_t total = result.get_int(AttackPayload::TOTAL_DAMAGE, 0);
    if (!payload.has(AttackPayload::DAMAGE)) payload[AttackPayload::DAMAGE] = total;
    if (!payload.has("floating_text")) {
      if (!result.get_bool(AttackPayload::HIT))
        payload["floating_text"] = "Miss";
      else if (result.get_bool(AttackPayload::CRITICAL))
        payload["floating_text"] = engine::format("%d!", total);
      else
        payload["floating_text"] = std::to_string(total);
    }
    play_attack_event(actor_id, target_id, payload);
  } else if (spent) {
    play_status_feedback_event(result);
  }
  sync_unit_health_overlays();
  return result;
}

void CombatBackground::play_status_feedback_event(const Dictionary& result) {
  const std::string text = status_feedback_text(result);
  if (text.empty()) return;
  ensure_event_flow();
  CombatEventBus* bus = get_combat_event_bus();
  if (!bus) return;
  const std::string action = result.get_string("action_id");
  const std::string target = result.get_string("target_id");
  bus->play_event(Dictionary{
      {CombatEvent::KEY_ID,
       engine::format("%s_feedback_%s", action.empty() ? "action" : action, target)},
      {CombatEvent::KEY_TYPE, CombatEvent::EVENT_STATUS_FEEDBACK},
      {CombatEvent::KEY_ATTACKER_ID, result.get_string("actor_id")},
      {CombatEvent::KEY_TARGET_ID, target},
      {CombatEvent::KEY_PAYLOAD, result},
      {CombatEvent::KEY_STEPS,
       Array{Dictionary{{PresentationStep::KEY_TYPE, PresentationStep::STEP_FLOATING_TEXT},
                        {PresentationStep::KEY_TARGET_ID, target},
                        {PresentationStep::KEY_TEXT, text}},
             Dictionary{{PresentationStep::KEY_TYPE, PresentationStep::STEP_EVENT_FINISHED},
                        {PresentationStep::KEY_TARGET_ID, target}}}},
  });
}

Dictionary CombatBackground::play_attack_event(const std::string& attacker_id,
                                               const std::string& target_id,
                                               const Dictionary& payload) {
  ensure_event_flow();
  CombatEventBus* bus = get_combat_event_bus();
  if (!bus) return {};
  return bus->play_attack_event(attacker_id, target_id, payload);
}

Dictionary CombatBackground::play_ability_event(const Dictionary& request) {
  const Dictionary payload = CombatAbilityResolver::resolve_ability(request);
  if (payload.get_string("event_type") != CombatAbilityResolver::EVENT_ATTACK) return {};
  const std::string attacker = payload.get_string("attacker_id", request.get_string("attacker_id"));
  const std::string target = payload.get_string("target_id", request.get_string("target_id"));
  return play_attack_event(attacker, target, payload);
}

Dictionary CombatBackground::perform_active_combat_action(const std::string& action_id,
                                                          const Dictionary& options) {
  CombatTurnController* controller = get_turn_controller();
  if (!controller) return {};
  const Dictionary active = controller->get_active_turn();
  if (active.get_string("team") != TEAM_FRIENDLY)
    return refusal(action_id, "active_turn_not_friendly");
  const std::string actor = active.get_string("id");
  if (CombatActionHoverText::is_movement_action(action_id)) {
    if (actor.empty()) return refusal(action_id, "missing_active_actor");
    return perform_combat_action(actor, action_id, "", options);
  }
  const std::string target = get_first_living_combatant_id(TEAM_ENEMY);
  if (actor.empty() || target.empty()) return refusal(action_id, "missing_active_actor_or_target");
  return perform_combat_action(actor, action_id, target, options);
}

Dictionary CombatBackground::perform_active_combat_action_on_target(const std::string& action_id,
                                                                    const std::string& target_id,
                                                                    const Dictionary& options) {
  CombatTurnController* controller = get_turn_controller();
  if (!controller) return {};
  const Dictionary active = controller->get_active_turn();
  if (active.get_string("team") != TEAM_FRIENDLY)
    return refusal(action_id, "active_turn_not_friendly");
  const std::string actor = active.get_string("id");
  if (actor.empty() || (target_id.empty() && !CombatActionHoverText::is_movement_action(action_id)))
    return refusal(action_id, "missing_active_actor_or_target");
  return perform_combat_action(actor, action_id, target_id, options);
}

void CombatBackground::_finish_active_action_if_needed(const Dictionary& result) {
  if (!result.get_bool("spent")) return;
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  const std::string actor = result.get_string("actor_id");
  if (!model || actor.empty()) return;
  if (model->get_remaining_actions(actor) <= 0 || is_battle_over())
    request_animation_gated_turn_advance();
}

// --- living combatants --------------------------------------------------------------

std::vector<std::string> CombatBackground::get_living_combatant_ids(const std::string& team) {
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

bool CombatBackground::is_battle_over() {
  if (!get_encounter_state()) return false;
  return get_living_combatant_ids(TEAM_FRIENDLY).empty() ||
         get_living_combatant_ids(TEAM_ENEMY).empty();
}

// --- the gate -------------------------------------------------------------------------

bool CombatBackground::has_pending_combat_animations() {
  connect_all_mark_signals();
  return any_mark_animating();
}

Dictionary CombatBackground::get_turn_advance_delay_state() const {
  return Dictionary{{"active", turn_advance_delay_remaining_ > 0.0},
                    {"duration", std::max(0.0, minimum_turn_advance_delay)},
                    {"remaining", turn_advance_delay_remaining_}};
}

void CombatBackground::request_animation_gated_turn_advance(const Dictionary& options) {
  gated_advance_options_ = options;
  gated_advance_waiting_ = true;
  const double minimum =
      std::isfinite(minimum_turn_advance_delay) ? std::max(0.0, minimum_turn_advance_delay) : 0.35;
  turn_advance_delay_remaining_ = std::max(turn_advance_delay_remaining_, minimum);
  try_complete_animation_gated_turn_advance();
}

void CombatBackground::try_complete_animation_gated_turn_advance() {
  if (!gated_advance_waiting_ || has_pending_combat_animations() ||
      turn_advance_delay_remaining_ > 0.0)
    return;
  const Dictionary options = gated_advance_options_;
  gated_advance_waiting_ = false;
  gated_advance_options_ = {};
  turn_advance_delay_remaining_ = 0.0;
  advance_turn();
  resolve_active_enemy_turns(options);
  queue_redraw();
}

void CombatBackground::advance_turn_delay(double delta) {
  if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
  if (turn_advance_delay_remaining_ > 0.0)
    turn_advance_delay_remaining_ = std::max(0.0, turn_advance_delay_remaining_ - delta);
  try_complete_animation_gated_turn_advance();
}

int64_t CombatBackground::advance_combat_turn(const Dictionary& enemy_action_options) {
  if (gated_advance_waiting_) {
    try_complete_animation_gated_turn_advance();
    return get_active_turn_index();
  }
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
  if (!controller || resolving_enemy_turns_) return;
  resolving_enemy_turns_ = true;
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  for (int64_t left = controller->get_turn_count(); left > 0; --left) {
    const Dictionary active = controller->get_active_turn();
    if (active.get_string("team") != TEAM_ENEMY) break;
    // A defeated enemy's turn is passed by the turn-changed handler.
    if (model && !model->is_combatant_living(active.get_string("id"))) break;
    const Dictionary result = resolve_active_enemy_turn(options);
    if (!result.get_bool("spent")) break;
    if (gated_advance_waiting_ || has_pending_combat_animations()) break;
  }
  resolving_enemy_turns_ = false;
}

Dictionary CombatBackground::resolve_active_enemy_turn(const Dictionary& options) {
  CombatTurnController* controller = get_turn_controller();
  if (!controller) return {};
  const Dictionary active = controller->get_active_turn();
  if (active.get_string("team") != TEAM_ENEMY)
    return refusal(CombatEncounterState::ACTION_STRIKE, "active_turn_not_enemy");
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  const std::string actor = active.get_string("id");
  const std::string target = get_first_living_combatant_id(TEAM_FRIENDLY);
  if (!model || actor.empty() || target.empty()) {
    // Nothing to act on: the turn ends instead of holding the battle.
    if (!actor.empty() && !is_battle_over()) request_animation_gated_turn_advance(options);
    return refusal(CombatEncounterState::ACTION_STRIKE, "missing_active_enemy_or_target");
  }

  Array results;
  Dictionary last;
  while (model->get_remaining_actions(actor) > 0) {
    if (model->is_strike_target_in_range(actor, target)) {
      Dictionary strike_options = options;
      if (strike_options.empty())
        strike_options["attack_roll"] = engine::global_rng().randi_range(1, 20);
      last =
          perform_combat_action(actor, CombatEncounterState::ACTION_STRIKE, target, strike_options);
      results.push_back(last);
      break;
    }
    const engine::Vector2i destination = model->get_best_movement_destination_toward_target(
        actor, target, CombatEncounterState::ACTION_STRIDE);
    if (destination.x < 0) break;
    last = perform_combat_action(actor, CombatEncounterState::ACTION_STRIDE, "",
                                 Dictionary{{"destination_tile", destination}});
    results.push_back(last);
    if (!last.get_bool("spent")) break;
  }

  if (results.empty()) {
    // No strike in range and no closer tile: the enemy ends its turn.
    request_animation_gated_turn_advance(options);
    Dictionary out = refusal("enemy_ai", "no_viable_action");
    out["actor_id"] = actor;
    out["target_id"] = target;
    return out;
  }
  last["target_id"] = target;
  last["ai_results"] = results;
  if (last.get_bool("spent")) {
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
  return last;
}

}  // namespace vellicor
