#include "engine/render/shader_material.h"

#include <atomic>

#include "engine/render/renderer.h"

namespace vellicor::engine {

namespace {
std::atomic<uint64_t> g_serials{0};
}

ShaderMaterial::ShaderMaterial() : serial_(++g_serials) {}
ShaderMaterial::ShaderMaterial(std::shared_ptr<Shader> shader)
    : serial_(++g_serials), shader_(std::move(shader)) {}
// A screen's pattern can be a whole window of texels: it goes with the
// material rather than lingering until the renderer stops asking for it.
ShaderMaterial::~ShaderMaterial() {
  Renderer::forget_material(serial_);
}

void ShaderMaterial::set_shader(std::shared_ptr<Shader> shader) {
  if (shader != shader_) ++revision_;
  shader_ = std::move(shader);
}

void ShaderMaterial::set_shader_parameter(const std::string& name, const Variant& value) {
  auto it = params_.find(name);
  if (value.is_nil()) {
    if (it == params_.end()) return;
    params_.erase(it);
  } else if (it == params_.end()) {
    params_.emplace(name, value);
  } else {
    if (it->second == value) return;
    it->second = value;
  }
  ++revision_;
}

Variant ShaderMaterial::get_shader_parameter(const std::string& name) const {
  auto it = params_.find(name);
  return it == params_.end() ? Variant() : it->second;
}

std::shared_ptr<ShaderMaterial> ShaderMaterial::duplicate() const {
  auto m = std::make_shared<ShaderMaterial>(shader_);
  m->params_ = params_;
  m->bakeable_ = bakeable_;
  return m;
}

}  // namespace vellicor::engine
