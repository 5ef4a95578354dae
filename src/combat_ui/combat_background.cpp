#include "combat_ui/combat_background.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_ability_resolver.h"
#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_floating_text.h"
#include "combat_ui/combat_impact_feedback.h"
#include "combat_ui/combat_outcome_banner.h"
#include "combat_ui/combat_presentation_queue.h"
#include "combat_ui/combat_stage_layout.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_turn_flow.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/camera_2d.h"
#include "engine/core/project_settings.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/viewport.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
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

CombatBackground::CombatBackground(std::string name)
    : engine::Node2D(std::move(name)),
      // The parts see the root only as their own collaborators.
      layout_(std::make_unique<CombatStageLayout>(
          static_cast<CombatStageLayout::Collaborators&>(*this))),
      turn_flow_(
          std::make_unique<CombatTurnFlow>(static_cast<CombatTurnFlow::Collaborators&>(*this))),
      presentation_(std::make_unique<CombatPresentationQueue>(
          static_cast<CombatPresentationQueue::Collaborators&>(*this))),
      targeting_(
          std::make_unique<CombatTargeting>(static_cast<CombatTargeting::Collaborators&>(*this))) {
  // The framed backdrop, shaded as ink on paper, changes only between turns.
  set_picture_cached(true);
  // A mark's finished animation may be what a waiting turn advance waits for.
  presentation_->mark_animation_finished.connect(turn_flow_.get(),
                                                 &CombatTurnFlow::try_complete_gated_advance);
}

CombatBackground::~CombatBackground() = default;

// --- layout ---------------------------------------------------------------------

Rect2 CombatBackground::get_top_strip_rect() const {
  return layout_->top_strip_rect();
}

Rect2 CombatBackground::get_stage_rect() const {
  return layout_->stage_rect();
}

Rect2 CombatBackground::get_hud_rect() const {
  return layout_->hud_rect();
}

CombatStageLayout::Margins CombatBackground::get_stage_margins() const {
  return CombatStageLayout::Margins{outer_margin, top_strip_height, hud_height, stage_top_gap,
                                    stage_bottom_overlap};
}

void CombatBackground::place_lineups() {
  layout_->place_lineups();
}

void CombatBackground::ensure_combat_event_flow() {
  presentation_->ensure_event_flow();
}

void CombatBackground::connect_all_mark_signals() {
  presentation_->connect_all_mark_signals();
}

void CombatBackground::sync_target_highlights() {
  targeting_->sync_highlights();
}

Rect2 CombatBackground::get_hover_panel_rect(
    const CombatActionHoverText::KeepClear& keep_clear) const {
  return layout_->hover_panel_rect(keep_clear);
}

CombatTurnFlow::ActiveTurn CombatBackground::get_active_turn_entry() {
  return turn_flow_->active_turn();
}

std::optional<ActionResult> CombatBackground::perform_active_action_on(const std::string& action_id,
                                                                       const std::string& target_id,
                                                                       const Dictionary& options) {
  return turn_flow_->perform_for_active_on(action_id, target_id, options);
}

