// UglyAnalogClock: a working analog clock in a lumpy, hand-inked doodle
// style over the grain backdrop. By default it shows the world clock (the
// "WorldTime" node at the root); it can show the system's local time or a
// fixed time instead. A thin third hand shows the day's progress or the
// seconds, or is hidden. It takes no input.
//
// Times are seconds since midnight, kept in doubles; NaN or infinite times
// read as 0. Angles are radians, 0 along +x, clockwise on screen; a clock
// fraction f points at (f mod 1) * 2 pi - pi / 2, so 0 is straight up.
#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/ui/control.h"

namespace vellicor {

inline constexpr const char* ANALOG_CLOCK_DEMO_SCENE = "scenes/experiments/analog_clock_demo";

struct ClockHandAngles {
  double hour = 0.0;
  double minute = 0.0;
  double second = 0.0;
  double day_progress = 0.0;
  double thin = 0.0;
  std::string thin_hand_mode;
  engine::Dictionary to_dictionary() const;
};

class UglyAnalogClock : public engine::Control {
 public:
  static constexpr double SECONDS_PER_DAY = 86400.0;
  static constexpr const char* TIME_SOURCE_WORLD_TIME = "world_time";
  static constexpr const char* TIME_SOURCE_SYSTEM = "system";
  static constexpr const char* TIME_SOURCE_FIXED = "fixed";
  static constexpr const char* THIN_HAND_DAY_PROGRESS = "day_progress";
  static constexpr const char* THIN_HAND_GAME_SECONDS = "game_seconds";
  static constexpr const char* THIN_HAND_HIDDEN = "hidden";
  static constexpr const char* STYLE_SOURCE_SCENE_PATH =
      "scenes/experiments/smug_sword_presentation_scene";
  static constexpr const char* STYLE_SOURCE_BURST_SCRIPT_PATH =
      "scripts/experiments/gold_star_burst_effect";

  static const engine::Color BACKDROP_COLOR;
  static const engine::Color INK_COLOR;
  static const engine::Color STAR_COLOR;
  static const engine::Color STAR_CORE_COLOR;
  static const engine::Color RAY_COLOR;
  static const engine::Color SWORD_GLOW_COLOR;
  static const engine::Color BACKDROP_EDGE_COLOR;
  static const engine::Color GRAIN_COLOR;
  static const engine::Color SOFT_INK_COLOR;
  static const engine::Color FACE_COLOR;
  static const engine::Color FACE_PATCH_COLOR;
  static const engine::Color BLADE_COLOR;
  static const engine::Color BLADE_SHADOW_COLOR;
  static const engine::Color HILT_COLOR;

  UglyAnalogClock() : Control("UglyAnalogClock") {}
  std::string get_class_name() const override { return "UglyAnalogClock"; }

  // Assigned directly (as a scene does), these are stored without normalising.
  // The drawing size while the clock has no size of its own; no minimum: the
  // clock draws at the window's size, however small.
  engine::Vector2 viewport_size{1280.0, 720.0};
  std::string time_source = TIME_SOURCE_WORLD_TIME;
  std::string thin_hand_mode = THIN_HAND_DAY_PROGRESS;
  double fixed_time_seconds = 45296.0;
  double clock_radius_fraction = 0.34;
  double world_time_display_step_seconds = 60.0;
  double fixed_display_step_seconds = 1.0;

  ClockHandAngles get_hand_angles_for_time(double time_seconds) const;
  engine::Dictionary get_clock_summary() const;
  // Switch the source to "fixed" and store the time mod 86400.
  void set_display_time_seconds(double seconds);
  void set_fixed_time_seconds_for_tests(double seconds) { set_display_time_seconds(seconds); }
  void set_thin_hand_mode(const std::string& mode);
  void use_world_time();
  void use_real_time();

  // The displayed time, after quantizing.
  double get_current_seconds_since_midnight() const;
  // The drawing size and the clock's radius and font size at it.
  engine::Vector2 get_drawing_size() const;
  double get_clock_radius() const;
  int get_number_font_size() const;

  void _ready() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  void draw_hand(engine::Vector2 pivot, double angle, double length, double width,
                 engine::Color fill, engine::Color outline);
  void draw_wobbly(engine::Vector2 center, double rx, double ry, int points, double seed,
                   double wobble, engine::Color fill, const engine::Color* outline,
                   double outline_width);
  void draw_gold_star(engine::Vector2 center, double radius, double rotation, double alpha);

  int64_t last_displayed_second_ = -1;
};

}  // namespace vellicor
