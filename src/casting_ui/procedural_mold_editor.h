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
// Sources: procedural_mold_editor.cpp (start-up, wiring, tools, editing,
// naming, steps, records, input), procedural_mold_editor_pour.cpp (the pour
// over the cauldron chain valve of cauldron_chain_valve.h, the direct pour,
// the result), and the draw pass:
// procedural_mold_editor_drawing.cpp (draw callback, frame and panels),
// ..._mold_drawing.cpp (grid, cavity, cauldron machine, handles, status),
// ..._molten_drawing.cpp (the metal, streams and markers),
// ..._primitives.cpp (ragged panels, labels, icons) and ..._panel_metrics.cpp
// (panel measures and the layout summary); the geometry is
// mold_editor_layout.h.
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
#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace vellicor::engine {
class Button;
class Font;
class LineEdit;
class Sprite2D;
class Texture;
}  // namespace vellicor::engine

namespace vellicor {

inline constexpr const char* PROCEDURAL_MOLD_EDITOR_SCENE =
    "scenes/crafting/procedural_mold_editor";

class ProceduralMoldEditor : public engine::Control {
 public:
  static constexpr const char* TOOL_MOVE = "move";
  static constexpr const char* TOOL_ADD = "add";
  static constexpr const char* TOOL_DELETE = "delete";
  static constexpr const char* TOOL_POUR = "pour";
  static constexpr const char* STEP_MOLD = "mold";
  static constexpr const char* STEP_POUR_PREP = "pour_prep";
  static constexpr const char* STEP_POUR = "pour";
  static constexpr const char* STEP_RESULT = "result";
  static constexpr const char* STEP_COOLING_PENDING = "cooling_pending";
  static const std::vector<std::string> VISIBLE_TOOL_STRIP_ICONS;
  // The icons of the snap and smooth toggles, tool strip slots 5 and 6.
  static const std::vector<std::string> TOGGLE_STRIP_ICONS;
  static const std::vector<std::string> MATERIAL_LABELS;

  static constexpr double LADLE_CAPACITY_VOLUME = CauldronChainValve::CAPACITY;
  static constexpr double LADLE_EMPTY_EPSILON = CauldronChainValve::EMPTY_EPSILON;
  static constexpr double POST_RELEASE_FLOW_SECONDS = 1.4;
  static constexpr double CAULDRON_CHAIN_PULL_TRAVEL = 44.0;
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
  const std::string& get_tool() const { return tool_; }
  void toggle_snap();
  void toggle_smooth();
  void reset_mold();
  bool add_point_at_world(engine::Vector2 world_point);
  bool finish_mold();
  const BladeMoldProfile* get_finished_mold_profile() const;
  void set_mold_name(const std::string& mold_name);
  std::string get_crafting_step() const;
  const std::string& get_stored_step() const { return stored_step_; }
  std::string get_primary_action_label() const;
  std::string get_secondary_action_label() const;
  std::string get_status_text() const;
  const std::string& get_message() const { return message_; }
  int get_selected_index() const { return selected_index_; }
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
  engine::Rect2 get_chain_handle_rect() const;
  engine::Rect2 get_cauldron_machine_rect() const;
  engine::Rect2 get_pour_prep_hotspot() const;
  engine::Rect2 get_cauldron_meter_rect() const;
  engine::Dictionary get_pour_state_summary() const;
  engine::Dictionary get_live_pour_feedback() const;
  engine::Dictionary get_stream_feedback(std::optional<engine::Vector2> local_position = {}) const;
  engine::Dictionary get_ladle_state() const;
  engine::Dictionary get_cauldron_pour_state() const;
  engine::Dictionary get_molten_gpu_flow_summary() const;
  bool is_cauldron_filled() const { return valve_.filled(); }
  bool is_chain_active() const { return valve_.held(); }
  double get_valve_open() const { return valve_.opening(); }
  double get_chain_speed() const { return valve_.speed(); }
  double get_cauldron_volume() const { return valve_.volume(); }
  double get_post_release_seconds() const { return post_release_seconds_; }
  bool is_dragging() const { return dragging_; }
  bool has_pour_activity() const;
  MoltenPourState& get_pour_state();

  // --- layout ------------------------------------------------------------------------
  // The layout last built by a node layout or a redraw; a fresh one before that.
  MoldEditorLayout get_layout() const;
  engine::Vector2 current_canvas_size() const;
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
  int get_finish_action_label_font_size() const;
  engine::Rect2 get_finish_action_label_rect(engine::Rect2 plaque) const;
  int get_status_font_size() const;
  int get_status_title_font_size() const;
  int get_status_detail_font_size() const;
  double get_status_title_baseline() const;
  double get_status_detail_baseline() const;
  engine::Dictionary get_material_layout_metrics(engine::Rect2 stats_panel) const;
  engine::Dictionary get_stat_layout_metrics(engine::Rect2 stats_panel) const;
  engine::Dictionary get_finish_action_layout_metrics(engine::Rect2 rect) const;
  engine::Dictionary get_status_layout_metrics() const;
  double half_width_at_y(double y) const;

