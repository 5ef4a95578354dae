// The mold editor's draw pass: the frame and panels, then the grid, the mold
// cavity, the cauldron machine, the molten metal, the handles and the status
// text. Drawing only reads the editor, its profile and its pour state.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "casting_ui/mold_molten_fill.h"
#include "casting_ui/procedural_mold_editor.h"
#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// Colours are red, green, blue and alpha from 0 to 1. Many have an alpha below 1 and let the layer
// beneath show through, so their look depends on the order of drawing.
const Color PANEL_PAPER_COLOR(0.78, 0.65, 0.42, 0.98);
const Color PANEL_LIGHT_COLOR(0.88, 0.76, 0.53, 0.98);
const Color PANEL_INK_COLOR(0.105, 0.075, 0.055, 1.0);
const Color SLOT_PAPER_COLOR(0.48, 0.44, 0.34, 0.86);
const Color SLOT_SHADOW_COLOR(0.12, 0.09, 0.065, 0.28);
const Color FINISH_BUTTON_COLOR(0.53, 0.2, 0.12, 0.94);
const Color TOOL_STRIP_PAPER_COLOR(0.78, 0.66, 0.43, 0.98);
const Color TOOL_STRIP_SLOT_COLOR(0.87, 0.76, 0.53, 0.96);
const Color TOOL_STRIP_ACTIVE_SLOT_COLOR(0.99, 0.84, 0.48, 0.98);
const Color TOOL_STRIP_INK_COLOR(0.11, 0.085, 0.065, 1.0);
const Color PIP_FILLED(0.86, 0.56, 0.16, 1.0);
const Color PIP_EMPTY(0.34, 0.32, 0.27, 0.86);
const Color PANEL_SHADOW(0.08, 0.055, 0.035, 0.3);
const Color MOLTEN_FILL_COLOR(1.0, 0.4, 0.05, 0.86);
const Color MOLTEN_HOT_COLOR(1.0, 0.76, 0.18, 0.94);
const Color MOLTEN_DARK_COLOR(0.55, 0.08, 0.02, 0.78);
const Color BLADE_FILL_COLOR(0.34, 0.25, 0.16, 0.92);
const Color BLADE_SHADOW_COLOR(0.19, 0.13, 0.09, 0.34);
const Color SPLASH_RED(1.0, 0.26, 0.04, 0.94);
const Color SOLIDIFIED_CRUST(0.2976, 0.13, 0.0776, 0.9176);
const Color STATUS_RED(0.48, 0.04, 0.02, 1.0);
const Color GOLD_TEXT(0.93, 0.72, 0.36, 0.96);

constexpr double TAU = 2.0 * std::numbers::pi;

bool finite(Vector2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}
// The finite test comes first because std::clamp would hand a NaN back unchanged. Infinity also
// becomes 0, not 1, so a broken value reads as empty or cold.
double unit_value(double v) {
  return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}
// Halves round away from zero, so 2.5 gives 3. The finite test is needed because std::lround has
// no defined result for NaN or infinity.
int round_int(double v) {
  return std::isfinite(v) ? int(std::lround(v)) : 0;
}
// Margins are measured inward from each side: a 100 by 60 rectangle with margins 10, 5, 20, 15
// becomes 70 by 40, moved by (10, 5). Nothing stops the size from going negative when the margins
// exceed it.
Rect2 shrink(Rect2 r, double left, double top, double right, double bottom) {
  return Rect2(r.position + Vector2(left, top), r.size - Vector2(left + right, top + bottom));
}
Rect2 shrink(Rect2 r, double by) {
  return shrink(r, by, by, by, by);
}
// Builds a rectangle from an offset to r's top left corner; r's size plays no part. Offsets may be
// negative, which is how title plaques hang over the top edge of their panels.
Rect2 at(Rect2 r, double x, double y, double w, double h) {
  return Rect2(r.position + Vector2(x, y), Vector2(w, h));
}
// A value of a record as a number: anything else, or a non-finite value, is 0.
double number_of(const Dictionary& d, const char* key) {
  const engine::Variant v = d.get(key, engine::Variant());
  double out = 0.0;
  if (v.type() == engine::Variant::Type::INT) out = double(v.as_int());
  if (v.type() == engine::Variant::Type::FLOAT) out = v.as_float();
  return std::isfinite(out) ? out : 0.0;
}

}  // namespace

// Splits a line into (from, to) distances. Length 32 with dash 10 and gap 5 has a period of 15 and
// gives 0 to 10, 15 to 25 and 30 to 32, the last dash cut at the end. A gap of zero or less makes
// the dashes touch. The dash must be positive, or the loop would not advance; the negated test
// also turns away NaN.
std::vector<std::pair<double, double>> mold_dash_spans(double length, double dash, double gap) {
  std::vector<std::pair<double, double>> spans;
  if (!std::isfinite(length) || length <= 0.001 || !(dash > 0.0)) return spans;
  const double period = dash + (gap > 0.0 ? gap : 0.0);
  for (double t = 0.0; t < length; t += period) spans.emplace_back(t, std::min(length, t + dash));
  return spans;
}

// Maps a value to 0 to 8 pips: 7 on a scale of 10 is 5.6 and gives 6. Values above the scale stop
// at 8, negative ones at 0. A scale below 1 counts as 1, which also avoids a division by zero.
int mold_result_pip_count(double value, double full_scale) {
  if (!std::isfinite(value)) return 0;
  const double scale = std::max(1.0, full_scale);
  return std::clamp(int(std::lround(value / scale * 8.0)), 0, 8);
}

std::shared_ptr<engine::Font> ProceduralMoldEditor::body_font() const {
  return get_font_face(FontFace::ROCKNROLL);
}

// --- primitives ---------------------------------------------------------------------

void ProceduralMoldEditor::draw_ragged_panel(Rect2 r, Color fill, Color stroke,
                                             double stroke_width) {
  const double w = r.size.x;
  const double h = r.size.y;
  // Corner offsets follow the shorter side, so a 100 by 200 panel gets n = 9. The eight points run
  // clockwise from the top left and none lies outside r, so a fill never spills over the rectangle
  // that hit areas and neighbours are measured by.
  const double n = 0.09 * std::min(w, h);
  const Vector2 o = r.position;
  const std::vector<Vector2> points = {
      o + Vector2(0.55 * n, 0),    o + Vector2(w - 0.35 * n, 0.08 * n),
      o + Vector2(w, 0.75 * n),    o + Vector2(w - 0.15 * n, h - 0.5 * n),
      o + Vector2(w - 0.8 * n, h), o + Vector2(0.35 * n, h - 0.05 * n),
      o + Vector2(0, h - 0.7 * n), o + Vector2(0.05 * n, 0.45 * n)};
  draw_colored_polygon(points, fill);
  // Shadows pass a zero width and a clear stroke and get the fill only. A wanted outline is at
  // least one layout unit wide, so thin strokes do not vanish.
  if (stroke_width > 0.0 && stroke.a > 0.0f) {
    draw_closed_polyline(points, stroke, std::max(layout_scale(), stroke_width), true);
  }
}

// Tacks are centred on the corners themselves, so three quarters of each would lie outside r;
// callers shrink the rectangle first to bring them onto the panel.
void ProceduralMoldEditor::draw_corner_tacks(Rect2 r, double radius) {
  const Vector2 corners[] = {r.position, Vector2(r.end().x, r.position.y), r.end(),
                             Vector2(r.position.x, r.end().y)};
  for (const Vector2& c : corners) {
    draw_circle(c, radius, Color(0.36, 0.39, 0.38, 1.0));
    draw_arc(c, radius, 0.0, TAU, 16, PANEL_INK_COLOR, std::max(1.0, 0.28 * radius), true);
  }
}

// Painted back to front: the shifted shadow without an outline, the body over it, then the tacks.
// A tack radius of 0 leaves the tacks out.
void ProceduralMoldEditor::draw_panel_frame(Rect2 r, Vector2 shadow, Color body, double outline,
                                            double tack_inset, double tack_radius) {
  draw_ragged_panel(Rect2(r.position + shadow, r.size), PANEL_SHADOW, Color(0, 0, 0, 0), 0.0);
  draw_ragged_panel(r, body, PANEL_INK_COLOR, outline);
  if (tack_radius > 0.0) draw_corner_tacks(shrink(r, tack_inset), tack_radius);
}

void ProceduralMoldEditor::draw_centered_label(const std::string& text, Rect2 rect, int font_size,
                                               Color color,
                                               const std::shared_ptr<engine::Font>& font) {
  // draw_string takes a baseline, not a top edge, so the text is lowered by 0.36 of the font size
  // to look centred. A rectangle at y 100, 40 high, with font size 20 puts the baseline at 127.2.
  // The width is kept at 1 or more because draw_label uses a negative width for text without a
  // limit.
  const double baseline = rect.position.y + rect.size.y * 0.5 + 0.36 * font_size;
  draw_string(font, Vector2(rect.position.x, baseline), text, engine::HorizontalAlignment::CENTER,
              std::max(1.0, double(rect.size.x)), font_size, color);
}

void ProceduralMoldEditor::draw_title_plaque(Rect2 rect, const std::string& title, int font_size) {
  const double s = layout_scale();
  draw_ragged_panel(Rect2(rect.position + Vector2(3, 4) * s, rect.size), PANEL_SHADOW,
                    Color(0, 0, 0, 0), 0.0);
  draw_ragged_panel(rect, PANEL_PAPER_COLOR, PANEL_INK_COLOR, 2.0 * s);
  draw_centered_label(title, rect, font_size, PANEL_INK_COLOR, body_font());
}

// The position is the start of the baseline, so the letters stand above it. The width of -1 leaves
// the text unbounded; long labels are not cut here.
void ProceduralMoldEditor::draw_label(const std::string& text, Vector2 position, int font_size,
                                      Color color) {
  draw_string(body_font(), position, text, engine::HorizontalAlignment::LEFT, -1.0, font_size,
              color);
}

// Approximates the ellipse inside rect by 18 points, 20 degrees apart. The corners lie on the
// ellipse, so the shape is very slightly smaller than a true oval; a square rect gives a near
// circle.
void ProceduralMoldEditor::draw_oval(Rect2 rect, Color color) {
  const Vector2 c = rect.get_center();
  const double rx = rect.size.x * 0.5;
  const double ry = rect.size.y * 0.5;
  std::vector<Vector2> points;
  points.reserve(18);
  for (int i = 0; i < 18; ++i) {
    const double a = TAU * i / 18.0;
    points.push_back(c + Vector2(std::cos(a) * rx, std::sin(a) * ry));
  }
  draw_colored_polygon(points, color);
}

void ProceduralMoldEditor::draw_dashed_closed(const std::vector<Vector2>& points, Color color,
                                              double width, double dash, double gap) {
  if (points.size() < 2) return;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector2 a = points[i];
    // The modulo joins the last point back to the first. Each edge starts its own dash pattern at
    // zero, so every corner begins with a solid dash instead of carrying over a rest from the edge
    // before.
    const Vector2 b = points[(i + 1) % points.size()];
    const double length = (b - a).length();
    // Coinciding points give an edge without a direction; skipping it avoids a division by zero
    // just below.
    if (length <= 0.001) continue;
    const Vector2 dir = (b - a) / length;
    for (const auto& [from, to] : mold_dash_spans(length, dash, gap)) {
      draw_line(a + dir * from, a + dir * to, color, width, true);
    }
  }
}

// The tip lies exactly on the given point and the body extends backwards. With the tip at (0, 0),
// direction (1, 0) and size 10, the base corners are (-10, 5.2) and (-10, -5.2). The direction
// need not have unit length; one of almost zero length draws nothing.
void ProceduralMoldEditor::draw_arrow_head(Vector2 tip, Vector2 direction, double size,
                                           Color color) {
  const double length = direction.length();
  if (length <= 0.001) return;
  const Vector2 f = direction / length;
  const Vector2 n(-f.y, f.x);
  const Vector2 base = tip - f * size;
  draw_colored_polygon({tip, base + n * (0.52 * size), base - n * (0.52 * size)}, color);
}

void ProceduralMoldEditor::draw_blade_icon(Rect2 r, Color ink) {
  const double s = layout_scale();
  const Vector2 o = r.position;
  const double w = r.size.x;
  const double h = r.size.y;
  // Corners are fractions of the icon's rectangle, so the blade stretches with both sides, while
  // the line widths follow the layout scale alone.
  const std::vector<Vector2> blade = {o + Vector2(0.22 * w, 0.72 * h),
                                      o + Vector2(0.76 * w, 0.18 * h),
                                      o + Vector2(0.32 * w, 0.82 * h)};
  draw_colored_polygon(blade, Color(0.42, 0.42, 0.39, 1.0));
  draw_closed_polyline(blade, ink, 1.8 * s, true);
  draw_line(o + Vector2(0.14 * w, 0.66 * h), o + Vector2(0.38 * w, 0.9 * h), ink, 2.3 * s, true);
  draw_line(o + Vector2(0.24 * w, 0.8 * h), o + Vector2(0.12 * w, 0.94 * h), ink, 3.0 * s, true);
}

