// The relief symbol file: small SVG drawings of landforms and plants for the
// parchment map, keyed "relief-NAME-N" with "-bw" grey twins. Only paths,
// fills and strokes (what the SVG rasteriser reads). Landforms have pale
// faces with mid-tone shaded sides under dark outlines; trees, grass and the
// like have light interiors under dark outlines, so the map's mask reader
// finds ink, wash and highlight where it looks for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vellicor::content {

inline constexpr const char* RELIEF_SYMBOLS_PATH = "data/relief_symbols.json";
// Who drew the symbols, for the library's attribution string.
inline constexpr const char* RELIEF_SYMBOLS_ATTRIBUTION =
    "Relief symbols drawn by the Vellicor content generator (tools/assets), same licence as the "
    "game";

// Every id the file holds, sorted.
std::vector<std::string> relief_symbol_ids();
// Mountains, snowy mountains, volcanoes and hills: shaded with wash and highlight.
bool is_fill_wash_symbol(const std::string& id);
// The SVG body of one id (empty for an unknown id).
std::string relief_symbol_body(const std::string& id);
// The whole file.
std::string relief_symbols_json();

}  // namespace vellicor::content
