// A line edit's text kept to its box: a text wider than the field scrolls
// so the caret stays in view and is drawn only inside the box, from either
// end and in every alignment; a click reads the text where it was drawn,
// and a tap places the caret as a click does; with a minimum font size a
// text too wide for the box is set smaller until it fits, and only below
// that minimum is it cut.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/style_box.h"
#include "engine/ui/line_edit.h"
#include "ui_test_support.h"

using namespace vellicor::engine;
using namespace vellicor::engine::ui_test;

namespace {

const std::string FORTY = "Abcdefghijklmnopqrstuvwxyz Abcdefghijklm";

class LineEditBoxTest : public UiTest {
 protected:
  LineEdit* field(HorizontalAlignment alignment = HorizontalAlignment::LEFT) {
    auto* e = add(std::make_unique<LineEdit>("Name"));
    e->set_rect(Rect2(0, 0, 120, 30));
    e->set_alignment(alignment);
    click(Vector2(5, 15));
    type(FORTY);
    return e;
  }
  // The box the field's text is set in: its size less the style box's margins.
  static Rect2 text_box(const LineEdit& e) {
    auto box = e.get_theme_stylebox("normal");
    const double l = box ? box->get_margin(SIDE_LEFT) : 0.0;
    const double r = box ? box->get_margin(SIDE_RIGHT) : 0.0;
    return Rect2(l, 0, e.get_size().x - l - r, e.get_size().y);
  }
  struct Drawn {
    std::string text;
    double left = 0, right = 0;  // the text's extent
    double size = 0;             // its font size
    bool caret = false;
    double caret_x = 0;
  };
  static Drawn drawn(LineEdit& e) {
    e.redraw_now();
    Drawn d;
    for (const DrawCommand& c : e.get_draw_list().commands()) {
      if (c.kind == DrawCommand::Kind::STRING) {
        d.text += c.text;
        d.left = c.points[0].x;
        d.right = d.left + c.font->get_string_width(c.text, c.font_size);
        d.size = c.font_size;
      }
      if (c.kind == DrawCommand::Kind::RECT && c.color == e.get_theme_color("caret_color")) {
        d.caret = true;
        d.caret_x = c.rect.position.x;
      }
    }
    return d;
  }
};

TEST_F(LineEditBoxTest, ALongTextIsDrawnInsideItsBoxWithTheCaretInView) {
  for (HorizontalAlignment a :
       {HorizontalAlignment::LEFT, HorizontalAlignment::CENTER, HorizontalAlignment::RIGHT}) {
    LineEdit* e = field(a);
    ASSERT_EQ(e->get_text(), FORTY);
    const Rect2 box = text_box(*e);
    // At the end: the end of the text shows, the caret after it.
    Drawn d = drawn(*e);
    EXPECT_GE(d.left, box.position.x - 0.01) << int(a);
    EXPECT_LE(d.right, box.end().x + 0.01) << int(a);
    EXPECT_TRUE(d.caret);
    EXPECT_GE(d.caret_x, box.position.x);
    EXPECT_LE(d.caret_x + 1, box.end().x + 0.01);
    EXPECT_EQ(FORTY.substr(FORTY.size() - d.text.size()), d.text) << d.text;
    EXPECT_LT(d.text.size(), FORTY.size());
    EXPECT_GT(e->get_scroll(), 0.0);
    // Home: the start shows, the caret before it.
    key(Key::HOME);
    d = drawn(*e);
    EXPECT_EQ(FORTY.substr(0, d.text.size()), d.text) << d.text;
    EXPECT_GE(d.left, box.position.x - 0.01);
    EXPECT_LE(d.right, box.end().x + 0.01);
    EXPECT_NEAR(d.caret_x, box.position.x, 0.01);
    EXPECT_DOUBLE_EQ(e->get_scroll(), 0.0);
    // One step right keeps the view: the caret moves inside it.
    key(Key::RIGHT);
    EXPECT_EQ(drawn(*e).text, d.text);
    e->queue_free();
    tree.step(0.0);
  }
}

// Without the focus a long text shows its start, as a field at rest does,
// and its end again once it is edited.
TEST_F(LineEditBoxTest, AtRestALongTextShowsItsStart) {
  LineEdit* e = field();
  drawn(*e);
  ASSERT_GT(e->get_scroll(), 0.0);
  e->release_focus();
  Drawn d = drawn(*e);
  EXPECT_EQ(FORTY.substr(0, d.text.size()), d.text) << d.text;
  EXPECT_DOUBLE_EQ(e->get_scroll(), 0.0);
  EXPECT_FALSE(d.caret);
  e->grab_focus();
  d = drawn(*e);
  EXPECT_EQ(FORTY.substr(FORTY.size() - d.text.size()), d.text) << d.text;
}

TEST_F(LineEditBoxTest, AClickReadsTheScrolledTextAndATapPlacesTheCaretToo) {
  LineEdit* e = field();
  const Drawn d = drawn(*e);
  auto font = e->get_theme_font();
  const double size = e->get_theme_font_size();
  // Just right of the drawn text's first character: after it in the whole text.
  const size_t first = FORTY.size() - d.text.size();
  const double one = font->get_string_width(d.text.substr(0, 1), size);
  click(Vector2(d.left + one + 0.5, 15));
  EXPECT_EQ(e->get_caret_column(), int(first) + 1);
  touch(0, true, Vector2(d.left + 0.5, 15));
  touch(0, false, Vector2(d.left + 0.5, 15));
  EXPECT_EQ(e->get_caret_column(), int(first));
  // A short text again fits and keeps its alignment.
  e->set_text("abc");
  const Drawn short_text = drawn(*e);
  EXPECT_EQ(short_text.text, "abc");
  EXPECT_DOUBLE_EQ(e->get_scroll(), 0.0);
  EXPECT_NEAR(short_text.left, text_box(*e).position.x, 0.01);
}

// A field 120 wide with a minimum of 8: a text that fits keeps the theme's
// size, a wider one is set in the largest size that fits, at rest and while
// edited alike, and one too wide even at the minimum is set in it and cut.
TEST_F(LineEditBoxTest, AWideTextShrinksToItsBoxDownToTheMinimum) {
  auto* e = add(std::make_unique<LineEdit>("Name"));
  e->set_rect(Rect2(0, 0, 120, 30));
  e->set_alignment(HorizontalAlignment::CENTER);
  e->set_minimum_font_size(8);
  auto font = e->get_theme_font();
  ASSERT_TRUE(font);
  const double theme = e->get_theme_font_size();
  const Rect2 box = text_box(*e);
  const double room = box.size.x;
  const struct {
    std::string text;
    bool shrinks;
    bool whole;
  } cases[] = {
      {"Sword", false, true}, {"Abcdefghijklmnopqr", true, true}, {FORTY + FORTY, true, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(c.shrinks, font->get_string_width(c.text, theme) > room) << c.text;
    e->set_text(c.text);
    for (const bool focused : {false, true}) {
      focused ? e->grab_focus() : e->release_focus();
      const Drawn d = drawn(*e);
      const std::string when = c.text + (focused ? " edited" : " at rest");
      EXPECT_EQ(d.text == c.text, c.whole) << when << ": " << d.text;
      EXPECT_GE(d.left, box.position.x - 0.01) << when;
      EXPECT_LE(d.right, box.end().x + 0.01) << when;
      if (!c.shrinks) {
        EXPECT_DOUBLE_EQ(d.size, theme) << when;
      } else if (c.whole) {
        // The largest whole size that fits: one more would not.
        EXPECT_LT(d.size, theme) << when;
        EXPECT_GT(font->get_string_width(c.text, d.size + 1), room) << when;
      } else {
        EXPECT_DOUBLE_EQ(d.size, 8.0) << when;
      }
    }
  }
  // A click reads the text where it was drawn, in its smaller letters.
  e->set_text("Abcdefghijklmnopqr");
  const Drawn d = drawn(*e);
  ASSERT_LT(d.size, theme);
  click(Vector2(d.left + font->get_string_width("Abc", d.size) + 0.5, 15));
  EXPECT_EQ(e->get_caret_column(), 3);
}

}  // namespace
