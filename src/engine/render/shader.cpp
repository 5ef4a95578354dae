/*
 * Turns canvas shader text into OpenGL programs and records what a caller needs to feed them.
 * from_code() only scans the text, so it works without a GL context; program() and
 * pattern_program() compile on first request and then hand back the kept id. Both wrap the same
 * text between a shared prelude and an epilogue holding main(), one calling fragment() and the
 * other pattern(). Both go through link(), which fills the uniform locations and declared start
 * values of the program it is given. A failed main program also stops the pattern program, while a
 * failed pattern leaves the main one usable.
 */
#include "engine/render/shader.h"

#include <epoxy/gl.h>

#include <cctype>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/gl_program.h"

namespace vellicor::engine {

namespace {

// The driver reports an error a line; the warning is one line of the log,
// so its first reasons are joined there (error() keeps the whole text).
std::string one_line_reasons(const std::string& log) {
  constexpr size_t SHOWN = 3;
  std::vector<std::string> reasons;
  for (const std::string& line : split(log, "\n"))
    if (!strip(line).empty()) reasons.push_back(strip(line));
  // With five non-empty lines, more is 2, the list shrinks to three and the text ends in "(and 2
  // more)".
  const size_t more = reasons.size() > SHOWN ? reasons.size() - SHOWN : 0;
  reasons.resize(reasons.size() - more);
  std::string text = join(reasons, "; ");
  if (more > 0) text += format(" (and %d more)", int64_t(more));
  return text;
}

// #version stands directly after the opening bracket because GLSL allows only blanks and comments
// before it. The names from UV on are ordinary globals, not inputs: main() must assign them before
// the shader's own code runs.
const char* const PRELUDE = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec2 v_pos;
out vec4 frag_color;
uniform sampler2D TEXTURE;
uniform sampler2D SCREEN_TEXTURE;
uniform sampler2D PATTERN;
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

// The texel is divided by its alpha so that fragment() works on straight colour, and the result is
// multiplied again for the blending. A texel of (0.25, 0, 0, 0.5) becomes (0.5, 0, 0, 0.5) and,
// left alone under a white vertex colour, is written as 0.25 again. The alpha test avoids a
// division by zero on empty texels.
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

// Here fragment() is compiled but not called, COLOR starts as the vertex colour without a texture
// read, and what pattern() returns is written unchanged, with no multiplication by alpha.
const char* const PATTERN_EPILOGUE = R"(
void main() {
  UV = v_uv;
  VERTEX_COLOR = v_color;
  COLOR = v_color;
  SCREEN_UV = gl_FragCoord.xy * SCREEN_PIXEL_SIZE;
  FRAGMENT_POSITION = v_pos + u_pixel_origin;
  WORLD_POSITION = (u_screen_to_world * vec3(v_pos, 1.0)).xy;
  frag_color = pattern();
}
)";

// The cast matters because isalnum() is undefined for negative values, which a plain char can hold
// for non-ASCII bytes.
bool is_word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// True when the word stands alone: "speed" is not found in "speed_x" or "my_speed". A rejected
// match moves the search on by one character.
bool names_word(const std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !is_word_char(text[at - 1])) &&
        (end >= text.size() || !is_word_char(text[end])))
      return true;
  }
  return false;
}

// The code without fragment()'s body: what pattern() and its helpers read.
std::string outside_fragment(const std::string& code) {
  const size_t at = code.find("void fragment()");
  if (at == std::string::npos) return code;
  size_t open = code.find('{', at);
  if (open == std::string::npos) return code;
  int depth = 0;
  for (size_t i = open; i < code.size(); ++i) {
    // Braces are counted so that nested blocks do not end the body early; the cut comes where the
    // depth returns to zero.
    if (code[i] == '{') ++depth;
    if (code[i] == '}' && --depth == 0) return code.substr(0, at) + code.substr(i + 1);
  }
  return code.substr(0, at);
}

// `code` without its comments (a name in a comment is not a use).
std::string without_comments(const std::string& code) {
  std::string out;
  out.reserve(code.size());
  for (size_t i = 0; i < code.size(); ++i) {
    if (code.compare(i, 2, "//") == 0) {
      // Leaves i on the newline, which is then copied, so line comments vanish but line breaks
      // stay.
      i = code.find('\n', i);
      if (i == std::string::npos) break;
    } else if (code.compare(i, 2, "/*") == 0) {
      i = code.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
      continue;
    }
    out += code[i];
  }
  return out;
}

// The uniforms `source` declares whose names its code outside fragment()
// uses beyond their own declaration.
std::vector<std::string> pattern_parameters_of(const std::string& source) {
  const std::string code = without_comments(source);
  std::vector<std::string> names;
  const std::string outside = outside_fragment(code);
  for (size_t at = code.find("uniform "); at != std::string::npos;
       at = code.find("uniform ", at + 1)) {
    // The declaration ends at its semicolon or at its default value. For "uniform float speed =
    // 1.0;" the trailing blank is trimmed and the last word, "speed", is the name.
    const size_t line_end = code.find_first_of(";=", at);
    if (line_end == std::string::npos) break;
    std::string decl = code.substr(at, line_end - at);
    while (!decl.empty() && !is_word_char(decl.back())) decl.pop_back();
    size_t start = decl.size();
    while (start > 0 && is_word_char(decl[start - 1])) --start;
    const std::string name = decl.substr(start);
    // Its declaration is outside fragment() too: the name must occur again.
    std::string rest = outside;
    const size_t own = rest.find(code.substr(at, line_end - at));
    if (own != std::string::npos) rest.erase(own, line_end - at);
    if (!name.empty() && names_word(rest, name)) names.push_back(name);
  }
  return names;
}

}  // namespace

