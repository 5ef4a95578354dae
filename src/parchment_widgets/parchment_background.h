// ParchmentBackground: fills whatever its 2D camera sees with aged paper, in
// one of three modes chosen afresh every frame and draw:
//   shader mode  one rectangle under the parchment shader, which is handed
//                the paper colours, the seed and the terrain settings, and
//                the terrain mask when terrain and the heightmap mask are on;
//   chunk mode   paper computed on the CPU into square chunk textures, a
//                bounded number of pixels per frame;
//   tile mode    one texture repeated over the view.
// Coordinates are the node's local units (world units), x right, y down.
// Without a camera it neither updates nor draws.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/image/image.h"
#include "map/parchment_terrain_heightmap.h"

namespace vellicor::engine {
class Shader;
class ShaderMaterial;
class Texture;
}  // namespace vellicor::engine

namespace vellicor {

struct ChunkKeyLess {
  bool operator()(engine::Vector2i a, engine::Vector2i b) const {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  }
};

class ParchmentBackground : public engine::Node2D {
 public:
  static constexpr const char* DEFAULT_PARCHMENT_SHADER = "shaders/procedural_parchment";
  // Views that would need more chunks or tiles than this are refused (one
  // error) and draw plain paper: a zoom far out cannot stall the frame.
  static constexpr int64_t MAX_VIEW_CELLS = 4096;

  ParchmentBackground();
  explicit ParchmentBackground(std::string name);
  ~ParchmentBackground() override;
  std::string get_class_name() const override { return "ParchmentBackground"; }

  // --- exported settings ---------------------------------------------------
  bool use_shader_texture = false;
  std::shared_ptr<engine::Shader> parchment_shader;
  std::shared_ptr<engine::Texture> tile_texture;
  int64_t margin_tiles = 2;
  bool use_procedural_texture = false;
  double chunk_size = 1024.0;
  int chunk_resolution = 128;
  int64_t margin_chunks = 1;
  int max_chunk_generations_per_frame = 1;
  int max_chunk_pixels_per_frame = 4096;
  int64_t seed = 20260617;
  engine::Color base_color{0.886, 0.839, 0.757, 1.0};
  engine::Color fiber_color{0.718, 0.589, 0.373, 1.0};
  engine::Color stain_color{0.49, 0.34, 0.17, 1.0};
  bool terrain_enabled = false;
  int64_t terrain_seed = DEFAULT_TERRAIN_SEED;
  engine::Vector2 terrain_origin;
  engine::Vector2 terrain_scale{1600, 520};
  engine::Color terrain_ink_color{0.2, 0.12, 0.07, 1.0};
  engine::Color terrain_wash_color{0.44, 0.27, 0.13, 1.0};
  engine::Color terrain_water_color{0.23, 0.3, 0.31, 1.0};
  double terrain_strength = 0.0;
  bool terrain_use_heightmap_mask = false;
  std::shared_ptr<engine::Texture> prebaked_terrain_mask;
  engine::Vector2i terrain_heightmap_resolution = DEFAULT_HEIGHTMAP_SIZE;
  engine::Vector2i terrain_mask_resolution = DEFAULT_TERRAIN_MASK_SIZE;
  int terrain_contour_count = DEFAULT_TERRAIN_CONTOUR_COUNT;
  double terrain_relief_icon_density = 1.0;
  // The radius of the hex tiles over the terrain: the shader paints the
  // terrain about two of them past its rectangle, under the outer tiles.
  double terrain_hex_radius = 240.0;
  bool startup_timing_enabled = false;

  // Set after ready, the camera is looked up again at once.
  const std::string& get_camera_path() const { return camera_path_; }
  void set_camera_path(const std::string& path);
  // A side of 0 or below is refused: the previous size stays.
  engine::Vector2 get_tile_size() const { return tile_size_; }
  void set_tile_size(engine::Vector2 size);

  // --- chunks ----------------------------------------------------------------
  void prepare_chunks_for_rect(engine::Rect2 visible_rect);
  int generate_pending_chunks(int max_count);
  void ensure_chunks_for_rect(engine::Rect2 visible_rect);
  engine::Vector2i get_chunk_key(engine::Vector2 world_position) const;
  engine::Rect2 get_chunk_rect(engine::Vector2i chunk_key) const;
  engine::Color get_chunk_sample_color(engine::Vector2i chunk_key, engine::Vector2i pixel) const;
  engine::Color get_world_sample_color(engine::Vector2 world_position) const;
  double get_stain_strength(engine::Vector2 world_position) const;
  int get_cached_chunk_count() const { return int(chunk_cache_.size()); }
  // Queued keys plus one while a chunk is under construction.
  int get_pending_chunk_count() const;
  const std::vector<engine::Vector2i>& get_visible_chunk_keys() const { return visible_keys_; }
  std::vector<engine::Vector2i> get_queued_chunk_keys() const {
    return {pending_keys_.begin(), pending_keys_.end()};
  }
  std::shared_ptr<engine::Texture> get_chunk_texture(engine::Vector2i chunk_key) const;

  // --- shader mode -----------------------------------------------------------
  // Puts the material on (or takes this node's off) and sends every parameter.
  void configure_shader_material();
  // The material this node made, or null.
  const std::shared_ptr<engine::ShaderMaterial>& get_own_material() const { return material_; }
  std::string get_terrain_mask_key() const;
  // The mask in use: the prebaked one, or one generated for the current key.
  std::shared_ptr<engine::Texture> get_terrain_mask_texture();

  engine::Camera2D* get_camera() const { return camera_.get(); }
  // The viewport's size over the camera's zoom, centred on the camera; empty without one.
  engine::Rect2 get_visible_world_rect() const;

  void _ready() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  enum class Mode { SHADER, CHUNK, TILE };
  Mode mode() const;
  void resolve_camera();
  void drop_chunk_state();
  void sync_shader_uniforms();
  int advance_active_chunk_build(int max_pixels);
  std::vector<engine::Vector2i> chunk_keys_for_rect(engine::Rect2 rect) const;
  double paper_noise(engine::Vector2 p, double scale, int64_t salt) const;
  double paper_hash(int64_t x, int64_t y, int64_t salt) const;
  void draw_texture_tiles(engine::Rect2 rect);
  void report_too_many_cells(const char* what, int64_t count);

  std::string camera_path_;
  engine::Vector2 tile_size_{512, 512};
  engine::NodeRef<engine::Camera2D> camera_;
  std::optional<engine::Vector2> last_camera_position_;
  std::optional<engine::Vector2> last_camera_zoom_;
  std::optional<engine::Vector2> last_view_size_;  // the viewport's visible size

  std::map<engine::Vector2i, std::shared_ptr<engine::Texture>, ChunkKeyLess> chunk_cache_;
  std::vector<engine::Vector2i> visible_keys_;
  std::deque<engine::Vector2i> pending_keys_;
  struct ActiveChunk {
    engine::Vector2i key;
    engine::Image image;
    int next_pixel = 0;
  };
  std::optional<ActiveChunk> active_;

  std::shared_ptr<engine::ShaderMaterial> material_;
  ParchmentTerrainHeightmap terrain_;
  std::shared_ptr<engine::Texture> mask_texture_;
  std::string mask_key_;
  bool reported_too_many_cells_ = false;
};

}  // namespace vellicor
