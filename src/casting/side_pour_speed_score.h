// The side pour's speed score: how far the chain valve was opened over time,
// scored against the ideal opening, with the metal the metered pour lost to
// cooling (too slow) and to splashing (too wide, or a jerked chain), the
// feedback the gauge and the strip show, and the rewriting of the pour state's
// PourResult record into the side pour's result. A side pour's quality comes
// only from this score, never from how the mold filled.
//
// Units: openings are 0 (shut) to 1 (fully open); times are seconds; volumes
// are cauldron units (a full cauldron holds 3.0); qualities are 0 to 100.
#pragma once

#include <string>

#include "engine/core/variant.h"

namespace vellicor {

class SidePourSpeedScore {
 public:
  static constexpr double IDEAL_VALVE_OPEN = 0.52;
  static constexpr double IDEAL_VALVE_BAND = 0.12;
  static constexpr double SLOW_VALVE_THRESHOLD = 0.28;
  static constexpr double FAST_VALVE_THRESHOLD = 0.76;
  static constexpr double CAULDRON_VALVE_ACTIVE_EPSILON = 0.018;
  static constexpr double METERED_CHAIN_SPEED_SPLASH_THRESHOLD = 0.7;
  static constexpr double ACTIVE_FEEDBACK_MIN_VISIBLE_QUALITY_FRACTION = 0.08;
  static constexpr double LOSS_RESULT_EPSILON = 0.0005;

  // Volume per second through the valve at opening v: 2.61 x v^0.82.
  static double flow_rate(double valve_open);
  // "closed", "slow", "fast", "ideal", "thin" or "heavy", tested in that order.
  static std::string valve_zone(double valve_open);
  // The gauge word and the strip cue of a zone.
  static std::string gauge_word(const std::string& zone);
  static std::string strip_cue(const std::string& zone);
  static double sample_quality(double valve_open);
  static std::string grade_for_speed_quality(double quality);

  // Clears both the speed score and the metered pour.
  void reset();
  // Steps of 0 seconds or less, or not finite, are ignored.
  void record_speed_sample(double seconds, double valve_open);
  void record_metered_step(double seconds, double valve_open, double chain_speed);

  double speed_quality() const;
  double steady_pour_fraction() const;
  double too_slow_penalty() const { return too_slow_penalty_; }
  double too_fast_penalty() const { return too_fast_penalty_; }
  bool has_samples() const { return sample_seconds_ > 0; }
  // Metal left the cauldron, or was lost on the way.
  bool has_metered_activity() const;
  double metered_volume() const { return metered_volume_; }
  double delivered_volume() const { return delivered_volume_; }
  double cooling_loss() const { return cooling_loss_; }
  double splash_loss() const { return splash_loss_; }
  const std::string& last_metered_result() const { return last_result_; }
  engine::Dictionary metered_summary() const;

  // The strip's quality: the score once sampled, else the current opening's
  // own while the valve is open, else 0.
  double display_quality(double valve_open) const;
  std::string value_label(double valve_open) const;
  double bar_fraction(double valve_open) const;

  // Rewrites a pour state's weapon result record by this score, in place.
  void apply_to_result(engine::Dictionary& result) const;

 private:
  double sample_seconds_ = 0.0;
  double weighted_total_ = 0.0;
  double steady_seconds_ = 0.0;
  double too_slow_penalty_ = 0.0;
  double too_fast_penalty_ = 0.0;
  double metered_seconds_ = 0.0;
  double metered_volume_ = 0.0;
  double delivered_volume_ = 0.0;
  double cooling_loss_ = 0.0;
  double splash_loss_ = 0.0;
  std::string last_result_ = "idle";
};

}  // namespace vellicor
