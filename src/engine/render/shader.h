// Shader: a GLSL 330 fragment shader (content under shaders/) that colours
// what a canvas item draws. The file defines `void fragment()` and may
// declare uniforms; a standard prelude gives it:
//   sampler2D TEXTURE     the drawn texture (white for shapes)
//   vec2 UV               its coordinate
//   vec4 COLOR            in: texture × vertex colour (straight alpha); out: the result
//   vec4 VERTEX_COLOR     the vertex colour alone
//   float TIME            seconds since the renderer started
//   sampler2D SCREEN_TEXTURE  a copy of the target taken just before this draw
//   vec2 SCREEN_UV        the fragment on the target, 0..1 (GL orientation,
//                         y up), to sample SCREEN_TEXTURE with
//   vec2 SCREEN_PIXEL_SIZE, TEXTURE_PIXEL_SIZE  one pixel in UV units
//   vec2 WORLD_POSITION   the fragment in canvas (world) coordinates
//   vec2 FRAGMENT_POSITION  the fragment in target pixels, y down
//   sampler2D PATTERN     what the shader's own `vec4 pattern()` gives at
//                         this pixel (texelFetch at gl_FragCoord), where it
//                         defines one: a per-pixel result that depends on the
//                         pixel's place and a few uniforms but not on the
//                         frame, painted once and kept while those uniforms
//                         (the ones named outside fragment()) and the target's
//                         size stay the same. Kept in 8 bits a channel.
// A parameter named like a GLSL reserved word is declared with a trailing
// underscore ("active" -> `active_`).
// A shader that fails to compile logs its error once; its items draw plain.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/variant.h"
#include "engine/render/gl_context.h"

namespace vellicor::engine {

class Shader : public Object {
 public:
  ~Shader() override;
  std::string get_class_name() const override { return "Shader"; }
  static std::shared_ptr<Shader> from_code(const std::string& code, const std::string& path = "");

  const std::string& get_code() const { return code_; }
  const std::string& get_path() const { return path_; }
  void set_path(const std::string& path) { path_ = path; }
  // Whether the shader samples SCREEN_TEXTURE (the renderer then copies the
  // target before drawing with it).
  bool reads_screen() const { return reads_screen_; }

  // The GL program, compiled on first use; 0 when it failed (logged once).
  unsigned program();
  // Whether the code defines `vec4 pattern()` for PATTERN; its program (the
  // pattern's value as the colour written, unblended) and the parameters
  // the pattern depends on: the uniforms named outside fragment().
  bool has_pattern() const { return has_pattern_; }
  unsigned pattern_program();
  const std::vector<std::string>& pattern_parameters() const { return pattern_parameters_; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  struct Uniform {
    int location = -1;
    unsigned gl_type = 0;
  };
  // A declared float, vector or int uniform and the value its declaration
  // gives it (what a material that does not set it must draw with).
  struct Initial {
    std::string name;
    int location = -1;
    unsigned gl_type = 0;
    float values[4] = {0, 0, 0, 0};
  };
  // The program's active uniforms by name (empty before it compiled).
  const std::unordered_map<std::string, Uniform>& uniforms() const { return main_.uniforms; }
  int uniform_location(const std::string& name) const;
  // The shader's own uniforms (not the renderer's inputs) with their
  // declared values, read when the program links.
  const std::vector<Initial>& initial_values() const { return main_.initial; }
  // The same for the pattern program.
  const std::unordered_map<std::string, Uniform>& pattern_uniforms() const {
    return pattern_.uniforms;
  }
  const std::vector<Initial>& pattern_initial_values() const { return pattern_.initial; }

  // Parameter names that GLSL reserves: a shader declares `uniform float
  // active_;` and the parameter "active" sets it.
  static const char* const GLSL_RESERVED_PARAMETER_NAMES[15];

  // The prelude and closing lines wrapped around fragment code.
  static std::string fragment_source(const std::string& code);

 private:
  struct Program {
    GlName id;
    bool failed = false;
    std::unordered_map<std::string, Uniform> uniforms;
    std::vector<Initial> initial;
  };
  unsigned link(Program& p, const std::string& source);

  std::string code_;
  std::string path_;
  bool reads_screen_ = false;
  bool has_pattern_ = false;
  std::vector<std::string> pattern_parameters_;
  bool failed_ = false;
  std::string error_;
  Program main_;
  Program pattern_;
};

}  // namespace vellicor::engine
