/*
 * Draws a viewport's 3D nodes with one shader program in a single forward pass. render_scene_3d
 * walks the tree for lights and meshes, makes a draw item of each drawable surface, splits the
 * items into opaque and blended lists, and issues the GL calls. The program and the mesh buffers
 * are built on first use and kept: the program in a file-wide variable, the buffers in the cache
 * slot that the mesh hands out. Their GL names carry the generation of the context they were made
 * in. A GL context has to be current for the drawing.
 */
#include "engine/three_d/renderer_3d.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/canvas_renderer.h"
#include "engine/core/log.h"
#include "engine/render/gl_context.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/scene/viewport.h"
#include "engine/three_d/camera_3d.h"
#include "engine/three_d/directional_light_3d.h"
#include "engine/three_d/mesh_instance_3d.h"

namespace vellicor::engine {

namespace {

// The locations 0 to 3 must match the attr() calls in upload(). The normal leaves this stage with
// any length, because the fragment stage normalises it after interpolation.
const char* const VERTEX_SOURCE = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
  vec4 world = u_model * vec4(a_pos, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_color = a_color;
  v_uv = a_uv;
  gl_Position = u_view_projection * world;
}
)";

// Blinn-Phong shading with a metallic blend: metal loses its diffuse part and tints its highlight
// with the base colour. Roughness 0 gives an exponent of 2^11 = 2048, roughness 1 gives 2^1 = 2,
// and the factor norm brightens tight highlights to match their smaller area. Back faces flip
// their normal, so surfaces drawn without culling are lit on both sides. The light arrays have 4
// entries, which must stay equal to MAX_LIGHTS in the header.
const char* const FRAGMENT_SOURCE = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
out vec4 frag_color;
uniform vec4 u_albedo;
uniform bool u_vertex_albedo;
uniform bool u_unshaded;
uniform bool u_blended;
uniform vec3 u_emission;
uniform float u_emission_energy;
uniform float u_roughness;
uniform float u_metallic;
uniform float u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];
uniform vec3 u_light_color[4];
uniform float u_light_energy[4];
uniform bool u_orthogonal;
uniform vec3 u_camera_position;
uniform vec3 u_camera_back;
// Colours are given as they look (sRGB); light adds up in linear terms.
vec3 to_linear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
vec3 to_srgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
void main() {
  vec4 base = u_albedo * (u_vertex_albedo ? v_color : vec4(1.0));
  base.rgb = to_linear(clamp(base.rgb, 0.0, 1.0));
  vec3 rgb = base.rgb;
  if (!u_unshaded) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = u_orthogonal ? u_camera_back : normalize(u_camera_position - v_world);
    vec3 diffuse = base.rgb * (1.0 - u_metallic);
    vec3 f0 = mix(vec3(0.04), base.rgb, u_metallic);
    float shininess = exp2(10.0 * (1.0 - u_roughness) + 1.0);
    float norm = (shininess + 8.0) / 25.1327;
    rgb = base.rgb * u_ambient;
    for (int i = 0; i < u_light_count; ++i) {
      vec3 l = -u_light_direction[i];
      float ndl = max(dot(n, l), 0.0);
      vec3 h = normalize(l + v);
      float spec = pow(max(dot(n, h), 0.0), shininess) * norm * ndl;
      rgb += (diffuse * ndl + f0 * spec) * to_linear(u_light_color[i]) * u_light_energy[i];
    }
  }
  rgb = to_srgb(rgb + to_linear(u_emission) * u_emission_energy);
  float a = u_blended ? clamp(base.a, 0.0, 1.0) : 1.0;
  // The targets hold premultiplied colour.
  frag_color = vec4(rgb * a, a);
}
)";

// Uniform locations, looked up once after linking. GL silently ignores a write to location -1, so
// a uniform that the linker dropped needs no special case.
struct Program {
  GlName id;
  int model = -1, normal_matrix = -1, view_projection = -1;
  int albedo = -1, vertex_albedo = -1, unshaded = -1, blended = -1, emission = -1;
  int roughness = -1, metallic = -1, ambient = -1;
  int light_count = -1, light_direction = -1, light_color = -1, light_energy = -1;
  int emission_energy = -1;
  int orthogonal = -1, camera_position = -1, camera_back = -1;
};
Program g_program;
// Set by the first failed build and not cleared again, so a broken shader is logged once instead
// of being compiled anew for each frame.
bool g_program_failed = false;

