/*
 * Draws sorted canvas items through GL, with one renderer for the live context. A pass runs
 * begin(), then draw_items() or draw(), then end(); begin() fixes the target, size and blend state
 * that the later steps read. draw_items() turns items into one vertex stream, and draw() uploads
 * it and issues a call for each span that has something to show. A span with a usable shader gets
 * its uniforms, pattern and screen copy first; the others use one of two built-in programs.
 * Colours are written premultiplied by alpha, and the blend function depends on that.
 */
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/render/bake_cache.h"
#include "engine/render/gl_program.h"
#include "engine/render/picture_cache.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"

namespace vellicor::engine {

namespace {
std::unique_ptr<Renderer> g_renderer;
// The ready renderer of the live context, as a plain pointer: materials that
// outlive the renderer (in statics torn down after it) find it null.
Renderer* g_live = nullptr;
// Vertex colours come in straight alpha and are multiplied here, while texels are taken as
// premultiplied already. A vertex colour of (1, 0.5, 0, 0.5) over a white texel comes out as (0.5,
// 0.25, 0, 0.5).
const char* const PLAIN_FRAGMENT = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec2 v_pos;
out vec4 frag_color;
uniform sampler2D TEXTURE;
void main() {
  // Plain shapes (uv far outside 0..1) draw their colour alone.
  vec4 t = v_uv.x < -4.0 ? vec4(1.0) : texture(TEXTURE, v_uv);
  frag_color = t * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";
// The plain shader over the white texture, the same value to the bit
// without a texture read: most of a frame's shapes are plain, and on a
// software rasteriser the read is much of each pixel's cost.
const char* const COLOR_FRAGMENT = R"(#version 330 core
in vec4 v_color;
out vec4 frag_color;
void main() {
  frag_color = vec4(v_color.rgb * v_color.a, v_color.a);
}
)";
}  // namespace

// Null without a live context or when the shaders fail to build; a failed build is tried again on
// the next call. The pointer should not be kept across a change of context, since the renderer is
// then replaced.
Renderer* Renderer::get() {
  if (GlContext::live_generation() == 0) return nullptr;
  if (!g_renderer || g_renderer->generation_ != GlContext::live_generation()) {
    // A renderer from an ended context holds dead names: forget, don't delete.
    if (g_renderer) g_renderer->ready_ = false;
    // The old renderer is destroyed here with ready_ already false, so its destructor skips the
    // deletes: its ids could by now name objects of the new context.
    g_renderer.reset(new Renderer());
    g_renderer->generation_ = GlContext::live_generation();
    if (!g_renderer->init()) {
      g_renderer.reset();
      return nullptr;
    }
    // Published only after init() succeeded, so forget_material() never reaches a half-built
    // renderer.
    g_live = g_renderer.get();
  }
  return g_renderer.get();
}

// Goes through g_live rather than get(), which could build a whole renderer just to forget a
// material.
void Renderer::forget_material(uint64_t serial) {
  if (g_live && g_live->ready_ && g_live->generation_ == GlContext::live_generation())
    g_live->patterns_.erase(serial);
}

Renderer::~Renderer() {
  // Cleared before the members are torn down, so a material freed meanwhile does not touch
  // patterns_ as it is being destroyed.
  if (g_live == this) g_live = nullptr;
  if (!ready_ || generation_ != GlContext::live_generation()) return;
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(plain_program_);
  glDeleteProgram(color_program_);
  if (screen_tex_) glDeleteTextures(1, &screen_tex_);
}

bool Renderer::init() {
  // Pictures, bakes and patterns come and go a window at a time with the
  // screens: each freed one is given back rather than kept as a hole.
  map_large_blocks_apart();
  std::string log;
  plain_program_ = link_canvas_program(PLAIN_FRAGMENT, &log);
  if (!plain_program_) {
    log_error("renderer: cannot build its shader: " + log);
    return false;
  }
  plain_size_loc_ = glGetUniformLocation(plain_program_, "u_target_size");
  color_program_ = link_canvas_program(COLOR_FRAGMENT, &log);
  if (!color_program_) {
    log_error("renderer: cannot build its shader: " + log);
    return false;
  }
  color_size_loc_ = glGetUniformLocation(color_program_, "u_target_size");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // The vertex array records the attribute layout and the index buffer binding made while it is
  // bound. Each attribute also takes the buffer bound to GL_ARRAY_BUFFER at its call, so vbo_ has
  // to be bound before the pointers are set.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  // Locations 0, 1 and 2 are position, texture coordinate and colour. Position is read at offset
  // 0, so x and y must stay the first fields of Vertex.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  // Stands in wherever a shader expects a texture and there is none: an untextured span, an unset
  // sampler parameter, a missing pattern.
  white_ = ImageTexture::create_from_image(Image::create(1, 1, Color(1, 1, 1, 1)));
  bakes_ = std::make_unique<BakeCache>();
  pictures_ = std::make_unique<PictureCache>();
  // Set last: until then draw() does nothing and the destructor deletes nothing.
  ready_ = true;
  return true;
}

// A null target means the window's own framebuffer. Passes do not nest: a second begin()
// overwrites the target and size, and end() does not bring the earlier ones back.
void Renderer::begin(RenderTarget* target, Vector2i size, Color clear, bool do_clear) {
  // Patterns no draw has asked for in a while are let go with their textures.
  ++begun_;
  // Age is counted in begun passes, so a frame that paints several targets ages the patterns by
  // several.
  std::erase_if(patterns_,
                [this](const auto& kv) { return begun_ - kv.second.used > PATTERN_KEEP; });
  target_ = target;
  size_ = Vector2i(std::max(1, size.x), std::max(1, size.y));
  // Reset for each pass, so a caller that wants another origin sets it after begin(), as
  // PictureCache::paint() does.
  pixel_origin_ = Vector2();
  if (target) {
    // The size goes first, so that prepare() makes storage that matches the viewport set below.
    target->set_size(size_);
    target->prepare();
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
    target->set_has_content(true);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, size_.x, size_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The scissor also limits glClear, so it is off before the clear.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Blending for premultiplied colour: (0.5, 0, 0, 0.5) over opaque blue (0, 0, 1, 1) gives (0.5,
  // 0, 0.5, 1).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (do_clear) {
    // The clear colour comes in straight alpha and is stored like the rest: (1, 1, 1, 0.5) clears
    // to 0.5 in all four channels.
    glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
}

// A shader may not sample the texture it is drawing into, so what the target holds so far is
// copied to a texture of its own. draw() calls this for each span that reads the screen, so such a
// span sees the ones drawn before it. The copy reads the bound framebuffer, which must still be
// the pass's target.
void Renderer::copy_screen() {
  if (!screen_tex_) glGenTextures(1, &screen_tex_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, screen_tex_);
  // Storage is made anew only when the pass size changes; otherwise the copy overwrites the old
  // texels.
  if (screen_tex_size_ != size_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    screen_tex_size_ = size_;
  }
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size_.x, size_.y);
  glActiveTexture(GL_TEXTURE0);
  ++stats_.screen_copies;
}

// Sets the uniforms of the program in use, so glUseProgram has to come first. Built-in values go
// in first, then the declared initial values, then the material's parameters, so a parameter wins
// over a default of the same name. `unit` is the next free texture unit: each sampler parameter
// takes one, and the caller carries on from what is left.
void Renderer::set_uniforms(const std::unordered_map<std::string, Shader::Uniform>& uniforms,
                            const std::vector<Shader::Initial>& initial, const DrawSpan& span,
                            Texture* tex, int& unit) {
  auto set_if = [&](const char* name, auto&& fn) {
    auto it = uniforms.find(name);
    if (it != uniforms.end() && it->second.location >= 0) fn(it->second.location);
  };
  set_if("u_target_size", [&](int l) { glUniform2f(l, float(size_.x), float(size_.y)); });
  set_if("TEXTURE", [&](int l) { glUniform1i(l, 0); });
  set_if("SCREEN_TEXTURE", [&](int l) { glUniform1i(l, 1); });
  set_if("TIME", [&](int l) { glUniform1f(l, float(time_)); });
  set_if("u_pixel_origin", [&](int l) { glUniform2f(l, pixel_origin_.x, pixel_origin_.y); });
  set_if("SCREEN_PIXEL_SIZE", [&](int l) { glUniform2f(l, 1.0f / size_.x, 1.0f / size_.y); });
  set_if("TEXTURE_PIXEL_SIZE", [&](int l) {
    Vector2 ts = tex->get_size();
    // A texture reporting a zero size counts as one texel wide, which avoids a division by zero.
    glUniform2f(l, 1.0f / std::max(1.0f, ts.x), 1.0f / std::max(1.0f, ts.y));
  });
  set_if("u_screen_to_world", [&](int l) {
    const Transform2D& t = span.screen_to_world;
    // Column by column, as GL expects it: the x axis, the y axis, then the origin as the
    // translation.
    float m[9] = {t.x.x, t.x.y, 0, t.y.x, t.y.y, 0, t.origin.x, t.origin.y, 1};
    glUniformMatrix3fv(l, 1, GL_FALSE, m);
  });
  // A uniform the material leaves unset draws with its declared value,
  // not with what the last draw with this shader left in the program.
  for (const Shader::Initial& u : initial) {
    const float* v = u.values;
    switch (u.gl_type) {
      case GL_FLOAT:
        glUniform1f(u.location, v[0]);
        break;
      case GL_FLOAT_VEC2:
        glUniform2f(u.location, v[0], v[1]);
        break;
      case GL_FLOAT_VEC3:
        glUniform3f(u.location, v[0], v[1], v[2]);
        break;
      case GL_FLOAT_VEC4:
        glUniform4f(u.location, v[0], v[1], v[2], v[3]);
        break;
      default:
        glUniform1i(u.location, int(v[0]));
        break;
    }
  }
  for (const auto& [name, value] : span.material->parameters()) {
    auto it = uniforms.find(name);
    // A parameter the program has no uniform for is skipped, so a material may hold values that
    // only its pattern or only its main program uses.
    if (it == uniforms.end()) continue;
    int l = it->second.location;
    switch (it->second.gl_type) {
      case GL_FLOAT:
        glUniform1f(l, float(value.as_float(value.as_bool() ? 1.0 : 0.0)));
        break;
      case GL_INT:
      case GL_BOOL:
        // A bool becomes 0 or 1; a number is cut towards zero, so 2.7 sets 2.
        glUniform1i(l, value.is_bool() ? int(value.as_bool()) : int(value.as_float()));
        break;
      case GL_FLOAT_VEC2: {
        Vector2 v = value.as_vector2();
        glUniform2f(l, v.x, v.y);
        break;
      }
      case GL_FLOAT_VEC3: {
        Color c = value.as_color(Color(0, 0, 0));
        // The Color is only a carrier for three floats here; a vector's x, y and z go through it
        // unchanged.
        if (value.type() == Variant::Type::VECTOR3) {
          Vector3 v = value.as_vector3();
          c = Color(v.x, v.y, v.z);
        }
        glUniform3f(l, c.r, c.g, c.b);
        break;
      }
      case GL_FLOAT_VEC4: {
        Color c = value.as_color();
        glUniform4f(l, c.r, c.g, c.b, c.a);
        break;
      }
      case GL_SAMPLER_2D: {
        auto t = value.as<Texture>();
        // Fetched while unit 0 is active, and gl_texture() may bind what it returns there. The
        // caller therefore binds the span's own texture again after this function.
        unsigned id = t ? t->gl_texture() : white_->gl_texture();
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, id);
        glUniform1i(l, unit);
        glActiveTexture(GL_TEXTURE0);
        ++unit;
        break;
      }
      default:
        break;
    }
  }
}

// Returns the texture of the material's pattern, painting it only when the shader, the pass size
// or a parameter the pattern reads has changed; 0 when there is none. Called from draw() with the
// vertex array bound and the stream uploaded, because it draws from those same buffers.
unsigned Renderer::pattern_texture(const DrawSpan& span, Texture* tex) {
  Shader* shader = span.material->get_shader().get();
  const unsigned program = shader->pattern_program();
  if (!program) return 0;
  std::vector<Variant> values;
  for (const std::string& name : shader->pattern_parameters()) {
    auto it = span.material->parameters().find(name);
    // An unset parameter keeps its place as an empty value, so setting or removing it later
    // changes the comparison below.
    values.push_back(it == span.material->parameters().end() ? Variant() : it->second);
  }
  // Keyed by the material's serial, which is also what forget_material() erases by. A first use
  // makes an empty entry, and its null target leads to a paint.
  Pattern& p = patterns_[span.material->get_serial()];
  p.used = begun_;
  if (p.target && p.shader == shader && p.size == size_ && p.values == values)
    return p.target->color_texture();
  if (!p.target) p.target = RenderTarget::create(size_);
  p.target->set_size(size_);
  if (!p.target->prepare()) return 0;
  p.shader = shader;
  p.size = size_;
  p.values = std::move(values);
  // Painted by the span's own triangles: the pattern is read only where
  // they draw, at the same pixels of a target of the same size.
  GLint drawing_into = 0;
  // This runs in the middle of a pass, so the pass's framebuffer is noted here and bound again
  // after the paint.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing_into);
  glBindFramebuffer(GL_FRAMEBUFFER, p.target->framebuffer());
  glViewport(0, 0, size_.x, size_.y);
  // The shader's output is stored as it is, alpha included, instead of being mixed with what the
  // texture held.
  glDisable(GL_BLEND);
  glUseProgram(program);
  int unit = 2;
  set_uniforms(shader->pattern_uniforms(), shader->pattern_initial_values(), span, tex, unit);
  glActiveTexture(GL_TEXTURE0);
  tex->gl_texture();  // binds it to unit 0
  glDrawElements(GL_TRIANGLES, GLsizei(span.index_count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(uintptr_t(span.first_index) * sizeof(uint32_t)));
  glEnable(GL_BLEND);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawing_into));
  glViewport(0, 0, size_.x, size_.y);
  ++stats_.pattern_paints;
  return p.target->color_texture();
}

