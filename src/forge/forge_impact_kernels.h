// Private to the forge blade model: the face and edge impact kernels, written
// over plain station arrays so that a strike runs them on the blade and a
// preview on copies, with the same arithmetic.
#pragma once

namespace vellicor::forge_detail {

struct ImpactStations {
  float* x;
  float* upper;
  float* lower;
  float* thickness;
  int count;
};

struct ImpactParams {
  int station = 0;
  double power = 0.0;
  double plasticity = 1.0;
  double contact_bias = 0.0;
  double multiplier = 1.0;
  bool symmetry = true;
};

struct ImpactFlow {
  double footprint_radius = 0.0;
  double spread_amount = 0.0;
  double lateral_spread = 0.0;
  double longitudinal_spread = 0.0;
  // Lengthways flow weighted by the tip factor (a face strike reports 0 for it).
  double tip_flow = 0.0;
  double width_before = 0.0;
  double thickness_before = 0.0;
  // Edge kernel, struck station: how far each edge was pressed in.
  double exposed_inward = 0.0;
  double supported_inward = 0.0;
};

ImpactFlow apply_face_impact(const ImpactStations& st, const ImpactParams& p);
ImpactFlow apply_edge_impact(const ImpactStations& st, const ImpactParams& p);
double local_station_spacing(const float* x, int count, int index);

// smoothstep(a, b, v) with q clamped to 0..1.
double smoothstep01(double a, double b, double v);

}  // namespace vellicor::forge_detail
