// Room placement (main path eastward, branches north or south) and loop links.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dungeon/dungeon_work.h"
#include "dungeon/post_apoc_dungeon_theme.h"

namespace vellicor {

using engine::Rect2i;
using engine::Vector2i;
using Theme = PostApocDungeonTheme;

namespace {

// Rounds of the search. Each round moves the candidates 5 cells further from the parent, so the
// last of the 7 rounds adds 30 cells to the gap. With 8 offsets per round, a room gets at most 56
// tries.
constexpr int PLACEMENT_EXTENSIONS = 7;
// Sideways shifts in order of preference, tried after one random shift. The 7 entries fill slots 1
// to 7 of the offsets array in place_main_room, so a longer list needs a larger array there. The
// same holds for the branch list.
constexpr int MAIN_OFFSETS_AFTER_FIRST[] = {-12, 12, -20, 20, -28, 28, 0};
constexpr int BRANCH_OFFSETS_AFTER_FIRST[] = {-9, 9, -16, 16, 0, 24, -24};
constexpr int LOOP_MAX_DEPTH_GAP = 4;
constexpr int LOOP_MAX_DISTANCE = 54;

int manhattan(Vector2i a, Vector2i b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

}  // namespace

void DungeonWork::set_room_rect(int room_id, Rect2i rect) {
  DungeonRoom& r = room(room_id);
  r.floor_rect = rect;
  r.center_cell = rect_center_cell(rect);
}

// Both rectangles are grown by the padding, so neighbours end up at least twice the padding apart
// along one axis.
bool DungeonWork::room_rect_available(Rect2i candidate, int ignored_room_id) const {
  const Rect2i grown = candidate.grow(PostApocDungeonGenerator::ROOM_PADDING_CELLS);
  for (const DungeonRoom& other : rooms) {
    if (other.id == ignored_room_id) continue;
    // A room without a size has not been placed yet and blocks nothing.
    if (other.floor_rect.size.x <= 0 || other.floor_rect.size.y <= 0) continue;
    if (rects_share_cell(grown,
                         other.floor_rect.grow(PostApocDungeonGenerator::ROOM_PADDING_CELLS)))
      return false;
  }
  return true;
}

// Size, gap and first shift are drawn before the search, so the number of random draws does not
// depend on which candidate fits. On failure the room's rectangle is left as it was.
bool DungeonWork::place_main_room(int room_id, int parent_id, int main_index) {
  const Rect2i parent = room(parent_id).floor_rect;
  const Vector2i parent_center = rect_center_cell(parent);
  const Vector2i size = Theme::get_room_size(room(room_id).type, rng);
  const int gap = int(rng.randi_range(7, 12));
  int offsets[8];
  offsets[0] = int(rng.randi_range(-8, 8));
  std::copy(std::begin(MAIN_OFFSETS_AFTER_FIRST), std::end(MAIN_OFFSETS_AFTER_FIRST), offsets + 1);
  // The boss room keeps closer to its parent's row.
  const bool boss = main_index == int(critical_path.size()) - 1;
  for (int e = 0; e < PLACEMENT_EXTENSIONS; ++e) {
    for (int v : offsets) {
      const int left = parent.end().x + gap + 5 * e;
      // The boss shift is scaled to 0.45 and rounded: 20 becomes 9, and -12 becomes -5.
      const int shift = boss ? int(engine::round_half_away(0.45 * v)) : v;
      const int top = parent_center.y + shift - size.y / 2;
      const Rect2i candidate{left, top, size.x, size.y};
      if (room_rect_available(candidate, room_id)) {
        set_room_rect(room_id, candidate);
        return true;
      }
    }
  }
  return false;
}

// Places the room north of the parent for a negative sign, otherwise south, and shifts it along x
// around the parent's centre.
bool DungeonWork::place_branch_room(int room_id, int parent_id, int direction_sign) {
  const Rect2i parent = room(parent_id).floor_rect;
  const Vector2i parent_center = rect_center_cell(parent);
  const Vector2i size = Theme::get_room_size(room(room_id).type, rng);
  const int gap = int(rng.randi_range(7, 11));
  int offsets[8];
  offsets[0] = int(rng.randi_range(-5, 5));
  std::copy(std::begin(BRANCH_OFFSETS_AFTER_FIRST), std::end(BRANCH_OFFSETS_AFTER_FIRST),
            offsets + 1);
  for (int e = 0; e < PLACEMENT_EXTENSIONS; ++e) {
    for (int h : offsets) {
      const int left = parent_center.x + h - size.x / 2;
      // Going north, the room's own height is subtracted too, so the gap is measured from its
      // bottom edge. With the parent at y 0, gap 8, height 10 and e = 1, top is -23.
      const int top = direction_sign < 0 ? parent.position.y - gap - size.y - 5 * e
                                         : parent.end().y + gap + 5 * e;
      const Rect2i candidate{left, top, size.x, size.y};
      if (room_rect_available(candidate, room_id)) {
        set_room_rect(room_id, candidate);
        return true;
      }
    }
  }
  return false;
}

// The main path comes first because branches hang off its rooms. It must hold at least the
// entrance, which is put at (0, 0); later rooms may get negative coordinates. False means some
// room found no space, and the rooms placed before it keep their rectangles.
bool DungeonWork::place_rooms() {
  const int n = int(critical_path.size());
  const int entrance = critical_path.front();
  const Vector2i entrance_size = Theme::get_room_size(room(entrance).type, rng);
  set_room_rect(entrance, {0, 0, entrance_size.x, entrance_size.y});
  for (int i = 1; i < n; ++i)
    if (!place_main_room(critical_path[size_t(i)], critical_path[size_t(i - 1)], i)) return false;

  // Branches in the order their indices first appear; rooms in branch order,
  // which is creation order within a branch.
  std::vector<int> branch_order;
  for (int id : branch_rooms) {
    const int k = room(id).branch_index;
    if (std::find(branch_order.begin(), branch_order.end(), k) == branch_order.end())
      branch_order.push_back(k);
  }
  for (int k : branch_order) {
    std::vector<int> members;
    for (int id : branch_rooms)
      if (room(id).branch_index == k) members.push_back(id);
    std::stable_sort(members.begin(), members.end(),
                     [this](int a, int b) { return room(a).branch_order < room(b).branch_order; });
    // The first room of a branch hangs off the main room one step shallower: depth 4 gives path
    // index 3.
    const int anchor_index = std::clamp(room(members.front()).depth - 1, 0, n - 1);
    int side = k % 2 == 0 ? -1 : 1;
    if (rng.randf() < 0.22) side = -side;
    int parent = critical_path[size_t(anchor_index)];
    for (int id : members) {
      if (!place_branch_room(id, parent, side)) return false;
      // The next room grows from this one, so a branch forms a chain on one side.
      parent = id;
    }
  }
  return true;
}

// Scores the unlinked room pairs that pass the filters and links the cheapest ones until the
// wanted number is reached. At least one loop is wanted, and the range may be given in either
// order.
void DungeonWork::add_loop_connections() {
  const Vector2i lr = settings.loop_count_range;
  const int wanted = std::max(1, int(rng.randi_range(std::min(lr.x, lr.y), std::max(lr.x, lr.y))));

  struct Pair {
    int first;
    int second;
    double score;
  };
  std::vector<Pair> pairs;
  const int lock = locked_main_index;
  for (size_t i = 0; i < rooms.size(); ++i) {
    for (size_t j = i + 1; j < rooms.size(); ++j) {
      const DungeonRoom& a = rooms[i];
      const DungeonRoom& b = rooms[j];
      if (connection_index(a.id, b.id) >= 0) continue;
      if (std::abs(a.depth - b.depth) > LOOP_MAX_DEPTH_GAP) continue;
      // A loop never crosses the lock.
      if (lock >= 0 && ((a.anchor_main_index >= lock) != (b.anchor_main_index >= lock))) continue;
      const int d = manhattan(a.center_cell, b.center_cell);
      if (d > LOOP_MAX_DISTANCE) continue;
      double score = d;
      if (a.branch_index != b.branch_index) score -= 8.0;
      // Pairs from different branches get a bonus as large as the jitter. At distance 30 they
      // score 22 to 30, while a pair within one branch scores 30 to 38. The draw happens only for
      // pairs that pass the filters, so changing a filter also changes the later random numbers.
      score += rng.randf_range(0.0, 8.0);
      pairs.push_back({a.id, b.id, score});
    }
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const Pair& x, const Pair& y) { return x.score < y.score; });
  int added = 0;
  for (const Pair& p : pairs) {
    if (added >= wanted) break;
    add_connection(p.first, p.second, false, true, false);
    ++added;
  }
  loop_count = added;

  // The count rises only when a link is really added; a layout left without
  // any loop is refused by the validation.
  if (added == 0 && branch_rooms.size() >= 2) {
    const int first = branch_rooms[0];
    const int second = branch_rooms[1];
    if (connection_index(first, second) < 0) {
      add_connection(first, second, false, true, false);
      loop_count = 1;
    }
  }
}

}  // namespace vellicor
