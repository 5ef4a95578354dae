// The generator's steps one by one, on the working state of single attempts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "dungeon/dungeon_work.h"

using namespace vellicor;
using engine::Dictionary;
using engine::Rect2i;
using engine::Vector2i;

namespace {

// Points at which run_attempt can stop, in the order the steps run.
enum class Stage { GRAPH, PLACED, ROUTED, ASSEMBLED };

// Runs one attempt up to `stage`; false when placement or routing failed.
bool run_attempt(DungeonWork& w, int64_t seed, Stage stage, const Dictionary& options = {}) {
  // Tests reuse one DungeonWork over many seeds, so the settings go back to their defaults first;
  // otherwise options of an earlier call would carry over. They are applied before build_graph,
  // which draws room and branch counts from them.
  w.settings = DungeonSettings{};
  w.settings.apply(options);
  w.reset(seed);
  w.build_graph();
  if (stage == Stage::GRAPH) return true;
  if (!w.place_rooms()) return false;
  // Loop links follow placement because their rules depend on the distance between room centres.
  w.add_loop_connections();
  if (stage == Stage::PLACED) return true;
  // Floors are painted before routing, since doorways are painted over floor cells.
  w.paint_room_floors();
  if (!w.route_connections()) return false;
  if (stage == Stage::ROUTED) return true;
  w.paint_environment();
  w.paint_walls();
  w.normalize_layout();
  return true;
}

// The corridor search in its plainest form: an open list in insertion order,
// scanned for its lowest f (the first of equal ones), no closed set, at most
// 50000 takes. The generator's heap must find the very same routes.
std::vector<Vector2i> reference_corridor_route(const DungeonWork& w, Vector2i start, Vector2i goal,
                                               int from_id, int to_id, Rect2i bounds) {
  // Packs a cell into one number, x in the upper 32 bits and y in the lower. The unsigned cast
  // keeps a negative y from spilling its sign bits into the half of x: (1, -1) gives 0x1FFFFFFFF.
  auto key = [](Vector2i c) { return (int64_t(c.x) << 32) ^ uint32_t(c.y); };
  auto blocked = [&](Vector2i c) {
    for (const DungeonRoom& r : w.rooms) {
      // The two linked rooms block just their floor, so a route may run right up to their
      // doorways; other rooms also block a border of two cells.
      const bool own = r.id == from_id || r.id == to_id;
      if ((own ? r.floor_rect : r.floor_rect.grow(2)).has_point(c)) return true;
    }
    return false;
  };
  // Steps left to the goal at full price. Steps along carved corridors cost less, so this can
  // overestimate: ten such steps cost 7.2 against an estimate of 10. The first route found then
  // depends on the order in which cells are taken, which is why ties and open-list order have to
  // agree with the generator's search.
  auto estimate = [&](Vector2i c) {
    return double(std::abs(c.x - goal.x) + std::abs(c.y - goal.y));
  };
  std::vector<Vector2i> open{start};
  std::unordered_map<int64_t, Vector2i> came{{key(start), start}};
  std::unordered_map<int64_t, double> g{{key(start), 0.0}};
  std::unordered_map<int64_t, double> f{{key(start), estimate(start)}};
  for (int taken = 0; !open.empty() && taken < 50000; ++taken) {
    size_t best = 0;
    for (size_t i = 1; i < open.size(); ++i)
      if (f[key(open[i])] < f[key(open[best])]) best = i;
    const Vector2i current = open[best];
    // Erasing keeps the others in insertion order. Swapping in the last entry would be faster but
    // would change which of several equal cells is taken first.
    open.erase(open.begin() + std::ptrdiff_t(best));
    if (current == goal) {
      std::vector<Vector2i> route{goal};
      while (route.back() != start) route.push_back(came[key(route.back())]);
      std::reverse(route.begin(), route.end());
      return route;
    }
    for (Vector2i dir : CARDINAL_DIRECTIONS) {
      const Vector2i next = current + dir;
      if (!bounds.has_point(next) || blocked(next)) continue;
      // Stepping onto a carved corridor is cheaper, so later links tend to join existing ones:
      // four carved cells cost 2.88, four fresh ones 4.
      const double cost = g[key(current)] + (w.cells.get(next) == CELL_CORRIDOR ? 0.72 : 1.0);
      // Only a strictly cheaper way replaces a known one, so the first of two equal routes stays.
      if (auto it = g.find(key(next)); it != g.end() && !(cost < it->second)) continue;
      came[key(next)] = current;
      g[key(next)] = cost;
      f[key(next)] = cost + estimate(next);
      // A cell still open keeps its place and just gets a lower f. One taken earlier is appended
      // again, as there is no closed set to keep it out.
      if (std::find(open.begin(), open.end(), next) == open.end()) open.push_back(next);
    }
  }
  return {};
}

}  // namespace