void ProceduralMoldEditor::draw_ingot_icon(Rect2 r, Color ink) {
  const double s = layout_scale();
  const Vector2 o = r.position;
  const double w = r.size.x;
  const double h = r.size.y;
  const std::vector<Vector2> ingot = {
      o + Vector2(0.25 * w, 0.58 * h), o + Vector2(0.42 * w, 0.22 * h),
      o + Vector2(0.76 * w, 0.34 * h), o + Vector2(0.61 * w, 0.72 * h)};
  draw_colored_polygon(ingot, Color(0.48, 0.49, 0.47, 1.0));
  draw_closed_polyline(ingot, ink, 2.0 * s, true);
  draw_line(ingot[1], ingot[3], Color(0.86, 0.86, 0.8, 0.55), std::max(1.0, 1.2 * s), true);
}

// Icons are chosen by name, and a name without a branch draws nothing. The names come from
// VISIBLE_TOOL_STRIP_ICONS by way of draw_tool_strip, so a new entry there needs a branch here.
void ProceduralMoldEditor::draw_tool_icon(const std::string& icon, Rect2 r, Color ink) {
  const double s = layout_scale();
  const Vector2 o = r.position;
  const double w = r.size.x;
  const double h = r.size.y;
  const Vector2 c = r.get_center();
  const double side = std::min(w, h);
  if (icon == "pour") {
    const std::vector<Vector2> bowl = {
        o + Vector2(0.18 * w, 0.32 * h), o + Vector2(0.62 * w, 0.25 * h),
        o + Vector2(0.72 * w, 0.43 * h), o + Vector2(0.3 * w, 0.52 * h)};
    draw_colored_polygon(bowl, Color(0.4, 0.38, 0.34, 1.0));
    draw_closed_polyline(bowl, ink, 2.0 * s, true);
    draw_line(o + Vector2(0.59 * w, 0.31 * h), o + Vector2(0.86 * w, 0.22 * h), ink, 2.2 * s, true);
    const Vector2 drop = o + Vector2(0.42 * w, 0.82 * h);
    draw_line(o + Vector2(0.36 * w, 0.54 * h), drop, Color(1.0, 0.48, 0.08, 1.0), 3.0 * s, true);
    draw_circle(drop, 4.2 * s, Color(1.0, 0.72, 0.14, 1.0));
  } else if (icon == "move") {
    const double arm = 0.4 * side;
    const double head = 0.2 * side;
    for (Vector2 d : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, -1), Vector2(0, 1)}) {
      const Vector2 tip = c + d * arm;
      // The shaft ends 0.42 of a head length short of the tip, which hides its blunt end under the
      // arrow head. Its inner end disappears under the disc drawn after the loop.
      draw_line(c + d * (0.1 * arm), tip - d * (0.42 * head), ink, 3.6 * s, true);
      draw_arrow_head(tip, d, head, ink);
    }
    draw_circle(c, 4.2 * s, ink);
    draw_circle(c, 1.4 * s, TOOL_STRIP_SLOT_COLOR);
  } else if (icon == "add") {
    draw_line(c - Vector2(0.24 * w, 0), c + Vector2(0.24 * w, 0), ink, 3.0 * s, true);
    draw_line(c - Vector2(0, 0.24 * h), c + Vector2(0, 0.24 * h), ink, 3.0 * s, true);
  } else if (icon == "reset") {
    const double radius = 0.3 * side;
    const double from = 35.0 * std::numbers::pi / 180.0;
    const double to = 320.0 * std::numbers::pi / 180.0;
    // Screen y grows downward, so angles run clockwise. The arc from 35 to 320 degrees leaves a
    // gap of 75 degrees, and the arrow head sits at its 35 degree end with a fixed direction;
    // moving the start angle means turning that direction too.
    draw_arc(c, radius, from, to, 24, ink, 2.5 * s, true);
    draw_arrow_head(c + Vector2(std::cos(from), std::sin(from)) * radius, Vector2(0.72, 0.68),
                    0.12 * w, ink);
  } else if (icon == "trash") {
    const Rect2 box = at(r, 0.31 * w, 0.35 * h, 0.38 * w, 0.44 * h);
    draw_rect(box, Color(0.36, 0.36, 0.34, 0.82));
    draw_rect(box, ink, false, 2.0 * s);
    draw_line(o + Vector2(0.25 * w, 0.29 * h), o + Vector2(0.75 * w, 0.29 * h), ink, 2.4 * s, true);
    draw_line(o + Vector2(0.4 * w, 0.22 * h), o + Vector2(0.6 * w, 0.22 * h), ink, 2.0 * s, true);
    for (double x : {0.4, 0.5, 0.6}) {
      // The bars stay 4 layout units clear of the top and bottom of the bin, so they do not merge
      // with its outline.
      draw_line(Vector2(o.x + x * w, box.position.y + 4 * s),
                Vector2(o.x + x * w, box.end().y - 4 * s), ink, std::max(1.0, 1.0 * s), true);
    }
  }
}

// --- queries the drawing and the layout summary share ---------------------------------

bool ProceduralMoldEditor::is_visible_tool_slot_active(int index) const {
  // Indices follow the order of the tool strip. Slot 3 has no case and falls to the default with
  // any index out of range, so it is never lit.
  switch (index) {
    case 0:
      return tool_ == TOOL_POUR;
    case 1:
      return tool_ == TOOL_MOVE;
    case 2:
      return tool_ == TOOL_ADD;
    case 4:
      return tool_ == TOOL_DELETE;
    default:
      return false;
  }
}

// Shortens the label for the narrower portrait plaque. The test is on the exact wording, so a
// change to the text of the step's label has to be repeated here; other labels pass through at
// full length.
std::string ProceduralMoldEditor::get_finish_action_label_text() const {
  const std::string label = get_primary_action_label();
  if (get_layout().portrait && label == "Finish Mold") return "Finish";
  return label;
}

int ProceduralMoldEditor::get_finish_action_label_font_size() const {
  const MoldEditorLayout l = get_layout();
  // Tested before portrait, so the phone sizes win where both flags are set. The font then follows
  // the plaque's height: 80 pixels give 36.8, rounded to 37, inside the limits 34 to 44. Plain
  // portrait can only yield 14 or 15.
  if (l.stretched_phone) {
    return std::clamp(round_int(0.46 * l.rect(MoldRect::FINISH_BUTTON).size.y), 34, 44);
  }
  if (l.portrait) return std::min(15, std::max(14, round_int(22.0 * l.scale)));
  return std::max(18, round_int(25.0 * l.scale));
}

// The margins are equal on opposite sides, so the label keeps the plaque's centre.
// draw_finish_plaque takes only the vertical centre from this rectangle; the width it allows the
// text comes from the plaque.
Rect2 ProceduralMoldEditor::get_finish_action_label_rect(Rect2 plaque) const {
  const MoldEditorLayout l = get_layout();
  const double s = l.scale;
  if (l.stretched_phone) return shrink(plaque, 18 * s, 16 * s, 18 * s, 16 * s);
  return shrink(plaque, 22 * s);
}

int ProceduralMoldEditor::get_status_font_size() const {
  const MoldEditorLayout l = get_layout();
  return l.portrait ? 22 : l.panel_font(14, 8, 11);
}

int ProceduralMoldEditor::get_status_title_font_size() const {
  const MoldEditorLayout l = get_layout();
  // Title and detail sizes on a stretched phone follow the plaque's height, and so do their
  // baselines. A plaque 200 high gives a title of 68 and a detail line of 48. The four getters
  // belong together: changing a size without its baseline lets the two lines collide.
  if (l.stretched_phone) {
    return std::clamp(round_int(0.34 * l.rect(MoldRect::BOTTOM_STATUS).size.y), 58, 78);
  }
  return l.portrait ? 20 : get_status_font_size();
}

int ProceduralMoldEditor::get_status_detail_font_size() const {
  const MoldEditorLayout l = get_layout();
  if (l.stretched_phone) {
    return std::clamp(round_int(0.24 * l.rect(MoldRect::BOTTOM_STATUS).size.y), 42, 58);
  }
  return l.portrait ? 13 : get_status_font_size();
}

double ProceduralMoldEditor::get_status_title_baseline() const {
  const MoldEditorLayout l = get_layout();
  // An offset from the plaque's top edge, not a screen position. At a height of 200 the title's
  // baseline is at 76 and the detail's at 144.
  return l.stretched_phone ? 0.38 * l.rect(MoldRect::BOTTOM_STATUS).size.y : 25.0;
}

double ProceduralMoldEditor::get_status_detail_baseline() const {
  const MoldEditorLayout l = get_layout();
  return l.stretched_phone ? 0.72 * l.rect(MoldRect::BOTTOM_STATUS).size.y : 45.0;
}

namespace {

// Sizes shared by draw_stats_panel and get_material_layout_metrics, so that the reported layout is
// the one drawn.
struct MaterialMetrics {
  Rect2 title;
  int title_font = 0;
  int label_font = 0;
};

MaterialMetrics material_metrics(const MoldEditorLayout& l, Rect2 panel) {
  const double s = l.scale;
  const double w = panel.size.x;
  const double p = l.physical_text_scale();
  MaterialMetrics m;
  if (l.stretched_phone) {
    // The negative y lets the title plaque straddle the panel's top edge. The width has a floor:
    // 0.42 of a 400 pixel panel is 168, so 180 is used. Sizes here are in pixels and do not follow
    // the layout scale.
    m.title = at(panel, 0.3 * w, -18, std::max(0.42 * w, 180.0), 72);
    m.title_font = std::clamp(round_int(13 * p), 38, 48);
    m.label_font = std::clamp(round_int(11 * p), 32, 42);
  } else if (l.portrait) {
    m.title = at(panel, 0.35 * w, -6 * s, std::max(0.34 * w, 42.0), 24);
    m.title_font = 13;
    m.label_font = 11;
  } else {
    m.title = at(panel, 0.32 * w, -5 * s, 0.36 * w, 44 * s);
    m.title_font = l.panel_font(18, 9, 16);
    m.label_font = l.panel_font(12, 7, 10);
  }
  return m;
}

// Phone and portrait layouts keep the label inside the slot, at its top. The landscape label
// stands above it, from 21 units over the slot's edge to 1 unit over it, so the rows of slots need
// that much room between them.
Rect2 slot_label_rect(const MoldEditorLayout& l, Rect2 slot) {
  const double s = l.scale;
  if (l.stretched_phone) return at(slot, 0, 6, slot.size.x, 52);
  if (l.portrait) return at(slot, 0, 2, slot.size.x, 19);
  return at(slot, 0, -21 * s, slot.size.x, 20 * s);
}

// Anchored to the slot's bottom edge in each layout, with a small margin left below: 6 pixels on a
// stretched phone, 2 in portrait and 3 layout units otherwise.
Rect2 slot_count_rect(const MoldEditorLayout& l, Rect2 slot) {
  const double s = l.scale;
  const double h = slot.size.y;
  if (l.stretched_phone) return at(slot, 0, h - 58, slot.size.x, 52);
  if (l.portrait) return at(slot, 0, h - 21, slot.size.x, 19);
  return at(slot, 0, h - 25 * s, slot.size.x, 22 * s);
}

// Measures of the three pip rows, shared by the drawing and by get_stat_layout_metrics. pip_offset
// leads from a row's baseline start to the top left of its first pip; its y is negative because
// the pips rise above the baseline.
struct StatRows {
  Vector2 first;  // the first row's baseline start
  double gap = 0.0;
  int label_font = 0;
  double pip = 0.0;
  double pip_gap = 0.0;
  Vector2 pip_offset;
  double coin_radius = 0.0;
  double coin_gap = 0.0;
};

StatRows stat_rows(const MoldEditorLayout& l, Rect2 stat) {
  const double s = l.scale;
  const double p = l.physical_text_scale();
  StatRows r;
  if (l.stretched_phone) {
    r.gap = std::max(82.0, 26.0 * p);
    // Rows are anchored to the bottom of the panel here, with the third baseline 30 pixels above
    // it. With p = 3 the gap is the larger of 82 and 78, so the first baseline lies 194 above the
    // bottom. The other two layouts count from the top.
    r.first = Vector2(stat.position.x + std::clamp(0.08 * stat.size.x, 36.0, 48.0),
                      stat.end().y - 2.0 * r.gap - 30.0);
    r.label_font = std::clamp(round_int(11 * p), 32, 42);
    r.pip = std::clamp(8.0 * p, 26.0, 28.0);
    r.pip_gap = std::clamp(2.2 * p, 7.0, 10.0);
    r.pip_offset = Vector2(std::max(160.0, 48.0 * p), -28.0);
    r.coin_radius = std::max(10.0, 0.42 * r.pip);
    r.coin_gap = std::max(18.0, 14.0 * s);
  } else if (l.portrait) {
    r.gap = 34.0 * s;
    r.first = stat.position + Vector2(134, 42) * s;
    r.label_font = l.panel_font(17, 8, 13);
    r.pip = 10.5 * s;
    r.pip_gap = 2.0 * s;
    r.pip_offset = Vector2(std::max(42.0, 78.0 * s), -11.0 * s);
    r.coin_radius = 4.8 * s;
    r.coin_gap = 9.0 * s;
  } else {
    r.gap = 46.0 * s;
    r.first = stat.position + Vector2(174, 55) * s;
    r.label_font = l.panel_font(17, 8, 13);
    r.pip = 15.0 * s;
    r.pip_gap = 3.0 * s;
    r.pip_offset = Vector2(100, -15) * s;
    r.coin_radius = 7.0 * s;
    r.coin_gap = 14.0 * s;
  }
  return r;
}

Rect2 stat_label_rect(const MoldEditorLayout& l, const StatRows& rows) {
  double height = std::max(18.0, rows.label_font + 10.0);
  double width = l.portrait ? 34.0 : 70.0;
  if (l.stretched_phone) {
    height = std::max(42.0, rows.label_font + 12.0);
    width = 82.0;
  }
  // rows.first is a baseline, so the rectangle starts 0.76 of its height above it. With label font
  // 13 outside the phone layout the height is 23 and the top lies 17.48 above the baseline. The
  // widths are fixed, not measured from the text.
  return Rect2(rows.first.x, rows.first.y - 0.76 * height, width, height);
}

Rect2 class_badge_rect(const MoldEditorLayout& l, Rect2 stat) {
  const double s = l.scale;
  const double w = stat.size.x;
  const double h = stat.size.y;
  // Each measure is a share of the panel held between pixel limits, so the badge keeps a usable
  // size on narrow and on tall phones. The other layouts use fixed offsets times the scale.
  if (l.stretched_phone) {
    return at(stat, std::clamp(0.045 * w, 36.0, 58.0), std::clamp(0.09 * h, 46.0, 64.0),
              std::clamp(0.42 * w, 190.0, 230.0), std::clamp(0.43 * h, 220.0, 250.0));
  }
  if (l.portrait) return at(stat, 18 * s, 23 * s, 104 * s, 112 * s);
  return at(stat, 24 * s, 30 * s, 132 * s, 132 * s);
}

}  // namespace

