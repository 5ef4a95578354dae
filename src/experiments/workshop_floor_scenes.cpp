/*
 * Places the sprites of two workshop scenes from the current view size. Both classes take the same
 * path: becoming ready or being resized leads to one layout function, which derives a scale from
 * the view size and writes positions and scales into children looked up by name. The getters
 * recompute from the public fields on every call, while the sprites keep the values of the last
 * layout, so a changed field reaches them only when a layout runs again.
 */
#include "experiments/workshop_floor_scenes.h"

#include <algorithm>

#include "engine/canvas/sprite_2d.h"
#include "engine/ui/texture_rect.h"

namespace vellicor {

using engine::Vector2;

namespace {

// If either side is zero or negative the whole fallback is used, never a mix: a size of 800 x 0
// gives the fallback, not 800 wide with the fallback's height.
Vector2 view_size_of(const engine::Control& c, Vector2 fallback) {
  Vector2 s = c.get_size();
  return s.x > 0 && s.y > 0 ? s : fallback;
}

}  // namespace

// --- floor zoom --------------------------------------------------------------

Vector2 TopDownWorkshopFloorZoomScene::get_view_size() const {
  return view_size_of(*this, viewport_size);
}

// The larger ratio wins so that an area of viewport_size covers the view on both axes. A 1920 x
// 720 view against 1280 x 720 gives max(1.5, 1.0) = 1.5.
double TopDownWorkshopFloorZoomScene::get_minimum_cover_zoom() const {
  const Vector2 v = get_view_size();
  // viewport_size is a public field, so it is checked before it becomes a divisor.
  if (viewport_size.x <= 0 || viewport_size.y <= 0) return 1.0;
  return std::max(v.x / viewport_size.x, v.y / viewport_size.y);
}

double TopDownWorkshopFloorZoomScene::get_applied_zoom() const {
  return std::max(zoom, get_minimum_cover_zoom());
}

engine::Rect2 TopDownWorkshopFloorZoomScene::get_visible_source_rect() const {
  const double f = get_applied_zoom();
  const Vector2 size = f > 0 ? get_view_size() * float(1.0 / f) : Vector2();
  return engine::Rect2(source_focus_point - size * 0.5f, size);
}

void TopDownWorkshopFloorZoomScene::layout_floor() {
  auto* floor = get_node_as<engine::Sprite2D>("FloorArt");
  // The anvil is placed further down, so without the floor it is left untouched too.
  if (!floor) return;
  const Vector2 v = get_view_size();
  const double f = get_applied_zoom();
  floor->set_scale(Vector2(f, f));
  // A picture point p lands at position + p * f, and this solves for the position that puts the
  // focus point at the view's centre. At 1280 x 720, zoom 1.75 and focus (640, 360) it is (-480,
  // -270).
  floor->set_position(v * 0.5f - source_focus_point * float(f));
  if (auto* anvil = get_node_as<engine::Sprite2D>("Anvil")) {
    anvil->set_position(v * 0.5f);
    anvil->set_scale(ANVIL_SCALE * float(get_anvil_fit()));
  }
}

// The smaller ratio, capped at 1: a 640 x 720 view gives 0.5, a 1920 x 1080 view gives 1.
double TopDownWorkshopFloorZoomScene::get_anvil_fit() const {
  const Vector2 v = get_view_size();
  if (viewport_size.x <= 0 || viewport_size.y <= 0) return 1.0;
  return std::min({1.0, double(v.x) / viewport_size.x, double(v.y) / viewport_size.y});
}

void TopDownWorkshopFloorZoomScene::_ready() {
  layout_floor();
}

void TopDownWorkshopFloorZoomScene::_notification(int what) {
  Control::_notification(what);
  // Resizes that come before the node is ready are skipped; _ready then lays out with the size
  // held by that time.
  if (what == engine::NOTIFICATION_RESIZED && is_node_ready()) layout_floor();
}

engine::Dictionary TopDownWorkshopFloorZoomScene::get_floor_zoom_summary() const {
  auto* anvil = get_node_as<engine::Sprite2D>("Anvil");
  engine::Dictionary d;
  d.set("floor_texture", FLOOR_TEXTURE_PATH);
  d.set("anvil_texture", ANVIL_TEXTURE_PATH);
  d.set("layer_mode", "floor_zoom_centered_anvil");
  d.set("viewport_size", get_view_size());
  d.set("source_focus_point", source_focus_point);
  d.set("visible_source_rect", get_visible_source_rect());
  d.set("zoom", zoom);
  d.set("center_prop_type", "anvil");
  d.set("anvil_perspective", "orthographic_top_down");
  // Without an anvil the record gives the place it would take, but the scale constant without the
  // fit applied.
  d.set("anvil_position", anvil ? anvil->get_position() : get_view_size() * 0.5f);
  d.set("anvil_scale", anvil ? anvil->get_scale() : ANVIL_SCALE);
  d.set("shows_empty_middle_floor_only", true);
  d.set("centered_anvil_enabled", anvil != nullptr);
  for (const char* off : {"steel_bench_enabled", "template_outline_enabled",
                          "parallax_middle_layer_enabled", "parallax_top_layer_enabled"})
    d.set(off, false);
  return d;
}

// --- void ----------------------------------------------------------------------

Vector2 TopDownWorkshopVoidScene::get_view_size() const {
  return view_size_of(*this, viewport_size);
}

double TopDownWorkshopVoidScene::get_responsive_scale() const {
  const Vector2 v = get_view_size();
  // Always against the reference size, not the viewport_size setting.
  return std::min(v.x / DEFAULT_VIEWPORT_SIZE.x, v.y / DEFAULT_VIEWPORT_SIZE.y);
}

void TopDownWorkshopVoidScene::layout_scene() {
  const Vector2 v = get_view_size();
  const double s = get_responsive_scale();
  if (auto* bg = get_node_as<engine::ColorRect>("VoidBackground")) {
    bg->set_position(Vector2());
    bg->set_size(v);
  }
  if (auto* anvil = get_node_as<engine::Sprite2D>("Anvil")) {
    anvil->set_position(v * 0.5f);
    anvil->set_scale(ANVIL_SCALE * float(s));
  }
  if (auto* furnace = get_node_as<engine::Sprite2D>("Furnace")) {
    furnace->set_scale(FURNACE_SCALE * float(s));
    // Half the furnace's visible size in view pixels. It reads the scale back, so set_scale must
    // come first. At the reference size it is about (106, 110), which puts the furnace near (1110,
    // 158), its visible edges 64 and 48 pixels from the corner.
    const Vector2 h = FURNACE_VISIBLE_BOUNDS_SIZE * float(furnace->get_scale().x * 0.5);
    furnace->set_position(Vector2(v.x - FURNACE_MARGIN.x * s - h.x, FURNACE_MARGIN.y * s + h.y));
  }
}

void TopDownWorkshopVoidScene::_ready() {
  layout_scene();
}

void TopDownWorkshopVoidScene::_notification(int what) {
  Control::_notification(what);
  if (what == engine::NOTIFICATION_RESIZED && is_node_ready()) layout_scene();
}

engine::Dictionary TopDownWorkshopVoidScene::get_void_workshop_summary() const {
  auto* anvil = get_node_as<engine::Sprite2D>("Anvil");
  auto* furnace = get_node_as<engine::Sprite2D>("Furnace");
  engine::Dictionary d;
  d.set("scene_mode", "void_top_down_workshop_props");
  d.set("background", "black_void");
  d.set("viewport_size", get_view_size());
  d.set("anvil_texture", ANVIL_TEXTURE_PATH);
  d.set("furnace_texture", FURNACE_TEXTURE_PATH);
  d.set("anvil_anchor", "center");
  d.set("furnace_anchor", "top_right");
  // A missing prop reports a zero position here, yet its unscaled constant as scale.
  d.set("anvil_position", anvil ? anvil->get_position() : Vector2());
  d.set("furnace_position", furnace ? furnace->get_position() : Vector2());
  d.set("anvil_scale", anvil ? anvil->get_scale() : ANVIL_SCALE);
  d.set("furnace_scale", furnace ? furnace->get_scale() : FURNACE_SCALE);
  d.set("transparent_assets", true);
  return d;
}

}  // namespace vellicor
