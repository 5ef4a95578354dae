/*
 * Holds one pending selection, which exists exactly while action_id_ is non-empty, and turns taps
 * into previews or performed actions. begin fills either the enemy ids or the tiles that may be
 * tapped; select_target and select_tile accept only members of that list, remember the first tap,
 * and pass a repeated one to confirm. confirm hands the action to the turn flow and drops the
 * selection once the action is spent. The two sync methods copy this state to the lineup and the
 * grid, so they run after the fields change.
 */
#include "combat_ui/combat_targeting.h"

#include <algorithm>
#include <optional>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/rng.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2i;
using H = CombatActionHoverText;

namespace {

constexpr Vector2i NO_TILE{-1, -1};

Array to_array(const std::vector<std::string>& ids) {
  Array out;
  for (const std::string& id : ids) out.push_back(id);
  return out;
}

Array to_array(const std::vector<Vector2i>& tiles) {
  Array out;
  for (Vector2i t : tiles) out.push_back(t);
  return out;
}

}  // namespace

CombatUnitMarks CombatTargeting::marks() const {
  return CombatUnitMarks(collab_.get_stage_node());
}

// An empty id means that no friendly hero is acting, and callers test for that instead of asking
// for the team again.
std::string CombatTargeting::active_friendly_actor_id() {
  const CombatTurnFlow::ActiveTurn turn = turns_.active_turn();
  return turn.team == CombatTurnFlow::TEAM_FRIENDLY ? turn.id : std::string();
}

// Asks the model for a preview against each living enemy and keeps the available ones, so range
// and other conditions stay the model's decision. The model must exist; begin checks that before
// calling.
std::vector<std::string> CombatTargeting::reachable_target_ids(const std::string& actor_id,
                                                               const std::string& action_id) {
  std::vector<std::string> out;
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  for (const std::string& id : turns_.living_ids(CombatTurnFlow::TEAM_ENEMY))
    if (model->preview_action(actor_id, action_id, id).available) out.push_back(id);
  return out;
}

int64_t CombatTargeting::nearest_enemy_feet(const std::string& actor_id) {
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  // -1 doubles as "none seen yet", so the first enemy always replaces it: distances of 30, 15 and
  // 20 give 15, and no living enemy leaves -1.
  int64_t nearest = -1;
  const Vector2i from = model->get_combatant_tile(actor_id);
  for (const std::string& id : turns_.living_ids(CombatTurnFlow::TEAM_ENEMY)) {
    const int64_t feet =
        CombatEncounterState::grid_distance_feet(from, model->get_combatant_tile(id));
    if (nearest < 0 || feet < nearest) nearest = feet;
  }
  return nearest;
}

// All refusals return before a field is written, so a refused action leaves an earlier selection
// as it was. The result always has "started"; refusals add "error".
Dictionary CombatTargeting::begin(const std::string& action_id) {
  const CombatTurnFlow::ActiveTurn active = turns_.active_turn();
  const std::shared_ptr<CombatEncounterState> model = collab_.get_encounter_state();
  auto refused = [&](const char* error) {
    return Dictionary{{"action_id", action_id}, {"started", false}, {"error", error}};
  };
  if (!active.exists || !model) return refused("missing_combat_state");
  if (turns_.is_battle_over()) return refused("battle_over");
  if (active.team != CombatTurnFlow::TEAM_FRIENDLY) return refused("active_turn_not_friendly");
  const std::string& actor = active.id;
  bool available = false;
  for (const Variant& id : model->get_available_action_ids(actor))
    available = available || id.as_string() == action_id;
  if (!available) return refused("action_unavailable");

  // Forgetting the earlier tap is what keeps two taps necessary: with an old target_id_ left in
  // place, the first tap on that enemy for a new action would count as the second and perform it.
  action_id_ = action_id;
  target_id_.clear();
  tile_ = NO_TILE;
  Dictionary result;
  if (H::is_movement_action(action_id)) {
    target_mode_ = TARGET_MODE_MOVEMENT_TILE;
    // Only one list is filled per mode. Emptying the other lets the syncs below remove rings when
    // switching from an attack to a move, and highlights the other way round.
    target_ids_.clear();
    tiles_ = model->reachable_tiles(actor, action_id);
    result = Dictionary{{"action_id", action_id},
                        {"target_mode", target_mode_},
                        {"started", !tiles_.empty()},
                        {"valid_tiles", to_array(tiles_)}};
  } else {
    target_mode_ = TARGET_MODE_SINGLE_ENEMY;
    tiles_.clear();
    target_ids_ = reachable_target_ids(actor, action_id);
    result = Dictionary{{"action_id", action_id},
                        {"target_mode", target_mode_},
                        {"started", !target_ids_.empty()},
                        {"valid_target_ids", to_array(target_ids_)}};
    if (target_ids_.empty()) {
      // Nothing to tap: say so instead of asking for a tap that cannot
      // land, and leave no selection behind.
      const ActionDescription told =
          H::out_of_reach_description(targeting_description(action_id), nearest_enemy_feet(actor));
      // The message is built before and shown after this call, because cancel empties the panel
      // and would wipe it. The returned record was also filled earlier, so it still names the
      // target mode.
      cancel();
      show(told);
      result["error"] = "no_target_in_reach";
      return result;
    }
  }
  show(targeting_description(action_id));
  // Both displays are synced whatever the mode, since the previous selection may have used the
  // other one.
  sync_indicators();
  sync_highlights();
  collab_.get_stage_node().queue_redraw();
  return result;
}

