// Large pictures drawn in pieces: what a picture's cells hold, which cells
// of the target later opaque pictures cover, and the pieces of a picture
// left to draw, which keep the whole picture's mapping.
#include <gtest/gtest.h>

#include "engine/render/hidden_cells.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/tessellator.h"
#include "engine/render/texture.h"
#include "engine/render/texture_coverage.h"

using namespace vellicor::engine;

namespace {

// 64 x 48: opaque in rows 32..47, ink (half alpha) in rows 16..31 of
// columns 0..15, empty above.
Image banded() {
  Image image = Image::create(64, 48, Color(0, 0, 0, 0));
  for (int y = 16; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      if (y >= 32)
        image.set_pixel(x, y, Color(0.5f, 0.4f, 0.3f, 1));
      else if (x < 16)
        image.set_pixel(x, y, Color(0.5f, 0.4f, 0.3f, 0.5f));
  return image;
}

TEST(TextureCoverage, InkGrowsAndOpaqueShrinksByAPixelInsideThePicture) {
  const TextureCoverage c = TextureCoverage::of(banded(), 16);
  // Ink: the half-alpha cell, then the opaque band (one rect, its rows
  // alike), each grown by a pixel where it stops inside the picture.
  ASSERT_EQ(c.ink.size(), 2u);
  EXPECT_EQ(c.ink[0], Rect2i(0, 15, 17, 18));
  EXPECT_EQ(c.ink[1], Rect2i(0, 31, 64, 17));
  // Opaque: the band, shrunk at its top only (the picture's edges repeat).
  ASSERT_EQ(c.opaque.size(), 1u);
  EXPECT_EQ(c.opaque[0], Rect2i(0, 33, 64, 15));

  // The exact ink bounds, and whether all of it is opaque, from the same pass.
  EXPECT_EQ(c.used, Rect2i(0, 16, 64, 32));
  EXPECT_FALSE(c.all_opaque);
  Image dot = Image::create(40, 40, Color(0, 0, 0, 0));
  dot.set_pixel(21, 3, Color(1, 1, 1, 0.1f));
  EXPECT_EQ(TextureCoverage::of(dot).used, Rect2i(21, 3, 1, 1));
  const TextureCoverage full = TextureCoverage::of(Image::create(40, 20, Color(1, 1, 1, 1)));
  EXPECT_TRUE(full.all_opaque);
  ASSERT_EQ(full.opaque.size(), 1u);
  EXPECT_EQ(full.opaque[0], Rect2i(0, 0, 40, 20));

  EXPECT_TRUE(TextureCoverage::of(Image::create(40, 40, Color(0, 0, 0, 0))).ink.empty());
  EXPECT_TRUE(TextureCoverage::of(Image()).opaque.empty());
}

TEST(HiddenCells, OnlyCellsWhollyInsideAreHiddenAndPiecesSkipThemAndEmptyCells) {
  HiddenCells cells(Vector2i(100, 40));  // 7 x 3 cells, the last ones cut
  EXPECT_FALSE(cells.any());
  cells.hide_inside(Rect2(15.5, 0, 40, 16));  // cells 1 and 2 of row 0
  cells.hide_inside(Rect2(90, 30, 50, 50));   // past the edge: the cut corner cell
  EXPECT_TRUE(cells.any());
  for (int x = 0; x < cells.columns(); ++x) EXPECT_EQ(cells.is_hidden(x, 0), x == 1 || x == 2);
  EXPECT_TRUE(cells.is_hidden(6, 2));
  EXPECT_FALSE(cells.is_hidden(5, 2));

  std::vector<Rect2> pieces;
  // Ink in the first row only: the row's cells left of and right of the
  // hidden ones, cut to the rect drawn.
  cells.visible_pieces(Rect2(4, 2, 90, 30), {Rect2(0, 0, 100, 10)}, pieces);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], Rect2(4, 2, 12, 14));
  EXPECT_EQ(pieces[1], Rect2(48, 2, 46, 14));
  // Wholly off the target: nothing.
  cells.visible_pieces(Rect2(-50, -50, 20, 20), {Rect2(-50, -50, 20, 20)}, pieces);
  EXPECT_TRUE(pieces.empty());
  cells.clear();
  EXPECT_FALSE(cells.any());
}

