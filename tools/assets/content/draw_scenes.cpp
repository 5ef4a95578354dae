// Backdrops: the start screen's canyon layers, the guild hall and the ritual
// cavern, the tavern room and the workshop floor. Layers other than the
// backmost are transparent wherever nearer layers should show what is behind.
#include <algorithm>
#include <cmath>

#include "drawings.h"
#include "ink_canvas.h"
#include "scene_kit.h"

namespace vellicor::content {

namespace {

// A skyline across the canvas: heights from noise, sharpened into flat-topped
// mesas with steep cliffs when `mesa` > 0. Returns the outline points.
std::vector<Vector2> skyline(double w, double base, double amp, double scale, uint32_t seed,
                             double mesa) {
  std::vector<Vector2> pts;
  // The outline starts and ends outside the canvas, so its ends are not seen. The step of 6 pixels
  // is also assumed by the slope calculation in strata; change them together.
  for (double x = -8; x <= w + 8; x += 6) {
    // A fixed second coordinate cuts one line through the noise, so a given seed and scale give
    // the same ridge. A larger scale spreads the hills wider.
    double n = fractal_noise(x / scale, 0.37, seed, 4);
    if (mesa > 0) {
      // Values below 0.42 go to 0 and values above 0.58 go to 1, which leaves flat valleys and
      // tops with a steep climb between. With mesa at 0.8, a noise value of 0.6 becomes 0.92 and
      // 0.4 becomes 0.08.
      double sharp = engine::smoothstep(0.42, 0.58, n);
      n = engine::lerp(n, sharp, mesa);
    }
    // Since y grows downward, a positive amplitude raises the ridge above the base. The ritual
    // cavern passes a negative one to get rock hanging down.
    pts.push_back(Vector2(float(x), float(base - amp * n)));
  }
  return pts;
}

// Closes a skyline downward into a filled mass and then inks just the ridge. The outline must hold
// at least one point, since its first and last are read without a check. An ink_max of zero or
// less leaves the ridge without a line.
void fill_below(InkCanvas& c, const std::vector<Vector2>& top, double bottom, Color col,
                double shade, double ink_min, double ink_max, Color ink_c = ink::SEPIA) {
  c.drop_path();
  // The sides drop straight down from the first and last points. As skylines run past both edges
  // of the canvas, those sides stay out of sight.
  cairo_move_to(c.cr(), top.front().x, bottom);
  for (const Vector2& p : top) cairo_line_to(c.cr(), p.x, p.y);
  cairo_line_to(c.cr(), top.back().x, bottom);
  cairo_close_path(c.cr());
  c.wash(col, 1.0, shade, Vector2(0.0f, -1.0f));
  // Dropping the closed shape means the pen follows only the ridge points passed below, not the
  // sides and the bottom.
  c.drop_path();
  if (ink_max > 0) c.ink_stroke(top, ink_min, ink_max, ink_c, false);
}

// Cliff strata: pen streaks hanging down the steep faces of a skyline and
// broken bedding lines that follow it, each a little different.
void strata(InkCanvas& c, const std::vector<Vector2>& top, double depth, double spacing,
            double width, Color col, double alpha) {
  // Both neighbours of a point are read, so the first and last are left out. Writing the test as i
  // + 1 < size also keeps an empty or one-point outline from wrapping the unsigned count.
  for (size_t i = 1; i + 1 < top.size(); ++i) {
    // The neighbours are two steps of 6 pixels apart, hence the 12: a slope of 1 means a drop of
    // one pixel per pixel.
    double slope = std::fabs(top[i + 1].y - top[i - 1].y) / 12.0;
    // Streaks gather on cliffs; flat tops get only a few.
    double chance = std::clamp(0.08 + slope * 0.6, 0.0, 0.9) * (6.0 / spacing) * 3.0;
    // With a spacing of 18 the last two factors cancel to 1, so a flat top gets a streak at 8
    // percent of its points and a slope of 1 at 68 percent. Wider spacing thins them: 26
    // multiplies both by about 0.69.
    if (c.rng().randf() > chance) continue;
    Vector2 p = top[i];
    // Steeper ground also gets longer streaks, with the slope capped at 1.5 so that a sheer step
    // does not send one far down the layer.
    double len = depth * c.rand(0.2, 1.1) * (0.4 + std::min(slope, 1.5));
    // Starting 3 pixels below the ridge keeps the streaks from thickening the skyline's own line.
    c.ink_stroke({p + Vector2(0.0f, 3.0f), p + Vector2(float(c.rand(-3, 3)), float(len * 0.5)),
                  p + Vector2(float(c.rand(-6, 6)), float(len))},
                 width * 0.3, width * c.rand(0.8, 1.6), col.with_alpha(alpha * c.rand(0.5, 1.0)));
  }
  for (int band = 1; band <= 3; ++band) {
    std::vector<Vector2> line;
    // Drawn once per band, so the whole line keeps one distance from the ridge and reads as a
    // layer of rock. Band 1 lies 0.22 to 0.34 of the depth down, band 3 between 0.66 and 1.02.
    double off = depth * band * c.rand(0.22, 0.34);
    for (size_t i = 0; i < top.size(); ++i) {
      // The noise seed depends on the band alone, not on the picture, so breaks come at the same
      // point numbers in each skyline. Dividing by 9 makes gaps and runs last several points
      // instead of flickering.
      bool gap = value_noise(i / 9.0, band * 3.1, 77u + uint32_t(band)) < 0.42;
      if (gap) {
        // A run needs at least three points to be inked; shorter scraps are thrown away.
        if (line.size() > 2)
          c.ink_stroke(line, width * 0.3, width * 1.1, col.with_alpha(alpha * 0.8), false);
        // Without this the next run would be joined to the last one straight across the gap.
        line.clear();
        continue;
      }
      line.push_back(top[i] + Vector2(0.0f, float(off + 3 * std::sin(i * 0.21 + band))));
    }
    // A run that reaches the end of the outline meets no gap to trigger its drawing, so it is
    // inked here.
    if (line.size() > 2)
      c.ink_stroke(line, width * 0.3, width * 1.1, col.with_alpha(alpha * 0.8), false);
  }
}

// Soft dark wash pooling at the foot of a layer, so the ground reads as depth.
void foot_shadow(InkCanvas& c, double y0, double y1, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, ink::SEPIA_DEEP.r, ink::SEPIA_DEEP.g, ink::SEPIA_DEEP.b,
                                    0.0);
  cairo_pattern_add_color_stop_rgba(g, 1, ink::SEPIA_DEEP.r, ink::SEPIA_DEEP.g, ink::SEPIA_DEEP.b,
                                    alpha);
  cairo_set_source(c.cr(), g);
  // The atop operator colours only where the layer already has paint and leaves its opacity alone,
  // so the sky above the ridge stays transparent although the whole canvas is painted.
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
  cairo_paint(c.cr());
  // The usual operator has to come back, or later drawing on this canvas would show only on top of
  // existing paint.
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
  cairo_pattern_destroy(g);
}

}  // namespace

