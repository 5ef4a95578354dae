// Dice pools: clamped sides and counts with one log line each, seeded
// repeatability, the roll record and its notation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dice/dice.h"
#include "engine/core/log.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;

namespace {

// Registers itself as the log sink for its own lifetime. The destructor sets the sink to null, not
// back to an earlier one, so two instances must not overlap: the first to go would cut off the
// other.
struct CaptureLog : engine::LogSink {
  std::vector<std::string> lines;
  CaptureLog() { engine::set_log_sink(this); }
  ~CaptureLog() override { engine::set_log_sink(nullptr); }
  // The text is copied into a std::string because the view may not outlive the call. The flag is
  // dropped, so tests compare the text alone.
  void write(bool, std::string_view line) override { lines.emplace_back(line); }
};

}  // namespace

TEST(DicePool, ClampsWithOneLogLineEach) {
  struct Case {
    int64_t sides, count;
    int64_t want_sides, want_count;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {6, 2, 6, 2, {}},
      {6, 0, 6, 1, {"WARNING: Dice count must be at least 1."}},
      {1, 1, 2, 1, {"WARNING: Dice must have at least 2 sides."}},
      {-7,
       -3,
       2,
       1,
       {"WARNING: Dice must have at least 2 sides.", "WARNING: Dice count must be at least 1."}},
  };
  for (const Case& c : cases) {
    CaptureLog log;
    DicePool pool = Dice::d(c.sides, c.count);
    EXPECT_EQ(pool.sides, c.want_sides);
    EXPECT_EQ(pool.count, c.want_count);
    // Compared before roll(), so just the lines written by d() count. For -7 and -3 that is the
    // sides warning, then the count warning, in this order.
    EXPECT_EQ(log.lines, c.log) << c.sides << "d" << c.count;
    const DiceRollResult r = pool.roll();
    EXPECT_EQ(r.count(), c.want_count);
    for (int64_t v : r.rolls) {
      EXPECT_GE(v, 1);
      EXPECT_LE(v, c.want_sides);
    }
  }
  // d(1) rolls a two-sided die: both faces come up.
  CaptureLog quiet;
  // The sink above takes the warning this call writes. A fair coin practically cannot miss a face
  // in 200 flips, and the fixed seed makes the outcome repeatable.
  DicePool coin = Dice::d(1, 200);
  coin.with_seed(3);
  const DiceRollResult flips = coin.roll();
  EXPECT_NE(std::count(flips.rolls.begin(), flips.rolls.end(), 1), 0);
  EXPECT_NE(std::count(flips.rolls.begin(), flips.rolls.end(), 2), 0);
}

TEST(DicePool, SeededPoolsRepeat) {
  // The factory takes the count first while d() takes the sides first, so both pools are 3d20 and
  // must draw the same sequence.
  DicePool a = Dice::d20(3);
  DicePool b = Dice::d(20, 3);
  a.with_seed(424242);
  b.with_seed(424242);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.roll().rolls, b.roll().rolls) << i;

  // Reseeding restarts the sequence; another seed gives another sequence.
  a.with_seed(7);
  std::vector<int64_t> first;
  for (int i = 0; i < 10; ++i) first.push_back(a.roll().rolls[0]);
  a.with_seed(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.roll().rolls[0], first[size_t(i)]);
  // This pool has already rolled 20 times under another seed; reseeding starts it afresh, so its
  // ten values are comparable with those of the other pool.
  b.with_seed(8);
  std::vector<int64_t> other;
  for (int i = 0; i < 10; ++i) other.push_back(b.roll().rolls[0]);
  EXPECT_NE(first, other);
}

TEST(DicePool, FacesAreUniform) {
  // 6000 seeded d6 rolls: chi-squared over 5 degrees of freedom stays below
  // 20.5 (p = 0.001) for a fair die.
  DicePool pool = Dice::d6(6000);
  pool.with_seed(20260617);
  const DiceRollResult r = pool.roll();
  // Seven slots let a face index its own counter; slot 0 stays unused.
  int64_t counts[7] = {};
  for (int64_t v : r.rolls) ++counts[v];
  // Each face is expected 6000 / 6 = 1000 times. A face seen 1030 times adds 30 * 30 / 1000 = 0.9
  // to the sum.
  double chi2 = 0;
  for (int face = 1; face <= 6; ++face)
    chi2 += (counts[face] - 1000.0) * (counts[face] - 1000.0) / 1000.0;
  EXPECT_LT(chi2, 20.5);
}

