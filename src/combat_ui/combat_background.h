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
#include <string>
#include <vector>

#include "combat_ui/combat_stage_host.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Camera2D;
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
  CombatTurnController* get_turn_controller();
  CombatTurnOrderBeads* get_turn_order_beads();
  CombatTacticalGrid* get_tactical_grid();
  engine::Camera2D* get_combat_camera();
  CombatEventBus* get_combat_event_bus();
  CombatPresentationDirector* get_presentation_director();
  CombatImpactFeedback* get_impact_feedback();
  CombatActionBar* get_action_bar();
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
};

}  // namespace vellicor