void CombatBackground::finish_active_action(const ActionResult& result) {
  turn_flow_->finish_active_action(result);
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

CombatPartyLineup* CombatBackground::get_party_lineup() const {
  return CombatUnitMarks(*this).party();
}

CombatEnemyLineup* CombatBackground::get_enemy_lineup() const {
  return CombatUnitMarks(*this).enemies();
}

engine::Node2D* CombatBackground::get_combatant_mark(const std::string& combatant_id) const {
  return CombatUnitMarks(*this).node_of(combatant_id);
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

void CombatBackground::ensure_camera() {
  engine::Camera2D* camera = get_combat_camera();
  if (!camera) return;
  layout_->sync_camera();
  if (!camera->is_current()) camera->make_current();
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
  turn_flow_->connect_turn_signals();
  presentation_->ensure_event_flow();
  presentation_->ensure_director_flow();
  layout_->place_grid();
  layout_->place_beads();
  layout_->place_action_bar();
  targeting_->connect_action_bar();
  targeting_->ensure_panel();
  turn_flow_->start_turn_order();
  layout_->place_lineups();
  presentation_->connect_all_mark_signals();
  turn_flow_->sync_health_overlays();
  targeting_->sync_indicators();
  queue_redraw();
}

void CombatBackground::on_viewport_size_changed() {
  layout_->sync_camera();
  ensure_impact_feedback();
  layout_->place_grid();
  layout_->place_dice_overlay();
  layout_->place_beads();
  layout_->place_action_bar();
  layout_->place_lineups();
  if (auto* banner = get_node_as<CombatOutcomeBanner>(CombatOutcomeBanner::NODE_NAME))
    banner->place(layout_->stage_rect());
  queue_redraw();
}

void CombatBackground::_process(double delta) {
  advance_hit_stop(delta);
  advance_turn_delay(delta);
  sync_action_bar_busy();
  show_outcome_if_over();
}

void CombatBackground::sync_action_bar_busy() {
  // A hero's next action would replace the dice still tumbling on the
  // table: the bar wakes once they have shown their faces.
  CombatActionBar* bar = get_action_bar();
  if (!bar) return;
  const CombatDiceRollOverlay* dice = show_dice_roll_overlay ? dice_overlay_.get() : nullptr;
  bar->set_busy(dice && !dice->has_shown_reveal());
}

void CombatBackground::show_outcome_if_over() {
  if (get_node_as<CombatOutcomeBanner>(CombatOutcomeBanner::NODE_NAME)) return;
  // The last blow lands, floats and shows its dice before the plaque.
  if (!turn_flow_->is_battle_over() || has_pending_combat_animations()) return;
  if (CombatDiceRollOverlay* dice = get_dice_roll_overlay(); dice && !dice->has_shown_reveal())
    return;
  targeting_->cancel();
  // Nothing can start any more: the bar rests faded under the pointer.
  if (CombatActionBar* bar = get_action_bar()) bar->set_inert(true);
  auto banner = std::make_unique<CombatOutcomeBanner>();
  banner->set_z_index(200);
  banner->set_material(mark_material_);
  std::shared_ptr<engine::Font> font = engine::ResourceLoader::load_font(ROCKNROLL_FONT_ASSET);
  if (!font) font = get_font_face(FontFace::ROCKNROLL);
  const bool won = !turn_flow_->living_ids(CombatTurnFlow::TEAM_FRIENDLY).empty();
  banner->show_outcome(won ? CombatTurnFlow::TEAM_FRIENDLY : CombatTurnFlow::TEAM_ENEMY,
                       layout_->stage_rect(), std::move(font));
  add_child(std::move(banner));
}

Dictionary CombatBackground::get_battle_outcome_snapshot() const {
  if (auto* banner = get_node_as<CombatOutcomeBanner>(CombatOutcomeBanner::NODE_NAME))
    return banner->snapshot();
  return Dictionary{{"visible", false}, {"winner", ""}};
}

void CombatBackground::_input(const engine::InputEvent& event) {
  if (!event.is_action_pressed(DEBUG_ADVANCE_TURN_ACTION)) return;
  advance_turn();
  if (engine::Viewport* vp = get_viewport()) vp->set_input_as_handled();
}

void CombatBackground::_unhandled_input(const engine::InputEvent& event) {
  // The action bar has taken the presses on its buttons by now.
  if (!targeting_->handle_input(event)) return;
  if (engine::Viewport* vp = get_viewport()) vp->set_input_as_handled();
}

// --- turns ---------------------------------------------------------------------------------

Array CombatBackground::get_placeholder_turn_order() {
  return CombatTurnFlow::placeholder_turn_order();
}

int64_t CombatBackground::advance_turn() {
  return turn_flow_->advance_turn();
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

// --- actions and turn flow -------------------------------------------------------------

namespace {

Dictionary record_of(const std::optional<ActionResult>& result) {
  return result ? result->to_dictionary() : Dictionary();
}

}  // namespace

Dictionary CombatBackground::perform_combat_action(const std::string& actor_id,
                                                   const std::string& action_id,
                                                   const std::string& target_id,
                                                   const Dictionary& options) {
  return record_of(turn_flow_->perform(actor_id, action_id, target_id, options));
}

Dictionary CombatBackground::perform_active_combat_action(const std::string& action_id,
                                                          const Dictionary& options) {
  return record_of(turn_flow_->perform_for_active(action_id, options));
}

Dictionary CombatBackground::perform_active_combat_action_on_target(const std::string& action_id,
                                                                    const std::string& target_id,
                                                                    const Dictionary& options) {
  return record_of(turn_flow_->perform_for_active_on(action_id, target_id, options));
}

void CombatBackground::_finish_active_action_if_needed(const Dictionary& result) {
  turn_flow_->finish_active_action(ActionResult::from_dictionary(result));
}

Dictionary CombatBackground::play_attack_event(const std::string& attacker_id,
                                               const std::string& target_id,
                                               const Dictionary& payload) {
  presentation_->ensure_event_flow();
  CombatEventBus* bus = get_combat_event_bus();
  if (!bus) return {};
  return bus->play_attack_event(attacker_id, target_id, payload);
}

Dictionary CombatBackground::play_ability_event(const Dictionary& request) {
  const CombatAbilityResolver::AttackEvent event =
      CombatAbilityResolver::resolve_attack_event(request);
  if (!event.is_attack) return {};
  return play_attack_event(event.attacker_id, event.target_id, event.payload);
}

int64_t CombatBackground::advance_combat_turn(const Dictionary& enemy_action_options) {
  return turn_flow_->advance_combat_turn(enemy_action_options);
}

Dictionary CombatBackground::resolve_active_enemy_turn(const Dictionary& options) {
  const std::optional<CombatTurnFlow::EnemyTurn> turn = turn_flow_->resolve_enemy_turn(options);
  if (!turn) return {};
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

bool CombatBackground::has_pending_combat_animations() {
  return turn_flow_->has_pending_animations();
}

bool CombatBackground::is_waiting_for_animation_gated_turn() const {
  return turn_flow_->is_waiting_for_gate();
}

Dictionary CombatBackground::get_turn_advance_delay_state() const {
  return turn_flow_->delay_state();
}

void CombatBackground::advance_turn_delay(double delta) {
  turn_flow_->advance_delay(delta);
}

void CombatBackground::request_animation_gated_turn_advance(const Dictionary& options) {
  turn_flow_->request_gated_advance(options);
}

std::vector<std::string> CombatBackground::get_living_combatant_ids(const std::string& team) {
  return turn_flow_->living_ids(team);
}

std::string CombatBackground::get_first_living_combatant_id(const std::string& team) {
  return turn_flow_->first_living(team);
}

bool CombatBackground::is_battle_over() {
  return turn_flow_->is_battle_over();
}

// --- presentation ---------------------------------------------------------------------

Dictionary CombatBackground::get_hit_stop_state() const {
  return presentation_->hit_stop_state();
}

void CombatBackground::advance_hit_stop(double delta) {
  presentation_->advance_hit_stop(delta);
}

Array CombatBackground::get_floating_combat_text_snapshots() const {
  return CombatFloatingText::snapshots(*this);
}

int64_t CombatBackground::get_pending_presentation_step_count() const {
  return presentation_->pending_step_count();
}

// --- targeting ---------------------------------------------------------------------------

namespace {

template <typename T>
Array to_array(const std::vector<T>& values) {
  Array out;
  for (const T& v : values) out.push_back(v);
  return out;
}

}  // namespace

Dictionary CombatBackground::begin_target_selection(const std::string& action_id) {
  return targeting_->begin(action_id);
}

void CombatBackground::cancel_target_selection() {
  targeting_->cancel();
}

bool CombatBackground::has_pending_target_selection() const {
  return targeting_->is_pending();
}

const std::string& CombatBackground::get_pending_action_id() const {
  return targeting_->action_id();
}

const std::string& CombatBackground::get_pending_target_mode() const {
  return targeting_->target_mode();
}

Array CombatBackground::get_pending_target_ids() const {
  return to_array(targeting_->target_ids());
}

const std::string& CombatBackground::get_pending_confirmation_target_id() const {
  return targeting_->previewed_target_id();
}

Array CombatBackground::get_pending_movement_tiles() const {
  return to_array(targeting_->movement_tiles());
}

Vector2i CombatBackground::get_pending_confirmation_tile() const {
  return targeting_->previewed_tile();
}

Dictionary CombatBackground::select_pending_target(const std::string& target_id,
                                                   const Dictionary& options) {
  return targeting_->select_target(target_id, options);
}

Dictionary CombatBackground::select_pending_destination_tile(const Variant& destination_tile,
                                                             const Dictionary& options) {
  return targeting_->select_tile(destination_tile, options);
}

Dictionary CombatBackground::_roll_options_for_action(const std::string& action_id) {
  return CombatTargeting::roll_options(action_id);
}

Dictionary CombatBackground::get_action_hover_description_snapshot() const {
  return targeting_->panel_snapshot();
}

void CombatBackground::on_action_hovered(const std::string& action_id) {
  targeting_->on_action_hovered(action_id);
}

}  // namespace vellicor
