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
  ShaderMaterial();
  explicit ShaderMaterial(std::shared_ptr<Shader> shader);
  ~ShaderMaterial() override;
  ShaderMaterial(const ShaderMaterial&) = delete;
  ShaderMaterial& operator=(const ShaderMaterial&) = delete;

  const std::shared_ptr<Shader>& get_shader() const { return shader_; }
  void set_shader(std::shared_ptr<Shader> shader);
  void set_shader_parameter(const std::string& name, const Variant& value);
  // Nil when unset.
  Variant get_shader_parameter(const std::string& name) const;
  const std::map<std::string, Variant>& parameters() const { return params_; }
  // A new material with the same shader and its own copy of the parameters.
  std::shared_ptr<ShaderMaterial> duplicate() const;

  // Bakeable: what the shader paints is a pure function of WORLD_POSITION,
  // the parameters and the vertex colour (no TIME, no screen, no UV), so the
  // renderer may paint a filled rectangle under it once into a texture and
  // draw that while the view shows what was baked.
  bool is_bakeable() const { return bakeable_; }
  void set_bakeable(bool on) { bakeable_ = on; }
  // Unique in the process, and a count of changes to the shader or a
  // parameter's value (setting the value it already has is no change).
  uint64_t get_serial() const { return serial_; }
  uint64_t get_revision() const { return revision_; }

 private:
  uint64_t serial_;
  uint64_t revision_ = 0;
  bool bakeable_ = false;
  std::shared_ptr<Shader> shader_;
  std::map<std::string, Variant> params_;
};

}  // namespace vellicor::engine
