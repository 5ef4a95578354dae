// Line edits, spin boxes, containers, texture rects and the theme lookup.
#include <functional>

#include "engine/image/image.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/texture_rect.h"
#include "ui_test_support.h"

using namespace vellicor::engine;
using namespace vellicor::engine::ui_test;

// Adds nothing to UiTest; it only gives these tests a suite name of their own. The tree, the
// scene, the unhandled-input recorder and the click, key, type and touch helpers come from the
// base fixture.
class EditTest : public UiTest {};

TEST_F(EditTest, LineEditTypingAndBackspace) {
  auto* e = add(std::make_unique<LineEdit>("Name"));
  e->set_rect(Rect2(0, 0, 200, 30));
  std::vector<std::string> changes;
  e->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
  type("x");
  EXPECT_EQ(e->get_text(), "");  // not focused: nothing typed, nothing taken
  EXPECT_EQ(unhandled->seen.size(), 1u);

  click(Vector2(5, 5));
  ASSERT_TRUE(e->has_focus());
  type("Ké");
  type("n\n");  // control characters are dropped
  key(Key::BACKSPACE);
  type("t");
  EXPECT_EQ(e->get_text(), "Két");
  // The caret counts characters, not bytes: "Két" is three characters but four bytes in UTF-8, so
  // a byte count would give 4 here.
  EXPECT_EQ(e->get_caret_column(), 3);
  // One signal per text event or effective key, not per character: "Ké" arrives as a single
  // change. Each entry is the whole text after the change.
  EXPECT_EQ(changes, (std::vector<std::string>{"Ké", "Kén", "Ké", "Két"}));
  for (int i = 0; i < 5; ++i) key(Key::BACKSPACE);  // past the start: nothing breaks
  EXPECT_EQ(e->get_text(), "");
  // Four changes so far plus three Backspaces that each removed a character. The last two of the
  // five presses found the field empty and must not signal.
  EXPECT_EQ(changes.size(), 7u);
  const size_t before = unhandled->seen.size();
  key(Key::Q);  // the key behind a typed letter is the field's...
  EXPECT_EQ(unhandled->seen.size(), before);
  key(Key::UP);  // ...Up and Down stay the screen's
  EXPECT_EQ(unhandled->seen.back(), InputEventKey(Key::UP, true).as_text());

  e->set_text("abc");  // from code: no signal
  EXPECT_EQ(changes.size(), 7u);
  e->set_max_length(4);
  // With "abc" in a field of at most 4, only "d" still fits. Text that is too long is cut, not
  // refused as a whole.
  type("defg");
  EXPECT_EQ(e->get_text(), "abcd");
}

// A key press with modifiers, and its release.
void chord(SceneTree& tree, Key k, bool ctrl, bool alt = false) {
  // Press first, then release, both with the same modifiers. So when a chord is passed on, the
  // last event the screen sees is the release, which the shortcut test relies on.
  for (bool down : {true, false}) {
    InputEventKey e(k, down);
    e.ctrl_pressed = ctrl;
    e.alt_pressed = alt;
    tree.dispatch_input(e);
  }
}

