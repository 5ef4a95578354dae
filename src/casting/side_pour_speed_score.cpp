/*
 * Scores a side pour by how close the valve opening stayed to the ideal over time. Two running
 * tallies share one object: speed samples feed the quality, steadiness and the too-slow and
 * too-fast penalties, while metered steps feed the volumes, the losses and the last result word.
 * Neither tally reads the other, so a caller that wants both has to record both for a frame. The
 * static functions judge a single opening and keep no state. Once the pour is over,
 * apply_to_result writes the sampled score over a result record and nests the metered summary in
 * its diagnostics.
 */
#include "casting/side_pour_speed_score.h"

#include <algorithm>
#include <cmath>

#include "casting/molten_pour_state.h"
#include "engine/core/math.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// An opening this far from the ideal scores 0, so with the ideal at 0.52 the score reaches 0 at
// 0.06 and at 0.98.
constexpr double FALLOFF_WIDTH = 0.46;
constexpr double FALLOFF_EXPONENT = 1.35;

double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

// Every opening passes through here before it is used. NaN and both infinities count as shut, so
// even +infinity gives 0 and not 1.
double opening(double v) {
  return std::isfinite(v) ? clamp01(v) : 0.0;
}

// One NaN or infinite step would spoil the running sums for the rest of the pour, so both
// recorders test the time first.
bool usable_seconds(double t) {
  return std::isfinite(t) && t > 0;
}

// Halves up, as the texts of the screen round.
int64_t round_half_up(double v) {
  return int64_t(std::floor(v + 0.5));
}

Array texts(std::initializer_list<const char*> items) {
  Array a;
  for (const char* t : items) a.push_back(Variant(std::string(t)));
  return a;
}

// Penalties are sums over seconds and have no upper bound, so the severity is capped at 1. The
// floor of 0.05 keeps a very brief lapse from being listed with a severity near 0.
Dictionary defect(const char* id, const char* label, double severity, const char* description) {
  Dictionary d;
  d.set("id", std::string(id));
  d.set("label", std::string(label));
  d.set("severity", std::clamp(severity, 0.05, 1.0));
  d.set("description", std::string(description));
  return d;
}

}  // namespace

// An opening of 0 gives exactly 0, which record_metered_step relies on to skip a shut valve. At
// 0.52 the flow is about 1.53 a second.
double SidePourSpeedScore::flow_rate(double valve_open) {
  const double v = opening(valve_open);
  return MoltenPourState::POUR_RATE_PER_SECOND * MoltenPourState::VALVE_MAX_FLOW_MULTIPLIER *
         std::pow(v, 0.82);
}

std::string SidePourSpeedScore::valve_zone(double valve_open) {
  const double v = opening(valve_open);
  // The outer zones are tested before the ideal band, which leaves "thin" and "heavy" for the gaps
  // on either side of it: 0.35 is thin, 0.5 ideal, 0.7 heavy. An opening of exactly 0.28 is thin
  // and exactly 0.76 is heavy, since both thresholds are strict.
  if (v <= CAULDRON_VALVE_ACTIVE_EPSILON) return "closed";
  if (v < SLOW_VALVE_THRESHOLD) return "slow";
  if (v > FAST_VALVE_THRESHOLD) return "fast";
  if (std::abs(v - IDEAL_VALVE_OPEN) <= IDEAL_VALVE_BAND) return "ideal";
  if (v < IDEAL_VALVE_OPEN) return "thin";
  return "heavy";
}

// "closed" and any unknown zone fall through to the last word. These strings must match those
// valve_zone returns.
std::string SidePourSpeedScore::gauge_word(const std::string& zone) {
  if (zone == "slow") return "SLOW";
  if (zone == "fast") return "FAST";
  if (zone == "ideal") return "IDEAL";
  if (zone == "thin") return "MORE";
  if (zone == "heavy") return "EASE";
  return "PULL";
}

std::string SidePourSpeedScore::strip_cue(const std::string& zone) {
  if (zone == "slow") return "Pull lower";
  if (zone == "fast" || zone == "heavy") return "Ease the chain";
  if (zone == "ideal") return "Hold steady";
  if (zone == "thin") return "Open a little";
  return "Pull chain";
}

// 100 at the ideal, falling along a curve that is gentle near it and the same on both sides. An
// opening of 0.40 is 0.12 off, d is about 0.26 and the score about 84; 0.28 gives about 58.
double SidePourSpeedScore::sample_quality(double valve_open) {
  const double d =
      std::abs(opening(valve_open) - IDEAL_VALVE_OPEN) / std::max(0.001, FALLOFF_WIDTH);
  // Past the falloff width d exceeds 1 and the difference turns negative, hence the clamp.
  return std::clamp((1.0 - std::pow(d, FALLOFF_EXPONENT)) * 100.0, 0.0, 100.0);
}

