// The forge blade model: what the forge screen pays per frame (state, a held
// strike's preview), per released strike and per new blade, each as a record
// and typed, a long session, and the whole seeded fuzz audit.
#include <benchmark/benchmark.h>

#include <memory>

#include "casting/blade_mold_profile.h"
#include "engine/core/rng.h"
#include "forge/forge_blade_model.h"
#include "verify/procedural_sword_forge_fuzz_audit.h"

namespace {

using vellicor::BladeMoldProfile;
using vellicor::ForgeBladeModel;
using vellicor::engine::Dictionary;
using vellicor::engine::Vector2;

const Dictionary SOURCE = {
    {"forge_heat", 0.68}, {"quality", 64}, {"defects", vellicor::engine::Array{"pore"}}};

ForgeBladeModel configured() {
  ForgeBladeModel m;
  const BladeMoldProfile profile;
  m.configure(&profile, SOURCE);
  return m;
}

Vector2 aim(const ForgeBladeModel& m, double fraction, double bias) {
  const Dictionary s = m.sample_section(fraction);
  return Vector2(s.get_float("x"), s.get_float("center") + s.get_float("width") * 0.5 * bias);
}

void BM_Configure(benchmark::State& state) {
  const BladeMoldProfile profile;
  ForgeBladeModel m;
  for (auto _ : state) {
    m.configure(&profile, SOURCE);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Configure);

void BM_GetState(benchmark::State& state) {
  const ForgeBladeModel m = configured();
  for (auto _ : state) benchmark::DoNotOptimize(m.get_state());
}
BENCHMARK(BM_GetState);

// One working blow on a fresh blade (the copy is outside the timing), made
// by blow(model, point, power).
template <typename Blow>
void time_blow(benchmark::State& state, Blow blow) {
  const ForgeBladeModel fresh = configured();
  const Vector2 hit = aim(fresh, 0.52, 0.3);
  for (auto _ : state) {
    state.PauseTiming();
    ForgeBladeModel m = fresh;
    state.ResumeTiming();
    benchmark::DoNotOptimize(blow(m, hit, 0.72));
  }
}

// One preview with its 33 section records, edge and face alternating.
template <typename Preview>
void time_preview(benchmark::State& state, Preview preview) {
  ForgeBladeModel face = configured();
  ForgeBladeModel edge = configured();
  edge.set_edge_strike_enabled(true);
  const Vector2 hit = aim(face, 0.52, 0.3);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(preview((i++ & 1) ? edge : face, hit, 0.78));
}

void BM_ApplyStrike(benchmark::State& state) {
  time_blow(state,
            [](ForgeBladeModel& m, Vector2 p, double power) { return m.apply_strike(p, power); });
}
BENCHMARK(BM_ApplyStrike);

// The typed call the forge screen makes.
void BM_StrikeTyped(benchmark::State& state) {
  time_blow(state, [](ForgeBladeModel& m, Vector2 p, double power) { return m.strike(p, power); });
}
BENCHMARK(BM_StrikeTyped);

void BM_StrikePreview(benchmark::State& state) {
  time_preview(state, [](const ForgeBladeModel& m, Vector2 p, double power) {
    return m.get_strike_preview(p, power);
  });
}
BENCHMARK(BM_StrikePreview);

// Typed, as the screen takes it every frame of a held strike.
void BM_StrikePreviewTyped(benchmark::State& state) {
  time_preview(state, [](const ForgeBladeModel& m, Vector2 p, double power) {
    return m.preview_strike(p, power);
  });
}
BENCHMARK(BM_StrikePreviewTyped);

// 320 blows as a player lands them (random aims, powers, reheats), a new
// blade whenever one breaks.
void BM_Session320Strikes(benchmark::State& state) {
  const BladeMoldProfile profile;
  int64_t breaks = 0;
  for (auto _ : state) {
    ForgeBladeModel m;
    m.configure(&profile, SOURCE, 11);
    vellicor::engine::Rng rng(5);
    for (int n = 0; n < 320; ++n) {
      if (m.is_finished()) {
        m.configure(&profile, SOURCE, 11 + n);
        ++breaks;
      }
      if (n % 9 == 0) m.reheat(0.2);
      if (n % 13 == 0) m.cycle_blade_orientation(1);
      m.advance_time(0.4);
      benchmark::DoNotOptimize(
          m.apply_strike(aim(m, rng.randf(), rng.randf_range(-0.9, 0.9)), rng.randf()));
    }
  }
  state.counters["breaks_per_session"] = double(breaks) / double(state.iterations());
}
BENCHMARK(BM_Session320Strikes)->Unit(benchmark::kMillisecond);

void BM_FuzzAudit(benchmark::State& state) {
  int64_t breaks = 0;
  for (auto _ : state) {
    const vellicor::ForgeFuzzAuditResult r = vellicor::ProceduralSwordForgeFuzzAudit::run();
    if (!r.passed) state.SkipWithError(r.failure.c_str());
    breaks = r.breaks;
  }
  state.counters["breaks"] = double(breaks);
}
BENCHMARK(BM_FuzzAudit)->Unit(benchmark::kMillisecond);

}  // namespace
