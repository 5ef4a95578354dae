// The mold editor's pen: the ragged panel every plaque is cut from, corner
// tacks, labels, ovals, dashed outlines and the strip's icons.
#include "casting_ui/mold_editor_pen.h"
#include "casting_ui/mold_editor_draw_kit.h"
#include "casting_ui/mold_molten_fill.h"
#include "engine/canvas/canvas_item.h"
#include "engine/render/font.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using namespace mold_draw;

namespace {
// An edge draws at most this many dashes: an outline point far off the board
// (x = 1e8) made one edge of tens of millions of dashes, gigabytes of draw
// commands in one frame. A longer edge keeps its pattern with longer dashes
// and gaps. A dash far below the edge's float resolution would never advance
// the walk along it, so a dash is at least this long.
constexpr int MAX_DASHES_PER_EDGE = 128;
constexpr double MIN_DASH_LENGTH = 0.5;
}  // namespace

// The spans come back in rising order without overlap, as distances along the edge. A length that
// is NaN, infinite or at most 0.001 gives none, and writing the dash test as !(dash > 0.0) makes a
// NaN dash give none too.
std::vector<std::pair<double, double>> mold_dash_spans(double length, double dash, double gap) {
  std::vector<std::pair<double, double>> spans;
  if (!std::isfinite(length) || length <= 0.001 || !(dash > 0.0)) return spans;
  dash = std::max(dash, MIN_DASH_LENGTH);
  // A negative or NaN gap becomes 0. An infinite dash or gap gets past these lines, and the next
  // test turns it into one solid span.
  gap = gap > 0.0 ? gap : 0.0;
  if (!std::isfinite(dash) || !std::isfinite(gap)) return {{0.0, length}};
  // `fits` tells how many times too long the edge is for its dashes. With length 5120, dash 6 and
  // gap 4, 128 periods cover 1280, so fits is 4 and the pattern grows to 24 and 16, filling the
  // edge with exactly 128 dashes.
  const double fits = length / ((dash + gap) * MAX_DASHES_PER_EDGE);
  if (fits > 1.0) {
    dash *= fits;
    gap *= fits;
  }
  const double period = dash + gap;
  for (int i = 0; i < MAX_DASHES_PER_EDGE; ++i) {
    // Multiplying instead of adding up keeps rounding errors from piling up along the edge. The
    // last dash is cut at the end: length 25 with dash 6 and gap 4 gives 0 to 6, 10 to 16 and 20
    // to 25.
    const double t = i * period;
    if (!(t < length)) break;
    spans.emplace_back(t, std::min(length, t + dash));
  }
  return spans;
}

// The value is turned into eighths of the full scale: 45 of 60 gives 6 pips. A full scale below 1
// counts as 1, which also rules out dividing by zero, and a negative value shows no pips.
int mold_result_pip_count(double value, double full_scale) {
  if (!std::isfinite(value)) return 0;
  const double scale = std::max(1.0, full_scale);
  return std::clamp(int(std::lround(value / scale * 8.0)), 0, 8);
}

std::shared_ptr<engine::Font> MoldEditorPen::body_font() const {
  return get_font_face(FontFace::ROCKNROLL);
}

// One size is found for all the texts, by stepping down from `font` until the widest fits `room`.
// If the widest measures 66 at size 14, 61 at 13 and 56 at 12, a room of 60 gives 12. Without a
// font face nothing can be measured and the size is returned as it came.
int MoldEditorPen::fit_font_size(std::initializer_list<const char*> texts, int font,
                                 double room) const {
  const auto f = body_font();
  if (!f) return font;
  const auto widest = [&](int size) {
    double w = 0.0;
    for (const char* t : texts) w = std::max(w, double(f->get_string_size(t, size).x));
    return w;
  };
  while (font > 8 && widest(font) > room) --font;
  // Zero means the texts don't fit even at the smallest size tried, so a caller has to test for it
  // before drawing.
  return widest(font) > room ? 0 : font;
}

// --- primitives ---------------------------------------------------------------------

void MoldEditorPen::draw_ragged_panel(Rect2 r, Color fill, Color stroke,
                                      double stroke_width) const {
  const double w = r.size.x;
  const double h = r.size.y;
  // The unevenness is 9% of the shorter side, so a long thin plaque isn't cut too deeply. A panel
  // of 200 by 100 gives n = 9 and starts its top edge 4.95 px in. The eight points all stay within
  // `r`, so only the stroke can reach outside it.
  const double n = 0.09 * std::min(w, h);
  const Vector2 o = r.position;
  const std::vector<Vector2> points = {
      o + Vector2(0.55 * n, 0),    o + Vector2(w - 0.35 * n, 0.08 * n),
      o + Vector2(w, 0.75 * n),    o + Vector2(w - 0.15 * n, h - 0.5 * n),
      o + Vector2(w - 0.8 * n, h), o + Vector2(0.35 * n, h - 0.05 * n),
      o + Vector2(0, h - 0.7 * n), o + Vector2(0.05 * n, 0.45 * n)};
  canvas_.draw_colored_polygon(points, fill);
  // A zero width or a fully clear stroke means fill only, which is how the shadows are drawn. A
  // stroke that is drawn is never thinner than scale_.
  if (stroke_width > 0.0 && stroke.a > 0.0f) {
    canvas_.draw_closed_polyline(points, stroke, std::max(scale_, stroke_width), true);
  }
}

