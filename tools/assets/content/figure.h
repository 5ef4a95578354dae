// Figures for the character pictures, all built from the same pieces:
// tapered limb capsules washed in their colour and outlined in swelling ink,
// so the hero, the blacksmith, the customers and Beep share one hand.
//
// Side figures face +x. Limb angles are radians from straight down, positive
// toward the facing side; the torso's angle is from straight up, positive
// leaning forward. Lengths are pixels of the canvas they are drawn on.
#pragma once

#include "ink_canvas.h"

namespace vellicor::content {

struct Outfit {
  Color tunic = ink::RUST;
  Color trousers = ink::UMBER;
  Color boots = ink::SEPIA;
  Color skin = ink::SKIN;
  Color hair = ink::UMBER.darkened(0.3);
  Color apron = Color(0, 0, 0, 0);  // alpha 0: none
  bool skirt = false;
  bool hair_long = false;
};

struct SidePose {
  Vector2 hip;         // canvas position of the hip joint
  double torso = 0.0;  // lean from upright
  double head = 0.0;   // extra tilt of the head
  double front_thigh = 0.2, front_shin = 0.05;
  double back_thigh = -0.2, back_shin = -0.1;
  double front_upper = 0.5, front_fore = 1.2;
  double back_upper = 0.15, back_fore = 0.35;
  double sword = 0.6;  // blade direction from straight up, positive forward
  bool sword_in_hand = true;
  Vector2 dropped_sword;  // where a dropped sword lies (when not in hand)
  double scale = 1.0;
};

// The hero: a swordsman seen from the side.
void draw_side_figure(InkCanvas& c, const SidePose& pose, const Outfit& outfit);

struct FrontPose {
  Vector2 feet;                               // canvas point between the feet, on the ground
  double height = 600.0;                      // from the soles to the top of the head
  double breath = 0.0;                        // 0..1, lifts the chest
  double left_upper = 0.15, left_fore = 0.1;  // the figure's left (canvas right)
  double right_upper = -0.15, right_fore = -0.1;
  double stride = 0.0;  // -1..1: walking, one leg forward
  double head_tilt = 0.0;
  int expression = 0;  // 0 calm, 1 smile, 2 grin, 3 frown, 4 shock, 5 smug
  int held = 0;        // 0 nothing, 1 hammer in the right hand, 2 sword raised
  double held_angle = 0.0;
  bool mirrored = false;
};

void draw_front_figure(InkCanvas& c, const FrontPose& pose, const Outfit& outfit);
// A head and shoulders, filling the canvas, for portraits.
void draw_bust(InkCanvas& c, const Outfit& outfit, int expression, double tilt);

}  // namespace vellicor::content
