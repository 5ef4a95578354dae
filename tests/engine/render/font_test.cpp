// Fonts measure, wrap and fall back with no GL context: nothing here makes one.
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/render/font_finder.h"
#include "engine/render/gpos_kerning.h"
#include "engine/render/resource_loader.h"

using namespace vellicor;
using namespace vellicor::engine;

namespace {

std::shared_ptr<Font> dejavu() {
  auto f = default_ui_font();
  return f;
}

}  // namespace

TEST(Font, MeasuresWithoutGlAndScalesLinearly) {
  auto f = dejavu();
  ASSERT_TRUE(f) << "DejaVu Sans is not installed";
  EXPECT_EQ(f->get_family_name(), "DejaVu Sans");
  double w16 = f->get_string_width("Hello, world", 16);
  double w24 = f->get_string_width("Hello, world", 24);
  double w10_5 = f->get_string_width("Hello, world", 10.5);
  EXPECT_GT(w16, 50);
  EXPECT_NEAR(w24 / w16, 1.5, 1e-6);
  EXPECT_NEAR(w10_5 / w16, 10.5 / 16, 1e-6);  // real-valued sizes are exact
  EXPECT_NEAR(f->get_height(20), f->get_ascent(20) + f->get_descent(20), 1e-9);
  EXPECT_GT(f->get_descent(20), 0);
  // Two lines: widest line, two line heights.
  Vector2 two = f->get_string_size("ab\nabcd", 16);
  EXPECT_NEAR(two.x, f->get_string_width("abcd", 16), 1e-4);
  EXPECT_NEAR(two.y, 2 * f->get_height(16), 1e-4);
  EXPECT_EQ(f->get_string_width("", 16), 0.0);
  // Kerning pulls a pair together where the face has it.
  double pair = f->get_string_width("AV", 40);
  double apart = f->get_string_width("A", 40) + f->get_string_width("V", 40);
  EXPECT_LE(pair, apart + 1e-6);
}

TEST(Font, WrapsAtSpacesAndBreaksOnlyOverlongWords) {
  auto f = dejavu();
  ASSERT_TRUE(f);
  const double size = 16;
  double word = f->get_string_width("forge", size);
  double width = f->get_string_width("forge forge", size) + 1;  // two words fit, not three
  auto lines = f->wrap_lines("forge forge forge forge forge", width, size);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "forge forge");
  EXPECT_EQ(lines[2], "forge");
  EXPECT_NEAR(f->get_wrapped_height("forge forge forge forge forge", width, size),
              3 * f->get_height(size), 1e-4);

  // A word longer than a line is cut between characters, and only that word.
  auto cut = f->wrap_lines("ab extraordinarily cd", word, size);
  ASSERT_GE(cut.size(), 3u);
  EXPECT_EQ(cut.front(), "ab");
  EXPECT_EQ(cut.back().substr(cut.back().size() - 2), "cd");
  std::string joined;
  for (size_t i = 1; i < cut.size(); ++i) {
    EXPECT_LE(f->get_string_width(cut[i], size), word + 1e-3) << cut[i];
    joined += cut[i];
  }
  EXPECT_NE(joined.find("extraordinarily"), std::string::npos);

  // Line breaks are kept; an empty line stays a line.
  EXPECT_EQ(f->wrap_lines("a\n\nb", 500, size), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(f->wrap_lines("", 100, size).size(), 1u);
  EXPECT_EQ(f->wrap_lines("spaced   out", 500, size), (std::vector<std::string>{"spaced out"}));
}

