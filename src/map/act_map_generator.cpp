/*
 * Draws a layered node graph from a seed and can later rewire it into scored lanes. generate fills
 * parallel tables in which node id n sits at index n - 1, and add_link keeps the per-node links
 * and the flat edge list in step. apply_node_site_assignments may then swap node records, whose
 * position, slot, site score and movement cost feed link_score. shape_routes_for_readability,
 * which needs generate first, drops the links, walks one lane per start and finishes with
 * repair_dead_ends. Layout and routes use separate random generators, each seeded at the start of
 * its pass.
 */
#include "map/act_map_generator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "map/terrain_noise.h"

namespace vellicor {

using engine::Dictionary;
using engine::Vector2;
namespace key = act_map_key;

namespace {

// Starting value of the searches in best_target: a candidate must score above it, so one with a
// NaN score is passed over.
constexpr double NEG_INF = -std::numeric_limits<double>::infinity();

int64_t clamp_setting(int64_t v, int64_t lo, int64_t hi) {
  return std::clamp(v, lo, hi);
}

// Integer keys are held at the int32 ends, so sums and differences of them
// cannot overflow.
int64_t read_int32(const Dictionary& d, const char* k, int64_t def) {
  return std::clamp<int64_t>(d.get_int(k, def), std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max());
}

}  // namespace

engine::Dictionary ActMapEdge::to_dictionary() const {
  Dictionary d;
  d[key::FROM] = from;
  d[key::TO] = to;
  return d;
}

// --- nodes -------------------------------------------------------------------

void ActMapGenerator::clear() {
  // The settings stay. Ids restart at 1 because record and links_of find a node at index id - 1.
  nodes_.clear();
  links_.clear();
  layers_.clear();
  start_ids_.clear();
  edges_.clear();
  next_id_ = 1;
  generated_layer_count_ = 0;
}

// Scales a slot in proportion from one layer's width to another's. With from 3 and to 5, slot 1
// gives 1 / 2 * 4 = 2; with from 3 and to 2 it gives 0.5, which rounds away from zero to 1. A lone
// source node maps to the middle, to / 2.
int64_t ActMapGenerator::mapped_slot(int64_t s, int64_t from, int64_t to) {
  if (to <= 1) return 0;
  if (from <= 1) return to / 2;
  const double m = engine::round_half_away(double(s) / double(from - 1) * double(to - 1));
  // The clamp in double comes first because casting a double outside the int64 range is undefined;
  // the second one gives a valid index even for a slot outside the source layer.
  return std::clamp<int64_t>(int64_t(std::clamp(m, -1.0, double(to))), 0, to - 1);
}

// Middle and rest layers draw from layout_rng_, so each call moves the random sequence on: calling
// this twice for a layer, or in another order, changes the rest of the map for the same seed.
int64_t ActMapGenerator::layer_node_count(int64_t layer) {
  const int64_t L = generated_layer_count_;
  const ActMapGeneratorSettings& s = settings;
  // Negative values may pass here, since the lower bounds of the draws below lift them to at least
  // 1 or 2.
  const int64_t min_middle = clamp_setting(s.min_middle_nodes, -MAX_LAYER_NODES, MAX_LAYER_NODES);
  const int64_t max_middle = clamp_setting(s.max_middle_nodes, -MAX_LAYER_NODES, MAX_LAYER_NODES);
  if (layer == 0) return clamp_setting(s.choice_count, 1, MAX_LAYER_NODES);
  if (layer == L - 1) return 1;
  // The rest layer ignores max_middle. A min_middle of 2 draws from 2 to 3, while a min_middle of
  // 5 makes both ends 5.
  if (L >= 3 && layer == L - 2)
    return layout_rng_.randi_range(std::max<int64_t>(min_middle, 2),
                                   std::max<int64_t>(min_middle, 3));
  // A maximum below one (0 / 0, or negative settings) could draw an empty
  // layer, which nothing could link through: such a layer gets its one node.
  return std::max<int64_t>(1, layout_rng_.randi_range(std::max<int64_t>(min_middle, 1),
                                                      std::max(max_middle, min_middle)));
}

// Only values above a cap are named. Values that are too low, such as a layer_count of 1 that
// becomes 2, are raised without a message.
void ActMapGenerator::warn_of_held_settings() const {
  std::string held;
  auto note = [&](const char* name, int64_t given, int64_t most) {
    if (given <= most) return;
    held += engine::format("%s%s %d held to %d", held.empty() ? "" : ", ", name, given, most);
  };
  note("layer_count", settings.layer_count, MAX_LAYER_COUNT);
  note("choice_count", settings.choice_count, MAX_LAYER_NODES);
  note("min_middle_nodes", settings.min_middle_nodes, MAX_LAYER_NODES);
  note("max_middle_nodes", settings.max_middle_nodes, MAX_LAYER_NODES);
  if (!held.empty()) engine::log_warn("act map generator: " + held);
}

void ActMapGenerator::generate() {
  clear();
  warn_of_held_settings();
  layout_rng_.set_seed(uint64_t(settings.random_seed));
  const int64_t L = clamp_setting(settings.layer_count, 2, MAX_LAYER_COUNT);
  generated_layer_count_ = L;
  layers_.resize(size_t(L));
  for (int64_t layer = 0; layer < L; ++layer) {
    const int64_t n = layer_node_count(layer);
    const char* type = layer == 0                   ? TYPE_START
                       : layer == L - 1             ? TYPE_BOSS
                       : (L >= 3 && layer == L - 2) ? TYPE_REST
                                                    : TYPE_ENCOUNTER;
    // Centres the row on x = 0: three nodes have half = 1 and stand at -1, 0 and 1 times
    // node_spacing.
    const double half = double(n - 1) / 2.0;
    for (int64_t slot = 0; slot < n; ++slot) {
      const double c = double(slot) - half;
      double x = c * settings.node_spacing;
      double y = -double(layer) * settings.layer_spacing;
      if (layer == 0) {
        // Distance from the middle as a share from 0 to 1, so the outer starts sit lowest. With
        // three starts and an arc of 58, y is 58, 0, 58. A single start has half = 0 and would
        // divide zero by zero.
        const double w = n == 1 ? 0.0 : std::fabs(c) / half;
        y = w * settings.choice_arc_height;
      } else if (layer != L - 1) {
        // x is drawn before y for each node, and this order is part of what a seed means. Starts
        // and the boss take no jitter and draw nothing here.
        x = float(x +
                  layout_rng_.randf_range(-settings.horizontal_jitter, settings.horizontal_jitter));
        y = float(y + layout_rng_.randf_range(-settings.vertical_jitter, settings.vertical_jitter));
      }
      const int64_t id = next_id_++;
      Dictionary node;
      node[key::ID] = id;
      node[key::LAYER] = layer;
      node[key::SLOT] = slot;
      node[key::CHOICE_INDEX] = slot;
      node[key::TYPE] = type;
      node[key::POSITION] = Vector2(x, y);
      nodes_.push_back(std::move(node));
      // Grows together with nodes_, so one id indexes both tables.
      links_.emplace_back();
      layers_[size_t(layer)].push_back(id);
      if (layer == 0) start_ids_.push_back(id);
    }
  }
  // Linking starts after the last node is placed, so its draws cannot alter node counts or
  // positions: another extra_connection_chance gives the same nodes with other links.
  for (int64_t layer = 0; layer + 1 < L; ++layer) link_default_layers(layer);
}

// The first loop gives each lower node a way up, the second gives each upper node still without
// one a way in. From 3 nodes to 5, slots 0, 1, 2 map to 0, 2, 4; without extra links, upper slots
// 1 and 3 are then joined from lower slots 1 and 2.
void ActMapGenerator::link_default_layers(int64_t from_layer) {
  const std::vector<int64_t>& a = layers_[size_t(from_layer)];
  const std::vector<int64_t>& b = layers_[size_t(from_layer + 1)];
  const int64_t na = int64_t(a.size()), nb = int64_t(b.size());
  for (int64_t slot = 0; slot < na; ++slot) {
    const int64_t m = mapped_slot(slot, na, nb);
    add_link(a[size_t(slot)], b[size_t(m)]);
    if (nb <= 1) continue;
    if (layout_rng_.randf() < settings.extra_connection_chance) {
      const int64_t direction = layout_rng_.randf() < 0.5 ? -1 : 1;
      // At an edge the clamp can lead back to m itself. add_link then refuses the duplicate, so an
      // outer target gets its extra link only when the direction points inward.
      add_link(a[size_t(slot)], b[size_t(std::clamp<int64_t>(m + direction, 0, nb - 1))]);
    }
  }
  for (int64_t slot = 0; slot < nb; ++slot) {
    if (!links_of(b[size_t(slot)])->incoming.empty()) continue;
    add_link(a[size_t(mapped_slot(slot, nb, na))], b[size_t(slot)]);
  }
}

// Every link goes through here, which keeps outgoing, incoming and edges_ in agreement. It does
// not check layers; callers pass a target from the next one.
bool ActMapGenerator::add_link(int64_t from, int64_t to) {
  if (from == to) return false;
  NodeLinks* f = links_of(from);
  NodeLinks* t = links_of(to);
  if (!f || !t) return false;
  if (std::find(f->outgoing.begin(), f->outgoing.end(), to) != f->outgoing.end()) return false;
  f->outgoing.push_back(to);
  t->incoming.push_back(from);
  edges_.push_back({from, to});
  return true;
}

void ActMapGenerator::remove_all_links() {
  edges_.clear();
  // Empties the entries but keeps them, so links_ still matches nodes_ by index.
  for (NodeLinks& l : links_) {
    l.outgoing.clear();
    l.incoming.clear();
  }
}

// --- records -------------------------------------------------------------------

const Dictionary* ActMapGenerator::record(int64_t id) const {
  // Ids start at 1, so 0, negative ids and ids past the end give null.
  if (id < 1 || id > int64_t(nodes_.size())) return nullptr;
  return &nodes_[size_t(id - 1)];
}

ActMapGenerator::NodeLinks* ActMapGenerator::links_of(int64_t id) {
  if (id < 1 || id > int64_t(links_.size())) return nullptr;
  return &links_[size_t(id - 1)];
}

const ActMapGenerator::NodeLinks* ActMapGenerator::links_of(int64_t id) const {
  if (id < 1 || id > int64_t(links_.size())) return nullptr;
  return &links_[size_t(id - 1)];
}

// The new record must carry whatever later steps read, such as position and slot, as nothing is
// merged from the old one. If two records share an id, the last wins.
void ActMapGenerator::apply_node_site_assignments(const engine::Array& assigned_nodes) {
  for (int64_t i = 0; i < assigned_nodes.size(); ++i) {
    const Dictionary* d = assigned_nodes[i].dict_ptr();
    if (!d) continue;
    const int64_t id = d->get_int(key::ID, -1);
    if (!record(id)) continue;
    nodes_[size_t(id - 1)] = *d;
  }
}

engine::Array ActMapGenerator::get_nodes() const {
  engine::Array out;
  out.reserve(int64_t(nodes_.size()));
  for (const Dictionary& n : nodes_) out.push_back(n);
  return out;
}

engine::Array ActMapGenerator::get_edges() const {
  engine::Array out;
  out.reserve(int64_t(edges_.size()));
  for (const ActMapEdge& e : edges_) out.push_back(e.to_dictionary());
  return out;
}

std::vector<int64_t> ActMapGenerator::get_node_ids_for_layer(int64_t layer) const {
  if (layer < 0 || layer >= int64_t(layers_.size())) return {};
  return layers_[size_t(layer)];
}

std::vector<int64_t> ActMapGenerator::get_connected_node_ids(int64_t node_id) const {
  const NodeLinks* l = links_of(node_id);
  return l ? l->outgoing : std::vector<int64_t>{};
}

std::vector<int64_t> ActMapGenerator::get_incoming_node_ids(int64_t node_id) const {
  const NodeLinks* l = links_of(node_id);
  return l ? l->incoming : std::vector<int64_t>{};
}

Vector2 ActMapGenerator::get_node_position(int64_t node_id) const {
  const Dictionary* d = record(node_id);
  return d ? d->get_vector2(key::POSITION) : Vector2();
}

std::string ActMapGenerator::get_node_type(int64_t node_id) const {
  const Dictionary* d = record(node_id);
  return d ? d->get_string(key::TYPE) : std::string();
}

// Reads the record's own key, which a site assignment can change, while get_node_ids_for_layer
// answers from the layer lists, which it cannot.
int64_t ActMapGenerator::get_node_layer(int64_t node_id) const {
  const Dictionary* d = record(node_id);
  return d ? d->get_int(key::LAYER, -1) : -1;
}

Dictionary ActMapGenerator::get_node(int64_t node_id) const {
  const Dictionary* d = record(node_id);
  return d ? *d : Dictionary();
}

// --- readable routes -----------------------------------------------------------

void ActMapGenerator::shape_routes_for_readability() {
  const int64_t L = generated_layer_count_;
  if (L < 2 || start_ids_.empty()) return;
  // Reseeding on each call makes a repeated call on unchanged nodes and settings give the same
  // routes.
  route_rng_.set_seed(uint64_t(settings.random_seed) ^ uint64_t(ROUTE_SEED_XOR));
  // Must come before the walk: old links would raise the incoming counts, and walk_lane would
  // follow them instead of choosing.
  remove_all_links();
  for (size_t lane = 0; lane < start_ids_.size(); ++lane)
    walk_lane(start_ids_[lane], int64_t(lane));
  repair_dead_ends();
}

// Climbs one layer per step. Where an earlier lane has already left the node, this lane joins it
// and follows its first link, which is the main one because the branch is added after it.
void ActMapGenerator::walk_lane(int64_t start_id, int64_t lane) {
  int64_t current = start_id;
  for (int64_t layer = 1; layer < generated_layer_count_; ++layer) {
    const NodeLinks* here = links_of(current);
    if (!here->outgoing.empty()) {
      current = here->outgoing.front();
      continue;
    }
    const int64_t target = best_target(current, layer, lane, -1);
    if (target < 0) return;
    add_link(current, target);
    try_branch(current, layer, lane, target);
    current = target;
  }
}

void ActMapGenerator::try_branch(int64_t from, int64_t target_layer, int64_t lane,
                                 int64_t first_target) {
  // Callers have just added the node's first link and at most one branch follows, so a node ends
  // with two outgoing links at most, even if this setting is higher.
  const int64_t max_out = settings.readable_route_max_outgoing;
  if (max_out <= 1) return;
  if (int64_t(links_of(from)->outgoing.size()) >= max_out) return;
  if (target_layer == generated_layer_count_ - 1) return;
  if (route_rng_.randf() > settings.readable_route_branch_chance) return;
  const int64_t branch = best_target(from, target_layer, lane, first_target);
  if (branch >= 0) add_link(from, branch);
}

// Finds the best score twice, once over the whole layer and once among nodes below the incoming
// cap. With a cap of 2, a node with two incoming links loses to a lower-scoring one that has room,
// but is still taken if the whole layer is full. On equal scores the earlier node stays.
int64_t ActMapGenerator::best_target(int64_t from, int64_t layer, int64_t lane,
                                     int64_t excluded) const {
  if (layer < 0 || layer >= int64_t(layers_.size())) return -1;
  const int64_t cap = std::max<int64_t>(settings.readable_route_max_incoming, 1);
  const bool boss_layer = layer == generated_layer_count_ - 1;
  const int64_t layer_size = int64_t(layers_[size_t(layer)].size());
  int64_t best_any = -1, best_allowed = -1;
  double best_any_score = NEG_INF, best_allowed_score = NEG_INF;
  for (int64_t id : layers_[size_t(layer)]) {
    if (id == excluded) continue;
    const double score = link_score(from, id, lane, layer_size);
    if (score > best_any_score) {
      best_any_score = score;
      best_any = id;
    }
    const bool may_take = boss_layer || int64_t(links_of(id)->incoming.size()) < cap;
    if (may_take && score > best_allowed_score) {
      best_allowed_score = score;
      best_allowed = id;
    }
  }
  return best_allowed >= 0 ? best_allowed : best_any;
}

double ActMapGenerator::link_score(int64_t from, int64_t to, int64_t lane,
                                   int64_t layer_size) const {
  // Both ids must name nodes, as the pointers are not checked here; route_link_score tests them
  // first and best_target takes its candidates from the layer lists.
  const Dictionary& f = *record(from);
  const Dictionary& t = *record(to);
  const ActMapGeneratorSettings& s = settings;
  const double site_score = t.get_float(key::SITE_SCORE, 0.0);
  const double movement_cost = double(read_int32(t, key::MOVEMENT_COST, 1));
  // Sideways distance in units of node_spacing, with a floor of 1 that prevents division by zero.
  const double lateral =
      std::fabs(double(t.get_vector2(key::POSITION).x) - f.get_vector2(key::POSITION).x) /
      std::max(s.node_spacing, 1.0);
  const double slot = double(read_int32(t, key::SLOT, 0));
  const int64_t starts = int64_t(start_ids_.size());
  double lane_slot = slot;
  // Spreads the lanes evenly over the layer: lane 1 of 3 starts, in a layer of 4, aims at 1 / 2 *
  // 3 = 1.5, so slot 1 is off by 0.5 and loses 0.3. With a single start or node there is no such
  // penalty.
  if (starts >= 2 && layer_size >= 2)
    lane_slot = double(lane) / double(starts - 1) * double(layer_size - 1);
  const double slot_delta = std::fabs(slot - lane_slot);
  const double incoming = double(links_of(to)->incoming.size());
  const double tie = terrain_hash_grid2(from, to, s.random_seed);
  // With the default weights, no site score, cost 1, lateral 0.5, slot_delta 0.5 and one incoming
  // link, this gives -0.75 - 0.725 - 0.3 - 1.5 = -3.275 before the tie term.
  return site_score * s.readable_route_site_score_weight -
         movement_cost * s.readable_route_movement_cost_weight -
         lateral * s.readable_route_lateral_weight - slot_delta * 0.6 - incoming * 1.5 + tie * 0.01;
}

double ActMapGenerator::route_link_score(int64_t from_id, int64_t to_id, int64_t lane) const {
  if (!record(from_id) || !record(to_id)) return NEG_INF;
  // The size of the layer the target was made in.
  int64_t layer_size = 0;
  for (const std::vector<int64_t>& ids : layers_)
    if (std::find(ids.begin(), ids.end(), to_id) != ids.end()) layer_size = int64_t(ids.size());
  return link_score(from_id, to_id, lane, layer_size);
}

// Branches can end on nodes that no lane walks through; these get a way onward here. Going upward
// in one pass is enough, because a node linked now is itself checked when its layer comes up.
// Nodes off every route stay without links.
void ActMapGenerator::repair_dead_ends() {
  const int64_t L = generated_layer_count_;
  for (int64_t layer = 0; layer + 1 < L; ++layer) {
    for (int64_t id : layers_[size_t(layer)]) {
      const NodeLinks* l = links_of(id);
      // Starts have no incoming links, yet count as on a route.
      const bool on_route = layer == 0 || !l->incoming.empty();
      if (!on_route || !l->outgoing.empty()) continue;
      // The lane of the start standing nearest across.
      const double x = get_node_position(id).x;
      int64_t lane = 0;
      double nearest = std::numeric_limits<double>::infinity();
      for (size_t i = 0; i < start_ids_.size(); ++i) {
        const double d = std::fabs(double(get_node_position(start_ids_[i]).x) - x);
        // Strictly less, so of two equally near starts the lower lane is used.
        if (d < nearest) {
          nearest = d;
          lane = int64_t(i);
        }
      }
      const int64_t target = best_target(id, layer + 1, lane, -1);
      if (target < 0) continue;
      add_link(id, target);
      try_branch(id, layer + 1, lane, target);
    }
  }
}

}  // namespace vellicor
