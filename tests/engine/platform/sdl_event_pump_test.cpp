/*
 * Turns hand-filled SDL events into the engine's own events and checks what reaches the scene
 * tree. SdlEventTranslator does the first step and returns a list of platform events, which may be
 * empty or hold several. It remembers the window size, the fingers that are down and the last
 * pointer position, so the order of calls within a test matters. SdlEventPump::deliver() then
 * passes such a list to a tree and reports whether the loop should go on.
 */
#include "engine/platform/sdl_event_pump.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/input/input.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/scene_tree.h"

using namespace vellicor::engine;

namespace {

// The which field names the source device. SDL sets it to SDL_TOUCH_MOUSEID on mouse events it
// makes up from touches; the default 0 stands for a real mouse here.
SDL_Event mouse_button(bool down, int x, int y, uint32_t which = 0,
                       uint8_t button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = 1;
  return e;
}

SDL_Event mouse_motion(int x, int y, int dx, int dy, uint32_t which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// SDL gives finger positions and movement as fractions of the window, not pixels, so the
// translator needs the window size to convert them. The touch device is fixed, so fingers differ
// by id alone.
SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.dx = dx;
  e.tfinger.dy = dy;
  return e;
}

SDL_Event key_event(SDL_Keycode sym, bool down, uint16_t mod = 0, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The two data fields carry width and height for a size change; the focus event leaves them at 0.
SDL_Event window_event(uint8_t what, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}

// The one input event translated, kept alive by the returned handle.
template <typename T>
std::shared_ptr<const T> only_input(const std::vector<PlatformEvent>& events) {
  // Returns null when there is not exactly one event, when it is not input, or when it is input of
  // another type, so callers check for null before reading fields. The shared pointer keeps the
  // event valid after the temporary list from translate() is gone.
  if (events.size() != 1 || events[0].kind != PlatformEvent::Kind::INPUT) return nullptr;
  return std::dynamic_pointer_cast<const T>(events[0].input);
}

}  // namespace

TEST(SdlEventTranslator, TouchMadeMouseEventsAreDropped) {
  SdlEventTranslator t;
  // Must come before the first finger event. Width and height differ so that swapped axes would
  // show: (0.5, 0.25) becomes (500, 125).
  t.set_window_size(Vector2i(1000, 500));
  EXPECT_TRUE(t.translate(mouse_button(true, 10, 10, SDL_TOUCH_MOUSEID)).empty());
  EXPECT_TRUE(t.translate(mouse_button(false, 10, 10, SDL_TOUCH_MOUSEID)).empty());
  EXPECT_TRUE(t.translate(mouse_motion(12, 10, 2, 0, SDL_TOUCH_MOUSEID)).empty());
  // The finger itself still arrives, once, in window pixels.
  auto touch =
      only_input<InputEventScreenTouch>(t.translate(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f)));
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->index, 0);
  EXPECT_TRUE(touch->pressed);
  EXPECT_EQ(touch->position, Vector2(500, 125));
  // A real mouse still counts.
  auto click = only_input<InputEventMouseButton>(t.translate(mouse_button(true, 3, 4)));
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->button_index, MouseButton::LEFT);
  EXPECT_EQ(click->position, Vector2(3, 4));
  auto motion = only_input<InputEventMouseMotion>(t.translate(mouse_motion(8, 9, 5, 5)));
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(motion->relative, Vector2(5, 5));
}