// Draws a single layer per call, picked by number. From 1 to 3 the colours darken and the pen
// lines grow heavier, which sets the layers apart in depth. Any number outside 0 to 4 gives the
// dust layer, which also returns by its own path.
Image draw_canyon_layer(const ContentEntry& e, int layer) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  double W = c.width(), H = c.height();
  double k = W / 1280.0;  // pen widths are designed for a 1280 px picture
  uint32_t seed = uint32_t(e.seed);
  switch (layer) {
    case 0: {  // Sky
      vertical_gradient(c, 0, H, Color(0.80, 0.70, 0.55), Color(0.93, 0.84, 0.66));
      c.drop_path();
      c.ellipse(W * 0.68, H * 0.3, H * 0.09, H * 0.09);
      c.wash(Color(0.97, 0.9, 0.72), 0.9, 0.0);
      c.ink_outline(1.0, 2.4, ink::UMBER);
      // Clouds: soft washes laid on their own sheet and blurred, as wet wash
      // spreads, then a few pen curls along their tops.
      {
        // The sheet has its own generator, seeded 11 away from the main one, so changing the
        // clouds does not disturb the random numbers later drawn from the main canvas.
        InkCanvas wet(c.width(), c.height(), e.seed + 11);
        std::vector<std::vector<Vector2>> tops;
        for (int i = 0; i < 7; ++i) {
          double cx = wet.rand(0, W), cy = wet.rand(H * 0.08, H * 0.45),
                 rx = wet.rand(W * 0.08, W * 0.2);
          for (int puff = 0; puff < 4; ++puff) {
            // The four puffs sit at -0.675, -0.225, 0.225 and 0.675 of rx from the cloud's centre,
            // close enough for the soft ellipses to run together.
            double px = cx + (puff - 1.5) * rx * 0.45, pr = rx * wet.rand(0.3, 0.45);
            wet.drop_path();
            wet.ellipse(px, cy - pr * 0.2, pr, pr * 0.42);
            wet.wash(Color(0.97, 0.93, 0.84), 0.55, 0.0);
          }
          wet.drop_path();
          // A flatter, darker ellipse just under the puffs gives the cloud its shaded base.
          wet.ellipse(cx, cy + rx * 0.05, rx * 0.95, rx * 0.12);
          wet.wash(Color(0.78, 0.66, 0.52), 0.35, 0.0);
          std::vector<Vector2> top;
          // Eleven points follow the absolute value of a sine, which makes scallops in place of
          // waves. They are stored, not drawn, because ink laid on this sheet would be blurred
          // with the washes.
          for (int t = 0; t <= 10; ++t) {
            double u = -0.6 + 1.2 * t / 10.0;
            top.push_back(
                Vector2(float(cx + u * rx * 0.8),
                        float(cy - rx * 0.1 - std::fabs(std::sin(u * 5.0 + i)) * rx * 0.07)));
          }
          tops.push_back(top);
        }
        Image clouds = wet.to_image();
        // The blur happens before the merge, so the sun's outline and the sky stay sharp. The
        // radius is 6 at a width of 1280 and is cut down to a whole number at other sizes.
        blur(clouds, int(6 * k));
        Image sky = c.to_image();
        composite(sky, clouds, 0, 0);
        // Back onto the canvas, so the pen work goes over the washes.
        c.replace_with(sky);
        for (const auto& top : tops)
          c.ink_stroke(top, 0.3 * k, 1.6 * k, ink::UMBER.with_alpha(0.45));
      }
      for (int b = 0; b < 4; ++b) {
        double bx = c.rand(W * 0.2, W * 0.8), by = c.rand(H * 0.15, H * 0.35);
        // A small V, 20 pixels across with its middle 4 pixels lower. These sizes are not scaled
        // by k.
        c.ink_stroke(
            {{float(bx - 10), float(by)}, {float(bx), float(by + 4)}, {float(bx + 10), float(by)}},
            0.8, 2.2);
      }
      break;
    }
    case 1: {  // FarCanyon: pale distant mesas
      // The ridge lies between 0.40 and 0.62 of the height for noise from 0 to 1. The foot shadow
      // starts at 0.6, a little above the lowest ground.
      auto top = skyline(W, H * 0.62, H * 0.22, W * 0.22, seed, 0.8);
      fill_below(c, top, H, Color(0.76, 0.64, 0.50), 0.08, 0.8 * k, 2.2 * k, ink::UMBER);
      strata(c, top, H * 0.1, 26, 1.2 * k, ink::UMBER, 0.3);
      foot_shadow(c, H * 0.6, H, 0.12);
      break;
    }
    case 2: {  // MidCanyon
      // Compared with the far mesas the ridge has more height, narrower features and a stronger
      // mesa value, so the cliffs look nearer and steeper.
      auto top = skyline(W, H * 0.74, H * 0.3, W * 0.16, seed, 0.9);
      fill_below(c, top, H, Color(0.68, 0.50, 0.36), 0.12, 1.4 * k, 3.6 * k);
      strata(c, top, H * 0.16, 18, 1.8 * k, ink::SEPIA, 0.5);
      foot_shadow(c, H * 0.7, H, 0.2);
      break;
    }
    case 3: {  // NearRocks: tall rocks on both sides, open sky between
      for (int side = 0; side < 2; ++side) {
        // The left rock ends at 0.3 of the width and the right one begins at 0.72, so the middle
        // 0.42 stays open. The outer ends lie 20 pixels off the canvas.
        double x0 = side == 0 ? -20 : W * 0.72, x1 = side == 0 ? W * 0.3 : W + 20;
        std::vector<Vector2> rock;
        rock.push_back(Vector2(float(x0), float(H + 10)));
        int n = 12;
        for (int i = 0; i <= n; ++i) {
          double t = double(i) / n;
          double x = engine::lerp(x0, x1, t);
          // Runs from 1 at the picture's edge to 0 at the inner side for both rocks, so one height
          // formula serves the two as mirror images.
          double peak = side == 0 ? (1 - t) : t;
          // Before the jitter, the inner foot (peak 0) is at about 0.735 of the height, the summit
          // near peak 0.44 at 0.40, and the outer edge at 0.95. The min stops the angle at half a
          // turn, because past it the sine is negative and raising that to 0.8 gives NaN.
          double y =
              H * (0.95 -
                   0.55 * std::pow(std::sin(engine::PI * std::min(1.0, peak * 0.9 + 0.1)), 0.8)) +
              c.rand(-H * 0.02, H * 0.02);
          rock.push_back(Vector2(float(x), float(y)));
        }
        rock.push_back(Vector2(float(x1), float(H + 10)));
        c.drop_path();
        c.polygon(rock);
        c.wash(Color(0.55, 0.38, 0.26), 1.0, 0.25, Vector2(side == 0 ? 0.7f : -0.7f, -0.7f));
        // Shade only the face turned from the light, in loose strokes.
        cairo_save(c.cr());
        // The wash has left the rock's path in place, so it can serve directly as the clip that
        // holds the shading strokes inside the rock.
        cairo_clip_preserve(c.cr());
        for (int h = 0; h < 70; ++h) {
          // Strokes keep to the outer 70 percent or so of the rock, leaving the side that faces
          // the open middle bare.
          double x = side == 0 ? c.rand(x0, x1 * 0.7) : c.rand(x0 + (x1 - x0) * 0.3, x1);
          double y = c.rand(H * 0.35, H);
          double len = c.rand(30, 90) * k;
          // The two angles lean to opposite sides of straight down (about 1.57), so the strokes on
          // both rocks slant toward the middle.
          double a = side == 0 ? 1.15 : 1.95;
          c.ink_stroke(
              {{float(x), float(y)}, {float(x + std::cos(a) * len), float(y + std::sin(a) * len)}},
              0.4 * k, 1.6 * k, ink::SEPIA_DEEP.with_alpha(0.35));
        }
        cairo_restore(c.cr());
        // The strokes have used up the path, so the rock is traced again. Outlining after the
        // restore matters: under the clip the outer half of the pen line would be cut away.
        c.drop_path();
        c.polygon(rock);
        c.ink_outline(2.4 * k, 5.6 * k, ink::SEPIA_DEEP);
        // Cracks down the rock.
        for (int cr = 0; cr < 5; ++cr) {
          double x = c.rand(x0 + 40, x1 - 40), y = c.rand(H * 0.5, H * 0.8);
          c.ink_stroke({{float(x), float(y)},
                        {float(x + c.rand(-20, 20)), float(y + c.rand(40, 90))},
                        {float(x + c.rand(-30, 30)), float(y + c.rand(100, 160))}},
                       0.6 * k, 2.4 * k, ink::SEPIA_DEEP);
        }
      }
      break;
    }
    case 4: {  // ForegroundSand
      // With mesa at 0 the sharpening is skipped and the noise stays a soft, rolling dune. The
      // fill goes 10 pixels below the canvas so that no lower edge shows.
      auto top = skyline(W, H * 0.93, H * 0.1, W * 0.3, seed, 0.0);
      fill_below(c, top, H + 10, ink::SAND, 0.15, 1.8 * k, 4.6 * k);
      for (int r = 0; r < 26; ++r) {
        double x = c.rand(0, W), y = c.rand(H * 0.9, H);
        double len = c.rand(40, 140);
        c.ink_stroke({{float(x), float(y)},
                      {float(x + len * 0.5), float(y - 4)},
                      {float(x + len), float(y)}},
                     0.6, 2.0, ink::UMBER);
      }
      for (int p = 0; p < 5; ++p) {
        double x = c.rand(0, W), y = c.rand(H * 0.9, H * 0.98);
        c.drop_path();
        c.ellipse(x, y, c.rand(10, 24), c.rand(6, 12));
        c.wash(ink::STONE, 1.0, 0.25);
        c.ink_outline(1.2, 2.6, ink::SEPIA_DEEP);
      }
      break;
    }
    default: {  // DustVignette: drifting dust and darkened edges
      // The edges are darkened first, so the dust drifts over them and is blurred together with
      // them.
      edge_vignette(c, 0.45);
      for (int d = 0; d < 5; ++d) {
        double y = c.rand(H * 0.5, H * 0.95);
        std::vector<Vector2> band;
        // The wavelength is drawn anew for each point, so the band wanders unevenly instead of
        // following one sine, yet stays within 30 pixels of its y.
        for (double x = -40; x <= W + 40; x += 40)
          band.push_back(Vector2(float(x), float(y + 30 * std::sin(x / c.rand(180, 320) + d))));
        c.drop_path();
        cairo_move_to(c.cr(), band.front().x, band.front().y);
        for (auto& p : band) cairo_line_to(c.cr(), p.x, p.y);
        // Broad strokes at an opacity of 0.12 stay faint alone and build up where bands overlap.
        cairo_set_line_width(c.cr(), c.rand(20, 60));
        set_source(c.cr(), Color(0.9, 0.8, 0.62), 0.12);
        cairo_stroke(c.cr());
      }
      Image img = c.to_image();
      // The blur softens the finished layer, and the early return means this picture does not go
      // through finish as the others do.
      blur(img, 6);
      return img;
    }
  }
  return finish(c, e.seed);
}

