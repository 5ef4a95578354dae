// Font: one FreeType face (TTF, OTF or WOFF). Measuring needs no GL: advances
// and kerning (the old `kern` table through FreeType, else the face's GPOS
// pair kerning) are read in font units and scaled, so any real-valued size
// measures exactly and the same numbers place the glyphs when drawing.
// Drawing rasterises each glyph once per whole pixel size (and outline
// width) into atlas pages of one byte a pixel that the renderer samples
// like any texture.
// A character the face lacks is taken from the fallback face (DejaVu Sans).
// A face with no bold of its own is drawn bold through get_emboldened().
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/variant.h"
#include "engine/render/glyph_page.h"

namespace vellicor::engine {

class Font;
class GposKerning;

// A glyph placed on a line: which face draws it and its pen position.
struct PlacedGlyph {
  Font* font = nullptr;
  uint32_t glyph = 0;
  float x = 0.0f;
};

// Where a rasterised glyph sits in an atlas page, in pixels of its raster size,
// relative to the pen on the baseline (y down).
struct GlyphQuad {
  std::shared_ptr<GlyphPage> page;
  Rect2 region;    // in the page, pixels
  Vector2 offset;  // top-left corner from the pen
  Vector2 size;    // pixels
};

class Font : public Object, public std::enable_shared_from_this<Font> {
 public:
  // How much an emboldened face widens each glyph, as a fraction of the em
  // (FreeType's own synthetic bold uses the same).
  static constexpr double EMBOLDEN_EM = 1.0 / 24.0;

  ~Font() override;
  std::string get_class_name() const override { return "Font"; }

  struct LoadResult {
    std::shared_ptr<Font> font;
    std::string error;
  };
  static LoadResult load_file(const std::string& path);
  static LoadResult load_bytes(std::vector<uint8_t> bytes, const std::string& name);

  const std::string& get_path() const { return path_; }
  void set_path(const std::string& path) { path_ = path; }
  std::string get_family_name() const;
  std::string get_style_name() const;

  // Metrics at a size in pixels (the em size); all scale linearly with size.
  double get_ascent(double size) const;
  double get_descent(double size) const;  // positive, below the baseline
  double get_height(double size) const { return get_ascent(size) + get_descent(size); }

  // Width of the widest line and height of all lines ('\n' breaks lines).
  Vector2 get_string_size(const std::string& text, double size) const;
  double get_string_width(const std::string& text, double size) const;
  // Lines of `text` wrapped to `width`: at line breaks and spaces; a word is
  // broken between characters only when it alone is longer than a line.
  std::vector<std::string> wrap_lines(const std::string& text, double width, double size) const;
  // The longest beginning of one line (whole characters) whose width is at
  // most `width`: text drawn at that size then ends inside the width. The
  // whole line when it fits; "" for a width of 0 or less.
  std::string cut_line_to_width(const std::string& line, double width, double size) const;
  Vector2 get_multiline_string_size(const std::string& text, double width, double size) const;
  double get_wrapped_height(const std::string& text, double width, double size) const;
  bool has_char(char32_t c) const;

  // Null means the default fallback face (DejaVu Sans, when installed).
  void set_fallback(std::shared_ptr<Font> fallback) {
    if (emboldened_) emboldened_->fallback_ = fallback;
    fallback_ = std::move(fallback);
  }

  // The same face made heavier by FreeType, for bold text in a family that
  // has no bold face. Every glyph's outline is widened by EMBOLDEN_EM of the
  // size and its advance grows by as much, so measuring and drawing agree.
  // Made once and kept with this font; a font of its own, so its glyph
  // atlas is kept apart from the regular glyphs. Characters taken from the
  // fallback face come emboldened too. An emboldened font returns itself.
  std::shared_ptr<Font> get_emboldened();
  bool is_emboldened() const { return embolden_units_ > 0; }

  // The glyphs of one line of text at `size`, with kerning.
  std::vector<PlacedGlyph> layout_line(const std::string& text, double size) const;
  // The atlas entry of a glyph of this face at a whole pixel size, made on
  // first use; an empty `page` for glyphs with no ink (space).
  GlyphQuad get_glyph_quad(uint32_t glyph, int pixel_size, int outline_px);
  // How many glyph rasters were made so far (benchmarks check caching).
  int rasterised_glyph_count() const { return rasterised_; }

 private:
  Font() = default;
  struct Page;
  struct SizeCache;
  uint32_t glyph_index(char32_t c) const;
  int32_t advance_units(uint32_t glyph) const;
  int32_t kerning_units(uint32_t left, uint32_t right) const;
  double width_of_line(const std::string& line, double size) const;
  const Font* fallback() const;
  Font* emboldened_variant() const;

  // Takes the opened face (an FT_Face) into `font`.
  static LoadResult adopt_face(std::shared_ptr<Font> font, void* face, const std::string& name);

  std::string path_;
  // Where the face was opened from: its file, or bytes in memory (null for a
  // file). The emboldened variant opens its own face on the same.
  std::string file_;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  void* face_ = nullptr;  // FT_Face
  int units_per_em_ = 1000;
  int ascender_ = 800;
  int descender_ = 200;
  bool has_kerning_ = false;
  // Null where FreeType kerns (a `kern` table) or the face has no GPOS kerning.
  std::shared_ptr<const GposKerning> gpos_kerning_;
  int embolden_units_ = 0;  // extra width and advance of every glyph, font units
  std::shared_ptr<Font> fallback_;
  mutable std::shared_ptr<Font> emboldened_;
  mutable std::unordered_map<char32_t, uint32_t> char_to_glyph_;
  mutable std::unordered_map<uint32_t, int32_t> advances_;
  mutable std::unordered_map<uint64_t, int32_t> gpos_pairs_;
  std::map<std::pair<int, int>, std::unique_ptr<SizeCache>> sizes_;
  int rasterised_ = 0;
};

// UTF-8 to code points; malformed bytes read as U+FFFD.
std::u32string utf8_to_utf32(const std::string& s);
std::string utf32_to_utf8(const std::u32string& s);

}  // namespace vellicor::engine
