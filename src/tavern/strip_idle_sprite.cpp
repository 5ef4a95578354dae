/*
 * Turns elapsed time into a frame index and shows that frame by moving the sprite's texture region
 * along the strip.
 */
#include "tavern/strip_idle_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace vellicor {

StripIdleSprite::StripIdleSprite() : StripIdleSprite("StripIdleSprite") {}
StripIdleSprite::StripIdleSprite(std::string name) : Sprite2D(std::move(name)) {
  set_process(false);
}

void StripIdleSprite::_enter_tree() {
  Sprite2D::_enter_tree();
  set_centered(false);
  set_region_enabled(true);
  show_frame(0);
  // Only entering the tree evaluates these settings; changing them later does not start or stop
  // playback.
  set_process(autoplay && frame_count > 1 && frames_per_second > 0);
}

void StripIdleSprite::_process(double delta) {
  if (std::isfinite(delta)) elapsed_ += delta;
  const double f = std::floor(elapsed_ * frames_per_second);
  const auto count = double(std::max<int64_t>(frame_count, 1));
  // fmod keeps the sign of its first argument, so adding count and reducing again brings negative
  // values into range. With 8 frames, 9 gives 1 and -1 gives 7.
  show_frame(int64_t(std::fmod(std::fmod(f, count) + count, count)));
}

void StripIdleSprite::show_frame(int64_t index) {
  shown_frame_ = std::clamp<int64_t>(index, 0, std::max<int64_t>(frame_count - 1, 0));
  engine::Rect2 region(double(shown_frame_) * frame_size.x, 0, frame_size.x, frame_size.y);
  // A strip shorter or narrower than its frames shows only what it holds,
  // never a sample from outside the picture.
  if (const auto& tex = get_texture()) {
    region = region.intersection(engine::Rect2(engine::Vector2(), tex->get_size()));
  }
  set_region_rect(region);
}

}  // namespace vellicor
