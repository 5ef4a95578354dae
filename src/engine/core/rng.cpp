#include "engine/core/rng.h"

#include <bit>
#include <cmath>
#include <random>

#include "engine/core/math.h"

namespace vellicor::engine {

uint32_t Rng::next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ull + (inc_ | 1ull);
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

void Rng::set_seed(uint64_t seed) {
  seed_ = seed;
  state_ = 0;
  inc_ = (DEFAULT_INC << 1u) | 1u;
  next();
  state_ += seed;
  next();
}

uint32_t Rng::randi() {
  return next();
}

uint32_t Rng::randi_bounded(uint32_t bound) {
  if (bound == 0) return 0;
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = next();
    if (r >= threshold) return r % bound;
  }
}

int64_t Rng::randi_range(int64_t from, int64_t to) {
  if (from == to) return from;
  int64_t lo = from < to ? from : to;
  uint64_t span = uint64_t(from < to ? to - from : from - to);
  if (span >= 0xffffffffull) return lo + int64_t((uint64_t(next()) << 32 | next()) % (span + 1));
  return lo + int64_t(randi_bounded(uint32_t(span) + 1u));
}

float Rng::unit_closed() {
  // The bits of two draws as the fraction of a binary number: the leading
  // zeros of the first set the exponent, the second gives the digits. The
  // digits' top bit is set, so a draw with k leading zeros lands in
  // [2^-(k+1), 2^-k), which it does with probability 2^-(k+1): uniform.
  // Rounding the digits to float can carry up to the next power of two, so
  // 1.0 itself comes out now and then.
  uint32_t exp_offset = next();
  if (exp_offset == 0) return 0.0f;
  return std::ldexp(float(next() | 0x80000001u), -32 - std::countl_zero(exp_offset));
}

double Rng::randf() {
  float v = unit_closed();
  return v >= 1.0f ? double(std::nextafter(1.0f, 0.0f)) : double(v);
}

double Rng::randf_range(double from, double to) {
  float t = unit_closed();
  float r = t * (float(to) - float(from)) + float(from);
  return double(r);
}

double Rng::randfn(double mean, double deviation) {
  double u = randf();
  if (u < 1e-5) u += 1e-5;
  return mean + deviation * (std::cos(TAU * randf()) * std::sqrt(-2.0 * std::log(u)));
}

Rng& global_rng() {
  static Rng rng([] {
    std::random_device rd;
    return (uint64_t(rd()) << 32) ^ rd();
  }());
  return rng;
}

void seed_global_rng(uint64_t seed) {
  global_rng().set_seed(seed);
}

}  // namespace vellicor::engine
