// ShaderMaterial: a Shader and the values of its uniforms. Parameters are
// Variants: float, int, bool, Vector2, Color, or a Texture object.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/render/shader.h"

namespace vellicor::engine {

class ShaderMaterial : public Object {
 public:
  std::string get_class_name() const override { return "ShaderMaterial"; }
  ShaderMaterial() = default;
  explicit ShaderMaterial(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

  const std::shared_ptr<Shader>& get_shader() const { return shader_; }
  void set_shader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
  void set_shader_parameter(const std::string& name, const Variant& value);
  // Nil when unset.
  Variant get_shader_parameter(const std::string& name) const;
  const std::map<std::string, Variant>& parameters() const { return params_; }
  // A new material with the same shader and its own copy of the parameters.
  std::shared_ptr<ShaderMaterial> duplicate() const;

 private:
  std::shared_ptr<Shader> shader_;
  std::map<std::string, Variant> params_;
};

}  // namespace vellicor::engine
