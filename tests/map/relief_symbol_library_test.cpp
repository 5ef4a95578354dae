// The relief symbol library over small symbol files of its own: ids and their
// fallbacks, mask sizes and wash modes, the cache, the fitting and
// conversion passes, and files that are missing or malformed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "map/vantrel_relief_symbol_library.h"
#include "test_support/scratch_folder.h"

namespace vellicor {
namespace {

using engine::Image;
using engine::Vector2i;

// A dark block over a lighter one: ink at its edges, wash and highlight in a fill-wash mode.
constexpr const char* SHAPE =
    R"({"view_box": "0 0 10 10", "body": "<rect x='2' y='2' width='6' height='6' fill='#f4f0e8'/><rect x='3' y='5' width='4' height='2' fill='#202020'/>"})";

// The name alone decides the file, so two tests that use the same name would overwrite each
// other's symbols.
std::string fixture_path(const std::string& name) {
  return (vellicor::test_support::scratch_folder().path() /
          ("vellicor_relief_symbols_" + name + ".json"))
      .string();
}

std::string write_fixture(const std::string& name, const std::string& text) {
  const std::string path = fixture_path(name);
  // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value and
  // cannot be used in a function that returns a string.
  EXPECT_TRUE(engine::write_text_file_atomic(path, text).ok);
  return path;
}

// Gives all ids the same drawing. Differences between two masks then come from the id, the type or
// the size, not from the artwork.
std::string symbol_file(const std::vector<std::string>& ids) {
  std::string text = "{";
  for (size_t i = 0; i < ids.size(); ++i) {
    text += (i ? ", \"" : "\"") + ids[i] + "\": " + SHAPE;
  }
  return text + "}";
}

// An empty mask is opaque black, not transparent: the three colour channels are 0 and alpha is 255
// throughout.
bool is_empty_mask(const Image& mask) {
  const auto& d = mask.get_data();
  for (size_t i = 0; i < d.size(); i += 4) {
    if (d[i] || d[i + 1] || d[i + 2] || d[i + 3] != 255) return false;
  }
  return true;
}

// Sums one channel over the whole mask. Channel 0 holds ink, 1 wash and 2 highlight, so a total of
// 0 means that kind of mark is absent.
int channel_total(const Image& mask, int channel) {
  int total = 0;
  for (size_t i = 0; i < mask.get_data().size(); i += 4) total += mask.get_data()[i + channel];
  return total;
}

TEST(ReliefSymbolLibrary, VariantsWrapAndFallBackInOrder) {
  // Every id the lookup table can name, coloured.
  std::vector<std::string> all;
  // The file also holds relief-mount-1 and relief-hill-1, though the cases below start at number
  // 2. A lookup that used the variant directly as the number would find them and fail.
  for (int n = 1; n <= 7; ++n) all.push_back("relief-mount-" + std::to_string(n));
  for (int n = 1; n <= 5; ++n) all.push_back("relief-hill-" + std::to_string(n));
  all.push_back("relief-dune-1");
  VantrelReliefSymbolLibrary full(write_fixture("all", symbol_file(all)));
  struct Case {
    const char* type;
    int64_t variant;
    const char* id;
  };
  // Mounts have six variants on numbers 2 to 7, hills four on 2 to 5. Variant 7 wraps: (7 − 1) % 6
  // + 2 = 2. Zero and negative variants count as 1 and do not wrap, or −3 would give number 4. An
  // unknown type takes the last resort.
  const Case cases[] = {
      {"mount", 1, "relief-mount-2"},  {"mount", 6, "relief-mount-7"},
      {"mount", 7, "relief-mount-2"},  {"mount", 0, "relief-mount-2"},
      {"mount", -3, "relief-mount-2"}, {"hill", 5, "relief-hill-2"},
      {"hill", 4, "relief-hill-5"},    {"lava_field", 2, "relief-dune-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(full.get_source_symbol_id(c.type, c.variant), c.id) << c.type << " " << c.variant;
  }

  // ("cactus", 2): coloured, then grey, then the type's fallback, then the last resort.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cactus = {
      {{"relief-cactus-2", "relief-cactus-2-bw", "relief-cactus-1-bw"}, "relief-cactus-2"},
      {{"relief-cactus-2-bw", "relief-cactus-1-bw"}, "relief-cactus-2-bw"},
      {{"relief-cactus-1-bw", "relief-dune-1"}, "relief-cactus-1-bw"},
      {{"relief-cactus-3"}, "relief-dune-1"},
  };
  for (size_t i = 0; i < cactus.size(); ++i) {
    VantrelReliefSymbolLibrary library(
        write_fixture("cactus" + std::to_string(i), symbol_file(cactus[i].first)));
    EXPECT_EQ(library.get_source_symbol_id("cactus", 2), cactus[i].second) << i;
  }
}

TEST(ReliefSymbolLibrary, IdsAreSortedByCharacterCodes) {
  VantrelReliefSymbolLibrary library(
      write_fixture("sorted", symbol_file({"relief-mountSnow-1", "relief-mount-2", "relief-Z-1"})));
  // Plain character order puts capitals before small letters, so Z comes before m. The hyphen
  // comes before S, so relief-mount-2 precedes relief-mountSnow-1. A sort that ignores case would
  // put relief-Z-1 last.
  EXPECT_EQ(library.get_source_symbol_ids(),
            (std::vector<std::string>{"relief-Z-1", "relief-mount-2", "relief-mountSnow-1"}));
  EXPECT_TRUE(library.has_source_symbol("relief-mount-2"));
  EXPECT_FALSE(library.has_source_symbol("relief-mount-3"));
  EXPECT_EQ(library.get_raster_supersample_factor(), 3);
}

TEST(ReliefSymbolLibrary, MaskSizesAreRaisedToFour) {
  VantrelReliefSymbolLibrary library(write_fixture("sizes", symbol_file({"relief-dune-1"})));
  // Each side is raised by itself: a width of 2 becomes 4 while the height of 100 stays. Negative
  // and zero sides are raised the same way.
  EXPECT_EQ(library.rasterize_source_symbol_mask("relief-dune-1", Vector2i(2, 100)).get_size(),
            Vector2i(4, 100));
  EXPECT_EQ(library.rasterize_symbol_mask("hill", 1, Vector2i(-5, 0)).get_size(), Vector2i(4, 4));
  const Image mask = library.rasterize_source_symbol_mask("relief-dune-1", Vector2i(32, 32));
  EXPECT_FALSE(is_empty_mask(mask));
  // Alpha is full on blank pixels too, so code that reads a mask has to look at the colour
  // channels to find marks.
  for (size_t i = 3; i < mask.get_data().size(); i += 4) ASSERT_EQ(mask.get_data()[i], 255);
}

TEST(ReliefSymbolLibrary, WashFollowsTheTypeOrTheResolvedId) {
  VantrelReliefSymbolLibrary library(write_fixture("dune_only", symbol_file({"relief-dune-1"})));
  // A hill with no hill symbol draws the dune, but as a landform: with wash.
  const Image hill = library.rasterize_symbol_mask("hill", 2, Vector2i(32, 32));
  EXPECT_GT(channel_total(hill, 1), 0);
  // Asked for by its id, the same drawing gets ink alone. Whether there is wash depends on how the
  // symbol was requested and not on the artwork.
  const Image dune = library.rasterize_source_symbol_mask("relief-dune-1", Vector2i(32, 32));
  EXPECT_EQ(channel_total(dune, 1), 0);
  EXPECT_EQ(channel_total(dune, 2), 0);
  EXPECT_GT(channel_total(dune, 0), 0);
  // An id the file lacks draws the last resort in its own (ink-only) mode.
  EXPECT_EQ(library.rasterize_source_symbol_mask("relief-hill-2", Vector2i(32, 32)).get_data(),
            dune.get_data());

  // This library holds the hill symbol itself, so asking by type and asking by id lead to the same
  // id, size and mode. The two requests must share one cache entry, hence a count of 1.
  VantrelReliefSymbolLibrary hills(write_fixture("hill", symbol_file({"relief-hill-2"})));
  const Image by_type = hills.rasterize_symbol_mask("hill", 1, Vector2i(24, 24));
  const Image by_id = hills.rasterize_source_symbol_mask("relief-hill-2", Vector2i(24, 24));
  EXPECT_EQ(by_type.get_data(), by_id.get_data());
  EXPECT_EQ(hills.cached_mask_count(), 1u);
  EXPECT_GT(channel_total(by_id, 2), 0);  // the pale block is a lit face
}

TEST(ReliefSymbolLibrary, CachedMasksAreHandedOutAsCopies) {
  VantrelReliefSymbolLibrary library(write_fixture("copies", symbol_file({"relief-dune-1"})));
  // The first result is painted over after a copy is kept. If the cache handed out its own image,
  // the second request would come back white.
  Image first = library.rasterize_source_symbol_mask("relief-dune-1", Vector2i(16, 16));
  const Image kept = first;
  first.fill(engine::Color(1, 1, 1, 1));
  EXPECT_EQ(library.rasterize_source_symbol_mask("relief-dune-1", Vector2i(16, 16)).get_data(),
            kept.get_data());
  // Still one entry: the second request was answered from the cache and did not add a mask.
  EXPECT_EQ(library.cached_mask_count(), 1u);
}

TEST(ReliefSymbolLibrary, WideFlatDrawingFillsTheWidthCentred) {
  Image source = Image::create(30, 30, engine::Color(0, 0, 0, 0));
  // The drawing is 10 × 2 inside a 30 × 30 raster, and one pixel is kept free on each side, which
  // leaves 28. The width sets the limit, since the height alone would allow a scale of 14.
  source.fill_rect(engine::Rect2i(5, 10, 10, 2), engine::Color(0, 0, 0, 1));
  const Image fitted = fit_visible_relief_pixels(source);
  // s = min(28 / 10, 28 / 2) = 2.8: 28 × 6 at (1, 12).
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool in = x >= 1 && x <= 28 && y >= 12 && y <= 17;
      if (!in) {
        ASSERT_EQ(fitted.get_pixel(x, y).a, 0.0f) << x << "," << y;
      }
    }
  }
  // One pixel at each end of the fitted area. Without them an image left blank would pass the loop
  // above, which looks only outside the area.
  EXPECT_GT(fitted.get_pixel(1, 14).a, 0.5f);
  EXPECT_GT(fitted.get_pixel(28, 15).a, 0.5f);
  // Nothing visible: the raster stays as it came.
  const Image blank = Image::create(9, 9, engine::Color(1, 0, 0, 0));
  EXPECT_EQ(fit_visible_relief_pixels(blank).get_data(), blank.get_data());
}