TEST(DicePool, ModifierAndFactories) {
  DicePool pool = Dice::d8(2, 3);
  pool.with_seed(1);
  const DiceRollResult before = pool.roll();
  EXPECT_EQ(before.modifier, 3);
  // with_modifier changes the pool itself, as the next roll shows, and its return value can be
  // read or chained.
  EXPECT_EQ(pool.with_modifier(-2).modifier, -2);
  const DiceRollResult after = pool.roll();
  EXPECT_EQ(before.modifier, 3);  // a result already made keeps its modifier
  EXPECT_EQ(after.modifier, -2);
  EXPECT_EQ(after.total(), after.rolls[0] + after.rolls[1] - 2);

  const int64_t sides[] = {Dice::d4().sides,  Dice::d6().sides,  Dice::d8().sides,
                           Dice::d10().sides, Dice::d12().sides, Dice::d20().sides,
                           Dice::d100().sides};
  EXPECT_EQ(std::vector<int64_t>(std::begin(sides), std::end(sides)),
            (std::vector<int64_t>{4, 6, 8, 10, 12, 20, 100}));
  // The arguments are sides, count and modifier, while the notation puts the count first.
  const DiceRollResult once = Dice::roll(12, 4, 1);
  EXPECT_EQ(once.count(), 4);
  EXPECT_EQ(once.sides, 12);
  EXPECT_EQ(once.notation(), "4d12+1");
}

TEST(DiceRollResult, NotationTotalAndRecord) {
  struct Case {
    int64_t sides;
    std::vector<int64_t> rolls;
    int64_t modifier;
    const char* notation;
    int64_t total;
    const char* text;
  };
  const Case cases[] = {
      {6, {2, 5}, -3, "2d6-3", 4, "2d6-3 [2, 5] = 4"},
      {6, {2, 5}, 0, "2d6", 7, "2d6 [2, 5] = 7"},
      {6, {3, 5}, 1, "2d6+1", 9, "2d6+1 [3, 5] = 9"},
      {20, {17}, 0, "1d20", 17, "1d20 [17] = 17"},
      {8, {1, 2, 3}, -2, "3d8-2", 4, "3d8-2 [1, 2, 3] = 4"},
  };
  for (const Case& c : cases) {
    const DiceRollResult r(c.sides, c.rolls, c.modifier);
    EXPECT_EQ(r.notation(), c.notation);
    EXPECT_EQ(r.total(), c.total);
    EXPECT_EQ(r.to_string(), c.text);
  }
  // The real 5.0 becomes 5 and the string becomes 0 but still counts as a die, hence 3d6 and a
  // total of 2 + 5 + 0 - 3 = 4.
  const DiceRollResult r(6, Array{2, 5.0, "x"}, -3);
  EXPECT_EQ(r.to_dictionary(), (Dictionary{{"notation", "3d6-3"},
                                           {"sides", 6},
                                           {"count", 3},
                                           {"rolls", Array{2, 5, 0}},
                                           {"modifier", -3},
                                           {"total", 4}}));
  // Reals that are not finite or not small are whole numbers too: NaN
  // counts 0 like any non-number, the rest are clamped.
  const double inf = std::numeric_limits<double>::infinity();
  const DiceRollResult odd(6, Array{std::nan(""), inf, -1e300, 2.9}, 0);
  EXPECT_EQ(odd.rolls, (std::vector<int64_t>{0, 1'000'000'000, -1'000'000'000, 2}));
  // The two clamped values cancel out: 0 + 1000000000 - 1000000000 + 2 = 2, with 2.9 cut down to
  // 2.
  EXPECT_EQ(odd.total(), 2);
}
