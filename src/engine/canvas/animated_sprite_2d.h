// AnimatedSprite2D: shows the current frame of a named animation from its
// SpriteFrames, advancing in `_process` at the animation's speed times
// `speed_scale` (each frame lasts its relative duration).
//
// Signal rules: `frame_changed` fires once for every frame crossed, however
// long the time step, and never for the frame an animation starts on after
// play(); `animation_finished` fires when a non-looping animation's last
// frame has shown for its whole period, with is_playing() already false;
// `animation_looped` when a looping one wraps. play() of the animation that
// is already running changes nothing; of a paused one resumes where it was;
// of a finished one starts it again.
#pragma once

#include <memory>
#include <string>

#include "engine/canvas/node_2d.h"
#include "engine/canvas/sprite_frames.h"

namespace vellicor::engine {

class AnimatedSprite2D : public Node2D {
 public:
  AnimatedSprite2D();
  explicit AnimatedSprite2D(std::string name);
  std::string get_class_name() const override { return "AnimatedSprite2D"; }

  const std::shared_ptr<SpriteFrames>& get_sprite_frames() const { return frames_; }
  // Keeps the current animation name when the new set has it, else takes
  // "default" (or the first animation) and frame 0.
  void set_sprite_frames(std::shared_ptr<SpriteFrames> frames);

  const std::string& get_animation() const { return animation_; }
  // Switches to `name` at frame 0 (playing on if it was); an unknown name is
  // refused with one warning.
  void set_animation(const std::string& name);

  // "" plays the current animation. An unknown animation warns once and
  // leaves everything as it was.
  void play(const std::string& name = "", double custom_speed = 1.0);
  // Stops advancing; frame and progress stay.
  void pause();
  // Stops and returns to frame 0.
  void stop();
  bool is_playing() const { return playing_; }

  int get_frame() const { return frame_; }
  // Resets the progress; emits frame_changed when the frame changes.
  void set_frame(int frame);
  // Within the current frame, from 0 (just shown) to 1 (its period is over).
  double get_frame_progress() const { return progress_; }
  void set_frame_progress(double progress);
  // Both at once (frames out of range are clamped, progress to [0, 1]).
  void set_frame_and_progress(int frame, double progress);

  double get_speed_scale() const { return speed_scale_; }
  // Zero or negative halts the advance (no reverse playback).
  void set_speed_scale(double s);
  double get_playing_speed() const;

  bool is_centered() const { return centered_; }
  void set_centered(bool c);
  Vector2 get_offset() const { return offset_; }
  void set_offset(Vector2 o);
  bool is_flipped_h() const { return flip_h_; }
  void set_flip_h(bool f);
  bool is_flipped_v() const { return flip_v_; }
  void set_flip_v(bool f);

  // The current frame's rectangle in local units (empty without a frame).
  Rect2 get_rect() const;

  void _process(double delta) override;

  Signal<> frame_changed;
  Signal<> animation_finished;
  Signal<> animation_looped;
  Signal<> animation_changed;

 protected:
  void draw_builtin() override;

 private:
  int frame_count() const;
  void change_frame(int frame);

  std::shared_ptr<SpriteFrames> frames_;
  std::string animation_ = "default";
  int frame_ = 0;
  double progress_ = 0.0;
  double speed_scale_ = 1.0;
  double custom_speed_ = 1.0;
  bool playing_ = false;
  bool finished_ = false;
  bool centered_ = true;
  Vector2 offset_;
  bool flip_h_ = false;
  bool flip_v_ = false;
};

}  // namespace vellicor::engine
