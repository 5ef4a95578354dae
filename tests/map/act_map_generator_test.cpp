// The act graph: layers, positions and default links, then readable routes
// over placed nodes, with the settings pushed to their edges.
#include "map/act_map_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "map/terrain_noise.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Vector2;

// The score of a link that must not be taken: route_link_score returns it for an unknown target,
// and the tests plant it as a site_score to rule a node out.
const double NEG_INF = -std::numeric_limits<double>::infinity();

// Returns the graph with its default links only. A test that wants readable routes calls
// shape_routes_for_readability itself, after any site assignments, since the scores in those
// records steer the lanes.
ActMapGenerator generated(ActMapGeneratorSettings s = {}) {
  ActMapGenerator g(s);
  g.generate();
  return g;
}

// Links only from a layer to the next, none twice, none to itself; the
// per-node lists agree with the records.
void expect_well_formed_links(const ActMapGenerator& g) {
  std::set<std::pair<int64_t, int64_t>> seen;
  for (const ActMapEdge& e : g.edges()) {
    EXPECT_NE(e.from, e.to);
    EXPECT_EQ(g.get_node_layer(e.to), g.get_node_layer(e.from) + 1) << e.from << "->" << e.to;
    EXPECT_TRUE(seen.insert({e.from, e.to}).second) << "repeated link " << e.from << "->" << e.to;
  }
  // Every record should add one entry to its source's list, so the two totals must match. The walk
  // goes by layer, so a link that leaves a node standing in no layer shows up here as well.
  size_t outgoing = 0;
  for (int64_t layer = 0; layer < g.get_layer_count(); ++layer)
    for (int64_t id : g.get_node_ids_for_layer(layer))
      outgoing += g.get_connected_node_ids(id).size();
  EXPECT_EQ(outgoing, g.edges().size());
}

// Whether the boss can be reached along the links from `start`.
bool reaches_boss(const ActMapGenerator& g, int64_t start) {
  // Takes the last layer's first node as the boss. The graph must have been generated, because
  // front() on an empty layer is undefined.
  const int64_t boss = g.get_node_ids_for_layer(g.get_layer_count() - 1).front();
  std::vector<int64_t> open = {start};
  std::set<int64_t> seen;
  while (!open.empty()) {
    const int64_t id = open.back();
    open.pop_back();
    if (id == boss) return true;
    // Routes merge again and again on the way up. Without this check a shared node would be
    // expanded once per route into it, and that number can multiply with every layer.
    if (!seen.insert(id).second) continue;
    for (int64_t next : g.get_connected_node_ids(id)) open.push_back(next);
  }
  return false;
}

