// Rooms: the tavern hub's room, the crafting screens' workshop backdrop and
// the workshop floor seen from above.
#include <algorithm>
#include <cmath>

#include "drawings.h"
#include "ink_canvas.h"
#include "scene_kit.h"

namespace vellicor::content {

// Paints two finished pictures, a front view of a room and a plank floor seen from above, each on
// a fresh canvas made from the entry's size and seed. Both work back to front, so a shape hides
// what was painted before it and the order of the blocks matters. Room furniture is placed by
// fractions of the width and height, while many small details use plain pixel offsets that do not
// grow with the picture. Varying details come from the canvas's seeded random source, so adding or
// moving a random call changes the ones drawn after it. Radial glows tint whatever is already
// painted.
Image draw_tavern_room(const ContentEntry& e, int variant) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  double W = c.width(), H = c.height();
  // The wall ends at 0.72 of the height and the floor boards below start at that same fraction.
  // Change both together, or a bare strip or an overlap appears at the join.
  plank_wall(c, 0, 0, W, H * 0.72, Color(0.56, 0.40, 0.26), W / 22);
  // Ceiling beam and a shelf of bottles.
  c.drop_path();
  c.polygon({{0, 0}, {float(W), 0}, {float(W), float(H * 0.07)}, {0, float(H * 0.07)}});
  c.wash(ink::UMBER.darkened(0.3), 1.0, 0.2);
  c.ink_outline(1.8, 4.0, ink::SEPIA_DEEP);
  floor_boards(c, H * 0.72, H, Color(0.48, 0.34, 0.22));
  // The window passers-by walk behind, upper left.
  double wx = W * 0.086, wy = H * 0.122, ww = W * 0.203, wh = H * 0.178;
  // A wash leaves its path in place for the outline that follows it, so the path has to be dropped
  // before the next shape or the two shapes would be joined.
  c.drop_path();
  // The window spans 0.086 to 0.289 of the width and 0.122 to 0.3 of the height, in both variants.
  // Furniture on this wall has to keep clear of that box.
  c.polygon({{float(wx), float(wy)},
             {float(wx + ww), float(wy)},
             {float(wx + ww), float(wy + wh)},
             {float(wx), float(wy + wh)}});
  c.wash(Color(0.86, 0.80, 0.64), 1.0, 0.15, Vector2(0.0f, -1.0f));
  c.ink_outline(2.4, 5.0, ink::SEPIA_DEEP);
  c.ink_stroke({{float(wx + ww / 2), float(wy)}, {float(wx + ww / 2), float(wy + wh)}}, 1.6, 3.2,
               ink::SEPIA_DEEP, false);
  // Zero gives the furnished room. Any other value, not just 1, falls through to the workbench
  // backdrop.
  if (variant == 0) {
    // Furnace on the left, weapon rack, corkboard and checkout window.
    c.drop_path();
    // The foot sits at 0.78 of the height, below the floor line at 0.72, so the furnace stands on
    // the boards instead of hanging on the wall.
    c.polygon({{float(W * 0.04), float(H * 0.78)},
               {float(W * 0.2), float(H * 0.78)},
               {float(W * 0.19), float(H * 0.36)},
               {float(W * 0.05), float(H * 0.36)}});
    c.wash(ink::STONE.darkened(0.2), 1.0, 0.25);
    c.hatch(0.2, 10, 1.0, ink::SEPIA_DEEP, 0.3);
    c.ink_outline(2.0, 4.6, ink::SEPIA_DEEP);
    c.drop_path();
    // Cairo raises an end angle that is below the start by a full turn, so going from PI to 0
    // sweeps over the top. The arc ends at 0.12 + 0.045 = 0.165 of the width, exactly where the
    // straight right side begins, and 0.12 - 0.045 = 0.075 gives the left side.
    cairo_arc(c.cr(), W * 0.12, H * 0.62, W * 0.045, engine::PI, 0);
    cairo_line_to(c.cr(), W * 0.165, H * 0.74);
    cairo_line_to(c.cr(), W * 0.075, H * 0.74);
    cairo_close_path(c.cr());
    c.wash(ink::EMBER, 1.0, 0.3, Vector2(0.0f, 1.0f));
    c.ink_outline(1.6, 3.6, ink::SEPIA_DEEP);
    // Weapon rack: swords and an axe standing in it.
    for (int i = 0; i < 4; ++i) {
      // Blades stand at 0.335, 0.375, 0.415 and 0.455 of the width, with tips alternating between
      // 0.24 and 0.26 of the height. The shared bottom at 0.6 is hidden later by the rack's rail.
      double x = W * (0.335 + i * 0.04), top = H * (0.24 + 0.02 * (i % 2)), bottom = H * 0.6;
      c.drop_path();
      c.polygon({{float(x - 4), float(top + 30)},
                 {float(x), float(top)},
                 {float(x + 4), float(top + 30)},
                 {float(x + 4), float(bottom - 40)},
                 {float(x - 4), float(bottom - 40)}});
      c.wash(ink::STEEL, 1.0, 0.25, Vector2(1.0f, 0.0f));
      c.ink_outline(0.8, 2.0, ink::SEPIA_DEEP);
      c.drop_path();
      // The guard reaches from 44 to 38 pixels above the bottom, so it covers the blade's square
      // end at 40 and meets the top of the grip at 38.
      c.polygon({{float(x - 14), float(bottom - 44)},
                 {float(x + 14), float(bottom - 44)},
                 {float(x + 14), float(bottom - 38)},
                 {float(x - 14), float(bottom - 38)}});
      c.wash(ink::GOLD, 1.0, 0.2);
      c.ink_outline(0.6, 1.6, ink::SEPIA_DEEP);
      c.ink_stroke({{float(x), float(bottom - 38)}, {float(x), float(bottom)}}, 4.0, 5.0,
                   ink::SEPIA_DEEP, false);
    }
    c.ink_stroke({{float(W * 0.488), float(H * 0.26)}, {float(W * 0.488), float(H * 0.6)}}, 4.0,
                 5.5, ink::SEPIA_DEEP, false);
    c.drop_path();
    // The head's two inner points lie on the shaft's own x of 0.488, which keeps it attached. Move
    // them together with the shaft.
    c.smooth_closed({{float(W * 0.488), float(H * 0.27)},
                     {float(W * 0.51), float(H * 0.25)},
                     {float(W * 0.52), float(H * 0.3)},
                     {float(W * 0.51), float(H * 0.35)},
                     {float(W * 0.488), float(H * 0.33)}});
    c.wash(ink::IRON, 1.0, 0.25);
    c.ink_outline(1.0, 2.4, ink::SEPIA_DEEP);
    // A shelf of bottles over the checkout.
    c.drop_path();
    c.polygon({{float(W * 0.79), float(H * 0.2)},
               {float(W * 0.97), float(H * 0.2)},
               {float(W * 0.97), float(H * 0.215)},
               {float(W * 0.79), float(H * 0.215)}});
    c.wash(ink::UMBER, 1.0, 0.2);
    c.ink_outline(1.0, 2.4, ink::SEPIA_DEEP);
    for (int b = 0; b < 6; ++b) {
      // The bottles share the shelf's top edge, 0.2 of the height, as their base, so their random
      // heights of 34 to 52 pixels vary upward only.
      double x = W * (0.8 + b * 0.028), h = c.rand(34, 52), y = H * 0.2;
      Color glass = b % 3 == 0 ? ink::MOSS : (b % 3 == 1 ? ink::RUST : ink::OCHRE);
      c.drop_path();
      // The points climb the left side, narrow from 9 to 3 pixels at the neck and come down
      // mirrored on the right. The neck starts at three quarters of the height, whatever height
      // was drawn.
      c.smooth_closed({{float(x - 9), float(y)},
                       {float(x - 9), float(y - h * 0.6)},
                       {float(x - 3), float(y - h * 0.75)},
                       {float(x - 3), float(y - h)},
                       {float(x + 3), float(y - h)},
                       {float(x + 3), float(y - h * 0.75)},
                       {float(x + 9), float(y - h * 0.6)},
                       {float(x + 9), float(y)}});
      c.wash(glass, 1.0, 0.3, Vector2(-1.0f, 0.0f));
      c.ink_outline(0.8, 2.0, ink::SEPIA_DEEP);
    }
    // A hanging lantern and its warm pool of light.
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(W * 0.52, H * 0.12, 0, W * 0.52, H * 0.12, W * 0.35);
    // Both stops have the same colour and differ only in opacity, so the light fades out with no
    // visible rim. Beyond the radius cairo goes on using the last stop, which is fully
    // transparent.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.82, 0.5, 0.3);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.82, 0.5, 0.0);
    cairo_set_source(c.cr(), glow);
    // This tints the whole picture as painted so far. The lantern, the rack's rail, the corkboard
    // and the checkout come later and keep their own colours; moving the glow to the end would
    // warm them too.
    cairo_paint(c.cr());
    cairo_pattern_destroy(glow);
    // The cord runs from the beam's lower edge at 0.07 to the lantern's top at 0.1 of the height.
    c.ink_stroke({{float(W * 0.52), float(H * 0.07)}, {float(W * 0.52), float(H * 0.1)}}, 1.0, 1.6,
                 ink::SEPIA_DEEP, false);
    c.drop_path();
    c.polygon({{float(W * 0.51), float(H * 0.1)},
               {float(W * 0.53), float(H * 0.1)},
               {float(W * 0.534), float(H * 0.15)},
               {float(W * 0.506), float(H * 0.15)}});
    c.wash(Color(1.0, 0.84, 0.5), 1.0, 0.1);
    c.ink_outline(1.0, 2.4, ink::SEPIA_DEEP);
    c.drop_path();
    // Painted after the weapons so that the rail, from 0.58 to 0.62 of the height, covers the
    // grips and the axe shaft where they end at 0.6.
    c.polygon({{float(W * 0.31), float(H * 0.58)},
               {float(W * 0.5), float(H * 0.58)},
               {float(W * 0.5), float(H * 0.62)},
               {float(W * 0.31), float(H * 0.62)}});
    c.wash(ink::UMBER, 1.0, 0.2);
    c.ink_outline(1.4, 3.0, ink::SEPIA_DEEP);
    // Corkboard with pinned notes.
    c.drop_path();
    c.polygon({{float(W * 0.56), float(H * 0.18)},
               {float(W * 0.74), float(H * 0.18)},
               {float(W * 0.74), float(H * 0.44)},
               {float(W * 0.56), float(H * 0.44)}});
    c.wash(Color(0.70, 0.52, 0.32), 1.0, 0.2);
    c.ink_outline(2.2, 4.6, ink::SEPIA_DEEP);
    for (int n = 0; n < 4; ++n) {
      // The remainder picks the column and integer division picks the row, giving two by two. For
      // n = 3 the note lands at 0.655 of the width and 0.32 of the height.
      double x = W * (0.575 + (n % 2) * 0.08), y = H * (0.2 + (n / 2) * 0.12);
      c.drop_path();
      c.polygon({{float(x), float(y)},
                 {float(x + W * 0.06), float(y + 2)},
                 {float(x + W * 0.058), float(y + H * 0.1)},
                 {float(x - 2), float(y + H * 0.098)}});
      c.wash(ink::PAPER, 1.0, 0.05);
      c.ink_outline(0.8, 2.0, ink::UMBER);
      // The lines lie 12, 24 and 36 pixels down, while the note is about a tenth of the picture
      // high, so they stay on the paper only in pictures taller than roughly 370 pixels.
      for (int l = 1; l < 4; ++l)
        c.ink_stroke({{float(x + 6), float(y + l * 12)}, {float(x + W * 0.05), float(y + l * 12)}},
                     0.4, 1.0, ink::UMBER, false);
    }
    // Checkout window with its counter.
    c.drop_path();
    c.polygon({{float(W * 0.8), float(H * 0.3)},
               {float(W * 0.96), float(H * 0.3)},
               {float(W * 0.96), float(H * 0.6)},
               {float(W * 0.8), float(H * 0.6)}});
    c.wash(Color(0.30, 0.22, 0.15), 1.0, 0.2);
    c.ink_outline(2.2, 4.8, ink::SEPIA_DEEP);
    c.drop_path();
    // The counter starts where the opening ends, at 0.6 of the height, and overhangs it by 0.02 of
    // the width on both sides.
    c.polygon({{float(W * 0.78), float(H * 0.6)},
               {float(W * 0.98), float(H * 0.6)},
               {float(W * 0.98), float(H * 0.66)},
               {float(W * 0.78), float(H * 0.66)}});
    c.wash(ink::UMBER.lightened(0.1), 1.0, 0.2);
    c.ink_outline(1.8, 4.0, ink::SEPIA_DEEP);
  } else {
    // The crafting screens' backdrop: a long workbench under tool racks.
    c.drop_path();
    // The bench's top edge at 0.6 of the height is the line the ingots and the bucket stand on, so
    // moving it means moving them.
    c.polygon({{0, float(H * 0.6)},
               {float(W), float(H * 0.6)},
               {float(W), float(H * 0.68)},
               {0, float(H * 0.68)}});
    c.wash(ink::UMBER, 1.0, 0.2);
    c.ink_outline(2.0, 4.4, ink::SEPIA_DEEP);
    // Tools hung on pegs along the wall: hammers, tongs and files in turn.
    for (int t = 0; t < 9; ++t) {
      // Nine pegs run from 0.36 to 0.88 of the width. The first one starts well right of the
      // shared window, which ends at 0.289.
      double x = W * (0.36 + t * 0.065), y = H * 0.18;
      c.drop_path();
      c.ellipse(x, y, 4, 4);
      c.wash(ink::SEPIA_DEEP, 1.0, 0.0);
      // The peg's path is cleared here because the hammer and tongs branches open with a pen
      // stroke, not with a path reset of their own.
      c.drop_path();
      int kind = t % 3;
      if (kind == 0) {  // hammer hanging head down
        c.ink_stroke({{float(x), float(y)}, {float(x), float(y + H * 0.2)}}, 4.0, 5.0,
                     ink::SEPIA_DEEP, false);
        c.drop_path();
        c.polygon({{float(x - 18), float(y + H * 0.2)},
                   {float(x + 18), float(y + H * 0.2)},
                   {float(x + 16), float(y + H * 0.25)},
                   {float(x - 16), float(y + H * 0.25)}});
        c.wash(ink::IRON, 1.0, 0.25);
        c.ink_outline(1.2, 2.8, ink::SEPIA_DEEP);
      } else if (kind == 1) {  // tongs: two crossed arms with a rivet
        c.ink_stroke({{float(x - 6), float(y)},
                      {float(x + 8), float(y + H * 0.16)},
                      {float(x + 2), float(y + H * 0.24)}},
                     2.5, 4.5, ink::IRON.darkened(0.3));
        // The second arm negates the sideways offsets of the first, so the two cross on the peg's
        // x, where the rivet is set.
        c.ink_stroke({{float(x + 6), float(y)},
                      {float(x - 8), float(y + H * 0.16)},
                      {float(x - 2), float(y + H * 0.24)}},
                     2.5, 4.5, ink::IRON.darkened(0.3));
        c.drop_path();
        c.ellipse(x, y + H * 0.085, 3.5, 3.5);
        c.wash(ink::STEEL, 1.0, 0.0);
        c.ink_outline(0.6, 1.4, ink::SEPIA_DEEP);
      } else {  // a file with its wooden handle
        c.drop_path();
        // Blade and handle meet at 0.07 of the height below the peg. The handle is painted second
        // and rounds off that seam.
        c.polygon({{float(x - 5), float(y + H * 0.07)},
                   {float(x + 5), float(y + H * 0.07)},
                   {float(x + 3), float(y + H * 0.24)},
                   {float(x - 3), float(y + H * 0.24)}});
        c.wash(ink::STEEL, 1.0, 0.25, Vector2(1.0f, 0.0f));
        c.hatch(0.5, 4, 0.6, ink::SEPIA_DEEP, 0.5);
        c.ink_outline(0.8, 2.0, ink::SEPIA_DEEP);
        c.drop_path();
        c.smooth_closed({{float(x - 7), float(y + 2)},
                         {float(x + 7), float(y + 2)},
                         {float(x + 6), float(y + H * 0.07)},
                         {float(x - 6), float(y + H * 0.07)}});
        c.wash(ink::OCHRE.darkened(0.2), 1.0, 0.2);
        c.ink_outline(0.8, 2.0, ink::SEPIA_DEEP);
      }
    }
    // On the bench: ingots and a water bucket.
    for (int i = 0; i < 3; ++i) {
      // Ingots are 44 pixels wide but spaced by 0.05 of the width, so they overlap in pictures
      // narrower than 880 pixels.
      double x = W * (0.18 + i * 0.05), y = H * 0.6;
      c.drop_path();
      c.polygon({{float(x), float(y)},
                 {float(x + 44), float(y)},
                 {float(x + 38), float(y - 16)},
                 {float(x + 6), float(y - 16)}});
      c.wash(i == 1 ? ink::GOLD.darkened(0.2) : ink::IRON, 1.0, 0.25);
      c.ink_outline(1.0, 2.4, ink::SEPIA_DEEP);
    }
    c.drop_path();
    c.polygon({{float(W * 0.86), float(H * 0.6)},
               {float(W * 0.93), float(H * 0.6)},
               {float(W * 0.94), float(H * 0.5)},
               {float(W * 0.85), float(H * 0.5)}});
    c.wash(ink::UMBER.lightened(0.1), 1.0, 0.25);
    c.ink_outline(1.4, 3.2, ink::SEPIA_DEEP);
    for (double band : {0.53, 0.57}) {
      c.ink_stroke({{float(W * 0.852), float(H * band)}, {float(W * 0.938), float(H * band)}}, 1.4,
                   2.6, ink::IRON.darkened(0.4), false);
    }
    // The forge's glow from off the left edge.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(-W * 0.05, H * 0.55, 0, -W * 0.05, H * 0.55, W * 0.45);
    // The centre lies 0.05 of the width outside the picture and the radius is 0.45, so the glow
    // dies out at 0.4. At the left edge a ninth of the fade is already spent, leaving an opacity
    // of about 0.31.
    cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.55, 0.2, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.55, 0.2, 0.0);
    cairo_set_source(c.cr(), g);
    // Painted after the tools and the bench, so the firelight falls on them as well as on the
    // wall.
    cairo_paint(c.cr());
    cairo_pattern_destroy(g);
    edge_vignette(c, 0.4);
  }
  return finish(c, e.seed, 1.2);
}

