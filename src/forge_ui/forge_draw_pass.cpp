/*
 * Paints the forge screen from a ForgeDrawView, one layer at a time. draw runs through LAYERS in
 * order on a single canvas, while draw_layer paints one layer on whatever canvas it is given.
 * draw_layer lends the canvas and the view to the private helpers through c_ and v_, which are set
 * only while it runs. The geometry functions (hint_box, gauge_disc, plaques and the two tracks)
 * take the view or layout as an argument instead, so they work outside a draw. Effects are drawn
 * from their remaining times, so painting does not advance them.
 */
#include "forge_ui/forge_draw_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas_item.h"
#include "engine/core/clock.h"
#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "forge/forge_blade_model.h"
#include "forge_ui/forge_input.h"
#include "forge_ui/forge_layout.h"
#include "forge_ui/forge_palette.h"
#include "forge_ui/forge_strike_effects.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

using P = ForgePalette;

namespace {

constexpr double PI = 3.14159265358979323846;

const Color COLOR_BACKGROUND = Color::from_hex("17110f");
const Color COLOR_BACKGROUND_GLOW = Color::from_hex("2d1912");
const Color COLOR_HEADER = Color::from_hex("251814");
const Color COLOR_PANEL = Color::from_hex("231b18");
const Color COLOR_PANEL_INNER = Color::from_hex("342722");
const Color COLOR_PANEL_EDGE = Color::from_hex("765241");
const Color COLOR_ANVIL_TOP = Color::from_hex("5d6669");
const Color COLOR_ANVIL_EDGE = Color::from_hex("30383b");
const Color COLOR_ANVIL_SHINE = Color::from_hex("9aa1a1");
const Color COLOR_ANVIL_SHADOW = Color::from_hex("080707a8");
const Color COLOR_WOOD = Color::from_hex("4a2d20");
const Color COLOR_WOOD_LIGHT = Color::from_hex("6b432a");
const Color COLOR_PREVIEW = Color::from_hex("fff2bd");
const Color COLOR_AFTERIMAGE = Color::from_hex("7be3ef");

// Fast at the start and slow at the end: 0.5 gives 1 - 0.5 * 0.5 = 0.75. Input outside 0 to 1 is
// clamped, so callers may pass a phase that has not begun or has run over.
double ease_out_quad(double v) {
  const double t = engine::clampf(v, 0.0, 1.0);
  return 1.0 - (1.0 - t) * (1.0 - t);
}

// The smallest upright box round the points, grown from the first one so that no made-up origin
// gets into it. An empty list gives a default Rect2.
Rect2 points_bounds(const std::vector<Vector2>& points) {
  if (points.empty()) return Rect2();
  Vector2 lo = points.front();
  Vector2 hi = points.front();
  for (Vector2 p : points) {
    lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
  }
  return Rect2(lo, hi - lo);
}

double deg(double d) {
  return d * PI / 180.0;
}

}  // namespace

// --- primitives -------------------------------------------------------------------

void ForgeDrawPass::draw_panel(Rect2 rect, Color fill, Color edge, double edge_width) {
  c_->draw_rect(rect, Color::from_hex("09070688"));
  // The fill sits 4 px inside the dark backing, which stays visible as a rim. The tacks are
  // measured from the outer rect, so they lie 5 px inside the fill's corners.
  const Rect2 inner = rect.grow(-4);
  c_->draw_rect(inner, fill);
  c_->draw_rect(inner, edge, false, edge_width);
  const Vector2 tacks[] = {
      rect.position + Vector2(9, 9), Vector2(rect.end().x - 9, rect.position.y + 9),
      Vector2(rect.position.x + 9, rect.end().y - 9), rect.end() - Vector2(9, 9)};
  for (Vector2 t : tacks) c_->draw_circle(t, 3.5, edge.with_alpha(edge.a * 0.72));
}

void ForgeDrawPass::draw_text(const std::string& text, Vector2 position, double size, Color color) {
  c_->draw_string(nullptr, position, text, engine::HorizontalAlignment::LEFT, -1.0, size, color);
}

void ForgeDrawPass::draw_flow_arrow(Vector2 start, Vector2 finish, Color color, double width) {
  const Vector2 d = finish - start;
  const double length = d.length();
  // Too short to have a direction; going on would divide by a length near zero below.
  if (length <= ForgeInput::EPSILON) return;
  c_->draw_line(start, finish, color, width, true);
  if (length < 5.0) return;
  const Vector2 back = (d / length) * -1.0;
  // The head is 38% of the shaft, at most 7 px: a 10 px arrow gets 3.8 px barbs, and the cap is
  // reached at about 18 px. Below 5 px only the shaft is drawn.
  const double head = std::min(7.0, 0.38 * length);
  c_->draw_line(finish, finish + back.rotated(0.62) * head, color, width, true);
  c_->draw_line(finish, finish + back.rotated(-0.62) * head, color, width, true);
}

// --- the pass ---------------------------------------------------------------------