const char* const Shader::GLSL_RESERVED_PARAMETER_NAMES[] = {
    "active", "input", "output", "filter", "common",   "partition", "sample",   "smooth",
    "flat",   "patch", "buffer", "shared", "resource", "superp",    "precision"};

Shader::~Shader() {
  if (main_.id.valid()) glDeleteProgram(main_.id.id);
  if (pattern_.id.valid()) glDeleteProgram(pattern_.id.id);
}

std::shared_ptr<Shader> Shader::from_code(const std::string& code, const std::string& path) {
  auto s = std::make_shared<Shader>();
  s->code_ = code;
  s->path_ = path;
  // These are searches of the raw text, so the shader must spell "vec4 pattern()" exactly so, and
  // also name PATTERN, to get a pattern pass.
  s->reads_screen_ = code.find("SCREEN_TEXTURE") != std::string::npos;
  s->has_pattern_ = code.find("vec4 pattern()") != std::string::npos && names_word(code, "PATTERN");
  if (s->has_pattern_) s->pattern_parameters_ = pattern_parameters_of(code);
  return s;
}

std::string Shader::fragment_source(const std::string& code) {
  // The #line directive restarts numbering at the shader's own first line, so driver messages do
  // not count the prelude.
  return std::string(PRELUDE) + "#line 1\n" + code + "\n" + EPILOGUE;
}

unsigned Shader::program() {
  if (failed_) return 0;
  if (main_.id.valid()) return main_.id.id;
  // Without a live context nothing is marked as failed, so a later call can still compile.
  if (GlContext::live_generation() == 0) return 0;
  const unsigned id = link(main_, fragment_source(code_));
  if (id == 0) failed_ = true;
  return id;
}

unsigned Shader::pattern_program() {
  if (!has_pattern_ || failed_ || pattern_.failed) return 0;
  if (pattern_.id.valid()) return pattern_.id.id;
  if (GlContext::live_generation() == 0) return 0;
  const unsigned id =
      link(pattern_, std::string(PRELUDE) + "#line 1\n" + code_ + "\n" + PATTERN_EPILOGUE);
  if (id == 0) pattern_.failed = true;
  return id;
}

unsigned Shader::link(Program& p, const std::string& source) {
  std::string log;
  unsigned id = link_canvas_program(source, &log);
  if (id == 0) {
    error_ = log;
    log_warn_once("shader " + (path_.empty() ? std::string("(inline)") : path_) +
                  " does not compile; drawing without it: " + one_line_reasons(log));
    return 0;
  }
  if (p.id.valid()) glDeleteProgram(p.id.id);
  // The id is kept together with the generation of the context that made it.
  p.id = GlName{id, GlContext::live_generation()};
  // Locations belong to one linked program, so those of an earlier link must go.
  p.uniforms.clear();
  p.initial.clear();
  GLint count = 0;
  glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id, GLuint(i), sizeof name, &len, &size, &type, name);
    std::string n(name, size_t(len));
    // GL reports an array under its first element, as "points[0]"; the table holds it as "points",
    // while the location is asked for by the reported name.
    if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
    const int location = glGetUniformLocation(id, name);
    p.uniforms[n] = Uniform{location, type};
    const bool input = n.rfind("u_", 0) == 0 || n == "TEXTURE" || n == "SCREEN_TEXTURE" ||
                       n == "PATTERN" || n == "TIME" || n == "SCREEN_PIXEL_SIZE" ||
                       n == "TEXTURE_PIXEL_SIZE";
    // Start values are kept only for single parameters the shader declares itself. Built-in inputs
    // and the u_ names are left out, as are arrays and uniforms without a location.
    if (input || size != 1 || location < 0) continue;
    Initial initial{n, location, type};
    if (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 ||
        type == GL_FLOAT_VEC4) {
      // Read straight after linking, before anything has set the uniform, so this is the default
      // from the declaration, or zero where it has none.
      glGetUniformfv(id, location, initial.values);
    } else if (type == GL_INT || type == GL_BOOL) {
      GLint v = 0;
      glGetUniformiv(id, location, &v);
      // Integers and booleans share the float storage; the recorded type tells them apart.
      initial.values[0] = float(v);
    } else {
      continue;
    }
    p.initial.push_back(std::move(initial));
  }
  // Parameters named like a GLSL reserved word ("active", "filter", ...)
  // cannot be declared as such; the shader declares them with a trailing
  // underscore and the parameter still reaches them by its own name.
  for (const char* word : GLSL_RESERVED_PARAMETER_NAMES) {
    auto it = p.uniforms.find(std::string(word) + "_");
    // Both names then lead to the same location: "filter_" is also found as "filter". An entry
    // already under the plain name is not replaced.
    if (it != p.uniforms.end() && !p.uniforms.count(word)) p.uniforms[word] = it->second;
  }
  return id;
}

// Looks in the main program only, and its table is empty until program() has linked; -1 is the
// location glUniform calls silently ignore.
int Shader::uniform_location(const std::string& name) const {
  auto it = main_.uniforms.find(name);
  return it == main_.uniforms.end() ? -1 : it->second.location;
}

}  // namespace vellicor::engine
