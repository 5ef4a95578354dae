// The forge screen's own drawing, back to front, redrawn every frame: the
// workshop, the header, the anvil, the billet shaded by thickness and heat,
// the held-strike preview, the strike effects, the strike-mode hint, the
// gauge, the meters, the frame behind the portrait and the finished banner.
// It only reads: the blade, the layout, the hold and the effects, through
// one view. It draws in layers, each on a canvas item of its own, so that
// what stands still can be kept as a picture (see Layer).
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
  // The pass's layers, back to front, each drawn on a canvas item of its
  // own. The still ones change only with the window, a blow, a finish, a
  // hold's start or end or a step of the heat, so the renderer can keep each
  // as a picture; the moving ones between them keep each picture apart. A
  // picture is exact over an opaque ground or as one faint layer; so the
  // billet's glow, five faint strokes deep, is kept in the workshop's own
  // picture, painted over its opaque ground as it would be on the window.
  enum class Layer {
    WORKSHOP,      // still: background, header, the anvil and its legend and hint
    BLOOM,         // still: the billet's shadow and glow, over the workshop
    UNDER_BLADE,   // "BILLET" in the heat's colour, the afterimage
    BLADE,         // still: the billet shaded by thickness and heat
    OVER_BLADE,    // the preview, the cues, the effects, the strike-mode hint, the gauge
    METER_FRAMES,  // still: the meters' panels, ramps and names
    METER_MARKS,   // the meters' needles and figures
    SIDE_PANEL,    // still: the frame behind the portrait and its glow
    BANNER,        // the finished banner
  };
  static constexpr Layer LAYERS[] = {Layer::WORKSHOP,    Layer::BLOOM,      Layer::UNDER_BLADE,
                                     Layer::BLADE,       Layer::OVER_BLADE, Layer::METER_FRAMES,
                                     Layer::METER_MARKS, Layer::SIDE_PANEL, Layer::BANNER};
  static bool is_still(Layer layer) {
    return layer == Layer::WORKSHOP || layer == Layer::BLOOM || layer == Layer::BLADE ||
           layer == Layer::METER_FRAMES || layer == Layer::SIDE_PANEL;
  }
  // The still layers follow the heat in steps: the billet's shading moved
  // by half a step changes by under half an 8-bit level, the faint glows
  // (the billet's and the portrait's) by less, and a cooling blade crosses
  // a step about every third of a second (the glows' every half second).
  static constexpr double BLADE_HEAT_STEP = 1.0 / 256.0;
  static constexpr double SIDE_PANEL_HEAT_STEP = 1.0 / 128.0;
  static constexpr double BLOOM_HEAT_STEP = 1.0 / 128.0;
  static double still_heat(double heat, double step);
  // The node name of the canvas item a layer is drawn on.
  static const char* layer_name(Layer layer);

  // Every layer in order, on one canvas.
  void draw(engine::CanvasItem& canvas, const ForgeDrawView& view);
  void draw_layer(Layer layer, engine::CanvasItem& canvas, const ForgeDrawView& view);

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
  // A header meter's panel, its ramp in 28 steps, its frame and name.
  void draw_meter_frame(const engine::Rect2& rect, const engine::Rect2& track, const char* name,
                        engine::Color (*ramp)(double));
  // The value's needle and figure.
  void draw_meter_mark(const engine::Rect2& rect, const engine::Rect2& track, double value,
                       engine::Color (*ramp)(double));
  static engine::Rect2 heat_track(const ForgeLayout& layout);
  static engine::Rect2 integrity_track(const ForgeLayout& layout);
  void draw_meter_frames();
  void draw_meter_marks();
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
