// The forge screen's own drawing, back to front, redrawn every frame: the
// workshop, the header, the anvil, the billet shaded by thickness and heat,
// the held-strike preview, the strike effects, the strike-mode hint, the
// gauge, the meters, the frame behind the portrait and the finished banner. It only reads: the
// blade, the layout, the hold and the effects, through one view, and draws
// on the screen's canvas item.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class CanvasItem;
}  // namespace vellicor::engine

namespace vellicor {

class ForgeBladeModel;
class ForgeLayout;
class ForgeStrikeEffects;
class ForgeInput;
struct ForgeResult;

// What one frame draws from.
struct ForgeDrawView {
  const ForgeBladeModel& model;
  const ForgeLayout& layout;
  const ForgeInput& hold;
  const ForgeStrikeEffects& effects;
  const ForgeResult* finished = nullptr;
  bool has_aim = false;
  engine::Vector2 selected_hit;
};

class ForgeDrawPass {
 public:
  void draw(engine::CanvasItem& canvas, const ForgeDrawView& view);

  // The panels this pass paints texts on (screen points): the anvil, the
  // meters, and while shown the gauge, the strike-mode hint and the banner.
  static std::vector<engine::Rect2> plaques(const ForgeDrawView& view);

 private:
  static engine::Rect2 hint_box(const ForgeDrawView& view);
  static engine::Rect2 gauge_disc(const ForgeDrawView& view);
  void draw_background();
  void draw_header();
  void draw_anvil_station();
  void draw_thickness_legend(engine::Vector2 origin);
  void draw_billet_bloom();
  void draw_strike_afterimage();
  void draw_live_blade_gradient();
  void draw_hold_deformation_preview();
  void draw_edge_mode_arrows();
  void draw_mode_hint();
  void draw_material_flow_feedback();
  void draw_impact_flow_lines();
  void draw_impact_feedback();
  void draw_hammer(engine::Vector2 centre, double angle, double opacity);
  void draw_sparks();
  void draw_swing_gauge();
  engine::Rect2 draw_meter_track(const engine::Rect2& rect, double left, double least,
                                 engine::Color (*ramp)(double));
  void draw_meter_value(const engine::Rect2& rect, const engine::Rect2& track, const char* name,
                        double value, engine::Color (*ramp)(double));
  void draw_heat_meter();
  void draw_integrity_meter();
  void draw_side_panel();
  void draw_finished_banner();
  void draw_panel(engine::Rect2 rect, engine::Color fill, engine::Color edge, double edge_width);
  void draw_text(const std::string& text, engine::Vector2 position, double size,
                 engine::Color color);
  void draw_flow_arrow(engine::Vector2 start, engine::Vector2 finish, engine::Color color,
                       double width);

  // Set for the length of one draw.
  engine::CanvasItem* c_ = nullptr;
  const ForgeDrawView* v_ = nullptr;
};

}  // namespace vellicor
