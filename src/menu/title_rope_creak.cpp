/*
 * Turns the board's movement into an intensity, and that into the pause, pitch and loudness of a
 * burst, and synthesises the fallback creaks as PCM bytes. A creak is a wavering tone plus
 * filtered noise under one envelope. Nothing keeps state between calls: results depend on the
 * arguments alone, with hashed sines in place of a random generator.
 */
#include "menu/title_rope_creak.h"

#include <algorithm>
#include <cmath>

namespace vellicor {

namespace {

constexpr double TAU = 6.283185307179586;

// Rounds down, so negative input also lands in 0 to 1: -0.25 gives 0.75.
double frac(double y) {
  return y - std::floor(y);
}

// Seeded white noise in -1..1: the same (i, v, seed) always gives the same value.
double creak_noise(int64_t i, int variant, int64_t seed) {
  double x = double(i) + 101.0 * variant + double(engine::posmod(seed, 10000));
  return 2.0 * frac(std::sin(12.9898 * x) * 43758.5453) - 1.0;
}

}  // namespace

int rope_creak_generation_rate(int mix_rate) {
  return std::max(mix_rate, ROPE_CREAK_MIN_MIX_RATE);
}

int rope_creak_sample_count(int variant, int mix_rate) {
  // Variant 3 lasts 0.255 s, which at 22050 makes 5623 samples.
  double duration = 0.18 + 0.025 * variant;
  return int(engine::round_half_away(rope_creak_generation_rate(mix_rate) * duration));
}

std::vector<uint8_t> generate_rope_creak_pcm16(int variant, int mix_rate, int64_t seed) {
  const double rate = rope_creak_generation_rate(mix_rate);
  const int n = rope_creak_sample_count(variant, mix_rate);
  const double f = 82.0 + 15.0 * variant;
  const double phi = double(engine::posmod(seed, 1000)) + 73.0 * variant;
  double q = 0.0, tone_phase = 0.0, scratch_phase = 0.0;
  std::vector<uint8_t> bytes(size_t(n) * 2);
  for (int i = 0; i < n; ++i) {
    double life = double(i) / std::max(n - 1, 1);
    double t = i / rate;
    // A smooth rise over the first 7% and a fall to zero at the last sample, so the creak starts
    // and ends without a click.
    double s = engine::clampf(life / 0.07, 0.0, 1.0);
    double envelope = s * s * (3.0 - 2.0 * s) * std::pow(1.0 - life, 1.55);
    double wobble = 0.14 * std::sin(TAU * t * (2.1 + 0.23 * variant) + phi);
    double pulse = std::max(0.0, std::sin(TAU * t * (9.0 + variant) + 0.17 * phi));
    // The phase is summed step by step because the frequency changes from sample to sample;
    // multiplying it by t would make the wave jump.
    tone_phase += TAU * f * (1.0 + wobble + 0.08 * pulse) / rate;
    scratch_phase += TAU * 3.7 * f / rate;
    double noise = creak_noise(i, variant, seed);
    // A low-pass filter: q moves 19% of the way to each new noise value.
    q += (noise - q) * 0.19;
    double tone = 0.5 * std::sin(tone_phase) + 0.22 * std::sin(0.53 * tone_phase + 1.2);
    double scratch = 0.08 * std::sin(scratch_phase) + 0.3 * q + 0.07 * noise;
    double sample = engine::clampf((tone + scratch) * envelope * 0.74, -1.0, 1.0);
    auto value = int16_t(engine::round_half_away(sample * 32767.0));
    auto bits = uint16_t(value);
    bytes[size_t(i) * 2] = uint8_t(bits & 0xff);
    bytes[size_t(i) * 2 + 1] = uint8_t(bits >> 8);
  }
  return bytes;
}

double rope_creak_intensity(engine::Vector2 velocity, double angular_velocity,
                            engine::Vector2 offset, double max_drag_distance) {
  double speed = engine::clampf(velocity.length() / 720.0, 0.0, 1.0);
  double turn = engine::clampf(std::fabs(angular_velocity) / 0.72, 0.0, 1.0);
  // The lower bound of 1 avoids dividing by zero.
  double reach = engine::clampf(offset.length() / std::max(max_drag_distance, 1.0), 0.0, 1.0);
  // The weights add up to 1; 360 pixels a second alone gives 0.29.
  return engine::clampf(0.58 * speed + 0.32 * turn + 0.1 * reach, 0.0, 1.0);
}

double rope_creak_cooldown(double intensity) {
  return engine::lerp(0.34, 0.13, intensity);
}

double rope_creak_variation(int64_t burst_count, int64_t seed) {
  // The wrapping sum avoids signed overflow with extreme seeds.
  return frac(std::sin(12.9898 * double(engine::wrap_add(burst_count, seed))) * 43758.5453);
}

double rope_creak_pitch(double variation, double intensity) {
  return engine::lerp(0.8, 1.08, variation) * engine::lerp(0.92, 1.05, intensity);
}

double rope_creak_volume_db(double volume, double intensity) {
  // The floor of 0.001 keeps the logarithm finite, at -60 dB.
  double linear = engine::clampf(volume * engine::lerp(0.42, 1.0, intensity), 0.001, 1.0);
  return 20.0 * std::log10(linear);
}

}  // namespace vellicor
