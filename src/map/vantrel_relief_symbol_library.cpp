/*
 * Draws relief symbols from SVG bodies and turns them into ink, wash and highlight masks. A
 * request by type and variant is first resolved to a symbol id, while a request by id goes
 * straight on if the file has it; both meet in mask_from_source_id. There the drawing is
 * rasterised at three times the wanted size, fitted to its frame, converted by luminance and
 * edges, thickened and scaled down. The symbol table and the finished masks are filled lazily from
 * const methods, so even a read may change the instance. Bodies that cannot be drawn end as blank
 * masks, not as errors to the caller.
 */
#include "map/vantrel_relief_symbol_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/grid_neighbours.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/text.h"
#include "engine/image/svg.h"
#include "engine/image/svg_gate.h"
#include "map/relief_icons.h"
#include "map/terrain_mask_raster.h"

namespace vellicor {

namespace {

using engine::Image;
using engine::Vector2i;
using mask_raster::channel_byte;

// Compared with byte / 255, so alpha bytes 0 to 2 count as invisible and 3 (0.0118) is the first
// visible one.
constexpr double VISIBLE_ALPHA = 0.01;
// Line symbols take ink from alpha byte 31 upward, which drops the faint fringe of antialiased
// strokes.
constexpr double INK_ALPHA = 0.12;
// Both pixels of a pair must exceed this before their luminances are compared.
constexpr double EDGE_ALPHA = 0.05;
// Fainter ink than this is kept but not spread to its neighbours.
constexpr double EMBOLDEN_INK = 0.04;

// One relief type and its numbered symbols, first to last inclusive. The fallback is a complete
// id, used when neither form of the chosen number is in the file.
struct SymbolRange {
  const char* type;
  const char* prefix;
  int64_t first;
  int64_t last;
  const char* fallback;
};

// Where a range starts at 2, symbol 1 is reached only as the fallback; where it starts at 1, the
// fallback is the grey form of symbol 1.
constexpr SymbolRange SYMBOL_RANGES[] = {
    {RELIEF_MOUNT, "mount", 2, 7, "relief-mount-1"},
    {RELIEF_MOUNT_SNOW, "mountSnow", 1, 6, "relief-mountSnow-1-bw"},
    {RELIEF_VULCAN, "vulcan", 1, 3, "relief-vulcan-1-bw"},
    {RELIEF_HILL, "hill", 2, 5, "relief-hill-1"},
    {RELIEF_DECIDUOUS, "deciduous", 2, 3, "relief-deciduous-1"},
    {RELIEF_CONIFER, "conifer", 2, 2, "relief-conifer-1"},
    {RELIEF_CONIFER_SNOW, "coniferSnow", 1, 1, "relief-coniferSnow-1-bw"},
    {RELIEF_ACACIA, "acacia", 2, 2, "relief-acacia-1"},
    {RELIEF_PALM, "palm", 2, 2, "relief-palm-1"},
    {RELIEF_GRASS, "grass", 2, 2, "relief-grass-1"},
    {RELIEF_SWAMP, "swamp", 2, 3, "relief-swamp-1"},
    {RELIEF_DUNE, "dune", 2, 2, "relief-dune-1"},
    {RELIEF_CACTUS, "cactus", 1, 3, "relief-cactus-1-bw"},
    {RELIEF_DEAD_TREE, "deadTree", 1, 2, "relief-deadTree-1-bw"},
};

bool is_fill_wash_type(const std::string& t) {
  return t == RELIEF_MOUNT || t == RELIEF_MOUNT_SNOW || t == RELIEF_VULCAN || t == RELIEF_HILL;
}

// The counterpart of is_fill_wash_type for callers that have only an id; a landform added to one
// list belongs in the other too. An id shorter than a prefix simply compares unequal.
bool is_fill_wash_id(std::string_view id) {
  for (std::string_view prefix :
       {"relief-mount-", "relief-mountSnow-", "relief-vulcan-", "relief-hill-"}) {
    if (id.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

double byte_value(uint8_t b) {
  return b / 255.0;
}

// The weights add up to 1, so white gives 1 and black 0. They act on the stored bytes as they are,
// and alpha is ignored, so callers have to weigh it in themselves.
double luminance(const uint8_t* px) {
  return 0.2126 * byte_value(px[0]) + 0.7152 * byte_value(px[1]) + 0.0722 * byte_value(px[2]);
}

// The smallest rectangle of pixels with alpha above 0.01; zero size when none.
engine::Rect2i visible_alpha_rect(const Image& image) {
  const int w = image.get_width();
  const int h = image.get_height();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  const auto& d = image.get_data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (byte_value(d[(size_t(y) * w + x) * 4 + 3]) <= VISIBLE_ALPHA) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  // x1 stays at −1 unless some pixel passed the test, so it alone tells that nothing is visible.
  if (x1 < 0) return engine::Rect2i(0, 0, 0, 0);
  return engine::Rect2i(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

Image downsample_mask(const Image& mask, Vector2i output_size) {
  if (mask.get_size() == output_size) return mask;
  return mask.resized(output_size.x, output_size.y);
}

// The wash flag belongs in the key because one id can be wanted both ways: requests by type take
// the flag from the type, requests by id from the id's name. A key reads like
// "relief-mount-2:64,64:3x:true".
std::string cache_key(const std::string& id, Vector2i size, bool fill_wash) {
  return id + ":" + std::to_string(size.x) + "," + std::to_string(size.y) + ":" +
         std::to_string(VantrelReliefSymbolLibrary::RASTER_SUPERSAMPLE_FACTOR) +
         "x:" + (fill_wash ? "true" : "false");
}

// One warning a body for the whole process, whichever instance and size
// met it first: every heightmap owns a library of its own.
void warn_body_once(const std::string& path, const std::string& id, const std::string& what) {
  static std::mutex lock;
  static std::set<std::string> warned;
  {
    const std::lock_guard<std::mutex> hold(lock);
    // The set is shared by all instances, hence the mutex; its scope ends before logging, so the
    // lock is not held during the write.
    if (!warned.insert(path + '\n' + id).second) return;
  }
  engine::log_warn("relief symbols: " + path + ": " + id + " " + what);
}

// A symbol's body as a whole document of the given pixel size.
std::string symbol_document(const std::string& view_box, const std::string& body, Vector2i size) {
  // The viewBox keeps the drawing's own coordinates while width and height set the pixels, so one
  // body serves every raster size.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size.x) +
         "\" height=\"" + std::to_string(size.y) + "\" viewBox=\"" + view_box + "\">" + body +
         "</svg>";
}

}  // namespace

Image fit_visible_relief_pixels(const Image& source) {
  const engine::Rect2i rect = visible_alpha_rect(source);
  // A fully transparent raster goes back unchanged; the scale below would otherwise divide by
  // zero.
  if (rect.size.x <= 0 || rect.size.y <= 0) return source;
  const int w = source.get_width();
  const int h = source.get_height();
  const Image cut = source.get_region(rect);
  // The smaller ratio keeps the proportions, and the 2 pixels taken off leave the border into
  // which emboldening can spread. In a 96 × 96 source a visible 47 × 20 part gets s = 2, becomes
  // 94 × 40 and lands at (1, 28).
  const double s =
      std::min(double(std::max(w - 2, 1)) / rect.size.x, double(std::max(h - 2, 1)) / rect.size.y);
  const int fw = std::max(1, int(std::round(rect.size.x * s)));
  const int fh = std::max(1, int(std::round(rect.size.y * s)));
  const Image fitted = cut.resized(fw, fh);
  Image out = Image::create(w, h, engine::Color(0, 0, 0, 0));
  out.blit_rect(fitted, engine::Rect2i(0, 0, fw, fh),
                Vector2i(int(std::floor((w - fw) / 2.0)), int(std::floor((h - fh) / 2.0))));
  return out;
}

Image convert_relief_source_to_mask(const Image& source, bool fill_wash) {
  const int w = source.get_width();
  const int h = source.get_height();
  Image out = empty_relief_mask(source.get_size());
  const auto& d = source.get_data();
  std::vector<double> alpha(size_t(w) * size_t(h));
  std::vector<double> lum(alpha.size());
  for (size_t i = 0; i < alpha.size(); ++i) {
    alpha[i] = byte_value(d[i * 4 + 3]);
    lum[i] = luminance(&d[i * 4]);
  }
  // The largest step in alpha or luminance to the four side neighbours, times 2.4: a step of 0.25
  // gives 0.6, and anything from about 0.42 up gives 1.
  auto edge_strength = [&](int x, int y) {
    const size_t i = size_t(y) * w + x;
    const double a = alpha[i];
    const double l = lum[i];
    double strength = 0.0;
    const int dx[] = {-1, 1, 0, 0};
    const int dy[] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
      const int nx = x + dx[k];
      const int ny = y + dy[k];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
        // Beyond the raster counts as transparent, so a shape cut off by the frame still gets an
        // outline there.
        strength = std::max(strength, a);
        continue;
      }
      const size_t j = size_t(ny) * w + nx;
      strength = std::max(strength, std::abs(a - alpha[j]));
      // The colour stored under a nearly transparent pixel means little, so it must not create an
      // edge.
      if (a > EDGE_ALPHA && alpha[j] > EDGE_ALPHA)
        strength = std::max(strength, std::abs(l - lum[j]));
    }
    return std::clamp(2.4 * strength, 0.0, 1.0);
  };
  const double ink_threshold = VantrelReliefSymbolLibrary::INK_LUMINANCE_THRESHOLD;
  const double light_threshold = VantrelReliefSymbolLibrary::HIGHLIGHT_LUMINANCE_THRESHOLD;
  auto& o = out.data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      const double a = alpha[i];
      if (a <= VISIBLE_ALPHA) continue;
      const double l = lum[i];
      // Darkness falls from 1 at black to 0 at luminance 0.72, and brightness rises from 0 at 0.78
      // to 1 at white: 0.36 is half dark, 0.89 half bright, and tones between the two thresholds
      // are neither.
      const double darkness = std::clamp((ink_threshold - l) / ink_threshold, 0.0, 1.0);
      const double brightness =
          std::clamp((l - light_threshold) / (1.0 - light_threshold), 0.0, 1.0);
      const double edge = edge_strength(x, y);
      double ink = 0.0, wash = 0.0, highlight = 0.0;
      // Landforms get ink only at edges, so a flat black area has ink 0 and wash 0.22. An opaque
      // black pixel on a full edge has ink 0.96 and a wash of 0.46 capped to 0.38.
      if (fill_wash) {
        ink = std::max(0.96 * edge, 0.55 * darkness * edge) * a;
        wash = std::clamp(0.22 * darkness + 0.24 * edge, 0.0, 0.38) * a;
        highlight = std::clamp(0.2 * brightness + 0.58 * brightness * edge, 0.0, 0.62) * a;
      } else if (a > INK_ALPHA) {
        // Line symbols keep dark areas solid even away from edges: opaque black gives 0.82. From
        // luminance 0.48 up only the outline is inked, and wash and highlight stay 0.
        ink = l < 0.48 ? std::max(0.82 * darkness * a, 0.72 * edge) : 0.92 * edge;
      }
      // The gain brings ink to full strength from about 0.74 upward, so both 0.82 and 0.96 above
      // end as byte 255.
      o[i * 4 + 0] = channel_byte(std::clamp(1.35 * ink, 0.0, 1.0));
      o[i * 4 + 1] = channel_byte(wash);
      o[i * 4 + 2] = channel_byte(highlight);
      o[i * 4 + 3] = 255;
    }
  }
  return out;
}

// Reads from the untouched mask and writes to a copy, so ink spreads exactly one pixel; reading
// the copy would let it creep on along the scan.
Image embolden_relief_ink(const Image& mask) {
  Image out = mask;
  const int w = mask.get_width();
  const int h = mask.get_height();
  const auto& d = mask.get_data();
  auto& o = out.data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double ink = byte_value(d[(size_t(y) * w + x) * 4]);
      if (ink <= EMBOLDEN_INK) continue;
      engine::for_each_eight_neighbour_offset([&](engine::Vector2i offset) {
        const int nx = x + offset.x;
        const int ny = y + offset.y;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
        uint8_t& r = o[(size_t(ny) * w + nx) * 4];
        const bool straight = offset.x == 0 || offset.y == 0;
        // Taking the larger value keeps existing ink from being lowered. Full ink gives 148 to a
        // side neighbour and 107 to a diagonal one.
        r = std::max(r, channel_byte(ink * (straight ? 0.58 : 0.42)));
      });
    }
  }
  return out;
}

