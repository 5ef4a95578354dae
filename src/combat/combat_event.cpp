#include "combat/combat_event.h"

#include <cmath>
#include <optional>

#include "combat/combat_animation_names.h"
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
  if (!v) return std::nullopt;
  if (v->is_int()) return v->as_int();
  if (!v->is_float()) return std::nullopt;
  const double r = v->as_float();
  if (!std::isfinite(r)) return std::nullopt;
  if (r >= 9.2e18) return INT64_MAX;
  if (r <= -9.2e18) return INT64_MIN;
  return int64_t(r);
}

// The degree as its name: "degree_name" when it is text, else "degree"
// written as text (the model's integer degree becomes a digit), else "".
std::string degree_name(const Dictionary& payload) {
  if (const Variant* v = payload.find(AP::DEGREE_NAME); v && v->is_string()) return v->as_string();
  if (const Variant* v = payload.find(AP::DEGREE); v && !v->is_nil()) return v->stringify();
  return "";
}

bool target_defeated(const Dictionary& payload) {
  if (const Variant* v = payload.find(AP::TARGET_DEFEATED); v && v->is_bool()) return v->as_bool();
  return payload.get_bool(AP::DEFEATED, false);
}

int64_t trigger_frame(const Dictionary& payload) {
  const int64_t frame =
      read_integer(payload, AP::IMPACT_TRIGGER_FRAME).value_or(PS::DEFAULT_IMPACT_TRIGGER_FRAME);
  return frame < 0 ? 0 : frame;
}

}  // namespace

bool is_critical_attack(const Dictionary& payload) {
  return payload.get_bool(AP::CRITICAL, false) || degree_name(payload) == "critical_success";
}

int64_t attack_damage_amount(const Dictionary& payload) {
  // "damage" wins whenever it is there, even when it is negative.
  std::optional<int64_t> amount = read_integer(payload, AP::DAMAGE);
  if (!amount) amount = read_integer(payload, AP::TOTAL_DAMAGE);
  const int64_t value = amount.value_or(0);
  return value < 0 ? 0 : value;
}

std::string attack_outcome_text(const Dictionary& payload) {
  const std::string degree = engine::to_snake_case(degree_name(payload));
  if (payload.get_bool(AP::BLOCKED, false) || degree == "blocked") return "Blocked!";
  if (is_critical_attack(payload)) return "Crit!";
  if (const Variant* hit = payload.find(AP::HIT); hit && hit->is_bool())
    return hit->as_bool() ? "Hit!" : "Miss!";
  if (degree == "success") return "Hit!";
  if (degree == "failure" || degree == "critical_failure" || degree == "miss") return "Miss!";
  return attack_damage_amount(payload) > 0 ? "Hit!" : "Miss!";
}

std::string attack_damage_text(const Dictionary& payload) {
  const int64_t amount = attack_damage_amount(payload);
  if (amount == 0 || payload.get_bool(AP::BLOCKED, false)) return "";
  std::string text = payload.get_string(AP::DAMAGE_TEXT, "");
  return text.empty() ? std::to_string(amount) : text;
}

Array build_attack_steps(std::string_view attacker_id, std::string_view target_id,
                         const Dictionary& payload) {
  const std::string attacker(attacker_id);
  const std::string target(target_id);
  const int64_t frame = trigger_frame(payload);
  Array steps;
  auto add_triggered = [&](Dictionary step) {
    step.set(PS::KEY_TRIGGER_ACTOR_ID, attacker);
    step.set(PS::KEY_TRIGGER_MODEL_ANIMATION, CombatAnimationNames::ATTACK);
    step.set(PS::KEY_TRIGGER_FRAME, frame);
    steps.push_back(std::move(step));
  };

  steps.push_back(Dictionary{{PS::KEY_TYPE, PS::STEP_ATTACKER_ANIMATION},
                             {PS::KEY_ACTOR_ID, attacker},
                             {PS::KEY_ANIMATION, CombatAnimationNames::ATTACK}});
  if (is_critical_attack(payload)) {
    add_triggered({{PS::KEY_TYPE, PS::STEP_IMPACT_FRAME},
                   {PS::KEY_TARGET_ID, target},
                   {PS::KEY_DURATION, payload.get_float(AP::IMPACT_FRAME_DURATION,
                                                        AP::DEFAULT_IMPACT_FRAME_DURATION)}});
    add_triggered(
        {{PS::KEY_TYPE, PS::STEP_CAMERA_FLASH},
         {PS::KEY_TARGET_ID, target},
         {PS::KEY_DURATION, AP::CAMERA_FLASH_DURATION},
         {PS::KEY_INTENSITY, payload.get_float(AP::FLASH_INTENSITY, AP::DEFAULT_FLASH_INTENSITY)}});
    add_triggered({{PS::KEY_TYPE, PS::STEP_CAMERA_SHAKE},
                   {PS::KEY_TARGET_ID, target},
                   {PS::KEY_STRENGTH, AP::CAMERA_SHAKE_STRENGTH},
                   {PS::KEY_DURATION, AP::CAMERA_SHAKE_DURATION}});
    add_triggered({{PS::KEY_TYPE, PS::STEP_HIT_STOP},
                   {PS::KEY_TARGET_ID, target},
                   {PS::KEY_DURATION,
                    payload.get_float(AP::HIT_STOP_DURATION, AP::DEFAULT_HIT_STOP_DURATION)}});
  }
  add_triggered(
      {{PS::KEY_TYPE, PS::STEP_TARGET_REACTION},
       {PS::KEY_TARGET_ID, target},
       {PS::KEY_ANIMATION, target_defeated(payload) ? CombatAnimationNames::DEATH
                                                    : CombatAnimationNames::TAKE_DAMAGE}});
  add_triggered({{PS::KEY_TYPE, PS::STEP_FLOATING_TEXT},
                 {PS::KEY_TARGET_ID, target},
                 {PS::KEY_TEXT, attack_outcome_text(payload)},
                 {PS::KEY_ROLE, PS::FLOATING_TEXT_ROLE_OUTCOME},
                 {PS::KEY_STYLE, PS::FLOATING_TEXT_STYLE_COMIC_COMBAT}});
  const std::string damage_text = attack_damage_text(payload);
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
