/*
 * Forwards relief symbol lookups to one shared source, which both constructors leave non-null.
 */
#include "map/parchment_terrain_heightmap.h"

#include <utility>

namespace vellicor {

ParchmentTerrainHeightmap::ParchmentTerrainHeightmap()
    : symbols_(std::make_shared<VantrelReliefSymbolLibrary>()) {}

// Null is swapped for MissingReliefSymbols here because generate_mask_image and relief_symbols()
// dereference symbols_ without a check.
ParchmentTerrainHeightmap::ParchmentTerrainHeightmap(
    std::shared_ptr<const ReliefSymbolSource> symbols)
    : symbols_(symbols ? std::move(symbols) : std::make_shared<MissingReliefSymbols>()) {}

std::string ParchmentTerrainHeightmap::get_relief_source_symbol_id(const std::string& relief_type,
                                                                   int64_t variant) const {
  return symbols_->get_source_symbol_id(relief_type, variant);
}

}  // namespace vellicor
