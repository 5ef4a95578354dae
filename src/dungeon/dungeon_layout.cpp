/*
 * Turns the layout records into string-keyed dictionaries and back, and answers cell, room and
 * path queries on a layout. DungeonLayout sits on top: its to_dictionary converts the nested
 * records through records_to_array, and its from_dictionary rebuilds them through records_from.
 * The helpers in the unnamed namespace settle value types on the way, above all cells, which may
 * arrive as integer or real vectors. Writer and reader are tied only by their key strings, so a
 * field added to one side must be added to the other. The queries at the end read the flat cell
 * arrays and leave the layout unchanged.
 */
#include "dungeon/dungeon_layout.h"

#include <cmath>

#include "dungeon/dungeon_numbers.h"
#include "dungeon/dungeon_walk.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Rect2i;
using engine::Variant;
using engine::Vector2;
using engine::Vector2i;

namespace {

// Cell lists travel as float vectors holding whole coordinates.
Array cells_to_array(const std::vector<Vector2i>& cells) {
  Array out;
  out.reserve(int64_t(cells.size()));
  for (Vector2i c : cells) out.push_back(Vector2(c.x, c.y));
  return out;
}

// Accepts both vector kinds because single cells are written as Vector2i while cells_to_array
// writes Vector2. Real parts are floored, not truncated, so (-0.5, 3.9) becomes (-1, 3) and cells
// left of or above zero keep their place. Values past int32 are held at its ends.
Vector2i to_cell(const Variant& v, Vector2i def = {}) {
  if (v.type() == Variant::Type::VECTOR2I) return v.as_vector2i();
  if (v.type() == Variant::Type::VECTOR2) {
    const Vector2 p = v.as_vector2();
    const std::optional<int32_t> x = real_to_int32(std::floor(p.x));
    const std::optional<int32_t> y = real_to_int32(std::floor(p.y));
    // One NaN part rejects the whole cell: the caller's default is returned, not a mix of read and
    // default parts.
    if (x && y) return {*x, *y};
  }
  return def;
}

// The default serves two cases: the key is absent, or its value is not a usable vector.
Vector2i cell_key(const Dictionary& d, const char* key, Vector2i def) {
  const Variant* v = d.find(key);
  return v ? to_cell(*v, def) : def;
}

// An element that cannot be read becomes the default cell and is not dropped, so the list keeps
// its length and the positions of the cells after it.
std::vector<Vector2i> cells_from(const Dictionary& d, const char* key) {
  std::vector<Vector2i> out;
  for (const Variant& v : d.get_array(key)) out.push_back(to_cell(v));
  return out;
}

Array ints_to_array(const std::vector<int32_t>& values) {
  Array out;
  out.reserve(int64_t(values.size()));
  for (int32_t v : values) out.push_back(v);
  return out;
}

std::vector<int32_t> ints_from(const Dictionary& d, const char* key) {
  std::vector<int32_t> out;
  // Held in a local because it is used twice, once for the size to reserve and once for the walk.
  Array a = d.get_array(key);
  out.reserve(size_t(a.size()));
  for (const Variant& v : a) out.push_back(int32_t(v.as_int()));
  return out;
}

std::vector<std::string> strings_from(const Dictionary& d, const char* key) {
  return engine::to_string_list(d.get_array(key));
}

// Works for a record type with a const to_dictionary. The order of the vector is kept, which
// matters for connections, since locked_connection_index is stored beside them as a plain number.
template <typename T>
Array records_to_array(const std::vector<T>& records) {
  Array out;
  out.reserve(int64_t(records.size()));
  for (const T& r : records) out.push_back(r.to_dictionary());
  return out;
}

// T appears only in the return type, so it cannot be deduced and callers must name it, as in
// records_from<DungeonRoom>. T needs a static from_dictionary.
template <typename T>
std::vector<T> records_from(const Dictionary& d, const char* key) {
  std::vector<T> out;
  for (const Variant& v : d.get_array(key)) out.push_back(T::from_dictionary(v.as_dict()));
  return out;
}

int get_i(const Dictionary& d, const char* key, int def) {
  return int(d.get_int(key, def));
}

}  // namespace

