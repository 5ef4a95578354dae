/*
 * Keeps persistent damage in a map keyed by normalised type; callers' spellings pass through
 * damage_type_of before a lookup, so " Fire" and "fire" meet in one entry. add_damage fills the
 * map, end_turn_damage reads it and a successful recovery erases from it. Both recovery methods
 * answer with a record built by flat_check. The assisted one spends a flag that stays set until
 * begin_round clears it, then hands over to the ordinary check unless the damage ends outright.
 */
#include "rules/pf2e_persistent_damage_state.h"

#include <memory>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;

namespace {

std::string damage_type_of(std::string_view type) {
  return rules::normalized(type, rules::TextNorm::TRIMMED_LOWER);
}

Dictionary flat_check(bool allowed, const std::string& type, int64_t roll, int64_t dc,
                      bool recovered) {
  return Dictionary{{"allowed", allowed},
                    {"damage_type", type},
                    {"roll", roll},
                    {"dc", dc},
                    {"recovered", recovered}};
}

}  // namespace

void PF2ePersistentDamageState::add_damage(int64_t amount, std::string_view damage_type,
                                           const std::vector<std::string>& categories) {
  const std::string type = damage_type_of(damage_type);
  amount = rules::clamp_number(amount);
  if (type.empty() || amount <= 0) return;
  auto it = active_damage.find(type);
  // Amounts of one type do not add up: with fire 5 in force, fire 3 or 5 changes nothing, while
  // fire 8 takes over as 8, not 13, and brings its own categories in place of the old ones.
  if (it != active_damage.end() && it->second.amount >= amount) return;
  active_damage.insert_or_assign(type,
                                 PF2eDamageInstance::persistent_damage(amount, type, categories));
}

bool PF2ePersistentDamageState::has_damage(std::string_view damage_type) const {
  return active_damage.count(damage_type_of(damage_type)) > 0;
}

int64_t PF2ePersistentDamageState::active_amount(std::string_view damage_type) const {
  auto it = active_damage.find(damage_type_of(damage_type));
  return it == active_damage.end() ? 0 : it->second.amount;
}

Dictionary PF2ePersistentDamageState::end_turn_damage() const {
  Array packets;
  for (const auto& [type, packet] : active_damage)
    packets.push_back(std::make_shared<PF2eDamageInstance>(packet));
  // `damage_triggers` is 1 however many packets are in force: bleed and fire together give two
  // packets and still 1.
  return Dictionary{{"packets", packets},
                    {"damage_triggers", int64_t(active_damage.empty() ? 0 : 1)},
                    {"flat_check_dc", DEFAULT_FLAT_CHECK_DC}};
}

Dictionary PF2ePersistentDamageState::attempt_recovery(std::string_view damage_type,
                                                       int64_t flat_roll, int64_t dc) {
  const std::string type = damage_type_of(damage_type);
  flat_roll = rules::clamp_number(flat_roll);
  dc = rules::clamp_number(dc);
  auto it = active_damage.find(type);
  // A type not in force is not recovered whatever the roll, and this test keeps end() from
  // reaching erase.
  const bool recovered = it != active_damage.end() && flat_roll >= dc;
  if (recovered) active_damage.erase(it);
  return flat_check(true, type, flat_roll, dc, recovered);
}

Dictionary PF2ePersistentDamageState::attempt_assisted_recovery(std::string_view damage_type,
                                                                int64_t flat_roll,
                                                                const Dictionary& help_data) {
  const std::string type = damage_type_of(damage_type);
  const int64_t dc = rules::flag(help_data, "particularly_appropriate")
                         ? PARTICULARLY_APPROPRIATE_HELP_DC
                         : DEFAULT_FLAT_CHECK_DC;
  if (assisted_recovery_attempted)
    return flat_check(false, type, rules::clamp_number(flat_roll), dc, false);
  // Spent before the type is looked up, so help with a type that is not in force also uses up the
  // round's attempt.
  assisted_recovery_attempted = true;
  // erase returns 0 for an absent type, so `automatic_end` then falls through to the ordinary
  // check, which reports `recovered` false with the DC chosen above.
  if (rules::flag(help_data, "automatic_end") && active_damage.erase(type) > 0)
    return flat_check(true, type, rules::clamp_number(flat_roll), 0, true);
  return attempt_recovery(type, flat_roll, dc);
}

}  // namespace vellicor
