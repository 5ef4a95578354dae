// Combat events and their presentation steps: the record of one attack (or
// status feedback) split into the ordered steps the screen plays, and the
// pure rules that turn a spent strike's result into those steps.
//
// A CombatEvent is a keyed record: "id", "type", "attacker_id", "target_id",
// "payload" (the caller's record, carried along) and "steps" (a list of
// PresentationStep records). A step is a keyed record with "type" and that
// type's parameters, in a fixed key order; durations are in seconds,
// strengths in pixels, intensities 0..1.
//
// Steps that wait for the blow carry the trigger fields: they are due when
// the unit "trigger_actor_id", playing "trigger_model_animation", shows a
// sprite frame at or above "trigger_frame" (counted from 0), or when that
// animation finishes, whichever comes first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

struct CombatEvent {
  static constexpr const char* KEY_ID = "id";
  static constexpr const char* KEY_TYPE = "type";
  static constexpr const char* KEY_ATTACKER_ID = "attacker_id";
  static constexpr const char* KEY_TARGET_ID = "target_id";
  static constexpr const char* KEY_PAYLOAD = "payload";
  static constexpr const char* KEY_STEPS = "steps";

  static constexpr const char* EVENT_ATTACK = "attack";
  static constexpr const char* EVENT_STATUS_FEEDBACK = "status_feedback";
  // The type an id is made from when the event names none.
  static constexpr const char* FALLBACK_TYPE = "event";
};

struct PresentationStep {
  static constexpr const char* KEY_TYPE = "type";
  static constexpr const char* KEY_ACTOR_ID = "actor_id";
  static constexpr const char* KEY_TARGET_ID = "target_id";
  static constexpr const char* KEY_ANIMATION = "animation";
  static constexpr const char* KEY_DURATION = "duration";
  static constexpr const char* KEY_INTENSITY = "intensity";
  static constexpr const char* KEY_STRENGTH = "strength";
  static constexpr const char* KEY_TEXT = "text";
  static constexpr const char* KEY_ROLE = "role";
  static constexpr const char* KEY_STYLE = "style";
  static constexpr const char* KEY_TRIGGER_ACTOR_ID = "trigger_actor_id";
  static constexpr const char* KEY_TRIGGER_MODEL_ANIMATION = "trigger_model_animation";
  static constexpr const char* KEY_TRIGGER_FRAME = "trigger_frame";

  static constexpr const char* STEP_ATTACKER_ANIMATION = "attacker_animation";
  static constexpr const char* STEP_IMPACT_FRAME = "impact_frame";
  static constexpr const char* STEP_CAMERA_FLASH = "camera_flash";
  static constexpr const char* STEP_CAMERA_SHAKE = "camera_shake";
  static constexpr const char* STEP_HIT_STOP = "hit_stop";
  static constexpr const char* STEP_TARGET_REACTION = "target_reaction";
  static constexpr const char* STEP_FLOATING_TEXT = "floating_text";
  static constexpr const char* STEP_EVENT_FINISHED = "event_finished";

  static constexpr const char* FLOATING_TEXT_STYLE_COMIC_COMBAT = "comic_combat";
  static constexpr const char* FLOATING_TEXT_ROLE_OUTCOME = "outcome";
  static constexpr const char* FLOATING_TEXT_ROLE_DAMAGE = "damage";
  static constexpr int64_t DEFAULT_IMPACT_TRIGGER_FRAME = 1;
};

// The keys of an attack payload (a spent strike's action result plus what
// the backdrop adds) that the step rules read; every other key travels
// along unread.
struct AttackPayload {
  static constexpr const char* IMPACT_TRIGGER_FRAME = "impact_trigger_frame";
  static constexpr const char* IMPACT_FRAME_DURATION = "impact_frame_duration";
  static constexpr const char* FLASH_INTENSITY = "flash_intensity";
  static constexpr const char* HIT_STOP_DURATION = "hit_stop_duration";
  static constexpr const char* CRITICAL = "critical";
  static constexpr const char* DEGREE_NAME = "degree_name";
  static constexpr const char* DEGREE = "degree";
  static constexpr const char* BLOCKED = "blocked";
  static constexpr const char* HIT = "hit";
  static constexpr const char* DAMAGE = "damage";
  static constexpr const char* TOTAL_DAMAGE = "total_damage";
  static constexpr const char* DAMAGE_TEXT = "damage_text";
  static constexpr const char* TARGET_DEFEATED = "target_defeated";
  static constexpr const char* DEFEATED = "defeated";

  static constexpr double DEFAULT_IMPACT_FRAME_DURATION = 0.18;
  static constexpr double DEFAULT_FLASH_INTENSITY = 0.38;
  static constexpr double DEFAULT_HIT_STOP_DURATION = 0.18;
  // Fixed by design, not read from the payload.
  static constexpr double CAMERA_FLASH_DURATION = 0.06;
  static constexpr double CAMERA_SHAKE_STRENGTH = 4.0;
  static constexpr double CAMERA_SHAKE_DURATION = 0.14;
};

// "critical" is true, or the degree name (falling back to "degree"), taken
// as text without conversion, is "critical_success". The model's own
// results carry the degree as an integer, which matches no name, so for
// them "critical" decides.
bool is_critical_attack(const engine::Dictionary& payload);
// "damage" when it is a number, else "total_damage", else 0; never negative.
int64_t attack_damage_amount(const engine::Dictionary& payload);
// Never empty: "Blocked!", "Crit!", "Hit!" or "Miss!".
std::string attack_outcome_text(const engine::Dictionary& payload);
// Empty when nothing was dealt or the blow was blocked.
std::string attack_damage_text(const engine::Dictionary& payload);
// The 4 to 9 steps of an attack event, built from `payload` alone.
engine::Array build_attack_steps(std::string_view attacker_id, std::string_view target_id,
                                 const engine::Dictionary& payload);

}  // namespace vellicor
