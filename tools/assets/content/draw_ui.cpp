// Interface pictures: the combat action icons, the crown cap and the recruit
// board's paper, buttons and stamp.
#include <algorithm>
#include <cmath>

#include "drawings.h"
#include "ink_canvas.h"

namespace vellicor::content {

namespace {

// Small pictures are drawn four times larger and brought down with Lanczos,
// so their ink stays crisp at 44 px.
constexpr int ICON_SUPERSAMPLE = 4;

// Draws the blade, then the crossguard, then the grip, so later parts cover the ends of earlier
// ones. The angle is in radians and y grows downward, so a negative angle points the blade up.
// Here w is half the blade's width: with w = 9 the blade is 18 across and the guard 54. The length
// must leave room for the guard at 20% of it plus a point 2w long, or the blade's outline would
// cross itself.
void sword_shape(InkCanvas& c, Vector2 hilt, double angle, double len, double w) {
  Vector2 d(float(std::cos(angle)), float(std::sin(angle)));
  // The unit vector across the blade, which lets the corners below be given as distances along and
  // across it at any angle.
  Vector2 n(-d.y, d.x);
  Vector2 guard = hilt + d * float(len * 0.2);
  Vector2 tip = hilt + d * float(len);
  c.drop_path();
  c.polygon({guard + n * float(w), tip - d * float(w * 2) + n * float(w * 0.8), tip,
             tip - d * float(w * 2) - n * float(w * 0.8), guard - n * float(w)});
  c.wash(ink::STEEL, 1.0, 0.25, n);
  c.ink_outline(w * 0.25, w * 0.6);
  c.drop_path();
  c.polygon({guard + n * float(w * 3), guard + n * float(w * 3) + d * float(w * 0.9),
             guard - n * float(w * 3) + d * float(w * 0.9), guard - n * float(w * 3)});
  c.wash(ink::GOLD, 1.0, 0.2);
  c.ink_outline(w * 0.2, w * 0.5);
  c.drop_path();
  c.polygon({hilt + n * float(w * 0.7), guard + n * float(w * 0.7), guard - n * float(w * 0.7),
             hilt - n * float(w * 0.7)});
  c.wash(ink::UMBER, 1.0, 0.2);
  c.ink_outline(w * 0.2, w * 0.5);
}

}  // namespace

// Values of which other than 0 and 1 give the trip picture. The canvas is square and sized from
// the width, so an entry of unequal sides is stretched by the final resize.
Image draw_action_icon(const ContentEntry& e, int which) {
  int S = e.size.x * ICON_SUPERSAMPLE;
  InkCanvas c(S, S, e.seed);
  // The shapes are laid out on a 176-unit grid, which is 44 px times the supersample, so s is 1
  // for a 44 px icon.
  double s = S / 176.0;
  if (which == 0) {
    // Strike: a blade cutting down across, with a slash of speed lines.
    sword_shape(c, Vector2(float(40 * s), float(140 * s)), -0.85, 150 * s, 9 * s);
    // The strokes start 14 units apart and end only 6 apart, so the lines close up toward the end
    // of the cut.
    for (int i = 0; i < 3; ++i) {
      c.ink_stroke({{float((96 + i * 14) * s), float((30 + i * 6) * s)},
                    {float((128 + i * 10) * s), float((60 + i * 10) * s)},
                    {float((140 + i * 6) * s), float((100 + i * 8) * s)}},
                   1.5 * s, 6 * s, ink::SEPIA_DEEP);
    }
  } else if (which == 1) {
    // Demoralize: a shouting mask with waves of sound.
    c.drop_path();
    c.smooth_closed({{float(40 * s), float(50 * s)},
                     {float(88 * s), float(22 * s)},
                     {float(122 * s), float(54 * s)},
                     {float(118 * s), float(112 * s)},
                     {float(82 * s), float(150 * s)},
                     {float(46 * s), float(116 * s)}});
    c.wash(ink::SAND, 1.0, 0.25);
    c.ink_outline(3 * s, 7 * s, ink::SEPIA_DEEP);
    for (int side = -1; side <= 1; side += 2) {
      // The sign of side mirrors both position and slope about x = 81. The left eye runs from (51,
      // 72) to (75, 64) and the right from (87, 64) to (111, 72), so the inner ends sit higher.
      double ex = 81 + side * 18;
      c.ink_stroke({{float((ex - 12) * s), float((62 - side * 4 + 6) * s)},
                    {float((ex + 12) * s), float((62 + side * 4 + 6) * s)}},
                   2 * s, 6 * s, ink::SEPIA_DEEP);
    }
    c.drop_path();
    c.ellipse(82 * s, 112 * s, 16 * s, 20 * s);
    c.wash(ink::RUST.darkened(0.4), 1.0, 0.0);
    c.ink_outline(2.5 * s, 5 * s, ink::SEPIA_DEEP);
    for (int w = 0; w < 3; ++w) {
      double r = 26 + w * 16;
      std::vector<Vector2> arc;
      for (int k = 0; k <= 8; ++k) {
        // Sweeps from -0.7 to 0.7 radians, about 40 degrees either side of due right. The product
        // comes first, so the division is done in doubles; k / 8 on its own would be 0 until the
        // last point.
        double a = -0.7 + 1.4 * k / 8;
        arc.push_back(
            Vector2(float((122 + std::cos(a) * r) * s), float((96 + std::sin(a) * r) * s)));
      }
      c.ink_stroke(arc, 1.5 * s, 5.5 * s, ink::SEPIA);
    }
  } else {
    // Trip: a boot hooking a falling leg, with a motion arc.
    c.drop_path();
    c.smooth_closed({{float(30 * s), float(120 * s)},
                     {float(78 * s), float(112 * s)},
                     {float(96 * s), float(128 * s)},
                     {float(92 * s), float(148 * s)},
                     {float(34 * s), float(150 * s)}});
    c.wash(ink::UMBER, 1.0, 0.25);
    c.ink_outline(3 * s, 7 * s, ink::SEPIA_DEEP);
    c.drop_path();
    c.polygon({{float(44 * s), float(118 * s)},
               {float(56 * s), float(60 * s)},
               {float(76 * s), float(62 * s)},
               {float(72 * s), float(116 * s)}});
    c.wash(ink::UMBER.lightened(0.2), 1.0, 0.2);
    c.ink_outline(3 * s, 6 * s, ink::SEPIA_DEEP);
    // The other leg, tipping over.
    c.drop_path();
    c.polygon({{float(110 * s), float(36 * s)},
               {float(130 * s), float(30 * s)},
               {float(150 * s), float(100 * s)},
               {float(132 * s), float(108 * s)}});
    c.wash(ink::RUST, 1.0, 0.2);
    c.ink_outline(3 * s, 6 * s, ink::SEPIA_DEEP);
    c.drop_path();
    c.smooth_closed({{float(126 * s), float(104 * s)},
                     {float(156 * s), float(96 * s)},
                     {float(164 * s), float(116 * s)},
                     {float(132 * s), float(124 * s)}});
    c.wash(ink::SEPIA, 1.0, 0.2);
    c.ink_outline(2.5 * s, 6 * s, ink::SEPIA_DEEP);
    std::vector<Vector2> arc;
    for (int k = 0; k <= 10; ++k) {
      // Runs from -2.6 to -1.0 radians, over the top of the circle since y grows downward: from
      // about (68, 82) through (118, 54) to (149, 63).
      double a = -2.6 + 1.6 * k / 10;
      arc.push_back(
          Vector2(float((118 + std::cos(a) * 58) * s), float((112 + std::sin(a) * 58) * s)));
    }
    c.ink_stroke(arc, 1.5 * s, 6 * s, ink::SEPIA);
  }
  Image big = c.to_image();
  // Grain goes on at the large size, so the resize softens it together with the ink.
  apply_grain(big, uint32_t(e.seed), 0.8);
  return big.resized(e.size.x, e.size.y);
}

Image draw_crown_cap(const ContentEntry& e) {
  // Drawn at twice the final size and reduced at the end. The layout is 256 units wide, so s is 1
  // for a 128 px cap.
  int S = e.size.x * 2;
  InkCanvas c(S, S, e.seed);
  double s = S / 256.0, cx = S / 2.0, cy = S / 2.0;
  // A crimped bottle cap: a scalloped rim around a raised disc.
  std::vector<Vector2> rim;
  const int teeth = 21;
  for (int i = 0; i < teeth * 2; ++i) {
    double a = engine::TAU * i / (teeth * 2);
    // Points alternate between crest and dip. Doubling the tooth count makes the number of points
    // even, so the last dip meets the first crest and the rim closes without a flat spot.
    double r = (i % 2 == 0 ? 120 : 108) * s;
    rim.push_back(Vector2(float(cx + std::cos(a) * r), float(cy + std::sin(a) * r)));
  }
  c.drop_path();
  c.smooth_closed(rim);
  c.wash(ink::GOLD, 1.0, 0.3);
  c.ink_outline(3 * s, 7 * s, ink::SEPIA_DEEP);
  c.drop_path();
  c.ellipse(cx, cy, 88 * s, 88 * s);
  c.wash(ink::GOLD.lightened(0.12), 1.0, 0.3, Vector2(0.6f, -0.8f));
  c.ink_outline(2 * s, 4 * s, ink::SEPIA);
  // The crown embossed on it.
  double by = cy + 34 * s;
  std::vector<Vector2> crown = {
      {float(cx - 58 * s), float(by)},          {float(cx - 64 * s), float(by - 66 * s)},
      {float(cx - 30 * s), float(by - 34 * s)}, {float(cx), float(by - 82 * s)},
      {float(cx + 30 * s), float(by - 34 * s)}, {float(cx + 64 * s), float(by - 66 * s)},
      {float(cx + 58 * s), float(by)}};
  c.drop_path();
  c.polygon(crown);
  c.wash(ink::OCHRE, 1.0, 0.3);
  c.ink_outline(3 * s, 6 * s, ink::SEPIA_DEEP);
  c.drop_path();
  // The band is 2 units wider than the crown on each side and is drawn after it, so it covers the
  // crown's bottom line. Its lower corners lie about 78 units from the centre, inside the disc's
  // radius of 88.
  c.polygon({{float(cx - 60 * s), float(by)},
             {float(cx + 60 * s), float(by)},
             {float(cx + 60 * s), float(by + 16 * s)},
             {float(cx - 60 * s), float(by + 16 * s)}});
  c.wash(ink::OCHRE.darkened(0.1), 1.0, 0.2);
  c.ink_outline(2.5 * s, 5 * s, ink::SEPIA_DEEP);
  for (int k = -1; k <= 1; ++k) {
    c.drop_path();
    c.ellipse(cx + k * 32 * s, by + 8 * s, 6 * s, 5 * s);
    c.wash(ink::RUST, 1.0, 0.1);
    c.ink_outline(1 * s, 2.5 * s, ink::SEPIA_DEEP);
  }
  for (double x : {-64.0, 0.0, 64.0}) {
    c.drop_path();
    // The balls sit 4 units above the peaks at 66 and 82, and with a radius of 8 they cover the
    // points. Comparing x with 0 is exact because the values are literals.
    c.ellipse(cx + x * s, by - (x == 0 ? 86 : 70) * s, 8 * s, 8 * s);
    c.wash(ink::GOLD.lightened(0.2), 1.0, 0.2);
    c.ink_outline(1.5 * s, 3 * s, ink::SEPIA_DEEP);
  }
  Image big = c.to_image();
  apply_grain(big, uint32_t(e.seed), 0.8);
  return big.resized(e.size.x, e.size.y);
}

namespace {

// A sheet of paper with deckled edges inside `w` × `h` (the rest transparent).
void paper_sheet(InkCanvas& c, double x0, double y0, double x1, double y1, Color paper,
                 double wobble) {
  std::vector<Vector2> edge;
  auto side = [&](Vector2 a, Vector2 b, int n) {
    // Stops short of b, because the next side begins there. The four calls must therefore go round
    // the sheet in order, and together they give 240 points with no repeated corner.
    for (int i = 0; i < n; ++i) {
      double t = double(i) / n;
      Vector2 p = a + (b - a) * float(t);
      Vector2 d = b - a;
      Vector2 nrm(-d.y, d.x);
      // The floor of 1 avoids dividing by zero on a side of no length, whose normal then stays
      // zero.
      nrm = nrm * float(1.0 / std::max(1.0, double(nrm.length())));
      // Two kinds of unevenness are added: fresh jitter of up to 0.6 of the wobble either way, and
      // a slower wave that depends on t alone and so repeats on each side.
      p = p +
          nrm * float(c.rand(-wobble, wobble) * 0.6 + (value_noise(t * 9, 0.3, 5) - 0.5) * wobble);
      edge.push_back(p);
    }
  };
  Vector2 a{float(x0), float(y0)}, b{float(x1), float(y0)}, cc{float(x1), float(y1)},
      d{float(x0), float(y1)};
  side(a, b, 60);
  side(b, cc, 60);
  side(cc, d, 60);
  side(d, a, 60);
  c.drop_path();
  c.polygon(edge);
  c.wash(paper, 1.0, 0.06);
  // Darker, foxed margins: a rim of the sheet's own shape.
  cairo_save(c.cr());
  // The strokes are centred on the sheet's edge and the clip hides their outer half, so margins of
  // about 4% and 1.25% of the shorter side remain, darkest where they overlap. Preserving the path
  // through clip and strokes leaves it for the outline, which is drawn after the restore and so is
  // not cut.
  cairo_clip_preserve(c.cr());
  cairo_set_line_width(c.cr(), std::min(x1 - x0, y1 - y0) * 0.08);
  set_source(c.cr(), ink::UMBER, 0.18);
  cairo_stroke_preserve(c.cr());
  cairo_set_line_width(c.cr(), std::min(x1 - x0, y1 - y0) * 0.025);
  set_source(c.cr(), ink::UMBER, 0.25);
  cairo_stroke_preserve(c.cr());
  cairo_restore(c.cr());
  c.ink_outline(1.0, 2.6, ink::UMBER);
}

// Builds a dried-liquid ring: faint in the middle, strongest at 85% of the radius, then fading to
// nothing. An alpha of 0.10 gives 0.04 at the centre. Beyond the radius the gradient keeps its
// clear last stop, so painting the whole canvas leaves the rest unchanged.
void stain(InkCanvas& c, double x, double y, double r, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, r * 0.2, x, y, r);
  cairo_pattern_add_color_stop_rgba(g, 0.0, ink::UMBER.r, ink::UMBER.g, ink::UMBER.b, alpha * 0.4);
  cairo_pattern_add_color_stop_rgba(g, 0.85, ink::UMBER.r, ink::UMBER.g, ink::UMBER.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1.0, ink::UMBER.r, ink::UMBER.g, ink::UMBER.b, 0.0);
  cairo_set_source(c.cr(), g);
  // Atop colours just what is already painted, so the sheet must be drawn first and the
  // transparent surround stays clear. The operator persists on the context, hence the reset below.
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
  cairo_paint(c.cr());
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
  cairo_pattern_destroy(g);
}

}  // namespace

