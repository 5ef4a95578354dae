// The rocky spiral: repeatable from its seed, pockets inside the canvas and
// apart where they can be, stamps inside the canvas and out of the pockets,
// and its degenerate settings.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "map/rocky_spiral_generator.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

// Runs the generator over one tall canvas and checks the layouts it returns: the pockets first,
// then the symbols against both the canvas and those pockets. Most cases use default settings and
// vary the seed; others change the settings or shrink the canvas to reach the edge cases. The
// canvas spans x -1200 to 1200 and y -2300 to 400, so its centre is (0, -950), a point the
// one-step case relies on.
const Rect2 CANVAS(-1200, -2300, 2400, 2700);

TEST(RockySpiralGenerator, TheSameSeedGivesTheSameLayout) {
  const RockySpiralSettings settings;
  const ManualMapLayout a = RockySpiralGenerator::generate(settings, CANVAS, 20260619);
  const ManualMapLayout b = RockySpiralGenerator::generate(settings, CANVAS, 20260619);
  const ManualMapLayout c = RockySpiralGenerator::generate(settings, CANVAS, 3);
  EXPECT_EQ(a.symbols, b.symbols);
  EXPECT_EQ(a.pockets, b.pockets);
  EXPECT_NE(a.symbols, c.symbols);
  EXPECT_EQ(RockySpiralGenerator::outer_radius(CANVAS), 1080.0);
  // Hills, mountains and volcanoes all take part.
  int hills = 0, mounts = 0, vulcans = 0;
  for (const PlacedSymbol& s : a.symbols) {
    hills += s.source_id.starts_with("relief-hill-");
    mounts += s.source_id.starts_with("relief-mount-");
    vulcans += s.source_id.starts_with("relief-vulcan-");
    EXPECT_GE(std::fabs(s.rotation), 0.0);
    EXPECT_LE(std::fabs(s.rotation), 0.22);
  }
  EXPECT_GT(hills, 0);
  EXPECT_GT(mounts, hills);
  EXPECT_GT(vulcans, 0);
  // The three prefix counts must add up to the whole list, so a symbol with any other source id
  // fails here.
  EXPECT_EQ(hills + mounts + vulcans, int(a.symbols.size()));
}

TEST(RockySpiralGenerator, PocketsAndStampsKeepTheirBounds) {
  for (int64_t seed : {1, 20260619, 987654321}) {
    const ManualMapLayout layout = RockySpiralGenerator::generate({}, CANVAS, seed);
    // Default settings give seven pockets. The assert ends the test on a wrong count, before the
    // pocket loops run on a bad layout.
    ASSERT_EQ(layout.pockets.size(), 7u);
    for (size_t i = 0; i < layout.pockets.size(); ++i) {
      const GenerationPocket& p = layout.pockets[i];
      EXPECT_GE(p.radius, 190.0);
      EXPECT_LE(p.radius, 290.0);
      EXPECT_EQ(p.kind, RESERVED_CONTENT_POCKET);
      // The whole circle plus a 62 margin must fit, not just the centre. At radius 290 that is
      // 352, so the centre's x lies between -848 and 848. The 1e-3 slack absorbs rounding in the
      // stored coordinates.
      const double keep = p.radius + 62.0;
      EXPECT_GE(p.center.x, CANVAS.position.x + keep - 1e-3) << seed;
      EXPECT_LE(p.center.x, CANVAS.end().x - keep + 1e-3) << seed;
      EXPECT_GE(p.center.y, CANVAS.position.y + keep - 1e-3) << seed;
      EXPECT_LE(p.center.y, CANVAS.end().y - keep + 1e-3) << seed;
    }
    for (const PlacedSymbol& s : layout.symbols) {
      // The 42 margin is inclusive on the low sides and exclusive on the high ones: x runs from
      // -1158 up to, but not including, 1158.
      EXPECT_GE(s.position.x, CANVAS.position.x + 42);
      EXPECT_GE(s.position.y, CANVAS.position.y + 42);
      EXPECT_LT(s.position.x, CANVAS.end().x - 42);
      EXPECT_LT(s.position.y, CANVAS.end().y - 42);
      for (const GenerationPocket& p : layout.pockets) {
        EXPECT_GE(s.position.distance_to(p.center), p.radius + 18.0);
      }
    }
  }
}

TEST(RockySpiralGenerator, PocketsAvoidEachOtherUntilNoRoomIsLeft) {
  // With room to spare they keep the sum of their radii plus 96 apart.
  RockySpiralSettings few;
  few.pocket_count = 3;
  for (int64_t seed : {1, 20260619, 987654321}) {
    const ManualMapLayout roomy = RockySpiralGenerator::generate(few, CANVAS, seed);
    ASSERT_EQ(roomy.pockets.size(), 3u);
    for (size_t i = 0; i < roomy.pockets.size(); ++i) {
      // Starting j below i visits each pair once and never measures a pocket against itself.
      for (size_t j = 0; j < i; ++j) {
        const GenerationPocket& a = roomy.pockets[i];
        const GenerationPocket& b = roomy.pockets[j];
        EXPECT_GE(a.center.distance_to(b.center), a.radius + b.radius + 96.0) << seed;
      }
    }
  }
  // A canvas too small for any pocket: every pocket sits at its centre.
  const Rect2 small(0, 0, 400, 3000);
  // The smallest pocket needs 2 * (190 + 62) = 504 across, but the canvas is 400 wide. The height
  // of 3000 would have room, yet the expected centre is (200, 1500) on both axes.
  const ManualMapLayout crowded = RockySpiralGenerator::generate({}, small, 4);
  ASSERT_EQ(crowded.pockets.size(), 7u);
  for (const GenerationPocket& p : crowded.pockets) EXPECT_EQ(p.center, small.get_center());
  // Each axis is clamped by the radius: x = -50 rises to 100, and y = 9000 drops to 1000 - 100 =
  // 900.
  EXPECT_EQ(RockySpiralGenerator::clamp_circle_to_canvas(Vector2(-50, 9000), 100,
                                                         Rect2(0, 0, 1000, 1000)),
            Vector2(100, 900));
}

TEST(RockySpiralGenerator, DegenerateCounts) {
  RockySpiralSettings one_step;
  one_step.spine_steps = 1;
  one_step.pocket_count = 0;  // still one pocket
  one_step.band_width = 0.0;  // stamps on the spine point itself
  const ManualMapLayout layout = RockySpiralGenerator::generate(one_step, CANVAS, 11);
  ASSERT_EQ(layout.pockets.size(), 1u);
  const double angle = -0.42 * std::numbers::pi;
  // The one spine point, worked out by hand from the canvas centre: radius 170 with y flattened by
  // 0.92, which lands near (42.3, -1101.5).
  const Vector2 spine =
      Vector2(0, -950) + Vector2(std::cos(angle) * 170.0, std::sin(angle) * 170.0 * 0.92);
  // One step places at most three stamps; fewer is allowed.
  ASSERT_LE(layout.symbols.size(), 3u);
  for (const PlacedSymbol& s : layout.symbols) {
    // With no band width, a stamp may stray at most 38 + 44 = 82 from the spine point.
    EXPECT_LE(s.position.distance_to(spine), 38.0 + 44.0 + 1e-3);
    EXPECT_TRUE(s.source_id.starts_with("relief-hill-") ||
                s.source_id.starts_with("relief-mount-"));
    EXPECT_GE(s.scale, 0.68 * 0.82 - 1e-9);
    EXPECT_LE(s.scale, 1.36 * 0.82 + 1e-9);
  }
}

}  // namespace
}  // namespace vellicor