// The keys must match those in from_dictionary letter for letter. A key renamed on one side alone
// still compiles, and the reader then falls back to its default.
Dictionary DungeonRoom::to_dictionary() const {
  return Dictionary{{"id", id},
                    {"type", type},
                    {"display_name", display_name},
                    {"critical", critical},
                    {"depth", depth},
                    {"branch_index", branch_index},
                    {"branch_order", branch_order},
                    {"anchor_main_index", anchor_main_index},
                    {"threat_tier", threat_tier},
                    {"encounter_budget", encounter_budget},
                    {"tags", engine::to_array(tags)},
                    {"floor_rect", floor_rect},
                    {"center_cell", center_cell}};
}

DungeonRoom DungeonRoom::from_dictionary(const Dictionary& d) {
  DungeonRoom r;
  r.id = get_i(d, "id", 0);
  r.type = d.get_string("type");
  r.display_name = d.get_string("display_name");
  r.critical = d.get_bool("critical");
  r.depth = get_i(d, "depth", 0);
  // The -1 defaults repeat the member initialisers in the struct, so a room with missing keys
  // reads like a freshly built one: in no branch, where 0 would mean the first branch.
  r.branch_index = get_i(d, "branch_index", -1);
  r.branch_order = get_i(d, "branch_order", -1);
  r.anchor_main_index = get_i(d, "anchor_main_index", 0);
  r.threat_tier = get_i(d, "threat_tier", 0);
  r.encounter_budget = get_i(d, "encounter_budget", 0);
  r.tags = strings_from(d, "tags");
  r.floor_rect = d.get_rect2i("floor_rect");
  r.center_cell = cell_key(d, "center_cell", {});
  return r;
}

Dictionary DungeonConnection::to_dictionary() const {
  return Dictionary{{"from_id", from_id},
                    {"to_id", to_id},
                    {"locked", locked},
                    {"loop", loop},
                    {"critical", critical},
                    {"door_from", door_from},
                    {"door_to", door_to},
                    {"door_from_cells", cells_to_array(door_from_cells)},
                    {"door_to_cells", cells_to_array(door_to_cells)},
                    {"path", cells_to_array(path)}};
}

// The two single door cells go through cell_key, while the two door cell lists and the path go
// through cells_from and so come back from real vectors to whole cells.
DungeonConnection DungeonConnection::from_dictionary(const Dictionary& d) {
  DungeonConnection c;
  c.from_id = get_i(d, "from_id", 0);
  c.to_id = get_i(d, "to_id", 0);
  c.locked = d.get_bool("locked");
  c.loop = d.get_bool("loop");
  c.critical = d.get_bool("critical");
  c.door_from = cell_key(d, "door_from", {});
  c.door_to = cell_key(d, "door_to", {});
  c.door_from_cells = cells_from(d, "door_from_cells");
  c.door_to_cells = cells_from(d, "door_to_cells");
  c.path = cells_from(d, "path");
  return c;
}

Dictionary DungeonMarker::to_dictionary() const {
  Dictionary d{{"kind", kind}, {"cell", cell}, {"room_id", room_id}};
  // The presence of the key is itself the flag: has_rotation has no key of its own. A rotation
  // held while has_rotation is false is not written, so such a marker does not compare equal after
  // a round trip.
  if (has_rotation) d.set("rotation", rotation);
  return d;
}

DungeonMarker DungeonMarker::from_dictionary(const Dictionary& d) {
  DungeonMarker m;
  m.kind = d.get_string("kind");
  m.cell = cell_key(d, "cell", {});
  m.room_id = get_i(d, "room_id", -1);
  // Reads the flag back from the key's presence, so a stored rotation of 0 still counts as a
  // rotation.
  m.has_rotation = d.has("rotation");
  m.rotation = d.get_float("rotation");
  return m;
}

Dictionary DungeonModule::to_dictionary() const {
  return Dictionary{{"coord", coord},
                    {"pixel_rect", pixel_rect},
                    {"connection_mask", connection_mask},
                    {"dominant_room_id", dominant_room_id},
                    {"dominant_type", dominant_type},
                    {"hazard_types", ints_to_array(hazard_types)}};
}

