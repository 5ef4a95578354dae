#include "combat_ui/combat_background.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "engine/canvas/camera_2d.h"
#include "engine/core/project_settings.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/scene/viewport.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::finite_or;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;
using engine::Vector2i;

namespace {

// A named child of the wanted class, found again while the reference is empty.
template <typename T>
T* lookup(const engine::Node& self, engine::NodeRef<T>& ref, const char* name) {
  if (!ref) ref.reset(self.get_node_as<T>(name));
  return ref.get();
}

}  // namespace

CombatBackground::CombatBackground() : CombatBackground("CombatBackground") {}

CombatBackground::CombatBackground(std::string name) : engine::Node2D(std::move(name)) {}

CombatBackground::~CombatBackground() = default;

// --- layout ---------------------------------------------------------------------

Vector2 CombatBackground::viewport_size() const {
  return get_viewport_rect().size;
}

Rect2 CombatBackground::get_top_strip_rect() const {
  const Vector2 view = viewport_size();
  const double margin = finite_or(outer_margin, 48.0);
  return Rect2(margin, margin, std::max(view.x - 2.0 * margin, 1.0),
               finite_or(top_strip_height, 52.0));
}

Rect2 CombatBackground::get_stage_rect() const {
  const Vector2 view = viewport_size();
  const double margin = finite_or(outer_margin, 48.0);
  const double top = margin + finite_or(top_strip_height, 52.0) + finite_or(stage_top_gap, 24.0);
  const double bottom =
      view.y - margin - finite_or(hud_height, 128.0) + finite_or(stage_bottom_overlap, 44.0);
  return Rect2(margin, top, std::max(view.x - 2.0 * margin, 1.0), std::max(bottom - top, 1.0));
}

Rect2 CombatBackground::get_hud_rect() const {
  const Vector2 view = viewport_size();
  const double margin = finite_or(outer_margin, 48.0);
  const double hud = finite_or(hud_height, 128.0);
  return Rect2(margin, view.y - margin - hud, std::max(view.x - 2.0 * margin, 1.0), hud);
}

// --- collaborators --------------------------------------------------------------

std::shared_ptr<CombatEncounterState> CombatBackground::get_encounter_state() {
  if (!encounter_) encounter_ = CombatDemoRoster::build_default_encounter();
  return encounter_;
}

CombatTurnController* CombatBackground::get_turn_controller() {
  return lookup(*this, turn_controller_, "TurnController");
}

CombatTurnOrderBeads* CombatBackground::get_turn_order_beads() {
  return lookup(*this, beads_, "TurnOrderBeads");
}

CombatTacticalGrid* CombatBackground::get_tactical_grid() {
  return lookup(*this, grid_, "TacticalGrid");
}

engine::Camera2D* CombatBackground::get_combat_camera() {
  return lookup(*this, camera_, "CombatCamera");
}

// --- the grid -----------------------------------------------------------------------

Vector2 CombatBackground::get_tactical_combatant_position(const std::string& combatant_id) const {
  const CombatTacticalGrid* grid = get_node_as<CombatTacticalGrid>("TacticalGrid");
  return grid ? grid->get_combatant_position(combatant_id) : infinite_point();
}

Vector2 CombatBackground::get_tactical_tile_center(Vector2i tile) const {
  const CombatTacticalGrid* grid = get_node_as<CombatTacticalGrid>("TacticalGrid");
  return grid ? grid->get_tile_center(tile) : infinite_point();
}

Dictionary CombatBackground::get_tactical_grid_snapshot() const {
  if (const CombatTacticalGrid* grid = get_node_as<CombatTacticalGrid>("TacticalGrid"))
    return grid->get_snapshot();
  return Dictionary{{"enabled", false},
                    {"columns", 0},
                    {"rows", 0},
                    {"rect", Rect2()},
                    {"terrain_types", Array()},
                    {"terrain_counts", Dictionary()},
                    {"placements", Dictionary()}};
}

void CombatBackground::ensure_tactical_grid() {
  CombatTacticalGrid* grid = get_tactical_grid();
  if (!show_tactical_grid) {
    if (grid) grid->hide();
    return;
  }
  if (!grid) {
    auto made = std::make_unique<CombatTacticalGrid>();
    made->set_z_index(1);
    grid = add_child(std::move(made));
    grid_.reset(grid);
  }
  grid->show();
  grid->set_material(mark_material_);
}