TEST(DungeonGraph, RangesAreClampedAndEitherOrder) {
  DungeonWork w;
  for (int64_t seed = 0; seed < 40; ++seed) {
    run_attempt(w, seed, Stage::GRAPH,
                {{"main_path_room_range", Vector2i(3, 5)}, {"branch_count_range", Vector2i(0, 1)}});
    // The range 3 to 5 lies below the minimum, so both ends rise to 7 and the length is the same
    // for each seed.
    EXPECT_EQ(w.critical_path.size(), 7u);
    EXPECT_GE(w.branch_count, 2);
    // Given the wrong way round, the range still has to act as 8 to 11.
    run_attempt(w, seed, Stage::GRAPH, {{"main_path_room_range", Vector2i(11, 8)}});
    EXPECT_GE(w.critical_path.size(), 8u);
    EXPECT_LE(w.critical_path.size(), 11u);
  }
}

TEST(DungeonGraph, LockIndexRangeByPathLength) {
  DungeonWork w;
  std::map<int, std::pair<int, int>> seen;  // n -> lowest and highest L
  for (int64_t seed = 0; seed < 400; ++seed) {
    for (int n : {7, 8, 9, 10, 11, 25}) {
      run_attempt(w, seed, Stage::GRAPH, {{"main_path_room_range", Vector2i(n, n)}});
      const int lock = w.locked_main_index;
      // The first seed for a length sets both ends to its lock; later seeds only widen the pair.
      // The 400 seeds are there to hit both extremes, since the final comparison is exact.
      auto [it, fresh] = seen.try_emplace(n, lock, lock);
      it->second.first = std::min(it->second.first, lock);
      it->second.second = std::max(it->second.second, lock);
      const DungeonConnection& c = w.connections[size_t(w.locked_connection_index)];
      EXPECT_TRUE(c.locked && c.critical);
      // Lock index L stands for the link from path position L - 1 to position L, so it is at least
      // 1.
      EXPECT_EQ(c.from_id, w.critical_path[size_t(lock - 1)]);
      EXPECT_EQ(c.to_id, w.critical_path[size_t(lock)]);
    }
  }
  // 25 * 0.56 is a hair above 14 in double precision, so the lowest lock is 15.
  const std::map<int, std::pair<int, int>> expected = {{7, {4, 5}},  {8, {5, 6}},  {9, {6, 7}},
                                                       {10, {6, 8}}, {11, {7, 9}}, {25, {15, 23}}};
  // The table follows one pattern: the lowest lock is 0.56 * n rounded up, the highest n - 2. For
  // n = 8 that is 4.48, so 5, and 6.
  EXPECT_EQ(seen, expected);
}

