/*
 * Paints the floor and wall pictures on seeded ink canvases. Both functions build a shape as the
 * canvas's current path and then wash, hatch and outline that path, so it has to be dropped before
 * the next separate shape begins. The finished canvas becomes an Image, and grain is added to its
 * pixels afterwards. The floor needs one canvas. The wall needs two, because its shadow is blurred
 * while its stone stays sharp, and the two are composited in that order.
 */
#include <algorithm>
#include <cmath>

#include "drawings.h"
#include "ink_canvas.h"

namespace vellicor::content {

Image draw_floor_tile(const ContentEntry& e, int variant) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  c.fill_paper(ink::STONE.darkened(0.25));
  // The cell size comes from the width alone and also sets the row height, so the eight courses
  // fill the tile exactly when it is square.
  double cell = w / 8.0;
  // Slabs of one or two cells, laid in courses; each variant shifts the bond.
  for (int row = 0; row < 8; ++row) {
    // With an even variant the odd rows start one cell to the left, so joints can break between
    // courses. With an odd variant the product is even and every row starts at 0.
    int col = (row * (variant + 1)) % 2;
    double x = -cell * col;
    while (x < w) {
      int span = 1 + int(c.rng().randi_bounded(2));
      double sw = cell * span;
      // The inset less the jitter leaves 0.8 to 2.4 px on each side of a slab, so the paper colour
      // shows through as a joint between neighbours.
      double inset = 1.6;
      double x0 = x + inset + c.rand(-0.8, 0.8), x1 = x + sw - inset + c.rand(-0.8, 0.8);
      double y0 = row * cell + inset + c.rand(-0.8, 0.8),
             y1 = (row + 1) * cell - inset + c.rand(-0.8, 0.8);
      c.drop_path();
      c.smooth_closed({{float(x0 + 2), float(y0)},
                       {float((x0 + x1) / 2), float(y0 + c.rand(-0.6, 0.6))},
                       {float(x1 - 2), float(y0)},
                       {float(x1), float((y0 + y1) / 2)},
                       {float(x1 - 2), float(y1)},
                       {float((x0 + x1) / 2), float(y1 + c.rand(-0.6, 0.6))},
                       {float(x0 + 2), float(y1)},
                       {float(x0), float((y0 + y1) / 2)}});
      Color stone = ink::STONE.lerp(variant % 2 ? ink::SAND : ink::SLATE, c.rand(0.0, 0.35));
      stone = stone.darkened(c.rand(0.0, 0.15));
      c.wash(stone, 1.0, 0.12);
      if (c.rng().randf() < 0.35) c.hatch(c.rand(0.5, 1.1), 5.0, 0.8, ink::UMBER, 0.25);
      c.ink_outline(0.9, 2.0, ink::SEPIA_DEEP);
      if (c.rng().randf() < 0.22) {
        // The max keeps the upper bound at least 1 px above the lower one when a slab is too
        // narrow for the 4 px margins.
        double cx = c.rand(x0 + 4, std::max(x0 + 5, x1 - 4)), cy = c.rand(y0 + 4, y1 - 4);
        c.ink_stroke({{float(cx), float(cy)},
                      {float(cx + c.rand(-8, 8)), float(cy + c.rand(-8, 8))},
                      {float(cx + c.rand(-14, 14)), float(cy + c.rand(-14, 14))}},
                     0.5, 1.3, ink::SEPIA_DEEP);
      }
      // Advances by the unjittered width, so the wobble of one slab does not build up along the
      // row. The last slab may run past the right edge.
      x += sw;
    }
  }
  // Worn grime pooled toward one corner, different for each variant.
  cairo_pattern_t* g =
      cairo_pattern_create_radial(w * (0.2 + 0.2 * variant), h * 0.7, 0, w * 0.5, h * 0.5, w * 0.8);
  // The clear end of the gradient is a point at 0.2, 0.4 or 0.6 of the width for variants 0, 1 and
  // 2, and the tint darkens away from it. On a square tile the corners lie about 0.71 w from the
  // centre, inside the 0.8 w circle, so the full 0.22 is not reached.
  cairo_pattern_add_color_stop_rgba(g, 0, ink::UMBER.r, ink::UMBER.g, ink::UMBER.b, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 1, ink::SEPIA_DEEP.r, ink::SEPIA_DEEP.g, ink::SEPIA_DEEP.b,
                                    0.22);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  Image img = c.to_image();
  apply_grain(img, uint32_t(e.seed), 1.4);
  return img;
}

