// Character pictures: the hero's frames, the blob sheet, Beep, the blacksmith
// and the tavern's customers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "drawings.h"
#include "figure.h"

namespace vellicor::content {

namespace {

// One palette for every hero kind, so idle, attack and death frames match. Fields left unset keep
// the defaults of Outfit.
Outfit hero_outfit() {
  Outfit o;
  o.tunic = Color(0.56, 0.30, 0.20);
  o.trousers = Color(0.42, 0.35, 0.26);
  o.boots = Color(0.30, 0.20, 0.12);
  o.hair = Color(0.36, 0.23, 0.13);
  return o;
}

// Shared last step for the standing figures. The grain goes on before the shadow, so the shadow
// itself is not grained. The shadow is 0.16 times as high as it is wide, and a shadow_rx of 0
// leaves it out, which is how the blacksmith and the customers use it. The grain takes just the
// low 32 bits of the seed.
Image finish_figure(InkCanvas& c, uint64_t seed, double shadow_x, double shadow_y,
                    double shadow_rx) {
  Image img = c.to_image();
  apply_grain(img, uint32_t(seed), 1.0);
  if (shadow_rx > 0) add_ground_shadow(img, shadow_x, shadow_y, shadow_rx, shadow_rx * 0.16, 0.35);
  return img;
}

// Blends the hip and every angle listed here. What is not listed, such as sword_in_hand and
// dropped_sword, is copied from a, so a new angle in SidePose has to be added here or it will jump
// between key poses. t is not clamped: values above 1 overshoot b, and callers must keep it in
// range.
SidePose lerp_pose(const SidePose& a, const SidePose& b, double t) {
  SidePose p = a;
  auto L = [t](double x, double y) { return x + (y - x) * t; };
  p.hip = Vector2(float(L(a.hip.x, b.hip.x)), float(L(a.hip.y, b.hip.y)));
  p.torso = L(a.torso, b.torso);
  p.head = L(a.head, b.head);
  p.front_thigh = L(a.front_thigh, b.front_thigh);
  p.front_shin = L(a.front_shin, b.front_shin);
  p.back_thigh = L(a.back_thigh, b.back_thigh);
  p.back_shin = L(a.back_shin, b.back_shin);
  p.front_upper = L(a.front_upper, b.front_upper);
  p.front_fore = L(a.front_fore, b.front_fore);
  p.back_upper = L(a.back_upper, b.back_upper);
  p.back_fore = L(a.back_fore, b.back_fore);
  p.sword = L(a.sword, b.sword);
  return p;
}

// The phase counts whole breaths, so phases 0 and 1 give the same pose and the loop closes. At
// phase 0 the sine is 0, which makes it the neutral stance that the attack and death frames build
// on. The hip moves 1.5 pixels either way while the thighs and shins keep fixed angles.
SidePose hero_idle(double phase) {
  SidePose p;
  double br = std::sin(phase * engine::TAU);
  p.hip = Vector2(112.0f, float(164 + br * 1.5));
  p.torso = 0.06 + br * 0.015;
  p.front_thigh = 0.32;
  p.front_shin = 0.02;
  p.back_thigh = -0.26;
  p.back_shin = -0.08;
  p.front_upper = 0.45 + br * 0.03;
  p.front_fore = 1.35 + br * 0.04;
  p.back_upper = 0.1 - br * 0.03;
  p.back_fore = 0.4;
  p.sword = 0.62 + br * 0.04;
  return p;
}

}  // namespace

// Kind 0 is idle, 1 is attack and every other value is death. Poses are given in absolute pixels
// (hip near 112, 164; shadow at y 262), so a different entry size changes the canvas but does not
// scale the hero.
Image draw_hero_frame(const ContentEntry& e, int kind, int index) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  Outfit o = hero_outfit();
  SidePose p;
  if (kind == 0) {
    // Eight frames make one breath: frame 2 is the peak at a quarter turn, and a frame 8 would
    // repeat frame 0, so the loop has no doubled frame.
    p = hero_idle(index / 8.0);
  } else if (kind == 1) {
    // Three short attacks the screen plays as variants: frames 0-2 a
    // back-swung slash, 3-6 an overhead chop, 7-10 a lunging thrust. Each
    // ends where idle can take over.
    struct Key {
      // The angles replace those of the idle pose, while hip_dx is added to its hip x. The head
      // and the back limbs are not in the table and stay as in idle.
      double torso, fu, ff, sword, hip_dx, fthigh, fshin;
    };
    const Key keys[11] = {
        {-0.1, -0.9, -1.6, -1.2, -3, 0.28, 0.02}, {0.15, 1.5, 1.5, 1.5, 6, 0.5, -0.05},
        {0.2, 1.0, 0.7, 2.3, 8, 0.55, -0.1},      {-0.1, 2.4, 2.9, -1.0, -2, 0.28, 0.0},
        {0.1, 2.0, 1.8, 0.9, 6, 0.45, -0.05},     {0.3, 1.3, 1.1, 2.0, 12, 0.65, -0.15},
        {0.12, 0.7, 1.3, 0.9, 4, 0.4, -0.02},     {-0.05, -0.3, 1.0, 1.5, -4, 0.3, 0.02},
        {0.3, 1.5, 1.55, 1.55, 16, 0.8, -0.2},    {0.28, 1.45, 1.5, 1.5, 14, 0.75, -0.18},
        {0.07, 0.5, 1.3, 0.7, 1, 0.34, 0.02}};
    SidePose base = hero_idle(0.0);
    // An index outside the table repeats the first or last key instead of reading past the array.
    const Key& k = keys[std::clamp(index, 0, 10)];
    p = base;
    p.torso = k.torso;
    p.front_upper = k.fu;
    p.front_fore = k.ff;
    p.sword = k.sword;
    p.hip.x += float(k.hip_dx);
    p.front_thigh = k.fthigh;
    p.front_shin = k.fshin;
    // A front thigh swung further than idle's 0.32 lowers the hip, as a deep stance would. Frame 8
    // has 0.8, so the hip drops 0.48 * 14 = 6.72 pixels; frame 0 has 0.28 and stays at idle
    // height.
    p.hip.y += float(std::max(0.0, k.fthigh - 0.32) * 14);
  } else {
    // Death: struck, the sword falls, the knees give, the body folds forward.
    SidePose stand = hero_idle(0.0);
    // The key poses build on each other: hit changes just the upper body, kneel starts again from
    // stand, so the head comes back level, and down starts from kneel. Changing stand or kneel
    // therefore shifts the later poses too.
    SidePose hit = stand;
    hit.torso = -0.25;
    hit.head = -0.2;
    hit.front_upper = 0.9;
    hit.front_fore = 1.6;
    hit.sword = 1.4;
    SidePose kneel = stand;
    kneel.hip = Vector2(104.0f, 212.0f);
    kneel.torso = 0.2;
    kneel.front_thigh = 1.35;
    kneel.front_shin = -0.2;
    kneel.back_thigh = 0.5;
    kneel.back_shin = -1.45;
    kneel.front_upper = 0.2;
    kneel.front_fore = 0.3;
    kneel.back_upper = 0.1;
    kneel.back_fore = 0.2;
    SidePose down = kneel;
    down.hip = Vector2(92.0f, 228.0f);
    down.torso = 1.42;
    down.head = 0.15;
    down.front_thigh = 1.5;
    down.front_shin = -0.5;
    down.back_thigh = 1.2;
    down.back_shin = -1.5;
    down.front_upper = 1.7;
    down.front_fore = 1.6;
    down.back_upper = 1.4;
    down.back_fore = 1.7;
    // Ten frames, 0 to 9, spread over three blends. Frames 0 to 2 go from stand to hit, 3 to 5
    // from hit to kneel, and 6 to 9 from kneel to down.
    double t = index / 9.0;
    if (t < 0.25) {
      p = lerp_pose(stand, hit, t / 0.25);
    } else if (t < 0.6) {
      p = lerp_pose(hit, kneel, (t - 0.25) / 0.35);
    } else {
      // The last blend is complete at t = 0.95, so frame 9 would give 0.4 / 0.35 = 1.14 and fold
      // the body past the down pose without the cap. Frame 8 is at about 0.83.
      p = lerp_pose(kneel, down, std::min(1.0, (t - 0.6) / 0.35));
    }
    // Set after the blend, because lerp_pose takes these fields from its first pose and would not
    // switch them. The spot is fixed, so the sword lies still from frame 2 on while the body keeps
    // falling.
    if (index >= 2) {
      p.sword_in_hand = false;
      p.dropped_sword = Vector2(40.0f, 258.0f);
    }
  }
  draw_side_figure(c, p, o);
  // The shadow follows the hip sideways but keeps its height on the ground, so it slides along
  // with a lunge or the fall.
  return finish_figure(c, e.seed, p.hip.x + 6, 262, 62);
}

