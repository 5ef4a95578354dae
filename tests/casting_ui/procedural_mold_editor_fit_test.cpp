// The mold editor's plaques in the states a fit check of the opened screen
// never reaches, at the five windows players use: mid-pour and with a
// result showing, no two texts of the stat panel, the status plaque or the
// finish plaque overlap, each lies inside its plaque, the cauldron meter
// stays clear of the pour readout and the Blade slot's ring of its words;
// and a long name typed into the name field is drawn inside the field and
// its plaque with the caret in view; at every window the default name and
// names of ordinary length read whole on the plaque.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "mold_editor_test_support.h"

namespace vellicor::mold_test {
namespace {

using engine::DrawCommand;

// The body face's ascent (1.16 em) and descent (0.29 em) hold its line gap;
// its letters stand in 0.8 em above the baseline (caps and ascenders) and
// 0.25 em below it (descenders), the box two texts must not share.
constexpr double INK_ABOVE = 0.8;
constexpr double INK_BELOW = 0.25;

struct DrawnText {
  std::string text;
  Rect2 box;  // the letters' box
};

std::vector<DrawnText> drawn_texts(const std::vector<DrawCommand>& commands) {
  std::vector<DrawnText> out;
  for (const DrawCommand& c : commands) {
    if (c.kind != DrawCommand::Kind::STRING || !c.font || c.points.empty()) continue;
    const double width = c.font->get_string_width(c.text, c.font_size);
    double x = c.points[0].x;
    if (c.alignment == engine::HorizontalAlignment::CENTER && c.max_width > 0) {
      x += 0.5 * (c.max_width - width);
    } else if (c.alignment == engine::HorizontalAlignment::RIGHT && c.max_width > 0) {
      x += c.max_width - width;
    }
    const double above = std::min(INK_ABOVE * c.font_size, c.font->get_ascent(c.font_size));
    const double below = std::min(INK_BELOW * c.font_size, c.font->get_descent(c.font_size));
    out.push_back({c.text, Rect2(x, c.points[0].y - above, width, above + below)});
  }
  return out;
}

const engine::Color RING(1.0, 0.72, 0.18, 0.92);

bool overlap(Rect2 a, Rect2 b) {
  // Boxes that share no more than half a pixel stand apart.
  return a.grow(-0.5).intersects(b.grow(-0.5));
}

class MoldEditorFitTest : public MoldEditorTest,
                          public ::testing::WithParamInterface<engine::Vector2i> {
 protected:
  void expect_plaques_fit(const std::string& state) {
    editor->queue_redraw();
    tree.step(0.0);
    const std::vector<DrawnText> texts = drawn_texts(editor->get_draw_list().commands());
    const MoldEditorGeometry l = editor->layout().geometry();
    const struct {
      const char* name;
      Rect2 rect;
    } plaques[] = {{"stat panel", l.stat_panel(l.rect(MoldRect::STATS_PANEL))},
                   {"status plaque", l.rect(MoldRect::BOTTOM_STATUS)},
                   {"finish plaque", l.rect(MoldRect::FINISH_BUTTON)}};
    for (const auto& plaque : plaques) {
      std::vector<DrawnText> inside;
      for (const DrawnText& t : texts)
        if (plaque.rect.has_point(t.box.get_center())) inside.push_back(t);
      EXPECT_FALSE(inside.empty()) << state << ": no text on the " << plaque.name;
      for (size_t i = 0; i < inside.size(); ++i) {
        EXPECT_TRUE(plaque.rect.grow(0.5).encloses(inside[i].box))
            << state << ": \"" << inside[i].text << "\" runs past the " << plaque.name;
        for (size_t j = i + 1; j < inside.size(); ++j) {
          EXPECT_FALSE(overlap(inside[i].box, inside[j].box))
              << state << ": \"" << inside[i].text << "\" over \"" << inside[j].text << "\" on the "
              << plaque.name;
        }
      }
    }
    // The meter is drawn whenever the pour is under way; it crosses no text.
    const Rect2 meter = editor->layout().cauldron_meter_rect();
    EXPECT_TRUE(l.rect(MoldRect::BOTTOM_STATUS).encloses(meter)) << state;
    for (const DrawnText& t : texts) {
      EXPECT_FALSE(overlap(t.box, meter)) << state << ": the meter strikes \"" << t.text << "\"";
    }
    // The Blade slot's ring, shown again once the cauldron is emptied,
    // crosses neither the slot's label nor its count.
    int rings = 0;
    for (const DrawCommand& c : editor->get_draw_list().commands()) {
      if (c.kind != DrawCommand::Kind::ARC || !c.color.is_equal_approx(RING)) continue;
      ++rings;
      const double r = c.radius + 0.5 * c.width;
      const Rect2 ring(c.center - Vector2(r, r), Vector2(2 * r, 2 * r));
      for (const DrawnText& t : texts) {
        EXPECT_FALSE(overlap(t.box, ring)) << state << ": the ring strikes \"" << t.text << "\"";
      }
    }
    if (state == "result") {
      EXPECT_EQ(rings, 1);
    }
  }
};

TEST_P(MoldEditorFitTest, MidPourAndWithAResultEveryPlaqueTextFits) {
  open(GetParam());
  pull_chain(30);
  tree.step(0.3);
  ASSERT_TRUE(editor->steps().valve().held());
  expect_plaques_fit("mid-pour");
  release(Vector2());
  for (int i = 0; i < 90; ++i) tree.step(1.0 / 60);
  ASSERT_EQ(editor->get_crafting_step(), "result");
  ASSERT_TRUE(editor->steps().result_preview().visible);
  expect_plaques_fit("result");
}

TEST_P(MoldEditorFitTest, ALongNameIsDrawnInsideItsFieldWithTheCaretInView) {
  open(GetParam());
  type_name("Greatblade of the Thundering North Kings");
  ASSERT_EQ(name_edit()->get_text().size(), 40u);
  ASSERT_TRUE(name_edit()->has_focus());
  tree.step(0.0);
  engine::LineEdit* edit = name_edit();
  const Vector2 origin = edit->get_global_position();
  const Rect2 field(origin, edit->get_size());
  const double s = editor->layout().scale();
  const Rect2 tag = editor->layout().geometry().rect(MoldRect::NAME_TAG);
  // The plaque drawn under the field.
  const Rect2 plaque(tag.position + Vector2(0, 7 * s), tag.size - Vector2(0, 15 * s));
  const std::vector<DrawnText> texts = drawn_texts(edit->get_draw_list().commands());
  ASSERT_FALSE(texts.empty());
  for (const DrawnText& t : texts) {
    const Rect2 box(t.box.position + origin, t.box.size);
    EXPECT_GE(box.position.x, field.position.x - 0.5) << t.text;
    EXPECT_LE(box.end().x, field.end().x + 0.5) << t.text;
    EXPECT_GE(box.position.x, plaque.position.x) << t.text;
    EXPECT_LE(box.end().x, plaque.end().x) << t.text;
    EXPECT_TRUE(tag.encloses(box)) << t.text;
  }
  // The caret, after the last letter typed, in view.
  int carets = 0;
  for (const DrawCommand& c : edit->get_draw_list().commands()) {
    if (c.kind != DrawCommand::Kind::RECT || c.color != edit->get_theme_color("caret_color")) {
      continue;
    }
    ++carets;
    const Rect2 caret(c.rect.position + origin, c.rect.size);
    EXPECT_TRUE(field.grow(0.5).encloses(Rect2(caret.position, Vector2(caret.size.x, 0))));
    EXPECT_GE(caret.position.x, texts.back().box.end().x + origin.x - 1.0);
  }
  EXPECT_EQ(carets, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, MoldEditorFitTest,
                         ::testing::Values(engine::Vector2i(1280, 720),
                                           engine::Vector2i(1920, 1080),
                                           engine::Vector2i(720, 1280), engine::Vector2i(390, 844),
                                           engine::Vector2i(844, 390)),
                         [](const ::testing::TestParamInfo<engine::Vector2i>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// The default name, the name an emptied field falls back to, and a wide
// name of ordinary length.
const char* const ORDINARY_NAMES[] = {"Longsword", "Unnamed Mold", "Thunderbringer",
                                      "Mournful Wyrm"};

class MoldEditorNameFitTest : public MoldEditorTest,
                              public ::testing::WithParamInterface<engine::Vector2i> {};

TEST_P(MoldEditorNameFitTest, AnOrdinaryNameReadsWholeOnThePlaque) {
  open(GetParam());
  const double s = editor->layout().scale();
  const Rect2 tag = editor->layout().geometry().rect(MoldRect::NAME_TAG);
  const Rect2 plaque(tag.position + Vector2(0, 7 * s), tag.size - Vector2(0, 15 * s));
  engine::LineEdit* edit = name_edit();
  for (const char* name : ORDINARY_NAMES) {
    for (const bool typing : {false, true}) {
      if (typing) {
        type_name(name);
      } else {
        edit->release_focus();
        editor->set_mold_name(name);
      }
      tree.step(0.0);
      const std::string when = std::string(name) + (typing ? " typed" : " at rest");
      const std::vector<DrawnText> texts = drawn_texts(edit->get_draw_list().commands());
      ASSERT_EQ(texts.size(), 1u) << when;
      EXPECT_EQ(texts[0].text, name) << when;
      const Vector2 origin = edit->get_global_position();
      const Rect2 box(texts[0].box.position + origin, texts[0].box.size);
      EXPECT_TRUE(Rect2(origin, edit->get_size()).grow(0.5).encloses(box)) << when;
      EXPECT_TRUE(plaque.encloses(box)) << when;
      for (const DrawCommand& c : edit->get_draw_list().commands()) {
        if (c.kind == DrawCommand::Kind::STRING) {
          EXPECT_GE(c.font_size, 10) << when;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, MoldEditorNameFitTest,
                         ::testing::Values(engine::Vector2i(1280, 720),
                                           engine::Vector2i(1920, 1080), engine::Vector2i(960, 540),
                                           engine::Vector2i(720, 1280), engine::Vector2i(390, 844),
                                           engine::Vector2i(844, 390)),
                         [](const ::testing::TestParamInfo<engine::Vector2i>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace vellicor::mold_test
