/*
 * Paints the battle's backdrop on a canvas from the values in a CombatDrawView: frame, top strip,
 * stage, spotlight and bottom bar. draw() is the entry, and its order is the layering, since later
 * shapes cover earlier ones. The spotlight's outline is computed apart from the drawing, so
 * spotlight_shape() hands out the same geometry that the drawn layers widen. mark_material()
 * stands apart from the painting and reuses or makes a shader material. No state is kept between
 * calls.
 */
#include "combat_ui/combat_draw_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/canvas/canvas_item.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"

namespace vellicor {

using engine::CanvasItem;
using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

constexpr double PI = std::numbers::pi;
const Color MARGIN_FILL{0.13, 0.1, 0.08, 1.0};
const Color CONTENT_OUTLINE{0.1, 0.06, 0.03, 0.42};
const Color STAGE_GLOW{0.82, 0.65, 0.36, 0.18};
const Color STRIP_FILL{0.24, 0.14, 0.08, 0.92};
const Color STRIP_BORDER{0.13, 0.08, 0.05, 0.96};
const Color STAGE_FILL{0.67, 0.48, 0.25, 0.18};
const Color STAGE_BORDER{0.14, 0.08, 0.04, 0.92};
const Color FRAME_GLINT{0.91, 0.72, 0.41, 0.08};
const Color GROUND_LINE{0.2, 0.12, 0.06, 0.24};
const Color HUD_FILL{0.24, 0.13, 0.07, 0.96};
const Color HUD_BORDER{0.12, 0.07, 0.04, 0.96};

// Scales the alpha the colour already has: 0.5 with a factor of 0.12 gives 0.06.
Color with_alpha_factor(Color c, double factor) {
  c.a = float(c.a * factor);
  return c;
}

}  // namespace

std::shared_ptr<engine::ShaderMaterial> CombatDrawPass::mark_material(
    const std::shared_ptr<engine::Shader>& shader,
    std::shared_ptr<engine::ShaderMaterial> current) {
  if (!shader) return nullptr;
  // A material already on this shader is handed back untouched, so parameters changed on it
  // survive; another shader gets a new material with the values below.
  if (current && current->get_shader() == shader) return current;
  auto made = std::make_shared<engine::ShaderMaterial>(shader);
  const std::pair<const char*, double> params[] = {
      {"seed", 20260620.0},        {"grain_strength", 0.16},     {"edge_wear", 0.16},
      {"ink_tint_strength", 0.36}, {"paper_tint_strength", 0.2}, {"saturation_strength", 0.72},
      {"brightness_limit", 0.86},
  };
  for (const auto& [name, value] : params) made->set_shader_parameter(name, value);
  return made;
}

std::vector<Vector2> CombatDrawPass::spotlight_outline(Rect2 stage, Vector2 target,
                                                       double top_half_width,
                                                       double bottom_half_width,
                                                       double body_clearance) {
  const double tx = target.x;
  const double top_y = stage.position.y + 6.0;
  // Clamped with the upper end winning, so a stage too low for the beam
  // still gives an outline and never an inverted clamp.
  const double clear_bottom_y =
      std::min(std::max(target.y - body_clearance, top_y + 48.0), double(stage.end().y) - 10.0);
  // The rounded end takes 8% of the beam's height, held between 10 and 20. For a stage from y 100
  // to 500, a target at 400 and a clearance of 120, top_y is 106, the lowest point 280, the depth
  // 13.92, and the sides end at 266.08.
  const double depth = std::min(20.0, std::max(10.0, (clear_bottom_y - top_y) * 0.08));
  const double beam_bottom_y = clear_bottom_y - depth;
  // Widens quickly at first and slower further down, with a bulge of up to 4 pixels midway. With
  // half widths 20 and 60, ratio 0.4 gives 20 + 40 * 0.523 + 3.8, about 44.7.
  auto half_width = [&](double ratio) {
    const double eased = 1.0 - std::pow(1.0 - ratio, 1.45);
    return top_half_width + (bottom_half_width - top_half_width) * eased +
           std::sin(ratio * PI) * 4.0;
  };
  // Runs clockwise on screen from the top left: 2 top corners, 4 points down the right, 7 round
  // the end and 4 up the left, 17 in all. The side loops skip ratios 0 and 1, which the top
  // corners and the ends of the arc supply.
  std::vector<Vector2> points;
  points.reserve(17);
  points.emplace_back(tx - top_half_width, top_y);
  points.emplace_back(tx + top_half_width, top_y);
  for (int step = 1; step <= 4; ++step) {
    const double ratio = step / 5.0;
    points.emplace_back(tx + half_width(ratio), top_y + (beam_bottom_y - top_y) * ratio);
  }
  for (int step = 0; step <= 6; ++step) {
    const double angle = step / 6.0 * PI;
    points.emplace_back(tx + std::cos(angle) * bottom_half_width,
                        beam_bottom_y + std::sin(angle) * depth);
  }
  for (int step = 4; step >= 1; --step) {
    const double ratio = step / 5.0;
    points.emplace_back(tx - half_width(ratio), top_y + (beam_bottom_y - top_y) * ratio);
  }
  return points;
}

