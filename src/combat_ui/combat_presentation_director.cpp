#include "combat_ui/combat_presentation_director.h"

#include "combat/combat_event.h"

namespace vellicor {

using engine::Dictionary;
using PS = PresentationStep;

void CombatPresentationDirector::count(const char* signal_name) {
  effect_counts_.set(signal_name, effect_counts_.get_int(signal_name, 0) + 1);
}

void CombatPresentationDirector::apply_combat_event_step(const Dictionary& step,
                                                         const Dictionary& event) {
  (void)event;
  const Dictionary copy = step;
  step_history_.push_back(copy);
  const std::string type = copy.get_string(PS::KEY_TYPE, "");
  auto text = [&copy](const char* key) { return copy.get_string(key, ""); };
  auto real = [&copy](const char* key) { return copy.get_float(key, 0.0); };

  if (type == PS::STEP_ATTACKER_ANIMATION) {
    count("animation_requested");
    animation_requested.emit(text(PS::KEY_ACTOR_ID), text(PS::KEY_ANIMATION), copy);
  } else if (type == PS::STEP_IMPACT_FRAME) {
    count("impact_frame_requested");
    impact_frame_requested.emit(real(PS::KEY_DURATION), copy);
  } else if (type == PS::STEP_CAMERA_FLASH) {
    count("camera_flash_requested");
    camera_flash_requested.emit(real(PS::KEY_DURATION), real(PS::KEY_INTENSITY), copy);
  } else if (type == PS::STEP_CAMERA_SHAKE) {
    count("camera_shake_requested");
    camera_shake_requested.emit(real(PS::KEY_STRENGTH), real(PS::KEY_DURATION), copy);
  } else if (type == PS::STEP_HIT_STOP) {
    count("hit_stop_requested");
    hit_stop_requested.emit(real(PS::KEY_DURATION), copy);
  } else if (type == PS::STEP_TARGET_REACTION) {
    count("target_reaction_requested");
    target_reaction_requested.emit(text(PS::KEY_TARGET_ID), text(PS::KEY_ANIMATION), copy);
  } else if (type == PS::STEP_FLOATING_TEXT) {
    count("floating_text_requested");
    floating_text_requested.emit(text(PS::KEY_TARGET_ID), text(PS::KEY_TEXT), copy);
  }
}

void CombatPresentationDirector::reset_history() {
  step_history_.clear();
  effect_counts_.clear();
}

}  // namespace vellicor
