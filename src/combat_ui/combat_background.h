// The head of the combat scene. It finds the combat services placed in the
// scene as named children (creating the tactical grid when it is missing),
// owns the encounter model, wires turn controller, beads, lineups, camera,
// event bus, presentation director, impact feedback and action bar, and
// draws the battle backdrop beneath its children. The work is done by four
// parts it owns and wires: the layout (CombatStageLayout), the turn flow
// (CombatTurnFlow), the presentation queue (CombatPresentationQueue) and the
// two-tap targeting with its hover panel (CombatTargeting). The root keeps
// the battle's public calls and hands each to its part; each part reaches
// only its own Collaborators, which the root answers (the nodes it found,
// its settings, and the calls of the other parts).
//
// Rectangles are in viewport pixels, y downward. A missing collaborator is
// never an error: whatever needs it returns a neutral value (-1, an empty
// record, the infinite point) and the rest of the battle runs on.
//
// Sources: combat_background.cpp (assembly, collaborators, turns and the
// calls handed to the parts), combat_background_drawing.cpp (the backdrop
// and the mark material), combat_background_grid.cpp (the tactical grid),
// combat_background_services.cpp (the event bus, director, impact feedback,
// action bar and dice roll overlay).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_action_result.h"
#include "combat_ui/combat_presentation_queue.h"
#include "combat_ui/combat_stage_host.h"
#include "combat_ui/combat_stage_layout.h"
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
class CombatEnemyLineup;
class CombatPartyLineup;
class CombatEventBus;
class CombatImpactFeedback;
class CombatPresentationDirector;
class CombatTacticalGrid;
class CombatTurnController;
class CombatTurnOrderBeads;

