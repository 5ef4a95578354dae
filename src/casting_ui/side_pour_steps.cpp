/*
 * Carries one side pour from a set mold to a blade sent to cooling. Each frame passes through
 * meter(), which takes a frame from the chain valve, hands its timing to the speed score, and ends
 * the pour when the cauldron runs out; end_pull() ends it when the chain is let go. A pour that
 * flowed stores "result" and starts a short settling time that settle() uses up, and accept() then
 * moves on to cooling. Whether a result shows depends on the stored step and the score together,
 * so both have to change when a new pour starts.
 */
#include "casting_ui/side_pour_steps.h"

#include <algorithm>
#include <cmath>

#include "casting/molten_pour_state.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Dictionary;

namespace {

// Halves go upward, also below zero: 82.5 gives 83 and -2.5 gives -2, where std::round would give
// -3.
int64_t round_half_up(double v) {
  return int64_t(std::floor(v + 0.5));
}

}  // namespace

// Both are defined here because the header only forward-declares MoltenPourState, and deleting it
// through the unique_ptr needs the complete type.
SidePourSteps::SidePourSteps() = default;
SidePourSteps::~SidePourSteps() = default;

// Makes the pour state on first use, so even reading a label can create one. The reference lasts
// only until new_pour_state() replaces the object, so don't keep it across set_mold() or retry().
MoltenPourState& SidePourSteps::pour_state() {
  if (!pour_state_) new_pour_state();
  return *pour_state_;
}

void SidePourSteps::new_pour_state() {
  // The old state is disposed before it is replaced. The new one is set up from profile_, so a
  // caller changing the mold must assign profile_ first.
  if (pour_state_) pour_state_->dispose();
  pour_state_ = std::make_unique<MoltenPourState>();
  pour_state_->setup(profile_);
}

std::string SidePourSteps::material_label() {
  return engine::capitalize_words(pour_state().material_name);
}

// --- steps --------------------------------------------------------------------------------

void SidePourSteps::set_mold(const BladeMoldProfile* profile, const Dictionary& stats) {
  profile_ = profile ? *profile : BladeMoldProfile();
  has_mold_ = true;
  // The profile has to be stored before this line, since its computed stats are the fallback for
  // what the record lacks.
  stats_ = MoldStats::read(stats, profile_.compute_stats());
  new_pour_state();
  score_.reset();
  stored_step_ = STEP_POUR_PREP;
  valve_.empty();
  valve_.reset();
  message_ = engine::format("%s mold set.", profile_.display_name);
}

void SidePourSteps::set_cooling_mold(const BladeMoldProfile* profile, const Dictionary& stats) {
  set_mold(profile, stats);
  // set_mold() leaves "pour_prep" and its own message behind, so both are overwritten after it.
  // The score stays cleared, which makes poured() true while result_visible() is false.
  stored_step_ = STEP_COOLING_PENDING;
  message_ = "Blade sent to cooling.";
}

std::string SidePourSteps::step() const {
  if (stored_step_ == STEP_COOLING_PENDING || stored_step_ == STEP_RESULT) return stored_step_;
  return valve_.filled() ? STEP_POUR : STEP_POUR_PREP;
}

bool SidePourSteps::poured() const {
  return stored_step_ == STEP_RESULT || stored_step_ == STEP_COOLING_PENDING;
}

bool SidePourSteps::result_visible() const {
  return poured() && score_.has_metered_activity();
}

void SidePourSteps::configure_material(const Dictionary& config) {
  pour_state().configure_material(config);
  valve_.empty();
  // A blade waiting for cooling keeps its step when the material changes; a stored "result" goes
  // back to preparation.
  if (stored_step_ != STEP_COOLING_PENDING) stored_step_ = STEP_POUR_PREP;
  message_ = engine::format("%s ready.", material_label());
}

void SidePourSteps::fill_cauldron(const Dictionary& config) {
  // An empty config keeps the material already configured. The existing pour state is reused here,
  // whereas retry() builds a new one.
  if (!config.empty()) pour_state().configure_material(config);
  score_.reset();
  valve_.fill();
  post_release_seconds_ = 0.0;
  stored_step_ = STEP_POUR;
  message_ = engine::format("%s cauldron filled.", material_label());
}

bool SidePourSteps::retry() {
  // This must be read before the score is reset, because result_visible() depends on the metered
  // activity the reset clears.
  const bool was_visible = result_visible();
  new_pour_state();
  score_.reset();
  valve_.fill();
  stored_step_ = STEP_POUR;
  post_release_seconds_ = 0.0;
  valve_.reset();
  message_ = "Pour reset.";
  return was_visible;
}

// --- the chain and the metering -------------------------------------------------------------

void SidePourSteps::begin_pull(double y) {
  // An unfilled cauldron refuses the pull before the valve or the pour state is touched.
  if (!valve_.filled()) {
    stored_step_ = STEP_POUR_PREP;
    message_ = "Cauldron empty.";
    return;
  }
  valve_.press(y);
  post_release_seconds_ = 0.0;
  stored_step_ = STEP_POUR;
  pour_state().begin_pour();
  message_ = CauldronChainValve::HOLD_MESSAGE;
}

