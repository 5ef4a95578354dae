/*
 * Turns a record of a character's state into a result Dictionary for one kind of rest, preparation
 * or recovery, and changes nothing itself. Both long rests take their hit points from rest_healing
 * and differ in the factor they pass and in what they report beside them. The public methods never
 * call one another, so the caller carries results forward: it sets `rested` for daily_preparations
 * itself, and passes healed hit points on to wounded_after_full_hp_rest. Numbers are bounded as
 * they are read, so the arithmetic that follows does not have to deal with negative input.
 */
#include "rules/pf2e_rest_preparation.h"

#include <algorithm>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Dictionary;

namespace {

struct Healing {
  int64_t current = 0;
  int64_t max = 0;
  // Hit points after the rest, not the amount gained; the callers subtract `current` to report the
  // gain.
  int64_t healed = 0;
};

// Hit points given above the maximum are the caller's to settle: resting
// heals nothing then, and it never takes hit points away.
Healing rest_healing(const Dictionary& data, int64_t level_factor) {
  Healing h;
  h.current = std::max<int64_t>(0, rules::whole_number(data, "current_hp"));
  // Without `max_hp` the maximum is the current hit points, so such a record heals nothing.
  h.max = std::max<int64_t>(0, rules::whole_number(data, "max_hp", h.current));
  const int64_t level = std::max<int64_t>(1, rules::whole_number(data, "level", 1));
  // A modifier of 0 or below still counts as 1, so before the cap a rest is worth at least the
  // level times the factor.
  const int64_t con = std::max<int64_t>(1, rules::whole_number(data, "constitution_modifier"));
  const int64_t amount = con * level * level_factor;
  // At 12 of 40 hit points, level 3 and Constitution 2, an overnight rest gives 12 + 6 = 18 and a
  // long-term one 12 + 12 = 24. The first branch is needed because the cap alone would pull 45 of
  // 40 down to 40.
  h.healed = h.current >= h.max ? h.current : std::min(h.max, h.current + amount);
  return h;
}

}  // namespace

Dictionary PF2eRestPreparation::overnight_rest(const Dictionary& rest_data) {
  const Healing h = rest_healing(rest_data, 1);
  const int64_t hours =
      std::max<int64_t>(0, rules::whole_number(rest_data, "duration_hours", OVERNIGHT_REST_HOURS));
  const bool in_armor = rules::flag(rest_data, "sleeping_in_armor");
  const bool full_night = hours >= OVERNIGHT_REST_HOURS;
  const bool was_fatigued = rules::flag(rest_data, "was_fatigued");
  // Sleeping in armor fatigues whatever the hours and whatever the state before. Without armor, a
  // full night clears earlier fatigue and a shorter one keeps it, but a short night does not cause
  // fatigue by itself.
  const bool fatigued = in_armor || (was_fatigued && !full_night);
  return Dictionary{{"current_hp", h.healed},
                    {"max_hp", h.max},
                    {"hp_recovered", h.healed - h.current},
                    {"duration_hours", hours},
                    {"eligible_for_daily_preparations", full_night},
                    {"fatigued", fatigued},
                    {"poor_rest", in_armor}};
}

Dictionary PF2eRestPreparation::long_term_rest(const Dictionary& rest_data) {
  const Healing h = rest_healing(rest_data, 2);
  return Dictionary{{"current_hp", h.healed},
                    {"max_hp", h.max},
                    {"hp_recovered", h.healed - h.current},
                    {"duration_label", "entire_day_and_night"},
                    {"downtime", true}};
}