// Returns a shader name that the caller must delete, or 0 with the compiler's message in `log`; on
// failure the shader object is already deleted.
unsigned compile(GLenum stage, const char* src, std::string& log) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {0};
    glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
    log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Builds the program on the first call and returns the kept one while its name is valid. Null
// means that the build failed, now or earlier.
Program* program() {
  if (g_program.id.valid()) return &g_program;
  if (g_program_failed) return nullptr;
  std::string log;
  unsigned vs = compile(GL_VERTEX_SHADER, VERTEX_SOURCE, log);
  // Skipped when the vertex stage failed, so `log` keeps that first message.
  unsigned fs = vs ? compile(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE, log) : 0;
  GLuint p = 0;
  if (vs && fs) {
    p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      char buf[2048] = {0};
      glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
      log = buf;
      glDeleteProgram(p);
      p = 0;
    }
  }
  // A linked program keeps its attached shaders alive, so these deletes only give up our own hold
  // on them.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!p) {
    log_error("3D renderer: cannot build its shader: " + log);
    g_program_failed = true;
    return nullptr;
  }
  Program g;
  g.id = GlName{p, GlContext::live_generation()};
  auto loc = [&](const char* n) { return glGetUniformLocation(p, n); };
  g.model = loc("u_model");
  g.normal_matrix = loc("u_normal_matrix");
  g.view_projection = loc("u_view_projection");
  g.albedo = loc("u_albedo");
  g.vertex_albedo = loc("u_vertex_albedo");
  g.unshaded = loc("u_unshaded");
  g.blended = loc("u_blended");
  g.emission = loc("u_emission");
  g.roughness = loc("u_roughness");
  g.metallic = loc("u_metallic");
  g.ambient = loc("u_ambient");
  g.light_count = loc("u_light_count");
  // For an array uniform the plain name gives the location of element 0, from which glUniform3fv
  // fills the elements that follow.
  g.light_direction = loc("u_light_direction");
  g.light_color = loc("u_light_color");
  g.light_energy = loc("u_light_energy");
  g.emission_energy = loc("u_emission_energy");
  g.orthogonal = loc("u_orthogonal");
  g.camera_position = loc("u_camera_position");
  g.camera_back = loc("u_camera_back");
  g_program = g;
  return &g_program;
}

// One vertex as the shader reads it.
struct GpuVertex {
  // Twelve floats, 48 bytes a vertex: position at byte 0, normal at 12, colour at 24, uv at 40.
  // upload() takes these offsets from offsetof, but its component counts have to be kept in step
  // by hand.
  float px, py, pz;
  float nx, ny, nz;
  float r, g, b, a;
  float u, v;
};

// One mesh surface on the GPU. `count` is the number of indices, so 12 triangles give 36.
struct GpuSurface {
  GlName vao, vbo, ibo;
  GLsizei count = 0;
};

// Holds the buffers of one mesh with the mesh version they were made from. Entry s of `surfaces`
// belongs to surface s of the mesh.
struct GlMeshCache : MeshGpuCache {
  uint64_t version = 0;
  std::vector<GpuSurface> surfaces;
  ~GlMeshCache() override { release(); }
  void release() {
    for (GpuSurface& s : surfaces) {
      if (s.vbo.valid()) glDeleteBuffers(1, &s.vbo.id);
      if (s.ibo.valid()) glDeleteBuffers(1, &s.ibo.id);
      if (s.vao.valid()) glDeleteVertexArrays(1, &s.vao.id);
    }
    // Emptied so that a later release, such as the destructor's, does not delete the same names
    // twice.
    surfaces.clear();
  }
};

