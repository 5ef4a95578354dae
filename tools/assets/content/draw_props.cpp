// Props: anvils seen from above, the furnace, the cauldron machine with its
// chain, and the cauldron tipping forward.
#include <algorithm>
#include <cmath>

#include "drawings.h"
#include "ink_canvas.h"

namespace vellicor::content {

namespace {

Image finish(InkCanvas& c, uint64_t seed, double grain = 1.0) {
  Image img = c.to_image();
  apply_grain(img, uint32_t(seed), grain);
  return img;
}

}  // namespace

Image draw_anvil_top(const ContentEntry& e, bool makeshift) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  double W = c.width(), H = c.height();
  double cx = W / 2, cy = H / 2;
  double s = std::min(W / 520.0, H / 380.0);
  if (makeshift) {
    // A scrap block on a stump: a ring of bark and a rough plate on top.
    c.drop_path();
    c.ellipse(cx, cy + 14 * s, 230 * s, 150 * s);
    c.wash(ink::UMBER, 1.0, 0.25);
    c.ink_outline(3 * s, 7 * s, ink::SEPIA_DEEP);
    for (int r = 1; r <= 4; ++r) {
      c.drop_path();
      c.ellipse(cx, cy + 14 * s, (230 - r * 40) * s, (150 - r * 26) * s);
      c.ink_outline(0.8 * s, 2.2 * s, ink::SEPIA.with_alpha(0.7));
    }
    c.drop_path();
    c.polygon({{float(cx - 150 * s), float(cy - 70 * s)},
               {float(cx + 130 * s), float(cy - 84 * s)},
               {float(cx + 160 * s), float(cy + 50 * s)},
               {float(cx - 140 * s), float(cy + 70 * s)}});
    c.wash(ink::IRON, 1.0, 0.3);
    c.hatch(0.5, 12 * s, 1.4 * s, ink::SEPIA_DEEP, 0.3);
    c.ink_outline(3 * s, 7 * s, ink::SEPIA_DEEP);
    for (auto [dx, dy] :
         {std::pair{-120.0, -50.0}, {100.0, -62.0}, {130.0, 36.0}, {-112.0, 52.0}}) {
      c.drop_path();
      c.ellipse(cx + dx * s, cy + dy * s, 7 * s, 7 * s);
      c.wash(ink::STEEL, 1.0, 0.3);
      c.ink_outline(1 * s, 2.4 * s, ink::SEPIA_DEEP);
    }
  } else {
    // The classic outline: a horn to the left, a square heel to the right.
    std::vector<Vector2> body = {
        {float(cx - 240 * s), float(cy)},          {float(cx - 120 * s), float(cy - 62 * s)},
        {float(cx + 170 * s), float(cy - 70 * s)}, {float(cx + 240 * s), float(cy - 70 * s)},
        {float(cx + 240 * s), float(cy + 70 * s)}, {float(cx + 170 * s), float(cy + 70 * s)},
        {float(cx - 120 * s), float(cy + 62 * s)}};
    c.drop_path();
    c.polygon(body);
    c.wash(ink::IRON, 1.0, 0.3, Vector2(-0.4f, -0.9f));
    c.ink_outline(3 * s, 8 * s, ink::SEPIA_DEEP);
    c.drop_path();
    c.polygon({{float(cx - 100 * s), float(cy - 44 * s)},
               {float(cx + 220 * s), float(cy - 50 * s)},
               {float(cx + 220 * s), float(cy + 50 * s)},
               {float(cx - 100 * s), float(cy + 44 * s)}});
    c.wash(ink::STEEL, 1.0, 0.25, Vector2(-0.4f, -0.9f));
    c.hatch(0.05, 14 * s, 1.0 * s, ink::SEPIA, 0.25);
    c.ink_outline(2 * s, 4.5 * s, ink::SEPIA_DEEP);
    c.drop_path();
    c.polygon({{float(cx + 160 * s), float(cy - 12 * s)},
               {float(cx + 184 * s), float(cy - 12 * s)},
               {float(cx + 184 * s), float(cy + 12 * s)},
               {float(cx + 160 * s), float(cy + 12 * s)}});
    c.wash(ink::SEPIA_DEEP, 1.0, 0.0);
    c.drop_path();
    c.ellipse(cx + 120 * s, cy, 8 * s, 8 * s);
    c.wash(ink::SEPIA_DEEP, 1.0, 0.0);
  }
  Image img = finish(c, e.seed);
  add_ground_shadow(img, cx + 10 * s, cy + 20 * s, 250 * s, 110 * s, 0.35);
  return img;
}

