// Renderer: draws vertex streams with OpenGL 3.3 core into the window's
// framebuffer or a RenderTarget. Blending is premultiplied alpha
// (ONE, ONE_MINUS_SRC_ALPHA) so transparent targets composite without dark
// fringes. One GL draw call per span of the stream, and one more for each
// large run of plain shapes inside a textured span (see PLAIN_RUN_AREA); a
// span whose material reads the screen first copies the target into
// SCREEN_TEXTURE.
// The items it draws come as a canvas batch (canvas_batch.h).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/canvas_batch.h"
#include "engine/render/render_target.h"
#include "engine/render/shader.h"
#include "engine/render/tessellator.h"

namespace vellicor::engine {

class BakeCache;
class PictureCache;
class ShaderMaterial;

struct RenderStats {
  int draw_calls = 0;
  int vertices = 0;
  int screen_copies = 0;
  int pattern_paints = 0;  // shaders' patterns painted afresh
};

class Renderer {
 public:
  // Plain shapes share the call of the texture drawn around them, and so
  // its shader, which a software rasteriser runs at full cost (the texture
  // read included) on each of their pixels. A run of them covering at least
  // this many pixels is drawn by the colour shader instead, between the
  // calls of the textured rest: its pixels then cost about half as much,
  // more than a call's own cost.
  static constexpr double PLAIN_RUN_AREA = 4096.0;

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
  unsigned color_program_ = 0;  // the plain shader for spans with no texture
  int color_size_loc_ = -1;
  std::shared_ptr<ImageTexture> white_;
  unsigned screen_tex_ = 0;
  Vector2i screen_tex_size_;
  RenderTarget* target_ = nullptr;
  Vector2i size_;
  Vector2 pixel_origin_;
  double time_ = 0.0;
  RenderStats stats_;
  VertexStream scratch_;
  // The spans of the stream being drawn, its large plain runs split out.
  std::vector<DrawSpan> drawn_spans_;
  uint64_t generation_ = 0;
  std::unique_ptr<BakeCache> bakes_;
  std::unique_ptr<PictureCache> pictures_;
  std::unordered_map<uint64_t, Pattern> patterns_;  // by material serial
  uint64_t begun_ = 0;
};

}  // namespace vellicor::engine
