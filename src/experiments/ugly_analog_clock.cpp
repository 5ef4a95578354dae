/*
 * Draws a hand-sketched analog clock and keeps it running from the system time, the world clock or
 * a fixed time. get_current_seconds_since_midnight picks the source, and get_hand_angles_for_time
 * turns the result into angles for both _draw and the summary. _process polls the same time every
 * frame but queues a redraw only when its whole second changes, so setters that alter the picture
 * queue their own. The irregular shapes come from hashes and sines with fixed seeds, so the face
 * looks the same on each redraw at a given size.
 */
#include "experiments/ugly_analog_clock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "experiments/demo_drawing.h"
#include "time_ui/world_time_controller.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;

const Color UglyAnalogClock::BACKDROP_COLOR(0.58, 0.51, 0.38, 1.0);
const Color UglyAnalogClock::INK_COLOR(0.24, 0.145, 0.035, 1.0);
const Color UglyAnalogClock::STAR_COLOR(1.0, 0.72, 0.12, 0.92);
const Color UglyAnalogClock::STAR_CORE_COLOR(1.0, 0.94, 0.48, 0.96);
const Color UglyAnalogClock::RAY_COLOR(1.0, 0.84, 0.28, 0.54);
const Color UglyAnalogClock::SWORD_GLOW_COLOR(1.0, 0.66, 0.18, 0.42);
const Color UglyAnalogClock::BACKDROP_EDGE_COLOR(0.22, 0.17, 0.11, 0.34);
const Color UglyAnalogClock::GRAIN_COLOR(0.16, 0.11, 0.06, 0.13);
const Color UglyAnalogClock::SOFT_INK_COLOR(0.38, 0.23, 0.04, 0.52);
const Color UglyAnalogClock::FACE_COLOR(0.78, 0.64, 0.38, 1.0);
const Color UglyAnalogClock::FACE_PATCH_COLOR(0.92, 0.66, 0.22, 0.34);
const Color UglyAnalogClock::BLADE_COLOR(0.86, 0.87, 0.78, 0.68);
const Color UglyAnalogClock::BLADE_SHADOW_COLOR(0.16, 0.16, 0.14, 0.48);
const Color UglyAnalogClock::HILT_COLOR(0.32, 0.22, 0.14, 0.72);

namespace {

// Fraction 0 points straight up and 0.25 to the right; since y grows downward, larger fractions
// turn clockwise. The modulo wraps values outside one turn, negative ones included.
double clock_fraction_to_angle(double f) {
  return floored_mod(f, 1.0) * 2.0 * M_PI - M_PI / 2.0;
}

// Wraps into one day, then rounds down to a multiple of the step: 3725.9 with a step of 60 gives
// 3720, and -60 becomes 86340.
double quantize_seconds(double seconds, double step) {
  // Steps below one second and non-finite steps become 1, which keeps the division valid.
  double s = std::max(std::isfinite(step) ? step : 1.0, 1.0);
  return std::floor(floored_mod(seconds, UglyAnalogClock::SECONDS_PER_DAY) / s) * s;
}

Vector2 polar(double angle, double radius) {
  return Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
}

engine::Variant color_variant(Color c) {
  return engine::Variant(c);
}

}  // namespace

engine::Dictionary ClockHandAngles::to_dictionary() const {
  engine::Dictionary d;
  d.set("hour", hour);
  d.set("minute", minute);
  d.set("second", second);
  d.set("day_progress", day_progress);
  d.set("thin", thin);
  d.set("thin_hand_mode", thin_hand_mode);
  return d;
}