Dictionary ProceduralMoldEditor::get_material_layout_metrics(Rect2 stats_panel) const {
  const MoldEditorLayout l = get_layout();
  const Rect2 panel = MoldEditorLayout::material_panel(stats_panel);
  // Slot 0 speaks for all four, since label and count rectangles are derived from each slot in the
  // same way.
  const Rect2 slot = l.material_slot(panel, 0);
  const MaterialMetrics m = material_metrics(l, panel);
  Dictionary d;
  d.set("title_rect", m.title);
  d.set("slot_rect", slot);
  d.set("slot_label_rect", slot_label_rect(l, slot));
  d.set("slot_count_rect", slot_count_rect(l, slot));
  // Keys that begin with portrait_ hold 0 in landscape, so a reader can tell that they do not
  // apply without asking for the layout.
  d.set("portrait_title_font_size", int64_t(l.portrait ? m.title_font : 0));
  d.set("portrait_slot_label_font_size", int64_t(l.portrait ? m.label_font : 0));
  d.set("portrait_count_font_size", int64_t(l.portrait ? m.label_font : 0));
  return d;
}

Dictionary ProceduralMoldEditor::get_stat_layout_metrics(Rect2 stats_panel) const {
  const MoldEditorLayout l = get_layout();
  const Rect2 stat = l.stat_panel(stats_panel);
  const StatRows rows = stat_rows(l, stat);
  const Rect2 first_pip(rows.first + rows.pip_offset, Vector2(rows.pip, rows.pip));
  Rect2 last_pip = first_pip;
  // Eight pips mean seven steps from the first to the last. With a pip of 10.5 and a gap of 2 the
  // last one starts 87.5 to the right. The 7 must follow the pip count used in draw_stat_contents.
  last_pip.position.x += 7.0 * (rows.pip + rows.pip_gap);
  Dictionary d;
  d.set("stat_rect", stat);
  d.set("first_row_label_rect", stat_label_rect(l, rows));
  d.set("first_row_first_pip_rect", first_pip);
  d.set("first_row_last_pip_rect", last_pip);
  d.set("portrait_stat_label_font_size", int64_t(l.portrait ? rows.label_font : 0));
  d.set("portrait_pip_size", l.portrait ? rows.pip : 0.0);
  d.set("portrait_row_gap", l.portrait ? rows.gap : 0.0);
  return d;
}

Dictionary ProceduralMoldEditor::get_finish_action_layout_metrics(Rect2 rect) const {
  const Rect2 label = get_finish_action_label_rect(rect);
  Dictionary d;
  d.set("label_text", get_finish_action_label_text());
  // The size wished for, before draw_finish_plaque narrows a label that is too wide; the drawn
  // text can be smaller.
  d.set("label_font_size", int64_t(get_finish_action_label_font_size()));
  d.set("label_rect", label);
  d.set("label_rect_height", double(label.size.y));
  d.set("stretched_phone_canvas", get_layout().stretched_phone);
  return d;
}

Dictionary ProceduralMoldEditor::get_status_layout_metrics() const {
  const MoldEditorLayout l = get_layout();
  const bool p = l.portrait;
  Dictionary d;
  d.set("status_rect", l.rect(MoldRect::BOTTOM_STATUS));
  // The portrait_ entries are 0 in landscape; font_size is filled in for either orientation.
  d.set("portrait_font_size", int64_t(p ? get_status_font_size() : 0));
  d.set("portrait_title_font_size", int64_t(p ? get_status_title_font_size() : 0));
  d.set("portrait_detail_font_size", int64_t(p ? get_status_detail_font_size() : 0));
  d.set("portrait_title_baseline", p ? get_status_title_baseline() : 0.0);
  d.set("portrait_detail_baseline", p ? get_status_detail_baseline() : 0.0);
  d.set("font_size", int64_t(get_status_font_size()));
  return d;
}

// --- the draw callback ------------------------------------------------------------

void ProceduralMoldEditor::_draw() {
  // Without a profile nothing is painted, the frame included, since the cavity, the handles and
  // the status line all read it.
  if (!mold_profile) return;
  // Computed once per redraw, before any draw step: they dereference layout_, so calling one of
  // them first would read an empty value. It also keeps all steps of a frame on the same measures.
  layout_ = MoldEditorLayout::compute(current_canvas_size());
  draw_frame();
  draw_grid();
  draw_mold_cavity();
  const std::string step = get_crafting_step();
  // The cauldron is drawn in the pour steps alone. It comes before the metal, so that the streams
  // run over the machine; handles and status text follow last and stay readable on top of both.
  if (step == STEP_POUR_PREP || step == STEP_POUR || step == STEP_RESULT) draw_cauldron_machine();
  draw_molten_pour();
  draw_handles();
  draw_status();
}

void ProceduralMoldEditor::draw_frame() {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  const Rect2 frame = l.frame;
  // Covers the whole canvas, not just the frame, so the bars beside a letterboxed frame and a
  // missing backdrop both show this dark brown.
  draw_rect(Rect2(Vector2(), current_canvas_size()), Color(0.12, 0.08, 0.055, 1.0));
  const bool letterbox = l.letterbox_visible();
  if (letterbox) {
    const Rect2 grown = frame.grow(5.0 * s);
    draw_rect(Rect2(grown.position + Vector2(0, 8.0 * s), grown.size),
              Color(0.02, 0.015, 0.01, 0.34));
    draw_rect(frame.grow(2.0 * s), Color(0.05, 0.035, 0.025, 0.9), false, std::max(1.0, 2.0 * s));
  }
  if (!backdrop_looked_up_) {
    // Set before the load and whatever its outcome, so a missing picture is asked for once and not
    // again on each redraw.
    backdrop_looked_up_ = true;
    backdrop_ = engine::ResourceLoader::load_texture(TAVERN_BACKGROUND_TEXTURE);
  }
  if (backdrop_) draw_texture_rect(backdrop_, frame, false, Color(0.62, 0.55, 0.47, 1.0));
  draw_rect(frame, Color(0.06, 0.045, 0.035, 0.32));
  if (letterbox) {
    const Color warm(0.95, 0.78, 0.5, 0.1);
    draw_rect(shrink(frame, 2.0 * s), warm, false, std::max(1.0, 1.5 * s));
    draw_line(frame.position + Vector2(10, 9) * s,
              frame.position + Vector2(frame.size.x - 10.0 * s, 7.0 * s), warm.with_alpha(0.12),
              std::max(1.0, 1.0 * s), true);
  }
  draw_panels();
  draw_ledger_badge();
}

void ProceduralMoldEditor::draw_panels() {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  // Panels are painted over the frame and below the grid, so all later steps draw on top of them.
  // The status plaque gets only its background here; its text waits for draw_status.
  draw_panel_frame(l.rect(MoldRect::MOLD_CANVAS), Vector2(5, 6) * s, PANEL_LIGHT_COLOR, 2.6 * s,
                   16 * s, 6 * s);
  draw_panel_frame(shrink(l.rect(MoldRect::NAME_TAG), 0, 7 * s, 0, 8 * s), Vector2(4, 5) * s,
                   PANEL_LIGHT_COLOR, 2.2 * s, 8 * s, 3.4 * s);
  draw_tool_strip();
  draw_stats_panel();
  draw_inventory_panel(l.rect(MoldRect::STOCK_PANEL), "Stock", 7, 2);
  draw_inventory_panel(l.rect(MoldRect::BARTER_PANEL), "Barter", 5, 2);
  draw_finish_plaque();
  draw_status_plaque();
}

void ProceduralMoldEditor::draw_tool_strip() {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  const Rect2 strip = l.rect(MoldRect::TOOL_STRIP);
  draw_ragged_panel(Rect2(strip.position + Vector2(3, 4) * s, strip.size), PANEL_SHADOW,
                    Color(0, 0, 0, 0), 0.0);
  draw_ragged_panel(strip, TOOL_STRIP_PAPER_COLOR, TOOL_STRIP_INK_COLOR, 2.4 * s);
  // Five slots, matching the cases of is_visible_tool_slot_active. The icon list is indexed
  // without a check, so it must hold at least five names.
  for (int i = 0; i < 5; ++i) {
    const Rect2 slot = l.tool_slot(i);
    const bool active = is_visible_tool_slot_active(i);
    draw_ragged_panel(slot, active ? TOOL_STRIP_ACTIVE_SLOT_COLOR : TOOL_STRIP_SLOT_COLOR,
                      TOOL_STRIP_INK_COLOR, 1.8 * s);
    if (active) draw_rect(shrink(slot, 4 * s), Color(0.45, 0.24, 0.08, 0.13));
    draw_tool_icon(VISIBLE_TOOL_STRIP_ICONS[size_t(i)], shrink(slot, 10 * s),
                   active ? Color(0.12, 0.07, 0.035, 1.0) : TOOL_STRIP_INK_COLOR);
  }
}

