/*
 * Paints one frame of the act map from a read-only view and keeps no state of its own. Travel
 * lines go down first so that the nodes cover them, and each node is built up in layers: shadow,
 * paper hexagon, coloured core, outline, glyph and, for a boss, a centre disc. Positions come from
 * the layout, while the steps decide which links and nodes appear and how opaque they are. Ids the
 * layout doesn't know are passed over.
 */
#include "map_ui/act_map_draw_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas_item.h"
#include "map/act_map_generator.h"
#include "map/map_site_placement.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;

namespace {

constexpr Color FILL_START{0.12, 0.44, 0.39, 1.0};
constexpr Color FILL_REST{0.7, 0.47, 0.18, 1.0};
constexpr Color FILL_BOSS{0.5, 0.12, 0.12, 1.0};
constexpr Color FILL_ENCOUNTER{0.62, 0.24, 0.22, 1.0};
constexpr Color TRAVEL_LINE{0.2, 0.12, 0.07, 0.84};
// Dash and gap are held to these lengths: a dash far below the line's float
// resolution never advanced the walk along it, and a link of millions of
// dashes filled gigabytes with draw commands. A link longer than its bound
// of dashes keeps its pattern with longer dashes and gaps.
constexpr double MIN_DASH_LENGTH = 1.0;
constexpr double MAX_DASH_PART = 1e9;
constexpr int MAX_DASHES_PER_LINK = 128;

Color rgba(double r, double g, double b, double a) {
  return Color(r, g, b, a);
}

Color with_alpha(Color c, double a) {
  c.a = float(a);
  return c;
}

// An unknown or empty type gets the encounter fill.
Color fill_for_type(const std::string& type) {
  if (type == ActMapGenerator::TYPE_START) return FILL_START;
  if (type == ActMapGenerator::TYPE_REST) return FILL_REST;
  if (type == ActMapGenerator::TYPE_BOSS) return FILL_BOSS;
  return FILL_ENCOUNTER;
}

// Works on its own copy of the points, so the caller's hexagon stays in place for the layers drawn
// after the shadow.
std::vector<Vector2> moved(std::vector<Vector2> points, Vector2 by) {
  for (Vector2& p : points) p += by;
  return points;
}

}  // namespace

void ActMapDrawPass::draw(engine::CanvasItem& canvas, const ActMapDrawView& view) const {
  const ActMapLayout& layout = view.layout;
  const ActMapSteps& steps = view.steps;
  for (const ActMapEdge& e : steps.traveled()) {
    const ActMapLayout::Node* a = layout.node(e.from);
    const ActMapLayout::Node* b = layout.node(e.to);
    if (a && b) draw_travel_line(canvas, a->position, b->position, 1.0, view.dashes);
  }
  if (const ActMapSteps::Travel& t = steps.travel(); t.active) {
    const ActMapLayout::Node* a = layout.node(t.from);
    const ActMapLayout::Node* b = layout.node(t.to);
    if (a && b) draw_travel_line(canvas, a->position, b->position, t.progress, view.dashes);
  }
  const std::vector<int64_t>& visible = steps.visible();
  for (int64_t id : visible) {
    if (const ActMapLayout::Node* n = layout.node(id))
      draw_node(canvas, view, *n, steps.node_alpha(id, view.durations));
  }
  // A node can be both visible and fading. Drawing it twice would stack two translucent copies and
  // make it look more opaque than its alpha.
  for (int64_t id : steps.fading()) {
    if (std::find(visible.begin(), visible.end(), id) != visible.end()) continue;
    if (const ActMapLayout::Node* n = layout.node(id))
      draw_node(canvas, view, *n, steps.node_alpha(id, view.durations));
  }
}

void ActMapDrawPass::draw_node(engine::CanvasItem& canvas, const ActMapDrawView& view,
                               const ActMapLayout::Node& node, double a) {
  // Written as a negated test so that a NaN opacity is skipped too.
  if (!(a > 0)) return;
  double radius = view.node_hex_radius;
  // The 1.08 is repeated in ActMapLayout::framing_zoom, which reserves room for this largest
  // hexagon; change the two together.
  if (node.id == view.steps.current()) {
    radius *= 1.08;
  } else if (view.steps.is_offered(node.id)) {
    radius *= 1.04;
  }
  const std::vector<Vector2> hex = ActMapLayout::hex_points(node.position, radius);
  canvas.draw_colored_polygon(moved(hex, Vector2(3, 4)), rgba(0.14, 0.1, 0.08, 0.3 * a));
  canvas.draw_colored_polygon(hex, rgba(0.94, 0.84, 0.58, a));
  canvas.draw_colored_polygon(ActMapLayout::hex_points(node.position, 0.68 * radius),
                              with_alpha(fill_for_type(node.type), a));
  canvas.draw_closed_polyline(hex, rgba(0.13, 0.08, 0.04, 0.88 * a), 3.2, true);
  draw_site_glyph(canvas, node.site_type, node.position, a);
  if (node.type == ActMapGenerator::TYPE_BOSS) {
    // The floor of 4 matches the one in hex_points, so the disc keeps its proportion to the
    // hexagon at tiny radii.
    canvas.draw_circle(node.position, 0.18 * std::max(radius, 4.0), rgba(0.12, 0.07, 0.04, a));
  }
}

