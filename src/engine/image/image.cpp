/*
 * Keeps pictures as tightly packed RGBA bytes, four per pixel with no row padding, and edits,
 * resamples, decodes and encodes them. Loading goes from path to bytes to a header check against
 * the size caps, then to read_png for PNG or to SDL_image for WebP and JPEG, whose surfaces
 * image_from_sdl_surface turns into an Image. Saving wraps the pixel bytes in a borrowed SDL
 * surface and streams the PNG to memory or to a file. Failures come back as error text or as an
 * empty Image or vector, not as exceptions thrown here. Drawing calls clip to the picture.
 */
#include "engine/image/image.h"
#include "engine/image/png_reader.h"
#include "engine/image/sdl_surface.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/core/text.h"

namespace vellicor::engine {

namespace {

// Both ends are handled before the cast, so the rounded value fits a byte. Rounding is to nearest,
// halves upward: 0.5 gives 127.5 and so 128.
uint8_t to_byte(float v) {
  if (!(v > 0.0f)) return 0;  // NaN too
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

// The function-local static makes the initialisation run once, on the first call, even with
// several threads calling.
void ensure_img_init() {
  static bool done = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
    return true;
  }();
  (void)done;
}

// Lanczos kernel with a = 3.
double lanczos3(double x) {
  x = std::fabs(x);
  // The formula is 0/0 at the centre; its limit there is 1.
  if (x < 1e-9) return 1.0;
  if (x >= 3.0) return 0.0;
  double px = PI * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// The weights for one destination sample, for consecutive source indices starting at `first`. That
// index may be negative and the run may pass the end of the source, so users clamp each index.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};

// Weights of each destination sample along one axis. Downscaling widens the
// kernel by the scale so every source pixel contributes.
std::vector<Tap> lanczos_taps(int src, int dst) {
  std::vector<Tap> taps(dst);
  double scale = double(src) / dst;
  // Upscaling keeps the kernel at its natural width. Halving 4 samples to 2 gives fs 2 and support
  // 6: destination 0 has its centre at 0.5 and takes source indices -5 to 6.
  double fs = std::max(scale, 1.0);
  double support = 3.0 * fs;
  for (int i = 0; i < dst; ++i) {
    // Samples sit at pixel centres, hence the half-pixel shift in and out; without it the result
    // would drift towards one side.
    double center = (i + 0.5) * scale - 0.5;
    // The +1 here and the -1 below keep only indices strictly inside the support, as the kernel is
    // zero on its edge.
    int lo = int(std::floor(center - support)) + 1;
    int hi = int(std::ceil(center + support)) - 1;
    Tap& t = taps[i];
    t.first = lo;
    double sum = 0.0;
    for (int s = lo; s <= hi; ++s) {
      double w = lanczos3((s - center) / fs);
      t.weights.push_back(float(w));
      sum += w;
    }
    // Scaling the weights to a sum of 1 keeps a flat colour flat; the raw kernel samples do not
    // add up to exactly that.
    if (std::fabs(sum) > 1e-12) {
      for (float& w : t.weights) w = float(w / sum);
    }
  }
  return taps;
}

// SDL_RWops that appends what is written to a byte vector.
struct GrowBuffer {
  std::vector<uint8_t>* out;
};
// data1 holds the vector that save_png_to_bytes put there. SDL expects the number of items written
// back, not the number of bytes.
size_t grow_write(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
  auto* buf = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
  const auto* p = static_cast<const uint8_t*>(ptr);
  buf->insert(buf->end(), p, p + size * num);
  return num;
}
Sint64 grow_size(SDL_RWops* ctx) {
  return Sint64(static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
}
// The requested offset is ignored and the end reported, since writes here can only append.
Sint64 grow_seek(SDL_RWops* ctx, Sint64, int) {
  return grow_size(ctx);
}
size_t grow_read(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
// Releases the stream object only; the vector belongs to the caller and outlives it.
int grow_close(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}

}  // namespace

// Takes ownership of `surface` and frees it on every path. A null surface means decoding failed,
// and the reason is taken from SDL's error text, so the caller must have that set beforehand.
ImageResult image_from_sdl_surface(SDL_Surface* surface, const std::string& what) {
  ImageResult r;
  if (!surface) {
    r.error = "cannot decode " + what + ": " + SDL_GetError();
    return r;
  }
  // RGBA32 names the byte order R, G, B, A in memory on any endianness, which is the layout Image
  // stores.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    r.error = "cannot convert " + what + ": " + SDL_GetError();
    return r;
  }
  if (rgba->w <= 0 || rgba->h <= 0) {
    SDL_FreeSurface(rgba);
    r.error = "cannot decode " + what + ": empty image";
    return r;
  }
  std::vector<uint8_t> px(size_t(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Copied row by row because a surface's pitch may be larger than width * 4, while Image rows
    // have no padding.
    std::memcpy(px.data() + size_t(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                size_t(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  r.image = Image::from_rgba8(rgba->w, rgba->h, std::move(px));
  SDL_FreeSurface(rgba);
  r.ok = true;
  return r;
}

// A width or height of zero or less gives an empty image.
Image Image::create(int width, int height, Color fill_color) {
  Image img;
  if (width <= 0 || height <= 0) return img;
  img.width_ = width;
  img.height_ = height;
  img.data_.resize(size_t(width) * height * 4);
  img.fill(fill_color);
  return img;
}

// Takes over the buffer without copying. The byte count must be exactly width * height * 4;
// otherwise the result is an empty image, which upholds the size that the pixel arithmetic
// elsewhere relies on.
Image Image::from_rgba8(int width, int height, std::vector<uint8_t> rgba) {
  Image img;
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) return img;
  img.width_ = width;
  img.height_ = height;
  img.data_ = std::move(rgba);
  return img;
}

void Image::fill(Color c) {
  fill_rect(Rect2i(0, 0, width_, height_), c);
}

// Overwrites the pixels, alpha included, with no blending. Clipping first lets the row loop write
// without further checks.
void Image::fill_rect(Rect2i rect, Color c) {
  Rect2i r = rect.intersection(Rect2i(0, 0, width_, height_));
  if (r.size.x <= 0 || r.size.y <= 0) return;
  uint8_t px[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
  for (int y = r.position.y; y < r.position.y + r.size.y; ++y) {
    uint8_t* row = data_.data() + (size_t(y) * width_ + r.position.x) * 4;
    for (int x = 0; x < r.size.x; ++x) std::memcpy(row + x * 4, px, 4);
  }
}

// Outside the picture this reads as transparent black, and set_pixel ignores the write.
Color Image::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0, 0, 0, 0);
  const uint8_t* p = data_.data() + (size_t(y) * width_ + x) * 4;
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Image::set_pixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = data_.data() + (size_t(y) * width_ + x) * 4;
  p[0] = to_byte(c.r);
  p[1] = to_byte(c.g);
  p[2] = to_byte(c.b);
  p[3] = to_byte(c.a);
}

// Packs red into the top byte and alpha into the lowest, so opaque red is 0xff0000ff. Coordinates
// are checked by the assert alone, so callers must keep them in range.
uint32_t Image::get_rgba8(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < width_ && y < height_);
  const uint8_t* p = data_.data() + (size_t(y) * width_ + x) * 4;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The result has the size of the clipped rectangle, so it can be smaller than the one asked for.
Image Image::get_region(Rect2i rect) const {
  Rect2i r = rect.intersection(Rect2i(0, 0, width_, height_));
  if (r.size.x <= 0 || r.size.y <= 0) return Image();
  Image out = create(r.size.x, r.size.y);
  out.blit_rect(*this, r, Vector2i(0, 0));
  return out;
}

// Copies raw pixels, alpha included, without blending. Both rectangles are clipped so that the
// remaining pixels land where they would have unclipped: a 4 x 4 src_rect at (-2, 0) sent to (10,
// 10) is cut to 2 x 4 and lands at (12, 10).
void Image::blit_rect(const Image& src, Rect2i src_rect, Vector2i dst) {
  Rect2i s = src_rect.intersection(Rect2i(0, 0, src.width_, src.height_));
  if (s.size.x <= 0 || s.size.y <= 0) return;
  // Shift the destination by what clipping removed from the source's top-left.
  dst = dst + (s.position - src_rect.position);
  Rect2i d = Rect2i(dst, s.size).intersection(Rect2i(0, 0, width_, height_));
  if (d.size.x <= 0 || d.size.y <= 0) return;
  // Clipping on the destination side moves the source start by the same amount: with dst.x = -3
  // the copy begins 3 columns into the source.
  Vector2i from = s.position + (d.position - dst);
  std::vector<uint8_t> rows;  // src may be *this; copy through a buffer when it is
  const Image* source = &src;
  Image copy;
  // Within one image the two areas may overlap; memcpy forbids that, and later rows would read
  // pixels already overwritten.
  if (&src == this) {
    copy = src;
    source = &copy;
  }
  for (int y = 0; y < d.size.y; ++y) {
    std::memcpy(data_.data() + (size_t(d.position.y + y) * width_ + d.position.x) * 4,
                source->data_.data() + (size_t(from.y + y) * source->width_ + from.x) * 4,
                size_t(d.size.x) * 4);
  }
}

// Resamples in two one-dimensional passes, columns then rows, which costs far fewer reads per
// pixel than a two-dimensional kernel. The same size returns a plain copy, free of rounding.
Image Image::resized(int width, int height) const {
  if (width <= 0 || height <= 0 || is_empty()) return Image();
  if (width == width_ && height == height_) return *this;
  // Premultiplied floats, so transparent pixels pull no colour in.
  std::vector<float> src(size_t(width_) * height_ * 4);
  for (size_t i = 0; i < size_t(width_) * height_; ++i) {
    float a = data_[i * 4 + 3] / 255.0f;
    src[i * 4 + 0] = data_[i * 4 + 0] / 255.0f * a;
    src[i * 4 + 1] = data_[i * 4 + 1] / 255.0f * a;
    src[i * 4 + 2] = data_[i * 4 + 2] / 255.0f * a;
    src[i * 4 + 3] = a;
  }
  // Horizontal pass: width_ × height_ -> width × height_.
  std::vector<Tap> tx = lanczos_taps(width_, width);
  std::vector<float> mid(size_t(width) * height_ * 4, 0.0f);
  for (int y = 0; y < height_; ++y) {
    const float* row = src.data() + size_t(y) * width_ * 4;
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      const Tap& t = tx[x];
      for (size_t k = 0; k < t.weights.size(); ++k) {
        // Indices beyond the border reuse the edge pixel, so the weights still add up to 1 there.
        int sx = std::clamp(t.first + int(k), 0, width_ - 1);
        for (int c = 0; c < 4; ++c) acc[c] += row[sx * 4 + c] * t.weights[k];
      }
      std::memcpy(mid.data() + (size_t(y) * width + x) * 4, acc, sizeof acc);
    }
  }
  // Vertical pass.
  std::vector<Tap> ty = lanczos_taps(height_, height);
  Image out = create(width, height);
  for (int y = 0; y < height; ++y) {
    const Tap& t = ty[y];
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        int sy = std::clamp(t.first + int(k), 0, height_ - 1);
        const float* p = mid.data() + (size_t(sy) * width + x) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.weights[k];
      }
      // Lanczos rings: clamp, and keep colour within the alpha it belongs to.
      float a = std::clamp(acc[3], 0.0f, 1.0f);
      uint8_t* o = out.data_.data() + (size_t(y) * width + x) * 4;
      for (int c = 0; c < 3; ++c) {
        // Dividing by alpha returns to straight colour. The clamp to `a` keeps the quotient within
        // 1, and zero alpha gives black instead of a division by zero.
        float v = a > 0.0f ? std::clamp(acc[c], 0.0f, a) / a : 0.0f;
        o[c] = to_byte(v);
      }
      o[3] = to_byte(a);
    }
  }
  return out;
}

// Finds the smallest rectangle holding every pixel of nonzero alpha. minx = width_ and maxx = -1
// stand for "nothing found yet", and a picture with no such pixel returns Rect2i().
Rect2i Image::get_used_rect() const {
  int minx = width_, miny = height_, maxx = -1, maxy = -1;
  auto inked = [](const uint8_t* row, int x) { return row[size_t(x) * 4 + 3] != 0; };
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = data_.data() + size_t(y) * width_ * 4;
    // Only ink outside the columns found so far widens them, so a picture
    // inked edge to edge costs a look or two a row.
    int first = -1, last = -1;
    for (int x = 0; x < std::min(minx, width_); ++x)
      if (inked(row, x)) {
        first = x;
        break;
      }
    // The right-hand scan stops at the columns already covered. If nothing has been found and the
    // left scan came up empty, it has seen the whole row, so this scan is skipped.
    const int known = first < 0 && minx == width_ ? width_ - 1 : std::max(maxx, first);
    for (int x = width_ - 1; x > known; --x)
      if (inked(row, x)) {
        last = x;
        break;
      }
    bool row_inked = first >= 0 || last >= 0;
    // With columns 3 to 6 known in a row of 10, the scans above look at 0 to 2 and 9 to 7. Only
    // when both find nothing are 3 to 6 searched, to learn whether this row extends the height.
    for (int x = minx; !row_inked && x <= maxx; ++x) row_inked = inked(row, x);
    if (!row_inked) continue;
    if (first >= 0) minx = first;
    maxx = std::max({maxx, first, last});
    miny = std::min(miny, y);
    maxy = y;
  }
  if (maxx < 0) return Rect2i();
  return Rect2i(minx, miny, maxx - minx + 1, maxy - miny + 1);
}

// Scales colour by alpha in place, rounding to nearest: 200 at alpha 128 becomes (25600 + 127) /
// 255 = 100. The image does not record its state, so a second call would darken it again.
void Image::premultiply_alpha() {
  for (size_t i = 0; i + 3 < data_.size(); i += 4) {
    const unsigned a = data_[i + 3];
    if (a == 255) continue;  // unchanged: most pixels of a picture are opaque or clear
    if (a == 0) {
      data_[i] = data_[i + 1] = data_[i + 2] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c) data_[i + c] = uint8_t((data_[i + c] * a + 127) / 255);
  }
}

// Undoes premultiply_alpha only approximately: 100 at alpha 128 gives (25500 + 64) / 128 = 199,
// not the 200 it came from. The cap at 255 covers colour larger than its alpha.
void Image::unpremultiply_alpha() {
  for (size_t i = 0; i + 3 < data_.size(); i += 4) {
    unsigned a = data_[i + 3];
    if (a == 0) {
      data_[i] = data_[i + 1] = data_[i + 2] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c)
      data_[i + c] = uint8_t(std::min(255u, (data_[i + c] * 255 + a / 2) / a));
  }
}

// Returns an empty vector for an empty image or on any failure.
std::vector<uint8_t> Image::save_png_to_bytes() const {
  std::vector<uint8_t> out;
  if (is_empty()) return out;
  // The surface borrows the pixels, so freeing it leaves data_ alone; the const_cast is needed
  // because SDL takes a non-const pointer.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(data_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(s);
    return out;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = grow_size;
  rw->seek = grow_seek;
  rw->read = grow_read;
  rw->write = grow_write;
  rw->close = grow_close;
  rw->hidden.unknown.data1 = &out;
  ensure_img_init();
  // The final 1 makes SDL_image close the stream, which reaches grow_close, so rw must not be
  // touched afterwards.
  int rc = IMG_SavePNG_RW(s, rw, 1);
  SDL_FreeSurface(s);
  // A failed encoder may already have appended part of a file.
  if (rc != 0) out.clear();
  return out;
}

FileResult Image::save_png(const std::string& path) const {
  FileResult r;
  if (is_empty()) {
    r.error = "cannot save " + path + ": the image is empty";
    return r;
  }
  // Encoded straight into the file: the encoded bytes and a copy of them
  // held beside the pixels would be the screenshot tool's peak.
  bool tried = false, encoded = false;
  // The two flags tell failures apart: if the callback ran and encoding failed, SDL's text is
  // reported; otherwise the result of write_file_atomic is passed on, including its own errors.
  FileResult written = write_file_atomic(path, [this, &tried, &encoded](std::FILE* f) {
    tried = true;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data_.data()), width_, height_, 32,
                                           width_ * 4, SDL_PIXELFORMAT_RGBA32);
    // SDL_FALSE keeps `f` open when the encoder closes the stream, since the file handle is not
    // ours to close.
    SDL_RWops* rw = s ? SDL_RWFromFP(f, SDL_FALSE) : nullptr;
    if (rw) {
      ensure_img_init();
      encoded = IMG_SavePNG_RW(s, rw, 1) == 0;
    }
    if (s) SDL_FreeSurface(s);
    return encoded;
  });
  if (tried && !encoded) {
    r.error = "cannot encode " + path + ": " + SDL_GetError();
    return r;
  }
  return written;
}

