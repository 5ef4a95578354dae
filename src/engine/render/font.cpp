/*
 * Opens scalable faces through FreeType, lays out and measures text with them, and rasterises
 * glyphs into texture pages on demand. Both loaders end in adopt_face, which reads the metrics and
 * picks the source of kerning. Layout works in unscaled font units and turns them into pixels at
 * the end, so its caches serve every size, while glyph images are cached per pixel size and
 * outline width. Measuring, wrapping and cutting all rest on layout_line, so they agree on how
 * wide a text is. Even const methods fill caches and load into the shared face, so use a font from
 * one thread at a time.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/files.h"
#include "engine/render/font_finder.h"
#include "engine/render/gpos_kerning.h"

namespace vellicor::engine {

namespace {

// Started on first use and never shut down, so a font destroyed late in the program's exit can
// still close its face. A failed start is remembered as null and not tried again.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

constexpr int PAGE_SIZE = 512;
constexpr int PAD = 1;  // keeps linear filtering from reading a neighbour

}  // namespace

std::u32string utf8_to_utf32(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a continuation byte or an
    // invalid lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A bad or cut-off sequence costs one byte and yields U+FFFD, then decoding resumes at the
    // next byte. The two bytes E2 82 at the end of a string therefore give two replacement
    // characters.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC, the euro
      // sign.
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Text that held invalid bytes does not come back as it was: a lone FF was decoded to U+FFFD and
// is written here as EF BF BD.
std::string utf32_to_utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Glyphs are packed in rows from the top. x and y are the next free corner, and row_h is the
// tallest glyph of the current row, which sets where the next row starts.
struct Font::Page {
  std::shared_ptr<GlyphPage> texture = std::make_shared<GlyphPage>(PAGE_SIZE);
  int x = PAD, y = PAD, row_h = 0;
};

struct Font::SizeCache {
  std::vector<std::unique_ptr<Page>> pages;
  std::unordered_map<uint32_t, GlyphQuad> glyphs;
};

// This body runs before the members are destroyed, so a face opened from memory is closed while
// bytes_ still holds its data.
Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

Font::LoadResult Font::load_file(const std::string& path) {
  if (!library()) return {nullptr, "cannot start FreeType"};
  // FreeType maps the file and reads only the tables and glyphs asked for,
  // so a large face costs the pages of what is shown, not the whole file.
  FT_Face face = nullptr;
  if (FT_New_Face(library(), path.c_str(), 0, &face) != 0 || !face) {
    // Read whole, the bytes say why the face does not open.
    BytesFile f = read_bytes_file(path);
    if (!f.ok) return {nullptr, f.error};
    LoadResult r = load_bytes(std::move(f.bytes), path);
    if (r.font) r.font->path_ = path;
    return r;
  }
  std::shared_ptr<Font> font(new Font());
  // Kept so that emboldened_variant can open the same face again; a font loaded from memory reuses
  // bytes_ instead.
  font->file_ = path;
  LoadResult r = adopt_face(std::move(font), face, path);
  if (r.font) r.font->path_ = path;
  return r;
}

Font::LoadResult Font::load_bytes(std::vector<uint8_t> bytes, const std::string& name) {
  if (!library()) return {nullptr, "cannot start FreeType"};
  std::shared_ptr<Font> font(new Font());
  // FreeType reads from this buffer for as long as the face is open and makes no copy, so the font
  // must own it before the face is opened.
  font->bytes_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  FT_Face face = nullptr;
  FT_Error err =
      FT_New_Memory_Face(library(), font->bytes_->data(), FT_Long(font->bytes_->size()), 0, &face);
  if (err != 0 || !face)
    return {nullptr, "cannot read font " + name + " (FreeType error " + std::to_string(err) + ")"};
  return adopt_face(std::move(font), face, name);
}

// Takes over the opened face: it is closed here on refusal, and otherwise by the font's
// destructor. The refusal comes before face_ is set, so the face is not closed twice.
Font::LoadResult Font::adopt_face(std::shared_ptr<Font> font, void* opened,
                                  const std::string& name) {
  auto face = static_cast<FT_Face>(opened);
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return {nullptr, "cannot use font " + name + ": not a scalable face"};
  }
  font->face_ = face;
  // Every conversion to pixels divides by this, hence at least 1.
  font->units_per_em_ = std::max<int>(1, face->units_per_EM);
  font->ascender_ = face->ascender;
  // FreeType counts the descender as negative below the baseline; here it is stored as a distance,
  // so -200 becomes 200.
  font->descender_ = -face->descender;
  font->has_kerning_ = FT_HAS_KERNING(face);
  FT_ULong gpos_size = 0;
  // GPOS is consulted only when the face has no kerning FreeType can read itself. The first call,
  // with no buffer, asks for the table's length, and the second fills the buffer.
  if (!font->has_kerning_ && FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &gpos_size) == 0 &&
      gpos_size > 0) {
    std::vector<uint8_t> table(gpos_size);
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, table.data(), &gpos_size) == 0) {
      auto kerning = std::make_shared<const GposKerning>(std::move(table));
      if (!kerning->is_empty()) font->gpos_kerning_ = std::move(kerning);
    }
  }
  return {font, ""};
}

std::shared_ptr<Font> Font::get_emboldened() {
  if (is_emboldened()) return shared_from_this();
  Font* v = emboldened_variant();
  return v ? v->shared_from_this() : shared_from_this();
}

// The bold variant is a font of its own, with its own face and caches, because widths and glyph
// images are cached without a note of boldness. It is built once and owned by this font, so the
// raw pointer lasts as long as this font does. A failure returns null and is not remembered.
Font* Font::emboldened_variant() const {
  if (is_emboldened()) return const_cast<Font*>(this);
  if (emboldened_) return emboldened_.get();
  FT_Face face = nullptr;
  const FT_Error err =
      !library() ? FT_Err_Invalid_Library_Handle
      : bytes_   ? FT_New_Memory_Face(library(), bytes_->data(), FT_Long(bytes_->size()), 0, &face)
                 : FT_New_Face(library(), file_.c_str(), 0, &face);
  if (err != 0) return nullptr;  // the face opened once, so this is out of memory
  std::shared_ptr<Font> v(new Font());
  v->path_ = path_;
  v->file_ = file_;
  v->bytes_ = bytes_;
  v->face_ = face;
  v->units_per_em_ = units_per_em_;
  v->ascender_ = ascender_;
  v->descender_ = descender_;
  v->has_kerning_ = has_kerning_;
  v->gpos_kerning_ = gpos_kerning_;
  // At least one unit, since get_glyph_quad thickens outlines only when this is above zero.
  v->embolden_units_ = std::max(1, int(std::lround(units_per_em_ * EMBOLDEN_EM)));
  v->fallback_ = fallback_;
  emboldened_ = std::move(v);
  return emboldened_.get();
}

std::string Font::get_family_name() const {
  auto* f = static_cast<FT_Face>(face_);
  return f && f->family_name ? f->family_name : "";
}

std::string Font::get_style_name() const {
  auto* f = static_cast<FT_Face>(face_);
  return f && f->style_name ? f->style_name : "";
}

double Font::get_ascent(double size) const {
  return ascender_ * size / units_per_em_;
}
double Font::get_descent(double size) const {
  return descender_ * size / units_per_em_;
}

uint32_t Font::glyph_index(char32_t c) const {
  auto it = char_to_glyph_.find(c);
  if (it != char_to_glyph_.end()) return it->second;
  uint32_t g = FT_Get_Char_Index(static_cast<FT_Face>(face_), FT_ULong(c));
  char_to_glyph_.emplace(c, g);
  return g;
}

bool Font::has_char(char32_t c) const {
  return glyph_index(c) != 0;
}

// Advances are cached in font units, so one entry serves all sizes. A glyph that fails to load
// counts as 0, and one with no advance stays at 0 even when emboldened.
int32_t Font::advance_units(uint32_t glyph) const {
  auto it = advances_.find(glyph);
  if (it != advances_.end()) return it->second;
  auto* face = static_cast<FT_Face>(face_);
  int32_t adv = 0;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
    adv = int32_t(face->glyph->advance.x);
  }
  // The emboldened outline is that much wider; the pen moves on by as much.
  if (adv != 0) adv += embolden_units_;
  advances_.emplace(glyph, adv);
  return adv;
}

int32_t Font::kerning_units(uint32_t left, uint32_t right) const {
  // Index 0 is the missing glyph, which has no pairs to kern.
  if (left == 0 || right == 0) return 0;
  if (gpos_kerning_) {
    // The left glyph fills the upper 32 bits, so the pair (3, 5) and the pair (5, 3) get different
    // keys.
    const uint64_t key = uint64_t(left) << 32 | right;
    auto it = gpos_pairs_.find(key);
    if (it != gpos_pairs_.end()) return it->second;
    const int32_t k = gpos_kerning_->pair(left, right);
    gpos_pairs_.emplace(key, k);
    return k;
  }
  if (!has_kerning_) return 0;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(static_cast<FT_Face>(face_), left, right, FT_KERNING_UNSCALED, &k) != 0)
    return 0;
  return int32_t(k.x);
}

const Font* Font::fallback() const {
  const Font* f = fallback_ ? fallback_.get() : default_fallback_font().get();
  // Bold text stays bold in the characters the fallback face supplies.
  if (f && is_emboldened()) f = f->emboldened_variant();
  // A font that is its own fallback has nothing more to offer. The comparison follows the bold
  // swap so that the default font's bold variant recognises itself too.
  return f == this ? nullptr : f;
}

std::vector<PlacedGlyph> Font::layout_line(const std::string& text, double size) const {
  std::vector<PlacedGlyph> out;
  std::u32string cps = utf8_to_utf32(text);
  out.reserve(cps.size());
  double pen = 0.0;
  const Font* prev_font = nullptr;
  uint32_t prev_glyph = 0;
  const Font* fb = nullptr;
  bool fb_looked = false;
  for (char32_t c : cps) {
    if (c == '\n' || c == '\r') continue;
    const Font* f = this;
    uint32_t g = glyph_index(c);
    if (g == 0 && c != ' ') {
      // The fallback is looked up at most once per line, and only when a character is missing. If
      // it lacks the character too, this font's glyph 0 is placed.
      if (!fb_looked) {
        fb = fallback();
        fb_looked = true;
      }
      if (fb && fb->glyph_index(c) != 0) {
        f = fb;
        g = fb->glyph_index(c);
      }
    }
    // Taken from the face that supplies the glyph, as units differ between faces: at size 16, an
    // advance of 500 in a 1000-unit face and one of 1024 in a 2048-unit face both come to 8
    // pixels.
    double scale = size / f->units_per_em_;
    // Glyph indices mean nothing in another face, so there is no kerning where the font changes.
    if (prev_font == f) pen += f->kerning_units(prev_glyph, g) * scale;
    out.push_back(PlacedGlyph{const_cast<Font*>(f), g, float(pen)});
    pen += f->advance_units(g) * scale;
    prev_font = f;
    prev_glyph = g;
  }
  // A sentinel carrying the end of the line, so callers know the width.
  out.push_back(PlacedGlyph{nullptr, 0, float(pen)});
  return out;
}

double Font::width_of_line(const std::string& line, double size) const {
  return layout_line(line, size).back().x;
}

double Font::get_string_width(const std::string& text, double size) const {
  return get_string_size(text, size).x;
}

// Empty text is one line high, and a trailing newline adds a line: "a\n" counts as two.
Vector2 Font::get_string_size(const std::string& text, double size) const {
  double w = 0.0;
  int lines = 1;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    w = std::max(w, width_of_line(text.substr(start, nl - start), size));
    if (nl == std::string::npos) break;
    ++lines;
    start = nl + 1;
  }
  return Vector2(w, get_height(size) * lines);
}

// Each newline starts a paragraph, and words are packed into lines as long as they fit. Leading
// spaces are dropped and runs of them shrink to one. A width of zero or less turns wrapping off,
// leaving only the newlines to split the text.
std::vector<std::string> Font::wrap_lines(const std::string& text, double width,
                                          double size) const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Greedy over words; `line` never holds a trailing space.
    std::string line;
    size_t i = 0;
    bool any = false;
    while (i <= para.size()) {
      size_t sp = para.find(' ', i);
      if (sp == std::string::npos) sp = para.size();
      std::string word = para.substr(i, sp - i);
      i = sp + 1;
      if (word.empty() && sp < para.size()) continue;
      if (word.empty()) break;
      std::string candidate = line.empty() ? word : line + " " + word;
      if (width <= 0 || width_of_line(candidate, size) <= width + 1e-4) {
        line = candidate;
        continue;
      }
      if (!line.empty()) {
        lines.push_back(line);
        any = true;
        line.clear();
      }
      if (width_of_line(word, size) <= width + 1e-4) {
        line = word;
        continue;
      }
      // The word alone is longer than a line: break it between characters.
      std::u32string cps = utf8_to_utf32(word);
      std::u32string piece;
      for (char32_t c : cps) {
        std::u32string next = piece + c;
        // A piece takes its first character whatever its width, so even a width narrower than one
        // glyph gives a character per line and the loop moves on.
        if (!piece.empty() && width_of_line(utf32_to_utf8(next), size) > width + 1e-4) {
          lines.push_back(utf32_to_utf8(piece));
          any = true;
          piece.assign(1, c);
        } else {
          piece = next;
        }
      }
      // The rest of the broken word stays open, so the next word may still join it.
      line = utf32_to_utf8(piece);
    }
    // A blank paragraph keeps its place as an empty line: "a\n\nb" gives three lines.
    if (!line.empty() || !any) lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::string Font::cut_line_to_width(const std::string& line, double width, double size) const {
  if (width_of_line(line, size) <= width + 1e-4) return line;
  // Written as a negation so that a NaN width also ends here.
  if (!(width > 0.0)) return "";
  // Widths grow with every character taken, so the longest fitting
  // beginning is found by halving.
  const std::u32string cps = utf8_to_utf32(line);
  // The first `fits` characters are known to fit and the first `over` are known not to. With 10
  // characters of which 6 fit, the pair goes from 0/10 to 5/10, 5/7 and 6/7, and 6 are kept.
  size_t fits = 0, over = cps.size();
  while (over - fits > 1) {
    const size_t mid = fits + (over - fits) / 2;
    if (width_of_line(utf32_to_utf8(cps.substr(0, mid)), size) <= width + 1e-4)
      fits = mid;
    else
      over = mid;
  }
  return utf32_to_utf8(cps.substr(0, fits));
}

Vector2 Font::get_multiline_string_size(const std::string& text, double width, double size) const {
  std::vector<std::string> lines = wrap_lines(text, width, size);
  double w = 0.0;
  for (const std::string& l : lines) w = std::max(w, width_of_line(l, size));
  return Vector2(w, get_height(size) * double(lines.size()));
}

double Font::get_wrapped_height(const std::string& text, double width, double size) const {
  return get_multiline_string_size(text, width, size).y;
}

GlyphQuad Font::get_glyph_quad(uint32_t glyph, int pixel_size, int outline_px) {
  // Clamped before the cache key is made, so requests for 600 and 512 pixels share one entry.
  pixel_size = std::clamp(pixel_size, 1, 512);
  outline_px = std::clamp(outline_px, 0, 64);
  auto& cache_ptr = sizes_[{pixel_size, outline_px}];
  if (!cache_ptr) cache_ptr = std::make_unique<SizeCache>();
  SizeCache& cache = *cache_ptr;
  auto it = cache.glyphs.find(glyph);
  if (it != cache.glyphs.end()) return it->second;
  GlyphQuad quad;
  auto* face = static_cast<FT_Face>(face_);
  // All sizes share one face, so the size has to be set again before each load.
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixel_size));
  if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) {
    // Failures are cached as a quad without a page, so a glyph that cannot be drawn is not tried
    // again on every use.
    cache.glyphs.emplace(glyph, quad);
    return quad;
  }
  if (embolden_units_ > 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    // The same strength the advance grew by, in 26.6 pixels at this size.
    // FreeType keeps the left edge and the bottom where they were and grows
    // the shape rightwards and upwards, so the extra width lands in the
    // extra advance.
    FT_Pos strength =
        FT_Pos(std::lround(double(embolden_units_) * pixel_size * 64.0 / double(units_per_em_)));
    // This changes the glyph in the face's slot, so it must come before FT_Get_Glyph copies it.
    // With 40 of 1000 units at 25 pixels the strength is 64, one whole pixel.
    FT_Outline_EmboldenXY(&face->glyph->outline, strength, strength);
  }
  FT_Glyph g = nullptr;
  if (FT_Get_Glyph(face->glyph, &g) != 0) {
    cache.glyphs.emplace(glyph, quad);
    return quad;
  }
  if (outline_px > 0 && g->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library(), &stroker) == 0) {
      // The radius is in 1/64 pixel: an outline of 3 becomes 192 and reaches 3 pixels to either
      // side of the contour.
      FT_Stroker_Set(stroker, outline_px * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                     0);
      FT_Glyph_Stroke(&g, stroker, 1);
      FT_Stroker_Done(stroker);
    }
  }
  // On success the outline is freed and g becomes the bitmap glyph; on failure g is still the old
  // glyph and has to be released.
  if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
    FT_Done_Glyph(g);
    cache.glyphs.emplace(glyph, quad);
    return quad;
  }
  auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
  const FT_Bitmap& bm = bg->bitmap;
  int w = int(bm.width), h = int(bm.rows);
  ++rasterised_;
  // A blank glyph such as a space, or one over 510 pixels on a side, gets no page, and its quad
  // stays empty.
  if (w > 0 && h > 0 && w + 2 * PAD <= PAGE_SIZE && h + 2 * PAD <= PAGE_SIZE) {
    if (cache.pages.empty()) cache.pages.push_back(std::make_unique<Page>());
    Page* page = cache.pages.back().get();
    // With x at 500, a glyph 20 wide would end at 521 with its padding, past 512, so it opens a
    // new row below the tallest glyph of this one.
    if (page->x + w + PAD > PAGE_SIZE) {
      page->x = PAD;
      page->y += page->row_h + PAD;
      page->row_h = 0;
    }
    if (page->y + h + PAD > PAGE_SIZE) {
      // Only the newest page takes glyphs; earlier ones stay for the quads that point to them.
      cache.pages.push_back(std::make_unique<Page>());
      page = cache.pages.back().get();
    }
    // Written in place; the rows go to the driver at the page's next draw.
    page->texture->write(Vector2i(page->x, page->y), w, h, bm.buffer, bm.pitch);
    quad.page = page->texture;
    quad.region = Rect2(page->x, page->y, w, h);
    // FreeType measures the top upwards from the baseline while y grows downwards here, so a top
    // of 12 becomes -12.
    quad.offset = Vector2(bg->left, -bg->top);
    quad.size = Vector2(w, h);
    page->x += w + PAD;
    page->row_h = std::max(page->row_h, h);
  }
  // The bitmap belongs to g, so it is released only after the pixels are copied into the page.
  FT_Done_Glyph(g);
  cache.glyphs.emplace(glyph, quad);
  return quad;
}

}  // namespace vellicor::engine
