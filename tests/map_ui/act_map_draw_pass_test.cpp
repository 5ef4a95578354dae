// The map's draw pass on a bare canvas item, fed a layout and steps with no
// screen: what each phase draws, in what order and at what opacity.
#include "map_ui/act_map_draw_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/canvas/canvas_item.h"
#include "engine/render/draw_list.h"
#include "map/act_map_generator.h"
#include "test_support/paint_canvas.h"

namespace vellicor {
namespace {

using engine::DrawCommand;
using engine::Vector2;

using Canvas = test_support::PaintCanvas;

// A generated act with its layout and steps, ready to draw. Both are filled from the same
// generator, so each start id held by the steps can be looked up in the layout, and the fixed seed
// keeps the act the same for each test.
struct Frame {
  Frame() {
    ActMapGeneratorSettings s;
    s.random_seed = 20260617;
    generator = ActMapGenerator(s);
    generator.generate();
    layout.set_nodes(generator.get_nodes());
    steps.reset(generator.get_start_node_ids());
  }
  // Draws the present state without moving time on; only run() does that. Each call uses a new
  // canvas, so no commands of an earlier frame are mixed in, and the list is returned by value
  // because the canvas ends with the call.
  std::vector<DrawCommand> draw() {
    Canvas canvas;
    canvas.paint = [this](engine::CanvasItem& c) {
      ActMapDrawPass().draw(c, ActMapDrawView{layout, steps, durations, 56.0, ActMapDashes()});
    };
    canvas.redraw_now();
    return canvas.get_draw_list().commands();
  }
  // The hexagon bodies drawn (the parchment fill), as centre, radius and alpha.
  struct Body {
    Vector2 center;
    double radius;
    double alpha;
  };
  std::vector<Body> bodies() {
    std::vector<Body> out;
    for (const DrawCommand& c : draw()) {
      if (c.kind != DrawCommand::Kind::POLYGON || c.points.size() != 6) continue;
      // Other six-cornered shapes are told apart by the fill's red and blue, with a small
      // tolerance for float colours. The result keeps the drawing order, which the tests rely on
      // when they index it.
      if (std::fabs(c.color.r - 0.94f) > 1e-4 || std::fabs(c.color.b - 0.58f) > 1e-4) continue;
      Vector2 mean;
      // The mean of a regular hexagon's corners is its centre, so any one corner then gives the
      // radius.
      for (Vector2 p : c.points) mean += p / 6.0;
      out.push_back({mean, c.points[0].distance_to(mean), c.color.a});
    }
    return out;
  }
  // The id must belong to a generated node, because the layout answers an unknown id with a null
  // pointer.
  Vector2 at(int64_t id) const { return layout.node(id)->position; }
  void run(double seconds) {
    // Time moves in whole steps of 0.01, so a length in between is rounded up: 0.175 takes 18
    // steps, or 0.18 s. The 1e-9 keeps rounding in t from adding a step when the length is a
    // multiple.
    for (double t = 0; t < seconds - 1e-9; t += 0.01) steps.advance(0.01, generator, durations);
  }

  ActMapGenerator generator;
  ActMapLayout layout;
  ActMapSteps steps;
  ActMapSteps::Durations durations;
};

TEST(ActMapDrawPass, TheStartRowStandsOfferedAndFadesWhenOneIsChosen) {
  Frame f;
  const std::vector<int64_t> starts = f.generator.get_start_node_ids();
  std::vector<Frame::Body> bodies = f.bodies();
  ASSERT_EQ(bodies.size(), 3u) << "only what the player has seen";
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_LT(bodies[i].center.distance_to(f.at(starts[i])), 1e-3);
    EXPECT_NEAR(bodies[i].radius, 56 * 1.04, 1e-3) << "offered";
    EXPECT_FLOAT_EQ(bodies[i].alpha, 1.0f);
  }
  f.steps.choose(starts[0], f.generator);
  f.run(0.175);
  bodies = f.bodies();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_NEAR(bodies[0].radius, 56 * 1.08, 1e-3) << "the current node first";
  EXPECT_FLOAT_EQ(bodies[0].alpha, 1.0f);
  // The fade lasts 0.35 s and 0.18 s have run, so the alpha is about 1 - 0.18 / 0.35 = 0.49.
  EXPECT_NEAR(bodies[1].alpha, 0.5, 0.02) << "the others fade after it";
  EXPECT_NEAR(bodies[2].alpha, 0.5, 0.02);
  f.run(0.2);
  bodies = f.bodies();
  const size_t revealing = f.steps.revealing().size();
  ASSERT_EQ(bodies.size(), 1 + revealing) << "faded nodes are gone, the next ones come in";
  // By now 0.38 s have passed, about 0.03 s into a reveal of 0.32 s, so the new nodes are still
  // faint.
  EXPECT_LT(bodies[1].alpha, 0.2);
}

TEST(ActMapDrawPass, TravelLinesLieUnderTheNodesAndGrowWithTheTravel) {
  Frame f;
  const int64_t start = f.generator.get_start_node_id();
  f.steps.choose(start, f.generator);
  // Long enough for the fade and the reveal, 0.67 s together; before that nothing is offered and
  // front() would have no element to read.
  f.run(1.0);
  const int64_t next = f.steps.offered().front();
  f.steps.choose(next, f.generator);
  auto lines = [&](const std::vector<DrawCommand>& commands) {
    size_t n = 0;
    // The width of 7 marks the travel dashes among the line commands; it is exact in a float, so
    // == is enough.
    for (const DrawCommand& c : commands) n += c.kind == DrawCommand::Kind::LINE && c.width == 7.0f;
    return n;
  };
  EXPECT_EQ(lines(f.draw()), 0u) << "a travel at progress 0 draws no dashes";
  f.run(0.31);
  const size_t half = lines(f.draw());
  f.run(0.4);
  const std::vector<DrawCommand> arrived = f.draw();
  const size_t full = lines(arrived);
  EXPECT_GT(half, 0u);
  EXPECT_GT(full, half);
  // Every dash comes before the first node's shadow.
  size_t last_dash = 0, first_polygon = arrived.size();
  for (size_t i = 0; i < arrived.size(); ++i) {
    if (arrived[i].kind == DrawCommand::Kind::LINE && arrived[i].width == 7.0f) last_dash = i;
    // The list's size stands for "none found yet", so only the first polygon is recorded, while
    // last_dash is overwritten up to the last dash.
    if (arrived[i].kind == DrawCommand::Kind::POLYGON && first_polygon == arrived.size())
      first_polygon = i;
  }
  EXPECT_LT(last_dash, first_polygon);
}

}  // namespace
}  // namespace vellicor