TEST(Font, CutsOneLineToAWidthAtWholeCharacters) {
  auto f = dejavu();
  ASSERT_TRUE(f);
  const double size = 14;
  const std::string line = "Hit chance: 60%. Crit chance: 10%.";
  const double full = f->get_string_width(line, size);
  EXPECT_EQ(f->cut_line_to_width(line, full, size), line);
  EXPECT_EQ(f->cut_line_to_width(line, full + 50, size), line);
  for (double width : {full * 0.5, full * 0.2, f->get_string_width("H", size)}) {
    const std::string cut = f->cut_line_to_width(line, width, size);
    ASSERT_LT(cut.size(), line.size()) << width;
    EXPECT_EQ(line.substr(0, cut.size()), cut) << width;
    EXPECT_LE(f->get_string_width(cut, size), width + 1e-3) << width;
    // One more character would not fit.
    EXPECT_GT(f->get_string_width(line.substr(0, cut.size() + 1), size), width) << width;
  }
  EXPECT_EQ(f->cut_line_to_width(line, 0, size), "");
  EXPECT_EQ(f->cut_line_to_width(line, -4, size), "");
  EXPECT_EQ(f->cut_line_to_width("", 0, size), "");
  // Several bytes per character: never half a character.
  const std::string wide = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9";
  const std::string cut = f->cut_line_to_width(wide, f->get_string_width(wide, size) * 0.5, size);
  EXPECT_EQ(cut.size() % 2, 0u);
  EXPECT_FALSE(cut.empty());
}

TEST(Font, BadFontFilesAreRefused) {
  Font::LoadResult r = Font::load_bytes({1, 2, 3, 4, 5, 6, 7, 8}, "noise");
  EXPECT_FALSE(r.font);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(Font::load_file("/nonexistent/face.ttf").font);
  int before = log_warning_count();
  EXPECT_FALSE(ResourceLoader::load_font("assets/fonts/not_there.ttf"));
  EXPECT_FALSE(ResourceLoader::load_font("assets/fonts/not_there.ttf"));
  EXPECT_EQ(log_warning_count(), before + 1);  // warned once
}

