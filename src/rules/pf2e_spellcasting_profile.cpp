/*
 * Turns a spellcasting profile into a spell attack modifier and a spell DC, and die rolls from the
 * caller into outcome records. The profile joins extra and condition modifiers into one list and
 * leaves the sum to PF2eCharacterStats. The resolution functions accept any statistics source,
 * clamp what it returns and pass the numbers to PF2eCheckEngine or PF2eBasicSave. The condition
 * set in the options affects only the caster's numbers; penalties on the target must come in
 * through the save modifier or `save_modifiers`.
 */
#include "rules/pf2e_spellcasting_profile.h"

#include <algorithm>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_attack_math.h"
#include "rules/pf2e_basic_save.h"
#include "rules/pf2e_character_stats.h"
#include "rules/pf2e_statistic.h"

namespace vellicor {

using engine::Dictionary;

// Rank and level are clamped only here. The fields are public, so a later write to them skips both
// the clamping and the lower-casing.
PF2eSpellcastingProfile::PF2eSpellcastingProfile(std::string_view tradition_name,
                                                 std::string_view attribute, int64_t rank,
                                                 int64_t creature_level,
                                                 std::string_view source_name, bool innate)
    : tradition(rules::normalized(tradition_name, rules::TextNorm::LOWER_UNTRIMMED)),
      casting_attribute(rules::normalized(attribute, rules::TextNorm::LOWER_UNTRIMMED)),
      proficiency_rank(rules::clamp_number(rank)),
      level(rules::clamp_number(creature_level)),
      source(source_name),
      innate_spell(innate) {}

PF2eSpellcastingProfile PF2eSpellcastingProfile::innate(int64_t rank, int64_t creature_level,
                                                        std::string_view tradition_name,
                                                        std::string_view source_name) {
  return PF2eSpellcastingProfile(tradition_name, "charisma", rank, creature_level, source_name,
                                 true);
}

namespace {

// Starts from the caller's modifiers and lets the condition set append those for `target`; without
// a set the list stays as given. Nothing is stacked here, so the result must go to code that
// applies the stacking rules.
std::vector<PF2eModifier> profile_modifiers(const PF2eConditionSet* conditions,
                                            const std::vector<PF2eModifier>& extra,
                                            const char* target, const std::string& attribute) {
  std::vector<PF2eModifier> out = extra;
  if (conditions) conditions->append_modifiers_for(target, attribute, out);
  return out;
}

}  // namespace

int64_t PF2eSpellcastingProfile::spell_attack_modifier(
    const PF2eAttributes* attributes, const PF2eConditionSet* condition_set,
    const std::vector<PF2eModifier>& extra_modifiers) const {
  return PF2eCharacterStats::spell_attack(
      attributes, casting_attribute, proficiency_rank, level,
      profile_modifiers(condition_set, extra_modifiers, PF2eConditionSet::TARGET_SPELL_ATTACK,
                        casting_attribute));
}

// Computed under its own condition target, not from spell_attack_modifier, so a modifier passed to
// one of the two methods does not reach the other.
int64_t PF2eSpellcastingProfile::spell_dc(const PF2eAttributes* attributes,
                                          const PF2eConditionSet* condition_set,
                                          const std::vector<PF2eModifier>& extra_modifiers) const {
  return PF2eCharacterStats::spell_dc(
      attributes, casting_attribute, proficiency_rank, level,
      profile_modifiers(condition_set, extra_modifiers, PF2eConditionSet::TARGET_SPELL_DC,
                        casting_attribute));
}

Dictionary PF2eSpellcastingProfile::to_dictionary() const {
  return Dictionary{{"tradition", tradition},
                    {"casting_attribute", casting_attribute},
                    {"proficiency_rank", proficiency_rank},
                    {"level", level},
                    {"source", source},
                    {"innate_spell", innate_spell}};
}

namespace {

const PF2eSpellcastingStatistics& or_default(const PF2eSpellcastingStatistics* profile) {
  // Static, so the returned reference stays valid after the call. For a non-null profile the
  // caller must keep the object alive.
  static const PF2eSpellcastingProfile none;
  return profile ? *profile : none;
}

// The caster's DC and the target's save modifier, shared by both saves.
struct SaveNumbers {
  int64_t dc;
  int64_t modifier;
};

// The DC is clamped because the source may be any implementation of the interface. The save
// modifier is clamped before the stacked options are added, so an extreme argument does not enter
// the sum raw: 7 with `save_modifiers` stacking to 1 gives 8.
SaveNumbers save_numbers(const PF2eSpellcastingStatistics* profile,
                         const PF2eAttributes* attributes, int64_t save_modifier,
                         const Dictionary& options) {
  const auto conditions = rules::object_of<PF2eConditionSet>(options, "condition_set");
  const int64_t dc = rules::clamp_number(or_default(profile).spell_dc(
      attributes, conditions.get(), rules::modifier_list(options, "spell_dc_modifiers")));
  return {dc,
          rules::clamp_number(save_modifier) + rules::stacked_modifiers(options, "save_modifiers")};
}

}  // namespace

// An unknown type does not stop a save; the record only carries "" as its `save_type`. " Reflex "
// gives "reflex", while "ref" gives "".
std::string PF2eSpellResolution::save_type_of(std::string_view save_type) {
  const std::string s = rules::normalized(save_type, rules::TextNorm::TRIMMED_LOWER);
  return s == "fortitude" || s == "reflex" || s == "will" ? s : std::string();
}

Dictionary PF2eSpellResolution::resolve_spell_attack(const PF2eSpellcastingStatistics* profile,
                                                     const PF2eAttributes* attributes,
                                                     int64_t target_ac, int64_t die_roll,
                                                     const Dictionary& options) {
  const auto conditions = rules::object_of<PF2eConditionSet>(options, "condition_set");
  // Zero and negative attack numbers count as the first attack.
  const int64_t attack_number =
      std::max<int64_t>(1, rules::whole_number(options, "attack_number", 1));
  // The penalty is added, not subtracted, so it has to be zero or negative: a profile modifier of
  // 12 with a penalty of -5 rolls at 7. The record keeps 12 as `profile_modifier` and takes
  // `modifier` from the check.
  const int64_t penalty = PF2eAttackMath::multiple_attack_penalty(attack_number, false);
  const int64_t profile_modifier = rules::clamp_number(or_default(profile).spell_attack_modifier(
      attributes, conditions.get(), rules::modifier_list(options, "modifiers")));
  const CheckRecord check =
      PF2eCheckEngine::resolve_check(die_roll, profile_modifier + penalty, target_ac);
  // `hit` compares by order, so a critical success sets both `hit` and `critical_hit`; this relies
  // on the degrees rising from failure to success.
  return Dictionary{{"kind", "spell_attack"},
                    {"target_ac", check.dc},
                    {"modifier", check.modifier},
                    {"profile_modifier", profile_modifier},
                    {"multiple_attack_penalty", penalty},
                    {"check", check.to_dictionary()},
                    {"degree", int64_t(check.degree)},
                    {"hit", check.degree >= PF2eCheckEngine::SUCCESS},
                    {"critical_hit", check.degree == PF2eCheckEngine::CRITICAL_SUCCESS}};
}

// The target rolls against the caster's DC, so the degree is the target's: a success here favours
// the target, the reverse of a spell attack.
Dictionary PF2eSpellResolution::resolve_target_save(const PF2eSpellcastingStatistics* profile,
                                                    const PF2eAttributes* attributes,
                                                    int64_t save_modifier, int64_t die_roll,
                                                    std::string_view save_type,
                                                    const Dictionary& options) {
  const SaveNumbers n = save_numbers(profile, attributes, save_modifier, options);
  const CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, n.modifier, n.dc);
  return Dictionary{{"kind", "spell_save"},           {"save_type", save_type_of(save_type)},
                    {"spell_dc", check.dc},           {"modifier", check.modifier},
                    {"check", check.to_dictionary()}, {"degree", int64_t(check.degree)}};
}

Dictionary PF2eSpellResolution::resolve_basic_save(const PF2eSpellcastingStatistics* profile,
                                                   const PF2eAttributes* attributes,
                                                   int64_t save_modifier, int64_t die_roll,
                                                   std::string_view save_type,
                                                   int64_t listed_damage,
                                                   const Dictionary& options) {
  const SaveNumbers n = save_numbers(profile, attributes, save_modifier, options);
  Dictionary out =
      PF2eBasicSave::resolve(die_roll, n.modifier, n.dc, rules::clamp_number(listed_damage));
  // Set after the basic save has been resolved, so this `kind` is the one that stands in the
  // record.
  out.set("kind", "basic_spell_save");
  out.set("save_type", save_type_of(save_type));
  out.set("spell_dc", n.dc);
  return out;
}

}  // namespace vellicor
