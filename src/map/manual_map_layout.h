// The manual map designer's layout: placed relief stamps and the pockets kept
// free for content, with their record and file forms.
//
// The layout file is UTF-8 JSON: an object with `version` 1, `canvas_bounds`
// (`x`, `y`, `width`, `height`), `pockets` ({`center`: [x, y], `radius`,
// `kind`}) and `symbols` ({`source_id`, `position`: [x, y], `scale`,
// `rotation` in radians}). It is written with tab indents, keys sorted and
// no final newline, reals in their shortest round-trip form, so a file read
// and written again keeps its bytes. Readers never fail on an entry: junk
// reads as defaults or is skipped (see read_layout_records).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

inline constexpr const char* RESERVED_CONTENT_POCKET = "reserved_content_pocket";
inline constexpr const char* MANUAL_MAP_LAYOUT_FILE = "manual_map_layout.json";

struct PlacedSymbol {
  std::string source_id;
  engine::Vector2 position;
  double scale = 1.0;
  double rotation = 0.0;  // radians
  engine::Dictionary to_dictionary() const;
  bool operator==(const PlacedSymbol&) const = default;
};

struct GenerationPocket {
  engine::Vector2 center;
  double radius = 0.0;
  std::string kind = RESERVED_CONTENT_POCKET;
  engine::Dictionary to_dictionary() const;
  bool operator==(const GenerationPocket&) const = default;
};

struct ManualMapLayout {
  std::vector<GenerationPocket> pockets;
  std::vector<PlacedSymbol> symbols;
};

// A 2D vector as is; a list of two or more entries as (first, second); an
// object as (`x`, `y`), each 0 when missing; else (0, 0). Entries that are
// not numbers, or lie beyond the float range, read as 0.
engine::Vector2 layout_position_from_variant(const engine::Variant& value);

// The records of a layout record or file object: `pockets` and `symbols`
// that are not arrays count as none, entries that are not objects are
// skipped, and a symbol whose id `has_symbol` refuses is dropped.
ManualMapLayout read_layout_records(const engine::Dictionary& layout,
                                    const std::function<bool(const std::string&)>& has_symbol);

// The layout file's text.
std::string layout_file_text(engine::Rect2 canvas_bounds, const ManualMapLayout& layout);

}  // namespace vellicor
