/*
 * Shows a unit's hit points as a bar, painted by a shader when one is set and by plain rectangles
 * otherwise. Setters store their values, push them to the material and ask for a redraw. Because
 * the settings are public fields that may be written directly, drawing checks the material and
 * pushes everything again first. The health ratio is computed in one place and serves both the
 * shader and the plain bar.
 */
#include "combat_ui/combat_parchment_health_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/shader.h"
#include "engine/render/shader_material.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// Settings with a range reach the shader inside it; a value that is not a
// number reads as the setting's default.
double in_range(double v, double lo, double hi, double def) {
  // The finite test has to come first, since clamp would let a NaN through. Infinity also gives
  // the default and not the nearer limit.
  return std::isfinite(v) ? std::clamp(v, lo, hi) : def;
}

}  // namespace

CombatParchmentHealthBar::CombatParchmentHealthBar() : CombatParchmentHealthBar("HealthBar") {}

CombatParchmentHealthBar::CombatParchmentHealthBar(std::string name)
    : engine::Node2D(std::move(name)) {
  // The bar changes through its setters and redraws, so it needs no work per frame.
  set_process(false);
  set_physics_process(false);
}

// The material has to match the new shader before the parameters are pushed, or they would go to
// the old one.
void CombatParchmentHealthBar::set_health_bar_shader(std::shared_ptr<engine::Shader> shader) {
  shader_ = std::move(shader);
  update_material();
  push_parameters();
  queue_redraw();
}

void CombatParchmentHealthBar::update_material() {
  if (!shader_) {
    set_material(nullptr);
    return;
  }
  const auto& current = get_material();
  // Keeping a material that already uses this shader matters because _draw comes through here each
  // time; otherwise every redraw would create a new one.
  if (!current || current->get_shader() != shader_)
    set_material(std::make_shared<engine::ShaderMaterial>(shader_));
}

void CombatParchmentHealthBar::_ready() {
  update_material();
  push_parameters();
  queue_redraw();
}

// The position goes to the node and only the size is kept, because drawing starts at the node's
// own origin.
void CombatParchmentHealthBar::set_bar_rect(Rect2 rect) {
  set_position(rect.position);
  bar_size = rect.size;
  push_parameters();
  queue_redraw();
}

// The maximum is settled first because it bounds the current value: set_health(12, 0) gives 1 of
// 1, and set_health(-5, 20) gives 0 of 20.
void CombatParchmentHealthBar::set_health(int64_t new_current_hp, int64_t new_max_hp) {
  max_hp = std::max<int64_t>(1, new_max_hp);
  current_hp = std::clamp<int64_t>(new_current_hp, 0, max_hp);
  push_parameters();
  queue_redraw();
}

// Guards the range again because both fields can be written without set_health; a maximum of 0
// would otherwise divide by zero. The casts keep the fraction: 3 of 10 gives 0.3, not 0.
double CombatParchmentHealthBar::get_health_ratio() const {
  const int64_t maximum = std::max<int64_t>(1, max_hp);
  return std::clamp(double(current_hp) / double(maximum), 0.0, 1.0);
}

// Does nothing outside the tree or without a material. Values set that early are not lost, since
// _ready and _draw push them again.
void CombatParchmentHealthBar::push_parameters() {
  if (!is_inside_tree()) return;
  const auto& material = get_material();
  if (!material) return;
  material->set_shader_parameter("hp_ratio", get_health_ratio());
  material->set_shader_parameter("current_hp", double(current_hp));
  material->set_shader_parameter("max_hp", double(max_hp));
  material->set_shader_parameter("bar_size", bar_size);
  material->set_shader_parameter("back_color", back_color);
  material->set_shader_parameter("fill_color", fill_color);
  material->set_shader_parameter("low_fill_color", low_fill_color);
  material->set_shader_parameter("border_color", border_color);
  // Wear and seed are checked only for being finite; they have no range to be held to.
  material->set_shader_parameter("paper_wear", std::isfinite(paper_wear) ? paper_wear : 0.34);
  material->set_shader_parameter("fill_ink_color", fill_ink_color);
  material->set_shader_parameter("fill_ink_strength", in_range(fill_ink_strength, 0.0, 1.0, 0.43));
  material->set_shader_parameter("fill_saturation_strength",
                                 in_range(fill_saturation_strength, 0.0, 1.0, 0.57));
  material->set_shader_parameter("fill_brightness_limit",
                                 in_range(fill_brightness_limit, 0.05, 1.0, 0.65));
  material->set_shader_parameter("seed", std::isfinite(seed) ? seed : 20260620.0);
}

Dictionary CombatParchmentHealthBar::get_shader_parameters() const {
  return Dictionary{
      {"shader_path", shader_ ? shader_->get_path() : std::string()},
      {"hp_ratio", get_health_ratio()},
      {"current_hp", double(current_hp)},
      {"max_hp", double(max_hp)},
      {"bar_size", bar_size},
      {"paper_wear", paper_wear},
      {"fill_ink_strength", in_range(fill_ink_strength, 0.0, 1.0, 0.43)},
      {"fill_saturation_strength", in_range(fill_saturation_strength, 0.0, 1.0, 0.57)},
      {"fill_brightness_limit", in_range(fill_brightness_limit, 0.05, 1.0, 0.65)},
  };
}

// Picks up fields written directly since the last push, so a caller that changes one only has to
// queue a redraw.
void CombatParchmentHealthBar::_draw() {
  update_material();
  push_parameters();
  const Rect2 bar(Vector2(0, 0), bar_size);
  if (get_material()) {
    // The shader paints the whole bar over a white rectangle; its UV runs
    // 0 ... 1 across the bar, which a plain rectangle does not carry.
    const Vector2 e = bar.end();
    draw_colored_polygon({bar.position, Vector2(e.x, 0), e, Vector2(0, e.y)}, Color(1, 1, 1, 1),
                         {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
    return;
  }
  // Without its shader a white bar would hide the health: draw it plainly.
  const double ratio = get_health_ratio();
  draw_rect(bar, back_color, true);
  // At 5 of 20 a bar 54 wide fills 13.5 in the low colour. The limit is inclusive: 33 of 100 is
  // still low, 1 of 3 is not. An empty bar shows just its back and border.
  if (ratio > 0.0)
    draw_rect(Rect2(bar.position, Vector2(bar.size.x * ratio, bar.size.y)),
              ratio <= 0.33 ? low_fill_color : fill_color, true);
  // Drawn last so that the fill does not cover the border.
  draw_rect(bar, border_color, false, 1.0);
}

}  // namespace vellicor