const char* ForgeDrawPass::layer_name(Layer layer) {
  switch (layer) {
    case Layer::WORKSHOP:
      return "ForgeWorkshop";
    case Layer::BLOOM:
      return "ForgeBloom";
    case Layer::UNDER_BLADE:
      return "ForgeUnderBlade";
    case Layer::BLADE:
      return "ForgeBlade";
    case Layer::OVER_BLADE:
      return "ForgeOverBlade";
    case Layer::METER_FRAMES:
      return "ForgeMeterFrames";
    case Layer::METER_MARKS:
      return "ForgeMeterMarks";
    case Layer::SIDE_PANEL:
      return "ForgeSidePanel";
    case Layer::BANNER:
      return "ForgeBanner";
  }
  return "";
}

// Rounds heat to the nearest multiple of step, so a layer kept as a picture looks the same while
// the heat drifts within one step. With a step of 0.1, both 0.47 and 0.52 give 0.5. The step must
// not be zero.
double ForgeDrawPass::still_heat(double heat, double step) {
  return std::round(engine::clampf(heat, 0.0, 1.0) / step) * step;
}

void ForgeDrawPass::draw(engine::CanvasItem& canvas, const ForgeDrawView& view) {
  // The order of LAYERS decides what covers what when all layers share one canvas.
  for (Layer layer : LAYERS) draw_layer(layer, canvas, view);
}

void ForgeDrawPass::draw_layer(Layer layer, engine::CanvasItem& canvas, const ForgeDrawView& view) {
  // Borrowed for this call only and cleared at the end. The helpers use both pointers unchecked,
  // so they may run only from inside this switch, and a case must leave by break: a return would
  // skip the clearing and keep pointers to a canvas and view that may be gone.
  c_ = &canvas;
  v_ = &view;
  switch (layer) {
    case Layer::WORKSHOP:
      draw_background();
      draw_header();
      draw_anvil_station();
      break;
    case Layer::BLOOM: {
      const std::vector<Vector2> live = v_->layout.to_screen(v_->model.get_polygon());
      // The bloom strokes a line between points 5 px in from the outline's ends, so it needs a
      // real polygon with some width on screen.
      if (live.size() >= 3 && points_bounds(live).size.x > 1.0f) draw_billet_bloom();
      break;
    }
    case Layer::UNDER_BLADE:
      // Over the glow now, which keeps clear of the label.
      draw_text("BILLET", v_->layout.billet_baseline, 13,
                P::billet_label_color(v_->model.get_heat(), v_->model.stress_peak()));
      if (v_->effects.afterimage_time() > 0.0) draw_strike_afterimage();
      break;
    case Layer::BLADE:
      draw_live_blade_gradient();
      break;
    case Layer::OVER_BLADE:
      if (v_->hold.active() && v_->hold.preview_polygon().size() >= 3 && !v_->finished)
        draw_hold_deformation_preview();
      if (v_->model.is_edge_strike_enabled() && !v_->finished) draw_edge_mode_arrows();
      if (v_->effects.afterimage_time() > 0.0) draw_material_flow_feedback();
      if (v_->effects.impact_time() > 0.0) draw_impact_feedback();
      if (!v_->effects.sparks().empty()) draw_sparks();
      // Over the last blow's hammer and sparks, which a change of mode right
      // after the blow would otherwise leave across its words.
      if (v_->effects.hint_time() > 0.0 && !v_->effects.hint().empty()) draw_mode_hint();
      if (v_->hold.active() && !v_->finished) draw_swing_gauge();
      break;
    case Layer::METER_FRAMES:
      draw_meter_frames();
      break;
    case Layer::METER_MARKS:
      draw_meter_marks();
      break;
    case Layer::SIDE_PANEL:
      draw_side_panel();
      break;
    case Layer::BANNER:
      // draw_finished_banner dereferences the result, so this test is its precondition.
      if (v_->finished) draw_finished_banner();
      break;
  }
  c_ = nullptr;
  v_ = nullptr;
}

void ForgeDrawPass::draw_background() {
  const Vector2 size = v_->layout.size;
  c_->draw_rect(Rect2(Vector2(), size), COLOR_BACKGROUND);
  const Vector2 centre(size.x * 0.5, size.y * 0.43);
  // Eight centred boxes grow from 16% to 34% of the screen while their alpha falls from 0.045 to
  // 0. They overlap, so the glow is strongest in the middle, where the small boxes lie on top of
  // the larger ones' area.
  for (int k = 0; k < 8; ++k) {
    const double t = k / 7.0;
    const Vector2 s = size * (0.16 + 0.18 * t);
    c_->draw_rect(Rect2(centre - s * 0.5, s), COLOR_BACKGROUND_GLOW.with_alpha(0.045 * (1.0 - t)));
  }
  const double spacing = std::max(24.0, v_->layout.anvil.size.y / 9.0);
  for (int i = 0; i < 10; ++i) {
    const double y = v_->layout.anvil.position.y + spacing * i;
    c_->draw_line(Vector2(v_->layout.anvil.position.x, y), Vector2(v_->layout.anvil.end().x, y),
                  COLOR_WOOD_LIGHT.with_alpha(0.18), 1.0);
  }
}

void ForgeDrawPass::draw_header() {
  const Vector2 size = v_->layout.size;
  c_->draw_rect(Rect2(0, 0, size.x, v_->layout.top_bar_height), COLOR_HEADER);
  // The glow strip takes 32% of the bar, at most 28 px, and ends at the bar's foot: a 60 px bar
  // gets 19.2 px, and the cap is reached at 87.5 px.
  const double glow = std::min(28.0, 0.32 * v_->layout.top_bar_height);
  c_->draw_rect(Rect2(0, v_->layout.top_bar_height - glow, size.x, glow),
                COLOR_BACKGROUND_GLOW.with_alpha(0.28));
  c_->draw_line(Vector2(0, v_->layout.top_bar_height - 1),
                Vector2(size.x, v_->layout.top_bar_height - 1), COLOR_PANEL_EDGE, 2.0);
}

