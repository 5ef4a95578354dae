/*
 * Draws paper under the camera's view in one of three ways: a shader over one rectangle, square
 * textures computed on the CPU, or a repeated tile picture. Each frame _process compares camera
 * and window with the last drawn view, advances chunk work within a budget and asks for a redraw
 * when something changed. Chunks pass from the pending queue through the single active build into
 * the cache, and keys that leave the view are dropped at each stage. Paper colour depends on world
 * position and settings, so neighbouring chunks meet without a seam.
 */
#include "parchment_widgets/parchment_background.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "engine/scene/viewport.h"
#include "map/terrain_noise.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

namespace {

// A chunk texture at most this many pixels on a side, whatever is asked.
constexpr int MAX_CHUNK_RESOLUTION = 4096;
// Cell indices are held within ±2^30 so that arithmetic on them cannot overflow.
constexpr double MAX_CELL_INDEX = 1073741824.0;

// Not-a-number fails the comparison with itself and becomes 0, as converting it to an integer
// would be undefined; infinities end at the bounds.
int64_t cell_index(double v) {
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -MAX_CELL_INDEX, MAX_CELL_INDEX));
}

// Eases 0..1 with a flat slope at both ends, which hides the cell borders in the noise and the
// rims of the stains.
double smooth(double f) {
  return f * f * (3.0 - 2.0 * f);
}

Color lerp_color(Color a, Color b, double t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t);
}

std::string format_ms(const char* label, uint64_t start) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "startup_timing: parchment_background.%s %.2fms", label,
                double(engine::ticks_usec() - start) / 1000.0);
  return buffer;
}

}  // namespace

ParchmentBackground::ParchmentBackground() : ParchmentBackground("ParchmentBackground") {}

// Processing stays off until _ready has resolved the camera and set up the material.
ParchmentBackground::ParchmentBackground(std::string name) : Node2D(std::move(name)) {
  set_process(false);
  set_physics_process(false);
}

ParchmentBackground::~ParchmentBackground() = default;

// The shader flag wins when both flags are set; tiles are what is left when neither is.
ParchmentBackground::Mode ParchmentBackground::mode() const {
  if (use_shader_texture) return Mode::SHADER;
  if (use_procedural_texture) return Mode::CHUNK;
  return Mode::TILE;
}

void ParchmentBackground::set_tile_size(Vector2 size) {
  // Written as a negation so that not-a-number is refused too. The tile size is a divisor in
  // draw_texture_tiles, and a refused value leaves the old one in place.
  if (!(size.x > 0) || !(size.y > 0)) return;
  tile_size_ = size;
}

void ParchmentBackground::resolve_camera() {
  camera_.reset(camera_path_.empty() ? nullptr : get_node_as<engine::Camera2D>(camera_path_));
}

void ParchmentBackground::set_camera_path(const std::string& path) {
  camera_path_ = path;
  // Before the node is ready the path is only stored; _ready resolves it.
  if (!is_node_ready()) return;
  resolve_camera();
  queue_redraw();
}

void ParchmentBackground::_ready() {
  resolve_camera();
  configure_shader_material();
  set_process(true);
  queue_redraw();
}

// The visible part of the world in this node's own coordinates, centred on the camera. Zoom
// divides the view: 1280 pixels at zoom 2 show 640 units. Without a camera the rectangle is empty.
Rect2 ParchmentBackground::get_visible_world_rect() const {
  if (!camera_) return Rect2();
  const engine::Viewport* viewport = engine::find_viewport(camera_.get());
  const Vector2 view = viewport ? viewport->get_visible_rect().size : Vector2();
  const Vector2 zoom = camera_->get_zoom();
  const Vector2 size(view.x / zoom.x, view.y / zoom.y);
  const Vector2 center = to_local(camera_->get_global_position());
  return Rect2(center - size / 2.0, size);
}

// --- chunks -------------------------------------------------------------------

Vector2i ParchmentBackground::get_chunk_key(Vector2 p) const {
  if (!(chunk_size > 0)) return Vector2i(0, 0);
  // Rounds down rather than toward zero, so with a chunk size of 512 an x of -1 belongs to chunk
  // -1 and not to chunk 0.
  return Vector2i(int(cell_index(std::floor(p.x / chunk_size))),
                  int(cell_index(std::floor(p.y / chunk_size))));
}