// Cells are 192 pixels square in three rows of six, four and six frames, so the sheet has to be at
// least 1152 by 576 to hold them all.
Image draw_blob_sheet(const ContentEntry& e) {
  const int cell = 192;
  InkCanvas c(e.size.x, e.size.y, e.seed);
  Color body = Color(0.52, 0.60, 0.34);
  // ox and oy are the top left corner of the cell. Positive squash makes the body wider and lower,
  // negative squash makes it narrower and taller, and positive lean pushes it to the right.
  auto draw_blob = [&](double ox, double oy, double squash, double lean, double melt,
                       double open_mouth, double alpha) {
    double cx = ox + 95 + lean * 18, base = oy + 158;
    // Width and height change against each other, so the body seems to keep its bulk. The last
    // death frame, with squash 0.4 and melt 0.9, gets rx = 62 * 1.498 = 92.9 and ry = 60 * 0.952 *
    // 0.325 = 18.6, a flat puddle.
    double rx = 62 * (1 + squash * 0.12 + melt * 0.5),
           ry = 60 * (1 - squash * 0.12) * (1 - melt * 0.75);
    // The centre is worked out from the base, so the blob stays on the same ground line however
    // tall it is.
    double cy = base - ry;
    std::vector<Vector2> pts;
    for (int i = 0; i < 14; ++i) {
      double a = engine::TAU * i / 14;
      // The wobble creeps round the body from frame to frame (a sixth of a
      // turn of its phase per cell), so a row plays as one slow ripple.
      double wob = 1.0 + 0.04 * std::sin(a * 3 + (ox / cell) * engine::TAU / 6.0 + oy * 0.002);
      // y grows downward, so a negative sine is the upper half. Just that half gets the extra
      // sideways shift, strongest at the top, which bends the body over while its foot stays flat.
      double x = cx + std::cos(a) * rx * wob + (std::sin(a) < 0 ? lean * 16 * -std::sin(a) : 0);
      double y = cy + std::sin(a) * ry * wob;
      // Where the wobble stretches the lower edge past the ground line, the points are pulled back
      // to it, which flattens the underside.
      y = std::min(y, base);
      pts.push_back(Vector2(float(x), float(y)));
    }
    // The whole blob is drawn into a group and then painted once with alpha. Fading each shape by
    // itself would let the body show through the eyes and mouth. The push must be matched by the
    // pop at the end of the lambda.
    cairo_push_group(c.cr());
    c.drop_path();
    c.smooth_closed(pts);
    c.wash(body, 1.0, 0.28);
    c.hatch(0.6, 6.0, 1.0, ink::SEPIA, 0.16);
    c.ink_outline(2.0, 4.2);
    // Shine, eyes and mouth.
    c.drop_path();
    c.ellipse(cx - rx * 0.38, cy - ry * 0.45, rx * 0.16, ry * 0.09);
    set_source(c.cr(), ink::PAPER, 0.75);
    cairo_fill(c.cr());
    // In the death row melt rises by 0.18 a frame, so frames 0 to 3 (up to 0.54) keep open eyes
    // and a mouth, and frames 4 and 5 show crossed eyes with no mouth.
    if (melt < 0.6) {
      for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * rx * 0.28 + lean * 8, ey = cy - ry * 0.08;
        c.drop_path();
        c.ellipse(ex, ey, 7.5, 9.5 * (1 - melt));
        c.wash(ink::PAPER, 1.0, 0.0);
        c.ink_outline(1.2, 2.4);
        c.drop_path();
        c.ellipse(ex + lean * 3, ey + 1.5, 3.5, 4.5 * (1 - melt));
        set_source(c.cr(), ink::SEPIA_DEEP);
        cairo_fill(c.cr());
      }
      c.drop_path();
      c.ellipse(cx + lean * 10, cy + ry * 0.32, 12 + open_mouth * 8, 3 + open_mouth * 10);
      c.wash(ink::RUST.darkened(0.35), 1.0, 0.0);
      c.ink_outline(1.2, 2.6);
    } else {
      for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * rx * 0.22, ey = cy;
        c.ink_stroke({{float(ex - 6), float(ey - 5)}, {float(ex + 6), float(ey + 5)}}, 1.2, 2.6,
                     ink::SEPIA_DEEP, false);
        c.ink_stroke({{float(ex + 6), float(ey - 5)}, {float(ex - 6), float(ey + 5)}}, 1.2, 2.6,
                     ink::SEPIA_DEEP, false);
      }
    }
    cairo_pop_group_to_source(c.cr());
    cairo_paint_with_alpha(c.cr(), alpha);
  };
  // Row 0: idle, six frames of slow squash and stretch.
  for (int i = 0; i < 6; ++i)
    draw_blob(i * cell, 0, std::sin(i / 6.0 * engine::TAU) * 0.6, 0, 0, 0.1, 1.0);
  // Row 1: attack, four frames: gather, lunge, bite, settle.
  const double squash[4] = {0.9, -0.8, -0.3, 0.3}, lean[4] = {-0.4, 1.0, 1.3, 0.4},
               mouth[4] = {0.0, 0.8, 1.0, 0.3};
  for (int i = 0; i < 4; ++i) draw_blob(i * cell, cell, squash[i], lean[i], 0, mouth[i], 1.0);
  // Row 2: death, six frames melting into a fading puddle.
  for (int i = 0; i < 6; ++i) {
    // Dividing by 5 lets the last frame reach t = 1: melt 0.9 and alpha 0.45, so the puddle is
    // still visible when the row ends.
    double t = i / 5.0;
    draw_blob(i * cell, 2 * cell, 0.4 * t, 0, t * 0.9, 0.2, 1.0 - t * 0.55);
  }
  Image img = c.to_image();
  apply_grain(img, uint32_t(e.seed), 1.0);
  return img;
}