void ForgeDrawPass::draw_anvil_station() {
  draw_panel(v_->layout.anvil, COLOR_WOOD, COLOR_PANEL_EDGE, 4.0);
  const Rect2 floor = v_->layout.anvil.grow(-12);
  c_->draw_rect(floor, Color::from_hex("2a1b16"));
  const double left = floor.position.x + 24;
  const double right = floor.end().x - 24;
  const double middle = floor.get_center().y;
  const double top = middle - 86;
  const double bottom = middle + 86;
  const double width = right - left;
  // The top face is 136 px tall whatever the anvil's size, 68 px to each side of the floor's
  // middle. Only its length follows the layout; the last 74 px or so narrow to the point on the
  // right.
  const std::vector<Vector2> body = {{left, top + 18},
                                     {right - 74, top + 18},
                                     {right - 2, middle},
                                     {right - 74, bottom - 18},
                                     {left, bottom - 18}};
  // The same outline moved by (8, 14). It has to be drawn before the body, which then covers all
  // but the offset rim.
  std::vector<Vector2> shadow;
  for (Vector2 p : body) shadow.push_back(p + Vector2(8, 14));
  c_->draw_colored_polygon(shadow, COLOR_ANVIL_SHADOW);
  c_->draw_colored_polygon(body, COLOR_ANVIL_TOP);
  c_->draw_closed_polyline(body, COLOR_ANVIL_EDGE, 4.0);
  c_->draw_line(Vector2(left + 14, top + 29), Vector2(right - 112, top + 29),
                COLOR_ANVIL_SHINE.with_alpha(0.54), 2.0);
  const double foot_w = std::min(184.0, 0.23 * width);
  const double fx = left + 0.32 * width;
  // Starts 4 px above the body's lower edge (bottom - 18), so the foot overlaps the body and no
  // gap shows between them.
  const double fy = bottom - 22;
  // Stands on the floor: in a short window it is cut at the floor's foot
  // rather than run over the anvil's frame.
  const double foot_h = std::min(92.0, double(floor.end().y) - fy);
  c_->draw_colored_polygon(
      {{fx + 24, fy}, {fx + foot_w - 24, fy}, {fx + foot_w, fy + foot_h}, {fx, fy + foot_h}},
      COLOR_ANVIL_EDGE);
  draw_thickness_legend(v_->layout.legend_origin);
  draw_text("hold • release", v_->layout.hint_baseline, 12, P::COLOR_TEXT_DIM);
}

void ForgeDrawPass::draw_thickness_legend(Vector2 origin) {
  const Color swatches[] = {P::COLOR_THICKNESS_VERY_THIN, P::COLOR_THICKNESS_IDEAL,
                            P::COLOR_THICKNESS_VERY_THICK};
  for (int i = 0; i < 3; ++i) {
    // Swatches 18 px wide at a pitch of 21 leave 3 px gaps. The third starts at 2 * 21 = 42, which
    // is where the THICK label begins; change the pitch and that offset together.
    const Rect2 r(origin + Vector2(21.0 * i, 0), Vector2(18, 6));
    c_->draw_rect(r, swatches[i]);
    c_->draw_rect(r, P::COLOR_TEXT.with_alpha(0.24), false, 1.0);
  }
  draw_text("THIN", origin + Vector2(0, 17), 9, P::COLOR_TEXT_DIM.with_alpha(0.72));
  draw_text("THICK", origin + Vector2(42, 17), 9, P::COLOR_TEXT_DIM.with_alpha(0.72));
}

void ForgeDrawPass::draw_billet_bloom() {
  const Rect2 b = points_bounds(v_->layout.to_screen(v_->model.get_polygon()));
  // Below the outline's centre by 22% of its height, or 5 px for a thin one, so the shadow and
  // glow show mostly under the metal. The stroke's width follows the height within 14 to 58 px: a
  // 40 px billet gives 0.72 * 40 + 13 = 41.8.
  const double y = b.get_center().y + std::max(5.0, 0.22 * b.size.y);
  const Vector2 from(b.position.x + 5, y);
  const Vector2 to(b.end().x - 5, y);
  const double w = engine::clampf(0.72 * b.size.y + 13, 14.0, 58.0);
  c_->draw_line(from + Vector2(4, 7), to + Vector2(4, 7), Color::from_hex("05040370"), w);
  const double heat = still_heat(v_->model.get_heat(), BLOOM_HEAT_STEP);
  const double i = engine::smoothstep(0.18, 1.0, heat);
  // The shadow above is drawn for cold metal too; only the glow stops here. smoothstep gives 0 up
  // to a heat of 0.18.
  if (i <= 0.01) return;
  const Color c = P::heat_color(heat);
  // Widest and faintest first: layer 4 is 40 px wider than the base at 0.025 of the intensity,
  // layer 0 is the base width at 0.053. Stacked, they brighten towards the line without a hard
  // edge.
  for (int layer = 4; layer >= 0; --layer) {
    c_->draw_line(from, to, c.with_alpha(i * (0.018 + 0.035 * (1.0 - layer / 5.0))),
                  w + 10.0 * layer);
  }
}