namespace {

// Fits a round-headed window into the given box. The arch is a half circle of radius w / 2, so the
// straight sides start that far down and h has to be larger than w / 2.
void arch_window(InkCanvas& c, double x, double y, double w, double h, Color glass) {
  c.drop_path();
  cairo_move_to(c.cr(), x, y + h);
  cairo_line_to(c.cr(), x, y + w / 2);
  cairo_arc(c.cr(), x + w / 2, y + w / 2, w / 2, engine::PI, 0);
  cairo_line_to(c.cr(), x + w, y + h);
  cairo_close_path(c.cr());
  c.wash(glass, 1.0, 0.25, Vector2(0.0f, -1.0f));
  c.ink_outline(2.0, 4.5, ink::SEPIA_DEEP);
  // The upright bar starts 4 pixels below the crown, which keeps its end within the arch's
  // outline.
  c.ink_stroke({{float(x + w / 2), float(y + 4)}, {float(x + w / 2), float(y + h)}}, 1.2, 2.6,
               ink::SEPIA_DEEP, false);
  c.ink_stroke({{float(x), float(y + h * 0.55)}, {float(x + w), float(y + h * 0.55)}}, 1.2, 2.6,
               ink::SEPIA_DEEP, false);
}

// Hangs a cloth from the line at y, with a notch cut up to 0.82 of its height to leave two tails.
// The disc takes both radii from the width, so it stays round however long the cloth is.
void banner(InkCanvas& c, double x, double y, double w, double h, Color cloth) {
  c.drop_path();
  c.polygon({{float(x), float(y)},
             {float(x + w), float(y)},
             {float(x + w), float(y + h)},
             {float(x + w / 2), float(y + h * 0.82)},
             {float(x), float(y + h)}});
  c.wash(cloth, 1.0, 0.25);
  c.hatch(1.4, 9, 1.0, ink::SEPIA_DEEP, 0.2);
  c.ink_outline(1.6, 3.6, ink::SEPIA_DEEP);
  c.drop_path();
  c.ellipse(x + w / 2, y + h * 0.38, w * 0.22, w * 0.22);
  c.wash(ink::GOLD, 1.0, 0.2);
  c.ink_outline(1.0, 2.2, ink::SEPIA_DEEP);
}

// Irregular courses of dressed stone, each block washed a little differently
// and outlined in a swelling line, as a pen would block them in.
void stone_wall(InkCanvas& c, double x0, double y0, double x1, double y1, double course,
                double block, Color stone, double k) {
  // Courses are stacked from y0 until they pass y1, and blocks in the same way across, so the last
  // ones overrun the given area. The caller has to let the canvas edge or later paint hide that.
  double y = y0;
  int row = 0;
  while (y < y1) {
    double h = course * c.rand(0.8, 1.2);
    // Starting up to one block to the left shifts the upright joints, so they do not line up from
    // course to course.
    double x = x0 - c.rand(0, block);
    while (x < x1) {
      double w = block * c.rand(0.7, 1.3);
      // Both neighbours keep this inset, so a joint is 3 * k wide and shows whatever was painted
      // under the wall.
      double in = 1.5 * k;
      c.drop_path();
      // Pulling the corner points in by 3 * k rounds the block, and the jitter on the top middle
      // point keeps its upper edge from looking ruled.
      c.smooth_closed({{float(x + in + 3 * k), float(y + in)},
                       {float(x + w / 2), float(y + in + c.rand(-1, 1) * k)},
                       {float(x + w - in - 3 * k), float(y + in)},
                       {float(x + w - in), float(y + h / 2)},
                       {float(x + w - in - 3 * k), float(y + h - in)},
                       {float(x + w / 2), float(y + h - in)},
                       {float(x + in + 3 * k), float(y + h - in)},
                       {float(x + in), float(y + h / 2)}});
      c.wash(stone.darkened(c.rand(0.0, 0.14)).lerp(ink::SAND, c.rand(0.0, 0.15)), 1.0, 0.1);
      // About three blocks in ten get hatching, at a random angle, so the texture does not repeat
      // across the wall.
      if (c.rng().randf() < 0.3) c.hatch(c.rand(0.3, 0.9), 6 * k, 0.6 * k, ink::UMBER, 0.25);
      c.ink_outline(0.7 * k, 1.9 * k, ink::SEPIA);
      x += w;
    }
    y += h;
    ++row;
  }
}

// A pale wedge of light falling from a window onto the floor.
void light_shaft(InkCanvas& c, double x, double y, double w, double len, double slant) {
  // The wedge widens from w at the top to 1.9 * w at the foot, shifted sideways by slant. It gets
  // no outline, and the gradient reaches zero at the foot, so no edge shows there.
  c.drop_path();
  c.polygon({{float(x), float(y)},
             {float(x + w), float(y)},
             {float(x + w + slant + w * 0.6), float(y + len)},
             {float(x + slant - w * 0.3), float(y + len)}});
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + len);
  cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.95, 0.8, 0.28);
  cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.95, 0.8, 0.0);
  cairo_set_source(c.cr(), g);
  cairo_fill(c.cr());
  cairo_pattern_destroy(g);
}

}  // namespace

