// The head of the combat scene: it finds the combat services placed in the
// scene as named children (making the tactical grid when it is missing),
// owns the encounter model, and owns and wires the battle's parts. Each
// part reaches the scene only through its own narrow Collaborators, which
// the root answers, and reports what it changes by its own signals, which
// the root connects once. The public calls are the battle's own, for the
// lineups, tests and tools that drive a battle from outside; what only a
// part answers is asked of that part.
//
// Rectangles are in viewport pixels, y downward. A missing collaborator is
// never an error: whatever needs it returns a neutral value (-1, an empty
// record, the infinite point) and the rest of the battle runs on.
//
// Sources: combat_background.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_action_result.h"
#include "combat_ui/combat_dice_table.h"
#include "combat_ui/combat_input.h"
#include "combat_ui/combat_layout.h"
#include "combat_ui/combat_presentation_queue.h"
#include "combat_ui/combat_stage_host.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_targeting.h"
#include "combat_ui/combat_turn_flow.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Camera2D;
class InputEvent;
class Shader;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

class CombatActionBar;
class CombatDiceRollOverlay;
class CombatEncounterState;
class CombatEventBus;
class CombatImpactFeedback;
class CombatPresentationDirector;
class CombatTurnController;
class CombatTurnOrderBeads;
struct CombatDrawView;

