/*
 * Draws a texture or a plain color into a control's rectangle. For textures, the stretch mode
 * decides two rectangles: where on the control to draw and which part of the texture to take;
 * _draw() combines them and applies the flips last. The expand mode affects just the minimum size.
 */
#include "engine/ui/texture_rect.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace vellicor::engine {

TextureRect::TextureRect() : TextureRect("TextureRect") {}
TextureRect::TextureRect(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MOUSE_FILTER_PASS);
}

void TextureRect::set_texture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  update_minimum_size();
}
void TextureRect::set_expand_mode(ExpandMode m) {
  expand_mode_ = m;
  update_minimum_size();
}
void TextureRect::set_stretch_mode(StretchMode m) {
  stretch_mode_ = m;
  queue_redraw();
}
void TextureRect::set_flip_h(bool f) {
  flip_h_ = f;
  queue_redraw();
}
void TextureRect::set_flip_v(bool f) {
  flip_v_ = f;
  queue_redraw();
}

Vector2 TextureRect::get_minimum_size() const {
  if (!texture_ || expand_mode_ == EXPAND_IGNORE_SIZE) return Vector2();
  return texture_->get_size();
}

Rect2 TextureRect::get_source_rect() const {
  if (!texture_) return Rect2();
  Vector2 tex = texture_->get_size();
  Vector2 size = get_size();
  if (stretch_mode_ == STRETCH_KEEP_ASPECT_COVERED && tex.x > 0 && tex.y > 0 && size.x > 0 &&
      size.y > 0) {
    // Fill the whole rectangle and crop the texture's overflow evenly.
    double scale = std::max(size.x / tex.x, size.y / tex.y);
    Vector2 shown(size.x / scale, size.y / scale);
    return Rect2((tex - shown) * 0.5, shown);
  }
  return Rect2(Vector2(), tex);
}

Rect2 TextureRect::get_draw_rect() const {
  if (!texture_) return Rect2();
  Vector2 tex = texture_->get_size();
  Vector2 size = get_size();
  switch (stretch_mode_) {
    case STRETCH_KEEP:
      return Rect2(Vector2(), tex);
    case STRETCH_KEEP_CENTERED:
      // A texture larger than the control gets a negative offset, so it extends equally past both
      // sides: 100 on 64 starts at -18.
      return Rect2((size - tex) * 0.5, tex);
    case STRETCH_KEEP_ASPECT:
    case STRETCH_KEEP_ASPECT_CENTERED: {
      if (tex.x <= 0 || tex.y <= 0) return Rect2();
      // The smaller ratio keeps the whole texture inside: 100x100 on 200x100 stays at scale 1 and,
      // centred, starts at x = 50.
      double scale = std::min(size.x / tex.x, size.y / tex.y);
      Vector2 shown = tex * scale;
      Vector2 at = stretch_mode_ == STRETCH_KEEP_ASPECT_CENTERED ? (size - shown) * 0.5 : Vector2();
      return Rect2(at, shown);
    }
    case STRETCH_SCALE:
    case STRETCH_TILE:
    case STRETCH_KEEP_ASPECT_COVERED:
      break;
  }
  return Rect2(Vector2(), size);
}

void TextureRect::_draw() {
  if (!texture_) return;
  Rect2 dst = get_draw_rect();
  if (dst.size.x <= 0 || dst.size.y <= 0) return;
  if (stretch_mode_ == STRETCH_TILE && !flip_h_ && !flip_v_) {
    draw_texture_rect(texture_, dst, true);
    return;
  }
  // A flip starts at the far edge and runs back with a negative size, covering the same area: x 0,
  // width 100 becomes x 100, width -100. The empty-size test above must therefore come first.
  if (flip_h_) {
    dst.position.x += dst.size.x;
    dst.size.x = -dst.size.x;
  }
  if (flip_v_) {
    dst.position.y += dst.size.y;
    dst.size.y = -dst.size.y;
  }
  draw_texture_rect_region(texture_, dst, get_source_rect());
}

ColorRect::ColorRect() : ColorRect("ColorRect") {}
ColorRect::ColorRect(std::string name, Color color) : Control(std::move(name)), color_(color) {}

void ColorRect::set_color(Color c) {
  color_ = c;
  queue_redraw();
}

void ColorRect::_draw() {
  Vector2 s = get_size();
  // An empty or negative size has no area to fill, so nothing is drawn.
  if (s.x <= 0 || s.y <= 0) return;
  draw_rect(Rect2(Vector2(), s), color_);
}

}  // namespace vellicor::engine