void ForgeDrawPass::draw_strike_afterimage() {
  // These points are drawn as they come, without layout.to_screen, so they must already be in
  // screen coordinates. Alpha falls in a straight line with the time left.
  if (v_->effects.afterimage_polygon().size() < 3) return;
  const double a = engine::clampf(
      v_->effects.afterimage_time() / ForgeStrikeEffects::STRIKE_AFTERIMAGE_SECONDS, 0.0, 1.0);
  c_->draw_colored_polygon(v_->effects.afterimage_polygon(), COLOR_AFTERIMAGE.with_alpha(0.07 * a));
  c_->draw_closed_polyline(v_->effects.afterimage_polygon(), COLOR_AFTERIMAGE.with_alpha(0.58 * a),
                           2.0, true);
}

void ForgeDrawPass::draw_live_blade_gradient() {
  const std::vector<ForgeSection> sections = v_->model.sections();
  if (sections.size() < 2) return;
  const double heat = still_heat(v_->model.get_heat(), BLADE_HEAT_STEP);
  // One quad for each pair of neighbouring sections, so n sections give n - 1 quads. Both quads at
  // a shared section use the same points and colours there, which lets the gradient run on without
  // a seam. Fewer than two sections leave nothing to span.
  for (size_t i = 0; i + 1 < sections.size(); ++i) {
    const ForgeSection& a = sections[i];
    const ForgeSection& b = sections[i + 1];
    const Color ua = P::section_color(a, heat, 0.72);
    const Color ub = P::section_color(b, heat, 0.72);
    const Color la = P::section_color(a, heat, 1.0);
    const Color lb = P::section_color(b, heat, 1.0);
    const std::vector<Vector2> quad = {v_->layout.blade_to_screen(Vector2(a.x, a.upper)),
                                       v_->layout.blade_to_screen(Vector2(b.x, b.upper)),
                                       v_->layout.blade_to_screen(Vector2(b.x, b.lower)),
                                       v_->layout.blade_to_screen(Vector2(a.x, a.lower))};
    // The colours go with the corners by position: upper a, upper b, lower b, lower a. Reordering
    // one list without the other would twist the shading.
    c_->draw_polygon(quad, {ua, ub, lb, la});
  }
}

void ForgeDrawPass::draw_hold_deformation_preview() {
  const std::vector<Vector2> live = v_->layout.to_screen(v_->model.get_polygon());
  const std::vector<Vector2> preview = v_->layout.to_screen(v_->hold.preview_polygon());
  // The arrows pair live[i] with preview[i], so both outlines need the same number of points. If
  // they differ the whole preview is left out, not just the arrows.
  if (live.size() != preview.size()) return;
  const Color p = P::power_color(v_->hold.power()).lerp(COLOR_PREVIEW, 0.42);
  // Swings between 0.72 and 0.92, once in about 785 ms (2 pi / 0.008). It follows the engine's
  // clock, so the preview moves only as often as this layer is repainted.
  const double pulse = 0.82 + 0.1 * std::sin(0.008 * double(engine::ticks_msec()));
  c_->draw_colored_polygon(preview, p.with_alpha(0.1 * pulse));
  c_->draw_closed_polyline(preview, p.with_alpha(0.62 * pulse), 2.0, true);
  for (size_t i = 0; i < live.size(); i += ForgeStrikeEffects::FLOW_LINE_SAMPLE_STEP) {
    // Points that barely move get no arrow, which keeps the arrows to where the blow would push
    // metal.
    if (live[i].distance_to(preview[i]) < ForgeStrikeEffects::FLOW_LINE_MIN_PIXELS) continue;
    draw_flow_arrow(live[i], preview[i], p.with_alpha(0.56 * pulse), 1.4);
  }
}

void ForgeDrawPass::draw_edge_mode_arrows() {
  const double pulse = 0.82 + 0.12 * std::sin(0.008 * double(engine::ticks_msec()));
  const Color c = P::COLOR_EDGE_ARROW.with_alpha(0.58 + 0.22 * pulse);
  // Three fixed places along the blade, each arrow starting above the upper edge and ending 10 px
  // below it. Only the tail moves with the pulse, so the tips stay put on the metal.
  for (double f : {0.22, 0.52, 0.8}) {
    const ForgeSection s = v_->model.section_at(f);
    const Vector2 edge = v_->layout.blade_to_screen(Vector2(s.x, s.upper));
    draw_flow_arrow(edge - Vector2(0, 30 + 5 * pulse), edge + Vector2(0, 10), c, 2.2);
  }
  if (v_->hold.active() && v_->has_aim) {
    // An accepted preview supplies the position the blow will really use, which may differ from
    // the aimed one; otherwise the arrow marks the aim itself.
    const Vector2 contact = v_->layout.blade_to_screen(
        v_->hold.preview().accepted ? v_->hold.preview().effective_hit_position : v_->selected_hit);
    draw_flow_arrow(contact - Vector2(0, 44), contact + Vector2(0, 14),
                    P::COLOR_EDGE_ARROW.with_alpha(0.92), 3.0);
  }
}

