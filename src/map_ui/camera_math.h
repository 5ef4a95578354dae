// CameraMath: the panning and zooming formulas of the map camera. Zoom is a
// magnification per axis (one map unit spans `zoom` screen pixels); screen
// points are viewport pixels, x right, y down; the camera shows its position
// at the viewport's centre, without rotation.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace vellicor {

struct CameraMath {
  // The uniform zoom (z, z), z = clamp(zoom.x, min, max); zoom.y is ignored.
  static engine::Vector2 clamp_zoom(engine::Vector2 zoom, double min_zoom, double max_zoom) {
    const double z = std::clamp(double(zoom.x), min_zoom, std::max(min_zoom, max_zoom));
    return engine::Vector2(z, z);
  }
  // The camera position after the content was dragged by screen_delta pixels.
  static engine::Vector2 pan_position(engine::Vector2 position, engine::Vector2 screen_delta,
                                      engine::Vector2 zoom) {
    return position - engine::Vector2(screen_delta.x / zoom.x, screen_delta.y / zoom.y);
  }
  // The world point under a screen point.
  static engine::Vector2 world_from_screen(engine::Vector2 camera_position, engine::Vector2 zoom,
                                           engine::Vector2 screen_point,
                                           engine::Vector2 viewport_size) {
    const engine::Vector2 o = screen_point - viewport_size / 2.0;
    return camera_position + engine::Vector2(o.x / zoom.x, o.y / zoom.y);
  }
  // The camera position that keeps world_point under screen_point at new_zoom.
  static engine::Vector2 position_for_zoom_at_screen_point(engine::Vector2 world_point,
                                                           engine::Vector2 new_zoom,
                                                           engine::Vector2 screen_point,
                                                           engine::Vector2 viewport_size) {
    const engine::Vector2 o = screen_point - viewport_size / 2.0;
    return world_point - engine::Vector2(o.x / new_zoom.x, o.y / new_zoom.y);
  }
};

}  // namespace vellicor