TEST_F(EditTest, LineEditCaretSelectionAndDelete) {
  auto* e = add(std::make_unique<LineEdit>("Name"));
  e->set_rect(Rect2(0, 0, 300, 30));
  std::vector<std::string> changes;
  e->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
  click(Vector2(5, 5));
  ASSERT_TRUE(e->has_focus());
  // Each step runs on "abcd" with the caret at the end; what it leaves.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::string text;
    int caret;
    bool selection;
  };
  // The actions capture by reference and run later in the loop, so building the table sends no
  // input. A new row needs the text, caret and selection its action leaves, starting from "abcd"
  // and not from the row before.
  const std::vector<Step> steps = {
      {"Left", [&] { key(Key::LEFT); }, "abcd", 3, false},
      {"Home", [&] { key(Key::HOME); }, "abcd", 0, false},
      {"Left at the start", [&] { key(Key::HOME), key(Key::LEFT); }, "abcd", 0, false},
      {"Right at the end", [&] { key(Key::RIGHT); }, "abcd", 4, false},
      {"End after Home", [&] { key(Key::HOME), key(Key::END); }, "abcd", 4, false},
      {"typed at the caret", [&] { key(Key::LEFT), key(Key::LEFT), type("X"); }, "abXcd", 3, false},
      {"Delete after the caret", [&] { key(Key::HOME), key(Key::DELETE); }, "bcd", 0, false},
      {"Delete at the end", [&] { key(Key::DELETE); }, "abcd", 4, false},
      {"Backspace in the middle", [&] { key(Key::LEFT), key(Key::BACKSPACE); }, "abd", 2, false},
      {"Ctrl+A selects all", [&] { chord(tree, Key::A, true); }, "abcd", 4, true},
      {"typing replaces the selection", [&] { chord(tree, Key::A, true), type("Z"); }, "Z", 1,
       false},
      {"Backspace removes the selection", [&] { chord(tree, Key::A, true), key(Key::BACKSPACE); },
       "", 0, false},
      {"Delete removes the selection", [&] { chord(tree, Key::A, true), key(Key::DELETE); }, "", 0,
       false},
      {"Left collapses to the start", [&] { chord(tree, Key::A, true), key(Key::LEFT); }, "abcd", 0,
       false},
      {"Right collapses to the end", [&] { chord(tree, Key::A, true), key(Key::RIGHT); }, "abcd", 4,
       false},
      {"a dropped newline keeps the selection", [&] { chord(tree, Key::A, true), type("\n"); },
       "abcd", 4, true},
  };
  for (const Step& step : steps) {
    // Besides resetting the text this puts the caret back at the end. "Left at the start" leaves
    // it at 0, and the next row, a single Right, still expects 4; without the reset it would end
    // at 1.
    e->set_text("abcd");
    // Leaves only this step's signals in the list. The last check in the loop takes a final text
    // of "abcd" to mean that nothing changed, so a step that edits the text and restores it would
    // not fit this table.
    changes.clear();
    step.act();
    EXPECT_EQ(e->get_text(), step.text) << step.what;
    EXPECT_EQ(e->get_caret_column(), step.caret) << step.what;
    EXPECT_EQ(e->has_selection(), step.selection) << step.what;
    // A change of the text is told once per key; moving the caret tells nothing.
    EXPECT_EQ(changes.empty(), step.text == "abcd") << step.what;
  }
  // A selection replaced within the length limit.
  e->set_text("abcd");
  e->set_max_length(4);
  chord(tree, Key::A, true);
  // The selected text has to go before the room is counted. All four places are then free and
  // "xyz12" is cut to "xyz1"; counted the other way round, the full field would take nothing.
  type("xyz12");
  EXPECT_EQ(e->get_text(), "xyz1");
}

TEST_F(EditTest, LineEditShortcutsAreNeverTypedAndItsKeysAreItsOwn) {
  auto* e = add(std::make_unique<LineEdit>("Name"));
  e->set_rect(Rect2(0, 0, 300, 30));
  click(Vector2(5, 5));
  e->set_text("Blade");
  // A platform that sends a shortcut's letter as text too: Ctrl+A then "a".
  chord(tree, Key::A, true);
  // Were this letter typed, it would replace the whole selection and leave "a". The unchanged text
  // and the surviving selection show that the shortcut's letter was swallowed.
  type("a");
  EXPECT_EQ(e->get_text(), "Blade");
  EXPECT_TRUE(e->has_selection());
  chord(tree, Key::S, true);  // another shortcut: the screen's, its letter not typed
  type("s");
  EXPECT_EQ(e->get_text(), "Blade");
  // The last event seen is still the release of Ctrl+S, so the "s" sent after it was neither typed
  // nor handed on to the screen. The lambda builds that release with its modifier, because the
  // comparison is on the event's text.
  EXPECT_EQ(unhandled->seen.back(), [] {
    InputEventKey k(Key::S, false);
    k.ctrl_pressed = true;
    return k.as_text();
  }());
  // "Blade" is still fully selected from the earlier Ctrl+A, so the "@" replaces it and stands
  // alone afterwards.
  chord(tree, Key::Q, true, true);  // Ctrl with Alt is AltGr: it types
  type("@");
  EXPECT_EQ(e->get_text(), "@");
  key(Key::B);
  type("b");  // a plain key after a shortcut types again
  EXPECT_EQ(e->get_text(), "@b");

  struct KeyCase {
    Key key;
    // True when the key belongs to the screen and must pass through the focused field; false when
    // the field keeps it.
    bool screens;
  };
  for (KeyCase c :
       {KeyCase{Key::LEFT, false}, KeyCase{Key::RIGHT, false}, KeyCase{Key::HOME, false},
        KeyCase{Key::END, false}, KeyCase{Key::DELETE, false}, KeyCase{Key::BACKSPACE, false},
        KeyCase{Key::UP, true}, KeyCase{Key::DOWN, true}, KeyCase{Key::TAB, true},
        KeyCase{Key::ENTER, true}, KeyCase{Key::ESCAPE, true}}) {
    // Press and release are both counted, so a key for the screen adds 2 and a key of the field
    // adds 0. A field that kept the press but let the release through would fail with 1.
    const size_t before = unhandled->seen.size();
    key(c.key);
    key(c.key, false);
    EXPECT_EQ(unhandled->seen.size(), before + (c.screens ? 2 : 0))
        << InputEventKey(c.key, true).as_text();
  }
}

