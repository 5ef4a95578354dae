// Sprite2D: shows a texture (or a region of it), centred on the node by
// default, shifted by `offset`, optionally mirrored.
#pragma once

#include <memory>

#include "engine/canvas/node_2d.h"

namespace vellicor::engine {

class Texture;

class Sprite2D : public Node2D {
 public:
  Sprite2D();
  explicit Sprite2D(std::string name);
  std::string get_class_name() const override { return "Sprite2D"; }

  const std::shared_ptr<Texture>& get_texture() const { return texture_; }
  void set_texture(std::shared_ptr<Texture> texture);
  bool is_centered() const { return centered_; }
  void set_centered(bool c);
  Vector2 get_offset() const { return offset_; }
  void set_offset(Vector2 o);
  bool is_flipped_h() const { return flip_h_; }
  void set_flip_h(bool f);
  bool is_flipped_v() const { return flip_v_; }
  void set_flip_v(bool f);
  bool is_region_enabled() const { return region_enabled_; }
  void set_region_enabled(bool on);
  // In texture pixels.
  Rect2 get_region_rect() const { return region_rect_; }
  void set_region_rect(Rect2 r);

  // The drawn rectangle in local units (empty without a texture).
  Rect2 get_rect() const;

 protected:
  void draw_builtin() override;

 private:
  std::shared_ptr<Texture> texture_;
  bool centered_ = true;
  Vector2 offset_;
  bool flip_h_ = false;
  bool flip_v_ = false;
  bool region_enabled_ = false;
  Rect2 region_rect_;
};

}  // namespace vellicor::engine
