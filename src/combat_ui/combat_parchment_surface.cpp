/*
 * Paints a sheet of paper as one filled rectangle the size of the viewport, coloured by a shader
 * material once a shader is set. Setting a shader, _ready and each draw all pass through
 * update_material, which builds the material if needed and writes the current settings into it.
 * Because _draw does this too, a changed colour or seed needs only a redraw.
 */
#include "combat_ui/combat_parchment_surface.h"

#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/viewport.h"

namespace vellicor {

CombatParchmentSurface::CombatParchmentSurface()
    : CombatParchmentSurface("CombatParchmentSurface") {}

CombatParchmentSurface::CombatParchmentSurface(std::string name) : engine::Node2D(std::move(name)) {
  set_picture_cached(true);
  set_process(false);
  set_physics_process(false);
}

void CombatParchmentSurface::set_parchment_shader(std::shared_ptr<engine::Shader> shader) {
  shader_ = std::move(shader);
  update_material();
  queue_redraw();
}

void CombatParchmentSurface::update_material() {
  if (!shader_) {
    set_material(nullptr);
    return;
  }
  if (!get_material() || get_material()->get_shader() != shader_) {
    auto material = std::make_shared<engine::ShaderMaterial>(shader_);
    // The paper is a pure function of world position and the settings.
    material->set_bakeable(true);
    set_material(std::move(material));
  }
  // Outside the tree the material is made but its parameters are not written yet; _ready calls
  // here again and fills them in.
  if (!is_inside_tree()) return;
  const auto& m = get_material();
  m->set_shader_parameter("base_color", base_color);
  m->set_shader_parameter("fiber_color", fiber_color);
  m->set_shader_parameter("stain_color", stain_color);
  m->set_shader_parameter("seed", double(seed));
  m->set_shader_parameter("terrain_enabled", false);
  m->set_shader_parameter("terrain_strength", 0.0);
}

void CombatParchmentSurface::_ready() {
  if (engine::Viewport* vp = get_owning_viewport())
    vp->size_changed.connect(this, [this] { queue_redraw(); });
  update_material();
  queue_redraw();
}

void CombatParchmentSurface::_draw() {
  update_material();
  draw_rect(engine::Rect2(engine::Vector2(0, 0), get_viewport_rect().size), base_color, true);
}

}  // namespace vellicor
