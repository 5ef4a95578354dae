/*
 * Turns a seed and an options record into a dungeon layout. Options are merged into lasting
 * settings, held to their limits and copied into one reusable work object. Numbered attempts then
 * run its steps in a fixed order, each from its own derived seed, until a layout passes
 * validation. When none does, a hand-arranged layout built on the same work object is returned
 * instead. The static queries at the end forward to the free layout functions.
 */
#include "dungeon/post_apoc_dungeon_generator.h"

#include <algorithm>

#include "dungeon/dungeon_numbers.h"
#include "dungeon/dungeon_work.h"
#include "dungeon/post_apoc_dungeon_theme.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Dictionary;
using engine::Variant;
using engine::Vector2i;
using Theme = PostApocDungeonTheme;

namespace {

// On false the target keeps its former value, so an absent or mistyped key leaves the setting
// alone. A real vector is taken only when both components convert; one bad component rejects the
// pair.
bool read_range(const Dictionary& options, const char* key, Vector2i& out) {
  const Variant* v = options.find(key);
  if (!v) return false;
  if (v->type() == Variant::Type::VECTOR2I) {
    out = v->as_vector2i();
    return true;
  }
  if (v->type() == Variant::Type::VECTOR2) {
    const engine::Vector2 p = v->as_vector2();
    const std::optional<int32_t> x = real_to_int32(p.x), y = real_to_int32(p.y);
    if (!x || !y) return false;
    out = {*x, *y};
    return true;
  }
  return false;
}

// Reals are truncated; every caller clamps to a small range, so the int32
// range holds them all.
bool read_int(const Dictionary& options, const char* key, int64_t& out) {
  const Variant* v = options.find(key);
  if (!v || !v->is_number()) return false;
  if (v->is_int()) {
    out = v->as_int();
    return true;
  }
  const std::optional<int32_t> value = real_to_int32(v->as_float());
  // A real with no int32 value is skipped like a missing key, while an integer of any size goes on
  // to the caller's clamp.
  if (!value) return false;
  out = *value;
  return true;
}

}  // namespace

void DungeonSettings::apply(const Dictionary& options) {
  read_range(options, "main_path_room_range", main_path_room_range);
  read_range(options, "branch_count_range", branch_count_range);
  read_range(options, "loop_count_range", loop_count_range);
  int64_t value = 0;
  // The clamp works in 64 bits before narrowing, so an integer 5000000000 becomes 4 instead of
  // losing its high bits first.
  if (read_int(options, "corridor_width_cells", value))
    corridor_width_cells = int(std::clamp<int64_t>(value, 1, 4));
  if (read_int(options, "max_generation_attempts", value))
    max_generation_attempts = int(std::clamp<int64_t>(value, 1, 64));
}

void DungeonSettings::hold_count_ranges() {
  auto hold = [](const char* key, Vector2i& range, int most) {
    // Only the upper side is held, each end by itself, and the order of the ends stays: with a
    // limit of 256, (300, 10) becomes (256, 10).
    if (range.x <= most && range.y <= most) return;
    const Vector2i given = range;
    range = {std::min(range.x, most), std::min(range.y, most)};
    engine::log_warn(engine::format("dungeon generator: %s (%d, %d) held to (%d, %d)", key, given.x,
                                    given.y, range.x, range.y));
  };
  hold("main_path_room_range", main_path_room_range, MAIN_PATH_ROOM_LIMIT);
  hold("branch_count_range", branch_count_range, BRANCH_LIMIT);
  hold("loop_count_range", loop_count_range, LOOP_LIMIT);
}

// Defined here because the header only forward-declares DungeonWork; creating and destroying the
// unique_ptr's object needs the complete type.
PostApocDungeonGenerator::PostApocDungeonGenerator() : work_(std::make_unique<DungeonWork>()) {}
PostApocDungeonGenerator::~PostApocDungeonGenerator() = default;

// Attempt 0 uses the seed itself; seed 10 gives 209468 for attempt 2. The wrapping helpers keep
// extreme seeds clear of signed overflow.
int64_t PostApocDungeonGenerator::attempt_seed(int64_t seed, int64_t attempt) {
  return engine::wrap_add(seed, engine::wrap_mul(attempt, ATTEMPT_SEED_STRIDE));
}

DungeonLayout PostApocDungeonGenerator::generate(int64_t seed, const Dictionary& options) {
  settings.apply(options);
  // Direct assignment to the settings bypasses the options' clamps.
  settings.corridor_width_cells = std::clamp(settings.corridor_width_cells, 1, 4);
  settings.hold_count_ranges();
  DungeonWork& w = *work_;
  // Copied after the clamps, because the work reads its own copy; the fallback takes the attempt
  // count from it.
  w.settings = settings;
  const int attempts = std::max(1, settings.max_generation_attempts);
  for (int a = 0; a < attempts; ++a) {
    const int64_t attempt_seed_value = attempt_seed(seed, a);
    w.reset(attempt_seed_value);
    w.build_graph();
    // A failed placement or routing drops the whole attempt; the next reset starts over with
    // another seed.
    if (!w.place_rooms()) continue;
    w.add_loop_connections();
    w.paint_room_floors();
    if (!w.route_connections()) continue;
    w.paint_environment();
    w.paint_walls();
    w.normalize_layout();
    DungeonLayout layout = w.assemble_result(seed, a);
    // Holds the attempt's seed, not the caller's. Passed back to generate with the same settings,
    // it makes this attempt number 0.
    layout.generation_seed = attempt_seed_value;
    layout.validation = vellicor::validate_dungeon(layout);
    if (layout.validation.passed) return layout;
  }
  return w.build_fallback(seed);
}