TEST(SdlEventTranslator, FingerIdsBecomeSmallIndices) {
  SdlEventTranslator t;
  t.set_window_size(Vector2i(100, 100));
  // Feeds the one translator captured by reference, so each call changes which indices are taken.
  // -1 stands for no touch event and cannot match a real index.
  auto index_of = [&](const SDL_Event& e) {
    auto touch = only_input<InputEventScreenTouch>(t.translate(e));
    return touch ? touch->index : -1;
  };
  EXPECT_EQ(index_of(finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f)), 0);
  EXPECT_EQ(index_of(finger(SDL_FINGERDOWN, 42, 0.2f, 0.2f)), 1);
  // The release still reports the index the finger had; only afterwards is 0 free for the next
  // finger.
  EXPECT_EQ(index_of(finger(SDL_FINGERUP, 9001, 0.1f, 0.1f)), 0);
  EXPECT_EQ(index_of(finger(SDL_FINGERDOWN, 7, 0.3f, 0.3f)), 0);  // the freed index again
  EXPECT_EQ(t.active_touch_count(), 2);
  EXPECT_TRUE(t.translate(finger(SDL_FINGERUP, 555, 0, 0)).empty());  // never went down

  auto drag = only_input<InputEventScreenDrag>(
      t.translate(finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f, 0.1f, -0.2f)));
  ASSERT_NE(drag, nullptr);
  // Finger 42 keeps index 1 although the finger at index 0 was lifted and replaced. An index stays
  // with its finger until that finger goes up or is canceled.
  EXPECT_EQ(drag->index, 1);
  EXPECT_EQ(drag->position, Vector2(50, 50));
  // A movement of 0.1 of a 100 pixel window is 10 pixels. 0.1f and -0.2f have no exact float
  // value, hence the tolerance.
  EXPECT_NEAR(drag->relative.x, 10, 1e-4);
  EXPECT_NEAR(drag->relative.y, -20, 1e-4);

  // Losing focus cancels every finger that is down, then reports the focus.
  auto out = t.translate(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
  // Two canceled touches for fingers 42 and 7, then the focus event. The touches come first, so
  // they can be handled before the focus loss is.
  ASSERT_EQ(out.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    const auto* c = dynamic_cast<const InputEventScreenTouch*>(out[i].input.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->canceled);
    EXPECT_FALSE(c->pressed);
  }
  EXPECT_EQ(out[2].kind, PlatformEvent::Kind::FOCUS_OUT);
  EXPECT_EQ(t.active_touch_count(), 0);
}

TEST(SdlEventTranslator, KeysWheelAndText) {
  struct Case {
    // Keypad keys map to keys of their own: SDLK_RETURN and SDLK_KP_ENTER must not end up as the
    // same Key, nor plus and keypad plus.
    SDL_Keycode sym;
    Key want;
  };
  const Case cases[] = {
      {SDLK_RETURN, Key::ENTER},
      {SDLK_KP_ENTER, Key::KP_ENTER},
      {SDLK_EQUALS, Key::EQUAL},
      {SDLK_PLUS, Key::PLUS},
      {SDLK_KP_PLUS, Key::KP_ADD},
      {SDLK_MINUS, Key::MINUS},
      {SDLK_KP_MINUS, Key::KP_SUBTRACT},
      {SDLK_ESCAPE, Key::ESCAPE},
      {SDLK_BACKSPACE, Key::BACKSPACE},
      {SDLK_a, Key::A},
      {SDLK_z, Key::Z},
      {SDLK_LEFT, Key::LEFT},
      {SDLK_UP, Key::UP},
      {SDLK_RIGHT, Key::RIGHT},
      {SDLK_DOWN, Key::DOWN},
      {SDLK_5, Key::KEY_5},
      {SDLK_KP_0, Key::KP_0},
      {SDLK_KP_9, Key::KP_9},
  };
  for (const Case& c : cases) EXPECT_EQ(key_from_sdl(c.sym), c.want) << SDL_GetKeyName(c.sym);

  SdlEventTranslator t;
  // The last argument marks a key repeat, which arrives as echo on an event that is still pressed.
  auto k = only_input<InputEventKey>(
      t.translate(key_event(SDLK_s, true, KMOD_LCTRL | KMOD_LSHIFT, true)));
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->keycode, Key::S);
  EXPECT_TRUE(k->pressed);
  EXPECT_TRUE(k->echo);
  EXPECT_TRUE(k->ctrl_pressed);
  EXPECT_TRUE(k->shift_pressed);
  EXPECT_FALSE(k->alt_pressed);
  EXPECT_FALSE(k->meta_pressed);
  auto up = only_input<InputEventKey>(t.translate(key_event(SDLK_KP_ENTER, false, KMOD_LALT)));
  ASSERT_NE(up, nullptr);
  EXPECT_FALSE(up->pressed);
  EXPECT_TRUE(up->alt_pressed);
  // The keycode is S with or without shift; the character follows shift, giving 'S' here and 's'
  // in the plain press below.
  EXPECT_EQ(k->unicode, uint32_t('S'));
  EXPECT_EQ(only_input<InputEventKey>(t.translate(key_event(SDLK_s, true)))->unicode,
            uint32_t('s'));
  EXPECT_TRUE(t.translate(key_event(SDLK_F24, true)).empty());  // keys we do not know

  // The wheel is a press and release of a wheel button where the pointer is.
  t.translate(mouse_motion(40, 30, 0, 0));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // The sign picks the button and the size becomes the factor: -2 gives WHEEL_DOWN with factor 2,
  // in one press and release pair and not two.
  wheel.wheel.y = -2;
  auto out = t.translate(wheel);
  ASSERT_EQ(out.size(), 2u);
  const auto* press = dynamic_cast<const InputEventMouseButton*>(out[0].input.get());
  const auto* release = dynamic_cast<const InputEventMouseButton*>(out[1].input.get());
  ASSERT_TRUE(press && release);
  EXPECT_EQ(press->button_index, MouseButton::WHEEL_DOWN);
  EXPECT_TRUE(press->pressed);
  EXPECT_FALSE(release->pressed);
  EXPECT_EQ(press->factor, 2.0);
  EXPECT_EQ(press->position, Vector2(40, 30));

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL keeps the text in a fixed array inside the event, so it is copied in with a bound. The
  // letter takes more than one byte in UTF-8 and must come out whole.
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "ä");
  auto typed = only_input<InputEventText>(t.translate(text));
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->text, "ä");
}

