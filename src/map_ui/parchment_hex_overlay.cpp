/*
 * Turns terrain settings into hex tiles and regions on demand and draws them. The public queries
 * and _draw all pass through ensure_tiles, so a plain lookup may run a whole build when a setting
 * has changed since the last one. A build goes from heightmap to tiles to regions, and its result
 * stays in tiles_ and regions_ under cache_key_. Position lookups find an index into tiles_ and
 * read the record or the region id from there. The private border drawing reads tiles_ directly
 * and relies on _draw having called ensure_tiles first.
 */
#include "map_ui/parchment_hex_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/font_finder.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Vector2;

namespace {

// Text beyond 511 characters is cut off, so text of open length, such as the region names in the
// cache key, is joined on outside this call.
std::string format(const char* pattern, auto... values) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

// Nearest integer (halves away from zero), held within the int range.
long long round_to_integer(double v) {
  // Only NaN differs from itself; it would pass through clamp unchanged, and converting it to an
  // integer is undefined. The limit of 9.0e18 lies just under the largest 64-bit value, about
  // 9.22e18.
  if (!(v == v)) return 0;
  return static_cast<long long>(std::clamp(std::round(v), -9.0e18, 9.0e18));
}

// Replaces the colour's own alpha rather than scaling it, so the separate alpha settings alone
// decide how strong a line or label is.
Color with_alpha(Color c, double alpha) {
  c.a = float(alpha);
  return c;
}

// The corner pair of the edge toward each neighbour, in neighbor_axials order
// (east, north-east, north-west, west, south-west, south-east).
constexpr int EDGE_CORNERS[6][2] = {{5, 0}, {4, 5}, {3, 4}, {2, 3}, {1, 2}, {0, 1}};

}  // namespace

ParchmentHexOverlay::ParchmentHexOverlay() : ParchmentHexOverlay("ParchmentHexOverlay") {}

ParchmentHexOverlay::ParchmentHexOverlay(std::string name) : Node2D(std::move(name)) {
  set_process(false);
  set_physics_process(false);
}

// The world rectangle counts only when both its sides are positive; a width without a height falls
// back to the terrain rectangle. terrain_scale serves there as a size in map units, 1600 by 520 by
// default.
engine::Rect2 ParchmentHexOverlay::effective_world_bounds() const {
  if (world_bounds.size.x > 0 && world_bounds.size.y > 0) return world_bounds;
  return engine::Rect2(terrain_origin, terrain_scale);
}

// A setting that shapes tiles or regions must be part of this key, or changing it would leave the
// old build in use. Numbers are compared as printed: a hex_radius of 120.001 gives "120.00", the
// same key as 120.
std::string ParchmentHexOverlay::current_cache_key() const {
  // The sorted map makes the signature independent of the order in which overrides were added: b=Y
  // and a=X give "a=X|b=Y" either way.
  std::map<std::string, std::string> overrides;
  for (const auto& [key, name] : region_name_overrides) {
    overrides[key.as_string(key.to_string())] = name.as_string(name.to_string());
  }
  std::string signature;
  for (const auto& [key, name] : overrides) {
    if (!signature.empty()) signature += "|";
    signature += key + "=" + name;
  }
  const engine::Rect2 b = effective_world_bounds();
  return format("%lld:%d,%d:%d,%d:%0.2f:%lld,%lld:%0.2f:%0.2f,%0.2f,%0.2f,%0.2f:%lld:",
                static_cast<long long>(terrain_seed), terrain_heightmap_resolution.x,
                terrain_heightmap_resolution.y, terrain_mask_resolution.x,
                terrain_mask_resolution.y, relief_icon_density, round_to_integer(terrain_origin.x),
                round_to_integer(terrain_origin.y), hex_radius, double(b.position.x),
                double(b.position.y), double(b.size.x), double(b.size.y),
                static_cast<long long>(region_count)) +
         signature;
}