// Draws one of four depth layers: 0 is the back wall, 1 the pillars and arches, 2 the floor, and
// any other number the front edge. Layer 0 covers the canvas, while the rest paint just their own
// parts.
Image draw_guild_hall_layer(const ContentEntry& e, int layer) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  double W = c.width(), H = c.height();
  double k = W / 1280.0;
  if (layer == 0) {  // FarHall: stone back wall with tall windows and banners
    // This becomes the mortar, seen through the gaps that stone_wall leaves between its blocks.
    c.fill_paper(Color(0.50, 0.44, 0.36));
    stone_wall(c, 0, 0, W, H, 44 * k, 96 * k, Color(0.64, 0.57, 0.47), k);
    for (int i = 0; i < 4; ++i) {
      double x = W * (0.14 + 0.21 * i), y = H * 0.16, w = W * 0.09, h = H * 0.42;
      // A deep reveal around each window.
      c.drop_path();
      // The reveal begins where the arch starts to curve and is painted before the window, so only
      // a 14 * k frame stays visible at the sides.
      c.polygon({{float(x - 14 * k), float(y + w / 2)},
                 {float(x + w + 14 * k), float(y + w / 2)},
                 {float(x + w + 14 * k), float(y + h + 10 * k)},
                 {float(x - 14 * k), float(y + h + 10 * k)}});
      c.wash(Color(0.42, 0.36, 0.29), 1.0, 0.15);
      c.ink_outline(1.2 * k, 3 * k, ink::SEPIA_DEEP);
      arch_window(c, x, y, w, h, Color(0.92, 0.86, 0.66));
      // The light starts at the sill, 0.16 + 0.42 = 0.58 of the height, and its length is what
      // remains down to the lower edge.
      light_shaft(c, x, y + h, w, H - y - h, W * 0.03);
    }
    for (int i = 0; i < 3; ++i)
      banner(c, W * (0.255 + 0.21 * i), H * 0.12, W * 0.05, H * 0.3, ink::RUST);
    edge_vignette(c, 0.35);
  } else if (layer == 1) {  // UpperArchitecture: beams and an arcade across the top
    for (int i = 0; i < 5; ++i) {
      // Dividing by 4.0 puts the first and last pillars on the picture's edges, where half of them
      // is cut off.
      double x = W * (i / 4.0);
      c.drop_path();
      c.polygon({{float(x - 36), 0},
                 {float(x + 36), 0},
                 {float(x + 30), float(H * 0.7)},
                 {float(x - 30), float(H * 0.7)}});
      c.wash(ink::STONE.darkened(0.15), 1.0, 0.25, Vector2(1.0f, 0.0f));
      c.hatch(1.57, 14, 1.2, ink::SEPIA, 0.3);
      c.ink_outline(2.0, 4.6, ink::SEPIA_DEEP);
    }
    c.drop_path();
    // The beam comes after the pillars so that it covers their tops.
    c.polygon({{0, 0}, {float(W), 0}, {float(W), float(H * 0.1)}, {0, float(H * 0.1)}});
    c.wash(ink::UMBER.darkened(0.2), 1.0, 0.15);
    c.ink_outline(2.0, 4.0, ink::SEPIA_DEEP);
    for (int i = 0; i < 4; ++i) {
      double x0 = W * (i / 4.0), x1 = W * ((i + 1) / 4.0);
      c.drop_path();
      cairo_move_to(c.cr(), x0, H * 0.1);
      // Both control points lie at 0.3 of the height, but a cubic curve gets only three quarters
      // of the way there, so the stone hangs to 0.25 in the middle of a bay.
      cairo_curve_to(c.cr(), x0 + (x1 - x0) * 0.1, H * 0.3, x1 - (x1 - x0) * 0.1, H * 0.3, x1,
                     H * 0.1);
      cairo_line_to(c.cr(), x1, H * 0.1);
      cairo_close_path(c.cr());
      c.wash(ink::STONE.darkened(0.1), 1.0, 0.2);
      c.ink_outline(1.8, 4.0, ink::SEPIA_DEEP);
    }
  } else if (layer == 2) {  // FloorPlane
    floor_boards(c, H * 0.66, H, Color(0.58, 0.42, 0.28));
  } else {  // ForegroundLip: a worn front edge and two near pillars
    auto top = skyline(W, H * 0.95, H * 0.03, W * 0.2, uint32_t(e.seed), 0.0);
    fill_below(c, top, H + 10, Color(0.40, 0.28, 0.18), 0.15, 2.0, 4.5, ink::SEPIA_DEEP);
    for (int side = 0; side < 2; ++side) {
      // The pillars take 0.07 of the width at either side and leave 0.86 open for the layers
      // behind.
      double x = side == 0 ? 0 : W - W * 0.07;
      c.drop_path();
      c.polygon({{float(x), 0},
                 {float(x + W * 0.07), 0},
                 {float(x + W * 0.07), float(H)},
                 {float(x), float(H)}});
      c.wash(ink::STONE.darkened(0.3), 1.0, 0.3, Vector2(side == 0 ? 1.0f : -1.0f, 0.0f));
      c.hatch(1.57, 12, 1.2, ink::SEPIA_DEEP, 0.35);
      c.ink_outline(2.4, 5.0, ink::SEPIA_DEEP);
    }
  }
  return finish(c, e.seed);
}

