// The hammer blow: reshaping, heat effects, work hardening, material loss and
// the volume refit, then cracks, damage and breaking.
#include <algorithm>
#include <cmath>

#include "forge/forge_blade_model.h"
#include "forge/forge_impact_kernels.h"

namespace vellicor {

using engine::Array;
using engine::clampf;
using engine::Dictionary;
using engine::lerp;
using engine::Vector2;

namespace {

constexpr int N = ForgeBladeModel::STATION_COUNT;
constexpr double EPS = ForgeBladeModel::EPSILON;

// Both bounds belong to the stronger class, so a power of exactly 0.68 is heavy and 0.34 is
// medium.
const char* impact_class(double power) {
  if (power >= 0.68) return "heavy";
  if (power >= 0.34) return "medium";
  return "light";
}

bool has(const std::vector<std::string>& list, const char* id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Adds up how far each outline point moved, pairing points by index, so both outlines must list
// the stations in the same order. Outlines of different length have no such pairing and give
// infinity.
double polygon_delta(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
  if (a.size() != b.size()) return INFINITY;
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) sum += a[i].distance_to(b[i]);
  return sum;
}

}  // namespace

// Measures to the middle of each station's width, not to its edges, so a hit near an edge still
// picks the station beside it along the blade. A NaN distance would lose each comparison and leave
// station 0, which is why strike refuses a point that is not finite first.
int ForgeBladeModel::nearest_station(Vector2 point) const {
  int best = 0;
  double best_d2 = INFINITY;
  for (int i = 0; i < N; ++i) {
    const double dx = double(point.x) - station_x_[size_t(i)];
    const double dy = double(point.y) - (double(upper_[size_t(i)]) + lower_[size_t(i)]) / 2.0;
    const double d2 = dx * dx + dy * dy;
    if (d2 < best_d2) {  // the lower index wins a tie
      best_d2 = d2;
      best = i;
    }
  }
  return best;
}

// Changes nothing, so the strike and its preview can share it. It reads station_x_[0..32], so the
// model must be configured before the call.
ForgeBladeModel::BlowSetup ForgeBladeModel::set_up_blow(Vector2 hit, double power) const {
  BlowSetup b;
  // NaN power is no blow at all.
  b.power = std::isnan(power) ? 0.0 : clampf(power, 0.0, 1.0);
  b.station = nearest_station(hit);
  const size_t s = size_t(b.station);
  const double c = (double(upper_[s]) + lower_[s]) / 2.0;
  // The floor keeps the division below from blowing up where the blade has almost no width.
  const double h = std::max((double(lower_[s]) - upper_[s]) / 2.0, MIN_HALF_WIDTH);
  // The bias is -1 at the upper edge, 0 on the midline and 1 at the lower edge. With edges at -0.5
  // and 0.5, a hit at y = 0.25 gives 0.5, and a hit beyond an edge is held at the limit.
  b.raw_contact_bias = clampf((double(hit.y) - c) / h, -1.0, 1.0);
  b.edge = edge_strikes_;
  // An edge strike lands on the upper edge wherever the pointer was, so the bias is fixed at -1
  // and the hit point moves to that edge. The raw bias is kept for the result alone.
  b.contact_bias = b.edge ? -1.0 : b.raw_contact_bias;
  b.effective_hit_position = b.edge ? Vector2(station_x_[s], c - h) : hit;
  b.plasticity = forgeability(heat_);
  return b;
}

// Compares with the previous blow, not the first of the run, so blows at stations 10, 11 and 12
// count as three repeats. The starting value of -100 makes the first blow count as 1.
void ForgeBladeModel::update_repeat_work(int station) {
  if (std::abs(station - last_hit_station_) <= 1) {
    ++repeat_hit_count_;
  } else {
    repeat_hit_count_ = 1;
  }
  last_hit_station_ = station;
}

// Adds a bell-shaped amount around the station, with the radius in stations, not blade units. With
// amount 0.1 and radius 2.5, a station two away gets about 0.036. The clamp keeps stress and work
// within 0..1, however often they are added to.
void ForgeBladeModel::spread(std::vector<float>& values, int station, double amount,
                             double radius) {
  const double r = std::max(radius, 0.2);
  for (int i = 0; i < int(values.size()); ++i) {
    const double d = std::abs(i - station) / r;
    const double v = double(values[size_t(i)]) + amount * std::exp(-(d * d) * 1.6);
    values[size_t(i)] = float(clampf(v, 0.0, 1.0));
  }
}

// Takes the heat from before the blow and acts only outside the band from COLD_DAMAGE_THRESHOLD to
// HOT_DAMAGE_THRESHOLD. The random draws happen only on the branches that need them, so adding or
// moving one changes the later draws from the same seed.
void ForgeBladeModel::apply_heat_effects(int s, double power, double plasticity, double bias,
                                         double heat, std::vector<std::string>& consequences) {
  if (heat < COLD_DAMAGE_THRESHOLD) {
    // Coldness runs from 0 at the threshold to 1 at zero heat. At heat 0.12 it is 0.5, so a
    // full-power blow adds 0.22 stress at the struck station.
    const double coldness = (COLD_DAMAGE_THRESHOLD - heat) / COLD_DAMAGE_THRESHOLD;
    spread(station_stress_, s, (0.1 + power * 0.34) * coldness, 2.2);
    if (power > 0.68 && std::fabs(bias) > 0.55) {
      // A chip breaks off the struck edge.
      const double chip = coldness * power * rng_.randf_range(0.006, 0.022);
      if (bias < 0.0) {
        upper_[size_t(s)] = float(double(upper_[size_t(s)]) + chip);
      } else {
        lower_[size_t(s)] = float(double(lower_[size_t(s)]) - chip);
      }
    }
    consequences.emplace_back("hammered_cold");
  } else if (heat > HOT_DAMAGE_THRESHOLD) {
    const double overheat = (heat - HOT_DAMAGE_THRESHOLD) / 0.1;
    // One direction is drawn for the whole blow, while the size is drawn per station. Both edges
    // shift by the same amount, so the slump bends the midline and leaves the width alone.
    const double direction = rng_.randf() < 0.5 ? -1.0 : 1.0;
    for (int i = 0; i < N; ++i) {
      const double d = std::abs(i - s) / 3.4;
      const double q = std::exp(-(d * d) * 1.45);
      // Cuts the slump off after six stations on either side. The skip comes before the draw, so a
      // blow near an end of the blade uses fewer random numbers.
      if (q < 0.006) continue;
      const double slump = overheat * power * plasticity * q * rng_.randf_range(0.006, 0.024);
      upper_[size_t(i)] = float(double(upper_[size_t(i)]) + slump * direction);
      lower_[size_t(i)] = float(double(lower_[size_t(i)]) + slump * direction);
    }
    spread(station_stress_, s, overheat * (0.035 + power * 0.055), 2.8);
    consequences.emplace_back("burned_scale");
    consequences.emplace_back("hot_slump");
  }
}

// Relies on update_repeat_work having counted this blow already. The lerp makes stiff metal harden
// more: at full power the struck station gains 0.154 work at plasticity 0, but about 0.101 at
// plasticity 1.
void ForgeBladeModel::apply_work_hardening(int s, double power, double plasticity,
                                           std::vector<std::string>& consequences) {
  spread(station_work_, s, (0.035 + power * 0.105) * lerp(1.1, 0.72, clampf(plasticity, 0.0, 1.0)),
         2.5);
  const double peak = station_work_[size_t(s)];
  // The first three blows on one spot are free; the fourth adds 0.042 stress and the fifth 0.084.
  const double penalty = std::max(0, repeat_hit_count_ - 3) * 0.042;
  if (peak > 0.64 || penalty > 0.0) {
    spread(station_stress_, s, std::max(0.0, peak - 0.56) * 0.13 + penalty, 2.0);
    // Stress starts to build before this point, but the consequence, which costs extra integrity
    // in strike, is reported only for a higher peak or from the fifth repeat on.
    if (peak > 0.78 || repeat_hit_count_ >= 5) consequences.emplace_back("work_hardened");
  }
}

// Gives a share of the initial volume, not of what is left, and strike adds it to the running
// total. At heat 1.0, full power and neither thin nor very plastic metal, it is 0.0002 + 0.0056 =
// 0.0058.
double ForgeBladeModel::strike_material_loss_fraction(double power, double plasticity, double heat,
                                                      double ratio) const {
  double loss = 0.00008 + power * 0.00012;
  if (heat > HOT_DAMAGE_THRESHOLD) {
    loss += (heat - HOT_DAMAGE_THRESHOLD) / 0.1 * (0.0018 + power * 0.0038);
  }
  if (heat < COLD_DAMAGE_THRESHOLD && power > 0.62) {
    loss += (COLD_DAMAGE_THRESHOLD - heat) / COLD_DAMAGE_THRESHOLD * power * 0.0012;
  }
  if (ratio < 0.48) loss += (0.48 - ratio) * power * 0.0015;
  if (plasticity > 1.25) loss += (plasticity - 1.25) * power * 0.0008;
  return std::max(0.0, loss);
}

void ForgeBladeModel::maybe_create_crack(int s, Vector2 hit, double power, double bias,
                                         double ratio, double heat,
                                         std::vector<std::string>& consequences) {
  const size_t k = size_t(s);
  const double sigma = station_stress_[k];
  // These three cases crack the blade whatever threshold is drawn: a hard blow on very cold metal,
  // on very thin metal, or far off centre where stress is already high.
  const bool forced = (heat < 0.14 && power > 0.78) || (ratio < 0.34 && power > 0.68) ||
                      (std::fabs(bias) > 0.82 && power > 0.86 && sigma > 0.42);
  // Drawn on every working blow, needed or not, so later draws stay in step.
  const double threshold =
      0.54 - std::max(0.0, 0.62 - ratio) * 0.18 + rng_.randf_range(-0.035, 0.035);
  if (!forced && sigma < threshold) return;
  for (ForgeCrack& c : cracks_) {
    // A crack within one station is worsened instead of joined by a second, so new cracks start at
    // least two stations from the others. Only the first match in the list grows.
    if (std::abs(c.station - s) <= 1) {
      c.severity = clampf(c.severity + 0.1 + power * 0.12, 0.0, 1.0);
      consequences.emplace_back("crack_worsened");
      return;
    }
  }
  ForgeCrack c;
  c.station = s;
  c.upper = double(hit.y) <= (double(upper_[k]) + lower_[k]) / 2.0;
  c.position = Vector2(station_x_[k], c.upper ? upper_[k] : lower_[k]);
  // With stress 0.6 and power 0.8 the new crack starts at 0.3 + 0.312 + 0.12 = 0.732.
  c.severity = clampf(0.3 + sigma * 0.52 + power * 0.15, 0.0, 1.0);
  c.angle = rng_.randf_range(-0.72, 0.72);
  cracks_.push_back(c);
  // A forced crack can open at low stress; lifting the station to 0.56 lets the crack show in the
  // stress peak that strike reads next for damage.
  station_stress_[k] = float(std::max(sigma, 0.56));
  consequences.emplace_back("cracked");
}

// The record is stored after the call because strike itself clears the cached one. A refused blow
// leaves the kept last strike as it was.
Dictionary ForgeBladeModel::apply_strike(Vector2 hit_position, double power) {
  const ForgeStrikeResult r = strike(hit_position, power);
  Dictionary record = r.to_dictionary();
  // An accepted blow is the last strike, whose record is now built.
  if (r.accepted) last_strike_record_ = record;
  return record;
}

// Refuses a blow before changing any state. An accepted one runs in a fixed order: the kernel
// moves metal, heat and hardening add stress, geometry and volume are settled, then cracks and
// damage are judged on the settled shape. The random draws follow that order too, so swapping
// steps changes the outcome of a seed.
ForgeStrikeResult ForgeBladeModel::strike(Vector2 hit_position, double power) {
  ForgeStrikeResult r;
  if (finished_) {
    r.broken = broken_;
    r.message = broken_ ? "The blade is broken." : "Forging is already finished.";
    return r;
  }
  if (!is_configured()) {
    r.message = "Blade model is not configured.";
    return r;
  }
  if (!hit_position.is_finite()) {
    // Every station would take a NaN distance and the blade would be lost.
    r.message = "Hit position is not a finite point.";
    return r;
  }

  const BlowSetup blow = set_up_blow(hit_position, power);
  const int s = blow.station;
  const size_t k = size_t(s);
  const double P = blow.power;
  const double p = blow.plasticity;
  const double b = blow.contact_bias;
  // Each step uses this starting heat; heat_ is lowered only at the end, so the blow's own cooling
  // does not affect it.
  const double H = heat_;
  const std::vector<Vector2> before = get_polygon();
  const double integrity_before = structural_integrity_;
  const double loss_before = material_loss_fraction_;
  const double stress_before = stress_peak();
  std::vector<std::string> consequences;

  r.accepted = true;
  r.hit_position = hit_position;
  r.effective_hit_position = blow.effective_hit_position;
  r.station = s;
  r.power = P;
  r.impact_mode = blow.edge ? IMPACT_MODE_EDGE : IMPACT_MODE_FACE;
  r.blade_orientation = get_blade_orientation();
  r.edge_strike_enabled = blow.edge;
  r.symmetry_enabled = symmetry_enabled_;
  r.contact_bias = b;
  r.raw_contact_bias = blow.raw_contact_bias;
  r.plasticity = p;
  r.heat_state = heat_state_name(H);

  // A blow without power, NaN included, still counts as a strike and becomes the last one, but it
  // moves no metal, costs no heat, draws no random number and does not touch the repeat count.
  if (P <= EPS) {
    r.strike_index = ++strike_count_;
    const double w = double(lower_[k]) - upper_[k];
    const double t = thickness_[k];
    r.impact_class = "none";
    r.width_before = r.width_after = w;
    r.thickness_before = r.thickness_after = t;
    r.consequences = {"no_contact"};
    r.structural_integrity_before = r.structural_integrity_after = structural_integrity_;
    r.broken = false;
    r.heat_after = heat_;
    r.polygon = before;
    last_strike_ = r;
    last_strike_record_.reset();
    return r;
  }

  update_repeat_work(s);
  // The kernels write straight into the model's vectors through these pointers, so the vectors
  // must not be resized before the kernel returns.
  forge_detail::ImpactStations stations{station_x_.data(), upper_.data(), lower_.data(),
                                        thickness_.data(), N};
  forge_detail::ImpactParams params;
  params.station = s;
  params.power = P;
  params.plasticity = p;
  params.contact_bias = b;
  params.symmetry = symmetry_enabled_;
  params.multiplier = blow.edge ? edge_malleability_multiplier_ : face_malleability_multiplier_;
  const forge_detail::ImpactFlow flow = blow.edge
                                            ? forge_detail::apply_edge_impact(stations, params)
                                            : forge_detail::apply_face_impact(stations, params);

  apply_heat_effects(s, P, p, b, H, consequences);
  apply_work_hardening(s, P, p, consequences);
  enforce_geometry();

  const double ratio_before_fit = thickness_[k] / std::max(double(initial_thickness_[k]), EPS);
  // The cap keeps at least 35 percent of the initial volume as the fit's goal. The loss reported
  // later is the difference of totals, so it shrinks when the cap cuts in.
  material_loss_fraction_ =
      clampf(material_loss_fraction_ + strike_material_loss_fraction(P, p, H, ratio_before_fit),
             0.0, 0.65);
  // The goal is worked out from the initial volume each time, so fitting errors do not pile up
  // from blow to blow.
  fit_material_volume(initial_material_volume_ * (1.0 - material_loss_fraction_), s,
                      std::max(1.6, flow.footprint_radius * 1.35), blow.edge);
  // The fit may move the outline, so the geometry rules run again before area, volume and
  // remaining thickness are read.
  if (symmetry_enabled_) enforce_geometry();
  material_area_ = planform_area();
  material_volume_ = material_volume();
  const double remaining = thickness_[k] / std::max(double(initial_thickness_[k]), EPS);

  maybe_create_crack(s, blow.effective_hit_position, P, b, remaining, H, consequences);
  sync_crack_positions();

  // Damage of the blow, and the break.
  const double stress_added = std::max(0.0, stress_peak() - stress_before);
  const double loss_now = material_loss_fraction_ - loss_before;
  // A blow that adds 0.1 peak stress, loses 0.002 of the metal and opens a crack costs 0.018 +
  // 0.01 + 0.105 = 0.133 integrity.
  double damage = stress_added * 0.18 + loss_now * 5.0;
  if (has(consequences, "hammered_cold")) damage += std::max(0.0, P - 0.48) * 0.035;
  if (has(consequences, "hot_slump")) damage += P * 0.012;
  if (has(consequences, "work_hardened")) damage += 0.012;
  if (has(consequences, "cracked")) damage += 0.105;
  if (has(consequences, "crack_worsened")) damage += 0.082;
  if (remaining < 0.44) damage += (0.44 - remaining) * P * 0.12;
  if (std::fabs(b) > 0.86 && P > 0.82 && p < 0.55) damage += 0.018;
  damage = clampf(damage, 0.0, 0.34);
  structural_integrity_ = std::max(0.0, structural_integrity_ - damage);
  // The ceiling can take more than the capped damage, which is why integrity_damage is reported as
  // the full drop in integrity.
  structural_integrity_ = std::min(structural_integrity_, physical_integrity_ceiling());
  const bool severe_crack = std::any_of(cracks_.begin(), cracks_.end(),
                                        [](const ForgeCrack& c) { return c.severity >= 0.96; });
  bool broke_now = false;
  // The severe crack may be anywhere on the blade, but the thin metal must be at the struck
  // station. Setting finished_ as well makes later strikes refuse.
  if (structural_integrity_ <= break_integrity_threshold_ || (severe_crack && remaining < 0.42)) {
    broken_ = true;
    finished_ = true;
    finish_reason_ = "broken";
    broke_now = true;
    consequences.emplace_back("blade_broke");
  } else {
    finish_reason_.clear();
  }

  ++strike_count_;
  // A half-power blow costs 0.014 + 0.016 = 0.03 heat, and heat stops at zero.
  heat_ = std::max(0.0, H - (STRIKE_HEAT_LOSS_BASE + P * STRIKE_HEAT_LOSS_POWER));

  const std::vector<Vector2> after = get_polygon();
  const double width_after = double(lower_[k]) - upper_[k];
  const double thickness_after = thickness_[k];
  r.contact = true;
  r.strike_index = strike_count_;
  r.impact_class = impact_class(P);
  r.footprint_radius = flow.footprint_radius;
  r.spread_amount = flow.spread_amount;
  r.lateral_spread = flow.lateral_spread;
  r.longitudinal_spread = flow.longitudinal_spread;
  // The face kernel adds up a tip flow too, but the result carries it only for edge strikes.
  r.tip_flow = blow.edge ? flow.tip_flow : 0.0;
  r.width_before = flow.width_before;
  r.width_after = width_after;
  r.width_change = width_after - flow.width_before;
  r.width_reduction = std::max(0.0, flow.width_before - width_after);
  r.thickness_before = flow.thickness_before;
  r.thickness_after = thickness_after;
  r.thickness_change = thickness_after - flow.thickness_before;
  r.thickness_reduction = std::max(0.0, flow.thickness_before - thickness_after);
  r.remaining_thickness_ratio = remaining;
  r.stress_added = stress_added;
  r.consequences = std::move(consequences);
  r.vertex_displacement = polygon_delta(before, after);
  r.material_loss_this_strike = loss_now;
  r.integrity_damage = integrity_before - structural_integrity_;
  r.structural_integrity_before = integrity_before;
  r.structural_integrity_after = structural_integrity_;
  r.broken = broken_;
  r.broke_now = broke_now;
  r.heat_after = heat_;
  r.polygon = after;
  last_strike_ = r;
  // Drops the record of the previous blow, so that one built later describes this strike.
  last_strike_record_.reset();
  return r;
}

}  // namespace vellicor
