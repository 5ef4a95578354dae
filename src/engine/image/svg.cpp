#include "engine/image/svg.h"

#include <cairo.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/text.h"
#include "engine/image/svg_gate.h"
#include "engine/image/svg_values.h"

namespace vellicor::engine {

namespace {

constexpr double CSS_PIXELS_PER_INCH = 96.0;
constexpr const char* RSVG_LIBRARY = "librsvg-2.so.2";

using XmlGenericError = void (*)(void*, const char*, ...);
using SetGenericErrorFunc = void (*)(void*, XmlGenericError);

// librsvg, with cairo and GLib under it, is opened at the first SVG rather
// than at start: a run that draws none (the start screen) never maps its
// thirty-odd libraries. Found through the library, so its own dependencies
// answer for cairo's and GLib's calls.
struct Rsvg {
  std::string error;  // empty once every call was found
  decltype(&rsvg_handle_new_from_data) new_from_data = nullptr;
  decltype(&rsvg_handle_set_dpi) set_dpi = nullptr;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsic_size_in_pixels = nullptr;
  decltype(&rsvg_handle_get_intrinsic_dimensions) intrinsic_dimensions = nullptr;
  decltype(&rsvg_handle_render_document) render_document = nullptr;
  decltype(&g_object_unref) object_unref = nullptr;
  decltype(&g_error_free) error_free = nullptr;
  decltype(&cairo_image_surface_create) image_surface_create = nullptr;
  decltype(&cairo_image_surface_get_data) image_surface_get_data = nullptr;
  decltype(&cairo_image_surface_get_stride) image_surface_get_stride = nullptr;
  decltype(&cairo_surface_status) surface_status = nullptr;
  decltype(&cairo_surface_flush) surface_flush = nullptr;
  decltype(&cairo_surface_destroy) surface_destroy = nullptr;
  decltype(&cairo_create) create = nullptr;
  decltype(&cairo_scale) scale = nullptr;
  decltype(&cairo_destroy) destroy = nullptr;
  SetGenericErrorFunc set_generic_error = nullptr;  // optional
};

void ignore_xml_error(void*, const char*, ...) {}

const Rsvg& rsvg() {
  static const Rsvg lib = [] {
    Rsvg l;
    // Kept for the rest of the run: GLib's types cannot be unloaded.
    void* handle = dlopen(RSVG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      l.error = std::string("cannot load ") + RSVG_LIBRARY + (why ? std::string(": ") + why : "");
      return l;
    }
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
      if (!fn && l.error.empty()) l.error = std::string(RSVG_LIBRARY) + " lacks " + name;
    };
    find(l.new_from_data, "rsvg_handle_new_from_data");
    find(l.set_dpi, "rsvg_handle_set_dpi");
    find(l.intrinsic_size_in_pixels, "rsvg_handle_get_intrinsic_size_in_pixels");
    find(l.intrinsic_dimensions, "rsvg_handle_get_intrinsic_dimensions");
    find(l.render_document, "rsvg_handle_render_document");
    find(l.object_unref, "g_object_unref");
    find(l.error_free, "g_error_free");
    find(l.image_surface_create, "cairo_image_surface_create");
    find(l.image_surface_get_data, "cairo_image_surface_get_data");
    find(l.image_surface_get_stride, "cairo_image_surface_get_stride");
    find(l.surface_status, "cairo_surface_status");
    find(l.surface_flush, "cairo_surface_flush");
    find(l.surface_destroy, "cairo_surface_destroy");
    find(l.create, "cairo_create");
    find(l.scale, "cairo_scale");
    find(l.destroy, "cairo_destroy");
    // The XML library under it prints its own parse errors on stderr by
    // default; the reason reaches our log through the refusal instead.
    l.set_generic_error =
        reinterpret_cast<SetGenericErrorFunc>(dlsym(handle, "xmlSetGenericErrorFunc"));
    return l;
  }();
  return lib;
}

// The size the document states for itself in pixels: its width and height,
// else its viewBox; false when it states neither.
bool own_size(const Rsvg& lib, RsvgHandle* handle, double& width, double& height) {
  if (lib.intrinsic_size_in_pixels(handle, &width, &height)) return true;
  gboolean has_width = false, has_height = false, has_view_box = false;
  RsvgLength w{}, h{};
  RsvgRectangle view_box{};
  lib.intrinsic_dimensions(handle, &has_width, &w, &has_height, &h, &has_view_box, &view_box);
  if (!has_view_box) return false;
  width = view_box.width;
  height = view_box.height;
  return true;
}

// Cairo's premultiplied native-endian ARGB words to straight RGBA bytes.
Image image_from_cairo(const Rsvg& lib, cairo_surface_t* surface, int width, int height) {
  lib.surface_flush(surface);
  const unsigned char* data = lib.image_surface_get_data(surface);
  const int stride = lib.image_surface_get_stride(surface);
  std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + size_t(y) * size_t(stride);
    uint8_t* out = px.data() + size_t(y) * size_t(width) * 4;
    for (int x = 0; x < width; ++x) {
      uint32_t argb;
      std::memcpy(&argb, row + size_t(x) * 4, 4);
      const unsigned a = argb >> 24;
      const unsigned rgb[3] = {(argb >> 16) & 0xffu, (argb >> 8) & 0xffu, argb & 0xffu};
      for (int c = 0; c < 3; ++c)
        out[x * 4 + c] = a == 0 ? 0 : uint8_t(std::min(255u, (rgb[c] * 255u + a / 2) / a));
      out[x * 4 + 3] = uint8_t(a);
    }
  }
  return Image::from_rgba8(width, height, std::move(px));
}

