// Labels and rich-text labels: wrapped line counts and heights, markup
// spans, the plain fallback, fixed-size clipping and bold faces.
#include "engine/ui/label.h"

#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/style_box.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/rich_text_markup.h"
#include "ui_test_support.h"

using namespace vellicor;
using namespace vellicor::engine;
using namespace vellicor::engine::ui_test;

namespace {

// SetUp runs after the UiTest constructor has built the tree, and a skip there keeps the test body
// from running. The bodies can therefore call font without a null check and measure their expected
// values with it.
class LabelTest : public UiTest {
 protected:
  void SetUp() override {
    font = default_ui_font();
    if (!font) GTEST_SKIP() << "no DejaVu Sans on this machine";
  }
  std::shared_ptr<Font> font;
};

}  // namespace

TEST_F(LabelTest, WrapHeightsFollowTheWidth) {
  auto* l = add(std::make_unique<Label>("L", "one two three four five six seven eight"));
  // The override and the 20 passed to every font call below must stay equal, since the expected
  // widths and heights are measured with the font directly.
  l->add_theme_font_size_override("font_size", 20);
  const double line = font->get_height(20);
  // Unwrapped: one line, as wide as the text.
  EXPECT_NEAR(l->get_minimum_size().x, font->get_string_width(l->get_text(), 20), 1e-3);
  EXPECT_NEAR(l->get_minimum_size().y, line, 1e-3);

  l->set_autowrap_mode(Label::AUTOWRAP_WORD_SMART);
  // The height of 0 is deliberately too small: the label has to raise it to its wrapped height,
  // which the get_size() check further down reads back.
  l->set_size(Vector2(120, 0));
  const int lines = l->get_line_count();
  EXPECT_GT(lines, 2);
  EXPECT_NEAR(l->get_minimum_size().y, lines * line, 1e-3);
  EXPECT_NEAR(l->get_size().y, lines * line, 1e-3);  // grew to fit
  for (const std::string& s : l->get_lines()) EXPECT_LE(font->get_string_width(s, 20), 120.0);

  l->set_size(Vector2(600, 0));
  EXPECT_EQ(l->get_line_count(), 1);

  // A word longer than a line breaks between characters; '\n' always breaks.
  l->set_text("Incomprehensibilities\nx");
  // The line feed alone accounts for two lines, so a count above two proves that the long word
  // itself was split at this width.
  l->set_size(Vector2(60, 0));
  EXPECT_GT(l->get_line_count(), 2);
  for (const std::string& s : l->get_lines()) EXPECT_LE(font->get_string_width(s, 20), 60.0);

  // Spacing goes between lines and not after the last one: three lines have two gaps, so 8 is
  // added to three line heights.
  l->add_theme_constant_override("line_spacing", 4);
  l->set_text("a\nb\nc");
  EXPECT_NEAR(l->get_minimum_size().y, 3 * line + 2 * 4, 1e-3);
}

// A style box's margins come off the width the text wraps to and add to
// the size; clipped text asks for one line and no width.
TEST_F(LabelTest, MinimumSizeCountsTheBoxAndClipping) {
  const std::string text = "one two three four five six seven eight";
  auto* l = add(std::make_unique<Label>("L", text));
  auto box = std::make_shared<StyleBoxFlat>();
  box->set_content_margin_all(10);
  l->add_theme_stylebox_override("normal", box);
  const double line = font->get_height(16);
  // A margin of 10 on each of the four sides adds 20 to the width and 20 to the height.
  EXPECT_NEAR(l->get_minimum_size().x, font->get_string_width(text, 16) + 20, 1e-3);
  EXPECT_NEAR(l->get_minimum_size().y, line + 20, 1e-3);

  l->set_autowrap_mode(Label::AUTOWRAP_WORD_SMART);
  l->set_size(Vector2(140, 0));
  // The expected count comes from the font, not the label: 140 wide less two margins of 10 leaves
  // 120 for the text. The assertion after it makes sure the text really wraps, otherwise the
  // clipped height checked at the end could not differ from the wrapped one.
  const size_t lines = font->wrap_lines(text, 120, 16).size();
  ASSERT_GT(lines, 2u);
  EXPECT_NEAR(l->get_minimum_size().x, 20, 1e-3);  // wrapped text takes the width given
  EXPECT_NEAR(l->get_minimum_size().y, lines * line + 20, 1e-3);
  EXPECT_EQ(size_t(l->get_line_count()), lines);

  // Autowrap is still on here, so the height has to fall from several lines to one because of
  // clipping alone. The 20 left in the width is just the margins.
  l->set_clip_text(true);
  EXPECT_NEAR(l->get_minimum_size().x, 20, 1e-3);
  EXPECT_NEAR(l->get_minimum_size().y, line + 20, 1e-3);
}