const VantrelReliefSymbolLibrary::SymbolMap& VantrelReliefSymbolLibrary::symbols() const {
  // Once filled, the map is not changed again, so the returned reference and iterators into it
  // stay valid as long as the instance.
  if (!symbols_.empty()) return symbols_;
  const std::string path = symbol_file_path();
  engine::TextFile file = engine::read_text_file(path);
  std::string problem;
  if (!file.ok) {
    problem = file.error;
  } else {
    engine::JsonParseResult parsed = engine::parse_json(file.text);
    if (!parsed.ok) {
      problem = parsed.error;
    } else if (!parsed.value.is_dictionary()) {
      problem = "the top level is not an object";
    } else {
      for (const auto& [key, value] : parsed.value.as_dict()) {
        if (!key.is_string()) continue;
        Entry entry;
        if (value.is_dictionary()) {
          const engine::Dictionary d = value.as_dict();
          const engine::Variant* view_box = d.find("view_box");
          const engine::Variant* body = d.find("body");
          if (view_box && body && view_box->is_string() && body->is_string()) {
            entry.drawable = true;
            entry.view_box = view_box->as_string();
            entry.body = body->as_string();
          }
        }
        if (entry.drawable) {
          // Checked once here, at the largest raster the map asks for, so a
          // damaged body is said once and never drawn.
          const Vector2i size(CHECKED_RASTER_SIDE, CHECKED_RASTER_SIDE);
          const std::string why = engine::svg_refusal(
              symbol_document(entry.view_box, entry.body, size), size.x, size.y);
          if (!why.empty()) {
            entry.drawable = false;
            warn_body_once(path, key.as_string(), "refused and drawn as nothing (" + why + ")");
          }
        }
        // Entries of the wrong shape or with a refused body are stored too, marked not drawable:
        // has() finds them, and they draw as blank instead of giving way to a fallback.
        symbols_[key.as_string()] = std::move(entry);
      }
    }
  }
  if (!problem.empty()) {
    // Once per process: the map still draws, its icons by hand.
    engine::log_warn_once("relief symbols: cannot use " + path + " (" + problem +
                          "); relief icons are drawn by hand");
  }
  return symbols_;
}

