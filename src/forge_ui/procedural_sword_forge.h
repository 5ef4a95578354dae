// The hammering screen: a full-window control on which the player hammers a
// cast billet toward the outline of a blade mold. It owns one ForgeBladeModel
// that does all the metalwork; the screen decides where, how hard and in
// which strike mode the blade is struck, reheats and finishes it, shows the
// outcome in its HUD and its own drawing, and reports it through signals.
//
// A blow is one gesture: a press on the billet fixes the point, the swing
// power sweeps while the press is held, the release strikes.
//
// The work is done by four parts the screen owns, each in its own files:
//   ForgeLayout         (forge_layout)          the layout from the window
//                        size, the blade view mapping, the HUD's looks
//   ForgeInput          (forge_input)           the held strike: its owner,
//                        power sweep, gauge, preview, hit test and the
//                        reading of pointer events
//   ForgeStrikeEffects  (forge_strike_effects)  toast, popup word, sparks,
//                        hammer, afterimage, hint and crack markers
//   ForgeDrawPass       (forge_draw_pass)       the screen's own drawing, in
//                        layers: the workshop on the screen itself, the others
//                        on ForgeDrawLayer children (forge_draw_layer) under
//                        the outline nodes, the still ones kept as pictures
// The screen keeps the public calls and the signals: configuration, strike
// mode, aim, strikes, reheat, finish, the state record and the routing of
// input (procedural_sword_forge.cpp), and its HUD's texts, buttons and
// outline nodes with the scene that provides them
// (procedural_sword_forge_hud.cpp).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "engine/canvas/screen_plaques.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "forge/forge_blade_model.h"
#include "forge/forge_source.h"
#include "forge_ui/forge_draw_pass.h"
#include "forge_ui/forge_input.h"
#include "forge_ui/forge_layout.h"
#include "forge_ui/forge_strike_effects.h"

namespace vellicor::engine {
class Label;
}  // namespace vellicor::engine

namespace vellicor {

class BlacksmithForgeReactionPresenter;
class ForgeDrawLayer;
struct PourResult;

inline constexpr const char* PROCEDURAL_SWORD_FORGE_SCENE =
    "scenes/crafting/procedural_sword_forge";

class ProceduralSwordForge : public engine::Control, public engine::ScreenPlaques {
 public:
  static constexpr int64_t DEFAULT_SEED = 20260624;
  static constexpr int NO_POINTER_ID = ForgeInput::NO_POINTER_ID;
  static constexpr int MOUSE_POINTER_ID = ForgeInput::MOUSE_POINTER_ID;
  static constexpr int TEST_POINTER_ID = ForgeInput::TEST_POINTER_ID;
  static constexpr double TARGET_FLAT_ALPHA = 0.84;

  using Spark = ForgeStrikeEffects::Spark;
  using FlowLine = ForgeStrikeEffects::FlowLine;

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
  // The picture never turns: each of these is the strike-mode toggle.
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
  bool is_holding_strike() const { return hold_.active(); }

  // --- reading ------------------------------------------------------------------
  engine::Dictionary get_forge_state() const;
  std::vector<engine::Vector2> get_live_polygon() const { return model_.get_polygon(); }
  std::vector<engine::Vector2> get_target_polygon() const { return model_.get_target_polygon(); }
  // The blade's sweet spots: a freeform blade offers none.
  engine::Array get_active_sweet_spots() const { return model_.get_sweet_spots(); }
  engine::Vector2 blade_to_screen(engine::Vector2 blade_position) const {
    return layout_.blade_to_screen(blade_position);
  }
  engine::Vector2 screen_to_blade(engine::Vector2 screen_position) const {
    return layout_.screen_to_blade(screen_position);
  }
  double get_blade_scale() const { return layout_.blade_scale; }
  // The panels the screen paints its own texts on, in viewport pixels.
  std::vector<engine::Rect2> get_screen_plaque_rects() const override;
  const ForgeBladeModel& get_model() const { return model_; }
  // Test views of the effects.
  const std::vector<Spark>& get_sparks() const { return effects_.sparks(); }
  const std::vector<FlowLine>& get_flow_lines() const { return effects_.flow_lines(); }
  // The strike record's "heat_after" (else the blade's heat) sets the count.
  void spawn_sparks_for_test(engine::Vector2 point, double power, const engine::Dictionary& strike);

  // "BLADE FINISHED  •  LONGSWORD", "BLADE BROKE  •  ..."; "BLADE" without a class.
  static std::string finished_banner_text(const engine::Dictionary& result);
  static std::string finished_banner_text(const ForgeResult& result) {
    return ForgeLayout::banner_text(result);
  }

  void _ready() override;
  void _process(double delta) override;
  void _input(const engine::InputEvent& event) override;
  void _gui_input(const engine::InputEvent& event) override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _notification(int what) override;
  void _draw() override;

 private:
  // procedural_sword_forge.cpp
  void start_blade(const BladeMoldProfile* profile, engine::Dictionary record, ForgeSource source,
                   int64_t seed);
  void apply_configuration_to_view();
  void drop_transients();
  void clear_aim();
  bool begin_strike_hold_from_screen(engine::Vector2 s, int pointer);
  bool begin_strike_hold(engine::Vector2 blade_point, engine::Vector2 origin, int pointer);
  bool release_strike_hold_for_pointer(int pointer);
  bool screen_point_hits_live_blade(engine::Vector2 s) const;
  void update_strike_preview();
  void set_feedback(const std::string& message, engine::Color color,
                    double duration = ForgeStrikeEffects::FEEDBACK_HOLD_SECONDS);
  void keep_popup_clear();
  void pulse_haptic(int ms);
  void report_heat_if_changed(bool force = false);

  ForgeDrawView draw_view() const;
  // Asks the screen's drawing and each of its layers for a redraw.
  void redraw();

  // procedural_sword_forge_hud.cpp
  void layout_interface();
  void place_toast();
  void sync_geometry_nodes();
  void update_visual_state();
  void update_labels();
  void update_button_state();
  void rebuild_marker_nodes();
  BlacksmithForgeReactionPresenter* reaction() const;
  engine::Label* toast_label() const;
  engine::Label* popup_label() const;
  template <typename T>
  T* hud_node(const char* name) const {
    return get_node_as<T>(std::string("HUD/") + name);
  }

  ForgeBladeModel model_;
  engine::Dictionary source_record_;  // what forge_started reports
  ForgeSource source_;                // what a reset starts from
  std::shared_ptr<BladeMoldProfile> active_profile_;
  int64_t active_seed_ = DEFAULT_SEED;
  bool configured_ = false;
  bool view_ready_ = false;
  bool has_aim_ = false;
  engine::Vector2 selected_hit_;
  std::optional<ForgeResult> final_result_;
  engine::Vector2 last_size_;

  ForgeLayout layout_;
  ForgeInput hold_;
  ForgeStrikeEffects effects_;
  ForgeDrawPass draw_pass_;
  // The layers of the drawing above the screen's own (the workshop), its
  // first children, in order.
  std::vector<ForgeDrawLayer*> layers_;
};

// The forge scene: the screen with its HUD, outline nodes and marker layer.
std::unique_ptr<engine::Node> build_procedural_sword_forge_scene();
// The same nodes under a screen of the caller's (a test's variant).
std::unique_ptr<engine::Node> build_procedural_sword_forge_scene_around(
    std::unique_ptr<ProceduralSwordForge> forge);

}  // namespace vellicor
