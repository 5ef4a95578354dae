// The mold editor's geometry as a function of its canvas size alone: a
// 1280 x 720 reference stage of nine named rects scaled into the canvas, a
// portrait variant for canvases taller than wide and a further one for very
// large portrait canvases (the stretched phone canvas), the tool strip's
// slots, the mold board and its mapping, the material slots, the text-size
// rules of the panels and the place of the smith picture.
//
// Units: editor-local pixels. "Stage" coordinates are those of the
// 1280 x 720 reference; "world" points are mold outline points (x across the
// blade from its centre line, y along it from the guard line).
#pragma once

#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

enum class MoldRect {
  MOLD_CANVAS,
  TOOL_STRIP,
  NAME_TAG,
  STATS_PANEL,
  STOCK_PANEL,
  BARTER_PANEL,
  FINISH_BUTTON,
  BLACKSMITH_GIRL,
  BOTTOM_STATUS,
};
inline constexpr int MOLD_RECT_COUNT = 9;

// The record key of a rect ("mold_canvas", "tool_strip", ...).
const char* mold_rect_key(MoldRect rect);
// Its rect on the reference stage.
engine::Rect2 mold_reference_rect(MoldRect rect);

struct MoldSpritePlacement {
  engine::Vector2 position;
  double scale = 0.0;
  engine::Vector2 size;
};

struct MoldEditorGeometry {
  static constexpr double REFERENCE_WIDTH = 1280.0;
  static constexpr double REFERENCE_HEIGHT = 720.0;
  static constexpr double SMITH_POSE_WIDTH = 670.0;
  static constexpr double SMITH_POSE_HEIGHT = 964.0;
  static constexpr double SMITH_SCALE_MULTIPLIER = 0.89;
  static constexpr double SMITH_PORTRAIT_SCALE_MULTIPLIER = 0.815;
  static constexpr double SMITH_PORTRAIT_TAP_TARGET_CLEARANCE = 4.0;
  static constexpr double SMITH_SCREEN_OFFSET_X = 36.0;
  static constexpr double SMITH_SCREEN_OFFSET_Y = -28.0;

  engine::Vector2 canvas{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  double scale = 1.0;
  bool portrait = false;
  bool stretched_phone = false;
  engine::Rect2 frame{0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT};
  engine::Vector2 scale_vector{1, 1};
  std::array<engine::Rect2, MOLD_RECT_COUNT> rects{};

  // A canvas with a side below 1 pixel lays out as the reference stage.
  static MoldEditorGeometry compute(engine::Vector2 canvas_size);

  engine::Rect2 rect(MoldRect which) const { return rects[size_t(which)]; }
  engine::Rect2 reference_rect(engine::Vector2 position, engine::Vector2 size) const;
  static constexpr int TOOL_SLOT_COUNT = 5;
  static constexpr int SNAP_SLOT = 5;
  static constexpr int SMOOTH_SLOT = 6;
  // Slots 0..4 of the strip are the tools; 5 and 6 are the snap and smooth
  // toggles under them: stacked at the tools' pitch where the strip has the
  // room (portrait), else side by side in what is left below slot 4.
  engine::Rect2 tool_slot(int index) const;
  double physical_text_scale() const;
  // round(base x scale), halves away from zero, raised to the minimum of the orientation.
  int panel_font(double base, int portrait_minimum, int default_minimum) const;
  std::string compact_material_label(const std::string& label) const;
  bool letterbox_visible() const;
  engine::Dictionary responsive_style() const;
  engine::Dictionary rects_record() const;

  // The mold board and its mapping; the inverse clamps nothing.
  engine::Rect2 board() const;
  engine::Vector2 origin() const;
  double unit() const;
  engine::Vector2 world_to_screen(engine::Vector2 world) const;
  engine::Vector2 screen_to_world(engine::Vector2 screen) const;

  // The stats panel's two parts and the four material slots.
  static engine::Rect2 material_panel(engine::Rect2 stats_panel);
  engine::Rect2 stat_panel(engine::Rect2 stats_panel) const;
  engine::Rect2 material_slot(engine::Rect2 panel, int index) const;

  MoldSpritePlacement smith_placement() const;
};

}  // namespace vellicor