TEST(HiddenCells, PiecesKeepTheWholeRectsMappingAndSmallOrTurnedRectsStayWhole) {
  HiddenCells cells(Vector2i(640, 480));
  cells.hide_inside(Rect2(0, 0, 640, 160));
  TextureCoverage cover;
  cover.ink = {Rect2i(0, 0, 320, 240)};
  // 320 x 240 texels shown mirrored in x at twice the size from (600, 0).
  const Transform2D t = Transform2D::from_parts(0, Vector2(-2, 2), Vector2(600, 0));
  std::vector<TexturePiece> pieces;
  ASSERT_TRUE(cells.covered_pieces(t, Rect2(0, 0, 300, 240), Rect2(0, 0, 300, 240), cover,
                                   Vector2(320, 240), pieces));
  ASSERT_EQ(pieces.size(), 1u);
  // Target x 0..600 and y 160..480: local x 300..0, y 80..240.
  const TexturePiece& p = pieces[0];
  EXPECT_FLOAT_EQ(p.rect.position.x, 300);
  EXPECT_FLOAT_EQ(p.rect.size.x, -300);
  EXPECT_FLOAT_EQ(p.rect.position.y, 80);
  EXPECT_FLOAT_EQ(p.rect.size.y, 160);
  EXPECT_FLOAT_EQ(p.uv.position.x, 300.0f / 320);
  EXPECT_FLOAT_EQ(p.uv.size.x, -300.0f / 320);
  EXPECT_FLOAT_EQ(p.uv.position.y, 80.0f / 240);
  EXPECT_FLOAT_EQ(p.uv.size.y, 160.0f / 240);

  EXPECT_FALSE(cells.covered_pieces(Transform2D(), Rect2(0, 0, 100, 100), Rect2(0, 0, 100, 100),
                                    cover, Vector2(320, 240), pieces));
  EXPECT_FALSE(cells.covered_pieces(Transform2D::from_parts(0.3, Vector2(1, 1), Vector2()),
                                    Rect2(0, 0, 600, 400), Rect2(0, 0, 300, 240), cover,
                                    Vector2(320, 240), pieces));
}

// The area of the quads a frame of `items` draws.
double drawn_area(const std::vector<CanvasItemDraw>& items, Vector2i target) {
  VertexStream s;
  build_vertex_stream(items, s, 0, target);
  double area = 0;
  for (size_t q = 0; q + 3 < s.vertices.size(); q += 4) {
    const Vertex* v = &s.vertices[q];
    area += std::abs((v[2].x - v[0].x) * (v[2].y - v[0].y));
  }
  return area;
}

TEST(HiddenCells, AFrameLeavesOutWhatOpaquePicturesAboveCoverUnlessAPassReadsTheScreen) {
  const Vector2i target(512, 512);
  Image under_image = Image::create(512, 512, Color(0.2f, 0.3f, 0.4f, 1));
  under_image.set_pixel(0, 0, Color(0, 0, 0, 0.5f));  // not opaque: no cover of its own
  auto under = ImageTexture::create_from_image(under_image);
  Image band = Image::create(512, 512, Color(0, 0, 0, 0));
  for (int y = 256; y < 512; ++y)
    for (int x = 0; x < 512; ++x) band.set_pixel(x, y, Color(0.6f, 0.5f, 0.4f, 1));
  auto over = ImageTexture::create_from_image(band);
  DrawList under_list, over_list, reader_list;
  under_list.add_texture_rect(under, Rect2(0, 0, 512, 512));
  over_list.add_texture_rect(over, Rect2(0, 0, 512, 512));
  reader_list.add_rect(Rect2(0, 0, 8, 8), Color(1, 1, 1, 1));
  auto reader = std::make_shared<ShaderMaterial>(
      Shader::from_code("void fragment() { COLOR = texture(SCREEN_TEXTURE, SCREEN_UV); }"));
  ASSERT_TRUE(reader->get_shader()->reads_screen());

  struct Case {
    const char* name;
    float over_alpha;
    bool reader_between;
    double area;  // of both pictures' quads
  };
  // The band's own quad: its lower half and a pixel row above (grown ink).
  const double band_area = 512.0 * (256 + 1);
  const Case cases[] = {
      {"under the band: its upper half and one cell row", 1.0f, false, 512.0 * 272 + band_area},
      {"a faded band hides nothing", 0.99f, false, 512.0 * 512 + band_area},
      {"a pass reading the screen between", 1.0f, true, 512.0 * 512 + band_area + 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CanvasItemDraw> items(c.reader_between ? 3 : 2);
    items[0].list = &under_list;
    if (c.reader_between) {
      items[1].list = &reader_list;
      items[1].material = reader.get();
    }
    items.back().list = &over_list;
    items.back().modulate = Color(1, 1, 1, c.over_alpha);
    EXPECT_DOUBLE_EQ(drawn_area(items, target), c.area);
  }
}

}  // namespace
