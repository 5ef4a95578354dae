// Rich text in the game's faces: bold in a face with no bold cut is the
// emboldened face, struck once; a themed bold face still wins.
#include <gtest/gtest.h>

#include "../engine/ui/ui_test_support.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/ui/rich_text_label.h"
#include "game_assets/game_fonts.h"

using namespace vellicor;
using namespace vellicor::engine;
using namespace vellicor::engine::ui_test;

namespace {

class LabelTest : public UiTest {
 protected:
  void SetUp() override {
    if (!default_ui_font()) GTEST_SKIP() << "no DejaVu Sans on this machine";
  }
};

}  // namespace

TEST_F(LabelTest, RichTextBoldInAFaceWithoutBoldIsEmboldenedOnce) {
  auto rock = get_font_face(FontFace::ROCKNROLL);
  ASSERT_TRUE(rock);
  auto* r = add(std::make_unique<RichTextLabel>("R"));
  r->add_theme_font_override("normal_font", rock);
  r->add_theme_font_size_override("normal_font_size", 20);
  r->set_size(Vector2(600, 100));
  r->set_text("[b]Forge hot[/b] cold");
  std::vector<RichTextLine> lines = r->layout();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].runs.size(), 2u);
  const RichTextRun& bold = lines[0].runs[0];
  const RichTextRun& plain = lines[0].runs[1];
  EXPECT_EQ(bold.font, rock->get_emboldened());
  EXPECT_EQ(plain.font, rock);
  // Placed by the emboldened measure, which is what draws it.
  EXPECT_NEAR(bold.width, rock->get_emboldened()->get_string_width("Forge hot", 20), 1e-3);
  EXPECT_GT(bold.width, rock->get_string_width("Forge hot", 20));
  EXPECT_NEAR(plain.baseline.x, bold.width, 1e-3);

  // One string per run: the bold one is not struck twice.
  r->redraw_now();
  std::vector<const DrawCommand*> strings;
  for (const DrawCommand& c : r->get_draw_list().commands())
    if (c.kind == DrawCommand::Kind::STRING) strings.push_back(&c);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0]->font, rock->get_emboldened());
  EXPECT_EQ(strings[1]->font, rock);

  // A themed bold face still wins.
  auto title = get_font_face(FontFace::TITLE);
  r->add_theme_font_override("bold_font", title);
  EXPECT_EQ(r->layout()[0].runs[0].font, title);
}
