// The last pass of the terrain mask: the relief icons. Each icon is first
// stamped from the relief symbol source; when the stamp leaves no mark (no
// symbol file, an empty symbol, or only blank pixels inside the image), a
// small pen-and-wash painter of the same kind draws it into ink, wash and
// highlight. Icons never touch the water channel (alpha).
//
// Box fractions: in the painters a point (a, b) is the box's top-left corner
// plus (a × s, b × s) for a box of side s.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/image/image.h"
#include "map/relief_icons.h"
#include "map/relief_symbol_source.h"

namespace vellicor {

struct ReliefIconBox {
  engine::Vector2 position;  // top-left corner, mask pixels
  double size = 0.0;         // side
};

// Every icon in list order (the max-blend makes the order irrelevant).
void paint_relief_icons(engine::Image& image, const std::vector<ReliefIcon>& icons,
                        const ReliefSymbolSource& symbols);
// One icon record: "position" and "size" required (a record without them is
// skipped), "variant" default 1, "type" default "hill".
void paint_relief_icon_record(engine::Image& image, const engine::Dictionary& record,
                              const ReliefSymbolSource& symbols);
void paint_relief_icon(engine::Image& image, ReliefIconBox box, const std::string& relief_type,
                       int64_t variant, const ReliefSymbolSource& symbols);

// True when the stamp wrote at least one pixel: mask pixels whose R, G and
// B are all 0.01 or less, and targets outside the image, are skipped; alpha
// is never touched.
bool stamp_symbol_mask(engine::Image& image, const engine::Image& symbol_mask,
                       engine::Vector2i top_left);
// The procedural painter of the type; false for a type without one.
bool paint_procedural_relief_icon(engine::Image& image, ReliefIconBox box,
                                  const std::string& relief_type, int64_t variant);

}  // namespace vellicor
