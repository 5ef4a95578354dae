// The SVG the game's pictures may use, checked before a document reaches the
// rasteriser. The SVG library will draw anything the format allows, and some
// of that (text, filters, patterns, references to other elements or files)
// can abort the process, take gigabytes or run for minutes on a few hundred
// bytes; a damaged or hand-edited file in the data root must not take the
// game down.
//
// So the gate reads the document with the XML parser itself (UTF-8 only, no
// document type, no entities but the five predefined ones, no network),
// walks the tree against an allow-list of what our own content draws (paths
// and basic shapes, groups, fills, strokes, gradients), each value against
// its grammar, and writes a document of its own from what it allowed: that
// is all the library is handed, so nothing it did not check can reach the
// library whatever its spelling. What stays is bounded twice: by counts and
// coordinates here, and by the raster work it asks for at the size it will
// be drawn (svg_work_refusal).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vellicor::engine {

// Bounds of what the gate accepts; beyond them a document is refused.
inline constexpr size_t SVG_MAX_BYTES = size_t(4) << 20;
inline constexpr int SVG_MAX_DEPTH = 32;
inline constexpr int SVG_MAX_ELEMENTS = 50000;
inline constexpr int SVG_MAX_GRADIENT_STOPS = 256;
// Any coordinate, length or view box value, in user units.
inline constexpr double SVG_MAX_COORDINATE = 1e6;
// The largest factor the nested transforms may scale a drawing by.
inline constexpr double SVG_MAX_TRANSFORM_SCALE = 1e4;
// Dashes a whole document's dashed strokes may lay down, and the values one
// dash pattern may list.
inline constexpr double SVG_MAX_DASHES = 1e5;
inline constexpr int SVG_MAX_DASH_VALUES = 64;

namespace svg {
struct DrawingWork;
}

struct SvgGateResult {
  // Empty when the document is accepted; otherwise one line of plain text
  // saying what was refused ("the element <filter>", "transform scale
  // 1e+10", ...), its values quoted with odd bytes escaped.
  std::string refusal;
  // The gate's own document, written from what it allowed; empty when refused.
  std::string document;
  // The size the document states for itself in pixels (its width and height,
  // else its view box), as the gate reads it.
  bool sized = false;
  double own_width = 0, own_height = 0;
  std::shared_ptr<const svg::DrawingWork> work;

  bool accepted() const { return refusal.empty(); }
};

SvgGateResult svg_gate(std::string_view document);

// Empty when the accepted drawing's raster work fits the budget drawn at
// width x height pixels from its own size of own_width x own_height, scaled
// to fit (the rasteriser's own reading of that size); otherwise one line
// naming the cause. The budget keeps a drawing under about half a second
// and 256 MB on one core.
std::string svg_work_refusal(const SvgGateResult& gated, int width, int height, double own_width,
                             double own_height);

// Both at once, as rasterize_svg applies them: empty when the document would
// be drawn at width x height (0 x 0: at its own size as the gate reads it).
std::string svg_refusal(std::string_view document, int width, int height);

}  // namespace vellicor::engine