Image draw_furnace(const ContentEntry& e) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  // The visible part must be exactly `visible_size`: drawing is clipped to
  // that rectangle and the body touches all four of its sides.
  double vw = e.visible_size.x > 0 ? e.visible_size.x : c.width();
  double vh = e.visible_size.y > 0 ? e.visible_size.y : c.height();
  double x0 = std::floor((c.width() - vw) / 2), y0 = std::floor((c.height() - vh) / 2);
  cairo_rectangle(c.cr(), x0, y0, vw, vh);
  cairo_clip(c.cr());
  cairo_new_path(c.cr());
  double s = vw / 843.0;
  auto X = [&](double u) { return float(x0 + u * s); };
  auto Y = [&](double v) { return float(y0 + v * s); };
  // Chimney, touching the top edge.
  c.drop_path();
  c.polygon({{X(300), Y(-10)}, {X(543), Y(-10)}, {X(560), Y(300)}, {X(283), Y(300)}});
  c.wash(ink::STONE.darkened(0.2), 1.0, 0.25, Vector2(1.0f, 0.0f));
  c.hatch(1.57, 16 * s, 1.2 * s, ink::SEPIA_DEEP, 0.3);
  c.ink_outline(3 * s, 7 * s, ink::SEPIA_DEEP);
  // Body, touching left, right and bottom.
  c.drop_path();
  c.smooth_closed({{X(-10), Y(880)},
                   {X(-10), Y(520)},
                   {X(90), Y(300)},
                   {X(421), Y(250)},
                   {X(753), Y(300)},
                   {X(853), Y(520)},
                   {X(853), Y(880)}});
  c.wash(ink::STONE.darkened(0.1), 1.0, 0.25);
  c.ink_outline(3 * s, 8 * s, ink::SEPIA_DEEP);
  // Stones of the body.
  cairo_save(c.cr());
  c.smooth_closed({{X(-10), Y(880)},
                   {X(-10), Y(520)},
                   {X(90), Y(300)},
                   {X(421), Y(250)},
                   {X(753), Y(300)},
                   {X(853), Y(520)},
                   {X(853), Y(880)}});
  cairo_clip(c.cr());
  for (double v = 300; v < 880; v += 60) {
    double off = (int(v / 60) % 2) * 55;
    c.ink_stroke({{X(-10), Y(v)}, {X(853), Y(v + c.rand(-2, 2))}}, 1.0 * s, 2.6 * s, ink::SEPIA,
                 false);
    for (double u = off; u < 853; u += 110)
      c.ink_stroke({{X(u), Y(v)}, {X(u + c.rand(-3, 3)), Y(v + 60)}}, 1.0 * s, 2.4 * s, ink::SEPIA,
                   false);
  }
  cairo_restore(c.cr());
  // The glowing mouth.
  c.drop_path();
  cairo_move_to(c.cr(), X(250), Y(800));
  cairo_line_to(c.cr(), X(250), Y(560));
  cairo_arc(c.cr(), X(421), Y(560), 171 * s, engine::PI, 0);
  cairo_line_to(c.cr(), X(592), Y(800));
  cairo_close_path(c.cr());
  cairo_pattern_t* g = cairo_pattern_create_radial(X(421), Y(700), 10 * s, X(421), Y(640), 240 * s);
  cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.86, 0.5, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 0.92, 0.46, 0.14, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.42, 0.12, 0.05, 1);
  cairo_set_source(c.cr(), g);
  cairo_fill_preserve(c.cr());
  cairo_pattern_destroy(g);
  c.ink_outline(3 * s, 7 * s, ink::SEPIA_DEEP);
  for (int f = 0; f < 5; ++f) {
    double u = 300 + f * 60;
    c.ink_stroke({{X(u), Y(790)}, {X(u + 20), Y(700 - f % 2 * 40)}, {X(u + 5), Y(640)}}, 1.0 * s,
                 4 * s, Color(0.6, 0.2, 0.06));
  }
  return finish(c, e.seed);
}

