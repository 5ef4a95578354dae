// The mold editor: a full-window control on which the player shapes the half
// outline of a blade mold by dragging, adding and deleting anchor points on
// the mold board, names it and finishes it. It can also pour the mold in
// place: the pour tool, a tap on the Blade material slot fills the cauldron,
// pulling the cauldron's chain down opens its valve, and the release judges
// the pour. Its two hand-offs are its signals: `mold_finished` with a deep
// copy of the finished outline and `pour_result_accepted` with the poured
// blade.
//
// The editor draws its whole face itself; the scene's toolbar buttons and
// name field are flat hit areas laid over the drawn slots and plaques.
//
// The root keeps the public calls and the signals, the scene's nodes (the
// toolbar's hit areas, the name field, the smith picture) and the decisions
// on what its parts report; the work is the parts':
// - MoldEditorLayout (mold_editor_layout.h): the layout, the hit areas, the
//   placing of the nodes, the panels' text measures, the layout summary; the
//   geometry itself is MoldEditorGeometry (mold_editor_geometry.h);
// - MoldEditorInput (mold_editor_input.h): pointer events and toolbar
//   presses read into commands;
// - MoldEditorSteps (mold_editor_steps.h): the outline, the tools, the
//   crafting steps and the message, the pour over the cauldron chain valve
//   of cauldron_chain_valve.h, the direct pour and the result;
// - MoldEditorDrawPass (mold_editor_draw_pass.h): draws one MoldEditorView
//   (mold_editor_view.h) with MoldBoardDrawing (mold_board_drawing.h: grid,
//   cavity, cauldron machine, handles, status), MoldMoltenDrawing
//   (mold_molten_drawing.h: the metal, streams and markers), MoldResultPanel
//   (mold_result_panel.h: the poured blade in the stat panel) and the
//   MoldEditorPen (mold_editor_pen.h: ragged panels, labels, icons).
// Sources of the root: procedural_mold_editor.cpp (start-up, nodes, input,
// the public calls and what the editor does with their reports) and
// procedural_mold_editor_scene.cpp (the editor's scene).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "casting/molten_pour_state.h"
#include "casting_ui/cauldron_chain_valve.h"
#include "casting_ui/mold_editor_draw_pass.h"
#include "casting_ui/mold_editor_input.h"
#include "casting_ui/mold_editor_layout.h"
#include "casting_ui/mold_editor_steps.h"
#include "engine/canvas/screen_plaques.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "engine/ui/control.h"

namespace vellicor::engine {
class LineEdit;
class Sprite2D;
}  // namespace vellicor::engine

namespace vellicor {

inline constexpr const char* PROCEDURAL_MOLD_EDITOR_SCENE =
    "scenes/crafting/procedural_mold_editor";

class ProceduralMoldEditor : public engine::Control, public engine::ScreenPlaques {
 public:
  static constexpr const char* TOOL_MOVE = MOLD_TOOL_MOVE;
  static constexpr const char* TOOL_ADD = MOLD_TOOL_ADD;
  static constexpr const char* TOOL_DELETE = MOLD_TOOL_DELETE;
  static constexpr const char* TOOL_POUR = MOLD_TOOL_POUR;
  static constexpr const char* STEP_MOLD = MOLD_STEP_MOLD;
  static constexpr const char* STEP_POUR_PREP = MOLD_STEP_POUR_PREP;
  static constexpr const char* STEP_POUR = MOLD_STEP_POUR;
  static constexpr const char* STEP_RESULT = MOLD_STEP_RESULT;
  static constexpr const char* STEP_COOLING_PENDING = MOLD_STEP_COOLING_PENDING;
  static inline const std::vector<std::string>& VISIBLE_TOOL_STRIP_ICONS =
      MoldEditorLayout::VISIBLE_TOOL_STRIP_ICONS;
  static inline const std::vector<std::string>& MATERIAL_LABELS = MoldEditorLayout::MATERIAL_LABELS;

  static constexpr double LADLE_CAPACITY_VOLUME = CauldronChainValve::CAPACITY;
  static constexpr double LADLE_EMPTY_EPSILON = CauldronChainValve::EMPTY_EPSILON;
  static constexpr double POST_RELEASE_FLOW_SECONDS = MoldEditorSteps::POST_RELEASE_FLOW_SECONDS;
  static constexpr double CAULDRON_CHAIN_PULL_TRAVEL = MoldEditorSteps::CAULDRON_CHAIN_PULL_TRAVEL;
  static constexpr double CAULDRON_VALVE_ACTIVE_EPSILON = CauldronChainValve::ACTIVE_EPSILON;
  static constexpr const char* CAULDRON_CHAIN_TEXTURE_PATH =
      MoldBoardDrawing::CAULDRON_CHAIN_TEXTURE_PATH;
  static constexpr const char* TAVERN_BACKGROUND_TEXTURE =
      MoldEditorDrawPass::TAVERN_BACKGROUND_TEXTURE;
  static constexpr const char* BLACKSMITH_GIRL_MOLD_POSE_TEXTURE =
      MoldEditorLayout::BLACKSMITH_GIRL_MOLD_POSE_TEXTURE;
  static constexpr const char* BLACKSMITH_SPRITE_NAME = MoldEditorLayout::BLACKSMITH_SPRITE_NAME;
  static constexpr const char* GPU_FLOW_LAYER_NAME = "MoltenGpuFlowLayer";
  static constexpr const char* UNNAMED_MOLD = MoldEditorSteps::UNNAMED_MOLD;
  static constexpr int NAME_LIMIT = MoldEditorSteps::NAME_LIMIT;
  static inline const engine::Vector2& CAULDRON_INLET_WORLD_POINT =
      MoldEditorLayout::CAULDRON_INLET_WORLD_POINT;

