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
// The root keeps the public calls, the signals, the editing of the outline
// and the crafting steps (MoldEditorSession), and hands the rest to the parts
// it owns:
// - MoldEditorStage (procedural_mold_editor_stage.h): the layout, the hit
//   areas, the placing of the nodes, the panels' text measures, the layout
//   summary; the geometry itself is mold_editor_layout.h;
// - MoldEditorInput (..._input.h): pointer, toolbar and name field;
// - MoldEditorPour (..._pour.h): the pour over the cauldron chain valve of
//   cauldron_chain_valve.h, the direct pour, the result;
// - MoldEditorDrawPass (..._draw_pass.h): the draw callback, frame and
//   panels, with MoldBoardDrawing (..._board_drawing.h: grid, cavity,
//   cauldron machine, handles, status), MoldMoltenDrawing
//   (..._molten_drawing.h: the metal, streams and markers), MoldResultPanel
//   (..._result_panel.h: the poured blade in the stat panel) and the
//   MoldEditorPen (..._pen.h: ragged panels, labels, icons).
// Sources of the root: procedural_mold_editor.cpp (start-up, editing,
// naming, steps, the public calls handed to the parts), ..._records.cpp
// (the state records and summaries) and ..._scene.cpp (the editor's scene).
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "casting/molten_pour_state.h"
#include "casting_ui/cauldron_chain_valve.h"
#include "casting_ui/mold_editor_layout.h"
#include "casting_ui/procedural_mold_editor_input.h"
#include "casting_ui/procedural_mold_editor_pour.h"
#include "casting_ui/procedural_mold_editor_session.h"
#include "casting_ui/procedural_mold_editor_stage.h"
#include "engine/canvas/screen_plaques.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace vellicor::engine {
class Button;
class LineEdit;
class Sprite2D;
}  // namespace vellicor::engine

namespace vellicor {

class MoldEditorDrawPass;

// The pour's readout on the status plaque: its text and the cauldron meter.
struct MoldLiveFeedback {
  bool meter_visible = false;
  std::string stage;
  std::string status_text;
  double ladle_fill_fraction = 0.0;
  double ladle_volume = 0.0;
  double ladle_capacity = 0.0;
  double pour_fill_fraction = 0.0;
  double quality = 0.0;
  int64_t defect_count = 0;
  engine::Rect2 meter_rect;

  engine::Dictionary to_dictionary() const;
};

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
  static const std::vector<std::string> VISIBLE_TOOL_STRIP_ICONS;
  // The icons of the snap and smooth toggles, tool strip slots 5 and 6.
  static const std::vector<std::string> TOGGLE_STRIP_ICONS;
  static const std::vector<std::string> MATERIAL_LABELS;

  static constexpr double LADLE_CAPACITY_VOLUME = CauldronChainValve::CAPACITY;
  static constexpr double LADLE_EMPTY_EPSILON = CauldronChainValve::EMPTY_EPSILON;
  static constexpr double POST_RELEASE_FLOW_SECONDS = MoldEditorPour::POST_RELEASE_FLOW_SECONDS;
  static constexpr double CAULDRON_CHAIN_PULL_TRAVEL = MoldEditorPour::CAULDRON_CHAIN_PULL_TRAVEL;
  static constexpr double CAULDRON_VALVE_ACTIVE_EPSILON = CauldronChainValve::ACTIVE_EPSILON;
  static constexpr const char* CAULDRON_CHAIN_TEXTURE_PATH =
      "assets/generated/ui/sennick_kit/components/cauldron_chain_pour_sennick.png";
  static constexpr const char* TAVERN_BACKGROUND_TEXTURE =
      "assets/generated/tavern/tavern_hub_sennick_25_pro.png";
  static constexpr const char* BLACKSMITH_GIRL_MOLD_POSE_TEXTURE =
      "assets/generated/characters/blacksmith_girl_mold_hammer_pose_trimmed.png";
  static constexpr const char* BLACKSMITH_SPRITE_NAME = "BlacksmithGirlMoldPoseSprite";
  static constexpr const char* GPU_FLOW_LAYER_NAME = "MoltenGpuFlowLayer";
  static constexpr const char* UNNAMED_MOLD = "Unnamed Mold";
  static constexpr int NAME_LIMIT = 28;
  static constexpr int IDLE_LABEL_LIMIT = 12;
  static const engine::Vector2 CAULDRON_INLET_WORLD_POINT;