namespace {

// Fills the current path (kept) with a pot's contents about `centre`:
// metal glowing out to `radius`, or the dark of an empty pot.
void fill_pot_mouth(InkCanvas& c, Vector2 centre, double radius, bool molten) {
  if (!molten) {
    set_source(c.cr(), ink::SEPIA_DEEP, 0.9);
    cairo_fill_preserve(c.cr());
    return;
  }
  cairo_pattern_t* g =
      cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, radius);
  cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.85, 0.45, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.24, 0.06, 1);
  cairo_set_source(c.cr(), g);
  cairo_fill_preserve(c.cr());
  cairo_pattern_destroy(g);
}

// The pot, drawn with its rim at `rim` (centre of the mouth), tipped by
// `tilt` radians toward +x. `molten` fills it with glowing metal.
void cauldron(InkCanvas& c, Vector2 pivot, double r, double tilt, bool molten) {
  cairo_save(c.cr());
  cairo_translate(c.cr(), pivot.x, pivot.y);
  cairo_rotate(c.cr(), tilt);
  // Body: a round-bottomed pot below the rim line (y = 0).
  c.drop_path();
  cairo_move_to(c.cr(), -r, 0);
  cairo_curve_to(c.cr(), -r * 1.08, r * 1.45, r * 1.08, r * 1.45, r, 0);
  cairo_close_path(c.cr());
  c.wash(ink::IRON.darkened(0.15), 1.0, 0.3, Vector2(-0.6f, -0.8f));
  c.hatch(0.9, r * 0.09, r * 0.012, ink::SEPIA_DEEP, 0.3);
  c.ink_outline(r * 0.025, r * 0.06, ink::SEPIA_DEEP);
  // Lip and spout.
  c.drop_path();
  c.ellipse(0, 0, r * 1.06, r * 0.2);
  c.wash(ink::IRON, 1.0, 0.2);
  c.ink_outline(r * 0.02, r * 0.05, ink::SEPIA_DEEP);
  c.drop_path();
  c.polygon({{float(r * 0.9), float(-r * 0.06)},
             {float(r * 1.32), float(-r * 0.16)},
             {float(r * 1.28), float(r * 0.06)},
             {float(r * 0.92), float(r * 0.12)}});
  c.wash(ink::IRON, 1.0, 0.2);
  c.ink_outline(r * 0.02, r * 0.05, ink::SEPIA_DEEP);
  c.drop_path();
  c.ellipse(0, 0, r * 0.9, r * 0.14);
  fill_pot_mouth(c, Vector2(), r * 0.9, molten);
  c.ink_outline(r * 0.015, r * 0.035, ink::SEPIA_DEEP);
  // Trunnions on the sides.
  for (int side = -1; side <= 1; side += 2) {
    c.drop_path();
    c.ellipse(side * r * 1.02, r * 0.18, r * 0.1, r * 0.1);
    c.wash(ink::IRON.lightened(0.1), 1.0, 0.2);
    c.ink_outline(r * 0.015, r * 0.04, ink::SEPIA_DEEP);
  }
  cairo_restore(c.cr());
}

}  // namespace

