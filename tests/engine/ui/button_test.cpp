// Buttons: keyboard activation by the focused button, toggles and groups,
// the style box and font colour of each state, and presses by mouse and
// finger read alike, each pointer ending only its own press.
#include "engine/ui/button.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/render/style_box.h"
#include "engine/ui/gui_router.h"
#include "ui_test_support.h"

using namespace vellicor::engine;
using namespace vellicor::engine::ui_test;

namespace {

class ButtonTest : public UiTest {
 protected:
  // Ownership passes on through the unique_ptr, so the returned pointer is borrowed.
  Button* make(const std::string& name, Rect2 rect) {
    auto* b = add(std::make_unique<Button>(name, name));
    b->set_rect(rect);
    return b;
  }
};

}  // namespace

TEST_F(ButtonTest, FocusedButtonTakesSpaceAndEnterButNotArrowsOrTab) {
  Button* b = make("Ok", Rect2(0, 0, 100, 40));
  int fired = 0;
  b->pressed.connect([&] { ++fired; });
  key(Key::SPACE);
  EXPECT_EQ(fired, 0);   // not focused yet
  click(Vector2(5, 5));  // a click takes the focus and fires once
  EXPECT_TRUE(b->has_focus());
  EXPECT_EQ(fired, 1);
  // The first SPACE came before the button had focus; clearing lets the check below count only
  // what the focused button lets through.
  unhandled->seen.clear();

  for (Key k : {Key::SPACE, Key::ENTER, Key::KP_ENTER}) {
    key(k, true);
    key(k, false);
  }
  // One from the click plus one for each of the three keys: a press and its release together fire
  // once, not twice.
  EXPECT_EQ(fired, 4);
  EXPECT_TRUE(unhandled->seen.empty());  // consumed, presses and releases

  for (Key k : {Key::LEFT, Key::RIGHT, Key::UP, Key::DOWN, Key::TAB}) key(k);
  EXPECT_EQ(unhandled->seen.size(), 5u);
  EXPECT_TRUE(b->has_focus());  // no focus navigation

  b->set_disabled(true);
  for (Key k : {Key::SPACE, Key::ENTER, Key::KP_ENTER}) key(k);
  EXPECT_EQ(fired, 4);
  // The list was not cleared, so the 3 new keys add to the 5 from before.
  EXPECT_EQ(unhandled->seen.size(), 8u);  // a disabled button lets them through
  click(Vector2(5, 5));
  EXPECT_EQ(fired, 4);
}

TEST_F(ButtonTest, ToggleAndButtonGroup) {
  Button* a = make("A", Rect2(0, 0, 50, 30));
  Button* b = make("B", Rect2(60, 0, 50, 30));
  std::vector<bool> toggles;
  a->set_toggle_mode(true);
  a->toggled.connect([&](bool on) { toggles.push_back(on); });
  click(Vector2(5, 5));
  click(Vector2(5, 5));
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
  EXPECT_FALSE(a->is_pressed());

  auto group = std::make_shared<ButtonGroup>();
  a->set_button_group(group);
  b->set_button_group(group);
  // Toggle mode was never set on B; joining the group turns it on.
  EXPECT_TRUE(b->is_toggle_mode());
  Button* last = nullptr;
  group->pressed.connect([&](Button* which) { last = which; });
  click(Vector2(5, 5));
  EXPECT_EQ(group->get_pressed_button(), a);
  click(Vector2(65, 5));
  EXPECT_EQ(group->get_pressed_button(), b);
  EXPECT_FALSE(a->is_pressed());
  EXPECT_EQ(last, b);
  // The pressed member stays pressed...
  click(Vector2(65, 5));
  EXPECT_TRUE(b->is_pressed());
  // ...unless the group allows unpressing.
  group->allow_unpress = true;
  click(Vector2(65, 5));
  // With unpressing allowed, a click on the pressed member leaves the group with none.
  EXPECT_EQ(group->get_pressed_button(), nullptr);
  // Pressing from code keeps the rule too.
  a->set_pressed(true);
  b->set_pressed(true);
  // allow_unpress is still on here, so it only permits having no pressed member; two at once
  // remain ruled out.
  EXPECT_FALSE(a->is_pressed());
}