// The input is cut to whole seconds, so the second hand ticks, while minutes and hours keep their
// fractions and creep. At 15:30:00 (55800 s) the hour value is 3.5, giving 15 degrees, just below
// the three o'clock direction; the minute hand points straight down at 90, and day progress is
// about 0.646 of a turn.
ClockHandAngles UglyAnalogClock::get_hand_angles_for_time(double time_seconds) const {
  const double n = std::floor(floored_mod(time_seconds, SECONDS_PER_DAY));
  const double s = floored_mod(n, 60.0);
  const double m = floored_mod(n / 60.0, 60.0);
  const double h = floored_mod(n / 3600.0, 12.0);
  ClockHandAngles a;
  a.hour = clock_fraction_to_angle(h / 12.0);
  a.minute = clock_fraction_to_angle(m / 60.0);
  a.second = clock_fraction_to_angle(s / 60.0);
  a.day_progress = clock_fraction_to_angle(n / SECONDS_PER_DAY);
  // Any mode other than day progress gets the second angle, hidden included; leaving the hand out
  // is up to _draw.
  a.thin = thin_hand_mode == THIN_HAND_DAY_PROGRESS ? a.day_progress : a.second;
  a.thin_hand_mode = thin_hand_mode;
  return a;
}

double UglyAnalogClock::get_current_seconds_since_midnight() const {
  if (time_source == TIME_SOURCE_FIXED)
    return quantize_seconds(fixed_time_seconds, fixed_display_step_seconds);
  if (time_source == TIME_SOURCE_WORLD_TIME) {
    // The world clock is looked up on each call, so one that appears later is picked up without
    // further setup. Until then the clock shows the fixed time, with the fixed step.
    if (const WorldClock* clock = find_world_clock(*this))
      return quantize_seconds(clock->seconds_today, world_time_display_step_seconds);
    return quantize_seconds(fixed_time_seconds, fixed_display_step_seconds);
  }
  engine::TimeOfDay t = engine::local_time_of_day();
  return t.hour * 3600.0 + t.minute * 60.0 + t.second;
}

// Also switches the source to fixed, so the clock stays at this time until use_world_time or
// use_real_time is called. The shown value is still rounded down to fixed_display_step_seconds.
void UglyAnalogClock::set_display_time_seconds(double seconds) {
  time_source = TIME_SOURCE_FIXED;
  fixed_time_seconds = floored_mod(seconds, SECONDS_PER_DAY);
  queue_redraw();
}

void UglyAnalogClock::set_thin_hand_mode(const std::string& mode) {
  // An unknown mode falls back to day progress, so after this call the member holds one of the
  // three known modes.
  thin_hand_mode =
      mode == THIN_HAND_GAME_SECONDS || mode == THIN_HAND_HIDDEN ? mode : THIN_HAND_DAY_PROGRESS;
  queue_redraw();
}

void UglyAnalogClock::use_world_time() {
  time_source = TIME_SOURCE_WORLD_TIME;
  queue_redraw();
}

void UglyAnalogClock::use_real_time() {
  time_source = TIME_SOURCE_SYSTEM;
  queue_redraw();
}

engine::Dictionary UglyAnalogClock::get_clock_summary() const {
  engine::Dictionary palette;
  palette.set("backdrop", color_variant(BACKDROP_COLOR));
  palette.set("ink", color_variant(INK_COLOR));
  palette.set("star", color_variant(STAR_COLOR));
  palette.set("star_core", color_variant(STAR_CORE_COLOR));
  palette.set("ray", color_variant(RAY_COLOR));
  palette.set("sword_glow", color_variant(SWORD_GLOW_COLOR));
  engine::Array features;
  for (const char* f :
       {"lumpy_clock_face", "uneven_ticks", "crooked_numbers", "gold_pop_bursts", "off_center_pin"})
    features.push_back(std::string(f));
  // Read once and used for both entries below, so the reported time and hand angles can't straddle
  // a tick.
  const double now = get_current_seconds_since_midnight();
  engine::Dictionary d;
  d.set("style", "ugly_doodle_analog_clock");
  d.set("is_working_clock", true);
  d.set("uses_system_time", time_source == TIME_SOURCE_SYSTEM);
  d.set("time_source", time_source);
  d.set("thin_hand_mode", thin_hand_mode);
  d.set("world_time_display_step_seconds", world_time_display_step_seconds);
  d.set("style_source_scene", STYLE_SOURCE_SCENE_PATH);
  d.set("style_source_burst_script", STYLE_SOURCE_BURST_SCRIPT_PATH);
  d.set("palette", palette);
  d.set("line_style", "wobbly_brown_ink_with_gold_starburst_marks");
  d.set("doodle_features", features);
  d.set("current_seconds_since_midnight", now);
  d.set("hand_angles", get_hand_angles_for_time(now).to_dictionary());
  return d;
}