// The mesh's buffers, uploaded again when its geometry or the context changed.
GlMeshCache* upload(const Mesh& mesh) {
  auto& slot = mesh.gpu_cache();
  // Null for an empty slot as well as for a cache of another type; either is replaced below.
  auto* cache = dynamic_cast<GlMeshCache*>(slot.get());
  const uint64_t gen = GlContext::live_generation();
  // Looking at the first surface's generation is enough, since all surfaces are uploaded together
  // under one `gen`. A mesh without surfaces has no names to go stale.
  bool fresh = cache && cache->version == mesh.get_version() &&
               int(cache->surfaces.size()) == mesh.get_surface_count() &&
               (cache->surfaces.empty() || cache->surfaces[0].vao.generation == gen);
  if (fresh) return cache;
  if (!cache) {
    slot = std::make_unique<GlMeshCache>();
    cache = static_cast<GlMeshCache*>(slot.get());
  }
  cache->release();
  cache->version = mesh.get_version();
  std::vector<GpuVertex> verts;
  std::vector<uint32_t> idx;
  for (int s = 0; s < mesh.get_surface_count(); ++s) {
    const MeshArrays& a = mesh.surface_get_arrays(s);
    verts.clear();
    idx.clear();
    for (size_t i = 0; i < a.vertices.size(); ++i) {
      const Vector3& p = a.vertices[i];
      // Normals are read for each vertex without a check, so there must be as many as vertices.
      // Colours and uvs may be left out whole, but a list that is present must also cover every
      // vertex.
      const Vector3& n = a.normals[i];
      // White leaves the albedo unchanged when the shader multiplies by the vertex colour.
      Color c = a.colors.empty() ? Color(1, 1, 1, 1) : a.colors[i];
      Vector2 uv = a.uvs.empty() ? Vector2() : a.uvs[i];
      verts.push_back({float(p.x), float(p.y), float(p.z), float(n.x), float(n.y), float(n.z), c.r,
                       c.g, c.b, c.a, uv.x, uv.y});
    }
    // A surface without indices gets 0, 1, 2 and so on, so that one glDrawElements call serves
    // both kinds.
    if (a.indices.empty())
      for (size_t i = 0; i < a.vertices.size(); ++i) idx.push_back(uint32_t(i));
    else
      for (int32_t i : a.indices) idx.push_back(uint32_t(i));
    GpuSurface g;
    GLuint vao = 0, buf[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buf);
    g.vao = GlName{vao, gen};
    g.vbo = GlName{buf[0], gen};
    g.ibo = GlName{buf[1], gen};
    g.count = GLsizei(idx.size());
    // The vertex array is bound first because it records the index buffer binding and the
    // attribute pointers set below.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buf[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(GpuVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buf[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    auto attr = [](GLuint loc, GLint n, size_t offset) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                            reinterpret_cast<void*>(offset));
    };
    attr(0, 3, offsetof(GpuVertex, px));
    attr(1, 3, offsetof(GpuVertex, nx));
    attr(2, 4, offsetof(GpuVertex, r));
    attr(3, 2, offsetof(GpuVertex, u));
    // Unbound so that later index buffer bindings cannot change this vertex array.
    glBindVertexArray(0);
    cache->surfaces.push_back(g);
  }
  return cache;
}

// One surface to draw. The node and the material are borrowed pointers and have to outlive the
// frame's draws.
struct DrawItem {
  MeshInstance3D* node;
  Transform3D world;
  int surface;
  const StandardMaterial3D* material;
  double view_depth;  // camera-space z of the bounds' centre (more negative: farther)
};

// Depth first, a parent before its children; `n` itself is not passed to `fn`. Nodes of other
// kinds are not reported but are still searched for 3D nodes below them. The child count is read
// once, so `fn` must not add or remove children.
void walk(Node& n, const std::function<void(Node3D&)>& fn) {
  for (int i = 0, c = n.get_child_count(); i < c; ++i) {
    Node* child = n.get_child(i);
    if (!child || child->is_queued_for_deletion() || dynamic_cast<Viewport*>(child)) continue;
    if (auto* n3 = dynamic_cast<Node3D*>(child)) fn(*n3);
    walk(*child, fn);
  }
}

void set_matrix3(int loc, const Basis& b) {
  // Column-major.
  float m[9];
  // Basis stores rows, while GL reads column after column when transpose is GL_FALSE; column 1
  // goes to m[3] to m[5].
  for (int c = 0; c < 3; ++c) {
    Vector3 col = b.get_column(c);
    m[c * 3 + 0] = float(col.x);
    m[c * 3 + 1] = float(col.y);
    m[c * 3 + 2] = float(col.z);
  }
  glUniformMatrix3fv(loc, 1, GL_FALSE, m);
}

}  // namespace

void for_each_node_3d(Node& root, const std::function<void(Node3D&)>& fn) {
  walk(root, fn);
}