// Builds the cavern from back to front by number, with any value past 3 giving the rock frame. The
// altar and the columns use fixed pixel sizes, whereas their places follow the canvas size.
Image draw_ritual_layer(const ContentEntry& e, int layer) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  double W = c.width(), H = c.height();
  uint32_t seed = uint32_t(e.seed);
  if (layer == 0) {  // FarCavern: dark rock, a faint glow at the back
    vertical_gradient(c, 0, H, Color(0.30, 0.24, 0.19), Color(0.42, 0.34, 0.26));
    cairo_pattern_t* g = cairo_pattern_create_radial(W / 2, H * 0.5, 0, W / 2, H * 0.5, W * 0.4);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.82, 0.62, 0.38, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.82, 0.62, 0.38, 0.0);
    cairo_set_source(c.cr(), g);
    // The glow goes down before the pen streaks, so they stay dark across it.
    cairo_paint(c.cr());
    cairo_pattern_destroy(g);
    for (int i = 0; i < 40; ++i) {
      double x = c.rand(0, W), y = c.rand(0, H);
      c.ink_stroke({{float(x), float(y)}, {float(x + c.rand(-40, 40)), float(y + c.rand(20, 80))}},
                   0.6, 2.0, ink::SEPIA_DEEP.with_alpha(0.5));
    }
  } else if (layer == 1) {  // RearArchitecture: a ruined carved arch and columns
    for (int i = 0; i < 4; ++i) {
      double x = W * (0.16 + i * 0.23);
      // Tops alternate between 0.2 and 0.28 of the height, which gives the row its broken look.
      // The capital is placed from the same value and so follows its column.
      double top = H * (0.2 + (i % 2) * 0.08);
      c.drop_path();
      c.polygon({{float(x - 34), float(top)},
                 {float(x + 34), float(top)},
                 {float(x + 30), float(H * 0.75)},
                 {float(x - 30), float(H * 0.75)}});
      c.wash(Color(0.50, 0.44, 0.36), 1.0, 0.25, Vector2(1.0f, 0.0f));
      c.hatch(1.57, 10, 1.0, ink::SEPIA_DEEP, 0.3);
      c.ink_outline(1.8, 4.2, ink::SEPIA_DEEP);
      c.drop_path();
      c.polygon({{float(x - 46), float(top - 22)},
                 {float(x + 46), float(top - 22)},
                 {float(x + 40), float(top)},
                 {float(x - 40), float(top)}});
      c.wash(Color(0.54, 0.48, 0.40), 1.0, 0.2);
      c.ink_outline(1.6, 3.6, ink::SEPIA_DEEP);
    }
    c.drop_path();
    cairo_arc(c.cr(), W / 2, H * 0.42, W * 0.16, engine::PI, 0);
    // The inner arc runs back from right to left over the top, which turns the two arcs into one
    // closed band 0.03 of the width thick. Run forward, it would pass underneath and close the
    // opening.
    cairo_arc_negative(c.cr(), W / 2, H * 0.42, W * 0.13, 0, engine::PI);
    cairo_close_path(c.cr());
    c.wash(Color(0.52, 0.46, 0.38), 1.0, 0.25);
    c.ink_outline(2.0, 4.6, ink::SEPIA_DEEP);
  } else if (layer == 2) {  // PlayFloor: flagstones in perspective
    double y0 = H * 0.62;
    c.drop_path();
    c.polygon({{0, float(y0)}, {float(W), float(y0)}, {float(W), float(H)}, {0, float(H)}});
    c.wash(Color(0.52, 0.45, 0.36), 1.0, 0.2, Vector2(0.0f, -1.0f));
    c.drop_path();
    for (int r = 0; r < 7; ++r) {
      // The power of 1.5 crowds the far rows: the first takes about 5 percent of the floor's depth
      // and the last about 21 percent, which gives the sense of distance.
      double y = y0 + (H - y0) * std::pow(r / 7.0, 1.5);
      c.ink_stroke({{0, float(y)}, {float(W), float(y + c.rand(-2, 2))}}, 0.6, 1.8, ink::SEPIA_DEEP,
                   false);
      // Joints spread out with nearness as well, from 60 pixels in the far row to 300 in the
      // nearest.
      double step = 60 + r * 40;
      for (double x = c.rand(0, step); x < W; x += step * c.rand(0.8, 1.3)) {
        // The same formula for row r + 1 brings the joints down to the next line. Change both
        // together.
        double y2 = y0 + (H - y0) * std::pow((r + 1) / 7.0, 1.5);
        c.ink_stroke({{float(x), float(y)}, {float(x + c.rand(-4, 4)), float(y2)}}, 0.6, 1.6,
                     ink::SEPIA_DEEP, false);
      }
    }
  } else if (layer == 3) {  // RitualShrine: an altar on a chalked circle, candles
    double cx = W / 2, cy = H * 0.78;
    c.drop_path();
    c.ellipse(cx, cy, W * 0.22, H * 0.07);
    c.ink_outline(1.4, 3.6, Color(0.92, 0.86, 0.7));
    c.drop_path();
    c.ellipse(cx, cy, W * 0.18, H * 0.055);
    c.ink_outline(1.0, 2.4, Color(0.92, 0.86, 0.7));
    for (int k = 0; k < 7; ++k) {
      double a = engine::TAU * k / 7;
      // Candles stand on an ellipse of 0.2 by 0.062, between the two chalk rings at 0.18 by 0.055
      // and 0.22 by 0.07.
      double x = cx + std::cos(a) * W * 0.2, y = cy + std::sin(a) * H * 0.062;
      c.drop_path();
      c.polygon({{float(x - 5), float(y)},
                 {float(x + 5), float(y)},
                 {float(x + 5), float(y - 26)},
                 {float(x - 5), float(y - 26)}});
      c.wash(Color(0.92, 0.88, 0.76), 1.0, 0.1);
      c.ink_outline(0.8, 1.8, ink::SEPIA_DEEP);
      c.drop_path();
      // Centred 34 pixels up with a half height of 8, the flame's lower tip just touches the
      // candle's top at 26.
      c.ellipse(x, y - 34, 4, 8);
      c.wash(ink::EMBER.lightened(0.2), 1.0, 0.0);
    }
    c.drop_path();
    // Painted after the candles, so the altar hides those that stand behind it.
    c.polygon({{float(cx - 120), float(cy - 10)},
               {float(cx + 120), float(cy - 10)},
               {float(cx + 100), float(cy - 120)},
               {float(cx - 100), float(cy - 120)}});
    c.wash(Color(0.56, 0.50, 0.42), 1.0, 0.25);
    c.hatch(0.3, 9, 1.0, ink::SEPIA_DEEP, 0.3);
    c.ink_outline(2.0, 4.6, ink::SEPIA_DEEP);
    c.drop_path();
    c.polygon({{float(cx - 140), float(cy - 120)},
               {float(cx + 140), float(cy - 120)},
               {float(cx + 130), float(cy - 146)},
               {float(cx - 130), float(cy - 146)}});
    c.wash(Color(0.60, 0.54, 0.46), 1.0, 0.2);
    c.ink_outline(2.0, 4.2, ink::SEPIA_DEEP);
    c.drop_path();
    // The lower rim is 156 pixels above the centre line and the slab ends at 146, so the ball
    // hovers 10 pixels over the altar.
    c.ellipse(cx, cy - 190, 34, 34);
    c.wash(Color(0.86, 0.56, 0.26), 0.9, 0.3);
    c.ink_outline(1.6, 3.6, ink::SEPIA_DEEP);
  } else {  // ForegroundFrame: rock teeth around the edges, open in the middle
    // The negative amplitude turns the ridge upside down: the rock hangs to between 0.02 and 0.18
    // of the height.
    auto ceiling = skyline(W, H * 0.02, -H * 0.16, W * 0.08, seed, 0.0);
    c.drop_path();
    // The shape is closed above the canvas, so the outline's upper side falls outside and only the
    // hanging edge is seen.
    cairo_move_to(c.cr(), -10, -10);
    for (auto& p : ceiling) cairo_line_to(c.cr(), p.x, p.y);
    cairo_line_to(c.cr(), W + 10, -10);
    cairo_close_path(c.cr());
    c.wash(Color(0.26, 0.20, 0.15), 1.0, 0.15);
    c.ink_outline(2.0, 5.0, ink::SEPIA_DEEP);
    for (int side = 0; side < 2; ++side) {
      std::vector<Vector2> rock;
      double x0 = side == 0 ? -10 : W + 10;
      rock.push_back(Vector2(float(x0), -10));
      for (int i = 0; i <= 10; ++i) {
        double t = i / 10.0;
        // Without the jitter the rock reaches 0.04 of the width at the top, bulges to 0.12 a
        // little above the middle and draws back to about -0.025 at the foot. Jitter adds at most
        // 0.03, so at least 0.7 of the width stays open.
        double x = W * (0.04 + 0.08 * std::sin(t * engine::PI * 1.3) + c.rand(0, 0.03));
        // The right side is mirrored with W - x, and y runs from -10 to H + 10 so that both ends
        // lie outside the canvas.
        rock.push_back(Vector2(float(side == 0 ? x : W - x), float(t * (H + 20) - 10)));
      }
      rock.push_back(Vector2(float(x0), float(H + 10)));
      c.drop_path();
      c.polygon(rock);
      c.wash(Color(0.28, 0.22, 0.16), 1.0, 0.2);
      c.hatch(side == 0 ? 1.1 : 2.0, 12, 1.2, ink::SEPIA_DEEP, 0.4);
      c.ink_outline(2.2, 5.2, ink::SEPIA_DEEP);
    }
  }
  return finish(c, e.seed);
}

}  // namespace vellicor::content