namespace {

// Beep: a little round robot on two stubby legs, with an antenna, a face
// screen on the front and a vent on the back.
void draw_beep(InkCanvas& c, int direction, double walk, double punch, double scale) {
  // Lengths are in units of s, with s = 1 meant for a canvas 128 wide. Parts are painted back to
  // front: legs, arms, then the shell, which covers the hips and shoulders, and last the antenna
  // and face.
  double s = scale;
  double cx = c.width() * 0.5, ground = c.height() * 0.9;
  Color shell(0.70, 0.64, 0.52);
  Color trim(0.55, 0.40, 0.26);
  // The body rises by up to 3 units halfway through the walk cycle and is down again at both ends,
  // so the cycle joins up.
  double bob = std::fabs(std::sin(walk * engine::PI)) * 3 * s;
  double by = ground - 34 * s - bob;
  bool side = direction == 1 || direction == 3;
  // Directions 1 and 3 are the same side view, with 3 mirrored to face left. Direction 0 shows the
  // back and 2 the front.
  double facing = direction == 3 ? -1 : 1;
  // Legs.
  for (int l = -1; l <= 1; l += 2) {
    // The two legs are half a turn apart, so one swings forward as the other goes back. From the
    // front or back the swing is not visible as sideways travel, and step feeds the lift alone.
    double step = std::sin(walk * engine::TAU + (l > 0 ? 0 : engine::PI)) * 7 * s;
    double lx = side ? cx + step * facing + l * 3 * s : cx + l * 11 * s;
    double lift = side ? std::max(0.0, -step) * 0.3 : std::max(0.0, step) * 0.4;
    c.drop_path();
    c.polygon({{float(lx - 5 * s), float(by + 14 * s)},
               {float(lx + 5 * s), float(by + 14 * s)},
               {float(lx + 5 * s), float(ground - 6 * s - lift)},
               {float(lx - 5 * s), float(ground - 6 * s - lift)}});
    c.wash(trim, 1.0, 0.2);
    c.ink_outline(1.0 * s, 2.0 * s);
    c.drop_path();
    c.ellipse(lx + (side ? 3 * s * facing : 0), ground - 4 * s - lift, 9 * s, 4.5 * s);
    c.wash(ink::SEPIA, 1.0, 0.2);
    c.ink_outline(0.8 * s, 1.6 * s);
  }
  // Arms (a punch pushes the front one out).
  for (int a = -1; a <= 1; a += 2) {
    double ax, ay = by + 4 * s;
    double ex;
    // In side view one arm strikes and the other pulls back: at full punch their reach goes from
    // 10 units to 32 and to 6. From the front or back both arms move out equally, from 6 to 10.
    if (side) {
      ax = cx + a * 4 * s;
      ex = ax + facing * (10 + (a > 0 ? punch * 22 : -punch * 4)) * s;
    } else {
      ax = cx + a * 22 * s;
      ex = ax + a * (6 + punch * 4) * s;
    }
    // At full punch the front view lifts the hands from 12 units below the shoulder to 2 above it.
    // The back view gets half that movement and ends 5 below.
    double ey = ay + (side ? 10 - punch * 8 : 12 - punch * 14 * (direction == 2 ? 1 : 0.5)) * s;
    c.drop_path();
    c.ink_stroke({{float(ax), float(ay)}, {float(ex), float(ey)}}, 2.6 * s, 3.4 * s, ink::SEPIA);
    c.drop_path();
    c.ellipse(ex, ey, 5 * s, 5 * s);
    c.wash(trim, 1.0, 0.2);
    c.ink_outline(0.8 * s, 1.6 * s);
  }
  // Body and head in one round shell.
  c.drop_path();
  c.ellipse(cx, by - 4 * s, 24 * s, 26 * s);
  c.wash(shell, 1.0, 0.28);
  c.hatch(0.7, 5 * s, 0.7 * s, ink::SEPIA, 0.14);
  c.ink_outline(1.6 * s, 3.2 * s);
  // Antenna.
  double tip_x = cx + (side ? -6 * s * facing : 0);
  c.ink_stroke({{float(cx), float(by - 29 * s)}, {float(tip_x), float(by - 44 * s)}}, 1.2 * s,
               1.8 * s);
  c.drop_path();
  c.ellipse(tip_x, by - 46 * s, 3.6 * s, 3.6 * s);
  // The tip changes colour at the same punch level, 0.3, at which the eyes narrow further down, so
  // both signals switch in the same frame.
  c.wash(punch > 0.3 ? ink::EMBER : ink::GOLD, 1.0, 0.0);
  c.ink_outline(0.8 * s, 1.6 * s);
  if (direction == 0) {
    // North: the back, with a vent.
    for (int i = 0; i < 3; ++i)
      c.ink_stroke({{float(cx - 9 * s), float(by - 10 * s + i * 6 * s)},
                    {float(cx + 9 * s), float(by - 10 * s + i * 6 * s)}},
                   1.0 * s, 2.0 * s);
  } else {
    // In side view the screen is moved toward the facing side and made narrower, as if seen at an
    // angle, and shows a single eye.
    double fx = side ? cx + 10 * s * facing : cx;
    double fw = side ? 10 * s : 17 * s;
    c.drop_path();
    c.ellipse(fx, by - 8 * s, fw, 11 * s);
    c.wash(Color(0.30, 0.34, 0.30), 1.0, 0.15);
    c.ink_outline(1.0 * s, 2.0 * s);
    int eyes = side ? 1 : 2;
    for (int i = 0; i < eyes; ++i) {
      double ex = side ? fx + 3 * s * facing : fx + (i == 0 ? -6 : 6) * s;
      c.drop_path();
      c.ellipse(ex, by - 10 * s, 2.6 * s, punch > 0.3 ? 1.2 * s : 3.0 * s);
      set_source(c.cr(), Color(0.95, 0.86, 0.55));
      cairo_fill(c.cr());
    }
  }
}

}  // namespace

