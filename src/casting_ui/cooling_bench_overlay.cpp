/*
 * Places and paints the plaque shown while the blade cools, with the pour's grade and quality on
 * it. set_result reduces a result record to a grade, a whole-number quality and a title, then asks
 * for a redraw. Both _draw and layout_metrics take their figures from one geometry function, so
 * the reported layout is the painted one. Placement is a separate function that fits the plaque to
 * the canvas and, in portrait, to the stage. Nothing here changes the result record.
 */
#include "casting_ui/cooling_bench_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "casting/pour_result.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// The canvas size at which the placement scale is 1; the plaque width and height below are given
// at that scale.
constexpr double FLOW_REFERENCE_WIDTH = 1280;
constexpr double FLOW_REFERENCE_HEIGHT = 720;
constexpr double PLAQUE_WIDTH = 470;
constexpr double PLAQUE_HEIGHT = 158;
// These minimums are plain pixels and are not scaled, so the plaque stays legible on small
// canvases.
constexpr double PLAQUE_MIN_WIDTH = 318;
constexpr double PORTRAIT_MIN_HEIGHT = 116;
constexpr double COMPACT_MIN_HEIGHT = 110;
// Beyond any quality a pour can score; keeps the rounding inside an int.
constexpr double QUALITY_LIMIT = 1e9;

const Color INK(0.12, 0.068, 0.034, 1);
const Color TAG(0.77, 0.54, 0.29, 0.94);
const Color BODY(0.29, 0.17, 0.09, 1);
const Color BODY_EDGE(0.16, 0.09, 0.045, 1);
const Color ENAMEL(0.68, 0.49, 0.3, 1);
const Color COPPER(0.78, 0.45, 0.22, 1);
const Color HOT(0.93, 0.45, 0.16, 1);
const Color RAIL(0.13, 0.08, 0.045, 1);

// Every figure of the plaque at one size, so drawing and measuring agree.
struct Geometry {
  double w = 0, h = 0, s = 0;
  Rect2 inner, rail, blade, tag;
  double title_font = 0, detail_font = 0, title_baseline = 0, detail_baseline = 0;
};

// Lays out the whole plaque for one size. The smaller of the two ratios sets the scale, so shapes
// keep their proportions, while the fixed minimums keep rail and text readable when the scale is
// small. The caller checks that the size is usable.
Geometry geometry(Vector2 size) {
  Geometry g;
  g.w = size.x;
  g.h = size.y;
  const double s = std::min(g.w / CoolingBenchOverlay::REFERENCE_WIDTH,
                            g.h / CoolingBenchOverlay::REFERENCE_HEIGHT);
  g.s = s;
  g.inner = Rect2(12 * s, 11 * s, g.w - 24 * s, g.h - 23 * s);
  const double rail_h = std::max(14.0, 18 * s);
  g.rail = Rect2(g.inner.position.x + 24 * s, g.inner.position.y + 46 * s, g.inner.size.x - 48 * s,
                 rail_h);
  const double m = 26 * s;
  // The blade stands a little taller than the rail, by 2 * s but never more than 5.5: at s = 1 the
  // rail is 18 and the blade 20. It is centred on the rail, so it overhangs equally above and
  // below.
  const double b = std::min(rail_h + 5.5, std::max(14.0, rail_h + 2 * s));
  const double rail_centre = g.rail.position.y + rail_h / 2;
  // On a very narrow plaque the margins could exceed the rail; the width then stops at 0 and _draw
  // leaves the blade out.
  g.blade =
      Rect2(g.rail.position.x + m, rail_centre - b / 2, std::max(0.0, g.rail.size.x - 2 * m), b);
  g.title_font = std::max(16.0, 22 * s);
  const double d = std::max(13.0, 15 * s);
  g.detail_font = d;
  const double rail_bottom = g.rail.position.y + rail_h;
  // The row sits under the rail unless that would crowd the bottom edge, in which case the second
  // figure pulls it up. With s = 1 and h = 158 the rail ends at 75, so the baseline is min(100,
  // 128) = 100.
  g.detail_baseline =
      std::min(rail_bottom + d + std::max(6.0, 10 * s), g.h - std::max(14.0, 15 * s) - d);
  // The limit to the inner panel is applied last, so it wins over the 180 minimum.
  const double tag_w = std::min(g.inner.size.x - 36 * s, std::max(180.0, 0.76 * g.inner.size.x));
  const double tag_h = std::max(18.0, d + 7);
  const double inner_cx = g.inner.position.x + g.inner.size.x / 2;
  // Placed from the text baseline so the two move together: at s = 1 with the baseline at 100, the
  // tag runs from 81 to 103.
  g.tag = Rect2(inner_cx - tag_w / 2, g.detail_baseline - d - 4, tag_w, tag_h);
  g.title_baseline = g.inner.position.y + 31 * s;
  return g;
}