DungeonModule DungeonModule::from_dictionary(const Dictionary& d) {
  DungeonModule m;
  m.coord = cell_key(d, "coord", {});
  m.pixel_rect = d.get_rect2i("pixel_rect");
  m.connection_mask = get_i(d, "connection_mask", 0);
  // -1 stands for no dominant room, since 0 can be a room id.
  m.dominant_room_id = get_i(d, "dominant_room_id", -1);
  m.dominant_type = d.get_string("dominant_type");
  m.hazard_types = ints_from(d, "hazard_types");
  return m;
}

Dictionary DungeonValidation::to_dictionary() const {
  return Dictionary{{"passed", passed},
                    {"failures", engine::to_array(failures)},
                    {"key_reachable_before_lock", key_reachable_before_lock},
                    {"boss_blocked_before_unlock", boss_blocked_before_unlock},
                    {"boss_reachable_after_unlock", boss_reachable_after_unlock},
                    {"all_room_centers_reachable", all_room_centers_reachable},
                    {"critical_path_long_enough", critical_path_long_enough},
                    {"has_loop", has_loop},
                    {"has_branches", has_branches},
                    {"module_alignment_valid", module_alignment_valid},
                    {"room_overlap_free", room_overlap_free},
                    {"cell_arrays_valid", cell_arrays_valid},
                    {"archetype_variety", archetype_variety}};
}

// The results are read as stored and nothing is recomputed: passed has its own key and is not
// checked against failures or the single flags. Call validate_dungeon for a fresh verdict.
DungeonValidation DungeonValidation::from_dictionary(const Dictionary& d) {
  DungeonValidation v;
  v.passed = d.get_bool("passed");
  v.failures = strings_from(d, "failures");
  v.key_reachable_before_lock = d.get_bool("key_reachable_before_lock");
  v.boss_blocked_before_unlock = d.get_bool("boss_blocked_before_unlock");
  v.boss_reachable_after_unlock = d.get_bool("boss_reachable_after_unlock");
  v.all_room_centers_reachable = d.get_bool("all_room_centers_reachable");
  v.critical_path_long_enough = d.get_bool("critical_path_long_enough");
  v.has_loop = d.get_bool("has_loop");
  v.has_branches = d.get_bool("has_branches");
  v.module_alignment_valid = d.get_bool("module_alignment_valid");
  v.room_overlap_free = d.get_bool("room_overlap_free");
  v.cell_arrays_valid = d.get_bool("cell_arrays_valid");
  v.archetype_variety = d.get_bool("archetype_variety");
  return v;
}

// The two cell arrays are written flat in row-major order, so they make sense only together with
// grid_size_cells, which gives the row width.
Dictionary DungeonLayout::to_dictionary() const {
  return Dictionary{{"seed", seed},
                    {"generation_seed", generation_seed},
                    {"generation_attempt", generation_attempt},
                    {"used_fallback", used_fallback},
                    {"module_size_px", module_size_px},
                    {"cell_size_px", cell_size_px},
                    {"cells_per_module", cells_per_module},
                    {"grid_size_cells", grid_size_cells},
                    {"grid_size_modules", grid_size_modules},
                    {"pixel_size", pixel_size},
                    {"cell_types", ints_to_array(cell_types)},
                    {"cell_room_ids", ints_to_array(cell_room_ids)},
                    {"rooms", records_to_array(rooms)},
                    {"connections", records_to_array(connections)},
                    {"markers", records_to_array(markers)},
                    {"modules", records_to_array(modules)},
                    {"critical_path_room_ids", ints_to_array(critical_path_room_ids)},
                    {"branch_room_ids", ints_to_array(branch_room_ids)},
                    {"branch_count", branch_count},
                    {"loop_count", loop_count},
                    {"entrance_room_id", entrance_room_id},
                    {"boss_room_id", boss_room_id},
                    {"key_room_id", key_room_id},
                    {"entrance_cell", entrance_cell},
                    {"boss_cell", boss_cell},
                    {"key_cell", key_cell},
                    {"locked_connection_index", locked_connection_index},
                    {"interest_score", interest_score},
                    {"validation", validation.to_dictionary()}};
}

