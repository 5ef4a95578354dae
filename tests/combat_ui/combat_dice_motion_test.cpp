// How the dice move: trajectories, the bounce, velocities, orientations and
// where the landed dice rest on the table.
#include "combat_ui/combat_dice_motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat_ui/combat_dice_roll.h"

using namespace vellicor;
using engine::Vector2;
using engine::Vector3;

namespace {

void expect_near(Vector3 a, Vector3 b, double eps = 1e-9) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CombatDiceMotion, ThreeDiceStartInTheirLanesAndComeToRestOnThePlane) {
  const double w = 500, h = 100;
  struct Case {
    Vector2 start, end;  // fractions of w and h
  };
  const Case cases[] = {
      {{0.06, 0.30}, {0.68, 0.51}},
      {{0.11, 0.42}, {0.745, 0.60}},
      {{0.06, 0.54}, {0.81, 0.69}},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::vector<Vector3> t = combat_dice::trajectory(i, w, h);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_NEAR(t[0].x, w * cases[i].start.x, 1e-4);
    EXPECT_NEAR(t[0].y, h * cases[i].start.y, 1e-4);
    EXPECT_LT(t[0].z, 0);
    expect_near(t[3], Vector3(w * cases[i].end.x, h * cases[i].end.y, 0), 1e-4);
    // The sampled path starts on its first point and ends exactly on its last.
    expect_near(combat_dice::sample_trajectory(t, 0.0), t[0]);
    EXPECT_EQ(combat_dice::sample_trajectory(t, 1.0), t[3]);
    EXPECT_EQ(combat_dice::sample_trajectory(t, 7.0), t[3]);
    expect_near(combat_dice::sample_trajectory(t, -2.0), t[0]);
  }
}

TEST(CombatDiceMotion, HalfwayTheBounceLowersTheDieByAboutEight) {
  const std::vector<Vector3> t = combat_dice::trajectory(0, 400, 120);
  const Vector3 bezier = (t[0] + t[1] * 3.0 + t[2] * 3.0 + t[3]) * 0.125;
  const Vector3 at = combat_dice::sample_trajectory(t, 0.5);
  EXPECT_NEAR(at.x, bezier.x, 1e-9);
  EXPECT_NEAR(at.y, bezier.y, 1e-9);
  EXPECT_NEAR(bezier.z - at.z, std::fabs(std::sin(1.35 * engine::PI)) * 9.0, 1e-9);
  EXPECT_NEAR(bezier.z - at.z, 8.02, 0.01);
  // Too short a path has nowhere to go.
  EXPECT_EQ(combat_dice::sample_trajectory({t[0], t[1], t[2]}, 0.5), Vector3());
}

TEST(CombatDiceMotion, VelocitiesFollowTheIndexAndSides) {
  const std::vector<Vector3> t = combat_dice::trajectory(1, 260, 82);
  expect_near(combat_dice::initial_velocity(t, 0.58), (t[1] - t[0]) / 0.58);
  EXPECT_EQ(combat_dice::initial_velocity({t[0]}, 0.58), Vector3());
  expect_near(combat_dice::angular_velocity(0, 20), Vector3(-(8 + 1.6), 6, -10));
  expect_near(combat_dice::angular_velocity(1, 6), Vector3(8 + 0.48, 7.4, 10.8));
  // Fewer than four sides spin like a d4.
  expect_near(combat_dice::angular_velocity(2, 0), combat_dice::angular_velocity(2, 4));
}

TEST(CombatDiceMotion, RestingPoseRepeatsEverySidesValues) {
  for (int sides : combat_dice::SUPPORTED_DIE_SIDES) {
    for (int index = 0; index < 5; ++index) {
      for (int64_t v : {1, 2, 7, 19, 1000}) {
        SCOPED_TRACE(testing::Message() << "d" << sides << " #" << index << " v" << v);
        const Vector3 a = combat_dice::final_orientation(index, sides, v);
        expect_near(a, combat_dice::final_orientation(index, sides, v + sides), 1e-12);
      }
      // Each face of a die rests in a pose of its own, so the value shown
      // is the value rolled.
      for (int64_t v = 1; v <= sides; ++v)
        for (int64_t w = v + 1; w <= sides; ++w)
          EXPECT_GT((combat_dice::final_orientation(index, sides, v) -
                     combat_dice::final_orientation(index, sides, w))
                        .length(),
                    1e-6)
              << v << " and " << w;
    }
  }
  // Values below 1 rest like a 1.
  EXPECT_EQ(combat_dice::final_orientation(0, 20, -5), combat_dice::final_orientation(0, 20, 1));
}

TEST(CombatDiceMotion, RollingTurnsFromTheRestPoseByTheWholeSpin) {
  const Vector3 rest(0.3, -0.2, 0.11), spin(-9, 6, -10);
  expect_near(combat_dice::rolling_orientation(rest, spin, 0.0), rest);
  expect_near(combat_dice::rolling_orientation(rest, spin, 1.0), rest + spin, 1e-12);
  // In between it is always ahead of a steady turn (a quick throw that
  // eases into its landing), along the spin and never far past it.
  for (int i = 1; i < 20; ++i) {
    const double p = i / 20.0;
    const Vector3 d = combat_dice::rolling_orientation(rest, spin, p) - rest;
    const double turned = d.dot(spin) / spin.dot(spin);
    EXPECT_GT(turned, p) << p;
    EXPECT_LT(turned, 1.5) << p;
    expect_near(d, spin * turned, 1e-9);
  }
}

// What the player sees of a landed roll: on the smallest table the overlay
// draws and on a roomy one, each of five dice comes to rest on the table's
// plane with its whole body (its world size reaches that far from its centre)
// inside the table, and a die lower on the table stands lower in the world.
TEST(CombatDiceMotion, EveryLandedDieRestsWholeOnTheTable) {
  for (const Vector2 size : {Vector2(260, 82), Vector2(520, 160)}) {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " die " << i);
      const Vector3 rest = combat_dice::trajectory(i, size.x, size.y)[3];
      const Vector3 world = combat_dice::table_to_world(rest, size);
      const double reach = combat_dice::world_die_size(i);
      EXPECT_EQ(world.z, 0.0);
      EXPECT_LE(std::fabs(world.x) + reach, size.x / 2.0);
      EXPECT_LE(std::fabs(world.y) + reach, size.y / 2.0);
      const Vector3 lower = combat_dice::table_to_world(rest + Vector3(0, 10, 0), size);
      EXPECT_LT(lower.y, world.y);
    }
  }
}

}  // namespace