// One machine, full or emptied: a pot hung upright from a timber gantry,
// its mouth where the side-pour screen lays the emptied pot's dregs, a valve
// at its foot with a pipe down to the spout where the screen starts the
// stream, and the chain down the left to the pull handle the screen lights.
// Everything but the mouth's contents and the drip is drawn first and alike
// (both pictures share a seed), so full and emptied differ only there.
Image draw_cauldron_machine(const ContentEntry& e, bool filled) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  double W = c.width(), H = c.height(), s = W / 512.0;
  auto P = [](double x, double y) { return Vector2(float(x), float(y)); };
  // A timber gantry: two posts and a beam.
  for (double x : {60.0, 420.0}) {
    c.drop_path();
    c.polygon(
        {P(x * s, 40 * s), P((x + 30) * s, 40 * s), P((x + 30) * s, 500 * s), P(x * s, 500 * s)});
    c.wash(ink::UMBER, 1.0, 0.2, Vector2(1.0f, 0.0f));
    c.ink_outline(2 * s, 5 * s, ink::SEPIA_DEEP);
  }
  c.drop_path();
  c.polygon({P(40 * s, 30 * s), P(472 * s, 30 * s), P(472 * s, 66 * s), P(40 * s, 66 * s)});
  c.wash(ink::UMBER.lightened(0.05), 1.0, 0.2);
  c.ink_outline(2 * s, 5 * s, ink::SEPIA_DEEP);

  // The mouth is the dregs rect's oval; the lip rings it, the body hangs below.
  const engine::Rect2 bowl = CAULDRON_EMPTY_BOWL_FRACTION;
  const double mx = W * (bowl.position.x + bowl.size.x / 2),
               my = H * (bowl.position.y + bowl.size.y / 2);
  const double ma = W * bowl.size.x / 2, mb = H * bowl.size.y / 2;
  const double la = ma * 1.07, lb = mb * 1.35, depth = ma * 1.1;
  // Hanger rods from the beam to lugs on the lip.
  for (int side = -1; side <= 1; side += 2) {
    const double lx = mx + side * la * 0.98;
    c.ink_stroke({P(lx, 66 * s), P(lx, my + 0.3 * lb)}, 3.5 * s, 5.5 * s, ink::IRON.darkened(0.3),
                 false);
  }
  c.drop_path();
  cairo_move_to(c.cr(), mx - la, my);
  cairo_curve_to(c.cr(), mx - la * 1.02, my + depth * 1.33, mx + la * 1.02, my + depth * 1.33,
                 mx + la, my);
  cairo_close_path(c.cr());
  c.wash(ink::IRON.darkened(0.15), 1.0, 0.3, Vector2(-0.6f, -0.8f));
  c.hatch(0.9, 10 * s, 1.4 * s, ink::SEPIA_DEEP, 0.3);
  c.ink_outline(2.5 * s, 6 * s, ink::SEPIA_DEEP);
  for (int side = -1; side <= 1; side += 2) {
    c.drop_path();
    c.ellipse(mx + side * la * 0.98, my + 0.3 * lb, 10 * s, 10 * s);
    c.wash(ink::IRON.lightened(0.1), 1.0, 0.2);
    c.ink_outline(1.5 * s, 4 * s, ink::SEPIA_DEEP);
  }
  c.drop_path();
  c.ellipse(mx, my, la, lb);
  c.wash(ink::IRON, 1.0, 0.2);
  c.ink_outline(2 * s, 5 * s, ink::SEPIA_DEEP);

  // The valve at the pot's foot and the pipe down to the spout.
  const Vector2 spout(float(W * CAULDRON_SPOUT_FRACTION.x), float(H * CAULDRON_SPOUT_FRACTION.y));
  const Vector2 valve(spout.x, float(my + depth * 0.86));
  c.ink_stroke({valve, P(spout.x, spout.y - 10 * s)}, 9 * s, 11 * s, ink::IRON.darkened(0.35),
               false);
  c.ink_stroke({valve, P(spout.x, spout.y - 10 * s)}, 4 * s, 5 * s, ink::IRON.lightened(0.15),
               false);
  c.drop_path();
  c.polygon({P(valve.x - 22 * s, valve.y - 17 * s), P(valve.x + 22 * s, valve.y - 17 * s),
             P(valve.x + 22 * s, valve.y + 17 * s), P(valve.x - 22 * s, valve.y + 17 * s)});
  c.wash(ink::IRON.darkened(0.05), 1.0, 0.25);
  c.ink_outline(1.5 * s, 4 * s, ink::SEPIA_DEEP);
  c.drop_path();
  c.ellipse(valve.x, valve.y, 6 * s, 6 * s);
  c.wash(ink::GOLD.darkened(0.25), 1.0, 0.2);
  c.ink_outline(1 * s, 2.5 * s, ink::SEPIA_DEEP);
  // The nozzle, pointing down at the spout point.
  c.drop_path();
  c.polygon({P(spout.x - 9 * s, spout.y - 14 * s), P(spout.x + 9 * s, spout.y - 14 * s),
             P(spout.x + 5 * s, spout.y + 3 * s), P(spout.x - 5 * s, spout.y + 3 * s)});
  c.wash(ink::IRON, 1.0, 0.2);
  c.ink_outline(1.5 * s, 3.5 * s, ink::SEPIA_DEEP);

  // Chain from the beam down to the pull handle, which the screen lights.
  const Vector2 handle(float(W * CAULDRON_HANDLE_FRACTION.x),
                       float(H * CAULDRON_HANDLE_FRACTION.y));
  for (double y = 70 * s; y < handle.y - 24 * s; y += 16 * s) {
    c.drop_path();
    c.ellipse(handle.x, y, 6 * s, 9 * s);
    c.ink_outline(1.4 * s, 3 * s, ink::IRON.darkened(0.3));
  }
  c.drop_path();
  c.ellipse(handle.x, handle.y, 20 * s, 20 * s);
  c.wash(ink::GOLD.darkened(0.2), 1.0, 0.25);
  c.ink_outline(2 * s, 4.5 * s, ink::SEPIA_DEEP);
  c.drop_path();
  c.ellipse(handle.x, handle.y, 9 * s, 9 * s);
  set_source(c.cr(), ink::SEPIA_DEEP);
  cairo_fill(c.cr());

  // The mouth: glowing metal while full, a scorched hollow once emptied.
  c.drop_path();
  c.ellipse(mx, my, ma, mb);
  fill_pot_mouth(c, P(mx, my), ma, filled);
  c.ink_outline(1.5 * s, 3.5 * s, ink::SEPIA_DEEP);
  // A drip of metal at the spout while it is full.
  if (filled) {
    c.drop_path();
    c.smooth_closed({P(spout.x - 5 * s, spout.y + 2 * s), P(spout.x + 5 * s, spout.y + 2 * s),
                     P(spout.x, spout.y + 18 * s)});
    c.wash(ink::EMBER, 1.0, 0.2);
  }
  return finish(c, e.seed);
}

