// Area2D picking with CollisionPolygon2D shapes: concave outlines, the
// topmost area of overlapping ones, touches, enter/exit and handled events.
#include "engine/canvas/area_2d.h"

#include <gtest/gtest.h>

#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/collision_polygon_2d.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

using namespace vellicor::engine;

namespace {

// A "U" open at the top: the notch between the arms is outside.
const std::vector<Vector2> U_SHAPE = {{0, 0},  {30, 0},  {30, 70},   {70, 70},
                                      {70, 0}, {100, 0}, {100, 100}, {0, 100}};

// Keeps each delivered event as text, so a test can count what reached an area. A click() that
// hits adds two entries, the press and the release.
class ClickArea : public Area2D {
 public:
  explicit ClickArea(std::string name) : Area2D(std::move(name)) {}
  void _input_event(Viewport*, const InputEvent& e, int) override { events.push_back(e.as_text()); }
  std::vector<std::string> events;
};

class Handler : public Node {
 public:
  bool take = false;
  int seen = 0;
  void _unhandled_input(const InputEvent&) override {
    // Counted before the event is marked as handled, so seen rises whatever take says.
    ++seen;
    if (take) get_viewport()->set_input_as_handled();
  }
};

class AreaTest : public ::testing::Test {
 protected:
  // Places the outline in the area's local space: at shifts the whole shape. The polygon node is
  // the area's first child, which a test relies on when it fetches get_child(0). The tree owns the
  // area, so the returned pointer ends with it or with free_child().
  ClickArea* area(const std::string& name, Vector2 at, const std::vector<Vector2>& shape,
                  Node* parent = nullptr) {
    auto* a = (parent ? parent : tree.get_root())->create_child<ClickArea>(name);
    a->set_position(at);
    a->create_child<CollisionPolygon2D>()->set_polygon(shape);
    return a;
  }
  void click(Vector2 at) {
    tree.dispatch_input(InputEventMouseButton(MouseButton::LEFT, true, at));
    tree.dispatch_input(InputEventMouseButton(MouseButton::LEFT, false, at));
  }
  void move(Vector2 at) {
    InputEventMouseMotion m;
    m.position = at;
    tree.dispatch_input(m);
  }
  SceneTree tree;
};

}  // namespace

// The notch spans x 30 to 70 and y 0 to 70, so (50, 69) is still outside while (50, 80) is in the
// base. A bounding box test would wrongly accept both.
TEST(PolygonHasPoint, ConcaveOutline) {
  struct Case {
    Vector2 p;
    bool inside;
  };
  for (Case c :
       {Case{{10, 10}, true}, Case{{50, 10}, false}, Case{{50, 69}, false}, Case{{50, 80}, true},
        Case{{90, 50}, true}, Case{{-1, 50}, false}, Case{{50, 101}, false}})
    EXPECT_EQ(polygon_has_point(U_SHAPE, c.p), c.inside) << c.p.x << "," << c.p.y;
  // Two points enclose no area, so even a point on the segment between them is outside.
  EXPECT_FALSE(polygon_has_point({{0, 0}, {10, 0}}, Vector2(5, 0)));
}

TEST_F(AreaTest, ConcavePolygonPicksByMouseAndTouch) {
  // The area stands at (100, 100), so the click at (150, 120) is local (50, 20), in the notch, and
  // (110, 120) is local (10, 20), in the left arm.
  ClickArea* a = area("U", Vector2(100, 100), U_SHAPE);
  click(Vector2(150, 120));  // in the notch
  EXPECT_TRUE(a->events.empty());
  click(Vector2(110, 120));  // on an arm
  EXPECT_EQ(a->events.size(), 2u);
  // Local (50, 90) is in the base, below the notch. Press and release take the count from 2 to 4.
  tree.dispatch_input(InputEventScreenTouch(0, true, Vector2(150, 190)));
  tree.dispatch_input(InputEventScreenTouch(0, false, Vector2(150, 190)));
  EXPECT_EQ(a->events.size(), 4u);
  // The points may change at run time: now a plain square fills the notch.
  static_cast<CollisionPolygon2D*>(a->get_child(0))
      ->set_polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  click(Vector2(150, 120));
  EXPECT_EQ(a->events.size(), 6u);
  a->set_pickable(false);
  click(Vector2(150, 120));
  EXPECT_EQ(a->events.size(), 6u);
}

TEST_F(AreaTest, TopmostOfOverlappingAreasGetsTheEvent) {
  const std::vector<Vector2> square = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
  ClickArea* first = area("First", Vector2(0, 0), square);
  ClickArea* second = area("Second", Vector2(0, 0), square);
  // With equal z the later node in the tree is on top, so only Second gets the click.
  click(Vector2(10, 10));
  EXPECT_TRUE(first->events.empty());
  EXPECT_EQ(second->events.size(), 2u);
  // A higher z beats tree order.
  first->set_z_index(2);
  click(Vector2(10, 10));
  EXPECT_EQ(first->events.size(), 2u);
  auto* layer = tree.get_root()->create_child<CanvasLayer>();
  // The layer is compared before z: Top has z 0 but still wins over First with z 2, whose count
  // stays at 2.
  layer->set_layer(1);
  ClickArea* top = area("Top", Vector2(0, 0), square, layer);
  click(Vector2(10, 10));
  EXPECT_EQ(top->events.size(), 2u);
  EXPECT_EQ(first->events.size(), 2u);
}

TEST_F(AreaTest, DeliveredAfterUnhandledInputAndSkippedOnceHandled) {
  ClickArea* a = area("A", Vector2(0, 0), {{0, 0}, {50, 0}, {50, 50}, {0, 50}});
  auto* h = tree.get_root()->create_child<Handler>();
  click(Vector2(10, 10));
  EXPECT_EQ(h->seen, 2);
  EXPECT_EQ(a->events.size(), 2u);
  // The handler runs before areas are picked, so marking both press and release there leaves the
  // area's count at 2.
  h->take = true;
  click(Vector2(10, 10));
  EXPECT_EQ(a->events.size(), 2u);
}

TEST_F(AreaTest, PointerEnterAndExitByMouseAndFingers) {
  ClickArea* a = area("A", Vector2(0, 0), {{0, 0}, {50, 0}, {50, 50}, {0, 50}});
  int entered = 0, exited = 0;
  a->mouse_entered.connect([&] { ++entered; });
  a->mouse_exited.connect([&] { ++exited; });
  move(Vector2(10, 10));
  move(Vector2(20, 20));
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(a->is_pointer_over());
  // A finger lands too: still one "over" until both have gone.
  tree.dispatch_input(InputEventScreenTouch(0, true, Vector2(30, 30)));
  // The mouse has left, but the finger at (30, 30) still holds the area, so the exit must wait
  // until it lifts.
  move(Vector2(200, 200));
  EXPECT_EQ(exited, 0);
  tree.dispatch_input(InputEventScreenTouch(0, false, Vector2(30, 30)));
  EXPECT_EQ(exited, 1);
  EXPECT_EQ(entered, 1);
  // Freed while hovered: nothing dangles.
  move(Vector2(10, 10));
  tree.get_root()->free_child(a);
  move(Vector2(12, 12));
  EXPECT_EQ(pick_area(tree, Vector2(12, 12)), nullptr);
}