Dictionary PostApocDungeonGenerator::generate_record(int64_t seed, const Dictionary& options) {
  return generate(seed, options).to_dictionary();
}

// Positions and links are fixed, but room sizes are still drawn from the seeded rng, so different
// seeds can give different rooms.
DungeonLayout DungeonWork::build_fallback(int64_t seed) {
  reset(seed);
  static constexpr std::string_view MAIN_TYPES[] = {
      Theme::ROOM_ENTRANCE, Theme::ROOM_JUNCTION,  Theme::ROOM_TRANSIT, Theme::ROOM_COLLAPSED,
      Theme::ROOM_LAB,      Theme::ROOM_GENERATOR, Theme::ROOM_SHELTER, Theme::ROOM_BOSS,
  };
  // The link from main room 4 to 5 is locked, which puts rooms 5 to 7 behind it.
  constexpr int LOCKED_MAIN_INDEX = 5;
  for (int i = 0; i < 8; ++i) {
    const int id = add_room(MAIN_TYPES[i], true, i, -1, -1);
    critical_path.push_back(id);
    const Vector2i size = Theme::get_room_size(MAIN_TYPES[i], rng);
    set_room_rect(id, {24 * i, 20, size.x, size.y});
    if (i > 0)
      add_connection(critical_path[size_t(i - 1)], id, i == LOCKED_MAIN_INDEX, false, true);
  }
  entrance_room_id = critical_path.front();
  boss_room_id = critical_path.back();

  static constexpr std::string_view BRANCH_TYPES[] = {Theme::ROOM_ARMORY, Theme::ROOM_VAULT,
                                                      Theme::ROOM_SECRET};
  std::vector<int> branch_ids;
  for (int k = 0; k < 3; ++k) {
    // Anchors are main rooms 1, 3 and 5, so the first two branches hang before the lock and the
    // third beyond it.
    const int anchor = 1 + 2 * k;
    const int id = add_room(BRANCH_TYPES[k], false, anchor + 1, k, 0);
    branch_rooms.push_back(id);
    branch_ids.push_back(id);
    const Vector2i size = Theme::get_room_size(BRANCH_TYPES[k], rng);
    // Centres the branch on its anchor, which the loop above has already placed: centre 80 and
    // width 17 give left 72.
    const int left = main_room(anchor).center_cell.x - size.x / 2;
    // The middle branch goes below the main row at y 20, the others above it. The negative top is
    // allowed until normalize_layout.
    const int top = k == 1 ? 44 : -8;
    set_room_rect(id, {left, top, size.x, size.y});
    add_connection(critical_path[size_t(anchor)], id, false, false, false);
  }
  branch_count = 3;
  // The key lies in the branch off main room 3, reachable without crossing the locked link.
  key_room_id = branch_ids[1];
  locked_main_index = LOCKED_MAIN_INDEX;
  locked_connection_index =
      connection_index(critical_path[LOCKED_MAIN_INDEX - 1], critical_path[LOCKED_MAIN_INDEX]);
  // Joins the two branches anchored before the lock, so this loop is no way around it.
  add_connection(branch_ids[0], branch_ids[1], false, true, false);
  loop_count = 1;

  paint_room_floors();
  // Whether every link routes is left to the validation below.
  route_connections();
  paint_environment();
  paint_walls();
  normalize_layout();
  // One past the last attempt index: after attempts 0 to 23 the fallback is recorded as 24.
  DungeonLayout layout = assemble_result(seed, settings.max_generation_attempts);
  layout.generation_seed = seed;
  layout.used_fallback = true;
  layout.validation = vellicor::validate_dungeon(layout);
  return layout;
}

int32_t PostApocDungeonGenerator::get_cell_type(const DungeonLayout& dungeon, Vector2i cell) {
  // The namespace qualifier matters here and in the forwards below: the bare name would find the
  // static member and call itself.
  return vellicor::get_cell_type(dungeon, cell);
}

bool PostApocDungeonGenerator::is_cell_walkable(const DungeonLayout& dungeon, Vector2i cell,
                                                bool allow_locked_doors) {
  return vellicor::is_cell_walkable(dungeon, cell, allow_locked_doors);
}

std::optional<DungeonRoom> PostApocDungeonGenerator::get_room_at_cell(const DungeonLayout& dungeon,
                                                                      Vector2i cell) {
  return vellicor::get_room_at_cell(dungeon, cell);
}

std::vector<Vector2i> PostApocDungeonGenerator::find_path(const DungeonLayout& dungeon,
                                                          Vector2i start_cell, Vector2i goal_cell,
                                                          bool allow_locked_doors) {
  return vellicor::find_path(dungeon, start_cell, goal_cell, allow_locked_doors);
}

DungeonValidation PostApocDungeonGenerator::validate_dungeon(const DungeonLayout& dungeon) {
  return vellicor::validate_dungeon(dungeon);
}

Dictionary PostApocDungeonGenerator::validate_dungeon(const Dictionary& dungeon) {
  return vellicor::validate_dungeon(DungeonLayout::from_dictionary(dungeon)).to_dictionary();
}

}  // namespace vellicor