TEST(ReliefSymbolLibrary, FaintPixelsCarryNothingBeforeEmboldening) {
  Image source = Image::create(8, 8, engine::Color(0, 0, 0, 0));
  source.fill_rect(engine::Rect2i(2, 2, 2, 2), engine::Color(0, 0, 0, 1));
  // This pixel is well away from the block, so ink found around it later could not have spread
  // from there. Any trace left by the conversion would be made stronger by the emboldening pass,
  // which is why the cut must come first.
  source.set_pixel(6, 6, engine::Color(0, 0, 0, 2.0f / 255.0f));  // alpha 0.008
  const Image converted = convert_relief_source_to_mask(source, true);
  EXPECT_EQ(converted.get_pixel(6, 6), engine::Color(0, 0, 0, 1));
  EXPECT_GT(converted.get_pixel(2, 2).r, 0.9f);
  // Emboldening spreads ink one pixel and no further.
  const Image bold = embolden_relief_ink(converted);
  // (1, 1) touches the block's corner (2, 2) diagonally and picks up ink. (0, 0) is two pixels
  // from that corner and stays blank.
  EXPECT_GT(bold.get_pixel(1, 1).r, 0.0f);
  EXPECT_GT(bold.get_pixel(4, 3).r, converted.get_pixel(4, 3).r);
  EXPECT_EQ(bold.get_pixel(6, 6).r, 0.0f);
  EXPECT_EQ(bold.get_pixel(0, 0).r, 0.0f);
}

