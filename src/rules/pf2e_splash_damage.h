// Splash damage of a splash weapon laid out by the attack's degree of success:
// one packet record for the primary target and one per nearby creature.
// Splash damage is never doubled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eSplashDamage {
 public:
  static constexpr int64_t DEFAULT_RADIUS_FEET = 5;

  struct Packet {
    std::string target_id;
    bool primary = false;
    int64_t amount = 0;
    std::string damage_type;
    int64_t radius_feet = DEFAULT_RADIUS_FEET;
    engine::Dictionary to_dictionary() const;
  };

  struct Result {
    int64_t radius_feet = DEFAULT_RADIUS_FEET;
    bool critical_specialization_radius_applied = false;
    std::vector<Packet> packets;  // the primary target first
    bool applies() const { return !packets.empty(); }
    engine::Dictionary to_dictionary() const;
  };

  struct Request {
    int64_t splash_damage = 0;
    std::string damage_type;
    int64_t degree = 1;  // failure
    int64_t radius_feet = DEFAULT_RADIUS_FEET;
    std::string primary_target_id = "primary_target";
    std::vector<std::string> nearby_target_ids;
    // Effect records of a critical specialization; a larger
    // `splash_damage_radius_feet` widens the radius.
    engine::Array critical_specialization_effects;
  };

  // Options: `splash_damage` (0), `damage_type` (""), `degree` (failure),
  // `radius_feet` (5), `primary_target_id` ("primary_target"),
  // `nearby_target_ids` ([]), `critical_specialization_effects` ([]).
  // Returns {applies, radius_feet, critical_specialization_radius_applied, packets}.
  static engine::Dictionary resolve(const engine::Dictionary& options = {});
  static Result compute(const Request& request);
  // The same on borrowed values, for a caller that holds them already.
  static Result compute(int64_t splash_damage, std::string_view damage_type, int64_t degree,
                        int64_t radius_feet, const std::string& primary_target_id,
                        const std::vector<std::string>& nearby_target_ids,
                        const engine::Array& critical_specialization_effects);

  // Ids as text, empty ones kept (compute passes over them); a value that is
  // neither text nor a number reads as an empty id.
  static std::vector<std::string> id_list(const engine::Variant& ids);
  // Text as it is, a number in its text form; false (and `out` unchanged)
  // for any other value.
  static bool id_text(const engine::Variant& id, std::string& out);
};

}  // namespace vellicor