// Action 0 is the punch and 1 the walk; other values stand still. The body's ground line and the
// shadow both use 0.9 of the height, and must be changed together.
Image draw_beep_frame(const ContentEntry& e, int action, int direction, int index, int count) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  // Dividing by count rather than count - 1 keeps t below 1, so the walk loop does not repeat its
  // first frame. With 4 frames the punch runs 0, 0.71, 1, 0.71.
  double t = double(index) / std::max(count, 1);
  double walk = action == 1 ? t : 0.0;
  double punch = action == 0 ? std::max(0.0, std::sin(t * engine::PI)) : 0.0;
  draw_beep(c, direction, walk, punch, c.width() / 128.0);
  return finish_figure(c, e.seed, c.width() * 0.5, c.height() * 0.9, c.width() * 0.22);
}

Image draw_beep_headshot(const ContentEntry& e) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  c.fill_paper(ink::PAPER);
  c.drop_path();
  c.ellipse(c.width() * 0.5, c.height() * 0.55, c.width() * 0.42, c.height() * 0.42);
  c.wash(ink::SAND, 1.0, 0.1);
  c.drop_path();
  cairo_save(c.cr());
  // Moves the ground line from 0.9 to 1.1 of the height, below the picture, so the feet are cut
  // off and the head fills the disc. The scale of width / 84 makes the robot about one and a half
  // times as large as in the frames.
  cairo_translate(c.cr(), 0, c.height() * 0.2);
  draw_beep(c, 2, 0.0, 0.0, c.width() / 84.0);
  cairo_restore(c.cr());
  Image img = c.to_image();
  apply_grain(img, uint32_t(e.seed), 1.2);
  return img;
}

