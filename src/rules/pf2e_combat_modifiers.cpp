/*
 * Turns a combat state record into lists of modifiers for Armor Class, Perception checks, Reflex
 * saves and damage rolls. Each list method first lets a modifiers entry in the state replace
 * everything, and otherwise derives its entries from cover, off-guard sources and named effect
 * states. The adjusted_ methods build the matching list, reduce it with
 * PF2eStatistic::stacked_modifier_total and add the result to a clamped base.
 */
#include "rules/pf2e_combat_modifiers.h"

#include <cstdlib>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_statistic.h"

namespace vellicor {

using engine::Dictionary;
using engine::Variant;

namespace {

using ModifierList = std::vector<PF2eModifier>;

// The `modifiers` override, when the state holds one (a non-list reads empty).
bool override_list(const Dictionary& state, ModifierList& out) {
  // Presence alone decides: an empty list still counts as an override and suppresses every derived
  // modifier. When the key is absent, out is left untouched.
  const Variant* list = rules::find(state, "modifiers");
  if (!list) return false;
  out = PF2eModifier::list_from_variant(*list);
  return true;
}

// A penalty of |amount| unless the amount is 0.
void add_penalty(ModifierList& out, const Dictionary& source_state, const char* amount_key,
                 const char* source) {
  // Skipping 0 lets callers pass an effect state that is not in force without adding an empty
  // entry. The type comes from that same state and falls back to circumstance.
  const int64_t amount = rules::whole_number(source_state, amount_key);
  if (amount == 0) return;
  std::string type =
      rules::text_option(source_state, "penalty_type", PF2eModifier::TYPE_CIRCUMSTANCE);
  out.push_back(PF2eModifier::penalty(amount, type, source));
}

}  // namespace

// Unknown text gives 0, the same as no cover.
int64_t PF2eCombatModifiers::cover_bonus(std::string_view cover_type) {
  const std::string cover = rules::normalized(cover_type, rules::TextNorm::TRIMMED_LOWER);
  if (cover == COVER_LESSER) return 1;
  if (cover == COVER_STANDARD) return 2;
  if (cover == COVER_GREATER) return 4;
  return 0;
}

std::string PF2eCombatModifiers::effective_cover_type(std::string_view cover_type,
                                                      bool taking_cover) {
  // Normalizing first means unknown text becomes COVER_NONE, so it can still be raised by taking
  // cover.
  std::string cover = rules::normalized(cover_type, rules::TextNorm::TRIMMED_LOWER);
  if (cover != COVER_LESSER && cover != COVER_STANDARD && cover != COVER_GREATER)
    cover = COVER_NONE;
  if (!taking_cover) return cover;
  // Taking cover lifts none and lesser to standard, worth 2, and standard to greater, worth 4;
  // greater stays as it is.
  return cover == COVER_STANDARD || cover == COVER_GREATER ? COVER_GREATER : COVER_STANDARD;
}

std::vector<PF2eModifier> PF2eCombatModifiers::modifiers_for_armor_class(const Dictionary& state) {
  ModifierList out;
  if (override_list(state, out)) return out;
  // The bonus is taken from the cover after taking_cover is applied, and the source name follows
  // it: standard cover while taking cover is listed as greater_cover with 4.
  const std::string cover = effective_cover_type(rules::text_option(state, "cover", COVER_NONE),
                                                 rules::flag(state, "taking_cover"));
  if (const int64_t bonus = cover_bonus(cover); bonus > 0)
    out.push_back(PF2eModifier::bonus(bonus, PF2eModifier::TYPE_CIRCUMSTANCE, cover + "_cover"));

  // Starts from the explicit flag, which no source can clear. In the loop the evaluation stands
  // left of the || so that it still runs once the flag is already true.
  bool off_guard = rules::flag(state, "off_guard");
  // Every source is judged, as a caller reading the states would; the
  // penalty is one -2 however many of them agree.
  for (const OffGuardSource& s : off_guard_sources())
    off_guard = rules::flag(s.evaluate(rules::dict(state, s.key)), "off_guard") || off_guard;
  if (off_guard)
    out.push_back(PF2eModifier::penalty(2, PF2eModifier::TYPE_CIRCUMSTANCE, "off_guard"));
  return out;
}

std::vector<PF2eModifier> PF2eCombatModifiers::modifiers_for_perception_checks(
    const Dictionary& state) {
  ModifierList out;
  if (override_list(state, out)) return out;
  const Dictionary feint = distracting_feint_state(rules::dict(state, "distracting_feint"));
  // The feint state carries its amounts separately from penalties_apply, so the flag must be
  // tested before an amount is used.
  if (rules::flag(feint, "penalties_apply"))
    add_penalty(out, feint, "perception_penalty", "distracting_feint");
  return out;
}

std::vector<PF2eModifier> PF2eCombatModifiers::modifiers_for_reflex_saves(const Dictionary& state) {
  ModifierList out;
  if (override_list(state, out)) return out;
  const Dictionary feint = distracting_feint_state(rules::dict(state, "distracting_feint"));
  if (rules::flag(feint, "penalties_apply"))
    add_penalty(out, feint, "reflex_penalty", "distracting_feint");
  // No flag is tested for this effect; a reflex_penalty of 0 is what keeps it out of the list. It
  // may be listed together with the feint, and combining the two is left to the stacking step.
  add_penalty(out, catfolk_dance_state(rules::dict(state, "catfolk_dance")), "reflex_penalty",
              "catfolk_dance");
  return out;
}

std::vector<PF2eModifier> PF2eCombatModifiers::modifiers_for_damage_rolls(const Dictionary& state) {
  ModifierList out;
  if (override_list(state, out)) return out;
  const Dictionary come = come_and_get_me_state(rules::dict(state, "come_and_get_me"));
  // Only a positive amount is listed, so a zero or negative value adds nothing.
  if (const int64_t bonus = rules::whole_number(come, "incoming_damage_bonus"); bonus > 0)
    out.push_back(PF2eModifier::bonus(bonus, PF2eModifier::TYPE_CIRCUMSTANCE, "come_and_get_me"));
  return out;
}

// The base is clamped before the sum. Cover worth 2 together with off-guard at -2 leaves a base of
// 18 at 18.
int64_t PF2eCombatModifiers::adjusted_armor_class(int64_t base, const Dictionary& state) {
  return rules::clamp_number(base) +
         PF2eStatistic::stacked_modifier_total(modifiers_for_armor_class(state));
}

int64_t PF2eCombatModifiers::adjusted_perception_check(int64_t base, const Dictionary& state) {
  return rules::clamp_number(base) +
         PF2eStatistic::stacked_modifier_total(modifiers_for_perception_checks(state));
}

int64_t PF2eCombatModifiers::adjusted_reflex_save(int64_t base, const Dictionary& state) {
  return rules::clamp_number(base) +
         PF2eStatistic::stacked_modifier_total(modifiers_for_reflex_saves(state));
}

}  // namespace vellicor