Image draw_recruit_paper(const ContentEntry& e) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  double W = c.width(), H = c.height();
  // The sheet ends near 1039/1122 of the width, leaving a transparent strip on the right. The
  // stains are placed by the full width, while the pin is centred on the sheet.
  double right = W * 1039.0 / 1122.0;
  paper_sheet(c, 6, 8, right - 3, H - 8, ink::PAPER, 5.0);
  stain(c, W * 0.78, H * 0.82, W * 0.16, 0.10);
  stain(c, W * 0.16, H * 0.12, W * 0.09, 0.08);
  // A pin at the top.
  c.drop_path();
  c.ellipse(right * 0.5, 34, 16, 16);
  c.wash(ink::RUST, 1.0, 0.3);
  c.ink_outline(1.5, 3.5, ink::SEPIA_DEEP);
  Image img = c.to_image();
  apply_grain(img, uint32_t(e.seed), 1.3);
  return img;
}

Image draw_close_button(const ContentEntry& e, bool hover) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  // The board draws only RECRUIT_BUTTON_REGION: the cross sits inside it.
  const engine::Rect2i& r = RECRUIT_BUTTON_REGION;
  // The shorter side sets the scale, so the disc stays round and fits a region of unequal sides.
  // The cross reaches about 0.28 S from the centre, within the disc's 0.44 S.
  double S = std::min(r.size.x, r.size.y), s = S / 160.0;
  double cx = r.position.x + r.size.x / 2.0, cy = r.position.y + r.size.y / 2.0;
  c.drop_path();
  c.ellipse(cx, cy, S * 0.44, S * 0.44);
  c.wash(hover ? ink::SAND.lightened(0.1) : ink::SAND, 1.0, 0.2);
  c.ink_outline(2 * s, 5 * s, ink::SEPIA);
  // Hover changes colours and leaves the coordinates alone, so the cross does not move when the
  // two pictures are swapped.
  Color x = hover ? ink::RUST.darkened(0.2) : ink::SEPIA_DEEP;
  double a = S * 0.2;
  c.ink_stroke({{float(cx - a), float(cy - a)}, {float(cx + a), float(cy + a)}}, 4 * s, 14 * s, x,
               false);
  c.ink_stroke({{float(cx + a), float(cy - a)}, {float(cx - a), float(cy + a)}}, 4 * s, 14 * s, x,
               false);
  Image img = c.to_image();
  apply_grain(img, uint32_t(e.seed), 1.0);
  return img;
}

