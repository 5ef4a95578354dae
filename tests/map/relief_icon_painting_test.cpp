// The relief icon painters and the symbol stamp: variant shapes, the painter
// each type takes, record defaults, and when a stamp counts as a mark.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "map/relief_icon_painting.h"

namespace vellicor {
namespace {

using engine::Color;
using engine::Image;
using engine::Vector2;
using engine::Vector2i;

constexpr int SIDE = 200;

Image blank(int side = SIDE) {
  return Image::create(side, side, Color(0, 0, 0, 0));
}

Image painted(const std::string& type, int64_t variant, double size = SIDE) {
  Image image = blank();
  paint_relief_icon(image, ReliefIconBox{Vector2(0, 0), size}, type, variant,
                    MissingReliefSymbols());
  return image;
}

// The first row (from the top) holding any value in the channel, and the
// mean x of that row's marked pixels.
struct TopMark {
  int row = -1;
  double mean_x = 0.0;
};
TopMark top_mark(const Image& image, int channel) {
  for (int y = 0; y < image.get_height(); ++y) {
    double sum = 0.0;
    int count = 0;
    for (int x = 0; x < image.get_width(); ++x) {
      if (image.get_data()[(size_t(y) * image.get_width() + x) * 4 + channel] == 0) continue;
      sum += x;
      ++count;
    }
    if (count) return {y, sum / count};
  }
  return {};
}

TEST(ReliefIconPainting, HillCrestsFollowTheVariant) {
  // Controls at 0.285, 0.31, 0.26 and 0.285 of the box: variant 3 the highest
  // crest, variant 2 the lowest, 1 and 4 alike.
  const int v1 = top_mark(painted("hill", 1), 0).row;
  const int v2 = top_mark(painted("hill", 2), 0).row;
  const int v3 = top_mark(painted("hill", 3), 0).row;
  EXPECT_LT(v3, v1);
  EXPECT_LT(v1, v2);
  EXPECT_EQ(painted("hill", 1).get_data(), painted("hill", 4).get_data());
}

TEST(ReliefIconPainting, MountainPeaksWobbleWithTheVariant) {
  // Wobbles −0.018, 0, 0.018, 0.036, −0.036, −0.018 for variants 1 to 6.
  double peak_x[7] = {};
  for (int v = 1; v <= 5; ++v) peak_x[v] = top_mark(painted("mount", v), 1).mean_x;
  EXPECT_LT(peak_x[5], peak_x[1]);
  EXPECT_LT(peak_x[1], peak_x[2]);
  EXPECT_LT(peak_x[2], peak_x[3]);
  EXPECT_LT(peak_x[3], peak_x[4]);
  EXPECT_NEAR(peak_x[2], 0.48 * SIDE, 2.0);
  // Variant 6 has variant 1's wobble, but an even variant's second peak.
  const Image v6 = painted("mount", 6);
  EXPECT_NEAR(top_mark(v6, 1).mean_x, peak_x[1], 0.5);
  EXPECT_NE(v6.get_data(), painted("mount", 1).get_data());
}

TEST(ReliefIconPainting, TypesShareTheirPainters) {
  EXPECT_EQ(painted("vulcan", 2).get_data(), painted("mount", 2).get_data());
  EXPECT_EQ(painted("conifer_snow", 3).get_data(), painted("conifer", 3).get_data());
  EXPECT_NE(painted("mount_snow", 2).get_data(), painted("mount", 2).get_data());
  EXPECT_EQ(painted("lava_field", 1).get_data(), blank().get_data());
  for (const char* type :
       {"hill", "mount", "mount_snow", "vulcan", "dune", "dead_tree", "cactus", "grass", "swamp",
        "deciduous", "conifer", "conifer_snow", "acacia", "palm"}) {
    const Image image = painted(type, 2, 48);
    EXPECT_NE(image.get_data(), blank().get_data()) << type;
    for (size_t i = 3; i < image.get_data().size(); i += 4) {
      ASSERT_EQ(image.get_data()[i], 0) << type << ": icons never touch water";
    }
  }
}

TEST(ReliefIconPainting, RecordsDefaultToHillVariantOne) {
  const MissingReliefSymbols missing;
  Image from_record = blank();
  paint_relief_icon_record(
      from_record, engine::Dictionary{{"position", Vector2(10, 20)}, {"size", 64.0}}, missing);
  Image explicit_hill = blank();
  paint_relief_icon(explicit_hill, ReliefIconBox{Vector2(10, 20), 64.0}, "hill", 1, missing);
  EXPECT_EQ(from_record.get_data(), explicit_hill.get_data());
  EXPECT_NE(from_record.get_data(), blank().get_data());
  // Without a place or a size there is nothing to draw.
  Image unplaced = blank();
  paint_relief_icon_record(unplaced, engine::Dictionary{{"size", 64.0}, {"type", "mount"}},
                           missing);
  EXPECT_EQ(unplaced.get_data(), blank().get_data());
}

// A symbol source whose mask has one inked pixel at its top-left corner.
class CornerSymbol final : public ReliefSymbolSource {
 public:
  std::string get_source_symbol_id(const std::string&, int64_t) const override {
    return "relief-corner-1";
  }
  Image rasterize_symbol_mask(const std::string&, int64_t, Vector2i size) const override {
    Image mask = empty_relief_mask(clamped_relief_mask_size(size));
    mask.set_pixel(0, 0, Color(0.5, 0.25, 0.0, 1.0));
    mask.set_pixel(1, 0, Color(0.008, 0.008, 0.008, 1.0));  // blank: 0.01 or less
    return mask;
  }
};

TEST(ReliefIconPainting, StampsMarkOrFallBackToThePainter) {
  const CornerSymbol corner;
  // Inside the image the stamp is the mark, and the painter stays idle.
  Image stamped = blank(64);
  stamped.fill(Color(0, 0, 0, 0.4));
  stamped.set_pixel(6, 5, Color(0.8, 0, 0, 0.4));
  paint_relief_icon(stamped, ReliefIconBox{Vector2(5.5, 4.6), 40.0}, "hill", 1, corner);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Color c = stamped.get_pixel(x, y);
      ASSERT_NEAR(c.a, 0.4, 0.003) << "a stamp never changes alpha";
      if (x == 6 && y == 5) {
        EXPECT_NEAR(c.r, 0.8, 0.003);  // never lowered
        EXPECT_NEAR(c.g, 0.25, 0.003);
      } else {
        ASSERT_EQ(c.r + c.g + c.b, 0.0f) << x << "," << y;
      }
    }
  }
  // Hanging over the edge with only blank pixels inside: the painter draws.
  Image fallback = blank(64);
  paint_relief_icon(fallback, ReliefIconBox{Vector2(-1, -3), 40.0}, "hill", 1, corner);
  Image painter = blank(64);
  paint_procedural_relief_icon(painter, ReliefIconBox{Vector2(-1, -3), 40.0}, "hill", 1);
  EXPECT_EQ(fallback.get_data(), painter.get_data());
  EXPECT_NE(painter.get_data(), blank(64).get_data());
}

}  // namespace
}  // namespace vellicor
