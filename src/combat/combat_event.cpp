/*
 * Turns the outcome of an attack or a maneuver into the ordered step records the screen plays. A
 * payload record is first read into an AttackOutcome by from_payload and a spent Strike by
 * from_strike; one build_attack_steps overload then lays out the steps from either, so the
 * precedence between flags, degree and damage is settled before any step is built. The functions
 * that answer a single question about a payload read the whole record again and return one part of
 * that reading. Status feedback goes straight from the action result to its steps, without an
 * AttackOutcome and without trigger fields. No state is kept between calls.
 */
#include "combat/combat_event.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/combat_animation_names.h"
#include "combat/combat_encounter_state.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using PS = PresentationStep;
using AP = AttackPayload;

namespace {

// An integer key: an int as it is, a finite real truncated (held inside the
// int64 range), anything else as absent.
std::optional<int64_t> read_integer(const Dictionary& d, const char* key) {
  const Variant* v = d.find(key);
  // Absent is kept apart from 0 so that from_payload can go on to another key or a default, while
  // a stored 0 is an answer and ends the search.
  if (!v) return std::nullopt;
  if (v->is_int()) return v->as_int();
  if (!v->is_float()) return std::nullopt;
  const double r = v->as_float();
  if (!std::isfinite(r)) return std::nullopt;
  // Casting a double outside the int64 range is undefined, so both ends are caught before the
  // cast. INT64_MAX is about 9.223e18, so 1e19 becomes INT64_MAX, and so does 9.21e18, just below
  // the edge.
  if (r >= 9.2e18) return INT64_MAX;
  if (r <= -9.2e18) return INT64_MIN;
  return int64_t(r);
}

// The degree as its name: "degree_name" when it is text, else "degree"
// written as text (the model's integer degree becomes a digit), else "".
std::string payload_degree_name(const Dictionary& payload) {
  // An empty text still counts as text here, so it hides "degree" instead of falling through to
  // it.
  if (const Variant* v = payload.find(AP::DEGREE_NAME); v && v->is_string()) return v->as_string();
  if (const Variant* v = payload.find(AP::DEGREE); v && !v->is_nil()) return v->stringify();
  return "";
}

// A boolean "target_defeated" decides alone, so an explicit false beats a true "defeated". A value
// of another type is passed over as if the key were absent.
bool payload_target_defeated(const Dictionary& payload) {
  if (const Variant* v = payload.find(AP::TARGET_DEFEATED); v && v->is_bool()) return v->as_bool();
  return payload.get_bool(AP::DEFEATED, false);
}

}  // namespace

// Each field falls back separately, so an empty record still gives a usable outcome: no hit flag,
// damage 0, trigger frame 1 and the default durations and intensity.
AttackOutcome AttackOutcome::from_payload(const Dictionary& payload) {
  AttackOutcome o;
  o.blocked = payload.get_bool(AP::BLOCKED, false);
  o.degree_name = payload_degree_name(payload);
  // Reads o.degree_name, so that field must be filled first.
  o.critical = payload.get_bool(AP::CRITICAL, false) || o.degree_name == "critical_success";
  // A "hit" that is not a boolean leaves the field empty, which differs from false: outcome_text
  // then asks the degree and the damage.
  if (const Variant* hit = payload.find(AP::HIT); hit && hit->is_bool()) o.hit = hit->as_bool();
  // "damage" wins whenever it is there, even when it is negative.
  std::optional<int64_t> amount = read_integer(payload, AP::DAMAGE);
  if (!amount) amount = read_integer(payload, AP::TOTAL_DAMAGE);
  // The clamp comes after the choice of key: "damage" -3 beside "total_damage" 8 gives 0, not 8.
  o.damage = std::max<int64_t>(0, amount.value_or(0));
  o.damage_text = payload.get_string(AP::DAMAGE_TEXT, "");
  o.target_defeated = payload_target_defeated(payload);
  o.trigger_frame = std::max<int64_t>(
      0,
      read_integer(payload, AP::IMPACT_TRIGGER_FRAME).value_or(PS::DEFAULT_IMPACT_TRIGGER_FRAME));
  o.impact_frame_duration =
      payload.get_float(AP::IMPACT_FRAME_DURATION, AP::DEFAULT_IMPACT_FRAME_DURATION);
  o.flash_intensity = payload.get_float(AP::FLASH_INTENSITY, AP::DEFAULT_FLASH_INTENSITY);
  o.hit_stop_duration = payload.get_float(AP::HIT_STOP_DURATION, AP::DEFAULT_HIT_STOP_DURATION);
  return o;
}