namespace {

// Whether triangle `k` (its first index) draws plain colour: all three
// corners carry the plain texture coordinate, which the plain shader reads
// as "no texture" at every pixel between them.
bool plain_triangle(const VertexStream& stream, uint32_t k) {
  // The test is exact equality on all three corners: with one textured corner the coordinate would
  // vary across the triangle, and the texture could show in part of it.
  for (uint32_t i = k; i < k + 3; ++i)
    if (stream.vertices[stream.indices[i]].u != VertexStream::PLAIN_UV) return false;
  return true;
}

double triangle_area(const VertexStream& stream, uint32_t k) {
  const Vertex& a = stream.vertices[stream.indices[k]];
  const Vertex& b = stream.vertices[stream.indices[k + 1]];
  const Vertex& c = stream.vertices[stream.indices[k + 2]];
  // Half the cross product of two edges; the absolute value makes the winding irrelevant. Corners
  // (0, 0), (10, 0) and (0, 4) give 20 pixels.
  return 0.5 * std::abs((double(b.x) - a.x) * (double(c.y) - a.y) -
                        (double(c.x) - a.x) * (double(b.y) - a.y));
}

// The spans as drawn, into `out` (kept by the renderer from frame to frame):
// in a textured span without a material, each run of plain triangles
// covering at least PLAIN_RUN_AREA pixels becomes a span of its own, drawn by
// the colour shader, in its place between the rest.
void split_plain_runs(const VertexStream& stream, std::vector<DrawSpan>& out) {
  out.clear();
  for (const DrawSpan& span : stream.spans) {
    // (A span whose texture has nothing to show is not drawn: it stays whole.)
    if (!span.texture || span.material || span.index_count == 0 ||
        span.texture->gl_texture() == 0) {
      out.push_back(span);
      continue;
    }
    const uint32_t end = span.first_index + span.index_count;
    uint32_t drawn = span.first_index;  // the first index not yet in `out`
    // Traced on a span of 12 indices whose middle two triangles are plain and large: 0 to 2 go out
    // textured, 3 to 8 as plain colour, 9 to 11 textured. Order is kept because blending depends
    // on it.
    for (uint32_t k = span.first_index; k < end;) {
      if (!plain_triangle(stream, k)) {
        k += 3;
        continue;
      }
      uint32_t run_end = k;
      double area = 0.0;
      while (run_end < end && plain_triangle(stream, run_end)) {
        area += triangle_area(stream, run_end);
        run_end += 3;
      }
      // Each split adds draw calls, so a smaller run stays in the textured span. `drawn` is then
      // left alone, and the run goes out with the next textured piece.
      if (area >= Renderer::PLAIN_RUN_AREA) {
        if (k > drawn)
          out.push_back(DrawSpan{span.texture, nullptr, span.screen_to_world, drawn, k - drawn});
        out.push_back(DrawSpan{nullptr, nullptr, span.screen_to_world, k, run_end - k});
        drawn = run_end;
      }
      k = run_end;
    }
    if (end > drawn)
      out.push_back(DrawSpan{span.texture, nullptr, span.screen_to_world, drawn, end - drawn});
  }
}

}  // namespace

