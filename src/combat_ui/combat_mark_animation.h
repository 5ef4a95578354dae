// The animation bookkeeping both unit marks share over their animated
// sprite: the model animation asked for and the sprite animation that shows
// it (idle stands in where the set lacks it), whether a combat animation
// runs (only then are frames and the end announced), the frame announced
// last, the freeze and the defeat, entered by starting "death" and never
// left. Each mark keeps its own look (pose, shadow, overlay, burst) and
// decides when to apply the freeze.
//
// Names are CombatAnimationNames; frames count from 0, and frame 0 of a
// combat animation is never announced, because the sprite switches to it
// before the animation counts as running.
//
// Sources: combat_mark_animation.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vellicor::engine {
class AnimatedSprite2D;
class SpriteFrames;
}  // namespace vellicor::engine

namespace vellicor {

class CombatUnitMark;

class CombatMarkAnimation {
 public:
  const std::string& model() const { return model_; }
  const std::string& shown() const { return shown_; }
  bool is_playing() const { return playing_; }
  bool is_frozen() const { return frozen_; }
  bool is_defeated() const { return defeated_; }

  // Idle shown, nothing running: the state a mark's set-up leaves.
  void rest_idle();
  // Nothing running any more (the sprite was taken away).
  void stop() { playing_ = false; }
  // Set-up only: the defeat is forgotten.
  void clear_defeat() { defeated_ = false; }

  // Records a request: `model` shown as `sprite_animation`, defeated when
  // "death", nothing running, no frame announced. The mark checks the
  // defeat first (a defeated mark never animates again).
  void begin(const std::string& model, const std::string& sprite_animation);
  enum class Shown {
    NOTHING,    // no sprite or an empty set
    STAND_IN,   // the set lacks it: idle plays where it can, nothing runs
    REQUESTED,  // the sprite plays it; a combat animation runs unless idle
  };
  // Plays what begin recorded on the sprite. An animation already running
  // carries on from its current frame.
  Shown show(engine::AnimatedSprite2D* sprite, const engine::SpriteFrames* frames);

  // The sprite changed frame: announces a new frame of a running combat
  // animation through the mark's frame signal.
  void announce_frame(CombatUnitMark& mark, const std::string& combatant_id,
                      const engine::AnimatedSprite2D* sprite);
  // The sprite finished a non-looping animation: the finished (model,
  // sprite) animations, with nothing running any more; nullopt when no
  // combat animation ran.
  std::optional<std::pair<std::string, std::string>> take_finish();

  // False when unchanged.
  bool set_frozen(bool frozen);
  // Frozen: the sprite pauses. Not frozen: a stopped sprite resumes unless
  // the mark is down with nothing running (a finished death stays on its
  // last frame). Nothing without a sprite or an animation set.
  void apply_freeze(engine::AnimatedSprite2D* sprite, const engine::SpriteFrames* frames) const;

 private:
  std::string model_ = "idle";
  std::string shown_ = "idle";
  bool playing_ = false;
  bool frozen_ = false;
  bool defeated_ = false;
  int64_t last_frame_ = -1;
};

}  // namespace vellicor
