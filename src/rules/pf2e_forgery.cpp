/*
 * Resolves the making of a forged document and the later examination of it. Creation refuses early
 * when something needed is lacking, otherwise rolls once and measures that total against each
 * passive observer. The DC it reports, also available from `forger_society_dc`, is what the caller
 * passes to `examine_forgery`. Both DCs and the creation roll rest on `forging_modifier`, so they
 * agree as long as the same options are given.
 */
#include "rules/pf2e_forgery.h"

#include <algorithm>
#include <string>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Held to 0..4, so an option of 6 counts as 4 and a negative one cannot hurt the forger.
int64_t creation_bonus(const Dictionary& options) {
  return rules::whole_number_in(options, "similar_document_bonus", 0, 0,
                                PF2eForgery::MAX_SIMILAR_DOCUMENT_BONUS);
}

// The single sum behind both the roll and the DC. Society 7, stacked modifiers of 2 and a document
// bonus of 3 give 12, hence a DC of 22.
int64_t forging_modifier(int64_t society_modifier, const Dictionary& options) {
  return rules::clamp_number(society_modifier) + rules::stacked_modifiers(options) +
         creation_bonus(options);
}

}  // namespace

int64_t PF2eForgery::forger_society_dc(int64_t society_modifier, const Dictionary& options) {
  return 10 + forging_modifier(society_modifier, options);
}

Dictionary PF2eForgery::create_forgery(int64_t society_modifier, int64_t die_roll,
                                       const Dictionary& options) {
  // The requirements are tested in order and the first one lacking becomes the reason; no check is
  // resolved in that case. Each counts as met when its option is missing.
  if (!rules::flag(options, "has_writing_materials", true))
    return rules::not_rolled_record(CREATE_FORGERY, "missing_writing_materials");
  // The two requirements exclude each other: for a specific handwriting only the sample matters,
  // otherwise only having seen a similar document does.
  if (rules::flag(options, "needs_specific_handwriting")) {
    if (!rules::flag(options, "has_handwriting_sample", true))
      return rules::not_rolled_record(CREATE_FORGERY, "missing_handwriting_sample");
  } else if (!rules::flag(options, "has_seen_similar_document", true)) {
    return rules::not_rolled_record(CREATE_FORGERY, "missing_similar_document");
  }
  const int64_t modifier = forging_modifier(society_modifier, options);
  const CheckRecord check = PF2eCheckEngine::resolve_check(
      die_roll, modifier, rules::whole_number(options, "dc", DEFAULT_CREATE_FORGERY_DC));
  // Failure and critical failure are treated alike here. The flag also gates every observer below.
  const bool noticeable = check.degree < PF2eCheckEngine::SUCCESS;
  const Dictionary effects =
      noticeable ? Dictionary{{"passive_observers_can_notice", true}, {"obvious_fake_signs", true}}
                 : Dictionary{{"passive_observers_can_notice", false},
                              {"quality", "good_enough_for_passive_observers"}};
  Array observers;
  // A named empty record for entries that are not records, so `o` can refer to either without
  // copying. Such an entry still yields an observer.
  const Dictionary none;
  int64_t position = 0;
  for (const Variant& entry : rules::array(options, "passive_observers")) {
    // Counts every entry, named or not, so a nameless second observer is "observer_2" whatever the
    // first is called.
    ++position;
    const Dictionary& o = entry.dict_ptr() ? *entry.dict_ptr() : none;
    const int64_t perception_dc = rules::whole_number(o, "perception_dc");
    const int64_t society_dc = rules::whole_number(o, "society_dc");
    // Each observer uses the better of their two DCs.
    const int64_t observer_dc = std::max(perception_dc, society_dc);
    // Noticing takes a failed check and a total no higher than the observer's DC. A failed total
    // of 16 is noticed at DC 18 but not at 14, and after a success nobody notices, however high
    // their DC.
    observers.push_back(
        Dictionary{{"name", rules::text_option(o, "name", "observer_" + std::to_string(position))},
                   {"perception_dc", perception_dc},
                   {"society_dc", society_dc},
                   {"observer_dc", observer_dc},
                   {"knows_forgery", noticeable && check.total <= observer_dc}});
  }
  const Variant* duration = rules::find(options, "duration");
  Dictionary out = rules::rolled_record(CREATE_FORGERY, check, effects);
  out.set("secret", true);
  out.set("creation_bonus", creation_bonus(options));
  // Reuses the modifier of the roll, which makes this equal to `forger_society_dc` for the same
  // arguments.
  out.set("forger_society_dc", 10 + modifier);
  out.set("duration", duration ? rules::text(*duration) : std::string("day_or_week"));
  out.set("passive_observers", observers);
  return out;
}

Dictionary PF2eForgery::examine_forgery(int64_t examiner_modifier, int64_t forger_society_dc,
                                        int64_t die_roll, const Dictionary& options) {
  const std::string skill =
      rules::normalized(options, "skill", rules::TextNorm::TRIMMED_LOWER, SKILL_PERCEPTION);
  // Tested after trimming and lower-casing, so " Society" is accepted; any other skill is refused
  // before the check.
  if (skill != SKILL_PERCEPTION && skill != SKILL_SOCIETY)
    return rules::not_rolled_record(EXAMINE_FORGERY, "invalid_examiner_skill");
  const CheckRecord check = PF2eCheckEngine::resolve_check(
      die_roll, rules::clamp_number(examiner_modifier) + rules::stacked_modifiers(options),
      forger_society_dc);
  Dictionary effects;
  // For a genuine document the effects ignore the degree, though the check is still resolved and
  // reported. For a forgery, failure and critical failure both leave the examiner believing it,
  // with no retry until a new suspicion arises.
  if (!rules::flag(options, "document_is_forgery", true))
    effects = Dictionary{
        {"document_is_forgery", false}, {"knows_forgery", false}, {"thinks_genuine", true}};
  else if (check.degree >= PF2eCheckEngine::SUCCESS)
    effects = Dictionary{
        {"document_is_forgery", true}, {"knows_forgery", true}, {"thinks_genuine", false}};
  else
    effects = Dictionary{{"document_is_forgery", true},
                         {"knows_forgery", false},
                         {"thinks_genuine", true},
                         {"can_try_again", false},
                         {"requires_new_suspicion_to_retry", true}};
  Dictionary out = rules::rolled_record(EXAMINE_FORGERY, check, effects);
  out.set("secret", true);
  out.set("skill", skill);
  return out;
}

}  // namespace vellicor