std::string VantrelReliefSymbolLibrary::symbol_file_path() const {
  return file_path_.empty() ? engine::data_path(SYMBOL_FILE) : file_path_;
}

bool VantrelReliefSymbolLibrary::has(const std::string& id) const {
  return symbols().count(id) != 0;
}

std::vector<std::string> VantrelReliefSymbolLibrary::get_source_symbol_ids() const {
  std::vector<std::string> ids;
  for (const auto& [id, entry] : symbols()) ids.push_back(id);
  return ids;  // std::map keeps byte order
}

bool VantrelReliefSymbolLibrary::has_source_symbol(const std::string& source_id) const {
  return has(source_id);
}

// Wraps the 1-based variant into the range, with values below 1 read as 1: for mount (2 to 7)
// variant 1 gives symbol 2, 6 gives 7, and 7 gives 2 again. The coloured form is preferred to the
// "-bw" one, then the fallback, then the last resort, which is returned without a check that the
// file has it.
std::string VantrelReliefSymbolLibrary::source_id_with_variant(const char* prefix, int64_t variant,
                                                               int64_t first, int64_t last,
                                                               const char* fallback) const {
  const int64_t count = std::max<int64_t>(last - first + 1, 1);
  const int64_t v = std::max<int64_t>(variant, 1) - 1;
  const int64_t n = first + ((v % count) + count) % count;
  const std::string coloured = std::string("relief-") + prefix + "-" + std::to_string(n);
  if (has(coloured)) return coloured;
  const std::string grey = coloured + "-bw";
  if (has(grey)) return grey;
  if (has(fallback)) return fallback;
  return RELIEF_LAST_RESORT_SYMBOL_ID;
}