// All the early returns come before begin(), so a false result leaves the target neither bound nor
// cleared by this pass. The live count is tested first, which spares scenes without 3D nodes the
// camera search and the shader build.
bool render_scene_3d(Viewport& viewport, RenderTarget* target, Color clear) {
  if (Node3D::live_count() == 0) return false;
  Camera3D* camera = Camera3D::find_current(viewport);
  if (!camera) return false;
  Renderer* r = Renderer::get();
  if (!r) return false;
  Program* prog = program();
  if (!prog) return false;

  // Gather what is visible: hidden Node3Ds hide their whole 3D subtree.
  std::vector<DirectionalLight3D*> lights;
  std::vector<MeshInstance3D*> meshes;
  for_each_node_3d(viewport, [&](Node3D& n) {
    // Returning here does not stop the walk; the descendants are visited too and each answers for
    // itself.
    if (!n.is_visible_in_tree()) return;
    if (auto* l = dynamic_cast<DirectionalLight3D*>(&n)) {
      // The first four visible lights in tree order count, and further ones are left out.
      if (int(lights.size()) < MAX_LIGHTS) lights.push_back(l);
    } else if (auto* m = dynamic_cast<MeshInstance3D*>(&n)) {
      if (m->get_mesh() && m->get_mesh()->get_surface_count() > 0) meshes.push_back(m);
    }
  });

  const Vector2i size = viewport.get_size();
  // Both sides are raised to at least 1, so an empty viewport cannot divide by zero.
  const double aspect = double(std::max(1, size.x)) / std::max(1, size.y);
  const Transform3D view = camera->get_view_transform();
  const Projection view_projection =
      camera->get_projection_matrix(aspect) * Projection::from_transform(view);
  const Transform3D cam_world = view.affine_inverse();

  std::vector<DrawItem> opaque, blended;
  for (MeshInstance3D* m : meshes) {
    const Transform3D world = m->get_global_transform();
    for (int s = 0; s < m->get_mesh()->get_surface_count(); ++s) {
      auto mat = std::dynamic_pointer_cast<StandardMaterial3D>(m->get_active_material(s));
      // A missing material, or one of another type, falls back to the shared default.
      const StandardMaterial3D* sm = mat ? mat.get() : MeshInstance3D::default_material().get();
      if (m->get_mesh()->surface_get_triangle_count(s) == 0) continue;
      // The camera looks along its own -z, so a centre at -10 lies farther away than one at -2.
      double depth = view.xform(world.xform(m->get_mesh()->surface_get_aabb(s).get_center())).z;
      (sm->is_blended() ? blended : opaque).push_back({m, world, s, sm, depth});
    }
  }
  // Farthest first; equal depths keep tree order.
  std::stable_sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) {
    // -10 comes before -2, so the nearer surface is blended over the farther one.
    return a.view_depth < b.view_depth;
  });

  if (target) target->want_depth();
  r->begin(target, size, clear);
  // Has to come before the uniforms, since glUniform calls write to the program in use.
  glUseProgram(prog->id.id);
  glUniformMatrix4fv(prog->view_projection, 1, GL_FALSE, view_projection.m.data());
  glUniform1f(prog->ambient, float(AMBIENT_LIGHT));
  // All MAX_LIGHTS entries are sent, unused ones as zeros, and the shader stops at light_count.
  // Light 2 fills floats 6 to 8 of `dirs` and `colors`.
  float dirs[3 * MAX_LIGHTS] = {0}, colors[3 * MAX_LIGHTS] = {0}, energies[MAX_LIGHTS] = {0};
  for (size_t i = 0; i < lights.size(); ++i) {
    Vector3 d = lights[i]->get_direction();
    Color c = lights[i]->get_color();
    dirs[i * 3] = float(d.x), dirs[i * 3 + 1] = float(d.y), dirs[i * 3 + 2] = float(d.z);
    colors[i * 3] = c.r, colors[i * 3 + 1] = c.g, colors[i * 3 + 2] = c.b;
    energies[i] = float(lights[i]->get_energy());
  }
  glUniform1i(prog->light_count, int(lights.size()));
  glUniform3fv(prog->light_direction, MAX_LIGHTS, dirs);
  glUniform3fv(prog->light_color, MAX_LIGHTS, colors);
  glUniform1fv(prog->light_energy, MAX_LIGHTS, energies);
  const bool ortho = camera->get_projection() == Camera3D::ProjectionType::ORTHOGONAL;
  glUniform1i(prog->orthogonal, ortho ? 1 : 0);
  const Vector3 cam_pos = cam_world.origin;
  // The camera's +z axis points from the scene back to the viewer. With an orthogonal camera all
  // view rays are parallel, so the shader uses this one direction for each pixel.
  const Vector3 cam_back = cam_world.basis.get_column(2).normalized();
  glUniform3f(prog->camera_position, float(cam_pos.x), float(cam_pos.y), float(cam_pos.z));
  glUniform3f(prog->camera_back, float(cam_back.x), float(cam_back.y), float(cam_back.z));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The shader has already multiplied colour by alpha. Red 0.8 at alpha 0.25 over red 0.4 gives
  // 0.2 + 0.4 × 0.75 = 0.5.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  // Sets culling, depth state and material uniforms for each item, because GL state carries over
  // from the item before.
  auto draw = [&](const DrawItem& it, bool blend_pass) {
    GlMeshCache* cache = upload(*it.node->get_mesh());
    const GpuSurface& g = cache->surfaces[size_t(it.surface)];
    const StandardMaterial3D& m = *it.material;
    switch (m.get_cull_mode()) {
      case StandardMaterial3D::Cull::BACK:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
      case StandardMaterial3D::Cull::FRONT:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
      case StandardMaterial3D::Cull::DISABLED:
        glDisable(GL_CULL_FACE);
        break;
    }
    if (m.is_depth_test_disabled())
      glDisable(GL_DEPTH_TEST);
    else
      glEnable(GL_DEPTH_TEST);
    // Sorting by centres can misorder large or crossing surfaces. Without depth writes, one drawn
    // too early at least does not cut away another behind it.
    glDepthMask(blend_pass ? GL_FALSE : GL_TRUE);
    Projection model = Projection::from_transform(it.world);
    glUniformMatrix4fv(prog->model, 1, GL_FALSE, model.m.data());
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0), which the shader then normalises.
    set_matrix3(prog->normal_matrix, it.world.basis.inverse().transposed());
    Color a = m.get_albedo();
    glUniform4f(prog->albedo, a.r, a.g, a.b, a.a);
    glUniform1i(prog->vertex_albedo, m.get_vertex_color_use_as_albedo() ? 1 : 0);
    glUniform1i(prog->unshaded, m.is_unshaded() ? 1 : 0);
    // Narrower than the choice of pass: a surface that is in the blended list only because its
    // depth test is off gets alpha 1 and covers what lies beneath.
    glUniform1i(prog->blended, m.get_transparency() == StandardMaterial3D::Transparency::ALPHA);
    Color e = m.is_emission_enabled() ? m.get_emission() : Color(0, 0, 0);
    // The colour is held to 0..1 for the sRGB conversion; brightness beyond that comes from the
    // energy, which is applied in linear terms.
    glUniform3f(prog->emission, std::clamp(e.r, 0.0f, 1.0f), std::clamp(e.g, 0.0f, 1.0f),
                std::clamp(e.b, 0.0f, 1.0f));
    glUniform1f(prog->emission_energy,
                m.is_emission_enabled() ? float(m.get_emission_energy()) : 0.0f);
    glUniform1f(prog->roughness, float(m.get_roughness()));
    glUniform1f(prog->metallic, float(m.get_metallic()));
    glBindVertexArray(g.vao.id);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  };
  // Opaque surfaces go first and fill the depth buffer, so the blended parts hidden behind them
  // are rejected.
  glDisable(GL_BLEND);
  for (const DrawItem& it : opaque) draw(it, false);
  glEnable(GL_BLEND);
  for (const DrawItem& it : blended) draw(it, true);

  // Back to the state the canvas drawing expects.
  glBindVertexArray(0);
  // glClear obeys the depth mask: left off after a blended draw, it would keep the next depth
  // clear from working.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glUseProgram(0);
  return true;
}

void install_3d_scene_pass() {
  // An already installed pass is kept, so repeated calls change nothing.
  if (!get_viewport_scene_pass()) set_viewport_scene_pass(&render_scene_3d);
}

}  // namespace vellicor::engine
