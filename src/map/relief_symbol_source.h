// The relief symbol ids the terrain hands to its painters: the narrow seam
// between the heightmap and the relief symbol library.
//
// The library proper (the symbol file, its variant ranges and the symbol
// masks) plugs in behind this interface. Until it does, the terrain uses
// MissingReliefSymbols, which answers like a library whose symbol file could
// not be read: every lookup ends at the last-resort id.
#pragma once

#include <cstdint>
#include <string>

namespace vellicor {

inline constexpr const char* RELIEF_LAST_RESORT_SYMBOL_ID = "relief-dune-1";

class ReliefSymbolSource {
 public:
  virtual ~ReliefSymbolSource() = default;
  // The symbol id for a relief type and a variant number (variants from 1).
  virtual std::string get_source_symbol_id(const std::string& relief_type,
                                           int64_t variant) const = 0;
};

class MissingReliefSymbols final : public ReliefSymbolSource {
 public:
  std::string get_source_symbol_id(const std::string&, int64_t) const override {
    return RELIEF_LAST_RESORT_SYMBOL_ID;
  }
};

}  // namespace vellicor
