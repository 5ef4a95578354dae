#include "parchment_widgets/game_screen_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/ui/texture_rect.h"

namespace vellicor {

double grain_seed_offset(double seed) {
  // The steps the shader took at every pixel, in 32-bit floats and none
  // fused (the build keeps them apart), so the grain stays the same:
  // x - y * floor(x / y).
  const float x = float(seed), y = 65521.0f;
  const float q = std::floor(x / y);
  const float product = y * q;
  const float m = x - product;
  return double(uint32_t(std::max(m, 0.0f)));
}

GameScreenEffects::GameScreenEffects() : GameScreenEffects("ScreenEffects") {}
GameScreenEffects::GameScreenEffects(std::string name) : CanvasLayer(std::move(name)) {
  // Above every screen's own layers.
  set_layer(100);
}

engine::Dictionary GameScreenEffects::get_effect_parameters() const {
  engine::Dictionary d;
  d.set("shader_path", effects_shader ? effects_shader->get_path() : std::string());
  d.set("vignette_strength", vignette_strength);
  d.set("vignette_inner", vignette_inner);
  d.set("vignette_outer", vignette_outer);
  d.set("grain_strength", grain_strength);
  d.set("grain_speed", grain_speed);
  d.set("grain_scale", grain_scale);
  d.set("seed", seed);
  return d;
}

void GameScreenEffects::_enter_tree() {
  configure();
}

void GameScreenEffects::configure() {
  auto* rect = dynamic_cast<engine::ColorRect*>(get_node_or_null(EFFECT_RECT_NAME));
  if (!rect) return;
  rect->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  rect->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  rect->set_color(engine::Color(1, 1, 1, 1));
  // A shader that does not compile (a damaged file) is as good as none: the
  // renderer would draw the rectangle plain. Compiled here, where the window's
  // context is live, rather than on the first frame it would blank.
  const bool compiles =
      effects_shader && !(effects_shader->program() == 0 && effects_shader->failed());
  if (!compiles) {
    // Unshaded, the white rectangle would blank the whole screen.
    material_.reset();
    rect->set_material(nullptr);
    rect->set_visible(false);
    return;
  }
  if (!material_ || material_->get_shader() != effects_shader)
    material_ = std::make_shared<engine::ShaderMaterial>(effects_shader);
  material_->set_shader_parameter("vignette_color", vignette_color);
  material_->set_shader_parameter("vignette_strength", vignette_strength);
  material_->set_shader_parameter("vignette_inner", vignette_inner);
  material_->set_shader_parameter("vignette_outer", vignette_outer);
  material_->set_shader_parameter("grain_strength", grain_strength);
  material_->set_shader_parameter("grain_speed", grain_speed);
  material_->set_shader_parameter("grain_scale", grain_scale);
  material_->set_shader_parameter("seed", seed);
  material_->set_shader_parameter("seed_offset", grain_seed_offset(seed));
  rect->set_material(material_);
  rect->set_visible(true);
}

}  // namespace vellicor
