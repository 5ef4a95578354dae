// Site placement: the site scores and affinities of the worked examples,
// the restrictions and fallbacks on small hand-made tile lists, and records
// full of junk.
#include "map/map_site_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "map/terrain_noise.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;

// The score given to a node that found no tile, below any score a placed node can have.
const double NEG_INF = -std::numeric_limits<double>::infinity();

// A complete tile record with no region (region_id −1), passable and of height 0.3. Tests
// overwrite single keys on the result, and expected scores further down use the 0.3.
Dictionary tile(int64_t q, int64_t r, Vector2 center, const std::string& terrain = "wasteland",
                int64_t cost = 1) {
  return Dictionary{{"q", q},
                    {"r", r},
                    {"center", center},
                    {"terrain_type", terrain},
                    {"movement_cost", cost},
                    {"height", 0.3},
                    {"impassable", false},
                    {"region_id", int64_t(-1)}};
}

// choice_index is set to the same number as slot, so these nodes do not tell which of the two is
// read when they differ.
Dictionary node(int64_t id, const std::string& type, int64_t layer, int64_t slot,
                Vector2 position = Vector2(1, 1)) {
  return Dictionary{{"id", id},     {"type", type},         {"layer", layer},
                    {"slot", slot}, {"choice_index", slot}, {"position", position}};
}

Array array_of(std::initializer_list<Dictionary> items) {
  Array a;
  for (const Dictionary& d : items) a.push_back(d);
  return a;
}

TEST(MapSiteScores, TheWorkedExamples) {
  const Dictionary region{{"center", Vector2(100, 100)}};
  struct Case {
    const char* site;
    const char* terrain;
    int64_t cost;
    const char* source;
    double height;
    Vector2 center;
    double score;
  };
  // A town scores 8 − 1.4 × cost + 3 on open ground, plus up to 4 for closeness to the region's
  // centre. The first row stands on the centre: 8 − 1.4 + 3 + 4 = 13.6. The second is 96 away,
  // which halves the bonus: 8 − 2.8 + 3 + 2 = 10.2.
  const Case cases[] = {
      {"town", "wasteland", 1, "", 0, {100, 100}, 13.6},
      {"town", "scrub", 2, "", 0, {196, 100}, 10.2},
      {"camp", "swamp", 3, "", 0, {0, 0}, -0.75},
      {"crossing", "river", 3, "", 0, {0, 0}, 14.95},
      {"crossing", "lake", 5, "", 0, {0, 0}, -7.75},
      {"landmark", "woodland", 2, "conifer", 0, {0, 0}, 19.3},
      {"landmark", "wasteland", 1, "", 0, {0, 0}, 3.65},
      {"threat", "mountains", 4, "", 0.8, {0, 0}, 19.2},
      // A crossing on the river's source, and a town with no region to be near.
      {"crossing", "scrub", 2, "river", 0, {0, 0}, 15.3},
      {"base", "lake", 2, "", 0, {0, 0}, -1.7},
  };
  for (const Case& c : cases) {
    // The helper's record is changed key by key. The region is handed to the scoring call
    // directly, so the region_id set here need not match any table of regions.
    Dictionary t = tile(0, 0, c.center, c.terrain, c.cost);
    t["region_source_type"] = c.source;
    t["height"] = c.height;
    t["region_id"] = int64_t(3);
    EXPECT_NEAR(MapSitePlacement::score_tile_for_site(c.site, t, region), c.score, 1e-9)
        << c.site << " on " << c.terrain;
  }
  // The same tile as in the first row with an empty region: 13.6 less the centre bonus of 4.
  EXPECT_NEAR(MapSitePlacement::score_tile_for_site("town", tile(0, 0, {}), Dictionary()), 9.6,
              1e-9)
      << "no region: no centre bonus";
}