void ProceduralMoldEditor::draw_stats_panel() {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  const Rect2 stats = l.rect(MoldRect::STATS_PANEL);
  const Rect2 materials = MoldEditorLayout::material_panel(stats);
  const Rect2 stat = l.stat_panel(stats);
  // Both bodies and their shadows are finished before the title and tacks are drawn, which keeps
  // the second panel's shadow from darkening details of the first.
  for (const Rect2& r : {materials, stat}) {
    draw_ragged_panel(Rect2(r.position + Vector2(4, 5) * s, r.size), PANEL_SHADOW,
                      Color(0, 0, 0, 0), 0.0);
    draw_ragged_panel(r, PANEL_LIGHT_COLOR, PANEL_INK_COLOR, 2.5 * s);
  }
  const MaterialMetrics m = material_metrics(l, materials);
  draw_title_plaque(m.title, l.portrait ? "Mats" : "Materials", m.title_font);
  draw_corner_tacks(shrink(materials, 12 * s), 5 * s);
  draw_corner_tacks(shrink(stat, 12 * s), 5 * s);
  // MATERIAL_LABELS is indexed directly and must have four entries or more. The ragged slot is
  // painted first, then label, icon, marker and count.
  for (int i = 0; i < 4; ++i) {
    const Rect2 slot = l.material_slot(materials, i);
    draw_ragged_panel(slot, SLOT_PAPER_COLOR, PANEL_INK_COLOR, 1.7 * s);
    const Rect2 label = slot_label_rect(l, slot);
    const Rect2 count = slot_count_rect(l, slot);
    draw_centered_label(l.compact_material_label(MATERIAL_LABELS[size_t(i)]), label, m.label_font,
                        PANEL_INK_COLOR, body_font());
    Rect2 icon =
        at(slot, 0.23 * slot.size.x, 0.23 * slot.size.y, 0.46 * slot.size.x, 0.46 * slot.size.y);
    if (l.stretched_phone) {
      // Fits the icon between label and count, 8 pixels clear of both. A 200 by 200 slot has its
      // label end at 58 and its count start at 142, so the band runs from 66 to 134 and is 68
      // high; the side is then 64, 0.32 of the width, and the icon starts 2 below the band's top.
      // In a very low slot the side keeps up to 34 and overlaps evenly on both sides.
      const double top = label.end().y + 8.0;
      const double band = std::max(0.0, count.position.y - 8.0 - top);
      const double side = std::min(0.32 * slot.size.x, std::max(34.0, band));
      icon = Rect2(slot.get_center().x - side * 0.5, top + (band - side) * 0.5, side, side);
    } else if (l.portrait) {
      icon = at(slot, 0.35 * slot.size.x, 0.35 * slot.size.y, 0.3 * slot.size.x, 0.3 * slot.size.y);
    }
    draw_ingot_icon(icon, PANEL_INK_COLOR);
    // The marker goes over slot 0's ingot but under its count, which therefore stays legible. This
    // is the slot the player taps to fill the cauldron.
    if (i == 0) draw_pour_prep_marker(slot);
    draw_centered_label("0/0", count, m.label_font, Color(0.36, 0.18, 0.12, 1.0), body_font());
  }
  const Dictionary preview = get_pour_result_preview();
  // A visible pour result replaces the usual rows in the same panel; the two are never drawn
  // together.
  if (preview.get_bool("visible")) {
    draw_pour_result_contents(stat, preview);
  } else {
    draw_stat_contents(stat);
  }
}

void ProceduralMoldEditor::draw_pour_prep_marker(Rect2 slot) {
  const std::string step = get_crafting_step();
  // Shown while the pour tool is chosen or a pour step is running. The result step is left out, so
  // the marker goes away there unless the pour tool is still selected.
  if (tool_ != TOOL_POUR && step != STEP_POUR_PREP && step != STEP_POUR) return;
  const double s = layout_scale();
  const double w = slot.size.x;
  const double h = slot.size.y;
  // Bright once the cauldron is filled and a dim ember before that. The same colour is used for
  // the furnace mouth and for the drop on the pot, so both change together.
  const Color glow = cauldron_filled_ ? MOLTEN_HOT_COLOR : Color(0.95, 0.34, 0.08, 0.52);
  const Rect2 mouth = at(slot, 0.14 * w, 0.5 * h, 0.72 * w, 0.24 * h);
  draw_oval(mouth, Color(0.18, 0.08, 0.045, 0.78));
  draw_oval(shrink(mouth, 6 * s), glow);
  const Vector2 c = slot.position + Vector2(0.43 * w, 0.4 * h);
  const double bw = 0.24 * w;
  const double bh = 0.15 * h;
  const std::vector<Vector2> pot = {
      c + Vector2(-0.5 * bw, -0.28 * bh), c + Vector2(0.4 * bw, -0.46 * bh),
      c + Vector2(0.55 * bw, 0.22 * bh), c + Vector2(-0.22 * bw, 0.5 * bh)};
  draw_colored_polygon(pot, Color(0.31, 0.29, 0.25, 1.0));
  draw_closed_polyline(pot, PANEL_INK_COLOR, 1.5 * s, true);
  draw_line(c + Vector2(0.42 * bw, -0.22 * bh), slot.position + Vector2(0.76 * w, 0.26 * h),
            PANEL_INK_COLOR, 2.0 * s, true);
  draw_circle(c + Vector2(0.03 * bw, 0.05 * bh), 3.5 * s, glow);
  // The ring invites a tap and disappears when the cauldron is full. It runs from 0.18 radians to
  // 0.18 short of a full turn, which leaves a small opening on the right.
  if (!cauldron_filled_) {
    draw_arc(slot.get_center(), 0.43 * std::min(w, h), 0.18, TAU - 0.18, 25,
             Color(1.0, 0.72, 0.18, 0.92), 2.0 * s, true);
  }
}

void ProceduralMoldEditor::draw_stat_contents(Rect2 stat) {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  // The badge and the pip counts below are literals: nothing in this method reads the mold, so
  // editing the outline does not change them.
  const Rect2 badge = class_badge_rect(l, stat);
  draw_ragged_panel(Rect2(badge.position + Vector2(2.6, 3.2) * s, badge.size),
                    Color(0.08, 0.055, 0.035, 0.18), Color(0, 0, 0, 0), 0.0);
  draw_ragged_panel(badge, Color(0.77, 0.64, 0.42, 0.42), Color(0.13, 0.09, 0.06, 0.62), 1.1 * s);
  draw_centered_label("Class", at(badge, 0, 7 * s, badge.size.x, 24 * s), l.panel_font(13, 7, 11),
                      PANEL_INK_COLOR, body_font());
  draw_line(badge.position + Vector2(15 * s, 34 * s),
            badge.position + Vector2(badge.size.x - 15 * s, 34 * s), Color(0.13, 0.09, 0.06, 0.32),
            1.2 * s, true);
  const Vector2 icon_size = l.portrait ? Vector2(48, 40) * s : Vector2(60, 48) * s;
  draw_blade_icon(Rect2(badge.position.x + (badge.size.x - icon_size.x) * 0.5,
                        badge.position.y + 40 * s, icon_size.x, icon_size.y),
                  PANEL_INK_COLOR);
  draw_centered_label(l.portrait ? "LONG" : "LONGSWORD",
                      at(badge, 8 * s, (l.portrait ? 88 : 101) * s, badge.size.x - 16 * s, 21 * s),
                      l.panel_font(10, 7, 9), PANEL_INK_COLOR, body_font());

  const StatRows rows = stat_rows(l, stat);
  const struct {
    const char* label;
    const char* compact;
    int filled;
  } stat_lines[] = {{"Damage", "DMG", 5}, {"Handling", "HND", 3}, {"Value", "VAL", 5}};
  for (int i = 0; i < 3; ++i) {
    // Rows step down by the gap from the first baseline. Pips and coin are placed relative to the
    // row, so a new line in stat_lines only needs the loop count raised and room in the panel.
    const Vector2 row = rows.first + Vector2(0, i * rows.gap);
    draw_label(l.portrait ? stat_lines[i].compact : stat_lines[i].label, row, rows.label_font,
               PANEL_INK_COLOR);
    const Vector2 first = row + rows.pip_offset;
    for (int k = 0; k < 8; ++k) {
      const Rect2 pip(first + Vector2(k * (rows.pip + rows.pip_gap), 0),
                      Vector2(rows.pip, rows.pip));
      draw_rect(pip, k < stat_lines[i].filled ? PIP_FILLED : PIP_EMPTY);
      draw_rect(pip, PANEL_INK_COLOR, false, std::max(1.0, 1.3 * s));
    }
    // Sits behind the eighth pip: with a pip of 15, a gap of 3 and a coin gap of 14 the centre is
    // 158 to the right of the first pip. The y offset of half a pip centres it on the row.
    const Vector2 coin =
        first + Vector2(8 * (rows.pip + rows.pip_gap) + rows.coin_gap, rows.pip * 0.5);
    draw_circle(coin, rows.coin_radius, Color(0.86, 0.63, 0.28, 1.0));
    draw_arc(coin, rows.coin_radius, 0.0, TAU, 16, PANEL_INK_COLOR, std::max(1.0, 1.5 * s), true);
  }
}

void ProceduralMoldEditor::draw_pour_result_contents(Rect2 stat, const Dictionary& preview) {
  const double s = layout_scale();
  std::string title = preview.get_string("title");
  // Empty texts in the record are replaced by a plain title and grade, so the panel has no blank
  // lines.
  if (title.empty()) title = "Poured Blade";
  draw_centered_label(title, at(stat, 22 * s, 20 * s, stat.size.x - 44 * s, 26 * s),
                      std::max(13, round_int(16 * s)), PANEL_INK_COLOR, body_font());
  const Rect2 icon = at(stat, 42 * s, 60 * s, 78 * s, 70 * s);
  draw_blade_icon(icon, PANEL_INK_COLOR);
  std::string grade = preview.get_string("grade");
  if (grade.empty()) grade = "Scrap";
  draw_centered_label(grade, at(icon, -10 * s, 68 * s, icon.size.x + 20 * s, 22 * s),
                      std::max(10, round_int(12 * s)), PANEL_INK_COLOR, body_font());
  // Each row has its own full scale for the pips. A damage of 7 out of 10 fills six, a value of 45
  // out of 120 fills three. The keys must match those in the result's record; a key that is
  // missing reads as 0.
  const struct {
    const char* label;
    const char* key;
    double full;
  } result_rows[] = {{"Damage", "final_damage", 10},
                     {"Handling", "final_handling", 99},
                     {"Value", "final_value", 120}};
  const int font = std::max(12, round_int(15 * s));
  const double baselines[] = {60, 96, 132};
  for (int i = 0; i < 3; ++i) {
    const Vector2 row = stat.position + Vector2(160, baselines[i]) * s;
    const double value = number_of(preview, result_rows[i].key);
    draw_label(result_rows[i].label, row, font, PANEL_INK_COLOR);
    // The number is rounded to a whole one for display, while the pips are counted from the
    // unrounded value, so a pip may change without the number changing.
    draw_label(std::to_string(int64_t(std::llround(value))), row + Vector2(92 * s, 0), font,
               Color(0.32, 0.15, 0.08, 1.0));
    const int filled = mold_result_pip_count(value, result_rows[i].full);
    for (int k = 0; k < 8; ++k) {
      const Rect2 pip(row + Vector2(126, -13) * s + Vector2(k * 16 * s, 0), Vector2(13, 13) * s);
      draw_rect(pip, k < filled ? PIP_FILLED : PIP_EMPTY);
      draw_rect(pip, PANEL_INK_COLOR, false, 1.3 * s);
    }
  }
  const engine::Array defects = preview.get_array("top_defects");
  const Vector2 header = stat.position + Vector2(174, 144) * s;
  draw_label(defects.empty() ? "Defects: none" : "Defects", header, std::max(10, round_int(12 * s)),
             PANEL_INK_COLOR);
  // At most three defects are listed, 16 units apart, to stay within the panel. They are taken in
  // the order of the record, with no sorting here.
  for (int64_t i = 0; i < std::min<int64_t>(3, defects.size()); ++i) {
    const Dictionary defect = defects[i].as_dict();
    std::string label = defect.get_string("label");
    if (label.empty()) label = "Defect";
    draw_label("- " + label, header + Vector2(72 * s, double(i) * 16 * s),
               std::max(9, round_int(10 * s)), Color(0.35, 0.16, 0.1, 1.0));
  }
}

// Draws a panel with a grid of empty slots and its title plaque. Columns and rows must be at least
// 1, since the slot sizes are divided by them.
void ProceduralMoldEditor::draw_inventory_panel(Rect2 rect, const std::string& title, int columns,
                                                int rows) {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  const double w = rect.size.x;
  const double h = rect.size.y;
  draw_panel_frame(rect, Vector2(4, 5) * s, PANEL_LIGHT_COLOR, 2.4 * s, 10 * s, 4.4 * s);
  // Takes 16 units of margin at each side and 7 between slots off the width: at scale 1, a width
  // of 284 with seven columns leaves 210, or 30 per slot. The height gives up 36 above, 12 below
  // and 9 between rows, so 117 with two rows also leaves 30.
  const double slot_w = (w - 32 * s - (columns - 1) * 7 * s) / columns;
  const double slot_h = (h - 48 * s - (rows - 1) * 9 * s) / rows;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const Rect2 slot =
          at(rect, 16 * s + c * (slot_w + 7 * s), 36 * s + r * (slot_h + 9 * s), slot_w, slot_h);
      draw_ragged_panel(Rect2(slot.position + Vector2(1.5, 2) * s, slot.size), SLOT_SHADOW_COLOR,
                        Color(0, 0, 0, 0), 0.0);
      draw_ragged_panel(slot, SLOT_PAPER_COLOR, PANEL_INK_COLOR, 1.3 * s);
    }
  }
  // Drawn after the slots, as the plaque hangs 12 units over the top edge and must cover the
  // panel's outline there.
  const Rect2 plaque = l.portrait ? at(rect, 0.26 * w, -12 * s, 0.48 * w, 39 * s)
                                  : at(rect, 0.3 * w, -12 * s, 0.4 * w, 43 * s);
  draw_title_plaque(plaque, title, l.panel_font(20, 8, 16));
}