void SidePourSteps::drag_pull(double y, double travel) {
  valve_.drag(y, travel);
  message_ = valve_.valve_message();
}

// Reached from meter() on a dry frame or on the frame that empties the cauldron. Only a pour with
// metered activity becomes a result and gets settling time; otherwise the step falls back to
// preparation.
void SidePourSteps::run_out() {
  const bool flowed = score_.has_metered_activity();
  valve_.empty();
  valve_.reset();
  pour_state().end_pour();
  if (flowed) {
    post_release_seconds_ = POST_RELEASE_FLOW_SECONDS;
    stored_step_ = STEP_RESULT;
    message_ = engine::format("Pour quality %d.", round_half_up(score_.speed_quality()));
  } else {
    stored_step_ = STEP_POUR_PREP;
    message_ = "Cauldron empty.";
  }
}

bool SidePourSteps::meter(double delta) {
  using Kind = ChainValveFrame::Kind;
  const ChainValveFrame frame = valve_.meter(delta);
  if (frame.kind == Kind::NONE) return false;
  if (frame.kind == Kind::DRY) {
    run_out();
    return true;
  }
  // Closed and flowing frames both give a speed sample, but only flowing ones go on to
  // record_metered_step().
  score_.record_speed_sample(frame.seconds, frame.opening);
  if (frame.kind == Kind::CLOSED) {
    // Metal behind a closed valve cools at a reduced rate: a frame of 0.1 seconds is passed on as
    // 0.035.
    pour_state().cool(frame.seconds * CLOSED_VALVE_COOLING_FACTOR);
    message_ = CauldronChainValve::CLOSED_MESSAGE;
    return true;
  }
  score_.record_metered_step(frame.seconds, frame.opening, frame.speed);
  message_ = valve_.valve_message();
  // The last flowing frame is recorded first, so run_out() judges a score that includes it. Its
  // message also replaces the valve's.
  if (frame.emptied) run_out();
  return true;
}

void SidePourSteps::end_pull() {
  // When the chain is not held, only the valve is reset, so a result already stored by run_out()
  // and its message remain.
  if (!valve_.held()) {
    valve_.reset();
    return;
  }
  valve_.release();
  pour_state().end_pour();
  message_ = engine::format("Pour quality %d.", round_half_up(score_.speed_quality()));
  // Letting go before any metal flowed leaves the cauldron filled and the step unchanged, so the
  // chain can be pulled again.
  if (score_.has_metered_activity()) {
    post_release_seconds_ = POST_RELEASE_FLOW_SECONDS;
    valve_.empty();
    stored_step_ = STEP_RESULT;
  }
}

bool SidePourSteps::settle(double delta) {
  if (post_release_seconds_ <= 0 || !pour_state_ || delta <= 0) return false;
  // The last step is cut to the time left: with 0.1 seconds remaining and a frame of 0.25, the
  // fluid advances 0.1 and the timer ends at zero.
  const double step = std::min(delta, post_release_seconds_);
  pour_state_->simulate_fluid_step(step);
  post_release_seconds_ = std::max(0.0, post_release_seconds_ - step);
  return true;
}

// --- the result -------------------------------------------------------------------------------

Dictionary SidePourSteps::result_preview() {
  Dictionary preview;
  if (!result_visible()) {
    preview.set("visible", false);
    return preview;
  }
  // The order matters: the pour state gives the base record, the score then adjusts it, and the
  // visible flag and title are written last.
  preview = pour_state().compute_weapon_result_for(stats_).to_dictionary();
  score_.apply_to_result(preview);
  preview.set("visible", true);
  preview.set("title", engine::format("Poured %s", profile_.display_name));
  return preview;
}

Dictionary SidePourSteps::accept() {
  if (!result_visible()) {
    message_ = "No poured blade yet.";
    return {};
  }
  Dictionary preview = result_preview();
  stored_step_ = STEP_COOLING_PENDING;
  message_ = "Blade sent to cooling.";
  return preview;
}

Dictionary SidePourSteps::pour_state_summary() {
  return pour_state().get_summary();
}

double SidePourSteps::metered_fraction() const {
  // A delivered volume of 1.5 from a capacity of 3.0 gives 0.5; the clamp keeps the fraction
  // within 0..1.
  return std::clamp(score_.delivered_volume() / CauldronChainValve::CAPACITY, 0.0, 1.0);
}

std::string SidePourSteps::cauldron_visual_state() const {
  // The ended pour is tested first, so a finished blade shows a spent cauldron whatever the valve
  // reports.
  if (poured()) return "spent_after_pour";
  if (valve_.filled() || valve_.held()) return "molten_ready";
  return "idle_hot";
}

}  // namespace vellicor
