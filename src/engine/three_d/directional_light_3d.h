// DirectionalLight3D: light from far away that travels along the node's −z
// (turn the node to aim it). Its colour times its energy reaches every
// surface facing against that direction; see material_3d.h for the
// shading and renderer_3d.h for the ambient share every lit surface gets.
#pragma once

#include "engine/three_d/node_3d.h"

namespace vellicor::engine {

class DirectionalLight3D : public Node3D {
 public:
  DirectionalLight3D();
  explicit DirectionalLight3D(std::string name);
  std::string get_class_name() const override { return "DirectionalLight3D"; }

  double get_energy() const { return energy_; }
  // At least 0.
  void set_energy(double energy);
  Color get_color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  // The unit direction the light travels in, in world space.
  Vector3 get_direction() const;

 private:
  double energy_ = 1.0;
  Color color_{1, 1, 1, 1};
};

}  // namespace vellicor::engine