void ProceduralMoldEditor::draw_finish_plaque() {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  const Rect2 rect = l.rect(MoldRect::FINISH_BUTTON);
  draw_ragged_panel(Rect2(rect.position + Vector2(4, 5) * s, rect.size), PANEL_SHADOW,
                    Color(0, 0, 0, 0), 0.0);
  draw_ragged_panel(rect, Color(0.2, 0.075, 0.045, 0.98), PANEL_INK_COLOR, 2.8 * s);
  const Rect2 enamel = shrink(rect, 8 * s);
  draw_ragged_panel(enamel, FINISH_BUTTON_COLOR, Color(0.22, 0.075, 0.045, 0.96), 1.5 * s);
  const Vector2 e = enamel.position;
  const double ew = enamel.size.x;
  const double eh = enamel.size.y;
  draw_line(e + Vector2(10 * s, 5 * s), e + Vector2(ew - 10 * s, 4 * s), Color(1, 0.8, 0.6, 0.16),
            std::max(1.0, 1.5 * s), true);
  draw_line(e + Vector2(10 * s, eh - 4 * s), e + Vector2(ew - 10 * s, eh - 5 * s),
            Color(0.1, 0.03, 0.02, 0.3), std::max(1.0, 1.5 * s), true);
  // Five faint scratches spread along the width; the modulo steps their height through 0.3, 0.4
  // and 0.5 of the enamel, so they do not form a line. They are fixed and do not flicker between
  // redraws.
  for (int i = 0; i < 5; ++i) {
    const double x = ew * (0.16 + 0.17 * i);
    const double y = eh * (0.3 + 0.1 * (i % 3));
    draw_line(e + Vector2(x, y), e + Vector2(x + 9 * s, y + 4 * s), Color(1, 0.85, 0.7, 0.08),
              std::max(1.0, 1.0 * s), true);
  }
  const Vector2 bolts[] = {
      rect.position + Vector2(14, 15) * s, Vector2(rect.end().x - 14 * s, rect.position.y + 15 * s),
      rect.end() - Vector2(14, 15) * s, Vector2(rect.position.x + 14 * s, rect.end().y - 15 * s)};
  for (const Vector2& b : bolts) {
    draw_circle(b, 5.2 * s, Color(0.12, 0.06, 0.04, 1.0));
    draw_circle(b, 3.4 * s, Color(0.78, 0.6, 0.3, 1.0));
    draw_arc(b, 3.4 * s, 0.0, TAU, 12, PANEL_INK_COLOR, std::max(1.0, 1.0 * s), true);
  }
  const Rect2 label = get_finish_action_label_rect(rect);
  const std::string text = get_finish_action_label_text();
  int font = get_finish_action_label_font_size();
  // A label wider than the plaque (the portrait plaque with "Fill Cauldron")
  // is set smaller until it fits inside the plaque's rim.
  if (auto f = body_font()) {
    // Leaves 8 units free at either side and never drops under 1. The loop lowers the font one
    // size at a time and stops at 8, so an extremely long label may still be wider than this.
    const double room = std::max(1.0, rect.size.x - 16.0 * s);
    while (font > 8 && f->get_string_size(text, font).x > room) --font;
  }
  // Uses the narrowed font for the baseline as well, so a smaller label stays vertically centred.
  draw_string(body_font(), Vector2(rect.position.x, label.get_center().y + 0.36 * font), text,
              engine::HorizontalAlignment::CENTER, rect.size.x, font, Color(1.0, 0.82, 0.42, 1.0));
}

void ProceduralMoldEditor::draw_status_plaque() {
  const double s = layout_->scale;
  const Rect2 rect = layout_->rect(MoldRect::BOTTOM_STATUS);
  draw_ragged_panel(Rect2(rect.position + Vector2(4, 5) * s, rect.size), PANEL_SHADOW,
                    Color(0, 0, 0, 0), 0.0);
  draw_ragged_panel(rect, PANEL_PAPER_COLOR, PANEL_INK_COLOR, 2.1 * s);
  draw_ragged_panel(shrink(rect, 7 * s, 6 * s, 7 * s, 7 * s), Color(0.82, 0.68, 0.43, 0.52),
                    Color(0.3, 0.2, 0.12, 0.28), 1.0 * s);
  const Vector2 o = rect.position;
  const double w = rect.size.x;
  const double h = rect.size.y;
  draw_line(o + Vector2(14 * s, 4 * s), o + Vector2(w - 14 * s, 3.5 * s), Color(1, 0.95, 0.8, 0.22),
            std::max(1.0, 1.2 * s), true);
  draw_line(o + Vector2(14 * s, h - 3 * s), o + Vector2(w - 14 * s, h - 3.5 * s),
            Color(0.2, 0.12, 0.06, 0.25), std::max(1.0, 1.2 * s), true);
  // Small marks in the paper, at fixed shares of the plaque: the modulo alternates their height
  // between 0.25 and 0.4.
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = o + Vector2(w * (0.2 + 0.2 * i), h * (0.25 + 0.15 * (i % 2)));
    draw_line(p, p + Vector2(7 * s, 1.5 * s), Color(0.3, 0.2, 0.1, 0.1), std::max(1.0, 1.0 * s),
              true);
  }
  // Clockwise from the top left. The lower pair is inset by 10 units and the upper by 11, so these
  // points are not a plain shrunken rectangle.
  const Vector2 bolts[] = {o + Vector2(10, 11) * s, Vector2(o.x + w - 10 * s, o.y + 11 * s),
                           Vector2(o.x + w - 10 * s, o.y + h - 10 * s),
                           Vector2(o.x + 10 * s, o.y + h - 10 * s)};
  for (const Vector2& b : bolts) {
    draw_circle(b, 4 * s, Color(0.28, 0.32, 0.3, 1.0));
    draw_arc(b, 4 * s, 0.0, TAU, 12, PANEL_INK_COLOR, 1.2 * s, true);
    draw_circle(b - Vector2(1.2, 1.2) * s, 1.1 * s, Color(0.9, 0.72, 0.4, 0.9));
  }
}

void ProceduralMoldEditor::draw_ledger_badge() {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  // get_layout_summary works out the same rectangle for its top_left_ledger_rect; the two
  // expressions have to be changed together. In portrait the badge is measured in plain pixels and
  // ignores the layout scale, as do the offsets in the branch below.
  const Rect2 badge = l.portrait ? Rect2(l.frame.position + Vector2(5, 4), Vector2(76, 26))
                                 : l.reference_rect(Vector2(12, 7), Vector2(94, 54));
  const int font = l.portrait ? 8 : std::max(11, round_int(13 * s));
  const Vector2 shadow = l.portrait ? Vector2(2, 2) : Vector2(3, 3) * s;
  draw_ragged_panel(Rect2(badge.position + shadow, badge.size), Color(0.02, 0.015, 0.01, 0.36),
                    Color(0, 0, 0, 0), 0.0);
  draw_ragged_panel(badge, Color(0.16, 0.1, 0.06, 0.78), Color(0.05, 0.03, 0.02, 0.9), 1.4 * s);
  const Color rule(0.93, 0.66, 0.3, 0.3);
  const Vector2 o = badge.position;
  if (l.portrait) {
    draw_line(o + Vector2(6, 13), o + Vector2(badge.size.x - 6, 13), rule, 1.0, true);
    draw_label("Day 18", o + Vector2(7, 10), font, GOLD_TEXT);
    draw_circle(o + Vector2(9, 19), 3.2, Color(0.95, 0.74, 0.28, 1.0));
    draw_arc(o + Vector2(9, 19), 3.2, 0.0, TAU, 12, Color(0.3, 0.18, 0.06, 1.0), 1.0, true);
    draw_label("1,275", o + Vector2(18, 22), font, GOLD_TEXT);
  } else {
    draw_line(o + Vector2(10, 27) * s, o + Vector2(badge.size.x - 10 * s, 27 * s), rule,
              std::max(1.0, 1.0 * s), true);
    draw_label("Day 18", o + Vector2(12, 19) * s, font, GOLD_TEXT);
    draw_circle(o + Vector2(17, 39) * s, 4.2 * s, Color(0.95, 0.74, 0.28, 1.0));
    draw_arc(o + Vector2(17, 39) * s, 4.2 * s, 0.0, TAU, 12, Color(0.3, 0.18, 0.06, 1.0),
             std::max(1.0, 1.0 * s), true);
    draw_label("1,275", o + Vector2(29, 43) * s, font, GOLD_TEXT);
  }
}

// --- the mold ----------------------------------------------------------------------

void ProceduralMoldEditor::draw_grid() {
  const MoldEditorLayout& l = *layout_;
  const Color line(0.3, 0.2, 0.12, 0.22);
  const Color axis(0.24, 0.15, 0.08, 0.32);
  // Vertical lines at world x from -2.5 to 2.5 in half units. i = 5 gives x = 0, the blade's axis,
  // which is drawn darker and thicker. They start at y = -0.2, a little beyond the lowest
  // horizontal line.
  for (int i = 0; i <= 10; ++i) {
    const double x = -2.5 + 0.5 * i;
    const bool centre = i == 5;
    draw_line(l.world_to_screen(Vector2(x, -0.2)), l.world_to_screen(Vector2(x, 10.0)),
              centre ? axis : line, centre ? 1.5 : 1.0);
  }
  // Horizontal lines at y from 0 to 10, again in half units; i = 0 is the guard line and gets the
  // stronger colour. They reach 0.2 past the outermost verticals on both sides.
  for (int i = 0; i <= 20; ++i) {
    const double y = 0.5 * i;
    const bool guard = i == 0;
    draw_line(l.world_to_screen(Vector2(-2.7, y)), l.world_to_screen(Vector2(2.7, y)),
              guard ? axis : line, guard ? 1.5 : 1.0);
  }
}

void ProceduralMoldEditor::draw_mold_cavity() {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  std::vector<Vector2> outline;
  for (const Vector2& p : mold_profile->get_full_outline_points()) {
    outline.push_back(l.world_to_screen(p));
  }
  // Fewer than three points enclose no area, so neither the shadow nor the fill is attempted.
  if (outline.size() < 3) return;
  std::vector<Vector2> shadow = outline;
  // The offset is in screen pixels, applied after the conversion, so the shadow falls down and to
  // the right whatever the world's own direction of y.
  for (Vector2& p : shadow) p += Vector2(5, 7);
  draw_colored_polygon(shadow, BLADE_SHADOW_COLOR);
  draw_colored_polygon(outline, BLADE_FILL_COLOR);
  draw_dashed_closed(outline, Color(0.08, 0.065, 0.055, 1.0), 3.0 * s, 10.0 * s, 5.0 * s);
}

namespace {
// The spout as a share of the machine's rectangle. Pipe and stream both start here, so they stay
// joined when the machine is moved or resized.
Vector2 cauldron_spout(Rect2 machine) {
  return machine.position + Vector2(0.63 * machine.size.x, 0.88 * machine.size.y);
}
}  // namespace

void ProceduralMoldEditor::draw_valve_stream(Vector2 from, Vector2 to) {
  const double s = layout_scale();
  const double v = unit_value(valve_open_);
  // The width grows with the valve: half open gives 6.1 units, fully open 10. The dark line under
  // it is 1.42 times as wide and remains visible as an edge on both sides.
  const double w = engine::lerp(2.2, 10.0, v) * s;
  // From this opening on, the stream turns red and two lines of spray leave its end, one up and
  // one down. The threshold is the pour state's own, so the picture turns at the value used there.
  const bool splash = v >= MoltenPourState::VALVE_SPLASH_OPEN_THRESHOLD;
  draw_line(from, to, MOLTEN_DARK_COLOR, std::max(2.0 * s, 1.42 * w), true);
  draw_line(from, to, splash ? SPLASH_RED : MOLTEN_HOT_COLOR, std::max(1.2 * s, w), true);
  if (splash) {
    const Color spray(1.0, 0.34, 0.08, 0.48);
    for (double side : {-1.0, 1.0}) {
      draw_line(to - Vector2(18, 0) * s, to + Vector2(24, 12 * side) * s, spray, 2.0 * s, true);
    }
  }
}

