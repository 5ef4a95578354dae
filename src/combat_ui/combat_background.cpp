#include "combat_ui/combat_background.h"

#include <memory>

#include "combat/combat_ability_resolver.h"
#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_draw_pass.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_floating_text.h"
#include "combat_ui/combat_impact_feedback.h"
#include "combat_ui/combat_input.h"
#include "combat_ui/combat_outcome_banner.h"
#include "combat_ui/combat_presentation_director.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/camera_2d.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/viewport.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::finite_or;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

CombatBackground::CombatBackground() : CombatBackground("CombatBackground") {}

CombatBackground::CombatBackground(std::string name)
    : engine::Node2D(std::move(name)),
      // The parts see the root only as their own collaborators, and one
      // another as the siblings they work with.
      layout_(std::make_unique<CombatLayout>(static_cast<CombatLayout::Collaborators&>(*this))),
      presentation_(std::make_unique<CombatPresentationQueue>(
          static_cast<CombatPresentationQueue::Collaborators&>(*this), *layout_)),
      turn_flow_(std::make_unique<CombatTurnFlow>(
          static_cast<CombatTurnFlow::Collaborators&>(*this), *presentation_)),
      targeting_(std::make_unique<CombatTargeting>(
          static_cast<CombatTargeting::Collaborators&>(*this), *turn_flow_, *layout_)),
      dice_(std::make_unique<CombatDiceTable>(static_cast<CombatDiceTable::Collaborators&>(*this),
                                              *layout_)) {
  // The framed backdrop, shaded as ink on paper, changes only between turns.
  set_picture_cached(true);
  // A mark's finished animation may be what a waiting turn advance waits for.
  presentation_->mark_animation_finished.connect(turn_flow_.get(),
                                                 &CombatTurnFlow::try_complete_gated_advance);
  layout_->grid_placed.connect(turn_flow_.get(), &CombatTurnFlow::sync_grid_from_model);
  turn_flow_->turn_started.connect(targeting_.get(), &CombatTargeting::cancel);
  turn_flow_->board_changed.connect(targeting_.get(), &CombatTargeting::sync_highlights);
  turn_flow_->units_moved.connect(this, [this] { layout_->place_lineups(); });
}

CombatBackground::~CombatBackground() = default;

// --- the named children, the mark material and the grid ---------------------------

namespace {

// A named child of the wanted class, found again while the reference is empty.
template <typename T>
T* lookup(const engine::Node& self, engine::NodeRef<T>& ref, const char* name) {
  if (!ref) ref.reset(self.get_node_as<T>(name));
  return ref.get();
}

}  // namespace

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

CombatEventBus* CombatBackground::get_combat_event_bus() {
  return lookup(*this, bus_, "EventBus");
}

CombatPresentationDirector* CombatBackground::get_presentation_director() {
  return lookup(*this, director_, "PresentationDirector");
}

CombatImpactFeedback* CombatBackground::get_impact_feedback() {
  return lookup(*this, impact_, "ImpactFeedback");
}