namespace {

// Used by both the full figures and the forge busts, so she wears the same colours in each.
Outfit smith_outfit() {
  Outfit o;
  o.tunic = Color(0.62, 0.36, 0.24);
  o.trousers = Color(0.38, 0.30, 0.22);
  o.boots = Color(0.28, 0.18, 0.11);
  o.hair = Color(0.48, 0.22, 0.12);
  o.apron = Color(0.50, 0.40, 0.28);
  o.skirt = false;
  o.hair_long = true;
  return o;
}

// The widest reach of a figure left and right of its feet, in pixels, found by
// drawing it alone on a scratch canvas wide enough to hold any pose.
double figure_half_reach(const FrontPose& pose, const Outfit& outfit, int height) {
  // The feet are put in the middle of the scratch canvas, so either side has 0.75 of the figure's
  // height to reach into. The vertical position is kept as it was.
  int width = int(std::ceil(pose.height * 1.5));
  InkCanvas scratch(width, height, 1);
  FrontPose p = pose;
  p.feet.x = float(width * 0.5);
  draw_front_figure(scratch, p, outfit);
  engine::Rect2i used = scratch.to_image().get_used_rect();
  // Nothing was drawn, so there is no reach to report.
  if (used.size.x <= 0) return 0.0;
  // The larger of the two sides counts, because the feet stand in the middle of a cell and the arm
  // or hammer that sticks out further decides whether the figure fits.
  return std::max(p.feet.x - used.position.x, used.position.x + used.size.x - p.feet.x);
}

}  // namespace