// Over the blade's middle, inside the anvil; 132 px wide, or as wide as
// the text and its 12 px insets need.
Rect2 ForgeDrawPass::hint_box(const ForgeDrawView& v) {
  const std::shared_ptr<engine::Font> font = engine::default_ui_font();
  const double text = font ? font->get_string_width(v.effects.hint(), 13) : 0.0;
  const double width = std::max(132.0, text + 24.0);
  const Rect2 b = points_bounds(v.layout.to_screen(v.model.get_polygon()));
  double x = b.get_center().x - width / 2.0;
  // The left limit is applied last, so a box wider than the anvil keeps its left edge 8 px inside
  // and runs over on the right.
  x = std::max(v.layout.anvil.position.x + 8.0, std::min(x, v.layout.anvil.end().x - 8.0 - width));
  // 38 is the box's 30 px height plus an 8 px gap above the blade, held at least 8 px below the
  // anvil's top.
  const double y = std::max(double(b.position.y) - 38.0, v.layout.anvil.position.y + 8.0);
  const Rect2 over(x, y, width, 30);
  if (!v.hold.active() || v.finished) return over;
  // A hold begun right after a change of mode: the hint keeps clear of the
  // gauge, under the blade, else beside the gauge where the anvil has room.
  const Rect2 disc = gauge_disc(v).grow(4);
  if (!over.intersects(disc)) return over;
  const Rect2& anvil = v.layout.anvil;
  const Rect2 under(x, std::min(double(b.end().y) + 8.0, anvil.end().y - 38.0), width, 30);
  if (!under.intersects(disc)) return under;
  // Under the blade was blocked as well. The box goes back to its first height and touches the
  // grown disc on the left if that stays 8 px inside the anvil, otherwise on the right.
  const double left = disc.position.x - width;
  return Rect2(left >= anvil.position.x + 8.0 ? left : disc.end().x, y, width, 30);
}

// The disc and its shadow ring.
Rect2 ForgeDrawPass::gauge_disc(const ForgeDrawView& v) {
  const Rect2 g = v.hold.gauge();
  // Repeats the radius of the dial in draw_swing_gauge plus its 20 px panel, so the two must
  // change together. A gauge 150 px on its shorter side gives 54 + 20 = 74.
  const double r = 0.36 * std::min(g.size.x, g.size.y) + 20.0;
  return Rect2(g.get_center() - Vector2(r, r), Vector2(2 * r, 2 * r));
}

std::vector<Rect2> ForgeDrawPass::plaques(const ForgeDrawView& v) {
  // The boxes covered by the pass's solid pieces. The 7 px round each meter matches the panel in
  // draw_meter_frame, and the gauge is listed under the same conditions that draw_layer uses to
  // paint it.
  std::vector<Rect2> out = {v.layout.anvil, v.layout.heat_meter.grow(7),
                            v.layout.integrity_meter.grow(7)};
  if (v.hold.active() && !v.finished) out.push_back(gauge_disc(v));
  if (v.effects.hint_visible()) out.push_back(hint_box(v));
  if (v.finished) out.push_back(v.layout.banner_rect(v.finished));
  return out;
}

void ForgeDrawPass::draw_mode_hint() {
  const Rect2 box = hint_box(*v_);
  // Fades from the first moment over the full hint time. The 12 px text inset below is half of the
  // 24 px that hint_box adds to the text's width.
  const double a =
      engine::clampf(v_->effects.hint_time() / ForgeStrikeEffects::MODE_HINT_SECONDS, 0.0, 1.0);
  c_->draw_rect(box, COLOR_PANEL.with_alpha(0.88 * a));
  c_->draw_rect(box, COLOR_PANEL_EDGE.with_alpha(0.9 * a), false, 1.5);
  draw_text(v_->effects.hint(), box.position + Vector2(12, 20), 13, P::COLOR_TEXT.with_alpha(a));
}

void ForgeDrawPass::draw_impact_flow_lines() {
  // p runs from 0 to 1 as the afterimage's time runs out. The lines grow from p = 0.2 to 0.72 and
  // then fade until 1: at p = 0.46 the growth is half through and eased to 0.75, and at p = 0.86
  // the full lines are at half strength.
  const double p =
      1.0 - v_->effects.afterimage_time() / ForgeStrikeEffects::STRIKE_AFTERIMAGE_SECONDS;
  const double r = ease_out_quad(engine::clampf((p - 0.2) / 0.52, 0.0, 1.0));
  const double f = 1.0 - engine::clampf((p - 0.72) / 0.28, 0.0, 1.0);
  for (const ForgeStrikeEffects::FlowLine& line : v_->effects.flow_lines()) {
    draw_flow_arrow(line.start, line.start + (line.end - line.start) * r,
                    P::COLOR_LIVE_YELLOW.with_alpha(f * (0.32 + 0.52 * line.strength)),
                    1.0 + 1.4 * line.strength);
  }
}

