/*
 * Draws a texture, or one region of it, as a rectangle placed by the node's offset and centring.
 * get_rect() works out that rectangle and draw_builtin() draws into the same one, so the bounds a
 * caller reads belong to the picture shown. Each setter queues a redraw.
 */
#include "engine/canvas/sprite_2d.h"

#include "engine/canvas/sprite_placement.h"

#include "engine/render/texture.h"

namespace vellicor::engine {

Sprite2D::Sprite2D() : Node2D("Sprite2D") {}
Sprite2D::Sprite2D(std::string name) : Node2D(std::move(name)) {}

void Sprite2D::set_texture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  queue_redraw();
}
void Sprite2D::set_centered(bool c) {
  centered_ = c;
  queue_redraw();
}
void Sprite2D::set_offset(Vector2 o) {
  offset_ = o;
  queue_redraw();
}
void Sprite2D::set_flip_h(bool f) {
  flip_h_ = f;
  queue_redraw();
}
void Sprite2D::set_flip_v(bool f) {
  flip_v_ = f;
  queue_redraw();
}
void Sprite2D::set_region_enabled(bool on) {
  region_enabled_ = on;
  queue_redraw();
}
void Sprite2D::set_region_rect(Rect2 r) {
  region_rect_ = r;
  queue_redraw();
}

Rect2 Sprite2D::get_rect() const {
  if (!texture_) return Rect2();
  // The region's size replaces the texture's, so a sprite cut from a large sheet is placed by its
  // own size.
  return sprite_rect(region_enabled_ ? region_rect_.size : texture_->get_size(), offset_,
                     centered_);
}

void Sprite2D::draw_builtin() {
  if (!texture_) return;
  Rect2 dst = get_rect();
  // A region switched on before its rectangle is set has no size, so nothing is drawn.
  if (dst.size.x <= 0 || dst.size.y <= 0) return;
  Rect2 src = region_enabled_ ? region_rect_ : Rect2(Vector2(), texture_->get_size());
  draw_texture_rect_region(texture_, mirrored(dst, flip_h_, flip_v_), src);
}

}  // namespace vellicor::engine
