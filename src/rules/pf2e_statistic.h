// A rolled or fixed statistic (base + attribute + proficiency + modifiers) and
// the one stacking rule of typed modifiers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_attributes.h"
#include "rules/pf2e_modifier.h"
#include "rules/pf2e_proficiency.h"

namespace vellicor {

class PF2eStatistic {
 public:
  std::string name;
  int64_t base = 0;           // 10 for a DC-like statistic, 0 for a modifier
  std::string attribute_key;  // lower-cased; empty means none
  int64_t proficiency_rank = PF2eProficiency::UNTRAINED;
  int64_t level = 1;
  std::vector<PF2eModifier> modifiers;

  PF2eStatistic(std::string_view stat_name = "", int64_t stat_base = 0,
                std::string_view stat_attribute_key = "",
                int64_t stat_proficiency_rank = PF2eProficiency::UNTRAINED, int64_t stat_level = 1,
                std::vector<PF2eModifier> stat_modifiers = {});

  // base + attribute (0 when the key is empty or there are no attributes) +
  // proficiency bonus + stacked modifiers.
  int64_t total(const PF2eAttributes* attributes = nullptr) const;
  int64_t total(const PF2eAttributes& attributes) const { return total(&attributes); }

  // All untyped amounts add; for every other type (compared lower-cased) only
  // the highest bonus (amount >= 0) and the lowest penalty count, and a bonus
  // and a penalty of one type both count.
  static int64_t stacked_modifier_total(const std::vector<PF2eModifier>& modifiers);
  // The same over a record list of PF2eModifier objects and {amount, type}
  // records; nil and other entries are skipped.
  static int64_t stacked_modifier_total(const engine::Array& modifiers);
};

}  // namespace vellicor
