/*
 * Opens an SDL window with its GL context and runs each frame's exchange between SDL and one scene
 * tree. Creation goes step by step and gives up with null at the first step it cannot do without.
 * Polling binds the tree, sizes its root to the drawable area, then translates, scales and
 * delivers the queued events before reading the sensors. The frame delta is measured between calls
 * and may include a sleep that stands in for vsync; ending the frame swaps the buffers.
 */
#include "engine/platform/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/canvas_renderer.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/platform/sdl_sensors.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"

namespace vellicor::engine {

namespace {

// A variable set to the empty string counts as unset, so DISPLAY="" does not make x11 a candidate.
bool set_in_environment(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Starts SDL's video on a display. SDL left to itself falls back to its
// offscreen driver when no display answers, and the game would run unseen
// and never end; and it asks the Wayland library even with no Wayland
// session, which then prints its complaint. So unless SDL_VIDEODRIVER
// names a driver (the offscreen or dummy one too, on purpose), only the
// displays the environment names are tried, in SDL's own order.
bool start_display_video(std::string& error) {
  if (set_in_environment("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  std::vector<std::pair<const char*, const char*>> displays;
  if (set_in_environment("DISPLAY")) displays.push_back({"x11", "DISPLAY"});
  if (set_in_environment("WAYLAND_DISPLAY")) displays.push_back({"wayland", "WAYLAND_DISPLAY"});
  if (displays.empty()) {
    error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  std::string tried;
  for (const auto& [driver, variable] : displays) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // SDL_GetError is read before the next attempt can overwrite it; with both displays failing,
    // the two reasons are joined by "; ".
    tried += std::string(tried.empty() ? "" : "; ") + "no display answers at " + variable + "=" +
             std::getenv(variable) + " (" + SDL_GetError() + ")";
  }
  // Every candidate failed: the hint is cleared so a later start of SDL video is not tied to the
  // last one tried.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
  error = tried;
  return false;
}

}  // namespace

std::unique_ptr<SdlWindowPlatform> SdlWindowPlatform::create(const PlatformOptions& options,
                                                             std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  // From here the object owns each piece as it is made, so an early return runs the destructor,
  // which releases only what exists.
  std::unique_ptr<SdlWindowPlatform> p(new SdlWindowPlatform());
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // see stop_signals.h
    std::string why;
    if (!start_display_video(why)) {
      if (error) *error = why;
      return nullptr;
    }
    // Noted only when video was started here; the destructor leaves running what someone else
    // started.
    p->started_video_ = true;
  }
  // Video started earlier for offscreen frames has no window to show.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !set_in_environment("SDL_VIDEODRIVER")) {
    if (error) *error = "SDL video runs on its " + driver + " driver, which shows nothing";
    return nullptr;
  }
  // A context made earlier (offscreen) is replaced by the window's.
  GlContext::destroy();
  // Must come before SDL_CreateWindow, since SDL applies GL attributes while creating the window.
  GlContext::set_window_attributes();
  Vector2i size(std::max(1, options.window_size.x), std::max(1, options.window_size.y));
  p->window_ = SDL_CreateWindow(
      options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!p->window_) return fail("cannot open a window");
  std::string gl_error;
  if (!GlContext::create_for_window(p->window_, &gl_error)) {
    if (error) *error = gl_error;
    return nullptr;
  }
  if (!Renderer::get()) {
    if (error) *error = "the GL renderer could not start";
    return nullptr;
  }
  // Adaptive vsync where offered, else plain vsync; without either the loop
  // sleeps to the display's rate.
  const bool vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  // 60 stands when the display mode cannot be read or reports a rate of 0, SDL's value for an
  // unspecified one.
  double refresh_hz = 60.0;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(p->window_), &mode) == 0 &&
      mode.refresh_rate > 0)
    refresh_hz = mode.refresh_rate;
  p->pacer_ = FramePacer(refresh_hz, vsync);
  p->renderer_ = std::make_unique<CanvasRenderer>(CanvasRenderer::Output::WINDOW);
  p->sensors_ = SdlSensors::open();
  // Input gets a bare pointer while this object keeps ownership, so the destructor has to unhook
  // it before freeing the sensors.
  Input::get().set_sensor_source(p->sensors_.get());
  p->hand_cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  p->ibeam_cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
  // An offscreen or dummy window has no pointer anyone sees, so nothing to say.
  const bool shown = driver != "offscreen" && driver != "dummy";
  if ((!p->hand_cursor_ || !p->ibeam_cursor_) && shown)
    log_warn_once(std::string("no system pointer shapes here, the arrow stays: ") + SDL_GetError());
  return p;
}

// Does nothing for a tree that is not the attached one. The cursor hook is cleared only while it
// is still this window, so a hook set since then stays.
void SdlWindowPlatform::detach(SceneTree& tree) {
  if (attached_ != &tree) return;
  renderer_->detach(tree);
  if (tree.get_cursor_hook() == this) tree.set_cursor_hook(nullptr);
  attached_ = nullptr;
}

