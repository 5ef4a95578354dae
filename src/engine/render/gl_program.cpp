#include "engine/render/gl_program.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/text.h"

namespace vellicor::engine {

namespace {

// A damaged file can make the driver report an error on every line; the
// first ones say what went wrong and the rest would bury the log.
constexpr size_t DRIVER_LOG_LINES = 20;

// The driver's message for a shader or program that failed; `length_of` and
// `log_of` are the shader or the program variants of the two queries.
template <typename GetIv, typename GetLog>
std::string info_log(GLuint object, GetIv length_of, GetLog log_of) {
  GLint n = 0;
  length_of(object, GL_INFO_LOG_LENGTH, &n);
  std::vector<char> buf(size_t(n > 0 ? n : 1) + 1, 0);
  log_of(object, GLsizei(buf.size() - 1), nullptr, buf.data());
  // Drivers end the text with a line break; the log line adds its own.
  return strip(clip_lines(buf.data(), DRIVER_LOG_LINES));
}

unsigned compile(GLenum stage, const std::string& src, std::string* log) {
  GLuint s = glCreateShader(stage);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    if (log) *log = info_log(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

const char* canvas_vertex_source() {
  return R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_target_size;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_pos;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_pos = a_pos;
  vec2 ndc = a_pos / u_target_size * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";
}

unsigned link_canvas_program(const std::string& fragment_source, std::string* log) {
  unsigned vs = compile(GL_VERTEX_SHADER, canvas_vertex_source(), log);
  if (!vs) return 0;
  unsigned fs = compile(GL_FRAGMENT_SHADER, fragment_source, log);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (log) *log = info_log(p, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace vellicor::engine