// Pose 0 is a strip of animation frames, 1 and every other value are single pictures. Poses are
// collected first and drawn later, since the strip's scale depends on all of its frames.
Image draw_blacksmith(const ContentEntry& e, int pose) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  Outfit o = smith_outfit();
  double W = c.width(), H = c.height();
  // A strip has one frame per 256 pixels of width, so 1536 gives 6. A narrower picture still gets
  // one frame, which also keeps the division below from being by zero.
  int frames = pose == 0 ? std::max(1, e.size.x / 256) : 1;
  double cell_w = W / frames;
  std::vector<FrontPose> poses;
  for (int frame = 0; frame < frames; ++frame) {
    FrontPose p;
    p.feet = Vector2(float(cell_w * (frame + 0.5)), float(H * 0.975));
    p.height = H * 0.93;
    if (pose == 0) {
      // The tavern strip: breathing, the hammer held before her tapping
      // into the other palm.
      double t = double(frame) / frames;
      // One sine drives breath, forearm and hammer together, so they stay in step and the strip
      // loops. Breath is shifted into the range 0 to 1.
      double tap = std::sin(t * engine::TAU);
      p.height = H * 0.9;
      p.breath = 0.5 + 0.5 * tap;
      p.held = 1;
      p.right_upper = 0.25;
      p.right_fore = 1.45 + 0.15 * tap;
      p.held_angle = 0.1 + 0.2 * tap;
      p.left_upper = -0.2;
      p.left_fore = -1.2;
      // One frame of the strip has a different face; a strip of five frames or fewer would not
      // show it.
      p.expression = frame == 5 ? 1 : 0;
    } else if (pose == 1) {
      // Mold and hammer: hammer raised over the shoulder, the other hand on the hip.
      p.held = 1;
      p.right_upper = -0.9;
      p.right_fore = -2.8;
      p.held_angle = -0.2;
      p.left_upper = 0.5;
      p.left_fore = -0.5;
      p.expression = 1;
      p.height = H * 0.8;
      p.feet.x = float(W * 0.55);
    } else {
      // Presenting a sword, smug.
      p.held = 2;
      p.right_upper = -1.7;
      p.right_fore = -2.3;
      p.held_angle = 0.25;
      p.left_upper = 0.45;
      p.left_fore = -0.6;
      p.expression = 5;
      p.head_tilt = -0.08;
      p.mirrored = true;
      p.height = H * 0.78;
      p.feet.x = float(W * 0.6);  // before the mirror: she stands left of centre
    }
    poses.push_back(p);
  }
  if (pose == 0) {
    // The hub cuts the strip into cells, so every frame must keep its arms and
    // hammer inside its own cell with a margin. One scale for all frames keeps
    // her from growing and shrinking as she breathes.
    const double margin = 14.0;
    double reach = 0.0;
    for (const FrontPose& p : poses) reach = std::max(reach, figure_half_reach(p, o, c.height()));
    double room = cell_w * 0.5 - margin;
    if (reach > room) {
      // Ink line widths do not shrink with the figure, so aim a little inside.
      double scale = room / reach * 0.97;
      for (FrontPose& p : poses) p.height *= scale;
    }
  }
  for (int frame = 0; frame < frames; ++frame) {
    // Each frame is clipped to its own cell. The save and restore are needed because cairo clips
    // intersect: without them the second cell's clip would be empty and nothing after the first
    // frame would appear.
    cairo_save(c.cr());
    cairo_rectangle(c.cr(), cell_w * frame, 0, cell_w, H);
    cairo_clip(c.cr());
    draw_front_figure(c, poses[size_t(frame)], o);
    cairo_restore(c.cr());
  }
  return finish_figure(c, e.seed, 0, 0, 0.0);
}

