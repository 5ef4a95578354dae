/*
 * Scales and places the hub's stage to cover the window, or to keep chosen pieces in view where
 * the fit calls for it. Tree entry and each processed frame run apply_viewport_frame, which moves
 * the node when the visible size has changed. The arithmetic sits apart in
 * calculate_viewport_frame, which leaves the node alone, so the summary can describe a size that
 * is not on screen.
 */
#include "tavern/tavern_hub_viewport_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/sprite_2d.h"
#include "engine/core/cover_fit.h"
#include "engine/render/texture.h"
#include "engine/scene/viewport.h"

namespace vellicor {

using engine::Rect2;
using engine::Vector2;

TavernHubViewportFrame::TavernHubViewportFrame()
    : TavernHubViewportFrame("TavernHubViewportFrame") {}
TavernHubViewportFrame::TavernHubViewportFrame(std::string name) : Node2D(std::move(name)) {}

TavernHubViewportFrame::ViewportFrame TavernHubViewportFrame::calculate_viewport_frame(
    Vector2 viewport_size) const {
  // Clamped to at least 1 a side so that a zero or negative design size does not reach the fit.
  const Vector2 design(std::max(1.0, double(design_size.x)), std::max(1.0, double(design_size.y)));
  ViewportFrame f;
  // A square window counts as landscape.
  f.portrait = viewport_size.y > viewport_size.x;
  f.focus_point = f.portrait ? portrait_focus_point : landscape_focus_point;
  // The room never shows a window edge past itself unless keep_in_view asks.
  const engine::CoverFit fit =
      engine::cover_fit(viewport_size, design, f.focus_point, keep_in_view, keep_in_view_margin);
  f.scale = fit.scale;
  f.size = design * fit.scale;
  f.position = fit.position;
  f.covers = fit.covers;
  return f;
}

Vector2 TavernHubViewportFrame::visible_size() const {
  engine::Viewport* v = get_viewport();
  // Outside a viewport the design size stands in, so the summary still has a size to work with.
  return v ? v->get_visible_rect().size : design_size;
}

bool TavernHubViewportFrame::apply_viewport_frame() {
  const Vector2 size = visible_size();
  // Written as negated comparisons so that NaN is refused along with zero and negative sizes; the
  // last good placement then stays.
  if (!(size.x > 0) || !(size.y > 0) || size == last_applied_size_) return false;
  const ViewportFrame f = calculate_viewport_frame(size);
  // One factor for both axes keeps the room's proportions: a 1280-wide design laid out 1920 wide
  // gives 1.5.
  const double k = f.size.x / std::max(1.0, double(design_size.x));
  set_position(f.position);
  set_scale(Vector2(k, k));
  last_applied_size_ = size;
  return true;
}

void TavernHubViewportFrame::_enter_tree() {
  apply_viewport_frame();
  set_process(true);
}

void TavernHubViewportFrame::_process(double) {
  apply_viewport_frame();
}

// Works from the given frame, not the node's current transform. With the character at (686, 262)
// scaled 0.7, its sprite at the origin and a 100-wide region, a frame at (0, 0) with scale 2 gives
// x = 1372 and width 140. A missing node gives an empty rectangle.
Rect2 TavernHubViewportFrame::get_blacksmith_screen_rect(const ViewportFrame& frame) const {
  auto* character = get_node_as<engine::Node2D>(character_node_path);
  auto* sprite = get_node_as<engine::Sprite2D>(character_sprite_path);
  if (!character || !sprite) return Rect2();
  Vector2 frame_size;
  // An enabled region gives the size drawn; the whole texture would be too wide for a strip of
  // frames.
  if (sprite->is_region_enabled())
    frame_size = sprite->get_region_rect().size;
  else if (sprite->get_texture())
    frame_size = sprite->get_texture()->get_size();
  // The sprite's own scale and centring are left out: the hub's character
  // sprite draws from its top-left corner at scale 1.
  const Vector2 cs = character->get_scale();
  const Vector2 local_pos = character->get_position() + sprite->get_position() * cs;
  const Vector2 local_size(frame_size.x * std::abs(cs.x), frame_size.y * std::abs(cs.y));
  const double k = frame.scale;
  return Rect2(frame.position + local_pos * k, local_size * k);
}

engine::Dictionary TavernHubViewportFrame::get_responsive_frame_summary(
    Vector2 viewport_size) const {
  // A size without two positive sides means the current visible size is used instead.
  const Vector2 size =
      (viewport_size.x > 0 && viewport_size.y > 0) ? viewport_size : visible_size();
  const ViewportFrame f = calculate_viewport_frame(size);
  return engine::Dictionary{
      {"source", "procedural_layout"},
      {"mode", f.portrait ? "portrait_character_focus_cover" : "landscape_room_cover"},
      {"scale_policy", f.covers ? "cover_viewport" : "keep_pieces_in_view"},
      {"design_size", design_size},
      {"viewport_size", size},
      {"frame_position", f.position},
      {"frame_scale", f.scale},
      {"background_screen_rect", Rect2(f.position, f.size)},
      {"blacksmith_screen_rect", get_blacksmith_screen_rect(f)},
      {"focus_point", f.focus_point},
  };
}

}  // namespace vellicor