// The fields are cleared first because the syncs read them: an empty action id removes the rings,
// an empty mode the highlights. With nothing pending it merely clears again.
void CombatTargeting::cancel() {
  action_id_.clear();
  target_mode_.clear();
  target_ids_.clear();
  target_id_.clear();
  tiles_.clear();
  tile_ = NO_TILE;
  show({});
  sync_indicators();
  sync_highlights();
  collab_.get_stage_node().queue_redraw();
}

ActionPreview CombatTargeting::preview_for(const std::string& target_id) {
  const std::string actor = active_friendly_actor_id();
  // Without an acting hero the model is not asked; the caller gets a preview that carries the ids
  // and a reason.
  if (actor.empty()) {
    ActionPreview none;
    none.action_id = action_id_;
    none.target_id = target_id;
    none.reason = "missing_active_actor";
    return none;
  }
  return collab_.get_encounter_state()->preview_action(actor, action_id_, target_id);
}

// With enemies a and b valid, tapping a previews a, tapping b moves the preview to b, and tapping
// b again confirms. The options matter only for that last tap; a previewing tap ignores them.
Dictionary CombatTargeting::select_target(const std::string& target_id, const Dictionary& options) {
  if (!is_pending())
    return Dictionary{{"action_id", ""},
                      {"target_id", target_id},
                      {"spent", false},
                      {"error", "no_pending_action"}};
  if (target_mode_ != TARGET_MODE_SINGLE_ENEMY)
    return Dictionary{{"action_id", action_id_},
                      {"target_id", target_id},
                      {"spent", false},
                      {"error", "wrong_target_mode"},
                      {"target_mode", target_mode_}};
  // Checked against the list made by begin, not worked out anew. It has to come before the
  // comparison with target_id_, which is empty until the first tap and would otherwise match an
  // empty id.
  if (std::find(target_ids_.begin(), target_ids_.end(), target_id) == target_ids_.end())
    return Dictionary{{"action_id", action_id_},
                      {"target_id", target_id},
                      {"spent", false},
                      {"error", "invalid_target"}};
  if (target_id == target_id_) return confirm(target_id, options);

  target_id_ = target_id;
  ActionDescription shown =
      H::preview_description(targeting_description(action_id_), preview_for(target_id));
  Dictionary preview = shown.preview;
  show(shown);
  sync_indicators();
  collab_.get_stage_node().queue_redraw();
  return Dictionary{
      {"action_id", action_id_}, {"target_id", target_id},        {"spent", false},
      {"previewed", true},       {"requires_confirmation", true}, {"preview", std::move(preview)}};
}

