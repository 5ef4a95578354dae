// The strike preview and finishing a blade.
#include <algorithm>
#include <array>
#include <cmath>

#include "crafting/forge_blade_model.h"
#include "crafting/forge_impact_kernels.h"
#include "crafting/weapon_shape_analyzer.h"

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
Dictionary ForgeBladeModel::get_strike_preview(Vector2 hit_position, double power) const {
  Dictionary d;
  // A refused preview still carries sections and polygon, both empty, so a reader finds the keys
  // in either case. The message is added only for a hit position that is not finite; a finished or
  // unconfigured blade is refused without one.
  if (finished_ || !is_configured() || !hit_position.is_finite()) {
    d.set("accepted", false);
    d.set("sections", Array());
    d.set("polygon", Array());
    if (!finished_ && is_configured()) d.set("message", "Hit position is not a finite point.");
    return d;
  }
  const BlowSetup blow = set_up_blow(hit_position, power);
  const int s = blow.station;

  // The kernels work through raw pointers to the station arrays, so they get these local copies
  // and the model's own stations stay as they are.
  std::array<float, N> x, up, lo, t;
  std::copy(station_x_.begin(), station_x_.end(), x.begin());
  std::copy(upper_.begin(), upper_.end(), up.begin());
  std::copy(lower_.begin(), lower_.end(), lo.begin());
  std::copy(thickness_.begin(), thickness_.end(), t.begin());

  forge_detail::ImpactFlow flow;
  // Taken now because the kernel overwrites the arrays. Width is lower minus upper, so the later
  // difference is positive when the blade widens: from 30 to 31.5 gives a width_change of 1.5.
  const double width_before = double(lo[size_t(s)]) - up[size_t(s)];
  const double thickness_before = t[size_t(s)];
  // A blow at or below EPSILON skips the kernel. It is still accepted, but the flow keeps its
  // initial values, the sections match the present blade and both changes come out as 0.
  if (blow.power > EPS) {
    forge_detail::ImpactStations stations{x.data(), up.data(), lo.data(), t.data(), N};
    forge_detail::ImpactParams params;
    params.station = s;
    params.power = blow.power;
    params.plasticity = blow.plasticity;
    params.contact_bias = blow.contact_bias;
    params.symmetry = symmetry_enabled_;
    // The multiplier and the kernel below are picked by the same flag and have to agree, or an
    // edge blow would be scaled by the face's malleability.
    params.multiplier = blow.edge ? edge_malleability_multiplier_ : face_malleability_multiplier_;
    flow = blow.edge ? forge_detail::apply_edge_impact(stations, params)
                     : forge_detail::apply_face_impact(stations, params);
  }

  Array sections;
  sections.reserve(N);
  // One closed loop: the upper edge runs forward through the first N slots and the lower edge
  // backward through the rest. With 4 stations, lower station 3 lands in slot 4, right after upper
  // station 3, and lower station 0 in slot 7. Unreversed, the outline would cross itself.
  std::vector<Vector2> outline(2 * N);
  for (int i = 0; i < N; ++i) {
    const size_t k = size_t(i);
    sections.push_back(station_record(i, x[k], up[k], lo[k], t[k]));
    outline[k] = Vector2(x[k], up[k]);
    outline[size_t(2 * N - 1 - i)] = Vector2(x[k], lo[k]);
  }
  const Array polygon = engine::to_array(outline);

  d.set("accepted", true);
  d.set("station", s);
  d.set("effective_hit_position", blow.effective_hit_position);
  d.set("impact_mode", blow.edge ? IMPACT_MODE_EDGE : IMPACT_MODE_FACE);
  d.set("blade_orientation", get_blade_orientation());
  d.set("edge_strike_enabled", blow.edge);
  d.set("symmetry_enabled", symmetry_enabled_);
  d.set("contact_bias", blow.contact_bias);
  d.set("plasticity", blow.plasticity);
  d.set("power", blow.power);
  d.set("footprint_radius", flow.footprint_radius);
  d.set("spread_amount", flow.spread_amount);
  d.set("lateral_spread", flow.lateral_spread);
  d.set("longitudinal_spread", flow.longitudinal_spread);
  d.set("tip_flow", flow.tip_flow);
  // Both changes are measured at the struck station alone; what happens to its neighbours shows in
  // the sections.
  d.set("width_change", double(lo[size_t(s)]) - up[size_t(s)] - width_before);
  d.set("thickness_change", double(t[size_t(s)]) - thickness_before);
  d.set("exposed_inward", flow.exposed_inward);
  d.set("supported_inward", flow.supported_inward);
  d.set("sections", sections);
  d.set("polygon", polygon);
  d.set("preview_polygon", polygon);
  return d;
}

Dictionary ForgeBladeModel::finish_forging() {
  // From here on get_strike_preview refuses, and the state read below is taken with the flag
  // already set.
  finished_ = true;
  const std::vector<Vector2> final_polygon = get_polygon();
  // The analyzer reads y along the blade and x across it.
  std::vector<Vector2> swapped;
  // Only this copy changes axes: a point (120, 8) goes to the analyzer as (8, 120), while
  // final_polygon in the record keeps the model's own axes.
  swapped.reserve(final_polygon.size());
  for (const Vector2& p : final_polygon) swapped.emplace_back(p.y, p.x);
  const Dictionary analysis = WeaponShapeAnalyzer().analyze_outline(swapped);
  // Read once, so that every figure copied from it below belongs to the same moment.
  const Dictionary state = get_state();

  Dictionary d;
  d.set("final_polygon", engine::to_array(final_polygon));
  d.set("target_polygon", engine::to_array(get_target_polygon()));
  d.set("target_profile_id", profile_id_);
  d.set("target_profile_name", profile_name_);
  d.set("blade_orientation", get_blade_orientation());
  d.set("orientation_label", state.get("orientation_label"));
  d.set("edge_strike_enabled", edge_orientation_);
  d.set("face_malleability_multiplier", face_malleability_multiplier_);
  d.set("edge_malleability_multiplier", edge_malleability_multiplier_);
  d.set("symmetry_enabled", symmetry_enabled_);
  d.set("strike_count", strike_count_);
  d.set("crack_count", int64_t(cracks_.size()));
  d.set("cracks", get_cracks());
  d.set("stress", state.get("stress"));
  d.set("structural_integrity", structural_integrity_);
  d.set("integrity_state", integrity_state_name());
  d.set("forced_finish", false);
  d.set("finish_reason", finish_reason_);
  d.set("broken", broken_);
  d.set("material_loss", material_loss_fraction_);
  // These entries keep the names they have in the state, so a key renamed there must be renamed
  // here too.
  for (const char* key : {"current_length", "current_area", "average_thickness",
                          "minimum_thickness", "material_volume", "warp", "geometry_valid"}) {
    d.set(key, state.get(key));
  }
  d.set("weapon_analysis", analysis);
  // An analysis without a class name is recorded under the novelty class.
  d.set("weapon_class", analysis.get_string("weapon_class", WeaponShapeRulebook::CLASS_NOVELTY));
  d.set("weapon_stats", analysis.get_dict("stats"));
  d.set("traits", analysis.get_array("traits"));
  return d;
}

}  // namespace vellicor
