// One damage packet: an amount of one damage type with category labels
// ("physical", "weapon", "precision", ...), optionally persistent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eDamageInstance : public engine::Object {
 public:
  static constexpr int64_t DEFAULT_PERSISTENT_FLAT_CHECK_DC = 15;

  int64_t amount = 0;                   // never below 0
  std::string damage_type;              // lower-cased, not trimmed, may be empty
  std::vector<std::string> categories;  // lower-cased, no empties or repeats
  bool persistent = false;
  int64_t flat_check_dc = 0;  // the given DC when persistent, else 0

  PF2eDamageInstance(int64_t damage_amount = 0, std::string_view type = "",
                     const std::vector<std::string>& damage_categories = {},
                     bool is_persistent = false,
                     int64_t damage_flat_check_dc = DEFAULT_PERSISTENT_FLAT_CHECK_DC);

  static PF2eDamageInstance persistent_damage(
      int64_t damage_amount, std::string_view type,
      const std::vector<std::string>& damage_categories = {},
      int64_t damage_flat_check_dc = DEFAULT_PERSISTENT_FLAT_CHECK_DC);
  // Not persistent; the inherited categories followed by "precision" when it
  // is not among them.
  static PF2eDamageInstance precision_damage(
      int64_t damage_amount, std::string_view inherited_damage_type,
      const std::vector<std::string>& inherited_categories = {});

  // The damage type (first, even when empty), then each category not yet
  // listed; raw values, not in label normal form.
  std::vector<std::string> labels() const;
  // {amount, damage_type, categories, persistent, flat_check_dc}.
  engine::Dictionary to_dictionary() const;
  // From the to_dictionary form; missing or malformed keys take the
  // constructor's defaults (categories are any values turned to text).
  static PF2eDamageInstance from_dictionary(const engine::Dictionary& record);
  // A PF2eDamageInstance object or a packet record; false for anything else.
  static bool from_variant(const engine::Variant& value, PF2eDamageInstance& out);

  std::string get_class_name() const override { return "PF2eDamageInstance"; }
};

}  // namespace vellicor
