// A paper ground that fills the whole viewport: a parchment shader paints it
// from the paper's base, fibre and stain colours and a seed, with the
// shader's terrain relief switched off. Without the shader the plain base
// colour shows. It follows every viewport resize.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/canvas/node_2d.h"

namespace vellicor::engine {
class Shader;
}  // namespace vellicor::engine

namespace vellicor {

class CombatParchmentSurface : public engine::Node2D {
 public:
  CombatParchmentSurface();
  explicit CombatParchmentSurface(std::string name);
  std::string get_class_name() const override { return "CombatParchmentSurface"; }

  // --- settings (read and write directly; a redraw applies them) ---------
  engine::Color base_color{0.886, 0.839, 0.757, 1.0};
  engine::Color fiber_color{0.718, 0.589, 0.373, 1.0};
  engine::Color stain_color{0.49, 0.34, 0.17, 1.0};
  int64_t seed = 20260619;

  // Null: no material, the plain base colour. A new material is made only
  // when the shader changes.
  void set_parchment_shader(std::shared_ptr<engine::Shader> shader);
  const std::shared_ptr<engine::Shader>& get_parchment_shader() const { return shader_; }

  void _ready() override;
  void _draw() override;

 private:
  void update_material();

  std::shared_ptr<engine::Shader> shader_;
};

}  // namespace vellicor
