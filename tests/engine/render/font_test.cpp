// Fonts measure, wrap and fall back with no GL context: nothing here makes one.
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/font_finder.h"
#include "engine/render/resource_loader.h"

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