TEST_F(LabelTest, DrawsAlignedOutlinedAndClipped) {
  auto* l = add(std::make_unique<Label>("L", "Hi"));
  l->set_size(Vector2(200, 100));
  l->set_horizontal_alignment(HorizontalAlignment::RIGHT);
  l->set_vertical_alignment(Control::VerticalAlignment::BOTTOM);
  l->add_theme_color_override("font_color", Color(0.5, 0.25, 1));
  l->add_theme_constant_override("outline_size", 2);
  l->redraw_now();
  const DrawCommand* s = nullptr;
  for (const DrawCommand& c : l->get_draw_list().commands())
    if (c.kind == DrawCommand::Kind::STRING) s = &c;
  ASSERT_TRUE(s);
  // The string's point is the left end of its baseline. Right alignment puts that point plus the
  // text width at 200, and bottom alignment puts it one descent above 100, so the descenders end
  // on the bottom edge.
  EXPECT_NEAR(s->points[0].x + font->get_string_width("Hi", 16), 200.0, 1e-3);
  EXPECT_NEAR(s->points[0].y, 100.0 - font->get_descent(16), 1e-3);
  EXPECT_EQ(s->color, Color(0.5, 0.25, 1));
  EXPECT_EQ(s->outline_size, 2);

  // Clipped: no line below the bottom edge is drawn.
  l->set_text("a\nb\nc\nd\ne\nf\ng\nh");
  l->set_clip_text(true);
  // Room for two and a half lines: the third line would start inside the box but end below it, and
  // the count of 2 shows that it is left out whole rather than drawn in part.
  l->set_size(Vector2(200, font->get_height(16) * 2.5));
  l->redraw_now();
  int strings = 0;
  for (const DrawCommand& c : l->get_draw_list().commands())
    strings += c.kind == DrawCommand::Kind::STRING;
  EXPECT_EQ(strings, 2);
}

TEST(RichTextMarkup, SpansAndPlainFallback) {
  struct Case {
    const char* markup;
    std::string plain;
    size_t spans;
  };
  // A span is a stretch of text in one style, so the third row gives three: the title, the bare
  // line feed and the coloured letter. Tags that are unknown, have a bad value or close nothing
  // stay in the text and do not split it. An unclosed tag runs to the end, and empty markup gives
  // no span at all.
  const Case cases[] = {
      {"plain", "plain", 1},
      {"[b]bold[/b] rest", "bold rest", 2},
      {"[font_size=28][b]T[/b][/font_size]\n[color=#6b2d1c]n[/color]", "T\nn", 3},
      {"[x]unknown[/x]", "[x]unknown[/x]", 1},
      {"[font_size=abc]bad[/font_size]", "[font_size=abc]bad[/font_size]", 1},
      {"[color=#zzzzzz]c[/color]", "[color=#zzzzzz]c[/color]", 1},
      {"lone [ bracket ] and [/b]", "lone [ bracket ] and [/b]", 1},
      {"[b]open to the end", "open to the end", 1},
      {"[b][color=#ff0000]x[/b]y[/color]", "xy", 2},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    std::vector<RichTextSpan> spans = parse_rich_text(c.markup);
    EXPECT_EQ(rich_text_plain(c.markup), c.plain) << c.markup;
    EXPECT_EQ(spans.size(), c.spans) << c.markup;
  }
  std::vector<RichTextSpan> s =
      parse_rich_text("[font_size=28][b]T[/b][/font_size][color=#6b2d1c]n");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_TRUE(s[0].style.bold);
  EXPECT_EQ(s[0].style.font_size, 28.0);
  EXPECT_FALSE(s[1].style.bold);
  // A size of 0 means the markup set none. The colour is instead tested for presence, and that
  // must be asserted before it is dereferenced.
  EXPECT_EQ(s[1].style.font_size, 0.0);
  ASSERT_TRUE(s[1].style.color);
  EXPECT_EQ(s[1].style.color->to_hex(false), "6b2d1c");
  // The closing tag closed [b], not the colour opened after it.
  std::vector<RichTextSpan> crossed = parse_rich_text("[b][color=#ff0000]x[/b]y[/color]");
  // Index 1 is the "y", which comes after [/b] but still before [/color].
  EXPECT_FALSE(crossed[1].style.bold);
  EXPECT_TRUE(crossed[1].style.color);
}

