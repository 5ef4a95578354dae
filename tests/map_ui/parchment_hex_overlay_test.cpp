// The hex overlay at its defaults: the build and its cache key, the queries
// by position, and the borders and labels it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <unordered_map>

#include "engine/render/font_finder.h"
#include "map_ui/parchment_hex_overlay.h"

namespace vellicor {
namespace {

using engine::DrawCommand;
using engine::Vector2;

// Reads the overlay both as data and as recorded draw commands. Tiles and regions are built on the
// first query and kept under a key made from the settings, so a changed setting or
// invalidate_tiles() leads to one rebuild at the next query. The position queries and the labels
// read that same build, and redraw_now() turns it into outlines, region borders and text.
TEST(ParchmentHexOverlay, DefaultsBuildOnceAndKeyOnTwoDecimals) {
  ParchmentHexOverlay overlay;
  const engine::Array tiles = overlay.get_tiles();
  EXPECT_EQ(tiles.size(), 36);
  EXPECT_EQ(std::count_if(overlay.tiles().begin(), overlay.tiles().end(),
                          [](const HexTile& t) { return t.impassable; }),
            22);
  EXPECT_EQ(overlay.get_regions().size(), 14);
  EXPECT_EQ(overlay.get_build_count(), 1);
  EXPECT_EQ(overlay.get_tiles(), tiles);
  // 1.004 shows as 1.00: no rebuild.
  overlay.relief_icon_density = 1.004;
  EXPECT_NE(overlay.current_cache_key().find(":1.00:"), std::string::npos);
  overlay.get_tiles();
  EXPECT_EQ(overlay.get_build_count(), 1);
  overlay.terrain_seed = 7;
  EXPECT_NE(overlay.get_tiles(), tiles);
  EXPECT_EQ(overlay.get_build_count(), 2);
  overlay.terrain_seed = DEFAULT_TERRAIN_SEED;
  // Restoring the seed changes the key as well; both reasons together still cost a single build,
  // from 2 to 3.
  overlay.invalidate_tiles();
  EXPECT_EQ(overlay.get_tiles(), tiles);
  EXPECT_EQ(overlay.get_build_count(), 3);
}

TEST(ParchmentHexOverlay, PositionQueriesReachOneHexRadius) {
  ParchmentHexOverlay overlay;
  const HexTile first = overlay.tiles().front();
  const engine::Dictionary at = overlay.get_tile_at_world_position(first.center);
  // The fallback 99 makes a missing key fail, where 0 could pass for a real coordinate.
  EXPECT_EQ(at.get_int("q", 99), first.q);
  EXPECT_EQ(at.get_int("r", 99), first.r);
  // Farther than hex_radius from every centre: nothing.
  const Vector2 outside = first.center - Vector2(0, 121);
  EXPECT_TRUE(overlay.get_tile_at_world_position(outside).empty());
  EXPECT_TRUE(overlay.get_region_at_world_position(outside).empty());
  EXPECT_FALSE(overlay.get_region_at_world_position(first.center).empty());
  EXPECT_EQ(overlay.get_region_at_tile(first.axial()).get_int("id", -1), first.region_id);
  // Labels leave out single-tile regions and run by id.
  int64_t last_id = 0;
  for (const engine::Variant& v : overlay.get_region_label_draw_data()) {
    const engine::Dictionary label = v.as_dict();
    EXPECT_GE(label.get_int("tile_count"), 2);
    // Strictly greater, so no region gets two labels, and with the start at 0 the ids must be
    // positive.
    EXPECT_GT(label.get_int("region_id"), last_id);
    last_id = label.get_int("region_id");
  }
  // Fails when there were no labels at all, in which case the loop above would have checked
  // nothing.
  EXPECT_GT(last_id, 0);
}

TEST(ParchmentHexOverlay, DrawsOutlinesBordersOnceAndLabels) {
  ParchmentHexOverlay overlay;
  overlay.region_labels_enabled = true;
  overlay.redraw_now();
  size_t outlines = 0, strings = 0;
  std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> edges;
  size_t lines = 0;
  for (const DrawCommand& c : overlay.get_draw_list().commands()) {
    if (c.kind == DrawCommand::Kind::POLYLINE && c.closed) ++outlines;
    if (c.kind == DrawCommand::Kind::STRING) ++strings;
    if (c.kind != DrawCommand::Kind::LINE) continue;
    ++lines;
    // Two tiles can give the same edge with its ends swapped and with slight rounding differences.
    // Ends are rounded to a tenth (12.34 and 12.31 both become 12.3) and then ordered, so both
    // forms land on one set entry.
    auto a =
        std::make_pair(std::round(c.points[0].x * 10) / 10, std::round(c.points[0].y * 10) / 10);
    auto b =
        std::make_pair(std::round(c.points[1].x * 10) / 10, std::round(c.points[1].y * 10) / 10);
    edges.insert(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
  }
  EXPECT_EQ(outlines, 36u);
  EXPECT_EQ(edges.size(), lines) << "a shared border is drawn twice";
  // Expected: every edge without a neighbour, and each edge between two regions once.
  std::unordered_map<std::string, const HexTile*> by_key;
  // The pointers reach into the overlay's own tile list, so no setting may change while the map is
  // in use: a rebuild would leave them dangling.
  for (const HexTile& t : overlay.tiles()) by_key[hex_tile_key(t.q, t.r)] = &t;
  size_t expected = 0;
  for (const HexTile& t : overlay.tiles()) {
    for (engine::Vector2i n : neighbor_axials(t.axial())) {
      const auto it = by_key.find(hex_tile_key(n.x, n.y));
      // A border between regions 2 and 5 counts from the tile in 2 only, since 5 > 2 but not the
      // reverse. Equal ids mean an inner edge, which has no border line.
      if (it == by_key.end() || it->second->region_id > t.region_id) ++expected;
    }
  }
  EXPECT_EQ(lines, expected);
  // Text needs a font on the machine; with one, each label is drawn as two strings.
  if (engine::default_ui_font()) {
    EXPECT_EQ(strings, 2 * size_t(overlay.get_region_label_draw_data().size()));
  }
  // Switched off, or without area: nothing drawn, queries still answer.
  overlay.overlay_enabled = false;
  overlay.redraw_now();
  EXPECT_TRUE(overlay.get_draw_list().empty());
  overlay.overlay_enabled = true;
  overlay.terrain_scale = Vector2(0, 520);
  overlay.redraw_now();
  EXPECT_TRUE(overlay.get_draw_list().empty());
}

}  // namespace
}  // namespace vellicor
