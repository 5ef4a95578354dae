/*
 * Generates small map symbols as SVG path markup in a 100 by 100 box, y down, and packs them into
 * one JSON document. The id list comes from the family table; each id is parsed, its name and
 * variant seed the random generator, and the name picks a draw function that appends elements to
 * an Svg's body. Later elements cover earlier ones, so the order of calls is the layering. The
 * order of random draws is just as binding: a draw added or moved changes the shapes after it. A
 * new family needs both a table row and a branch in relief_symbol_body.
 */
#include "relief_symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/rng.h"

namespace vellicor::content {

namespace {

// The name is only the middle part of an id, while fallback is a whole id, with its suffix if it
// has one. The last variant is included in the range.
struct Family {
  const char* name;
  int first;
  int last;
  const char* fallback;
};

// Every id the map's lookup can reach: the variants, their grey twins and the
// fallback of each family.
const Family FAMILIES[] = {
    {"mount", 2, 7, "relief-mount-1"},
    {"mountSnow", 1, 6, "relief-mountSnow-1-bw"},
    {"vulcan", 1, 3, "relief-vulcan-1-bw"},
    {"hill", 2, 5, "relief-hill-1"},
    {"deciduous", 2, 3, "relief-deciduous-1"},
    {"conifer", 2, 2, "relief-conifer-1"},
    {"coniferSnow", 1, 1, "relief-coniferSnow-1-bw"},
    {"acacia", 2, 2, "relief-acacia-1"},
    {"palm", 2, 2, "relief-palm-1"},
    {"grass", 2, 2, "relief-grass-1"},
    {"swamp", 2, 3, "relief-swamp-1"},
    {"dune", 2, 2, "relief-dune-1"},
    {"cactus", 1, 3, "relief-cactus-1-bw"},
    {"deadTree", 1, 2, "relief-deadTree-1-bw"},
};

// One decimal keeps the markup short and its text repeatable. Small negatives such as -0.04 print
// as "-0.0" and are turned into "0.0".
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s = buf;
  if (s == "-0.0") s = "0.0";
  return s;
}

// A colour, turned grey (same luminance) for the "-bw" twins.
struct Palette {
  bool grey = false;
  std::string operator()(int r, int g, int b) const {
    if (grey) {
      // The weights add up to 1, so grey stays within the range of the inputs. The ink colour 58,
      // 36, 20 gives 39.5, rounded to 40, which prints as #282828.
      int l = int(std::lround(0.2126 * r + 0.7152 * g + 0.0722 * b));
      r = g = b = std::clamp(l, 0, 255);
    }
    // Holds exactly the hash sign, six digits and the terminator, so components must be within
    // 0..255; the coloured branch does not clamp them.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, g, b);
    return buf;
  }
};

// Collects the markup of one symbol. Colours must go through pal, or the grey twin would keep them
// coloured, and random numbers must come from r to stay tied to the id's seed.
struct Svg {
  std::string body;
  Palette pal;
  engine::Rng rng;
  double r(double lo, double hi) { return rng.randf_range(lo, hi); }

