// Who gets pointer and key events: draw order, mouse filters, capture,
// touches, hover, focus and hidden controls.
#include "engine/ui/gui_router.h"

#include <cmath>

#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rich_text_label.h"
#include "ui_test_support.h"

using namespace vellicor::engine;
using namespace vellicor::engine::ui_test;

TEST(GuiPickTopmost, LayerThenZThenTreeOrder) {
  using F = Control::MouseFilter;
  struct Case {
    const char* what;
    std::vector<GuiPickEntry> entries;
    int expected;
  };
  const Case cases[] = {
      {"later in tree wins",
       {{0, 0, 1, true, F::MOUSE_FILTER_STOP}, {0, 0, 2, true, F::MOUSE_FILTER_STOP}},
       1},
      {"higher z beats tree order",
       {{0, 3, 1, true, F::MOUSE_FILTER_STOP}, {0, 0, 2, true, F::MOUSE_FILTER_STOP}},
       0},
      {"higher layer beats z",
       {{2, -5, 1, true, F::MOUSE_FILTER_STOP}, {0, 9, 2, true, F::MOUSE_FILTER_STOP}},
       0},
      {"ignore is passed over",
       {{0, 0, 1, true, F::MOUSE_FILTER_PASS}, {0, 0, 2, true, F::MOUSE_FILTER_IGNORE}},
       0},
      {"outside is passed over",
       {{0, 0, 1, true, F::MOUSE_FILTER_STOP}, {0, 0, 2, false, F::MOUSE_FILTER_STOP}},
       0},
      {"nothing under the point", {{0, 0, 1, false, F::MOUSE_FILTER_STOP}}, -1},
      {"empty", {}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(gui_pick_topmost(c.entries), c.expected) << c.what;
}

class GuiRouterTest : public UiTest {};

TEST_F(GuiRouterTest, TopmostControlGetsAndConsumesTheEvent) {
  auto* back = add(std::make_unique<Probe>("Back", Rect2(0, 0, 200, 200)));
  auto* front = add(std::make_unique<Probe>("Front", Rect2(50, 50, 100, 100)));
  click(Vector2(60, 70));
  EXPECT_TRUE(back->events.empty());
  ASSERT_EQ(front->events.size(), 2u);
  EXPECT_EQ(front->positions[0], Vector2(10, 20));  // local to the control
  // STOP consumes even without accept_event.
  EXPECT_TRUE(unhandled->seen.empty());

  // A raised z index puts the earlier control on top; a canvas layer beats both.
  back->set_z_index(1);
  click(Vector2(60, 70));
  EXPECT_EQ(back->events.size(), 2u);
  auto* layer = add(std::make_unique<CanvasLayer>("Layer"));
  layer->set_layer(3);
  auto* overlay = add(std::make_unique<Probe>("Overlay", Rect2(0, 0, 100, 100)), layer);
  auto* later = add(std::make_unique<Probe>("Later", Rect2(0, 0, 100, 100)));
  click(Vector2(60, 70));
  EXPECT_EQ(overlay->events.size(), 2u);
  EXPECT_TRUE(later->events.empty());

  // Outside every control the event goes on to _unhandled_input.
  click(Vector2(700, 500));
  EXPECT_EQ(unhandled->seen.size(), 2u);
}

TEST_F(GuiRouterTest, MouseFilterPassAndIgnore) {
  auto* parent = add(std::make_unique<Probe>("Parent", Rect2(0, 0, 300, 300)));
  auto* child = add(std::make_unique<Probe>("Child", Rect2(10, 10, 100, 100)), parent);
  child->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  click(Vector2(20, 20));
  // The PASS child sees it first, then its STOP parent, with its own local position.
  EXPECT_EQ(child->events.size(), 2u);
  ASSERT_EQ(parent->events.size(), 2u);
  EXPECT_EQ(parent->positions[0], Vector2(20, 20));
  EXPECT_TRUE(unhandled->seen.empty());

  // All PASS and nobody accepts: the event is still unhandled.
  parent->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  click(Vector2(20, 20));
  EXPECT_EQ(unhandled->seen.size(), 2u);

  // IGNORE: the child is not there for the pointer; the parent is picked directly.
  child->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  parent->set_mouse_filter(Control::MOUSE_FILTER_STOP);
  child->events.clear();
  parent->events.clear();
  click(Vector2(20, 20));
  EXPECT_TRUE(child->events.empty());
  EXPECT_EQ(parent->events.size(), 2u);

  // An accepting PASS child ends the event itself.
  auto* taker = add(std::make_unique<Probe>("Taker", Rect2(150, 150, 50, 50), true), parent);
  taker->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  parent->events.clear();
  click(Vector2(160, 160));
  EXPECT_EQ(taker->events.size(), 2u);
  EXPECT_TRUE(parent->events.empty());
}

TEST_F(GuiRouterTest, HiddenControlsAndTheirChildrenTakeNoInput) {
  auto* behind = add(std::make_unique<Probe>("Behind", Rect2(0, 0, 400, 400)));
  auto* box = add(std::make_unique<Probe>("Box", Rect2(0, 0, 200, 200)));
  auto* inner = add(std::make_unique<Probe>("Inner", Rect2(0, 0, 50, 50)), box);
  box->hide();
  click(Vector2(10, 10));
  EXPECT_TRUE(inner->events.empty());
  EXPECT_TRUE(box->events.empty());
  EXPECT_EQ(behind->events.size(), 2u);
}

TEST_F(GuiRouterTest, PressCapturesThePointerAcrossADragAndAReleaseOutside) {
  auto* a = add(std::make_unique<Probe>("A", Rect2(0, 0, 100, 100)));
  auto* b = add(std::make_unique<Probe>("B", Rect2(200, 0, 100, 100)));
  press(Vector2(50, 50));
  move(Vector2(250, 50));  // over B, but A holds the mouse
  release(Vector2(260, 60));
  ASSERT_EQ(a->events.size(), 3u);
  EXPECT_EQ(a->positions[2], Vector2(260, 60));
  EXPECT_TRUE(b->events.empty());
  // Released: the next motion goes to what is under it.
  move(Vector2(250, 50));
  EXPECT_EQ(b->events.size(), 1u);

  // A button pressed, dragged off and released outside does not fire.
  auto* button = add(std::make_unique<Button>("Go", "Go"));
  button->set_rect(Rect2(0, 300, 100, 40));
  int fired = 0;
  button->pressed.connect([&] { ++fired; });
  press(Vector2(10, 310));
  move(Vector2(500, 500));
  EXPECT_EQ(button->get_draw_mode(), Button::DRAW_NORMAL);
  release(Vector2(500, 500));
  EXPECT_EQ(fired, 0);
  click(Vector2(10, 310));
  EXPECT_EQ(fired, 1);
}

namespace {

// A full-window control whose `_input` takes every mouse release, as screens
// that finish a drag there do.
class ReleaseTaker : public Probe {
 public:
  ReleaseTaker() : Probe("Backdrop", Rect2(0, 0, 800, 600)) { set_process_input(true); }
  void _input(const InputEvent& event) override {
    const auto* mb = dynamic_cast<const InputEventMouseButton*>(&event);
    const auto* t = dynamic_cast<const InputEventScreenTouch*>(&event);
    if ((mb && !mb->pressed) || (t && !t->pressed)) get_viewport()->set_input_as_handled();
  }
};

}  // namespace

TEST_F(GuiRouterTest, AReleaseTakenInInputStillEndsTheCapture) {
  auto* backdrop = add(std::make_unique<ReleaseTaker>());
  auto* button = add(std::make_unique<Button>("Go", "Go"));
  button->set_rect(Rect2(300, 300, 100, 40));
  int fired = 0;
  button->pressed.connect([&] { ++fired; });

  press(Vector2(50, 50));
  release(Vector2(50, 50));  // taken by the backdrop's _input: not delivered
  ASSERT_EQ(backdrop->events.size(), 1u);
  EXPECT_EQ(GuiRouter::of(&tree)->get_mouse_capture(), nullptr);
  // The next press goes where it lands; the button's own release is taken
  // too, so it does not fire, and it does not stay held down either.
  press(Vector2(310, 310));
  EXPECT_EQ(backdrop->events.size(), 1u);
  EXPECT_EQ(button->get_draw_mode(), Button::DRAW_PRESSED);
  release(Vector2(310, 310));
  EXPECT_EQ(fired, 0) << "its release never reached it";
  EXPECT_EQ(button->get_draw_mode(), Button::DRAW_HOVER) << "the press is forgotten, not held";

  // Two buttons held: the capture lasts until the last one is let go.
  press(Vector2(50, 50), MouseButton::LEFT);
  press(Vector2(50, 50), MouseButton::RIGHT);
  release(Vector2(50, 50), MouseButton::LEFT);
  EXPECT_EQ(GuiRouter::of(&tree)->get_mouse_capture(), backdrop);
  release(Vector2(50, 50), MouseButton::RIGHT);
  EXPECT_EQ(GuiRouter::of(&tree)->get_mouse_capture(), nullptr);

  // A finger's release is the same.
  touch(3, true, Vector2(50, 50));
  EXPECT_EQ(GuiRouter::of(&tree)->get_touch_capture(3), backdrop);
  touch(3, false, Vector2(50, 50));
  EXPECT_EQ(GuiRouter::of(&tree)->get_touch_capture(3), nullptr);
}

TEST_F(GuiRouterTest, WindowFocusOutLetsGoOfEveryCapture) {
  auto* a = add(std::make_unique<Probe>("A", Rect2(0, 0, 100, 100)));
  auto* b = add(std::make_unique<Probe>("B", Rect2(200, 0, 100, 100)));
  auto* button = add(std::make_unique<Button>("Go", "Go"));
  button->set_rect(Rect2(0, 300, 100, 40));
  int fired = 0;
  button->pressed.connect([&] { ++fired; });

  press(Vector2(50, 50));
  touch(1, true, Vector2(250, 50));
  tree.notify_window_focus(false);  // the platform sends no releases
  EXPECT_EQ(GuiRouter::of(&tree)->get_mouse_capture(), nullptr);
  EXPECT_EQ(GuiRouter::of(&tree)->get_touch_capture(1), nullptr);
  tree.notify_window_focus(true);
  press(Vector2(250, 50));
  EXPECT_EQ(b->events.size(), 2u) << "the press goes to what is under it";
  EXPECT_EQ(a->events.size(), 1u);
  release(Vector2(250, 50));

  // A button held across focus-out neither fires nor stays down.
  press(Vector2(10, 310));
  tree.notify_window_focus(false);
  EXPECT_EQ(button->get_draw_mode(), Button::DRAW_HOVER);
  release(Vector2(10, 310));
  EXPECT_EQ(fired, 0);
  click(Vector2(10, 310));
  EXPECT_EQ(fired, 1);
}

TEST_F(GuiRouterTest, EachFingerGoesToTheControlUnderItAndStaysThere) {
  auto* left = add(std::make_unique<Button>("Left", "L"));
  left->set_rect(Rect2(0, 0, 100, 100));
  auto* right = add(std::make_unique<Button>("Right", "R"));
  right->set_rect(Rect2(200, 0, 100, 100));
  int l = 0, r = 0;
  left->pressed.connect([&] { ++l; });
  right->pressed.connect([&] { ++r; });
  touch(0, true, Vector2(10, 10));
  touch(1, true, Vector2(210, 10));
  EXPECT_EQ(GuiRouter::of(&tree)->get_touch_capture(0), left);
  EXPECT_EQ(GuiRouter::of(&tree)->get_touch_capture(1), right);
  drag(1, Vector2(20, 20));  // finger 1 wanders over the left button
  touch(0, false, Vector2(10, 10));
  touch(1, false, Vector2(20, 20));  // released outside its own button
  EXPECT_EQ(l, 1);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(GuiRouter::of(&tree)->get_touch_capture(1), nullptr);
  EXPECT_TRUE(unhandled->seen.empty());
}

TEST_F(GuiRouterTest, HoverSignalsAndCursorShape) {
  auto* a = add(std::make_unique<Probe>("A", Rect2(0, 0, 100, 100)));
  a->set_default_cursor_shape(Control::CURSOR_POINTING_HAND);
  int entered = 0, exited = 0;
  a->mouse_entered.connect([&] { ++entered; });
  a->mouse_exited.connect([&] { ++exited; });
  std::vector<Control::CursorShape> shapes;
  GuiRouter::of(&tree)->cursor_shape_changed.connect(
      [&](Control::CursorShape s) { shapes.push_back(s); });
  move(Vector2(10, 10));
  move(Vector2(20, 20));
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(a->is_hovered());
  EXPECT_EQ(GuiRouter::of(&tree)->get_cursor_shape(), Control::CURSOR_POINTING_HAND);
  move(Vector2(300, 300));
  EXPECT_EQ(exited, 1);
  EXPECT_EQ(shapes, (std::vector<Control::CursorShape>{Control::CURSOR_POINTING_HAND,
                                                       Control::CURSOR_ARROW}));
  // Hiding the hovered control ends the hover.
  move(Vector2(10, 10));
  a->hide();
  EXPECT_EQ(exited, 2);
}

namespace {

// Stands in for the window: records every shape the tree hands its cursor hook.
class FakeWindowCursor : public CursorHook {
 public:
  explicit FakeWindowCursor(SceneTree& tree) : tree_(tree) { tree.set_cursor_hook(this); }
  ~FakeWindowCursor() override { tree_.set_cursor_hook(nullptr); }
  void set_cursor_shape(CursorShape shape) override { shapes.push_back(shape); }
  std::vector<CursorShape> shapes;

 private:
  SceneTree& tree_;
};

}  // namespace

TEST_F(GuiRouterTest, WindowCursorFollowsTheControlUnderThePointer) {
  auto* hire = add(std::make_unique<Button>("Hire", "Hire"));
  hire->set_position(Vector2(0, 0));
  hire->set_size(Vector2(100, 40));
  hire->set_default_cursor_shape(Control::CURSOR_POINTING_HAND);
  auto* field = add(std::make_unique<LineEdit>("Name"));
  field->set_position(Vector2(0, 100));
  field->set_size(Vector2(200, 30));
  using Shapes = std::vector<CursorShape>;
  FakeWindowCursor window(tree);
  EXPECT_EQ(window.shapes, Shapes{CURSOR_ARROW});  // told the current shape on attaching

  move(Vector2(10, 10));  // onto the button
  move(Vector2(20, 20));  // still on it: nothing new
  EXPECT_EQ(window.shapes, (Shapes{CURSOR_ARROW, CURSOR_POINTING_HAND}));
  move(Vector2(500, 500));  // off it
  EXPECT_EQ(window.shapes, (Shapes{CURSOR_ARROW, CURSOR_POINTING_HAND, CURSOR_ARROW}));
  move(Vector2(10, 110));  // the text field asks for its own
  EXPECT_EQ(window.shapes.back(), CURSOR_IBEAM);
  EXPECT_EQ(tree.get_cursor_shape(), CURSOR_IBEAM);

  // A drag that leaves the button while it holds the pointer drops the hand.
  window.shapes.clear();
  press(Vector2(10, 10));
  move(Vector2(500, 500));
  release(Vector2(500, 500));
  EXPECT_EQ(window.shapes, (Shapes{CURSOR_POINTING_HAND, CURSOR_ARROW}));

  // A window attached later shows the shape at once; a hovered button that
  // goes away gives the arrow back.
  move(Vector2(10, 10));
  FakeWindowCursor late(tree);
  EXPECT_EQ(late.shapes, Shapes{CURSOR_POINTING_HAND});
  hire->queue_free();
  tree.step(0.0);
  EXPECT_EQ(late.shapes, (Shapes{CURSOR_POINTING_HAND, CURSOR_ARROW}));
}

TEST_F(GuiRouterTest, KeysGoToTheFocusOwnerAndUpItsParents) {
  auto* panel = add(std::make_unique<Probe>("Panel", Rect2(0, 0, 300, 300)));
  auto* field = add(std::make_unique<Probe>("Field", Rect2(0, 0, 100, 30)), panel);
  key(Key::A);
  EXPECT_EQ(unhandled->seen.size(), 1u);  // no focus owner: straight through
  field->grab_focus();
  EXPECT_FALSE(field->has_focus());  // FOCUS_NONE refuses
  field->set_focus_mode(Control::FOCUS_CLICK);
  click(Vector2(10, 10));
  EXPECT_TRUE(field->has_focus());
  key(Key::A);
  EXPECT_EQ(field->events.back(), InputEventKey(Key::A, true).as_text());
  EXPECT_EQ(panel->events.back(), InputEventKey(Key::A, true).as_text());
  EXPECT_EQ(unhandled->seen.size(), 2u);  // nobody accepted it

  int lost = 0;
  field->focus_exited.connect([&] { ++lost; });
  field->hide();
  EXPECT_FALSE(field->has_focus());
  EXPECT_EQ(lost, 1);
}

TEST_F(GuiRouterTest, RotatedAndScaledControlsPickInTheirOwnUnits) {
  auto* c = add(std::make_unique<Probe>("Turned", Rect2(100, 100, 100, 20)));
  c->set_pivot_offset(Vector2(0, 0));
  c->set_rotation(PI / 2);  // now covers x 80..100, y 100..200
  c->set_scale(Vector2(1, 1));
  click(Vector2(90, 150));
  ASSERT_EQ(c->events.size(), 2u);
  EXPECT_NEAR(c->positions[0].x, 50.0, 1e-3);
  EXPECT_NEAR(c->positions[0].y, 10.0, 1e-3);
  click(Vector2(150, 110));  // where it was before turning
  EXPECT_EQ(c->events.size(), 2u);
}

TEST_F(GuiRouterTest, ControlsUnderPlainNodesAnchorToTheViewport) {
  auto* holder = add(std::make_unique<Node2D>("Holder"));
  auto c = std::make_unique<Probe>("Full");
  c->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  Probe* full = add(std::move(c), holder);
  EXPECT_EQ(full->get_rect(), Rect2(0, 0, 800, 600));
  tree.get_root()->set_size(Vector2i(1024, 768));
  EXPECT_EQ(full->get_size(), Vector2(1024, 768));
  // Position and size read back exactly as set.
  full->set_position(Vector2(0.3f, 7.7f));
  full->set_size(Vector2(10.25f, 3.5f));
  EXPECT_EQ(full->get_position(), Vector2(0.3f, 7.7f));
  EXPECT_EQ(full->get_size(), Vector2(10.25f, 3.5f));
  // A zero-size control takes nothing and breaks nothing.
  full->set_size(Vector2());
  click(Vector2(0.5f, 8));
  EXPECT_TRUE(full->events.empty());
}

TEST_F(GuiRouterTest, SubViewportControlsRenderThereAndTakeNoWindowInput) {
  auto* sv = add(std::make_unique<SubViewport>("Off"));
  sv->set_size(Vector2i(200, 100));
  auto* text = add(std::make_unique<RichTextLabel>("Text"), sv);
  text->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  text->set_text("[b]off[/b] screen");
  auto* probe = add(std::make_unique<Probe>("InSub", Rect2(0, 0, 200, 100)), sv);
  tree.step(0.0);                                  // records the drawing
  EXPECT_EQ(text->get_size(), Vector2(200, 100));  // anchored to its own viewport
  bool found = false;
  for (const CanvasItemDraw& d : CanvasRenderer::collect(*sv))
    found = found || d.list == &text->get_draw_list();
  EXPECT_TRUE(found);
  click(Vector2(10, 10));
  EXPECT_TRUE(probe->events.empty());
  EXPECT_EQ(unhandled->seen.size(), 2u);
}
