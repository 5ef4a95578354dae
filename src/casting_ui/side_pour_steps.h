// SidePourSteps: the side pour's own work, apart from any control: the mold
// being poured and its stats, the crafting steps and the status message, the
// cauldron and its chain valve, the per-frame metering scored by the speed
// score, the pour state that supplies the metal and the base result, the
// settling after a pour, and the result preview. MoltenSidePourScene owns
// one and redraws after each call that changes it.
//
// Units: chain positions are pointer y in local pixels; openings 0..1;
// volumes in cauldron units (a full cauldron holds 3.0); seconds.
#pragma once

#include <memory>
#include <string>

#include "casting/blade_mold_profile.h"
#include "casting/side_pour_speed_score.h"
#include "casting_ui/cauldron_chain_valve.h"
#include "engine/core/variant.h"

namespace vellicor {

class MoltenPourState;

class SidePourSteps {
 public:
  static constexpr const char* STEP_POUR_PREP = "pour_prep";
  static constexpr const char* STEP_POUR = "pour";
  static constexpr const char* STEP_RESULT = "result";
  static constexpr const char* STEP_COOLING_PENDING = "cooling_pending";
  static constexpr double POST_RELEASE_FLOW_SECONDS = 1.4;
  static constexpr double CLOSED_VALVE_COOLING_FACTOR = 0.35;

  SidePourSteps();
  ~SidePourSteps();

  // A copy of the profile (none gives the default longsword) and its stats
  // read from the record handed on (what it lacks is the profile's own); a
  // new pour state and cleared scores.
  void set_mold(const BladeMoldProfile* profile, const engine::Dictionary& stats);
  // As set_mold, then waiting in "cooling_pending".
  void set_cooling_mold(const BladeMoldProfile* profile, const engine::Dictionary& stats);
  bool has_mold() const { return has_mold_; }
  const BladeMoldProfile& mold() const { return profile_; }
  const MoldStats& mold_stats() const { return stats_; }

  // The reported step: the stored "result" or "cooling_pending", else "pour"
  // while the cauldron is filled and "pour_prep" while it is not.
  std::string step() const;
  const std::string& stored_step() const { return stored_step_; }
  // A pour ended and waits in "result" or "cooling_pending".
  bool poured() const;
  // The result preview would be visible: poured, and metal flowed.
  bool result_visible() const;
  bool showing_result() const { return stored_step_ == STEP_RESULT && result_visible(); }

  const std::string& message() const { return message_; }
  void say(std::string message) { message_ = std::move(message); }

  void configure_material(const engine::Dictionary& config);
  void fill_cauldron(const engine::Dictionary& config);
  // Returns whether a result was visible before.
  bool retry();

  void begin_pull(double y);
  void drag_pull(double y, double travel);
  // One frame of metering; false when nothing happened.
  bool meter(double delta_seconds);
  void end_pull();
  // Lets the metal settle after a pour; false when there was nothing to settle.
  bool settle(double delta_seconds);

  engine::Dictionary result_preview();
  // Sends the blade to cooling and returns its preview; empty when none is visible.
  engine::Dictionary accept();
  engine::Dictionary pour_state_summary();

  MoltenPourState& pour_state();
  bool has_pour_state() const { return pour_state_ != nullptr; }
  const CauldronChainValve& valve() const { return valve_; }
  const SidePourSpeedScore& score() const { return score_; }
  double post_release_seconds() const { return post_release_seconds_; }
  // How much of a full cauldron has reached the mold, 0..1.
  double metered_fraction() const;
  // "spent_after_pour", "molten_ready" or "idle_hot".
  std::string cauldron_visual_state() const;

 private:
  void new_pour_state();
  void run_out();
  std::string material_label();

  BladeMoldProfile profile_;
  bool has_mold_ = false;
  MoldStats stats_;
  std::unique_ptr<MoltenPourState> pour_state_;
  std::string stored_step_ = STEP_POUR_PREP;
  std::string message_ = "Mold ready.";
  CauldronChainValve valve_;
  double post_release_seconds_ = 0.0;
  SidePourSpeedScore score_;
};

}  // namespace vellicor