// The caller says whether the target is down. The degree name, damage text and timings keep their
// member defaults, so a Strike shows its plain amount and uses the standard durations.
AttackOutcome AttackOutcome::from_strike(const ActionResult& strike, bool defeated) {
  AttackOutcome o;
  o.critical = strike.critical.value_or(false);
  o.hit = strike.hit;
  o.damage = std::max<int64_t>(0, strike.total_damage.value_or(0));
  o.target_defeated = defeated;
  return o;
}

// The order of the tests is the precedence: a blocked critical reads "Blocked!", and a hit flag of
// false reads "Miss!" even with damage 5.
std::string AttackOutcome::outcome_text() const {
  const std::string degree = engine::to_snake_case(degree_name);
  if (blocked || degree == "blocked") return "Blocked!";
  if (critical) return "Crit!";
  if (hit) return *hit ? "Hit!" : "Miss!";
  if (degree == "success") return "Hit!";
  if (degree == "failure" || degree == "critical_failure" || degree == "miss") return "Miss!";
  // Reached when there is no hit flag and the degree is missing or not one of the names above,
  // such as a digit.
  return damage > 0 ? "Hit!" : "Miss!";
}

// A given damage text replaces the amount but cannot stand in for it: with damage 0, even a text
// of "12" shows nothing. The empty result makes build_attack_steps leave out the damage step.
std::string AttackOutcome::shown_damage_text() const {
  if (damage == 0 || blocked) return "";
  return damage_text.empty() ? std::to_string(damage) : damage_text;
}

bool is_critical_attack(const Dictionary& payload) {
  return AttackOutcome::from_payload(payload).critical;
}

int64_t attack_damage_amount(const Dictionary& payload) {
  return AttackOutcome::from_payload(payload).damage;
}

std::string attack_outcome_text(const Dictionary& payload) {
  return AttackOutcome::from_payload(payload).outcome_text();
}

std::string attack_damage_text(const Dictionary& payload) {
  return AttackOutcome::from_payload(payload).shown_damage_text();
}

// The miss is tested first, so a critical flag or an amount on a miss is ignored. A hit for
// nothing shows "0".
std::string strike_floating_text(bool hit, bool critical, int64_t total_damage) {
  if (!hit) return "Miss";
  return critical ? engine::format("%d!", total_damage) : std::to_string(total_damage);
}

std::string status_feedback_text(const ActionResult& result) {
  // Gives the reference below something to bind to until the function returns. A result without
  // effects then reads as an empty record and yields "Steady" or "No Trip".
  const Dictionary no_effects;
  const Dictionary& effects = result.effects ? *result.effects : no_effects;
  if (result.action_id == CombatEncounterState::ACTION_DEMORALIZE) {
    if (const Variant* frightened = effects.find("frightened"))
      return engine::format("Frightened %d", frightened->as_int());
    return "Steady";
  }
  if (result.action_id == CombatEncounterState::ACTION_TRIP) {
    // The target is asked first, so if both flags are set the text is "Prone".
    if (effects.get_bool("target_prone")) return "Prone";
    if (effects.get_bool("actor_prone")) return "Stumble";
    return "No Trip";
  }
  return "";
}

Dictionary build_status_feedback_event(const ActionResult& result, bool target_defeated) {
  const std::string text = status_feedback_text(result);
  // The text decides whether there is an event at all, even when target_defeated is true.
  if (text.empty()) return {};
  const std::string& action = result.action_id;
  const std::string target = result.target_id.value_or("");
  Array steps;
  // Without it a blob felled by a Trip would stand on with an empty bar.
  if (target_defeated) {
    steps.push_back(Dictionary{{PS::KEY_TYPE, PS::STEP_TARGET_REACTION},
                               {PS::KEY_TARGET_ID, target},
                               {PS::KEY_ANIMATION, CombatAnimationNames::DEATH}});
  }
  steps.push_back(Dictionary{
      {PS::KEY_TYPE, PS::STEP_FLOATING_TEXT}, {PS::KEY_TARGET_ID, target}, {PS::KEY_TEXT, text}});
  // A maneuver that also dealt damage (a critical Trip) floats it as a
  // Strike does.
  if (const int64_t damage = result.total_damage.value_or(0); damage > 0) {
    steps.push_back(Dictionary{{PS::KEY_TYPE, PS::STEP_FLOATING_TEXT},
                               {PS::KEY_TARGET_ID, target},
                               {PS::KEY_TEXT, std::to_string(damage)},
                               {PS::KEY_ROLE, PS::FLOATING_TEXT_ROLE_DAMAGE},
                               {PS::KEY_STYLE, PS::FLOATING_TEXT_STYLE_COMIC_COMBAT}});
  }
  // Closes the list in every case: the shortest event has two steps, and one with a death and
  // damage has four.
  steps.push_back(Dictionary{{PS::KEY_TYPE, PS::STEP_EVENT_FINISHED}, {PS::KEY_TARGET_ID, target}});
  return Dictionary{
      {CombatEvent::KEY_ID,
       engine::format("%s_feedback_%s", action.empty() ? "action" : action, target)},
      {CombatEvent::KEY_TYPE, CombatEvent::EVENT_STATUS_FEEDBACK},
      {CombatEvent::KEY_ATTACKER_ID, result.actor_id.value_or("")},
      {CombatEvent::KEY_TARGET_ID, target},
      {CombatEvent::KEY_PAYLOAD, result.to_dictionary()},
      {CombatEvent::KEY_STEPS, std::move(steps)},
  };
}

