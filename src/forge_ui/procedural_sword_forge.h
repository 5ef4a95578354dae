// The hammering screen: a full-window control on which the player hammers a
// cast billet toward the outline of a blade mold. It owns one ForgeBladeModel
// that does all the metalwork; the screen decides where, how hard and in
// which strike mode the blade is struck, reheats and finishes it, shows the
// outcome in its HUD and its own drawing, and reports it through signals.
//
// A blow is one gesture: a press on the billet fixes the point, the swing
// power sweeps while the press is held, the release strikes.
//
// Sources: procedural_sword_forge.cpp (configuration, operations, input),
// procedural_sword_forge_hold.cpp (held strike and aim),
// procedural_sword_forge_layout.cpp (HUD styling, layout, mapping, labels),
// procedural_sword_forge_effects.cpp (toast, pulses, sparks, afterimage,
// crack markers), procedural_sword_forge_drawing.cpp (the draw pass).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "forge/forge_blade_model.h"

namespace vellicor::engine {
class Button;
class Label;
class Line2D;
class Polygon2D;
class Node2D;
}  // namespace vellicor::engine

namespace vellicor {

class BlacksmithForgeReactionPresenter;
struct PourResult;

inline constexpr const char* PROCEDURAL_SWORD_FORGE_SCENE =
    "scenes/crafting/procedural_sword_forge";

class ProceduralSwordForge : public engine::Control {
 public:
  static constexpr int64_t DEFAULT_SEED = 20260624;
  static constexpr double HOLD_MIN_POWER = 0.08;
  static constexpr double SWING_CYCLES_PER_SECOND = 0.72;
  static constexpr double HOLD_GAUGE_OFFSET = 112.0;
  static constexpr double AIM_TOLERANCE_PIXELS = 14.0;
  static constexpr double PREVIEW_VISUAL_BLEND = 0.66;
  static constexpr int NO_POINTER_ID = -9999;
  static constexpr int MOUSE_POINTER_ID = -1;
  static constexpr int TEST_POINTER_ID = -2;
  static constexpr double ROLL_LABEL_SECONDS = 0.92;
  static constexpr double FEEDBACK_HOLD_SECONDS = 1.35;
  static constexpr double FEEDBACK_FADE_SECONDS = 0.45;
  static constexpr double FEEDBACK_LONG_SECONDS = 2.2;
  static constexpr double IMPACT_ANIMATION_SECONDS = 0.42;
  static constexpr double IMPACT_TEXT_SECONDS = 0.86;
  static constexpr double STRIKE_AFTERIMAGE_SECONDS = 0.46;
  static constexpr double FLOW_LINE_MIN_PIXELS = 1.5;
  static constexpr int FLOW_LINE_MAX_COUNT = 8;
  static constexpr int FLOW_LINE_SAMPLE_STEP = 3;
  static constexpr int MAX_SPARKS = 42;
  static constexpr double EPSILON = 0.00001;
  static constexpr double REFERENCE_WIDTH = 1280.0;
  static constexpr double REFERENCE_HEIGHT = 720.0;
  static constexpr double BLADE_PADDING_X = 54.0;
  static constexpr double BLADE_PADDING_Y = 48.0;
  static constexpr double EDGE_MODE_BUTTON_MIN_WIDTH = 156.0;
  static constexpr double EDGE_MODE_BUTTON_MAX_WIDTH = 226.0;
  static constexpr double EDGE_MODE_BUTTON_MIN_HEIGHT = 52.0;
  static constexpr double EDGE_MODE_BUTTON_MAX_HEIGHT = 64.0;
  static constexpr double ACTION_BUTTON_MIN_HEIGHT = 46.0;
  static constexpr double ACTION_BUTTON_MAX_HEIGHT = 52.0;
  static constexpr double TARGET_FLAT_ALPHA = 0.84;
  static constexpr double BANNER_TEXT_SIZE = 17.0;
  static constexpr double BANNER_TEXT_INSET = 18.0;

  static const engine::Color COLOR_TEXT;
  static const engine::Color COLOR_TEXT_DIM;
  static const engine::Color COLOR_DAMAGE;
  static const engine::Color COLOR_CRITICAL;
  static const engine::Color COLOR_HARD_POWER;
  static const engine::Color COLOR_MEDIUM_POWER;
  static const engine::Color COLOR_LIGHT_POWER;
  static const engine::Color COLOR_LIVE_ORANGE;
  static const engine::Color COLOR_LIVE_YELLOW;
  static const engine::Color COLOR_TARGET;
  static const engine::Color COLOR_TARGET_FILL;
  static const engine::Color COLOR_EDGE_ARROW;
  static const engine::Color COLOR_STRESS;

