/*
 * Turns what happened at the forge into one of five reaction names, and derives portrait, hold
 * time and animation from that name. The record and struct overloads only unpack their fields and
 * pass them to one shared rule for strikes and one for finishes. Lookups by name go through
 * normalize first, so unknown text behaves as idle throughout. BlacksmithReactionClock keeps the
 * state between frames: show sets a reaction with its timer, and advance counts it down and falls
 * back to idle.
 */
#include "forge/forge_blacksmith_reactions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text.h"
#include "forge/forge_record_keys.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;

namespace {

using R = BlacksmithForgeReactions;

// The one rule for both forms of a strike: has(id) asks its consequences.
template <typename Has>
std::string strike_reaction(bool broken, Has has, double integrity_damage,
                            const std::string& force) {
  const auto any = [&](std::initializer_list<const char*> ids) {
    return std::any_of(ids.begin(), ids.end(), has);
  };
  // The checks run from worst to mildest and the first match wins, so a heavy blow that also
  // worsened a crack shows the crack reaction.
  if (broken || any({"blade_broke", "cracked", "crack_worsened"})) return R::REACTION_CRACK;
  // The damage limit is inclusive: a heavy blow with 0.045 damage strains, one with 0.044 still
  // shows as heavy.
  if (any({"hammered_cold", "hot_slump", "work_hardened"}) ||
      integrity_damage >= R::STRAIN_INTEGRITY_DAMAGE) {
    return R::REACTION_STRAIN;
  }
  // The comparison is exact and case-sensitive; "light" and any unknown force end as idle.
  if (force == "heavy") return R::REACTION_HEAVY;
  if (force == "medium") return R::REACTION_IMPACT;
  return R::REACTION_IDLE;
}

// One crack is enough for strain. Without cracks, an integrity of exactly 0.5 is still idle.
std::string finish_reaction(bool broken, double crack_count, double structural_integrity) {
  if (broken) return R::REACTION_CRACK;
  if (crack_count > 0.0 || structural_integrity < 0.5) return R::REACTION_STRAIN;
  return R::REACTION_IDLE;
}

}  // namespace

std::string BlacksmithForgeReactions::normalize(std::string_view reaction) {
  const std::string name = engine::lower(reaction);
  // Idle is not in the list because falling through returns it anyway.
  for (const char* known : {REACTION_IMPACT, REACTION_HEAVY, REACTION_STRAIN, REACTION_CRACK}) {
    if (name == known) return name;
  }
  return REACTION_IDLE;
}

double BlacksmithForgeReactions::default_duration(std::string_view reaction) {
  const std::string name = normalize(reaction);
  if (name == REACTION_IMPACT) return 0.85;
  if (name == REACTION_HEAVY) return 1.05;
  if (name == REACTION_STRAIN) return 1.15;
  if (name == REACTION_CRACK) return 1.55;
  return 0.0;
}

std::string BlacksmithForgeReactions::portrait_path(std::string_view reaction) {
  const std::string name = normalize(reaction);
  const char* file = "average";
  if (name == REACTION_IMPACT) file = "good";
  if (name == REACTION_HEAVY) file = "perfect";
  if (name == REACTION_STRAIN) file = "bad";
  if (name == REACTION_CRACK) file = "crack";
  return std::string("assets/generated/characters/forge_reactions/") + file + ".png";
}

std::string BlacksmithForgeReactions::reaction_for_strike(const Dictionary& strike) {
  const Array consequences = strike.get_array(forge_keys::CONSEQUENCES);
  return strike_reaction(
      strike.get_bool(forge_keys::BROKEN), [&](const char* id) { return consequences.has(id); },
      strike.get_float(forge_keys::INTEGRITY_DAMAGE, 0.0),
      strike.get_string(forge_keys::IMPACT_CLASS, "light"));
}

// An unset broken flag counts as not broken, matching a missing key in the record form.
std::string BlacksmithForgeReactions::reaction_for_strike(const ForgeStrikeResult& strike) {
  return strike_reaction(
      strike.broken.value_or(false), [&](const char* id) { return strike.has_consequence(id); },
      strike.integrity_damage, strike.impact_class);
}

// Integrity defaults to 1.0 because a missing key read as 0 would fall below 0.5 and show strain.
std::string BlacksmithForgeReactions::reaction_for_finish(const Dictionary& result) {
  return finish_reaction(result.get_bool(forge_keys::BROKEN), result.get_float("crack_count", 0.0),
                         result.get_float("structural_integrity", 1.0));
}