Array build_attack_steps(std::string_view attacker_id, std::string_view target_id,
                         const Dictionary& payload) {
  return build_attack_steps(attacker_id, target_id, AttackOutcome::from_payload(payload));
}

// A miss without damage gives 4 steps: attacker animation, reaction, outcome text and finish. A
// damage text adds one and a critical four, which makes 9.
Array build_attack_steps(std::string_view attacker_id, std::string_view target_id,
                         const AttackOutcome& outcome) {
  const std::string attacker(attacker_id);
  const std::string target(target_id);
  const int64_t frame = outcome.trigger_frame;
  Array steps;
  // Appends the trigger fields after the step's own keys, which keeps the key order fixed. Every
  // step added this way waits on the same frame of the attacker's attack animation.
  auto add_triggered = [&](Dictionary step) {
    step.set(PS::KEY_TRIGGER_ACTOR_ID, attacker);
    step.set(PS::KEY_TRIGGER_MODEL_ANIMATION, CombatAnimationNames::ATTACK);
    step.set(PS::KEY_TRIGGER_FRAME, frame);
    steps.push_back(std::move(step));
  };

  // Carries no trigger because it starts the animation the triggered steps wait for.
  steps.push_back(Dictionary{{PS::KEY_TYPE, PS::STEP_ATTACKER_ANIMATION},
                             {PS::KEY_ACTOR_ID, attacker},
                             {PS::KEY_ANIMATION, CombatAnimationNames::ATTACK}});
  if (outcome.critical) {
    add_triggered({{PS::KEY_TYPE, PS::STEP_IMPACT_FRAME},
                   {PS::KEY_TARGET_ID, target},
                   {PS::KEY_DURATION, outcome.impact_frame_duration}});
    add_triggered({{PS::KEY_TYPE, PS::STEP_CAMERA_FLASH},
                   {PS::KEY_TARGET_ID, target},
                   {PS::KEY_DURATION, AP::CAMERA_FLASH_DURATION},
                   {PS::KEY_INTENSITY, outcome.flash_intensity}});
    add_triggered({{PS::KEY_TYPE, PS::STEP_CAMERA_SHAKE},
                   {PS::KEY_TARGET_ID, target},
                   {PS::KEY_STRENGTH, AP::CAMERA_SHAKE_STRENGTH},
                   {PS::KEY_DURATION, AP::CAMERA_SHAKE_DURATION}});
    add_triggered({{PS::KEY_TYPE, PS::STEP_HIT_STOP},
                   {PS::KEY_TARGET_ID, target},
                   {PS::KEY_DURATION, outcome.hit_stop_duration}});
  }
  // Added for a miss or a block too; a defeated target plays its death in place of the damage
  // reaction, not after it.
  add_triggered({{PS::KEY_TYPE, PS::STEP_TARGET_REACTION},
                 {PS::KEY_TARGET_ID, target},
                 {PS::KEY_ANIMATION, outcome.target_defeated ? CombatAnimationNames::DEATH
                                                             : CombatAnimationNames::TAKE_DAMAGE}});
  add_triggered({{PS::KEY_TYPE, PS::STEP_FLOATING_TEXT},
                 {PS::KEY_TARGET_ID, target},
                 {PS::KEY_TEXT, outcome.outcome_text()},
                 {PS::KEY_ROLE, PS::FLOATING_TEXT_ROLE_OUTCOME},
                 {PS::KEY_STYLE, PS::FLOATING_TEXT_STYLE_COMIC_COMBAT}});
  const std::string damage_text = outcome.shown_damage_text();
  if (!damage_text.empty()) {
    add_triggered({{PS::KEY_TYPE, PS::STEP_FLOATING_TEXT},
                   {PS::KEY_TARGET_ID, target},
                   {PS::KEY_TEXT, damage_text},
                   {PS::KEY_ROLE, PS::FLOATING_TEXT_ROLE_DAMAGE},
                   {PS::KEY_STYLE, PS::FLOATING_TEXT_STYLE_COMIC_COMBAT}});
  }
  steps.push_back(Dictionary{{PS::KEY_TYPE, PS::STEP_EVENT_FINISHED}, {PS::KEY_TARGET_ID, target}});
  return steps;
}

}  // namespace vellicor
