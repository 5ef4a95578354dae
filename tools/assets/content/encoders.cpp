#include "encoders.h"

#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vellicor::content {

std::vector<uint8_t> encode_webp_lossless(const engine::Image& image) {
  if (image.is_empty()) return {};
  uint8_t* out = nullptr;
  size_t n = WebPEncodeLosslessRGBA(image.get_data().data(), image.get_width(), image.get_height(),
                                    image.get_width() * 4, &out);
  std::vector<uint8_t> bytes;
  if (n > 0 && out) bytes.assign(out, out + n);
  WebPFree(out);
  return bytes;
}

namespace {

void put_u32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void put_u16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put_tag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> encode_wav_mono16(const std::vector<float>& samples, int sample_rate) {
  std::vector<uint8_t> b;
  uint32_t data_bytes = uint32_t(samples.size() * 2);
  b.reserve(44 + data_bytes);
  put_tag(b, "RIFF");
  put_u32(b, 36 + data_bytes);
  put_tag(b, "WAVE");
  put_tag(b, "fmt ");
  put_u32(b, 16);
  put_u16(b, 1);  // PCM
  put_u16(b, 1);  // mono
  put_u32(b, uint32_t(sample_rate));
  put_u32(b, uint32_t(sample_rate) * 2);
  put_u16(b, 2);
  put_u16(b, 16);
  put_tag(b, "data");
  put_u32(b, data_bytes);
  for (float s : samples) {
    double v = std::isfinite(s) ? std::clamp(double(s), -1.0, 1.0) : 0.0;
    put_u16(b, uint16_t(int16_t(std::lround(v * 32767.0))));
  }
  return b;
}

}  // namespace vellicor::content