TEST_F(LabelTest, RichTextRunsWrapAndFixedSize) {
  auto* r = add(std::make_unique<RichTextLabel>("R"));
  r->add_theme_font_size_override("normal_font_size", 22);
  r->add_theme_color_override("default_color", Color(0.16, 0.1, 0.07, 0.95));
  r->set_size(Vector2(400, 300));
  r->set_text("[font_size=28][b]Old Mill[/b][/font_size]\n[color=#6b2d1c]note[/color] plain");
  std::vector<RichTextLine> lines = r->layout();
  // These size checks are assertions because the lines after them index into the result.
  ASSERT_EQ(lines.size(), 2u);
  const RichTextRun& title = lines[0].runs[0];
  EXPECT_EQ(title.text, "Old Mill");
  EXPECT_EQ(title.font_size, 28.0);
  EXPECT_TRUE(title.bold);
  // DejaVu Sans Bold where it is installed, else the emboldened regular face.
  EXPECT_TRUE(title.font->get_style_name() == "Bold" || title.font->is_emboldened());
  // The space after the closing tag belongs to the second run, which falls back to the label's
  // default colour.
  ASSERT_EQ(lines[1].runs.size(), 2u);
  EXPECT_EQ(lines[1].runs[0].color.to_hex(false), "6b2d1c");
  EXPECT_EQ(lines[1].runs[1].text, " plain");
  EXPECT_TRUE(lines[1].runs[1].color.is_equal_approx(Color(0.16, 0.1, 0.07, 0.95)));
  // With no spacing set, a line's top is the sum of the heights above it, counted from 0.
  EXPECT_NEAR(lines[1].top, lines[0].ascent + lines[0].descent, 1e-3);
  // Every run is drawn with the label's outline, whatever its own colour.
  r->add_theme_constant_override("outline_size", 3);
  r->add_theme_color_override("font_outline_color", Color(0.9, 0.8, 0.6));
  r->redraw_now();
  int outlined = 0;
  for (const DrawCommand& c : r->get_draw_list().commands()) {
    if (c.kind != DrawCommand::Kind::STRING) continue;
    ++outlined;
    EXPECT_EQ(c.outline_size, 3) << c.text;
    EXPECT_EQ(c.outline_color, Color(0.9, 0.8, 0.6)) << c.text;
  }
  // One string for each run: the title, the coloured word and the plain rest.
  EXPECT_EQ(outlined, 3);

  // Word wrap at the label's width; fixed size: what does not fit is not drawn.
  r->set_text("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda");
  r->set_size(Vector2(150, 300));
  const int all = int(r->layout().size());
  EXPECT_GT(all, 3);
  for (const RichTextLine& l : r->layout()) EXPECT_LE(l.width, 150.0 + 1e-3);
  // Two whole lines fit into 2.2 line heights and the third does not.
  r->set_size(Vector2(150, font->get_height(22) * 2.2));
  // The product is a double, so the cast rounds it as storing the size does and lets the two be
  // compared exactly.
  EXPECT_EQ(r->get_size().y, float(font->get_height(22) * 2.2));  // kept: no growing to fit
  EXPECT_EQ(r->get_visible_line_count(), 2);
  r->redraw_now();
  int strings = 0;
  for (const DrawCommand& c : r->get_draw_list().commands())
    strings += c.kind == DrawCommand::Kind::STRING;
  // The text has a single style, so each visible line is one string.
  EXPECT_EQ(strings, 2);

  // Not markup: drawn as written.
  r->set_size(Vector2(400, 300));
  // The unknown tag and the unfinished bracket stay in one run with the text around them.
  r->set_text("[wave]hi[/wave] [b");
  EXPECT_EQ(r->layout()[0].runs[0].text, "[wave]hi[/wave] [b");
  // With markup off, even a tag the parser knows is kept as text.
  r->set_use_bbcode(false);
  r->set_text("[b]raw[/b]");
  EXPECT_EQ(r->get_parsed_text(), "[b]raw[/b]");
}
