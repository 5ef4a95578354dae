// The tessellator keeps buffers, circle tables and recent arcs between
// commands and frames, and draw lists hand old point lists to new commands.
// What was drawn before must never leak into what is drawn now.
#include "engine/render/tessellator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>

#include "engine/core/rng.h"
#include "engine/render/texture.h"

using namespace vellicor::engine;

namespace {

struct Block {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // relative to the block's first vertex
};

bool same(const Block& a, const Block& b) {
  if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
  // Bit for bit (an empty block has no data to compare).
  return a.vertices.empty() ||
         std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)) == 0;
}

struct Arc {
  float start, end, radius;
  int points;
};

void add(DrawList& list, const Arc& a) {
  if (a.points > 0)
    list.add_arc(Vector2(300, 200), a.radius, a.start, a.end, a.points, Color(1, 1, 1), -1.0);
  else
    list.add_circle(Vector2(300, 200), a.radius, Color(1, 1, 1), false, -1.0);
}

Block alone(const Arc& a) {
  DrawList list;
  add(list, a);
  VertexStream s;
  tessellate(list, TessellateParams{}, s);
  return {s.vertices, s.indices};
}

}  // namespace

TEST(Tessellator, ArcsAndCirclesDoNotDependOnWhatWasDrawnBefore) {
  // Far more distinct arcs than any cache holds (circles have points = 0).
  // Each family shares all but one of angle, angle and point count, so some
  // of its arcs must meet in the cache whatever it keys on.
  Rng rng(7);
  std::vector<Arc> arcs;
  for (int i = 0; i < 100; ++i) {
    float r = float(rng.randf_range(1.0, 200.0));
    arcs.push_back({float(rng.randf_range(-7.0, 7.0)), 2.0f, r, 12});
    arcs.push_back({0.5f, float(rng.randf_range(-7.0, 7.0)), r, 12});
    arcs.push_back({0.5f, 2.0f, r, 2 + i});
  }
  arcs.push_back({1.0f, 2.0f, 50.0f, 9});
  arcs.push_back({std::nextafter(1.0f, 2.0f), 2.0f, 50.0f, 9});
  for (float r : {0.0f, 0.5f, 3.0f, 9.0f, 40.0f, 300.0f, 5000.0f}) arcs.push_back({0, 0, r, 0});

  std::vector<Block> first;
  for (const Arc& a : arcs) first.push_back(alone(a));

  // The ends of an open hairline arc sit on the circle at its two angles.
  const Arc& a = arcs[0];
  const Block& b = first[0];
  ASSERT_GE(b.vertices.size(), 4u);
  for (auto [i, angle] : {std::pair{size_t(0), a.start}, {b.vertices.size() - 2, a.end}}) {
    double mx = (b.vertices[i].x + b.vertices[i + 1].x) * 0.5;
    double my = (b.vertices[i].y + b.vertices[i + 1].y) * 0.5;
    EXPECT_NEAR(mx, 300 + a.radius * std::cos(angle), 1e-3);
    EXPECT_NEAR(my, 200 + a.radius * std::sin(angle), 1e-3);
  }

  // All of them in one list, in a shuffled order, twice over: each draws
  // exactly what it drew alone.
  std::vector<size_t> order(arcs.size());
  std::iota(order.begin(), order.end(), 0);
  for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng.randi() % i]);
  order.insert(order.end(), order.rbegin(), order.rend());
  DrawList list;
  for (size_t k : order) add(list, arcs[k]);
  VertexStream s;
  tessellate(list, TessellateParams{}, s);
  size_t v = 0, ix = 0;
  for (size_t k : order) {
    const Block& want = first[k];
    ASSERT_LE(v + want.vertices.size(), s.vertices.size());
    Block got{{s.vertices.begin() + long(v), s.vertices.begin() + long(v + want.vertices.size())},
              {}};
    for (size_t j = 0; j < want.indices.size(); ++j) got.indices.push_back(s.indices[ix + j] - v);
    EXPECT_TRUE(same(got, want)) << "arc " << k;
    v += want.vertices.size();
    ix += want.indices.size();
  }
  EXPECT_EQ(v, s.vertices.size());
  EXPECT_EQ(ix, s.indices.size());
}

