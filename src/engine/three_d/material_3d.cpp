/*
 * Setters that swap non-finite input for a fixed fallback (no emission, full roughness, no metal)
 * and bring other values into range.
 */
#include "engine/three_d/material_3d.h"

#include <cmath>

namespace vellicor::engine {

void StandardMaterial3D::set_emission_energy(double e) {
  emission_energy_ = std::isfinite(e) ? std::max(0.0, e) : 0.0;
}

void StandardMaterial3D::set_roughness(double r) {
  roughness_ = std::isfinite(r) ? clampf(r, 0.0, 1.0) : 1.0;
}

void StandardMaterial3D::set_metallic(double m) {
  metallic_ = std::isfinite(m) ? clampf(m, 0.0, 1.0) : 0.0;
}

}  // namespace vellicor::engine