// Every expression shares the disc and bust. Expression 2 adds gold sparkles and a slight tilt, 3
// tilts the other way, and 4 changes the disc colour and adds a crack.
Image draw_forge_reaction(const ContentEntry& e, int expression) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  c.fill_paper(ink::PAPER);
  c.drop_path();
  c.ellipse(c.width() * 0.5, c.height() * 0.5, c.width() * 0.46, c.height() * 0.46);
  c.wash(expression == 4 ? Color(0.78, 0.62, 0.50) : ink::SAND, 1.0, 0.1);
  c.drop_path();
  draw_bust(c, smith_outfit(), expression, expression == 3 ? 0.08 : expression == 2 ? -0.06 : 0.0);
  if (expression == 4) {
    // A crack runs across the paper behind her.
    c.ink_stroke({{float(c.width() * 0.06), float(c.height() * 0.2)},
                  {float(c.width() * 0.2), float(c.height() * 0.3)},
                  {float(c.width() * 0.16), float(c.height() * 0.42)},
                  {float(c.width() * 0.3), float(c.height() * 0.5)}},
                 1.0, 3.4, ink::SEPIA_DEEP, false);
  }
  if (expression == 2) {
    for (int i = 0; i < 3; ++i) {
      double x = c.width() * (0.78 + 0.06 * i), y = c.height() * (0.18 + 0.08 * i);
      // The sparkles shrink from 10 to 8 to 6 pixels as they step right and down. Inner corners at
      // 0.3 of the radius make each a four-pointed star.
      double r = 10 - i * 2;
      c.drop_path();
      c.polygon({{float(x), float(y - r)},
                 {float(x + r * 0.3), float(y - r * 0.3)},
                 {float(x + r), float(y)},
                 {float(x + r * 0.3), float(y + r * 0.3)},
                 {float(x), float(y + r)},
                 {float(x - r * 0.3), float(y + r * 0.3)},
                 {float(x - r), float(y)},
                 {float(x - r * 0.3), float(y - r * 0.3)}});
      c.wash(ink::GOLD, 1.0, 0.0);
      c.ink_outline(0.8, 1.6);
    }
  }
  Image img = c.to_image();
  apply_grain(img, uint32_t(e.seed), 1.2);
  return img;
}

