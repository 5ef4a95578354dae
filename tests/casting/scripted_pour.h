// A fixed valve pour of the default longsword mold, as a casting screen would
// drive it: 60 steps a second for 6 s through one inlet with a valve and chain
// schedule (a ramp, a steady run, a jerked chain that splashes, a slower run
// and a nearly closed valve), then 1.4 s of settling after the chain is let go.
// Shared by the determinism test and the benchmark.
#pragma once

#include "casting/molten_pour_state.h"

namespace vellicor::testing {

inline constexpr double SCRIPTED_POUR_STEP_SECONDS = 1.0 / 60.0;
inline constexpr int SCRIPTED_POUR_FRAMES = 360;
inline constexpr int SCRIPTED_SETTLE_FRAMES = 84;

struct ValveFrame {
  double valve = 0.0;
  double chain_speed = 0.0;
};

inline ValveFrame scripted_valve_frame(int frame) {
  const double t = frame * SCRIPTED_POUR_STEP_SECONDS;
  if (t < 1.0) return {0.8 * t, 0.8};
  if (t < 2.5) return {0.6, 0.0};
  if (t < 3.0) return {0.95, 1.5};
  if (t < 4.5) return {0.45, -0.3};
  return {0.15, 0.0};
}

inline void run_scripted_pour(MoltenPourState& state) {
  const engine::Vector2 inlet(0.0, 0.65);
  state.begin_pour();
  for (int frame = 0; frame < SCRIPTED_POUR_FRAMES; ++frame) {
    const ValveFrame f = scripted_valve_frame(frame);
    state.pour_from_inlet(inlet, SCRIPTED_POUR_STEP_SECONDS, f.valve, f.chain_speed);
  }
  state.end_pour();
  for (int frame = 0; frame < SCRIPTED_SETTLE_FRAMES; ++frame) {
    state.simulate_fluid_step(SCRIPTED_POUR_STEP_SECONDS);
    state.cool(SCRIPTED_POUR_STEP_SECONDS);
  }
}

}  // namespace vellicor::testing