std::vector<Vector2> CombatDrawPass::spotlight_shape(const CombatDrawView& view) {
  if (!view.stage.has_point(view.spotlight_target)) return {};
  return spotlight_outline(view.stage, view.spotlight_target, view.spotlight_top_half_width,
                           view.spotlight_bottom_half_width, view.spotlight_body_clearance);
}

void CombatDrawPass::draw_framed_rect(CanvasItem& canvas, Rect2 rect, Color fill, Color border) {
  canvas.draw_rect(rect, fill, true);
  canvas.draw_rect(rect, border, false, 3.0);
  canvas.draw_rect(rect.grow(-8.0), FRAME_GLINT, false, 2.0);
}

void CombatDrawPass::draw_active_turn_spotlight(CanvasItem& canvas, const CombatDrawView& view) {
  const Rect2 stage = view.stage;
  const Vector2 target = view.spotlight_target;
  if (!stage.has_point(target)) return;
  const double top = view.spotlight_top_half_width;
  const double bottom = view.spotlight_bottom_half_width;
  const double clearance = view.spotlight_body_clearance;
  const double glow_w = view.spotlight_floor_glow_half_width;
  const double glow_h = view.spotlight_floor_glow_half_height;
  const Color color = view.spotlight_color;
  // Clamped above too: the layers are drawn on every redraw.
  const int64_t n = std::clamp<int64_t>(view.spotlight_soft_layer_count, 1, 64);
  // Goes from 0 for the first layer to 1 for the last: 5 layers give 0, 0.25, 0.5, 0.75 and 1. The
  // max avoids dividing by zero for a single layer, which gets 0 and so is drawn at its widest and
  // faintest.
  auto ratio_of = [n](int64_t layer) {
    return double(layer) / double(std::max<int64_t>(n - 1, 1));
  };
  // Widest first, each next layer narrower and stronger, so the light gathers in the middle and
  // fades at the edges. The first is 7 pixels wider on each side at the top and 20 at the bottom;
  // the last of two or more matches spotlight_shape().
  for (int64_t layer = 0; layer < n; ++layer) {
    const double ratio = ratio_of(layer);
    const double bonus = (1.0 - ratio) * 20.0;
    canvas.draw_colored_polygon(
        spotlight_outline(stage, target, top + bonus * 0.35, bottom + bonus, clearance),
        with_alpha_factor(color, 0.12 + (0.5 - 0.12) * ratio));
  }
  const Vector2 centre = target + Vector2(0, 8);
  for (int64_t layer = 0; layer < n; ++layer) {
    const double ratio = ratio_of(layer);
    const double hw = glow_w + (1.0 - ratio) * 22.0;
    const double hh = glow_h + (1.0 - ratio) * 5.0;
    std::vector<Vector2> ellipse;
    ellipse.reserve(20);
    for (int k = 0; k < 20; ++k) {
      const double a = 2.0 * PI * k / 20.0;
      ellipse.emplace_back(centre.x + std::cos(a) * hw, centre.y + std::sin(a) * hh);
    }
    canvas.draw_colored_polygon(ellipse, with_alpha_factor(color, 0.08 + (0.32 - 0.08) * ratio));
  }
}