Image draw_page_button(const ContentEntry& e, bool right, bool hover) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  const engine::Rect2i& r = RECRUIT_BUTTON_REGION;
  // The disc follows the region's width and height separately, while the arrow is scaled by the
  // shorter side so that it keeps its proportions.
  double W = r.size.x, H = r.size.y, s = std::min(W, H) / 1000.0;
  double cx = r.position.x + W / 2, cy = r.position.y + H / 2;
  c.drop_path();
  c.ellipse(cx, cy, W * 0.45, H * 0.45);
  c.wash(hover ? ink::SAND.lightened(0.12) : ink::SAND, 1.0, 0.2);
  c.ink_outline(8 * s, 22 * s, ink::SEPIA);
  // Mirrors the arrow about the centre through its x offsets. For the right-hand button the tail
  // is 220 units left of the centre and the tip 260 units right of it.
  double dir = right ? 1 : -1;
  std::vector<Vector2> arrow = {{float(cx - dir * 220 * s), float(cy - 70 * s)},
                                {float(cx + dir * 20 * s), float(cy - 70 * s)},
                                {float(cx + dir * 20 * s), float(cy - 190 * s)},
                                {float(cx + dir * 260 * s), float(cy)},
                                {float(cx + dir * 20 * s), float(cy + 190 * s)},
                                {float(cx + dir * 20 * s), float(cy + 70 * s)},
                                {float(cx - dir * 220 * s), float(cy + 70 * s)}};
  c.drop_path();
  c.polygon(arrow);
  c.wash(hover ? ink::RUST : ink::UMBER, 1.0, 0.25);
  c.hatch(0.8, 26 * s, 5 * s, ink::SEPIA_DEEP, 0.3);
  c.ink_outline(10 * s, 26 * s, ink::SEPIA_DEEP);
  Image img = c.to_image();
  apply_grain(img, uint32_t(e.seed), 1.0);
  return img;
}

