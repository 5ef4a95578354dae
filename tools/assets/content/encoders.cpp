/*
 * Turns a finished picture or a run of samples into the bytes of a complete file, held in memory.
 * The PNG path hands rows to libpng, which feeds its output back through png_append; the WebP path
 * copies libwebp's buffer and frees it; the WAV is put together by hand from the little-endian
 * put_ helpers. Both picture encoders answer an empty picture or a library failure with an empty
 * vector, so callers have to check the size.
 */
#include "encoders.h"

#include <png.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vellicor::content {

namespace {

void png_append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void png_no_flush(png_structp) {}

bool is_opaque(const engine::Image& image) {
  const std::vector<uint8_t>& px = image.get_data();
  // Alpha is the fourth byte of each RGBA pixel, so the scan visits bytes 3, 7, 11 and stops at
  // the first that isn't 255.
  for (size_t i = 3; i < px.size(); i += 4)
    if (px[i] != 255) return false;
  return true;
}

}  // namespace

std::vector<uint8_t> encode_png(const engine::Image& image) {
  std::vector<uint8_t> out;
  if (image.is_empty()) return out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  // A picture with no transparency is written without its alpha channel: a
  // quarter less to inflate and unfilter when it is read.
  // Volatile: it is read after the jump point libpng may come back to.
  const volatile bool opaque = is_opaque(image);
  // The row table is built before setjmp, so a jump back never skips its constructor or
  // destructor. The const_cast only suits libpng's signature.
  std::vector<png_bytep> rows(size_t(image.get_height()));
  for (int y = 0; y < image.get_height(); ++y) {
    rows[size_t(y)] =
        const_cast<png_bytep>(image.get_data().data() + size_t(y) * size_t(image.get_width()) * 4);
  }
  // libpng reports errors by longjmp; nothing with a destructor is made below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, png_append, png_no_flush);
  png_set_IHDR(png, info, png_uint_32(image.get_width()), png_uint_32(image.get_height()), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  png_write_info(png, info);
  if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // the rows' alpha bytes are left out
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> encode_webp_lossless(const engine::Image& image) {
  if (image.is_empty()) return {};
  uint8_t* out = nullptr;
  size_t n = WebPEncodeLosslessRGBA(image.get_data().data(), image.get_width(), image.get_height(),
                                    image.get_width() * 4, &out);
  std::vector<uint8_t> bytes;
  if (n > 0 && out) bytes.assign(out, out + n);
  WebPFree(out);
  return bytes;
}

namespace {

void put_u32(std::vector<uint8_t>& b, uint32_t v) {
  // Low byte first: 0x0000AC44 goes out as 44 AC 00 00.
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void put_u16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put_tag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> encode_wav_mono16(const std::vector<float>& samples, int sample_rate) {
  std::vector<uint8_t> b;
  uint32_t data_bytes = uint32_t(samples.size() * 2);
  b.reserve(44 + data_bytes);
  put_tag(b, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36. Ten samples give 20
  // data bytes, a RIFF size of 56 and a file of 64 bytes.
  put_u32(b, 36 + data_bytes);
  put_tag(b, "WAVE");
  put_tag(b, "fmt ");
  put_u32(b, 16);
  put_u16(b, 1);  // PCM
  put_u16(b, 1);  // mono
  put_u32(b, uint32_t(sample_rate));
  put_u32(b, uint32_t(sample_rate) * 2);
  put_u16(b, 2);
  put_u16(b, 16);
  put_tag(b, "data");
  put_u32(b, data_bytes);
  for (float s : samples) {
    // NaN and infinities become silence, as clamp would let NaN through to the rounding. Scaling
    // by 32767 on both sides keeps -1 at -32767, and 0.5 rounds to 16384.
    double v = std::isfinite(s) ? std::clamp(double(s), -1.0, 1.0) : 0.0;
    put_u16(b, uint16_t(int16_t(std::lround(v * 32767.0))));
  }
  return b;
}

}  // namespace vellicor::content
