/*
 * Draws the side pour's plates, tabs, meter and button as layers of simple shapes on one canvas
 * item. The larger pieces are built from ragged_rect and oval, with straight lines for highlights
 * and shade, while the static helpers only compute colours and geometry. Later calls paint over
 * earlier ones, so the order inside a method runs from shadow to rim to face to detail and must be
 * kept. The pen holds just a reference to the canvas, which has to outlive it.
 */
#include "casting_ui/side_pour_pen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "casting/side_pour_speed_score.h"
#include "engine/canvas/canvas_item.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

const Color PANEL_COLOR(0.86, 0.74, 0.55, 1);

}  // namespace

// Replaces the alpha rather than multiplying it, so a colour that is already translucent doesn't
// get fainter.
Color SidePourPen::at_opacity(Color c, double a) {
  c.a = static_cast<float>(a);
  return c;
}

// A negative amount shrinks the rect about its centre, which is how plate and bolted_button get
// their inner faces.
Rect2 SidePourPen::grown(Rect2 r, double by) {
  return Rect2(r.position - Vector2(by, by), r.size + Vector2(2 * by, 2 * by));
}

// The order is top left, top right, bottom left, bottom right. That suits separate bolts but would
// cross over itself if joined up as an outline.
std::array<Vector2, 4> SidePourPen::corners_in(Rect2 r, double dx, double dy) {
  return {r.position + Vector2(dx, dy), r.position + Vector2(r.size.x - dx, dy),
          r.position + Vector2(dx, r.size.y - dy), r.position + r.size - Vector2(dx, dy)};
}

Rect2 SidePourPen::oval_at(Vector2 centre, double w, double h) {
  return Rect2(centre - Vector2(w / 2, h / 2), Vector2(w, h));
}

void SidePourPen::ragged_rect(Rect2 r, Color fill, Color stroke, double stroke_width) const {
  // The unevenness follows the shorter side: a 246 x 86 plate gives n = 6.88 px. The eight points,
  // two to a corner, run clockwise and stay within r, so the raggedness cuts into the rect and
  // never spills out of it.
  const double w = r.size.x, h = r.size.y, n = 0.08 * std::min(w, h);
  const Vector2 o = r.position;
  const std::vector<Vector2> points = {
      o + Vector2(0.55 * n, 0),     o + Vector2(w - 0.35 * n, 0.06 * n),
      o + Vector2(w, 0.65 * n),     o + Vector2(w - 0.18 * n, h - 0.5 * n),
      o + Vector2(w - 0.82 * n, h), o + Vector2(0.32 * n, h - 0.04 * n),
      o + Vector2(0, h - 0.62 * n), o + Vector2(0.06 * n, 0.42 * n)};
  canvas_.draw_colored_polygon(points, fill, {}, nullptr, true);
  // With the default arguments the width is 0 and no outline is drawn; a positive width is held to
  // at least 1 px so that it doesn't vanish at small scales.
  if (stroke_width > 0 && stroke.a > 0) {
    canvas_.draw_closed_polyline(points, stroke, std::max(1.0, stroke_width), true);
  }
}

void SidePourPen::oval(Rect2 r, Color color) const {
  constexpr int CORNERS = 20;
  std::vector<Vector2> points;
  points.reserve(CORNERS);
  const Vector2 c = r.get_center();
  for (int i = 0; i < CORNERS; ++i) {
    // M_PI makes this a double expression, so i / CORNERS is not cut to zero. The corners are 18
    // degrees apart.
    const double a = 2 * M_PI * i / CORNERS;
    points.emplace_back(c.x + std::cos(a) * r.size.x / 2, c.y + std::sin(a) * r.size.y / 2);
  }
  canvas_.draw_colored_polygon(points, color, {}, nullptr, true);
}

void SidePourPen::plate(Rect2 r, double inset, Color bolt, double s) const {
  ragged_rect(Rect2(r.position + Vector2(4, 5) * s, r.size), Color(0.02, 0.01, 0.005, 0.45));
  ragged_rect(r, Color(0.36, 0.22, 0.12, 1), INK, 2.2 * s);
  // The inset times s must stay under half the shorter side, or the panel's size turns negative.
  const Rect2 panel = grown(r, -inset * s);
  ragged_rect(panel, PANEL_COLOR, at_opacity(INK, 0.4), 1 * s);
  const double left = panel.position.x + 10 * s, right = panel.position.x + panel.size.x - 10 * s;
  canvas_.draw_line(Vector2(left, panel.position.y + 3 * s),
                    Vector2(right, panel.position.y + 3 * s), Color(1, 0.95, 0.8, 0.35),
                    std::max(1.0, 1.2 * s), true);
  const double bottom = panel.position.y + panel.size.y - 3 * s;
  canvas_.draw_line(Vector2(left, bottom), Vector2(right, bottom), Color(0.2, 0.1, 0.04, 0.3),
                    std::max(1.0, 1.2 * s), true);
  // Bolts are set from the outer rect's corners, not the panel's, so changing the inset doesn't
  // move them. The smaller coloured oval goes on top and leaves an ink ring.
  for (const Vector2 c : corners_in(r, 11 * s, 12 * s)) {
    oval(oval_at(c, 7 * s, 6 * s), INK);
    oval(oval_at(c, 3.6 * s, 3 * s), bolt);
  }
}