void ForgeDrawPass::draw_material_flow_feedback() {
  if (!v_->effects.flow_feedback()) return;
  draw_impact_flow_lines();
  const double p =
      1.0 - v_->effects.afterimage_time() / ForgeStrikeEffects::STRIKE_AFTERIMAGE_SECONDS;
  // The ring and arrows start a little after the flow lines, at p = 0.24, and reach full size at
  // 0.74, just after the fade has begun at 0.72. The return below skips the time before the start
  // and the very end.
  const double r = ease_out_quad(engine::clampf((p - 0.24) / 0.5, 0.0, 1.0));
  const double f = 1.0 - engine::clampf((p - 0.72) / 0.28, 0.0, 1.0);
  if (r <= 0.0 || f <= 0.0) return;
  const Vector2 o = v_->effects.flow_feedback()->origin;
  const double w = engine::clampf(v_->effects.flow_feedback()->power, 0.0, 1.0);
  c_->draw_arc(o, engine::lerp(7.0, 21.0 + 18.0 * w, r), 0.0, 2 * PI, 28,
               COLOR_AFTERIMAGE.with_alpha(f * (0.28 + 0.34 * w)), 2.0, true);
  // An edge blow shows one arrow coming down to the origin and one running along +x. The other
  // modes spread up, down and along +x.
  if (v_->effects.flow_feedback()->impact_mode == "edge") {
    const double d = engine::lerp(12.0, 30.0, w) * r;
    draw_flow_arrow(o - Vector2(0, d), o + Vector2(0, 5), COLOR_PREVIEW.with_alpha(0.72 * f), 2.0);
    const double g = engine::lerp(12.0, 38.0, w) * r;
    draw_flow_arrow(o + Vector2(4, 0), o + Vector2(g, 0), P::COLOR_LIVE_YELLOW.with_alpha(0.72 * f),
                    2.0);
  } else {
    const double e = engine::lerp(10.0, 34.0, w) * r;
    for (Vector2 d : {Vector2(0, -1), Vector2(0, 1), Vector2(1, 0)})
      draw_flow_arrow(o + d * 4.0, o + d * e, P::COLOR_LIVE_YELLOW.with_alpha(0.62 * f), 1.8);
  }
}

void ForgeDrawPass::draw_hammer(Vector2 centre, double angle, double opacity) {
  // Offsets are in the hammer's own frame, with the handle running 72 px down from the head, and
  // turn about centre. Moving or tilting the hammer therefore needs only centre and angle.
  auto at = [&](Vector2 offset) { return centre + offset.rotated(angle); };
  c_->draw_line(at(Vector2(0, -2)), at(Vector2(0, 72)), COLOR_WOOD_LIGHT.with_alpha(opacity), 9.0);
  c_->draw_line(at(Vector2(0, -2)), at(Vector2(0, 72)),
                Color::from_hex("27150f").with_alpha(opacity), 2.0);
  // Drawn after the handle so that it hides the handle's upper end.
  std::vector<Vector2> head;
  for (Vector2 p : {Vector2(-28, -11), Vector2(26, -11), Vector2(31, 9), Vector2(-25, 12)})
    head.push_back(at(p + Vector2(0, 2)));
  c_->draw_colored_polygon(head, COLOR_ANVIL_EDGE.with_alpha(opacity));
  c_->draw_closed_polyline(head, COLOR_ANVIL_SHINE.with_alpha(0.8 * opacity), 2.0, true);
}

void ForgeDrawPass::draw_impact_feedback() {
  const double p = 1.0 - v_->effects.impact_time() / ForgeStrikeEffects::IMPACT_ANIMATION_SECONDS;
  // The swing takes the first 45% of the animation (1 / 2.2), after which s stays at 1 and the
  // hammer rests 10 px above the hit. It fades from p = 0.7 to nothing at 1.
  const double s = std::min(2.2 * p, 1.0);
  const double y = engine::lerp(-88.0, -10.0, ease_out_quad(s));
  draw_hammer(v_->effects.impact_position() + Vector2(-16, y), engine::lerp(-0.78, 0.18, s),
              1.0 - std::max(0.0, p - 0.7) / 0.3);
  // The burst begins slightly before the swing ends: at p = 0.38 the eased fall is 97% done and
  // the hammer is about 12 px above the hit.
  if (p <= 0.38) return;
  const double b = engine::clampf((p - 0.38) / 0.62, 0.0, 1.0);
  const double radius = engine::lerp(6.0, 34.0 + 22.0 * v_->effects.impact_power(), b);
  c_->draw_arc(v_->effects.impact_position(), radius, 0.0, 2 * PI, 30,
               P::COLOR_LIVE_YELLOW.with_alpha(1.0 - b), 3.0, true);
  for (int k = 0; k < 8; ++k) {
    // Rays every 45 degrees, from 35% of the ring's radius out to the ring, so they grow and fade
    // with it.
    const Vector2 d = Vector2::from_angle(deg(45.0 * k));
    c_->draw_line(v_->effects.impact_position() + d * (0.35 * radius),
                  v_->effects.impact_position() + d * radius,
                  P::COLOR_LIVE_ORANGE.with_alpha(0.8 * (1.0 - b)), 1.5, true);
  }
}

void ForgeDrawPass::draw_sparks() {
  for (const ForgeStrikeEffects::Spark& s : v_->effects.sparks()) {
    const Vector2 dir = s.velocity.normalized();
    // The streak trails behind the spark, against its velocity, at three times its size. The floor
    // on max_life keeps the alpha from dividing by zero.
    c_->draw_line(s.position - dir * (3.0 * s.size), s.position,
                  P::COLOR_LIVE_YELLOW.with_alpha(
                      engine::clampf(s.life / std::max(0.01, s.max_life), 0.0, 1.0)),
                  s.size, true);
  }
}