TEST_F(EditTest, LineEditAClickPlacesTheCaret) {
  auto* e = add(std::make_unique<LineEdit>("Name"));
  e->set_rect(Rect2(0, 0, 300, 30));
  e->set_text("abcdef");
  auto font = e->get_theme_font();
  ASSERT_TRUE(font);
  const double size = e->get_theme_font_size();
  const double left = e->get_theme_stylebox("normal")->get_margin(SIDE_LEFT);
  const double abc = left + font->get_string_width("abc", size);
  // Taken as the difference of two prefixes, this is how far "c" moves the end of the text where
  // it stands, whatever the font's spacing between neighbours.
  const double c_width = font->get_string_width("abc", size) - font->get_string_width("ab", size);
  // The caret goes to the nearer edge of a character. One unit before the end of "c" still gives
  // 3, while three quarters of its width back from that end lies nearer its left edge and gives 2.
  // Points beyond either end of the text give the first or last column, 0 or 6.
  const struct {
    double x;
    int column;
  } cases[] = {
      {abc + 1, 3}, {abc - 1, 3}, {abc - 0.75 * c_width, 2}, {-40, 0}, {290, 6}, {left, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(e->get_column_at(Vector2(c.x, 15)), c.column) << c.x;
    if (c.x < 0) continue;      // beside the field: no click of its
    // On the first pass the field has no focus yet, so this selects nothing. From the second pass
    // on it makes the selection that the click has to drop.
    chord(tree, Key::A, true);  // a click drops a selection
    click(Vector2(c.x, 15));
    ASSERT_TRUE(e->has_focus());
    EXPECT_EQ(e->get_caret_column(), c.column) << c.x;
    EXPECT_FALSE(e->has_selection()) << c.x;
  }
  // Centred text counts from where it is drawn.
  e->set_alignment(HorizontalAlignment::CENTER);
  // The room inside the margins is 300 minus the left margin twice, which takes the right margin
  // to be equal. Half of what the text leaves free there is the gap before its first letter.
  const double start = left + (300 - 2 * left - font->get_string_width("abcdef", size)) / 2;
  click(Vector2(start + font->get_string_width("abc", size) + 1, 15));
  EXPECT_EQ(e->get_caret_column(), 3);
}

TEST_F(EditTest, SpinBoxClampsAndSnaps) {
  auto* s = add(std::make_unique<SpinBox>("Count"));
  s->set_min(-5);
  s->set_max(10);
  s->set_step(0.5);
  struct Case {
    double in, out;
  };
  // Values are held to the range and to multiples of the step. 3.3 is 0.2 from 3.5 but 0.3 from
  // 3.0, so it goes up; 0.24 is just under half a step and goes down to 0. The NaN row follows one
  // that leaves 0 and has to leave 0 as well, as a NaN value would fail every comparison.
  for (Case c : {Case{3.3, 3.5}, Case{-7, -5}, Case{12, 10}, Case{-5.2, -5}, Case{0.24, 0},
                 Case{std::nan(""), 0}}) {
    s->set_value(c.in);
    EXPECT_DOUBLE_EQ(s->get_value(), c.out) << c.in;
  }
  // With a step of 0.5 even a whole value is shown with one decimal. The later test with a step of
  // 1 expects plain "1".
  EXPECT_EQ(s->get_text(), "0.0");
  int changed = 0;
  s->value_changed.connect([&](double) { ++changed; });
  s->set_value(0.1);  // snaps back to the same value: no signal
  EXPECT_EQ(changed, 0);
  s->set_max(-10);  // below min: raised to min, value follows
  EXPECT_EQ(s->get_max(), -5);
  EXPECT_EQ(s->get_value(), -5);
  // Lowering the maximum moved the value from 0 to -5, and that is told once.
  EXPECT_EQ(changed, 1);

  // The arrow strip steps by one step.
  s->set_max(10);
  s->set_rect(Rect2(0, 0, 100, 40));
  click(Vector2(95, 5));
  EXPECT_EQ(s->get_value(), -4.5);
  // The first click goes from -4.5 back to -5. The second would reach -5.5 and is held at the
  // minimum. In a box 40 high, y 5 falls on the upper arrow and y 35 on the lower one.
  click(Vector2(95, 35));
  click(Vector2(95, 35));
  EXPECT_EQ(s->get_value(), -5);
}

TEST_F(EditTest, SpinBoxTakesATypedNumberWhileFocused) {
  auto* s = add(std::make_unique<SpinBox>("Seed"));
  s->set_min(-1);
  s->set_max(1000);
  s->set_step(1);
  s->set_value(7);
  s->set_rect(Rect2(0, 0, 120, 30));
  // Here only to take the focus away: the click at (5, 105) near the end of the test lands on it.
  auto* other = add(std::make_unique<LineEdit>("Other"));
  other->set_rect(Rect2(0, 100, 120, 30));
  std::vector<double> changes;
  s->value_changed.connect([&](double v) { changes.push_back(v); });
  // A typed key: its press (taken or passed on), then its text.
  auto press_and_type = [&](Key k, const std::string& text) {
    key(k);
    key(k, false);
    type(text);
  };

  press_and_type(Key::KEY_4, "4");  // not focused: nothing typed
  EXPECT_FALSE(s->is_editing());
  click(Vector2(5, 5));
  ASSERT_TRUE(s->has_focus());

  struct Case {
    const char* what;
    std::vector<std::pair<Key, std::string>> keys;
    Key finish;
    double value;
  };
  // The rows share one box and run in order, each starting from the value the row before left.
  // "Escape reverts" expects -1 because the leading minus row ended there: -5 held to the minimum
  // of -1. Moving or inserting a row changes what later rows must expect. In the second row "9"
  // and "999" join to 9999, which is held to 1000.
  const std::vector<Case> cases = {
      {"Enter applies", {{Key::KEY_4, "4"}, {Key::KEY_2, "2"}}, Key::ENTER, 42},
      {"clamped to max", {{Key::KEY_9, "9"}, {Key::KEY_9, "999"}}, Key::KP_ENTER, 1000},
      {"a leading minus", {{Key::MINUS, "-"}, {Key::KEY_5, "5"}}, Key::ENTER, -1},
      {"Escape reverts", {{Key::KEY_3, "3"}}, Key::ESCAPE, -1},
      {"a minus past the start is not taken",
       {{Key::KEY_8, "8"}, {Key::MINUS, "-"}},
       Key::ENTER,
       8},
      {"a lone minus changes nothing", {{Key::MINUS, "-"}}, Key::ENTER, 8},
      {"Backspace takes a digit back",
       {{Key::KEY_6, "6"}, {Key::KEY_1, "1"}, {Key::BACKSPACE, ""}},
       Key::ENTER,
       6},
  };
  for (const Case& c : cases) {
    for (const auto& [k, text] : c.keys) press_and_type(k, text);
    key(c.finish);
    EXPECT_FALSE(s->is_editing()) << c.what;
    EXPECT_EQ(s->get_value(), c.value) << c.what;
  }
  // Seven rows but five signals. Digits tell nothing while they are typed; the number is applied
  // once, on Enter. Escape and the lone minus leave the value as it was and so stay silent.
  EXPECT_EQ(changes, (std::vector<double>{42, 1000, -1, 8, 6}));

  // While typing the box shows the typed text; W and the arrows still reach
  // the screen, and so does the second minus (a screen's zoom key).
  press_and_type(Key::KEY_1, "1");
  EXPECT_EQ(s->get_text(), "1");
  for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::UP, Key::DOWN, Key::LEFT, Key::RIGHT}) {
    // Left and Right pass through here, unlike in a line edit, which keeps them for its caret.
    key(k);
    EXPECT_EQ(unhandled->seen.back(), InputEventKey(k, true).as_text());
  }
  key(Key::MINUS);
  EXPECT_EQ(unhandled->seen.back(), InputEventKey(Key::MINUS, true).as_text());
  // Losing the focus applies the typed number.
  click(Vector2(5, 105));
  EXPECT_FALSE(s->has_focus());
  EXPECT_EQ(s->get_value(), 1);
  EXPECT_EQ(s->get_text(), "1");
}

