// A creature's spellcasting as numbers and roll outcomes: the profile of one
// source of spellcasting (tradition, casting attribute, rank, level) with its
// spell attack and spell DC, and the resolution of a spell attack, a
// targeted save and a basic save. Die rolls come from the caller.
//
// `attributes` may be null (every attribute 0); so may the condition set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_attributes.h"
#include "rules/pf2e_condition_set.h"
#include "rules/pf2e_modifier.h"
#include "rules/pf2e_proficiency.h"

namespace vellicor {

// Whatever yields a spell attack modifier and a spell DC; the resolution
// operations take any such source.
class PF2eSpellcastingStatistics {
 public:
  virtual ~PF2eSpellcastingStatistics() = default;
  virtual int64_t spell_attack_modifier(
      const PF2eAttributes* attributes, const PF2eConditionSet* condition_set = nullptr,
      const std::vector<PF2eModifier>& extra_modifiers = {}) const = 0;
  virtual int64_t spell_dc(const PF2eAttributes* attributes,
                           const PF2eConditionSet* condition_set = nullptr,
                           const std::vector<PF2eModifier>& extra_modifiers = {}) const = 0;
};

class PF2eSpellcastingProfile : public engine::Object, public PF2eSpellcastingStatistics {
 public:
  std::string tradition;          // lower-cased, not trimmed
  std::string casting_attribute;  // lower-cased, not trimmed: " charisma" matches nothing
  int64_t proficiency_rank = PF2eProficiency::UNTRAINED;
  int64_t level = 1;
  std::string source;
  bool innate_spell = false;

  explicit PF2eSpellcastingProfile(std::string_view tradition = "",
                                   std::string_view casting_attribute = "",
                                   int64_t proficiency_rank = PF2eProficiency::UNTRAINED,
                                   int64_t level = 1, std::string_view source = "",
                                   bool innate_spell = false);
  // Charisma, innate.
  static PF2eSpellcastingProfile innate(int64_t proficiency_rank, int64_t level,
                                        std::string_view tradition = "",
                                        std::string_view source = "innate");

  // Attribute + proficiency bonus + the stacked extra modifiers and the
  // condition set's penalties to "spell_attack" (or "spell_dc", plus 10).
  int64_t spell_attack_modifier(
      const PF2eAttributes* attributes, const PF2eConditionSet* condition_set = nullptr,
      const std::vector<PF2eModifier>& extra_modifiers = {}) const override;
  int64_t spell_dc(const PF2eAttributes* attributes,
                   const PF2eConditionSet* condition_set = nullptr,
                   const std::vector<PF2eModifier>& extra_modifiers = {}) const override;

  // {tradition, casting_attribute, proficiency_rank, level, source, innate_spell}.
  engine::Dictionary to_dictionary() const;
  std::string get_class_name() const override { return "PF2eSpellcastingProfile"; }
};

// A null profile reads as a default PF2eSpellcastingProfile (attack 0, DC 10
// before conditions and extra modifiers). Options: `modifiers` and
// `attack_number` (spell attack), `condition_set` (a PF2eConditionSet, the
// caster's), `spell_dc_modifiers` and `save_modifiers` (saves).
class PF2eSpellResolution {
 public:
  // {kind "spell_attack", target_ac, modifier, profile_modifier,
  // multiple_attack_penalty (never agile), check, degree, hit, critical_hit}.
  static engine::Dictionary resolve_spell_attack(const PF2eSpellcastingStatistics* profile,
                                                 const PF2eAttributes* attributes,
                                                 int64_t target_ac, int64_t die_roll,
                                                 const engine::Dictionary& options = {});
  // {kind "spell_save", save_type, spell_dc, modifier, check, degree}.
  static engine::Dictionary resolve_target_save(const PF2eSpellcastingStatistics* profile,
                                                const PF2eAttributes* attributes,
                                                int64_t save_modifier, int64_t die_roll,
                                                std::string_view save_type,
                                                const engine::Dictionary& options = {});
  // The basic save record with `kind` "basic_spell_save", `save_type` and
  // `spell_dc` added.
  static engine::Dictionary resolve_basic_save(const PF2eSpellcastingStatistics* profile,
                                               const PF2eAttributes* attributes,
                                               int64_t save_modifier, int64_t die_roll,
                                               std::string_view save_type, int64_t listed_damage,
                                               const engine::Dictionary& options = {});
  // "fortitude", "reflex" or "will" (trimmed, any case), else "".
  static std::string save_type_of(std::string_view save_type);
};

}  // namespace vellicor