  void _ready() override;
  void _process(double delta) override;
  void _gui_input(const engine::InputEvent& event) override;
  void _notification(int what) override;
  void _draw() override;

 private:
  void rebuild_pour();
  void unfinish();
  void refresh_toolbar();
  void connect_name_edit();
  void connect_toolbar();
  void ensure_blacksmith_sprite();
  void layout_nodes();
  void remove_gpu_flow_layer();
  void on_name_text_changed(const std::string& text);
  int pick_handle(engine::Vector2 local_position) const;
  void press_at(engine::Vector2 p);
  void drag_to(engine::Vector2 p);
  void release_at(engine::Vector2 p);
  void pour_press(engine::Vector2 p);
  void cauldron_runs_dry();
  void finish_pour_release();
  std::string idle_label() const;
  engine::Button* toolbar_button(const char* name) const;
  double layout_scale() const { return get_layout().scale; }
  std::string material_title() const;

  // the draw pass (procedural_mold_editor_*drawing.cpp, ..._primitives.cpp)
  void draw_frame();
  void draw_panels();
  void draw_tool_strip();
  void draw_stats_panel();
  void draw_pour_prep_marker(engine::Rect2 slot);
  void draw_stat_contents(engine::Rect2 stat);
  void draw_pour_result_contents(engine::Rect2 stat, const engine::Dictionary& preview);
  void draw_inventory_panel(engine::Rect2 rect, const std::string& title, int columns, int rows);
  void draw_finish_plaque();
  void draw_status_plaque();
  void draw_ledger_badge();
  void draw_grid();
  void draw_mold_cavity();
  void draw_cauldron_machine();
  void draw_valve_stream(engine::Vector2 from, engine::Vector2 to);
  void draw_molten_pour();
  void draw_handles();
  void draw_status();
  void draw_ragged_panel(engine::Rect2 rect, engine::Color fill, engine::Color stroke,
                         double stroke_width);
  void draw_panel_frame(engine::Rect2 rect, engine::Vector2 shadow, engine::Color body,
                        double outline, double tack_inset, double tack_radius);
  void draw_corner_tacks(engine::Rect2 rect, double radius);
  void draw_title_plaque(engine::Rect2 rect, const std::string& title, int font_size);
  void draw_centered_label(const std::string& text, engine::Rect2 rect, int font_size,
                           engine::Color color, const std::shared_ptr<engine::Font>& font);
  void draw_label(const std::string& text, engine::Vector2 position, int font_size,
                  engine::Color color);
  void draw_oval(engine::Rect2 rect, engine::Color color);
  void draw_dashed_closed(const std::vector<engine::Vector2>& points, engine::Color color,
                          double width, double dash, double gap);
  void draw_arrow_head(engine::Vector2 tip, engine::Vector2 direction, double size,
                       engine::Color color);
  void draw_tool_icon(const std::string& icon, engine::Rect2 rect, engine::Color ink);
  void draw_blade_icon(engine::Rect2 rect, engine::Color ink);
  void draw_ingot_icon(engine::Rect2 rect, engine::Color ink);
  void draw_landing_marker(const engine::Dictionary& feedback);
  void draw_ladle_stream(engine::Vector2 target, const std::string& last_result);
  void draw_spill_puddle(engine::Vector2 p);
  std::shared_ptr<engine::Font> body_font() const;
  // The largest size up to `font`, and no smaller than 8, at which the widest
  // of `texts` fits `room`; 0 when none does.
  int fit_font_size(std::initializer_list<const char*> texts, int font, double room) const;

  std::string tool_ = TOOL_MOVE;
  int selected_index_ = -1;
  bool dragging_ = false;
  std::string message_ = "Ready.";
  bool finished_ = false;
  std::optional<BladeMoldProfile> finished_copy_;
  std::string stored_step_ = STEP_MOLD;
  engine::Dictionary accepted_result_;
  std::unique_ptr<MoltenPourState> pour_state_;

  // The cauldron over the sprue and its chain valve.
  CauldronChainValve valve_;
  double post_release_seconds_ = 0.0;
  bool direct_pour_active_ = false;
  engine::Vector2 last_pour_screen_point_;

  std::optional<MoldEditorLayout> layout_;
  engine::NodeRef<engine::LineEdit> name_edit_;
  // The editor's own button group: every wired button, pressed or not, reaches its handler.
  std::vector<engine::NodeRef<engine::Button>> wired_buttons_;
  bool ready_ = false;
  std::shared_ptr<engine::Texture> backdrop_;
  bool backdrop_looked_up_ = false;
  std::shared_ptr<engine::Texture> cauldron_texture_;
};

// The editor scene: the editor with its toolbar of eight buttons, the name
// tag with its name field and the smith picture.
std::unique_ptr<engine::Node> build_procedural_mold_editor_scene();

}  // namespace vellicor
