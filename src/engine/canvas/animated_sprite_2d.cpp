/*
 * Steps a sprite through the frames of a named animation and draws the current one. _process turns
 * elapsed time into frame_ and progress_, the fraction of the current frame's period already
 * shown, while play(), pause() and stop() mainly set the flags and position it starts from.
 * Signals go out in the middle of a step, so the fields are settled before each emit and the
 * sprite's state is checked again before the step goes on.
 */
#include "engine/canvas/animated_sprite_2d.h"

#include "engine/canvas/sprite_placement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace vellicor::engine {

namespace {
// A huge time step on a looping animation must not spin for ever; past
// this many frame crossings in one step the rest of the step is dropped.
constexpr int MAX_CROSSINGS_PER_STEP = 100000;
}  // namespace

AnimatedSprite2D::AnimatedSprite2D() : AnimatedSprite2D("AnimatedSprite2D") {}
AnimatedSprite2D::AnimatedSprite2D(std::string name) : Node2D(std::move(name)) {}

int AnimatedSprite2D::frame_count() const {
  return frames_ ? frames_->get_frame_count(animation_) : 0;
}

void AnimatedSprite2D::set_sprite_frames(std::shared_ptr<SpriteFrames> frames) {
  frames_ = std::move(frames);
  if (frames_ && !frames_->has_animation(animation_)) {
    std::vector<std::string> names = frames_->get_animation_names();
    if (frames_->has_animation("default"))
      animation_ = "default";
    else if (!names.empty())
      animation_ = names.front();
  }
  // The inner max keeps the upper bound at 0 when the animation has no frames, as clamp needs
  // bounds in order. Frame 7 becomes 3 in an animation of four frames.
  frame_ = std::clamp(frame_, 0, std::max(0, frame_count() - 1));
  progress_ = 0.0;
  finished_ = false;
  queue_redraw();
}

void AnimatedSprite2D::set_animation(const std::string& name) {
  if (name == animation_) return;
  if (!frames_ || !frames_->has_animation(name)) {
    log_warn_once("AnimatedSprite2D: no animation \"" + name + "\"");
    return;
  }
  animation_ = name;
  frame_ = 0;
  progress_ = 0.0;
  finished_ = false;
  queue_redraw();
  animation_changed.emit();
}

void AnimatedSprite2D::play(const std::string& name, double custom_speed) {
  const std::string wanted = name.empty() ? animation_ : name;
  if (!frames_ || !frames_->has_animation(wanted)) {
    log_warn_once("AnimatedSprite2D: no animation \"" + wanted + "\"");
    return;
  }
  // Taken before the early return below, so calling play() again on the running animation still
  // changes its speed.
  custom_speed_ = std::isfinite(custom_speed) ? custom_speed : 1.0;
  // A switch rewinds through set_animation(), and a finished animation is rewound here. A paused
  // one matches no branch and goes on from its frame and progress.
  if (wanted != animation_) {
    set_animation(wanted);
  } else if (playing_) {
    return;  // already running: carry on
  } else if (finished_) {
    frame_ = 0;
    progress_ = 0.0;
    queue_redraw();
  }
  finished_ = false;
  playing_ = true;
}

void AnimatedSprite2D::pause() {
  playing_ = false;
}

void AnimatedSprite2D::stop() {
  playing_ = false;
  finished_ = false;
  progress_ = 0.0;
  // Rewinds without going through change_frame(), so stop() emits no frame_changed.
  if (frame_ != 0) {
    frame_ = 0;
    queue_redraw();
  }
}

void AnimatedSprite2D::change_frame(int frame) {
  frame = std::clamp(frame, 0, std::max(0, frame_count() - 1));
  // Cleared even when the frame stays the same, so a play() after the animation finished goes on
  // from the frame chosen here instead of rewinding to 0.
  finished_ = false;
  if (frame == frame_) return;
  frame_ = frame;
  queue_redraw();
  frame_changed.emit();
}

void AnimatedSprite2D::set_frame(int frame) {
  // Comes first because change_frame() may emit, and a listener should see the new progress along
  // with the new frame.
  progress_ = 0.0;
  change_frame(frame);
}

void AnimatedSprite2D::set_frame_progress(double progress) {
  progress_ = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
}

