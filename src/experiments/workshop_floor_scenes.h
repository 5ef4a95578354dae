// Two top-down mock-ups of the forge workshop, each a control that lays out
// the sprites its scene provides and reports a summary record:
// - the floor zoom: a workshop floor picture magnified about a focus point
//   (never less than an area of the reference size needs to cover the
//   view) with an anvil seen from straight above in the middle;
// - the void: the props alone on black, a makeshift anvil in the centre and
//   a furnace in the top-right corner, both scaled with the window.
// Units: view pixels; picture points in the picture's own pixels. Both lay
// out when ready and on every resize, and draw nothing themselves. Neither
// holds a minimum size: in a window smaller than the reference size the void
// scales its props down with it, and the floor zoom its anvil (which keeps
// its size in larger windows).
#pragma once

#include "engine/core/variant.h"
#include "engine/ui/control.h"

namespace vellicor {

inline constexpr const char* WORKSHOP_FLOOR_ZOOM_SCENE = "scenes/experiments/workshop_floor_zoom";
inline constexpr const char* WORKSHOP_VOID_SCENE = "scenes/experiments/workshop_void";

class TopDownWorkshopFloorZoomScene : public engine::Control {
 public:
  static constexpr const char* FLOOR_TEXTURE_PATH =
      "docs/reference/top_down_workshop_parallax/"
      "top_down_workshop_floor_layer_sennick_source.webp";
  static constexpr const char* ANVIL_TEXTURE_PATH =
      "assets/generated/forge/top_down_anvil_flat.png";
  static constexpr engine::Vector2 DEFAULT_VIEWPORT_SIZE{1280, 720};
  static constexpr engine::Vector2 DEFAULT_SOURCE_FOCUS_POINT{640, 360};
  static constexpr double DEFAULT_ZOOM = 1.75;
  static constexpr engine::Vector2 ANVIL_SCALE{0.85, 0.85};

  TopDownWorkshopFloorZoomScene() : Control("TopDownWorkshopFloorZoomScene") {}
  std::string get_class_name() const override { return "TopDownWorkshopFloorZoomScene"; }

  engine::Vector2 viewport_size = DEFAULT_VIEWPORT_SIZE;
  engine::Vector2 source_focus_point = DEFAULT_SOURCE_FOCUS_POINT;
  double zoom = DEFAULT_ZOOM;

  engine::Vector2 get_view_size() const;
  double get_minimum_cover_zoom() const;
  // 1 at the reference size and above; below it, the anvil shrinks with the
  // view so that it stays whole.
  double get_anvil_fit() const;
  double get_applied_zoom() const;
  engine::Rect2 get_visible_source_rect() const;
  engine::Dictionary get_floor_zoom_summary() const;

  void _ready() override;
  void _notification(int what) override;

 private:
  void layout_floor();
};

class TopDownWorkshopVoidScene : public engine::Control {
 public:
  static constexpr const char* ANVIL_TEXTURE_PATH =
      "assets/generated/forge/void_makeshift_anvil_flat_transparent.png";
  static constexpr const char* FURNACE_TEXTURE_PATH =
      "assets/generated/forge/void_tavern_furnace_flat_transparent.png";
  static constexpr engine::Vector2 DEFAULT_VIEWPORT_SIZE{1280, 720};
  static constexpr engine::Vector2 ANVIL_SCALE{0.44, 0.44};
  static constexpr engine::Vector2 FURNACE_SCALE{0.252, 0.252};
  static constexpr engine::Vector2 FURNACE_MARGIN{64, 48};
  static constexpr engine::Vector2 FURNACE_VISIBLE_BOUNDS_SIZE{843, 872};

  TopDownWorkshopVoidScene() : Control("TopDownWorkshopVoidScene") {}
  std::string get_class_name() const override { return "TopDownWorkshopVoidScene"; }

  engine::Vector2 viewport_size = DEFAULT_VIEWPORT_SIZE;

  engine::Vector2 get_view_size() const;
  double get_responsive_scale() const;
  engine::Dictionary get_void_workshop_summary() const;

  void _ready() override;
  void _notification(int what) override;

 private:
  void layout_scene();
};

}  // namespace vellicor
