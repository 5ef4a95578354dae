// The relief symbol file: every id the map's lookup can reach is there, and
// every symbol rasterises to ink, and landforms to pale faces and mid shading.
#include "content/relief_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/image/svg.h"
#include "map/vantrel_relief_symbol_library.h"

namespace vellicor::content {
namespace {

// Renders the symbols and judges them by counting pixels rather than against stored pictures.
// measure wraps a symbol's body in a square SVG and sorts its opaque pixels by luminance into
// Bands, whose limits then differ for landforms and other symbols. The remaining tests compare the
// id list with the JSON and with the map library's view of the file, and check the colours of the
// -bw bodies as text.
struct Bands {
  int opaque = 0;
  int dark = 0;    // outlines
  int bright = 0;  // landform faces, above 0.78
  int mid = 0;     // shading, between 0.48 and 0.72
  int murky = 0;   // interiors that would read as ink, 0.35 .. 0.48
};

Bands measure(const std::string& id, const std::string& view_box, const std::string& body) {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" viewBox=\"" + view_box +
      "\">" + body + "</svg>";
  engine::ImageResult r = engine::rasterize_svg(svg, 96, 96);
  EXPECT_TRUE(r.ok) << id << ": " << r.error;
  Bands b;
  // The counts stay 0 here, so the caller's limit on opaque pixels ends its test too.
  if (!r.ok) return b;
  for (int y = 0; y < r.image.get_height(); ++y) {
    for (int x = 0; x < r.image.get_width(); ++x) {
      engine::Color c = r.image.get_pixel(x, y);
      // Partly transparent edge pixels are left out. The bands leave gaps, 0.3 to 0.35 and 0.72 to
      // 0.78, so their counts need not add up to opaque.
      if (c.a < 0.95f) continue;
      ++b.opaque;
      double l = c.luminance();
      if (l < 0.3) ++b.dark;
      if (l > 0.78) ++b.bright;
      if (l > 0.48 && l < 0.72) ++b.mid;
      if (l >= 0.35 && l <= 0.48) ++b.murky;
    }
  }
  return b;
}

TEST(ReliefSymbols, EveryIdTheLookupReachesIsInTheFile) {
  auto doc = nlohmann::json::parse(relief_symbols_json());
  const char* must[] = {
      "relief-dune-1",           "relief-mount-1",      "relief-mount-2",     "relief-mount-7",
      "relief-mountSnow-1-bw",   "relief-mountSnow-6",  "relief-vulcan-1-bw", "relief-vulcan-3",
      "relief-hill-1",           "relief-hill-5",       "relief-deciduous-3", "relief-conifer-2",
      "relief-coniferSnow-1-bw", "relief-acacia-2",     "relief-palm-2",      "relief-grass-2",
      "relief-swamp-3",          "relief-dune-2",       "relief-cactus-3-bw", "relief-cactus-1-bw",
      "relief-deadTree-2",       "relief-deadTree-1-bw"};
  for (const char* id : must) EXPECT_TRUE(doc.contains(id)) << id;
  for (auto& [id, entry] : doc.items()) {
    EXPECT_TRUE(entry.is_object()) << id;
    EXPECT_TRUE(entry["view_box"].is_string()) << id;
    EXPECT_TRUE(entry["body"].is_string()) << id;
    EXPECT_FALSE(entry["body"].get<std::string>().empty()) << id;
  }
  std::vector<std::string> ids = relief_symbol_ids();
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(ids.size(), doc.size());
}

TEST(ReliefSymbols, EverySymbolRasterisesInsideItsLuminanceBands) {
  auto doc = nlohmann::json::parse(relief_symbols_json());
  for (auto& [id, entry] : doc.items()) {
    SCOPED_TRACE(id);
    Bands b = measure(id, entry["view_box"], entry["body"]);
    // The later limits are shares of this count: with 1000 opaque pixels a landform needs over 50
    // dark, 200 bright and 83 mid ones.
    ASSERT_GT(b.opaque, 200) << "too little is drawn";
    EXPECT_GT(b.dark, b.opaque / 20) << "no dark outline";
    if (is_fill_wash_symbol(id)) {
      EXPECT_GT(b.bright, b.opaque / 5) << "pale faces";
      EXPECT_GT(b.mid, b.opaque / 12) << "mid shading";
    } else {
      EXPECT_LT(b.murky, b.opaque / 8) << "interiors must stay above 0.48";
      EXPECT_GT(b.mid + b.bright, b.opaque / 5) << "light interiors";
    }
  }
}

TEST(ReliefSymbols, GreyTwinsAreGrey) {
  for (const std::string& id : relief_symbol_ids()) {
    // The length check comes first because id.size() - 3 would wrap round for a shorter id and
    // compare would throw.
    if (id.size() < 3 || id.compare(id.size() - 3, 3, "-bw") != 0) continue;
    std::string body = relief_symbol_body(id);
    for (size_t p = body.find('#'); p != std::string::npos; p = body.find('#', p + 1)) {
      // Grey means three equal pairs: 7a7a7a passes, 7a7b7a does not. This relies on colours being
      // written with six digits.
      std::string hex = body.substr(p + 1, 6);
      EXPECT_TRUE(hex.substr(0, 2) == hex.substr(2, 2) && hex.substr(2, 2) == hex.substr(4, 2))
          << id << " #" << hex;
    }
  }
}

TEST(ReliefSymbols, TheMapsLibraryFindsInkAndLandformsAlsoWashAndHighlight) {
  VantrelReliefSymbolLibrary library(std::string(VELLICOR_SOURCE_DIR) + "/" + RELIEF_SYMBOLS_PATH);
  std::vector<std::string> ids = library.get_source_symbol_ids();
  ASSERT_EQ(ids, relief_symbol_ids());
  // The index is not the symbol's number: 1 gives mount-2, yet 2 gives cactus-2.
  EXPECT_EQ(library.get_source_symbol_id("mount", 1), "relief-mount-2");
  EXPECT_EQ(library.get_source_symbol_id("cactus", 2), "relief-cactus-2");
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    engine::Image mask = library.rasterize_source_symbol_mask(id, {48, 48});
    int ink = 0, wash = 0, highlight = 0;
    for (int y = 0; y < mask.get_height(); ++y) {
      for (int x = 0; x < mask.get_width(); ++x) {
        engine::Color c = mask.get_pixel(x, y);
        // The mask packs three layers into its channels: ink in red, wash in green, highlight in
        // blue. Each comparison adds 0 or 1, so these are pixel counts out of 48 * 48 = 2304.
        ink += c.r > 0.3f;
        wash += c.g > 0.05f;
        highlight += c.b > 0.1f;
      }
    }
    EXPECT_GT(ink, 48) << "ink";
    if (is_fill_wash_symbol(id)) {
      EXPECT_GT(wash, 48) << "wash";
      EXPECT_GT(highlight, 24) << "highlight";
    }
  }
}

}  // namespace
}  // namespace vellicor::content