std::string BlacksmithForgeReactions::reaction_for_finish(const ForgeResult& result) {
  return finish_reaction(result.broken, double(result.crack_count), result.structural_integrity);
}

// Replaces any running reaction and its timer. show("heavy") holds for 1.05 seconds, while
// show("heavy", 0) stays until the next call.
std::string BlacksmithReactionClock::show(std::string_view reaction, double return_seconds) {
  reaction_ = R::normalize(reaction);
  // NaN reads as "no timer", like any other non-positive time.
  return_timer_ = return_seconds < 0.0 ? R::default_duration(reaction_)
                                       : (return_seconds > 0.0 ? return_seconds : 0.0);
  return reaction_;
}

bool BlacksmithReactionClock::advance(double delta) {
  // Written as negated comparisons so that a NaN delta is refused as well, instead of reaching the
  // timer.
  if (!(delta > 0.0) || !(return_timer_ > 0.0)) return false;
  // An impact at 0.85 advanced by 0.5 has 0.35 left and returns false; another 0.5 clamps to 0 and
  // returns true.
  return_timer_ = std::max(0.0, return_timer_ - delta);
  // Idle shown with a positive time runs out silently, since the portrait does not change.
  if (return_timer_ > 0.0 || reaction_ == R::REACTION_IDLE) return false;
  show(R::REACTION_IDLE, 0.0);
  return true;
}

// Each branch ends at scale 1, rotation 0 and alpha 1, whatever its start pose. New steps must
// keep this, or the portrait would rest tilted, resized or faded.
ReactionAnimation ReactionAnimation::for_reaction(std::string_view reaction) {
  using P = Property;
  const std::string name = R::normalize(reaction);
  ReactionAnimation a;
  if (name == R::REACTION_HEAVY) {
    a.start = {engine::Vector2(0.9f, 0.9f), -0.055, 0.82};
    a.easing = Easing::BACK_OUT;
    // Changes in one step may differ in length: alpha is done after 0.12 seconds, but the step
    // lasts 0.18.
    a.steps = {{{P::SCALE, 1.08, 0.18}, {P::ROTATION, 0.035, 0.18}, {P::ALPHA, 1.0, 0.12}},
               {{P::SCALE, 1.0, 0.16}, {P::ROTATION, 0.0, 0.16}}};
  } else if (name == R::REACTION_IMPACT) {
    a.start = {engine::Vector2(0.94f, 0.94f), 0.0, 1.0};
    a.easing = Easing::BACK_OUT;
    a.steps = {{{P::SCALE, 1.045, 0.16}}, {{P::SCALE, 1.0, 0.14}}};
  } else if (name == R::REACTION_STRAIN) {
    // The start scale is uneven, narrower and taller; the scale change in the last step evens it
    // out to (1, 1).
    a.start = {engine::Vector2(0.97f, 1.03f), 0.055, 1.0};
    a.easing = Easing::SINE_IN_OUT;
    a.steps = {{{P::ROTATION, -0.04, 0.09}},
               {{P::ROTATION, 0.025, 0.08}},
               {{P::ROTATION, 0.0, 0.1}, {P::SCALE, 1.0, 0.1}}};
  } else if (name == R::REACTION_CRACK) {
    a.start = {engine::Vector2(1.075f, 1.075f), -0.08, 1.0};
    a.easing = Easing::SINE_IN_OUT;
    a.steps = {{{P::ROTATION, 0.075, 0.07}},
               {{P::ROTATION, -0.055, 0.07}},
               {{P::ROTATION, 0.035, 0.07}},
               {{P::ROTATION, 0.0, 0.1}, {P::SCALE, 1.0, 0.1}}};
  } else {
    a.start = {engine::Vector2(1.0f, 1.0f), 0.0, 0.88};
    a.easing = Easing::SINE_OUT;
    a.steps = {{{P::ALPHA, 1.0, 0.16}}};
  }
  return a;
}

// Steps run one after another and the changes inside a step together, so the longest change of
// each step is summed. Heavy gives 0.18 + 0.16 = 0.34 seconds; no steps give 0.
double ReactionAnimation::duration() const {
  double total = 0.0;
  for (const auto& step : steps) {
    double longest = 0.0;
    for (const Change& c : step) longest = std::max(longest, c.seconds);
    total += longest;
  }
  return total;
}

}  // namespace vellicor
