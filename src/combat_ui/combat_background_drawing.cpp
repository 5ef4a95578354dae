// The battle backdrop: margin, framed top strip and stage, the optional
// stage glow, turn spotlight and HUD arches, the ground line; and the
// parchment mark material the backdrop shares with the grid.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat_ui/combat_background.h"
#include "combat_ui/combat_stage_layout.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::finite_or;
using engine::Rect2;
using engine::Vector2;

namespace {

// Paints the backdrop in immediate mode: _draw first settles the shared parchment material, then
// lays margins, top strip, stage, optional spotlight, ground line and HUD from back to front, so
// the order of calls is the layering. The spotlight takes its place from the active turn and the
// tactical grid, and spotlight_outline turns that into a polygon used both for drawing and for the
// public shape query. Sizes come from the layout's rectangles and the root's settings, read afresh
// on each redraw. A changed shader therefore shows up only through queue_redraw.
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

// Works on its own copy, so the caller's colour keeps its alpha: 0.11 with factor 0.5 gives 0.055.
Color with_alpha_factor(Color c, double factor) {
  c.a = float(c.a * factor);
  return c;
}

}  // namespace

void CombatBackground::set_mark_shader(std::shared_ptr<engine::Shader> shader) {
  // Only stored here; the material follows in configure_mark_material, which the queued _draw
  // calls first.
  mark_shader_ = std::move(shader);
  queue_redraw();
}

// Runs on each redraw, so an existing material is kept while its shader is unchanged. With no
// shader the null material is still handed out below, which takes the old one off the root and the
// grid.
void CombatBackground::configure_mark_material() {
  if (!mark_shader_) {
    mark_material_.reset();
  } else if (!mark_material_ || mark_material_->get_shader() != mark_shader_) {
    mark_material_ = std::make_shared<engine::ShaderMaterial>(mark_shader_);
    // Set only when a material is made, so a parameter changed on it later lasts until the shader
    // is replaced.
    const std::pair<const char*, double> params[] = {
        {"seed", 20260620.0},        {"grain_strength", 0.16},     {"edge_wear", 0.16},
        {"ink_tint_strength", 0.36}, {"paper_tint_strength", 0.2}, {"saturation_strength", 0.72},
        {"brightness_limit", 0.86},
    };
    for (const auto& [name, value] : params) mark_material_->set_shader_parameter(name, value);
  }
  set_material(mark_material_);
  if (CombatTacticalGrid* grid = get_tactical_grid()) grid->set_material(mark_material_);
  // The overlay takes the material only while it is in use, and is not made here.
  if (engine::Node* overlay = get_node_or_null("DiceRollOverlay")) {
    if (auto* item = dynamic_cast<engine::CanvasItem*>(overlay))
      item->set_material(show_dice_roll_overlay ? mark_material_ : nullptr);
  }
}

Vector2 CombatBackground::get_active_turn_spotlight_target() {
  const Rect2 stage = get_stage_rect();
  const CombatTurnFlow::ActiveTurn turn = CombatTurnFlow::ActiveTurn::from_entry(get_active_turn());
  // On the board the beam falls on the combatant's own tile; the turn
  // entry's stage ratio places it only where there is no board.
  const Vector2 on_board = get_tactical_combatant_position(turn.id);
  if (on_board.is_finite()) return on_board;
  // Both values are needed to place the beam; with either one missing it falls on the stage's
  // centre. With a stage 1000 wide starting at x 48, a ratio of 0.25 gives x 298, and the baseline
  // is measured upward from the stage's bottom edge.
  if (!turn.stage_x_ratio || !turn.stage_baseline_from_bottom) return stage.get_center();
  return Vector2(stage.position.x + stage.size.x * *turn.stage_x_ratio,
                 stage.end().y - *turn.stage_baseline_from_bottom);
}

// Follows the same test as the target: only a combatant with a finite board position is scaled by
// tile size, anyone else keeps full size.
double CombatBackground::spotlight_scale() {
  const std::string id = CombatTurnFlow::ActiveTurn::from_entry(get_active_turn()).id;
  if (!get_tactical_combatant_position(id).is_finite()) return 1.0;
  return CombatUnitMarks::scale_for_tile(get_tactical_tile_size());
}

