// GlyphPage: a square of glyph coverage that the renderer samples like any
// texture. It keeps one byte a pixel, in memory and in the driver, where a
// colour picture would keep four; the sampler reads the byte into all four
// channels, which is the premultiplied white the text colour tints.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gl_context.h"
#include "engine/render/texture.h"

namespace vellicor::engine {

class GlyphPage : public Texture {
 public:
  explicit GlyphPage(int size);
  ~GlyphPage() override;
  std::string get_class_name() const override { return "GlyphPage"; }
  Vector2i get_pixel_size() const override { return Vector2i(size_, size_); }
  // White with the coverage as alpha, straight.
  Image get_image() const override;
  unsigned gl_texture() override;

  // Writes `h` rows of `w` coverage bytes (`pitch` apart) at `at`; the rows
  // go to the driver at the next draw.
  void write(Vector2i at, int w, int h, const uint8_t* src, int pitch);
  uint8_t coverage(int x, int y) const { return px_[size_t(y) * size_ + x]; }

 private:
  int size_;
  std::vector<uint8_t> px_;
  GlName gl_;
  bool uploaded_ = false;            // the driver holds the whole page
  int dirty_y0_ = 0, dirty_y1_ = 0;  // rows written since the last upload
};

}  // namespace vellicor::engine