CombatActionBar* CombatBackground::get_action_bar() {
  return lookup(*this, action_bar_, "ActionBar");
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

// --- the camera shake -----------------------------------------------------------------

void CombatBackground::ensure_impact_feedback() {
  CombatImpactFeedback* impact = get_impact_feedback();
  if (!impact) return;
  impact->set_viewport_size(layout_->viewport_size());
  if (!impact->camera_offset_changed.is_connected(this,
                                                  &CombatBackground::on_camera_offset_changed))
    impact->camera_offset_changed.connect(this, &CombatBackground::on_camera_offset_changed);
}

void CombatBackground::on_camera_offset_changed(Vector2 offset) {
  camera_shake_offset_ = offset.is_finite() ? offset : Vector2();
  layout_->sync_camera();
}

// --- the mark material ------------------------------------------------------------------

void CombatBackground::set_mark_shader(std::shared_ptr<engine::Shader> shader) {
  mark_shader_ = std::move(shader);
  queue_redraw();
}

void CombatBackground::configure_mark_material() {
  if (!mark_shader_) {
    mark_material_.reset();
  } else if (!mark_material_ || mark_material_->get_shader() != mark_shader_) {
    mark_material_ = std::make_shared<engine::ShaderMaterial>(mark_shader_);
    const std::pair<const char*, double> params[] = {
        {"seed", 20260620.0},        {"grain_strength", 0.16},     {"edge_wear", 0.16},
        {"ink_tint_strength", 0.36}, {"paper_tint_strength", 0.2}, {"saturation_strength", 0.72},
        {"brightness_limit", 0.86},
    };
    for (const auto& [name, value] : params) mark_material_->set_shader_parameter(name, value);
  }
  set_material(mark_material_);
  if (CombatTacticalGrid* grid = get_tactical_grid()) grid->set_material(mark_material_);
  // The overlay takes the material only while it is in use, and is not made here.
  if (engine::Node* overlay = get_node_or_null("DiceRollOverlay")) {
    if (auto* item = dynamic_cast<engine::CanvasItem*>(overlay))
      item->set_material(show_dice_roll_overlay ? mark_material_ : nullptr);
  }
}

// --- the tactical grid -------------------------------------------------------------------

void CombatBackground::ensure_tactical_grid() {
  CombatTacticalGrid* grid = get_tactical_grid();
  if (!show_tactical_grid) {
    if (grid) grid->hide();
    return;
  }
  if (!grid) {
    auto made = std::make_unique<CombatTacticalGrid>();
    made->set_z_index(1);
    made->head_room_tiles = HEAD_ROOM_TILES;
    grid = add_child(std::move(made));
    grid_.reset(grid);
  }
  grid->show();
  grid->set_material(mark_material_);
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
  layout_->place_beads();
  layout_->place_action_bar();
  layout_->place_lineups();
  // From the units where the new layout stood them: a roll on the table
  // and its floating texts keep clear of the blow and follow its units.
  dice_->place_on_stage();
  presentation_->follow_floating_texts();
  if (auto* banner = get_node_as<CombatOutcomeBanner>(CombatOutcomeBanner::NODE_NAME))
    banner->place(layout_->stage_rect());
  queue_redraw();
}

// --- the frame and input -----------------------------------------------------------------

void CombatBackground::_process(double delta) {
  advance_hit_stop(delta);
  advance_turn_delay(delta);
  sync_action_bar_busy();
  show_outcome_if_over();
}

void CombatBackground::sync_action_bar_busy() {
  // A hero's next action would replace the dice still tumbling on the
  // table: the bar wakes once they have shown their faces.
  if (CombatActionBar* bar = get_action_bar()) bar->set_busy(dice_->is_tumbling());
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
  const bool won = !turn_flow_->living_ids(CombatTurnFlow::TEAM_FRIENDLY).empty();
  CombatOutcomeBanner::open(*this, won ? CombatTurnFlow::TEAM_FRIENDLY : CombatTurnFlow::TEAM_ENEMY,
                            layout_->stage_rect(), mark_material_);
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
  const CombatInput::Tap tap = CombatInput::read(event, targeting_->target_mode(),
                                                 get_tactical_grid(), CombatUnitMarks(*this));
  if (tap.kind == CombatInput::Tap::Kind::NONE) return;
  if (tap.kind == CombatInput::Tap::Kind::TILE)
    targeting_->select_tile(tap.tile, {});
  else
    targeting_->tap_target(tap.enemy_id);
  if (engine::Viewport* vp = get_viewport()) vp->set_input_as_handled();
}

bool CombatBackground::show_dice_roll_for_action_result(const ActionResult& action_result) {
  const bool shown = dice_->show_for_result(action_result);
  if (shown) sync_action_bar_busy();
  return shown;
}

bool CombatBackground::show_dice_roll_for_action_result(const Dictionary& action_result) {
  const bool shown = dice_->show_for_result(action_result);
  if (shown) sync_action_bar_busy();
  return shown;
}

// --- the backdrop -------------------------------------------------------------------------

Vector2 CombatBackground::get_active_turn_spotlight_target() {
  const engine::Rect2 stage = get_stage_rect();
  const CombatTurnFlow::ActiveTurn turn = CombatTurnFlow::ActiveTurn::from_entry(get_active_turn());
  // On the board the beam falls on the combatant's own tile; the turn
  // entry's stage ratio places it only where there is no board.
  const Vector2 on_board = get_tactical_combatant_position(turn.id);
  if (on_board.is_finite()) return on_board;
  if (!turn.stage_x_ratio || !turn.stage_baseline_from_bottom) return stage.get_center();
  return Vector2(stage.position.x + stage.size.x * *turn.stage_x_ratio,
                 stage.end().y - *turn.stage_baseline_from_bottom);
}

CombatDrawView CombatBackground::draw_view() {
  CombatDrawView v;
  v.viewport_size = get_viewport_rect().size;
  v.frame_width = layout_->frame_width();
  v.top_strip = layout_->top_strip_rect();
  v.stage = layout_->stage_rect();
  v.hud = layout_->hud_rect();
  v.show_stage_center_glow = show_stage_center_glow;
  v.show_active_turn_spotlight = show_active_turn_spotlight;
  v.show_bottom_bar = show_bottom_bar;
  v.spotlight_target = get_active_turn_spotlight_target();
  // The beam and its glow are sized for a figure at its own size; on a
  // board they shrink with the figures.
  const double k =
      get_tactical_combatant_position(CombatTurnEntry::from_dictionary(get_active_turn()).id)
              .is_finite()
          ? mark_scale_for_tile(get_tactical_tile_size())
          : 1.0;
  v.spotlight_color = active_turn_spotlight_color;
  v.spotlight_top_half_width = finite_or(active_turn_spotlight_top_half_width, 22.0) * k;
  v.spotlight_bottom_half_width = finite_or(active_turn_spotlight_bottom_half_width, 68.0) * k;
  v.spotlight_body_clearance = finite_or(active_turn_spotlight_body_clearance, 118.0) * k;
  v.spotlight_floor_glow_half_width =
      finite_or(active_turn_spotlight_floor_glow_half_width, 48.0) * k;
  v.spotlight_floor_glow_half_height =
      finite_or(active_turn_spotlight_floor_glow_half_height, 8.0) * k;
  v.spotlight_soft_layer_count = active_turn_spotlight_soft_layer_count;
  return v;
}

std::vector<Vector2> CombatBackground::get_active_turn_spotlight_shape_points() {
  return CombatDrawPass::spotlight_shape(draw_view());
}

std::vector<Vector2> CombatBackground::spotlight_outline(engine::Rect2 stage, Vector2 target,
                                                         double top_half_width,
                                                         double bottom_half_width,
                                                         double body_clearance) {
  return CombatDrawPass::spotlight_outline(stage, target, top_half_width, bottom_half_width,
                                           body_clearance);
}

void CombatBackground::_draw() {
  configure_mark_material();
  CombatDrawPass::draw(*this, draw_view());
  targeting_->refresh_panel();
}

// --- turns and the calls that answer with records ------------------------------------------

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

namespace {

template <typename T>
Array to_array(const std::vector<T>& values) {
  Array out;
  for (const T& v : values) out.push_back(v);
  return out;
}

}  // namespace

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

Array CombatBackground::get_floating_combat_text_snapshots() const {
  return CombatFloatingText::snapshots(*this);
}

Array CombatBackground::get_pending_target_ids() const {
  return to_array(targeting_->target_ids());
}

Array CombatBackground::get_pending_movement_tiles() const {
  return to_array(targeting_->movement_tiles());
}

}  // namespace vellicor
