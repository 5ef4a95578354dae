// The process's one OpenGL 3.3 core context: either a window's, or a hidden
// window on SDL's "offscreen" video driver (EGL on Mesa llvmpipe), so tests
// and tools render real frames with no display. Everything GL in the engine
// runs on the thread that made the context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace vellicor::engine {

class GlContext {
 public:
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // The live context, made offscreen on first call when there is none.
  // Null (and `error` set) when no context can be made on this machine.
  static GlContext* ensure(std::string* error = nullptr);
  // The live context or null; never creates one.
  static GlContext* current();
  // Makes the context for an SDL window that was created with SDL_WINDOW_OPENGL
  // and the attributes of set_window_attributes(). Replaces an offscreen one.
  static GlContext* create_for_window(SDL_Window* window, std::string* error);
  // The GL attributes every context of the engine asks for (3.3 core, RGBA8,
  // no multisampling, so a window and an offscreen frame agree).
  static void set_window_attributes();
  // Ends the live context (GL objects made in it are forgotten, not deleted).
  static void destroy();
  // Counts contexts made in this process; GL names remember the generation
  // they were made in so one from an ended context is never used or deleted.
  static uint64_t live_generation();

  bool is_offscreen() const { return offscreen_; }
  SDL_Window* window() const { return window_; }
  bool make_current();
  // Shows the frame drawn since the last swap (a window's back buffer);
  // nothing after keep_shown_frame().
  void swap();
  // Leaves the next swap out, so the window keeps showing the frame it
  // shows: for a frame that was not drawn.
  void keep_shown_frame() { keep_shown_ = true; }
  std::string renderer_name() const;

 private:
  GlContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool owns_window_ = false;
  bool keep_shown_ = false;
  uint64_t generation_ = 0;
};

// A GL object name tied to the context generation it was made in.
struct GlName {
  unsigned id = 0;
  uint64_t generation = 0;
  bool valid() const { return id != 0 && generation == GlContext::live_generation(); }
};

}  // namespace vellicor::engine