// The two customers share a stance and differ in clothes, hair, stride and face. A who of 0 gets
// trousers without the skirt; every other value gets the skirt and long hair.
Image draw_customer(const ContentEntry& e, int who) {
  InkCanvas c(e.size.x, e.size.y, e.seed);
  Outfit o;
  if (who == 0) {
    o.tunic = Color(0.36, 0.44, 0.46);
    o.trousers = Color(0.46, 0.38, 0.28);
    o.hair = Color(0.25, 0.18, 0.12);
  } else {
    o.tunic = Color(0.50, 0.52, 0.32);
    o.trousers = Color(0.40, 0.30, 0.22);
    o.hair = Color(0.62, 0.52, 0.34);
    o.skirt = true;
    o.hair_long = true;
  }
  FrontPose p;
  p.feet = Vector2(float(c.width() * 0.5), float(c.height() * 0.975));
  p.height = c.height() * 0.93;
  p.stride = who == 0 ? 0.6 : 0.4;
  p.left_upper = 0.25;
  p.left_fore = 0.1;
  p.right_upper = -0.2;
  p.right_fore = -0.05;
  p.expression = who == 0 ? 1 : 0;
  draw_front_figure(c, p, o);
  return finish_figure(c, e.seed, p.feet.x, p.feet.y, 0.0);
}

}  // namespace vellicor::content