void ActMapDrawPass::draw_site_glyph(engine::CanvasItem& canvas, const std::string& site, Vector2 c,
                                     double a) {
  // Glyph offsets are fixed map units and don't scale with the node's hexagon; the widest reaches
  // 18 units from the centre. Both colours are multiplied by the node's opacity so the glyph fades
  // with it.
  const Color ink = rgba(0.12, 0.07, 0.04, 0.82 * a);
  const Color mark = rgba(0.94, 0.75, 0.4, 0.58 * a);
  auto line = [&](Vector2 from, Vector2 to, double width, Color color) {
    canvas.draw_line(c + from, c + to, color, width, true);
  };
  if (site == MapSitePlacement::SITE_TOWN) {
    canvas.draw_rect(engine::Rect2(c + Vector2(-9, -7), Vector2(18, 14)), ink, false, 2.5, true);
    line(Vector2(-10, -7), Vector2(0, -16), 2.5, ink);
    line(Vector2(10, -7), Vector2(0, -16), 2.5, ink);
  } else if (site == MapSitePlacement::SITE_CAMP) {
    line(Vector2(-12, 10), Vector2(0, -14), 3.0, ink);
    line(Vector2(12, 10), Vector2(0, -14), 3.0, ink);
    line(Vector2(-9, 10), Vector2(9, 10), 2.0, mark);
  } else if (site == MapSitePlacement::SITE_CROSSING) {
    line(Vector2(-15, -8), Vector2(15, 8), 3.0, ink);
    line(Vector2(-15, 8), Vector2(15, -8), 3.0, ink);
  } else if (site == MapSitePlacement::SITE_LANDMARK) {
    canvas.draw_polyline({c + Vector2(-14, 12), c + Vector2(-3, -14), c + Vector2(4, 2),
                          c + Vector2(11, -11), c + Vector2(18, 12)},
                         ink, 3.0, true);
  } else if (site == MapSitePlacement::SITE_THREAT) {
    line(Vector2(-12, -12), Vector2(12, 12), 3.4, ink);
    line(Vector2(12, -12), Vector2(-12, 12), 3.4, ink);
  } else {
    // Any other site kind, an empty one included, becomes a plain disc.
    canvas.draw_circle(c, 7.0, ink);
  }
}

void ActMapDrawPass::draw_travel_line(engine::CanvasItem& canvas, Vector2 from, Vector2 to,
                                      double progress, const ActMapDashes& dashes) {
  const double length = from.distance_to(to);
  // A dash length of 0 or less draws no travel line.
  if (!(length > 0) || !std::isfinite(length) || !(progress > 0) || !(dashes.length > 0)) return;
  const Vector2 dir = (to - from) / length;
  const double s0 = 0.82 * dashes.node_radius;
  if (!std::isfinite(s0)) return;
  // Distances run from the centre of the first node. With a length of 200 and the default radius,
  // s0 is 18.04 and the far limit 181.96, so half progress gives 18.04 + 163.92 * 0.5 = 100. Nodes
  // closer than twice s0 leave end equal to s0, and nothing is drawn.
  const double end = s0 + (std::max(length - s0, s0) - s0) * std::clamp(progress, 0.0, 1.0);
  double dash = std::min(std::max(dashes.length, MIN_DASH_LENGTH), MAX_DASH_PART);
  // A gap of 0 or less, or NaN, joins the dashes into an unbroken line.
  double gap = dashes.gap > 0 ? std::min(dashes.gap, MAX_DASH_PART) : 0.0;
  // The default 28 + 20 pattern covers 48 * 128 = 6144 units. A span of 12288 gives 2, so dashes
  // grow to 56 and gaps to 40, and the loop's bound still reaches the end.
  const double fits = (end - s0) / ((dash + gap) * MAX_DASHES_PER_LINK);
  if (fits > 1.0) {
    dash *= fits;
    gap *= fits;
  }
  const double step = dash + gap;
  for (int i = 0; i < MAX_DASHES_PER_LINK; ++i) {
    // Computed from the index rather than summed up, so rounding errors don't build up along the
    // line.
    const double s = s0 + i * step;
    if (!(s < end)) break;
    // Cutting the last dash at the end lets a running line grow smoothly instead of a whole dash
    // at a time.
    const double dash_end = std::min(s + dash, end);
    // Zero-length dashes would still draw their end discs.
    if (!(dash_end > s)) continue;
    const Vector2 a = from + dir * s;
    const Vector2 b = from + dir * dash_end;
    canvas.draw_line(a, b, TRAVEL_LINE, dashes.width, true);
    // The discs round off the dash and stick out half a width at each end, so the default gap of
    // 20 shows as 13.
    canvas.draw_circle(a, dashes.width / 2.0, TRAVEL_LINE);
    canvas.draw_circle(b, dashes.width / 2.0, TRAVEL_LINE);
  }
}

}  // namespace vellicor