Dictionary CombatTargeting::select_tile(const Variant& destination_tile,
                                        const Dictionary& options) {
  const Vector2i tile = CombatEncounterState::tile_from_variant(destination_tile);
  if (!is_pending())
    return Dictionary{
        {"action_id", ""}, {"spent", false}, {"error", "no_pending_action"}, {"to_tile", tile}};
  if (target_mode_ != TARGET_MODE_MOVEMENT_TILE)
    return Dictionary{{"action_id", action_id_},
                      {"spent", false},
                      {"error", "wrong_target_mode"},
                      {"target_mode", target_mode_},
                      {"to_tile", tile}};
  // Has to precede the comparison with tile_: that starts at (-1, -1), the value the grid gives
  // for a point off the board, so such a tap would otherwise look like a second one and confirm.
  if (std::find(tiles_.begin(), tiles_.end(), tile) == tiles_.end())
    return Dictionary{{"action_id", action_id_},
                      {"spent", false},
                      {"error", "invalid_destination"},
                      {"to_tile", tile}};
  if (tile == tile_) {
    // The caller's options are const, so the destination goes into a copy, replacing any
    // "destination_tile" already there. A move has no target, hence the empty id.
    Dictionary move_options = options;
    move_options["destination_tile"] = tile;
    return confirm("", move_options);
  }

  tile_ = tile;
  const std::string actor = active_friendly_actor_id();
  // The hero's present tile gives the movement text its starting point; without an acting hero it
  // is (-1, -1).
  const Vector2i origin =
      actor.empty() ? NO_TILE : collab_.get_encounter_state()->get_combatant_tile(actor);
  show(H::movement_description(targeting_description(action_id_), origin, tile));
  sync_highlights();
  collab_.get_stage_node().queue_redraw();
  return Dictionary{{"action_id", action_id_},
                    {"spent", false},
                    {"previewed", true},
                    {"requires_confirmation", true},
                    {"to_tile", tile}};
}

Dictionary CombatTargeting::confirm(const std::string& target_id, const Dictionary& options) {
  const std::optional<ActionResult> result =
      turns_.perform_for_active_on(action_id_, target_id, options);
  // No result from the turn flow gives an empty dictionary, and the selection stays pending.
  if (!result) return {};
  // An action that was not spent also keeps its selection, so the player can tap again. For a
  // spent one the selection is cleared first, so the turn flow finishes the action with no rings,
  // highlights or preview left from it.
  if (result->spent) {
    cancel();
    turns_.finish_active_action(*result);
  }
  return result->to_dictionary();
}

// Keys differ by action: a strike gets attack and damage rolls, a demoralize only a skill roll, a
// trip skill and damage. Any other action gets an empty dictionary and draws nothing from the
// generator.
Dictionary CombatTargeting::roll_options(const std::string& action_id) {
  engine::Rng& rng = engine::global_rng();
  if (action_id == CombatEncounterState::ACTION_STRIKE) {
    // Every hero of the roster carries a one-die d8 longsword.
    const int64_t attack = rng.randi_range(1, 20);
    // The d20 is drawn before the d8; swapping them would give other results from the same
    // generator sequence. The trip below keeps the same order.
    return Dictionary{{"attack_roll", attack}, {"damage_roll", rng.randi_range(1, 8)}};
  }
  if (action_id == CombatEncounterState::ACTION_DEMORALIZE)
    return Dictionary{{"skill_roll", rng.randi_range(1, 20)}};
  if (action_id == CombatEncounterState::ACTION_TRIP) {
    // The model uses the damage die only on a critical success, but the
    // screen rolls it every time so that a critical Trip deals its 1d6.
    const int64_t skill = rng.randi_range(1, 20);
    return Dictionary{{"skill_roll", skill}, {"damage_roll", rng.randi_range(1, 6)}};
  }
  return {};
}

void CombatTargeting::sync_highlights() {
  CombatTacticalGrid* grid = collab_.get_tactical_grid();
  if (!grid) return;
  // Before the first tap tile_ is (-1, -1), so the reachable tiles light up with none selected.
  if (target_mode_ == TARGET_MODE_MOVEMENT_TILE)
    grid->set_reachable_tiles(tiles_, tile_);
  else
    grid->clear_movement_highlights();
}

void CombatTargeting::sync_indicators() {
  CombatEnemyLineup* enemies = marks().enemies();
  if (!enemies) return;
  if (!is_pending()) {
    enemies->clear_targetable_enemy_ids();
    return;
  }
  // During a pending move target_ids_ is empty, so this passes an empty list and no enemy is
  // marked as targetable.
  enemies->set_targetable_enemy_ids(to_array(target_ids_));
  enemies->set_selected_target_id(target_id_);
}

void CombatTargeting::tap_target(const std::string& target_id) {
  // Dice are rolled only for the tap that will confirm, so previewing or changing targets uses up
  // no random numbers.
  const Dictionary options = target_id == target_id_ ? roll_options(action_id_) : Dictionary{};
  select_target(target_id, options);
}

}  // namespace vellicor
