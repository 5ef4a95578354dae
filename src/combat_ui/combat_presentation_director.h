// Turns each presentation step of a combat event into one of seven typed
// signals, so whoever performs the effects connects one handler per effect
// instead of reading step records. It performs nothing itself; it keeps the
// history of the steps it was given and how often each signal went out,
// for inspection. Both only grow until reset_history.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace vellicor {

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

  // Connects straight to the bus's combat_event_step; the event is not read.
  // Records the step, counts the signal (before it goes out) and emits it;
  // other step types only enter the history.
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
