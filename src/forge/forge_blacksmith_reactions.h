// The blacksmith's reactions at the forge, without drawing: which of five
// portraits a strike or a finished blade calls for (always from what the
// hammer physically did, never from how well the blade was shaped), how long
// a reaction stays before the idle portrait returns, and the short animation
// each one plays. The reaction presenter control shows what this decides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "forge/forge_results.h"

namespace vellicor {

class BlacksmithForgeReactions {
 public:
  static constexpr const char* REACTION_IDLE = "idle";
  static constexpr const char* REACTION_IMPACT = "impact";
  static constexpr const char* REACTION_HEAVY = "heavy";
  static constexpr const char* REACTION_STRAIN = "strain";
  static constexpr const char* REACTION_CRACK = "crack";
  static constexpr double STRAIN_INTEGRITY_DAMAGE = 0.045;

  // Lower-cased; "impact", "heavy", "strain" and "crack" stand for
  // themselves, every other text is "idle".
  static std::string normalize(std::string_view reaction);
  // Seconds until the return to idle; 0 keeps the portrait.
  static double default_duration(std::string_view reaction);
  static std::string portrait_path(std::string_view reaction);

  // From a strike result record; missing keys read as "no harm, light".
  static std::string reaction_for_strike(const engine::Dictionary& strike);
  static std::string reaction_for_strike(const ForgeStrikeResult& strike);
  // From a forged result record.
  static std::string reaction_for_finish(const engine::Dictionary& result);
  static std::string reaction_for_finish(const ForgeResult& result);
};

// The reaction shown and its return timer.
class BlacksmithReactionClock {
 public:
  // Shows the normalised reaction; a negative return_seconds takes its
  // default duration, otherwise max(0, return_seconds). Returns the name.
  std::string show(std::string_view reaction, double return_seconds = -1.0);
  // Runs the timer by a frame's time; true when it ran out on a reaction
  // other than idle, which is then "idle" with no timer (the caller animates).
  bool advance(double delta);

  const std::string& reaction() const { return reaction_; }
  double return_timer() const { return return_timer_; }

 private:
  std::string reaction_ = BlacksmithForgeReactions::REACTION_IDLE;
  double return_timer_ = 0.0;
};

// One reaction's animation: a start pose, one easing for every step, and
// steps run in order, each of one or more changes that run together.
struct ReactionPose {
  engine::Vector2 scale{1.0f, 1.0f};
  double rotation = 0.0;
  double alpha = 1.0;
};

struct ReactionAnimation {
  enum class Easing { BACK_OUT, SINE_IN_OUT, SINE_OUT };
  enum class Property { SCALE, ROTATION, ALPHA };
  struct Change {
    Property property;
    double to;  // scale changes go to (to, to)
    double seconds;
  };

  ReactionPose start;
  Easing easing = Easing::SINE_OUT;
  std::vector<std::vector<Change>> steps;

  static ReactionAnimation for_reaction(std::string_view reaction);
  // Seconds until the animation rests.
  double duration() const;
};

}  // namespace vellicor
