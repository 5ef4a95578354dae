// The head of the combat scene: it finds the combat services placed in the
// scene as named children (creating the tactical grid when it is missing),
// owns the encounter model, wires turn controller, beads, grid, camera,
// event bus and presentation director, impact feedback and action bar,
// lays every piece out from three rectangles of the viewport and follows its
// resizes, draws the battle backdrop beneath its children, and advances the
// turn on the debug action (key N).
//
// Rectangles are in viewport pixels, y downward. A missing collaborator is
// never an error: whatever needs it returns a neutral value (-1, an empty
// record, the infinite point) and the rest of the battle runs on.
//
// Index: assembly, layout and turns (combat_background.cpp); the dice roll
// overlay, impact feedback and action bar (combat_background_services.cpp);
// the backdrop
// drawing and the mark material (combat_background_drawing.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_action_result.h"
#include "combat_ui/action_description.h"
#include "combat_ui/combat_stage_host.h"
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

class CombatBackground : public engine::Node2D, public CombatStageHost {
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
  const std::shared_ptr<engine::ShaderMaterial>& get_mark_material() const {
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
  engine::Vector2 get_tactical_tile_center(engine::Vector2i tile) const;
  // The grid's snapshot, or a disabled one without a grid.
  engine::Dictionary get_tactical_grid_snapshot() const;
  // Hands the grid size to the model, then the model's placements to the grid.
  void sync_tactical_grid_from_model();

  // --- collaborators (looked up by child name while the reference is empty)
  std::shared_ptr<CombatEncounterState> get_encounter_state();
  // Replaces the battle's model before the root enters the tree (tests and
  // authored battles); null builds the demo roster on first use again.
  void set_encounter_state(std::shared_ptr<CombatEncounterState> model) {
    encounter_ = std::move(model);
  }
  CombatTurnController* get_turn_controller();
  CombatTurnOrderBeads* get_turn_order_beads();
  CombatTacticalGrid* get_tactical_grid();
  engine::Camera2D* get_combat_camera();
  CombatEventBus* get_combat_event_bus();
  CombatPresentationDirector* get_presentation_director();
  CombatImpactFeedback* get_impact_feedback();
  CombatActionBar* get_action_bar();
  CombatPartyLineup* get_party_lineup() const;
  CombatEnemyLineup* get_enemy_lineup() const;
  // The mark of a combatant: the first child of the party lineup, then of
  // the enemy lineup, that answers that id; null for "" or none.
  engine::Node2D* get_combatant_mark(const std::string& combatant_id) const;
  // The "DiceRollOverlay" child; created (above the stage, z 80) when
  // `show_dice_roll_overlay` is on and there is none. Null while it is off.
  CombatDiceRollOverlay* get_dice_roll_overlay();

  // --- dice ------------------------------------------------------------------
  // `visible` false and no dice while the overlay is off; else its snapshot.
  engine::Dictionary get_dice_roll_overlay_snapshot();
  // Steps the roll animation by hand (it also steps itself every frame).
  void advance_dice_roll_overlay(double delta);
  // Shows the dice of a spent action's result; nothing when it has none or
  // the overlay is off. False when nothing was shown.
  bool show_dice_roll_for_action_result(const engine::Dictionary& action_result);
  bool show_dice_roll_for_action_result(const ActionResult& action_result);

  // The camera shake offset the impact feedback last reported.
  engine::Vector2 get_camera_shake_offset() const { return camera_shake_offset_; }

  // --- turns -----------------------------------------------------------------
  // The entries used while no encounter model exists; the first one also
  // stands for the active turn while there are no turns.
  static engine::Array get_placeholder_turn_order();
  // The plain advance: next turn, no enemy turn; -1 without a controller.
  int64_t advance_turn();
  int64_t get_active_turn_index();
  // The controller's active entry, else the placeholder's first.
  engine::Dictionary get_active_turn();

  // --- actions and turn flow (combat_background_turn_flow.cpp) ---------------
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
  bool is_waiting_for_animation_gated_turn() const { return gated_advance_waiting_; }
  // {active, duration, remaining}
  engine::Dictionary get_turn_advance_delay_state() const;
  void advance_turn_delay(double delta);
  // Asks for the turn to pass once no mark animates and the delay ran out.
  void request_animation_gated_turn_advance(const engine::Dictionary& enemy_action_options = {});
  // After a spent player action: the turn passes when no action is left.
  void _finish_active_action_if_needed(const engine::Dictionary& result);
  // Living combatants of a team ("friendly", "enemy") in turn order.
  std::vector<std::string> get_living_combatant_ids(const std::string& team);
  std::string get_first_living_combatant_id(const std::string& team);
  // One side has no living combatant left: no turn advances any more.
  bool is_battle_over();

  // --- presentation playback (combat_background_presentation.cpp) -----------
  // {active, duration, remaining}
  engine::Dictionary get_hit_stop_state() const;
  void advance_hit_stop(double delta);
  // {text, role, style, font_path, font_size, position} per floating text.
  engine::Array get_floating_combat_text_snapshots() const;
  // Steps held for an attacker's frame, per trigger actor.
  int64_t get_pending_presentation_step_count() const;

  // --- two-tap targeting and the hover panel (combat_background_targeting.cpp)
  static constexpr const char* TARGET_MODE_SINGLE_ENEMY = "single_enemy";
  static constexpr const char* TARGET_MODE_MOVEMENT_TILE = "movement_tile";
  engine::Dictionary begin_target_selection(const std::string& action_id);
  void cancel_target_selection();
  bool has_pending_target_selection() const { return !pending_action_id_.empty(); }
  const std::string& get_pending_action_id() const { return pending_action_id_; }
  const std::string& get_pending_target_mode() const { return pending_target_mode_; }
  engine::Array get_pending_target_ids() const;
  const std::string& get_pending_confirmation_target_id() const { return pending_target_id_; }
  engine::Array get_pending_movement_tiles() const;
  engine::Vector2i get_pending_confirmation_tile() const { return pending_tile_; }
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

 private:
  void ensure_tactical_grid();
  void ensure_debug_input_action();
  void ensure_camera();
  void ensure_turn_flow();
  void ensure_turn_order();
  void ensure_impact_feedback();
  void ensure_event_flow();
  void layout_action_bar();
  void layout_dice_roll_overlay();
  void on_camera_offset_changed(engine::Vector2 offset);
  void sync_camera();
  void layout_tactical_grid();
  void layout_turn_order();
  void layout_lineups_now();
  void sync_unit_health_overlays();
  void on_viewport_size_changed();
  void on_turn_changed(int64_t active_index, const engine::Dictionary& active_turn);

  // Turn flow.
  // The typed road of every action; nullopt without a model.
  std::optional<ActionResult> perform_action(const std::string& actor_id,
                                             const std::string& action_id,
                                             const std::string& target_id,
                                             const engine::Dictionary& options);
  std::optional<ActionResult> perform_active_action_on_target(const std::string& action_id,
                                                              const std::string& target_id,
                                                              const engine::Dictionary& options);
  void finish_active_action(const ActionResult& result);
  // One enemy turn: its last result (or refusal), and when it acted, its
  // target and every result in order.
  struct EnemyTurn {
    ActionResult last;
    std::string target_id;
    std::vector<ActionResult> results;
  };
  std::optional<EnemyTurn> resolve_enemy_turn(const engine::Dictionary& options);
  void try_complete_animation_gated_turn_advance();
  void resolve_active_enemy_turns(const engine::Dictionary& options);
  void play_status_feedback_event(const ActionResult& result);
  void ensure_action_bar_flow();
  // Presentation.
  void ensure_presentation_flow();
  void on_animation_requested(const std::string& actor_id, const std::string& animation,
                              const engine::Dictionary& step);
  void on_impact_frame_requested(double duration, const engine::Dictionary& step);
  void on_camera_flash_requested(double duration, double intensity, const engine::Dictionary& step);
  void on_camera_shake_requested(double strength, double duration, const engine::Dictionary& step);
  void on_hit_stop_requested(double duration, const engine::Dictionary& step);
  void on_target_reaction_requested(const std::string& target_id, const std::string& animation,
                                    const engine::Dictionary& step);
  void on_floating_text_requested(const std::string& target_id, const std::string& text,
                                  const engine::Dictionary& step);
  // True when the step waits for its trigger actor's frame (queued), or was
  // dropped; false when it should play now.
  // The values a director's signal carries beside its step, by kind.
  struct StepArgs {
    double duration = 0.0;
    double intensity = 0.0;
    double strength = 0.0;
    std::string target_id;
    std::string animation;
    std::string text;
  };
  bool queue_or_drop_step(const char* kind, const engine::Dictionary& step, const StepArgs& args);
  void play_step_now(const std::string& kind, const engine::Dictionary& step, const StepArgs& args);
  void release_pending_steps(const std::string& actor_id, const std::string& model_animation,
                             int64_t frame, bool forced);
  void on_mark_frame_reached(const std::string& combatant_id, const std::string& model_animation,
                             const std::string& sprite_animation, int64_t frame);
  void on_mark_animation_finished(const std::string& combatant_id,
                                  const std::string& model_animation,
                                  const std::string& sprite_animation);
  void play_model_animation(const std::string& combatant_id, const std::string& animation);
  void play_hit_stop_now(double duration);
  void play_floating_text_now(const std::string& target_id, const std::string& text,
                              const engine::Dictionary& step);
  engine::Vector2 combat_target_point(const std::string& combatant_id);
  // Marks and lineups (combat_background_marks.cpp).
  bool mark_exists(const std::string& combatant_id) const;
  bool mark_is_defeated(const std::string& combatant_id) const;
  // Whether the mark is playing `animation` (any, when empty) right now.
  bool mark_is_playing(const std::string& combatant_id, const std::string& animation) const;
  bool mark_hit_point(const std::string& combatant_id, engine::Vector2& screen_point) const;
  void play_mark_animation(const std::string& combatant_id, const std::string& animation);
  void connect_mark_signals(const std::string& combatant_id);
  void connect_all_mark_signals();
  bool any_mark_animating() const;
  void freeze_marks(bool frozen);
  std::string enemy_id_at_screen_position(engine::Vector2 screen_position) const;
  bool has_enemy_lineup() const;
  void sync_lineup_target_indicators();
  void apply_encounter_to_lineups();
  // Targeting.
  ActionPreview preview_pending_action_for_target(const std::string& target_id);
  // The confirming tap: performs the pending action; a spent one ends the
  // selection and may pass the turn.
  engine::Dictionary confirm_pending_action(const std::string& target_id,
                                            const engine::Dictionary& options);
  std::vector<std::string> reachable_target_ids_for_action(const std::string& actor_id,
                                                           const std::string& action_id);
  std::string active_friendly_actor_id();
  void sync_movement_highlights();
  bool handle_targeting_input(const engine::InputEvent& event);
  ActionDescription targeting_description_for_action(const std::string& action_id);
  void draw_action_hover_description();
  void set_hover_description(const ActionDescription& description);
  void ensure_action_hover_panel();
  engine::Vector2 viewport_size() const;

  void draw_framed_rect(engine::Rect2 rect, engine::Color fill, engine::Color border);
  void draw_active_turn_spotlight();
  void draw_bottom_bar();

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
  bool turn_flow_connected_ = false;
  engine::Vector2 camera_shake_offset_;

  // Turn flow.
  bool gated_advance_waiting_ = false;
  engine::Dictionary gated_advance_options_;
  double turn_advance_delay_remaining_ = 0.0;
  bool resolving_enemy_turns_ = false;
  // Turns passed in a row for combatants that are down; at most one lap.
  int64_t consecutive_defeated_passes_ = 0;
  bool action_bar_flow_connected_ = false;
  // Presentation.
  struct PendingStep {
    std::string kind;
    engine::Dictionary step;
    StepArgs args;
    int64_t trigger_frame = -1;
  };
  std::vector<std::pair<std::string, std::vector<PendingStep>>> pending_steps_;
  double hit_stop_duration_ = 0.0;
  double hit_stop_remaining_ = 0.0;
  int64_t floating_text_counter_ = 0;
  bool presentation_flow_connected_ = false;
  std::vector<const void*> connected_marks_;
  // Targeting.
  std::string pending_action_id_;
  std::string pending_target_mode_;
  std::vector<std::string> pending_target_ids_;
  std::string pending_target_id_;
  std::vector<engine::Vector2i> pending_tiles_;
  engine::Vector2i pending_tile_{-1, -1};
  ActionDescription hover_description_;
};

}  // namespace vellicor
