/*
 * Polls SDL's queue, translates each event into zero or more platform events and hands these to
 * the scene tree in order. The translator keeps state between calls: the fingers that are down,
 * the held mouse buttons, the last mouse position and the window size. Wheel events borrow the
 * position and button mask left by earlier mouse events. Touch positions scale by the window size,
 * which the pump takes from the tree's root before it polls.
 */
#include "engine/platform/sdl_event_pump.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"

namespace vellicor::engine {

namespace {

struct Modifiers {
  bool shift, ctrl, alt, meta;
};

// Each KMOD mask covers the left and the right key, so either side sets the flag.
Modifiers modifiers_from_sdl(uint16_t mod) {
  return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0,
          (mod & KMOD_GUI) != 0};
}

void apply(InputEventWithModifiers& e, Modifiers m) {
  e.shift_pressed = m.shift;
  e.ctrl_pressed = m.ctrl;
  e.alt_pressed = m.alt;
  e.meta_pressed = m.meta;
}

// NONE stands for a button with no counterpart here; translate drops its events.
MouseButton button_from_sdl(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return MouseButton::LEFT;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::MIDDLE;
    case SDL_BUTTON_RIGHT:
      return MouseButton::RIGHT;
    case SDL_BUTTON_X1:
      return MouseButton::XBUTTON1;
    case SDL_BUTTON_X2:
      return MouseButton::XBUTTON2;
    default:
      return MouseButton::NONE;
  }
}

int mask_from_sdl(uint32_t state) {
  int mask = 0;
  if (state & SDL_BUTTON_LMASK) mask |= mouse_button_mask(MouseButton::LEFT);
  if (state & SDL_BUTTON_MMASK) mask |= mouse_button_mask(MouseButton::MIDDLE);
  if (state & SDL_BUTTON_RMASK) mask |= mouse_button_mask(MouseButton::RIGHT);
  if (state & SDL_BUTTON_X1MASK) mask |= mouse_button_mask(MouseButton::XBUTTON1);
  if (state & SDL_BUTTON_X2MASK) mask |= mouse_button_mask(MouseButton::XBUTTON2);
  return mask;
}

PlatformEvent input(std::shared_ptr<const InputEvent> e) {
  PlatformEvent p;
  p.kind = PlatformEvent::Kind::INPUT;
  p.input = std::move(e);
  return p;
}

PlatformEvent simple(PlatformEvent::Kind kind) {
  PlatformEvent p;
  p.kind = kind;
  return p;
}

}  // namespace