Dictionary PF2eRestPreparation::daily_preparations(const Dictionary& preparation_data) {
  // A refusal carries no uses or focus points, so a caller has to test `can_prepare` before
  // writing anything back.
  auto refused = [](const char* reason) {
    return Dictionary{{"can_prepare", false}, {"reason", reason}, {"duration_minutes", 0}};
  };
  if (!rules::flag(preparation_data, "rested")) return refused("rest_required");
  // A missing time counts as a full day, so a first preparation goes through; 23 hours is refused
  // and 24 is enough.
  if (rules::whole_number(preparation_data, "hours_since_last_daily_preparations", HOURS_PER_DAY) <
      HOURS_PER_DAY)
    return refused("once_per_day");

  Dictionary uses = rules::dict(preparation_data, "per_day_uses");
  // A uses-a-day entry that is not a number says nothing, so the uses left
  // stay as they were rather than being wiped to 0.
  for (const auto& [resource, per_day] : rules::dict(preparation_data, "per_day_max_uses"))
    if (per_day.is_number()) uses.set(resource, std::max<int64_t>(0, rules::whole_number(per_day)));

  // The pool is refilled outright: the points left are not read, and both focus keys report the
  // maximum.
  const int64_t focus =
      std::max<int64_t>(0, rules::whole_number(preparation_data, "max_focus_points"));
  // A request past the limit is cut, not refused: 14 items become 10, and a negative request
  // becomes 0.
  const int64_t invested = std::clamp<int64_t>(
      rules::whole_number(preparation_data, "invested_items_requested"), 0, MAX_INVESTED_ITEMS);
  return Dictionary{{"can_prepare", true},
                    {"duration_minutes", DAILY_PREPARATION_MINUTES},
                    {"focus_points", focus},
                    {"max_focus_points", focus},
                    {"per_day_uses", uses},
                    {"spell_slots_regained", true},
                    {"prepared_spellcasters_choose_spells", true},
                    {"preparation_refreshes_abilities", true},
                    {"equip_gear", true},
                    {"max_invested_items", MAX_INVESTED_ITEMS},
                    {"invested_items", invested}};
}

Dictionary PF2eRestPreparation::refocus(const Dictionary& focus_data) {
  const int64_t max = std::max<int64_t>(0, rules::whole_number(focus_data, "max_focus_points"));
  const int64_t points = std::max<int64_t>(0, rules::whole_number(focus_data, "focus_points"));
  if (!rules::flag(focus_data, "has_focus_pool") || max <= 0)
    return Dictionary{{"can_refocus", false},
                      {"reason", "missing_focus_pool"},
                      {"focus_points", points},
                      {"max_focus_points", max},
                      {"points_restored", 0}};
  // Points above the pool are cut to it first, which keeps max - current from going negative. With
  // a pool of 3, 1 point becomes 2, while 5 points become 3 with 0 restored. A full pool still
  // reports `can_refocus` as true.
  const int64_t current = std::min(points, max);
  const int64_t restored = std::min<int64_t>(1, max - current);
  return Dictionary{{"can_refocus", true},
                    {"duration_minutes", REFOCUS_MINUTES},
                    {"focus_points", current + restored},
                    {"max_focus_points", max},
                    {"points_restored", restored}};
}

Dictionary PF2eRestPreparation::wounded_after_full_hp_rest(const Dictionary& rest_data) {
  const int64_t current = std::max<int64_t>(0, rules::whole_number(rest_data, "current_hp"));
  const int64_t max = std::max<int64_t>(0, rules::whole_number(rest_data, "max_hp", current));
  const int64_t wounded = std::max<int64_t>(0, rules::whole_number(rest_data, "wounded"));
  const int64_t minutes = std::max<int64_t>(0, rules::whole_number(rest_data, "rest_minutes"));
  // All three conditions must hold, and wounded then drops straight to 0 whatever its value.
  // Exactly 10 minutes is enough. Without `max_hp` the hit points count as full, since the maximum
  // defaults to them.
  const bool removed = wounded > 0 && current >= max && minutes >= REFOCUS_MINUTES;
  return Dictionary{{"current_hp", current},
                    {"max_hp", max},
                    {"wounded", removed ? 0 : wounded},
                    {"rest_minutes", minutes},
                    {"removed", removed}};
}

Dictionary PF2eRestPreparation::fatigue_from_wakefulness(int64_t hours_without_rest) {
  const int64_t hours = std::max<int64_t>(0, rules::clamp_number(hours_without_rest));
  // The limit itself does not fatigue: 16 hours leaves the character fresh, 17 does not. The rest
  // needed is reported in both cases.
  return Dictionary{{"hours_without_rest", hours},
                    {"fatigued", hours > WAKEFUL_HOURS_BEFORE_FATIGUE},
                    {"minimum_rest_to_recover_hours", OVERNIGHT_REST_HOURS}};
}

}  // namespace vellicor