  // A spark of the strike effects (screen points, pixels per second, seconds).
  struct Spark {
    engine::Vector2 position;
    engine::Vector2 velocity;
    double life = 0.0;
    double max_life = 0.0;
    double size = 0.0;
  };
  struct FlowLine {
    engine::Vector2 start;
    engine::Vector2 end;
    double strength = 0.0;
  };

  ProceduralSwordForge();
  ~ProceduralSwordForge() override;
  std::string get_class_name() const override { return "ProceduralSwordForge"; }

  // --- exported settings ---------------------------------------------------------
  std::shared_ptr<BladeMoldProfile> target_profile;
  int64_t simulation_seed = DEFAULT_SEED;
  bool cooling_enabled = true;
  double swing_speed_multiplier = 1.0;
  bool show_debug_state = false;
  bool show_target_outline = true;
  bool symmetry_enabled = true;
  double face_malleability_multiplier = ForgeBladeModel::FACE_MALLEABILITY_MULTIPLIER;
  double edge_malleability_multiplier = ForgeBladeModel::EDGE_MALLEABILITY_MULTIPLIER;
  bool haptics_enabled = true;

  // --- signals -----------------------------------------------------------------
  engine::Signal<const BladeMoldProfile&, engine::Dictionary> forge_started;
  engine::Signal<engine::Vector2, std::string, double> aim_changed;
  engine::Signal<engine::Dictionary> strike_landed;
  engine::Signal<double, std::string> heat_changed;
  engine::Signal<std::string, std::string> blade_orientation_changed;
  engine::Signal<bool, std::string> strike_mode_changed;
  engine::Signal<std::vector<engine::Vector2>, engine::Dictionary> forging_finished;

  // --- configuration -------------------------------------------------------------
  // The screen keeps its own copy of the profile (null: a new default mold).
  void configure_forge(const BladeMoldProfile* profile = nullptr,
                       const engine::Dictionary& source_result = {}, int64_t seed = DEFAULT_SEED);
  void configure_from_pour(const BladeMoldProfile* profile, const engine::Dictionary& pour_result,
                           int64_t seed = DEFAULT_SEED);
  // A judged pour, typed: the same blade and the same forge_started record as
  // its record form gives.
  void configure_from_pour(const BladeMoldProfile* profile, const PourResult& pour,
                           int64_t seed = DEFAULT_SEED);
  void reset_forge();

  // --- strike mode and symmetry ------------------------------------------------------
  bool set_edge_strike_enabled(bool enabled);
  bool toggle_edge_strike_mode();
  bool rotate_blade_left() { return toggle_edge_strike_mode(); }
  bool rotate_blade_right() { return toggle_edge_strike_mode(); }
  bool rotate_blade(int direction) { return direction == 0 ? false : toggle_edge_strike_mode(); }
  bool set_symmetry_enabled(bool enabled);
  std::string get_blade_orientation() const { return model_.get_blade_orientation(); }
  bool is_edge_strike_enabled() const { return model_.is_edge_strike_enabled(); }
  bool is_symmetry_enabled() const { return model_.is_symmetry_enabled(); }

  // --- aim, power, strikes ----------------------------------------------------------
  bool aim_at_blade_point(engine::Vector2 blade_position);
  bool aim_at_screen_position(engine::Vector2 screen_position);
  void set_swing_power(double power);
  engine::Dictionary strike_at_current_power();
  engine::Dictionary reheat_blade(double amount = 0.28);
  // Virtual, as are release_strike_hold and _ready, so that the screen
  // suites' own tests can hand them a screen that breaks a rule.
  virtual engine::Dictionary finish_forging();
  engine::Dictionary get_final_result() const {
    return final_result_ ? final_result_->to_dictionary() : engine::Dictionary();
  }
  bool is_finished() const { return final_result_.has_value(); }

  // --- held strike ----------------------------------------------------------------
  bool begin_strike_hold_at_blade_point(engine::Vector2 blade_position,
                                        int pointer_id = TEST_POINTER_ID);
  bool begin_strike_hold_at_screen_position(engine::Vector2 screen_position,
                                            int pointer_id = MOUSE_POINTER_ID);
  virtual engine::Dictionary release_strike_hold(int pointer_id = NO_POINTER_ID);
  bool cancel_strike_hold(int pointer_id = NO_POINTER_ID);
  bool is_holding_strike() const { return hold_active_; }

