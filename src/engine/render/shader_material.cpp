#include "engine/render/shader_material.h"

namespace vellicor::engine {

void ShaderMaterial::set_shader_parameter(const std::string& name, const Variant& value) {
  if (value.is_nil()) {
    params_.erase(name);
    return;
  }
  params_[name] = value;
}

Variant ShaderMaterial::get_shader_parameter(const std::string& name) const {
  auto it = params_.find(name);
  return it == params_.end() ? Variant() : it->second;
}

std::shared_ptr<ShaderMaterial> ShaderMaterial::duplicate() const {
  auto m = std::make_shared<ShaderMaterial>(shader_);
  m->params_ = params_;
  return m;
}

}  // namespace vellicor::engine
