// VantrelReliefSymbolLibrary: the map's hand-drawn relief symbols. Reads the
// relief symbol file (a JSON object of id → {view_box, body}, small SVG
// drawings) and turns a symbol into a three-channel mask at a pixel size:
// R ink, G wash, B highlight, alpha 1 (see relief_symbol_source.h).
//
// The file is read on first need, not at construction, and again on every
// need until it has yielded a non-empty object. Masks are cached by id, size
// and wash mode for the life of the instance and handed out as copies, so
// callers may draw into what they get. Not thread-safe: one owner at a time.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/image/image.h"
#include "map/relief_symbol_source.h"

namespace vellicor {

class VantrelReliefSymbolLibrary final : public ReliefSymbolSource {
 public:
  static constexpr double INK_LUMINANCE_THRESHOLD = 0.72;
  static constexpr double HIGHLIGHT_LUMINANCE_THRESHOLD = 0.78;
  static constexpr int RASTER_SUPERSAMPLE_FACTOR = 3;
  // Under the data root (engine::data_path), so --data-dir reaches it.
  static constexpr const char* SYMBOL_FILE = "data/relief_symbols.json";
  static constexpr const char* ATTRIBUTION = "Relief symbols drawn for Vellicor's parchment map";
  // Each body is checked by the SVG gate when the file is read, as drawn at
  // this side: the largest raster the map and the designer ask for (a
  // 128-pixel mask at three times its size). A body refused there is said
  // once and drawn as nothing; one refused only at a larger raster is said
  // once when first asked for.
  static constexpr int CHECKED_RASTER_SIDE = 384;

  // Reads engine::data_path(SYMBOL_FILE), resolved when first needed.
  VantrelReliefSymbolLibrary() = default;
  // Reads the given file instead (tests, tools).
  explicit VantrelReliefSymbolLibrary(std::string file_path) : file_path_(std::move(file_path)) {}

  // Sorted ascending by character codes; empty when the file is missing or unreadable.
  std::vector<std::string> get_source_symbol_ids() const;
  bool has_source_symbol(const std::string& source_id) const;
  std::string get_source_symbol_id(const std::string& relief_type, int64_t variant) const override;
  // Fill-wash conversion when the type is a landform (mount, mount_snow, vulcan, hill).
  engine::Image rasterize_symbol_mask(const std::string& relief_type, int64_t variant,
                                      engine::Vector2i requested_size) const override;
  // The symbol source_id, or the last-resort id when the file lacks it; the
  // fill-wash conversion follows the resolved id's name.
  engine::Image rasterize_source_symbol_mask(const std::string& source_id,
                                             engine::Vector2i requested_size) const;
  int get_raster_supersample_factor() const { return RASTER_SUPERSAMPLE_FACTOR; }

  // How many masks the cache holds (for tests of sharing).
  size_t cached_mask_count() const { return cache_.size(); }

 private:
  struct Entry {
    bool drawable = false;  // an object with string view_box and body
    std::string view_box;
    std::string body;
  };
  using SymbolMap = std::map<std::string, Entry>;

  const SymbolMap& symbols() const;
  std::string symbol_file_path() const;
  bool has(const std::string& id) const;
  std::string source_id_with_variant(const char* prefix, int64_t variant, int64_t first,
                                     int64_t last, const char* fallback) const;
  engine::Image mask_from_source_id(const std::string& source_id, engine::Vector2i output_size,
                                    bool fill_wash) const;
  engine::Image rasterize_source_svg(const std::string& source_id,
                                     engine::Vector2i raster_size) const;

  std::string file_path_;
  mutable SymbolMap symbols_;
  mutable std::map<std::string, engine::Image> cache_;
};

// The mask passes, exposed for tests: every pixel of `source` with alpha
// above 0.01 fills the raster up to a one-pixel border, centred, proportions kept.
engine::Image fit_visible_relief_pixels(const engine::Image& source);
// Luminance, darkness and edge strength to ink, wash and highlight.
engine::Image convert_relief_source_to_mask(const engine::Image& source, bool fill_wash);
// Spreads ink by one pixel (side neighbours 0.58, diagonal 0.42 of it).
engine::Image embolden_relief_ink(const engine::Image& mask);

}  // namespace vellicor