  ProceduralMoldEditor();
  ~ProceduralMoldEditor() override;
  std::string get_class_name() const override { return "ProceduralMoldEditor"; }

  // --- exported settings -----------------------------------------------------------
  std::shared_ptr<BladeMoldProfile> mold_profile;
  bool smooth_enabled = true;
  double handle_hit_radius = 26.0;
  std::string toolbar_path = "Toolbar";
  std::string name_edit_path = "NameTag/NameEdit";

  // --- signals ---------------------------------------------------------------------
  // The finished copy and its stats; a fresh copy of the outline and of the result.
  engine::Signal<const BladeMoldProfile&, engine::Dictionary> mold_finished;
  engine::Signal<const BladeMoldProfile&, engine::Dictionary> pour_result_accepted;

  // --- editing -----------------------------------------------------------------------
  BladeMoldProfile& get_mold_profile();
  void set_tool(const std::string& tool_name);
  const std::string& get_tool() const { return session_.tool; }
  void toggle_snap();
  void toggle_smooth();
  void reset_mold();
  bool add_point_at_world(engine::Vector2 world_point);
  bool finish_mold();
  const BladeMoldProfile* get_finished_mold_profile() const;
  void set_mold_name(const std::string& mold_name);
  std::string get_crafting_step() const;
  const std::string& get_stored_step() const { return session_.step; }
  std::string get_primary_action_label() const;
  std::string get_secondary_action_label() const;
  std::string get_status_text() const;
  const std::string& get_message() const { return session_.message; }
  int get_selected_index() const { return session_.selected_index; }
  engine::Dictionary get_editor_state() const;
  engine::Dictionary get_layout_summary() const;
  engine::Vector2 mold_world_to_screen(engine::Vector2 world_point) const;
  engine::Vector2 screen_to_world(engine::Vector2 local_position) const;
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
  engine::Rect2 get_chain_handle_rect() const { return stage_.chain_handle_rect(); }
  engine::Rect2 get_cauldron_machine_rect() const { return stage_.cauldron_machine_rect(); }
  engine::Rect2 get_pour_prep_hotspot() const { return stage_.pour_prep_hotspot(); }
  engine::Rect2 get_cauldron_meter_rect() const { return stage_.cauldron_meter_rect(); }
  engine::Dictionary get_pour_state_summary() const;
  engine::Dictionary get_live_pour_feedback() const;
  engine::Dictionary get_stream_feedback(std::optional<engine::Vector2> local_position = {}) const;
  engine::Dictionary get_ladle_state() const;
  engine::Dictionary get_cauldron_pour_state() const;
  engine::Dictionary get_molten_gpu_flow_summary() const;
  bool is_cauldron_filled() const { return pour_.valve().filled(); }
  bool is_chain_active() const { return pour_.valve().held(); }
  double get_valve_open() const { return pour_.valve().opening(); }
  double get_chain_speed() const { return pour_.valve().speed(); }
  double get_cauldron_volume() const { return pour_.valve().volume(); }
  double get_post_release_seconds() const { return pour_.post_release_seconds(); }
  bool is_dragging() const { return session_.dragging; }
  bool has_pour_activity() const { return pour_.has_activity(); }
  MoltenPourState& get_pour_state() { return pour_.state(); }
  // The typed forms the draw pass reads; the records above are made from them.
  MoldPourPreview pour_result_preview() const { return pour_.result_preview(); }
  MoldStreamFeedback stream_feedback(std::optional<engine::Vector2> local_position = {}) const {
    return pour_.stream_feedback(local_position);
  }
  MoldLiveFeedback live_pour_feedback() const;

