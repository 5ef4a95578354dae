// SVG documents rasterised at a chosen pixel size (through SDL2_image).
#pragma once

#include <string>
#include <vector>

#include "engine/image/image.h"

namespace vellicor::engine {

// Rasterises the document to width × height pixels (the document is scaled
// to fit; 0 × 0 keeps the document's own size). A document that is not SVG, or cannot be parsed, is
// refused.
ImageResult rasterize_svg(const std::string& svg_text, int width, int height);
ImageResult rasterize_svg_file(const std::string& path, int width, int height);

}  // namespace vellicor::engine