Rect2 ParchmentBackground::get_chunk_rect(Vector2i key) const {
  return Rect2(Vector2(double(key.x) * chunk_size, double(key.y) * chunk_size),
               Vector2(chunk_size, chunk_size));
}

void ParchmentBackground::report_too_many_cells(const char* what, int64_t count) {
  // Reported once per background, or the log would gain a line with every frame that asks for too
  // much.
  if (reported_too_many_cells_) return;
  reported_too_many_cells_ = true;
  engine::log_error(std::string("parchment background: the view needs ") + std::to_string(count) +
                    " " + what + ", more than " + std::to_string(MAX_VIEW_CELLS) +
                    "; drawing plain paper");
}

// Lists the chunks that touch the rectangle plus the margin, column by column. The chunk size must
// be above zero, which prepare_chunks_for_rect checks first. A view that needs too many chunks
// gives an empty list.
std::vector<Vector2i> ParchmentBackground::chunk_keys_for_rect(Rect2 rect) const {
  const int64_t m = std::clamp<int64_t>(margin_chunks, -MAX_VIEW_CELLS, MAX_VIEW_CELLS);
  const int64_t x0 = cell_index(std::floor(rect.position.x / chunk_size)) - m;
  // The small reduction keeps a right edge that lies exactly on a border from adding a column: 0
  // to 1024 with chunks of 512 gives columns 0 and 1, not 2.
  const int64_t x1 =
      cell_index(std::floor((rect.position.x + rect.size.x - 0.001) / chunk_size)) + m;
  const int64_t y0 = cell_index(std::floor(rect.position.y / chunk_size)) - m;
  const int64_t y1 =
      cell_index(std::floor((rect.position.y + rect.size.y - 0.001) / chunk_size)) + m;
  std::vector<Vector2i> keys;
  // A negative margin can shrink the range to nothing.
  if (x1 < x0 || y1 < y0) return keys;
  const int64_t count = (x1 - x0 + 1) * (y1 - y0 + 1);
  if (count > MAX_VIEW_CELLS) {
    const_cast<ParchmentBackground*>(this)->report_too_many_cells("chunks", count);
    return keys;
  }
  keys.reserve(size_t(count));
  for (int64_t x = x0; x <= x1; ++x) {
    for (int64_t y = y0; y <= y1; ++y) keys.emplace_back(int(x), int(y));
  }
  return keys;
}

void ParchmentBackground::drop_chunk_state() {
  visible_keys_.clear();
  pending_keys_.clear();
  chunk_cache_.clear();
  active_.reset();
}

// Makes the chunk state match a new view: finished textures outside it are freed, a build outside
// it is abandoned, and missing chunks are queued. It computes no pixels itself;
// generate_pending_chunks does that.
void ParchmentBackground::prepare_chunks_for_rect(Rect2 visible_rect) {
  if (mode() == Mode::SHADER || !(chunk_size > 0) || chunk_resolution <= 0) {
    drop_chunk_state();
    return;
  }
  const std::vector<Vector2i> retained = chunk_keys_for_rect(visible_rect);
  auto is_retained = [&](Vector2i k) {
    return std::find(retained.begin(), retained.end(), k) != retained.end();
  };
  std::erase_if(chunk_cache_, [&](const auto& entry) { return !is_retained(entry.first); });
  if (active_ && !is_retained(active_->key)) active_.reset();
  visible_keys_ = retained;
  // A chunk needs queueing only if it is neither finished nor being built.
  auto waiting = [&](Vector2i k) {
    return !chunk_cache_.count(k) && !(active_ && active_->key == k);
  };
  std::deque<Vector2i> queue;
  // Chunks that were already waiting keep their place ahead of newly visible ones, so a steadily
  // moving camera does not keep pushing them back.
  for (Vector2i k : pending_keys_) {
    if (is_retained(k) && waiting(k)) queue.push_back(k);
  }
  for (Vector2i k : retained) {
    if (waiting(k) && std::find(queue.begin(), queue.end(), k) == queue.end()) queue.push_back(k);
  }
  pending_keys_ = std::move(queue);
}