// Lays rows of boards of random length from left to right, then darkens the middle. The loops run
// in pixels, so a larger picture gets more boards per row, though the number of rows stays fixed.
Image draw_workshop_floor(const ContentEntry& e) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  double W = c.width(), H = c.height();
  // Boards are inset by one pixel on their four sides, so this base colour shows through as the
  // dark seams between them.
  c.fill_paper(Color(0.52, 0.38, 0.25));
  // Top-down boards, staggered, with nail heads.
  double board = H / 12;
  for (int r = 0; r < 13; ++r) {
    double y = r * board;
    // Starting up to 300 pixels left of the edge staggers the joints from row to row and still
    // covers x = 0.
    double x = -c.rand(0, 300);
    while (x < W) {
      double len = c.rand(220, 420);
      c.drop_path();
      c.polygon({{float(x + 1), float(y + 1)},
                 {float(x + len - 1), float(y + 1)},
                 {float(x + len - 1), float(y + board - 1)},
                 {float(x + 1), float(y + board - 1)}});
      c.wash(Color(0.56, 0.41, 0.27).darkened(c.rand(0.0, 0.15)), 1.0, 0.08);
      c.ink_outline(0.8, 2.0, ink::SEPIA_DEEP);
      for (int g = 0; g < 4; ++g) {
        // The 6 pixel margin needs boards higher than 12 pixels, that is a picture taller than
        // 144. Lengthwise a streak ends at 0.95 of the board at the latest: for 220 pixels, 110 +
        // 99 = 209, so it does not cross the joint.
        double gy = y + c.rand(6, board - 6);
        double gx = x + c.rand(10, len * 0.5);
        c.ink_stroke({{float(gx), float(gy)},
                      {float(gx + len * 0.3), float(gy + c.rand(-3, 3))},
                      {float(gx + len * 0.45), float(gy)}},
                     0.3, 1.0, ink::UMBER.darkened(0.2));
      }
      // Nails sit 10 pixels in from both ends, so neighbouring boards show a pair 20 pixels apart
      // across their joint.
      for (double nx : {x + 10, x + len - 10}) {
        c.drop_path();
        c.ellipse(nx, y + board / 2, 2.2, 2.2);
        set_source(c.cr(), ink::SEPIA_DEEP, 0.8);
        cairo_fill(c.cr());
      }
      x += len;
    }
  }
  // A soot-darkened stone hearth patch where the anvil stands.
  cairo_pattern_t* g = cairo_pattern_create_radial(W * 0.5, H * 0.5, 0, W * 0.5, H * 0.5, W * 0.28);
  // The patch comes after the boards and is at most 0.35 opaque, so the seams and nails stay
  // visible through it.
  cairo_pattern_add_color_stop_rgba(g, 0, 0.16, 0.1, 0.06, 0.35);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.16, 0.1, 0.06, 0.0);
  cairo_set_source(c.cr(), g);
  cairo_paint(c.cr());
  cairo_pattern_destroy(g);
  return finish(c, e.seed, 1.2);
}

}  // namespace vellicor::content