// Each bound belongs to the better grade: 78 is Good, 77.9 is Rough.
std::string SidePourSpeedScore::grade_for_speed_quality(double quality) {
  if (quality >= 92) return "Excellent";
  if (quality >= 78) return "Good";
  if (quality >= 58) return "Rough";
  return "Flawed";
}

// Assigning a fresh object restores the initial value of each field, "idle" included, so a newly
// added field needs no line here.
void SidePourSpeedScore::reset() {
  *this = SidePourSpeedScore();
}

void SidePourSpeedScore::record_speed_sample(double seconds, double valve_open) {
  if (!usable_seconds(seconds)) return;
  const double v = opening(valve_open);
  sample_seconds_ += seconds;
  // Weighted by time, so the average does not hang on the frame rate. One second at 0.52 and one
  // at 0.28 average about 79. Time with the valve shut counts too, at quality 0.
  weighted_total_ += sample_quality(v) * seconds;
  if (std::abs(v - IDEAL_VALVE_OPEN) <= IDEAL_VALVE_BAND) steady_seconds_ += seconds;
  // The share of the way past the threshold, times the seconds: 0.14 held for 2 seconds adds 0.5 *
  // 2 = 1.0. Between the thresholds neither penalty grows.
  if (v < SLOW_VALVE_THRESHOLD)
    too_slow_penalty_ += ((SLOW_VALVE_THRESHOLD - v) / SLOW_VALVE_THRESHOLD) * seconds;
  else if (v > FAST_VALVE_THRESHOLD)
    too_fast_penalty_ += ((v - FAST_VALVE_THRESHOLD) / (1.0 - FAST_VALVE_THRESHOLD)) * seconds;
}

void SidePourSpeedScore::record_metered_step(double seconds, double valve_open,
                                             double chain_speed) {
  if (!usable_seconds(seconds)) return;
  const double v = opening(valve_open);
  const double flow = flow_rate(v) * seconds;
  // A shut valve leaves the whole metered tally as it was, so metered_seconds_ counts flowing time
  // only, unlike sample_seconds_.
  if (!(flow > 0)) return;
  const double c = std::isfinite(chain_speed) ? std::abs(chain_speed) : 0.0;
  const double slow = clamp01((SLOW_VALVE_THRESHOLD - v) / SLOW_VALVE_THRESHOLD);
  const double fast = clamp01((v - FAST_VALVE_THRESHOLD) / (1.0 - FAST_VALVE_THRESHOLD));
  // 0 up to a chain speed of 0.7, 0.5 at 1.05, and 1 from 1.4 on. The direction of the pull does
  // not matter.
  const double jerk =
      clamp01((c - METERED_CHAIN_SPEED_SPLASH_THRESHOLD) / METERED_CHAIN_SPEED_SPLASH_THRESHOLD);
  const double cooling = flow * slow * 0.72;
  // A fully open valve with a hard jerk would give 0.55 + 0.2 = 0.75, which the cap holds at 0.65
  // of the flow.
  const double splash = flow * std::clamp(fast * 0.55 + jerk * 0.2, 0.0, 0.65);
  metered_seconds_ += seconds;
  metered_volume_ += flow;
  delivered_volume_ += std::max(0.0, flow - cooling - splash);
  cooling_loss_ += cooling;
  splash_loss_ += splash;
  // Splash outranks cooling, and a loss outranks the ideal band. The losses compared are this
  // step's volumes, not the running totals.
  if (splash > LOSS_RESULT_EPSILON)
    last_result_ = "splash_loss";
  else if (cooling > LOSS_RESULT_EPSILON)
    last_result_ = "cooling_loss";
  else if (std::abs(v - IDEAL_VALVE_OPEN) <= IDEAL_VALVE_BAND)
    last_result_ = "ideal_speed";
  else
    last_result_ = "metered_flow";
}

// The time-weighted mean of the samples; with none recorded it is 0, which also avoids dividing by
// zero.
double SidePourSpeedScore::speed_quality() const {
  if (sample_seconds_ <= 0) return 0.0;
  return std::clamp(weighted_total_ / sample_seconds_, 0.0, 100.0);
}

double SidePourSpeedScore::steady_pour_fraction() const {
  if (sample_seconds_ <= 0) return 0.0;
  return clamp01(steady_seconds_ / sample_seconds_);
}

bool SidePourSpeedScore::has_metered_activity() const {
  return metered_volume_ > 0 || cooling_loss_ > 0 || splash_loss_ > 0;
}