Vector2 UglyAnalogClock::get_drawing_size() const {
  Vector2 s = get_size();
  return s.x <= 0 || s.y <= 0 ? viewport_size : s;
}

double UglyAnalogClock::get_clock_radius() const {
  Vector2 s = get_drawing_size();
  // The shorter side sets the radius, and nearly all other measures are fractions of it, so the
  // clock scales as a whole and stays round in a wide control.
  return std::min(s.x, s.y) * clock_radius_fraction;
}

int UglyAnalogClock::get_number_font_size() const {
  // The floor of 22 takes over below a radius of about 147; a radius of 200 gives 30.
  return int(std::max(22.0, 0.15 * get_clock_radius()));
}

void UglyAnalogClock::_ready() {
  // Lets mouse input pass through to whatever lies beneath the clock.
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_process(true);
  queue_redraw();
}

void UglyAnalogClock::_process(double) {
  // Redraw only when the displayed whole second changes.
  int64_t whole = int64_t(std::floor(get_current_seconds_since_midnight()));
  // The compared time is already rounded to the display step, so a 60 s step leads to one redraw
  // per displayed minute, not one per second.
  if (whole != last_displayed_second_) {
    last_displayed_second_ = whole;
    queue_redraw();
  }
}

// Builds an ellipse whose points are each pushed in or out by up to half of `wobble`: 0.08 keeps
// them between 0.96 and 1.04 of the radius for hashes from 0 to 1. The same seed and point count
// give the same bumps again. A null `outline` draws the fill alone.
void UglyAnalogClock::draw_wobbly(Vector2 center, double rx, double ry, int points, double seed,
                                  double wobble, Color fill, const Color* outline,
                                  double outline_width) {
  const int n = std::max(points, 3);
  std::vector<Vector2> p;
  p.reserve(size_t(n) + 1);
  for (int j = 0; j < n; ++j) {
    double a = 2.0 * M_PI * j / n;
    double k = 1.0 + (hash_unit(seed + 4.17 * j) - 0.5) * wobble;
    p.push_back(center + Vector2(rx * std::cos(a) * k, ry * std::sin(a) * k));
  }
  draw_colored_polygon(p, fill, {}, nullptr, true);
  if (outline) {
    p.push_back(p.front());
    draw_polyline(p, *outline, outline_width, true);
  }
}

// Draws a bent stroke from a short tail behind the pivot to the tip, then an arrowhead. The head
// reaches 1.75 widths past `length`, so the visible hand is longer than the value passed in.
void UglyAnalogClock::draw_hand(Vector2 pivot, double angle, double length, double width,
                                Color fill, Color outline) {
  const Vector2 d(std::cos(angle), std::sin(angle));
  const Vector2 q(d.y, -d.x);
  const Vector2 tip = pivot + d * length;
  const Vector2 tail = pivot - d * (0.13 * length);
  // The bend sits just past the middle and moves sideways by at most 0.35 of the width. It depends
  // on the angle, so the hand's crookedness shifts as it turns.
  const Vector2 kink =
      pivot + d * (0.52 * length) + q * (std::sin(0.073 * length + 3 * angle) * 0.35 * width);
  const std::vector<Vector2> stroke = {tail, kink, tip};
  // The wider outline goes under the fill, and the difference forms the rim: for a width of 10 the
  // strokes are 25.5 and 16.5, leaving 4.5 px on each side.
  draw_polyline(stroke, outline, std::max(3.0, 2.55 * width), true);
  draw_polyline(stroke, fill, std::max(2.0, 1.65 * width), true);
  std::vector<Vector2> point = {tip + d * (1.75 * width),
                                tip - d * (0.72 * width) + q * (0.95 * width),
                                tip - d * (0.72 * width) - q * (0.95 * width)};
  draw_colored_polygon(point, fill, {}, nullptr, true);
  point.push_back(point.front());
  draw_polyline(point, outline, std::max(1.4, 0.26 * width), true);
}

