// Heat, strike orientation and symmetric shaping of the forge blade.
#include <algorithm>
#include <cmath>

#include "forge/forge_blade_model.h"

namespace vellicor {

using engine::clampf;
using engine::Dictionary;
using engine::lerp;

// Maps heat to how readily the metal yields. It is flat when cold, steps from 0.18 to 0.26 at heat
// 0.14, then climbs to 1 across the ideal band and beyond it above. Heat 0.08 over IDEAL_HEAT_HIGH
// gives 1.26.
double ForgeBladeModel::forgeability(double h) {
  if (h < 0.14) return 0.18;
  if (h < IDEAL_HEAT_LOW) return lerp(0.26, 0.92, (h - 0.14) / 0.28);
  if (h <= IDEAL_HEAT_HIGH) return 1.0;
  return lerp(1.0, 1.52, (h - IDEAL_HEAT_HIGH) / 0.16);
}

std::string ForgeBladeModel::heat_state_name(double h) {
  if (h < 0.16) return "cold";
  if (h < IDEAL_HEAT_LOW) return "cool";
  if (h <= IDEAL_HEAT_HIGH) return "workable";
  if (h <= HOT_DAMAGE_THRESHOLD) return "hot";
  return "burning";
}

// Both edge names fold into the upper one because the model keeps a single edge-or-flat flag. An
// unknown name gives an empty string, which set_blade_orientation takes as a refusal.
std::string ForgeBladeModel::normalize_orientation(const std::string& name) {
  if (name == ORIENTATION_FLAT || name == LEGACY_ORIENTATION_FLAT_A ||
      name == LEGACY_ORIENTATION_FLAT_B) {
    return ORIENTATION_FLAT;
  }
  if (name == ORIENTATION_UPPER_EDGE || name == ORIENTATION_LOWER_EDGE) {
    return ORIENTATION_UPPER_EDGE;
  }
  return "";
}

void ForgeBladeModel::set_heat(double value) {
  // A non-finite heat would poison every later blow; it is ignored.
  if (finished_ || !std::isfinite(value)) return;
  heat_ = clampf(value, 0.0, 1.0);
}

Dictionary ForgeBladeModel::reheat(double amount) {
  return heat_up(amount).to_dictionary();
}

// Reports the heat before and after. A finished blade keeps its heat and gets the reason back;
// otherwise the call is accepted even when a zero or negative amount adds nothing.
ForgeReheat ForgeBladeModel::heat_up(double amount) {
  ForgeReheat r;
  r.previous_heat = heat_;
  if (finished_) {
    r.heat = heat_;
    r.overheated = heat_ > HOT_DAMAGE_THRESHOLD;
    r.finish_reason = finish_reason_;
    r.message = "Forging is already finished.";
    return r;
  }
  // max(0, NaN) is 0 here: a non-finite amount adds nothing.
  const double add = amount > 0.0 ? amount : 0.0;
  heat_ = clampf(heat_ + add, 0.0, 1.0);
  r.accepted = true;
  r.heat = heat_;
  r.overheated = heat_ > HOT_DAMAGE_THRESHOLD;
  return r;
}

void ForgeBladeModel::advance_time(double delta) {
  // NaN is no time at all; endless cooling leaves the blade cold (heat 0 relieves no stress).
  if (!(delta > 0.0) || finished_) return;
  // The rate is taken once from the heat at the start of the step, so one long step and several
  // short ones can end at different heats when the blade starts above 0.82.
  const double rate = BASE_COOLING_RATE + std::max(0.0, heat_ - 0.82) * OVERHEAT_COOLING_RATE;
  heat_ = std::max(0.0, heat_ - delta * rate);
  // Tested on the heat after cooling. Inside this band stress eases by 0.0025 per unit of delta,
  // so 0.1 of stress takes 40 units to clear.
  if (heat_ >= 0.52 && heat_ <= 0.78) {
    for (float& s : station_stress_) s = float(std::max(0.0, double(s) - delta * 0.0025));
  }
}

bool ForgeBladeModel::set_edge_strike_enabled(bool enabled) {
  if (finished_) return false;
  edge_strikes_ = enabled;
  return true;
}

bool ForgeBladeModel::toggle_edge_strike_mode() {
  if (finished_) return false;
  edge_strikes_ = !edge_strikes_;
  return true;
}

bool ForgeBladeModel::set_blade_orientation(const std::string& orientation) {
  if (finished_) return false;
  const std::string normalized = normalize_orientation(orientation);
  if (normalized.empty()) return false;
  edge_strikes_ = normalized == ORIENTATION_UPPER_EDGE;
  return true;
}

// Two orientations: either direction is the toggle.
std::string ForgeBladeModel::cycle_blade_orientation(int direction) {
  // On a finished blade the toggle is refused and the unchanged orientation is returned.
  if (direction != 0) toggle_edge_strike_mode();
  return get_blade_orientation();
}

bool ForgeBladeModel::set_symmetry_enabled(bool enabled) {
  if (finished_) return false;
  symmetry_enabled_ = enabled;
  if (enabled && is_configured()) {
    // The edges must be centred before the cached area and volume are taken and before the cracks
    // are moved onto the new edges. Switching symmetry off leaves the shape as it is.
    enforce_geometry();
    material_area_ = planform_area();
    material_volume_ = material_volume();
    sync_crack_positions();
  }
  return true;
}

}  // namespace vellicor