TEST(DungeonGraph, TreeShapeIdsAnchorsAndKey) {
  DungeonWork w;
  int forced_vaults = 0;
  for (int64_t seed = 0; seed < 500; ++seed) {
    run_attempt(w, seed, Stage::GRAPH);
    const int n = int(w.critical_path.size());
    // Ids run 1, 2, 3... with the main path first.
    for (size_t i = 0; i < w.rooms.size(); ++i) EXPECT_EQ(w.rooms[i].id, int(i) + 1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(w.critical_path[size_t(i)], i + 1);
    EXPECT_EQ(w.rooms[0].type, "entrance");
    EXPECT_EQ(w.room(w.boss_room_id).type, "boss_arena");
    EXPECT_EQ(w.room(w.boss_room_id).threat_tier, 6);

    // Every room but the entrance has exactly one link leading to it.
    std::vector<int> incoming(w.rooms.size() + 1, 0);
    // One extra slot lets ids starting at 1 index directly. The attempt stops before loop links
    // are added, so the links still form a tree.
    for (const DungeonConnection& c : w.connections) incoming[size_t(c.to_id)] += 1;
    EXPECT_EQ(incoming[1], 0);
    for (size_t id = 2; id < incoming.size(); ++id) EXPECT_EQ(incoming[id], 1);

    const DungeonRoom& last = w.room(w.branch_rooms.back());
    // A forced vault shows itself by all three signs together: the last branch room is a vault,
    // belongs to the last branch and holds the key. It adds a branch of its own, which the archive
    // check below has to subtract.
    const bool vault =
        last.type == "vault" && last.branch_index == w.branch_count - 1 && w.key_room_id == last.id;
    int archive_branch = -1;
    for (int id : w.branch_rooms) {
      const DungeonRoom& r = w.room(id);
      EXPECT_GE(r.anchor_main_index, 1);
      EXPECT_LE(r.anchor_main_index, n - 3);
      // Depth grows by one per room along a branch: the first room, of order 0, on a branch from
      // main index 3 has depth 4.
      EXPECT_EQ(r.anchor_main_index, r.depth - r.branch_order - 1);
      if (r.type == "sealed_archive") archive_branch = std::max(archive_branch, r.branch_index);
    }
    // The last drawn branch ends in the archive.
    EXPECT_EQ(archive_branch, w.branch_count - 1 - (vault ? 1 : 0));
    if (vault) {
      ++forced_vaults;
      EXPECT_EQ(last.anchor_main_index, std::max(1, w.locked_main_index - 2));
    }
    // The key lies in a branch before the lock.
    const DungeonRoom& key = w.room(w.key_room_id);
    EXPECT_FALSE(key.critical);
    // If the key's branch left the main path at or after the lock, the key would be shut in behind
    // the door it opens.
    EXPECT_LT(key.anchor_main_index, w.locked_main_index);
  }
  // The first branch's preferred anchor always lies before the lock, so the
  // vault is never forced with these settings.
  EXPECT_EQ(forced_vaults, 0);
}

TEST(DungeonPlacement, GapsPaddingAndBossRow) {
  DungeonWork w;
  int placed = 0;
  for (int64_t seed = 0; seed < 300; ++seed) {
    // Placement may fail for a seed, which is skipped; the count after the loop keeps the test
    // from passing on a handful of layouts.
    if (!run_attempt(w, seed, Stage::PLACED)) continue;
    ++placed;
    for (size_t i = 1; i < w.critical_path.size(); ++i) {
      const Rect2i prev = w.main_room(int(i) - 1).floor_rect;
      const Rect2i here = w.main_room(int(i)).floor_rect;
      // end() is one past the last column, so the difference is the number of free columns. A
      // floor ending at column 9 and the next starting at 17 leave columns 10 to 16, exactly 7.
      EXPECT_GE(here.position.x - prev.end().x, 7);
    }
    const DungeonRoom& boss = w.room(w.boss_room_id);
    const DungeonRoom& before = w.main_room(int(w.critical_path.size()) - 2);
    EXPECT_LE(std::abs(boss.center_cell.y - before.center_cell.y), 13);
    for (size_t i = 0; i < w.rooms.size(); ++i)
      for (size_t j = i + 1; j < w.rooms.size(); ++j)
        EXPECT_FALSE(rects_share_cell(w.rooms[i].floor_rect.grow(3), w.rooms[j].floor_rect.grow(3)))
            << "seed " << seed;
  }
  EXPECT_GT(placed, 290);
}

TEST(DungeonPlacement, LoopLinksStayNearAndOnOneSideOfTheLock) {
  DungeonWork w;
  for (int64_t seed = 0; seed < 300; ++seed) {
    if (!run_attempt(w, seed, Stage::PLACED)) continue;
    int loops = 0;
    for (const DungeonConnection& c : w.connections) {
      if (!c.loop) continue;
      ++loops;
      const DungeonRoom& a = w.room(c.from_id);
      const DungeonRoom& b = w.room(c.to_id);
      // Loop links run from the lower room id to the higher.
      EXPECT_LT(a.id, b.id);
      EXPECT_FALSE(c.locked || c.critical);
      // The fallback loop between the first two branch rooms skips the pair rules.
      const bool fallback_pair = a.id == w.branch_rooms[0] && b.id == w.branch_rooms[1];
      if (fallback_pair) continue;
      EXPECT_LE(std::abs(a.depth - b.depth), 4);
      EXPECT_LE(
          std::abs(a.center_cell.x - b.center_cell.x) + std::abs(a.center_cell.y - b.center_cell.y),
          54);
      // Both ends must hang off the main path on the same side of the lock; a loop joining the two
      // sides would be a way round the locked door. An anchor at the lock index itself already
      // counts as behind it.
      EXPECT_EQ(a.anchor_main_index >= w.locked_main_index,
                b.anchor_main_index >= w.locked_main_index);
    }
    EXPECT_EQ(loops, w.loop_count);
    EXPECT_LE(w.loop_count, 3);
  }
}

TEST(DungeonCorridors, DoorwaysByWidthAndTheLockedSide) {
  DungeonWork w;
  for (int width = 1; width <= 4; ++width) {
    int routed = 0;
    for (int64_t seed = 0; seed < 40; ++seed) {
      if (!run_attempt(w, seed, Stage::ROUTED, {{"corridor_width_cells", width}})) continue;
      ++routed;
      for (const DungeonConnection& c : w.connections) {
        ASSERT_EQ(int(c.door_from_cells.size()), width);
        ASSERT_EQ(int(c.door_to_cells.size()), width);
        // The first doorway cell is the one on the route's centre line; the rest widen it.
        EXPECT_EQ(c.door_from_cells[0], c.door_from);
        EXPECT_EQ(c.path.front(), c.door_from);
        EXPECT_EQ(c.path.back(), c.door_to);
        // The corridor proper never enters its rooms or comes near other rooms.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
          // Starts at 1 and stops before the last cell, because the two ends are the doorways and
          // lie in the rooms.
          for (const DungeonRoom& r : w.rooms) {
            const bool own = r.id == c.from_id || r.id == c.to_id;
            // The same keep-out areas as in the reference search. They apply to the centre line of
            // the route, not to the cells added for its width.
            const Rect2i keep_out = own ? r.floor_rect : r.floor_rect.grow(2);
            EXPECT_FALSE(keep_out.has_point(c.path[i])) << "seed " << seed << " width " << width;
          }
        }
      }
      const DungeonConnection& locked = w.connections[size_t(w.locked_connection_index)];
      const int lock = w.locked_main_index;
      // Doorway painting overwrites: a later link's doorway may land on a
      // locked cell (validation then refuses the layout if that opens a way).
      auto painted_later = [&](Vector2i d) {
        for (size_t i = size_t(w.locked_connection_index) + 1; i < w.connections.size(); ++i)
          for (const auto* cells :
               {&w.connections[i].door_from_cells, &w.connections[i].door_to_cells})
            if (std::find(cells->begin(), cells->end(), d) != cells->end()) return true;
        // Not overwritten, so the cell must still carry the lock.
        return false;
      };
      for (Vector2i d : locked.door_from_cells) {
        if (painted_later(d)) continue;
        EXPECT_EQ(w.cells.get(d), CELL_LOCKED_DOOR) << "seed " << seed << " width " << width;
        // The locked cells belong to the room before the lock, so the door is met from the side on
        // which the key lies.
        EXPECT_EQ(w.cells.room[size_t(w.cells.index(d))], w.critical_path[size_t(lock - 1)]);
      }
      // At this stage routing has placed just the marker of the lock; those for the key, the
      // spawns and the furnishings come later.
      ASSERT_EQ(w.markers.size(), 1u);
      EXPECT_EQ(w.markers[0].kind, "locked_door");
      EXPECT_EQ(w.markers[0].room_id, w.critical_path[size_t(lock - 1)]);
    }
    // Keeps each width from passing merely because routing failed and its checks were skipped.
    EXPECT_GT(routed, 30) << width;
  }
}

