/*
 * Builds a mono creak in two passes: the first feeds irregular clicks and faint noise through four
 * parallel resonators, the second scales the result by its measured peak. One seeded generator
 * supplies every random draw in sequence, so adding or reordering draws changes the sound of a
 * given seed.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/rng.h"

namespace vellicor::content {

namespace {

// A two-pole resonator: rings at `freq` Hz and fades with `decay` seconds.
struct Resonator {
  double a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;
  Resonator(double freq, double decay, double rate, double g) {
    // The ring falls to 1/e after `decay` seconds: 0.018 s at 24000 Hz is 432 samples, r about
    // 0.9977.
    double r = std::exp(-1.0 / (decay * rate));
    a1 = 2.0 * r * std::cos(engine::TAU * freq / rate);
    a2 = -r * r;
    gain = g;
  }
  double step(double x) {
    double y = x * gain + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

}  // namespace

std::vector<float> synthesize_rope_creak(uint64_t seed, int sample_rate) {
  engine::Rng rng(seed);
  // At the 8000 Hz floor the highest resonance, 820 * 3.41 or about 2796 Hz, still fits below half
  // the rate.
  double rate = std::max(sample_rate, 8000);
  double length = rng.randf_range(0.38, 0.72);
  size_t n = size_t(length * rate);
  std::vector<float> out(n, 0.0f);
  double wood = rng.randf_range(520.0, 820.0);
  Resonator body[] = {Resonator(wood, 0.018, rate, 0.6), Resonator(wood * 2.13, 0.011, rate, 0.35),
                      Resonator(wood * 3.41, 0.007, rate, 0.22),
                      Resonator(190.0, 0.03, rate, 0.25)};
  // The click rate climbs as the rope tightens, then slackens.
  double start_hz = rng.randf_range(38.0, 70.0);
  double peak_hz = start_hz * rng.randf_range(1.8, 3.2);
  double next_click = 0.0;
  double phase_noise = 0.0;
  double peak = 1e-9;
  std::vector<double> raw(n, 0.0);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / rate;
    double u = t / length;
    double env = std::sin(engine::PI * std::pow(u, 0.7)) * (1.0 - 0.4 * u);
    double excite = 0.0;
    if (t >= next_click) {
      excite = (0.6 + rng.randf_range(0.0, 0.6)) * env;
      double hz = start_hz + (peak_hz - start_hz) * std::sin(engine::PI * u);
      // At 50 Hz the next click comes 15 to 26 ms later.
      next_click = t + (1.0 / hz) * rng.randf_range(0.75, 1.3);
    }
    // Smoothed noise that stays within -1 to 1; it is added to the input and shifts no phase.
    phase_noise = phase_noise * 0.6 + rng.randf_range(-1.0, 1.0) * 0.4;
    double x = excite + phase_noise * 0.03 * env;
    double y = 0.0;
    for (Resonator& r : body) y += r.step(x);
    raw[i] = y;
    peak = std::max(peak, std::fabs(y));
  }
  // A 4 ms ramp takes both end samples to zero, avoiding a snap.
  double fade = 0.004 * rate;
  for (size_t i = 0; i < n; ++i) {
    double g = std::min({1.0, double(i) / fade, double(n - 1 - i) / fade});
    out[i] = float(raw[i] / peak * 0.7 * g);
  }
  return out;
}

}  // namespace vellicor::content
