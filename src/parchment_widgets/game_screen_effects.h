// GameScreenEffects: a screen-space overlay layer that lays a vignette and
// a moving film grain over a screen through an effects shader. Its child
// "EffectRect" is stretched over the window and carries the shader; the
// settings reach the shader once, when the overlay enters the tree.
#pragma once

#include <memory>
#include <string>

#include "engine/canvas/canvas_layer.h"
#include "engine/core/math.h"

namespace vellicor::engine {
class ColorRect;
class Shader;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

// Our vignette-and-grain shader (content; reads TIME).
inline constexpr const char* GAME_SCREEN_EFFECTS_SHADER = "shaders/game_screen_effects";
inline constexpr const char* EFFECT_RECT_NAME = "EffectRect";

// What the shader adds to each pixel's grain hash for `seed`: its
// uint(mod(seed, 65521.0)), figured once on the CPU as the shader figured it.
double grain_seed_offset(double seed);

class GameScreenEffects : public engine::CanvasLayer {
 public:
  GameScreenEffects();
  explicit GameScreenEffects(std::string name);
  std::string get_class_name() const override { return "GameScreenEffects"; }

  // --- settings -------------------------------------------------------------
  std::shared_ptr<engine::Shader> effects_shader;
  double vignette_strength = 0.16;  // 0 to 1
  double vignette_inner = 0.46;     // 0 to 2
  double vignette_outer = 1.18;     // 0 to 2
  engine::Color vignette_color{0.05, 0.035, 0.022, 1.0};
  double grain_strength = 0.026;  // 0 to 0.2
  double grain_speed = 18;        // 0 to 60
  double grain_scale = 1.35;      // 0.1 to 4
  double seed = 20260620.0;

  // "shader_path" ("" without a shader) and every setting but the colour.
  engine::Dictionary get_effect_parameters() const;
  // The material the rectangle carries (null without a shader).
  const std::shared_ptr<engine::ShaderMaterial>& get_effect_material() const { return material_; }

  void _enter_tree() override;

 private:
  void configure();

  std::shared_ptr<engine::ShaderMaterial> material_;
};

}  // namespace vellicor
