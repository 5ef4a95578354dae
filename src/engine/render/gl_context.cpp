#include "engine/render/gl_context.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/os.h"

#if defined(__SANITIZE_ADDRESS__)
// The GL driver loads its shader compiler with dlopen, and the compiler keeps
// thread_local state, so the first shader the main thread compiles makes a
// dynamic TLS block with malloc. This sanitizer runtime then guesses where the
// block starts: when the block happens to begin 16 bytes into a page (about
// one run in 256, moved by any allocation before it), it reads the allocator's
// own chunk header as a TLS header and the leak checker scans a bogus range at
// exit and crashes. For every other block the guess fails and nothing is
// scanned, and the linker's TLS blocks count as reachable either way, so not
// tracking dynamic TLS keeps leak checking exactly as thorough and never
// crashes. Every program that can load the driver links this file; options
// given in ASAN_OPTIONS still come after these.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif

namespace vellicor::engine {

namespace {
std::unique_ptr<GlContext> g_live;
uint64_t g_generation_counter = 0;
uint64_t g_live_generation = 0;

// Mesa loads its driver (and EGL's vendor library) with dlopen and unloads
// it at exit, before the leak checker looks; memory the driver keeps in its
// globals then reads as leaked. Keeping those libraries loaded for the rest
// of the process leaves their globals in place, so sanitizer runs stay clean.
void pin_gl_driver_modules() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const char* n = info->dlpi_name;
        if (n && (std::strstr(n, "_dri.so") || std::strstr(n, "libEGL_mesa") ||
                  std::strstr(n, "libGLX_mesa") || std::strstr(n, "libgallium")))
          static_cast<std::vector<std::string>*>(data)->push_back(n);
        return 0;
      },
      &names);
  for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
}  // namespace

GlContext::~GlContext() {
  if (context_) {
    // The software driver's delete waits on its rasteriser threads without
    // letting them end the work still queued; finishing it first keeps the
    // delete short.
    if (make_current()) glFinish();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (owns_window_ && window_) SDL_DestroyWindow(window_);
}

void GlContext::set_window_attributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

GlContext* GlContext::current() {
  return g_live.get();
}

uint64_t GlContext::live_generation() {
  return g_live_generation;
}

GlContext* GlContext::ensure(std::string* error) {
  if (g_live) return g_live.get();
  // Before the driver's first blocks: none of them then moves the C
  // library's thresholds, nor lies in the heap where a picture was.
  map_large_blocks_apart();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Headless: only the offscreen driver, whatever display there may be.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL's own SIGINT/SIGTERM handlers only post a quit event, which an
    // offscreen run never reads: the signal would be lost.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (error) *error = std::string("cannot start SDL video (offscreen): ") + SDL_GetError();
      return nullptr;
    }
  }
  set_window_attributes();
  SDL_Window* w =
      SDL_CreateWindow("vellicor offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) {
    if (error) *error = std::string("cannot make an offscreen GL surface: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    if (error) *error = std::string("cannot make a GL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    return nullptr;
  }
  std::unique_ptr<GlContext> ctx(new GlContext());
  ctx->window_ = w;
  ctx->context_ = c;
  ctx->offscreen_ = true;
  ctx->owns_window_ = true;
  ctx->generation_ = ++g_generation_counter;
  g_live = std::move(ctx);
  g_live_generation = g_live->generation_;
  g_live->make_current();
  SDL_GL_SetSwapInterval(0);
  pin_gl_driver_modules();
  return g_live.get();
}

GlContext* GlContext::create_for_window(SDL_Window* window, std::string* error) {
  destroy();
  SDL_GLContext c = SDL_GL_CreateContext(window);
  if (!c) {
    if (error) *error = std::string("cannot make a GL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<GlContext> ctx(new GlContext());
  ctx->window_ = window;
  ctx->context_ = c;
  ctx->generation_ = ++g_generation_counter;
  g_live = std::move(ctx);
  g_live_generation = g_live->generation_;
  g_live->make_current();
  pin_gl_driver_modules();
  return g_live.get();
}

void GlContext::destroy() {
  g_live.reset();
  g_live_generation = 0;
}

bool GlContext::make_current() {
  return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

void GlContext::swap() {
  const bool keep = keep_shown_;
  keep_shown_ = false;
  if (!offscreen_ && !keep) SDL_GL_SwapWindow(window_);
}

std::string GlContext::renderer_name() const {
  const GLubyte* r = glGetString(GL_RENDERER);
  const GLubyte* v = glGetString(GL_VERSION);
  return std::string(r ? reinterpret_cast<const char*>(r) : "?") + " / " +
         (v ? reinterpret_cast<const char*>(v) : "?");
}

}  // namespace vellicor::engine