  // --- layout ------------------------------------------------------------------------
  // The layout last built by a node layout or a redraw; a fresh one before that.
  MoldEditorLayout get_layout() const { return stage_.layout(); }
  engine::Vector2 current_canvas_size() const { return stage_.canvas_size(); }
  engine::Rect2 tool_slot_rect(int slot_index) const { return get_layout().tool_slot(slot_index); }
  engine::Rect2 get_board_rect() const { return get_layout().board(); }
  engine::Vector2 get_origin() const { return get_layout().origin(); }
  double get_unit() const { return get_layout().unit(); }
  engine::Rect2 get_material_panel_rect(engine::Rect2 stats_panel) const {
    return MoldEditorLayout::material_panel(stats_panel);
  }
  engine::Rect2 get_material_slot_rect(engine::Rect2 material_panel, int index) const {
    return get_layout().material_slot(material_panel, index);
  }
  engine::Sprite2D* get_blacksmith_sprite() const;

  // --- drawing queries -----------------------------------------------------------
  // Tool slots 0..4: the active tool; toggles 5 and 6: snap and smooth on.
  bool is_visible_tool_slot_active(int index) const;
  std::string get_finish_action_label_text() const;
  int get_finish_action_label_font_size() const { return stage_.finish_label_font_size(); }
  engine::Rect2 get_finish_action_label_rect(engine::Rect2 plaque) const {
    return stage_.finish_label_rect(plaque);
  }
  int get_status_font_size() const { return stage_.status_font_size(); }
  int get_status_title_font_size() const { return stage_.status_title_font_size(); }
  int get_status_detail_font_size() const { return stage_.status_detail_font_size(); }
  double get_status_title_baseline() const { return stage_.status_title_baseline(); }
  double get_status_detail_baseline() const { return stage_.status_detail_baseline(); }
  engine::Dictionary get_material_layout_metrics(engine::Rect2 stats_panel) const {
    return stage_.material_layout_metrics(stats_panel);
  }
  engine::Dictionary get_stat_layout_metrics(engine::Rect2 stats_panel) const {
    return stage_.stat_layout_metrics(stats_panel);
  }
  engine::Dictionary get_finish_action_layout_metrics(engine::Rect2 rect) const {
    return stage_.finish_action_layout_metrics(rect, get_primary_action_label());
  }
  engine::Dictionary get_status_layout_metrics() const { return stage_.status_layout_metrics(); }
  double half_width_at_y(double y) const;

  // The plaques the editor writes on, in viewport pixels.
  std::vector<engine::Rect2> get_screen_plaque_rects() const override;

  // --- parts ---------------------------------------------------------------------------
  const MoldEditorStage& stage() const { return stage_; }
  MoldEditorInput& input() { return input_; }
  MoldEditorPour& pour() { return pour_; }
  const MoldEditorPour& pour() const { return pour_; }
  MoldEditorDrawPass& draw_pass() { return *draw_pass_; }

  void _ready() override;
  void _process(double delta) override;
  void _gui_input(const engine::InputEvent& event) override;
  void _notification(int what) override;
  void _draw() override;

 private:
  friend class MoldEditorDrawPass;
  friend class MoldEditorInput;
  friend class MoldEditorPour;

  void refresh_toolbar() { input_.refresh_toolbar(); }
  void ensure_blacksmith_sprite();
  void layout_nodes();
  void remove_gpu_flow_layer();
  std::string idle_label() const;
  std::string material_title() const;

  MoldEditorSession session_;
  MoldEditorStage stage_{*this};
  MoldEditorInput input_{*this};
  MoldEditorPour pour_{*this};
  std::unique_ptr<MoldEditorDrawPass> draw_pass_;
  bool ready_ = false;
};

// The editor scene: the editor with its toolbar of eight buttons, the name
// tag with its name field and the smith picture.
std::unique_ptr<engine::Node> build_procedural_mold_editor_scene();

}  // namespace vellicor
