// Reading a PNG straight into our Image, for the image module's loader only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/image/image.h"

namespace vellicor::engine {

// Any colour type and depth to straight RGBA8 (16 bits are cut to 8, a
// palette or grey is widened, a transparent colour becomes alpha 0), rows
// decoded straight into the picture's own bytes. The caller has checked the
// signature, the header's size against the caps and that the chunks end
// inside the bytes.
ImageResult read_png(const uint8_t* bytes, size_t size);

}  // namespace vellicor::engine
