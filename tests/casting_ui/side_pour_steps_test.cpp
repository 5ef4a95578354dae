// The side pour's steps on their own, with no screen: one pour from the mold
// to cooling by chain positions and frame times, what a release does with and
// without flow, the settling after a pour, and the preview only a finished
// pour offers.
#include "casting_ui/side_pour_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "casting/molten_pour_state.h"

namespace vellicor {
namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr double TRAVEL = 46.0;

struct Steps {
  Steps() { steps.set_mold(nullptr, {}); }
  // Takes the chain at y 100 and draws it down to an opening, gently enough
  // that the chain's speed splashes nothing.
  void pull_to(double opening) {
    steps.begin_pull(100);
    for (double v = 0.1; v < opening; v += 0.1) steps.drag_pull(100 + v * TRAVEL, TRAVEL);
    steps.drag_pull(100 + opening * TRAVEL, TRAVEL);
  }
  int frames_until_dry() {
    int n = 0;
    while (steps.valve().held() && n < 1000) {
      steps.meter(FRAME);
      ++n;
    }
    return n;
  }
  SidePourSteps steps;
};

TEST(SidePourSteps, APourFromTheMoldToCooling) {
  Steps s;
  EXPECT_EQ(s.steps.step(), SidePourSteps::STEP_POUR_PREP);
  EXPECT_EQ(s.steps.message(), "Longsword mold set.");
  EXPECT_TRUE(s.steps.accept().empty()) << "nothing poured yet";
  EXPECT_EQ(s.steps.message(), "No poured blade yet.");

  s.steps.fill_cauldron({});
  EXPECT_EQ(s.steps.step(), SidePourSteps::STEP_POUR);
  EXPECT_EQ(s.steps.message(), "Iron cauldron filled.");
  s.pull_to(0.52);
  EXPECT_DOUBLE_EQ(s.steps.valve().opening(), 0.52);
  // About 1.965 s at the ideal opening, then the pour ends with the pointer down.
  EXPECT_NEAR(s.frames_until_dry(), 118, 1);
  EXPECT_EQ(s.steps.step(), SidePourSteps::STEP_RESULT);
  EXPECT_TRUE(s.steps.showing_result());
  EXPECT_EQ(s.steps.message(), "Pour quality 100.");
  EXPECT_DOUBLE_EQ(s.steps.metered_fraction(), 1.0);
  EXPECT_EQ(s.steps.cauldron_visual_state(), "spent_after_pour");

  const engine::Dictionary accepted = s.steps.accept();
  EXPECT_EQ(accepted.get_string("grade"), "Excellent");
  EXPECT_EQ(accepted.get_string("title"), "Poured Longsword");
  EXPECT_EQ(s.steps.step(), SidePourSteps::STEP_COOLING_PENDING);
  EXPECT_FALSE(s.steps.showing_result()) << "the plaque goes; the preview stays";
  EXPECT_TRUE(s.steps.result_visible());
  EXPECT_EQ(s.steps.accept().get_string("grade"), "Excellent") << "accepted again from cooling";
}

// The stats record a mold arrives with is read once: what it gives stands,
// what it lacks is the profile's own.
TEST(SidePourSteps, AMoldsStatsComeFromItsRecordAndElseFromItsOutline) {
  SidePourSteps steps;
  const BladeMoldProfile longsword;
  steps.set_mold(&longsword, {{"length", 4.7}});
  EXPECT_EQ(steps.mold_stats().length, 4.7);
  EXPECT_NEAR(steps.mold_stats().max_width, 2.8, 1e-6);
  steps.set_mold(&longsword, {});
  EXPECT_EQ(steps.mold_stats().to_dictionary(), longsword.get_stats());
}

TEST(SidePourSteps, AReleaseEndsThePourOnlyOnceMetalHasFlowed) {
  Steps s;
  s.steps.fill_cauldron({});
  s.pull_to(0.0);
  for (int i = 0; i < 60; ++i) s.steps.meter(FRAME);
  EXPECT_EQ(s.steps.message(), "Valve closed.");
  s.steps.end_pull();
  EXPECT_EQ(s.steps.step(), SidePourSteps::STEP_POUR) << "a shut valve poured nothing";
  EXPECT_DOUBLE_EQ(s.steps.valve().volume(), 3.0);
  EXPECT_FALSE(s.steps.settle(FRAME));

  s.pull_to(0.52);
  for (int i = 0; i < 30; ++i) s.steps.meter(FRAME);
  s.steps.end_pull();
  EXPECT_EQ(s.steps.step(), SidePourSteps::STEP_RESULT);
  EXPECT_DOUBLE_EQ(s.steps.valve().volume(), 0.0) << "what is left is discarded";
  int settling_steps = 0;
  while (s.steps.settle(0.25)) ++settling_steps;
  EXPECT_EQ(settling_steps, 6) << "1.4 s of settling in steps of 0.25 s";
  EXPECT_DOUBLE_EQ(s.steps.post_release_seconds(), 0.0);
}

TEST(SidePourSteps, NothingToMeterWithoutAHeldChainAndAPullNeedsMetal) {
  Steps s;
  EXPECT_FALSE(s.steps.meter(FRAME));
  s.steps.begin_pull(100);
  EXPECT_FALSE(s.steps.valve().held());
  EXPECT_EQ(s.steps.message(), "Cauldron empty.");
  s.steps.fill_cauldron({});
  s.pull_to(1.0);
  EXPECT_FALSE(s.steps.meter(0.0));
  EXPECT_TRUE(s.steps.meter(FRAME));
  EXPECT_EQ(s.steps.message(), "Too fast - splashing.");
  EXPECT_FALSE(s.steps.retry()) << "no result was showing";
  EXPECT_EQ(s.steps.step(), SidePourSteps::STEP_POUR);
  EXPECT_DOUBLE_EQ(s.steps.valve().volume(), 3.0);
  EXPECT_FALSE(s.steps.valve().held());
}

}  // namespace
}  // namespace vellicor
