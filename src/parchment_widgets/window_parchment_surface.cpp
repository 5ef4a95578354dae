/*
 * Fills the viewport rectangle with one draw call, coloured through a material this node keeps for
 * itself. configure runs on entering the tree and again in each _draw, so a changed colour, seed
 * or shader takes effect at the next redraw. Assigning those public fields does not queue one; a
 * size change does.
 */
#include "parchment_widgets/window_parchment_surface.h"

#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/viewport.h"

namespace vellicor {

WindowParchmentSurface::WindowParchmentSurface() : WindowParchmentSurface("ParchmentSurface") {}
WindowParchmentSurface::WindowParchmentSurface(std::string name) : Node2D(std::move(name)) {}

void WindowParchmentSurface::_enter_tree() {
  configure();
  // The flag pairs this connection with the disconnect in _exit_tree, so re-entering the tree does
  // not connect twice.
  if (engine::Viewport* v = get_viewport(); v && !size_connected_) {
    v->size_changed.connect(this, &WindowParchmentSurface::on_size_changed);
    size_connected_ = true;
  }
  queue_redraw();
}

void WindowParchmentSurface::_exit_tree() {
  if (engine::Viewport* v = get_viewport(); v && size_connected_)
    v->size_changed.disconnect(this, &WindowParchmentSurface::on_size_changed);
  size_connected_ = false;
}

void WindowParchmentSurface::on_size_changed() {
  queue_redraw();
}

void WindowParchmentSurface::configure() {
  if (!parchment_shader) {
    own_material_.reset();
    set_material(nullptr);
    return;
  }
  // The material is rebuilt when the shader object differs; otherwise a redraw just rewrites its
  // parameters.
  if (!own_material_ || own_material_->get_shader() != parchment_shader) {
    own_material_ = std::make_shared<engine::ShaderMaterial>(parchment_shader);
    // The paper is a pure function of world position and the settings.
    own_material_->set_bakeable(true);
  }
  own_material_->set_shader_parameter("base_color", base_color);
  own_material_->set_shader_parameter("fiber_color", fiber_color);
  own_material_->set_shader_parameter("stain_color", stain_color);
  own_material_->set_shader_parameter("seed", double(seed));
  own_material_->set_shader_parameter("terrain_enabled", false);
  own_material_->set_shader_parameter("terrain_strength", 0.0);
  set_material(own_material_);
}

void WindowParchmentSurface::_draw() {
  configure();
  draw_rect(get_viewport_rect(), base_color);
}

}  // namespace vellicor
