// The generated rope creaks: lengths, silent ends, stable bytes, the rate
// floor, and the burst arithmetic.
#include "menu/title_rope_creak.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vellicor {
namespace {

// The stored hashes below hold only for this start value, this multiplier and the
// xor-then-multiply order; altering one means renewing the whole table.
uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// Bytes are read low first, and the last cast brings the sign back: 0xFF, 0xFF gives 65535, then
// −1. The index counts samples, so 2 * i + 1 must lie inside the buffer.
int16_t sample_at(const std::vector<uint8_t>& pcm, size_t i) {
  return int16_t(uint16_t(pcm[2 * i]) | uint16_t(pcm[2 * i + 1]) << 8);
}

TEST(RopeCreak, GeneratedVariantsHaveTheirLengthsSilentEndsAndStoredBytes) {
  struct Case {
    int variant;
    int samples;
    uint64_t hash;
  };
  // Taken from the first generation; a change to the synthesis must fail here.
  const Case cases[] = {
      {0, 4320, 0x696ff6f8f5e5c399ull},
      {1, 4920, 0x259ddb3925841166ull},
      {2, 5520, 0x556e2461b1b94793ull},
      {3, 6120, 0x61db3d49827480d5ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    std::vector<uint8_t> pcm = generate_rope_creak_pcm16(c.variant, 24000, 52170);
    // Fatal on purpose: the sample reads below index by c.samples and would run past a shorter
    // buffer.
    ASSERT_EQ(pcm.size(), size_t(c.samples) * 2);
    EXPECT_EQ(rope_creak_sample_count(c.variant, 24000), c.samples);
    EXPECT_EQ(sample_at(pcm, 0), 0);
    EXPECT_EQ(sample_at(pcm, size_t(c.samples) - 1), 0);
    int16_t loudest = 0;
    for (size_t i = 0; i < size_t(c.samples); ++i)
      loudest = std::max<int16_t>(loudest, int16_t(std::abs(sample_at(pcm, i))));
    EXPECT_GT(loudest, 3000) << "a creak should be audible";
    // On a mismatch the new hash is printed in hex, the form the table uses.
    EXPECT_EQ(fnv1a(pcm), c.hash) << std::hex << fnv1a(pcm);
    EXPECT_EQ(pcm, generate_rope_creak_pcm16(c.variant, 24000, 52170)) << "same seed, same bytes";
  }
  EXPECT_NE(generate_rope_creak_pcm16(0, 24000, 52170), generate_rope_creak_pcm16(0, 24000, 52171));
}

TEST(RopeCreak, RatesBelowTheFloorGenerateAtTheFloor) {
  // Zero and negative rates are accepted too and raised to the floor.
  for (int rate : {0, -5, 8000, 22049}) {
    EXPECT_EQ(rope_creak_generation_rate(rate), ROPE_CREAK_MIN_MIX_RATE);
    for (int v = 0; v < ROPE_CREAK_VARIANT_COUNT; ++v)
      EXPECT_EQ(generate_rope_creak_pcm16(v, rate, 52170),
                generate_rope_creak_pcm16(v, ROPE_CREAK_MIN_MIX_RATE, 52170));
  }
  EXPECT_EQ(rope_creak_generation_rate(48000), 48000);
  // Duration is what stays fixed: variant 0 lasts 0.18 s, so 4320 samples at 24000 become 8640 at
  // 48000.
  EXPECT_EQ(rope_creak_sample_count(0, 48000), 8640);
}

TEST(RopeCreak, BurstArithmetic) {
  using engine::Vector2;
  struct Case {
    Vector2 velocity;
    double angular;
    Vector2 offset;
    double intensity;
  };
  // Speed adds up to 0.58 (full at 720), spin up to 0.32 (full at 0.72) and offset up to 0.1 (full
  // at 360). Signs don't matter and each part is capped by itself, so huge inputs sum to 1.0; the
  // last case takes half of each.
  const Case cases[] = {
      {{0, 0}, 0.0, {0, 0}, 0.0},      {{720, 0}, 0.0, {0, 0}, 0.58},
      {{0, -2000}, 0.0, {0, 0}, 0.58}, {{0, 0}, -0.72, {0, 0}, 0.32},
      {{0, 0}, 0.0, {0, 360}, 0.1},    {{0, 0}, 0.0, {0, 900}, 0.1},
      {{1e6, 0}, 9.0, {0, 1e6}, 1.0},  {{360, 0}, 0.36, {180, 0}, 0.29 + 0.16 + 0.05},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(rope_creak_intensity(c.velocity, c.angular, c.offset, 360), c.intensity, 1e-6);
  // Both points lie on 0.34 − 0.21 × the argument: 0.34 − 0.0378 = 0.3022.
  EXPECT_NEAR(rope_creak_cooldown(0.18), 0.3022, 1e-9);
  EXPECT_NEAR(rope_creak_cooldown(0.78), 0.1762, 1e-9);
  EXPECT_NEAR(rope_creak_volume_db(0.36, 1.0), 20 * std::log10(0.36), 1e-9);
  // A zero factor has no finite logarithm, so the result stops at −60 dB.
  EXPECT_NEAR(rope_creak_volume_db(0.0, 0.5), -60.0, 1e-9);
  EXPECT_NEAR(rope_creak_pitch(0.0, 0.0), 0.8 * 0.92, 1e-9);
  EXPECT_NEAR(rope_creak_pitch(1.0, 1.0), 1.08 * 1.05, 1e-9);
  // The largest counter must still give a value in the half-open range from 0 to 1.
  for (int64_t n : {int64_t(1), int64_t(2), INT64_MAX}) {
    double v = rope_creak_variation(n, 52170);
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
  }
}

}  // namespace
}  // namespace vellicor
