// MoltenSidePourScene: the molten side-pour screen. The player fills a
// cauldron with molten metal, pulls its chain to open the valve, pours
// through a single sprue into a sealed mold block, is scored on the pour
// speed, and sends the cast blade to cooling. The screen meters the pour
// itself: the pour state supplies the metal's material and heat, the base
// weapon figures and the base defects, and is told when a pour begins and
// ends and when the metal cools; the quality comes only from the valve.
//
// A control with no children: it takes every pointer event on its area and
// hit-tests presses itself; molten_side_pour_drawing.cpp paints it. Its one
// hand-off is `pour_result_accepted`.
// The cauldron and its chain are the CauldronChainValve the mold editor's own
// pour uses too; this screen adds the speed score and its own steps.
//
// Units: local pixels, y down (molten_side_pour_layout.h); openings 0..1;
// volumes in cauldron units (a full cauldron holds 3.0); seconds.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "casting/blade_mold_profile.h"
#include "casting/side_pour_speed_score.h"
#include "casting_ui/cauldron_chain_valve.h"
#include "casting_ui/molten_side_pour_layout.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/ui/control.h"

namespace vellicor {

class MoltenPourState;
namespace engine {
class Texture;
}

inline constexpr const char* MOLTEN_SIDE_POUR_SCENE = "scenes/crafting/molten_side_pour_scene";

class MoltenSidePourScene : public engine::Control {
 public:
  static constexpr const char* STEP_POUR_PREP = "pour_prep";
  static constexpr const char* STEP_POUR = "pour";
  static constexpr const char* STEP_RESULT = "result";
  static constexpr const char* STEP_COOLING_PENDING = "cooling_pending";
  static constexpr double CAULDRON_CAPACITY_VOLUME = CauldronChainValve::CAPACITY;
  static constexpr double CAULDRON_EMPTY_EPSILON = CauldronChainValve::EMPTY_EPSILON;
  static constexpr double CAULDRON_VALVE_ACTIVE_EPSILON = CauldronChainValve::ACTIVE_EPSILON;
  static constexpr double POST_RELEASE_FLOW_SECONDS = 1.4;
  static constexpr double CLOSED_VALVE_COOLING_FACTOR = 0.35;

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
  const BladeMoldProfile& get_mold_profile() const { return profile_; }
  std::string get_crafting_step() const;
  std::string get_primary_action_label() const;
  bool activate_primary_action_at_screen(engine::Vector2 local_position);
  engine::Dictionary get_side_pour_state() const;
  engine::Dictionary get_pour_state_summary();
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
  engine::Dictionary get_pour_result_preview();
  bool accept_pour_result();
  bool retry_pour();

  // Read-outs for tests and the drawing.
  const std::string& get_message() const { return message_; }
  double get_cauldron_volume() const { return valve_.volume(); }
  bool is_cauldron_ready() const { return valve_.filled(); }
  bool is_chain_active() const { return valve_.held(); }
  // The pointer is followed exactly while the chain is held.
  bool is_dragging() const { return valve_.held(); }
  double get_valve_open() const { return valve_.opening(); }
  double get_chain_speed() const { return valve_.speed(); }
  double get_post_release_seconds() const { return post_release_seconds_; }
  const SidePourSpeedScore& get_speed_score() const { return score_; }
  MoltenPourState& pour_state();
  SidePourLayout layout() const;

  void _enter_tree() override;
  void _notification(int what) override;
  void _gui_input(const engine::InputEvent& event) override;
  void _process(double delta) override;
  void _draw() override;

  static constexpr const char* CAULDRON_CHAIN_TEXTURE_PATH =
      "assets/generated/ui/sennick_kit/components/cauldron_chain_pour_sennick.png";
  static constexpr const char* CAULDRON_EMPTY_TEXTURE_PATH =
      "assets/generated/ui/sennick_kit/components/cauldron_chain_pour_sennick_empty.png";
  static constexpr double ACTIVE_FEEDBACK_MIN_VISIBLE_QUALITY_FRACTION = 0.08;
  static engine::Color valve_zone_color(const std::string& zone);
  std::string cauldron_visual_state() const;

 private:
  struct CachedTexture {
    std::shared_ptr<engine::Texture> texture;
    bool failed = false;
  };
  std::shared_ptr<engine::Texture> cauldron_texture();
  std::shared_ptr<engine::Texture> cached_texture(CachedTexture& slot, const char* path);
  void draw_ragged_rect(engine::Rect2 r, engine::Color fill, engine::Color stroke = {},
                        double stroke_width = 0);
  void draw_oval(engine::Rect2 r, engine::Color color);
  void draw_plate(engine::Rect2 r, double inset, engine::Color bolt);
  void draw_plaque_mount(engine::Rect2 r, engine::Color accent);
  void draw_room(const SidePourLayout& l);
  void draw_block(const SidePourLayout& l);
  void draw_cauldron(const SidePourLayout& l);
  void draw_gauge(const SidePourLayout& l);
  void draw_strip(const SidePourLayout& l);
  void draw_prep(const SidePourLayout& l);
  void draw_result(const SidePourLayout& l);
  double metered_fraction() const;

  CachedTexture chain_texture_;
  CachedTexture empty_texture_;

  void new_pour_state();
  void run_out();
  void press_at(engine::Vector2 point);
  std::string material_label();

  BladeMoldProfile profile_;
  bool has_profile_ = false;
  engine::Dictionary stats_;
  std::unique_ptr<MoltenPourState> pour_state_;
  std::string stored_step_ = STEP_POUR_PREP;
  std::string message_ = "Mold ready.";
  // The cauldron over the sprue and its chain valve.
  CauldronChainValve valve_;
  double post_release_seconds_ = 0.0;
  SidePourSpeedScore score_;
};

// The screen over the whole window, on the default mold.
std::unique_ptr<engine::Node> build_molten_side_pour_scene();

}  // namespace vellicor
