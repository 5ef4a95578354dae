// The relief symbols the terrain hands to its painters: the narrow seam
// between the heightmap and the relief symbol library.
//
// The library proper (VantrelReliefSymbolLibrary: the symbol file, its
// variant ranges and the symbol masks) plugs in behind this interface.
// MissingReliefSymbols answers like a library whose symbol file could not be
// read: every lookup ends at the last-resort id and every mask is empty, so
// the painters draw every icon by hand.
//
// A symbol mask is RGBA8: R ink, G wash, B highlight, alpha 1 everywhere; a
// pixel where the symbol has nothing is (0, 0, 0, 1).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/image/image.h"

namespace vellicor {

inline constexpr const char* RELIEF_LAST_RESORT_SYMBOL_ID = "relief-dune-1";
// Masks are at least this many pixels on a side.
inline constexpr int RELIEF_MASK_MIN_SIDE = 4;
// And at most this many: the library rasterises at three times the size, so a
// mistaken request cannot ask for gigabytes.
inline constexpr int RELIEF_MASK_MAX_SIDE = 1024;

inline engine::Vector2i clamped_relief_mask_size(engine::Vector2i size) {
  return {std::clamp(size.x, RELIEF_MASK_MIN_SIDE, RELIEF_MASK_MAX_SIDE),
          std::clamp(size.y, RELIEF_MASK_MIN_SIDE, RELIEF_MASK_MAX_SIDE)};
}

// An empty mask: (0, 0, 0, 1) everywhere.
inline engine::Image empty_relief_mask(engine::Vector2i size) {
  return engine::Image::create(size.x, size.y, engine::Color(0, 0, 0, 1));
}

class ReliefSymbolSource {
 public:
  virtual ~ReliefSymbolSource() = default;
  // The symbol id for a relief type and a variant number (variants from 1).
  virtual std::string get_source_symbol_id(const std::string& relief_type,
                                           int64_t variant) const = 0;
  // The mask of that symbol at the requested size (each side raised to 4).
  virtual engine::Image rasterize_symbol_mask(const std::string& relief_type, int64_t variant,
                                              engine::Vector2i requested_size) const = 0;
};

class MissingReliefSymbols final : public ReliefSymbolSource {
 public:
  std::string get_source_symbol_id(const std::string&, int64_t) const override {
    return RELIEF_LAST_RESORT_SYMBOL_ID;
  }
  engine::Image rasterize_symbol_mask(const std::string&, int64_t,
                                      engine::Vector2i requested_size) const override {
    return empty_relief_mask(clamped_relief_mask_size(requested_size));
  }
};

}  // namespace vellicor