void AnimatedSprite2D::set_frame_and_progress(int frame, double progress) {
  set_frame_progress(progress);
  change_frame(frame);
}

void AnimatedSprite2D::set_speed_scale(double s) {
  speed_scale_ = std::isfinite(s) ? s : 1.0;
}

double AnimatedSprite2D::get_playing_speed() const {
  return playing_ ? speed_scale_ * custom_speed_ : 0.0;
}

// Spends delta frame by frame. At 10 fps, a frame of duration 2 lasts 0.2 s; with progress 0.5 and
// a delta of 0.25 it needs 0.1 more, leaving 0.15. A next frame of duration 1 uses up 0.1, and the
// last 0.05 puts the one after it, also of duration 1, at progress 0.5.
void AnimatedSprite2D::_process(double delta) {
  if (!playing_ || !frames_ || !(delta > 0)) return;
  const int count = frame_count();
  if (count == 0) return;
  const double fps = frames_->get_animation_speed(animation_) * speed_scale_ * custom_speed_;
  if (!(fps > 0) || !std::isfinite(fps)) return;
  const bool loop = frames_->get_animation_loop(animation_);
  // A copy, so that the check at the end of the loop can tell when a listener has switched
  // animations.
  const std::string anim = animation_;
  NodeRef<Node> self(this);
  double remaining = delta;
  for (int crossings = 0; remaining > 0 && crossings < MAX_CROSSINGS_PER_STEP; ++crossings) {
    const double period = frames_->get_frame_duration(animation_, frame_) / fps;
    const double needed = (1.0 - progress_) * period;
    if (remaining < needed) {
      // period cannot be 0 here: remaining is above 0 and below needed, which is a multiple of
      // period.
      progress_ += remaining / period;
      return;
    }
    remaining -= needed;
    if (frame_ + 1 < count) {
      frame_ += 1;
      progress_ = 0.0;
      queue_redraw();
      frame_changed.emit();
    } else if (loop) {
      progress_ = 0.0;
      // A looping animation of one frame wraps from 0 to 0, so it emits animation_looped but no
      // frame_changed.
      const bool moved = frame_ != 0;
      frame_ = 0;
      queue_redraw();
      if (moved) frame_changed.emit();
      if (!self) return;
      animation_looped.emit();
    } else {
      // The last frame has had its full period: done, and says so once.
      progress_ = 1.0;
      // The flags are set before the emit and nothing is written after it, so a listener can call
      // play() to restart or switch, and the new run begins advancing at the next _process.
      playing_ = false;
      finished_ = true;
      animation_finished.emit();
      return;
    }
    // A listener may have freed, paused or switched the sprite.
    if (!self || !playing_ || animation_ != anim) return;
  }
}

Rect2 AnimatedSprite2D::get_rect() const {
  if (!frames_) return Rect2();
  const SpriteFrame* f = frames_->get_frame(animation_, frame_);
  if (!f || !f->texture) return Rect2();
  return sprite_rect(f->has_region ? f->region.size : f->texture->get_size(), offset_, centered_);
}

void AnimatedSprite2D::draw_builtin() {
  if (!frames_) return;
  const SpriteFrame* f = frames_->get_frame(animation_, frame_);
  if (!f || !f->texture) return;
  // The same unflipped rectangle that get_rect() reports to callers. Flips are applied to the
  // destination only; the source region stays as the frame gives it.
  Rect2 dst = get_rect();
  if (dst.size.x <= 0 || dst.size.y <= 0) return;
  Rect2 src = f->has_region ? f->region : Rect2(Vector2(), f->texture->get_size());
  draw_texture_rect_region(f->texture, mirrored(dst, flip_h_, flip_v_), src);
}

void AnimatedSprite2D::set_centered(bool c) {
  centered_ = c;
  queue_redraw();
}
void AnimatedSprite2D::set_offset(Vector2 o) {
  offset_ = o;
  queue_redraw();
}
void AnimatedSprite2D::set_flip_h(bool f) {
  flip_h_ = f;
  queue_redraw();
}
void AnimatedSprite2D::set_flip_v(bool f) {
  flip_v_ = f;
  queue_redraw();
}

}  // namespace vellicor::engine
