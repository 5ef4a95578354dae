/*
 * Holds one packet of damage and brings its fields into a common form by sending the factories and
 * the record reader through a single constructor. The packet can be written to a record and read
 * back, and from_variant accepts either form, so lists may mix objects and records. The fields are
 * public, and a direct write skips the constructor's clamping and lower-casing.
 */
#include "rules/pf2e_damage_instance.h"

#include <algorithm>

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

// A DC given for a packet that is not persistent is dropped, so the default of 15 does not turn up
// on ordinary damage.
PF2eDamageInstance::PF2eDamageInstance(int64_t damage_amount, std::string_view type,
                                       const std::vector<std::string>& damage_categories,
                                       bool is_persistent, int64_t damage_flat_check_dc)
    : amount(std::max<int64_t>(0, rules::clamp_number(damage_amount))),
      damage_type(rules::lower_ascii(type)),
      categories(rules::word_list(damage_categories)),
      persistent(is_persistent),
      flat_check_dc(is_persistent ? rules::clamp_number(damage_flat_check_dc) : 0) {}

PF2eDamageInstance PF2eDamageInstance::persistent_damage(
    int64_t damage_amount, std::string_view type, const std::vector<std::string>& damage_categories,
    int64_t damage_flat_check_dc) {
  return PF2eDamageInstance(damage_amount, type, damage_categories, true, damage_flat_check_dc);
}

// The packet keeps the type of the damage it rides on, so the resolver puts both in one type group
// and a resistance that fits both is shared between them, not taken from each in full.
PF2eDamageInstance PF2eDamageInstance::precision_damage(
    int64_t damage_amount, std::string_view inherited_damage_type,
    const std::vector<std::string>& inherited_categories) {
  // The inherited list in its normal form, then "precision" when missing:
  // the same list the constructor would make of the extended one.
  PF2eDamageInstance p(damage_amount, inherited_damage_type, inherited_categories, false);
  if (std::find(p.categories.begin(), p.categories.end(), "precision") == p.categories.end())
    p.categories.push_back("precision");
  return p;
}

std::vector<std::string> PF2eDamageInstance::labels() const {
  std::vector<std::string> out;
  out.reserve(categories.size() + 1);
  out.push_back(damage_type);
  // The search covers the type already in the list, so type "fire" with categories "fire" and
  // "magical" gives "fire", "magical".
  for (const std::string& c : categories)
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  return out;
}

Dictionary PF2eDamageInstance::to_dictionary() const {
  Dictionary d;
  d.set("amount", amount);
  d.set("damage_type", damage_type);
  d.set("categories", engine::to_array(categories));
  d.set("persistent", persistent);
  d.set("flat_check_dc", flat_check_dc);
  return d;
}

PF2eDamageInstance PF2eDamageInstance::from_dictionary(const Dictionary& record) {
  std::vector<std::string> cats;
  for (const Variant& c : rules::array(record, "categories")) cats.push_back(rules::text(c));
  // The default DC matters only when this is true: an amount of 3 marked persistent gets DC 15,
  // the same record without the mark gets 0.
  bool persistent = rules::flag(record, "persistent", false);
  return PF2eDamageInstance(
      rules::whole_number(record, "amount", 0), rules::text(record, "damage_type", ""), cats,
      persistent, rules::whole_number(record, "flat_check_dc", DEFAULT_PERSISTENT_FLAT_CHECK_DC));
}

// On false `out` is left as it was, so a caller can reuse one packet through a loop and keep it
// only on true.
bool PF2eDamageInstance::from_variant(const Variant& value, PF2eDamageInstance& out) {
  if (value.is_object()) {
    auto p = value.as<PF2eDamageInstance>();
    // An object of another class is refused here and is not tried as a record.
    if (!p) return false;
    out = *p;
    return true;
  }
  if (const Dictionary* d = value.dict_ptr()) {
    out = from_dictionary(*d);
    return true;
  }
  return false;
}

}  // namespace vellicor