// A build replaces the contents of tiles_, so references got from tiles() or regions() should not
// be held across a change of settings.
void ParchmentHexOverlay::ensure_tiles() {
  const std::string key = current_cache_key();
  if (!tiles_.empty() && key == cache_key_) return;
  const uint64_t start = engine::ticks_usec();
  // The lower limits of 2 and 8 apply to the build only; the key holds the settings as given.
  // Going from 1 to 2 therefore builds again, though the grid is the same.
  const engine::Vector2i grid(std::max(terrain_heightmap_resolution.x, 2),
                              std::max(terrain_heightmap_resolution.y, 2));
  const engine::Vector2i mask(std::max(terrain_mask_resolution.x, 8),
                              std::max(terrain_mask_resolution.y, 8));
  const Heightmap field = heightmap_generator_.generate_heightmap(grid, terrain_seed);
  const engine::Rect2 bounds = effective_world_bounds();
  std::vector<HexTile> tiles = grid_.generate_tiles_for_bounds(
      field, grid, mask, bounds, terrain_seed, hex_radius, {}, {}, relief_icon_density);
  regions_.set_region_name_overrides(region_name_overrides);
  tiles_ = regions_.generate_regions(tiles, bounds, terrain_seed, region_count);
  // A build without tiles is not kept: the next query builds again.
  cache_key_ = tiles_.empty() ? std::string() : key;
  // Counts builds that gave no tiles too, so with such settings the count rises at each query.
  ++build_count_;
  if (startup_timing_enabled) {
    engine::print_line(format("startup_timing: parchment_hex_overlay.%s %.2fms", "ensure_tiles",
                              double(engine::ticks_usec() - start) / 1000.0));
  }
}

const std::vector<HexTile>& ParchmentHexOverlay::tiles() {
  ensure_tiles();
  return tiles_;
}

const std::vector<MapRegion>& ParchmentHexOverlay::regions() {
  ensure_tiles();
  return regions_.regions();
}

engine::Array ParchmentHexOverlay::get_tiles() {
  return hex_tiles_to_array(tiles());
}

Dictionary ParchmentHexOverlay::get_regions() {
  ensure_tiles();
  return regions_.get_regions();
}

engine::Array ParchmentHexOverlay::get_region_label_draw_data() {
  engine::Array labels;
  for (const MapRegion& region : regions()) {
    if (region.tile_coords.size() < 2) continue;
    Dictionary d;
    d.set("region_id", region.id);
    d.set("region_key", region.key);
    d.set("name", region.name);
    d.set("center", region.center);
    d.set("dominant_terrain", region.dominant_terrain);
    d.set("tile_count", int64_t(region.tile_coords.size()));
    labels.push_back(d);
  }
  return labels;
}

// Scans all tiles; of two equally near centres the one earlier in the list wins. It also builds
// the tiles if needed, so callers may use the index on tiles_ at once.
int64_t ParchmentHexOverlay::nearest_tile_index(Vector2 world_position) {
  const std::vector<HexTile>& all = tiles();
  int64_t best = -1;
  double best_distance = 0.0;
  for (size_t i = 0; i < all.size(); ++i) {
    const double d = world_position.distance_to(all[i].center);
    if (best < 0 || d < best_distance) {
      best = int64_t(i);
      best_distance = d;
    }
  }
  // The limit is the circle through the hexagon's corners, so a point slightly outside an outer
  // edge of the map can still find its tile. The negated comparison also turns away a NaN
  // distance.
  if (best < 0 || !(best_distance <= effective_hex_radius(hex_radius))) return -1;
  return best;
}

Dictionary ParchmentHexOverlay::get_tile_at_world_position(Vector2 world_position) {
  const int64_t i = nearest_tile_index(world_position);
  return i < 0 ? Dictionary() : tiles_[size_t(i)].to_dictionary();
}

Dictionary ParchmentHexOverlay::get_region_at_tile(engine::Vector2i tile_coord) {
  ensure_tiles();
  return regions_.get_region_at_tile(tile_coord);
}

Dictionary ParchmentHexOverlay::get_region_at_world_position(Vector2 world_position) {
  const int64_t i = nearest_tile_index(world_position);
  if (i < 0) return Dictionary();
  return regions_.get_region(tiles_[size_t(i)].region_id);
}

// Emptying tiles_ is enough to force a build at the next draw or query, even with unchanged
// settings.
void ParchmentHexOverlay::invalidate_tiles() {
  tiles_.clear();
  cache_key_.clear();
  queue_redraw();
}