// Fills the fields one by one without checking them against each other. The cell arrays may
// therefore be shorter or longer than the grid; get_cell_type and get_room_at_cell test their
// index for that reason, and validate_dungeon reports it as cell_arrays_valid.
DungeonLayout DungeonLayout::from_dictionary(const Dictionary& d) {
  DungeonLayout l;
  l.seed = d.get_int("seed");
  l.generation_seed = d.get_int("generation_seed");
  l.generation_attempt = get_i(d, "generation_attempt", 0);
  l.used_fallback = d.get_bool("used_fallback");
  l.module_size_px = get_i(d, "module_size_px", 0);
  l.cell_size_px = get_i(d, "cell_size_px", 0);
  l.cells_per_module = get_i(d, "cells_per_module", 0);
  l.grid_size_cells = cell_key(d, "grid_size_cells", {});
  l.grid_size_modules = cell_key(d, "grid_size_modules", {});
  l.pixel_size = cell_key(d, "pixel_size", {});
  l.cell_types = ints_from(d, "cell_types");
  l.cell_room_ids = ints_from(d, "cell_room_ids");
  l.rooms = records_from<DungeonRoom>(d, "rooms");
  l.connections = records_from<DungeonConnection>(d, "connections");
  l.markers = records_from<DungeonMarker>(d, "markers");
  l.modules = records_from<DungeonModule>(d, "modules");
  l.critical_path_room_ids = ints_from(d, "critical_path_room_ids");
  l.branch_room_ids = ints_from(d, "branch_room_ids");
  l.branch_count = get_i(d, "branch_count", 0);
  l.loop_count = get_i(d, "loop_count", 0);
  l.entrance_room_id = get_i(d, "entrance_room_id", -1);
  l.boss_room_id = get_i(d, "boss_room_id", -1);
  l.key_room_id = get_i(d, "key_room_id", -1);
  // The default lies outside the grid, because (0, 0) is a real cell and a missing entrance, boss
  // or key would otherwise seem to be placed there.
  l.entrance_cell = cell_key(d, "entrance_cell", {-1, -1});
  l.boss_cell = cell_key(d, "boss_cell", {-1, -1});
  l.key_cell = cell_key(d, "key_cell", {-1, -1});
  l.locked_connection_index = get_i(d, "locked_connection_index", -1);
  l.interest_score = d.get_float("interest_score");
  l.validation = DungeonValidation::from_dictionary(d.get_dict("validation"));
  return l;
}

// The index is tested against the array as well as for being negative, since grid size and array
// are separate fields. With a width of 4 and only 10 entries, cell (3, 2) has index 2 * 4 + 3 = 11
// and reads as void.
int32_t get_cell_type(const DungeonLayout& dungeon, Vector2i cell) {
  int64_t index = cell_index(dungeon, cell);
  if (index < 0 || index >= int64_t(dungeon.cell_types.size())) return CELL_VOID;
  return dungeon.cell_types[size_t(index)];
}

// Needs no bounds test of its own: a cell outside the grid reads as void, and void is not
// walkable.
bool is_cell_walkable(const DungeonLayout& dungeon, Vector2i cell, bool allow_locked_doors) {
  return is_walkable_code(get_cell_type(dungeon, cell), allow_locked_doors);
}

// Looks up the id in cell_room_ids, then scans the rooms for it, so ids need not equal positions
// in the vector. If two rooms share an id, the first one wins.
std::optional<DungeonRoom> get_room_at_cell(const DungeonLayout& dungeon, Vector2i cell) {
  int64_t index = cell_index(dungeon, cell);
  if (index < 0 || index >= int64_t(dungeon.cell_room_ids.size())) return std::nullopt;
  int32_t room_id = dungeon.cell_room_ids[size_t(index)];
  for (const DungeonRoom& room : dungeon.rooms)
    if (room.id == room_id) return room;
  // Reached when the cell's id belongs to no room in the list.
  return std::nullopt;
}

// Builds a walk tree for this one query and drops it afterwards. For many goals from the same
// start, build one WalkTree and ask it repeatedly, as validate_dungeon does.
std::vector<Vector2i> find_path(const DungeonLayout& dungeon, Vector2i start_cell,
                                Vector2i goal_cell, bool allow_locked_doors) {
  WalkTree tree;
  tree.build(dungeon, start_cell, allow_locked_doors, goal_cell);
  return tree.path_to(dungeon, goal_cell);
}

}  // namespace vellicor
