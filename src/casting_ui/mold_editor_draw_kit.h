// The mold editor's drawing kit, shared by the files of its draw pass: the
// panel palette, the molten colours and the small rect and number helpers.
// Private to the editor's sources; no other module includes it.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "casting_ui/mold_editor_geometry.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor::mold_draw {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

inline const Color PANEL_PAPER_COLOR(0.78, 0.65, 0.42, 0.98);
inline const Color PANEL_LIGHT_COLOR(0.88, 0.76, 0.53, 0.98);
inline const Color PANEL_INK_COLOR(0.105, 0.075, 0.055, 1.0);
inline const Color SLOT_PAPER_COLOR(0.48, 0.44, 0.34, 0.86);
inline const Color SLOT_SHADOW_COLOR(0.12, 0.09, 0.065, 0.28);
inline const Color FINISH_BUTTON_COLOR(0.53, 0.2, 0.12, 0.94);
inline const Color TOOL_STRIP_PAPER_COLOR(0.78, 0.66, 0.43, 0.98);
inline const Color TOOL_STRIP_SLOT_COLOR(0.87, 0.76, 0.53, 0.96);
inline const Color TOOL_STRIP_ACTIVE_SLOT_COLOR(0.99, 0.84, 0.48, 0.98);
inline const Color TOOL_STRIP_INK_COLOR(0.11, 0.085, 0.065, 1.0);
inline const Color PIP_FILLED(0.86, 0.56, 0.16, 1.0);
inline const Color PIP_EMPTY(0.34, 0.32, 0.27, 0.86);
inline const Color PANEL_SHADOW(0.08, 0.055, 0.035, 0.3);
inline const Color MOLTEN_FILL_COLOR(1.0, 0.4, 0.05, 0.86);
inline const Color MOLTEN_HOT_COLOR(1.0, 0.76, 0.18, 0.94);
inline const Color MOLTEN_DARK_COLOR(0.55, 0.08, 0.02, 0.78);
inline const Color BLADE_FILL_COLOR(0.34, 0.25, 0.16, 0.92);
inline const Color BLADE_SHADOW_COLOR(0.19, 0.13, 0.09, 0.34);
inline const Color SPLASH_RED(1.0, 0.26, 0.04, 0.94);
inline const Color SOLIDIFIED_CRUST(0.2976, 0.13, 0.0776, 0.9176);
inline const Color STATUS_RED(0.48, 0.04, 0.02, 1.0);
inline const Color GOLD_TEXT(0.93, 0.72, 0.36, 0.96);

inline constexpr double TAU = 2.0 * std::numbers::pi;

inline double unit_value(double v) {
  return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}
inline int round_int(double v) {
  return std::isfinite(v) ? int(std::lround(v)) : 0;
}
inline Rect2 shrink(Rect2 r, double left, double top, double right, double bottom) {
  return Rect2(r.position + Vector2(left, top), r.size - Vector2(left + right, top + bottom));
}
inline Rect2 shrink(Rect2 r, double by) {
  return shrink(r, by, by, by, by);
}
inline Rect2 at(Rect2 r, double x, double y, double w, double h) {
  return Rect2(r.position + Vector2(x, y), Vector2(w, h));
}
// Where the cauldron machine's spout pours, in its rect.
inline Vector2 cauldron_spout(Rect2 machine) {
  return machine.position + Vector2(0.63 * machine.size.x, 0.88 * machine.size.y);
}

// The materials panel's title plaque and font sizes.
struct MaterialMetrics {
  Rect2 title;
  int title_font = 0;
  int label_font = 0;
};
MaterialMetrics material_metrics(const MoldEditorGeometry& l, Rect2 panel);
Rect2 slot_label_rect(const MoldEditorGeometry& l, Rect2 slot);
Rect2 slot_count_rect(const MoldEditorGeometry& l, Rect2 slot);

// The stat panel's three rows of eight pips and a coin.
struct StatRows {
  Vector2 first;  // the first row's baseline start
  double gap = 0.0;
  int label_font = 0;
  double pip = 0.0;
  double pip_gap = 0.0;
  Vector2 pip_offset;
  double coin_radius = 0.0;
  double coin_gap = 0.0;
};
StatRows stat_rows(const MoldEditorGeometry& l, Rect2 stat);
Rect2 stat_label_rect(const MoldEditorGeometry& l, const StatRows& rows);
Rect2 class_badge_rect(const MoldEditorGeometry& l, Rect2 stat);
// The title plaque on the top rim of the Stock or Barter panel.
Rect2 inventory_title_rect(const MoldEditorGeometry& l, Rect2 panel);

}  // namespace vellicor::mold_draw