Dictionary SidePourSpeedScore::metered_summary() const {
  Dictionary d;
  d.set("model", std::string("solid_mold_speed_meter"));
  d.set("uses_liquid_simulator_backend", false);
  d.set("visible_internal_fill", false);
  d.set("player_controls", std::string("chain_valve_opening"));
  d.set("scoring_axis", std::string("ideal_pour_speed"));
  d.set("loss_channels", texts({"cooling_loss", "splash_loss"}));
  d.set("metered_seconds", metered_seconds_);
  d.set("metered_volume", metered_volume_);
  d.set("delivered_volume", delivered_volume_);
  d.set("cooling_loss", cooling_loss_);
  d.set("splash_loss", splash_loss_);
  d.set("last_result", last_result_);
  // This figure comes from the speed samples, not from the metered volumes around it.
  d.set("quality", speed_quality());
  return d;
}

// After the first sample the average takes over and valve_open no longer affects the answer.
double SidePourSpeedScore::display_quality(double valve_open) const {
  if (has_samples()) return speed_quality();
  if (opening(valve_open) > CAULDRON_VALVE_ACTIVE_EPSILON) return sample_quality(valve_open);
  return 0.0;
}

std::string SidePourSpeedScore::value_label(double valve_open) const {
  return engine::format("%d%% quality", round_half_up(display_quality(valve_open)));
}

double SidePourSpeedScore::bar_fraction(double valve_open) const {
  return clamp01(display_quality(valve_open) / 100.0);
}

void SidePourSpeedScore::apply_to_result(Dictionary& result) const {
  const double q = speed_quality();
  // Quality 0 gives 0.14, 80 gives 0.868 and 100 gives 1.05.
  const double qm = std::clamp(0.14 + q * 0.0091, 0.12, 1.05);

  Dictionary diagnostics;
  // The record's own quality and defects must be copied before the sets below replace them.
  diagnostics.set("base_quality", result.get_float("quality", 0.0));
  diagnostics.set("base_defects", result.get_array("defects"));
  diagnostics.set("base_defect_ids", result.get_array("defect_ids"));
  diagnostics.set("fill_fraction", 0.0);
  diagnostics.set("coverage_fraction", 0.0);
  diagnostics.set("suppressed_internal_fill", true);
  diagnostics.set("metered_side_pour", metered_summary());

  result.set("quality_model", std::string("single_hole_valve_speed"));
  result.set("shape_fill_coverage_in_result", false);
  result.set("visible_internal_cavity", false);
  result.set("pour_hole_count", int64_t(1));
  result.set("inlet_count", int64_t(1));
  result.set("result_scoring_inputs",
             texts({"valve_speed_error", "too_slow_penalty", "too_fast_penalty"}));
  result.set("fill_diagnostics", diagnostics);
  result.set("speed_quality", q);
  result.set("steady_pour_fraction", steady_pour_fraction());
  result.set("too_slow_penalty", too_slow_penalty_);
  result.set("too_fast_penalty", too_fast_penalty_);
  result.set("quality", q);
  result.set("quality_multiplier", qm);
  result.set("grade", grade_for_speed_quality(q));

  // Finals are worked out from the base figures, so applying the score again does not compound.
  // With quality 80, a base damage of 20 becomes 17.36 and is stored as 17.
  const double base_damage = result.get_float("base_damage", 1.0);
  const double base_handling = result.get_float("base_handling", 50.0);
  const double base_value = result.get_float("base_value", 1.0);
  result.set("final_damage", std::max<int64_t>(1, round_half_up(base_damage * qm)));
  // Handling moves far less than damage: the multiplier sways only 0.3 of it, so a base of 50 runs
  // from 37 at quality 0 to 51 at quality 100.
  result.set("final_handling",
             std::clamp<int64_t>(round_half_up(base_handling * (0.7 + qm * 0.3)), 1, 99));
  result.set("final_value", std::max<int64_t>(1, round_half_up(base_value * qm)));

  // A pour that strayed both ways lists both defects, slow first; one that stayed between the
  // thresholds leaves all three arrays empty.
  Array defects, ids, top;
  if (too_slow_penalty_ > 0)
    defects.push_back(defect("too_slow_pour", "Slow pour", too_slow_penalty_,
                             "Metal cooled while the chain stayed too tight."));
  if (too_fast_penalty_ > 0)
    defects.push_back(defect("too_fast_pour", "Rushed pour", too_fast_penalty_,
                             "Metal splashed at the sprue from opening the valve too far."));
  for (int64_t i = 0; i < defects.size(); ++i) {
    ids.push_back(defects[i].as_dict().get_string("id", ""));
    if (i < 3) top.push_back(defects[i]);
  }
  result.set("defects", defects);
  result.set("defect_ids", ids);
  result.set("top_defects", top);
}

}  // namespace vellicor
