// The game's two faces drawn by the GL renderer, against their golden.
#define VELLICOR_GOLDEN_DIR "tests/game_assets/golden"

#include <gtest/gtest.h>

#include "../engine/render/gl_test_support.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "game_assets/game_fonts.h"

using namespace vellicor;
using namespace vellicor::engine;
using vellicor::engine::testing::expect_matches_golden;

namespace {

// The list goes in as one canvas item on a white target, and pixels are read back while the frame
// is still open, between begin and end. The item holds a pointer to the list, so the list must
// outlive the call. White matters to the caller, which counts dark pixels as ink.
Image render(const DrawList& list, Vector2i size) {
  Renderer* r = Renderer::get();
  auto target = RenderTarget::create(size);
  r->begin(target.get(), size, Color(1, 1, 1, 1));
  std::vector<CanvasItemDraw> items(1);
  items[0].list = &list;
  r->draw_items(items);
  Image img = r->read_pixels();
  r->end();
  return img;
}

}  // namespace

TEST(RenderGolden, TextInBothFaces) {
  VELLICOR_REQUIRE_GL();
  auto title = get_font_face(FontFace::TITLE);
  auto rock = get_font_face(FontFace::ROCKNROLL);
  ASSERT_TRUE(title && rock);
  DrawList list;
  list.add_string(title, {8, 40}, "Vellicor Forge", HorizontalAlignment::LEFT, -1, 30,
                  Color(0.2, 0.1, 0.05));
  // The box runs from x 0 to 256, so the text centres on 128, where the ink counts below are
  // split. The fill's red is 0.9, above the ink threshold, so the dark second colour supplies the
  // ink.
  list.add_string(rock, {0, 80}, "PLAY 34", HorizontalAlignment::CENTER, 256, 26,
                  Color(0.9, 0.8, 0.5), 3, Color(0.1, 0.05, 0));
  list.add_string(default_ui_font(), {8, 112}, "DejaVu 12.5px: Ж ok", HorizontalAlignment::LEFT, -1,
                  12.5, Color(0, 0, 0));
  Image img = render(list, {256, 128});
  // Centred text sits in the middle: ink on both halves, margins blank.
  auto ink_in = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += img.get_pixel(x, y).r < 0.5f ? 1 : 0;
    return n;
  };
  // Rows 56 to 83 hold this line alone; the other two start at x 8 and would otherwise ink the
  // left margin.
  EXPECT_GT(ink_in(60, 128, 56, 84), 20);
  EXPECT_GT(ink_in(128, 196, 56, 84), 20);
  EXPECT_EQ(ink_in(0, 30, 56, 84), 0);
  EXPECT_EQ(ink_in(226, 256, 56, 84), 0);
  expect_matches_golden(img, "text_faces", 40, 0.01);
  // Drawing the same text again rasterises nothing new.
  int before = rock->rasterised_glyph_count();
  (void)render(list, {256, 128});
  EXPECT_EQ(rock->rasterised_glyph_count(), before);
}
