// A typed modifier (status, circumstance, item or untyped) with its source.
// Lists of them are summed by PF2eStatistic::stacked_modifier_total.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eModifier : public engine::Object {
 public:
  static constexpr const char* TYPE_UNTYPED = "untyped";
  static constexpr const char* TYPE_CIRCUMSTANCE = "circumstance";
  static constexpr const char* TYPE_ITEM = "item";
  static constexpr const char* TYPE_STATUS = "status";

  // Signed; a penalty is negative.
  int64_t amount = 0;
  // Lower-cased (not trimmed). Only the exact text "untyped" is untyped: an
  // empty type is a type of its own.
  std::string type = TYPE_UNTYPED;
  // What grants it, unchanged.
  std::string source;

  PF2eModifier(int64_t modifier_amount = 0, std::string_view modifier_type = TYPE_UNTYPED,
               std::string_view modifier_source = "");

  // +|amount| and -|amount|, whatever the sign given.
  static PF2eModifier bonus(int64_t amount, std::string_view type = TYPE_UNTYPED,
                            std::string_view source = "");
  static PF2eModifier penalty(int64_t amount, std::string_view type = TYPE_UNTYPED,
                              std::string_view source = "");

  // {amount, type, source}.
  engine::Dictionary to_dictionary() const;
  // A PF2eModifier object or an {amount, type, source} record (missing keys
  // take the defaults above). False for nil and anything else.
  static bool from_variant(const engine::Variant& value, PF2eModifier& out);
  // A list of modifier objects and records; other entries are skipped, and a
  // value that is not a list gives an empty list.
  static std::vector<PF2eModifier> list_from_variant(const engine::Variant& list);

  bool operator==(const PF2eModifier& o) const {
    return amount == o.amount && type == o.type && source == o.source;
  }
  std::string get_class_name() const override { return "PF2eModifier"; }
};

using PF2eModifierList = std::vector<PF2eModifier>;

}  // namespace vellicor
