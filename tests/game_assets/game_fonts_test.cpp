// The game's faces as the engine's fonts draw them: both faces found with
// their fallback, emboldening of a face without a bold cut, and the title
// face's kerning. No GL context here.
#include "game_assets/game_fonts.h"

#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/resource_loader.h"

using namespace vellicor;
using namespace vellicor::engine;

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
  const Image img = q.page->get_image();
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
