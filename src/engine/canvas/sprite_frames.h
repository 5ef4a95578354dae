// SpriteFrames: named animations for an AnimatedSprite2D. Each animation is
// a list of frames (a texture, or a region of one sheet texture, with a
// relative duration), a speed in frames per second and a loop flag. A new
// set holds one empty animation, "default", at 5 fps, looping.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor::engine {

class Texture;

struct SpriteFrame {
  std::shared_ptr<Texture> texture;  // may be null (a missing file): drawn as nothing
  Rect2 region;                      // in texture pixels; used when has_region
  bool has_region = false;
  double duration = 1.0;  // in frames of the animation's speed
};

class SpriteFrames : public Object {
 public:
  SpriteFrames();
  std::string get_class_name() const override { return "SpriteFrames"; }

  // Adding an existing name changes nothing.
  void add_animation(const std::string& name);
  bool has_animation(const std::string& name) const;
  void remove_animation(const std::string& name);
  void rename_animation(const std::string& from, const std::string& to);
  void clear_all();
  // In insertion order.
  std::vector<std::string> get_animation_names() const;

  // Unknown animations read as 0 fps, no loop, no frames.
  double get_animation_speed(const std::string& name) const;
  // Negative or non-finite speeds are refused.
  void set_animation_speed(const std::string& name, double fps);
  bool get_animation_loop(const std::string& name) const;
  void set_animation_loop(const std::string& name, bool loop);

  int get_frame_count(const std::string& name) const;
  // `at` -1 appends. Adding to an unknown animation creates it.
  void add_frame(const std::string& name, std::shared_ptr<Texture> texture, double duration = 1.0,
                 int at = -1);
  // A frame cut from a sheet: `region` in the sheet's pixels.
  void add_frame_region(const std::string& name, std::shared_ptr<Texture> sheet, Rect2 region,
                        double duration = 1.0);
  // Cuts `count` frames of `frame_size` from `sheet`, left to right on row
  // `row` (0 the top); frames beyond the sheet's width wrap to the next rows.
  void add_frames_from_sheet(const std::string& name, std::shared_ptr<Texture> sheet,
                             Vector2i frame_size, int row, int count);
  void remove_frame(const std::string& name, int index);
  void clear(const std::string& name);
  // Null when the animation or index is unknown.
  const SpriteFrame* get_frame(const std::string& name, int index) const;
  std::shared_ptr<Texture> get_frame_texture(const std::string& name, int index) const;
  double get_frame_duration(const std::string& name, int index) const;

 private:
  struct Animation {
    std::string name;
    double speed = 5.0;
    bool loop = true;
    std::vector<SpriteFrame> frames;
  };
  Animation* find(const std::string& name);
  const Animation* find(const std::string& name) const;
  std::vector<Animation> animations_;
};

}  // namespace vellicor::engine
