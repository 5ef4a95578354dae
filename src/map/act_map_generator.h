// ActMapGenerator: the node graph of one act. A seeded stack of layers: a
// row of start choices (layer 0), encounter layers, a rest layer and one
// boss node on top, with links only from each layer to the next. After the
// site placement has moved the nodes onto hex tiles
// (apply_node_site_assignments), shape_routes_for_readability replaces the
// default links by a few readable lanes from the starts to the boss.
//
// Units: map units, x to the right, y downward, so later layers lie higher
// on the map (more negative y). Node records (ActMapNode) are Dictionaries
// keyed by name; they keep every key they were handed. Link records
// (ActMapEdge) hold `from` and `to` node ids. The same seed and settings
// always give the same nodes, positions and links.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"

namespace vellicor {

// The keys of a node record, the generator's and the two site keys it reads.
namespace act_map_key {
inline constexpr const char* ID = "id";
inline constexpr const char* LAYER = "layer";
inline constexpr const char* SLOT = "slot";
inline constexpr const char* CHOICE_INDEX = "choice_index";
inline constexpr const char* TYPE = "type";
inline constexpr const char* POSITION = "position";
inline constexpr const char* SITE_SCORE = "site_score";
inline constexpr const char* MOVEMENT_COST = "movement_cost";
inline constexpr const char* FROM = "from";
inline constexpr const char* TO = "to";
}  // namespace act_map_key

// A link from a node of layer k to a node of layer k + 1.
struct ActMapEdge {
  int64_t from = 0;
  int64_t to = 0;
  bool operator==(const ActMapEdge& o) const = default;
  engine::Dictionary to_dictionary() const;
};

// The generator's settings, with its own defaults (the act map view passes
// its map seed and keeps the rest).
struct ActMapGeneratorSettings {
  int64_t random_seed = 1337;
  int64_t choice_count = 3;  // start nodes, at least 1
  int64_t layer_count = 7;   // at least 2
  int64_t min_middle_nodes = 2;
  int64_t max_middle_nodes = 4;
  double layer_spacing = 260.0;
  double node_spacing = 320.0;
  double choice_arc_height = 58.0;
  double horizontal_jitter = 50.0;
  double vertical_jitter = 18.0;
  double extra_connection_chance = 0.65;
  int64_t readable_route_max_outgoing = 2;  // 1 or less: no branches
  int64_t readable_route_max_incoming = 2;  // soft cap, at least 1
  double readable_route_branch_chance = 0.22;
  double readable_route_site_score_weight = 1.25;
  double readable_route_movement_cost_weight = 0.75;
  double readable_route_lateral_weight = 1.45;
};

class ActMapGenerator {
 public:
  static constexpr const char* TYPE_START = "start";
  static constexpr const char* TYPE_ENCOUNTER = "encounter";
  static constexpr const char* TYPE_REST = "rest";
  static constexpr const char* TYPE_BOSS = "boss";
  // The route generator's seed is the layout seed XOR this.
  static constexpr int64_t ROUTE_SEED_XOR = 6221137;
  // Layers, starts and nodes per layer are held at these, with one warning:
  // route shaping scores every node of the next layer for each lane at each
  // layer, so at these caps one act still takes about half a second and
  // some 30 MB (1,024 of each took two minutes and a gigabyte).
  static constexpr int64_t MAX_LAYER_COUNT = 256;
  static constexpr int64_t MAX_LAYER_NODES = 128;

  ActMapGenerator() = default;
  explicit ActMapGenerator(const ActMapGeneratorSettings& s) : settings(s) {}

  ActMapGeneratorSettings settings;

  // Builds all nodes and the default links from scratch.
  void generate();
  // Each record whose `id` names a node replaces that node's record whole
  // (a copy); other records are ignored, unnamed nodes keep theirs. Layer
  // lists, start ids and links stay.
  void apply_node_site_assignments(const engine::Array& assigned_nodes);
  // Replaces every link by readable routes; nothing before generate.
  void shape_routes_for_readability();

  // --- queries (copies) ----------------------------------------------------
  engine::Array get_nodes() const;
  engine::Array get_edges() const;
  const std::vector<ActMapEdge>& edges() const { return edges_; }
  int64_t get_layer_count() const { return generated_layer_count_; }
  int64_t get_start_node_id() const { return start_ids_.empty() ? -1 : start_ids_.front(); }
  std::vector<int64_t> get_start_node_ids() const { return start_ids_; }
  std::vector<int64_t> get_node_ids_for_layer(int64_t layer) const;
  std::vector<int64_t> get_connected_node_ids(int64_t node_id) const;
  std::vector<int64_t> get_incoming_node_ids(int64_t node_id) const;
  // The zero vector, "" and -1 for an id that names no node.
  engine::Vector2 get_node_position(int64_t node_id) const;
  std::string get_node_type(int64_t node_id) const;
  int64_t get_node_layer(int64_t node_id) const;
  // The node's record, or an empty one.
  engine::Dictionary get_node(int64_t node_id) const;

  // The route score of a link from one node to another for lane `lane`, as
  // the shaping weighs it now (incoming links counted as they stand);
  // minus infinity for ids that name no node.
  double route_link_score(int64_t from_id, int64_t to_id, int64_t lane) const;

  // The mapped slot of slot s going from a layer of `from` nodes to one of `to`.
  static int64_t mapped_slot(int64_t s, int64_t from, int64_t to);

 private:
  struct NodeLinks {
    std::vector<int64_t> outgoing;
    std::vector<int64_t> incoming;
  };

  void clear();
  // One warning naming every setting past its cap.
  void warn_of_held_settings() const;
  int64_t layer_node_count(int64_t layer);
  void link_default_layers(int64_t from_layer);
  // False (and nothing changes) for a self link or one that exists.
  bool add_link(int64_t from, int64_t to);
  void remove_all_links();
  void walk_lane(int64_t start_id, int64_t lane);
  void try_branch(int64_t from, int64_t target_layer, int64_t lane, int64_t first_target);
  // -1 when the layer offers no target with a finite score.
  int64_t best_target(int64_t from, int64_t layer, int64_t lane, int64_t excluded) const;
  // `layer_size`: the number of nodes in the target's layer.
  double link_score(int64_t from, int64_t to, int64_t lane, int64_t layer_size) const;
  void repair_dead_ends();
  const engine::Dictionary* record(int64_t id) const;
  NodeLinks* links_of(int64_t id);
  const NodeLinks* links_of(int64_t id) const;

  std::vector<engine::Dictionary> nodes_;  // id order: node id i + 1 at i
  std::vector<NodeLinks> links_;           // beside nodes_
  std::vector<std::vector<int64_t>> layers_;
  std::vector<int64_t> start_ids_;
  std::vector<ActMapEdge> edges_;
  int64_t next_id_ = 1;
  int64_t generated_layer_count_ = 0;
  engine::Rng layout_rng_;
  engine::Rng route_rng_;
};

}  // namespace vellicor