// A step starts from the typed number however it is asked for: a click on
// the arrows, a wheel notch or a finger on the arrows.
TEST_F(EditTest, SpinBoxStepsFromTheTypedNumberByMouseWheelOrFinger) {
  struct Case {
    const char* what;
    std::function<void()> step;
    double value;
  };
  // Each row starts with 7 applied and 42 typed, so 43 or 41 proves that the step began from the
  // typed number; from the old value it would give 8 or 6. The wheel row points at (50, 15), away
  // from the arrows, since a notch counts over the rest of the box too.
  const std::vector<Case> cases = {
      {"a click on the upper arrow", [&] { click(Vector2(115, 5)); }, 43},
      {"a wheel notch down", [&] { click(Vector2(50, 15), MouseButton::WHEEL_DOWN); }, 41},
      {"a finger on the upper arrow",
       [&] {
         touch(0, true, Vector2(115, 5));
         touch(0, false, Vector2(115, 5));
       },
       43},
      {"a finger on the lower arrow",
       [&] {
         touch(0, true, Vector2(115, 25));
         touch(0, false, Vector2(115, 25));
       },
       41},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new box for each row, because the step ends the edit and changes the value. The counter
    // keeps the names apart.
    auto* s = add(std::make_unique<SpinBox>("Seed" + std::to_string(n++)));
    s->set_max(1000);
    s->set_step(1);
    s->set_value(7);
    s->set_rect(Rect2(0, 0, 120, 30));
    click(Vector2(5, 5));
    ASSERT_TRUE(s->has_focus()) << c.what;
    for (auto [k, text] : {std::pair(Key::KEY_4, "4"), std::pair(Key::KEY_2, "2")}) {
      key(k);
      key(k, false);
      type(text);
    }
    ASSERT_TRUE(s->is_editing()) << c.what;
    c.step();
    EXPECT_FALSE(s->is_editing()) << c.what;
    EXPECT_EQ(s->get_value(), c.value) << c.what;
    // Takes the box out before the next one is put on the same rectangle, so that each row's input
    // can reach only its own box.
    scene->remove_child(s);
  }
}

