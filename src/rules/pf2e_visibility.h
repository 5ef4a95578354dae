// Whether an attack on a concealed, hidden or undetected target proceeds: the
// flat check that not seeing the target clearly imposes on targeting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eVisibility {
 public:
  static constexpr const char* OBSERVED = "observed";
  static constexpr const char* CONCEALED = "concealed";
  static constexpr const char* HIDDEN = "hidden";
  static constexpr const char* UNDETECTED = "undetected";

  // Typed form of the TargetingCheck record.
  struct Check {
    const char* visibility_state = OBSERVED;
    bool allowed = true;
    bool requires_flat_check = false;
    int64_t dc = 0;
    int64_t roll = 0;
    bool guessed_space = true;
    bool secret_roll = false;
    const char* reason = "normal_targeting";
    bool attacker_off_guard = false;
    engine::Dictionary to_dictionary() const;
  };

  // The state lower-cased and trimmed when it is one of the three unseen
  // states; any other text is "observed".
  static std::string normalized_state(std::string_view visibility_state);
  static int64_t flat_check_dc(std::string_view visibility_state);

  // Options: `area_effect` (false), `guessed_space` (true), `secret_roll`
  // (true exactly when the state is undetected). Returns a TargetingCheck.
  static engine::Dictionary targeting_check(std::string_view visibility_state,
                                            int64_t flat_roll = 0,
                                            const engine::Dictionary& options = {});
  static Check check(std::string_view visibility_state, int64_t flat_roll,
                     const engine::Dictionary& options);
};

}  // namespace vellicor
