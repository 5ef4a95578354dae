/*
 * Runs the battle scene's root node: it builds the layout, presentation, turn, dice and targeting
 * parts, hands each of them itself as a collaborator, and joins them through signals. Entering the
 * tree looks up the named children, and _ready() then assembles the stage in a fixed order that
 * ends with the first turn under way. After that each frame advances the timers, refreshes the
 * action bar and checks for a winner, while taps are read into targeting calls. Drawing gathers
 * settings, layout and the active turn into one view record that the draw pass paints. The
 * encounter state is created on first request and shared from then on.
 */
#include "combat_ui/combat_background.h"

#include <memory>
#include <optional>
#include <string>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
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
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/viewport.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::finite_or;
using engine::Vector2;
using engine::Vector2i;

CombatBackground::CombatBackground() : CombatBackground("CombatBackground") {}

// C++ builds members in the order the class declares them, not in the order of this list, and the
// later parts bind references to the earlier ones. So layout_ must be declared before
// presentation_ and dice_, presentation_ before turn_flow_, and turn_flow_ and dice_ before
// targeting_. The root is itself still under construction here: a part's constructor that called
// back into it could meet members not yet built.
CombatBackground::CombatBackground(std::string name)
    : engine::Node2D(std::move(name)),
      // The parts see the root only as their own collaborators, and one
      // another as the siblings they work with.
      layout_(std::make_unique<CombatLayout>(static_cast<CombatLayout::Collaborators&>(*this))),
      presentation_(std::make_unique<CombatPresentationQueue>(
          static_cast<CombatPresentationQueue::Collaborators&>(*this), *layout_)),
      turn_flow_(std::make_unique<CombatTurnFlow>(
          static_cast<CombatTurnFlow::Collaborators&>(*this), *presentation_)),
      dice_(std::make_unique<CombatDiceTable>(static_cast<CombatDiceTable::Collaborators&>(*this),
                                              *layout_)),
      targeting_(std::make_unique<CombatTargeting>(
          static_cast<CombatTargeting::Collaborators&>(*this), *turn_flow_, *layout_, *dice_)) {
  // The framed backdrop, shaded as ink on paper, changes only between turns.
  set_picture_cached(true);
  // A mark's finished animation may be what a waiting turn advance waits for.
  presentation_->mark_animation_finished.connect(turn_flow_.get(),
                                                 &CombatTurnFlow::try_complete_gated_advance);
  // These links are made in the constructor, so signals sent while _ready() assembles the scene
  // already find their listeners.
  layout_->grid_placed.connect(turn_flow_.get(), &CombatTurnFlow::sync_grid_from_model);
  // A target choice belongs to the turn it was begun in, so the next turn's start drops it.
  turn_flow_->turn_started.connect(targeting_.get(), &CombatTargeting::cancel);
  turn_flow_->board_changed.connect(targeting_.get(), &CombatTargeting::sync_highlights);
  turn_flow_->units_moved.connect(this, [this] { layout_->place_lineups(); });
  turn_flow_->action_spent.connect(
      this, [this](const ActionResult& result) { dice_->show_for_result(result); });
  // Marks the bar busy as soon as a roll appears; waiting for the next _process() would leave it
  // open to a press in between.
  dice_->roll_shown.connect(this, [this] { sync_action_bar_busy(); });
}

// Destroying a unique_ptr needs the complete type, so the destructor is defined here, where the
// parts' types are known.
CombatBackground::~CombatBackground() = default;

// --- the named children ------------------------------------------------------------------

namespace {

// A named child of the wanted class, found again while the reference is empty.
template <typename T>
T* lookup(const engine::Node& self, engine::NodeRef<T>& ref, const char* name) {
  // Only an empty reference searches. A miss leaves it empty, so a child added later is found by
  // the next call; until then callers get null and must check for it.
  if (!ref) ref.reset(self.get_node_as<T>(name));
  return ref.get();
}

}  // namespace