class CombatBackground : public engine::Node2D,
                         public CombatStageHost,
                         private CombatLayout::Collaborators,
                         private CombatTurnFlow::Collaborators,
                         private CombatPresentationQueue::Collaborators,
                         private CombatTargeting::Collaborators,
                         private CombatDiceTable::Collaborators {
 public:
  static constexpr const char* DEBUG_ADVANCE_TURN_ACTION = CombatInput::DEBUG_ADVANCE_TURN_ACTION;
  static constexpr const char* MOVEMENT_ACTION_IDS[2] = {"stride", "step"};
  static constexpr const char* TARGET_MODE_SINGLE_ENEMY = CombatTargeting::TARGET_MODE_SINGLE_ENEMY;
  static constexpr const char* TARGET_MODE_MOVEMENT_TILE =
      CombatTargeting::TARGET_MODE_MOVEMENT_TILE;

  CombatBackground();
  explicit CombatBackground(std::string name);
  ~CombatBackground() override;
  std::string get_class_name() const override { return "CombatBackground"; }

  // --- settings (read and write directly; a setting that is not a number
  // reads as its default) -------------------------------------------------
  double outer_margin = 48.0;
  double top_strip_height = 52.0;
  double hud_height = 128.0;
  double stage_top_gap = 24.0;
  // How far the stage reaches down into the HUD rectangle.
  double stage_bottom_overlap = 44.0;
  bool show_bottom_bar = false;
  bool show_active_turn_spotlight = false;
  bool show_stage_center_glow = false;
  engine::Color active_turn_spotlight_color{1.0, 0.86, 0.46, 0.11};
  double active_turn_spotlight_top_half_width = 22.0;
  double active_turn_spotlight_bottom_half_width = 68.0;
  double active_turn_spotlight_body_clearance = 118.0;
  double active_turn_spotlight_floor_glow_half_width = 48.0;
  double active_turn_spotlight_floor_glow_half_height = 8.0;
  int64_t active_turn_spotlight_soft_layer_count = 3;
  double minimum_turn_advance_delay = 0.35;
  // Read when the node enters the tree.
  bool show_tactical_grid = true;
  bool show_dice_roll_overlay = false;

  // The parchment mark shader of the backdrop and the grid (null: none).
  void set_mark_shader(std::shared_ptr<engine::Shader> shader);
  const std::shared_ptr<engine::Shader>& get_mark_shader() const { return mark_shader_; }
  // The material made for it, or null.
  const std::shared_ptr<engine::ShaderMaterial>& get_mark_material() const override {
    return mark_material_;
  }
  // Creates, re-creates or clears the material and hands it out.
  void configure_mark_material();

  // --- layout (CombatLayout) ---------------------------------------------------
  engine::Rect2 get_top_strip_rect() const { return layout_->top_strip_rect(); }
  engine::Rect2 get_stage_rect() const override { return layout_->stage_rect(); }
  engine::Rect2 get_hud_rect() const { return layout_->hud_rect(); }

  // --- the grid: its answers, or the infinite point, -1, 0 or a disabled
  // snapshot without one ---------------------------------------------------------
  engine::Vector2 get_tactical_combatant_position(const std::string& id) const override {
    return board() ? board()->get_combatant_position(id) : infinite_point();
  }
  int64_t get_tactical_combatant_row(const std::string& id) const override {
    return board() ? board()->get_combatant_row(id) : -1;
  }
  double get_tactical_tile_size() const override { return board() ? board()->get_tile_size() : 0; }
  engine::Vector2 get_tactical_tile_center(engine::Vector2i tile) const {
    return board() ? board()->get_tile_center(tile) : infinite_point();
  }
  engine::Dictionary get_tactical_grid_snapshot() const {
    return board() ? board()->get_snapshot() : CombatTacticalGrid::disabled_snapshot();
  }

  // --- collaborators (looked up by child name while the reference is empty)
  std::shared_ptr<CombatEncounterState> get_encounter_state() override;
  // Replaces the battle's model before the root enters the tree (tests and
  // authored battles); null builds the demo roster on first use again.
  void set_encounter_state(std::shared_ptr<CombatEncounterState> model) {
    encounter_ = std::move(model);
  }
  CombatTurnController* get_turn_controller() override;
  CombatTurnOrderBeads* get_turn_order_beads() override;
  CombatTacticalGrid* get_tactical_grid() override;
  engine::Camera2D* get_combat_camera() override;
  CombatEventBus* get_combat_event_bus() override;
  CombatPresentationDirector* get_presentation_director() override;
  CombatImpactFeedback* get_impact_feedback() override;
  CombatActionBar* get_action_bar() override;
  // The mark of a combatant: the first child of the party lineup, then of
  // the enemy lineup, that answers that id; null for "" or none.
  engine::Node2D* get_combatant_mark(const std::string& combatant_id) const;
  // Null while `show_dice_roll_overlay` is off.
  CombatDiceRollOverlay* get_dice_roll_overlay() override { return dice_->overlay(); }

  // --- dice (CombatDiceTable) --------------------------------------------------
  engine::Dictionary get_dice_roll_overlay_snapshot() { return dice_->snapshot(); }
  // By hand (the overlay also steps itself every frame).
  void advance_dice_roll_overlay(double delta) { dice_->advance(delta); }
  // The camera shake offset the impact feedback last reported.
  engine::Vector2 get_camera_shake_offset() const override {
    return presentation_->camera_shake_offset();
  }

  // --- turns and actions (CombatTurnFlow; records of its typed results) ---------
  // The plain advance: next turn, no enemy turn; -1 without a controller.
  int64_t advance_turn() { return turn_flow_->advance_turn(); }
  int64_t get_active_turn_index() { return turn_flow_->active_index(); }
  engine::Dictionary perform_combat_action(const std::string& actor_id,
                                           const std::string& action_id,
                                           const std::string& target_id,
                                           const engine::Dictionary& options = {}) {
    return record_of(turn_flow_->perform(actor_id, action_id, target_id, options));
  }
  engine::Dictionary perform_active_combat_action(const std::string& action_id,
                                                  const engine::Dictionary& options = {}) {
    return record_of(turn_flow_->perform_for_active(action_id, options));
  }
  engine::Dictionary perform_active_combat_action_on_target(
      const std::string& action_id, const std::string& target_id,
      const engine::Dictionary& options = {}) {
    return record_of(turn_flow_->perform_for_active_on(action_id, target_id, options));
  }
  // The played event, or an empty record without an event bus.
  engine::Dictionary play_attack_event(const std::string& attacker_id, const std::string& target_id,
                                       const engine::Dictionary& payload = {}) {
    return presentation_->play_attack_event(attacker_id, target_id, payload);
  }
  int64_t advance_combat_turn(const engine::Dictionary& enemy_action_options = {}) {
    return turn_flow_->advance_combat_turn(enemy_action_options);
  }
  engine::Dictionary resolve_active_enemy_turn(const engine::Dictionary& options = {}) {
    const auto turn = turn_flow_->resolve_enemy_turn(options);
    return turn ? turn->to_dictionary() : engine::Dictionary();
  }
  bool has_pending_combat_animations() { return turn_flow_->has_pending_animations(); }
  bool is_waiting_for_animation_gated_turn() const { return turn_flow_->is_waiting_for_gate(); }
  engine::Dictionary get_turn_advance_delay_state() const { return turn_flow_->delay_state(); }
  void advance_turn_delay(double delta) { turn_flow_->advance_delay(delta); }
  // The outcome plaque, shown once the battle is over and its last blow
  // has played: {visible, winner, title, body, rect}.
  engine::Dictionary get_battle_outcome_snapshot() const;

  // --- presentation playback (CombatPresentationQueue) -------------------------
  engine::Dictionary get_hit_stop_state() const { return presentation_->hit_stop_state(); }
  void advance_hit_stop(double delta) { presentation_->advance_hit_stop(delta); }
  // {text, role, style, font_path, font_size, position} per floating text.
  engine::Array get_floating_combat_text_snapshots() const;

  // --- two-tap targeting and the hover panel (CombatTargeting) -----------------
  engine::Dictionary begin_target_selection(const std::string& action_id) {
    return targeting_->begin(action_id);
  }
  bool has_pending_target_selection() const { return targeting_->is_pending(); }
  const std::string& get_pending_action_id() const { return targeting_->action_id(); }
  const std::string& get_pending_target_mode() const { return targeting_->target_mode(); }
  engine::Array get_pending_target_ids() const;
  const std::string& get_pending_confirmation_target_id() const {
    return targeting_->previewed_target_id();
  }
  engine::Array get_pending_movement_tiles() const;
  engine::Vector2i get_pending_confirmation_tile() const { return targeting_->previewed_tile(); }
  engine::Dictionary select_pending_target(const std::string& target_id,
                                           const engine::Dictionary& options = {}) {
    return targeting_->select_target(target_id, options);
  }
  // The tile in any form the encounter model reads.
  engine::Dictionary select_pending_destination_tile(const engine::Variant& destination_tile,
                                                     const engine::Dictionary& options = {}) {
    return targeting_->select_tile(destination_tile, options);
  }
  engine::Dictionary get_action_hover_description_snapshot() const {
    return targeting_->panel_snapshot();
  }

  // --- backdrop queries (CombatDrawPass) ----------------------------------------
  bool is_bottom_bar_visible() const { return show_bottom_bar; }
  bool is_active_turn_spotlight_visible() const { return show_active_turn_spotlight; }
  bool is_stage_center_glow_visible() const { return show_stage_center_glow; }
  engine::Color get_active_turn_spotlight_color() const { return active_turn_spotlight_color; }
  engine::Vector2 get_active_turn_spotlight_target();
  // Empty when the target lies outside the stage.
  std::vector<engine::Vector2> get_active_turn_spotlight_shape_points();

  void _enter_tree() override;
  void _ready() override;
  void _process(double delta) override;
  void _input(const engine::InputEvent& event) override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

  // --- the parts (for tests and tools) -----------------------------------------
  CombatLayout& layout() const { return *layout_; }
  CombatTurnFlow& turn_flow() const { return *turn_flow_; }
  CombatPresentationQueue& presentation() const { return *presentation_; }
  CombatTargeting& targeting() const { return *targeting_; }
  CombatDiceTable& dice() const { return *dice_; }

 private:
  // --- what the parts ask of the root (beside the public calls above) ----------
  engine::Vector2 get_viewport_size() const override { return get_viewport_rect().size; }
  CombatLayout::Margins get_stage_margins() const override {
    return CombatLayout::Margins{outer_margin, top_strip_height, hud_height, stage_top_gap,
                                 stage_bottom_overlap};
  }
  bool are_dice_shown() const override { return show_dice_roll_overlay; }
  engine::Node2D& get_stage_node() override { return *this; }
  double get_minimum_turn_advance_delay() const override { return minimum_turn_advance_delay; }

  static engine::Dictionary record_of(const std::optional<ActionResult>& result) {
    return result ? result->to_dictionary() : engine::Dictionary();
  }
  // The grid as it stands now (the lineups ask while it is hidden too).
  const CombatTacticalGrid* board() const {
    return get_node_as<CombatTacticalGrid>("TacticalGrid");
  }
  void on_viewport_size_changed();
  void show_outcome_if_over();
  void sync_action_bar_busy();
  CombatDrawView draw_view();

  std::unique_ptr<CombatLayout> layout_;
  std::unique_ptr<CombatPresentationQueue> presentation_;
  std::unique_ptr<CombatTurnFlow> turn_flow_;
  std::unique_ptr<CombatDiceTable> dice_;
  std::unique_ptr<CombatTargeting> targeting_;

  std::shared_ptr<CombatEncounterState> encounter_;
  engine::NodeRef<CombatTurnController> turn_controller_;
  engine::NodeRef<CombatTurnOrderBeads> beads_;
  engine::NodeRef<CombatTacticalGrid> grid_;
  engine::NodeRef<engine::Camera2D> camera_;
  engine::NodeRef<CombatEventBus> bus_;
  engine::NodeRef<CombatPresentationDirector> director_;
  engine::NodeRef<CombatImpactFeedback> impact_;
  engine::NodeRef<CombatActionBar> action_bar_;
  std::shared_ptr<engine::Shader> mark_shader_;
  std::shared_ptr<engine::ShaderMaterial> mark_material_;
  bool resize_connected_ = false;
};

}  // namespace vellicor