// The tacks are centred on the rect's own corners and stick out by their radius. draw_panel_frame
// therefore shrinks the rect before passing it.
void MoldEditorPen::draw_corner_tacks(Rect2 r, double radius) const {
  const Vector2 corners[] = {r.position, Vector2(r.end().x, r.position.y), r.end(),
                             Vector2(r.position.x, r.end().y)};
  for (const Vector2& c : corners) {
    canvas_.draw_circle(c, radius, Color(0.36, 0.39, 0.38, 1.0));
    canvas_.draw_arc(c, radius, 0.0, TAU, 16, PANEL_INK_COLOR, std::max(1.0, 0.28 * radius), true);
  }
}

void MoldEditorPen::draw_panel_frame(Rect2 r, Vector2 shadow, Color body, double outline,
                                     double tack_inset, double tack_radius) const {
  // The order matters: the shadow goes first so that the body covers all but its offset edge, and
  // the tacks go last to lie on top. A tack radius of 0 leaves them out.
  draw_ragged_panel(Rect2(r.position + shadow, r.size), PANEL_SHADOW, Color(0, 0, 0, 0), 0.0);
  draw_ragged_panel(r, body, PANEL_INK_COLOR, outline);
  if (tack_radius > 0.0) draw_corner_tacks(shrink(r, tack_inset), tack_radius);
}

void MoldEditorPen::draw_centered_label(const std::string& text, Rect2 rect, int font_size,
                                        Color color,
                                        const std::shared_ptr<engine::Font>& font) const {
  // Text is drawn from its baseline, so the baseline is put 0.36 of the font size below the middle
  // to make the letters look centred. A rect at y 100 with height 40 and font 20 gives 127.2. The
  // width is held at 1 or more, so an empty rect doesn't pass on a zero or negative one.
  const double baseline = rect.position.y + rect.size.y * 0.5 + 0.36 * font_size;
  canvas_.draw_string(font, Vector2(rect.position.x, baseline), text,
                      engine::HorizontalAlignment::CENTER, std::max(1.0, double(rect.size.x)),
                      font_size, color);
}

void MoldEditorPen::draw_title_plaque(Rect2 rect, const std::string& title, int font_size) const {
  const double s = scale_;
  draw_ragged_panel(Rect2(rect.position + Vector2(3, 4) * s, rect.size), PANEL_SHADOW,
                    Color(0, 0, 0, 0), 0.0);
  draw_ragged_panel(rect, PANEL_PAPER_COLOR, PANEL_INK_COLOR, 2.0 * s);
  draw_centered_label(title, rect, font_size, PANEL_INK_COLOR, body_font());
}

// The position is the left end of the baseline, not the top corner of the text, and no width limit
// is worked out here.
void MoldEditorPen::draw_label(const std::string& text, Vector2 position, int font_size,
                               Color color) const {
  canvas_.draw_string(body_font(), position, text, engine::HorizontalAlignment::LEFT, -1.0,
                      font_size, color);
}

void MoldEditorPen::draw_oval(Rect2 rect, Color color) const {
  const Vector2 c = rect.get_center();
  const double rx = rect.size.x * 0.5;
  const double ry = rect.size.y * 0.5;
  std::vector<Vector2> points;
  points.reserve(18);
  // Eighteen points stand 20 degrees apart. The first isn't repeated at the end, since a filled
  // polygon closes itself.
  for (int i = 0; i < 18; ++i) {
    const double a = TAU * i / 18.0;
    points.push_back(c + Vector2(std::cos(a) * rx, std::sin(a) * ry));
  }
  canvas_.draw_colored_polygon(points, color);
}

void MoldEditorPen::draw_dashed_closed(const std::vector<Vector2>& points, Color color,
                                       double width, double dash, double gap) const {
  if (points.size() < 2) return;
  for (size_t i = 0; i < points.size(); ++i) {
    // The modulo joins the last point to the first. The dash pattern starts anew on each edge, so
    // an edge begins with a dash at its corner instead of carrying on the previous gap.
    const Vector2 a = points[i];
    const Vector2 b = points[(i + 1) % points.size()];
    const double length = (b - a).length();
    // Repeated points make an edge without length, and dividing by that length below would give no
    // direction.
    if (length <= 0.001) continue;
    const Vector2 dir = (b - a) / length;
    for (const auto& [from, to] : mold_dash_spans(length, dash, gap)) {
      canvas_.draw_line(a + dir * from, a + dir * to, color, width, true);
    }
  }
}