TEST(SdlEventPump, DeliversFocusResizeInputAndQuitToTheTree) {
  // Input is one object shared by the whole process. It is reset here and again at the end so that
  // a held key does not leak between tests.
  Input::get().reset();
  SceneTree tree;
  struct Watcher : Node {
    int focus_out = 0, resized = 0, keys = 0;
    void _notification(int what) override {
      // Each comparison adds 0 or 1, so the fields count how often a notification arrived.
      focus_out += what == NOTIFICATION_WM_WINDOW_FOCUS_OUT;
      resized += what == NOTIFICATION_WM_SIZE_CHANGED;
    }
    void _input(const InputEvent& e) override { keys += e.kind() == InputEvent::Kind::KEY; }
  };
  Watcher* w = tree.get_root()->create_child<Watcher>();
  SdlEventTranslator t;
  EXPECT_TRUE(SdlEventPump::deliver(tree, t.translate(key_event(SDLK_a, true))));
  // The key is checked after a step of the tree. The focus and size notifications below are
  // checked without one, so deliver() itself must send them.
  tree.step(1.0 / 60.0);
  EXPECT_EQ(w->keys, 1);
  EXPECT_TRUE(Input::get().is_key_pressed(Key::A));

  EXPECT_TRUE(SdlEventPump::deliver(tree, t.translate(window_event(SDL_WINDOWEVENT_FOCUS_LOST))));
  EXPECT_EQ(w->focus_out, 1);
  // No key-up was sent for A. Without this release on focus loss, a key let go while another
  // window has the focus would seem held from then on.
  EXPECT_FALSE(Input::get().is_key_pressed(Key::A));  // held keys let go

  EXPECT_TRUE(SdlEventPump::deliver(
      tree, t.translate(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600))));
  EXPECT_EQ(tree.get_root()->get_size(), Vector2i(800, 600));
  EXPECT_EQ(w->resized, 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // False tells the caller to stop the loop; the deliveries above return true.
  EXPECT_FALSE(SdlEventPump::deliver(tree, t.translate(quit)));
  Input::get().reset();
}
