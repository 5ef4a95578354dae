// StripIdleSprite: a sprite that loops an idle animation read from one
// horizontal strip of equal frames, left to right, drawn from its top-left
// corner. At the defaults 8 frames of 256 x 640 at 7.5 a second (a loop of
// about 1.067 s).
#pragma once

#include "engine/canvas/sprite_2d.h"

namespace vellicor {

class StripIdleSprite : public engine::Sprite2D {
 public:
  StripIdleSprite();
  explicit StripIdleSprite(std::string name);
  std::string get_class_name() const override { return "StripIdleSprite"; }

  int64_t frame_count = 8;
  engine::Vector2i frame_size{256, 640};
  double frames_per_second = 7.5;
  bool autoplay = true;

  // Shows frame `index`, clamped into the strip.
  void show_frame(int64_t index);
  int64_t get_shown_frame() const { return shown_frame_; }
  double get_elapsed() const { return elapsed_; }

  void _enter_tree() override;
  void _process(double delta) override;

 private:
  double elapsed_ = 0.0;
  int64_t shown_frame_ = 0;
};

}  // namespace vellicor