// Carries the active build on by at most max_pixels and returns how many it computed. There must
// be an active build. With a 256 pixel chunk, next_pixel at 60000 and a budget of 10000, it stops
// at 65536 and returns 5536.
int ParchmentBackground::advance_active_chunk_build(int max_pixels) {
  const int res = active_->image.get_width();
  const int total = res * res;
  // At least one pixel is done per call, so a build cannot stall on a budget of zero.
  const int end = std::min(total, active_->next_pixel + std::max(max_pixels, 1));
  auto& bytes = active_->image.data();
  for (int i = active_->next_pixel; i < end; ++i) {
    // Pixels run row by row: the remainder is the column, the quotient the row.
    const Color c = get_chunk_sample_color(active_->key, Vector2i(i % res, i / res));
    uint8_t* px = &bytes[size_t(i) * 4];
    px[0] = uint8_t(std::lround(std::clamp(double(c.r), 0.0, 1.0) * 255.0));
    px[1] = uint8_t(std::lround(std::clamp(double(c.g), 0.0, 1.0) * 255.0));
    px[2] = uint8_t(std::lround(std::clamp(double(c.b), 0.0, 1.0) * 255.0));
    px[3] = 255;
  }
  const int computed = end - active_->next_pixel;
  active_->next_pixel = end;
  if (end >= total) {
    // A texture is made only from a complete image, so a half-built chunk never shows.
    chunk_cache_[active_->key] = engine::ImageTexture::create_from_image(active_->image);
    active_.reset();
  }
  return computed;
}

// Works under two limits, finished chunks and computed pixels, and returns the number finished.
// With 100000 pixels and chunks of 256 by 256, the first takes 65536 and the second gets 34464;
// the next call resumes it there.
int ParchmentBackground::generate_pending_chunks(int max_count) {
  if (mode() == Mode::SHADER) {
    drop_chunk_state();
    return 0;
  }
  int count = std::max(max_count, 0);
  int pixels = std::max(max_chunk_pixels_per_frame, 1);
  int finished = 0;
  auto is_visible = [&](Vector2i k) {
    return std::find(visible_keys_.begin(), visible_keys_.end(), k) != visible_keys_.end();
  };
  while (count > 0 && pixels > 0) {
    if (!active_) {
      // Keys that have left the view or are already cached are thrown away until a usable one
      // turns up.
      while (!pending_keys_.empty()) {
        const Vector2i k = pending_keys_.front();
        pending_keys_.pop_front();
        if (is_visible(k) && !chunk_cache_.count(k)) {
          const int res = std::clamp(chunk_resolution, 1, MAX_CHUNK_RESOLUTION);
          active_ = ActiveChunk{k, engine::Image::create(res, res, Color(0, 0, 0, 1)), 0};
          break;
        }
      }
      if (!active_) return finished;
    }
    // The view may have changed since this build began, so it is checked again before more pixels
    // are spent on it.
    if (!is_visible(active_->key) || chunk_cache_.count(active_->key)) {
      active_.reset();
      continue;
    }
    pixels -= advance_active_chunk_build(pixels);
    // A build that is still active has used up the pixel budget.
    if (active_) break;
    ++finished;
    --count;
  }
  return finished;
}

// Finishes the chunks for a rectangle before returning, however many frames' worth of work that
// is. It repeats the budgeted call, so the pixel limit sets the size of a step, not the total.
void ParchmentBackground::ensure_chunks_for_rect(Rect2 visible_rect) {
  prepare_chunks_for_rect(visible_rect);
  while (get_pending_chunk_count() > 0) {
    const int before = get_pending_chunk_count();
    generate_pending_chunks(std::max(before, 1));
    // Shader mode or a queue of keys that are no longer wanted empties at once.
    if (get_pending_chunk_count() >= before && !active_) break;
  }
}

int ParchmentBackground::get_pending_chunk_count() const {
  // The chunk being built has already left the queue, so it is added here.
  return int(pending_keys_.size()) + (active_ ? 1 : 0);
}

std::shared_ptr<engine::Texture> ParchmentBackground::get_chunk_texture(Vector2i key) const {
  const auto it = chunk_cache_.find(key);
  return it == chunk_cache_.end() ? nullptr : it->second;
}

// --- paper ----------------------------------------------------------------------

double ParchmentBackground::paper_hash(int64_t x, int64_t y, int64_t salt) const {
  return terrain_hash_grid_from(seed, x, y, salt);
}