// Works from SDL's keycode, so the keyboard layout decides and not the key's place on the board.
// Left and right modifiers give the same key. A code without a match gives NONE, and translate
// then sends no key event.
Key key_from_sdl(SDL_Keycode code) {
  // SDL's letter codes are lowercase ASCII while Key takes capitals: SDLK_c is 2 past SDLK_a, so
  // it becomes 'A' + 2 = 'C'.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>('A' + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>('0' + (code - SDLK_0));
  // Relies on F1 to F12 being consecutive in both enums: SDLK_F3 is 2 past SDLK_F1 and becomes
  // Key::F1 plus 2.
  if (code >= SDLK_F1 && code <= SDLK_F12)
    return static_cast<Key>(static_cast<int64_t>(Key::F1) + (code - SDLK_F1));
  // SDL numbers keypad 0 after keypad 9, so it falls outside this range and has its own case
  // below.
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int64_t>(Key::KP_1) + (code - SDLK_KP_1));
  switch (code) {
    case SDLK_SPACE:
      return Key::SPACE;
    case SDLK_QUOTE:
      return Key::APOSTROPHE;
    case SDLK_PLUS:
      return Key::PLUS;
    case SDLK_COMMA:
      return Key::COMMA;
    case SDLK_MINUS:
      return Key::MINUS;
    case SDLK_PERIOD:
      return Key::PERIOD;
    case SDLK_SLASH:
      return Key::SLASH;
    case SDLK_SEMICOLON:
      return Key::SEMICOLON;
    case SDLK_EQUALS:
      return Key::EQUAL;
    case SDLK_LEFTBRACKET:
      return Key::BRACKETLEFT;
    case SDLK_BACKSLASH:
      return Key::BACKSLASH;
    case SDLK_RIGHTBRACKET:
      return Key::BRACKETRIGHT;
    case SDLK_BACKQUOTE:
      return Key::QUOTELEFT;
    case SDLK_ESCAPE:
      return Key::ESCAPE;
    case SDLK_TAB:
      return Key::TAB;
    case SDLK_BACKSPACE:
      return Key::BACKSPACE;
    case SDLK_RETURN:
      return Key::ENTER;
    case SDLK_RETURN2:
      return Key::ENTER;
    case SDLK_KP_ENTER:
      return Key::KP_ENTER;
    case SDLK_INSERT:
      return Key::INSERT;
    case SDLK_DELETE:
      return Key::DELETE;
    case SDLK_PAUSE:
      return Key::PAUSE;
    case SDLK_HOME:
      return Key::HOME;
    case SDLK_END:
      return Key::END;
    case SDLK_LEFT:
      return Key::LEFT;
    case SDLK_UP:
      return Key::UP;
    case SDLK_RIGHT:
      return Key::RIGHT;
    case SDLK_DOWN:
      return Key::DOWN;
    case SDLK_PAGEUP:
      return Key::PAGEUP;
    case SDLK_PAGEDOWN:
      return Key::PAGEDOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
      return Key::ALT;
    case SDLK_LGUI:
    case SDLK_RGUI:
      return Key::META;
    case SDLK_CAPSLOCK:
      return Key::CAPSLOCK;
    case SDLK_KP_MULTIPLY:
      return Key::KP_MULTIPLY;
    case SDLK_KP_DIVIDE:
      return Key::KP_DIVIDE;
    case SDLK_KP_MINUS:
      return Key::KP_SUBTRACT;
    case SDLK_KP_PLUS:
      return Key::KP_ADD;
    case SDLK_KP_PERIOD:
      return Key::KP_PERIOD;
    case SDLK_KP_0:
      return Key::KP_0;
    default:
      return Key::NONE;
  }
}

int SdlEventTranslator::active_touch_count() const {
  return static_cast<int>(fingers_.size());
}

// Finds the index held by an SDL finger. With `allocate`, an unknown finger is stored under the
// lowest free index: while 0 and 2 are held, the next one gets 1. Without it, an unknown finger
// gives -1 and nothing is stored.
int SdlEventTranslator::touch_index(SDL_FingerID id, bool allocate) {
  for (const Finger& f : fingers_)
    if (f.id == id) return f.index;
  if (!allocate) return -1;
  int index = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const Finger& f) { return f.index == index; }))
    ++index;
  fingers_.push_back({id, index, {}});
  return index;
}

void SdlEventTranslator::release_touch(SDL_FingerID id) {
  std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
}

// Reports each finger as released at its last recorded position, then forgets them all. A later
// motion or lift of such a finger finds no index and is dropped, so its touch does not end twice.
void SdlEventTranslator::cancel_touches(std::vector<PlatformEvent>& out) {
  for (const Finger& f : fingers_) {
    auto e = std::make_shared<InputEventScreenTouch>(f.index, false, f.position);
    e->canceled = true;
    out.push_back(input(e));
  }
  fingers_.clear();
}

