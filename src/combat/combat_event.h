// Combat events and their presentation steps: the record of one attack (or
// status feedback) split into the ordered steps the screen plays, and the
// pure rules that turn a spent action's typed result into those steps. A
// payload record (an outside caller's, the ability resolver's) is read once
// into the same typed outcome, so both roads build their steps alike.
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
#include <optional>
#include <string>
#include <string_view>

#include "combat/combat_action_result.h"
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

// The keys of an attack payload the step rules read from a caller's record
// (every other key travels along unread). A spent Strike's event carries its
// action result as the payload; its steps come from the typed result.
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

// What the steps of an attack are built from.
struct AttackOutcome {
  bool blocked = false;     // the "blocked" flag
  bool critical = false;    // the flag, or the degree named "critical_success"
  std::optional<bool> hit;  // absent: the degree, then the damage decide
  std::string degree_name;  // as given; "" when none
  int64_t damage = 0;       // never negative
  std::string damage_text;  // "" shows the amount
  bool target_defeated = false;
  int64_t trigger_frame = PresentationStep::DEFAULT_IMPACT_TRIGGER_FRAME;  // never negative
  double impact_frame_duration = AttackPayload::DEFAULT_IMPACT_FRAME_DURATION;
  double flash_intensity = AttackPayload::DEFAULT_FLASH_INTENSITY;
  double hit_stop_duration = AttackPayload::DEFAULT_HIT_STOP_DURATION;

  // "critical" is true, or the degree name (falling back to "degree"),
  // taken as text without conversion, is "critical_success".
  static AttackOutcome from_payload(const engine::Dictionary& payload);
  // A spent Strike: its hit, critical flag and total damage. Its degree is
  // a number and names nothing, so the flags decide.
  static AttackOutcome from_strike(const ActionResult& strike, bool target_defeated);

  // Never empty: "Blocked!", "Crit!", "Hit!" or "Miss!".
  std::string outcome_text() const;
  // Empty when nothing was dealt or the blow was blocked.
  std::string shown_damage_text() const;
};

// The target of a spent Strike once the blow is dealt.
struct StruckTarget {
  int64_t current_hp = 0;
  int64_t max_hp = 1;
  bool is_defeated() const { return current_hp <= 0; }
};

// The text a resolved Strike floats: "Miss", "14!" on a critical, else "9".
std::string strike_floating_text(bool hit, bool critical, int64_t total_damage);

// The floating text of a spent Demoralize ("Frightened 2", "Steady") or Trip
// ("Prone", "Stumble", "No Trip"); "" for other actions.
std::string status_feedback_text(const ActionResult& result);
// The "status_feedback" event of a spent action: its floating text and the
// closing step, without trigger fields; an empty record when it has no text.
// A target the action left down (a critical Trip's damage) plays its death
// first, as a Strike's target does.
engine::Dictionary build_status_feedback_event(const ActionResult& result,
                                               bool target_defeated = false);

// The step rules over a payload record, one at a time (see AttackOutcome).
bool is_critical_attack(const engine::Dictionary& payload);
// "damage" when it is a number, else "total_damage", else 0; never negative.
int64_t attack_damage_amount(const engine::Dictionary& payload);
// Never empty: "Blocked!", "Crit!", "Hit!" or "Miss!".
std::string attack_outcome_text(const engine::Dictionary& payload);
// Empty when nothing was dealt or the blow was blocked.
std::string attack_damage_text(const engine::Dictionary& payload);
// The 4 to 9 steps of an attack event.
engine::Array build_attack_steps(std::string_view attacker_id, std::string_view target_id,
                                 const AttackOutcome& outcome);
engine::Array build_attack_steps(std::string_view attacker_id, std::string_view target_id,
                                 const engine::Dictionary& payload);

}  // namespace vellicor