void MoldEditorPen::draw_arrow_head(Vector2 tip, Vector2 direction, double size,
                                    Color color) const {
  const double length = direction.length();
  if (length <= 0.001) return;
  // The direction may have any length, as only its heading is used. A size of 10 puts the base 10
  // px behind the tip and 5.2 px to each side of it.
  const Vector2 f = direction / length;
  const Vector2 n(-f.y, f.x);
  const Vector2 base = tip - f * size;
  canvas_.draw_colored_polygon({tip, base + n * (0.52 * size), base - n * (0.52 * size)}, color);
}

// Points are fractions of the rect while the line widths follow scale_, so a larger slot gets a
// larger icon with strokes of the same width.
void MoldEditorPen::draw_blade_icon(Rect2 r, Color ink) const {
  const double s = scale_;
  const Vector2 o = r.position;
  const double w = r.size.x;
  const double h = r.size.y;
  const std::vector<Vector2> blade = {o + Vector2(0.22 * w, 0.72 * h),
                                      o + Vector2(0.76 * w, 0.18 * h),
                                      o + Vector2(0.32 * w, 0.82 * h)};
  canvas_.draw_colored_polygon(blade, Color(0.42, 0.42, 0.39, 1.0));
  canvas_.draw_closed_polyline(blade, ink, 1.8 * s, true);
  canvas_.draw_line(o + Vector2(0.14 * w, 0.66 * h), o + Vector2(0.38 * w, 0.9 * h), ink, 2.3 * s,
                    true);
  canvas_.draw_line(o + Vector2(0.24 * w, 0.8 * h), o + Vector2(0.12 * w, 0.94 * h), ink, 3.0 * s,
                    true);
}

void MoldEditorPen::draw_ingot_icon(Rect2 r, Color ink) const {
  const double s = scale_;
  const Vector2 o = r.position;
  const double w = r.size.x;
  const double h = r.size.y;
  const std::vector<Vector2> ingot = {
      o + Vector2(0.25 * w, 0.58 * h), o + Vector2(0.42 * w, 0.22 * h),
      o + Vector2(0.76 * w, 0.34 * h), o + Vector2(0.61 * w, 0.72 * h)};
  canvas_.draw_colored_polygon(ingot, Color(0.48, 0.49, 0.47, 1.0));
  canvas_.draw_closed_polyline(ingot, ink, 2.0 * s, true);
  // The pale line joins the second and fourth corners as a highlight. It comes after the fill and
  // outline because either would cover part of it.
  canvas_.draw_line(ingot[1], ingot[3], Color(0.86, 0.86, 0.8, 0.55), std::max(1.0, 1.2 * s), true);
}