// An eight-point outline that looks hand-cut. The offsets are fixed shares of a tenth of the
// shorter side, so redraws do not flicker, and each point stays within the rect.
std::vector<Vector2> ragged_points(Rect2 r) {
  const double w = r.size.x, h = r.size.y;
  const double n = 0.1 * std::min(w, h);
  const Vector2 o = r.position;
  return {o + Vector2(0.52 * n, 0),     o + Vector2(w - 0.4 * n, 0.05 * n),
          o + Vector2(w, 0.65 * n),     o + Vector2(w - 0.16 * n, h - 0.5 * n),
          o + Vector2(w - 0.82 * n, h), o + Vector2(0.32 * n, h - 0.04 * n),
          o + Vector2(0, h - 0.62 * n), o + Vector2(0.06 * n, 0.42 * n)};
}

// Moves all four sides inward by the same amount, hence twice that off the size.
Rect2 inset(Rect2 r, double by) {
  return Rect2(r.position + Vector2(by, by), r.size - Vector2(2 * by, 2 * by));
}

Vector2 rect_centre(Rect2 r) {
  return r.position + r.size * 0.5;
}

// Twenty points, 18 degrees apart, starting at the right-hand end. The first point is not repeated
// at the end.
std::vector<Vector2> oval_points(Rect2 r) {
  constexpr int SEGMENTS = 20;
  std::vector<Vector2> points;
  points.reserve(SEGMENTS);
  const Vector2 c = rect_centre(r);
  for (int i = 0; i < SEGMENTS; ++i) {
    const double a = 2 * M_PI * i / SEGMENTS;
    points.emplace_back(c.x + std::cos(a) * r.size.x / 2, c.y + std::sin(a) * r.size.y / 2);
  }
  return points;
}

Rect2 oval_at(Vector2 centre, double w, double h) {
  return Rect2(centre - Vector2(w / 2, h / 2), Vector2(w, h));
}

engine::Array words(std::initializer_list<const char*> items) {
  engine::Array a;
  for (const char* item : items) a.push_back(item);
  return a;
}

}  // namespace

// Gives the plaque's rect: centred near the canvas bottom, or in portrait over the lower part of
// the stage when a usable one is given. A canvas of 640 by 360 has s = 0.5, so the width of 235 is
// raised to 318 and the height of 79 to 110, which puts the plaque at (161, 237).
Rect2 cooling_overlay_placement(Vector2 canvas_size, Rect2 stage) {
  double w = canvas_size.x, h = canvas_size.y;
  // The negated test also catches NaN, and falls back to the reference size.
  if (!(w > 1 && h > 1)) {
    w = FLOW_REFERENCE_WIDTH;
    h = FLOW_REFERENCE_HEIGHT;
  }
  double s = std::min(w / FLOW_REFERENCE_WIDTH, h / FLOW_REFERENCE_HEIGHT);
  const bool portrait = h > w;
  // Fitting a landscape reference into a tall canvas gives a tiny scale. At 720 by 1280 it would
  // be 0.5625; the portrait figures raise it to 1.
  if (portrait) s = std::max(s, std::min(w / 720, h / 920));
  double width = PLAQUE_WIDTH * s, height = PLAQUE_HEIGHT * s;
  if (portrait) {
    // The canvas limit is applied after the minimum width, so the side margins win on a very
    // narrow canvas.
    width = std::min(w - 64 * s, std::max(width, PLAQUE_MIN_WIDTH));
    height = std::max(height, PORTRAIT_MIN_HEIGHT);
  } else if (w < FLOW_REFERENCE_WIDTH || h < FLOW_REFERENCE_HEIGHT) {
    width = std::min(w - 64 * s, std::max(width, PLAQUE_MIN_WIDTH));
    height = std::max(height, COMPACT_MIN_HEIGHT);
  }
  double x = w / 2 - width / 2;
  double y = h - height - 26 * s;
  if (portrait && stage.size.x > 1 && stage.size.y > 1) {
    const double left = stage.position.x, right = stage.position.x + stage.size.x;
    // With s = 1 and a stage 700 high starting at y = 200, the band begins at 648 and the plaque
    // at 660, as long as that leaves 8 pixels below it within the stage.
    const double band_top = stage.position.y + 0.64 * stage.size.y;
    const double gap = std::max(6.0, 12 * s);
    // When the plaque is wider than the stage allows, the clamp's lower bound would exceed its
    // upper one, which std::clamp does not permit; the plaque is then aligned to the left edge
    // instead.
    if (width > stage.size.x - 16 * s) {
      x = left + 8 * s;
    } else {
      x = std::clamp(left + stage.size.x / 2 - width / 2, left + 8 * s, right - width - 8 * s);
    }
    y = std::min(band_top + gap, stage.position.y + stage.size.y - height - 8 * s);
  }
  return Rect2(x, y, width, height);
}