TEST_F(EditTest, BoxContainersStackByMinimumSizeAndShareExpansion) {
  auto* box = add(std::make_unique<VBoxContainer>("Box"));
  box->add_theme_constant_override("separation", 10);
  auto* a = add(std::make_unique<Control>("A"), box);
  a->set_custom_minimum_size(Vector2(50, 20));
  auto* b = add(std::make_unique<Control>("B"), box);
  b->set_custom_minimum_size(Vector2(80, 30));
  auto* c = add(std::make_unique<Control>("C"), box);
  c->set_custom_minimum_size(Vector2(10, 10));
  // Across, the widest child counts: 80. Down, the heights and two separations add up: 20 + 10 +
  // 30 + 10 + 10 = 80.
  EXPECT_EQ(box->get_minimum_size(), Vector2(80, 80));
  EXPECT_EQ(box->get_size(), Vector2(80, 80));  // grew to its minimum
  EXPECT_EQ(b->get_rect(), Rect2(0, 30, 80, 30));

  b->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  c->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  c->set_stretch_ratio(3);
  c->set_h_size_flags(Control::SIZE_SHRINK_END);
  box->set_size(Vector2(100, 180));
  // Of 180, two separations take 20 and the minimum heights 60, which leaves 100. B and C share
  // that 1 to 3 on top of their minimums: 30 + 25 = 55 and 10 + 75 = 85. C then starts at 30 + 55
  // + 10 = 95, and shrinking to the end keeps it 10 wide against the right edge.
  EXPECT_EQ(b->get_rect(), Rect2(0, 30, 100, 55));
  EXPECT_EQ(c->get_rect(), Rect2(90, 95, 10, 85));

  a->hide();  // hidden children take no room
  // A's separation goes along with its height: 30 + 10 + 10 = 50. B moves to the top at once, with
  // no tree step in between.
  EXPECT_EQ(box->get_minimum_size(), Vector2(80, 50));
  EXPECT_EQ(b->get_position(), Vector2(0, 0));

  auto* row = add(std::make_unique<HBoxContainer>("Row"));
  auto* l = add(std::make_unique<Control>("L"), row);
  l->set_custom_minimum_size(Vector2(40, 10));
  auto* r = add(std::make_unique<Control>("R"), row);
  r->set_custom_minimum_size(Vector2(20, 25));
  EXPECT_EQ(row->get_minimum_size(), Vector2(64, 25));  // default separation 4
  EXPECT_EQ(r->get_rect(), Rect2(44, 0, 20, 25));
  EXPECT_EQ(l->get_size(), Vector2(40, 25));  // filled across
}

