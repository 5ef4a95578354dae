// The battle backdrop, back to front: the dark margin, the framed top strip
// and stage, the optional stage glow and active turn spotlight, the ground
// line and the optional HUD arches. It only reads one view the scene root
// fills and draws on the root's canvas item, beneath the root's children.
//
// Points are viewport pixels, x right, y down; the spotlight's sizes in the
// view are already scaled to the marks on the board.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {
class CanvasItem;
class Shader;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

// What one backdrop frame draws from.
struct CombatDrawView {
  engine::Vector2 viewport_size;
  // The dark frame's width inside the margin.
  double frame_width = 22.0;
  engine::Rect2 top_strip;
  engine::Rect2 stage;
  engine::Rect2 hud;
  bool show_stage_center_glow = false;
  bool show_active_turn_spotlight = false;
  bool show_bottom_bar = false;
  // The beam falls on this point; none is drawn when it is off the stage.
  engine::Vector2 spotlight_target;
  engine::Color spotlight_color{1.0, 0.86, 0.46, 0.11};
  double spotlight_top_half_width = 22.0;
  double spotlight_bottom_half_width = 68.0;
  double spotlight_body_clearance = 118.0;
  double spotlight_floor_glow_half_width = 48.0;
  double spotlight_floor_glow_half_height = 8.0;
  int64_t spotlight_soft_layer_count = 3;
};

class CombatDrawPass {
 public:
  static void draw(engine::CanvasItem& canvas, const CombatDrawView& view);

  // The parchment mark material for a shader: the current one while it was
  // made for that shader, else a new one with the paper's grain and wear;
  // null without a shader.
  static std::shared_ptr<engine::ShaderMaterial> mark_material(
      const std::shared_ptr<engine::Shader>& shader,
      std::shared_ptr<engine::ShaderMaterial> current);

  // The 17-point beam outline for a stage, a target and two half widths.
  static std::vector<engine::Vector2> spotlight_outline(engine::Rect2 stage, engine::Vector2 target,
                                                        double top_half_width,
                                                        double bottom_half_width,
                                                        double body_clearance);
  // The view's beam outline; empty when its target lies outside the stage.
  static std::vector<engine::Vector2> spotlight_shape(const CombatDrawView& view);

 private:
  static void draw_framed_rect(engine::CanvasItem& canvas, engine::Rect2 rect, engine::Color fill,
                               engine::Color border);
  static void draw_active_turn_spotlight(engine::CanvasItem& canvas, const CombatDrawView& view);
  static void draw_bottom_bar(engine::CanvasItem& canvas, engine::Rect2 hud);
};

}  // namespace vellicor