TEST(DungeonCorridors, DoorwayGeometry) {
  const Rect2i room{10, 10, 8, 6};  // columns 10..17, rows 10..15, centre (14, 13)
  struct Case {
    Vector2i target;
    Vector2i door;
    Vector2i outside;
  };
  // The door sits on the side facing the larger offset from the centre. For (40, 30) the offsets
  // are 26 and 17, so it is the east side, and row 30 is clamped to 14 to stay off the corner.
  const Case cases[] = {
      {{40, 12}, {17, 12}, {18, 12}},  // east, row kept
      {{40, 30}, {17, 14}, {18, 14}},  // east, clamped to the second-to-last row
      {{-20, 0}, {10, 11}, {9, 11}},   // west, clamped to the second row
      {{15, -30}, {15, 10}, {15, 9}},  // north
      {{0, 90}, {11, 15}, {11, 16}},   // south, clamped to the second column
  };
  for (const Case& c : cases) {
    EXPECT_EQ(door_toward(room, c.target), c.door) << c.target.x << "," << c.target.y;
    EXPECT_EQ(door_outward_cell(room, c.door), c.outside);
  }

  // At width 4 a doorway on the second-to-last row reaches one row below the floor.
  DungeonWork w;
  w.settings.corridor_width_cells = 4;
  // The flag picks the start of the route as the doorway. The route runs along a row there, so the
  // door widens over the rows, alternating sides: offsets 0, +1, -1, +2.
  EXPECT_EQ(w.door_span_cells({{17, 14}, {18, 14}, {19, 14}}, true),
            (std::vector<Vector2i>{{17, 14}, {17, 15}, {17, 13}, {17, 16}}));
  // With the flag off the last cell is the doorway. This route arrives down a column, so the door
  // widens over the columns.
  EXPECT_EQ(w.door_span_cells({{15, 8}, {15, 9}, {15, 10}}, false),
            (std::vector<Vector2i>{{15, 10}, {16, 10}, {14, 10}, {17, 10}}));
  w.settings.corridor_width_cells = 1;
  // A single-cell route has no direction to widen across; at width 1 none is needed.
  EXPECT_EQ(w.door_span_cells({{3, 3}}, true), (std::vector<Vector2i>{{3, 3}}));
}

