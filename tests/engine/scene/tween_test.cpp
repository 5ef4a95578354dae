/*
 * Checks easing curves as plain functions of time, then tweens as timelines moved on by
 * SceneTree::step. The setters write into local variables, so the values after a step show how far
 * each part has come. Step sizes are picked to land inside a part or run past its end, which shows
 * leftover time passing on to the next part.
 */
#include "engine/scene/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/scene/scene_tree.h"

using namespace vellicor::engine;

TEST(Tween, EasingCurves) {
  using T = TransitionType;
  using E = EaseType;
  for (T t : {T::LINEAR, T::SINE, T::QUAD, T::CUBIC, T::BACK})
    for (E e : {E::IN, E::OUT, E::IN_OUT, E::OUT_IN}) {
      EXPECT_NEAR(ease_value(t, e, 0.0), 0.0, 1e-12);
      EXPECT_NEAR(ease_value(t, e, 1.0), 1.0, 1e-12);
      EXPECT_NEAR(ease_value(t, e, -3.0), 0.0, 1e-12);  // clamped to [0, 1]
      // The two halves of IN_OUT meet in the middle, at 0.5 for each of these curves.
      if (e == E::IN_OUT) {
        EXPECT_NEAR(ease_value(t, e, 0.5), 0.5, 1e-12);
      }
    }
  struct Case {
    T trans;
    E ease;
    double t, want;
  };
  // The BACK cases use f(t) = (back + 1)t^3 - back t^2, about -0.088 at t = 0.5. OUT is the
  // mirrored curve 1 - f(1 - t), about 1.088 there.
  const double back = 1.70158;
  const Case cases[] = {
      {T::LINEAR, E::IN, 0.25, 0.25},
      {T::SINE, E::IN, 0.5, 1.0 - std::cos(std::numbers::pi / 4.0)},
      {T::SINE, E::OUT, 0.5, std::sin(std::numbers::pi / 4.0)},
      {T::CUBIC, E::IN, 0.5, 0.125},
      {T::CUBIC, E::OUT, 0.5, 0.875},
      {T::CUBIC, E::IN_OUT, 0.25, 0.0625},
      {T::BACK, E::IN, 0.5, (back + 1.0) * 0.125 - back * 0.25},
      {T::BACK, E::OUT, 0.5, 1.0 - ((back + 1.0) * 0.125 - back * 0.25)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ease_value(c.trans, c.ease, c.t), c.want, 1e-12)
        << int(c.trans) << "/" << int(c.ease) << " at " << c.t;
  EXPECT_LT(ease_value(T::BACK, E::IN, 0.2), 0.0);   // pulls back first
  EXPECT_GT(ease_value(T::BACK, E::OUT, 0.8), 1.0);  // overshoots
}

TEST(Tween, SequentialAndParallelStepsThroughSetters) {
  SceneTree tree;
  double a = 0.0;
  Vector2 pos(0, 0);
  Color col(0, 0, 0, 1);
  std::vector<std::string> calls;

  // On the tween's clock, a runs from 0 to 1.0 with pos beside it until 0.5, the callback fires at
  // 1.0, and the colour waits until 1.5 and ends at 2.5. The steps below reach 0.25, 0.75, 1.25,
  // 2.0, 3.0 and 4.0.
  auto tw = tree.create_tween();
  tw->tween_property<double>([&] { return a; }, [&](double v) { a = v; }, 10.0, 1.0);
  tw->parallel().tween_property<Vector2>([&] { return pos; }, [&](Vector2 v) { pos = v; },
                                         Vector2(4, 8), 0.5);
  tw->tween_callback([&] { calls.push_back("after first step"); });
  tw->tween_property<Color>([&] { return col; }, [&](Color c) { col = c; }, Color(1, 1, 1, 1), 1.0)
      .set_delay(0.5);
  int finished = 0;
  tw->finished.connect([&] { ++finished; });

  tree.step(0.25);
  EXPECT_DOUBLE_EQ(a, 2.5);
  EXPECT_EQ(pos, Vector2(2, 4));
  tree.step(0.5);  // pos done at 0.5, a still going
  EXPECT_DOUBLE_EQ(a, 7.5);
  EXPECT_EQ(pos, Vector2(4, 8));
  EXPECT_TRUE(calls.empty());
  tree.step(0.5);  // a done at 1.0; 0.25 left over goes into the delay
  EXPECT_DOUBLE_EQ(a, 10.0);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(col, Color(0, 0, 0, 1));  // still in its delay
  tree.step(0.75);                    // 0.5 into the colour change
  EXPECT_NEAR(col.r, 0.5, 1e-6);
  EXPECT_EQ(finished, 0);
  tree.step(1.0);
  EXPECT_EQ(col, Color(1, 1, 1, 1));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tw->is_valid());
  // A further step shows that finished is not emitted again.
  tree.step(1.0);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(tree.get_tween_count(), 0);
}

TEST(Tween, KillAndOwnerStopEverySetter) {
  SceneTree tree;
  double killed_value = 0.0, owned_value = 0.0;
  bool callback_ran = false;
  auto killed = tree.create_tween();
  killed->tween_method<double>([&](double v) { killed_value = v; }, 0.0, 1.0, 1.0);
  killed->tween_callback([&] { callback_ran = true; });

  Node* owner = tree.get_root()->create_child<Node>("Owner");
  auto owned = owner->create_tween();
  owned->set_trans(TransitionType::SINE)
      .set_ease(EaseType::OUT)
      .tween_method<double>([&](double v) { owned_value = v; }, 0.0, 1.0, 1.0);

  tree.step(0.5);
  EXPECT_DOUBLE_EQ(killed_value, 0.5);
  // Halfway through, SINE with OUT is already at about 0.707, against 0.5 for the tween left at
  // its default curve.
  EXPECT_NEAR(owned_value, std::sin(std::numbers::pi / 4.0), 1e-12);
  killed->kill();
  owner->queue_free();
  tree.step(0.1);  // the owner goes at this frame's end
  // Tweens run before the frees of a frame, so the owned tween may still have moved in that last
  // step; the value to hold is the one after it.
  const double at_free = owned_value;
  // Long enough to pass the end of both tweens: a killed tween that went on would reach 1.0 here
  // and run its callback.
  tree.step(1.0);
  EXPECT_DOUBLE_EQ(killed_value, 0.5);
  EXPECT_FALSE(callback_ran);
  EXPECT_DOUBLE_EQ(owned_value, at_free);
  EXPECT_FALSE(owned->is_valid());
}
