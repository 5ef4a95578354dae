#include "engine/image/svg.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/files.h"
#include "engine/core/text.h"
#include "engine/image/sdl_surface.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vellicor::engine {

namespace {
// SDL_image's SVG parser leaks a few bytes on some malformed documents. That
// is the library's, not ours: keep it out of the leak checker's report so the
// sanitizer runs still catch our own leaks.
struct LibraryLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  LibraryLeaksIgnored() {
    __lsan_disable();
  }
  ~LibraryLeaksIgnored() {
    __lsan_enable();
  }
#endif
};
}  // namespace

ImageResult rasterize_svg(const std::string& svg_text, int width, int height) {
  ImageResult r;
  if (width < 0 || height < 0 || (width == 0) != (height == 0)) {
    r.error = "cannot rasterise SVG: size must be positive (or 0 x 0 for its own)";
    return r;
  }
  if (width > 0 && !image_size_allowed(width, height)) {
    r.error = format(
        "cannot rasterise SVG: %d x %d pixels is past the cap of %d on a side and %d "
        "megapixels",
        width, height, MAX_IMAGE_SIDE, MAX_IMAGE_PIXELS / (1024 * 1024));
    return r;
  }
  if (svg_text.find("<svg") == std::string::npos) {
    r.error = "cannot rasterise SVG: not an SVG document";
    return r;
  }
  // The rasteriser reads a NUL-terminated copy; keep ours alive meanwhile.
  std::string text = svg_text;
  SDL_RWops* rw = SDL_RWFromConstMem(text.c_str(), int(text.size()));
  if (!rw) {
    r.error = std::string("cannot rasterise SVG: ") + SDL_GetError();
    return r;
  }
  SDL_Surface* s = nullptr;
  {
    [[maybe_unused]] LibraryLeaksIgnored ignored;
    s = IMG_LoadSizedSVG_RW(rw, width, height);
  }
  SDL_RWclose(rw);
  return image_from_sdl_surface(s, "SVG");
}

ImageResult rasterize_svg_file(const std::string& path, int width, int height) {
  TextFile f = read_text_file(path);
  if (!f.ok) return ImageResult{false, Image(), f.error};
  ImageResult r = rasterize_svg(f.text, width, height);
  if (!r.ok) r.error = path + ": " + r.error;
  return r;
}

}  // namespace vellicor::engine