// Blends hashed values at the four corners of the cell around p. Neighbouring cells share corners,
// so the result is continuous across their borders. A scale that is not above zero gives 0.
double ParchmentBackground::paper_noise(Vector2 p, double scale, int64_t salt) const {
  if (!(scale > 0)) return 0.0;
  const Vector2 q = p / scale;
  const double fx0 = std::floor(double(q.x));
  const double fy0 = std::floor(double(q.y));
  const int64_t cx = cell_index(fx0);
  const int64_t cy = cell_index(fy0);
  // Subtracting infinity from itself would give not-a-number and spoil the colour, so such a point
  // counts as lying on the cell's corner.
  const double fx = std::isfinite(double(q.x)) ? double(q.x) - fx0 : 0.0;
  const double fy = std::isfinite(double(q.y)) ? double(q.y) - fy0 : 0.0;
  const double wx = smooth(fx);
  const double wy = smooth(fy);
  const double top = engine::lerp(paper_hash(cx, cy, salt), paper_hash(cx + 1, cy, salt), wx);
  const double bottom =
      engine::lerp(paper_hash(cx, cy + 1, salt), paper_hash(cx + 1, cy + 1, salt), wx);
  return engine::lerp(top, bottom, wy);
}

// Adds up the round stains that cover p. Each chunk cell owns two, with centre, radius and depth
// hashed from the cell. With chunks of 512 and hashes of 0.5, the radius is about 138 and the
// strength at the centre 0.075.
double ParchmentBackground::get_stain_strength(Vector2 p) const {
  if (!(chunk_size > 0)) return 0.0;
  const Vector2i k = get_chunk_key(p);
  double strength = 0.0;
  // The eight neighbouring cells count as well, since a stain centred there can reach into this
  // one; without them stains would be cut off at cell borders.
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const int64_t cx = int64_t(k.x) + dx;
      const int64_t cy = int64_t(k.y) + dy;
      for (int i = 0; i < 2; ++i) {
        // Each stain uses four salts in a row, 100 to 103 and 113 to 116, so no two properties
        // share a hash.
        const int64_t salt = 100 + 13 * i;
        const Vector2 center((double(cx) + paper_hash(cx, cy, salt)) * chunk_size,
                             (double(cy) + paper_hash(cx, cy, salt + 1)) * chunk_size);
        const double radius = chunk_size * (0.16 + 0.22 * paper_hash(cx, cy, salt + 2));
        const double d = p.distance_to(center);
        if (d < radius) {
          const double f = 1.0 - d / radius;
          strength += smooth(f) * (0.035 + 0.08 * paper_hash(cx, cy, salt + 3));
        }
      }
    }
  }
  // Overlapping stains add up, and the cap keeps them from hiding the paper.
  return std::clamp(strength, 0.0, 0.18);
}

Color ParchmentBackground::get_world_sample_color(Vector2 p) const {
  const double broad = paper_noise(p, 1350.0, 11);
  const double cloudy = paper_noise(p + Vector2(173.0, -91.0), 360.0, 23);
  // Squeezing x and stretching y draws the noise out into fibres about 256 units long and 28 high;
  // the small share of y in the first term slants them.
  const double fibre = paper_noise(Vector2(0.18 * p.x + 0.035 * p.y, 1.65 * p.y), 46.0, 37);
  const double grain =
      paper_hash(cell_index(std::floor(p.x / 19.0)), cell_index(std::floor(p.y / 19.0)), 41);
  // Values of 0.5 leave the base colour as it is. The same variation goes to red, green and blue,
  // so it shifts brightness and not hue except where a channel is clamped.
  const double variation = 0.12 * (broad - 0.5) + 0.06 * (cloudy - 0.5) + 0.022 * (grain - 0.5);
  Color c(std::clamp(base_color.r + variation, 0.0, 1.0),
          std::clamp(base_color.g + variation, 0.0, 1.0),
          std::clamp(base_color.b + variation, 0.0, 1.0), base_color.a);
  // Fibres show only where the noise exceeds 0.42; a value of 0.92 blends in 8% of the fibre
  // colour.
  c = lerp_color(c, fiber_color, std::clamp(0.16 * (fibre - 0.42), 0.0, 0.12));
  c = lerp_color(c, stain_color, get_stain_strength(p));
  c.a = 1.0f;
  return c;
}