void ForgeDrawPass::draw_swing_gauge() {
  const Vector2 centre = v_->hold.gauge().get_center();
  const double r = 0.36 * std::min(v_->hold.gauge().size.x, v_->hold.gauge().size.y);
  const Color pc = P::power_color(v_->hold.power());
  const double ms = double(engine::ticks_msec());
  if (v_->has_aim) {
    const Vector2 aim = v_->layout.blade_to_screen(v_->selected_hit);
    const double q = 10.0 + 2.2 * std::sin(0.012 * ms);
    c_->draw_circle(aim, q + 5.0, pc.with_alpha(0.08));
    c_->draw_arc(aim, q, 0.0, 2 * PI, 24, pc.with_alpha(0.72), 2.0, true);
    c_->draw_circle(aim, 3.5, P::COLOR_TEXT.with_alpha(0.9));
    const Vector2 to_centre = centre - aim;
    const double length = to_centre.length();
    // The guide line stops 22 px outside the dial, 2 px clear of its panel. An aim 150 px from the
    // centre with r = 54 gets a 74 px line; an aim under or close to the panel gets none, as the
    // length would be negative.
    if (length > ForgeInput::EPSILON && length > r + 22.0) {
      c_->draw_line(aim, aim + to_centre / length * (length - r - 22.0), pc.with_alpha(0.38), 2.0,
                    true);
    }
  }
  c_->draw_circle(centre + Vector2(0, 4), r + 23.0, Color::from_hex("0504037a"));
  c_->draw_circle(centre, r + 20.0, COLOR_PANEL.with_alpha(0.94));
  c_->draw_arc(centre, r + 20.0, 0.0, 2 * PI, 48, COLOR_PANEL_EDGE.with_alpha(0.94), 2.0, true);
  // The scale covers 260 degrees, from 140 to 400, in three equal arcs of about 86.7. The needle
  // uses the same start and span, so a power of 0.5 points to 270 degrees, straight up on a screen
  // whose y runs down.
  const double third = 260.0 / 3.0;
  c_->draw_arc(centre, r, deg(140), deg(140 + third), 24, P::COLOR_LIGHT_POWER.with_alpha(0.92),
               9.0, true);
  c_->draw_arc(centre, r, deg(140 + third), deg(140 + 2 * third), 24,
               P::COLOR_MEDIUM_POWER.with_alpha(0.92), 9.0, true);
  c_->draw_arc(centre, r, deg(140 + 2 * third), deg(400), 24, P::COLOR_HARD_POWER.with_alpha(0.92),
               9.0, true);
  const double needle = deg(140.0 + 260.0 * v_->hold.power());
  c_->draw_line(centre, centre + Vector2::from_angle(needle) * (r + 6.0), P::COLOR_TEXT, 3.0, true);
  c_->draw_circle(centre, 20.0, Color::from_hex("120d0be8"));
  c_->draw_circle(centre, 5.5, pc);
  draw_text(engine::format("%d%%", int64_t(engine::round_half_away(100.0 * v_->hold.power()))),
            centre + Vector2(-18, -5), 16, P::COLOR_TEXT);
  draw_text(P::impact_class_label(v_->hold.power()), centre + Vector2(-23, 17), 10, pc);
  draw_text("RELEASE", centre + Vector2(-27, r + 19), 10, P::COLOR_TEXT_DIM);
}

// Shared by the frame and the needle so that both use the same scale. 50 px on the left hold the
// name and 42 on the right the figure: a 220 px meter has a 128 px track. The 52 px minimum wins
// in a narrower meter.
Rect2 ForgeDrawPass::heat_track(const ForgeLayout& layout) {
  const Rect2& rect = layout.heat_meter;
  return Rect2(rect.position + Vector2(50, 5), Vector2(std::max(52.0, rect.size.x - 92.0), 14));
}

Rect2 ForgeDrawPass::integrity_track(const ForgeLayout& layout) {
  const Rect2& rect = layout.integrity_meter;
  return Rect2(rect.position + Vector2(48, 5), Vector2(std::max(54.0, rect.size.x - 92.0), 14));
}

void ForgeDrawPass::draw_meter_frame(const Rect2& rect, const Rect2& track, const char* name,
                                     Color (*ramp)(double)) {
  draw_panel(rect.grow(7), COLOR_PANEL.with_alpha(0.94), COLOR_PANEL_EDGE, 2.0);
  c_->draw_rect(track, Color::from_hex("0b0908"));
  // The ramp is painted as 28 flat steps, each sampled at its left edge and 1 px wider than its
  // share, so rounding leaves no dark gaps between them.
  const double seg = track.size.x / 28.0;
  for (int k = 0; k < 28; ++k)
    c_->draw_rect(Rect2(track.position.x + seg * k, track.position.y, seg + 1.0, track.size.y),
                  ramp(k / 28.0));
  // The ramp's address also tells which meter this is: heat_color gets the ideal heat band,
  // anything else gets the break threshold with the zone below it tinted. A new meter with its own
  // ramp would fall into the second branch.
  if (ramp == &P::heat_color) {
    const double lo = track.position.x + track.size.x * ForgeBladeModel::IDEAL_HEAT_LOW;
    const double hi = track.position.x + track.size.x * ForgeBladeModel::IDEAL_HEAT_HIGH;
    const Rect2 band(lo, track.position.y - 3, hi - lo, track.size.y + 6);
    c_->draw_rect(band, P::COLOR_STABLE.with_alpha(0.12));
    c_->draw_rect(band, P::COLOR_STABLE.with_alpha(0.88), false, 2.0);
  } else {
    const double threshold = engine::clampf(v_->model.break_integrity_threshold(), 0.0, 1.0);
    const double tx = track.position.x + track.size.x * threshold;
    c_->draw_rect(Rect2(track.position.x, track.position.y, tx - track.position.x, track.size.y),
                  P::COLOR_CRITICAL.with_alpha(0.18));
    c_->draw_line(Vector2(tx, track.position.y - 4), Vector2(tx, track.end().y + 4),
                  P::COLOR_CRITICAL, 2.0);
  }
  c_->draw_rect(track, P::COLOR_TEXT_DIM.with_alpha(0.32), false, 1.0);
  draw_text(name, rect.position + Vector2(7, 18), 12, P::COLOR_TEXT);
}

