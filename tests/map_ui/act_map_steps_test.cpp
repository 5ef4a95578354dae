// The map's steps alone, over a generated act and no screen: the phases of
// a choice, their timings, refusals, and the framings they report in order.
#include "map_ui/act_map_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "map/act_map_generator.h"

namespace vellicor {
namespace {

using Ids = std::vector<int64_t>;
// One simulated frame in seconds. The timing checks allow 0.015, one and a half frames, because a
// phase's end is only noticed on a whole frame.
constexpr double FRAME = 1.0 / 100;

// An act with its steps at the start row. The act has to be generated before its start ids are
// read, and a choice count of 1 gives the lone start that has nothing to fade out.
struct Act {
  explicit Act(int64_t choices = 3) {
    ActMapGeneratorSettings s;
    s.random_seed = 20260617;
    s.choice_count = choices;
    generator = ActMapGenerator(s);
    generator.generate();
    steps.reset(generator.get_start_node_ids());
  }
  // Frames until something is offered; the framings reported meanwhile.
  double run_until_offered(std::vector<Ids>* framings = nullptr, double limit = 3.0) {
    double t = 0;
    // Returns 0 without advancing if something is offered already. If nothing comes up, the result
    // is greater than the limit, which is how a caller can tell that the walk has ended.
    while (steps.reachable().empty() && t <= limit) {
      const ActMapSteps::Report r = steps.advance(FRAME, generator, durations);
      if (framings) framings->insert(framings->end(), r.framings.begin(), r.framings.end());
      t += FRAME;
    }
    return t;
  }
  ActMapGenerator generator;
  ActMapSteps steps;
  ActMapSteps::Durations durations;
};

TEST(ActMapSteps, AStartChoiceFadesTheOthersThenRevealsAndFramesTheNext) {
  Act act;
  ActMapSteps& s = act.steps;
  const Ids starts = act.generator.get_start_node_ids();
  ASSERT_EQ(s.reachable(), starts);
  const ActMapSteps::Report choice = s.choose(starts[1], act.generator);
  EXPECT_TRUE(choice.accepted);
  EXPECT_TRUE(choice.framings.empty()) << "the reveal waits for the fade";
  EXPECT_EQ(s.visible(), Ids{starts[1]});
  // The starts not chosen leave the visible list at once and keep their order here while they
  // fade.
  EXPECT_EQ(s.fading(), (Ids{starts[0], starts[2]}));
  EXPECT_EQ(s.route(), Ids{starts[1]});
  EXPECT_TRUE(s.reachable().empty());
  EXPECT_DOUBLE_EQ(s.node_alpha(starts[0], act.durations), 1.0);
  s.advance(0.175, act.generator, act.durations);
  EXPECT_NEAR(s.node_alpha(starts[0], act.durations), 0.5, 1e-9);

  std::vector<Ids> framings;
  // The fade of 0.35 s is followed by the reveal of 0.32 s, 0.67 s in all, of which 0.175 s were
  // advanced above.
  EXPECT_NEAR(0.175 + act.run_until_offered(&framings), 0.67, 0.015);
  const Ids next = act.generator.get_connected_node_ids(starts[1]);
  EXPECT_EQ(framings, (std::vector<Ids>{next, next})) << "the reveal's begin and its end";
  EXPECT_EQ(s.reachable(), next);
  EXPECT_EQ(s.revealed_layer(), 1);
  EXPECT_DOUBLE_EQ(s.node_alpha(next[0], act.durations), 1.0);
}

TEST(ActMapSteps, ALaterChoiceTravelsThenRevealsFromTheArrival) {
  Act act;
  ActMapSteps& s = act.steps;
  const int64_t start = act.generator.get_start_node_id();
  s.choose(start, act.generator);
  // The framings of this first reveal are dropped here, so the list filled later holds only those
  // of the second choice.
  act.run_until_offered();
  const int64_t next = s.offered().back();
  const ActMapSteps::Report choice = s.choose(next, act.generator);
  ASSERT_TRUE(choice.accepted);
  EXPECT_TRUE(s.travel().active);
  EXPECT_EQ(s.travel().from, start);
  EXPECT_EQ(s.travel().to, next);
  EXPECT_EQ(s.visible(), (Ids{start, next}));
  s.advance(0.31, act.generator, act.durations);
  // The travel takes 0.62 s, so 0.31 s is half of it. The current node changes only on arrival.
  EXPECT_NEAR(s.travel().progress, 0.5, 1e-9);
  EXPECT_EQ(s.current(), start) << "still on the way";
  std::vector<Ids> framings;
  // A later choice has no start row to fade: 0.62 s of travel and 0.32 s of reveal make 0.94 s.
  EXPECT_NEAR(0.31 + act.run_until_offered(&framings), 0.94, 0.015);
  EXPECT_EQ(s.current(), next);
  EXPECT_EQ(s.traveled(), (std::vector<ActMapEdge>{{start, next}}));
  EXPECT_EQ(s.route(), (Ids{start, next}));
  EXPECT_EQ(framings.size(), 2u);
  EXPECT_EQ(s.revealed_layer(), 2);
}

TEST(ActMapSteps, RefusedWhileAnimatingOrNotOfferedWithNothingChanged) {
  Act act;
  ActMapSteps& s = act.steps;
  const Ids starts = act.generator.get_start_node_ids();
  // Ids count up from 1 and the boss is the last node, so the node count is its id. It exists but
  // is not offered yet, whereas 9999 names no node at all; both are refused.
  const int64_t boss = int64_t(act.generator.get_nodes().size());
  EXPECT_FALSE(s.choose(boss, act.generator).accepted);
  EXPECT_FALSE(s.choose(9999, act.generator).accepted);
  EXPECT_EQ(s.current(), -1);
  ASSERT_TRUE(s.choose(starts[0], act.generator).accepted);
  const Ids fading = s.fading();
  EXPECT_FALSE(s.choose(starts[1], act.generator).accepted) << "the fade runs";
  EXPECT_EQ(s.fading(), fading);
  EXPECT_EQ(s.selected_start(), starts[0]);
  // Walked to the boss, nothing is offered any more.
  int choices = 1;
  // A result above 3.0 means that nothing was offered within the limit, which happens once the
  // boss is reached. The cap of 20 ends the loop even if offers never stop.
  while (act.run_until_offered() <= 3.0 && choices < 20) {
    ASSERT_TRUE(s.choose(s.offered().front(), act.generator).accepted);
    ++choices;
  }
  // The start chosen above is the first, and the loop adds six more down to the boss.
  EXPECT_EQ(choices, 7);
  EXPECT_EQ(s.current(), boss);
  EXPECT_TRUE(s.reachable().empty());
  EXPECT_FALSE(s.is_animating());
}

TEST(ActMapSteps, ALoneStartRevealsAtOnceAndAFrameReportsEachFramingInOrder) {
  Act lone(1);
  const int64_t start = lone.generator.get_start_node_id();
  const ActMapSteps::Report choice = lone.steps.choose(start, lone.generator);
  const Ids next = lone.generator.get_connected_node_ids(start);
  // With no other start to fade, the framing comes back from choose() itself; with three starts
  // that report is empty and the framing arrives from a later advance().
  EXPECT_EQ(choice.framings, std::vector<Ids>{next}) << "the reveal begins with the choice";
  EXPECT_EQ(lone.steps.revealing(), next);
  EXPECT_NEAR(lone.run_until_offered(), 0.32, 0.015);

  // Durations shorter than a frame: the fade ends, the reveal begins and
  // ends in one frame, each asking for its framing.
  Act quick;
  // The phases together take far less than one frame of 0.01 s, so the time left over from one
  // phase has to be carried into the next within the same advance().
  quick.durations = {0.001, 0.001, 0.001};
  const int64_t first = quick.generator.get_start_node_id();
  quick.steps.choose(first, quick.generator);
  const ActMapSteps::Report frame = quick.steps.advance(FRAME, quick.generator, quick.durations);
  EXPECT_TRUE(frame.changed);
  const Ids offered = quick.generator.get_connected_node_ids(first);
  // The same ids appear twice because the reveal's begin and its end each report a framing;
  // merging equal entries would lose one.
  EXPECT_EQ(frame.framings, (std::vector<Ids>{offered, offered}));
  EXPECT_EQ(quick.steps.reachable(), offered);
  EXPECT_FALSE(quick.steps.advance(FRAME, quick.generator, quick.durations).changed)
      << "nothing left to animate";
}

}  // namespace
}  // namespace vellicor