namespace {

// Big-endian bytes with offsets patched in once their targets are placed.
struct TableWriter {
  std::vector<uint8_t> b;
  size_t here() const { return b.size(); }
  void u16(int v) {
    b.push_back(uint8_t(uint16_t(v) >> 8));
    b.push_back(uint8_t(v));
  }
  void u32(uint32_t v) {
    u16(int(v >> 16));
    u16(int(v & 0xffff));
  }
  void tag(const char* t) { b.insert(b.end(), t, t + 4); }
  size_t slot() {
    u16(0);
    return here() - 2;
  }
  void patch(size_t at, size_t from) {
    const size_t v = here() - from;
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
  }
};

// A GPOS table with a Latin "kern" feature of lookups 1, 0 and 1 again, and a
// "liga" feature of lookup 2 that kerning must ignore. Lookup 0: two
// glyph-pair subtables (the first that holds a pair wins); lookup 1: a class
// subtable behind an extension, its value records with XPlacement before
// XAdvance; lookup 2: a pair that would show if other features leaked in.
std::vector<uint8_t> sample_gpos() {
  TableWriter w;
  w.u16(1), w.u16(0);
  const size_t script_list = w.slot(), feature_list = w.slot(), lookup_list = w.slot();
  w.patch(script_list, 0);
  const size_t sl = w.here();
  w.u16(1), w.tag("latn");
  const size_t script = w.slot();
  w.patch(script, sl);
  const size_t sc = w.here();
  const size_t lang = w.slot();
  w.u16(0);
  w.patch(lang, sc);
  w.u16(0), w.u16(0xffff), w.u16(2), w.u16(0), w.u16(1);

  w.patch(feature_list, 0);
  const size_t fl = w.here();
  w.u16(2), w.tag("liga");
  const size_t liga = w.slot();
  w.tag("kern");
  const size_t kern = w.slot();
  w.patch(liga, fl);
  w.u16(0), w.u16(1), w.u16(2);
  w.patch(kern, fl);
  w.u16(0), w.u16(3), w.u16(1), w.u16(0), w.u16(1);

  w.patch(lookup_list, 0);
  const size_t ll = w.here();
  w.u16(3);
  const size_t l0 = w.slot(), l1 = w.slot(), l2 = w.slot();
  // A glyph-pair subtable: glyph 5 first, the given (second, advance) pairs.
  auto pair_subtable = [&](std::vector<std::pair<int, int>> pairs) {
    const size_t st = w.here();
    w.u16(1);
    const size_t coverage = w.slot();
    w.u16(0x0004), w.u16(0), w.u16(1);
    const size_t set = w.slot();
    w.patch(coverage, st);
    w.u16(1), w.u16(1), w.u16(5);
    w.patch(set, st);
    w.u16(int(pairs.size()));
    for (auto [second, advance] : pairs) w.u16(second), w.u16(advance);
  };
  w.patch(l0, ll);
  size_t lk = w.here();
  w.u16(2), w.u16(0), w.u16(2);
  const size_t s0 = w.slot(), s1 = w.slot();
  w.patch(s0, lk);
  pair_subtable({{9, -80}});
  w.patch(s1, lk);
  pair_subtable({{7, -30}, {9, -999}});

  w.patch(l1, ll);
  lk = w.here();
  w.u16(9), w.u16(0), w.u16(1);
  const size_t ext = w.slot();
  w.patch(ext, lk);
  const size_t ex = w.here();
  w.u16(1), w.u16(2), w.u32(8);
  const size_t st = w.here();
  w.u16(2);
  const size_t coverage = w.slot();
  w.u16(0x0005), w.u16(0);
  const size_t class1 = w.slot(), class2 = w.slot();
  w.u16(2), w.u16(3);
  const int values[2][3] = {{0, 111, 0}, {0, -20, 15}};
  for (const auto& row : values)
    for (int v : row) w.u16(7), w.u16(v);  // XPlacement 7, then XAdvance
  w.patch(coverage, st);
  w.u16(2), w.u16(1), w.u16(5), w.u16(6), w.u16(0);
  w.patch(class1, st);
  w.u16(2), w.u16(1), w.u16(5), w.u16(6), w.u16(1);
  w.patch(class2, st);
  w.u16(1), w.u16(9), w.u16(2), w.u16(1), w.u16(2);
  (void)ex;

  w.patch(l2, ll);
  lk = w.here();
  w.u16(2), w.u16(0), w.u16(1);
  const size_t s2 = w.slot();
  w.patch(s2, lk);
  pair_subtable({{9, -500}});
  return w.b;
}

}  // namespace

TEST(GposKerning, PairAndClassLookupsOfTheKernFeature) {
  const GposKerning k(sample_gpos());
  ASSERT_FALSE(k.is_empty());
  struct Case {
    uint32_t left, right;
    int32_t want;
  };
  const Case cases[] = {
      {5, 9, -100},  // -80 from the first pair subtable, -20 from the classes
      {5, 7, -30},   // the first subtable lacks the pair: the second has it
      {6, 10, 15},   // classes only
      {6, 8, 0},     // class 0 of the second glyph
      {9, 5, 0},     // not covered
  };
  for (const Case& c : cases)
    EXPECT_EQ(k.pair(c.left, c.right), c.want) << c.left << "," << c.right;

  // Damaged tables give no kerning or some, never a read outside the table.
  const std::vector<uint8_t> whole = sample_gpos();
  for (size_t n = 0; n < whole.size(); ++n) {
    const GposKerning cut(std::vector<uint8_t>(whole.begin(), whole.begin() + long(n)));
    (void)cut.pair(5, 9);
    (void)cut.pair(6, 10);
  }
  Rng rng(3);
  for (int i = 0; i < 200; ++i) {
    std::vector<uint8_t> noisy = whole;
    for (int j = 0; j < 4; ++j)
      noisy[rng.randi_bounded(uint32_t(noisy.size()))] = uint8_t(rng.randi());
    const GposKerning bad(noisy);
    for (uint32_t a = 4; a < 8; ++a) (void)bad.pair(a, 9);
  }
}