std::string VantrelReliefSymbolLibrary::get_source_symbol_id(const std::string& relief_type,
                                                             int64_t variant) const {
  for (const SymbolRange& r : SYMBOL_RANGES) {
    if (relief_type == r.type) {
      return source_id_with_variant(r.prefix, variant, r.first, r.last, r.fallback);
    }
  }
  return RELIEF_LAST_RESORT_SYMBOL_ID;
}

Image VantrelReliefSymbolLibrary::rasterize_symbol_mask(const std::string& relief_type,
                                                        int64_t variant,
                                                        Vector2i requested_size) const {
  // The wash flag follows the requested type, so a landform that fell back to another symbol is
  // still washed. Clamping comes before the cache lookup, so sizes that clamp alike share one
  // mask.
  return mask_from_source_id(get_source_symbol_id(relief_type, variant),
                             clamped_relief_mask_size(requested_size),
                             is_fill_wash_type(relief_type));
}

Image VantrelReliefSymbolLibrary::rasterize_source_symbol_mask(const std::string& source_id,
                                                               Vector2i requested_size) const {
  // Resolved before the cache key is built, so all unknown ids share the last resort's mask.
  const std::string id = has(source_id) ? source_id : RELIEF_LAST_RESORT_SYMBOL_ID;
  return mask_from_source_id(id, clamped_relief_mask_size(requested_size), is_fill_wash_id(id));
}

