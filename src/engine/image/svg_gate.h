// The SVG the game's pictures may use, checked before a document reaches the
// rasteriser. The SVG library will draw anything the format allows, and some
// of that (text, filters, patterns, references to other elements) can abort
// the process, take gigabytes or run for minutes on a few hundred bytes; a
// damaged or hand-edited file in the data root must not take the game down.
// So only what our own content draws is let through (paths and basic shapes,
// groups, fills, strokes, gradients), and what stays is bounded: coordinates,
// transform scale, nesting, element and stop counts, and the number of dashes
// a stroke pattern can lay down.
#pragma once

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

// Empty when the document is accepted; otherwise one line saying what was
// refused ("the element <filter>", "transform scale 1e+10", ...).
std::string svg_refusal(std::string_view document);

}  // namespace vellicor::engine