void ProceduralMoldEditor::draw_cauldron_machine() {
  const double s = layout_scale();
  const Rect2 machine = get_cauldron_machine_rect();
  const Vector2 spout = cauldron_spout(machine);
  const Vector2 inlet = mold_world_to_screen(CAULDRON_INLET_WORLD_POINT);
  // The picture is optional: looked up until it has loaded once, without a warning when absent.
  if (!cauldron_texture_ && engine::ResourceLoader::exists(CAULDRON_CHAIN_TEXTURE_PATH)) {
    cauldron_texture_ = engine::ResourceLoader::load_texture(CAULDRON_CHAIN_TEXTURE_PATH);
  }
  const Vector2 m = machine.position;
  // With a picture the machine is a single texture; without one it is built from ovals and panels.
  // The branch on the chain handle further down has to make the same choice, because the picture
  // already includes an idle handle.
  if (cauldron_texture_) {
    draw_texture_rect(cauldron_texture_, machine);
  } else {
    const Rect2 bowl(m + Vector2(18, 24) * s, Vector2(116, 72) * s);
    draw_oval(bowl.grow(5 * s), Color(0.05, 0.035, 0.025, 0.45));
    draw_oval(bowl, Color(0.38, 0.37, 0.35, 1.0));
    // The mouth: three nested rims over the bowl's top, ink, dark metal, hot metal.
    const Rect2 rim(bowl.position + Vector2(4, -9) * s, Vector2(bowl.size.x - 8 * s, 28 * s));
    draw_oval(rim, PANEL_INK_COLOR);
    draw_oval(shrink(rim, 8 * s, 5 * s, 8 * s, 5 * s), MOLTEN_DARK_COLOR);
    draw_oval(shrink(rim, 17 * s, 9 * s, 17 * s, 9 * s), MOLTEN_HOT_COLOR);
    for (double f : {0.25, 0.52, 0.78}) {
      const Vector2 rivet = bowl.position + Vector2(f * bowl.size.x, 0.72 * bowl.size.y);
      draw_circle(rivet, 3.4 * s, Color(0.22, 0.21, 0.2, 1.0));
    }
    const Rect2 valve_box(m + Vector2(116, 73) * s, Vector2(44, 34) * s);
    draw_ragged_panel(valve_box, Color(0.3, 0.28, 0.25, 1.0), PANEL_INK_COLOR, 1.5 * s);
    draw_circle(valve_box.get_center(), 5 * s, Color(0.62, 0.5, 0.3, 1.0));
  }
  // The pipe is layered from wide to narrow: a shifted shadow, ink 5.2 wide, metal 2.8 wide. The
  // ink left showing, 1.2 on each side, is the pipe's outline.
  draw_line(spout + Vector2(3, 4) * s, inlet + Vector2(3, 4) * s, Color(0.05, 0.035, 0.025, 0.35),
            8 * s, true);
  draw_line(spout, inlet, PANEL_INK_COLOR, 5.2 * s, true);
  draw_line(spout, inlet, Color(0.46, 0.45, 0.42, 1.0), 2.8 * s, true);
  draw_oval(Rect2(inlet - Vector2(13, 8) * s, Vector2(26, 16) * s), Color(0.04, 0.03, 0.02, 0.95));
  draw_oval(Rect2(inlet - Vector2(8, 5) * s, Vector2(16, 10) * s), MOLTEN_DARK_COLOR);

  const Rect2 handle = get_chain_handle_rect();
  if (cauldron_texture_) {
    // The picture needs only a glow and a ring to show that the chain is held; at rest nothing is
    // added.
    if (chain_active_) {
      draw_oval(handle.grow(8 * s), Color(1.0, 0.55, 0.12, 0.28));
      draw_arc(handle.get_center(), 0.68 * std::max(handle.size.x, handle.size.y), 0.0, TAU, 24,
               Color(1.0, 0.72, 0.18, 0.92), 2.4 * s, true);
    }
  } else {
    const double cx = handle.get_center().x;
    // Links are laid every 9 units from the machine's top down to the handle, so the chain grows
    // longer as the handle is pulled. The step is multiplied by the scale, and the loop relies on
    // that being positive to come to an end.
    for (double y = m.y + 16 * s; y < handle.position.y; y += 9 * s) {
      const Rect2 link(Vector2(cx - 4.2 * s, y - 3.1 * s), Vector2(8.4, 6.2) * s);
      draw_oval(link, PANEL_INK_COLOR);
      draw_oval(shrink(link, 1.7 * s * 0.5), Color(0.55, 0.54, 0.5, 1.0));
    }
    draw_oval(handle, PANEL_INK_COLOR);
    draw_oval(shrink(handle, 2 * s),
              chain_active_ ? Color(0.96, 0.68, 0.18, 1.0) : Color(0.62, 0.55, 0.43, 1.0));
    draw_oval(shrink(handle, 5 * s), Color(0.16, 0.1, 0.06, 1.0));
  }
  // Metal appears only while the chain is held and the valve is open by more than the epsilon, so
  // a chain that is barely touched shows no stream.
  if (chain_active_ && valve_open_ > CAULDRON_VALVE_ACTIVE_EPSILON) draw_valve_stream(spout, inlet);
}

Color mold_molten_surface_color(double fill, double heat, bool solidified) {
  if (solidified) return SOLIDIFIED_CRUST;
  const Color base = MOLTEN_DARK_COLOR.lerp(MOLTEN_FILL_COLOR, 0.84);
  // Heat counts for more than fill: 0.5 of each gives 0.31 + 0.14 = 0.45 of the way to the hot
  // colour. The cap of 0.78 keeps even full, hot metal distinct from the pure hot colour used for
  // cores and highlights. Crust skips all this and ignores both values.
  const double t = std::min(0.78, unit_value(heat) * 0.62 + unit_value(fill) * 0.28);
  return base.lerp(MOLTEN_HOT_COLOR, t).with_alpha(0.94);
}

// Reduces the blobs to a left to right profile of the pool: sort by x, merge into columns, smooth
// the columns, then add a pointed cap at each end. No blobs give an empty list. A single column is
// returned without caps, and draw_molten_pour takes a size below 2 as its cue to draw separate
// blobs instead. Centres must be finite, as sorting by a NaN has no valid order; the caller
// filters them.
std::vector<MoldSurfaceSample> mold_molten_surface_samples(const std::vector<MoldScreenBlob>& blobs,
                                                           double column_width) {
  std::vector<MoldScreenBlob> sorted = blobs;
  std::sort(sorted.begin(), sorted.end(), [](const MoldScreenBlob& a, const MoldScreenBlob& b) {
    return a.center.x < b.center.x;
  });
  std::vector<MoldSurfaceSample> samples;
  size_t start = 0;
  const auto close = [&](size_t from, size_t to) {
    double weight = 0.0, x = 0.0, heat = 0.0, fill = 0.0, radius = 0.0;
    double top = 0.0, bottom = 0.0;
    for (size_t i = from; i < to; ++i) {
      const MoldScreenBlob& b = sorted[i];
      // Fuller cells pull the averages towards themselves. The floor of 0.08 lets a nearly empty
      // cell still count a little.
      const double wgt = std::max(0.08, b.fill);
      // The square root makes small amounts visible early: a fill of 0.25 already reaches 0.98 of
      // the radius, halfway between 0.74 and 1.22.
      const double reach = b.radius * engine::lerp(0.74, 1.22, std::sqrt(unit_value(b.fill)));
      const double t = b.center.y - reach;
      const double u = b.center.y + reach;
      // The first blob sets the bounds instead of being compared with the initial zeros, which
      // would stretch the column to the top of the screen.
      top = i == from ? t : std::min(top, t);
      bottom = i == from ? u : std::max(bottom, u);
      weight += wgt;
      x += wgt * b.center.x;
      heat += wgt * b.heat;
      fill += wgt * b.fill;
      radius += wgt * b.radius;
    }
    weight = std::max(0.001, weight);
    MoldSurfaceSample s;
    s.x = x / weight;
    s.top = top;
    s.bottom = bottom;
    s.heat = unit_value(heat / weight);
    s.fill = unit_value(fill / weight);
    // Averaged radius, at least one pixel; the end caps are spaced by it, so they cannot collapse
    // onto their columns.
    s.radius = std::max(1.0, radius / weight);
    samples.push_back(s);
  };
  // Runs one step past the last blob to close the final column; the size test stands first in the
  // condition, so sorted[i] is not read there. Width is measured from the column's first blob, not
  // from the previous one: with a width of 10 and x at 0, 6, 11 and 15, the columns are 0, 6 and
  // 11, 15. A chain of close blobs therefore cannot merge into one huge column.
  for (size_t i = 1; i <= sorted.size(); ++i) {
    if (i == sorted.size() || sorted[i].center.x - sorted[start].center.x > column_width) {
      if (!sorted.empty()) close(start, i);
      start = i;
    }
  }
  if (samples.size() < 2) return samples;
  for (int pass = 0; pass < 2; ++pass) {
    // Each pass reads from a copy, so a sample is not mixed with neighbours already smoothed in
    // the same pass. Tops of 10, 30, 10 turn the middle into 20 and then 15. The outermost samples
    // stay as they are, and x and radius are not smoothed.
    const std::vector<MoldSurfaceSample> prev = samples;
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
      samples[i].top = (prev[i - 1].top + 2 * prev[i].top + prev[i + 1].top) / 4;
      samples[i].bottom = (prev[i - 1].bottom + 2 * prev[i].bottom + prev[i + 1].bottom) / 4;
      samples[i].heat = (prev[i - 1].heat + 2 * prev[i].heat + prev[i + 1].heat) / 4;
      samples[i].fill = (prev[i - 1].fill + 2 * prev[i].fill + prev[i + 1].fill) / 4;
    }
  }
  // Caps lie 1.05 radii outside the end columns, with top and bottom both at mid height, so the
  // pool tapers to a point. Both are copied and computed before the insert, which shifts the
  // elements and would otherwise change what front and back refer to. Two columns thus become four
  // samples.
  MoldSurfaceSample first = samples.front();
  first.x -= 1.05 * first.radius;
  first.top = first.bottom = (samples.front().top + samples.front().bottom) / 2;
  MoldSurfaceSample last = samples.back();
  last.x += 1.05 * last.radius;
  last.top = last.bottom = (samples.back().top + samples.back().bottom) / 2;
  samples.insert(samples.begin(), first);
  samples.push_back(last);
  return samples;
}

std::vector<Vector2> mold_pool_highlight(const std::vector<MoldSurfaceSample>& samples) {
  std::vector<Vector2> points;
  const int n = int(samples.size());
  if (n < 3) return points;
  // Covers roughly the stretch from 14 to 66 percent of the pool and leaves out both end caps. Ten
  // samples give indices 1 to 7, four give 1 and 2.
  const int from = std::max(1, int(std::floor(0.14 * n)));
  const int to = std::min(n - 2, int(std::ceil(0.66 * n)));
  for (int i = from; i <= to; ++i) {
    const MoldSurfaceSample& s = samples[size_t(i)];
    const double middle = (s.top + s.bottom) / 2;
    // 36 percent of the way from the surface to the middle, which keeps the shine near the upper
    // edge without touching it.
    points.emplace_back(s.x, engine::lerp(s.top, middle, 0.36));
  }
  return points;
}