// Teardown order matters: Input lets go of the sensors before they are freed, the tree is detached
// while the renderer still exists, and the GL context goes before its window. A tree still
// attached here must be alive, because it is dereferenced.
SdlWindowPlatform::~SdlWindowPlatform() {
  if (sensors_) {
    Input::get().set_sensor_source(nullptr);
    sensors_.reset();
  }
  if (attached_) detach(*attached_);
  if (hand_cursor_ || ibeam_cursor_) SDL_SetCursor(SDL_GetDefaultCursor());
  if (hand_cursor_) SDL_FreeCursor(hand_cursor_);
  if (ibeam_cursor_) SDL_FreeCursor(ibeam_cursor_);
  if (window_) {
    GlContext* live = GlContext::current();
    // A context belonging to another window is left alone.
    if (live && live->window() == window_) GlContext::destroy();
    SDL_DestroyWindow(window_);
  }
  if (started_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2i SdlWindowPlatform::get_drawable_size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return Vector2i(std::max(1, w), std::max(1, h));
}

// At least 1 each way, which keeps get_pixel_scale from dividing by zero.
Vector2i SdlWindowPlatform::get_window_size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Vector2i(std::max(1, w), std::max(1, h));
}

// A 2400x1600 drawable behind a 1200x800 window gives (2, 2).
Vector2 SdlWindowPlatform::get_pixel_scale() const {
  Vector2i d = get_drawable_size(), w = get_window_size();
  return Vector2(double(d.x) / w.x, double(d.y) / w.y);
}

// Events are shared and const, so a scaled one is a changed clone; at scale 1 the same pointer
// comes back. At scale 2, a mouse at (100, 50) becomes (200, 100).
std::shared_ptr<const InputEvent> SdlWindowPlatform::scale_input(
    const std::shared_ptr<const InputEvent>& e) const {
  Vector2 s = get_pixel_scale();
  if (s == Vector2(1, 1)) return e;
  if (auto* m = dynamic_cast<const InputEventMouse*>(e.get())) {
    std::unique_ptr<InputEvent> copy = m->clone();
    auto* c = static_cast<InputEventMouse*>(copy.get());
    c->position = c->position * s;
    c->global_position = c->global_position * s;
    if (auto* motion = dynamic_cast<InputEventMouseMotion*>(c)) {
      motion->relative = motion->relative * s;
      motion->velocity = motion->velocity * s;
    }
    return std::shared_ptr<const InputEvent>(std::move(copy));
  }
  if (auto* g = dynamic_cast<const InputEventPanGesture*>(e.get())) {
    std::unique_ptr<InputEvent> copy = g->clone();
    static_cast<InputEventPanGesture*>(copy.get())->position = g->position * s;
    return std::shared_ptr<const InputEvent>(std::move(copy));
  }
  if (auto* g = dynamic_cast<const InputEventMagnifyGesture*>(e.get())) {
    std::unique_ptr<InputEvent> copy = g->clone();
    static_cast<InputEventMagnifyGesture*>(copy.get())->position = g->position * s;
    return std::shared_ptr<const InputEvent>(std::move(copy));
  }
  return e;  // touches are normalised and already scaled to drawable pixels
}

bool SdlWindowPlatform::poll_events(SceneTree& tree) {
  // A different tree takes over only after the previous one is let go, so one tree at a time holds
  // the renderer.
  if (attached_ != &tree) {
    if (attached_) detach(*attached_);
    renderer_->attach(tree);
    attached_ = &tree;
    tree.set_cursor_hook(this);
  }
  Vector2i drawable = get_drawable_size();
  tree.get_root()->set_size(drawable);
  translator_.set_window_size(drawable);
  bool keep_running = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    std::vector<PlatformEvent> events = translator_.translate(ev);
    for (PlatformEvent& p : events) {
      if (p.kind == PlatformEvent::Kind::INPUT && p.input) p.input = scale_input(p.input);
      if (p.kind == PlatformEvent::Kind::RESIZED) {
        // The drawable size replaces the event's own, and the translator learns it before the next
        // event is translated.
        p.size = get_drawable_size();
        translator_.set_window_size(p.size);
      }
    }
    // deliver stands left of && so that it still runs after an earlier false; swapped, the
    // remaining events would be dropped.
    keep_running = SdlEventPump::deliver(tree, events) && keep_running;
  }
  if (sensors_) sensors_->update();
  return keep_running;
}

double SdlWindowPlatform::next_frame_delta() {
  uint64_t now = SDL_GetPerformanceCounter();
  double freq = double(SDL_GetPerformanceFrequency());
  // Zero means no frame has been timed yet, so the first step is the pacer's period.
  if (last_counter_ == 0) {
    last_counter_ = now;
    return pacer_.period();
  }
  double dt = double(now - last_counter_) / freq;
  if (const double sleep = pacer_.sleep_for(dt); sleep > 0) {
    // SDL_Delay takes whole milliseconds, so 0.0067 s sleeps for 6. The clock is read again so dt
    // covers the time really slept.
    SDL_Delay(uint32_t(sleep * 1000.0));
    now = SDL_GetPerformanceCounter();
    dt = double(now - last_counter_) / freq;
  }
  // Stores the real time, not the clamped step: after a 3 s stall this frame gets 0.25 and the
  // next is measured from here, so the excess is dropped.
  last_counter_ = now;
  // A stall (a dragged window, a breakpoint) must not become one huge step.
  return std::clamp(dt, 0.0, 0.25);
}

// Other shapes, and a cursor the system could not make, fall back to the default arrow.
void SdlWindowPlatform::set_cursor_shape(CursorShape shape) {
  SDL_Cursor* c = shape == CURSOR_POINTING_HAND ? hand_cursor_
                  : shape == CURSOR_IBEAM       ? ibeam_cursor_
                                                : nullptr;
  SDL_SetCursor(c ? c : SDL_GetDefaultCursor());
}

void SdlWindowPlatform::end_frame(SceneTree& tree) {
  (void)tree;
  if (GlContext* c = GlContext::current()) c->swap();
}

}  // namespace vellicor::engine
