/*
 * Exercises the picture type and its decoders: PNG, WebP and SVG input, pixel edits, resizing, PNG
 * output and the refusal of bad or oversized data. Small helpers build PNG files in memory or
 * rewrite the bytes of a real one, so a test can fix exactly what the loader sees. Loaders report
 * through a result holding ok, an error text and the image, so tests check ok before they look at
 * pixels. Several refusal tests also match the error text, to show that the intended check fired
 * and not some later failure.
 */
#include "engine/image/image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/image/svg.h"
#include "test_support/scratch_folder.h"

using namespace vellicor::engine;

namespace {

// The path starts from the source directory set at build time, so the tests find their data
// whatever the working directory is.
std::string data_path(const std::string& name) {
  return std::string(VELLICOR_SOURCE_DIR) + "/tests/engine/image/data/" + name;
}

std::string temp_path(const std::string& name) {
  return (vellicor::test_support::scratch_folder().path() / ("vellicor_image_test_" + name))
      .string();
}

// A 2 x 2 PNG of the given colour type and depth from rows of samples (one
// value a sample, any depth), with an optional palette and tRNS chunk (the
// palette's alphas, or for RGB the one transparent colour).
std::vector<uint8_t> png_of(int type, int depth, const std::vector<std::vector<int>>& rows,
                            std::vector<png_color> palette = {},
                            std::vector<png_byte> trns_alpha = {},
                            const png_color_16* trns_colour = nullptr) {
  // The writer keeps a pointer to this vector and appends to it through the callback, so the
  // vector must outlive the writer.
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, 2, 2, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency have to be set before png_write_info(), which writes the chunks that
  // come ahead of the pixels.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  if (!trns_alpha.empty() || trns_colour)
    png_set_tRNS(png, info, trns_alpha.empty() ? nullptr : trns_alpha.data(),
                 int(trns_alpha.size()), trns_colour);
  png_write_info(png, info);
  // PNG stores 16-bit samples with the high byte first, so the swap suits a little-endian host.
  if (depth == 16) png_set_swap(png);  // the rows below hold native 16-bit samples
  for (const std::vector<int>& samples : rows) {
    // The bits are rounded up to whole bytes, with one spare byte: two 4-bit samples need (8 + 7)
    // / 8 = 1 byte and get 2. Starting at zero matters because small samples are merged in with
    // |=.
    std::vector<png_byte> row((samples.size() * size_t(depth) + 7) / 8 + 1, 0);
    for (size_t i = 0; i < samples.size(); ++i) {
      if (depth == 16) {
        const uint16_t v = uint16_t(samples[i]);
        std::memcpy(row.data() + 2 * i, &v, 2);
      } else if (depth == 8) {
        row[i] = png_byte(samples[i]);
      } else {
        // Samples under 8 bits fill each byte from its high end. At depth 4 the first is shifted
        // by 4 and the second by 0, so {1, 0} becomes 0x10; at depth 1 the second is shifted by 6.
        const size_t bit = i * size_t(depth);
        row[bit / 8] |= png_byte(samples[i] << (8 - depth - bit % 8));
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

TEST(Image, PngsOfEveryColourTypeDecodeToStraightRgba) {
  const png_color red{255, 0, 0}, blue{0, 0, 255};
  // The fields are palette index, red, green, blue and grey, so this names the RGB colour (9, 9,
  // 9) as transparent.
  const png_color_16 grey_nine{0, 9, 9, 9, 0};
  struct Case {
    const char* name;
    std::vector<uint8_t> png;
    uint32_t first, last;  // RGBA bytes of the top-left and bottom-right pixel
  };
  // Expected values follow from widening or narrowing each sample to 8 bits: a 1-bit 1 becomes
  // 255, and 16-bit 0x8000 becomes 0x80. In the palette case index 1 is blue with alpha 64, giving
  // 0x0000ff40, while index 0 is opaque red.
  const Case cases[] = {
      {"rgba",
       png_of(PNG_COLOR_TYPE_RGBA, 8, {{10, 20, 30, 40, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 2, 3, 255}}),
       0x0a141e28, 0x010203ff},
      {"rgb, one colour transparent",
       png_of(PNG_COLOR_TYPE_RGB, 8, {{9, 9, 9, 0, 0, 0}, {0, 0, 0, 200, 100, 50}}, {}, {},
              &grey_nine),
       0x09090900, 0xc86432ff},
      {"grey, 1 bit", png_of(PNG_COLOR_TYPE_GRAY, 1, {{1, 0}, {0, 1}}), 0xffffffff, 0xffffffff},
      {"grey and alpha", png_of(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{77, 128, 0, 0}, {0, 0, 5, 255}}),
       0x4d4d4d80, 0x050505ff},
      {"palette with alpha",
       png_of(PNG_COLOR_TYPE_PALETTE, 4, {{1, 0}, {0, 0}}, {red, blue}, {255, 64}), 0x0000ff40,
       0xff0000ff},
      {"rgba, 16 bits",
       png_of(
           PNG_COLOR_TYPE_RGBA, 16,
           {{0xffff, 0x8000, 0, 0xffff, 0, 0, 0, 0}, {0, 0, 0, 0, 0x0101, 0x0202, 0x0303, 0xffff}}),
       0xff8000ff, 0x010203ff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.png.empty());
    const ImageResult r = load_image_bytes(c.png);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.image.get_size(), Vector2i(2, 2));
    // get_rgba8() packs red into the top byte and alpha into the lowest, so 10, 20, 30, 40 reads
    // as 0x0a141e28.
    EXPECT_EQ(r.image.get_rgba8(0, 0), c.first);
    EXPECT_EQ(r.image.get_rgba8(1, 1), c.last);
  }
}

TEST(Image, PixelsRegionsAndClippedBlits) {
  Image img = Image::create(4, 3, Color(1, 0, 0, 1));
  EXPECT_EQ(img.get_size(), Vector2i(4, 3));
  // The rectangle is cut to the 2 x 2 pixels inside the image. The fill replaces instead of
  // blending, so no red remains below, and alpha 0.5 is stored as 128 (0x80).
  img.fill_rect(Rect2i(2, 1, 10, 10), Color(0, 0, 1, 0.5));
  EXPECT_EQ(img.get_rgba8(1, 1), 0xff0000ffu);
  EXPECT_EQ(img.get_rgba8(3, 2), 0x0000ff80u);
  img.set_pixel(0, 0, Color(0, 1, 0, 1));
  img.set_pixel(-1, 7, Color(0, 1, 0, 1));  // ignored
  EXPECT_TRUE(img.get_pixel(0, 0).is_equal_approx(Color(0, 1, 0, 1)));
  // Reading outside the image gives transparent black, as writing outside it does nothing.
  EXPECT_EQ(img.get_pixel(9, 9), Color(0, 0, 0, 0));

  Image region = img.get_region(Rect2i(1, 0, 10, 2));  // clipped to 3 x 2
  EXPECT_EQ(region.get_size(), Vector2i(3, 2));
  // The region starts at x = 1, so its pixel (1, 1) is the source's (2, 1), inside the blue part.
  EXPECT_EQ(region.get_rgba8(1, 1), 0x0000ff80u);
  EXPECT_TRUE(img.get_region(Rect2i(5, 5, 2, 2)).is_empty());

  // A source rectangle hanging off the top-left lands shifted, not stretched.
  Image dst = Image::create(3, 3);
  // Only source pixels from (0, 0) to (1, 1) exist, and cutting off the missing row and column
  // moves the target by the same one pixel. So the green (0, 0) lands on (1, 1), the red (1, 1) on
  // (2, 2), and (0, 0) stays clear.
  dst.blit_rect(img, Rect2i(-1, -1, 3, 3), Vector2i(0, 0));
  EXPECT_EQ(dst.get_rgba8(0, 0), 0u);
  EXPECT_EQ(dst.get_rgba8(1, 1), 0x00ff00ffu);
  EXPECT_EQ(dst.get_rgba8(2, 2), 0xff0000ffu);
  // Blitting onto itself reads the old pixels.
  img.blit_rect(img, Rect2i(0, 0, 2, 1), Vector2i(1, 0));
  // The source pixels were green, then red. Copying left to right in place would overwrite the red
  // before it was read and leave green at both targets.
  EXPECT_EQ(img.get_rgba8(1, 0), 0x00ff00ffu);
  EXPECT_EQ(img.get_rgba8(2, 0), 0xff0000ffu);
}

TEST(Image, UsedRectFollowsAlpha) {
  Image img = Image::create(8, 6);
  EXPECT_EQ(img.get_used_rect(), Rect2i());
  // Alpha 0.01 is about 3 of 255 once stored, and any alpha above zero counts as used, even on
  // black. The corners (2, 1) and (5, 4) are both included, hence 4 x 4.
  img.set_pixel(2, 1, Color(0, 0, 0, 0.01));
  img.set_pixel(5, 4, Color(1, 1, 1, 1));
  EXPECT_EQ(img.get_used_rect(), Rect2i(2, 1, 4, 4));

  // Against a plain look at every pixel: ink inside the columns found so far,
  // only at the edges, in one pixel, in a row after a clear one.
  uint32_t seed = 12345;
  // The unsigned arithmetic wraps by definition, so the fixed seed yields the same 300 pictures on
  // each run and a reported round can be repeated.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 300; ++round) {
    Image sparse = Image::create(1 + int(next() % 9), 1 + int(next() % 7));
    // Zero to four dots, so wholly clear pictures occur too; dots may also fall on the same pixel.
    const int dots = int(next() % 5);
    for (int d = 0; d < dots; ++d)
      sparse.set_pixel(int(next() % uint32_t(sparse.get_width())),
                       int(next() % uint32_t(sparse.get_height())), Color(1, 1, 1, 1));
    // The minimums start past the last pixel and the maximums before the first, so the first dot
    // found sets all four, and maxx stays -1 when there is none.
    int minx = sparse.get_width(), miny = sparse.get_height(), maxx = -1, maxy = -1;
    for (int y = 0; y < sparse.get_height(); ++y)
      for (int x = 0; x < sparse.get_width(); ++x)
        if (sparse.get_pixel(x, y).a > 0) {
          minx = std::min(minx, x), maxx = std::max(maxx, x);
          miny = std::min(miny, y), maxy = std::max(maxy, y);
        }
    const Rect2i expected =
        maxx < 0 ? Rect2i() : Rect2i(minx, miny, maxx - minx + 1, maxy - miny + 1);
    ASSERT_EQ(sparse.get_used_rect(), expected) << "round " << round;
  }
}

TEST(Image, LanczosResizeKeepsFlatColourAndEdges) {
  Image flat = Image::create(7, 5, Color::from_rgba8(40, 120, 200, 255));
  // The sizes cover growing, shrinking, a single pixel, and growing one side while shrinking the
  // other.
  for (auto [w, h] : {std::pair{14, 10}, {3, 2}, {1, 1}, {20, 3}}) {
    Image r = flat.resized(w, h);
    ASSERT_EQ(r.get_size(), Vector2i(w, h));
    // Lanczos weights include negative ones, so they have to sum to 1 at every target pixel, the
    // borders included, or a flat colour would drift. The bytes 0x28, 0x78 and 0xc8 are 40, 120
    // and 200.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(r.get_rgba8(x, y), 0x2878c8ffu) << x << "," << y;
  }
  EXPECT_TRUE(flat.resized(0, 4).is_empty());

  // A half-transparent, half-white image: transparent black must not darken
  // the white next to it (resampling works in premultiplied alpha).
  Image half = Image::create(8, 8);
  half.fill_rect(Rect2i(4, 0, 4, 8), Color(1, 1, 1, 1));
  Image up = half.resized(32, 32);
  for (int x = 0; x < 32; ++x) {
    Color c = up.get_pixel(x, 16);
    // Colour says little where alpha is almost zero, since dividing by such a small alpha
    // magnifies rounding, so those pixels are skipped.
    if (c.a > 0.02f) {
      EXPECT_GT(c.r, 0.97f) << x;
    }
  }
  // The edge falls at x = 16 after scaling by 4, so columns 2 and 30 lie far enough away to be
  // almost fully clear and almost fully opaque.
  EXPECT_LT(up.get_pixel(2, 16).a, 0.02f);
  EXPECT_GT(up.get_pixel(30, 16).a, 0.98f);

  // A ramp downscaled keeps its mean and order.
  Image ramp = Image::create(64, 1);
  for (int x = 0; x < 64; ++x) ramp.set_pixel(x, 0, Color(x / 63.0, 0, 0, 1));
  Image small = ramp.resized(8, 1);
  for (int x = 1; x < 8; ++x) EXPECT_GT(small.get_pixel(x, 0).r, small.get_pixel(x - 1, 0).r);
  // Pixels 3 and 4 lie at equal distances either side of the middle of a ramp from 0 to 1, so
  // their sum is about 1.
  EXPECT_NEAR(small.get_pixel(3, 0).r + small.get_pixel(4, 0).r, 1.0, 0.03);
}

TEST(Image, PngRoundTrip) {
  Image img = Image::create(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      img.set_pixel(x, y, Color::from_rgba8(x * 50, y * 60, 7, 40 + x * 40));
  std::string path = temp_path("round.png");
  ASSERT_TRUE(img.save_png(path).ok);
  ImageResult back = load_image_file(path);
  ASSERT_TRUE(back.ok) << back.error;
  // Alpha runs from 40 to 200 across the columns, so byte equality shows that colours under
  // partial alpha are saved as they are, with no loss from premultiplying.
  EXPECT_EQ(back.image.get_data(), img.get_data());
  std::remove(path.c_str());

  // An empty image has nothing to write, so saving reports failure, just as it does for a folder
  // that does not exist.
  EXPECT_FALSE(Image().save_png(path).ok);
  EXPECT_FALSE(img.save_png("/nonexistent-dir/x.png").ok);
}

TEST(Image, WebpDecode) {
  ImageResult r = load_image_file(data_path("lossless_4x3.webp"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.image.get_size(), Vector2i(4, 3));
  EXPECT_EQ(r.image.get_rgba8(0, 0), 0xff0000ffu);
  EXPECT_EQ(r.image.get_rgba8(2, 1), 0x00ffffffu);
  EXPECT_EQ(r.image.get_pixel(3, 2).a, 0.0f);
}

TEST(Image, BadFilesAreRefusedWithAReason) {
  std::vector<uint8_t> png = Image::create(4, 4, Color(1, 1, 1, 1)).save_png_to_bytes();
  ASSERT_FALSE(png.empty());
  std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  std::vector<uint8_t> corrupt = png;
  // The signature and the header chunk take the first 33 bytes, so the damage begins after them:
  // the file still looks like a PNG with a valid size and has to fail later on.
  for (size_t i = 40; i < corrupt.size(); ++i) corrupt[i] ^= 0x5a;
  // The container's marks are right, but the data stops one letter into the first chunk's name.
  std::vector<uint8_t> webp_header = {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'E', 'B', 'P', 'V'};
  std::vector<uint8_t> noise(64, 0x42);
  for (const auto& bytes : {truncated, corrupt, webp_header, noise, std::vector<uint8_t>{}}) {
    ImageResult r = load_image_bytes(bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
  ImageResult missing = load_image_file("/nonexistent/picture.png");
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.empty());
}

namespace {

// The checksum that PNG uses: it starts from all ones, works from the low bit up, and is inverted
// at the end.
uint32_t crc32_of(const uint8_t* p, size_t n) {
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // When the low bit is 1, 0u - 1u is a mask of all ones and the polynomial is applied; when it
    // is 0, the mask is zero and only the shift remains.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// The caller must make sure that four bytes exist from at onwards, as the vector is not grown.
// 0x01020304 is written as 01 02 03 04.
void put_big_endian(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// A real PNG whose header is rewritten to claim width × height (CRC kept
// right), so only the size can make the decoder refuse it.
std::vector<uint8_t> png_claiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = Image::create(1, 1, Color(1, 0, 0, 1)).save_png_to_bytes();
  // The 8-byte signature, a 4-byte length and the 4-byte name "IHDR" come first, which puts the
  // width at byte 16 and the height at 20.
  put_big_endian(png, 16, width);
  put_big_endian(png, 20, height);
  // The CRC covers the name and the 13 header bytes, 17 in all from byte 12, and is stored right
  // after them at 29. It must be computed last, once both sizes are in place.
  put_big_endian(png, 29, crc32_of(png.data() + 12, 17));
  return png;
}

}  // namespace

TEST(Image, HeadersPastTheSizeCapAreRefusedBeforeDecoding) {
  // 65535 x 65535 once made the decoder take 16 GiB for a file of a few bytes.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // This form stores each side less one in three little-endian bytes, so ff ff 00 stands for
  // 65536.
  std::vector<uint8_t> vp8x = {'R', 'I', 'F', 'F', 30,   0,    0,  0,    'W',  'E',
                               'B', 'P', 'V', 'P', '8',  'X',  10, 0,    0,    0,
                               0,   0,   0,   0,   0xff, 0xff, 0,  0xff, 0xff, 0};
  // After the 0x2f mark come two 14-bit fields, each a side less one. The 28 one bits give 16383 +
  // 1 = 16384 for both.
  std::vector<uint8_t> vp8l = {'R',  'I',  'F',  'F',  30,   0,   0,  0, 'W', 'E',
                               'B',  'P',  'V',  'P',  '8',  'L', 10, 0, 0,   0,
                               0x2f, 0xff, 0xff, 0xff, 0x0f, 0,   0,  0, 0,   0};
  // The size sits in the frame header at 0xff 0xc0, so the reader first has to step over the 0xff
  // 0xe0 segment by its length of 4.
  std::vector<uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0,    4,    0, 0, 0xff, 0xc0, 0,
                               11,   8,    0xff, 0xff, 0xff, 0xff, 3, 1, 0x22, 0};
  const Case cases[] = {
      {"png 65535 x 65535", png_claiming(65535, 65535)},
      {"png one side past the cap", png_claiming(MAX_IMAGE_SIDE + 1, 1)},
      {"png past the pixel cap", png_claiming(MAX_IMAGE_SIDE, MAX_IMAGE_SIDE)},
      {"png 2^32 - 1 wide", png_claiming(0xffffffffu, 1)},
      {"webp extended canvas", vp8x},
      {"webp lossless 16384 x 16384", vp8l},
      {"jpeg 65535 x 65535", jpeg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImageResult r = load_image_bytes(c.bytes);
    EXPECT_FALSE(r.ok);
    // A decoder could refuse these bytes for other reasons, so the text shows that the size check
    // was what stopped them.
    EXPECT_NE(r.error.find("past the cap"), std::string::npos) << r.error;
  }
  // At the caps a header passes on to the decoder.
  int64_t w = 0, h = 0;
  // Only the header functions are called on these bytes, because the pixel data behind the header
  // is still that of a 1 x 1 picture.
  const std::vector<uint8_t> at_cap = png_claiming(MAX_IMAGE_SIDE, 4096);
  ASSERT_TRUE(read_image_header_size(at_cap.data(), at_cap.size(), w, h));
  EXPECT_EQ(w, MAX_IMAGE_SIDE);
  EXPECT_TRUE(image_size_allowed(w, h));
  // Reading a size and judging it are separate steps: the reader succeeds and reports 65535 x
  // 65535 although loading the same bytes is refused.
  ASSERT_TRUE(read_image_header_size(jpeg.data(), jpeg.size(), w, h));
  EXPECT_EQ(Vector2i(int(w), int(h)), Vector2i(65535, 65535));
  // Rewriting the header with its own size leaves a file that loads, so the offsets and the CRC
  // helper are right and the refusals above come from the size.
  const std::vector<uint8_t> small = png_claiming(1, 1);
  EXPECT_TRUE(load_image_bytes(small).ok);
  ImageResult webp = load_image_file(data_path("lossless_4x3.webp"));
  EXPECT_TRUE(webp.ok) << webp.error;

  // An SVG asked for a size past the caps is refused the same way.
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
  const ImageResult huge = rasterize_svg(svg, 65535, 65535);
  EXPECT_FALSE(huge.ok);
  EXPECT_NE(huge.error.find("past the cap"), std::string::npos) << huge.error;
}

TEST(Image, PngsThatEndShortAreRefusedWithoutReadingPastTheEnd) {
  // Each of these once stalled the decoder for good: a read past the end left
  // stale bytes in its buffer, which it took for the next chunk header.
  const std::vector<uint8_t> png = Image::create(3, 2, Color(0, 1, 0, 1)).save_png_to_bytes();
  // Signature (8), header chunk (25) and end chunk (12) make 45 bytes, so anything more means
  // there is a data chunk for the edits below.
  ASSERT_GT(png.size(), 45u);
  // The signature and the header chunk, then a gamma chunk claiming 4 MiB.
  std::vector<uint8_t> gamma_past_end(png.begin(), png.begin() + 41);
  const uint8_t gamma_header[8] = {0x00, 0x40, 0x00, 0x00, 'g', 'A', 'M', 'A'};
  // The chunk header takes bytes 33 to 40, the last of the 41 kept, so none of the claimed
  // 0x00400000 bytes are there.
  std::copy(gamma_header, gamma_header + 8, gamma_past_end.begin() + 33);
  // The end chunk has no data, so it is 12 bytes: length, name and CRC. Dropping 5 in the next
  // line leaves its length and three letters of its name.
  std::vector<uint8_t> no_end_chunk(png.begin(), png.end() - 12);
  std::vector<uint8_t> cut_in_end_chunk(png.begin(), png.end() - 5);
  // The data chunk must directly follow the header chunk, with its length at 33 and its name at
  // 37, or the edit at 33 would hit some other chunk.
  ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
  std::vector<uint8_t> data_past_end = png;
  put_big_endian(data_past_end, 33, 0x7fffffffu);  // the data chunk's length
  struct Case {
    const char* name;
    // The cases hold references, so the vectors above have to live as long as the table does.
    const std::vector<uint8_t>& bytes;
  };
  const Case cases[] = {{"gamma chunk past the end", gamma_past_end},
                        {"no end chunk", no_end_chunk},
                        {"cut inside the end chunk", cut_in_end_chunk},
                        {"data chunk past the end", data_past_end}};
  EXPECT_EQ(gamma_past_end.size(), 41u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImageResult r = load_image_bytes(c.bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("ends inside a chunk or before its end chunk"), std::string::npos)
        << r.error;
  }
  // A signature broken after its first four bytes is one refusal of ours,
  // with no line of the PNG library's own on stderr beside it.
  std::vector<uint8_t> broken_signature = png;
  broken_signature[5] = 'X';
  // Capturing has to begin before the load and end with GetCapturedStderr(), which also gives
  // stderr back to the later tests.
  testing::internal::CaptureStderr();
  const ImageResult damaged = load_image_bytes(broken_signature);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(damaged.ok);
  EXPECT_NE(damaged.error.find("signature is damaged"), std::string::npos) << damaged.error;
  // Bytes after the end chunk are the file's own business.
  std::vector<uint8_t> trailing = png;
  trailing.insert(trailing.end(), 7, 0);
  EXPECT_TRUE(load_image_bytes(trailing).ok);
}

TEST(Svg, RasterisesAtTheAskedSize) {
  const std::string doc =
      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
      "<rect x='0' y='0' width='5' height='10' fill='#ff0000'/></svg>";
  ImageResult r = rasterize_svg(doc, 40, 40);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.image.get_size(), Vector2i(40, 40));
  // The drawing is scaled by 4, so the red half covers columns 0 to 19: column 5 is inside it and
  // column 35 is outside and clear.
  EXPECT_EQ(r.image.get_rgba8(5, 20), 0xff0000ffu);
  EXPECT_EQ(r.image.get_pixel(35, 20).a, 0.0f);

  for (const std::string& bad : {std::string("not svg at all"), std::string("")}) {
    ImageResult b = rasterize_svg(bad, 16, 16);
    EXPECT_FALSE(b.ok);
    EXPECT_FALSE(b.error.empty());
  }
  // One side of zero is refused; the next test passes zero for both sides to ask for the
  // document's own size.
  EXPECT_FALSE(rasterize_svg(doc, 0, 10).ok);
  // Broken markup must not crash, whatever it yields.
  (void)rasterize_svg("<svg><rect width='", 8, 8);
  EXPECT_FALSE(rasterize_svg_file("/nonexistent/a.svg", 8, 8).ok);
}

TEST(Svg, ItsOwnSizeIsHeldToThePictureCaps) {
  // A 70-byte document declaring 65535 x 65535 once took 16 GiB at its own size.
  const std::string huge = "<svg xmlns='http://www.w3.org/2000/svg' width='65535' height='65535'/>";
  EXPECT_EQ(huge.size(), 70u);
  // With no width or height the size comes from the view box, so that route has to meet the cap as
  // well.
  const std::string wide_view_box =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 99999 9'/>";
  for (const std::string& doc : {huge, wide_view_box}) {
    const ImageResult r = rasterize_svg(doc, 0, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("past the cap"), std::string::npos) << r.error;
  }
  struct Case {
    const char* doc;
    Vector2i size;
  };
  // A fractional side is rounded up so that nothing is cut off, 12.5 to 13. A missing size comes
  // from the view box, and one inch is 96 pixels.
  const Case own[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg' width='12.5' height='7'/>", {13, 7}},
      {"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 6 4'/>", {6, 4}},
      {"<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='2'/>", {96, 2}},
  };
  for (const Case& c : own) {
    const ImageResult r = rasterize_svg(c.doc, 0, 0);
    ASSERT_TRUE(r.ok) << c.doc << ": " << r.error;
    EXPECT_EQ(r.image.get_size(), c.size) << c.doc;
  }
  // With neither a size nor a view box there is nothing to draw at, and the refusal says so
  // instead of picking a default.
  const ImageResult sizeless = rasterize_svg("<svg xmlns='http://www.w3.org/2000/svg'/>", 0, 0);
  EXPECT_FALSE(sizeless.ok);
  EXPECT_NE(sizeless.error.find("no size of its own"), std::string::npos) << sizeless.error;
}

TEST(Svg, AGradientStopPastItsEndsPaintsItsOwnColour) {
  // A lone stop past 0..1 once made the rasteriser read past its gradient's
  // stops, painting whatever lay beyond them (or crashing).
  const char* const docs[] = {
      "<svg width='8' height='8'><linearGradient id='a'><stop offset='2' stop-color='#f00'/>"
      "</linearGradient><rect width='8' height='8' fill='url(#a)'/></svg>",
      "<svg width='8' height='8'><radialGradient id='a'><stop offset='9' stop-color='#f00'/>"
      "</radialGradient><rect width='8' height='8' fill='url(#a)'/></svg>",
      "<svg width='8' height='8'><linearGradient id='a'><stop offset='-3' stop-color='#f00'/>"
      "</linearGradient><rect width='8' height='8' fill='url(#a)'/></svg>",
  };
  for (const char* doc : docs) {
    const ImageResult r = rasterize_svg(doc, 8, 8);
    ASSERT_TRUE(r.ok) << doc << ": " << r.error;
    // With one stop there is only one colour to paint, on whichever side of 0..1 the stop lies, so
    // all 64 pixels must be opaque red.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(r.image.get_rgba8(x, y), 0xff0000ffu) << doc;
  }
  // A gradient with no stops paints nothing; one that names itself is refused or empty.
  const ImageResult none = rasterize_svg(
      "<svg width='4' height='4'><linearGradient id='a'/><rect width='4' height='4' "
      "fill='url(#a)'/></svg>",
      4, 4);
  ASSERT_TRUE(none.ok) << none.error;
  // The drawing succeeds but leaves each pixel clear, which shows as an empty used rectangle.
  EXPECT_EQ(none.image.get_used_rect(), Rect2i());
  (void)rasterize_svg(
      "<svg width='4' height='4'><linearGradient id='a' href='#a'/><rect width='4' height='4' "
      "fill='url(#a)'/></svg>",
      4, 4);
}