// One SDL event can give several results: lost focus yields a release per finger and then
// FOCUS_OUT, a wheel turn yields a press and a release per axis. Ignored events give an empty
// list.
std::vector<PlatformEvent> SdlEventTranslator::translate(const SDL_Event& ev) {
  std::vector<PlatformEvent> out;
  // Touch fractions are multiplied by this: an x of 0.5 in a window 1152 wide lands at 576.
  const Vector2 size(window_size_.x, window_size_.y);
  switch (ev.type) {
    case SDL_QUIT:
      out.push_back(simple(PlatformEvent::Kind::QUIT));
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Queued ahead of FOCUS_OUT, so the tree gets the cancelled touches first.
          cancel_touches(out);
          // The release of a held button may go elsewhere once focus is lost; its bit would then
          // linger in the mask of later button and wheel events.
          mouse_mask_ = 0;
          out.push_back(simple(PlatformEvent::Kind::FOCUS_OUT));
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.push_back(simple(PlatformEvent::Kind::FOCUS_IN));
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
          Vector2i s(ev.window.data1, ev.window.data2);
          // SDL can send both events for one resize; the second then matches the stored size and
          // adds nothing.
          if (s.x > 0 && s.y > 0 && !(s == window_size_)) {
            window_size_ = s;
            PlatformEvent p = simple(PlatformEvent::Kind::RESIZED);
            p.size = s;
            out.push_back(p);
          }
          break;
        }
        case SDL_WINDOWEVENT_CLOSE:
          out.push_back(simple(PlatformEvent::Kind::QUIT));
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto e = std::make_shared<InputEventKey>(key_from_sdl(ev.key.keysym.sym),
                                               ev.type == SDL_KEYDOWN, ev.key.repeat != 0);
      apply(*e, modifiers_from_sdl(ev.key.keysym.mod));
      // The character of a plain key press; what a layout makes of shifted
      // symbols arrives as SDL_TEXTINPUT (InputEventText).
      const SDL_Keycode sym = ev.key.keysym.sym;
      // Keycodes in the printable ASCII range equal their characters, so the code itself serves as
      // the character.
      if (sym >= 32 && sym < 127) {
        e->unicode = static_cast<uint32_t>(sym);
        // Shift and caps lock cancel out: either one alone turns 'a' (97) into 'A' (65), both
        // together leave 'a'. Digits and symbols keep their unshifted character.
        const bool upper = e->shift_pressed != ((ev.key.keysym.mod & KMOD_CAPS) != 0);
        if (sym >= 'a' && sym <= 'z' && upper) e->unicode -= 'a' - 'A';
      }
      if (e->keycode != Key::NONE) out.push_back(input(e));
      break;
    }
    case SDL_TEXTINPUT:
      if (ev.text.text[0] != '\0')
        out.push_back(input(std::make_shared<InputEventText>(ev.text.text)));
      break;
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger
      auto e = std::make_shared<InputEventMouseMotion>();
      e->position = e->global_position = Vector2(ev.motion.x, ev.motion.y);
      e->relative = Vector2(ev.motion.xrel, ev.motion.yrel);
      e->button_mask = mask_from_sdl(ev.motion.state);
      // Kept for wheel events, which are sent out at the last known pointer position.
      mouse_position_ = e->position;
      mouse_mask_ = e->button_mask;
      out.push_back(input(e));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;
      MouseButton b = button_from_sdl(ev.button.button);
      if (b == MouseButton::NONE) break;
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      auto e = std::make_shared<InputEventMouseButton>(b, down, Vector2(ev.button.x, ev.button.y));
      // Updated before the event takes its copy, so a left press carries the left bit and its
      // release does not.
      if (down)
        mouse_mask_ |= mouse_button_mask(b);
      else
        mouse_mask_ &= ~mouse_button_mask(b);
      e->button_mask = mouse_mask_;
      // Only the second press of a quick series counts; a third arrives with clicks at 3 and is a
      // plain press.
      e->double_click = down && ev.button.clicks == 2;
      mouse_position_ = e->position;
      out.push_back(input(e));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      int dx = ev.wheel.x, dy = ev.wheel.y;
      // SDL reports flipped scrolling with opposite signs; undoing that keeps positive y as up and
      // positive x as right.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
      }
      // Sends one press and release pair per axis with the step count in `factor`: a y of -3 gives
      // a single WHEEL_DOWN pair with factor 3. Wheel buttons never enter the mask, which holds
      // only buttons that stay down.
      auto click = [&](MouseButton b, int amount) {
        for (bool down : {true, false}) {
          auto e = std::make_shared<InputEventMouseButton>(b, down, mouse_position_);
          e->factor = std::abs(amount);
          e->button_mask = mouse_mask_;
          out.push_back(input(e));
        }
      };
      if (dy > 0) click(MouseButton::WHEEL_UP, dy);
      if (dy < 0) click(MouseButton::WHEEL_DOWN, dy);
      if (dx > 0) click(MouseButton::WHEEL_RIGHT, dx);
      if (dx < 0) click(MouseButton::WHEEL_LEFT, dx);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's copy of the mouse
      bool down = ev.type == SDL_FINGERDOWN;
      // Only a press may claim a new index; a release just looks its own up.
      int index = touch_index(ev.tfinger.fingerId, down);
      if (index < 0) break;  // a release of a finger we never saw go down
      Vector2 at(ev.tfinger.x * size.x, ev.tfinger.y * size.y);
      out.push_back(input(std::make_shared<InputEventScreenTouch>(index, down, at)));
      // touch_index stores a new finger without a position; cancel_touches needs the real one.
      if (down)
        for (Finger& f : fingers_)
          if (f.id == ev.tfinger.fingerId) f.position = at;
      // Done after the event has its index, so press and release carry the same one and the next
      // finger can reuse it.
      if (!down) release_touch(ev.tfinger.fingerId);
      break;
    }
    case SDL_FINGERMOTION: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // Motion never claims an index, so a finger whose touch was cancelled on lost focus sends no
      // more drags until it is pressed again.
      int index = touch_index(ev.tfinger.fingerId, false);
      if (index < 0) break;
      auto e = std::make_shared<InputEventScreenDrag>();
      e->index = index;
      e->position = Vector2(ev.tfinger.x * size.x, ev.tfinger.y * size.y);
      e->relative = Vector2(ev.tfinger.dx * size.x, ev.tfinger.dy * size.y);
      e->pressure = ev.tfinger.pressure;
      for (Finger& f : fingers_)
        if (f.id == ev.tfinger.fingerId) f.position = e->position;
      out.push_back(input(e));
      break;
    }
    default:
      break;
  }
  return out;
}

