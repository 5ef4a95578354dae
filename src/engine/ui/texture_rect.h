// TextureRect: shows a texture in its rectangle, scaled, tiled or kept at
// its own size, optionally keeping its aspect ratio (centred). A missing
// texture draws nothing. ColorRect: a filled rectangle of one colour.
#pragma once

#include <memory>

#include "engine/ui/control.h"

namespace vellicor::engine {

class Texture;

class TextureRect : public Control {
 public:
  // KEEP_SIZE: the texture's size is the minimum size; IGNORE_SIZE: none.
  enum ExpandMode { EXPAND_KEEP_SIZE, EXPAND_IGNORE_SIZE };
  enum StretchMode {
    STRETCH_SCALE,
    STRETCH_TILE,
    STRETCH_KEEP,
    STRETCH_KEEP_CENTERED,
    STRETCH_KEEP_ASPECT,
    STRETCH_KEEP_ASPECT_CENTERED,
    STRETCH_KEEP_ASPECT_COVERED,
  };

  TextureRect();
  explicit TextureRect(std::string name);
  std::string get_class_name() const override { return "TextureRect"; }
  std::vector<std::string> get_theme_type_chain() const override {
    return {"TextureRect", "Control"};
  }

  const std::shared_ptr<Texture>& get_texture() const { return texture_; }
  void set_texture(std::shared_ptr<Texture> texture);
  ExpandMode get_expand_mode() const { return expand_mode_; }
  void set_expand_mode(ExpandMode m);
  StretchMode get_stretch_mode() const { return stretch_mode_; }
  void set_stretch_mode(StretchMode m);
  bool is_flipped_h() const { return flip_h_; }
  void set_flip_h(bool f);
  bool is_flipped_v() const { return flip_v_; }
  void set_flip_v(bool f);

  // Where the texture lands (in local units) and which part of it shows.
  Rect2 get_draw_rect() const;
  Rect2 get_source_rect() const;

  Vector2 get_minimum_size() const override;
  void _draw() override;

 private:
  std::shared_ptr<Texture> texture_;
  ExpandMode expand_mode_ = EXPAND_KEEP_SIZE;
  StretchMode stretch_mode_ = STRETCH_SCALE;
  bool flip_h_ = false;
  bool flip_v_ = false;
};

class ColorRect : public Control {
 public:
  ColorRect();
  explicit ColorRect(std::string name, Color color = Color(1, 1, 1, 1));
  std::string get_class_name() const override { return "ColorRect"; }
  Color get_color() const { return color_; }
  void set_color(Color c);
  void _draw() override;

 private:
  Color color_{1, 1, 1, 1};
};

}  // namespace vellicor::engine
