// The world clock: rates, advances across midnights both ways, direct
// setting, time parts, pausing and the remainder that must stay below a day.
#include "time/world_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vellicor {
namespace {

// Checks a clock by comparing its state and the signals it sent with times worked out by hand.
// Recorder subscribes to both signals and keeps the emissions in order, so a test can tell how
// many came as well as what they carried. Its callbacks capture its own address, so it has to stay
// in place while the clock can still emit. Where it is built matters too: changes made before that
// go unrecorded.
struct Recorder {
  std::vector<std::pair<double, int64_t>> times;
  std::vector<int64_t> days;
  explicit Recorder(WorldClock& c) {
    c.time_changed.connect([this](double s, int64_t d) { times.emplace_back(s, d); });
    c.day_changed.connect([this](int64_t d) { days.push_back(d); });
  }
};

TEST(WorldClock, AdvancesAndSignals) {
  struct Case {
    const char* name;
    double start_seconds;
    int64_t start_day;
    double advance;  // game seconds
    double end_seconds;
    int64_t end_day;
    std::vector<int64_t> days;
  };
  // In the first row 86395 + 259210 = 345605 = 4 * 86400 + 5, so the clock lands at second 5 of
  // day 4. Four midnights are crossed, yet a single day signal is expected, carrying the day
  // reached.
  const Case cases[] = {
      {"three days and ten seconds over midnight", 86395, 0, 3 * 86400 + 10, 5, 4, {4}},
      {"a minute back over midnight", 30, 3, -60, 86370, 2, {2}},
      {"within the day", 100, 7, 50, 150, 7, {}},
      {"to midnight exactly", 86000, 0, 400, 0, 1, {1}},
      {"two days back", 10, 0, -2 * 86400, 10, -2, {-2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldClock clock;
    clock.set_time_seconds(c.start_seconds, c.start_day);
    Recorder r(clock);
    clock.advance_game_seconds(c.advance);
    EXPECT_NEAR(clock.seconds_today, c.end_seconds, 1e-6);
    EXPECT_EQ(clock.day_index, c.end_day);
    ASSERT_EQ(r.times.size(), 1u);
    EXPECT_EQ(r.times[0].second, c.end_day);
    EXPECT_EQ(r.days, c.days);
  }
}

TEST(WorldClock, RealTimeRateAndPause) {
  WorldClock clock;
  EXPECT_EQ(clock.seconds_today, 6 * 3600.0);
  // A day lasts 1800 real seconds by default, so one real second is 86400 / 1800 = 48 game
  // seconds; the call returns the game seconds it added.
  EXPECT_EQ(clock.advance_real_seconds(1.0), 48.0);
  clock.set_time_seconds(6 * 3600.0, 0);
  Recorder r(clock);
  EXPECT_EQ(clock.advance_real_seconds(1800.0), 86400.0);
  EXPECT_EQ(clock.day_index, 1);
  EXPECT_NEAR(clock.seconds_today, 6 * 3600.0, 1e-6);
  EXPECT_EQ(r.days, std::vector<int64_t>{1});
  // Nothing for steps of 0 or less, or while paused; game seconds and
  // direct setting still work while paused.
  EXPECT_EQ(clock.advance_real_seconds(0.0), 0.0);
  EXPECT_EQ(clock.advance_real_seconds(-3.0), 0.0);
  clock.paused = true;
  EXPECT_EQ(clock.advance_real_seconds(5.0), 0.0);
  EXPECT_EQ(r.times.size(), 1u);
  clock.advance_game_seconds(10);
  clock.set_time_seconds(5, 9);
  EXPECT_EQ(r.times.size(), 3u);
  EXPECT_EQ(clock.day_index, 9);
  clock.advance_game_seconds(0.0);
  EXPECT_EQ(r.times.size(), 3u);

  clock.set_real_seconds_per_game_day(0.0);
  EXPECT_EQ(clock.real_seconds_per_game_day, 1.0);
  EXPECT_EQ(clock.get_time_scale(), 86400.0);
  clock.real_seconds_per_game_day = 0.25;  // set directly: the scale still divides by 1
  EXPECT_EQ(clock.get_time_scale(), 86400.0);
}

TEST(WorldClock, DirectSettingAndParts) {
  WorldClock clock;
  Recorder r(clock);
  // With no day given the seconds wrap but no day is borrowed: -1 becomes 86399 and the day stays
  // 0.
  clock.set_time_seconds(-1.0);
  EXPECT_EQ(clock.seconds_today, 86399.0);
  EXPECT_EQ(clock.day_index, 0);
  clock.set_time_seconds(86400 + 3600, 5);
  EXPECT_EQ(clock.seconds_today, 3600.0);
  EXPECT_EQ(clock.day_index, 5);
  EXPECT_EQ(r.times.size(), 2u);
  // The day went from 0 to 5 by direct setting, which sends time_changed but not day_changed.
  EXPECT_TRUE(r.days.empty());
  clock.set_time_seconds(12 * 3600 + 34 * 60 + 56.7, 2);
  engine::Dictionary parts = clock.get_time_parts();
  EXPECT_EQ(parts.get_int("hour"), 12);
  EXPECT_EQ(parts.get_int("minute"), 34);
  EXPECT_EQ(parts.get_int("second"), 56);
  EXPECT_NEAR(parts.get_float("seconds_today"), 45296.7, 1e-9);
  EXPECT_EQ(parts.get_int("day_index"), 2);
  EXPECT_NEAR(parts.get_float("day_fraction"), 45296.7 / 86400, 1e-12);
  EXPECT_EQ(parts.get_float("time_scale"), 48.0);
}

TEST(WorldClock, TinyNegativeRemaindersStayBelowADay) {
  WorldClock clock;
  clock.set_time_seconds(0.0, 3);
  // Near 86400 doubles lie about 1.5e-11 apart, so 86400 - 1e-13 rounds to 86400 itself. A plain
  // wrap would thus leave a full day and an hour of 24.
  clock.advance_game_seconds(-1e-13);
  EXPECT_LT(clock.seconds_today, 86400.0);
  EXPECT_GE(clock.seconds_today, 0.0);
  EXPECT_EQ(clock.day_index, 2);
  EXPECT_EQ(clock.get_time_parts().get_int("hour"), 23);
  clock.set_time_seconds(-1e-13, 0);
  EXPECT_LT(clock.seconds_today, 86400.0);
  EXPECT_LT(clock.get_day_fraction(), 1.0);
  // Weeks round down, also before day 0.
  struct Week {
    int64_t day, week;
  };
  // Integer division alone would put day -1 in week 0, since it truncates towards zero.
  for (Week w : {Week{0, 0}, Week{6, 0}, Week{7, 1}, Week{-1, -1}, Week{-7, -1}, Week{-8, -2}}) {
    clock.day_index = w.day;
    EXPECT_EQ(clock.get_week_index(), w.week) << w.day;
  }
}

}  // namespace
}  // namespace vellicor
