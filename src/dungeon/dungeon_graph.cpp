// The room graph: main path, lock index, branches, forced vault, key room.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dungeon/dungeon_work.h"
#include "dungeon/post_apoc_dungeon_theme.h"

namespace vellicor {

using engine::Vector2i;
using Theme = PostApocDungeonTheme;

// Returns the work to an empty state while leaving settings alone. Room ids restart at 1, so -1
// can mean "none" in the id fields. Reseeding here makes the draws that follow repeatable for a
// seed.
void DungeonWork::reset(int64_t seed) {
  rng.set_seed(uint64_t(seed));
  rooms.clear();
  connections.clear();
  critical_path.clear();
  branch_rooms.clear();
  cells.reset({});
  markers.clear();
  next_room_id = 1;
  key_room_id = -1;
  key_cell = {-1, -1};
  locked_connection_index = -1;
  locked_main_index = -1;
  entrance_room_id = -1;
  boss_room_id = -1;
  branch_count = 0;
  loop_count = 0;
}

// Appends a room and returns its id. Callers should keep ids and not references, since growing the
// vector can move the rooms.
int DungeonWork::add_room(std::string_view room_type, bool critical, int depth, int branch_index,
                          int branch_order) {
  DungeonRoom r;
  r.id = next_room_id++;
  r.type = std::string(room_type);
  r.display_name = Theme::get_display_name(room_type);
  r.critical = critical;
  r.depth = depth;
  r.branch_index = branch_index;
  r.branch_order = branch_order;
  // A branch room's depth is its anchor's index plus its order plus 1, so this recovers the
  // anchor: depth 6 with order 1 gives 4.
  r.anchor_main_index = branch_index < 0 ? depth : depth - branch_order - 1;
  if (room_type == Theme::ROOM_ENTRANCE)
    r.threat_tier = 0;
  else if (room_type == Theme::ROOM_BOSS)
    r.threat_tier = 6;
  else
    r.threat_tier = std::clamp(1 + depth / 3, 1, 5);
  r.encounter_budget = Theme::encounter_budget(room_type, r.threat_tier);
  r.tags = Theme::room_tags(room_type);
  rooms.push_back(std::move(r));
  return rooms.back().id;
}

void DungeonWork::add_connection(int from_id, int to_id, bool locked, bool loop, bool critical) {
  DungeonConnection c;
  c.from_id = from_id;
  c.to_id = to_id;
  c.locked = locked;
  c.loop = loop;
  c.critical = critical;
  connections.push_back(std::move(c));
}

// Matches a link in either direction and returns the first, or -1 if the rooms are not linked.
int DungeonWork::connection_index(int first_id, int second_id) const {
  for (size_t i = 0; i < connections.size(); ++i) {
    const DungeonConnection& c = connections[i];
    if ((c.from_id == first_id && c.to_id == second_id) ||
        (c.from_id == second_id && c.to_id == first_id))
      return int(i);
  }
  return -1;
}

int DungeonWork::choose_branch_anchor(int k, int b, int n, const std::vector<int>& anchor_uses) {
  // Candidates exclude the entrance and the last two rooms; the preferred
  // index spreads branches evenly along the path.
  const int m = std::max(1, n - 3);
  // With n = 10 and b = 3, m is 7 and the spreads 1.5, 3 and 4.5 give preferred anchors 3, 4 and
  // 6.
  const double spread = double(k + 1) * double(m - 1) / double(std::max(2, b + 1));
  const int preferred = std::clamp(1 + int(engine::round_half_away(spread)), 1, m);
  int best = 1;
  double best_score = 0.0;
  for (int c = 1; c <= m; ++c) {
    const double jitter = rng.randf_range(0.0, 1.25);
    // The lowest score wins. An earlier branch on the same anchor weighs as much as six steps of
    // distance, while the jitter mostly decides between close neighbours.
    const double score = std::abs(c - preferred) + 6.0 * anchor_uses[size_t(c)] + jitter;
    if (c == 1 || score < best_score) {
      best = c;
      best_score = score;
    }
  }
  return best;
}

// Builds the main path first, then picks the lock, because branches and the key are judged by
// where they sit relative to it.
void DungeonWork::build_graph() {
  const DungeonSettings& s = settings;
  RoomUsage usage;

  const Vector2i mr = s.main_path_room_range;
  // At least 7 rooms, whatever the settings say, which keeps the lock bounds below in order. A
  // reversed range is accepted.
  const int n = std::max(7, int(rng.randi_range(std::min(mr.x, mr.y), std::max(mr.x, mr.y))));
  std::string previous;
  for (int i = 0; i < n; ++i) {
    std::string type;
    if (i == 0)
      type = Theme::ROOM_ENTRANCE;
    else if (i == n - 1)
      type = Theme::ROOM_BOSS;
    else
      type = Theme::choose_main_type(rng, double(i) / double(n - 1), previous, usage);
    const int id = add_room(type, true, i, -1, -1);
    critical_path.push_back(id);
    usage[type] += 1;
    if (i > 0) add_connection(critical_path[size_t(i - 1)], id, false, false, true);
    previous = type;
  }
  entrance_room_id = critical_path.front();
  boss_room_id = critical_path.back();

  // The lock falls in the later part of the path, and never on the link into the boss room. For n
  // = 10 the low end is 6 and the lock is 6, 7 or 8.
  const int lock_low = int(std::ceil(double(n) * 0.56));
  const int lock = std::clamp(int(rng.randi_range(lock_low, n - 2)), 3, n - 2);

  const Vector2i br = s.branch_count_range;
  const int b = std::max(2, int(rng.randi_range(std::min(br.x, br.y), std::max(br.x, br.y))));
  std::vector<int> anchor_uses(size_t(n), 0);
  std::vector<int> key_candidates;
  for (int k = 0; k < b; ++k) {
    const int a = choose_branch_anchor(k, b, n, anchor_uses);
    anchor_uses[size_t(a)] += 1;
    const int length = rng.randf() < 0.46 ? 2 : 1;
    int parent = critical_path[size_t(a)];
    for (int o = 0; o < length; ++o) {
      std::string type = Theme::choose_branch_type(rng, room(parent).type, usage);
      // The last room of the last branch is forced to be secret, so each graph has at least one.
      if (k == b - 1 && o == length - 1) type = Theme::ROOM_SECRET;
      const int id = add_room(type, false, a + o + 1, k, o);
      branch_rooms.push_back(id);
      add_connection(parent, id, false, false, false);
      usage[type] += 1;
      parent = id;
    }
    // The locked link joins main rooms lock - 1 and lock, so a branch anchored before lock can be
    // reached without the key. Its end room is the candidate.
    if (a < lock) key_candidates.push_back(parent);
  }
  branch_count = b;

  // If all branches hang beyond the lock, a vault is added before it to hold the key. A lock of 6
  // gives anchor 4 and depth 5.
  if (key_candidates.empty()) {
    const int anchor = std::max(1, lock - 2);
    const int id = add_room(Theme::ROOM_VAULT, false, anchor + 1, b, 0);
    branch_rooms.push_back(id);
    add_connection(critical_path[size_t(anchor)], id, false, false, false);
    key_candidates.push_back(id);
    branch_count = b + 1;
  }

  const int pick = int(rng.randi_range(0, int64_t(key_candidates.size()) - 1));
  key_room_id = key_candidates[size_t(pick)];

  locked_main_index = lock;
  // The link is sure to exist, as the main path loop joined each room to the one before it, so the
  // index is not -1.
  locked_connection_index =
      connection_index(critical_path[size_t(lock - 1)], critical_path[size_t(lock)]);
  connections[size_t(locked_connection_index)].locked = true;
}

}  // namespace vellicor