// Whatever goes wrong, the result has exactly raster_size pixels; the later passes and the scaling
// down rely on that size.
Image VantrelReliefSymbolLibrary::rasterize_source_svg(const std::string& source_id,
                                                       Vector2i raster_size) const {
  const Image transparent = Image::create(raster_size.x, raster_size.y, engine::Color(0, 0, 0, 0));
  const auto it = symbols().find(source_id);
  // The last-resort id can be absent as well, for instance when the file could not be read.
  if (it == symbols().end() || !it->second.drawable) return transparent;
  engine::ImageResult r =
      engine::rasterize_svg(symbol_document(it->second.view_box, it->second.body, raster_size),
                            raster_size.x, raster_size.y);
  if (!r.ok) {
    // Past the checked size a body may ask too much of the rasteriser.
    warn_body_once(symbol_file_path(), source_id,
                   engine::format("drawn as nothing at %d x %d (%s)", int64_t(raster_size.x),
                                  int64_t(raster_size.y), r.error));
    return transparent;
  }
  if (r.image.is_empty()) return transparent;
  if (r.image.get_size() != raster_size) return r.image.resized(raster_size.x, raster_size.y);
  return r.image;
}

// The single path to a finished mask, and the only place that fills the cache. A blank mask is
// cached like any other, so a failed drawing is not tried again at that size.
Image VantrelReliefSymbolLibrary::mask_from_source_id(const std::string& source_id,
                                                      Vector2i output_size, bool fill_wash) const {
  const std::string key = cache_key(source_id, output_size, fill_wash);
  if (const auto it = cache_.find(key); it != cache_.end()) return it->second;
  // A 64-pixel mask is drawn at 192, and a 128-pixel one at 384, the side at which bodies were
  // checked.
  const Vector2i raster_size(output_size.x * RASTER_SUPERSAMPLE_FACTOR,
                             output_size.y * RASTER_SUPERSAMPLE_FACTOR);
  // The order matters: fitting first gives every symbol the same margin, and scaling down last
  // lets edge finding and the one-pixel spread work on the fine raster, where a pixel is a third
  // of a final one.
  const Image source = fit_visible_relief_pixels(rasterize_source_svg(source_id, raster_size));
  const Image mask = downsample_mask(
      embolden_relief_ink(convert_relief_source_to_mask(source, fill_wash)), output_size);
  cache_.emplace(key, mask);
  return mask;
}

}  // namespace vellicor