TEST(MapSiteKinds, FromTypeAndSlot) {
  struct Case {
    const char* type;
    int64_t slot;
    const char* site;
  };
  // Start, rest and boss fix the site whatever the slot. Other types, unknown and empty ones
  // included, go by the slot's parity: even gives a crossing, odd a landmark. Slot −1 matters
  // because −1 % 2 is −1 in C++, so a test for a remainder of 1 would miss it.
  const Case cases[] = {
      {"start", 1, "town"},         {"rest", 0, "camp"},           {"boss", 3, "threat"},
      {"encounter", 0, "crossing"}, {"encounter", 1, "landmark"},  {"encounter", 2, "crossing"},
      {"encounter", 3, "landmark"}, {"encounter", -1, "landmark"}, {"shrine", 4, "crossing"},
      {"", 5, "landmark"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapSitePlacement::desired_site_for_node(node(1, c.type, 1, c.slot)), c.site)
        << c.type << " " << c.slot;
}

TEST(MapSiteAffinities, StartEdgeLayerBandRouteAndTieBreak) {
  const Rect2 wide(0, 0, 1600, 900);
  const Dictionary first = node(1, "start", 0, 0), middle = node(2, "start", 0, 1);
  // The full affinity is 18 + 10 + 4 = 32, which the middle start reaches at (800, 900) below. At
  // x 540 the last part shrinks to 4 × (1 − 260 / 720) = 2.56, which makes 30.56.
  EXPECT_NEAR(MapSitePlacement::start_edge_affinity(first, tile(0, 0, {540, 900}), wide, 3, 0, 2),
              18 + 10 + 4 * (1 - 260.0 / 720), 1e-4);
  EXPECT_NEAR(MapSitePlacement::start_edge_affinity(first, tile(0, 0, {540, 900}), wide, 3, 0, 2),
              30.56, 0.005);
  EXPECT_NEAR(MapSitePlacement::start_edge_affinity(middle, tile(0, 0, {800, 900}), wide, 3, 0, 2),
              32, 1e-9);
  // Outside the band (y below 647.999), on hard ground, or for a lone start: nothing.
  EXPECT_EQ(MapSitePlacement::start_edge_affinity(middle, tile(0, 0, {800, 647.99}), wide, 3, 0, 2),
            0);
  // The companion of the check just above: a hundredth of a unit higher on the map gives nothing,
  // while y 648 itself is already inside the band.
  EXPECT_GT(MapSitePlacement::start_edge_affinity(middle, tile(0, 0, {800, 648}), wide, 3, 0, 2),
            0);
  EXPECT_EQ(
      MapSitePlacement::start_edge_affinity(middle, tile(0, 0, {800, 900}, "hills"), wide, 3, 0, 2),
      0);
  EXPECT_EQ(MapSitePlacement::start_edge_affinity(middle, tile(0, 0, {800, 900}), wide, 1, 1, 1),
            0);

  const Rect2 tall(0, 0, 1600, 540);
  std::vector<double> lines;
  for (int64_t l = 0; l <= 6; ++l)
    lines.push_back(MapSitePlacement::northbound_target_y_for_layer(l, 6, tall));
  EXPECT_EQ(lines, (std::vector<double>{540, 450, 360, 270, 180, 90, 0}));
  const Dictionary layer2 = node(9, "encounter", 2, 0);
  struct BandCase {
    double y;
    bool in;
  };
  // The band reaches half a step, 45, to either side of the line at 360, and both ends belong to
  // it: 315 and 405 are in, a hundredth further is out.
  for (const BandCase& c : {BandCase{315, true}, BandCase{405, true}, BandCase{314.99, false},
                            BandCase{405.01, false}, BandCase{360, true}})
    EXPECT_EQ(MapSitePlacement::is_tile_in_northbound_layer_band(layer2, {0, float(c.y)}, 6, tall),
              c.in)
        << c.y;
  // The affinity falls evenly from 3 on the line to 0 at the band's edge. At y 337.5 the tile is
  // 22.5 away, half of 45, so 1.5 is left. Further out it stays at 0 and does not turn negative.
  EXPECT_DOUBLE_EQ(MapSitePlacement::northbound_layer_affinity(layer2, {0, 360}, 6, tall), 3.0);
  EXPECT_DOUBLE_EQ(MapSitePlacement::northbound_layer_affinity(layer2, {0, 337.5}, 6, tall), 1.5);
  EXPECT_DOUBLE_EQ(MapSitePlacement::northbound_layer_affinity(layer2, {0, 100}, 6, tall), 0.0);
  // A start is exempt from the band. Its own line would be the bottom edge at 540, yet a tile at y
  // 0 is accepted.
  EXPECT_TRUE(
      MapSitePlacement::is_tile_in_northbound_layer_band(node(1, "start", 0, 0), {0, 0}, 6, tall));

  // The penalty grows with the sideways distance alone: 480 − (−320) = 800, and 800 / 3200 = 0.25.
  // The y values differ by 5, which would spoil the exact comparison if they counted. The boss
  // below is 13000 away and is held at −1; a start gets no penalty.
  EXPECT_DOUBLE_EQ(
      MapSitePlacement::route_position_affinity(node(1, "encounter", 1, 0, {-320, 5}), {480, 0}),
      -0.25);
  EXPECT_EQ(MapSitePlacement::route_position_affinity(node(1, "start", 0, 1, {0, 0}), {480, 0}), 0);
  EXPECT_EQ(MapSitePlacement::route_position_affinity(node(1, "boss", 6, 0, {-9000, 0}), {4000, 0}),
            -1.0);

  // The value is the terrain noise hash with the seed passed first. In a site score it is
  // multiplied by 0.001, so it can settle near-equal scores without outweighing a real difference.
  // Changing the hash would move sites on existing seeds.
  EXPECT_NEAR(MapSitePlacement::stable_tie_break(20260617, 0, 0), 0.951364, 5e-7);
  EXPECT_NEAR(MapSitePlacement::stable_tie_break(20260617, 1, -2), 0.287853, 5e-7);
  EXPECT_NEAR(MapSitePlacement::stable_tie_break(20260617, -3, 5), 0.022010, 5e-7);
  EXPECT_EQ(terrain_hash_grid2(0, 0, 20260617), MapSitePlacement::stable_tie_break(20260617, 0, 0));
}

TEST(MapSitePlacementRun, StampsTheTileAndItsRegionAndLeavesInputsAlone) {
  Dictionary t = tile(2, 3, {400, 500}, "scrub", 2);
  t["region_id"] = int64_t(4);
  t["region_source_type"] = "conifer";
  t["region_source_index"] = int64_t(7);
  // The table is keyed by the integer id that the tile carries in region_id. The empty name is
  // there on purpose: the stamped region_name then has to come from generated_name.
  const Dictionary regions{{int64_t(4), Dictionary{{"center", Vector2(400, 500)},
                                                   {"key", "region:1:2:3"},
                                                   {"name", ""},
                                                   {"generated_name", "Ashen Reach"}}}};
  const Array nodes = array_of({node(1, "start", 0, 0, {0, 0})});
  const Array tiles = array_of({t});
  const Array nodes_before = nodes, tiles_before = tiles;
  const Dictionary regions_before = regions;
  const Array out = MapSitePlacement().assign_sites(nodes, tiles, regions, 20260617);
  EXPECT_EQ(nodes, nodes_before);
  EXPECT_EQ(tiles, tiles_before);
  EXPECT_EQ(regions, regions_before);
  ASSERT_EQ(out.size(), 1);
  const Dictionary placed = out[0].as_dict();
  EXPECT_EQ(placed.get_int("id"), 1) << "the node's own keys stay";
  EXPECT_EQ(placed.get_int("tile_q"), 2);
  EXPECT_EQ(placed.get_int("tile_r"), 3);
  // The node was given at (0, 0); its position is replaced by the centre of the tile it was placed
  // on.
  EXPECT_EQ(placed.get_vector2("position"), Vector2(400, 500));
  EXPECT_EQ(placed.get_string("terrain_type"), "scrub");
  EXPECT_EQ(placed.get_int("movement_cost"), 2);
  EXPECT_EQ(placed.get_int("region_id"), 4);
  EXPECT_EQ(placed.get_string("region_key"), "region:1:2:3");
  EXPECT_EQ(placed.get_string("region_name"), "Ashen Reach");
  EXPECT_EQ(placed.get_string("region_source_type"), "conifer");
  EXPECT_EQ(placed.get_int("region_source_index"), 7);
  EXPECT_EQ(placed.get_string("site_type"), "town");
  // 13.6 less the cost-2 difference, no affinities for a lone start, the tie-break.
  EXPECT_NEAR(placed.get_float("site_score"),
              8 - 2.8 + 4 + 3 + 0.001 * terrain_hash_grid2(2, 3, 20260617), 1e-9);
  EXPECT_EQ(placed.keys().back(), Variant("site_type")) << "written last";

  // No tiles: plain copies.
  EXPECT_EQ(MapSitePlacement().assign_sites(nodes, Array(), regions, 1), nodes);
}

TEST(MapSitePlacementRun, TieBreaksAndBothFallbacks) {
  MapSitePlacement placement;
  // Equal bare scores: the hash decides, and so the seed may.
  const Array twins = array_of({tile(0, 0, {0, 0}), tile(1, -2, {0, 0})});
  const Array lone = array_of({node(1, "encounter", 0, 0, {0, 0})});
  EXPECT_EQ(placement.assign_sites(lone, twins, {}, 20260617)[0].as_dict().get_int("tile_q"), 0)
      << "0.951364 beats 0.287853";

  // A layer band that holds only impassable free tiles still restricts; the
  // first fallback then gives the first free passable tile, with its bare score.
  Dictionary top = tile(0, 0, {500, 0}, "mountains", 9999);
  top["impassable"] = true;
  const Array tiles = array_of({top, tile(1, 1, {100, 300}, "hills", 3), tile(2, 1, {900, 520})});
  // The boss is in the last layer, whose line is the top edge, so the mountain at y 0 is the tile
  // in its band. The start takes the open ground at (2, 1), which leaves the hills at (1, 1) for
  // the boss.
  const Array nodes = array_of({node(1, "start", 0, 0, {0, 0}), node(2, "boss", 6, 0, {0, -99})});
  const Array out = placement.assign_sites(nodes, tiles, {}, 5);
  const Dictionary boss = out[1].as_dict();
  EXPECT_EQ(boss.get_int("tile_q"), 1) << "the first free passable tile, not the best threat";
  // Cost 3 gives 5.4, height 0.3 gives 1.5 and hills give 3, together 9.9. The tolerance is far
  // below 0.001, so an added tie-break or affinity would show.
  EXPECT_NEAR(boss.get_float("site_score"), 1.8 * 3 + 5 * 0.3 + 3.0, 1e-9);

  // Two starts with every free passable tile next to the first town: the
  // second fallback ignores the spacing rule.
  const Array cramped = array_of({tile(0, 0, {0, 500}), tile(1, 0, {100, 500})});
  const Array starts = array_of({node(1, "start", 0, 0), node(2, "start", 0, 1)});
  const Array placed = placement.assign_sites(starts, cramped, {}, 5);
  EXPECT_NE(placed[0].as_dict().get_int("tile_q"), placed[1].as_dict().get_int("tile_q"));
  // A finite score tells a node placed by a fallback from one that found no tile, which would have
  // minus infinity.
  EXPECT_TRUE(std::isfinite(placed[1].as_dict().get_float("site_score")));

  // With room, two towns never stand side by side.
  const Array row = array_of({tile(0, 0, {0, 500}), tile(1, 0, {100, 500}), tile(2, 0, {200, 500}),
                              tile(3, 0, {300, 500})});
  const Array spaced = placement.assign_sites(starts, row, {}, 5);
  // Two towns on one row need a difference of at least 2 in q to have a tile between them, and
  // four tiles leave room for that.
  EXPECT_GE(std::abs(spaced[0].as_dict().get_int("tile_q") - spaced[1].as_dict().get_int("tile_q")),
            2);

  // More nodes than passable tiles: the rest keep their position, with only
  // the site type and a score of minus infinity.
  const Array three =
      array_of({node(1, "start", 0, 0), node(2, "encounter", 1, 1, {7, 8}), node(3, "boss", 2, 0)});
  // The start uses up the single tile. The encounter has slot 1, an odd one, so its site type is
  // still worked out as landmark.
  const Array short_of_tiles = placement.assign_sites(three, array_of({tile(0, 0, {0, 0})}), {}, 5);
  const Dictionary unplaced = short_of_tiles[1].as_dict();
  EXPECT_EQ(unplaced.get_float("site_score"), NEG_INF);
  EXPECT_EQ(unplaced.get_string("site_type"), "landmark");
  EXPECT_EQ(unplaced.get_vector2("position"), Vector2(7, 8));
  // Code that reads the result has to look for tile_q before using it, since an unplaced node has
  // no such key.
  EXPECT_FALSE(unplaced.has("tile_q"));
}

TEST(MapSitePlacementRun, JunkRecordsTakeTheDefaults) {
  // 2^40 fits in the records' int64 but not in the int32 range that tile coordinates must keep to.
  const int64_t huge = int64_t(1) << 40;
  Array nodes;
  // Values of the wrong kind stand under known keys: a number as type, words as slot and position,
  // and a layer beyond int32. They must be read as defaults without ending the run.
  nodes.push_back(
      Dictionary{{"type", int64_t(5)}, {"slot", "two"}, {"layer", huge}, {"position", "here"}});
  nodes.push_back(Variant("not a record"));
  nodes.push_back(Dictionary{{"type", "start"}, {"choice_index", -huge}, {"slot", huge}});
  nodes.push_back(Dictionary{{"type", "start"}, {"layer", std::nan("")}});
  Array tiles;
  // The centre's x is not a number, so any distance measured from it is not a number either, and
  // comparisons with such a value are false. The choice of a tile must cope with that.
  tiles.push_back(Dictionary{{"q", huge},
                             {"r", -huge},
                             {"center", Vector2(NAN, 4)},
                             {"movement_cost", huge},
                             {"impassable", "yes"}});
  tiles.push_back(Dictionary{{"q", -huge},
                             {"r", huge},
                             {"terrain_type", Vector2(1, 1)},
                             {"region_id", int64_t(1)},
                             {"region_key", int64_t(3)}});
  tiles.push_back(Variant(int64_t(12)));
  tiles.push_back(Dictionary{});
  // One region is not a record at all and the other is filed under a string instead of an integer
  // id, so neither gives a tile a name or a centre.
  const Dictionary regions{{int64_t(1), Variant("not a region")}, {"2", Dictionary{}}};
  const Array out = MapSitePlacement().assign_sites(nodes, tiles, regions, 1);
  // One result for each input node, in the same order, even for the entry that was not a record.
  // Callers may therefore match results to nodes by index.
  ASSERT_EQ(out.size(), nodes.size());
  for (int64_t i = 0; i < out.size(); ++i) {
    const Dictionary d = out[i].as_dict();
    EXPECT_TRUE(d.has("site_type")) << i;
    EXPECT_TRUE(d.has("site_score")) << i;
    // Coordinates of 2^40 must not be written out as they came: a stamped tile_q has to fit in
    // int32.
    if (d.has("tile_q")) {
      EXPECT_GE(d.get_int("tile_q"), std::numeric_limits<int32_t>::min());
      EXPECT_LE(d.get_int("tile_q"), std::numeric_limits<int32_t>::max());
    }
  }
  // The text entry acts like an empty record: no type and slot 0. Slot 0 is even, hence a
  // crossing.
  EXPECT_EQ(out[1].as_dict().get_string("site_type"), "crossing");
}

}  // namespace
}  // namespace vellicor