std::shared_ptr<CombatEncounterState> CombatBackground::get_encounter_state() {
  // Whoever asks first, even before _ready(), causes the build, and later callers share the same
  // encounter.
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

engine::Node2D* CombatBackground::get_combatant_mark(const std::string& combatant_id) const {
  return CombatUnitMarks(*this).node_of(combatant_id);
}

// --- the mark material ------------------------------------------------------------------

void CombatBackground::set_mark_shader(std::shared_ptr<engine::Shader> shader) {
  // Only stores the shader. The material takes it up in configure_mark_material(), which the
  // queued redraw runs through _draw().
  mark_shader_ = std::move(shader);
  queue_redraw();
}

// Runs in _ready() and again on each _draw(), so it must stay cheap and repeatable. The current
// material is moved in and replaced by the one returned, which is then shared with the grid, if
// there is one, and last with the dice.
void CombatBackground::configure_mark_material() {
  mark_material_ = CombatDrawPass::mark_material(mark_shader_, std::move(mark_material_));
  set_material(mark_material_);
  if (CombatTacticalGrid* grid = get_tactical_grid()) grid->set_material(mark_material_);
  dice_->share_material();
}

// --- assembly -------------------------------------------------------------------------

void CombatBackground::_enter_tree() {
  // The results are dropped on purpose: each call fills its cached reference, and a child not
  // there yet is looked for again on later use.
  get_turn_controller();
  get_turn_order_beads();
  get_tactical_grid();
  get_combat_camera();
  get_combat_event_bus();
  get_presentation_director();
  get_impact_feedback();
  get_action_bar();
}

void CombatBackground::_ready() {
  configure_mark_material();
  if (CombatTacticalGrid* grid = layout_->ensure_grid(show_tactical_grid)) {
    grid_.reset(grid);
    // configure_mark_material() ran before ensure_grid(), so a grid supplied only by that call has
    // not received the material yet.
    grid->set_material(mark_material_);
  }
  CombatInput::ensure_debug_advance_action();
  // A second _ready() must not connect again, or each resize would lay everything out twice.
  // Without a viewport the flag stays false and a later _ready() retries.
  if (!resize_connected_) {
    if (engine::Viewport* vp = get_owning_viewport()) {
      vp->size_changed.connect(this, [this] { on_viewport_size_changed(); });
      resize_connected_ = true;
    }
  }
  layout_->ensure_camera();
  presentation_->ensure_impact_feedback();
  get_encounter_state();
  turn_flow_->connect_turn_signals();
  presentation_->ensure_event_flow();
  presentation_->ensure_director_flow();
  layout_->place_grid();
  layout_->place_beads();
  layout_->place_action_bar();
  targeting_->connect_action_bar();
  targeting_->ensure_panel();
  // Starts the order only after the turn signals, event flow, grid, beads, bar and hover panel are
  // set up, so that the first turn has everything it reports to.
  turn_flow_->start_turn_order();
  layout_->place_lineups();
  presentation_->connect_all_mark_signals();
  turn_flow_->sync_health_overlays();
  targeting_->sync_indicators();
  queue_redraw();
}

void CombatBackground::on_viewport_size_changed() {
  layout_->sync_camera();
  presentation_->ensure_impact_feedback();
  layout_->place_grid();
  layout_->place_beads();
  layout_->place_action_bar();
  layout_->place_lineups();
  // From the units where the new layout stood them: a roll on the table
  // and its floating texts keep clear of the blow and follow its units.
  dice_->place_on_stage();
  presentation_->follow_floating_texts();
  // The banner is opened only once a winner is settled, so resizes before that skip this step.
  if (auto* banner = get_node_as<CombatOutcomeBanner>(CombatOutcomeBanner::NODE_NAME))
    banner->place(layout_->stage_rect());
  queue_redraw();
}

// --- the frame and input -----------------------------------------------------------------

void CombatBackground::_process(double delta) {
  // The timers go first, so the busy state and the winner check below see what this frame's
  // advance has changed.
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
  // The banner's presence among the children is the record that the outcome was shown; it keeps
  // this per-frame check from opening another.
  if (get_node_as<CombatOutcomeBanner>(CombatOutcomeBanner::NODE_NAME)) return;
  const std::optional<std::string> winner = turn_flow_->settled_winner();
  if (!winner) return;
  targeting_->cancel();
  // Nothing can start any more: the bar rests faded under the pointer.
  if (CombatActionBar* bar = get_action_bar()) bar->set_inert(true);
  CombatOutcomeBanner::open(*this, *winner, layout_->stage_rect(), mark_material_);
}

Dictionary CombatBackground::get_battle_outcome_snapshot() const {
  if (auto* banner = get_node_as<CombatOutcomeBanner>(CombatOutcomeBanner::NODE_NAME))
    return banner->snapshot();
  // This is the answer until the banner opens, even if turn_flow_ has already settled a winner
  // that the next _process() will show.
  return Dictionary{{"visible", false}, {"winner", ""}};
}

void CombatBackground::_input(const engine::InputEvent& event) {
  // Other events return before being marked as handled, so they travel on to the rest of the
  // scene.
  if (!event.is_action_pressed(DEBUG_ADVANCE_TURN_ACTION)) return;
  advance_turn();
  if (engine::Viewport* vp = get_viewport()) vp->set_input_as_handled();
}

void CombatBackground::_unhandled_input(const engine::InputEvent& event) {
  // The action bar has taken the presses on its buttons by now.
  const CombatInput::Tap tap = CombatInput::read(event, targeting_->target_mode(),
                                                 get_tactical_grid(), CombatUnitMarks(*this));
  if (tap.kind == CombatInput::Tap::Kind::NONE) return;
  // Every kind other than NONE and TILE ends in tap_target(), so a kind added later needs its own
  // branch here.
  if (tap.kind == CombatInput::Tap::Kind::TILE)
    targeting_->select_tile(tap.tile, {});
  else
    targeting_->tap_target(tap.enemy_id);
  if (engine::Viewport* vp = get_viewport()) vp->set_input_as_handled();
}

// --- the backdrop -------------------------------------------------------------------------

Vector2 CombatBackground::get_active_turn_spotlight_target() {
  // Uses the same call as draw_view(), so the reported point agrees with the drawn one.
  return layout_->spotlight_target(CombatTurnEntry::from_dictionary(turn_flow_->active_entry()));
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
  const CombatTurnEntry turn = CombatTurnEntry::from_dictionary(turn_flow_->active_entry());
  v.spotlight_target = layout_->spotlight_target(turn);
  // One factor for the active unit scales all the spotlight's lengths, keeping its proportions. A
  // setting that is not finite is replaced by its default before scaling: with k = 1.5, a NaN top
  // half width becomes 22 * 1.5 = 33. The layer count is a number of layers, not a length, and
  // stays unscaled.
  const double k = layout_->spotlight_scale(turn.id);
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
  // Built from a fresh draw_view(), so the points follow the current turn and layout without
  // waiting for a redraw.
  return CombatDrawPass::spotlight_shape(draw_view());
}

void CombatBackground::_draw() {
  // Must precede the drawing, so that a shader set since the last draw is already in the material.
  configure_mark_material();
  CombatDrawPass::draw(*this, draw_view());
  targeting_->refresh_panel();
}

// --- turns and the calls that answer with records ------------------------------------------

Array CombatBackground::get_floating_combat_text_snapshots() const {
  return CombatFloatingText::snapshots(*this);
}

Array CombatBackground::get_pending_target_ids() const {
  return engine::to_array(targeting_->target_ids());
}

Array CombatBackground::get_pending_movement_tiles() const {
  // Fills a new array in targeting's own order; changing it leaves the pending choice untouched,
  // and with no tiles pending it is empty.
  Array tiles;
  for (const Vector2i tile : targeting_->movement_tiles()) tiles.push_back(tile);
  return tiles;
}

}  // namespace vellicor
