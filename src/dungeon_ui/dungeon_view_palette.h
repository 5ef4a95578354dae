// The dungeon view's named colours that both its world drawing and its
// screen-space marks use.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace vellicor::dungeon_view {

// 0xRRGGBB, opaque.
constexpr engine::Color hex_rgb(uint32_t hex) {
  return engine::Color(((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0,
                       (hex & 0xff) / 255.0, 1.0);
}

constexpr engine::Color COLOR_LOCKED = hex_rgb(0xd15938);
constexpr engine::Color COLOR_TEXT = hex_rgb(0xe5ddc7);
constexpr engine::Color COLOR_TEXT_DIM = hex_rgb(0xa7aa9f);
constexpr engine::Color COLOR_PLAYER = hex_rgb(0xf4dc72);
constexpr engine::Color COLOR_ROUTE = hex_rgb(0x86c6b0);
constexpr engine::Color COLOR_ROUTE_LOOP = hex_rgb(0xc8a157);
constexpr engine::Color COLOR_KEY = hex_rgb(0xe9bd4d);
constexpr engine::Color COLOR_BOSS = hex_rgb(0xd45c43);

}  // namespace vellicor::dungeon_view
