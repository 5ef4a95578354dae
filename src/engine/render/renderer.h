// Renderer: draws vertex streams with OpenGL 3.3 core into the window's
// framebuffer or a RenderTarget. Blending is premultiplied alpha
// (ONE, ONE_MINUS_SRC_ALPHA) so transparent targets composite without dark
// fringes. One GL draw call per span of the stream; a span whose material
// reads the screen first copies the target into SCREEN_TEXTURE.
//
// Also here: the canvas batch, the items of one canvas in the order they
// are drawn (by layer, then z, then tree order).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_target.h"
#include "engine/render/shader.h"
#include "engine/render/tessellator.h"

namespace vellicor::engine {

class BakeCache;
class PictureCache;
class ShaderMaterial;

struct CanvasItemDraw {
  const DrawList* list = nullptr;
  Transform2D transform;  // item to target pixels
  Color modulate{1, 1, 1, 1};
  ShaderMaterial* material = nullptr;
  int layer = 0;
  int z = 0;
  Transform2D screen_to_world;
  bool picture_cached = false;  // its item lets it be kept as a picture
  Transform2D on_canvas;        // item to its canvas, before the canvas's own transform
};

// Stable order: layer, then z; items of equal layer and z keep their order.
void sort_canvas_items(std::vector<CanvasItemDraw>& items);
// Moves `item` so that target pixel `p0` lands on texel 0 of a picture of
// its own, its world mapping moved alike: every shader sees at each texel
// what it saw at the pixel the texel stands for.
void move_to_picture_origin(CanvasItemDraw& item, Vector2 p0);
// The index of the last sorted item that hides the whole target (an opaque
// texture over all of it, unblended and unshaded), so the items before it
// need not be drawn; 0 when none does.
size_t first_visible_item(const std::vector<CanvasItemDraw>& items, Vector2i target_size);
// Tessellates sorted items into `out` (cleared first). Given the target's
// size, large pictures leave out their empty cells and the cells that
// opaque pictures drawn after them cover.
void build_vertex_stream(const std::vector<CanvasItemDraw>& items, VertexStream& out,
                         size_t first = 0, Vector2i target_size = Vector2i());

struct RenderStats {
  int draw_calls = 0;
  int vertices = 0;
  int screen_copies = 0;
  int pattern_paints = 0;  // shaders' patterns painted afresh
};

class Renderer {
 public:
  // The renderer of the live GL context (made on first use); null without one.
  static Renderer* get();
  // Lets go of what the live renderer keeps for a material that is gone
  // (its pattern texture); makes no renderer where there is none.
  static void forget_material(uint64_t serial);
  ~Renderer();

  // Starts drawing into `target` (null: the window's framebuffer) of `size`
  // pixels, cleared to `clear` (alpha 0 gives a transparent target).
  void begin(RenderTarget* target, Vector2i size, Color clear, bool do_clear = true);
  void draw(const VertexStream& stream);
  // Draws `items` (sorted here) through one scratch stream, from the last
  // one that hides the whole target.
  void draw_items(std::vector<CanvasItemDraw>& items);
  // The current target's pixels (straight alpha, top row first).
  Image read_pixels();
  void end();

  // Where the current target's pixel (0, 0) stands on the picture it is a
  // piece of (FRAGMENT_POSITION counts from there); begin() resets it.
  void set_pixel_origin(Vector2 origin) { pixel_origin_ = origin; }
  void set_time(double seconds) { time_ = seconds; }
  double get_time() const { return time_; }
  const RenderStats& stats() const { return stats_; }
  // The bakes of bakeable materials made in this context.
  BakeCache& bake_cache() { return *bakes_; }
  // The pictures of steady item runs made in this context.
  PictureCache& picture_cache() { return *pictures_; }
  void reset_stats() { stats_ = RenderStats(); }
  // Shader patterns kept, one a material.
  size_t get_pattern_count() const { return patterns_.size(); }

 private:
  Renderer() = default;
  bool init();
  void copy_screen();
  // Sets a program's inputs, declared values and `span`'s material
  // parameters (samplers from texture unit `unit` on).
  void set_uniforms(const std::unordered_map<std::string, Shader::Uniform>& uniforms,
                    const std::vector<Shader::Initial>& initial, const DrawSpan& span, Texture* tex,
                    int& unit);
  // The GL texture of `span`'s shader pattern, painted first where it is
  // missing or what it depends on changed; 0 when it cannot be made.
  unsigned pattern_texture(const DrawSpan& span, Texture* tex);

  struct Pattern {
    const Shader* shader = nullptr;
    Vector2i size;
    std::vector<Variant> values;
    uint64_t used = 0;
    std::shared_ptr<RenderTarget> target;
  };
  // Targets begun (a frame begins a few) a pattern may go unused.
  static constexpr uint64_t PATTERN_KEEP = 600;

  bool ready_ = false;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  unsigned plain_program_ = 0;
  int plain_size_loc_ = -1;
  std::shared_ptr<ImageTexture> white_;
  unsigned screen_tex_ = 0;
  Vector2i screen_tex_size_;
  RenderTarget* target_ = nullptr;
  Vector2i size_;
  Vector2 pixel_origin_;
  double time_ = 0.0;
  RenderStats stats_;
  VertexStream scratch_;
  uint64_t generation_ = 0;
  std::unique_ptr<BakeCache> bakes_;
  std::unique_ptr<PictureCache> pictures_;
  std::unordered_map<uint64_t, Pattern> patterns_;  // by material serial
  uint64_t begun_ = 0;
};

}  // namespace vellicor::engine
