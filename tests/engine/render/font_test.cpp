// Fonts measure, wrap and fall back with no GL context: nothing here makes one.
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/render/font_finder.h"
#include "engine/render/gpos_kerning.h"
#include "engine/render/resource_loader.h"
#include "game_assets/game_fonts.h"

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

TEST(Font, FindsBothFacesAndFallsBackForMissingGlyphs) {
  auto rock = get_font_face(FontFace::ROCKNROLL);
  auto title = get_font_face(FontFace::TITLE);
  ASSERT_TRUE(rock && title);
  EXPECT_NE(find_font_file(FontFace::ROCKNROLL), "") << "fonts-rocknroll missing";
  EXPECT_NE(find_font_file(FontFace::TITLE), "") << "run scripts/setup for the title face";
  EXPECT_EQ(rock->get_family_name(), "RocknRoll One");
  EXPECT_EQ(title->get_family_name(), "Cormorant Unicase");  // read from WOFF
  // The Latin subset has no Cyrillic: those glyphs come from DejaVu Sans.
  ASSERT_FALSE(title->has_char(U'Ж'));
  auto glyphs = title->layout_line("AЖ", 20);
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[0].font, title.get());
  EXPECT_EQ(glyphs[1].font, default_fallback_font().get());
  EXPECT_NE(glyphs[1].glyph, 0u);
  EXPECT_GT(title->get_string_width("Ж", 20), 5);

  // The game's asset paths resolve to the installed faces.
  auto by_path = ResourceLoader::load_font(ROCKNROLL_FONT_ASSET);
  ASSERT_TRUE(by_path);
  EXPECT_EQ(by_path->get_path(), ROCKNROLL_FONT_ASSET);
  EXPECT_EQ(ResourceLoader::load_font(ROCKNROLL_FONT_ASSET), by_path);  // cached
}

namespace {

// Total coverage of a glyph's raster, read from its atlas page.
double ink_of(const GlyphQuad& q) {
  if (!q.page) return 0.0;
  const Image& img = q.page->image();
  double sum = 0.0;
  for (int y = 0; y < int(q.region.size.y); ++y)
    for (int x = 0; x < int(q.region.size.x); ++x)
      sum += img.get_pixel(int(q.region.position.x) + x, int(q.region.position.y) + y).a;
  return sum;
}

}  // namespace

TEST(Font, EmboldenedFaceIsWiderInkierAndKeepsItsOwnAtlas) {
  // RocknRoll One has no bold face; DejaVu Sans is checked too, since bold
  // text in another face falls back to it for missing characters.
  for (FontFace which : {FontFace::ROCKNROLL, FontFace::UI_DEFAULT}) {
    auto regular = get_font_face(which);
    ASSERT_TRUE(regular);
    SCOPED_TRACE(regular->get_family_name());
    auto bold = regular->get_emboldened();
    ASSERT_TRUE(bold);
    EXPECT_NE(bold, regular);
    EXPECT_TRUE(bold->is_emboldened());
    EXPECT_FALSE(regular->is_emboldened());
    EXPECT_EQ(regular->get_emboldened(), bold);  // made once
    EXPECT_EQ(bold->get_emboldened(), bold);     // not made heavier twice

    // Measuring: wider by the extra advance of each inked character, at any size.
    const std::string text = "Heavy mill";
    for (double size : {12.0, 21.5, 40.0}) {
      double w = regular->get_string_width(text, size);
      double wb = bold->get_string_width(text, size);
      EXPECT_GE(wb, w);
      EXPECT_NEAR(wb - w, 9 * size * Font::EMBOLDEN_EM, 0.05 * size) << size;
      EXPECT_NEAR(bold->get_multiline_string_size(text, 0, size).x, wb, 1e-4);
    }
    EXPECT_EQ(bold->get_height(20), regular->get_height(20));

    // Drawing: more ink, and the extra width lies where the extra advance is
    // (the left edge stays, the right edge moves by the added advance).
    const int px = 96;  // the extra width is 4 pixels here, well above rounding
    for (const char* ch : {"H", "m", "o"}) {
      uint32_t g = regular->layout_line(ch, px)[0].glyph;
      GlyphQuad r = regular->get_glyph_quad(g, px, 0);
      const int regular_rasters = regular->rasterised_glyph_count();
      GlyphQuad b = bold->get_glyph_quad(g, px, 0);
      EXPECT_EQ(regular->rasterised_glyph_count(), regular_rasters);
      ASSERT_TRUE(r.page && b.page) << ch;
      EXPECT_NE(r.page, b.page);  // atlases kept apart
      EXPECT_GT(ink_of(b), ink_of(r) * 1.1) << ch;
      double extra = bold->get_string_width(ch, px) - regular->get_string_width(ch, px);
      EXPECT_NEAR(b.offset.x, r.offset.x, 1.01) << ch;
      EXPECT_NEAR((b.offset.x + b.size.x) - (r.offset.x + r.size.x), extra, 1.51) << ch;
      EXPECT_NEAR(b.offset.y + b.size.y, r.offset.y + r.size.y, 1.01) << ch;  // on the baseline
      // Asked again, the regular glyph is the one already made, unchanged.
      GlyphQuad again = regular->get_glyph_quad(g, px, 0);
      EXPECT_EQ(again.page, r.page);
      EXPECT_EQ(again.region, r.region);
      EXPECT_EQ(ink_of(again), ink_of(r));
    }
    // Outlines are drawn around the heavier shape.
    uint32_t h = regular->layout_line("H", px)[0].glyph;
    EXPECT_GT(bold->get_glyph_quad(h, px, 2).size.x, bold->get_glyph_quad(h, px, 0).size.x);
  }
  // Characters from the fallback face come emboldened too.
  auto title = get_font_face(FontFace::TITLE);
  ASSERT_TRUE(title);
  auto glyphs = title->get_emboldened()->layout_line("Ж", 20);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].font, default_fallback_font()->get_emboldened().get());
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

TEST(Font, TheTitleFaceKernsFromItsGposTable) {
  auto title = get_font_face(FontFace::TITLE);
  ASSERT_TRUE(title);
  ASSERT_NE(find_font_file(FontFace::TITLE), "") << "run scripts/setup for the title face";
  // Cormorant keeps its kerning in GPOS only; "AV" and "To" close up.
  for (const char* pair : {"AV", "To"}) {
    const std::string p = pair;
    const double apart =
        title->get_string_width(p.substr(0, 1), 40) + title->get_string_width(p.substr(1), 40);
    EXPECT_LT(title->get_string_width(p, 40), apart - 1.0) << pair;
    // The emboldened variant kerns the same pairs.
    const auto bold = title->get_emboldened();
    const double bold_apart =
        bold->get_string_width(p.substr(0, 1), 40) + bold->get_string_width(p.substr(1), 40);
    EXPECT_LT(bold->get_string_width(p, 40), bold_apart - 1.0) << pair;
  }
  // DejaVu Sans kerns through its own kern table.
  auto dejavu = default_ui_font();
  ASSERT_TRUE(dejavu);
  EXPECT_LT(dejavu->get_string_width("AV", 40),
            dejavu->get_string_width("A", 40) + dejavu->get_string_width("V", 40) - 1.0);
}