// A QUIT only clears the result; the events after it in the list are still delivered.
bool SdlEventPump::deliver(SceneTree& tree, const std::vector<PlatformEvent>& events) {
  bool keep_running = true;
  for (const PlatformEvent& p : events) {
    switch (p.kind) {
      case PlatformEvent::Kind::INPUT:
        tree.push_input(p.input);
        break;
      case PlatformEvent::Kind::QUIT:
        keep_running = false;
        break;
      case PlatformEvent::Kind::FOCUS_OUT:
        tree.notify_window_focus(false);
        break;
      case PlatformEvent::Kind::FOCUS_IN:
        tree.notify_window_focus(true);
        break;
      case PlatformEvent::Kind::RESIZED:
        // pump reads this size back into the translator on its next call.
        tree.get_root()->set_size(p.size);
        break;
    }
  }
  return keep_running;
}

bool SdlEventPump::pump(SceneTree& tree) {
  // Read anew on each call, so a size set on the root without an SDL event also counts for
  // touches.
  translator_.set_window_size(tree.get_root()->get_size());
  bool keep_running = true;
  SDL_Event ev;
  // deliver stands left of the &&, so it runs for each event even after a quit, and a false result
  // stays false.
  while (SDL_PollEvent(&ev))
    keep_running = deliver(tree, translator_.translate(ev)) && keep_running;
  return keep_running;
}

}  // namespace vellicor::engine