void CombatDrawPass::draw_bottom_bar(CanvasItem& canvas, Rect2 hud) {
  const double x = hud.position.x;
  const double y = hud.position.y;
  const double w = hud.size.x;
  // An arch is 16% of the bar's width, at most 88: a bar of 300 gets 48, one of 1184 gets 88.
  const double a = std::min(0.16 * w, 88.0);
  canvas.draw_rect(hud, HUD_FILL, true);
  const Vector2 centres[] = {
      {x + 0.23 * w, y}, {x + 0.38 * w, y - 4}, {x + 0.62 * w, y - 4}, {x + 0.77 * w, y}};
  for (const Vector2 c : centres) {
    std::vector<Vector2> arch;
    // The first and last points lie on the bar's top edge, so the inner arches, whose centres are
    // raised by 4, still stand on it.
    arch.emplace_back(c.x - a / 2.0, y);
    for (int step = 0; step <= 8; ++step) {
      const double angle = PI - PI * step / 8.0;
      arch.push_back(c + Vector2(std::cos(angle) * a / 2.0, -std::sin(angle) * 32.0));
    }
    arch.emplace_back(c.x + a / 2.0, y);
    canvas.draw_colored_polygon(arch, HUD_FILL);
    canvas.draw_polyline(arch, HUD_BORDER, 2.0);
  }
  // Outlined after the arches, so the bar's top line runs over their feet.
  canvas.draw_rect(hud, HUD_BORDER, false, 3.0);
}

void CombatDrawPass::draw(CanvasItem& canvas, const CombatDrawView& view) {
  const Vector2 size = view.viewport_size;
  const Rect2 content = Rect2(Vector2(0, 0), size).grow(-view.frame_width);
  // The top and bottom bands take the full width, the side bands just the height between. At 1280
  // by 720 with a frame of 22, the bottom band starts at y 698 and the right one at x 1258.
  canvas.draw_rect(Rect2(0, 0, size.x, content.position.y), MARGIN_FILL, true);
  canvas.draw_rect(Rect2(0, content.end().y, size.x, size.y - content.end().y), MARGIN_FILL, true);
  canvas.draw_rect(Rect2(0, content.position.y, content.position.x, content.size.y), MARGIN_FILL,
                   true);
  canvas.draw_rect(
      Rect2(content.end().x, content.position.y, size.x - content.end().x, content.size.y),
      MARGIN_FILL, true);
  canvas.draw_rect(content, CONTENT_OUTLINE, false, 3.0);
  // Drawn before the stage, whose thin fill (alpha 0.18) lets the glow show through.
  if (view.show_stage_center_glow)
    canvas.draw_circle(Vector2(0.5 * size.x, 0.42 * size.y), 0.28 * size.x, STAGE_GLOW, true);
  draw_framed_rect(canvas, view.top_strip, STRIP_FILL, STRIP_BORDER);
  const Rect2 stage = view.stage;
  draw_framed_rect(canvas, stage, STAGE_FILL, STAGE_BORDER);
  if (view.show_active_turn_spotlight) draw_active_turn_spotlight(canvas, view);
  canvas.draw_line(Vector2(stage.position.x + 42.0, stage.end().y - 84.0),
                   Vector2(stage.end().x - 42.0, stage.end().y - 84.0), GROUND_LINE, 3.0);
  // Comes last, so the bar covers whatever of the stage reaches into it.
  if (view.show_bottom_bar) draw_bottom_bar(canvas, view.hud);
}

}  // namespace vellicor
