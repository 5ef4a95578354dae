/*
 * Paints people in ink and wash from a pose and an outfit: a jointed side view, a front view and a
 * head-and-shoulders bust. Each works out joint positions from angles and scaled lengths, then
 * lays filled and outlined shapes from back to front, so the order of the calls decides which part
 * hides which. The front view and the bust share one head and face, while the side view draws its
 * own profile. The canvas's current path and cairo's transform carry over between calls, which is
 * why shapes start by dropping the path and transforms sit between a save and a restore.
 */
#include "figure.h"

#include <algorithm>
#include <cmath>

namespace vellicor::content {

namespace {

// Unit vector for a hanging limb, with y growing down the canvas: 0 points straight down, and a
// positive angle swings towards +x, so PI / 2 gives (1, 0).
Vector2 dir_down(double a) {
  return Vector2(float(std::sin(a)), float(std::cos(a)));
}
// The counterpart for things that stand up: 0 points straight up, and a positive angle still leans
// towards +x.
Vector2 dir_up(double a) {
  return Vector2(float(std::sin(a)), float(-std::cos(a)));
}

// A limb segment from a (radius ra) to b (radius rb) as one closed path.
void capsule_path(InkCanvas& c, Vector2 a, Vector2 b, double ra, double rb) {
  Vector2 d = b - a;
  double len = std::max(double(d.length()), 0.001);
  // When a and b coincide atan2 gives 0, so the two half circles still close into a round dot
  // instead of failing.
  double ang = std::atan2(d.y, d.x);
  std::vector<Vector2> pts;
  const int k = 10;
  for (int i = 0; i <= k; ++i) {
    // The cap round a covers the half facing away from b, and the next loop covers b's far half.
    // For a limb pointing right, a's cap runs from below over the left to above, and b's from
    // above over the right to below, so the polygon's straight sides join them without crossing.
    double t = ang + engine::PI / 2 + engine::PI * i / k;
    pts.push_back(a + Vector2(float(std::cos(t) * ra), float(std::sin(t) * ra)));
  }
  for (int i = 0; i <= k; ++i) {
    double t = ang - engine::PI / 2 + engine::PI * i / k;
    pts.push_back(b + Vector2(float(std::cos(t) * rb), float(std::sin(t) * rb)));
  }
  (void)len;
  c.polygon(pts);
}

// One tapered limb segment. The fill goes down before the outline, so the wash doesn't cover the
// ink, and the line's least and greatest widths are 0.6 and 1.5 times ink_w.
void limb(InkCanvas& c, Vector2 a, Vector2 b, double ra, double rb, Color col, double ink_w) {
  c.drop_path();
  capsule_path(c, a, b, ra, rb);
  c.wash(col, 1.0, 0.22);
  c.ink_outline(ink_w * 0.6, ink_w * 1.5);
}

// Same recipe as limb, but with a smooth curve led by a few points, for shapes that aren't
// straight segments. A lower shade suits flat parts such as faces and aprons.
void blob(InkCanvas& c, std::vector<Vector2> pts, Color col, double ink_w, double shade = 0.22) {
  c.drop_path();
  c.smooth_closed(pts);
  c.wash(col, 1.0, shade);
  c.ink_outline(ink_w * 0.6, ink_w * 1.5);
}

// The angle is read as in dir_up, so 0 holds the blade upright. The guard sits 6 units beyond the
// hand and the tip 94 units beyond it, before scaling. The blade is painted first so that grip,
// crossguard and pommel cover its base.
void sword(InkCanvas& c, Vector2 hand, double angle, double s) {
  Vector2 up = dir_up(angle);
  // A quarter turn of up, clockwise on the canvas: up (0, -1) gives side (1, 0). Widths are
  // measured along it, so the whole sword turns with the angle.
  Vector2 side(-up.y, up.x);
  double blade = 88 * s, grip = 14 * s, w = 4.2 * s;
  Vector2 guard = hand + up * float(6 * s);
  Vector2 tip = guard + up * float(blade);
  c.drop_path();
  c.polygon({guard + side * float(w), guard + up * float(blade * 0.85) + side * float(w * 0.8), tip,
             guard + up * float(blade * 0.85) - side * float(w * 0.8), guard - side * float(w)});
  c.wash(ink::STEEL, 1.0, 0.25, side);
  c.ink_outline(0.8 * s, 2.0 * s);
  c.ink_stroke({guard + up * float(4 * s), guard + up * float(blade * 0.8)}, 0.5 * s, 0.9 * s,
               ink::IRON);
  limb(c, hand - up * float(grip), hand + up * float(2 * s), 2.8 * s, 2.8 * s, ink::UMBER, 1.4 * s);
  limb(c, guard - side * float(12 * s), guard + side * float(12 * s), 2.6 * s, 2.6 * s, ink::GOLD,
       1.4 * s);
  c.drop_path();
  c.ellipse((hand - up * float(grip + 3 * s)).x, (hand - up * float(grip + 3 * s)).y, 4.2 * s,
            4.2 * s);
  c.wash(ink::GOLD, 1.0, 0.2);
  c.ink_outline(0.8 * s, 1.6 * s);
}

}  // namespace

// Leg and arm angles are measured from the vertical, not from the parent joint: bending the thigh
// moves the knee but leaves the shin's direction alone. The head is the exception, as its angle is
// added to the torso's. The far arm and leg are painted before the torso, the near ones after it.
void draw_side_figure(InkCanvas& c, const SidePose& p, const Outfit& o) {
  double s = p.scale;
  const double thigh = 46 * s, shin = 46 * s, torso_len = 60 * s, upper = 34 * s, fore = 32 * s;
  const double ink_w = 1.8 * s;
  Vector2 hip = p.hip;
  Vector2 neck = hip + dir_up(p.torso) * float(torso_len);
  // The shoulders sit 8 units down the torso from the neck. Their 4 and 5 unit spread is along the
  // canvas's x axis, so it doesn't turn when the torso leans.
  Vector2 shoulder_f = neck + dir_up(p.torso) * float(-8 * s) + Vector2(float(4 * s), 0);
  Vector2 shoulder_b = neck + dir_up(p.torso) * float(-8 * s) - Vector2(float(5 * s), 0);
  // With both angles at 0 the ankle lies 92 units below the hip, before scaling. The far leg is
  // darkened to set it back from the near one.
  auto leg = [&](double th, double sh, bool front) {
    Vector2 knee = hip + dir_down(th) * float(thigh);
    Vector2 ankle = knee + dir_down(sh) * float(shin);
    Color trou = front ? o.trousers : o.trousers.darkened(0.18);
    limb(c, hip, knee, 11 * s, 8.5 * s, trou, ink_w);
    limb(c, knee, ankle, 8.5 * s, 6.5 * s, trou, ink_w);
    Color boot = front ? o.boots : o.boots.darkened(0.15);
    // The boot's offsets follow the canvas axes, so the sole stays level however the shin leans.
    // The toe reaches 20 units towards +x and the heel only 8 back, which makes the figure face
    // right.
    blob(
        c,
        {ankle + Vector2(float(-7 * s), float(-9 * s)),
         ankle + Vector2(float(6 * s), float(-9 * s)), ankle + Vector2(float(20 * s), float(1 * s)),
         ankle + Vector2(float(19 * s), float(7 * s)),
         ankle + Vector2(float(-8 * s), float(7 * s))},
        boot, ink_w);
  };
  // Returns the hand's position, which the near arm's caller needs to place the sword.
  auto arm = [&](Vector2 shoulder, double up_a, double fore_a, bool front) {
    Vector2 elbow = shoulder + dir_down(up_a) * float(upper);
    Vector2 hand = elbow + dir_down(fore_a) * float(fore);
    Color sleeve = front ? o.tunic : o.tunic.darkened(0.2);
    limb(c, shoulder, elbow, 8 * s, 6.5 * s, sleeve, ink_w);
    limb(c, elbow, hand, 6.5 * s, 5 * s, o.skin.darkened(front ? 0.0 : 0.12), ink_w);
    c.drop_path();
    c.ellipse(hand.x, hand.y, 6 * s, 6 * s);
    c.wash(o.skin.darkened(front ? 0.05 : 0.15), 1.0, 0.2);
    c.ink_outline(ink_w * 0.5, ink_w * 1.1);
    return hand;
  };
  // An angle of PI / 2 lays the blade along +x, and the extra 0.05 dips the tip by about 5 units
  // over its 94, so it doesn't lie perfectly level.
  if (!p.sword_in_hand) {
    // The dropped blade lies on the ground, drawn first so the body covers it.
    sword(c, p.dropped_sword, engine::PI / 2 + 0.05, s);
  }
  arm(shoulder_b, p.back_upper, p.back_fore, false);
  leg(p.back_thigh, p.back_shin, false);
  // Torso: a tunic that widens to a belted waist and a short skirt.
  Vector2 up = dir_up(p.torso);
  // Points to the figure's front when the torso is upright. Building the tunic from up and side
  // makes it lean with the torso as one piece.
  Vector2 side(-up.y, up.x);
  Vector2 waist = hip + up * float(8 * s);
  blob(c,
       {neck - side * float(13 * s), neck + side * float(12 * s), waist + side * float(16 * s),
        hip + side * float(19 * s) - up * float(14 * s),
        hip - side * float(17 * s) - up * float(14 * s), waist - side * float(15 * s)},
       o.tunic, ink_w);
  // The belt's top corners are the tunic's own waist points, so the two stay joined at any lean.
  c.drop_path();
  c.polygon({waist - side * float(15 * s), waist + side * float(16 * s),
             waist + side * float(16 * s) - up * float(6 * s),
             waist - side * float(15 * s) - up * float(6 * s)});
  c.wash(ink::SEPIA, 1.0, 0.0);
  c.ink_outline(ink_w * 0.4, ink_w * 0.9);
  c.drop_path();
  c.ellipse((waist + side * float(2 * s) - up * float(3 * s)).x, (waist - up * float(3 * s)).y,
            4 * s, 4 * s);
  c.wash(ink::GOLD, 1.0, 0.0);
  c.ink_outline(ink_w * 0.4, ink_w * 0.8);
  // A few folds of cloth.
  c.ink_stroke({neck + side * float(2 * s) - up * float(10 * s),
                waist + side * float(6 * s) + up * float(6 * s)},
               0.5 * s, 1.2 * s);
  // Painted after the torso, so the near thigh covers part of the skirt.
  leg(p.front_thigh, p.front_shin, true);
  // Head: skull, hair, ear, eye and nose in profile.
  Vector2 hup = dir_up(p.torso + p.head);
  Vector2 hside(-hup.y, hup.x);
  Vector2 head = neck + hup * float(18 * s);
  // The neck goes down before the skull, which then hides its upper end. It follows the head's
  // direction, not the torso's, so a nodding head stays attached.
  limb(c, neck - hup * float(4 * s), neck + hup * float(8 * s), 6 * s, 6 * s, o.skin.darkened(0.1),
       ink_w);
  blob(c,
       {head + hup * float(16 * s) - hside * float(2 * s),
        head + hup * float(10 * s) + hside * float(13 * s), head + hside * float(16 * s),
        head - hup * float(8 * s) + hside * float(13 * s),
        head - hup * float(14 * s) + hside * float(3 * s),
        head - hup * float(12 * s) - hside * float(10 * s), head - hside * float(15 * s),
        head + hup * float(10 * s) - hside * float(12 * s)},
       o.skin, ink_w);
  // Laid over the skull to cover the crown and the back. Its front edge cuts back to 8 units or
  // less before the centre, which leaves the eye at 9 units uncovered.
  blob(c,
       {head + hup * float(18 * s) - hside * float(2 * s),
        head + hup * float(12 * s) + hside * float(14 * s),
        head + hup * float(6 * s) + hside * float(8 * s),
        head + hup * float(4 * s) - hside * float(6 * s),
        head - hup * float(6 * s) - hside * float(12 * s), head - hside * float(17 * s),
        head + hup * float(12 * s) - hside * float(14 * s)},
       o.hair, ink_w);
  c.drop_path();
  Vector2 eye = head + hside * float(9 * s) + hup * float(1 * s);
  c.ellipse(eye.x, eye.y, 1.8 * s, 2.2 * s);
  // The eye is filled through cairo directly, without wash or outline, so it stays a plain dark
  // dot.
  set_source(c.cr(), ink::SEPIA_DEEP);
  cairo_fill(c.cr());
  c.ink_stroke({eye + hup * float(5 * s) - hside * float(3 * s),
                eye + hup * float(6 * s) + hside * float(3 * s)},
               0.6 * s, 1.4 * s);
  c.ink_stroke({head - hup * float(7 * s) + hside * float(10 * s),
                head - hup * float(8 * s) + hside * float(5 * s)},
               0.5 * s, 1.1 * s);
  // The near arm comes last so that it passes in front of the body and head, and the sword needs
  // the hand it returns. The hilt is therefore painted over the fist.
  Vector2 hand = arm(shoulder_f, p.front_upper, p.front_fore, true);
  if (p.sword_in_hand) sword(c, hand, p.sword, s);
}

namespace {

// The features are laid out for a head of radius 40 and scaled by r / 40. Expressions are 1 smile,
// 2 grin, 3 frown, 4 shock and 5 smug; 0 and unknown values get the plain face.
void face(InkCanvas& c, Vector2 centre, double r, int expression, const Outfit& o) {
  double s = r / 40.0;
  Color ink_c = ink::SEPIA_DEEP;
  double eye_y = centre.y - 2 * s;
  for (int side = -1; side <= 1; side += 2) {
    double ex = centre.x + side * 14 * s;
    c.drop_path();
    // Both use the same arc, only flatter for 5: its middle rises 2 units above its ends, against
    // 5 units for the grin.
    if (expression == 2 || expression == 5) {
      // Closed, happy or smug eyes: an arc.
      c.ink_stroke({{float(ex - 6 * s), float(eye_y + 1 * s)},
                    {float(ex), float(eye_y - (expression == 2 ? 4 : 1) * s)},
                    {float(ex + 6 * s), float(eye_y + 1 * s)}},
                   1.2 * s, 2.6 * s, ink_c);
    } else {
      // Shock opens the eyes taller, 5.5 units against 4.2, at the same width.
      double ry = expression == 4 ? 5.5 * s : 4.2 * s;
      c.ellipse(ex, eye_y, 3.4 * s, ry);
      set_source(c.cr(), ink_c);
      cairo_fill(c.cr());
      c.drop_path();
      c.ellipse(ex - 1 * s, eye_y - 1.5 * s, 1.0 * s, 1.2 * s);
      set_source(c.cr(), ink::PAPER);
      cairo_fill(c.cr());
    }
    // Brows say most of the mood.
    double tilt = expression == 3 ? 4 : expression == 4 ? -3 : expression == 5 ? 2 : 0;
    // Lift moves the whole brow, and a positive tilt raises its outer end. A frown puts the outer
    // end 14 units above the eye line and the inner at 10; shock puts the inner at 14 and the
    // outer at 11. Multiplying by side keeps inner and outer mirrored between the eyes.
    double lift = expression == 4 ? -4 : 0;
    c.ink_stroke(
        {{float(ex - 7 * s * side), float(eye_y - 10 * s + lift + tilt * s * (side > 0 ? 0 : 0))},
         {float(ex + 7 * s * side), float(eye_y - 10 * s + lift - tilt * s)}},
        1.0 * s, 2.4 * s, o.hair.darkened(0.3));
  }
  c.ink_stroke({{float(centre.x + 1 * s), float(centre.y + 2 * s)},
                {float(centre.x + 3 * s), float(centre.y + 9 * s)},
                {float(centre.x - 1 * s), float(centre.y + 10 * s)}},
               0.7 * s, 1.4 * s, ink::UMBER);
  // The mouths are placed around this line. As y grows downwards, a smile has its middle point at
  // the larger y and a frown at the smaller.
  double my = centre.y + 20 * s;
  switch (expression) {
    case 1:
      c.ink_stroke({{float(centre.x - 9 * s), float(my - 2 * s)},
                    {float(centre.x), float(my + 3 * s)},
                    {float(centre.x + 9 * s), float(my - 2 * s)}},
                   1.0 * s, 2.2 * s, ink_c);
      break;
    case 2: {
      c.drop_path();
      c.smooth_closed({{float(centre.x - 12 * s), float(my - 3 * s)},
                       {float(centre.x + 12 * s), float(my - 3 * s)},
                       {float(centre.x), float(my + 9 * s)}});
      c.wash(ink::RUST.darkened(0.3), 1.0, 0.0);
      c.ink_outline(1.0 * s, 2.2 * s, ink_c);
      break;
    }
    case 3:
      c.ink_stroke({{float(centre.x - 9 * s), float(my + 3 * s)},
                    {float(centre.x), float(my - 2 * s)},
                    {float(centre.x + 9 * s), float(my + 3 * s)}},
                   1.0 * s, 2.2 * s, ink_c);
      break;
    case 4:
      c.drop_path();
      c.ellipse(centre.x, my + 1 * s, 5 * s, 7 * s);
      c.wash(ink::RUST.darkened(0.4), 1.0, 0.0);
      c.ink_outline(1.0 * s, 2.0 * s, ink_c);
      break;
    case 5:
      c.ink_stroke({{float(centre.x - 8 * s), float(my)},
                    {float(centre.x + 2 * s), float(my + 1 * s)},
                    {float(centre.x + 10 * s), float(my - 5 * s)}},
                   1.0 * s, 2.2 * s, ink_c);
      break;
    default:
      c.ink_stroke(
          {{float(centre.x - 7 * s), float(my)}, {float(centre.x + 7 * s), float(my + 0.5 * s)}},
          1.0 * s, 2.0 * s, ink_c);
      break;
  }
  // Cheeks: a faint wash.
  for (int side = -1; side <= 1; side += 2) {
    // The cheeks are see-through and come after the mouth. A frown drops their strength from 0.2
    // to 0.08, so the face looks paler.
    c.drop_path();
    c.ellipse(centre.x + side * 20 * s, centre.y + 10 * s, 6 * s, 3.5 * s);
    set_source(c.cr(), ink::RUST, expression == 3 ? 0.08 : 0.2);
    cairo_fill(c.cr());
  }
}

// Draws the layers in order: long hair, skull, fringe, face. The proportions are those of face,
// with a radius of 40 as the unit, so both stay matched at any size.
void head_with_hair(InkCanvas& c, Vector2 centre, double r, const Outfit& o, int expression,
                    double tilt) {
  cairo_save(c.cr());
  // Moving the centre to the origin, turning and moving back makes the head tilt about its own
  // middle. Without the two moves it would swing round the canvas's corner.
  cairo_translate(c.cr(), centre.x, centre.y);
  cairo_rotate(c.cr(), tilt);
  cairo_translate(c.cr(), -centre.x, -centre.y);
  double s = r / 40.0;
  // Long hair has to come before the skull, or it would cover the face.
  if (o.hair_long) {
    // Hair behind the head and a tied tail.
    blob(c,
         {{float(centre.x - 44 * s), float(centre.y - 10 * s)},
          {float(centre.x), float(centre.y - 52 * s)},
          {float(centre.x + 44 * s), float(centre.y - 10 * s)},
          {float(centre.x + 40 * s), float(centre.y + 44 * s)},
          {float(centre.x - 40 * s), float(centre.y + 44 * s)}},
         o.hair, 2.0 * s);
  }
  blob(c,
       {{float(centre.x - 38 * s), float(centre.y - 6 * s)},
        {float(centre.x - 26 * s), float(centre.y - 40 * s)},
        {float(centre.x + 26 * s), float(centre.y - 40 * s)},
        {float(centre.x + 38 * s), float(centre.y - 6 * s)},
        {float(centre.x + 30 * s), float(centre.y + 30 * s)},
        {float(centre.x), float(centre.y + 44 * s)},
        {float(centre.x - 30 * s), float(centre.y + 30 * s)}},
       o.skin, 2.0 * s, 0.15);
  // Fringe over the brow.
  blob(c,
       {{float(centre.x - 42 * s), float(centre.y + 4 * s)},
        {float(centre.x - 38 * s), float(centre.y - 34 * s)},
        {float(centre.x), float(centre.y - 50 * s)},
        {float(centre.x + 38 * s), float(centre.y - 34 * s)},
        {float(centre.x + 42 * s), float(centre.y + 4 * s)},
        {float(centre.x + 30 * s), float(centre.y - 16 * s)},
        {float(centre.x + 8 * s), float(centre.y - 22 * s)},
        {float(centre.x - 16 * s), float(centre.y - 16 * s)},
        {float(centre.x - 32 * s), float(centre.y - 12 * s)}},
       o.hair, 2.0 * s);
  c.hatch(0.9, 5 * s, 0.8 * s, ink::SEPIA, 0.0);
  face(c, centre, r, expression, o);
  cairo_restore(c.cr());
}

}  // namespace

void draw_front_figure(InkCanvas& c, const FrontPose& p, const Outfit& o) {
  cairo_save(c.cr());
  if (p.mirrored) {
    // Maps x to width - x: on a canvas 256 wide, 100 lands at 156. The feet are flipped along with
    // the rest, so p.feet is given in unmirrored coordinates.
    cairo_translate(c.cr(), c.width(), 0);
    cairo_scale(c.cr(), -1, 1);
  }
  double u = p.height / 260.0;  // the figure is designed 260 units tall
  double fx = p.feet.x, fy = p.feet.y;
  // Takes design units measured from the feet with y upwards and gives canvas points. At a height
  // of 130 u is 0.5, so P(0, 196) lies 98 pixels above the feet.
  auto P = [&](double x, double y) { return Vector2(float(fx + x * u), float(fy - y * u)); };
  // Added to the shoulders, neck, head and apron top but not to the waist or legs, so a breath
  // stretches the chest while the feet stay planted.
  double b = p.breath * 2.0;
  double w = 2.2 * u;
  // Legs, with a stride for walking.
  for (int side = -1; side <= 1; side += 2) {
    // The legs step in opposite directions. With a stride of 1 one ankle moves 10 units towards
    // +x, and the other moves 10 back and rises from 12 to 17, as a lifted foot; the knees follow
    // by 6.
    double step = p.stride * side * 10;
    Vector2 hip = P(side * 13, 122);
    Vector2 knee = P(side * 14 + step * 0.6, 66);
    Vector2 ankle = P(side * 14 + step, 12 + std::max(0.0, -step) * 0.5);
    limb(c, hip, knee, 12 * u, 9 * u, o.trousers.darkened(side > 0 ? 0.0 : 0.1), w);
    limb(c, knee, ankle, 9 * u, 7 * u, o.trousers.darkened(side > 0 ? 0.0 : 0.1), w);
    // These offsets are added to a canvas point, so here a positive y goes down, unlike in P.
    blob(c,
         {ankle + Vector2(float(-10 * u), float(-6 * u)),
          ankle + Vector2(float(10 * u), float(-6 * u)),
          ankle + Vector2(float(13 * u), float(10 * u)),
          ankle + Vector2(float(-13 * u), float(10 * u))},
         o.boots, w);
  }
  // Body: a tunic or dress, an apron over it.
  std::vector<Vector2> body = {P(-26, 196 + b),
                               P(26, 196 + b),
                               P(30, 150),
                               P(o.skirt ? 42 : 30, o.skirt ? 70 : 112),
                               P(o.skirt ? -42 : -30, o.skirt ? 70 : 112),
                               P(-30, 150)};
  // A skirt lowers the hem from 112 to 70 units and widens it from 30 to 42 each side, which hides
  // most of the thighs drawn before it.
  blob(c, body, o.tunic, w);
  c.drop_path();
  // The body's outline is laid again to give the hatching its shape.
  c.smooth_closed(body);
  c.hatch(1.2, 7 * u, 0.7 * u, ink::SEPIA, 0.18);
  c.drop_path();
  // An apron colour with zero alpha means the outfit has none, so the straps and pocket are
  // skipped as well.
  if (o.apron.a > 0) {
    blob(c, {P(-20, 170 + b), P(20, 170 + b), P(26, 120), P(30, 60), P(-30, 60), P(-26, 120)},
         o.apron, w, 0.12);
    c.ink_stroke({P(-20, 172 + b), P(-26, 198 + b)}, 0.8 * u, 1.6 * u);
    c.ink_stroke({P(20, 172 + b), P(26, 198 + b)}, 0.8 * u, 1.6 * u);
    c.drop_path();
    c.polygon({P(-12, 140), P(12, 140), P(12, 124), P(-12, 124)});
    c.wash(o.apron.darkened(0.2), 1.0, 0.0);
    c.ink_outline(0.6 * u, 1.4 * u);
  }
  // Belt.
  c.drop_path();
  // Drawn after the apron, so the belt crosses it and covers the lowest 4 units of the pocket. It
  // has no breath offset.
  c.polygon({P(-30, 128), P(30, 128), P(30, 120), P(-30, 120)});
  c.wash(ink::SEPIA, 1.0, 0.0);
  c.ink_outline(0.5 * u, 1.2 * u);
  // Arms.
  auto arm = [&](int side, double up_a, double fore_a) {
    // Angles work as in dir_down and aren't flipped by side: the same positive value swings both
    // arms towards +x. To spread the arms evenly, the two need opposite signs.
    Vector2 shoulder = P(side * 28, 190 + b);
    Vector2 elbow =
        shoulder + Vector2(float(std::sin(up_a) * 44 * u), float(std::cos(up_a) * 44 * u));
    Vector2 hand =
        elbow + Vector2(float(std::sin(fore_a) * 40 * u), float(std::cos(fore_a) * 40 * u));
    limb(c, shoulder, elbow, 10 * u, 8 * u, o.tunic.darkened(0.06), w);
    limb(c, elbow, hand, 7.5 * u, 6 * u, o.skin, w);
    c.drop_path();
    c.ellipse(hand.x, hand.y, 8 * u, 8 * u);
    c.wash(o.skin, 1.0, 0.2);
    c.ink_outline(0.6 * u, 1.4 * u);
    return hand;
  };
  arm(1, p.left_upper, p.left_fore);
  // The left hand's position is dropped; a held hammer or sword goes to this one, on the -x side
  // before mirroring.
  Vector2 hand = arm(-1, p.right_upper, p.right_fore);
  // Neck and head.
  limb(c, P(0, 196 + b), P(0, 212 + b), 8 * u, 8 * u, o.skin.darkened(0.08), w);
  // The head's radius is 30 units, so its chin point comes 33 below the centre, at about 195, and
  // overlaps the neck already painted.
  head_with_hair(c, P(0, 228 + b), 30 * u, o, p.expression, p.head_tilt);
  if (p.held == 1) {
    // A smith's hammer: haft down from the fist, head across it.
    double a = p.held_angle;
    // A held_angle of 0 points the hammer's head straight up and PI straight down. The head lies
    // across the haft, longer on the -nrm side, 18 units against 14.
    Vector2 dir(float(std::sin(a)), float(-std::cos(a)));
    Vector2 nrm(-dir.y, dir.x);
    Vector2 top = hand + dir * float(58 * u);
    limb(c, hand - dir * float(10 * u), top, 4 * u, 4 * u, ink::UMBER, w);
    c.drop_path();
    c.polygon({top - nrm * float(18 * u) - dir * float(6 * u),
               top + nrm * float(14 * u) - dir * float(6 * u),
               top + nrm * float(14 * u) + dir * float(10 * u),
               top - nrm * float(18 * u) + dir * float(10 * u)});
    c.wash(ink::IRON, 1.0, 0.25);
    c.ink_outline(1.0 * u, 2.4 * u);
  } else if (p.held == 2) {
    Vector2 dir(float(std::sin(p.held_angle)), float(-std::cos(p.held_angle)));
    Vector2 nrm(-dir.y, dir.x);
    // Laid out like the side view's sword but in front-view units: the tip is 108 units from the
    // hand. Guard and grip follow the blade so that they cover its base.
    Vector2 guard = hand + dir * float(8 * u);
    Vector2 tip = guard + dir * float(100 * u);
    c.drop_path();
    c.polygon({guard + nrm * float(6 * u), guard + dir * float(86 * u) + nrm * float(5 * u), tip,
               guard + dir * float(86 * u) - nrm * float(5 * u), guard - nrm * float(6 * u)});
    c.wash(ink::STEEL, 1.0, 0.3, nrm);
    c.ink_outline(1.0 * u, 2.4 * u);
    limb(c, guard - nrm * float(16 * u), guard + nrm * float(16 * u), 3.5 * u, 3.5 * u, ink::GOLD,
         w);
    limb(c, hand - dir * float(16 * u), hand + dir * float(4 * u), 4 * u, 4 * u, ink::UMBER, w);
  }
  // Undoes the mirroring, so later drawing on this canvas isn't flipped.
  cairo_restore(c.cr());
}

void draw_bust(InkCanvas& c, const Outfit& o, int expression, double tilt) {
  // The head is sized by the shorter side so that it fits narrow and wide canvases alike: 100 ×
  // 200 gives a radius of 27, centred at (50, 84).
  double W = c.width(), H = c.height();
  double r = std::min(W, H) * 0.27;
  Vector2 centre(float(W * 0.5), float(H * 0.42));
  double s = r / 40.0;
  // Shoulders and chest run off the bottom edge.
  blob(c,
       {{float(W * 0.5 - 70 * s), float(H + 4)},
        {float(W * 0.5 - 66 * s), float(H * 0.42 + 70 * s)},
        {float(W * 0.5 - 20 * s), float(H * 0.42 + 50 * s)},
        {float(W * 0.5 + 20 * s), float(H * 0.42 + 50 * s)},
        {float(W * 0.5 + 66 * s), float(H * 0.42 + 70 * s)},
        {float(W * 0.5 + 70 * s), float(H + 4)}},
       o.tunic, 2.2 * s);
  // The apron's lower corners also lie 4 pixels past the bottom edge, so its outline isn't seen
  // closing there.
  if (o.apron.a > 0) {
    blob(c,
         {{float(W * 0.5 - 34 * s), float(H + 4)},
          {float(W * 0.5 - 30 * s), float(H * 0.42 + 64 * s)},
          {float(W * 0.5 + 30 * s), float(H * 0.42 + 64 * s)},
          {float(W * 0.5 + 34 * s), float(H + 4)}},
         o.apron, 2.0 * s, 0.12);
  }
  // The neck is painted over the collar and the head over the neck: it starts 30 units below the
  // head's centre, above the chin point at 44, so no gap shows between them.
  limb(c, centre + Vector2(0, float(30 * s)), centre + Vector2(0, float(56 * s)), 13 * s, 14 * s,
       o.skin.darkened(0.08), 2.0 * s);
  head_with_hair(c, centre, r, o, expression, tilt);
}

}  // namespace vellicor::content
