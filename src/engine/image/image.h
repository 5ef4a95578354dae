// Image: RGBA8 pixels in memory with straight (not premultiplied) alpha,
// row-major from the top-left corner. A plain value: copying copies pixels.
// Loading and saving go through SDL2_image (SVG through librsvg, see
// engine/image/svg.h); a bad file is refused with a reason, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/math.h"

namespace vellicor::engine {

class Image {
 public:
  Image() = default;
  // A w×h image filled with `fill`; a non-positive size gives an empty image.
  static Image create(int width, int height, Color fill = Color(0, 0, 0, 0));
  // Takes `rgba` (width × height × 4 bytes); a size mismatch gives an empty image.
  static Image from_rgba8(int width, int height, std::vector<uint8_t> rgba);

  int get_width() const { return width_; }
  int get_height() const { return height_; }
  Vector2i get_size() const { return {width_, height_}; }
  bool is_empty() const { return width_ <= 0 || height_ <= 0; }
  const std::vector<uint8_t>& get_data() const { return data_; }
  std::vector<uint8_t>& data() { return data_; }

  void fill(Color c);
  // Clipped to the image.
  void fill_rect(Rect2i rect, Color c);
  // Outside the image: transparent black.
  Color get_pixel(int x, int y) const;
  // Outside the image: ignored.
  void set_pixel(int x, int y, Color c);
  // Raw bytes, for code that reads many pixels (no bounds check beyond an assert).
  uint32_t get_rgba8(int x, int y) const;

  // The part of `rect` inside the image (empty when none is).
  Image get_region(Rect2i rect) const;
  // Copies src's `src_rect` to `dst` (replacing pixels, no blending); clipped on both sides.
  void blit_rect(const Image& src, Rect2i src_rect, Vector2i dst);
  // Lanczos (a = 3) resampling, in premultiplied alpha so transparent pixels
  // bleed no colour into their neighbours. Sizes below 1 give an empty image.
  Image resized(int width, int height) const;
  void resize(int width, int height) { *this = resized(width, height); }
  // The smallest rectangle holding every pixel with alpha above zero; empty
  // (zero size) for a fully transparent image.
  Rect2i get_used_rect() const;
  // Converts straight alpha to premultiplied in place (GL upload wants it) and back.
  void premultiply_alpha();
  void unpremultiply_alpha();

  FileResult save_png(const std::string& path) const;
  // The PNG file's bytes; empty when encoding failed.
  std::vector<uint8_t> save_png_to_bytes() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> data_;
};

struct ImageResult {
  bool ok = false;
  Image image;
  std::string error;
};

// The largest picture a load or rasterise accepts: 16384 pixels on a side
// and 64 megapixels (256 MiB as RGBA8). A header that claims more is refused
// before anything is decoded, so a tiny damaged file cannot ask for gigabytes.
inline constexpr int MAX_IMAGE_SIDE = 16384;
inline constexpr int64_t MAX_IMAGE_PIXELS = int64_t(64) * 1024 * 1024;
// Whether a picture of this size is within the caps (and not empty).
bool image_size_allowed(int64_t width, int64_t height);
// The width and height a PNG, WebP or JPEG header states, or false when the
// bytes hold no header this can read (the decoder then judges them).
bool read_image_header_size(const uint8_t* bytes, size_t size, int64_t& width, int64_t& height);

// PNG, WebP and JPEG, by content, not by name.
ImageResult load_image_file(const std::string& path);
ImageResult load_image_bytes(const std::vector<uint8_t>& bytes);

}  // namespace vellicor::engine
