/*
 * Tracks which animation a unit mark asked for, which one its sprite shows, and whether its frames
 * and end should be announced. A request goes through begin, then show, which alone turns the
 * running state on; announce_frame and take_finish act only while it is on. The freeze is kept
 * apart from this, so it can be set at any time and applied to the sprite separately.
 */
#include "combat_ui/combat_mark_animation.h"

#include "combat/combat_animation_names.h"
#include "combat_ui/combat_unit_mark.h"
#include "engine/canvas/animated_sprite_2d.h"
#include "engine/canvas/sprite_frames.h"

namespace vellicor {

using Names = CombatAnimationNames;

namespace {

bool has_set(const engine::AnimatedSprite2D* sprite, const engine::SpriteFrames* frames) {
  return sprite && frames && !frames->get_animation_names().empty();
}

}  // namespace

// Leaves the freeze, the defeat and the last announced frame untouched.
void CombatMarkAnimation::rest_idle() {
  model_ = Names::IDLE;
  shown_ = Names::IDLE;
  playing_ = false;
}

// The defeat is assigned afresh, so a request other than death would clear it. Resetting the last
// frame to -1 lets the new animation announce a frame number the old one ended on.
void CombatMarkAnimation::begin(const std::string& model, const std::string& sprite_animation) {
  model_ = model;
  shown_ = sprite_animation;
  defeated_ = model == Names::DEATH;
  playing_ = false;
  last_frame_ = -1;
}

CombatMarkAnimation::Shown CombatMarkAnimation::show(engine::AnimatedSprite2D* sprite,
                                                     const engine::SpriteFrames* frames) {
  if (!has_set(sprite, frames)) return Shown::NOTHING;
  if (frames->has_animation(shown_)) {
    sprite->play(shown_);
    playing_ = model_ != Names::IDLE;
    return Shown::REQUESTED;
  }
  if (frames->has_animation(Names::IDLE)) {
    sprite->play(Names::IDLE);
    shown_ = Names::IDLE;
  }
  return Shown::STAND_IN;
}

void CombatMarkAnimation::announce_frame(CombatUnitMark& mark, const std::string& combatant_id,
                                         const engine::AnimatedSprite2D* sprite) {
  if (!playing_ || !sprite) return;
  const int64_t frame = sprite->get_frame();
  // A repeated signal for the same frame is dropped, so listeners get consecutive frames once.
  if (frame == last_frame_) return;
  last_frame_ = frame;
  mark.combat_animation_frame_reached.emit(combatant_id, model_, shown_, frame);
}

std::optional<std::pair<std::string, std::string>> CombatMarkAnimation::take_finish() {
  if (!playing_) return std::nullopt;
  // Cleared before the result is handed out, so a second finish signal gets nullopt.
  playing_ = false;
  return std::make_pair(model_, shown_);
}

bool CombatMarkAnimation::set_frozen(bool frozen) {
  if (frozen == frozen_) return false;
  frozen_ = frozen;
  return true;
}

// A defeated mark whose death is still running does resume here; once take_finish has cleared the
// running state, it stays stopped.
void CombatMarkAnimation::apply_freeze(engine::AnimatedSprite2D* sprite,
                                       const engine::SpriteFrames* frames) const {
  if (!has_set(sprite, frames)) return;
  if (frozen_)
    sprite->pause();
  else if (!sprite->is_playing() && (!defeated_ || playing_))
    sprite->play();
}

}  // namespace vellicor