TEST(Tessellator, ReusedDrawListsAndStreamsMatchFreshOnes) {
  auto record = [](DrawList& list, int frame) {
    for (int i = 0; i < 40; ++i) {
      // Point counts change from frame to frame, so recycled point lists
      // are both longer and shorter than what goes into them.
      int n = 2 + (i * 7 + frame * 3) % 9;
      std::vector<Vector2> pts;
      for (int k = 0; k < n; ++k)
        pts.push_back(Vector2(10 * k + i, 20 * std::sin(k + i + frame) + 40 * (i % 5)));
      switch ((i + frame) % 4) {
        case 0:
          list.add_polyline(pts, Color(1, 0, 0), 2.0, true, frame % 2 == 0);
          break;
        case 1:
          list.add_line(pts[0], pts[1] + Vector2(frame, 0), Color(0, 1, 0), 3.0, true);
          break;
        case 2:
          list.add_colored_polygon(pts, Color(0, 0, 1), {}, nullptr, true);
          break;
        default:
          list.add_rect(Rect2(pts[0], Vector2(5 + frame, 7)), Color(1, 1, 0), false, 1.5, true);
          break;
      }
    }
  };
  DrawList reused;
  VertexStream reused_stream;
  for (int frame = 0; frame < 4; ++frame) {
    reused.clear();
    record(reused, frame);
    DrawList fresh;
    record(fresh, frame);
    ASSERT_EQ(reused.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i)
      EXPECT_EQ(reused.commands()[i].points, fresh.commands()[i].points) << frame << " " << i;
    reused_stream.clear();
    tessellate(reused, TessellateParams{}, reused_stream);
    VertexStream fresh_stream;
    tessellate(fresh, TessellateParams{}, fresh_stream);
    EXPECT_TRUE(same({reused_stream.vertices, reused_stream.indices},
                     {fresh_stream.vertices, fresh_stream.indices}))
        << "frame " << frame;
  }
}

// With a cull rectangle, a shape wholly outside it sends nothing, and one
// that reaches into it (by its width, a hairline's pixel or a turned
// transform) is drawn exactly as without it; shapes of unknown extent are
// always drawn.
TEST(Tessellator, CullingLeavesOutOnlyShapesWhollyOffTheTarget) {
  const Rect2 target(0, 0, 100, 80);
  const Transform2D turned = Transform2D::from_parts(0.6, Vector2(2, 2), Vector2(40, -30));
  struct Case {
    const char* name;
    std::function<void(DrawList&)> add;
    Transform2D transform;
    bool kept;
  };
  const Color white(1, 1, 1);
  const auto picture = ImageTexture::create_from_image(Image::create(2, 2, white));
  const Case cases[] = {
      {"rect inside", [&](DrawList& l) { l.add_rect(Rect2(10, 10, 5, 5), white); }, {}, true},
      {"rect beyond the right edge",
       [&](DrawList& l) { l.add_rect(Rect2(130, 10, 5, 5), white); },
       {},
       false},
      {"rect of negative size reaching in",
       [&](DrawList& l) { l.add_rect(Rect2(110, 10, -15, 5), white); },
       {},
       true},
      {"outline reaching in by its width",
       [&](DrawList& l) { l.add_rect(Rect2(104, 10, 5, 5), white, false, 10); },
       {},
       true},
      {"hairline one pixel off the edge",
       [&](DrawList& l) { l.add_line(Vector2(-1, 5), Vector2(-1, 50), white); },
       {},
       true},
      {"line far above",
       [&](DrawList& l) { l.add_line(Vector2(0, -40), Vector2(90, -20), white, 3); },
       {},
       false},
      {"circle overlapping the corner",
       [&](DrawList& l) { l.add_circle(Vector2(-6, -6), 10, white); },
       {},
       true},
      {"arc below",
       [&](DrawList& l) { l.add_arc(Vector2(50, 120), 20, 0, 3, 8, white, 2); },
       {},
       false},
      {"texture rect turned into view",
       [&](DrawList& l) { l.add_texture_rect(picture, Rect2(-20, 0, 20, 20)); }, turned, true},
      {"polygon off the target (kept: no plain bounds)",
       [&](DrawList& l) {
         l.add_colored_polygon({Vector2(300, 300), Vector2(320, 300), Vector2(310, 320)}, white);
       },
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list;
    c.add(list);
    TessellateParams plain;
    plain.transform = c.transform;
    TessellateParams culled = plain;
    culled.cull = target;
    VertexStream a, b;
    tessellate(list, plain, a);
    tessellate(list, culled, b);
    ASSERT_FALSE(a.vertices.empty());
    if (c.kept) {
      EXPECT_TRUE(same({a.vertices, a.indices}, {b.vertices, b.indices}));
    } else {
      EXPECT_TRUE(b.vertices.empty());
    }
  }
}