// The names have to match the layout's icon lists; an unknown one draws nothing. Square shapes are
// measured by the shorter side so that they keep their form in an oblong slot.
void MoldEditorPen::draw_tool_icon(const std::string& icon, Rect2 r, Color ink) const {
  const double s = scale_;
  const Vector2 o = r.position;
  const double w = r.size.x;
  const double h = r.size.y;
  const Vector2 c = r.get_center();
  const double side = std::min(w, h);
  if (icon == "pour") {
    const std::vector<Vector2> bowl = {
        o + Vector2(0.18 * w, 0.32 * h), o + Vector2(0.62 * w, 0.25 * h),
        o + Vector2(0.72 * w, 0.43 * h), o + Vector2(0.3 * w, 0.52 * h)};
    canvas_.draw_colored_polygon(bowl, Color(0.4, 0.38, 0.34, 1.0));
    canvas_.draw_closed_polyline(bowl, ink, 2.0 * s, true);
    canvas_.draw_line(o + Vector2(0.59 * w, 0.31 * h), o + Vector2(0.86 * w, 0.22 * h), ink,
                      2.2 * s, true);
    const Vector2 drop = o + Vector2(0.42 * w, 0.82 * h);
    canvas_.draw_line(o + Vector2(0.36 * w, 0.54 * h), drop, Color(1.0, 0.48, 0.08, 1.0), 3.0 * s,
                      true);
    canvas_.draw_circle(drop, 4.2 * s, Color(1.0, 0.72, 0.14, 1.0));
  } else if (icon == "move") {
    const double arm = 0.4 * side;
    const double head = 0.2 * side;
    for (Vector2 d : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, -1), Vector2(0, 1)}) {
      const Vector2 tip = c + d * arm;
      // The shaft stops inside the head so that its blunt end doesn't show past the tip. With a
      // side of 50, the arm is 20 and the head 10: the shaft runs from 2 to 15.8, and the head
      // covers 10 to 20.
      canvas_.draw_line(c + d * (0.1 * arm), tip - d * (0.42 * head), ink, 3.6 * s, true);
      draw_arrow_head(tip, d, head, ink);
    }
    canvas_.draw_circle(c, 4.2 * s, ink);
    // The small dot has the slot's own colour, so it reads as a hole in the hub and has to be
    // drawn after it.
    canvas_.draw_circle(c, 1.4 * s, TOOL_STRIP_SLOT_COLOR);
  } else if (icon == "add") {
    canvas_.draw_line(c - Vector2(0.24 * w, 0), c + Vector2(0.24 * w, 0), ink, 3.0 * s, true);
    canvas_.draw_line(c - Vector2(0, 0.24 * h), c + Vector2(0, 0.24 * h), ink, 3.0 * s, true);
  } else if (icon == "reset") {
    const double radius = 0.3 * side;
    // The arc functions take radians. From 35 to 320 degrees the arc covers 285 and leaves a gap
    // of 75, and the arrow head sits at the 35 degree end.
    const double from = 35.0 * std::numbers::pi / 180.0;
    const double to = 320.0 * std::numbers::pi / 180.0;
    canvas_.draw_arc(c, radius, from, to, 24, ink, 2.5 * s, true);
    draw_arrow_head(c + Vector2(std::cos(from), std::sin(from)) * radius, Vector2(0.72, 0.68),
                    0.12 * w, ink);
  } else if (icon == "snap") {
    // An anchor square caught on the crossing of a small square grid.
    const Vector2 g = c - Vector2(side, side) * 0.5;
    for (double f : {0.12, 0.5, 0.88}) {
      canvas_.draw_line(g + Vector2(f, 0.06) * side, g + Vector2(f, 0.94) * side,
                        ink.with_alpha(0.5), std::max(1.0, 1.1 * s), true);
      canvas_.draw_line(g + Vector2(0.06, f) * side, g + Vector2(0.94, f) * side,
                        ink.with_alpha(0.5), std::max(1.0, 1.1 * s), true);
    }
    // The square is centred on the middle crossing of the grid. The slightly larger pale square
    // goes down first and parts the ink from the grid lines.
    const double a = 0.34 * side;
    const Rect2 anchor(c - Vector2(a, a) * 0.5, Vector2(a, a));
    canvas_.draw_rect(anchor.grow(1.5 * s), Color(0.82, 0.7, 0.48, 0.9));
    canvas_.draw_rect(anchor, ink);
  } else if (icon == "smooth") {
    // One smooth wave between two anchor dots.
    std::vector<Vector2> wave;
    for (int k = 0; k <= 16; ++k) {
      // Seventeen points cover one full period. As y runs downward, the minus sign makes the wave
      // rise first: at k = 4 it stands 0.22 of the side above the middle.
      const double t = k / 16.0;
      wave.push_back(c + Vector2((t - 0.5) * 0.76 * w, -0.22 * side * std::sin(TAU * t)));
    }
    canvas_.draw_polyline(wave, ink, std::max(1.0, 2.4 * s), true);
    canvas_.draw_circle(wave.front(), std::max(1.0, 2.4 * s), ink);
    canvas_.draw_circle(wave.back(), std::max(1.0, 2.4 * s), ink);
  } else if (icon == "trash") {
    // The bin spans 0.35 to 0.79 of the height, so the lid line at 0.29 and the handle at 0.22
    // stand clear above it.
    const Rect2 box = at(r, 0.31 * w, 0.35 * h, 0.38 * w, 0.44 * h);
    canvas_.draw_rect(box, Color(0.36, 0.36, 0.34, 0.82));
    canvas_.draw_rect(box, ink, false, 2.0 * s);
    canvas_.draw_line(o + Vector2(0.25 * w, 0.29 * h), o + Vector2(0.75 * w, 0.29 * h), ink,
                      2.4 * s, true);
    canvas_.draw_line(o + Vector2(0.4 * w, 0.22 * h), o + Vector2(0.6 * w, 0.22 * h), ink, 2.0 * s,
                      true);
    // The ribs are drawn after the fill, which would hide them, and stop 4 s short of the bin's
    // top and bottom.
    for (double x : {0.4, 0.5, 0.6}) {
      canvas_.draw_line(Vector2(o.x + x * w, box.position.y + 4 * s),
                        Vector2(o.x + x * w, box.end().y - 4 * s), ink, std::max(1.0, 1.0 * s),
                        true);
    }
  }
}

}  // namespace vellicor
