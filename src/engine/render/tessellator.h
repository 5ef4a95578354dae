// Tessellator: turns draw commands into triangles on the CPU, already in
// target pixels (y down), so one vertex stream carries a whole frame and a
// GL draw call is needed only where the texture or material changes.
// Antialiasing is a one-pixel feathered fringe (alpha to zero) on the shapes
// that ask for it; there is no multisampling.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/draw_list.h"

namespace vellicor::engine {

class HiddenCells;
class ShaderMaterial;

// Colours are straight alpha; the shaders premultiply.
struct Vertex {
  float x, y;
  float u, v;
  float r, g, b, a;
  // Left unset: the tessellator sizes the stream for a whole shape and then
  // writes every vertex, and zeroing them first would be another pass over
  // the frame's memory.
  Vertex() {}
  Vertex(Vector2 p, Vector2 uv, Color c)
      : x(p.x), y(p.y), u(uv.x), v(uv.y), r(c.r), g(c.g), b(c.b), a(c.a) {}
};

struct DrawSpan {
  Texture* texture = nullptr;  // null: plain colour
  ShaderMaterial* material = nullptr;
  // From target pixels to canvas (world) coordinates, for WORLD_POSITION.
  Transform2D screen_to_world;
  uint32_t first_index = 0;
  uint32_t index_count = 0;
};

class VertexStream {
 public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawSpan> spans;
  // Textures and materials stay alive until the stream is cleared.
  std::vector<std::shared_ptr<void>> keep_alive;

  // Untextured shapes with no material carry this texture coordinate, which
  // the plain shader reads as "no texture", so they share the span of
  // whatever texture is drawn around them (the renderer draws a large run
  // of them by a call of its own).
  static constexpr float PLAIN_UV = -8.0f;

  void clear();
  // Starts (or continues, when nothing changed) the span new triangles go to.
  void use(Texture* texture, ShaderMaterial* material, const Transform2D& screen_to_world);
  uint32_t add_vertex(Vector2 p, Vector2 uv, Color c) {
    if (plain_) uv = Vector2(PLAIN_UV, PLAIN_UV);
    vertices.push_back(Vertex(p, uv, c));
    return uint32_t(vertices.size() - 1);
  }
  void add_triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    spans.back().index_count += 3;
  }
  // Whether the current span draws plain colour (see PLAIN_UV).
  bool plain() const { return plain_; }
  // The smallest rectangle holding every vertex (empty at the origin when
  // there is none).
  Rect2 bounds() const;

 private:
  bool plain_ = false;
};

struct TessellateParams {
  Transform2D transform;       // item to target pixels
  Color modulate{1, 1, 1, 1};  // multiplies every colour
  ShaderMaterial* material = nullptr;
  Transform2D screen_to_world;
  // Cells of the target drawn over opaquely later in the frame: a large
  // texture rect leaves them out, with its empty cells (null: drawn whole).
  const HiddenCells* hidden = nullptr;
  // The target's pixels: a line, rectangle, circle or arc wholly outside
  // them is left out (zero size: every shape is kept).
  Rect2 cull = Rect2();
};

// Appends the commands of `list` to `out`.
void tessellate(const DrawList& list, const TessellateParams& params, VertexStream& out);

}  // namespace vellicor::engine