TEST_F(EditTest, MarginAndPanelContainersInsetTheirChildren) {
  auto* margin = add(std::make_unique<MarginContainer>("M"));
  margin->add_theme_constant_override("margin_left", 20);
  margin->add_theme_constant_override("margin_top", 16);
  margin->add_theme_constant_override("margin_right", 20);
  margin->add_theme_constant_override("margin_bottom", 16);
  auto* inner = add(std::make_unique<Control>("Inner"), margin);
  inner->set_custom_minimum_size(Vector2(100, 50));
  // The margins add to the child's minimum: 100 + 20 + 20 = 140 and 50 + 16 + 16 = 82. In the
  // larger container below, the child fills what they leave, 260 by 168.
  EXPECT_EQ(margin->get_minimum_size(), Vector2(140, 82));
  margin->set_size(Vector2(300, 200));
  EXPECT_EQ(inner->get_rect(), Rect2(20, 16, 260, 168));

  auto* panel = add(std::make_unique<PanelContainer>("P"));
  auto box = std::make_shared<StyleBoxFlat>();
  box->set_border_width_all(3);
  // The order is left, top, right, bottom. The minimum becomes 5 + 10 + 7 = 22 by 6 + 10 + 8 = 24;
  // the border width of 3 is not added to content margins that are set.
  box->content_margin = {5, 6, 7, 8};
  panel->add_theme_stylebox_override("panel", box);
  auto* child = add(std::make_unique<Control>("C"), panel);
  child->set_custom_minimum_size(Vector2(10, 10));
  EXPECT_EQ(panel->get_minimum_size(), Vector2(22, 24));
  EXPECT_EQ(child->get_rect(), Rect2(5, 6, 10, 10));
  // Records the drawing now, so the list can be read without a tree step. The style box has to be
  // the first command, beneath anything drawn later, and it is compared by pointer: the very
  // object that was set.
  panel->redraw_now();
  ASSERT_FALSE(panel->get_draw_list().empty());
  EXPECT_EQ(panel->get_draw_list().commands()[0].style_box, box);
}

TEST_F(EditTest, FlowContainerWrapsRowsAtItsWidthAndAsksForTheirHeight) {
  auto* flow = add(std::make_unique<HFlowContainer>("Flow"));
  flow->add_theme_constant_override("h_separation", 10);
  flow->add_theme_constant_override("v_separation", 5);
  std::vector<Control*> kids;
  for (Vector2 m : {Vector2(100, 20), Vector2(60, 30), Vector2(80, 20), Vector2(120, 25)}) {
    kids.push_back(add(std::make_unique<Control>("K"), flow));
    kids.back()->set_custom_minimum_size(m);
  }
  // Wide enough for one row: the widest child is its minimum width.
  flow->set_size(Vector2(500, 0));
  // The row needs 100 + 60 + 80 + 120 and three gaps of 10, 390 in all. The last child therefore
  // starts at 270, and it is stretched to the row's height of 30, that of the tallest child.
  EXPECT_EQ(flow->get_row_count(), 1);
  EXPECT_EQ(flow->get_minimum_size(), Vector2(120, 30));
  EXPECT_EQ(kids[3]->get_rect(), Rect2(270, 0, 120, 30));
  // 250 wide: 100 + 60 + 80 = 260 passes it, so the third starts a row.
  flow->set_size(Vector2(250, 0));
  // The 260 includes the two gaps: 100 + 10 + 60 + 10 + 80. The second row begins at 30 + 5 = 35
  // and is 25 high, which makes the total height of 60 below.
  EXPECT_EQ(flow->get_row_count(), 2);
  EXPECT_EQ(kids[2]->get_rect(), Rect2(0, 35, 80, 25));
  EXPECT_EQ(kids[3]->get_rect(), Rect2(90, 35, 120, 25));
  EXPECT_EQ(flow->get_size(), Vector2(250, 60));  // grew to its rows
  // Narrower than two children: one a row; hidden ones take no room.
  flow->set_size(Vector2(120, 0));
  EXPECT_EQ(flow->get_row_count(), 4);
  kids[1]->hide();
  // Even without the second child, 100 + 10 + 80 = 190 does not fit into 120, so the three left
  // keep a row each. The hidden child takes its row and one separation with it.
  EXPECT_EQ(flow->get_row_count(), 3);
  EXPECT_EQ(flow->get_minimum_size().y, 20 + 5 + 20 + 5 + 25);
}

