// The strike preview and finishing a blade.
#include <algorithm>
#include <array>
#include <cmath>

#include "forge/forge_blade_model.h"
#include "forge/forge_impact_kernels.h"
#include "forge/weapon_shape_analyzer.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Vector2;

namespace {
constexpr int N = ForgeBladeModel::STATION_COUNT;
constexpr double EPS = ForgeBladeModel::EPSILON;
}  // namespace

// The kernel of the blow runs on copies of the stations and stops there: no
// heat effects, hardening, upkeep, refit, cracks or damage, and no draw from
// the generator, so previews never change what a later strike does.
ForgePreview ForgeBladeModel::preview_strike(Vector2 hit_position, double power) const {
  ForgePreview r;
  // All three refusals return before the blow is set up, but only the bad point gets a message; a
  // finished or unconfigured blade returns without one.
  if (finished_ || !is_configured() || !hit_position.is_finite()) {
    if (!finished_ && is_configured()) r.message = "Hit position is not a finite point.";
    return r;
  }
  const BlowSetup blow = set_up_blow(hit_position, power);
  const int s = blow.station;

  std::array<float, N> x, up, lo, t;
  // The local arrays are fixed at N values, so none of the station containers may hold more than
  // that.
  std::copy(station_x_.begin(), station_x_.end(), x.begin());
  std::copy(upper_.begin(), upper_.end(), up.begin());
  std::copy(lower_.begin(), lower_.end(), lo.begin());
  std::copy(thickness_.begin(), thickness_.end(), t.begin());

  forge_detail::ImpactFlow flow;
  // Width is lower minus upper. It is taken now because the kernel overwrites the arrays; the
  // first operand is widened so that the subtraction runs in double.
  const double width_before = double(lo[size_t(s)]) - up[size_t(s)];
  const double thickness_before = t[size_t(s)];
  // A blow with almost no power skips the kernel but is still accepted: flow keeps its initial
  // values, the outline is the current one and both changes come out as 0.
  if (blow.power > EPS) {
    // The kernel receives pointers to the local arrays and edits them in place, which is how the
    // deformed shape reaches the loop below.
    forge_detail::ImpactStations stations{x.data(), up.data(), lo.data(), t.data(), N};
    forge_detail::ImpactParams params;
    params.station = s;
    params.power = blow.power;
    params.plasticity = blow.plasticity;
    params.contact_bias = blow.contact_bias;
    params.symmetry = symmetry_enabled_;
    params.multiplier = blow.edge ? edge_malleability_multiplier_ : face_malleability_multiplier_;
    flow = blow.edge ? forge_detail::apply_edge_impact(stations, params)
                     : forge_detail::apply_face_impact(stations, params);
  }

  r.sections.reserve(N);
  // Sized up front rather than reserved, because the loop fills it by index from both ends.
  r.polygon.resize(2 * N);
  for (int i = 0; i < N; ++i) {
    const size_t k = size_t(i);
    r.sections.push_back(station_record(i, x[k], up[k], lo[k], t[k]));
    r.polygon[k] = Vector2(x[k], up[k]);
    // The lower side is stored in reverse so that the outline runs out along the upper side and
    // back along the lower without crossing itself. With 4 stations, station 0 fills slots 0 and
    // 7, and station 3 fills 3 and 4.
    r.polygon[size_t(2 * N - 1 - i)] = Vector2(x[k], lo[k]);
  }

  r.accepted = true;
  r.station = s;
  r.effective_hit_position = blow.effective_hit_position;
  r.impact_mode = blow.edge ? IMPACT_MODE_EDGE : IMPACT_MODE_FACE;
  r.blade_orientation = get_blade_orientation();
  r.edge_strike_enabled = blow.edge;
  r.symmetry_enabled = symmetry_enabled_;
  r.contact_bias = blow.contact_bias;
  r.plasticity = blow.plasticity;
  r.power = blow.power;
  r.footprint_radius = flow.footprint_radius;
  r.spread_amount = flow.spread_amount;
  r.lateral_spread = flow.lateral_spread;
  r.longitudinal_spread = flow.longitudinal_spread;
  r.tip_flow = flow.tip_flow;
  // Signed change at the struck station only: a width going from 22 to 23.5 gives 1.5, and a
  // negative value means it narrowed.
  r.width_change = double(lo[size_t(s)]) - up[size_t(s)] - width_before;
  r.thickness_change = double(t[size_t(s)]) - thickness_before;
  r.exposed_inward = flow.exposed_inward;
  r.supported_inward = flow.supported_inward;
  return r;
}

ForgeResult ForgeBladeModel::finish() {
  // Set first, so get_state below already sees a finished blade; from here on preview_strike
  // returns early.
  finished_ = true;
  ForgeResult r;
  r.final_polygon = get_polygon();
  // The analyzer reads y along the blade and x across it.
  std::vector<Vector2> swapped;
  swapped.reserve(r.final_polygon.size());
  // A point (120, -8) becomes (-8, 120). Swapping the axes mirrors the outline and so reverses its
  // winding; final_polygon keeps the model's own axes.
  for (const Vector2& p : r.final_polygon) swapped.emplace_back(p.y, p.x);
  r.weapon_analysis = WeaponShapeAnalyzer().analyze_outline(swapped);
  // Taken once, so the measured values below, such as length, area, thickness and warp, all come
  // from the same record.
  const Dictionary state = get_state();

  r.target_polygon = get_target_polygon();
  r.target_profile_id = profile_id_;
  r.target_profile_name = profile_name_;
  r.blade_orientation = get_blade_orientation();
  r.orientation_label = state.get_string("orientation_label");
  r.edge_strike_enabled = edge_strikes_;
  r.face_malleability_multiplier = face_malleability_multiplier_;
  r.edge_malleability_multiplier = edge_malleability_multiplier_;
  r.symmetry_enabled = symmetry_enabled_;
  r.strike_count = strike_count_;
  r.crack_count = int64_t(cracks_.size());
  r.cracks = get_cracks();
  r.stress = state.get_float("stress");
  r.structural_integrity = structural_integrity_;
  r.integrity_state = integrity_state_name();
  r.finish_reason = finish_reason_;
  r.broken = broken_;
  r.material_loss = material_loss_fraction_;
  r.current_length = state.get_float("current_length");
  r.current_area = state.get_float("current_area");
  r.average_thickness = state.get_float("average_thickness");
  r.minimum_thickness = state.get_float("minimum_thickness");
  r.material_volume = state.get_float("material_volume");
  r.warp = state.get_float("warp");
  r.geometry_valid = state.get_bool("geometry_valid");
  // An analysis without a class falls back to the novelty class, so the field is still filled.
  r.weapon_class = r.weapon_analysis.get_string("weapon_class", WeaponShapeRulebook::CLASS_NOVELTY);
  r.weapon_stats = r.weapon_analysis.get_dict("stats");
  r.traits = r.weapon_analysis.get_array("traits");
  return r;
}

}  // namespace vellicor