void CombatBackground::layout_tactical_grid() {
  CombatTacticalGrid* grid = get_tactical_grid();
  if (!grid) return;
  grid->set_stage_rect(get_stage_rect());
  sync_tactical_grid_from_model();
  grid->queue_redraw();
}

void CombatBackground::sync_tactical_grid_from_model() {
  CombatTacticalGrid* grid = get_tactical_grid();
  if (!grid) return;
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  model->configure_tactical_grid(grid->get_board_columns(), grid->get_board_rows());
  const Dictionary placements = model->get_tactical_placements();
  if (!placements.empty()) {
    grid->set_combatant_placement_tiles(placements);
    sync_movement_highlights();
    return;
  }
  std::vector<std::string> friendly, enemy;
  for (const Variant& entry : model->get_turn_order()) {
    const Dictionary e = entry.as_dict();
    (e.get_string("team") == "enemy" ? enemy : friendly).push_back(e.get_string("id"));
  }
  grid->set_combatant_placements(friendly, enemy);
  sync_movement_highlights();
}

// --- assembly -------------------------------------------------------------------------

void CombatBackground::_enter_tree() {
  get_turn_controller();
  get_turn_order_beads();
  get_tactical_grid();
  get_combat_camera();
  get_combat_event_bus();
  get_presentation_director();
  get_impact_feedback();
  get_action_bar();
}

void CombatBackground::ensure_debug_input_action() {
  engine::InputMap& map = engine::InputMap::get();
  map.add_action(DEBUG_ADVANCE_TURN_ACTION);
  for (const engine::InputEvent* e : map.action_get_events(DEBUG_ADVANCE_TURN_ACTION)) {
    const auto* key = dynamic_cast<const engine::InputEventKey*>(e);
    if (key && key->keycode == engine::Key::N) return;
  }
  map.action_add_event(DEBUG_ADVANCE_TURN_ACTION, engine::InputEventKey(engine::Key::N, true));
}

void CombatBackground::sync_camera() {
  engine::Camera2D* camera = get_combat_camera();
  if (!camera) return;
  Vector2 size = viewport_size();
  if (size.x <= 0.0f || size.y <= 0.0f) size = engine::project_settings().window_size.to_vector2();
  camera->set_position(size * 0.5);
  camera->set_offset(camera_shake_offset_);
}

void CombatBackground::ensure_camera() {
  engine::Camera2D* camera = get_combat_camera();
  if (!camera) return;
  sync_camera();
  if (!camera->is_current()) camera->make_current();
}

void CombatBackground::ensure_turn_flow() {
  CombatTurnController* controller = get_turn_controller();
  if (!controller) return;
  if (CombatTurnOrderBeads* beads = get_turn_order_beads()) {
    if (!controller->turn_order_changed.is_connected(beads,
                                                     &CombatTurnOrderBeads::apply_turn_order))
      controller->turn_order_changed.connect(beads, &CombatTurnOrderBeads::apply_turn_order);
    if (!controller->turn_changed.is_connected(beads, &CombatTurnOrderBeads::apply_active_turn))
      controller->turn_changed.connect(beads, &CombatTurnOrderBeads::apply_active_turn);
  }
  if (CombatPartyLineup* party = get_party_lineup())
    if (!controller->turn_changed.is_connected(party, &CombatPartyLineup::apply_active_turn))
      controller->turn_changed.connect(party, &CombatPartyLineup::apply_active_turn);
  if (CombatEnemyLineup* enemies = get_enemy_lineup())
    if (!controller->turn_changed.is_connected(enemies, &CombatEnemyLineup::apply_active_turn))
      controller->turn_changed.connect(enemies, &CombatEnemyLineup::apply_active_turn);
  if (!controller->turn_changed.is_connected(this, &CombatBackground::on_turn_changed))
    controller->turn_changed.connect(this, &CombatBackground::on_turn_changed);
}

void CombatBackground::ensure_turn_order() {
  CombatTurnController* controller = get_turn_controller();
  if (!controller || controller->get_turn_count() > 0) return;
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  controller->set_turn_order(model ? model->get_turn_order() : get_placeholder_turn_order(), 0);
  const Dictionary active = controller->get_active_turn();
  if (!active.empty()) model->start_turn(active.get_string("id"));
}

void CombatBackground::layout_turn_order() {
  if (CombatTurnOrderBeads* beads = get_turn_order_beads())
    beads->set_layout_rect(get_top_strip_rect().grow(-10.0));
}