TEST_F(EditTest, AControlPlacedAgainstTheWindowShrinksBackWithItsContent) {
  auto* panel = add(std::make_unique<PanelContainer>("Top"));
  panel->set_anchor(SIDE_RIGHT, 1.0);
  panel->set_offset(SIDE_LEFT, 10);
  panel->set_offset(SIDE_RIGHT, -10);
  // The panel asks for no height of its own, so its height comes wholly from the wrapped label.
  // The width follows the window, less 10 on each side.
  panel->set_offset(SIDE_BOTTOM, 0);
  auto* label = add(std::make_unique<Label>("Text", "one two three four five six"), panel);
  label->set_autowrap_mode(Label::AUTOWRAP_WORD_SMART);
  const double wide = panel->get_size().y;
  tree.get_root()->set_size(Vector2i(120, 600));
  EXPECT_GT(panel->get_size().y, wide);  // more lines
  tree.get_root()->set_size(Vector2i(800, 600));
  EXPECT_EQ(panel->get_size().y, wide);  // and back, its offsets unchanged
  // The extra height must not be written into the offset. If it were, the panel would keep its
  // tall size after the window widens again.
  EXPECT_EQ(panel->get_offset(SIDE_BOTTOM), 0);
  EXPECT_EQ(panel->get_rect().position, Vector2(10, 0));
}

TEST_F(EditTest, WhatFollowsAFlowMovesDownWhenItsRowsGrowInTheSameLayout) {
  // A box over a flow and a line below it: narrowing the box wraps the flow
  // into more rows while the box is placing it, and the line must move down.
  auto* box = add(std::make_unique<VBoxContainer>("Box"));
  auto* flow = add(std::make_unique<HFlowContainer>("Flow"), box);
  for (int i = 0; i < 4; ++i)
    add(std::make_unique<Control>("K"), flow)->set_custom_minimum_size(Vector2(100, 20));
  auto* below = add(std::make_unique<Control>("Below"), box);
  below->set_custom_minimum_size(Vector2(10, 10));
  // At 150 two children of 100 cannot share a row, so there are four rows; at 500 there are fewer.
  // Going narrow and then wide again checks both that the line moves down and that the flow gives
  // up height it no longer needs.
  for (double width : {500.0, 150.0, 250.0, 500.0}) {
    SCOPED_TRACE(width);
    box->set_size(Vector2(width, 0));
    EXPECT_GE(below->get_rect().position.y, flow->get_rect().end().y);
    EXPECT_EQ(flow->get_size().y, flow->get_minimum_size().y);
  }
}

TEST_F(EditTest, TextureRectKeepsAspectCentredAndSurvivesNoTexture) {
  auto* t = add(std::make_unique<TextureRect>("Pic"));
  t->set_size(Vector2(100, 50));
  t->redraw_now();
  EXPECT_TRUE(t->get_draw_list().empty());  // no texture: nothing, no crash
  t->set_texture(ImageTexture::create_from_image(Image::create(40, 20, Color(1, 0, 0))));
  EXPECT_EQ(t->get_minimum_size(), Vector2(40, 20));
  // Without this the texture's 40 by 20 stays the minimum size, and the control could not be
  // shrunk to nothing at the end of the test.
  t->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  t->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  t->set_size(Vector2(100, 100));
  EXPECT_EQ(t->get_minimum_size(), Vector2());
  // The smaller of 100 / 40 and 100 / 20 is the scale, 2.5, so the picture is 100 by 50 with 25
  // free above and below.
  EXPECT_EQ(t->get_draw_rect(), Rect2(0, 25, 100, 50));
  t->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  EXPECT_EQ(t->get_draw_rect(), Rect2(0, 0, 100, 100));
  // Covering takes the larger scale, 5, which would make the picture 200 wide. Only 100 / 5 = 20
  // of its 40 columns show, so 10 are cut from each side.
  EXPECT_EQ(t->get_source_rect(), Rect2(10, 0, 20, 20));
  t->set_size(Vector2());
  t->redraw_now();
  EXPECT_TRUE(t->get_draw_list().empty());
}

