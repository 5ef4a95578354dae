// Reads each presentation step of a combat event once into a typed
// CombatPresentationStep and hands it out whole (step_requested), and also
// as one of seven signals, one per effect, for listeners that perform a few
// effects; nobody downstream reads step records. It performs nothing itself;
// it keeps the history of the steps it was given and how often each effect
// signal went out, for inspection. Both only grow until reset_history.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace vellicor {

// One step of an event's presentation, as the director read it. Missing or
// wrong-typed keys read as "" and 0.0: the director fills no defaults.
struct CombatPresentationStep {
  enum class Kind {
    ATTACKER_ANIMATION,
    IMPACT_FRAME,
    CAMERA_FLASH,
    CAMERA_SHAKE,
    HIT_STOP,
    TARGET_REACTION,
    FLOATING_TEXT,
  };
  Kind kind = Kind::FLOATING_TEXT;
  std::string actor_id;   // the attacker's animation
  std::string target_id;  // the reaction's, the text's, the impact's target
  std::string animation;  // attacker animation or reaction
  std::string text;
  // A floating text's, when the step names them.
  std::optional<std::string> role;
  std::optional<std::string> style;
  double duration = 0.0;
  double intensity = 0.0;
  double strength = 0.0;
  // The attacker's frame the step waits for: none without an actor or with
  // a frame below 0; any animation of that actor when the name is "".
  std::string trigger_actor_id;
  std::string trigger_model_animation;
  int64_t trigger_frame = -1;
  // The director's copy of the step (the impact feedback reads its own
  // placement keys from it).
  engine::Dictionary record;

  // The typed step, or nullopt for a type that is no effect.
  static std::optional<CombatPresentationStep> read(const engine::Dictionary& step);
};

class CombatPresentationDirector : public engine::Node {
 public:
  CombatPresentationDirector() : engine::Node("PresentationDirector") {}
  explicit CombatPresentationDirector(std::string name) : engine::Node(std::move(name)) {}
  std::string get_class_name() const override { return "CombatPresentationDirector"; }

  // The last argument of each is the director's copy of the step. Missing
  // or wrong-typed keys read as "" and 0.0: the director fills no defaults.
  // (actor_id, animation_name, step)
  engine::Signal<const std::string&, const std::string&, const engine::Dictionary&>
      animation_requested;
  // (duration, step)
  engine::Signal<double, const engine::Dictionary&> impact_frame_requested;
  // (duration, intensity, step)
  engine::Signal<double, double, const engine::Dictionary&> camera_flash_requested;
  // (strength, duration, step)
  engine::Signal<double, double, const engine::Dictionary&> camera_shake_requested;
  // (duration, step)
  engine::Signal<double, const engine::Dictionary&> hit_stop_requested;
  // (target_id, animation_name, step)
  engine::Signal<const std::string&, const std::string&, const engine::Dictionary&>
      target_reaction_requested;
  // (target_id, text, step)
  engine::Signal<const std::string&, const std::string&, const engine::Dictionary&>
      floating_text_requested;

  // Every effect step whole, after its effect signal.
  engine::Signal<const CombatPresentationStep&> step_requested;

  // Connects straight to the bus's combat_event_step; the event is not read.
  // Records the step, counts the effect signal (before it goes out) and
  // emits it, then step_requested; other step types only enter the history.
  void apply_combat_event_step(const engine::Dictionary& step, const engine::Dictionary& event);

  engine::Array get_step_history() const { return step_history_; }
  // Signal name -> times emitted; a name appears with its first emission.
  engine::Dictionary get_effect_counts() const { return effect_counts_; }
  void reset_history();

 private:
  void count(const char* signal_name);

  engine::Array step_history_;
  engine::Dictionary effect_counts_;
};

}  // namespace vellicor