// The mask holds the joined sides as bits: 1 top, 2 right, 4 bottom, 8 left. Coordinates are laid
// out on an 88-unit square scaled by the width, so the face runs from 23 to 65 and the picture is
// expected to be square. A mask of 5 gives a vertical run with arms at top and bottom.
Image draw_wall_autotile(const ContentEntry& e, int mask) {
  const int width = std::max(e.size.x, 1);
  const int height = std::max(e.size.y, 1);
  double s = width / 88.0;
  // The wall's top face: the cell's 32 px square grown a little, with arms
  // reaching the picture's edge on each joined side.
  double lo = (28 - 5) * s, hi = (60 + 5) * s, end = width;
  // A soft shadow first, so the wall seems to stand on the floor.
  {
    InkCanvas sh(width, height, e.seed + 1);
    cairo_t* cr = sh.cr();
    set_source(cr, ink::SEPIA_DEEP, 0.55);
    double o = 6 * s;
    sh.polygon({{float(lo + o * 0.3), float(lo + o)},
                {float(hi + o * 0.3), float(lo + o)},
                {float(hi + o * 0.3), float(hi + o)},
                {float(lo + o * 0.3), float(hi + o)}});
    if (mask & 1)
      sh.polygon({{float(lo + o * 0.3), 0},
                  {float(hi + o * 0.3), 0},
                  {float(hi + o * 0.3), float(lo + o)},
                  {float(lo + o * 0.3), float(lo + o)}});
    if (mask & 2)
      sh.polygon({{float(hi), float(lo + o)},
                  {float(end), float(lo + o)},
                  {float(end), float(hi + o)},
                  {float(hi), float(hi + o)}});
    if (mask & 4)
      sh.polygon({{float(lo + o * 0.3), float(hi)},
                  {float(hi + o * 0.3), float(hi)},
                  {float(hi + o * 0.3), float(end)},
                  {float(lo + o * 0.3), float(end)}});
    if (mask & 8)
      sh.polygon({{0, float(lo + o)},
                  {float(lo), float(lo + o)},
                  {float(lo), float(hi + o)},
                  {0, float(hi + o)}});
    // The body and its arms are filled as one path, so the half-transparent tint does not double
    // where they overlap.
    cairo_fill(cr);
    Image shadow = sh.to_image();
    blur(shadow, int(4 * s));
    Image body = Image::create(width, height);
    composite(body, shadow, 0, 0);
    // The stone is drawn on its own canvas and laid over the shadow.
    InkCanvas st(width, height, e.seed + 2);
    st.drop_path();
    st.polygon({{float(lo), float(lo)},
                {float(hi), float(lo)},
                {float(hi), float(hi)},
                {float(lo), float(hi)}});
    // The arms reach one pixel into the body, so no antialiased seam shows where they meet.
    if (mask & 1)
      st.polygon(
          {{float(lo), 0}, {float(hi), 0}, {float(hi), float(lo + 1)}, {float(lo), float(lo + 1)}});
    if (mask & 2)
      st.polygon({{float(hi - 1), float(lo)},
                  {float(end), float(lo)},
                  {float(end), float(hi)},
                  {float(hi - 1), float(hi)}});
    if (mask & 4)
      st.polygon({{float(lo), float(hi - 1)},
                  {float(hi), float(hi - 1)},
                  {float(hi), float(end)},
                  {float(lo), float(end)}});
    if (mask & 8)
      st.polygon(
          {{0, float(lo)}, {float(lo + 1), float(lo)}, {float(lo + 1), float(hi)}, {0, float(hi)}});
    st.wash(ink::STONE.darkened(0.1), 1.0, 0.2);
    st.hatch(0.35, 4.5 * s, 0.7 * s, ink::UMBER, 0.3);
    // Block joints across the top face.
    cairo_t* sc = st.cr();
    cairo_save(sc);
    // Keeps the joints, which are drawn from edge to edge, inside the stone. The clip must be
    // restored before the front face is drawn, because that lies below this shape.
    cairo_clip_preserve(sc);
    for (double y = 4 * s; y < end; y += 11 * s) {
      // Shifts alternate courses by half a 14-unit block. The courses start at 4, 15 and 26 units,
      // giving quotients of about 0.36, 1.36 and 2.36; starting at 4 keeps them clear of whole
      // numbers, where rounding could flip the parity.
      double off = (int(y / (11 * s)) % 2) * 7 * s;
      st.ink_stroke({{0, float(y)}, {float(end), float(y + st.rand(-0.6, 0.6))}}, 0.5 * s, 1.1 * s,
                    ink::SEPIA, false);
      for (double x = off; x < end; x += 14 * s)
        st.ink_stroke({{float(x), float(y)}, {float(x + st.rand(-0.8, 0.8)), float(y + 11 * s)}},
                      0.5 * s, 1.0 * s, ink::SEPIA, false);
    }
    cairo_restore(sc);
    // The outline runs only along sides that do not join another wall.
    st.drop_path();
    auto edge = [&](double x0, double y0, double x1, double y1) {
      st.ink_stroke({{float(x0), float(y0)}, {float(x1), float(y1)}}, 1.4 * s, 2.8 * s,
                    ink::SEPIA_DEEP, false);
    };
    if (!(mask & 1)) edge(lo, lo, hi, lo);
    if (!(mask & 2)) edge(hi, lo, hi, hi);
    if (!(mask & 4)) edge(lo, hi, hi, hi);
    if (!(mask & 8)) edge(lo, lo, lo, hi);
    // A joined side gets the two long edges of its arm in place of the closing line, so the stone
    // stays open at the picture's edge.
    if (mask & 1) {
      edge(lo, 0, lo, lo);
      edge(hi, 0, hi, lo);
    }
    if (mask & 2) {
      edge(hi, lo, end, lo);
      edge(hi, hi, end, hi);
    }
    if (mask & 4) {
      edge(lo, hi, lo, end);
      edge(hi, hi, hi, end);
    }
    if (mask & 8) {
      edge(0, lo, lo, lo);
      edge(0, hi, lo, hi);
    }
    // A darker front face where the wall shows its south side.
    if (!(mask & 4)) {
      st.drop_path();
      st.polygon({{float(lo), float(hi)},
                  {float(hi), float(hi)},
                  {float(hi), float(hi + 5 * s)},
                  {float(lo), float(hi + 5 * s)}});
      st.wash(ink::UMBER.darkened(0.2), 1.0, 0.0);
      st.ink_outline(0.8 * s, 1.6 * s, ink::SEPIA_DEEP);
    }
    Image stone = st.to_image();
    apply_grain(stone, uint32_t(e.seed), 1.3);
    composite(body, stone, 0, 0);
    return body;
  }
}

}  // namespace vellicor::content