TEST(ReliefSymbolLibrary, UnusableFilesGiveEmptyMasksAndAreTriedAgain) {
  // Cut short, a list instead of an object, no JSON at all, and valid JSON without entries: all
  // four must behave alike.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"truncated", R"({"relief-dune-1": {"view_box": "0 0 10)"},
      {"array", R"([{"relief-dune-1": 1}])"},
      {"not_json", "relief-dune-1 = mountain"},
      {"empty_object", "{}"},
  };
  for (const auto& [name, text] : files) {
    VantrelReliefSymbolLibrary library(write_fixture(name, text));
    EXPECT_TRUE(library.get_source_symbol_ids().empty()) << name;
    // An id is still given when nothing was loaded, so a caller cannot take a returned id as proof
    // that the symbol exists; has_source_symbol answers that.
    EXPECT_EQ(library.get_source_symbol_id("mount", 2), "relief-dune-1") << name;
    EXPECT_TRUE(is_empty_mask(library.rasterize_symbol_mask("mount", 2, Vector2i(12, 12)))) << name;
  }
  // A missing file is looked for again on the next call.
  const std::string later = fixture_path("appears_later");
  // Removes a file that an earlier run may have left, as the first lookup needs the file to be
  // absent.
  std::filesystem::remove(later);
  VantrelReliefSymbolLibrary library(later);
  EXPECT_FALSE(library.has_source_symbol("relief-dune-1"));
  write_fixture("appears_later", symbol_file({"relief-dune-1"}));
  // The same object has to find the symbol now, so a failed load must not be remembered as an
  // empty library.
  EXPECT_TRUE(library.has_source_symbol("relief-dune-1"));
}