// Builds one closed outline of 17 points: the two top corners, four down the right side, seven
// along the rounded bottom from right to left, four up the left side. The points must stay in this
// order, or the polygon crosses itself.
std::vector<Vector2> CombatBackground::spotlight_outline(Rect2 stage, Vector2 target,
                                                         double top_half_width,
                                                         double bottom_half_width,
                                                         double body_clearance) {
  const double tx = target.x;
  const double top_y = stage.position.y + 6.0;
  // Clamped with the upper end winning, so a stage too low for the beam
  // still gives an outline and never an inverted clamp.
  const double clear_bottom_y =
      std::min(std::max(target.y - body_clearance, top_y + 48.0), double(stage.end().y) - 10.0);
  // The rounded end is cut out of the beam's length, so its lowest point lands on clear_bottom_y.
  // With top_y 106 and clear_bottom_y 382, 8% of 276 is 22.08, capped to 20; the sides end at 362
  // and the curve reaches 382.
  const double depth = std::min(20.0, std::max(10.0, (clear_bottom_y - top_y) * 0.08));
  const double beam_bottom_y = clear_bottom_y - depth;
  // Widens quickly near the top and slowly near the bottom, with a bulge of up to 4 pixels
  // halfway. For half widths 22 and 68, ratio 0.2 gives about 22 + 12.7 + 2.4 = 37.1. Ratios 0 and
  // 1 give the plain end widths.
  auto half_width = [&](double ratio) {
    const double eased = 1.0 - std::pow(1.0 - ratio, 1.45);
    return top_half_width + (bottom_half_width - top_half_width) * eased +
           std::sin(ratio * PI) * 4.0;
  };
  std::vector<Vector2> points;
  points.reserve(17);
  points.emplace_back(tx - top_half_width, top_y);
  points.emplace_back(tx + top_half_width, top_y);
  // Ratios 0.2 to 0.8 only: the top corners and the ends of the curve already supply 0 and 1.
  for (int step = 1; step <= 4; ++step) {
    const double ratio = step / 5.0;
    points.emplace_back(tx + half_width(ratio), top_y + (beam_bottom_y - top_y) * ratio);
  }
  // Angle 0 is the right end, step 3 the lowest point and step 6 the left end, which joins the
  // left side going up.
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

// Gives the beam without the extra width of the soft layers, under the same stage test as the
// drawing.
std::vector<Vector2> CombatBackground::get_active_turn_spotlight_shape_points() {
  const Rect2 stage = get_stage_rect();
  const Vector2 target = get_active_turn_spotlight_target();
  if (!stage.has_point(target)) return {};
  const double k = spotlight_scale();
  return spotlight_outline(stage, target, finite_or(active_turn_spotlight_top_half_width, 22.0) * k,
                           finite_or(active_turn_spotlight_bottom_half_width, 68.0) * k,
                           finite_or(active_turn_spotlight_body_clearance, 118.0) * k);
}

// The glint goes 8 pixels inside the edge, clear of the 3 pixel border.
void CombatBackground::draw_framed_rect(Rect2 rect, Color fill, Color border) {
  draw_rect(rect, fill, true);
  draw_rect(rect, border, false, 3.0);
  draw_rect(rect.grow(-8.0), FRAME_GLINT, false, 2.0);
}

void CombatBackground::draw_active_turn_spotlight() {
  const Rect2 stage = get_stage_rect();
  const Vector2 target = get_active_turn_spotlight_target();
  if (!stage.has_point(target)) return;
  // The beam and its glow are sized for a figure at its own size; on a
  // board they shrink with the figures.
  const double k = spotlight_scale();
  const double top = finite_or(active_turn_spotlight_top_half_width, 22.0) * k;
  const double bottom = finite_or(active_turn_spotlight_bottom_half_width, 68.0) * k;
  const double clearance = finite_or(active_turn_spotlight_body_clearance, 118.0) * k;
  const double glow_w = finite_or(active_turn_spotlight_floor_glow_half_width, 48.0) * k;
  const double glow_h = finite_or(active_turn_spotlight_floor_glow_half_height, 8.0) * k;
  const Color color = active_turn_spotlight_color;
  // Clamped above too: the layers are drawn on every redraw.
  const int64_t n = std::clamp<int64_t>(active_turn_spotlight_soft_layer_count, 1, 64);
  // Runs from 0 for the outermost layer to 1 for the innermost. The inner max keeps the divisor at
  // 1 when there is a single layer, whose ratio is then 0.
  auto ratio_of = [n](int64_t layer) {
    return double(layer) / double(std::max<int64_t>(n - 1, 1));
  };
  // Widest and faintest first, so the overlaps build up towards the middle. Three layers have
  // ratios 0, 0.5 and 1, add 20, 10 and 0 pixels to the bottom half width, and use alpha factors
  // 0.12, 0.31 and 0.5.
  for (int64_t layer = 0; layer < n; ++layer) {
    const double ratio = ratio_of(layer);
    const double bonus = (1.0 - ratio) * 20.0;
    draw_colored_polygon(
        spotlight_outline(stage, target, top + bonus * 0.35, bottom + bonus, clearance),
        with_alpha_factor(color, 0.12 + (0.5 - 0.12) * ratio));
  }
  // The floor glow is centred 8 pixels below the target and layered like the beam: at scale 1 with
  // the default sizes, the outermost ellipse has half axes 70 by 13, the innermost 48 by 8.
  const Vector2 centre = target + Vector2(0, 8);
  for (int64_t layer = 0; layer < n; ++layer) {
    const double ratio = ratio_of(layer);
    const double hw = glow_w + (1.0 - ratio) * 22.0;
    const double hh = glow_h + (1.0 - ratio) * 5.0;
    std::vector<Vector2> ellipse;
    ellipse.reserve(20);
    // This k counts vertices and hides the scale k above, which is already part of glow_w and
    // glow_h.
    for (int k = 0; k < 20; ++k) {
      const double a = 2.0 * PI * k / 20.0;
      ellipse.emplace_back(centre.x + std::cos(a) * hw, centre.y + std::sin(a) * hh);
    }
    draw_colored_polygon(ellipse, with_alpha_factor(color, 0.08 + (0.32 - 0.08) * ratio));
  }
}

void CombatBackground::draw_bottom_bar() {
  const Rect2 hud = get_hud_rect();
  const double x = hud.position.x;
  const double y = hud.position.y;
  const double w = hud.size.x;
  // Arch width, 16% of the HUD up to 88 pixels: a HUD 500 wide gives 80, and from 550 on it stays
  // at 88.
  const double a = std::min(0.16 * w, 88.0);
  draw_rect(hud, HUD_FILL, true);
  const Vector2 centres[] = {
      {x + 0.23 * w, y}, {x + 0.38 * w, y - 4}, {x + 0.62 * w, y - 4}, {x + 0.77 * w, y}};
  for (const Vector2 c : centres) {
    std::vector<Vector2> arch;
    // The feet sit on the HUD's top edge itself, because the arcs of the two middle arches end 4
    // pixels above it.
    arch.emplace_back(c.x - a / 2.0, y);
    for (int step = 0; step <= 8; ++step) {
      // Runs from PI down to 0, so the arc goes left to right; the sine is negated below because y
      // points downward.
      const double angle = PI - PI * step / 8.0;
      arch.push_back(c + Vector2(std::cos(angle) * a / 2.0, -std::sin(angle) * 32.0));
    }
    arch.emplace_back(c.x + a / 2.0, y);
    draw_colored_polygon(arch, HUD_FILL);
    draw_polyline(arch, HUD_BORDER, 2.0);
  }
  // Drawn last, so the border's top line runs over the feet of the arches.
  draw_rect(hud, HUD_BORDER, false, 3.0);
}

void CombatBackground::_draw() {
  configure_mark_material();
  const Vector2 view = get_viewport_rect().size;
  const Rect2 content = Rect2(Vector2(0, 0), view).grow(-layout_->frame_width());
  // The top and bottom bands take the full width and the side bands only the height between them,
  // so no corner is painted twice. A 1280 by 720 view with frame width 16 gets bands 1280 by 16
  // and 16 by 688.
  draw_rect(Rect2(0, 0, view.x, content.position.y), MARGIN_FILL, true);
  draw_rect(Rect2(0, content.end().y, view.x, view.y - content.end().y), MARGIN_FILL, true);
  draw_rect(Rect2(0, content.position.y, content.position.x, content.size.y), MARGIN_FILL, true);
  draw_rect(Rect2(content.end().x, content.position.y, view.x - content.end().x, content.size.y),
            MARGIN_FILL, true);
  draw_rect(content, CONTENT_OUTLINE, false, 3.0);
  // Drawn before the stage, whose fill is translucent enough to let the glow through.
  if (show_stage_center_glow)
    draw_circle(Vector2(0.5 * view.x, 0.42 * view.y), 0.28 * view.x, STAGE_GLOW, true);
  draw_framed_rect(get_top_strip_rect(), STRIP_FILL, STRIP_BORDER);
  const Rect2 stage = get_stage_rect();
  draw_framed_rect(stage, STAGE_FILL, STAGE_BORDER);
  if (show_active_turn_spotlight) draw_active_turn_spotlight();
  targeting_->refresh_panel();
  // Comes after the spotlight, so the line stays visible across the beam.
  draw_line(Vector2(stage.position.x + 42.0, stage.end().y - 84.0),
            Vector2(stage.end().x - 42.0, stage.end().y - 84.0), GROUND_LINE, 3.0);
  if (show_bottom_bar) draw_bottom_bar();
}

}  // namespace vellicor