void UglyAnalogClock::draw_gold_star(Vector2 center, double radius, double rotation, double alpha) {
  std::vector<Vector2> p;
  // Alternating radii over eight vertices give a four-pointed star, with one point up at rotation
  // 0.
  for (int j = 0; j < 8; ++j) {
    double a = rotation + 2.0 * M_PI * j / 8 - M_PI / 2;
    p.push_back(center + polar(a, j % 2 == 0 ? radius : 0.28 * radius));
  }
  draw_colored_polygon(p, STAR_COLOR.with_alpha(STAR_COLOR.a * alpha), {}, nullptr, true);
  p.push_back(p.front());
  draw_polyline(p, SOFT_INK_COLOR.with_alpha(0.5 * alpha), 1.0, true);
  draw_circle(center, 0.22 * radius, STAR_CORE_COLOR.with_alpha(STAR_CORE_COLOR.a * alpha), true,
              -1.0, true);
}

void UglyAnalogClock::_draw() {
  const Vector2 size = get_drawing_size();
  const double r = get_clock_radius();
  // The face is set slightly right of and above the middle. All later parts are placed from `c`,
  // so they shift with it.
  const Vector2 c = size * 0.5f + Vector2(0.018 * r, -0.012 * r);
  draw_grain_backdrop(*this, size);

  // Rays come right after the backdrop, so the glow and the face cover parts of their inner ends.
  // Evenly spaced angles get a small sine offset, and the hashes vary length and thickness.
  for (int k = 0; k < 32; ++k) {
    double s = k + 1;
    double a = 2.0 * M_PI * k / 32 + std::sin(2.7 * s) * 0.045;
    draw_line(c + polar(a, r * (1.02 + 0.05 * hash_unit(5.17 * s))),
              c + polar(a, r * (1.18 + 0.27 * hash_unit(9.31 * s))), RAY_COLOR,
              engine::lerp(1.4, 4.2, hash_unit(13.0 * s)), true);
  }

  const Color glow_outline = STAR_COLOR.with_alpha(0.28);
  // The order matters from here on: glow, then a dark shape moved down and right as the face's
  // shadow, then the opaque face over both.
  draw_wobbly(c, 1.12 * r, 1.02 * r, 42, 71.0, 0.08, SWORD_GLOW_COLOR, &glow_outline, 2.0);
  draw_wobbly(c + Vector2(0.035 * r, 0.045 * r), 1.02 * r, 0.94 * r, 38, 9.0, 0.065,
              Color(0.12, 0.08, 0.04, 0.28), nullptr, 0.0);
  draw_wobbly(c, r, 0.95 * r, 44, 19.0, 0.075, FACE_COLOR, &INK_COLOR, 8.0);
  {
    // The face's second, pale outline over the ink one.
    std::vector<Vector2> p;
    // Repeats the face's numbers from the call above: 44 points, seed 19, wobble 0.075 and height
    // 0.95. They must change together, or the pale line leaves the ink outline it is meant to
    // follow.
    for (int j = 0; j < 44; ++j) {
      double a = 2.0 * M_PI * j / 44;
      double k = 1.0 + (hash_unit(19.0 + 4.17 * j) - 0.5) * 0.075;
      p.push_back(c + Vector2(r * std::cos(a) * k, 0.95 * r * std::sin(a) * k));
    }
    p.push_back(p.front());
    draw_polyline(p, STAR_CORE_COLOR.with_alpha(0.32), 2.0, true);
  }
  draw_wobbly(c + Vector2(-0.25 * r, 0.18 * r), 0.26 * r, 0.13 * r, 18, 211.0, 0.18,
              FACE_PATCH_COLOR, &SOFT_INK_COLOR, 2.0);

  for (int i = 0; i < 60; ++i) {
    bool hour_tick = i % 5 == 0;
    double dir = clock_fraction_to_angle(i / 60.0);
    // One push moves both ends of a tick, so ticks sit unevenly but keep their length. At a radius
    // of 200 it is at most 3.6 px either way, and hour ticks are 24 px long against 11 px for the
    // others.
    double push = engine::lerp(-0.018 * r, 0.018 * r, hash_unit(1.73 * i));
    double outer = r * (0.87 + (hour_tick ? 0.015 : 0.0)) + push;
    double inner = outer - (hour_tick ? 0.12 * r : 0.055 * r);
    draw_line(c + polar(dir, inner), c + polar(dir, outer), hour_tick ? INK_COLOR : SOFT_INK_COLOR,
              hour_tick ? 4.4 : 2.0, true);
  }

  // Without a font the numerals are left out and the rest of the clock is still drawn.
  if (std::shared_ptr<engine::Font> font = engine::default_ui_font()) {
    const int font_size = get_number_font_size();
    for (int h = 1; h <= 12; ++h) {
      // Twelve becomes fraction 0, straight up, and 3 becomes 0.25, to the right. The jitter then
      // moves each numeral by up to 0.035 of the radius per axis, the same way on every redraw.
      double dir = clock_fraction_to_angle((h % 12) / 12.0);
      Vector2 jitter((hash_unit(14.1 * h) - 0.5) * 0.07 * r,
                     (hash_unit(22.4 * h) - 0.5) * 0.07 * r);
      Vector2 anchor = c + polar(dir, 0.66 * r) + jitter;
      std::string text = std::to_string(h);
      Vector2 measured = font->get_string_size(text, font_size);
      // The text is drawn left-aligned, so half its measured width is taken off to centre one- and
      // two-digit numbers alike on the anchor.
      Vector2 origin = anchor + Vector2(-0.5 * measured.x, 0.34 * measured.y);
      double lift = 1 + 0.6 * hash_unit(31.0 * h);
      // The pale copy goes first, about 2 to 3 px down and right, so the ink numeral on top stays
      // readable.
      draw_string(font, origin + Vector2(2 * lift, 2 * lift), text,
                  engine::HorizontalAlignment::LEFT, -1.0, font_size,
                  STAR_CORE_COLOR.with_alpha(0.62));
      draw_string(font, origin, text, engine::HorizontalAlignment::LEFT, -1.0, font_size,
                  INK_COLOR);
    }
  }

  const ClockHandAngles angles = get_hand_angles_for_time(get_current_seconds_since_midnight());
  // The hands turn about a pin set a little off the face's centre, while ticks and numerals are
  // placed around `c`, so a hand doesn't point exactly at its mark.
  const Vector2 p = c + Vector2(0.025 * r, -0.015 * r);
  // Drawn from shortest and thickest to longest and thinnest, so no hand hides the one below it
  // completely.
  draw_hand(p, angles.hour, 0.43 * r, 0.055 * r, HILT_COLOR, INK_COLOR);
  draw_hand(p, angles.minute, 0.66 * r, 0.04 * r, BLADE_COLOR, BLADE_SHADOW_COLOR);
  if (thin_hand_mode != THIN_HAND_HIDDEN)
    draw_hand(p, angles.thin, 0.78 * r, 0.014 * r, STAR_COLOR, INK_COLOR);

  // The pin comes after the hands to cover the place where they cross. Its shadow offset is a
  // fixed 3 px and does not scale with the radius.
  draw_circle(p + Vector2(3, 3), 0.075 * r, Color(0.12, 0.08, 0.04, 0.26), true, -1.0, true);
  draw_circle(p, 0.068 * r, STAR_CORE_COLOR, true, -1.0, true);
  draw_arc(p, 0.072 * r, 0.0, 2.0 * M_PI, 24, INK_COLOR, 2.6, true);
  draw_line(p + Vector2(-0.03 * r, -0.01 * r), p + Vector2(0.035 * r, 0.02 * r), INK_COLOR, 2.0,
            true);

  // Steps of 1.71 radians, about 98 degrees, scatter the ten stars around the clock without an
  // even spacing. They lie between 1.17 and 1.58 radii from the centre, outside the face, and are
  // drawn last, over the rays.
  for (int k = 0; k < 10; ++k) {
    double s = k + 3;
    double a = 1.71 * s;
    Vector2 at = c + polar(a, r * engine::lerp(1.17, 1.58, hash_unit(3.19 * s)));
    draw_gold_star(at, r * engine::lerp(0.018, 0.045, hash_unit(7.13 * s)), 0.8 * a,
                   0.45 + 0.45 * hash_unit(2.0 * s));
  }
}

}  // namespace vellicor