TEST_F(EditTest, ThemeLookupOverridesThenThemesThenDefault) {
  auto theme = std::make_shared<Theme>();
  theme->set_font_size("font_size", "Label", 30);
  // Entries under the variation's own name win, and those it lacks are looked up under its base
  // type. That is why the title gets size 48 but takes its colour from Label.
  theme->set_type_variation("TitleLabel", "Label");
  theme->set_font_size("font_size", "TitleLabel", 48);
  theme->set_color("font_color", "Label", Color(0, 1, 0));
  auto* root = add(std::make_unique<Control>("Root"));
  root->set_theme(theme);
  auto* plain = add(std::make_unique<Label>("Plain", "x"), root);
  auto* title = add(std::make_unique<Label>("Title", "x"), root);
  title->set_theme_type_variation("TitleLabel");
  // Added beside the themed root and not under it, so the root's theme does not reach it.
  auto* outside = add(std::make_unique<Label>("Outside", "x"));
  EXPECT_EQ(plain->get_theme_font_size(), 30);
  EXPECT_EQ(title->get_theme_font_size(), 48);
  EXPECT_EQ(title->get_theme_color("font_color"), Color(0, 1, 0));  // from the base type
  EXPECT_EQ(outside->get_theme_font_size(), 16);                    // the default theme
  title->add_theme_font_size_override("font_size", 12);
  EXPECT_EQ(title->get_theme_font_size(), 12);
  title->remove_theme_font_size_override("font_size");
  EXPECT_EQ(title->get_theme_font_size(), 48);
  // A variation that names itself would loop; it is refused.
  theme->set_type_variation("Loop", "Loop");
  title->set_theme_type_variation("Loop");
  // With the self-reference refused and no entries named "Loop", the lookup goes on with the
  // label's own type and finds 30, not the 48 of the former variation.
  EXPECT_EQ(title->get_theme_font_size(), 30);
}

// Screens set the same colours and sizes again on every refresh; only a
// real change re-measures. A font or style box set again may have been
// changed in place, so it always counts.
TEST_F(EditTest, ThemeOverridesReMeasureOnlyWhenTheyChange) {
  auto* label = add(std::make_unique<Label>("L", "x"));
  int measured = 0;
  label->minimum_size_changed.connect([&] { ++measured; });
  auto box = std::make_shared<StyleBoxFlat>();
  struct Step {
    const char* what;
    std::function<void()> apply;
    int measures;
  };
  // The rows build on each other: "same colour" costs nothing only because the row before set that
  // colour, and "remove it again" only because the override is already gone. A colour counts like
  // any other override, although it does not alter the size of the text.
  const std::vector<Step> steps = {
      {"new colour", [&] { label->add_theme_color_override("font_color", Color(1, 0, 0)); }, 1},
      {"same colour", [&] { label->add_theme_color_override("font_color", Color(1, 0, 0)); }, 0},
      {"other colour", [&] { label->add_theme_color_override("font_color", Color(0, 1, 0)); }, 1},
      {"new constant", [&] { label->add_theme_constant_override("line_spacing", 3); }, 1},
      {"same constant", [&] { label->add_theme_constant_override("line_spacing", 3); }, 0},
      {"new size", [&] { label->add_theme_font_size_override("font_size", 20); }, 1},
      {"same size", [&] { label->add_theme_font_size_override("font_size", 20); }, 0},
      {"new box", [&] { label->add_theme_stylebox_override("normal", box); }, 1},
      {"same box again", [&] { label->add_theme_stylebox_override("normal", box); }, 1},
      {"remove colour", [&] { label->remove_theme_color_override("font_color"); }, 1},
      {"remove it again", [&] { label->remove_theme_color_override("font_color"); }, 0},
      {"remove absent size", [&] { label->remove_theme_font_size_override("outline_size"); }, 0},
  };
  for (const Step& s : steps) {
    measured = 0;
    s.apply();
    EXPECT_EQ(measured, s.measures) << s.what;
  }
  // Removing the colour leaves the other overrides in place, so the spacing and font size set
  // above still hold.
  EXPECT_FALSE(label->has_theme_color_override("font_color"));
  EXPECT_EQ(label->get_theme_constant("line_spacing"), 3);
  EXPECT_EQ(label->get_theme_font_size(), 20);
}
