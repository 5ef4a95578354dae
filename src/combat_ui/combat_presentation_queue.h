// The battle's presentation playback: the director's typed steps become
// the units' animations, the impact feedback's frame, flash and shake, a
// hit stop that freezes every mark, and comic floating texts. The steps of
// an attack that wait for the blow are held per attacker until its mark
// reports the trigger frame of its attack animation, or that animation
// ends; a step is held only while the attacker's mark plays the awaited
// animation right then (otherwise nothing would release it, so it plays at
// once), and dropped when that mark is down.
//
// Durations are seconds; the hit stop counts frame time only. The queue
// reaches nothing but its Collaborators (the scene root answers them; a
// test fakes them) and the layout.
//
// Sources: combat_presentation_queue.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "combat_ui/combat_presentation_director.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Node2D;
}

namespace vellicor {

class CombatEventBus;
class CombatImpactFeedback;
class CombatLayout;
class CombatTacticalGrid;
class CombatUnitMarks;

class CombatPresentationQueue : public engine::Trackable {
 public:
  // What the queue plays on. A missing node plays nothing of its own.
  class Collaborators {
   public:
    virtual ~Collaborators() = default;
    virtual CombatEventBus* get_combat_event_bus() = 0;
    virtual CombatPresentationDirector* get_presentation_director() = 0;
    virtual CombatImpactFeedback* get_impact_feedback() = 0;
    virtual CombatTacticalGrid* get_tactical_grid() = 0;
    // The node the lineups stand under and the floating texts are added to.
    virtual engine::Node2D& get_stage_node() = 0;
  };

  // The layout is the sibling that says where the stage and the window are
  // and stands the marks on their tiles before one is read.
  CombatPresentationQueue(Collaborators& collaborators, const CombatLayout& layout)
      : collab_(collaborators), layout_(layout) {}

  // Emitted when a mark's combat animation has finished, after the steps it
  // held have played (the turn flow's gate listens).
  engine::Signal<> mark_animation_finished;

  // The bus's steps to the director (both must exist).
  void ensure_event_flow();
  // Plays an attack on the bus, its event flow ensured first: the played
  // event, or an empty record without a bus.
  engine::Dictionary play_attack_event(const std::string& attacker_id, const std::string& target_id,
                                       const engine::Dictionary& payload = {});
  // Resolves a strike request with the ability resolver and plays the
  // attack; an empty record when refused or without a bus.
  engine::Dictionary play_ability_event(const engine::Dictionary& request);
  // The director's signals to this queue, once.
  void ensure_director_flow();
  // Hands the impact feedback the window size and hears its camera offset
  // (once).
  void ensure_impact_feedback();
  // The camera shake offset the impact feedback last reported.
  engine::Vector2 camera_shake_offset() const { return camera_shake_offset_; }
  // The mark's frame and finish signals to this queue, never twice.
  void connect_mark_signals(const std::string& combatant_id);
  void connect_all_mark_signals();

  // The actor's model animation; frozen at once while a hit stop runs.
  void play_model_animation(const std::string& combatant_id, const std::string& animation);

  // {active, duration, remaining}
  engine::Dictionary hit_stop_state() const;
  void advance_hit_stop(double delta);
  // Steps held for an attacker's frame, over all attackers.
  int64_t pending_step_count() const;
  // After the units moved (a resize): the texts still floating move with
  // their units.
  void follow_floating_texts();

 private:
  void on_step_requested(const CombatPresentationStep& step);
  // Kept, and the camera synced to it.
  void on_camera_offset_changed(engine::Vector2 offset);
  void on_mark_frame_reached(const std::string& combatant_id, const std::string& model_animation,
                             const std::string& sprite_animation, int64_t frame);
  void on_mark_animation_finished(const std::string& combatant_id,
                                  const std::string& model_animation,
                                  const std::string& sprite_animation);

  // Held or dropped (true), or to be played now (false).
  bool hold_or_drop(const CombatPresentationStep& step);
  void play_now(const CombatPresentationStep& step);
  void release(const std::string& actor_id, const std::string& model_animation, int64_t frame,
               bool forced);
  void play_impact_frame(const CombatPresentationStep& step);
  void play_hit_stop(double duration);
  void play_floating_text(const CombatPresentationStep& step);
  // The centre of the target's hit bounds after a layout, else the stage's.
  engine::Vector2 target_point(const std::string& combatant_id);

  // The marks under the stage node, looked up anew.
  CombatUnitMarks marks() const;

  Collaborators& collab_;
  const CombatLayout& layout_;
  // Held steps per attacker, in arrival order.
  std::vector<std::pair<std::string, std::vector<CombatPresentationStep>>> pending_;
  double hit_stop_duration_ = 0.0;
  double hit_stop_remaining_ = 0.0;
  int64_t floating_text_counter_ = 0;
  engine::Vector2 camera_shake_offset_;
  bool director_connected_ = false;
};

}  // namespace vellicor
