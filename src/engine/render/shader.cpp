#include "engine/render/shader.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl_program.h"

namespace vellicor::engine {

namespace {

const char* const PRELUDE = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec2 v_pos;
out vec4 frag_color;
uniform sampler2D TEXTURE;
uniform sampler2D SCREEN_TEXTURE;
uniform float TIME;
uniform vec2 SCREEN_PIXEL_SIZE;
uniform vec2 TEXTURE_PIXEL_SIZE;
uniform mat3 u_screen_to_world;
uniform vec2 u_pixel_origin;
vec2 UV;
vec4 COLOR;
vec4 VERTEX_COLOR;
vec2 SCREEN_UV;
vec2 WORLD_POSITION;
vec2 FRAGMENT_POSITION;
)";

const char* const EPILOGUE = R"(
void main() {
  UV = v_uv;
  VERTEX_COLOR = v_color;
  vec4 tex = texture(TEXTURE, v_uv);
  tex.rgb = tex.a > 0.0 ? tex.rgb / tex.a : vec3(0.0);
  COLOR = tex * v_color;
  SCREEN_UV = gl_FragCoord.xy * SCREEN_PIXEL_SIZE;
  FRAGMENT_POSITION = v_pos + u_pixel_origin;
  WORLD_POSITION = (u_screen_to_world * vec3(v_pos, 1.0)).xy;
  fragment();
  frag_color = vec4(COLOR.rgb * COLOR.a, COLOR.a);
}
)";

}  // namespace

const char* const Shader::GLSL_RESERVED_PARAMETER_NAMES[] = {
    "active", "input", "output", "filter", "common",   "partition", "sample",   "smooth",
    "flat",   "patch", "buffer", "shared", "resource", "superp",    "precision"};

Shader::~Shader() {
  if (program_.valid()) glDeleteProgram(program_.id);
}

std::shared_ptr<Shader> Shader::from_code(const std::string& code, const std::string& path) {
  auto s = std::make_shared<Shader>();
  s->code_ = code;
  s->path_ = path;
  s->reads_screen_ = code.find("SCREEN_TEXTURE") != std::string::npos;
  return s;
}

std::string Shader::fragment_source(const std::string& code) {
  return std::string(PRELUDE) + "#line 1\n" + code + "\n" + EPILOGUE;
}

unsigned Shader::program() {
  if (failed_) return 0;
  if (program_.valid()) return program_.id;
  if (GlContext::live_generation() == 0) return 0;
  std::string log;
  unsigned id = link_canvas_program(fragment_source(code_), &log);
  if (id == 0) {
    failed_ = true;
    error_ = log;
    log_warn_once("shader " + (path_.empty() ? std::string("(inline)") : path_) +
                  " does not compile; drawing without it: " + log);
    return 0;
  }
  program_ = GlName{id, GlContext::live_generation()};
  uniforms_.clear();
  initial_.clear();
  GLint count = 0;
  glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id, GLuint(i), sizeof name, &len, &size, &type, name);
    std::string n(name, size_t(len));
    if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
    const int location = glGetUniformLocation(id, name);
    uniforms_[n] = Uniform{location, type};
    const bool input = n.rfind("u_", 0) == 0 || n == "TEXTURE" || n == "SCREEN_TEXTURE" ||
                       n == "TIME" || n == "SCREEN_PIXEL_SIZE" || n == "TEXTURE_PIXEL_SIZE";
    if (input || size != 1 || location < 0) continue;
    Initial initial{n, location, type};
    if (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 ||
        type == GL_FLOAT_VEC4) {
      glGetUniformfv(id, location, initial.values);
    } else if (type == GL_INT || type == GL_BOOL) {
      GLint v = 0;
      glGetUniformiv(id, location, &v);
      initial.values[0] = float(v);
    } else {
      continue;
    }
    initial_.push_back(std::move(initial));
  }
  // Parameters named like a GLSL reserved word ("active", "filter", ...)
  // cannot be declared as such; the shader declares them with a trailing
  // underscore and the parameter still reaches them by its own name.
  for (const char* word : GLSL_RESERVED_PARAMETER_NAMES) {
    auto it = uniforms_.find(std::string(word) + "_");
    if (it != uniforms_.end() && !uniforms_.count(word)) uniforms_[word] = it->second;
  }
  return id;
}

int Shader::uniform_location(const std::string& name) const {
  auto it = uniforms_.find(name);
  return it == uniforms_.end() ? -1 : it->second.location;
}

}  // namespace vellicor::engine