TEST(DungeonCorridors, SharedOutsideCellMakesAThreeCellRoute) {
  DungeonWork w;
  w.reset(1);
  const int a = w.add_room("junction", true, 0, -1, -1);
  const int b = w.add_room("junction", true, 1, -1, -1);
  // The floors cover columns 0 to 7 and 9 to 16, leaving only column 8 between them. Both doorways
  // then have (8, 4) as their outside cell, so the search starts on its goal and the route is that
  // cell between two doorways.
  w.set_room_rect(a, {0, 0, 8, 8});
  w.set_room_rect(b, {9, 0, 8, 8});
  w.add_connection(a, b, false, false, true);
  w.paint_room_floors();
  ASSERT_TRUE(w.route_connections());
  EXPECT_EQ(w.connections[0].path, (std::vector<Vector2i>{{7, 4}, {8, 4}, {9, 4}}));
  EXPECT_EQ(w.cells.get({8, 4}), CELL_CORRIDOR);
  // The width is left at its default, which carves a second row and opens the doorway in row 5 as
  // well.
  EXPECT_EQ(w.cells.get({8, 5}), CELL_CORRIDOR);
  EXPECT_EQ(w.cells.get({7, 5}), CELL_DOOR);
}

TEST(DungeonCorridors, HeapSearchFindsTheRoutesOfThePlainOpenList) {
  // Replays each routed attempt link by link on a second working state, so
  // every search sees the corridors and doorways of the links before it.
  DungeonWork routed, replay;
  int compared = 0;
  for (int64_t seed = 0; seed < 12; ++seed) {
    if (!run_attempt(routed, seed, Stage::ROUTED)) continue;
    // The same seed rebuilds the same rooms and links, but stops before any corridor exists, so
    // the links can be carved here one at a time.
    ASSERT_TRUE(run_attempt(replay, seed, Stage::PLACED));
    replay.paint_room_floors();
    Rect2i bounds = replay.rooms.front().floor_rect;
    for (const DungeonRoom& r : replay.rooms) bounds = bounds.merge(r.floor_rect);
    // The search area must match the generator's, as a different limit could allow or forbid a
    // detour and change the route.
    bounds = bounds.grow(28);
    for (const DungeonConnection& c : routed.connections) {
      const DungeonRoom& from = replay.room(c.from_id);
      const DungeonRoom& to = replay.room(c.to_id);
      const Vector2i start = door_outward_cell(from.floor_rect, c.door_from);
      const Vector2i goal = door_outward_cell(to.floor_rect, c.door_to);
      // The stored path includes both doorways, whereas the search runs between the cells just
      // outside them, so the two ends are cut off.
      const std::vector<Vector2i> expected(c.path.begin() + 1, c.path.end() - 1);
      ASSERT_EQ(reference_corridor_route(replay, start, goal, from.id, to.id, bounds), expected)
          << "seed " << seed << " link " << c.from_id << "-" << c.to_id;
      // Carved only after the comparison and before the next link: the search must not see its own
      // corridor, but later ones must get the cheaper steps along it.
      replay.carve_corridor(c.path);
      // Only the doorway on the starting side carries the lock; the one at the far end is an
      // ordinary door.
      for (Vector2i d : c.door_from_cells)
        replay.cells.set(d, c.locked ? CELL_LOCKED_DOOR : CELL_DOOR, from.id);
      for (Vector2i d : c.door_to_cells) replay.cells.set(d, CELL_DOOR, to.id);
      ++compared;
    }
  }
  EXPECT_GT(compared, 150);
}