TEST(ReliefSymbolLibrary, BadEntriesKeepTheirIdsAndDrawNothing) {
  // In order: a number instead of an entry, a view box of the wrong kind, no view box, and a body
  // that is not well-formed markup. The last entry is sound and shows that its neighbours do not
  // spoil the file.
  const std::string text = std::string(R"({
    "relief-hill-2": 5,
    "relief-hill-3": {"view_box": 3, "body": "<rect width='5' height='5'/>"},
    "relief-hill-4": {"body": "<rect width='5' height='5'/>"},
    "relief-hill-5": {"view_box": "0 0 10 10", "body": "<<rect width=>>"},
    "relief-mount-2": )") + SHAPE +
                           "}";
  VantrelReliefSymbolLibrary library(write_fixture("bad_entries", text));
  EXPECT_EQ(library.get_source_symbol_ids().size(), 5u);
  for (const char* id : {"relief-hill-2", "relief-hill-3", "relief-hill-4", "relief-hill-5"}) {
    // A known id with an unusable entry stays itself and gives an empty mask. It is not replaced
    // by the last resort, as an id absent from the file would be.
    EXPECT_TRUE(library.has_source_symbol(id));
    EXPECT_TRUE(is_empty_mask(library.rasterize_source_symbol_mask(id, Vector2i(16, 16)))) << id;
  }
  EXPECT_FALSE(
      is_empty_mask(library.rasterize_source_symbol_mask("relief-mount-2", Vector2i(16, 16))));
}

// Collects log lines for as long as the object lives. It registers its own address, so it must
// stay in place until the destructor unregisters it. That sets the sink to null and does not bring
// back an earlier one, so two of these must not overlap.
struct Lines : engine::LogSink {
  Lines() { engine::set_log_sink(this); }
  ~Lines() override { engine::set_log_sink(nullptr); }
  // The text is copied into a string because the view need not outlive the call.
  void write(bool, std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

TEST(ReliefSymbolLibrary, BodiesTheSvgGateRefusesAreSaidOnceEachAndDrawNothing) {
  // Refused for what they hold, and for the work they ask of the rasteriser
  // at the size the map draws them (a hundred huge circles under a tiny view
  // box), however many instances and sizes ask.
  std::string circles;
  for (int i = 0; i < 100; ++i) circles += "<circle r='1e6'/>";
  // The text is joined from pieces: the first raw string ends inside the open body of
  // relief-hill-4, the circles follow, and the next piece closes the quotes. The circles use
  // single quotes, so they need no escaping in JSON.
  const std::string text = std::string(R"({
    "relief-hill-2": {"view_box": "0 0 10 10", "body": "<text font-size='1e7'>A</text>"},
    "relief-hill-3": {"view_box": "0 0 10 10", "body": "<filter id='f'><feTurbulence numOctaves='1e20'/></filter><rect width='5' height='5' filter='url(#f)'/>"},
    "relief-hill-4": {"view_box": "0 0 0.0625 0.0625", "body": ")") +
                           circles + R"("},
    "relief-mount-2": )" + SHAPE +
                           "}";
  const std::string path = write_fixture("refused_bodies", text);
  Lines log;
  // Two instances, two sizes and three ids make twelve refused requests but may log three lines.
  // What has been reported must therefore be remembered beyond the life of one library object.
  for (int instance = 0; instance < 2; ++instance) {
    VantrelReliefSymbolLibrary library(path);
    for (const int side : {16, 40})
      for (const char* id : {"relief-hill-2", "relief-hill-3", "relief-hill-4"}) {
        EXPECT_TRUE(library.has_source_symbol(id));
        EXPECT_TRUE(is_empty_mask(library.rasterize_source_symbol_mask(id, Vector2i(side, side))))
            << id;
      }
    EXPECT_FALSE(
        is_empty_mask(library.rasterize_source_symbol_mask("relief-mount-2", Vector2i(16, 16))));
  }
  // An assertion, because the loop below indexes the lines. They are expected in the order in
  // which the ids were first drawn.
  ASSERT_EQ(log.lines.size(), 3u);
  const char* const said[] = {"relief-hill-2 refused and drawn as nothing (the element <text>)",
                              "relief-hill-3 refused and drawn as nothing (the element <filter>)",
                              "relief-hill-4 refused and drawn as nothing (a <circle> reaching"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(log.lines[i].find(path), std::string::npos) << log.lines[i];
    EXPECT_NE(log.lines[i].find(said[i]), std::string::npos) << log.lines[i];
  }
}

TEST(ReliefSymbolLibrary, MissingSymbolsAnswerLikeAnEmptyLibrary) {
  const MissingReliefSymbols missing;
  EXPECT_EQ(missing.get_source_symbol_id("mount", 3), "relief-dune-1");
  const Image mask = missing.rasterize_symbol_mask("mount", 3, Vector2i(2, 9));
  // The minimum side of 4 holds here too: a width of 2 is raised and the height of 9 stays.
  EXPECT_EQ(mask.get_size(), Vector2i(4, 9));
  EXPECT_TRUE(is_empty_mask(mask));
}

}  // namespace
}  // namespace vellicor