void ProceduralMoldEditor::draw_molten_pour() {
  // No pour state means no metal, no marker and no stream.
  if (!pour_state_) return;
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  const double unit = l.unit();
  const MoltenPourState& pour = *pour_state_;
  // The cell field read straight from the pour state, as its render records
  // give it (wet cells, their fill, heat and crust), without building the
  // records: the pool is redrawn every frame of a pour.
  std::vector<MoldScreenBlob> blobs;
  const Vector2 cell = pour.cell_size();
  // The shorter side of a cell, in world units, so that blobs are sized by the tighter spacing.
  const double blob_base = std::min(cell.x, cell.y);
  for (int i = 0; i < int(pour.cell_count()); ++i) {
    if (!pour.is_mold_cell(i)) continue;
    const double fill = unit_value(pour.cell_fill(i));
    const Vector2 world = pour.cell_center(i);
    // Traces up to 0.004 are treated as dry, which keeps a film of specks off the board. A centre
    // that is not finite would spoil the sort by x later on.
    if (fill <= 0.004 || !finite(world)) continue;
    MoldScreenBlob blob;
    blob.center = l.world_to_screen(world);
    // The square root ties the blob's area, not its width, to the fill. A cell of 0.1 filled to
    // 0.25 gives 0.1035 world units, and at 50 pixels per unit times 1.62 a radius of about 8.4
    // pixels. The factor makes neighbours overlap, so they read as one body.
    const double r = blob_base * engine::lerp(0.72, 1.35, std::sqrt(fill));
    blob.radius = std::max(2.8 * s, (std::isfinite(r) ? r : 0.0) * unit * 1.62);
    blob.fill = fill;
    blob.heat = unit_value(pour.cell_heat(i));
    blob.solidified = pour.cell_solidified(i);
    blob.body = mold_molten_surface_color(blob.fill, blob.heat, blob.solidified);
    blobs.push_back(blob);
  }
  const std::vector<PourFlowSegment>& segments = pour.flow_segments();

  // Called twice per frame: first for the dark bed and a broad glow, which the pool's body then
  // partly covers, and again for a thin bright core above it. Both passes work out the same width
  // from the intensity, so the core stays inside its bed.
  const auto draw_rivulets = [&](bool highlight) {
    for (const PourFlowSegment& seg : segments) {
      const Vector2 a = seg.from_world;
      const Vector2 b = seg.to_world;
      if (!finite(a) || !finite(b)) continue;
      const double intensity = unit_value(seg.intensity);
      const Color c = MOLTEN_FILL_COLOR.lerp(MOLTEN_HOT_COLOR, unit_value(seg.heat));
      const double w = engine::lerp(2.8, 8.5, intensity) * s;
      const Vector2 from = l.world_to_screen(a);
      const Vector2 to = l.world_to_screen(b);
      if (highlight) {
        draw_line(from, to, c.with_alpha(0.86), std::max(1.4, 0.48 * w), true);
      } else {
        draw_line(from, to, MOLTEN_DARK_COLOR.with_alpha(0.72), std::max(2.4, w), true);
        draw_line(from, to, Color(c.r, 0.72 * c.g, 0.42 * c.b, 0.32), std::max(2.0, 1.45 * w),
                  true);
      }
    }
  };

  if (!blobs.empty()) {
    const std::vector<MoldSurfaceSample> samples =
        mold_molten_surface_samples(blobs, std::max(7.0 * s, 0.13 * unit));
    // Two samples or more mean a real profile and are drawn as one merged pool; otherwise the
    // blobs are drawn and joined one by one.
    if (samples.size() >= 2) {
      double mean_heat = 0.0, mean_fill = 0.0;
      for (const MoldSurfaceSample& p : samples) {
        mean_heat += unit_value(p.heat);
        mean_fill += unit_value(p.fill);
      }
      mean_heat /= double(samples.size());
      mean_fill /= double(samples.size());
      const double step = std::max(4.0, 5.0 * s);
      // Paints the whole pool at a given share of its height around the middle line. The same
      // samples give the dark rim at 1.16, the body at 0.88 and the glowing core at 0.47.
      const auto layer = [&](double factor, Color color) {
        std::vector<Vector2> upper, lower;
        const auto densify = [&](std::vector<Vector2>& out, Vector2 p) {
          if (!out.empty()) {
            const Vector2 q = out.back();
            // Adds points between far samples so that long edges are evenly divided: a distance of
            // 18 with a step of 5 is split into four parts by three new points. At most eight
            // parts are made, which bounds the polygon's size.
            const int steps = std::clamp(int(std::ceil((p - q).length() / step)), 1, 8);
            for (int k = 1; k < steps; ++k) out.push_back(q.lerp(p, double(k) / steps));
          }
          out.push_back(p);
        };
        for (const MoldSurfaceSample& p : samples) {
          const double middle = (p.top + p.bottom) / 2;
          const double half = std::max(1.0, (p.bottom - p.top) / 2) * factor;
          densify(upper, Vector2(p.x, middle - half));
          densify(lower, Vector2(p.x, middle + half));
        }
        std::vector<Vector2> polygon = upper;
        // The lower edge is appended backwards, so the outline runs along the top and returns
        // along the bottom. In forward order the polygon would cross itself.
        polygon.insert(polygon.end(), lower.rbegin(), lower.rend());
        if (polygon.size() >= 3) draw_colored_polygon(polygon, color);
      };
      // The order gives the depth: rim, beds of the rivulets, body, core, shine, and the bright
      // rivulets last.
      layer(1.16, Color(0.18, 0.045, 0.015, 0.9));
      draw_rivulets(false);
      layer(0.88, mold_molten_surface_color(mean_fill, mean_heat, false));
      layer(0.47, MOLTEN_HOT_COLOR.with_alpha(engine::lerp(0.42, 0.72, mean_heat)));
      const std::vector<Vector2> highlight = mold_pool_highlight(samples);
      if (highlight.size() >= 2) {
        draw_polyline(highlight, MOLTEN_HOT_COLOR.with_alpha(0.58), std::max(1.2, 2.2 * s), true);
      }
      draw_rivulets(true);
    } else {
      // All the metal in one column: connected blobs.
      enum Pass { EDGE, CORE, BODY };
      // Colours both the links between two blobs and the blobs themselves; for a single blob it is
      // passed twice, and the average is then its own colour. The edge is drawn as crust only when
      // both ends have solidified.
      const auto pair_color = [&](Pass pass, const MoldScreenBlob& a, const MoldScreenBlob& b) {
        if (pass == EDGE) {
          return a.solidified && b.solidified ? Color(0.12, 0.07, 0.05, 0.92)
                                              : Color(0.16, 0.055, 0.025, 0.88);
        }
        if (pass == CORE) {
          return MOLTEN_HOT_COLOR.with_alpha(engine::lerp(0.4, 0.76, (a.heat + b.heat) / 2));
        }
        return a.body.lerp(b.body, 0.5);
      };
      // Draws links first and ovals over them, so line ends are hidden. Blobs are linked when
      // their distance is within reach times the sum of their radii: radii of 6 and 8 link up to
      // 25.9 pixels in the edge and body passes, but only up to 19.32 for the core. Each pair is
      // tested, so the cost grows with the square of the count.
      const auto blob_pass = [&](Pass pass) {
        const double reach = pass == CORE ? 1.38 : 1.85;
        const double width = pass == EDGE ? 2.05 : pass == CORE ? 0.88 : 1.62;
        for (size_t i = 0; i < blobs.size(); ++i) {
          for (size_t j = i + 1; j < blobs.size(); ++j) {
            const MoldScreenBlob& a = blobs[i];
            const MoldScreenBlob& b = blobs[j];
            if (pass == CORE && (a.heat < 0.34 || b.heat < 0.34)) continue;
            if ((a.center - b.center).length() > (a.radius + b.radius) * reach) continue;
            draw_line(a.center, b.center, pair_color(pass, a, b),
                      std::max(1.0 * s, std::min(a.radius, b.radius) * width), true);
          }
        }
        // Each oval is wider than it is high, which makes the metal look as if it lay flat.
        const Vector2 radii = pass == EDGE   ? Vector2(1.58, 1.17)
                              : pass == CORE ? Vector2(0.66, 0.46)
                                             : Vector2(1.3, 0.96);
        for (const MoldScreenBlob& b : blobs) {
          if (pass == CORE && (b.solidified || b.heat < 0.34)) continue;
          const Vector2 r = radii * b.radius;
          draw_oval(Rect2(b.center - r, r * 2.0), pair_color(pass, b, b));
        }
      };
      blob_pass(EDGE);
      draw_rivulets(false);
      blob_pass(BODY);
      blob_pass(CORE);
      // Highlights go to the first five hot blobs in cell order, not to the hottest five, so the
      // choice does not jump about as temperatures change slightly.
      int glints = 0;
      for (const MoldScreenBlob& b : blobs) {
        if (glints >= 5) break;
        if (b.solidified || b.heat < 0.52) continue;
        draw_oval(
            Rect2(b.center + Vector2(-0.42, -0.32) * b.radius, Vector2(0.92, 0.36) * b.radius),
            MOLTEN_HOT_COLOR.with_alpha(0.36));
        ++glints;
      }
      draw_rivulets(true);
    }
  } else {
    // No cell field to show: the fill buckets as bands across the mold.
    const double length = std::max(0.01, mold_profile->compute_stats().length);
    // With no buckets the loop does not run, so the divisions by n below are never reached with
    // zero.
    const size_t n = pour.bucket_fills.size();
    for (size_t i = 0; i < n; ++i) {
      const double fill = unit_value(pour.bucket_fills[i]);
      if (fill <= 0.01) continue;
      // Each bucket covers an equal slice of the blade's length: with length 8 and four buckets,
      // bucket 1 runs from 2 to 4.
      const double y0 = length * double(i) / double(n);
      const double y1 = length * double(i + 1) / double(n);
      // Bands narrow with the fill instead of shortening. A fill of 0.25 gives half the cavity's
      // width at both ends, so a low bucket still spans its full slice.
      const double k = std::sqrt(fill);
      const double h0 = half_width_at_y(y0) * k;
      const double h1 = half_width_at_y(y1) * k;
      const std::vector<Vector2> band = {l.world_to_screen({-h0, y0}), l.world_to_screen({-h1, y1}),
                                         l.world_to_screen({h1, y1}), l.world_to_screen({h0, y0})};
      // First warmed by the fill, then darkened as the pour loses heat. The share of dark is
      // capped at 0.55, so even cold metal keeps some of its glow.
      const Color c = MOLTEN_FILL_COLOR.lerp(MOLTEN_HOT_COLOR, fill * 0.42)
                          .lerp(MOLTEN_DARK_COLOR, std::min(0.55, 1.0 - unit_value(pour.heat)));
      draw_colored_polygon(band, c);
      draw_closed_polyline(band, MOLTEN_DARK_COLOR, std::max(1.0, 1.4 * s), true);
    }
  }

  // Aiming help belongs to pouring by hand; while the chain is held the metal falls at the fixed
  // inlet and there is nothing to aim.
  if (!chain_active_) {
    const Dictionary feedback = get_stream_feedback();
    if (feedback.get_bool("visible")) draw_landing_marker(feedback);
  }
  const Vector2 inlet = l.world_to_screen(CAULDRON_INLET_WORLD_POINT);
  if (pour.pouring) {
    // A held chain means the metal comes from the cauldron, otherwise from a ladle at the last
    // pour point. Once pouring has stopped, a puddle remains there if the last result was a spill
    // or a splash.
    if (chain_active_) {
      draw_valve_stream(cauldron_spout(get_cauldron_machine_rect()), inlet);
    } else {
      draw_ladle_stream(last_pour_screen_point_, pour.last_result);
    }
  } else if (pour.last_result == "spill" || pour.last_result == "splash") {
    draw_spill_puddle(last_pour_screen_point_);
  }
}

void ProceduralMoldEditor::draw_landing_marker(const Dictionary& feedback) {
  const double s = layout_scale();
  const std::string state = feedback.get_string("state", "aim");
  const Color color = feedback.get_color("marker_color", Color(1.0, 0.72, 0.16, 0.82));
  const Rect2 target = feedback.get_rect2("target_rect");
  std::string label = feedback.get_string("label");
  if (label.empty()) label = "Aim";
  const int font = std::max(10, round_int(12 * s));
  // A spill is marked at the point itself by a ringed cross. The early return keeps the band and
  // its label from being drawn as well.
  if (state == "spill") {
    const Vector2 p = feedback.get_vector2("screen_point", target.get_center());
    draw_circle(p, 13 * s, color.with_alpha(0.16));
    draw_arc(p, 13 * s, 0.0, TAU, 24, color, 2.2 * s, true);
    draw_line(p + Vector2(-8, -8) * s, p + Vector2(8, 8) * s, color, 2 * s, true);
    draw_line(p + Vector2(-8, 8) * s, p + Vector2(8, -8) * s, color, 2 * s, true);
    draw_label(label, p + Vector2(15, -12) * s, font, color);
    return;
  }
  const double y_min = feedback.get_float("bucket_y_min");
  const double y_max = feedback.get_float("bucket_y_max");
  // Inside the mold the marker follows the cavity's width at both ends of the bucket, so it is a
  // tapered band. The target rectangle takes over when the point lies outside or the record holds
  // no proper range, where missing bounds would give a flat polygon.
  if (feedback.get_bool("inside_mold") && y_max > y_min) {
    const std::vector<Vector2> polygon = {mold_world_to_screen({-half_width_at_y(y_min), y_min}),
                                          mold_world_to_screen({-half_width_at_y(y_max), y_max}),
                                          mold_world_to_screen({half_width_at_y(y_max), y_max}),
                                          mold_world_to_screen({half_width_at_y(y_min), y_min})};
    draw_colored_polygon(polygon, color.with_alpha(0.13));
    draw_closed_polyline(polygon, color, std::max(1.4, 2 * s), true);
  } else {
    draw_rect(target, color.with_alpha(0.13));
    draw_rect(target, color, false, 2 * s);
  }
  draw_label(label, Vector2(target.position.x, target.position.y - 7 * s), font, color);
}

// Both ovals are centred under p and start a few units below it, so the stream's round end stays
// visible above the puddle.
void ProceduralMoldEditor::draw_spill_puddle(Vector2 p) {
  const double s = layout_scale();
  draw_oval(Rect2(p + Vector2(-18, 5) * s, Vector2(36, 14) * s), MOLTEN_DARK_COLOR);
  draw_oval(Rect2(p + Vector2(-13, 7) * s, Vector2(26, 8) * s), MOLTEN_FILL_COLOR);
}