Image draw_hire_stamp(const ContentEntry& e, bool hover) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  // The board draws only RECRUIT_STAMP_REGION: the frame sits inside it.
  const engine::Rect2i& r = RECRUIT_STAMP_REGION;
  double x0 = r.position.x, y0 = r.position.y, x1 = x0 + r.size.x, y1 = y0 + r.size.y;
  double s = r.size.y / 690.0;
  Color red = hover ? Color(0.66, 0.16, 0.10) : Color(0.58, 0.20, 0.14);
  double m = 40 * s;
  // A worn rubber-stamp frame: a thick outer line and a thin inner one.
  c.drop_path();
  c.polygon({{float(x0 + m), float(y0 + m)},
             {float(x1 - m), float(y0 + m)},
             {float(x1 - m), float(y1 - m)},
             {float(x0 + m), float(y1 - m)}});
  set_source(c.cr(), ink::PAPER, 0.55);
  // Fills with half-clear paper and keeps the path, which the thick outline then follows.
  cairo_fill_preserve(c.cr());
  c.ink_outline(26 * s, 40 * s, red);
  double m2 = 86 * s;
  c.drop_path();
  c.polygon({{float(x0 + m2), float(y0 + m2)},
             {float(x1 - m2), float(y0 + m2)},
             {float(x1 - m2), float(y1 - m2)},
             {float(x0 + m2), float(y1 - m2)}});
  c.ink_outline(8 * s, 14 * s, red);
  Image img = c.to_image();
  // Worn ink: specks of the stamp did not print.
  std::vector<uint8_t>& d = img.data();
  for (int y = 0; y < img.get_height(); ++y) {
    for (int x = 0; x < img.get_width(); ++x) {
      // Pixels are four bytes with alpha last. The casts to size_t keep the index from being
      // computed in int.
      uint8_t* p = d.data() + (size_t(y) * size_t(img.get_width()) + size_t(x)) * 4;
      if (p[3] == 0) continue;
      double n = fractal_noise(x / 9.0, y / 9.0, uint32_t(e.seed), 3);
      // Fades alpha and leaves the colour bytes alone. At n = 0.7 the factor is 0.6, and from 0.85
      // it is 0; the max stops a negative value from reaching the byte conversion. Both states use
      // the same noise, so the higher hover threshold wears a subset of the normal specks and the
      // stamp looks fuller.
      if (n > (hover ? 0.7 : 0.64)) p[3] = uint8_t(p[3] * std::max(0.0, 1.0 - (n - 0.6) * 4));
    }
  }
  apply_grain(img, uint32_t(e.seed), 0.8);
  return img;
}

}  // namespace vellicor::content