  // --- reading ------------------------------------------------------------------
  engine::Dictionary get_forge_state() const;
  std::vector<engine::Vector2> get_live_polygon() const { return model_.get_polygon(); }
  std::vector<engine::Vector2> get_target_polygon() const { return model_.get_target_polygon(); }
  bool cycle_sweet_spot() { return false; }
  engine::Array get_active_sweet_spots() const { return {}; }
  engine::Vector2 blade_to_screen(engine::Vector2 blade_position) const;
  engine::Vector2 screen_to_blade(engine::Vector2 screen_position) const;
  double get_blade_scale() const { return blade_scale_; }
  const ForgeBladeModel& get_model() const { return model_; }
  // Test views of the effects.
  const std::vector<Spark>& get_sparks() const { return sparks_; }
  const std::vector<FlowLine>& get_flow_lines() const { return flow_lines_; }
  // The strike record's "heat_after" (else the blade's heat) sets the count.
  void spawn_sparks_for_test(engine::Vector2 point, double power, const engine::Dictionary& strike);

  // --- colour ramps of the draw pass ------------------------------------------------
  static engine::Color heat_color(double value);
  static engine::Color thickness_color(double ratio);
  static engine::Color integrity_color(double value);
  static engine::Color power_color(double power);
  static std::string impact_class_label(double power);
  // "BLADE FINISHED  •  LONGSWORD", "BLADE BROKE  •  ..."; "BLADE" without a class.
  static std::string finished_banner_text(const engine::Dictionary& result);
  static std::string finished_banner_text(const ForgeResult& result);

  void _ready() override;
  void _process(double delta) override;
  void _input(const engine::InputEvent& event) override;
  void _gui_input(const engine::InputEvent& event) override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _notification(int what) override;
  void _draw() override;

 private:
  // What the flow feedback of the last strike shows (screen points).
  struct FlowFeedback {
    std::string impact_mode;
    double power = 0.0;
    double contact_bias = 0.0;
    double spread_amount = 0.0;
    double lateral_spread = 0.0;
    double longitudinal_spread = 0.0;
    double tip_flow = 0.0;
    engine::Vector2 origin;

    engine::Dictionary to_dictionary() const;
  };

  // procedural_sword_forge.cpp
  void start_blade(const BladeMoldProfile* profile, engine::Dictionary record, ForgeSource source,
                   int64_t seed);
  void apply_configuration_to_view();
  void drop_transients();
  void clear_aim();
  void end_hold_silently();
  BlacksmithForgeReactionPresenter* reaction() const;

  // procedural_sword_forge_hold.cpp
  bool begin_strike_hold_from_screen(engine::Vector2 s, int pointer);
  bool begin_strike_hold(engine::Vector2 blade_point, engine::Vector2 origin, int pointer);
  bool release_strike_hold_for_pointer(int pointer);
  void advance_hold(double delta);
  void position_hold_gauge(engine::Vector2 s);
  void update_strike_preview();
  void clear_strike_preview();
  bool screen_point_hits_live_blade(engine::Vector2 s) const;
  double blade_aim_tolerance() const;

  // procedural_sword_forge_layout.cpp
  void style_controls();
  void layout_interface();
  void calculate_blade_transform();
  void place_anvil_texts();
  void place_toast();
  engine::Rect2 toast_rect() const;
  engine::Rect2 banner_rect() const;
  double banner_text_width(double size) const;
  void sync_geometry_nodes();
  void update_visual_state();
  void update_labels();
  void update_button_state();
  engine::Vector2 draw_size() const;
  std::vector<engine::Vector2> to_screen(const std::vector<engine::Vector2>& points) const;

  // procedural_sword_forge_effects.cpp
  void set_feedback(const std::string& message, engine::Color color,
                    double duration = FEEDBACK_HOLD_SECONDS);
  void set_strike_feedback(const ForgeStrikeResult& strike);
  void pulse_haptic(int ms);
  void pulse_strike_haptic(const ForgeStrikeResult& strike);
  void report_heat_if_changed(bool force = false);
  void show_strike_popup(engine::Vector2 point, const ForgeStrikeResult& strike);
  void show_popup_feedback(engine::Vector2 point, const std::string& text, engine::Color color);
  void spawn_sparks(engine::Vector2 point, double power, double heat);
  void start_strike_afterimage(const std::vector<engine::Vector2>& before,
                               const std::vector<engine::Vector2>& after,
                               const ForgeStrikeResult& strike);
  void clear_strike_afterimage();
  void rebuild_marker_nodes();
  void update_strike_afterimage(double delta);
  void update_feedback_toast(double delta);
  void update_impact(double delta);
  void update_popup_feedback(double delta);
  void update_sparks(double delta);
  double feedback_alpha() const;