void ProceduralMoldEditor::draw_ladle_stream(Vector2 target, const std::string& last_result) {
  const double s = layout_scale();
  // The ladle's lip is up and to the left of the target; at scale 1 the stream is 60 long, from
  // the offsets 36 and 48.
  const Vector2 source = target + Vector2(-36, -48) * s;
  Color stream = MOLTEN_HOT_COLOR;
  if (last_result == "spill") stream = Color(1.0, 0.24, 0.06, 0.9);
  if (last_result == "cold") stream = Color(0.72, 0.22, 0.06, 0.9);
  const Vector2 delta = target - source;
  // f points along the stream, (0.6, 0.8) with the offsets above, and n at right angles to it. The
  // fixed direction covers a stream too short to divide by its length.
  const Vector2 f =
      delta.length() <= 0.001 ? Vector2(1, 0.35).normalized() : delta / delta.length();
  const Vector2 n(-f.y, f.x);
  const Vector2 c = source - f * (9 * s);
  const double L = 38 * s;
  const double D = 24 * s;
  // The corners are given along f and across n from the ladle's centre, so the whole bowl turns
  // with the stream. L is its length and D its depth; lip, handle and glow below use the same pair
  // of axes.
  const std::vector<Vector2> bowl = {
      c - f * (0.42 * L) - n * (0.48 * D), c + f * (0.4 * L) - n * (0.42 * D),
      c + f * (0.54 * L) + n * (0.25 * D), c + n * (0.58 * D), c - f * (0.44 * L) + n * (0.36 * D)};
  draw_colored_polygon(bowl, Color(0.32, 0.3, 0.27, 1.0));
  draw_closed_polyline(bowl, PANEL_INK_COLOR, 2.3 * s, true);
  const Vector2 lip_a = c + f * (0.25 * L) - n * (0.18 * D);
  const Vector2 lip_b = c + f * (0.52 * L) + n * (0.16 * D);
  draw_line(lip_a, lip_b, Color(0.7, 0.68, 0.64, 1.0), 3.2 * s, true);
  draw_line(lip_a, lip_b, PANEL_INK_COLOR, 1.0 * s, true);
  const Vector2 h = c - f * (0.46 * L) + n * (2 * s);
  const Vector2 h_end = h - f * (44 * s) - n * (7 * s);
  draw_line(h, h_end, PANEL_INK_COLOR, 6 * s, true);
  draw_line(h, h_end, Color(0.39, 0.23, 0.13, 1.0), 3.2 * s, true);
  draw_circle(c + f * (0.05 * L) + n * (0.08 * D), 5.5 * s, stream);
  draw_circle(c + f * (0.17 * L) + n * (0.05 * D), 3.2 * s, MOLTEN_HOT_COLOR);
  // Drawn after the bowl so the metal flows over its rim: a wide dark line, the coloured one
  // inside it and a round end on the target.
  draw_line(source, target, MOLTEN_DARK_COLOR, 9 * s, true);
  draw_line(source, target, stream, 5 * s, true);
  draw_circle(target, 7 * s, stream);
  if (last_result == "spill") draw_spill_puddle(target);
}

void ProceduralMoldEditor::draw_handles() {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  const std::vector<Vector2>& points = mold_profile->half_profile_points;
  const auto square = [&](Vector2 world, bool selected) {
    const Vector2 c = l.world_to_screen(world);
    const double side = (selected ? 9.0 : 6.0) * s;
    const Rect2 box(c - Vector2(side, side) * 0.5, Vector2(side, side));
    draw_rect(box.grow(1.5 * s), Color(0.82, 0.7, 0.48, 0.82));
    draw_rect(box, Color(0.06, 0.045, 0.035, 1.0));
    if (selected) draw_arc(c, 10 * s, 0.0, TAU, 24, Color(0.06, 0.045, 0.035, 1.0), 2 * s, true);
  };
  // Mirrors the half outline for display. The last point gets no mirror image, and writing the
  // test as i + 1 also copes with an empty list, where size minus 1 would wrap around. Mirrored
  // handles are never shown as selected.
  for (size_t i = 0; i + 1 < points.size(); ++i) square(Vector2(-points[i].x, points[i].y), false);
  // Drawn after the mirrored ones, so a real handle near the axis lies on top.
  for (size_t i = 0; i < points.size(); ++i) square(points[i], int(i) == selected_index_);
}

void ProceduralMoldEditor::draw_status() {
  const MoldEditorLayout& l = *layout_;
  const double s = l.scale;
  // An outline that is not valid turns the text red in each of the three layouts below, whatever
  // the pour is doing.
  const Color color = mold_profile->is_valid() ? PANEL_INK_COLOR : STATUS_RED;
  const Dictionary feedback = get_live_pour_feedback();
  const bool meter = feedback.get_bool("meter_visible");
  const std::string text = feedback.get_string("status_text");
  const Rect2 rect = l.rect(MoldRect::BOTTOM_STATUS);
  // Landscape puts one line at the left, moved up from 31 to 24 units when the meter needs the
  // room under it. Portrait centres the text, on one line above the meter or, when idle, on two
  // lines.
  if (!l.portrait) {
    draw_string(body_font(), rect.position + Vector2(18, meter ? 24 : 31) * s, text,
                engine::HorizontalAlignment::LEFT, std::max(1.0, rect.size.x - 36.0 * s),
                get_status_font_size(), color);
  } else if (meter) {
    draw_string(body_font(), Vector2(rect.position.x, rect.position.y + 33), text,
                engine::HorizontalAlignment::CENTER, rect.size.x, get_status_font_size(), color);
  } else {
    std::string detail = text;
    // Takes the leading word off, since the line above already shows it as a heading: "Ready to
    // pour" leaves "to pour". If nothing remains the full text is used, so the second line is
    // blank only when the text itself is.
    if (engine::begins_with(text, "Ready")) detail = engine::strip(text.substr(5));
    if (detail.empty()) detail = text;
    draw_string(body_font(),
                Vector2(rect.position.x, rect.position.y + get_status_title_baseline()), "Ready",
                engine::HorizontalAlignment::CENTER, rect.size.x, get_status_title_font_size(),
                color);
    draw_string(body_font(),
                Vector2(rect.position.x, rect.position.y + get_status_detail_baseline()), detail,
                engine::HorizontalAlignment::CENTER, rect.size.x, get_status_detail_font_size(),
                color.with_alpha(0.88));
  }
  if (!meter) return;
  const Rect2 m = feedback.get_rect2("meter_rect");
  draw_ragged_panel(m, Color(0.23, 0.14, 0.08, 0.82), PANEL_INK_COLOR, 1.2 * s);
  const double fraction = unit_value(feedback.get_float("ladle_fill_fraction"));
  Rect2 fill = shrink(m, 1.5 * s);
  // Scaled from the bar's inner width: a quarter full at 120 pixels gives 30. A bar of one pixel
  // or less is not drawn, as its ragged outline would have no room.
  fill.size.x *= fraction;
  if (fill.size.x > 1.0) {
    draw_ragged_panel(fill, MOLTEN_FILL_COLOR.lerp(MOLTEN_HOT_COLOR, fraction), Color(0, 0, 0, 0),
                      0.0);
  }
  // Ticks at a quarter, a half and three quarters, drawn over the fill so that they stay visible
  // as it passes them.
  for (int k = 1; k <= 3; ++k) {
    const double x = m.position.x + m.size.x * k / 4.0;
    draw_line(Vector2(x, m.position.y + 1.5 * s), Vector2(x, m.end().y - 1.5 * s),
              Color(0.1, 0.06, 0.03, 0.6), std::max(1.0, 1.0 * s));
  }
}

// --- self-description ---------------------------------------------------------------

Dictionary ProceduralMoldEditor::get_layout_summary() const {
  // Computes its own layout instead of reading layout_, which is set by drawing; the summary
  // therefore also answers before the first redraw and follows a size that has not been drawn yet.
  const MoldEditorLayout l = MoldEditorLayout::compute(current_canvas_size());
  // Lets each nested record be written as a list of pairs. A key given twice would keep its last
  // value.
  const auto words = [](std::initializer_list<std::pair<const char*, engine::Variant>> entries) {
    Dictionary d;
    for (const auto& [key, value] : entries) d.set(key, value);
    return d;
  };
  engine::Array icons;
  for (const std::string& icon : VISIBLE_TOOL_STRIP_ICONS) icons.push_back(icon);
  engine::Array shapes;
  // These names are written by hand in the order of the strip; they do not come from
  // draw_tool_icon, so a changed picture needs a changed name here.
  for (const char* shape : {"tilted_ladle_drop", "large_four_way_arrow", "simple_plus",
                            "circular_arrow", "lidded_bin"}) {
    shapes.push_back(shape);
  }
  // Repeats the rectangle of draw_ledger_badge, so the two must stay equal for the summary to
  // describe what is on the screen.
  const Rect2 ledger = l.portrait ? Rect2(l.frame.position + Vector2(5, 4), Vector2(76, 26))
                                  : l.reference_rect(Vector2(12, 7), Vector2(94, 54));
  const Rect2 stats = l.rect(MoldRect::STATS_PANEL);
  Dictionary d;
  d.set("style", "sennick_mockup");
  d.set("reference_size",
        Vector2(MoldEditorLayout::REFERENCE_WIDTH, MoldEditorLayout::REFERENCE_HEIGHT));
  d.set("frame", l.frame);
  d.set("responsive_layout_style", l.responsive_style());
  d.set("rects", l.rects_record());
  d.set("fonts", words({{"body", ROCKNROLL_FONT_ASSET}, {"title", TITLE_FONT_ASSET}}));
  d.set("top_left_ledger_rect", ledger);
  d.set("mold_maker_style", words({{"board", "ragged_light_paper_canvas"},
                                   {"cavity", "dark_filled_dashed_outline"},
                                   {"grid", "faint_half_unit_grid"},
                                   {"board_rect", l.board()},
                                   {"unit", l.unit()}}));
  d.set("tool_strip_style", words({{"panel", "ragged_paper_strip"},
                                   {"icons", icons},
                                   {"icon_shapes", shapes},
                                   {"active_slot", "warm_highlight_with_wash"}}));
  d.set("procedural_box_style",
        words({{"shape", "ragged_eight_point_panel"}, {"shadow", "offset_dark_brown"}}));
  d.set("class_badge_style",
        words({{"panel", "translucent_ragged_badge"}, {"class_name", "fixed_longsword"}}));
  // The style words are literals, while the two metrics come from the helpers that the stats panel
  // is drawn with and so follow the canvas.
  d.set("stats_panel_style", words({{"materials", "four_material_slots"},
                                    {"stats", "fixed_pip_rows"},
                                    {"counts", "fixed_zero_of_zero"},
                                    {"material_layout_metrics", get_material_layout_metrics(stats)},
                                    {"stat_layout_metrics", get_stat_layout_metrics(stats)}}));
  d.set("top_left_ledger_style",
        words({{"panel", "dark_ragged_badge"}, {"day", "Day 18"}, {"coins", "1,275"}}));
  d.set("finish_action_style", words({{"plaque", "enamel_plaque_with_bolts"},
                                      {"label", "gold_centered_label"},
                                      {"layout_metrics", get_finish_action_layout_metrics(
                                                             l.rect(MoldRect::FINISH_BUTTON))}}));
  d.set("blacksmith_girl_style", words({{"node", BLACKSMITH_SPRITE_NAME},
                                        {"texture", BLACKSMITH_GIRL_MOLD_POSE_TEXTURE},
                                        {"station", l.rect(MoldRect::BLACKSMITH_GIRL)}}));
  // From here on most entries describe the look in fixed words. Nothing derives them from the
  // drawing, so a new marker, meter or button action has to be entered here as well.
  d.set("pouring_style", words({{"metal", "merged_smoothed_pool"}, {"fallback", "bucket_bands"}}));
  d.set("pour_prep_style",
        words({{"hotspot", "blade_material_slot"}, {"marker", "furnace_mouth_and_cauldron"}}));
  d.set("pour_live_feedback_style",
        words({{"meter", "cauldron_fill_meter"}, {"text", "status_plaque_line"}}));
  d.set("idle_status_style", words({{"plaque", "paper_plaque_with_bolts"},
                                    {"text", "mold_stats_line"},
                                    {"layout_metrics", get_status_layout_metrics()}}));
  d.set("pour_stream_feedback_style",
        words({{"marker", "landing_band_outline"}, {"spill", "ringed_cross"}}));
  d.set("pour_result_style",
        words({{"panel", "stat_panel_result_rows"}, {"pips", "eight_amber_pips"}}));
  d.set("pour_transition_style", words({{"primary_action", "finish_button_as_cool_blade"},
                                        {"secondary_action", "reset_slot_as_retry_pour"},
                                        {"accepted_step", "cooling_pending"}}));
  return d;
}

}  // namespace vellicor