Image draw_cauldron_tip_frame(const ContentEntry& e, int index, int count) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  double W = c.width(), H = c.height();
  double t = count > 1 ? double(index) / (count - 1) : 0.0;
  double tilt = t * engine::PI / 2;
  // Stand: two short legs either side.
  for (int side = -1; side <= 1; side += 2) {
    c.ink_stroke({{float(W / 2 + side * W * 0.3), float(H * 0.92)},
                  {float(W / 2 + side * W * 0.27), float(H * 0.5)}},
                 3.0, 6.0, ink::SEPIA_DEEP);
  }
  c.ink_stroke({{float(W / 2 - W * 0.3), float(H * 0.5)}, {float(W / 2 + W * 0.3), float(H * 0.5)}},
               2.0, 4.0, ink::SEPIA_DEEP, false);
  cauldron(c, Vector2(float(W / 2), float(H * 0.5)), W * 0.22, tilt, true);
  if (t > 0.45) {
    // The pour: a stream falling from the spout's tip.
    double r = W * 0.22;
    Vector2 spout(float(1.3 * r * std::cos(tilt) + 0.16 * r * std::sin(tilt)),
                  float(1.3 * r * std::sin(tilt) - 0.16 * r * std::cos(tilt)));
    Vector2 lip = Vector2(float(W / 2), float(H * 0.5)) + spout;
    double wide = 5 + 4 * (t - 0.45) / 0.55;
    c.drop_path();
    c.smooth_closed({{float(lip.x - wide), float(lip.y)},
                     {float(lip.x + wide), float(lip.y)},
                     {float(lip.x + wide * 0.5), float(H * 0.98)},
                     {float(lip.x - wide * 0.5), float(H * 0.98)}});
    c.wash(ink::EMBER.lightened(0.1), 1.0, 0.2);
    c.ink_outline(0.8, 2.0, Color(0.5, 0.15, 0.05));
  }
  return finish(c, e.seed);
}

}  // namespace vellicor::content