TEST(DungeonEnvironment, HazardsAndMarkersKeepTheirPlaces) {
  DungeonWork w;
  for (int64_t seed = 0; seed < 120; ++seed) {
    if (!run_attempt(w, seed, Stage::ASSEMBLED)) continue;
    std::map<int, std::map<std::string, int>> kinds;  // room id -> kind -> count
    for (const DungeonMarker& m : w.markers) {
      kinds[m.room_id][m.kind] += 1;
      // Markers without a rotation, such as the key and the player spawn, may stand in the centre,
      // so the placement rules below do not apply to them.
      if (!m.has_rotation) continue;
      EXPECT_EQ(w.cells.get(m.cell), CELL_FLOOR) << m.kind;
      EXPECT_NE(m.cell, w.room(m.room_id).center_cell);
      EXPECT_GE(m.rotation, -engine::PI);
      EXPECT_LE(m.rotation, engine::PI);
    }
    for (const DungeonRoom& r : w.rooms) {
      EXPECT_EQ(w.cells.get(r.center_cell), CELL_FLOOR);
      std::map<std::string, int> k = kinds[r.id];
      // The lock and the key can fall in rooms of various types, so they are taken out before the
      // fixed set of each type is compared.
      k.erase("locked_door");
      k.erase("key");
      using Counts = std::map<std::string, int>;
      // Room types without a fixed set are compared with themselves and so pass here. A junction
      // of threat tier 3 gets 1 + 3 / 2 = 2 enemy spawns, the division being a whole-number one.
      const Counts expected = r.type == "entrance"         ? Counts{{"player_spawn", 1}}
                              : r.type == "ruined_shelter" ? Counts{{"bunk", 3}, {"rest_point", 1}}
                              : r.type == "boss_arena"     ? Counts{{"boss_spawn", 1}}
                              : r.type == "junction"
                                  ? Counts{{"enemy_spawn", 1 + r.threat_tier / 2}}
                                  : k;
      EXPECT_EQ(k, expected) << r.type << " seed " << seed;
    }
    for (const DungeonConnection& c : w.connections) {
      // Relies on the hazard codes being numbered from CELL_WATER upwards: a smaller code on each
      // route and doorway cell means no hazard lies on a link.
      for (const auto* list : {&c.path, &c.door_from_cells, &c.door_to_cells})
        for (Vector2i v : *list) EXPECT_LT(w.cells.get(v), CELL_WATER) << "seed " << seed;
    }
    // The order of the markers is fixed at the end: the key second to last, the player spawn last.
    EXPECT_EQ(w.markers.back().kind, "player_spawn");
    EXPECT_EQ(w.markers[w.markers.size() - 2].kind, "key");
    EXPECT_EQ(w.markers[w.markers.size() - 2].cell, w.room(w.key_room_id).center_cell);
  }
}