namespace {

// Each byte is widened before shifting; as an int, a first byte of 0x80 or more would overflow in
// the shift by 24.
uint32_t big_endian_32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t little_endian_24(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

// The 24 bytes needed are the signature (8), the chunk length (4), its type at 12, the width at 16
// and the height at 20.
bool png_header_size(const uint8_t* b, size_t n, int64_t& w, int64_t& h) {
  static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (n < 24 || std::memcmp(b, SIGNATURE, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
    return false;
  w = big_endian_32(b + 16);
  h = big_endian_32(b + 20);
  return true;
}

// Whether every chunk lies within the bytes, up to the end chunk. SDL_image
// hands libpng whatever a short read leaves in its buffer without saying the
// file ended, so a chunk that runs past the end (or a file cut off before its
// end chunk) made the decoder re-read stale chunk headers forever.
bool png_chunks_complete(const uint8_t* b, size_t n) {
  size_t at = 8;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes besides
  // its data.
  while (at + 12 <= n) {
    const uint64_t length = big_endian_32(b + at);
    // The loop condition keeps this subtraction from wrapping, and comparing this way avoids
    // adding an untested length to `at`.
    if (length > n - at - 12) return false;
    if (std::memcmp(b + at + 4, "IEND", 4) == 0) return true;
    at += 12 + size_t(length);
  }
  return false;
}

// The minimum of 30 bytes covers the deepest read in each variant, data[9], which is b[29].
bool webp_header_size(const uint8_t* b, size_t n, int64_t& w, int64_t& h) {
  if (n < 30 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WEBP", 4) != 0) return false;
  const uint8_t* chunk = b + 12;
  const uint8_t* data = b + 20;
  if (std::memcmp(chunk, "VP8X", 4) == 0) {  // extended: the canvas size, less one
    w = int64_t(little_endian_24(data + 4)) + 1;
    h = int64_t(little_endian_24(data + 7)) + 1;
    return true;
  }
  if (std::memcmp(chunk, "VP8L", 4) == 0) {  // lossless: 14 bits each, less one
    if (data[0] != 0x2f) return false;
    const uint32_t bits = uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 |
                          uint32_t(data[4]) << 24;
    // Width fills the low 14 bits and height the next 14. A stored 99 means 100 pixels.
    w = int64_t(bits & 0x3fff) + 1;
    h = int64_t((bits >> 14) & 0x3fff) + 1;
    return true;
  }
  if (std::memcmp(chunk, "VP8 ", 4) == 0) {  // lossy: after the frame tag and start code
    if (data[3] != 0x9d || data[4] != 0x01 || data[5] != 0x2a) return false;
    // The mask drops the top two bits, which hold a scaling hint and not part of the size.
    w = int64_t((uint32_t(data[6]) | uint32_t(data[7]) << 8) & 0x3fff);
    h = int64_t((uint32_t(data[8]) | uint32_t(data[9]) << 8) & 0x3fff);
    return true;
  }
  return false;
}

// Walks from segment to segment until a frame header gives the size, as metadata of any length may
// come first.
bool jpeg_header_size(const uint8_t* b, size_t n, int64_t& w, int64_t& h) {
  if (n < 4 || b[0] != 0xff || b[1] != 0xd8) return false;
  size_t i = 2;
  while (i + 4 <= n) {
    if (b[i] != 0xff) return false;
    const uint8_t marker = b[i + 1];
    if (marker == 0xff) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      i += 2;  // no length follows
      continue;
    }
    const size_t length = size_t(b[i + 2]) << 8 | b[i + 3];
    if (length < 2) return false;
    // Codes 0xc0 to 0xcf start a frame except these three, which carry tables or are reserved.
    const bool frame =
        marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      if (i + 9 > n) return false;
      // Height comes before width in a JPEG frame header.
      h = int64_t(b[i + 5]) << 8 | b[i + 6];
      w = int64_t(b[i + 7]) << 8 | b[i + 8];
      return true;
    }
    // The length counts its own two bytes but not the marker: a length of 16 moves on by 18. A
    // jump past the end simply ends the loop.
    i += 2 + length;
  }
  return false;
}

}  // namespace

// The sides are tested first, so the product is computed only for sides within the cap.
bool image_size_allowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE &&
         width * height <= MAX_IMAGE_PIXELS;
}

// The three signatures exclude one another, so the order does not matter. Width and height are
// written only when the result is true.
bool read_image_header_size(const uint8_t* bytes, size_t size, int64_t& width, int64_t& height) {
  if (!bytes) return false;
  return png_header_size(bytes, size, width, height) ||
         webp_header_size(bytes, size, width, height) ||
         jpeg_header_size(bytes, size, width, height);
}

ImageResult load_image_bytes(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return ImageResult{false, Image(), "cannot decode image: no data"};
  // Tested before decoding, so an oversized claim is turned down before memory is set aside for
  // its pixels.
  if (int64_t w = 0, h = 0;
      read_image_header_size(bytes.data(), bytes.size(), w, h) &&
      (w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE || w * h > MAX_IMAGE_PIXELS)) {
    return ImageResult{false, Image(),
                       format("cannot decode image: its header claims %d x %d pixels, past the "
                              "cap of %d on a side and %d megapixels",
                              w, h, MAX_IMAGE_SIDE, MAX_IMAGE_PIXELS / (1024 * 1024))};
  }
  // Our own reader for the common case: no SDL surfaces, and so no two
  // extra copies of a large picture, between the file and the Image.
  static constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0) {
    if (!png_chunks_complete(bytes.data(), bytes.size()))
      return ImageResult{
          false, Image(),
          "cannot decode image: the PNG ends inside a chunk or before its end chunk"};
    return read_png(bytes.data(), bytes.size());
  }
  ensure_img_init();
  // The stream reads from `bytes` without copying them, so it has to be closed before they go
  // away.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return ImageResult{false, Image(), std::string("cannot read image: ") + SDL_GetError()};
  // TGA has no signature and would accept noise: only formats that can be
  // recognised by their bytes are tried.
  SDL_Surface* s = nullptr;
  // SDL_image's format tests put the stream back where it was, so they can be tried in turn and
  // the loader still starts at the first byte.
  if (IMG_isPNG(rw)) {
    // Every whole PNG went to our reader above; this one names itself PNG in
    // its first bytes but its signature is broken after them. SDL_image's
    // libpng would print its own error line beside ours.
    SDL_SetError("the PNG signature is damaged");
  } else if (IMG_isWEBP(rw)) {
    s = IMG_LoadWEBP_RW(rw);
  } else if (IMG_isJPG(rw)) {
    s = IMG_LoadJPG_RW(rw);
  } else {
    // With `s` still null, image_from_sdl_surface puts this text into the error it returns.
    SDL_SetError("not a PNG, WebP or JPEG image");
  }
  SDL_RWclose(rw);
  return image_from_sdl_surface(s, "image");
}

ImageResult load_image_file(const std::string& path) {
  BytesFile f = read_bytes_file(path);
  if (!f.ok) return ImageResult{false, Image(), f.error};
  ImageResult r = load_image_bytes(f.bytes);
  // Swaps the general prefix for one naming the file: "cannot decode image: no data" becomes
  // "cannot decode a.png: no data". This counts on each error having ": " after its prefix;
  // without a colon, npos + 2 wraps to 1 and the first character is lost.
  if (!r.ok) r.error = "cannot decode " + path + ": " + r.error.substr(r.error.find(':') + 2);
  return r;
}

}  // namespace vellicor::engine
