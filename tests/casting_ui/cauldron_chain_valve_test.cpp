// The cauldron chain valve both casting screens pour with: press, drag and
// release of the chain, the metering of a held chain, and what the valve says.
#include "casting_ui/cauldron_chain_valve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vellicor {
namespace {

using Kind = ChainValveFrame::Kind;
using engine::Rect2;
using engine::Vector2;

TEST(CauldronChainValve, PressDragAndReleaseSetTheOpeningAndChainSpeed) {
  // A press at y 100 with 46 px of travel; each row is one pointer event.
  enum Event { PRESS, DRAG, RELEASE };
  const struct {
    Event event;
    double y;
    bool held;
    double opening;
    double speed;
  } steps[] = {
      {DRAG, 130, false, 0.0, 0.0},  // no chain held: a drag does nothing
      {PRESS, 100, true, 0.0, 0.0},
      {DRAG, 123, true, 0.5, 2.5},  // half the travel down
      {DRAG, 130, true, 30.0 / 46, (30.0 / 46 - 0.5) * 5},
      {DRAG, 180, true, 1.0, (1.0 - 30.0 / 46) * 5},  // past the travel: fully open
      {DRAG, 60, true, 0.0, 5.0},                     // at or above the press point: shut
      {DRAG, 123, true, 0.5, 2.5},
      {PRESS, 200, true, 0.5, 0.0},  // taken again: the opening stays, from a new point
      {DRAG, 223, true, 1.0, 2.5},
      {RELEASE, 0, false, 0.0, 0.0},  // let go: shut
      {DRAG, 300, false, 0.0, 0.0},
      {PRESS, 300, true, 0.0, 0.0},  // a new pull starts shut
  };
  CauldronChainValve valve;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const auto& s = steps[i];
    if (s.event == PRESS) valve.press(s.y);
    if (s.event == DRAG) valve.drag(s.y, 46.0);
    if (s.event == RELEASE) valve.release();
    EXPECT_EQ(valve.held(), s.held) << "step " << i;
    EXPECT_NEAR(valve.opening(), s.opening, 1e-12) << "step " << i;
    EXPECT_NEAR(valve.speed(), s.speed, 1e-12) << "step " << i;
  }
}

TEST(CauldronChainValve, HandleReachGrowsWithTheLayoutScale) {
  const Rect2 handle(100, 100, 40, 30);
  EXPECT_TRUE(CauldronChainValve::reaches_handle(Vector2(82, 115), handle, 1.0));
  EXPECT_FALSE(CauldronChainValve::reaches_handle(Vector2(81, 115), handle, 1.0));
  EXPECT_TRUE(CauldronChainValve::reaches_handle(Vector2(64, 115), handle, 2.0));
  EXPECT_FALSE(CauldronChainValve::reaches_handle(Vector2(60, 115), handle, 2.0));
}

TEST(CauldronChainValve, MeteringDrawsTheCauldronAtTheFlowRate) {
  CauldronChainValve valve;
  EXPECT_EQ(valve.meter(0.1).kind, Kind::NONE) << "no chain held";
  valve.press(0);
  EXPECT_EQ(valve.meter(0.1).kind, Kind::DRY) << "nothing in the cauldron";

  valve.fill();
  const ChainValveFrame shut = valve.meter(0.25);
  EXPECT_EQ(shut.kind, Kind::CLOSED);
  EXPECT_DOUBLE_EQ(shut.seconds, 0.25);
  EXPECT_DOUBLE_EQ(valve.volume(), 3.0) << "a shut valve keeps the metal";
  for (double dt : {0.0, -1.0, std::nan("")}) EXPECT_EQ(valve.meter(dt).kind, Kind::NONE);

  valve.drag(46, 46);  // fully open, chain speed 5
  const double rate = CauldronChainValve::flow_rate(1.0);
  EXPECT_NEAR(rate, 2.61, 1e-12);
  const ChainValveFrame first = valve.meter(0.5);
  EXPECT_EQ(first.kind, Kind::FLOWED);
  EXPECT_DOUBLE_EQ(first.seconds, 0.5);
  EXPECT_DOUBLE_EQ(first.opening, 1.0);
  EXPECT_DOUBLE_EQ(first.speed, 5.0) << "the metal ran at the speed before the fall";
  EXPECT_DOUBLE_EQ(valve.speed(), 3.5);
  EXPECT_NEAR(valve.volume(), 3.0 - rate * 0.5, 1e-12);
  EXPECT_FALSE(first.emptied);

  // The last frame is cut to the metal left: a full cauldron lasts 3 / 2.61 s.
  const ChainValveFrame last = valve.meter(1.0);
  EXPECT_EQ(last.kind, Kind::FLOWED);
  EXPECT_NEAR(last.seconds, 3.0 / rate - 0.5, 1e-12);
  EXPECT_TRUE(last.emptied);
  EXPECT_FALSE(valve.filled());
  EXPECT_DOUBLE_EQ(valve.volume(), 0.0);
  EXPECT_NEAR(valve.speed(), 3.5 - 3.0 * last.seconds, 1e-12);
  EXPECT_EQ(valve.meter(0.1).kind, Kind::DRY);
}

TEST(CauldronChainValve, DrawOffAtAFixedRateAndReset) {
  CauldronChainValve valve;
  valve.fill();
  EXPECT_DOUBLE_EQ(valve.draw_off(1.0, 1.8), 1.0);
  EXPECT_NEAR(valve.fill_fraction(), 1.2 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(valve.draw_off(0.0, 1.8), 0.0) << "no time draws nothing";
  EXPECT_NEAR(valve.draw_off(5.0, 1.8), 1.2 / 1.8, 1e-12);
  EXPECT_FALSE(valve.filled());

  valve.press(10);
  valve.drag(40, 20);
  valve.reset();
  EXPECT_FALSE(valve.held());
  EXPECT_DOUBLE_EQ(valve.opening(), 0.0);
  valve.press(50);
  valve.drag(60, 20);
  EXPECT_DOUBLE_EQ(valve.opening(), 0.5) << "a reset pull starts from the new press";
}

TEST(CauldronChainValve, MessagesAndRisksFollowThePourStateThresholds) {
  const struct {
    double drag_to;  // of a 100 px travel
    const char* message;
    double splash;
    double too_slow;
  } cases[] = {
      {0, "Molten metal flowing.", 0.0, 1.0},  // shut: the drag's own message
      {10, "Too slow - cooling.", 0.0, 12.0 / 22}, {22, "Too slow - cooling.", 0.0, 0.0},
      {50, "Molten metal flowing.", 0.0, 0.0},     {72, "Too fast - splashing.", 0.0, 0.0},
      {86, "Too fast - splashing.", 0.5, 0.0},     {100, "Too fast - splashing.", 1.0, 0.0},
  };
  for (const auto& c : cases) {
    CauldronChainValve valve;
    valve.press(0);
    valve.drag(c.drag_to, 100);
    EXPECT_EQ(valve.valve_message(), c.message) << c.drag_to;
    EXPECT_NEAR(valve.splash_risk(), c.splash, 1e-9) << c.drag_to;
    EXPECT_NEAR(valve.too_slow_risk(), c.too_slow, 1e-9) << c.drag_to;
    EXPECT_EQ(valve.is_shut(), c.drag_to == 0) << c.drag_to;
  }
}

}  // namespace
}  // namespace vellicor
