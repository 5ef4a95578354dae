// WindowParchmentSurface: a parchment fill over the whole window, coloured
// by the parchment shader when there is one (the one the map's parchment
// background feeds, with its terrain overlay off); plain `base_color`
// without it. It follows every change of the window size.
// The paper behind the start screen, the tavern hub, the guild hall and the
// recruit notice, seen wherever their pictures leave it bare.
#pragma once

#include <memory>
#include <string>

#include "engine/canvas/node_2d.h"

namespace vellicor::engine {
class Shader;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

inline constexpr const char* PROCEDURAL_PARCHMENT_SHADER = "shaders/procedural_parchment";

class WindowParchmentSurface : public engine::Node2D {
 public:
  WindowParchmentSurface();
  explicit WindowParchmentSurface(std::string name);
  std::string get_class_name() const override { return "WindowParchmentSurface"; }

  std::shared_ptr<engine::Shader> parchment_shader;
  engine::Color base_color{0.84, 0.76, 0.61, 1.0};
  engine::Color fiber_color{0.58, 0.43, 0.25, 1.0};
  engine::Color stain_color{0.34, 0.21, 0.11, 1.0};
  int64_t seed = 20260620;

  void _enter_tree() override;
  void _exit_tree() override;
  void _draw() override;

 private:
  void configure();
  void on_size_changed();

  std::shared_ptr<engine::ShaderMaterial> own_material_;
  bool size_connected_ = false;
};

}  // namespace vellicor