// Draws into whatever begin() bound, in span order. The whole stream is uploaded once, and each
// span then draws its own range of the index buffer.
void Renderer::draw(const VertexStream& stream) {
  if (!ready_ || stream.indices.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stream.vertices.size() * sizeof(Vertex)),
               stream.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(stream.indices.size() * sizeof(uint32_t)),
               stream.indices.data(), GL_STREAM_DRAW);
  stats_.vertices += int(stream.vertices.size());
  split_plain_runs(stream, drawn_spans_);
  for (const DrawSpan& span : drawn_spans_) {
    if (span.index_count == 0) continue;
    Texture* tex = span.texture;
    unsigned tex_id = tex ? tex->gl_texture() : 0;
    if (tex && tex_id == 0) continue;  // nothing to show (an empty viewport)
    if (!tex) {
      tex = white_.get();
      tex_id = white_->gl_texture();
    }
    Shader* shader = span.material ? span.material->get_shader().get() : nullptr;
    // A material without a shader, or whose shader gives program 0, falls through to the built-in
    // programs.
    unsigned program = shader ? shader->program() : 0;
    if (program) {
      // Comes before glUseProgram, since painting a pattern leaves the pattern's program in use.
      const unsigned pattern = shader->has_pattern() ? pattern_texture(span, tex) : 0;
      if (shader->reads_screen()) copy_screen();
      glUseProgram(program);
      // Units 0 and 1 belong to TEXTURE and SCREEN_TEXTURE, so material samplers start at 2.
      int unit = 2;
      set_uniforms(shader->uniforms(), shader->initial_values(), span, tex, unit);
      if (shader->reads_screen()) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, screen_tex_);
        glActiveTexture(GL_TEXTURE0);
      }
      // `unit` now lies past the material's samplers: with two of them set, the pattern goes on
      // unit 4.
      if (const int l = shader->uniform_location("PATTERN"); l >= 0) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, pattern ? pattern : white_->gl_texture());
        glUniform1i(l, unit);
        glActiveTexture(GL_TEXTURE0);
      }
    } else if (!span.texture) {
      glUseProgram(color_program_);
      glUniform2f(color_size_loc_, float(size_.x), float(size_.y));
    } else {
      glUseProgram(plain_program_);
      glUniform2f(plain_size_loc_, float(size_.x), float(size_.y));
    }
    // Bound last, as setting the sampler parameters may have left another texture on unit 0.
    glActiveTexture(GL_TEXTURE0);
    tex->gl_texture();  // binds it to unit 0
    glDrawElements(GL_TRIANGLES, GLsizei(span.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(uintptr_t(span.first_index) * sizeof(uint32_t)));
    ++stats_.draw_calls;
  }
  // Unbound so that a later index buffer binding elsewhere does not change this vertex array.
  glBindVertexArray(0);
}

void Renderer::draw_items(std::vector<CanvasItemDraw>& items) {
  // Reorders the caller's own vector. It has to come first, because the start index passed on the
  // next line refers to the sorted order.
  sort_canvas_items(items);
  build_vertex_stream(items, scratch_, first_visible_item(items, size_), size_);
  draw(scratch_);
  scratch_.clear();
}

Image Renderer::read_pixels() {
  // Reads the framebuffer bound at the time, so a target's pixels have to be read before end()
  // binds the window again.
  return read_framebuffer(size_);
}

void Renderer::end() {
  glUseProgram(0);
  // The window's framebuffer is left bound, not the one that was bound before begin().
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  target_ = nullptr;
}

}  // namespace vellicor::engine