void SidePourPen::plaque_mount(Rect2 r, Color accent, double s) const {
  // The shadow starts 5 s above the plaque's bottom edge and is 18 s tall, so 13 s of it reaches
  // below.
  oval(Rect2(r.position.x + 14 * s, r.position.y + r.size.y - 5 * s, r.size.x - 28 * s, 18 * s),
       Color(0.02, 0.01, 0.005, 0.35));
  for (const double across : {0.16, 0.84}) {
    // Subtracting half the tab's width centres it at 0.16 or 0.84 of the plaque's width, and half
    // its height stands above the top edge.
    const Rect2 tab(r.position.x + across * r.size.x - 17 * s, r.position.y - 10 * s, 34 * s,
                    20 * s);
    ragged_rect(tab, Color(0.3, 0.18, 0.1, 1), INK, 1.2 * s);
    canvas_.draw_line(tab.position + Vector2(5 * s, 6 * s), tab.position + Vector2(29 * s, 6 * s),
                      accent.lightened(0.18), std::max(1.0, 1 * s), true);
    const double cy = tab.position.y + tab.size.y / 2;
    oval(oval_at(Vector2(tab.position.x + 8 * s, cy), 4.8 * s, 4 * s), INK);
    oval(oval_at(Vector2(tab.position.x + tab.size.x - 8 * s, cy), 4.8 * s, 4 * s), INK);
  }
}

void SidePourPen::quality_meter(Rect2 b, double fraction, Color zone_color, double s) const {
  ragged_rect(grown(b, 2 * s), Color(0.1, 0.06, 0.03, 1));
  // The band spans 0.42 to 0.58 of the bar, and the notches below mark its two ends and its
  // middle; move them together.
  canvas_.draw_rect(Rect2(b.position.x + 0.42 * b.size.x, b.position.y - 1 * s, 0.16 * b.size.x,
                          b.size.y + 2 * s),
                    Color(0.86, 0.62, 0.18, 0.22));
  for (const double t : {0.42, 0.5, 0.58}) {
    const double x = b.position.x + t * b.size.x;
    canvas_.draw_line(Vector2(x, b.position.y - 4 * s),
                      Vector2(x + 2 * s, b.position.y + b.size.y + 4 * s),
                      Color(0.86, 0.62, 0.18, 0.6), std::max(1.0, 1 * s), true);
  }
  // The track and band are already drawn by now, so a fraction of zero shows an empty meter
  // without a thumb.
  if (fraction <= 0) return;
  // The fraction should not exceed 1: it has a minimum here but no upper limit, and only the thumb
  // is clamped to the bar.
  const Rect2 fill(
      b.position,
      Vector2(b.size.x * std::max(fraction,
                                  SidePourSpeedScore::ACTIVE_FEEDBACK_MIN_VISIBLE_QUALITY_FRACTION),
              b.size.y));
  ragged_rect(fill, zone_color.darkened(0.18));
  canvas_.draw_rect(Rect2(fill.position, Vector2(fill.size.x, 0.62 * fill.size.y)),
                    at_opacity(zone_color.lightened(0.18), 0.6));
  canvas_.draw_line(fill.position + Vector2(2 * s, 2 * s),
                    fill.position + Vector2(fill.size.x - 2 * s, 2 * s), Color(1, 0.95, 0.8, 0.5),
                    std::max(1.0, 1 * s), true);
  // The thumb sits 2.6 s back from the fill's end: on a 324 px bar at s = 1, a fraction of 0.5
  // puts it at 159.4. The clamp stops it sliding off the left end when the fill is very thin.
  const double x = std::clamp(fill.position.x + fill.size.x - 2.6 * s, double(b.position.x),
                              double(b.position.x + b.size.x));
  const Vector2 thumb(x, b.position.y + b.size.y / 2);
  // The glow for a nearly full meter is slightly larger than the thumb and must be drawn first, so
  // that only its edge shows.
  if (fraction >= 0.98) oval(oval_at(thumb, 14.2 * s, 14.8 * s), Color(1, 0.88, 0.5, 0.45));
  oval(oval_at(thumb, 12.8 * s, 13.6 * s), Color(0.08, 0.05, 0.03, 1));
  oval(oval_at(thumb, 8.6 * s, 9.2 * s), zone_color.lightened(0.3));
}

void SidePourPen::bolted_button(Rect2 a, Color red, double s) const {
  ragged_rect(Rect2(a.position + Vector2(3, 4) * s, a.size), Color(0, 0, 0, 0.4));
  ragged_rect(a, red, INK, 1.8 * s);
  // The lighter face starts 3 s in, leaving a band of the base red inside the ink rim; the lines
  // below, 4 s from the edges, fall on this face.
  ragged_rect(grown(a, -3 * s), red.lightened(0.08));
  canvas_.draw_line(a.position + Vector2(8 * s, 4 * s),
                    a.position + Vector2(a.size.x - 8 * s, 4 * s), Color(1, 0.75, 0.5, 0.4),
                    std::max(1.0, 1 * s), true);
  canvas_.draw_line(a.position + Vector2(8 * s, a.size.y - 4 * s),
                    a.position + a.size - Vector2(8, 4) * s, Color(0.1, 0.02, 0.01, 0.4),
                    std::max(1.0, 1 * s), true);
  for (const Vector2 c : corners_in(a, 11 * s, 11 * s)) {
    oval(oval_at(c, 4 * s, 3.6 * s), INK);
  }
}

}  // namespace vellicor
