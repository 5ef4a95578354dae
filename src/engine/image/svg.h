// SVG documents rasterised at a chosen pixel size (through librsvg, drawing
// with cairo).
#pragma once

#include <string>
#include <vector>

#include "engine/image/image.h"

namespace vellicor::engine {

// Rasterises the document to width × height pixels (the document is scaled
// to fit from the top-left corner, keeping its aspect; 0 × 0 keeps the
// document's own size). A document that is not SVG, cannot be parsed, states
// no size when asked for its own, or whose own size is past the picture caps
// (engine/image/image.h) is refused.
ImageResult rasterize_svg(const std::string& svg_text, int width, int height);
ImageResult rasterize_svg_file(const std::string& path, int width, int height);

}  // namespace vellicor::engine