  // procedural_sword_forge_drawing.cpp
  void draw_background();
  void draw_header();
  void draw_anvil_station();
  void draw_thickness_legend(engine::Vector2 origin);
  void draw_billet_bloom();
  void draw_strike_afterimage();
  void draw_live_blade_gradient();
  void draw_hold_deformation_preview();
  void draw_edge_mode_arrows();
  void draw_orientation_operation_label();
  void draw_material_flow_feedback();
  void draw_impact_flow_lines();
  void draw_impact_feedback();
  void draw_hammer(engine::Vector2 centre, double angle, double opacity);
  void draw_sparks();
  void draw_swing_gauge();
  void draw_heat_meter();
  void draw_integrity_meter();
  void draw_side_panel();
  void draw_finished_banner();
  void draw_panel(engine::Rect2 rect, engine::Color fill, engine::Color edge, double edge_width);
  void draw_text(const std::string& text, engine::Vector2 position, double size,
                 engine::Color color);
  void draw_flow_arrow(engine::Vector2 start, engine::Vector2 finish, engine::Color color,
                       double width);
  engine::Color section_visual_color(const engine::Dictionary& section, double edge_factor) const;
  engine::Color blade_heat_color() const;
  engine::Color blade_edge_color() const;

  template <typename T>
  T* hud_node(const char* name) const {
    return get_node_as<T>(std::string("HUD/") + name);
  }

  ForgeBladeModel model_;
  engine::Dictionary source_record_;
  std::shared_ptr<BladeMoldProfile> active_profile_;
  int64_t active_seed_ = DEFAULT_SEED;
  bool configured_ = false;
  bool view_ready_ = false;
  engine::Rng visual_rng_;

  bool has_aim_ = false;
  engine::Vector2 selected_hit_;
  double swing_power_ = HOLD_MIN_POWER;
  double swing_phase_ = 0.0;

  bool hold_active_ = false;
  int hold_owner_ = NO_POINTER_ID;
  double hold_elapsed_ = 0.0;
  engine::Vector2 hold_origin_;
  engine::Rect2 hold_gauge_;
  ForgePreview strike_preview_;  // not accepted: none
  std::vector<engine::Vector2> preview_polygon_;

  std::optional<ForgeResult> final_result_;
  std::string orientation_hint_;
  double orientation_hint_time_ = 0.0;

  // Effects.
  std::string feedback_message_;
  engine::Color feedback_color_;
  double feedback_time_ = 0.0;
  double feedback_total_ = 0.0;
  double last_reported_heat_ = -1.0;
  double impact_time_ = 0.0;
  engine::Vector2 impact_position_;
  double impact_power_ = 0.0;
  double popup_time_ = 0.0;
  engine::Vector2 popup_position_;
  std::string popup_text_;
  engine::Color popup_color_;
  std::vector<Spark> sparks_;
  double afterimage_time_ = 0.0;
  std::vector<engine::Vector2> afterimage_polygon_;
  std::vector<FlowLine> flow_lines_;
  std::optional<FlowFeedback> flow_feedback_;

  // Layout.
  bool compact_ = false;
  double margin_ = 0.0;
  double top_bar_height_ = 0.0;
  engine::Rect2 portrait_rect_;
  engine::Rect2 anvil_rect_;
  engine::Rect2 heat_rect_;
  engine::Rect2 integrity_rect_;
  engine::Rect2 reserved_rect_;
  engine::Rect2 mode_button_rect_;
  // The anvil's own texts and the banner; the toast keeps clear of them and
  // the hint of the portrait column.
  engine::Vector2 billet_baseline_;
  engine::Vector2 legend_origin_;
  engine::Vector2 hint_baseline_;
  engine::Rect2 label_row_rect_;  // "BILLET" and the thickness legend
  engine::Rect2 hint_rect_;       // "hold • release"
  engine::Vector2 blade_origin_;
  double blade_scale_ = 1.0;
  bool layout_valid_ = false;
  engine::Vector2 last_size_;
};

// The forge scene: the screen with its HUD, outline nodes and marker layer.
std::unique_ptr<engine::Node> build_procedural_sword_forge_scene();
// The same nodes under a screen of the caller's (a test's variant).
std::unique_ptr<engine::Node> build_procedural_sword_forge_scene_around(
    std::unique_ptr<ProceduralSwordForge> forge);

}  // namespace vellicor
