// The sprite animation previews: Beep's generated frames in the four facing
// directions side by side, each slot with its title and a frame counter, so
// the frames can be judged together. The attack preview loops all four
// directions together (the direction with the fewest frames sets the loop at
// `playback_fps`); the walk preview runs each direction at its own rate.
//
// Frames are the files "frame_*.png" of FRAME_ROOT/<direction>, played in
// plain string order of their names (so numbers need leading zeros). Layout
// in the preview's own pixels at the fixed `viewport_size`.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/ui/label.h"

namespace vellicor {

inline constexpr const char* SPRITE_ATTACK_PREVIEW_SCENE =
    "scenes/experiments/sprite_attack_preview";
inline constexpr const char* SPRITE_WALK_PREVIEW_SCENE = "scenes/experiments/sprite_walk_preview";

class BeepAnimationPreview : public engine::Node2D {
 public:
  enum class Kind { ATTACK, WALK };
  static constexpr std::array<const char*, 4> DIRECTIONS = {"north", "east", "south", "west"};

  struct DirectionEntry {
    std::string direction;
    std::vector<std::shared_ptr<engine::Texture>> frames;
    engine::NodeRef<engine::Sprite2D> sprite;
    engine::NodeRef<engine::Label> counter;
  };

  std::string get_class_name() const override { return "BeepAnimationPreview"; }

  engine::Vector2 viewport_size{1280.0, 720.0};
  double playback_fps = 12.0;
  // The walk preview's rate of north and south.
  double frontal_playback_fps = 9.0;
  double preview_scale = 0.46;
  double south_preview_scale_multiplier = 1.3437;
  engine::Vector2 south_preview_offset{0.0, -47.6};

  Kind get_kind() const { return kind_; }
  std::string get_frame_root() const;
  const std::vector<DirectionEntry>& get_entries() const { return entries_; }
  double get_elapsed() const { return elapsed_; }
  // The attack preview's common loop, 1.0 s until worked out.
  double get_loop_duration() const { return loop_duration_; }
  // The frame index direction `slot` shows at time `t` with `n` frames.
  int frame_index(int slot, int n, double t) const;
  // Steps the clock and shows the frames for the new time.
  void advance(double delta);

  void _ready() override;
  void _process(double delta) override { advance(delta); }
  void _draw() override;

 protected:
  explicit BeepAnimationPreview(Kind kind);

 private:
  std::vector<std::shared_ptr<engine::Texture>> load_frames(const std::string& direction) const;
  double slot_x(int slot) const;

  Kind kind_;
  std::vector<DirectionEntry> entries_;
  double elapsed_ = 0.0;
  double loop_duration_ = 1.0;
};

class BeepAttackAnimationTest : public BeepAnimationPreview {
 public:
  static constexpr const char* FRAME_ROOT = "assets/generated/characters/beep/attack";
  BeepAttackAnimationTest();
  std::string get_class_name() const override { return "BeepAttackAnimationTest"; }
};

class BeepWalkAnimationTest : public BeepAnimationPreview {
 public:
  static constexpr const char* FRAME_ROOT = "assets/generated/characters/beep/walk";
  BeepWalkAnimationTest();
  std::string get_class_name() const override { return "BeepWalkAnimationTest"; }
};

}  // namespace vellicor
