// What a frame leaves out: items wholly under an opaque texture that covers
// the target, and the empty margins of a texture, where drawing would add
// nothing to the picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/tessellator.h"
#include "engine/render/texture.h"

using namespace vellicor::engine;

namespace {

const Vector2i TARGET(640, 360);

std::shared_ptr<ImageTexture> texture_of(Color fill, Rect2i ink = Rect2i()) {
  Image image = Image::create(100, 50, ink.size.x > 0 ? Color(0, 0, 0, 0) : fill);
  for (int y = ink.position.y; y < ink.position.y + ink.size.y; ++y)
    for (int x = ink.position.x; x < ink.position.x + ink.size.x; ++x) image.set_pixel(x, y, fill);
  return ImageTexture::create_from_image(image);
}

TEST(CoveredItems, OnlyAnOpaqueUnshadedTextureOverTheWholeTargetHidesWhatIsUnder) {
  auto opaque = texture_of(Color(0.2f, 0.4f, 0.6f, 1));
  auto translucent = texture_of(Color(0.2f, 0.4f, 0.6f, 0.99f));
  const Transform2D identity;
  struct Case {
    const char* name;
    std::shared_ptr<Texture> texture;
    Rect2 rect;
    Transform2D transform;
    Color modulate;
    bool hides;
  };
  const Case cases[] = {
      {"covers", opaque, Rect2(-10, -10, 700, 400), identity, Color(1, 1, 1, 1), true},
      {"mirrored and scaled", opaque, Rect2(330, 190, -340, -200),
       Transform2D::from_parts(0, Vector2(2, 2), Vector2(-20, -20)), Color(1, 1, 1, 1), true},
      {"short by a pixel", opaque, Rect2(0, 0, 639, 360), identity, Color(1, 1, 1, 1), false},
      {"translucent pixels", translucent, Rect2(0, 0, 640, 360), identity, Color(1, 1, 1, 1),
       false},
      {"faded", opaque, Rect2(0, 0, 640, 360), identity, Color(1, 1, 1, 0.5f), false},
      {"turned", opaque, Rect2(-2000, -2000, 4000, 4000),
       Transform2D::from_parts(0.1, Vector2(1, 1), Vector2()), Color(1, 1, 1, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList under, cover;
    under.add_rect(Rect2(0, 0, 50, 50), Color(1, 0, 0));
    cover.add_texture_rect(c.texture, c.rect);
    std::vector<CanvasItemDraw> items(3);
    items[0].list = &under;
    items[1].list = &cover;
    items[1].transform = c.transform;
    items[1].modulate = c.modulate;
    items[2].list = &under;  // drawn over the cover: always kept
    EXPECT_EQ(first_visible_item(items, TARGET), c.hides ? 1u : 0u);
  }
}

TEST(CoveredItems, AMaterialOrAnOwnTransformKeepsWhatIsUnder) {
  auto opaque = texture_of(Color(0.2f, 0.4f, 0.6f, 1));
  DrawList moved;
  moved.add_set_transform(Vector2(5000, 0));
  moved.add_texture_rect(opaque, Rect2(0, 0, 640, 360));
  std::vector<CanvasItemDraw> items(2);
  items[1].list = &moved;
  EXPECT_EQ(first_visible_item(items, TARGET), 0u);
}

// The quad of one texture rect: its corners' x and y ranges and uv ranges.
struct Quad {
  Rect2 pos, uv;
  size_t vertices = 0;
};

Quad quad_of(const DrawList& list) {
  VertexStream out;
  tessellate(list, TessellateParams{}, out);
  Quad q;
  q.vertices = out.vertices.size();
  if (out.vertices.empty()) return q;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
  for (const Vertex& v : out.vertices) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    u0 = std::min(u0, v.u), u1 = std::max(u1, v.u), v0 = std::min(v0, v.v), v1 = std::max(v1, v.v);
  }
  q.pos = Rect2(x0, y0, x1 - x0, y1 - y0);
  q.uv = Rect2(u0, v0, u1 - u0, v1 - v0);
  return q;
}

TEST(InkedTextures, EmptyMarginsAreLeftOutWithAPixelOfFilterRoom) {
  // Ink in rows 20..29 of 50, all columns: drawn at twice the size, the quad
  // keeps rows 19..30 (one pixel of room each side) and the columns whole.
  auto band = texture_of(Color(1, 1, 1, 1), Rect2i(0, 20, 100, 10));
  DrawList list;
  list.add_texture_rect(band, Rect2(0, 0, 200, 100));
  Quad q = quad_of(list);
  EXPECT_FLOAT_EQ(q.pos.position.y, 38);
  EXPECT_FLOAT_EQ(q.pos.size.y, 24);
  EXPECT_FLOAT_EQ(q.pos.position.x, 0);
  EXPECT_FLOAT_EQ(q.pos.size.x, 200);
  EXPECT_FLOAT_EQ(q.uv.position.y, 19.0f / 50);
  EXPECT_FLOAT_EQ(q.uv.size.y, 12.0f / 50);
  EXPECT_FLOAT_EQ(q.uv.size.x, 1);

  // A region above the ink draws nothing; a wholly transparent texture too.
  DrawList above;
  above.add_texture_rect_region(band, Rect2(0, 0, 100, 10), Rect2(0, 0, 100, 10));
  EXPECT_EQ(quad_of(above).vertices, 0u);
  DrawList empty;
  empty.add_texture_rect(ImageTexture::create_from_image(Image::create(8, 8, Color(0, 0, 0, 0))),
                         Rect2(0, 0, 80, 80));
  EXPECT_EQ(quad_of(empty).vertices, 0u);

  // Edited pixels are looked at again.
  band->edit_image().set_pixel(0, 0, Color(1, 1, 1, 1));
  Quad grown = quad_of(list);
  EXPECT_FLOAT_EQ(grown.pos.position.y, 0);
  EXPECT_FLOAT_EQ(grown.pos.size.y, 62);
}

}  // namespace
