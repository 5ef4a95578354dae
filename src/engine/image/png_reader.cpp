/*
 * Decodes PNG bytes held in memory through libpng, which pulls its input from a cursor over the
 * bytes and reports failure by a long jump. One Source serves both the read and the error
 * callback, so the reason written before the jump is still there for the refusal after it. The
 * transforms are set between reading the header and png_read_update_info, which fixes the row
 * layout the pixel buffer relies on.
 */
#include "engine/image/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace vellicor::engine {

namespace {

struct Source {
  const uint8_t* at;
  size_t left;
  std::string error;
};

void read_bytes(png_structp png, png_bytep out, size_t n) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below never reads past the end of the bytes.
  if (n > src->left) png_error(png, "the PNG ends early");
  std::memcpy(out, src->at, n);
  src->at += n;
  src->left -= n;
}

// libpng requires that an error handler never returns, hence the jump to the setjmp in read_png.
void on_error(png_structp png, png_const_charp message) {
  auto* src = static_cast<Source*>(png_get_error_ptr(png));
  src->error = message ? message : "broken PNG";
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

}  // namespace

ImageResult read_png(const uint8_t* bytes, size_t size) {
  ImageResult r;
  Source src{bytes, size, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    r.error = "cannot decode image: no memory for the PNG reader";
    return r;
  }
  // Made before the jump point, so a jump back leaves them whole to free.
  std::vector<uint8_t> px;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    r.error = "cannot decode image: " + src.error;
    return r;
  }
  png_set_read_fn(png, &src, read_bytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int type = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds an opaque alpha byte to pixels that have none; those that already carry alpha keep
  // theirs.
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The rows are spaced width * 4 bytes apart, so any other row size would make libpng write
  // outside its row.
  if (!image_size_allowed(width, height) || png_get_rowbytes(png, info) != size_t(width) * 4)
    png_error(png, "a picture this reader cannot hold");
  px.resize(size_t(width) * height * 4);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = px.data() + size_t(y) * width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  r.image = Image::from_rgba8(int(width), int(height), std::move(px));
  r.ok = !r.image.is_empty();
  if (!r.ok) r.error = "cannot decode image: empty image";
  return r;
}

}  // namespace vellicor::engine