class CombatBackground : public engine::Node2D,
                         public CombatStageHost,
                         private CombatStageLayout::Collaborators,
                         private CombatTurnFlow::Collaborators,
                         private CombatPresentationQueue::Collaborators,
                         private CombatTargeting::Collaborators {
 public:
  static constexpr const char* DEBUG_ADVANCE_TURN_ACTION = "combat_debug_advance_turn";
  static constexpr const char* MOVEMENT_ACTION_IDS[2] = {"stride", "step"};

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

  // --- layout --------------------------------------------------------------
  engine::Rect2 get_top_strip_rect() const;
  engine::Rect2 get_stage_rect() const override;
  engine::Rect2 get_hud_rect() const;

  // --- the grid --------------------------------------------------------------
  // The grid's answers, or the infinite point without a grid.
  engine::Vector2 get_tactical_combatant_position(const std::string& combatant_id) const override;
  int64_t get_tactical_combatant_row(const std::string& combatant_id) const override;
  double get_tactical_tile_size() const override;
  engine::Vector2 get_tactical_tile_center(engine::Vector2i tile) const;
  // The grid's snapshot, or a disabled one without a grid.
  engine::Dictionary get_tactical_grid_snapshot() const;
  // Hands the grid size to the model, then the model's placements to the grid.
  void sync_tactical_grid_from_model() override;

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
  CombatPartyLineup* get_party_lineup() const;
  CombatEnemyLineup* get_enemy_lineup() const;
  // The mark of a combatant: the first child of the party lineup, then of
  // the enemy lineup, that answers that id; null for "" or none.
  engine::Node2D* get_combatant_mark(const std::string& combatant_id) const;
  // The "DiceRollOverlay" child; created (above the stage, z 80) when
  // `show_dice_roll_overlay` is on and there is none. Null while it is off.
  CombatDiceRollOverlay* get_dice_roll_overlay() override;

  // --- dice ------------------------------------------------------------------
  // `visible` false and no dice while the overlay is off; else its snapshot.
  engine::Dictionary get_dice_roll_overlay_snapshot();
  // Steps the roll animation by hand (it also steps itself every frame).
  void advance_dice_roll_overlay(double delta);
  // Shows the dice of a spent action's result; nothing when it has none or
  // the overlay is off. False when nothing was shown.
  bool show_dice_roll_for_action_result(const engine::Dictionary& action_result);
  bool show_dice_roll_for_action_result(const ActionResult& action_result) override;

  // The camera shake offset the impact feedback last reported.
  engine::Vector2 get_camera_shake_offset() const override { return camera_shake_offset_; }

  // --- turns -----------------------------------------------------------------
  // The entries used while no encounter model exists; the first one also
  // stands for the active turn while there are no turns.
  static engine::Array get_placeholder_turn_order();
  // The plain advance: next turn, no enemy turn; -1 without a controller.
  int64_t advance_turn();
  int64_t get_active_turn_index();
  // The controller's active entry, else the placeholder's first.
  engine::Dictionary get_active_turn();

  // --- actions and turn flow (CombatTurnFlow) ---------------------------------
  // The one road by which any action reaches the encounter model; plays its
  // event and dice when spent. An empty record without a model.
  engine::Dictionary perform_combat_action(const std::string& actor_id,
                                           const std::string& action_id,
                                           const std::string& target_id,
                                           const engine::Dictionary& options = {});
  // For the active friendly combatant; a non-movement action goes against
  // the first living enemy.
  engine::Dictionary perform_active_combat_action(const std::string& action_id,
                                                  const engine::Dictionary& options = {});
  engine::Dictionary perform_active_combat_action_on_target(const std::string& action_id,
                                                            const std::string& target_id,
                                                            const engine::Dictionary& options = {});
  // The played event, or an empty record without an event bus.
  engine::Dictionary play_attack_event(const std::string& attacker_id, const std::string& target_id,
                                       const engine::Dictionary& payload = {});
  // Resolves a strike request with the ability resolver and plays the
  // attack; an empty record when refused or without a bus.
  engine::Dictionary play_ability_event(const engine::Dictionary& request);
  // Plain advance, then the enemy turns, or a gated advance while an
  // animation plays. The active index after the call.
  int64_t advance_combat_turn(const engine::Dictionary& enemy_action_options = {});
  // The enemy's whole turn: strike when in range, else stride closer.
  engine::Dictionary resolve_active_enemy_turn(const engine::Dictionary& options = {});
  bool has_pending_combat_animations();
  bool is_waiting_for_animation_gated_turn() const;
  // {active, duration, remaining}
  engine::Dictionary get_turn_advance_delay_state() const;
  void advance_turn_delay(double delta);
  // Asks for the turn to pass once no mark animates and the delay ran out.
  void request_animation_gated_turn_advance(const engine::Dictionary& enemy_action_options = {});
  // After a spent player action: the turn passes when no action is left.
  void _finish_active_action_if_needed(const engine::Dictionary& result);
  // Living combatants of a team ("friendly", "enemy") in turn order.
  std::vector<std::string> get_living_combatant_ids(const std::string& team) override;
  std::string get_first_living_combatant_id(const std::string& team);
  // One side has no living combatant left: no turn advances any more.
  bool is_battle_over() override;
  // The outcome plaque, shown once the battle is over and its last blow
  // has played: {visible, winner, title, body, rect}.
  engine::Dictionary get_battle_outcome_snapshot() const;

  // --- presentation playback (CombatPresentationQueue) -------------------------
  // {active, duration, remaining}
  engine::Dictionary get_hit_stop_state() const;
  void advance_hit_stop(double delta);
  // {text, role, style, font_path, font_size, position} per floating text.
  engine::Array get_floating_combat_text_snapshots() const;
  // Steps held for an attacker's frame, per trigger actor.
  int64_t get_pending_presentation_step_count() const;

  // --- two-tap targeting and the hover panel (CombatTargeting) -----------------
  static constexpr const char* TARGET_MODE_SINGLE_ENEMY = CombatTargeting::TARGET_MODE_SINGLE_ENEMY;
  static constexpr const char* TARGET_MODE_MOVEMENT_TILE =
      CombatTargeting::TARGET_MODE_MOVEMENT_TILE;
  engine::Dictionary begin_target_selection(const std::string& action_id);
  void cancel_target_selection() override;
  bool has_pending_target_selection() const;
  const std::string& get_pending_action_id() const;
  const std::string& get_pending_target_mode() const;
  engine::Array get_pending_target_ids() const;
  const std::string& get_pending_confirmation_target_id() const;
  engine::Array get_pending_movement_tiles() const;
  engine::Vector2i get_pending_confirmation_tile() const;
  // First tap previews, a second on the same target confirms.
  engine::Dictionary select_pending_target(const std::string& target_id,
                                           const engine::Dictionary& options = {});
  // The tile in any form the encounter model reads.
  engine::Dictionary select_pending_destination_tile(const engine::Variant& destination_tile,
                                                     const engine::Dictionary& options = {});
  // The dice of a confirming tap, from the process-wide generator.
  static engine::Dictionary _roll_options_for_action(const std::string& action_id);
  // The panel's record with visible, rect and shader_path.
  engine::Dictionary get_action_hover_description_snapshot() const;
  // The action bar's hover report ("" when the pointer left its buttons).
  void on_action_hovered(const std::string& action_id);

  // --- backdrop queries --------------------------------------------------------
  bool is_bottom_bar_visible() const { return show_bottom_bar; }
  bool is_active_turn_spotlight_visible() const { return show_active_turn_spotlight; }
  bool is_stage_center_glow_visible() const { return show_stage_center_glow; }
  engine::Color get_active_turn_spotlight_color() const { return active_turn_spotlight_color; }
  engine::Vector2 get_active_turn_spotlight_target();
  // Empty when the target lies outside the stage.
  std::vector<engine::Vector2> get_active_turn_spotlight_shape_points();
  // The 17-point beam outline for a stage, a target and two half widths.
  static std::vector<engine::Vector2> spotlight_outline(engine::Rect2 stage, engine::Vector2 target,
                                                        double top_half_width,
                                                        double bottom_half_width,
                                                        double body_clearance);

  void _enter_tree() override;
  void _ready() override;
  void _process(double delta) override;
  void _input(const engine::InputEvent& event) override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

  // --- the parts, for one another (and for tests) -----------------------------
  CombatStageLayout& layout() const { return *layout_; }
  CombatTurnFlow& turn_flow() const { return *turn_flow_; }
  CombatPresentationQueue& presentation() const { return *presentation_; }
  CombatTargeting& targeting() const { return *targeting_; }

 private:
  // --- what the parts ask of the root ------------------------------------------
  engine::Vector2 get_viewport_size() const override { return get_viewport_rect().size; }
  CombatStageLayout::Margins get_stage_margins() const override;
  CombatDiceRollOverlay* find_dice_roll_overlay() const override;
  engine::Node2D& get_stage_node() override { return *this; }
  double get_minimum_turn_advance_delay() const override { return minimum_turn_advance_delay; }
  void place_lineups() override;
  void ensure_combat_event_flow() override;
  void connect_all_mark_signals() override;
  void sync_target_highlights() override;
  engine::Rect2 get_hover_panel_rect(
      const CombatActionHoverText::KeepClear& keep_clear) const override;
  CombatTurnFlow::ActiveTurn get_active_turn_entry() override;
  std::optional<ActionResult> perform_active_action_on(const std::string& action_id,
                                                       const std::string& target_id,
                                                       const engine::Dictionary& options) override;
  void finish_active_action(const ActionResult& result) override;

  void ensure_tactical_grid();
  void ensure_debug_input_action();
  void ensure_camera();
  void ensure_impact_feedback();
  void on_camera_offset_changed(engine::Vector2 offset);
  void on_viewport_size_changed();
  void show_outcome_if_over();
  // The action bar is busy while the dice on the table tumble.
  void sync_action_bar_busy();
  // The overlay plays a roll record, its table clear of the two units'
  // marks; false for an empty one or no overlay.
  bool show_dice_roll(const engine::Dictionary& roll, const std::string& actor_id = "",
                      const std::string& target_id = "");

  void draw_framed_rect(engine::Rect2 rect, engine::Color fill, engine::Color border);
  void draw_active_turn_spotlight();
  // 1, or the marks' scale while the active combatant stands on the board.
  double spotlight_scale();
  void draw_bottom_bar();

  std::unique_ptr<CombatStageLayout> layout_;
  std::unique_ptr<CombatTurnFlow> turn_flow_;
  std::unique_ptr<CombatPresentationQueue> presentation_;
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
  engine::NodeRef<CombatDiceRollOverlay> dice_overlay_;
  std::shared_ptr<engine::Shader> mark_shader_;
  std::shared_ptr<engine::ShaderMaterial> mark_material_;
  bool resize_connected_ = false;
  engine::Vector2 camera_shake_offset_;
};

}  // namespace vellicor