void CombatBackground::layout_lineups_now() {
  // The lineups lay their marks out on the grid positions this root answers.
  if (CombatPartyLineup* party = get_party_lineup()) party->_layout_characters();
  if (CombatEnemyLineup* enemies = get_enemy_lineup()) enemies->_layout_enemies();
}

void CombatBackground::sync_unit_health_overlays() {
  apply_encounter_to_lineups();
}

void CombatBackground::_ready() {
  configure_mark_material();
  ensure_tactical_grid();
  ensure_debug_input_action();
  if (!resize_connected_) {
    if (engine::Viewport* vp = get_owning_viewport()) {
      vp->size_changed.connect(this, [this] { on_viewport_size_changed(); });
      resize_connected_ = true;
    }
  }
  ensure_camera();
  ensure_impact_feedback();
  get_encounter_state();
  ensure_turn_flow();
  ensure_event_flow();
  ensure_presentation_flow();
  layout_tactical_grid();
  layout_turn_order();
  layout_action_bar();
  ensure_action_bar_flow();
  ensure_action_hover_panel();
  ensure_turn_order();
  layout_lineups_now();
  connect_all_mark_signals();
  sync_unit_health_overlays();
  sync_lineup_target_indicators();
  queue_redraw();
}

void CombatBackground::on_viewport_size_changed() {
  sync_camera();
  ensure_impact_feedback();
  layout_tactical_grid();
  layout_dice_roll_overlay();
  layout_turn_order();
  layout_action_bar();
  layout_lineups_now();
  queue_redraw();
}

void CombatBackground::_process(double delta) {
  advance_hit_stop(delta);
  advance_turn_delay(delta);
}

void CombatBackground::_input(const engine::InputEvent& event) {
  if (!event.is_action_pressed(DEBUG_ADVANCE_TURN_ACTION)) return;
  advance_turn();
  if (engine::Viewport* vp = get_viewport()) vp->set_input_as_handled();
}

void CombatBackground::_unhandled_input(const engine::InputEvent& event) {
  // The action bar has taken the presses on its buttons by now.
  if (!handle_targeting_input(event)) return;
  if (engine::Viewport* vp = get_viewport()) vp->set_input_as_handled();
}

// --- turns ---------------------------------------------------------------------------------

Array CombatBackground::get_placeholder_turn_order() {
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
    out.push_back(Dictionary{{"id", e.id},
                             {"name", e.name},
                             {"team", e.team},
                             {"stage_x_ratio", e.x_ratio},
                             {"stage_baseline_from_bottom", e.baseline}});
  return out;
}

int64_t CombatBackground::advance_turn() {
  CombatTurnController* controller = get_turn_controller();
  if (!controller) return -1;
  // A battle with one side down is over: it rests where it is.
  if (is_battle_over()) return controller->get_active_index();
  // The ending turn runs its conditions down (frightened, stunned) before
  // the next one starts.
  const std::string ending = controller->get_active_turn().get_string("id");
  if (!ending.empty()) get_encounter_state()->end_turn(ending);
  const int64_t index = controller->advance_turn();
  queue_redraw();
  return index;
}

int64_t CombatBackground::get_active_turn_index() {
  CombatTurnController* controller = get_turn_controller();
  return controller ? controller->get_active_index() : -1;
}

Dictionary CombatBackground::get_active_turn() {
  if (CombatTurnController* controller = get_turn_controller();
      controller && controller->get_turn_count() > 0)
    return controller->get_active_turn();
  return get_placeholder_turn_order()[0].as_dict();
}

void CombatBackground::on_turn_changed(int64_t active_index, const Dictionary& active_turn) {
  (void)active_index;
  const std::string id = active_turn.get_string("id");
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  if (!id.empty()) model->start_turn(id);
  cancel_target_selection();
  sync_unit_health_overlays();
  queue_redraw();
  // A combatant that is down passes its turn through the gate, but never
  // more than one lap in a row, and not once the battle is over.
  if (id.empty() || model->is_combatant_living(id) || is_battle_over()) {
    consecutive_defeated_passes_ = 0;
    return;
  }
  CombatTurnController* controller = get_turn_controller();
  if (!controller || consecutive_defeated_passes_ >= controller->get_turn_count()) return;
  ++consecutive_defeated_passes_;
  request_animation_gated_turn_advance();
}

}  // namespace vellicor
