// The operations of MoltenPourState that move metal: the aimed and the valve
// pour, the deposit of each poured share into its bucket and the cell field,
// the own model's relaxation and pressure flow, cooling, and the copy-back
// from a mold server.
#include <algorithm>
#include <cmath>

#include "casting/molten_pour_state.h"
#include "engine/core/log.h"

namespace vellicor {

using engine::clampf;
using engine::lerp;
using engine::Vector2;

namespace {

constexpr double MIN_STEP_VOLUME = 0.001;
// Relaxation evens out only fills above this, toward neighbours this much emptier.
constexpr double RELAX_SOURCE_FILL = 0.58;
constexpr double RELAX_MIN_DIFFERENCE = 0.16;
constexpr double RELAX_RATE = 0.045;
constexpr double RELAX_KEEP_FILL = 0.5;
constexpr double RELAX_SOURCE_FLOOR = 0.08;
constexpr double RELAX_HEAT_KEEP = 0.97;
// A deposit's own cell draws more of it than its neighbours.
constexpr double DEPOSIT_CENTER_WEIGHT = 1.6;
// Keeps the weight finite when the point sits on a cell center: 1 / 0.08 = 12.5 there, which the
// center factor raises to 20.
constexpr double DEPOSIT_DISTANCE_FLOOR = 0.08;
constexpr double SERVER_DEPOSIT_STEP_SECONDS = 0.025;
// Summing the accepted parts of a share can leave a remainder of a few units
// in the last place where every cell took its whole part; that is no leftover.
constexpr double LEFTOVER_ROUNDING = 1e-12;
constexpr double FLOW_HEAT_KEEP = 0.98;
constexpr double COOLING_FLUID_STEP_FRACTION = 0.08;

void warn_non_finite(const char* operation) {
  engine::log_warn_once(std::string("MoltenPourState: ignored ") + operation +
                        " with a non-finite input");
}

}  // namespace

// ---------------------------------------------------------------------------
// Pour steps

void MoltenPourState::pour_at_world(Vector2 world_point, double delta_seconds) {
  // Written as a negation so that a NaN time step also leaves here, silently; an infinite one goes
  // on to the test below and is logged.
  if (!pouring || !(delta_seconds > 0.0)) return;
  if (!is_finite(world_point) || !std::isfinite(delta_seconds)) {
    warn_non_finite("an aimed pour step");
    return;
  }
  last_splash_loss = 0.0;
  // Needs last_world_point from the step before, which finish_pour_step overwrites at the end of
  // this one.
  sample_path(world_point);

  const double requested = POUR_RATE_PER_SECOND * delta_seconds;
  // Taken at the metal's heat before this step cools it. With a multiplier of 0.6, a request of
  // 1.0 pours 0.6 and books 0.4 as cold.
  last_flow_multiplier_ = compute_flow_multiplier();
  double volume = requested * last_flow_multiplier_;
  const double cold_loss = std::max(0.0, requested - volume);
  cold_volume += cold_loss;
  if (volume <= MIN_STEP_VOLUME) {
    last_result = "cold";
    finish_pour_step(world_point, delta_seconds);
    return;
  }

  double splash = 0.0;
  if (volume > 0.0 && last_path_length > 0.0) {
    const double speed = last_path_length / delta_seconds;
    if (speed > SPLASH_SPEED_THRESHOLD) {
      // Zero at the threshold speed and rising linearly from there: twice the threshold gives 1 /
      // 2.5 = 0.4, before the cap at MAX_SPLASH_LOSS_FRACTION.
      const double fraction =
          clampf((speed - SPLASH_SPEED_THRESHOLD) / (2.5 * SPLASH_SPEED_THRESHOLD), 0.0,
                 MAX_SPLASH_LOSS_FRACTION);
      splash = volume * fraction;
    }
  }
  if (book_splash(volume, splash, world_point, delta_seconds)) return;

  StepFlags flags;
  const double share = volume / double(samples_.size());
  for (const Sample& sample : samples_) deposit_sample(sample.point, share, flags);
  set_step_outcome(splash, cold_loss, requested, flags);
  finish_pour_step(world_point, delta_seconds);
}

void MoltenPourState::pour_from_inlet(Vector2 world_point, double delta_seconds, double valve_open,
                                      double chain_speed) {
  if (!pouring || !(delta_seconds > 0.0)) return;
  if (!is_finite(world_point) || !std::isfinite(delta_seconds) || !std::isfinite(valve_open) ||
      !std::isfinite(chain_speed)) {
    warn_non_finite("a valve pour step");
    return;
  }
  last_splash_loss = 0.0;
  const double v = clampf(valve_open, 0.0, 1.0);
  last_path_sample_count = 1;
  last_path_length = 0.0;
  last_flow_multiplier_ = compute_flow_multiplier();

  // The exponent below 1 lifts small openings: half open gives 0.5^0.82, about 0.57 of the full
  // valve flow.
  const double requested = POUR_RATE_PER_SECOND * delta_seconds *
                           lerp(0.0, VALVE_MAX_FLOW_MULTIPLIER, std::pow(v, 0.82));
  double volume = requested * last_flow_multiplier_;
  const double slow = clampf((VALVE_SLOW_OPEN_THRESHOLD - v) / VALVE_SLOW_OPEN_THRESHOLD, 0.0, 1.0);
  // The slow-pour term is a penalty only: it does not reduce what flows.
  const double cold_loss = (requested - volume) + slow * VALVE_COLD_LOSS_PER_SECOND * delta_seconds;
  // A shut valve requests nothing, yet slow is then 1, so the full per-second penalty is still
  // booked before the step ends as cold below.
  cold_volume += cold_loss;
  if (volume <= MIN_STEP_VOLUME) {
    last_result = "cold";
    finish_pour_step(world_point, delta_seconds);
    return;
  }

  // Reaches 1 at a fully open valve, as chain_over does at twice its threshold speed. Both
  // together give 0.46 + 0.24 = 0.70 before the cap.
  const double valve_over =
      clampf((v - VALVE_SPLASH_OPEN_THRESHOLD) / (1.0 - VALVE_SPLASH_OPEN_THRESHOLD), 0.0, 1.0);
  const double chain_over = clampf((std::fabs(chain_speed) - VALVE_CHAIN_SPEED_SPLASH_THRESHOLD) /
                                       VALVE_CHAIN_SPEED_SPLASH_THRESHOLD,
                                   0.0, 1.0);
  const double fraction =
      clampf(0.46 * valve_over + 0.24 * chain_over, 0.0, MAX_SPLASH_LOSS_FRACTION);
  const double splash = volume * fraction;
  if (book_splash(volume, splash, world_point, delta_seconds)) return;

  // The flow front: the first bucket from the inlet toward the tip that still
  // has room for a run of metal, judged before this step's deposits.
  const double h = bucket_height();
  int front = BUCKET_COUNT - 1;
  for (int b = bucket_of_point(world_point); b < BUCKET_COUNT; ++b) {
    if (bucket_fills[b] < 0.18) {
      front = b;
      break;
    }
  }
  const double x = world_point.x;
  const double y = world_point.y;
  const double front_y = std::max(y, (front + 0.5) * h);
  // The three shares add up to 1, so the volume left after splash is divided without loss. All
  // keep the inlet's x, so where the outline does not cover that x, deposit_sample books the share
  // as spilled.
  const Sample inlet_samples[3] = {
      {Vector2(x, y), volume * 0.24},
      {Vector2(x, front_y), volume * 0.48},
      {Vector2(x, std::min(0.98 * mold_length_, front_y + 0.85 * h)), volume * 0.28},
  };
  StepFlags flags;
  for (const Sample& sample : inlet_samples) {
    if (sample.share > 0.0) deposit_sample(sample.point, sample.share, flags);
  }
  set_step_outcome(splash, cold_loss, requested, flags);
  finish_pour_step(world_point, delta_seconds);
}

// Books the splash and tells the caller whether the step is over. On true the step has already
// been finished and cooled, so the caller must return at once or the metal would cool twice.
bool MoltenPourState::book_splash(double& volume, double splash, Vector2 world_point,
                                  double delta_seconds) {
  if (splash > 0.0) {
    last_splash_loss = splash;
    splash_loss_volume += splash;
    spilled_volume += splash;
    volume = std::max(0.0, volume - splash);
  }
  // Restores the flow before splash: 0.10 with a splash of 0.02 leaves 0.08 for the mold, adds
  // 0.10 to poured_volume and 0.02 to spilled_volume.
  poured_volume += volume + splash;
  if (volume > MIN_STEP_VOLUME) return false;
  last_result = splash > SPLASH_RESULT_EPSILON ? "splash" : "cold";
  finish_pour_step(world_point, delta_seconds);
  return true;
}

void MoltenPourState::sample_path(Vector2 world_point) {
  samples_.clear();
  last_path_length = 0.0;
  if (has_previous_point_) last_path_length = last_world_point.distance_to(world_point);
  if (!has_previous_point_ || last_path_length <= 0.001) {
    samples_.push_back({world_point, 0.0});
    last_path_sample_count = 1;
    return;
  }
  const double step = std::max(0.05, PATH_SAMPLE_BUCKET_FRACTION * bucket_height());
  // Bounded in floating point before it becomes an integer.
  const double wanted = std::max(2.0, std::ceil(last_path_length / step) + 1.0);
  // At least two points are wanted so that n - 1 below is not zero. A path of 0.12 with a step of
  // 0.05 gives ceil(2.4) + 1 = 4 samples, at t = 0, 1/3, 2/3 and 1.
  const int64_t n = int64_t(std::min(wanted, double(MAX_PATH_SAMPLES)));
  for (int64_t i = 0; i < n; ++i) {
    const double t = double(i) / double(n - 1);
    samples_.push_back({last_world_point.lerp(world_point, t), 0.0});
  }
  last_path_sample_count = n;
}

void MoltenPourState::set_step_outcome(double splash_loss, double cold_loss, double requested,
                                       const StepFlags& flags) {
  if (splash_loss > SPLASH_RESULT_EPSILON) {
    last_result = "splash";
  } else if (flags.spilled) {
    last_result = "spill";
  } else if (flags.overfilled) {
    last_result = "overfill";
  } else if (cold_loss > 0.35 * requested) {
    // For an aimed pour this means a flow multiplier below 0.65, since its cold loss is requested
    // * (1 - multiplier).
    last_result = "cold";
  } else {
    last_result = "inside";
  }
}

void MoltenPourState::finish_pour_step(Vector2 world_point, double delta_seconds) {
  last_world_point = world_point;
  has_previous_point_ = true;
  cool(delta_seconds);
}

// ---------------------------------------------------------------------------
// Deposits

void MoltenPourState::deposit_sample(Vector2 point, double share, StepFlags& flags) {
  // Must come before the bucket lookup, because bucket_of_point clamps any height into a bucket
  // and would credit metal that missed the mold.
  if (!is_point_in_mold(point)) {
    spilled_volume += share;
    flags.spilled = true;
    return;
  }
  const int b = bucket_of_point(point);
  // A bucket holds 1.0 at most: at 0.95, a share of 0.08 adds 0.05 and the remaining 0.03 counts
  // as overfilled.
  const double accepted = std::max(0.0, std::min(share, 1.0 - bucket_fills[b]));
  bucket_fills[b] += accepted;
  const double rest = share - accepted;
  if (rest > 0.0) {
    overfilled_volume += rest;
    flags.overfilled = true;
  }
  // The whole share enters the field: the buckets judge, the cells show.
  if (deposit_into_cells(point, share, heat) > 0.0) flags.overfilled = true;
}

// Spreads an amount over the open, unsolidified cells around the point and returns what they did
// not take. The caller uses that just as an overfill flag; overfilled_volume comes from the
// buckets.
double MoltenPourState::deposit_into_cells(Vector2 point, double amount, double metal_heat) {
  if (!(amount > 0.0)) return 0.0;
  const int c = cell_of_point(point);
  // A point inside the outline can lie in a cell whose center is outside it. Such a cell is masked
  // out, so nothing enters the field and the whole amount is returned.
  if (c < 0 || !mask_[c]) return amount;

  // Room for a spread radius of 1, a 3 by 3 block. A larger CELL_INITIAL_SPREAD_RADIUS could write
  // past both arrays unless they grow with it.
  int candidates[9];
  double weights[9];
  int count = 0;
  double total_weight = 0.0;
  const int column = c % columns_;
  const int row = c / columns_;
  for (int dr = -CELL_INITIAL_SPREAD_RADIUS; dr <= CELL_INITIAL_SPREAD_RADIUS; ++dr) {
    for (int dc = -CELL_INITIAL_SPREAD_RADIUS; dc <= CELL_INITIAL_SPREAD_RADIUS; ++dc) {
      const int n = cell_of(column + dc, row + dr);
      if (n < 0 || !mask_[n] || solid_[n]) continue;
      const double d = point.distance_to(centers_[n]);
      double w = 1.0 / std::max(DEPOSIT_DISTANCE_FLOOR, d + DEPOSIT_DISTANCE_FLOOR);
      if (n == c) w *= DEPOSIT_CENTER_WEIGHT;
      candidates[count] = n;
      weights[count] = w;
      ++count;
      total_weight += w;
    }
  }
  if (count == 0 || !(total_weight > 0.0)) return amount;

  const auto offer = [this, metal_heat](int index, double offered) {
    if (server_) {
      return server_->add_molten(index % columns_, index / columns_, offered, metal_heat);
    }
    return add_to_cell(index, offered, metal_heat);
  };
  double accepted = 0.0;
  for (int k = 0; k < count; ++k)
    accepted += offer(candidates[k], amount * weights[k] / total_weight);
  double leftover = amount - accepted;
  // Offers the whole remainder to the cells in scan order, so metal refused by full cells goes to
  // the first ones with room, no longer by weight.
  for (int k = 0; k < count && leftover > CELL_FILL_EPSILON; ++k) {
    leftover -= offer(candidates[k], leftover);
  }

  if (server_) {
    // Runs once per deposit with a fixed time, so a pour step with ten samples in open cells
    // advances the server ten times, apart from the step taken in cool.
    server_->simulate_molten_step(SERVER_DEPOSIT_STEP_SECONDS, global_fluidity());
    copy_back_from_server();
  } else {
    relax_cells();
  }
  return leftover > LEFTOVER_ROUNDING ? leftover : 0.0;
}

// Fills a cell up to 1.0, returns the part it took and mixes heat by volume: 0.2 at heat 0.5 plus
// 0.3 at heat 1.0 gives (0.1 + 0.3) / 0.5 = 0.8.
double MoltenPourState::add_to_cell(int index, double amount, double incoming_heat) {
  if (!in_field(index) || !mask_[index] || solid_[index] || !(amount > 0.0)) return 0.0;
  const double f = clampf(fill_[index], 0.0, 1.0);
  const double a = std::min(amount, 1.0 - f);
  if (!(a > 0.0)) return 0.0;
  const double old_heat = clampf(heat_[index], 0.0, 1.0);
  fill_[index] = clampf(f + a, 0.0, 1.0);
  heat_[index] = clampf((old_heat * f + incoming_heat * a) / (f + a), 0.0, 1.0);
  return a;
}

void MoltenPourState::relax_cells() {
  const int count = int(mask_.size());
  for (int pass = 0; pass < CELL_FLOW_RELAXATION_PASSES; ++pass) {
    // Plan on the fills as they stand at the start of the pass.
    plan_scratch_.clear();
    for (int i = 0; i < count; ++i) {
      const double f = fill_[i];
      if (!mask_[i] || solid_[i] || !(f > RELAX_SOURCE_FILL)) continue;
      for (int32_t n : neighbors_[i]) {
        // configure_grid packs the valid neighbours to the front, so the first -1 ends the list.
        if (n < 0) break;
        if (!mask_[n] || solid_[n]) continue;
        const double delta = f - fill_[n];
        if (delta > RELAX_MIN_DIFFERENCE) {
          plan_scratch_.push_back(
              {i, n, std::min(RELAX_RATE * delta, std::max(0.0, f - RELAX_KEEP_FILL))});
        }
      }
    }
    for (const PlannedTransfer& t : plan_scratch_) {
      const double amount = std::min(t.amount, std::max(0.0, fill_[t.from] - RELAX_SOURCE_FLOOR));
      if (!(amount > 0.0)) continue;
      fill_[t.from] = std::max(0.0, fill_[t.from] - amount);
      // What the target cannot take is lost.
      add_to_cell(t.to, amount, heat_[t.from] * RELAX_HEAT_KEEP);
    }
  }
}

// ---------------------------------------------------------------------------
// Flow and cooling

void MoltenPourState::simulate_fluid_step(double delta_seconds) {
  // Cleared before the early returns, so a zero or invalid step reports no flow instead of
  // repeating the last one's.
  last_flow_volume = 0.0;
  active_flow_cell_count = 0;
  segments_.clear();
  if (!(delta_seconds > 0.0) || mask_.empty()) return;
  if (!std::isfinite(delta_seconds)) {
    warn_non_finite("a fluid step");
    return;
  }
  if (server_) {
    server_->simulate_molten_step(delta_seconds, global_fluidity());
    copy_back_from_server();
    last_flow_volume = server_->get_last_flow_volume();
    active_flow_cell_count = server_->get_active_flow_cell_count();
    if (last_flow_volume > FLUID_MIN_TRANSFER) total_flowed_volume += last_flow_volume;
    return;
  }
  own_fluid_step(delta_seconds);
}

// Moves metal by pressure and fill differences in two phases: transfers are gathered in
// change_scratch_ and applied together at the end, so no source reacts to metal that another has
// just moved.
void MoltenPourState::own_fluid_step(double delta_seconds) {
  const int count = int(mask_.size());
  // Every decision reads the field as it stands at the start of the step.
  pressure_scratch_.resize(count);
  for (int i = 0; i < count; ++i) pressure_scratch_[i] = mask_[i] ? cell_pressure(i) : 0.0;
  change_scratch_.assign(count, 0.0);

  const double rate = FLUID_PRESSURE_FLOW_RATE_PER_SECOND * delta_seconds;
  for (int i = 0; i < count; ++i) {
    if (!mask_[i] || solid_[i]) continue;
    const double source_fill = fill_[i];
    if (source_fill <= FLUID_SOURCE_RESERVE) continue;
    const double fluidity = cell_fluidity(i);
    if (fluidity <= 0.02) continue;
    const double budget = std::min(source_fill - FLUID_SOURCE_RESERVE, rate * fluidity);
    if (budget <= FLUID_MIN_TRANSFER) continue;
    const double pressure = pressure_scratch_[i];

    int targets[8];
    double weights[8];
    int target_count = 0;
    double total_weight = 0.0;
    for (int32_t n : neighbors_[i]) {
      if (n < 0) break;
      if (!mask_[n] || solid_[n]) continue;
      const double dp = pressure - pressure_scratch_[n];
      const double df = source_fill - fill_[n];
      // A neighbour is passed over for level only when both differences are small. A fuller but
      // colder cell, whose pressure is low, can still flow by its fill difference.
      if (dp <= FLUID_PRESSURE_THRESHOLD && df <= FLUID_SETTLED_PRESSURE_DELTA) continue;
      if (1.0 - fill_[n] <= FLUID_MIN_TRANSFER) continue;
      const double w = std::max(dp, 0.65 * df);
      targets[target_count] = n;
      weights[target_count] = w;
      ++target_count;
      total_weight += w;
    }
    if (target_count == 0) continue;

    double moved = 0.0;
    for (int k = 0; k < target_count; ++k) {
      const int n = targets[k];
      // Limited by the target's room, the weighted share and the budget left. With a budget of 0.1
      // and weights 3 and 1 the shares are 0.075 and 0.025; if the first target has room for 0.02,
      // the rest of its share stays in the source.
      const double transfer =
          std::min({1.0 - fill_[n], budget * weights[k] / total_weight, budget - moved});
      if (transfer <= FLUID_MIN_TRANSFER) continue;
      change_scratch_[i] -= transfer;
      change_scratch_[n] += transfer;
      moved += transfer;
      last_flow_volume += transfer;
      segments_.push_back({i, n, centers_[i], centers_[n], clampf(18.0 * transfer, 0.08, 1.0),
                           clampf(std::max(heat_[i], heat_[n]), 0.0, 1.0), transfer});
      if (moved >= budget - FLUID_MIN_TRANSFER) break;
    }
    if (moved > FLUID_MIN_TRANSFER) ++active_flow_cell_count;
  }

  // Each recorded transfer is above this same minimum, so the test holds only when there was none;
  // segments_ is then empty too.
  if (last_flow_volume <= FLUID_MIN_TRANSFER) {
    last_flow_volume = 0.0;
    active_flow_cell_count = 0;
    return;
  }
  total_flowed_volume += last_flow_volume;
  for (int i = 0; i < count; ++i) {
    const double change = change_scratch_[i];
    if (change == 0.0) continue;
    // Several sources may push one target past full; the excess is lost.
    fill_[i] = clampf(fill_[i] + change, 0.0, 1.0);
    if (change > 0.0) {
      // Warmed from the metal's own heat, not the source cell's: with the metal at 0.8, a cell at
      // 0.5 becomes 0.8 * 0.98 = 0.784.
      heat_[i] = clampf(std::max(heat_[i], heat) * FLOW_HEAT_KEEP, 0.0, 1.0);
    } else if (fill_[i] <= CELL_FILL_EPSILON) {
      heat_[i] = 0.0;
      solid_[i] = 0;
    }
  }
}

void MoltenPourState::cool(double delta_seconds) {
  if (!(delta_seconds > 0.0)) return;
  if (!std::isfinite(delta_seconds)) {
    warn_non_finite("cooling");
    return;
  }
  // Flow runs before the heat drops, on 8% of the time: cooling for 0.1 s moves metal for 0.008 s.
  simulate_fluid_step(COOLING_FLUID_STEP_FRACTION * delta_seconds);
  heat = clampf(heat - COOLING_RATE_PER_SECOND * delta_seconds, 0.0, 1.0);
  const double loss = CELL_COOLING_RATE_PER_SECOND * delta_seconds * (1.0 + 0.35 * viscosity);
  const int count = int(mask_.size());
  for (int i = 0; i < count; ++i) {
    if (!(fill_[i] > CELL_FILL_EPSILON)) continue;
    heat_[i] = std::max(0.0, heat_[i] - loss);
    // Later warmth does not lift the mark; it goes when the cell drains or the pour is reset.
    if (heat_[i] <= CELL_SOLID_HEAT_THRESHOLD) solid_[i] = 1;
    // Without this the next copy-back would bring back the server's warmer value and undo the
    // cooling.
    if (server_) server_->set_cell_heat(i % columns_, i / columns_, heat_[i]);
  }
  last_flow_multiplier_ = compute_flow_multiplier();
}

void MoltenPourState::copy_back_from_server() {
  const int count = int(mask_.size());
  // Snapshots carry no solid mark, so the marks are saved before the arrays are cleared. Cells the
  // server does not report stay at zero.
  flag_scratch_.assign(solid_.begin(), solid_.end());
  std::fill(fill_.begin(), fill_.end(), 0.0);
  std::fill(heat_.begin(), heat_.end(), 0.0);
  std::fill(solid_.begin(), solid_.end(), uint8_t(0));

  server_->read_cell_snapshots(snapshot_scratch_);
  for (const MoldCellSnapshot& s : snapshot_scratch_) {
    const int i = cell_of(s.column, s.row);
    if (i < 0 || i >= count || !mask_[i]) continue;
    fill_[i] = clampf(s.amount, 0.0, 1.0);
    heat_[i] = clampf(s.has_heat ? s.heat : heat, 0.0, 1.0);
    solid_[i] = flag_scratch_[i] && fill_[i] > CELL_FILL_EPSILON ? 1 : 0;
  }

  segments_.clear();
  server_->read_last_flow_segments(flow_record_scratch_);
  for (const MoldFlowRecord& r : flow_record_scratch_) {
    const int from = cell_of(r.from_cell.x, r.from_cell.y);
    const int to = cell_of(r.to_cell.x, r.to_cell.y);
    if (from < 0 || to < 0) continue;
    segments_.push_back({from, to, centers_[from], centers_[to], clampf(r.intensity, 0.0, 1.0),
                         clampf(r.has_heat ? r.heat : heat, 0.0, 1.0), std::max(0.0, r.volume)});
  }
}

}  // namespace vellicor
