// Where a sprite's picture goes in its local space: shared by the still and
// the animated sprite, so both place, centre and mirror alike.
#pragma once

#include "engine/core/math.h"

namespace vellicor::engine {

// The rectangle of a picture of `size`, moved by `offset`, centred on the
// origin when asked.
inline Rect2 sprite_rect(Vector2 size, Vector2 offset, bool centered) {
  Vector2 pos = offset;
  if (centered) pos -= size * 0.5;
  return Rect2(pos, size);
}

// A mirrored sprite is a negative-size destination; the tessellator maps the
// source corners onto the destination corners as given.
inline Rect2 mirrored(Rect2 dst, bool flip_h, bool flip_v) {
  if (flip_h) {
    dst.position.x += dst.size.x;
    dst.size.x = -dst.size.x;
  }
  if (flip_v) {
    dst.position.y += dst.size.y;
    dst.size.y = -dst.size.y;
  }
  return dst;
}

}  // namespace vellicor::engine