void ForgeDrawPass::draw_meter_mark(const Rect2& rect, const Rect2& track, double value,
                                    Color (*ramp)(double)) {
  // Expects a value from 0 to 1; draw_meter_marks clamps before calling. Without that the needle
  // would leave its track.
  const double x = track.position.x + track.size.x * value;
  c_->draw_line(Vector2(x, track.position.y - 5), Vector2(x, track.end().y + 5), Color(1, 1, 1, 1),
                2.5);
  c_->draw_circle(Vector2(x, track.get_center().y), 3.5, Color(1, 1, 1, 1));
  draw_text(engine::format("%.0f", 100.0 * value), rect.end() - Vector2(34, 6), 11, ramp(value));
}

// The two meters' frames stand apart from their needles and figures, which
// lie inside their own meter's track and corner: the frames can be kept as
// a picture while the needles move.
void ForgeDrawPass::draw_meter_frames() {
  draw_meter_frame(v_->layout.heat_meter, heat_track(v_->layout), "HEAT", &P::heat_color);
  draw_meter_frame(v_->layout.integrity_meter, integrity_track(v_->layout), "BODY",
                   &P::integrity_color);
}

void ForgeDrawPass::draw_meter_marks() {
  draw_meter_mark(v_->layout.heat_meter, heat_track(v_->layout),
                  engine::clampf(v_->model.get_heat(), 0.0, 1.0), &P::heat_color);
  draw_meter_mark(v_->layout.integrity_meter, integrity_track(v_->layout),
                  engine::clampf(v_->model.structural_integrity(), 0.0, 1.0), &P::integrity_color);
}

void ForgeDrawPass::draw_side_panel() {
  const Rect2& rect = v_->layout.portrait;
  const double heat = still_heat(v_->model.get_heat(), SIDE_PANEL_HEAT_STEP);
  const Color hc = P::heat_color(heat);
  // The halo goes down before the panel, whose fill is partly see-through, so some warmth shows in
  // it. At a rounded heat of 0 each alpha is 0 and the circles are skipped.
  for (int layer = 3; layer >= 0; --layer) {
    const double alpha = heat * (0.012 + 0.022 * (1.0 - layer / 4.0));
    if (alpha <= 0.0) continue;
    c_->draw_circle(rect.get_center(), 0.58 * std::max(rect.size.x, rect.size.y) + 12.0 * layer,
                    hc.with_alpha(alpha));
  }
  c_->draw_line(Vector2(rect.position.x + 16, rect.end().y + 4),
                Vector2(rect.end().x - 16, rect.end().y + 4), Color::from_hex("0504037a"), 14.0);
  draw_panel(rect, COLOR_PANEL.with_alpha(0.78), COLOR_PANEL_EDGE.with_alpha(0.78), 2.0);
  const Rect2 inner = rect.grow(-7);
  c_->draw_rect(inner, COLOR_PANEL_INNER.with_alpha(0.58));
  c_->draw_rect(inner, COLOR_PANEL_EDGE.with_alpha(0.42), false, 1.0);
}

void ForgeDrawPass::draw_finished_banner() {
  const Rect2 box = v_->layout.banner_rect(v_->finished);
  c_->draw_rect(box, Color::from_hex("17110fdd"));
  const ForgeResult& result = *v_->finished;  // drawn only once finished
  c_->draw_rect(box, result.broken ? P::COLOR_CRITICAL : P::COLOR_STABLE, false, 3.0);
  // Smaller only where even a row of its own is too narrow for the text.
  const double room = box.size.x - 2 * ForgeLayout::BANNER_TEXT_INSET;
  const double full = v_->layout.banner_text_width(v_->finished, ForgeLayout::BANNER_TEXT_SIZE);
  // Scales the text by the room it has: text 250 px wide in 200 px of room is drawn at 0.8 of its
  // size. The test for full > 0 keeps an empty width out of the division even when the insets
  // leave negative room.
  const double size = full > room && full > 0.0 ? ForgeLayout::BANNER_TEXT_SIZE * room / full
                                                : ForgeLayout::BANNER_TEXT_SIZE;
  draw_text(ForgeLayout::banner_text(result),
            box.position + Vector2(ForgeLayout::BANNER_TEXT_INSET, 34), size, P::COLOR_TEXT);
}

}  // namespace vellicor
