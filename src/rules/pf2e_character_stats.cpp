/*
 * Computes a creature's derived numbers from attributes, proficiency and modifiers. Saves,
 * Perception, skills, class DC and spell attack all go through shared_total, with saves and skills
 * first finding their attribute by name in a table. Armor Class adds its own terms because
 * dexterity may be capped, while hit points and Speed are plain arithmetic on clamped inputs. All
 * methods are static and keep nothing between calls.
 */
#include "rules/pf2e_character_stats.h"

#include <algorithm>

#include "rules/pf2e_proficiency.h"
#include "rules/pf2e_record_values.h"
#include "rules/pf2e_statistic.h"

namespace vellicor {

using rules::clamp_number;

namespace {

// Attribute + proficiency + stacked modifiers; the attribute adds 0 when the
// key is empty or there are no attributes.
int64_t shared_total(const PF2eAttributes* attributes, std::string_view attribute_key, int64_t rank,
                     int64_t level, const std::vector<PF2eModifier>& modifiers) {
  // Both tests come before the call, so a null pointer is never dereferenced and an empty key is
  // never looked up.
  int64_t attr =
      (attributes && !attribute_key.empty()) ? attributes->get_modifier(attribute_key) : 0;
  return attr + PF2eProficiency::bonus(rank, level) +
         PF2eStatistic::stacked_modifier_total(modifiers);
}

// The returned view points at a string literal in the table, so it stays valid after the call. No
// match gives an empty view, which shared_total treats as no attribute.
template <size_t N>
std::string_view lookup(const std::array<PF2eCharacterStats::Row, N>& table,
                        std::string_view name) {
  for (const auto& row : table)
    if (rules::equals_ignore_case(name, row.first)) return row.second;
  return {};
}

}  // namespace

// For ancestry 8, class 12, constitution 3 and level 5 the result is 8 + 15 * 5 = 83. Constitution
// counts once per level, so a negative one lowers the total at each level.
int64_t PF2eCharacterStats::hit_points(int64_t ancestry_hp, int64_t class_hp_per_level,
                                       int64_t constitution_modifier, int64_t level,
                                       int64_t bonus_hp) {
  // Clamped operands keep the product within int64 (at most ~2e9 * 1e9).
  return clamp_number(ancestry_hp) +
         (clamp_number(class_hp_per_level) + clamp_number(constitution_modifier)) *
             clamp_number(level) +
         clamp_number(bonus_hp);
}

int64_t PF2eCharacterStats::armor_class(const PF2eAttributes* attributes, int64_t dexterity_cap,
                                        int64_t armor_proficiency_rank, int64_t level,
                                        const std::vector<PF2eModifier>& modifiers) {
  int64_t dex = attributes ? attributes->get_modifier(PF2eAttributes::DEXTERITY) : 0;
  // The cap only lowers: dexterity 4 under a cap of 2 counts as 2, while dexterity -1 stays -1. A
  // cap of 0 still applies, which is why the test is >= 0.
  if (dexterity_cap >= 0) dex = std::min(dex, clamp_number(dexterity_cap));
  return 10 + dex + PF2eProficiency::bonus(armor_proficiency_rank, level) +
         PF2eStatistic::stacked_modifier_total(modifiers);
}

std::string_view PF2eCharacterStats::save_attribute(std::string_view save_name) {
  return lookup(SAVE_ATTRIBUTES, save_name);
}

// An unknown save name is not an error: the attribute adds 0, while proficiency and modifiers
// still count.
int64_t PF2eCharacterStats::save_modifier(std::string_view save_name,
                                          const PF2eAttributes* attributes,
                                          int64_t proficiency_rank, int64_t level,
                                          const std::vector<PF2eModifier>& modifiers) {
  return shared_total(attributes, save_attribute(save_name), proficiency_rank, level, modifiers);
}

int64_t PF2eCharacterStats::perception(const PF2eAttributes* attributes, int64_t proficiency_rank,
                                       int64_t level, const std::vector<PF2eModifier>& modifiers) {
  return shared_total(attributes, PF2eAttributes::WISDOM, proficiency_rank, level, modifiers);
}

std::string_view PF2eCharacterStats::skill_key_attribute(std::string_view skill_name) {
  return lookup(SKILL_ATTRIBUTES, skill_name);
}

// A skill outside the table still gets proficiency and modifiers, so a misspelled name shows up
// only as a missing attribute.
int64_t PF2eCharacterStats::skill_modifier(std::string_view skill_name,
                                           const PF2eAttributes* attributes,
                                           int64_t proficiency_rank, int64_t level,
                                           const std::vector<PF2eModifier>& modifiers) {
  return shared_total(attributes, skill_key_attribute(skill_name), proficiency_rank, level,
                      modifiers);
}

// The key attribute comes from the caller by name; an empty one leaves 10 plus proficiency and
// modifiers.
int64_t PF2eCharacterStats::class_dc(const PF2eAttributes* attributes,
                                     std::string_view key_attribute, int64_t proficiency_rank,
                                     int64_t level, const std::vector<PF2eModifier>& modifiers) {
  return 10 + shared_total(attributes, key_attribute, proficiency_rank, level, modifiers);
}

int64_t PF2eCharacterStats::spell_attack(const PF2eAttributes* attributes,
                                         std::string_view casting_attribute,
                                         int64_t proficiency_rank, int64_t level,
                                         const std::vector<PF2eModifier>& modifiers) {
  return shared_total(attributes, casting_attribute, proficiency_rank, level, modifiers);
}

// Built on spell_attack, so a change there moves the DC too. The modifiers passed here should be
// those meant for the DC, as all of them enter the sum.
int64_t PF2eCharacterStats::spell_dc(const PF2eAttributes* attributes,
                                     std::string_view casting_attribute, int64_t proficiency_rank,
                                     int64_t level, const std::vector<PF2eModifier>& modifiers) {
  return 10 + spell_attack(attributes, casting_attribute, proficiency_rank, level, modifiers);
}

// The penalty is given as a positive amount and subtracted: 25 with bonuses 10 and penalty 5 gives
// 30. The floor of 5 applies last, after bonuses and penalty are combined.
int64_t PF2eCharacterStats::speed(int64_t base_speed, int64_t speed_penalty, int64_t bonuses) {
  return std::max<int64_t>(
      5, clamp_number(base_speed) + clamp_number(bonuses) - clamp_number(speed_penalty));
}

}  // namespace vellicor