void ParchmentHexOverlay::_ready() {
  queue_redraw();
}

// Corners start at 30 degrees and go on in steps of 60, clockwise on screen since y points down.
// With an effective radius of 120, corner 0 lies at about (103.9, 60) and corner 5 at (103.9, -60)
// from the centre; together they bound the upright east edge. EDGE_CORNERS depends on this order.
std::vector<Vector2> ParchmentHexOverlay::hex_corners(Vector2 center) const {
  const double radius = effective_hex_radius(hex_radius);
  std::vector<Vector2> corners;
  corners.reserve(6);
  for (int k = 0; k < 6; ++k) {
    const double a = (30.0 + 60.0 * k) * M_PI / 180.0;
    corners.push_back(center + Vector2(radius * std::cos(a), radius * std::sin(a)));
  }
  return corners;
}

void ParchmentHexOverlay::draw_region_borders() {
  std::unordered_map<std::string, size_t> by_key;
  for (size_t i = 0; i < tiles_.size(); ++i) by_key[hex_tile_key(tiles_[i].q, tiles_[i].r)] = i;
  const Color color = with_alpha(region_border_color, region_border_alpha);
  for (const HexTile& tile : tiles_) {
    // A tile without a region counts as -1, lower than any real id, so it is the one that draws
    // its border with a region.
    const int64_t region = tile.has_region ? tile.region_id : -1;
    const auto neighbours = neighbor_axials_wide(tile.q, tile.r);
    std::vector<Vector2> corners;
    for (int n = 0; n < 6; ++n) {
      const auto it = by_key.find(hex_tile_key(neighbours[size_t(n)].q, neighbours[size_t(n)].r));
      if (it != by_key.end()) {
        const HexTile& other = tiles_[it->second];
        // Between regions 2 and 5 the tile in 2 draws the edge and the tile in 5 skips it. Edges
        // with no neighbour never get here, so the map's rim is always drawn.
        const int64_t other_region = other.has_region ? other.region_id : -1;
        // A shared edge is drawn once, from the tile with the lower region id.
        if (other_region == region || other_region < region) continue;
      }
      if (corners.empty()) corners = hex_corners(tile.center);
      draw_line(corners[size_t(EDGE_CORNERS[n][0])], corners[size_t(EDGE_CORNERS[n][1])], color,
                region_border_width, true);
    }
  }
}

void ParchmentHexOverlay::draw_region_labels() {
  if (!engine::default_ui_font()) return;
  // At the default radius of 120 the text box is 456 wide and starts 228 left of the centre. The
  // baseline lies 0.45 of the font size above the centre, 12.6 units at size 28.
  const double width = hex_radius * 3.8;
  const Color text = with_alpha(region_label_color, region_label_alpha);
  const Color shadow =
      with_alpha(region_label_shadow_color, std::min(region_label_alpha * 0.72, 1.0));
  for (const engine::Variant& v : get_region_label_draw_data()) {
    const Dictionary label = v.as_dict();
    const std::string name = label.get_string("name");
    if (name.empty()) continue;
    const Vector2 center = label.get_vector2("center");
    const Vector2 baseline(center.x - width / 2.0, center.y - 0.45 * region_label_font_size);
    // The shadow must come first, so that the label covers it except for the offset of 2 units.
    draw_string(nullptr, baseline + Vector2(2, 2), name, engine::HorizontalAlignment::CENTER, width,
                region_label_font_size, shadow);
    draw_string(nullptr, baseline, name, engine::HorizontalAlignment::CENTER, width,
                region_label_font_size, text);
  }
}

void ParchmentHexOverlay::_draw() {
  // Written as negated comparisons so that a NaN scale also stops the drawing. The terrain scale
  // must be positive even when world_bounds supplies the rectangle.
  if (!overlay_enabled || !(terrain_scale.x > 0) || !(terrain_scale.y > 0)) return;
  ensure_tiles();
  const Color outline = with_alpha(line_color, line_alpha);
  for (const HexTile& tile : tiles_) {
    draw_closed_polyline(hex_corners(tile.center), outline, line_width, true);
  }
  if (region_borders_enabled) draw_region_borders();
  if (region_labels_enabled) draw_region_labels();
}

}  // namespace vellicor
