// MoltenSidePourScene: the molten side-pour screen. The player fills a
// cauldron with molten metal, pulls its chain to open the valve, pours
// through a single sprue into a sealed mold block, is scored on the pour
// speed, and sends the cast blade to cooling. The screen meters the pour
// itself: the pour state supplies the metal's material and heat, the base
// weapon figures and the base defects, and is told when a pour begins and
// ends and when the metal cools; the quality comes only from the valve.
//
// A control with no children: it takes every pointer event on its area and
// hit-tests presses itself. Its one hand-off is `pour_result_accepted`. The
// work is done by four parts it owns: the layout (SidePourLayout, built for
// the current size at each use), the steps with the cauldron, its chain
// valve, the metering and the result (SidePourSteps), the pointer reading
// (SidePourInput) and the draw pass (SidePourDrawPass, which draws its
// shapes with a SidePourPen of side_pour_pen.h). The root keeps the
// screen's public calls, hands each to its part and redraws after it.
// The cauldron and its chain are the CauldronChainValve the mold editor's own
// pour uses too; this screen adds the speed score and its own steps.
//
// Sources: molten_side_pour_scene.cpp (the calls handed to the parts, the
// pointer and frames), molten_side_pour_state_record.cpp (the side-pour
// state record).
//
// Units: local pixels, y down (side_pour_layout.h); openings 0..1;
// volumes in cauldron units (a full cauldron holds 3.0); seconds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "casting/side_pour_speed_score.h"
#include "casting_ui/cauldron_chain_valve.h"
#include "casting_ui/side_pour_draw_pass.h"
#include "casting_ui/side_pour_input.h"
#include "casting_ui/side_pour_layout.h"
#include "casting_ui/side_pour_steps.h"
#include "engine/canvas/screen_plaques.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/ui/control.h"

namespace vellicor {

class MoltenPourState;

inline constexpr const char* MOLTEN_SIDE_POUR_SCENE = "scenes/crafting/molten_side_pour_scene";

class MoltenSidePourScene : public engine::Control, public engine::ScreenPlaques {
 public:
  static constexpr const char* STEP_POUR_PREP = SidePourSteps::STEP_POUR_PREP;
  static constexpr const char* STEP_POUR = SidePourSteps::STEP_POUR;
  static constexpr const char* STEP_RESULT = SidePourSteps::STEP_RESULT;
  static constexpr const char* STEP_COOLING_PENDING = SidePourSteps::STEP_COOLING_PENDING;
  static constexpr double CAULDRON_CAPACITY_VOLUME = CauldronChainValve::CAPACITY;
  static constexpr double CAULDRON_EMPTY_EPSILON = CauldronChainValve::EMPTY_EPSILON;
  static constexpr double CAULDRON_VALVE_ACTIVE_EPSILON = CauldronChainValve::ACTIVE_EPSILON;
  static constexpr double POST_RELEASE_FLOW_SECONDS = SidePourSteps::POST_RELEASE_FLOW_SECONDS;
  static constexpr double CLOSED_VALVE_COOLING_FACTOR = SidePourSteps::CLOSED_VALVE_COOLING_FACTOR;

  MoltenSidePourScene();
  explicit MoltenSidePourScene(std::string name);
  ~MoltenSidePourScene() override;
  std::string get_class_name() const override { return "MoltenSidePourScene"; }

  // The mold the scene starts with; none gives the default longsword.
  std::optional<BladeMoldProfile> mold_profile;

  // A copy of the mold and a copy of the accepted result.
  engine::Signal<const BladeMoldProfile&, const engine::Dictionary&> pour_result_accepted;

  void set_mold_profile(const BladeMoldProfile* profile, const engine::Dictionary& stats = {});
  // The mold of a blade poured and sent to cooling elsewhere (the mold
  // editor's own pour): set as by set_mold_profile, then waiting in
  // "cooling_pending" with no plaque, where a press on the cauldron starts a
  // pour of this mold.
  void set_cooling_mold(const BladeMoldProfile* profile, const engine::Dictionary& stats = {});
  const BladeMoldProfile& get_mold_profile() const { return steps_.mold(); }
  std::string get_crafting_step() const { return steps_.step(); }
  std::string get_primary_action_label() const;
  bool activate_primary_action_at_screen(engine::Vector2 local_position);
  engine::Dictionary get_side_pour_state() const;
  engine::Dictionary get_pour_state_summary() { return steps_.pour_state_summary(); }
  void configure_pour_material(const engine::Dictionary& config);
  bool prepare_cauldron(const engine::Dictionary& config = {});
  void begin_chain_pull_at_screen(engine::Vector2 local_position);
  void drag_chain_pull_at_screen(engine::Vector2 local_position);
  void update_cauldron_pour(double delta_seconds);
  void end_chain_pull();
  engine::Rect2 get_chain_handle_rect() const { return layout().chain_handle_rect(); }
  engine::Vector2 mold_world_to_screen(engine::Vector2 p) const {
    return layout().mold_world_to_screen(p);
  }
  // Where the screen's stage stands in its own pixels: the whole screen in
  // wide layouts, the framed workbench band when upright.
  engine::Rect2 get_stage_frame_rect() const { return layout().stage_frame_rect(); }
  engine::Dictionary get_pour_result_preview() { return steps_.result_preview(); }
  bool accept_pour_result();
  bool retry_pour();

  // Read-outs for tests and the drawing.
  const std::string& get_message() const { return steps_.message(); }
  double get_cauldron_volume() const { return steps_.valve().volume(); }
  bool is_cauldron_ready() const { return steps_.valve().filled(); }
  bool is_chain_active() const { return steps_.valve().held(); }
  // The pointer is followed exactly while the chain is held.
  bool is_dragging() const { return steps_.valve().held(); }
  double get_valve_open() const { return steps_.valve().opening(); }
  double get_chain_speed() const { return steps_.valve().speed(); }
  double get_post_release_seconds() const { return steps_.post_release_seconds(); }
  const SidePourSpeedScore& get_speed_score() const { return steps_.score(); }
  MoltenPourState& pour_state() { return steps_.pour_state(); }
  SidePourLayout layout() const;

  void _enter_tree() override;
  void _notification(int what) override;
  void _gui_input(const engine::InputEvent& event) override;
  void _process(double delta) override;
  void _draw() override;
  std::vector<engine::Rect2> get_screen_plaque_rects() const override;

  static constexpr const char* CAULDRON_CHAIN_TEXTURE_PATH =
      SidePourDrawPass::CAULDRON_CHAIN_TEXTURE_PATH;
  static constexpr const char* CAULDRON_EMPTY_TEXTURE_PATH =
      SidePourDrawPass::CAULDRON_EMPTY_TEXTURE_PATH;
  static constexpr double ACTIVE_FEEDBACK_MIN_VISIBLE_QUALITY_FRACTION =
      SidePourSpeedScore::ACTIVE_FEEDBACK_MIN_VISIBLE_QUALITY_FRACTION;
  static engine::Color valve_zone_color(const std::string& zone) {
    return SidePourDrawPass::valve_zone_color(zone);
  }
  std::string cauldron_visual_state() const { return steps_.cauldron_visual_state(); }

 private:
  SidePourSteps steps_;
  SidePourInput input_;
  SidePourDrawPass draw_pass_{steps_};
};

// The screen over the whole window, on the default mold.
std::unique_ptr<engine::Node> build_molten_side_pour_scene();

}  // namespace vellicor
