// File encoders the generator writes with: lossless WebP and 16-bit PCM WAV.
// PNG goes through engine::Image.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/image.h"

namespace vellicor::content {

// Empty when libwebp refuses the picture.
std::vector<uint8_t> encode_webp_lossless(const engine::Image& image);
// Samples in -1..1, clipped, rounded to 16 bits, one channel.
std::vector<uint8_t> encode_wav_mono16(const std::vector<float>& samples, int sample_rate);

}  // namespace vellicor::content