// The library's own reason as one printable line of a log: its line breaks
// become spaces, control bytes and anything past ASCII (it may quote the
// document) \xNN, and a long reason is cut.
std::string one_line(const char* message) {
  std::string text(message);
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return svg::printable(text, 200);
}

std::string cap_refusal(double width, double height) {
  return format(
      "cannot rasterise SVG: %d x %d pixels is past the cap of %d on a side and %d megapixels",
      int64_t(std::min(width, 1e18)), int64_t(std::min(height, 1e18)), MAX_IMAGE_SIDE,
      MAX_IMAGE_PIXELS / (1024 * 1024));
}

}  // namespace

ImageResult rasterize_svg(const std::string& svg_text, int width, int height) {
  ImageResult r;
  if (width < 0 || height < 0 || (width == 0) != (height == 0)) {
    r.error = "cannot rasterise SVG: size must be positive (or 0 x 0 for its own)";
    return r;
  }
  if (width > 0 && !image_size_allowed(width, height)) {
    r.error = cap_refusal(width, height);
    return r;
  }
  if (svg_text.find("<svg") == std::string::npos) {
    r.error = "cannot rasterise SVG: not an SVG document";
    return r;
  }
  // The library is handed the gate's own document and nothing else.
  const SvgGateResult gated = svg_gate(svg_text);
  if (!gated.accepted()) {
    r.error = "cannot rasterise SVG: refused " + gated.refusal;
    return r;
  }
  const Rsvg& lib = rsvg();
  if (!lib.error.empty()) {
    r.error = "cannot rasterise SVG: " + lib.error;
    return r;
  }
  // Per thread in the XML library, so set before each parse.
  if (lib.set_generic_error) lib.set_generic_error(nullptr, ignore_xml_error);
  GError* error = nullptr;
  RsvgHandle* handle = lib.new_from_data(reinterpret_cast<const guint8*>(gated.document.data()),
                                         gated.document.size(), &error);
  auto refuse = [&](const std::string& why) {
    r.error = "cannot rasterise SVG: " + why;
    if (error) lib.error_free(error);
    if (handle) lib.object_unref(handle);
    return r;
  };
  if (!handle) return refuse(error ? one_line(error->message) : "the document does not parse");
  lib.set_dpi(handle, CSS_PIXELS_PER_INCH);

  double own_width = 0, own_height = 0;
  const bool sized = own_size(lib, handle, own_width, own_height) && own_width > 0 &&
                     own_height > 0 && std::isfinite(own_width) && std::isfinite(own_height);
  if (width == 0) {
    // Its own size, capped like any picture: a few bytes may declare 65535 x 65535.
    if (!sized) return refuse("the document states no size of its own");
    const double w = std::ceil(own_width), h = std::ceil(own_height);
    if (!image_size_allowed(int64_t(std::min(w, 1e18)), int64_t(std::min(h, 1e18)))) {
      r.error = cap_refusal(w, h);
      lib.object_unref(handle);
      return r;
    }
    width = int(w);
    height = int(h);
  }
  if (!sized) {
    own_width = width;
    own_height = height;
  }
  // What it asks of the rasteriser at this size, judged from the size the
  // library itself read.
  if (const std::string why = svg_work_refusal(gated, width, height, own_width, own_height);
      !why.empty())
    return refuse("refused " + why);

  cairo_surface_t* surface = lib.image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (lib.surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    lib.surface_destroy(surface);
    return refuse("no memory for the picture");
  }
  cairo_t* cr = lib.create(surface);
  // Scaled to fit from the top-left corner, keeping the document's aspect.
  const double scale = std::min(width / own_width, height / own_height);
  lib.scale(cr, scale, scale);
  const RsvgRectangle viewport{0, 0, own_width, own_height};
  const bool drawn = lib.render_document(handle, cr, &viewport, &error);
  lib.destroy(cr);
  if (!drawn) {
    lib.surface_destroy(surface);
    return refuse(error ? one_line(error->message) : "the document does not draw");
  }
  r.image = image_from_cairo(lib, surface, width, height);
  lib.surface_destroy(surface);
  lib.object_unref(handle);
  r.ok = true;
  return r;
}

ImageResult rasterize_svg_file(const std::string& path, int width, int height) {
  TextFile f = read_text_file(path);
  if (!f.ok) return ImageResult{false, Image(), f.error};
  ImageResult r = rasterize_svg(f.text, width, height);
  if (!r.ok) r.error = path + ": " + r.error;
  return r;
}

}  // namespace vellicor::engine
