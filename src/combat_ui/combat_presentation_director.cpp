/*
 * Turns loosely typed step records into typed steps and passes them on as signals. Each record
 * enters the history first, then CombatPresentationStep::read matches its type against a fixed
 * table and copies out the fields. A recognised step raises the counter of its effect, goes out on
 * that effect's own signal and then on step_requested. The history therefore can be longer than
 * the sum of the counters.
 */
#include "combat_ui/combat_presentation_director.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "combat/combat_event.h"

namespace vellicor {

using engine::Dictionary;
using PS = PresentationStep;

// A missing counter reads as 0, so the first call for a name stores 1 and creates its entry.
void CombatPresentationDirector::count(const char* signal_name) {
  effect_counts_.set(signal_name, effect_counts_.get_int(signal_name, 0) + 1);
}

std::optional<CombatPresentationStep> CombatPresentationStep::read(const Dictionary& step) {
  using K = Kind;
  static constexpr std::pair<const char*, K> KINDS[] = {
      {PS::STEP_ATTACKER_ANIMATION, K::ATTACKER_ANIMATION},
      {PS::STEP_IMPACT_FRAME, K::IMPACT_FRAME},
      {PS::STEP_CAMERA_FLASH, K::CAMERA_FLASH},
      {PS::STEP_CAMERA_SHAKE, K::CAMERA_SHAKE},
      {PS::STEP_HIT_STOP, K::HIT_STOP},
      {PS::STEP_TARGET_REACTION, K::TARGET_REACTION},
      {PS::STEP_FLOATING_TEXT, K::FLOATING_TEXT},
  };
  const std::string type = step.get_string(PS::KEY_TYPE, "");
  const auto* found = std::find_if(std::begin(KINDS), std::end(KINDS),
                                   [&](const auto& entry) { return type == entry.first; });
  if (found == std::end(KINDS)) return std::nullopt;
  auto text = [&step](const char* key) { return step.get_string(key, ""); };
  auto real = [&step](const char* key) { return step.get_float(key, 0.0); };
  // Keeps "not given" apart from "given but empty": a missing or non-string value becomes nullopt,
  // while "" stays a value. A listener that fills in defaults with value_or relies on this, so an
  // empty role or style is not replaced.
  auto named = [&step](const char* key) -> std::optional<std::string> {
    const engine::Variant* v = step.find(key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->as_string();
  };
  CombatPresentationStep s;
  s.kind = found->second;
  s.actor_id = text(PS::KEY_ACTOR_ID);
  s.target_id = text(PS::KEY_TARGET_ID);
  s.animation = text(PS::KEY_ANIMATION);
  s.text = text(PS::KEY_TEXT);
  s.role = named(PS::KEY_ROLE);
  s.style = named(PS::KEY_STYLE);
  s.duration = real(PS::KEY_DURATION);
  s.intensity = real(PS::KEY_INTENSITY);
  s.strength = real(PS::KEY_STRENGTH);
  s.trigger_actor_id = text(PS::KEY_TRIGGER_ACTOR_ID);
  s.trigger_model_animation = text(PS::KEY_TRIGGER_MODEL_ANIMATION);
  // The default has to be negative, since 0 is a frame a step can wait for; -1 marks a step that
  // waits for none.
  s.trigger_frame = step.get_int(PS::KEY_TRIGGER_FRAME, -1);
  s.record = step;
  return s;
}

void CombatPresentationDirector::apply_combat_event_step(const Dictionary& step,
                                                         const Dictionary& event) {
  (void)event;
  // Recorded before the type is read, so a step of an unknown type still shows in the history
  // although no signal follows.
  step_history_.push_back(step);
  const std::optional<CombatPresentationStep> read = CombatPresentationStep::read(step);
  if (!read) return;
  const CombatPresentationStep& s = *read;
  const Dictionary& copy = s.record;
  using K = CombatPresentationStep::Kind;
  switch (s.kind) {
    case K::ATTACKER_ANIMATION:
      count("animation_requested");
      animation_requested.emit(s.actor_id, s.animation, copy);
      break;
    case K::IMPACT_FRAME:
      count("impact_frame_requested");
      impact_frame_requested.emit(s.duration, copy);
      break;
    case K::CAMERA_FLASH:
      count("camera_flash_requested");
      camera_flash_requested.emit(s.duration, s.intensity, copy);
      break;
    case K::CAMERA_SHAKE:
      count("camera_shake_requested");
      camera_shake_requested.emit(s.strength, s.duration, copy);
      break;
    case K::HIT_STOP:
      count("hit_stop_requested");
      hit_stop_requested.emit(s.duration, copy);
      break;
    case K::TARGET_REACTION:
      count("target_reaction_requested");
      target_reaction_requested.emit(s.target_id, s.animation, copy);
      break;
    case K::FLOATING_TEXT:
      count("floating_text_requested");
      floating_text_requested.emit(s.target_id, s.text, copy);
      break;
  }
  step_requested.emit(s);
}

void CombatPresentationDirector::reset_history() {
  step_history_.clear();
  effect_counts_.clear();
}

}  // namespace vellicor