  ProceduralMoldEditor();
  ~ProceduralMoldEditor() override;
  std::string get_class_name() const override { return "ProceduralMoldEditor"; }

  // --- settings --------------------------------------------------------------------
  // The outline and the smooth flag are the steps' (steps().profile(), smooth()).
  double handle_hit_radius = 26.0;
  std::string toolbar_path = "Toolbar";
  std::string name_edit_path = "NameTag/NameEdit";

  // --- signals ---------------------------------------------------------------------
  // The finished copy and its stats; a fresh copy of the outline and of the result.
  engine::Signal<const BladeMoldProfile&, engine::Dictionary> mold_finished;
  engine::Signal<const BladeMoldProfile&, engine::Dictionary> pour_result_accepted;

  // --- editing -----------------------------------------------------------------------
  BladeMoldProfile& get_mold_profile() { return steps_.profile(); }
  void set_tool(const std::string& tool_name);
  void toggle_snap();
  void toggle_smooth();
  void reset_mold();
  bool add_point_at_world(engine::Vector2 world_point);
  bool finish_mold();
  const BladeMoldProfile* get_finished_mold_profile() const { return steps_.finished_copy(); }
  void set_mold_name(const std::string& mold_name);
  std::string get_crafting_step() const { return steps_.step(); }
  std::string get_primary_action_label() const { return steps_.primary_label(); }
  std::string get_secondary_action_label() const { return steps_.secondary_label(); }
  std::string get_status_text() const { return steps_.status_text(); }
  engine::Dictionary get_editor_state() { return steps_.editor_state(); }
  engine::Dictionary get_layout_summary() const;
  engine::Vector2 mold_world_to_screen(engine::Vector2 world_point) const;
  // The button actions of the finish plaque and of the reset slot.
  void press_primary_action();
  void press_secondary_action();

  // --- pour ------------------------------------------------------------------------
  bool prepare_ladle_from_furnace(const engine::Dictionary& config = {});
  void configure_pour_material(const engine::Dictionary& config);
  void begin_chain_pull_at_screen(engine::Vector2 local_position);
  void drag_chain_pull_at_screen(engine::Vector2 local_position);
  void update_cauldron_pour(double delta_seconds);
  void end_chain_pull();
  void begin_pour_at_screen(engine::Vector2 local_position);
  void pour_at_screen(engine::Vector2 local_position, double delta_seconds);
  void end_pour();
  engine::Dictionary get_pour_result_preview() const;
  bool accept_pour_result();
  bool retry_pour();
  engine::Rect2 get_chain_handle_rect() const { return layout_.chain_handle_rect(); }
  engine::Rect2 get_pour_prep_hotspot() const { return layout_.pour_prep_hotspot(); }
  engine::Dictionary get_pour_state_summary() { return steps_.pour_state().get_summary(); }
  engine::Dictionary get_live_pour_feedback() const;
  engine::Dictionary get_stream_feedback(std::optional<engine::Vector2> local_position = {}) const;
  engine::Dictionary get_ladle_state() { return steps_.ladle_state(); }
  engine::Dictionary get_cauldron_pour_state() const;
  engine::Dictionary get_molten_gpu_flow_summary() const;
  // The one pour state of the editor's life.
  MoltenPourState& get_pour_state() { return steps_.pour_state(); }

  // --- nodes and parts --------------------------------------------------------------------
  engine::Sprite2D* get_blacksmith_sprite() const;
  const MoldEditorLayout& layout() const { return layout_; }
  const MoldEditorSteps& steps() const { return steps_; }
  // The plaques the editor writes on, in viewport pixels.
  std::vector<engine::Rect2> get_screen_plaque_rects() const override;

  void _ready() override;
  void _process(double delta) override;
  void _gui_input(const engine::InputEvent& event) override;
  void _notification(int what) override;
  void _draw() override;

 private:
  void connect_name_field();
  void connect_toolbar();
  void run(const MoldEditorCommand& command);
  // The steps changed: the toolbar and the face follow them.
  void show();
  void show_name(const std::string& name);
  void ensure_blacksmith_sprite();
  void layout_nodes();
  void remove_gpu_flow_layer();

  MoldEditorLayout layout_;
  MoldEditorSteps steps_{layout_};
  MoldEditorInput input_;
  MoldEditorDrawPass draw_pass_;
  engine::NodeRef<engine::LineEdit> name_edit_;
  bool ready_ = false;
};

// The editor scene: the editor with its toolbar of eight buttons, the name
// tag with its name field and the smith picture.
std::unique_ptr<engine::Node> build_procedural_mold_editor_scene();

}  // namespace vellicor
