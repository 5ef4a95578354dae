// The analog clock: hand angles at known times, the displayed time from each
// source with its quantizing, the setters, the summary and the drawing size.
#include "experiments/ugly_analog_clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/scene/scene_tree.h"
#include "time_ui/world_time_controller.h"

namespace vellicor {
namespace {

constexpr double PI = M_PI;

// Runs the clock as the current scene with a world clock beside it under the root. Most tests set
// a time on one of the two and read back what the clock would show, without waiting for real time
// to pass.
struct ClockFixture : ::testing::Test {
  void SetUp() override {
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    // Created before the clock enters the tree, so a world time is there to be found from the
    // clock's first step on.
    world = tree.get_root()->create_child<WorldTimeController>();
    auto c = std::make_unique<UglyAnalogClock>();
    // The clock takes its size from the window through its anchors; the size, radius and font
    // checks rely on this.
    c->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
    clock = c.get();
    tree.set_current_scene(std::move(c));
    tree.step(0.0);
  }
  engine::SceneTree tree;
  // Owned by the root, not by the current scene; one test frees it to leave the clock without a
  // world time.
  WorldTimeController* world = nullptr;
  UglyAnalogClock* clock = nullptr;
};

TEST_F(ClockFixture, HandAnglesAtKnownTimes) {
  struct Case {
    double t, hour, minute, second, day;
  };
  // Angles start at 3 o'clock and grow clockwise, so the top of the dial is -PI / 2. For 12:34:56
  // the hour hand has done 2096 of 43200 s, 0.304851 rad, which gives -1.265945. The day hand
  // turns once in 24 hours, so 06:00 puts it at 0 and noon at PI / 2. The angles are not wrapped:
  // 4.29 is more than PI.
  const Case cases[] = {
      {45296, -1.265945, 2.087414, 4.293510, 1.723222},  // 12:34:56
      {0, -PI / 2, -PI / 2, -PI / 2, -PI / 2},           // midnight
      {6 * 3600, PI / 2, -PI / 2, -PI / 2, 0.0},         // 06:00
      {12 * 3600, -PI / 2, -PI / 2, -PI / 2, PI / 2},    // noon
      {NAN, -PI / 2, -PI / 2, -PI / 2, -PI / 2},         // reads as midnight
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ClockHandAngles a = clock->get_hand_angles_for_time(c.t);
    EXPECT_NEAR(a.hour, c.hour, 1e-6);
    EXPECT_NEAR(a.minute, c.minute, 1e-6);
    EXPECT_NEAR(a.second, c.second, 1e-6);
    EXPECT_NEAR(a.day_progress, c.day, 1e-6);
    EXPECT_EQ(a.thin, a.day_progress);
  }
  clock->set_thin_hand_mode("hidden");
  ClockHandAngles hidden = clock->get_hand_angles_for_time(45296);
  // A hidden thin hand still carries an angle, that of the second hand. Code that draws it has to
  // look at the mode, which is why the dictionary includes it.
  EXPECT_EQ(hidden.thin, hidden.second);
  EXPECT_EQ(hidden.to_dictionary().get_string("thin_hand_mode"), "hidden");
}

TEST_F(ClockFixture, AFreshRunShowsTheWorldClockAtSixAndFollowsItByTheMinute) {
  EXPECT_EQ(clock->get_current_seconds_since_midnight(), 6 * 3600.0);
  world->clock.set_time_seconds(12 * 3600 + 34 * 60 + 56.7);
  // World time is shown in steps of 60 s by default and rounded down, so 12:34:56.7 reads
  // 12:34:00.
  EXPECT_EQ(clock->get_current_seconds_since_midnight(), 12 * 3600 + 34 * 60.0);
  clock->set_thin_hand_mode("game_seconds");
  // The thin hand now shows seconds, but the shown time has been cut to a whole minute, so the
  // hand points straight up.
  EXPECT_NEAR(clock->get_clock_summary().get_dict("hand_angles").get_float("thin"), -PI / 2, 1e-9);
  clock->world_time_display_step_seconds = 0.2;  // acts as 1
  // With a step of 1 s, 56.7 becomes 56: rounded down again, not to the nearest.
  EXPECT_EQ(clock->get_current_seconds_since_midnight(), 12 * 3600 + 34 * 60 + 56.0);
  // Written straight to the field to get a NaN in without going through the setter. The clock must
  // then show midnight, since NaN would spread into each hand's angle.
  world->clock.seconds_today = NAN;
  EXPECT_EQ(clock->get_current_seconds_since_midnight(), 0.0);
}

TEST_F(ClockFixture, WithoutAWorldClockItShowsTheFixedTime) {
  // The world pointer is dead from here on and must not be used again in this test.
  world->get_parent()->free_child(world);
  EXPECT_EQ(clock->get_current_seconds_since_midnight(), 45296.0);
  // In no tree at all, so there is nowhere to look for a world clock; the same fixed time applies.
  UglyAnalogClock outside;
  EXPECT_EQ(outside.get_current_seconds_since_midnight(), 45296.0);
}

TEST_F(ClockFixture, FixedTimesWrapIntoTheDay) {
  struct Case {
    double set, shown;
  };
  // One second before midnight is 86399, 90000 is 86400 + 3600, and fractions are dropped.
  for (Case c : {Case{-1, 86399}, Case{90000, 3600}, Case{45296.6, 45296}}) {
    // Switching back to world time first makes each case show that setting a time also changes the
    // source to "fixed".
    clock->use_world_time();
    clock->set_display_time_seconds(c.set);
    EXPECT_EQ(clock->time_source, "fixed");
    EXPECT_EQ(clock->get_current_seconds_since_midnight(), c.shown) << c.set;
  }
}

TEST_F(ClockFixture, ThinHandModesAndTimeSourcesInTheSummary) {
  // Names that are not known, the empty one included, end up as "day_progress", so the stored mode
  // is one of three.
  for (const char* m : {"game_seconds", "hidden", "day_progress", "sideways", ""}) {
    clock->set_thin_hand_mode(m);
    std::string want =
        std::string(m) == "game_seconds" || std::string(m) == "hidden" ? m : "day_progress";
    EXPECT_EQ(clock->thin_hand_mode, want) << m;
  }
  clock->use_real_time();
  EXPECT_TRUE(clock->get_clock_summary().get_bool("uses_system_time"));
  // Set on the field, past the setters. The name is reported as it stands and does not count as
  // system time, yet the seconds shown do come from the system clock.
  clock->time_source = "sundial";
  engine::Dictionary s = clock->get_clock_summary();
  EXPECT_FALSE(s.get_bool("uses_system_time"));
  EXPECT_EQ(s.get_string("time_source"), "sundial");
  // The time of day differs from run to run, so the check is that it is whole, not what it is.
  double now = s.get_float("current_seconds_since_midnight");
  EXPECT_EQ(now, std::floor(now)) << "system time in whole seconds";
  EXPECT_EQ(s.get_string("style"), "ugly_doodle_analog_clock");
  EXPECT_EQ(s.get_array("doodle_features").size(), 5);
  EXPECT_EQ(s.get_dict("palette").size(), 6);
  EXPECT_EQ(s.get_string("style_source_scene"), "scenes/experiments/smug_sword_presentation_scene");
}

TEST_F(ClockFixture, ItsSizeRadiusAndFontAtTheReferenceWindow) {
  EXPECT_EQ(clock->get_drawing_size(), engine::Vector2(1280, 720));
  // 0.34 of the window's height of 720.
  EXPECT_NEAR(clock->get_clock_radius(), 244.8, 1e-4);
  EXPECT_EQ(clock->get_number_font_size(), 36);
  // The clock fills the window, so without this it would take the clicks meant for controls
  // beneath it.
  EXPECT_EQ(clock->get_mouse_filter(), engine::Control::MOUSE_FILTER_IGNORE);
  UglyAnalogClock unsized;
  EXPECT_EQ(unsized.get_drawing_size(), engine::Vector2(1280, 720));
}

TEST_F(ClockFixture, ItRedrawsOnlyWhenTheShownSecondChangesAndDrawsTheSameTwice) {
  clock->set_display_time_seconds(45296);
  // Two frames let the redraw caused by the new time happen before the counter is read.
  tree.step(1.0 / 60);
  tree.step(1.0 / 60);
  uint64_t drawn = clock->get_draw_generation();
  // Half a second of frames. With a fixed time the shown second stays the same, so the drawing
  // must not be made again.
  for (int i = 0; i < 30; ++i) tree.step(1.0 / 60);
  EXPECT_EQ(clock->get_draw_generation(), drawn) << "a fixed time never redraws by itself";
  // Copied, because the redraw below replaces the clock's own list. Equal points and texts mean
  // that the doodled lines do not wobble from one drawing to the next.
  const engine::DrawList first = clock->get_draw_list();
  clock->redraw_now();
  const engine::DrawList& second = clock->get_draw_list();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first.commands()[i].points, second.commands()[i].points);
    EXPECT_EQ(first.commands()[i].text, second.commands()[i].text);
  }
}

}  // namespace
}  // namespace vellicor
