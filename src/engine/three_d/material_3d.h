// Materials for 3D surfaces. StandardMaterial3D is the one shading model:
//
//   base   = albedo colour (× vertex colour when that is used as albedo)
//   lit    = base × (AMBIENT + Σ lights diffuse) + specular, or base alone
//            when unshaded; roughness widens and dims the highlight,
//            metallic moves energy from diffuse to a highlight tinted by base
//   colour = lit + emission × emission energy
//
// (in linear light: colours are given as sRGB and converted; renderer_3d.h)
//
// Opaque materials ignore alpha; with alpha blending the surface is drawn
// after the opaque ones, back to front, over what lies behind it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace vellicor::engine {

class Material3D {
 public:
  virtual ~Material3D() = default;
  virtual std::string get_class_name() const { return "Material3D"; }
};

class StandardMaterial3D : public Material3D {
 public:
  enum class Shading { UNSHADED, PER_PIXEL };
  enum class Transparency { DISABLED, ALPHA };
  enum class Cull { BACK, FRONT, DISABLED };

  std::string get_class_name() const override { return "StandardMaterial3D"; }

  Color get_albedo() const { return albedo_; }
  // Colour and alpha (alpha counts only with alpha blending).
  void set_albedo(Color c) { albedo_ = c; }
  bool get_vertex_color_use_as_albedo() const { return vertex_color_albedo_; }
  void set_vertex_color_use_as_albedo(bool on) { vertex_color_albedo_ = on; }
  Shading get_shading_mode() const { return shading_; }
  void set_shading_mode(Shading s) { shading_ = s; }
  bool is_unshaded() const { return shading_ == Shading::UNSHADED; }

  bool is_emission_enabled() const { return emission_enabled_; }
  void set_emission_enabled(bool on) { emission_enabled_ = on; }
  Color get_emission() const { return emission_; }
  void set_emission(Color c) { emission_ = c; }
  double get_emission_energy() const { return emission_energy_; }
  // At least 0.
  void set_emission_energy(double e);

  // 0 (mirror-like highlight) to 1 (no highlight to speak of); clamped.
  double get_roughness() const { return roughness_; }
  void set_roughness(double r);
  // 0 to 1; clamped.
  double get_metallic() const { return metallic_; }
  void set_metallic(double m);

  Cull get_cull_mode() const { return cull_; }
  // DISABLED draws both faces (back faces lit from their own side).
  void set_cull_mode(Cull c) { cull_ = c; }
  bool is_depth_test_disabled() const { return no_depth_test_; }
  // Drawn over everything else, in the blended pass.
  void set_depth_test_disabled(bool off) { no_depth_test_ = off; }
  Transparency get_transparency() const { return transparency_; }
  void set_transparency(Transparency t) { transparency_ = t; }
  // Blended: alpha blending on, or depth test off.
  bool is_blended() const { return transparency_ == Transparency::ALPHA || no_depth_test_; }

 private:
  Color albedo_{1, 1, 1, 1};
  bool vertex_color_albedo_ = false;
  Shading shading_ = Shading::PER_PIXEL;
  bool emission_enabled_ = false;
  Color emission_{0, 0, 0, 1};
  double emission_energy_ = 1.0;
  double roughness_ = 1.0;
  double metallic_ = 0.0;
  Cull cull_ = Cull::BACK;
  bool no_depth_test_ = false;
  Transparency transparency_ = Transparency::DISABLED;
};

}  // namespace vellicor::engine
