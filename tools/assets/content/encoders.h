// File encoders the generator writes with: PNG, lossless WebP and 16-bit PCM WAV.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/image.h"

namespace vellicor::content {

// Straight RGBA, 8 bits a channel (RGB where every pixel is opaque). zlib level 3 with the Paeth
// filter: our grainy pictures barely shrink at higher levels, which cost several times as much.
// Empty when libpng fails.
std::vector<uint8_t> encode_png(const engine::Image& image);
// Empty when libwebp refuses the picture.
std::vector<uint8_t> encode_webp_lossless(const engine::Image& image);
// Samples in -1..1, clipped, rounded to 16 bits, one channel.
std::vector<uint8_t> encode_wav_mono16(const std::vector<float>& samples, int sample_rate);

}  // namespace vellicor::content
