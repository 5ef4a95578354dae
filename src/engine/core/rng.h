// Seedable pseudo-random generator (PCG32, XSH-RR output), and the one
// process-wide generator the combat dice use.
//
// Generators take explicit seeds so results repeat; only combat dice draw from
// `global_rng()`, which is seeded from entropy unless a test pins it.
#pragma once

#include <cstdint>

namespace vellicor::engine {

class Rng {
 public:
  static constexpr uint64_t DEFAULT_SEED = 12047754176567800795ull;
  static constexpr uint64_t DEFAULT_INC = 1442695040888963407ull;

  Rng() { set_seed(DEFAULT_SEED); }
  explicit Rng(uint64_t seed) { set_seed(seed); }

  void set_seed(uint64_t seed);
  uint64_t get_seed() const { return seed_; }
  uint64_t get_state() const { return state_; }
  void set_state(uint64_t state) { state_ = state; }

  // 32 random bits.
  uint32_t randi();
  // Uniform in [0, bound) without modulo bias; 0 for bound 0.
  uint32_t randi_bounded(uint32_t bound);
  // Uniform integer in [min(from, to), max(from, to)], both ends included.
  int64_t randi_range(int64_t from, int64_t to);
  // Uniform real in [0, 1).
  double randf();
  // Uniform real in [from, to], both ends reachable.
  double randf_range(double from, double to);
  // Normal distribution (Box-Muller).
  double randfn(double mean = 0.0, double deviation = 1.0);

 private:
  uint32_t next();
  // Uniform real in [0, 1], both ends reachable.
  float unit_closed();
  uint64_t seed_ = 0;
  uint64_t state_ = 0;
  uint64_t inc_ = DEFAULT_INC;
};

// The process-wide generator, seeded from entropy at first use.
Rng& global_rng();
// Test seam: reseed the process-wide generator.
void seed_global_rng(uint64_t seed);

}  // namespace vellicor::engine