Color ParchmentBackground::get_chunk_sample_color(Vector2i key, Vector2i pixel) const {
  const int res = std::max(chunk_resolution, 1);
  const double px = std::clamp(pixel.x, 0, res - 1);
  const double py = std::clamp(pixel.y, 0, res - 1);
  // Samples at the pixel's centre. With chunks of 512 at 256 pixels, chunk 1 starts at x = 513 and
  // chunk 0 ends at 511, so the 2 unit spacing carries on across the border.
  const Vector2 world(double(key.x) * chunk_size + (px + 0.5) / res * chunk_size,
                      double(key.y) * chunk_size + (py + 0.5) / res * chunk_size);
  return get_world_sample_color(world);
}

// --- shader mode -------------------------------------------------------------

std::string ParchmentBackground::get_terrain_mask_key() const {
  char buffer[200];
  std::snprintf(buffer, sizeof buffer, "%lld:%d,%d:%d,%d:%d:%0.2f",
                static_cast<long long>(terrain_seed), terrain_heightmap_resolution.x,
                terrain_heightmap_resolution.y, terrain_mask_resolution.x,
                terrain_mask_resolution.y, terrain_contour_count, terrain_relief_icon_density);
  return buffer;
}

std::shared_ptr<engine::Texture> ParchmentBackground::get_terrain_mask_texture() {
  // A supplied mask takes precedence, and nothing is generated or cached.
  if (prebaked_terrain_mask) {
    // A mask is data: its alpha (water) must not be multiplied into its ink.
    if (auto* image = dynamic_cast<engine::ImageTexture*>(prebaked_terrain_mask.get())) {
      image->set_data_texture(true);
    }
    return prebaked_terrain_mask;
  }
  const std::string key = get_terrain_mask_key();
  if (mask_texture_ && key == mask_key_) return mask_texture_;
  const uint64_t start = engine::ticks_usec();
  // Minimum sizes for the height grid and the image, so zero or negative settings do not reach the
  // generator.
  const Vector2i grid(std::max(terrain_heightmap_resolution.x, 2),
                      std::max(terrain_heightmap_resolution.y, 2));
  const Vector2i size(std::max(terrain_mask_resolution.x, 8),
                      std::max(terrain_mask_resolution.y, 8));
  const Heightmap field = terrain_.generate_heightmap(grid, terrain_seed);
  const engine::Image image = terrain_.generate_mask_image(
      field, grid, size, terrain_contour_count, terrain_seed, terrain_relief_icon_density);
  auto texture = engine::ImageTexture::create_from_image(image);
  texture->set_data_texture(true);
  // Texture and key are replaced together; the test above relies on the key describing the texture
  // held.
  mask_texture_ = texture;
  mask_key_ = key;
  if (startup_timing_enabled) engine::print_line(format_ms("terrain_mask_texture", start));
  return mask_texture_;
}

// Needs material_ to exist, as it does when configure_shader_material calls it.
void ParchmentBackground::sync_shader_uniforms() {
  engine::ShaderMaterial& m = *material_;
  m.set_shader_parameter("base_color", base_color);
  m.set_shader_parameter("fiber_color", fiber_color);
  m.set_shader_parameter("stain_color", stain_color);
  m.set_shader_parameter("seed", double(seed));
  m.set_shader_parameter("terrain_enabled", terrain_enabled);
  m.set_shader_parameter("terrain_seed", double(terrain_seed));
  m.set_shader_parameter("terrain_origin", terrain_origin);
  m.set_shader_parameter("terrain_scale", terrain_scale);
  m.set_shader_parameter("terrain_ink_color", terrain_ink_color);
  m.set_shader_parameter("terrain_wash_color", terrain_wash_color);
  m.set_shader_parameter("terrain_water_color", terrain_water_color);
  m.set_shader_parameter("terrain_strength", terrain_strength);
  m.set_shader_parameter("terrain_use_mask_texture", terrain_use_heightmap_mask);
  m.set_shader_parameter("terrain_hex_radius", terrain_hex_radius);
  // Fetching the mask may generate it, so that is left out while the terrain does not use it.
  if (terrain_enabled && terrain_use_heightmap_mask) {
    m.set_shader_parameter("terrain_mask_texture", engine::Variant(get_terrain_mask_texture()));
  }
}

void ParchmentBackground::configure_shader_material() {
  if (mode() != Mode::SHADER || !parchment_shader) {
    // Takes off only the material set here; a different one on the node is left alone.
    if (material_ && get_material() == material_) set_material(nullptr);
    return;
  }
  // Made anew only when the shader changes.
  if (!material_ || material_->get_shader() != parchment_shader) {
    material_ = std::make_shared<engine::ShaderMaterial>(parchment_shader);
    // The paper is a pure function of world position and the settings.
    material_->set_bakeable(true);
  }
  set_material(material_);
  // Runs on every frame and draw in shader mode, which is how a changed setting reaches the shader
  // without a notice.
  sync_shader_uniforms();
}