TEST(DungeonEnvironment, HazardShareRoundsHalfAwayFromZero) {
  // 25 candidates at 0.18 is 4.5 in double precision and gives 5; 35 gives 6.
  EXPECT_EQ(engine::round_half_away(25 * 0.18), 5.0);
  EXPECT_EQ(engine::round_half_away(35 * 0.18), 6.0);
  DungeonWork w;
  int checked = 0;
  for (int64_t seed = 0; seed < 200 && checked < 20; ++seed) {
    // Counted on the state before hazards are painted, when the links that reserve cells are
    // already known.
    if (!run_attempt(w, seed, Stage::ROUTED)) continue;
    for (const DungeonRoom& r : w.rooms) {
      if (r.type != "flooded_maintenance") continue;
      // Candidates: the interior (floor shrunk by 2) minus link cells and the centre.
      const Rect2i inner = r.floor_rect.grow(-2);
      int candidates = 0;
      for (int32_t y = inner.position.y; y < inner.end().y; ++y)
        for (int32_t x = inner.position.x; x < inner.end().x; ++x) {
          bool reserved = Vector2i{x, y} == r.center_cell;
          for (const DungeonConnection& c : w.connections)
            for (const auto* list : {&c.path, &c.door_from_cells, &c.door_to_cells})
              reserved = reserved || std::count(list->begin(), list->end(), Vector2i{x, y});
          // A cell on several links is still one reserved cell, so it is left out once and not
          // subtracted per link.
          candidates += !reserved;
        }
      // A second state runs the same seed to the end, because w is still needed for the remaining
      // rooms.
      DungeonWork painted;
      run_attempt(painted, seed, Stage::ASSEMBLED);
      // Read again from the painted state, so the cell lookups use that state's own coordinates.
      // The whole floor is scanned, not just the interior, so water painted near the edge would
      // push the count too high.
      const Rect2i f = painted.room(r.id).floor_rect;
      int water = 0;
      for (int32_t y = f.position.y; y < f.end().y; ++y)
        for (int32_t x = f.position.x; x < f.end().x; ++x)
          water += painted.cells.get({x, y}) == CELL_WATER;
      EXPECT_EQ(water, int(engine::round_half_away(candidates * 0.18))) << "seed " << seed;
      ++checked;
    }
  }
  // Without this the test would also pass if no seed produced a flooded room.
  EXPECT_GT(checked, 5);
}