TEST_F(ButtonTest, StyleBoxAndFontColourFollowTheState) {
  Button* b = make("S", Rect2(0, 0, 100, 40));
  auto hover = std::make_shared<StyleBoxFlat>();
  auto empty = std::make_shared<StyleBoxEmpty>();
  b->add_theme_stylebox_override("hover", hover);
  // An empty box is an object that draws nothing, which is not the same as null. A lookup that
  // treated it as unset would fall back to another box.
  b->add_theme_stylebox_override("pressed", empty);
  b->add_theme_color_override("font_hover_color", Color(1, 0, 0));
  b->add_theme_color_override("font_disabled_color", Color(0, 0, 1));
  b->add_theme_color_override("font_pressed_color", Color(0, 1, 0));
  b->add_theme_color_override("font_focus_color", Color(1, 1, 0));
  auto normal = b->get_theme_stylebox("normal");
  ASSERT_TRUE(normal);

  EXPECT_EQ(b->get_current_stylebox(), normal);
  move(Vector2(5, 5));
  EXPECT_EQ(b->get_draw_mode(), Button::DRAW_HOVER);
  EXPECT_EQ(b->get_current_stylebox(), hover);
  EXPECT_EQ(b->get_current_font_color(), Color(1, 0, 0));
  press(Vector2(5, 5));
  // The pointer is still over the button, so the pressed state must win over hover for both box
  // and colour.
  EXPECT_EQ(b->get_current_stylebox(), empty);  // an empty box is a valid state box
  EXPECT_EQ(b->get_current_font_color(), Color(0, 1, 0));
  release(Vector2(5, 5));
  b->set_disabled(true);
  // The pointer has not moved, so disabled must win over hover as well.
  EXPECT_EQ(b->get_current_stylebox(), b->get_theme_stylebox("disabled"));
  EXPECT_EQ(b->get_current_font_color(), Color(0, 0, 1));

  // The recorded drawing: the state box, then the focus box over it.
  b->set_disabled(false);
  b->grab_focus();
  // Records the drawing at once, so the list can be read without waiting for a frame.
  b->redraw_now();
  std::vector<std::shared_ptr<StyleBox>> boxes;
  // Other kinds of command are skipped, so only the order of the boxes matters.
  for (const DrawCommand& c : b->get_draw_list().commands())
    if (c.kind == DrawCommand::Kind::STYLE_BOX) boxes.push_back(c.style_box);
  ASSERT_EQ(boxes.size(), 2u);
  // The pointer has rested on the button since the press, so the state box is the hover one.
  EXPECT_EQ(boxes[0], hover);
  EXPECT_EQ(boxes[1], b->get_theme_stylebox("focus"));

  // Focused and no longer under the pointer: the focus colour.
  move(Vector2(300, 300));
  EXPECT_EQ(b->get_current_font_color(), Color(1, 1, 0));

  b->set_flat(true);
  // With the pointer away, a flat button has no box for its normal state, and here null is the
  // expected answer.
  EXPECT_EQ(b->get_current_stylebox(), nullptr);
}

// Each case runs its steps on a new button and notes the count after every step, so a press that
// fires too early fails even when the total is right. A press belongs to the pointer that began
// it, and only that pointer's release inside the button fires.
TEST_F(ButtonTest, MouseAndFingersPressAlikeAndEachEndsOnlyItsOwnPress) {
  const Vector2 in(5, 5), out(300, 300);
  using Step = std::function<void()>;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    // A running total with one entry per step: {0, 1} means that nothing fires on the press and
    // one on the release.
    std::vector<int> fired;  // presses fired after each step
  };
  // These helpers capture by copy because the returned step runs after finger and at have gone out
  // of scope.
  auto down = [&](int finger, Vector2 at) { return Step([=, this] { touch(finger, true, at); }); };
  auto up = [&](int finger, Vector2 at) { return Step([=, this] { touch(finger, false, at); }); };
  auto to = [&](int finger, Vector2 at) { return Step([=, this] { drag(finger, at); }); };
  // The finger lifts inside the button, just as in a tap; only the canceled flag keeps it from
  // firing.
  const Step cancel = [&] {
    InputEventScreenTouch lift(0, false, in);
    lift.canceled = true;
    tree.dispatch_input(lift);
  };
  const Step mouse_down = [&] { press(in); };
  const Step mouse_up = [&] { release(in); };
  const std::vector<Case> cases = {
      {"a click", {mouse_down, mouse_up}, {0, 1}},
      {"a tap", {down(0, in), up(0, in)}, {0, 1}},
      {"a tap of a second finger", {down(1, in), up(1, in)}, {0, 1}},
      {"a finger dragged off lifts outside", {down(0, in), to(0, out), up(0, out)}, {0, 0, 0}},
      {"a finger dragged off and back",
       {down(0, in), to(0, out), to(0, in), up(0, in)},
       {0, 0, 0, 1}},
      {"a canceled touch", {down(0, in), cancel}, {0, 0}},
      {"another finger lifts first",
       {down(0, in), down(1, in), up(1, in), up(0, in)},
       {0, 0, 0, 1}},
      {"the mouse lets go during a finger's press", {down(0, in), mouse_up, up(0, in)}, {0, 0, 1}},
      {"a finger lifts during the mouse's press", {mouse_down, up(0, in), mouse_up}, {0, 0, 1}},
      {"the mouse dragged off lets go outside",
       {mouse_down, [&] { move(out); }, [&] { release(out); }},
       {0, 0, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // All buttons use the same rectangle, so each must be removed at the end of its case or it
    // could take the next one's input.
    Button* b = make("B" + std::to_string(n++), Rect2(0, 0, 100, 40));
    int fired = 0;
    b->pressed.connect([&] { ++fired; });
    std::vector<int> seen;
    for (const Step& step : c.steps) {
      step();
      seen.push_back(fired);
    }
    EXPECT_EQ(seen, c.fired) << c.what;
    // Catches a button that fired the right number of times but was left looking held down.
    EXPECT_NE(b->get_draw_mode(), Button::DRAW_PRESSED) << c.what << ": the press is over";
    scene->remove_child(b);
  }

  // Other mouse buttons and wheel notches neither press nor hold it.
  Button* b = make("Wheel", Rect2(0, 0, 100, 40));
  int fired = 0;
  b->pressed.connect([&] { ++fired; });
  for (MouseButton other : {MouseButton::RIGHT, MouseButton::MIDDLE, MouseButton::WHEEL_UP}) {
    press(in, other);
    // Checked between press and release, since a wrongly held state could be gone again after the
    // release.
    EXPECT_NE(b->get_draw_mode(), Button::DRAW_PRESSED);
    release(in, other);
  }
  EXPECT_EQ(fired, 0);
}