// --- frames and drawing --------------------------------------------------------

void ParchmentBackground::_process(double) {
  if (!camera_) return;
  const Vector2 position = camera_->get_global_position();
  const Vector2 zoom = camera_->get_zoom();
  // A window that changes size changes the visible rectangle as much as a
  // camera move does: without a redraw the old one would stay drawn.
  const engine::Viewport* viewport = engine::find_viewport(camera_.get());
  const Vector2 view = viewport ? viewport->get_visible_rect().size : Vector2();
  // The remembered values are empty at first, so the first frame with a camera counts as changed.
  const bool changed = !last_camera_position_ || *last_camera_position_ != position ||
                       !last_camera_zoom_ || *last_camera_zoom_ != zoom || !last_view_size_ ||
                       *last_view_size_ != view;
  configure_shader_material();
  int finished = 0;
  switch (mode()) {
    case Mode::SHADER:
      // Chunk textures are of no use in this mode, so their memory is released.
      drop_chunk_state();
      break;
    case Mode::CHUNK:
      // A still camera skips the lookup, while the generation below goes on each frame until the
      // queue is empty.
      if (changed || visible_keys_.empty()) prepare_chunks_for_rect(get_visible_world_rect());
      finished = generate_pending_chunks(max_chunk_generations_per_frame);
      break;
    case Mode::TILE:
      break;
  }
  // A finished chunk needs a redraw even if the camera stands still, or it would stay hidden
  // behind the plain colour.
  if (changed || finished > 0) {
    last_camera_position_ = position;
    last_camera_zoom_ = zoom;
    last_view_size_ = view;
    queue_redraw();
  }
}

void ParchmentBackground::draw_texture_tiles(Rect2 rect) {
  if (!tile_texture) return;
  const double tw = tile_size_.x;
  const double th = tile_size_.y;
  const int64_t m = std::clamp<int64_t>(margin_tiles, -MAX_VIEW_CELLS, MAX_VIEW_CELLS);
  const int64_t x0 = cell_index(std::floor(rect.position.x / tw)) - m;
  // Rounding up makes the range generous: a right edge exactly on a border still brings in the
  // next tile.
  const int64_t x1 = cell_index(std::ceil((rect.position.x + rect.size.x) / tw)) + m;
  const int64_t y0 = cell_index(std::floor(rect.position.y / th)) - m;
  const int64_t y1 = cell_index(std::ceil((rect.position.y + rect.size.y) / th)) + m;
  if (x1 < x0 || y1 < y0) return;
  const int64_t count = (x1 - x0 + 1) * (y1 - y0 + 1);
  // Beyond the limit no tiles are drawn at all.
  if (count > MAX_VIEW_CELLS) {
    report_too_many_cells("tiles", count);
    return;
  }
  for (int64_t i = x0; i <= x1; ++i) {
    for (int64_t j = y0; j <= y1; ++j) {
      draw_texture_rect(tile_texture, Rect2(Vector2(double(i) * tw, double(j) * th), tile_size_));
    }
  }
}

void ParchmentBackground::_draw() {
  if (!camera_) return;
  // Repeated here because settings may have changed since the last frame step.
  configure_shader_material();
  const Rect2 rect = get_visible_world_rect();
  switch (mode()) {
    case Mode::SHADER:
      // The rectangle only gives the material an area to cover; the shader works out the paper.
      draw_rect(rect, base_color);
      break;
    case Mode::CHUNK:
      // A draw can come before the first frame step has listed any chunks.
      if (visible_keys_.empty()) prepare_chunks_for_rect(rect);
      for (Vector2i key : visible_keys_) {
        const Rect2 chunk = get_chunk_rect(key);
        // The plain colour stands in until the chunk's texture is ready, so unfinished chunks do
        // not show as holes.
        draw_rect(chunk, base_color);
        if (auto texture = get_chunk_texture(key)) draw_texture_rect(texture, chunk);
      }
      break;
    case Mode::TILE:
      draw_texture_tiles(rect);
      break;
  }
}

}  // namespace vellicor