// The expected slots follow slot * (to - 1) / (from - 1), with halves rounded up: slot 1 of 3 onto
// 4 gives 1.5 and so 2, slot 3 of 5 onto 3 gives 1.5 and so 2. A row of one would divide by zero,
// so it goes to the middle instead, slot 2 for both 4 and 5 targets.
TEST(ActMapGraph, MappedSlots) {
  struct Case {
    int64_t from, to;
    std::vector<int64_t> slots;
  };
  const Case cases[] = {
      {3, 4, {0, 2, 3}}, {4, 3, {0, 1, 1, 2}},    {1, 5, {2}}, {1, 4, {2}}, {5, 1, {0, 0, 0, 0, 0}},
      {2, 2, {0, 1}},    {5, 3, {0, 1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    std::vector<int64_t> got;
    for (int64_t s = 0; s < c.from; ++s)
      got.push_back(ActMapGenerator::mapped_slot(s, c.from, c.to));
    EXPECT_EQ(got, c.slots) << c.from << " -> " << c.to;
  }
}

TEST(ActMapGraph, DefaultLayersTypesAndPositions) {
  const ActMapGenerator g = generated();
  ASSERT_EQ(g.get_layer_count(), 7);
  EXPECT_EQ(g.get_start_node_ids(), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(g.get_start_node_id(), 1);
  // Layers climb towards negative y in steps of 260. The outer starts sit 320 to either side and
  // 58 below the middle one, and the boss stands exactly on the centre line.
  EXPECT_EQ(g.get_node_position(1), Vector2(-320, 58));
  EXPECT_EQ(g.get_node_position(2), Vector2(0, 0));
  EXPECT_EQ(g.get_node_position(3), Vector2(320, 58));
  const std::vector<int64_t> boss = g.get_node_ids_for_layer(6);
  ASSERT_EQ(boss.size(), 1u);
  EXPECT_EQ(g.get_node_position(boss[0]), Vector2(0, -6 * 260));
  EXPECT_EQ(g.get_node_type(boss[0]), "boss");
  const size_t rest = g.get_node_ids_for_layer(5).size();
  EXPECT_TRUE(rest == 2 || rest == 3) << rest;

  // Ids run from 1 without gaps, layer by layer and slot by slot, so a single counter carried
  // across the layers predicts each of them.
  int64_t expected_id = 1;
  for (int64_t layer = 0; layer < 7; ++layer) {
    const std::vector<int64_t> ids = g.get_node_ids_for_layer(layer);
    if (layer >= 1 && layer <= 4) {
      EXPECT_TRUE(ids.size() >= 2 && ids.size() <= 4) << layer;
    }
    for (size_t slot = 0; slot < ids.size(); ++slot) {
      EXPECT_EQ(ids[slot], expected_id++);
      const Dictionary n = g.get_node(ids[slot]);
      EXPECT_EQ(n.get_int("slot"), int64_t(slot));
      EXPECT_EQ(n.get_int("choice_index"), int64_t(slot));
      EXPECT_EQ(n.get_int("layer"), layer);
      const char* type = layer == 0   ? "start"
                         : layer == 6 ? "boss"
                         : layer == 5 ? "rest"
                                      : "encounter";
      EXPECT_EQ(n.get_string("type"), type);
      if (layer >= 1 && layer <= 5) {
        // Slots are centred on x 0 in columns 320 wide: in a layer of four, slot 0 is at -1.5
        // columns, so x -480. From there a node may stray by 50 in x and 18 in y; the extra 0.001
        // absorbs float rounding. The starts and the boss are left out because their positions are
        // exact.
        const double centred = double(slot) - (double(ids.size()) - 1) / 2;
        EXPECT_LE(std::fabs(n.get_vector2("position").x - centred * 320), 50.001);
        EXPECT_LE(std::fabs(n.get_vector2("position").y + layer * 260), 18.001);
      }
      // Default links: every node above the starts is reached, every node
      // below the boss leads on.
      if (layer > 0) {
        EXPECT_FALSE(g.get_incoming_node_ids(ids[slot]).empty());
      }
      if (layer < 6) {
        EXPECT_FALSE(g.get_connected_node_ids(ids[slot]).empty());
      }
    }
  }
  expect_well_formed_links(g);
  // Unknown ids.
  EXPECT_EQ(g.get_node_position(999), Vector2());
  EXPECT_EQ(g.get_node_type(0), "");
  // Layer 0 is a real layer, so an unknown id has to answer -1.
  EXPECT_EQ(g.get_node_layer(-4), -1);
  EXPECT_TRUE(g.get_connected_node_ids(999).empty());
  EXPECT_TRUE(g.get_node_ids_for_layer(7).empty());
  EXPECT_TRUE(g.get_node_ids_for_layer(-1).empty());
}

TEST(ActMapGraph, SettingsAtTheirEdges) {
  // One or no layers: the start row and the boss, every start linked to it.
  for (int64_t layers : {1, 0, -5}) {
    ActMapGeneratorSettings s;
    s.layer_count = layers;
    ActMapGenerator g = generated(s);
    ASSERT_EQ(g.get_layer_count(), 2) << layers;
    // The three default starts take ids 1 to 3, which makes the boss 4.
    EXPECT_EQ(g.get_node_type(4), "boss");
    for (int64_t start : g.get_start_node_ids())
      EXPECT_EQ(g.get_connected_node_ids(start), std::vector<int64_t>{4});
    // Shaping has just one node to aim at here, so it must arrive at the same links again.
    g.shape_routes_for_readability();
    for (int64_t start : g.get_start_node_ids())
      EXPECT_EQ(g.get_connected_node_ids(start), std::vector<int64_t>{4});
  }
  // No choices: one start in the middle.
  {
    ActMapGeneratorSettings s;
    // The count is raised to one, and a lone start is the middle of its row: x 0 and no drop of
    // 58.
    s.choice_count = 0;
    const ActMapGenerator g = generated(s);
    EXPECT_EQ(g.get_start_node_ids(), std::vector<int64_t>{1});
    EXPECT_EQ(g.get_node_position(1), Vector2(0, 0));
  }
  // A minimum above the maximum: five everywhere in the middle.
  {
    ActMapGeneratorSettings s;
    // The minimum wins over the maximum. It also wins over the usual two or three nodes of the
    // rest layer, which is why the loop runs up to layer 5.
    s.min_middle_nodes = 5;
    s.max_middle_nodes = 4;
    const ActMapGenerator g = generated(s);
    for (int64_t layer = 1; layer <= 5; ++layer)
      EXPECT_EQ(g.get_node_ids_for_layer(layer).size(), 5u) << layer;
  }
  // Three layers: starts, one rest layer, the boss.
  {
    ActMapGeneratorSettings s;
    s.layer_count = 3;
    const ActMapGenerator g = generated(s);
    for (int64_t id : g.get_node_ids_for_layer(1)) EXPECT_EQ(g.get_node_type(id), "rest");
  }
  // A layer of one takes every link of the layer below without a draw: the
  // layout after it is the same whatever the extra-link chance.
  {
    ActMapGeneratorSettings a, b;
    a.layer_count = b.layer_count = 2;
    a.extra_connection_chance = 0.0;
    b.extra_connection_chance = 1.0;
    EXPECT_EQ(generated(a).edges(), generated(b).edges());
  }
}

TEST(ActMapGraph, NoLayerIsLeftEmpty) {
  // Seed 2 with four layers and middle counts 0 / 0 once drew an empty
  // encounter layer and then linked into it.
  struct Middle {
    int64_t min, max;
  };
  // Each pair has a lower end of zero or less, and two are reversed or wholly negative, so a count
  // used as drawn could come out as zero or below. Counts depend on the seed, hence the forty
  // seeds for each pair.
  for (const Middle m : {Middle{0, 0}, Middle{-3, -1}, Middle{0, -5}, Middle{-8, 2}}) {
    for (int64_t seed = 0; seed < 40; ++seed) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", middle " << m.min << " / " << m.max);
      ActMapGeneratorSettings s;
      s.random_seed = seed;
      s.layer_count = 4;
      s.min_middle_nodes = m.min;
      s.max_middle_nodes = m.max;
      ActMapGenerator g = generated(s);
      for (int64_t layer = 0; layer < g.get_layer_count(); ++layer)
        EXPECT_FALSE(g.get_node_ids_for_layer(layer).empty()) << layer;
      // The default links have to be checked before shaping, which replaces them.
      expect_well_formed_links(g);
      g.shape_routes_for_readability();
      for (int64_t start : g.get_start_node_ids()) EXPECT_TRUE(reaches_boss(g, start));
    }
  }
}

// Collects log lines for as long as it lives. The destructor sets the sink to null and does not
// restore an earlier one, so only one of these should be alive at a time. Lines from both streams
// are kept, and each is copied into a string because the view need not outlast the call.
struct Warnings : engine::LogSink {
  Warnings() { engine::set_log_sink(this); }
  ~Warnings() override { engine::set_log_sink(nullptr); }
  void write(bool, std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

TEST(ActMapGraph, SettingsPastTheCapsAreHeldToThemWithOneWarning) {
  // 1,024 of each once took two minutes and a gigabyte to shape.
  ActMapGeneratorSettings s;
  s.choice_count = s.min_middle_nodes = s.max_middle_nodes = s.layer_count = 1024;
  // Stands before the generator so that it hears whatever construction or generate() writes.
  Warnings log;
  ActMapGenerator g = generated(s);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("layer_count 1024 held to 256, choice_count 1024 held to 128"),
            std::string::npos)
      << log.lines[0];
  EXPECT_EQ(g.get_layer_count(), ActMapGenerator::MAX_LAYER_COUNT);
  EXPECT_EQ(g.get_start_node_ids().size(), size_t(ActMapGenerator::MAX_LAYER_NODES));
  // Stops short of the last layer, which holds the boss alone: with 256 layers this covers 1 to
  // 254.
  for (int64_t layer = 1; layer + 1 < g.get_layer_count(); ++layer)
    EXPECT_EQ(g.get_node_ids_for_layer(layer).size(), size_t(ActMapGenerator::MAX_LAYER_NODES));
  g.shape_routes_for_readability();
  EXPECT_TRUE(reaches_boss(g, g.get_start_node_ids().back()));
  // At the caps nothing is said.
  log.lines.clear();
  // The caps are inclusive: 128 itself is accepted without a word.
  s.choice_count = s.min_middle_nodes = s.max_middle_nodes = ActMapGenerator::MAX_LAYER_NODES;
  s.layer_count = 3;
  (void)generated(s);
  EXPECT_TRUE(log.lines.empty());
}

TEST(ActMapGraph, EqualSeedsGiveEqualGraphs) {
  ActMapGeneratorSettings s;
  s.random_seed = 20260617;
  ActMapGenerator a = generated(s), b = generated(s);
  EXPECT_EQ(a.get_nodes(), b.get_nodes());
  EXPECT_EQ(a.edges(), b.edges());
  a.shape_routes_for_readability();
  b.shape_routes_for_readability();
  EXPECT_EQ(a.edges(), b.edges());
  // A copy, so that the second shaping can't change what it is compared with.
  const std::vector<ActMapEdge> once = a.edges();
  a.shape_routes_for_readability();
  EXPECT_EQ(a.edges(), once) << "shaping twice gives the same links";
  s.random_seed = 20260618;
  // Neighbouring seeds must still give different layouts.
  EXPECT_NE(generated(s).get_nodes(), b.get_nodes());
  // Generating again starts from scratch.
  b.generate();
  // By now b has been both generated and shaped. Its second run must match a generator that has
  // done neither, so no random state may carry over.
  ActMapGeneratorSettings again;
  again.random_seed = 20260617;
  EXPECT_EQ(b.get_nodes(), generated(again).get_nodes());
}

TEST(ActMapGraph, SiteAssignmentsReplaceWholeRecordsByIdOnly) {
  ActMapGenerator g = generated();
  const Array before = g.get_nodes();
  g.apply_node_site_assignments(Array());
  Array junk;
  // Each entry fails in its own way: an id no node has, an id that would become 0 if cut to 32
  // bits, an id given as text, no id at all, and a value that is no dictionary. None may touch a
  // node, not even "1", which reads like the first start.
  junk.push_back(Dictionary{{"id", int64_t(999)}, {"type", "boss"}});
  junk.push_back(Dictionary{{"id", int64_t(1) << 40}});
  junk.push_back(Dictionary{{"id", "1"}});
  junk.push_back(Dictionary{{"type", "boss"}});
  junk.push_back(engine::Variant(int64_t(3)));
  g.apply_node_site_assignments(junk);
  EXPECT_EQ(g.get_nodes(), before);

  // This record has no choice_index, which generated nodes do have. A merge would let the old one
  // survive and fail the comparison below. It repeats layer and slot because replacing the record
  // would otherwise lose them.
  Dictionary placed{{"id", int64_t(2)}, {"layer", int64_t(0)},           {"slot", int64_t(1)},
                    {"type", "start"},  {"position", Vector2(810, 470)}, {"site_type", "town"},
                    {"custom", "kept"}};
  Array one;
  one.push_back(placed);
  g.apply_node_site_assignments(one);
  EXPECT_EQ(g.get_node(2), placed) << "the whole record, extra keys included";
  EXPECT_EQ(g.get_node_position(2), Vector2(810, 470));
  EXPECT_EQ(g.get_start_node_ids(), (std::vector<int64_t>{1, 2, 3}));
}

TEST(ActMapRoutes, TheWorkedLinkScore) {
  // 3 starts and 4 nodes in layer 1; no extra default links, so the second
  // node of layer 1 is reached once, from the middle start.
  ActMapGeneratorSettings s;
  s.min_middle_nodes = s.max_middle_nodes = 4;
  s.extra_connection_chance = 0.0;
  ActMapGenerator g = generated(s);
  // The starts are 1 to 3, so layer 1 holds 4 to 7 and this is node 5. Mapped back from four slots
  // to three, slot 1 lands on slot 1, the middle start with id 2.
  const int64_t target = g.get_node_ids_for_layer(1)[1];
  ASSERT_EQ(g.get_incoming_node_ids(target), std::vector<int64_t>{2});
  Dictionary t = g.get_node(target);
  t["site_score"] = 6.0;
  t["movement_cost"] = int64_t(2);
  t["position"] = Vector2(320, -260);
  Array one;
  one.push_back(t);
  g.apply_node_site_assignments(one);
  // From the middle start at x 0, lane 1 aims at slot 1.5: half a slot off.
  const double tie = terrain_hash_grid2(2, target, s.random_seed);
  EXPECT_NEAR(g.route_link_score(2, target, 1), 2.75 + 0.01 * tie, 1e-9);
  EXPECT_EQ(g.route_link_score(2, 999, 1), NEG_INF);
}

TEST(ActMapRoutes, LanesReachTheBossWithAtMostTwoLinksOut) {
  for (int64_t seed : {1337, 20260617, 7, 99}) {
    ActMapGeneratorSettings s;
    s.random_seed = seed;
    ActMapGenerator g = generated(s);
    g.shape_routes_for_readability();
    expect_well_formed_links(g);
    for (int64_t start : g.get_start_node_ids()) {
      // Every start sends out a lane, so none is left without a link; a branch can add one more.
      const size_t out = g.get_connected_node_ids(start).size();
      EXPECT_TRUE(out == 1 || out == 2) << seed;
      EXPECT_TRUE(reaches_boss(g, start)) << seed;
    }
    for (int64_t layer = 0; layer < g.get_layer_count(); ++layer)
      for (int64_t id : g.get_node_ids_for_layer(layer))
        EXPECT_LE(g.get_connected_node_ids(id).size(), 2u);
  }
}

TEST(ActMapRoutes, OneLinkOutMeansNoBranchDraws) {
  ActMapGeneratorSettings never, always;
  // A cap of one leaves no room for a branch, so the two extreme chances must end in identical
  // links.
  never.readable_route_max_outgoing = always.readable_route_max_outgoing = 1;
  never.readable_route_branch_chance = 0.0;
  always.readable_route_branch_chance = 1.0;
  ActMapGenerator a = generated(never), b = generated(always);
  a.shape_routes_for_readability();
  b.shape_routes_for_readability();
  EXPECT_EQ(a.edges(), b.edges());
  for (int64_t layer = 0; layer < a.get_layer_count(); ++layer)
    for (int64_t id : a.get_node_ids_for_layer(layer))
      EXPECT_LE(a.get_connected_node_ids(id).size(), 1u);
}

TEST(ActMapRoutes, TheIncomingCapIsSoftAndMinusInfinityIsNeverTaken) {
  // Four starts, one rest layer of three, the boss; cap 1 and no branches.
  ActMapGeneratorSettings s;
  s.choice_count = 4;
  s.layer_count = 3;
  // A rest layer normally has two or three nodes; a minimum of three leaves only three.
  s.min_middle_nodes = 3;
  s.readable_route_max_incoming = 0;  // taken as 1
  s.readable_route_max_outgoing = 1;
  ActMapGenerator g = generated(s);
  const std::vector<int64_t> rest = g.get_node_ids_for_layer(1);
  ASSERT_EQ(rest.size(), 3u);
  Array placed;
  for (size_t i = 0; i < rest.size(); ++i) {
    Dictionary n = g.get_node(rest[i]);
    // Every lane would prefer the first node, so only the cap can push lanes on to the other two.
    n["site_score"] = i == 0 ? 100.0 : 0.0;
    placed.push_back(n);
  }
  g.apply_node_site_assignments(placed);
  g.shape_routes_for_readability();
  // Three lanes spread over the three nodes; the fourth finds all at the cap
  // and still takes the best.
  EXPECT_EQ(g.get_incoming_node_ids(rest[0]).size(), 2u);
  EXPECT_EQ(g.get_incoming_node_ids(rest[1]).size(), 1u);
  EXPECT_EQ(g.get_incoming_node_ids(rest[2]).size(), 1u);
  const int64_t boss = g.get_node_ids_for_layer(2).front();
  // Four lanes arrive but only three links: the two that met on the first rest node share its link
  // to the boss.
  EXPECT_EQ(g.get_incoming_node_ids(boss).size(), 3u) << "the boss takes any number";

  // A node at minus infinity is passed over; a layer of them stops the lanes.
  Array hopeless;
  Dictionary n = g.get_node(rest[0]);
  n["site_score"] = NEG_INF;
  hopeless.push_back(n);
  g.apply_node_site_assignments(hopeless);
  g.shape_routes_for_readability();
  EXPECT_TRUE(g.get_incoming_node_ids(rest[0]).empty());
  // The first node's earlier record is still in the array, so it's assigned twice; both records
  // carry minus infinity, so the order doesn't matter.
  for (int64_t id : rest) {
    Dictionary d = g.get_node(id);
    d["site_score"] = NEG_INF;
    hopeless.push_back(d);
  }
  g.apply_node_site_assignments(hopeless);
  g.shape_routes_for_readability();
  // The links of the previous shaping must be gone too, not kept because no new ones were found.
  EXPECT_TRUE(g.edges().empty());
}

// Without generate() there are no layers; shaping has to cope with that, and the start id reads
// -1, which no node carries.
TEST(ActMapRoutes, NothingToShapeBeforeGenerate) {
  ActMapGenerator g;
  g.shape_routes_for_readability();
  EXPECT_TRUE(g.edges().empty());
  EXPECT_EQ(g.get_layer_count(), 0);
  EXPECT_EQ(g.get_start_node_id(), -1);
}

}  // namespace
}  // namespace vellicor