CoolingBenchOverlay::CoolingBenchOverlay() : CoolingBenchOverlay("CoolingBenchOverlay") {}
CoolingBenchOverlay::CoolingBenchOverlay(std::string name) : Control(std::move(name)) {
  // The plaque is only for looking at, so pointer events are not taken by it.
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

// Missing entries fall back to the default grade and to quality 0, so a partial record still gives
// a complete plaque.
void CoolingBenchOverlay::set_result(const Dictionary& result) {
  const PourResultSummary summary = PourResultSummary::read(result);
  grade_ = summary.grade.value_or(DEFAULT_GRADE);
  double q = summary.quality.value_or(0.0);
  if (!std::isfinite(q)) q = 0;
  // Clamped before the cast, because converting a double outside the range of int is undefined. A
  // quality of 87.5 shows as 88.
  quality_ = static_cast<int>(std::round(std::clamp(q, -QUALITY_LIMIT, QUALITY_LIMIT)));
  message_ = TITLE;
  queue_redraw();
}

std::string CoolingBenchOverlay::get_detail_text() const {
  // Tested on the rounded figure, so 0.4 shows the grade alone, while 85 with the grade Good reads
  // "Good | 85 quality".
  if (quality_ <= 0) return grade_;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d", quality_);
  return grade_ + " | " + buffer + " quality";
}

// Measures the layout for any size without drawing. A size of 1 pixel or less yields an empty
// dictionary, matching _draw, which paints nothing then.
Dictionary CoolingBenchOverlay::layout_metrics(Vector2 size) {
  Dictionary m;
  if (!(size.x > 1 && size.y > 1)) return m;
  const Geometry g = geometry(size);
  const double rail_bottom = g.rail.position.y + g.rail.size.y;
  // Allows a full font size below the baseline. With s = 1 and h = 158 that is 115, leaving a
  // bottom clearance of 43.
  const double text_bottom = g.detail_baseline + g.detail_font;
  m.set("draw_scale", g.s);
  m.set("title_baseline_y", g.title_baseline);
  m.set("title_font_size", g.title_font);
  m.set("rail_rect", g.rail);
  m.set("blade_preview_rect", g.blade);
  m.set("detail_tag_rect", g.tag);
  m.set("detail_baseline_y", g.detail_baseline);
  m.set("detail_font_size", g.detail_font);
  m.set("detail_text_bottom", text_bottom);
  m.set("detail_bottom_clearance", std::max(0.0, g.h - text_bottom));
  m.set("detail_gap_from_rail", std::max(0.0, g.detail_baseline - rail_bottom));
  return m;
}

// Fixed words describe the look, while the grade, quality, message and layout metrics follow the
// current state and size.
Dictionary CoolingBenchOverlay::get_overlay_summary() const {
  Dictionary d;
  d.set("source", "procedural_draw");
  d.set("frame", "cooling_bench_workshop_plaque");
  d.set("surface", "hammered_cooling_enamel");
  d.set("grade", grade_);
  d.set("quality", quality_);
  d.set("message", message_);
  d.set("portrait_anchor_treatment", "mounted_to_workbench_front");
  d.set("portrait_readability_policy", "separate_title_rail_detail_rows");
  d.set("compact_readability_policy", "expanded_cooling_plaque_rows");
  d.set("detail_row_style", "inset_readable_result_tag");
  d.set("detail_contrast_policy", "dark_ink_on_warm_tag");
  d.set("blade_preview_treatment", "raised_hot_blade_in_cooling_cradle");
  d.set("blade_preview_role", "reward_focus");
  d.set("visual_features",
        words({"workbench_mount_tabs", "table_contact_shadow", "raised_blade_reward_focus"}));
  d.set("layout_metrics", layout_metrics(get_size()));
  return d;
}

void CoolingBenchOverlay::_notification(int what) {
  Control::_notification(what);
  // The geometry is derived from the size, so the old drawing no longer fits after a resize.
  if (what == engine::NOTIFICATION_RESIZED) queue_redraw();
}

// Paints from back to front: shadow, body, enamel, fittings, rail, blade, then the text. Later
// shapes cover earlier ones, so moving a block changes what is visible.
void CoolingBenchOverlay::_draw() {
  const Vector2 size = get_size();
  if (!(size.x > 1 && size.y > 1)) return;
  const Geometry g = geometry(size);
  const double s = g.s;
  // An outline width of 0 or a fully transparent outline draws the fill alone, as the shadow below
  // does.
  auto ragged = [this](Rect2 r, Color fill, double outline_width, Color outline) {
    const std::vector<Vector2> points = ragged_points(r);
    draw_colored_polygon(points, fill, {}, nullptr, true);
    if (outline_width > 0 && outline.a > 0)
      draw_closed_polyline(points, outline, outline_width, true);
  };
  auto oval = [this](Rect2 r, Color c) {
    draw_colored_polygon(oval_points(r), c, {}, nullptr, true);
  };

  const Rect2 whole(Vector2(), size);
  ragged(Rect2(whole.position + Vector2(6, 8) * s, size), Color(0.05, 0.03, 0.02, 0.3), 0, {});
  // The inset leaves room for the outline, whose outer half is 1.1 * s wide, inside the control's
  // own rect.
  ragged(inset(whole, 2 * s), BODY, 2.2 * s, BODY_EDGE);
  ragged(g.inner, ENAMEL, 1 * s, Color(0.3, 0.18, 0.09, 0.35));

  const double il = g.inner.position.x, it = g.inner.position.y;
  const double ir = il + g.inner.size.x, ib = it + g.inner.size.y;
  draw_line(Vector2(il + 18 * s, it + 2 * s), Vector2(ir - 18 * s, it + 2 * s),
            Color(1, 0.88, 0.66, 0.35), std::max(1.0, 1.2 * s), true);
  draw_line(Vector2(il + 18 * s, ib - 2 * s), Vector2(ir - 18 * s, ib - 2 * s),
            Color(0.2, 0.1, 0.05, 0.35), std::max(1.0, 1.2 * s), true);

  // A dark oval with a smaller copper one on the same centre makes each corner stud.
  for (const Vector2 c : {Vector2(15 * s, 16 * s), Vector2(g.w - 15 * s, 16 * s),
                          Vector2(15 * s, g.h - 15 * s), Vector2(g.w - 15 * s, g.h - 15 * s)}) {
    oval(oval_at(c, 8.4 * s, 7.2 * s), BODY_EDGE);
    oval(oval_at(c, 4.4 * s, 3.6 * s), COPPER);
  }

  oval(Rect2(24 * s, g.h - 15 * s, g.w - 48 * s, 14 * s), Color(0.05, 0.03, 0.02, 0.28));
  // Shares of the full width; taking off 18 * s, half the tab's width, centres each tab on its
  // mark.
  for (const double across : {0.18, 0.82}) {
    const Rect2 tab(across * g.w - 18 * s, 2 * s, 36 * s, 17 * s);
    ragged(tab, BODY, std::max(1.0, 1.1 * s), BODY_EDGE);
    draw_line(tab.position + Vector2(4 * s, 4 * s), tab.position + Vector2(32 * s, 4 * s),
              Color(0.85, 0.55, 0.3, 0.4), std::max(1.0, 1 * s), true);
    const double cy = tab.position.y + tab.size.y / 2;
    oval(oval_at(Vector2(tab.position.x + 8 * s, cy), 4.8 * s, 4 * s), BODY_EDGE);
    oval(oval_at(Vector2(tab.position.x + tab.size.x - 8 * s, cy), 4.8 * s, 4 * s), BODY_EDGE);
  }

  ragged(g.rail, RAIL, 1 * s, Color(0.05, 0.03, 0.02, 0.8));

  // The same blade for every result: the plaque rewards the pour, not its shape.
  const Rect2 b = g.blade;
  if (b.size.x > 0 && b.size.y > 0) {
    const double left = b.position.x, right = b.position.x + b.size.x;
    const double cy = b.position.y + b.size.y / 2, half = b.size.y / 2;
    // Measured from the two ends by scale alone, so extra plaque width lengthens the straight part
    // between shoulder and bevel and leaves tip and hilt unchanged.
    const double shoulder = left + 23 * s, bevel = right - 13 * s, back = left + 9 * s;
    const std::vector<Vector2> outline = {Vector2(back, cy - 0.23 * b.size.y),
                                          Vector2(shoulder, cy - 0.23 * b.size.y),
                                          Vector2(shoulder, cy - half),
                                          Vector2(bevel, cy - 0.32 * b.size.y),
                                          Vector2(right, cy),
                                          Vector2(bevel, cy + 0.32 * b.size.y),
                                          Vector2(shoulder, cy + half),
                                          Vector2(shoulder, cy + 0.23 * b.size.y),
                                          Vector2(back, cy + 0.23 * b.size.y)};
    draw_colored_polygon(outline, BODY_EDGE, {}, nullptr, true);
    const double in = std::max(1.0, 1.5 * s);
    // The hot face lies on the dark silhouette, pulled in by a line's width so that the silhouette
    // shows as an edge around it.
    const std::vector<Vector2> body = {
        Vector2(shoulder + in, cy - half + in), Vector2(bevel, cy - 0.32 * b.size.y + in),
        Vector2(right - 2 * in, cy), Vector2(bevel, cy + 0.32 * b.size.y - in),
        Vector2(shoulder + in, cy + half - in)};
    draw_colored_polygon(body, HOT, {}, nullptr, true);
    draw_line(Vector2(shoulder + 3 * in, cy - half * 0.45), Vector2(bevel - in, cy - half * 0.3),
              Color(1, 0.86, 0.6, 0.8), std::max(1.0, 1 * s), true);
    draw_line(Vector2(shoulder + 3 * in, cy + half * 0.45), Vector2(bevel - in, cy + half * 0.3),
              Color(0.45, 0.16, 0.06, 0.8), std::max(1.0, 1 * s), true);
    const double guard_h = 1.16 * b.size.y;
    // The guard ends exactly at the shoulder and stands 1.16 times the blade's height; the grip
    // fills the space from the left end up to it. Both are drawn over the dark silhouette.
    draw_rect(Rect2(shoulder - 4 * s, cy - guard_h / 2, 4 * s, guard_h), BODY_EDGE);
    draw_rect(Rect2(left, cy - 0.12 * b.size.y, shoulder - 4 * s - left, 0.24 * b.size.y), COPPER);
  }

  // Four faint strokes at even steps along the rail, each leaning up and to the right.
  for (const double at : {0.25, 0.41, 0.57, 0.73}) {
    const Vector2 from(g.rail.position.x + at * g.rail.size.x,
                       g.rail.position.y + 0.45 * g.rail.size.y);
    draw_line(from, from + Vector2(10 * s, -9 * s), Color(1, 0.9, 0.75, 0.18), std::max(1.0, 1 * s),
              true);
  }

  const auto font = get_font_face(FontFace::ROCKNROLL);
  draw_string(font, Vector2(il, g.title_baseline), message_, engine::HorizontalAlignment::CENTER,
              g.inner.size.x, g.title_font, INK);

  // The tag has to be painted before the detail text, which is centred across the tag's width on
  // the shared baseline.
  ragged(g.tag, TAG, std::max(1.0, 1 * s), Color(0.3, 0.17, 0.08, 0.6));
  draw_line(g.tag.position + Vector2(10 * s, 2), g.tag.position + Vector2(g.tag.size.x - 10 * s, 2),
            Color(1, 0.9, 0.72, 0.4), std::max(1.0, 1 * s), true);
  draw_string(font, Vector2(g.tag.position.x, g.detail_baseline), get_detail_text(),
              engine::HorizontalAlignment::CENTER, g.tag.size.x, g.detail_font, INK);
}

}  // namespace vellicor
