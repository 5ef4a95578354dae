// Two-tap targeting and the hover panel of the combat scene root. A press on
// an action button starts a pending selection for the hero whose turn it is;
// the first tap on a valid enemy or highlighted tile previews the action in
// the hover panel, a second tap on the same one rolls the dice and performs
// it. A selection ends with a confirmed action, a new selection or a turn
// change; no input cancels it directly.
#include <algorithm>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "engine/core/rng.h"
#include "engine/input/input_event.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2;
using engine::Vector2i;
using H = CombatActionHoverText;

namespace {

// Stands for "no tile chosen". Taps with a negative coordinate are turned away, so a tapped tile
// can't equal it and the first tap is a preview.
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

// An empty id means there is no controller or the active turn is not a friendly one; callers must
// test for it before asking the model.
std::string CombatBackground::active_friendly_actor_id() {
  CombatTurnController* controller = get_turn_controller();
  if (!controller) return "";
  const Dictionary active = controller->get_active_turn();
  return active.get_string("team") == "friendly" ? active.get_string("id") : std::string();
}

ActionDescription CombatBackground::targeting_description_for_action(const std::string& action_id) {
  // The bar is only tested for presence, as its description comes from the class. The pointer
  // handed over refers to a local and is valid for the length of that call.
  if (get_action_bar()) {
    const ActionDescription bar = CombatActionBar::get_action_description(action_id);
    return H::targeting_description(action_id, &bar);
  }
  return H::targeting_description(action_id, nullptr);
}

std::vector<std::string> CombatBackground::reachable_target_ids_for_action(
    const std::string& actor_id, const std::string& action_id) {
  std::vector<std::string> out;
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  // Each living enemy is put to the model's own preview, so reach and other conditions are judged
  // there and not repeated in the screen code.
  for (const std::string& id : get_living_combatant_ids("enemy"))
    if (model->preview_action(actor_id, action_id, id).available) out.push_back(id);
  return out;
}

Dictionary CombatBackground::begin_target_selection(const std::string& action_id) {
  CombatTurnController* controller = get_turn_controller();
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  // The refusals below all come before any pending field is written, so a refused request leaves
  // an earlier selection as it was.
  auto refused = [&](const char* error) {
    return Dictionary{{"action_id", action_id}, {"started", false}, {"error", error}};
  };
  if (!controller || !model) return refused("missing_combat_state");
  const Dictionary active = controller->get_active_turn();
  if (active.get_string("team") != "friendly") return refused("active_turn_not_friendly");
  const std::string actor = active.get_string("id");
  // Becomes true as soon as one of the actor's available actions has the requested id, and stays
  // true for the rest of the loop.
  bool available = false;
  for (const Variant& id : model->get_available_action_ids(actor))
    available = available || id.as_string() == action_id;
  if (!available) return refused("action_unavailable");

  pending_action_id_ = action_id;
  // The chosen target and tile of an earlier selection are cleared, or the first tap after
  // switching actions could count as the confirming one.
  pending_target_id_.clear();
  pending_tile_ = NO_TILE;
  Dictionary result;
  if (H::is_movement_action(action_id)) {
    pending_target_mode_ = TARGET_MODE_MOVEMENT_TILE;
    // The list of the other mode is emptied, so no enemy stays marked while a tile is being
    // chosen; the enemy branch does the same for tiles.
    pending_target_ids_.clear();
    pending_tiles_ = model->reachable_tiles(actor, action_id);
    // "started" tells the caller whether there is anything to choose: it is false when the list
    // came out empty.
    result = Dictionary{{"action_id", action_id},
                        {"target_mode", pending_target_mode_},
                        {"started", !pending_tiles_.empty()},
                        {"valid_tiles", to_array(pending_tiles_)}};
  } else {
    pending_target_mode_ = TARGET_MODE_SINGLE_ENEMY;
    pending_tiles_.clear();
    pending_target_ids_ = reachable_target_ids_for_action(actor, action_id);
    result = Dictionary{{"action_id", action_id},
                        {"target_mode", pending_target_mode_},
                        {"started", !pending_target_ids_.empty()},
                        {"valid_target_ids", to_array(pending_target_ids_)}};
  }
  // The panel and the highlights are refreshed last, because they are drawn from the fields set
  // above.
  set_hover_description(targeting_description_for_action(action_id));
  sync_lineup_target_indicators();
  sync_movement_highlights();
  queue_redraw();
  return result;
}

void CombatBackground::cancel_target_selection() {
  pending_action_id_.clear();
  pending_target_mode_.clear();
  pending_target_ids_.clear();
  pending_target_id_.clear();
  pending_tiles_.clear();
  pending_tile_ = NO_TILE;
  // Runs after the fields are cleared: the empty description empties the panel, and the empty mode
  // makes sync_movement_highlights clear the grid.
  set_hover_description({});
  sync_lineup_target_indicators();
  sync_movement_highlights();
  queue_redraw();
}

Array CombatBackground::get_pending_target_ids() const {
  return to_array(pending_target_ids_);
}

Array CombatBackground::get_pending_movement_tiles() const {
  return to_array(pending_tiles_);
}

ActionPreview CombatBackground::preview_pending_action_for_target(const std::string& target_id) {
  const std::string actor = active_friendly_actor_id();
  // Without an active hero the model is not asked; the caller gets a preview that carries the
  // reason instead.
  if (actor.empty()) {
    ActionPreview none;
    none.action_id = pending_action_id_;
    none.target_id = target_id;
    none.reason = "missing_active_actor";
    return none;
  }
  return get_encounter_state()->preview_action(actor, pending_action_id_, target_id);
}

Dictionary CombatBackground::select_pending_target(const std::string& target_id,
                                                   const Dictionary& options) {
  if (!has_pending_target_selection())
    return Dictionary{{"action_id", ""},
                      {"target_id", target_id},
                      {"spent", false},
                      {"error", "no_pending_action"}};
  if (pending_target_mode_ != TARGET_MODE_SINGLE_ENEMY)
    return Dictionary{{"action_id", pending_action_id_},
                      {"target_id", target_id},
                      {"spent", false},
                      {"error", "wrong_target_mode"},
                      {"target_mode", pending_target_mode_}};
  // Only the ids collected when the selection began are accepted, whatever enemy was tapped.
  if (std::find(pending_target_ids_.begin(), pending_target_ids_.end(), target_id) ==
      pending_target_ids_.end())
    return Dictionary{{"action_id", pending_action_id_},
                      {"target_id", target_id},
                      {"spent", false},
                      {"error", "invalid_target"}};
  // A target other than the one last previewed gets a preview, not an attack. Tapping A, then B,
  // then B again previews A, previews B and confirms B; going back to A after the second tap would
  // preview A anew.
  if (target_id != pending_target_id_) {
    pending_target_id_ = target_id;
    const ActionPreview preview = preview_pending_action_for_target(target_id);
    ActionDescription shown =
        H::preview_description(targeting_description_for_action(pending_action_id_), preview);
    // Copied out before the description is moved into the panel, since the returned record needs
    // it as well.
    Dictionary preview_record = shown.preview;
    set_hover_description(std::move(shown));
    sync_lineup_target_indicators();
    queue_redraw();
    return Dictionary{{"action_id", pending_action_id_},
                      {"target_id", target_id},
                      {"spent", false},
                      {"previewed", true},
                      {"requires_confirmation", true},
                      {"preview", std::move(preview_record)}};
  }
  return confirm_pending_action(target_id, options);
}

Dictionary CombatBackground::confirm_pending_action(const std::string& target_id,
                                                    const Dictionary& options) {
  const std::optional<ActionResult> result =
      perform_active_action_on_target(pending_action_id_, target_id, options);
  // No result at all gives an empty record, unlike a refused action, which comes back with its own
  // fields.
  if (!result) return {};
  // An action that was not spent keeps the selection, so the player can tap again. After a spent
  // one the selection is cleared first, so that finishing the action, which may move the turn on,
  // starts with nothing pending.
  if (result->spent) {
    cancel_target_selection();
    finish_active_action(*result);
  }
  return result->to_dictionary();
}

Dictionary CombatBackground::select_pending_destination_tile(const Variant& destination_tile,
                                                             const Dictionary& options) {
  // Converted before the checks, so that the refusals can name the tile too.
  const Vector2i tile = CombatEncounterState::_tile_from_variant(destination_tile);
  if (!has_pending_target_selection())
    return Dictionary{
        {"action_id", ""}, {"spent", false}, {"error", "no_pending_action"}, {"to_tile", tile}};
  if (pending_target_mode_ != TARGET_MODE_MOVEMENT_TILE)
    return Dictionary{{"action_id", pending_action_id_},
                      {"spent", false},
                      {"error", "wrong_target_mode"},
                      {"target_mode", pending_target_mode_},
                      {"to_tile", tile}};
  if (std::find(pending_tiles_.begin(), pending_tiles_.end(), tile) == pending_tiles_.end())
    return Dictionary{{"action_id", pending_action_id_},
                      {"spent", false},
                      {"error", "invalid_destination"},
                      {"to_tile", tile}};
  // The same two-tap rule as for enemies: a new tile is previewed, and the same tile tapped again
  // is confirmed.
  if (tile != pending_tile_) {
    pending_tile_ = tile;
    const std::string actor = active_friendly_actor_id();
    // The origin is there for the panel's text; without an active hero it is NO_TILE.
    const Vector2i origin =
        actor.empty() ? NO_TILE : get_encounter_state()->get_combatant_tile(actor);
    set_hover_description(H::movement_description(
        targeting_description_for_action(pending_action_id_), origin, tile));
    sync_movement_highlights();
    queue_redraw();
    return Dictionary{{"action_id", pending_action_id_},
                      {"spent", false},
                      {"previewed", true},
                      {"requires_confirmation", true},
                      {"to_tile", tile}};
  }
  // The caller's options are constant, so a copy takes the tile, which replaces any destination
  // already in it. The target id is empty because a move has no enemy and the tile travels in the
  // options.
  Dictionary move_options = options;
  move_options["destination_tile"] = tile;
  return confirm_pending_action("", move_options);
}

Dictionary CombatBackground::_roll_options_for_action(const std::string& action_id) {
  // The dice come from the shared generator, so their order counts: the d20 is drawn before the
  // damage die, and swapping them would change the outcome for a given seed.
  engine::Rng& rng = engine::global_rng();
  if (action_id == CombatEncounterState::ACTION_STRIKE) {
    // Every hero of the roster carries a one-die d8 longsword.
    const int64_t attack = rng.randi_range(1, 20);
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
  // Other actions draw no dice and get an empty record.
  return {};
}

void CombatBackground::sync_movement_highlights() {
  CombatTacticalGrid* grid = get_tactical_grid();
  if (!grid) return;
  // In every other mode, including none, the grid's highlights are cleared, so calling this after
  // any change of mode is enough.
  if (pending_target_mode_ == TARGET_MODE_MOVEMENT_TILE)
    grid->set_reachable_tiles(pending_tiles_, pending_tile_);
  else
    grid->clear_movement_highlights();
}

// Returns true when the tap was used up. False leaves the event to others.
bool CombatBackground::handle_targeting_input(const engine::InputEvent& event) {
  if (!has_pending_target_selection()) return false;
  Vector2 position;
  if (const auto* mouse = dynamic_cast<const engine::InputEventMouseButton*>(&event)) {
    // Only the press counts. If the release were taken too, one click would preview and confirm at
    // once.
    if (!mouse->pressed || mouse->button_index != engine::MouseButton::LEFT) return false;
    position = mouse->position;
  } else if (const auto* touch = dynamic_cast<const engine::InputEventScreenTouch*>(&event)) {
    if (!touch->pressed) return false;
    position = touch->position;
  } else {
    return false;
  }
  if (pending_target_mode_ == TARGET_MODE_MOVEMENT_TILE) {
    CombatTacticalGrid* grid = get_tactical_grid();
    if (!grid) return false;
    // The tap comes in screen coordinates and must be brought into the grid's own space before a
    // tile can be looked up.
    const Vector2i tile = grid->get_tile_at_position(grid->make_screen_point_local(position));
    // A negative coordinate means the tap hit no tile. A tap on a tile that cannot be reached is
    // still used up, though it changes nothing.
    if (tile.x < 0 || tile.y < 0) return false;
    select_pending_destination_tile(tile);
    return true;
  }
  if (!has_enemy_lineup()) return false;
  const std::string enemy = enemy_id_at_screen_position(position);
  if (enemy.empty()) return false;
  // Dice are rolled only for the confirming tap, so previews use up no random numbers. The
  // comparison has to come before select_pending_target, which overwrites the pending target: the
  // first tap on an enemy passes no rolls, the second passes them.
  const Dictionary options =
      enemy == pending_target_id_ ? _roll_options_for_action(pending_action_id_) : Dictionary{};
  select_pending_target(enemy, options);
  return true;
}

// --- the hover panel -----------------------------------------------------------------

void CombatBackground::ensure_action_bar_flow() {
  CombatActionBar* bar = get_action_bar();
  // Without a bar the flag stays unset and a later call can still connect; once it is set, a
  // button press starts one selection and not several.
  if (!bar || action_bar_flow_connected_) return;
  action_bar_flow_connected_ = true;
  bar->action_requested.connect(this, [this](std::string id) { begin_target_selection(id); });
  bar->action_hovered.connect(this, [this](std::string id) { on_action_hovered(id); });
}

void CombatBackground::on_action_hovered(const std::string& action_id) {
  // Leaving the buttons empties the panel; a pending selection stays.
  set_hover_description(action_id.empty() ? ActionDescription{}
                                          : CombatActionBar::get_action_description(action_id));
  queue_redraw();
}

Dictionary CombatBackground::get_action_hover_description_snapshot() const {
  const engine::Rect2 rect = H::panel_rect(get_stage_rect());
  // The rectangle is reported even while the panel is empty, so its place can be read at any time.
  if (hover_description_.is_empty()) return Dictionary{{"visible", false}, {"rect", rect}};
  Dictionary d = hover_description_.to_dictionary();
  d["visible"] = true;
  d["rect"] = rect;
  // Without a material or shader the path is an empty string.
  d["shader_path"] = mark_material_ && mark_material_->get_shader()
                         ? mark_material_->get_shader()->get_path()
                         : std::string();
  return d;
}

void CombatBackground::set_hover_description(const ActionDescription& description) {
  // The record is kept as well as drawn, because the snapshot and later draws read it.
  hover_description_ = description;
  // At once, not on the backdrop's next redraw, so the panel never lags a frame.
  draw_action_hover_description();
}

void CombatBackground::draw_action_hover_description() {
  // The panel draws in a node of its own above the grid and the marks; the
  // backdrop's drawing hands it the record and the rectangle of the moment.
  CombatActionHoverPanel* panel = get_node_as<CombatActionHoverPanel>("ActionHoverPanel");
  // Without the panel nothing is drawn, but the description stays stored for a later draw.
  if (!panel) return;
  std::shared_ptr<engine::Font> font = engine::ResourceLoader::load_font(ROCKNROLL_FONT_ASSET);
  if (!font) font = get_font_face(FontFace::ROCKNROLL);
  panel->show_description(hover_description_, H::panel_rect(get_stage_rect()), font);
}

void CombatBackground::ensure_action_hover_panel() {
  // Makes one panel at most, so it can be called again freely.
  if (get_node_as<CombatActionHoverPanel>("ActionHoverPanel")) return;
  auto panel = std::make_unique<CombatActionHoverPanel>();
  // Above the grid at 1 and below the floating texts at 180, so a damage number is not hidden by
  // the panel.
  panel->set_z_index(150);
  panel->set_material(mark_material_);
  add_child(std::move(panel));
}

}  // namespace vellicor