  void path(const std::string& d, const std::string& fill, const std::string& stroke,
            double width) {
    body += "<path d=\"" + d + "\" fill=\"" + fill + "\"";
    // An empty stroke leaves out all pen attributes, and the width is then ignored. The strings go
    // into the markup unescaped, so they must not contain quotes.
    if (!stroke.empty()) {
      body += " stroke=\"" + stroke + "\" stroke-width=\"" + num(width) +
              "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    }
    body += "/>";
  }
  void line(const std::vector<std::pair<double, double>>& pts, const std::string& stroke,
            double width) {
    path(poly(pts, false), "none", stroke, width);
  }
  // Joins points with straight lines: (0, 5) and (10, 2.5), closed, give "M0.0 5.0 L10.0 2.5 Z".
  static std::string poly(const std::vector<std::pair<double, double>>& pts, bool closed) {
    std::string d;
    for (size_t i = 0; i < pts.size(); ++i) {
      d += (i == 0 ? "M" : " L") + num(pts[i].first) + " " + num(pts[i].second);
    }
    if (closed) d += " Z";
    return d;
  }
  // The darker tone is for outlines, the lighter pen tone for fine texture strokes inside them.
  std::string ink() const { return pal(58, 36, 20); }
  std::string pen() const { return pal(92, 64, 40); }
};

using Pts = std::vector<std::pair<double, double>>;

void draw_mountain(Svg& s, bool snow) {
  double base = 92;
  // The ranges keep the outline running left to right without folding back: the left foot ends at
  // 12 where sx - 6 begins, sx + 8 reaches at most 38 before the peak's 42, and shx + 4 at most 82
  // before the right foot's 88.
  double px = s.r(42, 58), py = s.r(8, 20);
  double lx = s.r(4, 12), rx = s.r(88, 96);
  double sx = s.r(18, 30), sy = s.r(38, 55);  // secondary peak on the left
  double shx = s.r(68, 78), shy = s.r(40, 58);
  Pts outline = {{lx, base}, {sx - 6, sy + 10}, {sx, sy},           {sx + 8, sy + 6},
                 {px, py},   {shx, shy},        {shx + 4, shy + 4}, {rx, base}};
  std::string face = snow ? s.pal(236, 233, 226) : s.pal(243, 233, 212);
  std::string shade = snow ? s.pal(150, 146, 140) : s.pal(170, 139, 102);
  s.path(Svg::poly(outline, true), face, "", 0);
  // The foot of the ridge, shared by the shaded polygon and the ridge stroke below; change their
  // points together or the ink leaves the edge of the shade.
  double mx = px + s.r(-4, 6);
  Pts shaded = {{px, py},       {shx, shy},          {shx + 4, shy + 4}, {rx, base},
                {mx + 6, base}, {mx + 2, base - 18}, {px + 2, py + 22}};
  s.path(Svg::poly(shaded, true), shade, "", 0);
  if (snow) {
    Pts cap = {{px, py},          {px + 9, py + 13}, {px + 4, py + 11}, {px + 1, py + 17},
               {px - 4, py + 11}, {px - 9, py + 15}, {px - 6, py + 9}};
    s.path(Svg::poly(cap, true), s.pal(255, 255, 255), s.ink(), 1.6);
  }
  // The outline is inked after the fills, which would otherwise cover half its width, and is left
  // open so that no line runs along the base.
  s.path(Svg::poly(outline, false), "none", s.ink(), 3.2);
  s.line({{px, py}, {px + 2, py + 22}, {mx + 2, base - 18}, {mx + 6, base - 4}}, s.ink(), 2.2);
  s.line({{sx, sy}, {sx + 3, sy + 16}, {sx + 1, sy + 26}}, s.ink(), 1.8);
  for (int i = 0; i < 4; ++i) {
    // Four ticks step down the shaded side. With the peak at its lowest, 20, the last one starts
    // at 83 and ends at 87, still above the base at 92.
    double y = py + 30 + i * 11;
    double x = mx + 10 + i * 4;
    s.line({{x, y}, {x + 8, y + 4}}, s.pen(), 1.3);
  }
}

void draw_vulcan(Svg& s) {
  double base = 92;
  double tl = s.r(38, 42), tr = s.r(58, 62), ty = s.r(30, 36);
  Pts outline = {{6, base}, {24, 62}, {tl, ty}, {tr, ty}, {76, 60}, {94, base}};
  s.path(Svg::poly(outline, true), s.pal(240, 228, 206), "", 0);
  s.path(Svg::poly({{tr, ty}, {76, 60}, {94, base}, {60, base}, {56, 60}}, true),
         s.pal(166, 132, 98), "", 0);
  // The crater mouth is a lens of two cubics between the rim points. A cubic covers three quarters
  // of the way to its handles, so the near lip dips 3.75 and the far lip rises 3.
  s.path("M" + num(tl) + " " + num(ty) + " C" + num(tl + 4) + " " + num(ty + 5) + " " +
             num(tr - 4) + " " + num(ty + 5) + " " + num(tr) + " " + num(ty) + " C" + num(tr - 4) +
             " " + num(ty - 4) + " " + num(tl + 4) + " " + num(ty - 4) + " " + num(tl) + " " +
             num(ty) + " Z",
         s.pal(120, 60, 36), s.ink(), 2.0);
  s.line({{(tl + tr) / 2, ty + 2}, {(tl + tr) / 2 - 3, ty + 20}, {(tl + tr) / 2 + 2, ty + 36}},
         s.pal(176, 84, 44), 2.6);
  s.path(Svg::poly(outline, false), "none", s.ink(), 3.2);
  double cx = (tl + tr) / 2 + s.r(-3, 3);
  for (int i = 0; i < 3; ++i) {
    // Three puffs climb 8 units at a time, swing left and right of the centre, and grow: their
    // half widths are 4.5, 6 and 7.5.
    double y = ty - 8 - i * 8;
    double x = cx + (i % 2 == 0 ? -3 : 4);
    double rr = 4.5 + i * 1.5;
    s.path("M" + num(x - rr) + " " + num(y) + " C" + num(x - rr) + " " + num(y - rr * 1.3) + " " +
               num(x + rr) + " " + num(y - rr * 1.3) + " " + num(x + rr) + " " + num(y) + " C" +
               num(x + rr) + " " + num(y + rr * 1.2) + " " + num(x - rr) + " " + num(y + rr * 1.2) +
               " " + num(x - rr) + " " + num(y) + " Z",
           s.pal(236, 230, 218), s.ink(), 1.6);
  }
}

void draw_hill(Svg& s) {
  double base = 90;
  // This is the height of the handles, not of the summit. The dome rises three quarters of the way
  // to it: with top at 40 and the base at 90 it peaks at 52.5.
  double top = s.r(38, 52);
  double lx = s.r(6, 14), rx = s.r(86, 94);
  // The dome is one cubic; its shaded side follows the same curve (split
  // there by de Casteljau) so the shade never leaves the outline.
  double p[4][2] = {{lx, base}, {lx + 10, top}, {rx - 10, top}, {rx, base}};
  double t = s.r(0.52, 0.6);
  auto mix = [t](const double* a, const double* b, double* out) {
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
  };
  // For feet at 10 and 90, top 40 and t = 0.6, a3 is (86, 70), b2 is (74, 58) and the split point
  // m is (60.4, 54). The right part of the dome is then the cubic m, b2, a3, right foot, which is
  // what the shade uses.
  double a1[2], a2[2], a3[2], b1[2], b2[2], m[2];
  mix(p[0], p[1], a1);
  mix(p[1], p[2], a2);
  mix(p[2], p[3], a3);
  mix(a1, a2, b1);
  mix(a2, a3, b2);
  mix(b1, b2, m);
  // Left unclosed so that one string serves twice: with Z added for the fill, and open for the
  // ink. The ground line is drawn separately, thinner and 4 units short at each end.
  std::string dome = "M" + num(lx) + " " + num(base) + " C" + num(p[1][0]) + " " + num(p[1][1]) +
                     " " + num(p[2][0]) + " " + num(p[2][1]) + " " + num(rx) + " " + num(base);
  s.path(dome + " Z", s.pal(241, 231, 208), "", 0);
  // The shade meets the ground a quarter of the way from the split point to the right foot, then
  // curves back up to the split point.
  double inner = m[0] + (rx - m[0]) * 0.25;
  s.path("M" + num(m[0]) + " " + num(m[1]) + " C" + num(b2[0]) + " " + num(b2[1]) + " " +
             num(a3[0]) + " " + num(a3[1]) + " " + num(rx) + " " + num(base) + " L" + num(inner) +
             " " + num(base) + " C" + num(inner + 2) + " " + num(base - 16) + " " + num(m[0] + 4) +
             " " + num(m[1] + 14) + " " + num(m[0]) + " " + num(m[1]) + " Z",
         s.pal(176, 146, 108), "", 0);
  s.path(dome, "none", s.ink(), 3.0);
  for (int i = 0; i < 3; ++i) {
    double x = m[0] + 6 + i * 6;
    double y = m[1] + 12 + i * 8;
    s.line({{x, y}, {x + 6, y + 5}}, s.pen(), 1.3);
  }
  s.line({{lx + 4, base}, {rx - 4, base}}, s.ink(), 1.6);
}

void draw_deciduous(Svg& s) {
  double cx = 50 + s.r(-4, 4);
  // The trunk goes first so that the crown drawn later hides its top edge at 60.
  s.path(Svg::poly({{cx - 4, 92}, {cx - 3, 60}, {cx + 3, 60}, {cx + 5, 92}}, true),
         s.pal(164, 128, 90), s.ink(), 2.4);
  int bumps = 7;
  double rx = s.r(28, 36), ry = s.r(24, 30), cy = s.r(38, 44);
  std::string d;
  for (int i = 0; i <= bumps; ++i) {
    double a0 = engine::TAU * i / bumps;
    double a1 = engine::TAU * (i + 1) / bumps;
    double x0 = cx + std::cos(a0) * rx, y0 = cy + std::sin(a0) * ry;
    double x1 = cx + std::cos(a1) * rx, y1 = cy + std::sin(a1) * ry;
    double am = (a0 + a1) / 2;
    // Pushes each lobe's handle outside the ellipse by 1.25 to 1.45 times the radius. The curve
    // goes only halfway to it, so at 1.35 a lobe peaks near 1.13 radii. The sine varies the lobes
    // without using random numbers.
    double bulge = 1.35 + 0.1 * std::sin(i * 2.3);
    double mx = cx + std::cos(am) * rx * bulge, my = cy + std::sin(am) * ry * bulge;
    if (i == 0) d += "M" + num(x0) + " " + num(y0);
    if (i < bumps) d += " Q" + num(mx) + " " + num(my) + " " + num(x1) + " " + num(y1);
  }
  d += " Z";
  s.path(d, s.pal(180, 180, 122), s.ink(), 2.8);
  s.line({{cx - 10, cy + 4}, {cx - 4, cy + 8}}, s.pen(), 1.4);
  s.line({{cx + 6, cy - 6}, {cx + 12, cy - 2}}, s.pen(), 1.4);
  s.line({{cx - 2, cy - 12}, {cx + 3, cy - 9}}, s.pen(), 1.4);
}

void draw_conifer(Svg& s, bool snow) {
  double cx = 50 + s.r(-3, 3);
  s.path(Svg::poly({{cx - 3, 94}, {cx - 3, 80}, {cx + 3, 80}, {cx + 3, 94}}, true),
         s.pal(164, 128, 90), s.ink(), 2.2);
  std::string fill = s.pal(154, 168, 116);
  for (int t = 0; t < 3; ++t) {
    // Tiers start near 8, 28 and 48 and are 36 tall, so neighbours overlap by at least 12 units.
    // Drawing from the top down lets each tier cover the base of the one above, and the last hides
    // the trunk's top at 80.
    double top = 8 + t * 20 + s.r(-2, 2);
    double bot = top + 36;
    double half = 14 + t * 8;
    s.path(Svg::poly({{cx, top}, {cx + half, bot}, {cx - half, bot}}, true), fill, s.ink(), 2.6);
    if (snow) {
      // At 14 units down the tier's side is 0.39 of half from the centre, and the cap reaches
      // 0.45, so the snow hangs slightly over the slope: 6.3 against 5.4 on the top tier.
      s.path(Svg::poly({{cx, top},
                        {cx + half * 0.45, top + 14},
                        {cx, top + 11},
                        {cx - half * 0.45, top + 14}},
                       true),
             s.pal(250, 250, 246), s.ink(), 1.4);
    }
  }
}

void draw_acacia(Svg& s) {
  double cx = 50 + s.r(-4, 4);
  // Branches come before the crown. The crown's underside sags to about top + 18, between 42 and
  // 48, which is around the branch tips at 44.
  s.line({{cx, 94}, {cx + 1, 66}, {cx - 12, 44}}, s.ink(), 3.4);
  s.line({{cx + 1, 66}, {cx + 14, 44}}, s.ink(), 3.0);
  double top = s.r(24, 30);
  s.path("M10 " + num(top + 12) + " C14 " + num(top - 2) + " 86 " + num(top - 4) + " 90 " +
             num(top + 10) + " C80 " + num(top + 20) + " 20 " + num(top + 20) + " 10 " +
             num(top + 12) + " Z",
         s.pal(186, 178, 112), s.ink(), 2.8);
  s.line({{24, top + 8}, {36, top + 6}}, s.pen(), 1.3);
  s.line({{56, top + 4}, {70, top + 6}}, s.pen(), 1.3);
}

void draw_palm(Svg& s) {
  // Moves only the top of the trunk; the foot stays between 46 and 56. The bark rings shift by a
  // fifth of the lean per step to follow it: 0, 2, 4 and 6 units for a lean of 10.
  double lean = s.r(-10, 10);
  double tx = 50 + lean, ty = 30;
  s.path("M46 94 C48 70 " + num(tx - 6) + " 50 " + num(tx - 3) + " " + num(ty) + " L" +
             num(tx + 3) + " " + num(ty) + " C" + num(tx) + " 50 56 70 56 94 Z",
         s.pal(196, 164, 116), s.ink(), 2.4);
  for (int i = 0; i < 4; ++i)
    s.line(
        {{47.0 + i * 0.5 + lean * 0.2 * i, 86.0 - i * 14}, {55.0 + lean * 0.2 * i, 84.0 - i * 14}},
        s.pen(), 1.2);
  // Angles in radians, negative for upward since y points down, fanning from left to right.
  const double angles[] = {-2.8, -2.2, -1.6, -1.0, -0.3};
  for (double a : angles) {
    // The added 16 makes the tips droop. At -2.8 the tip lies 32 units left of the crown and about
    // 9 below it.
    double ex = tx + std::cos(a) * 34, ey = ty + std::sin(a) * 22 + 16;
    double mx = tx + std::cos(a) * 18, my = ty + std::sin(a) * 22 - 4;
    // Out along one curve and back along another. The handles are 10 units apart, which makes the
    // leaf 5 wide at its middle.
    s.path("M" + num(tx) + " " + num(ty) + " Q" + num(mx) + " " + num(my - 6) + " " + num(ex) +
               " " + num(ey) + " Q" + num(mx) + " " + num(my + 4) + " " + num(tx) + " " + num(ty) +
               " Z",
           s.pal(170, 180, 112), s.ink(), 2.0);
  }
}

void draw_grass(Svg& s) {
  s.path("M6 92 C16 66 84 66 94 92 Z", s.pal(220, 212, 160), s.ink(), 2.2);
  for (int tuft = 0; tuft < 3; ++tuft) {
    double bx = 26 + tuft * 24 + s.r(-3, 3);
    for (int b = -2; b <= 2; ++b) {
      // Outer blades lose 6 units per step from the middle, so the outermost are 16 to 32 tall
      // against 28 to 44. Feet are 2 apart and tips 5, which fans the tuft.
      double h = s.r(28, 44) - std::abs(b) * 6;
      s.line({{bx + b * 2, 88}, {bx + b * 5 + s.r(-2, 2), 88 - h}}, s.ink(), 2.2);
    }
  }
}

void draw_swamp(Svg& s) {
  s.path("M4 76 C14 54 86 54 96 76 C86 96 14 96 4 76 Z", s.pal(198, 208, 192), s.ink(), 2.4);
  for (int i = 0; i < 2; ++i) {
    double y = 70 + i * 5;
    s.line({{26 + i * 4, y}, {40 + i * 3, y}}, s.ink(), 1.8);
    s.line({{58 - i * 2, y + 4}, {72 - i * 4, y + 4}}, s.ink(), 1.8);
  }
  for (int r = 0; r < 4; ++r) {
    double x = 20 + r * 20 + s.r(-3, 3);
    double h = s.r(26, 40);
    s.line({{x, 72}, {x + s.r(-3, 3), 72 - h}}, s.ink(), 2.2);
    // The seed head is a box 4 wide and 10 tall, starting 2 below the stalk's tip: for h = 30 it
    // spans 44 to 54.
    s.path("M" + num(x - 2) + " " + num(72 - h + 2) + " L" + num(x + 2) + " " + num(72 - h + 2) +
               " L" + num(x + 2) + " " + num(72 - h + 12) + " L" + num(x - 2) + " " +
               num(72 - h + 12) + " Z",
           s.pal(170, 132, 96), s.ink(), 1.4);
  }
}

void draw_dune(Svg& s) {
  double crest = s.r(40, 56), cy = s.r(44, 56);
  // The path stays open: SVG fills it as if closed but strokes no line along the ground.
  std::string back = "M6 88 C20 70 " + num(crest - 10) + " " + num(cy) + " " + num(crest) + " " +
                     num(cy) + " C" + num(crest + 14) + " " + num(cy + 6) + " 84 72 94 88 Z";
  s.path(back, s.pal(226, 204, 150), s.ink(), 2.8);
  // Repeats the second curve of the back exactly, so the shade ends on the outline; change both
  // together. The back is then stroked again, because this fill covers the inner half of its ink.
  s.path("M" + num(crest) + " " + num(cy) + " C" + num(crest + 14) + " " + num(cy + 6) +
             " 84 72 94 88 L" + num(crest + 12) + " 88 C" + num(crest + 8) + " 72 " +
             num(crest + 4) + " " + num(cy + 10) + " " + num(crest) + " " + num(cy) + " Z",
         s.pal(200, 170, 112), "", 0);
  s.path(back, "none", s.ink(), 2.8);
  s.line({{crest, cy}, {crest + 4, cy + 12}, {crest + 10, 86}}, s.ink(), 1.8);
  for (int i = 0; i < 3; ++i)
    s.line({{18 + i * 8, 80 - i * 4}, {28 + i * 8, 78 - i * 4}}, s.pen(), 1.2);
}

void draw_cactus(Svg& s) {
  double cx = 50 + s.r(-3, 3);
  // The left arm sits lower than the right in most draws, as its range is 8 units further down.
  // Every arm point is measured from these heights.
  double la = s.r(44, 56), ra = s.r(36, 48);
  std::string body = "M" + num(cx - 7) + " 92 L" + num(cx - 7) + " 22 C" + num(cx - 7) + " 12 " +
                     num(cx + 7) + " 12 " + num(cx + 7) + " 22 L" + num(cx + 7) + " 92 Z";
  std::string left = "M" + num(cx - 7) + " " + num(la + 12) + " L" + num(cx - 20) + " " +
                     num(la + 12) + " C" + num(cx - 26) + " " + num(la + 12) + " " + num(cx - 26) +
                     " " + num(la + 6) + " " + num(cx - 26) + " " + num(la) + " L" + num(cx - 26) +
                     " " + num(la - 16) + " C" + num(cx - 26) + " " + num(la - 22) + " " +
                     num(cx - 18) + " " + num(la - 22) + " " + num(cx - 18) + " " + num(la - 16) +
                     " L" + num(cx - 18) + " " + num(la + 2) + " L" + num(cx - 7) + " " +
                     num(la + 2) + " Z";
  std::string right = "M" + num(cx + 7) + " " + num(ra + 12) + " L" + num(cx + 20) + " " +
                      num(ra + 12) + " C" + num(cx + 26) + " " + num(ra + 12) + " " + num(cx + 26) +
                      " " + num(ra + 6) + " " + num(cx + 26) + " " + num(ra) + " L" + num(cx + 26) +
                      " " + num(ra - 14) + " C" + num(cx + 26) + " " + num(ra - 20) + " " +
                      num(cx + 18) + " " + num(ra - 20) + " " + num(cx + 18) + " " + num(ra - 14) +
                      " L" + num(cx + 18) + " " + num(ra + 2) + " L" + num(cx + 7) + " " +
                      num(ra + 2) + " Z";
  std::string fill = s.pal(170, 184, 120);
  // Both arms end on the body's sides, so the body is drawn last to cover the inner half of the
  // ink at the joints.
  s.path(left, fill, s.ink(), 2.4);
  s.path(right, fill, s.ink(), 2.4);
  s.path(body, fill, s.ink(), 2.6);
  s.line({{cx, 20}, {cx, 88}}, s.pen(), 1.2);
  s.line({{10, 93}, {90, 93}}, s.ink(), 1.6);
}

void draw_dead_tree(Svg& s) {
  // The only random number here, and every point is measured from it, so variants differ just by a
  // sideways shift.
  double cx = 50 + s.r(-4, 4);
  s.path(Svg::poly({{cx - 5, 94}, {cx - 3, 50}, {cx + 3, 50}, {cx + 6, 94}}, true),
         s.pal(176, 150, 120), s.ink(), 2.4);
  s.line({{cx, 52}, {cx - 4, 30}, {cx - 2, 10}}, s.ink(), 3.4);
  s.line({{cx - 3, 38}, {cx - 20, 22}, {cx - 26, 24}}, s.ink(), 2.6);
  s.line({{cx - 1, 58}, {cx + 18, 40}, {cx + 28, 36}}, s.ink(), 2.6);
  // The twigs start on the branches drawn before them: at cx + 12 the right branch is at about
  // 45.7. Move a branch and its twig must follow.
  s.line({{cx + 12, 45}, {cx + 16, 28}}, s.ink(), 2.0);
  s.line({{cx - 14, 28}, {cx - 14, 16}}, s.ink(), 1.8);
  s.line({{cx - 24, 94}, {cx + 26, 94}}, s.ink(), 1.6);
}

struct ParsedId {
  std::string name;
  int variant = 0;
  bool grey = false;
};

// Splits an id from the right: "relief-mountSnow-1-bw" gives mountSnow, variant 1, grey. On
// failure the output may already be partly filled, so use it only when the result is true.
bool parse_id(const std::string& id, ParsedId* out) {
  const std::string prefix = "relief-";
  if (id.rfind(prefix, 0) != 0) return false;
  std::string rest = id.substr(prefix.size());
  out->grey = rest.size() > 3 && rest.compare(rest.size() - 3, 3, "-bw") == 0;
  // The suffix has to go before the search for the last dash, which would otherwise find the one
  // in "-bw".
  if (out->grey) rest.resize(rest.size() - 3);
  size_t dash = rest.rfind('-');
  if (dash == std::string::npos) return false;
  out->name = rest.substr(0, dash);
  // atoi gives 0 for text that is not a number, and the check below rejects that along with
  // variant 0.
  out->variant = std::atoi(rest.c_str() + dash + 1);
  return out->variant > 0;
}

}  // namespace

std::vector<std::string> relief_symbol_ids() {
  std::vector<std::string> ids;
  for (const Family& f : FAMILIES) {
    // No row has a first below 1, so counting starts at 1 in every family. hill yields variants 1
    // to 5 and their twins, ten ids.
    for (int n = std::min(1, f.first); n <= f.last; ++n) {
      std::string id = "relief-" + std::string(f.name) + "-" + std::to_string(n);
      ids.push_back(id);
      ids.push_back(id + "-bw");
    }
    ids.push_back(f.fallback);
  }
  // The loop already produces each fallback, so the list holds duplicates. unique removes only
  // neighbours, which is why the sort comes first.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

bool is_fill_wash_symbol(const std::string& id) {
  // The closing dash keeps "relief-mount-" from matching the mountSnow ids, which have their own
  // entry. Grey twins match too, and the variant is not checked.
  for (const char* p : {"relief-mount-", "relief-mountSnow-", "relief-vulcan-", "relief-hill-"}) {
    if (id.rfind(p, 0) == 0) return true;
  }
  return false;
}

std::string relief_symbol_body(const std::string& id) {
  ParsedId p;
  if (!parse_id(id, &p)) return "";
  Svg s;
  s.pal.grey = p.grey;
  // The grey twin draws the same shape as its coloured symbol.
  uint64_t seed = 0x5E11EFull;
  // Folds the name into a number by its bytes; overflow wraps. The grey flag is left out on
  // purpose of matching shapes, and the cast gives the same seed whether char is signed or not.
  for (char c : p.name) seed = seed * 131 + uint64_t(uint8_t(c));
  s.rng.set_seed(seed * 977 + uint64_t(p.variant));
  // The names must match the table's spelling. An unknown name gives an empty body, while a
  // positive variant outside the table's range is still drawn.
  if (p.name == "mount")
    draw_mountain(s, false);
  else if (p.name == "mountSnow")
    draw_mountain(s, true);
  else if (p.name == "vulcan")
    draw_vulcan(s);
  else if (p.name == "hill")
    draw_hill(s);
  else if (p.name == "deciduous")
    draw_deciduous(s);
  else if (p.name == "conifer")
    draw_conifer(s, false);
  else if (p.name == "coniferSnow")
    draw_conifer(s, true);
  else if (p.name == "acacia")
    draw_acacia(s);
  else if (p.name == "palm")
    draw_palm(s);
  else if (p.name == "grass")
    draw_grass(s);
  else if (p.name == "swamp")
    draw_swamp(s);
  else if (p.name == "dune")
    draw_dune(s);
  else if (p.name == "cactus")
    draw_cactus(s);
  else if (p.name == "deadTree")
    draw_dead_tree(s);
  else
    return "";
  return s.body;
}

std::string relief_symbols_json() {
  nlohmann::json doc = nlohmann::json::object();
  for (const std::string& id : relief_symbol_ids()) {
    // The view box must agree with the 0 to 100 coordinates used by the draw functions. The quotes
    // inside the body are escaped by the JSON library when dumped.
    doc[id] = {{"view_box", "0 0 100 100"}, {"body", relief_symbol_body(id)}};
  }
  return doc.dump(1) + "\n";
}

}  // namespace vellicor::content
