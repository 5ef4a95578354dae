// The tactical grid of the encounter model: tiles and their forms, the
// placements, the Stride and Step search, the enemy's destination, grid
// distances and the range tests of Strike, Demoralize and Trip.
#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

#include "combat/combat_encounter_state.h"
#include "rules/pf2e_basic_movement_actions.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2i;

namespace {

// Coordinates beyond any grid read as no tile rather than overflowing.
constexpr double COORDINATE_LIMIT = 1.0e6;

// Cuts a fraction toward zero, so 2.9 becomes 2 and -0.5 becomes 0. On failure out is left as it
// was, which callers must allow for.
bool coordinate(const Variant& v, int32_t& out) {
  if (!v.is_number()) return false;
  const double f = std::trunc(v.as_float());
  // NaN compares false with any limit, so it needs the finite test. The limit also keeps the cast
  // below within int32.
  if (!std::isfinite(f) || std::fabs(f) > COORDINATE_LIMIT) return false;
  out = int32_t(f);
  return true;
}

// The first key whose value is a number.
std::optional<int64_t> first_number(const Dictionary& record, const char* a, const char* b) {
  for (const char* key : {a, b}) {
    const Variant* v = record.find(key);
    if (v && v->is_number()) return rules::whole_number(*v, 0);
  }
  // No number under either key is left to the caller, since strike_range fills in 0 for a range
  // increment but 5 for a reach.
  return std::nullopt;
}

}  // namespace

// --- tiles -------------------------------------------------------------------

Vector2i CombatEncounterState::tile_from_variant(const Variant& value) {
  // Only the form of the value is judged here, not its place: a well-formed tile can still lie off
  // the grid, so is_tile_on_grid remains the caller's test.
  switch (value.type()) {
    case Variant::Type::VECTOR2I:
      return value.as_vector2i();
    case Variant::Type::VECTOR2: {
      const engine::Vector2 p = value.as_vector2();
      int32_t x, y;
      if (coordinate(Variant(double(p.x)), x) && coordinate(Variant(double(p.y)), y)) return {x, y};
      return MISSING_TILE;
    }
    case Variant::Type::ARRAY: {
      const Array& a = *value.array_ptr();
      int32_t x, y;
      // Elements after the second are ignored.
      if (a.size() >= 2 && coordinate(a[0], x) && coordinate(a[1], y)) return {x, y};
      return MISSING_TILE;
    }
    case Variant::Type::DICTIONARY: {
      const Dictionary& d = *value.dict_ptr();
      // A missing key and a bad value differ: {"x": 3} alone gives (3,-1), which is_tile_on_grid
      // refuses, while a non-numeric "x" makes the whole tile MISSING_TILE.
      int32_t x = -1, y = -1;
      const Variant* vx = d.find("x");
      const Variant* vy = d.find("y");
      if ((vx && !coordinate(*vx, x)) || (vy && !coordinate(*vy, y))) return MISSING_TILE;
      return {x, y};
    }
    default:
      return MISSING_TILE;
  }
}

// The comma keeps tiles apart that would otherwise run together, such as (1,12) and (11,2).
std::string CombatEncounterState::tile_key(Vector2i tile) {
  return std::to_string(tile.x) + "," + std::to_string(tile.y);
}

// Tile (3,4) at parity 1 gives "3,4,1", so the two ways of standing on one tile have separate
// keys.
std::string CombatEncounterState::movement_state_key(Vector2i tile, int diagonal_parity) {
  return tile_key(tile) + "," + std::to_string(diagonal_parity);
}

int64_t CombatEncounterState::grid_distance_feet(Vector2i from, Vector2i to) {
  // Widened to 64 bits before subtracting, so tiles at opposite ends of the int32 range do not
  // overflow.
  const int64_t dx = std::llabs(int64_t(from.x) - to.x);
  const int64_t dy = std::llabs(int64_t(from.y) - to.y);
  // The shorter axis is covered entirely by diagonals and the rest is straight. From (0,0) to
  // (5,3) that is 3 diagonals and 2 straight tiles: 10 + 15 + 5 = 30 feet. Occupied tiles play no
  // part, so an actual move can cost more.
  const int64_t diagonals = std::min(dx, dy);
  const int64_t straight = std::max(dx, dy) - diagonals;
  // 5, 10, 5, 10, ...: every pair of diagonals costs 15 feet.
  return FEET_PER_TILE * straight + 15 * (diagonals / 2) + 5 * (diagonals % 2);
}

std::string CombatEncounterState::terrain_type_for_tile(Vector2i) {
  return "normal";
}

// A side is at least 1 tile, and the upper bound also limits the buffers search allocates.
// Combatants are not moved: one left outside a smaller grid keeps its tile and is treated as
// unplaced by the on-grid tests.
void CombatEncounterState::configure_tactical_grid(int64_t columns, int64_t rows) {
  columns_ = std::clamp<int64_t>(columns, 1, MAX_TACTICAL_SIDE);
  rows_ = std::clamp<int64_t>(rows, 1, MAX_TACTICAL_SIDE);
}

bool CombatEncounterState::is_tile_on_grid(Vector2i tile) const {
  return tile.x >= 0 && tile.y >= 0 && tile.x < columns_ && tile.y < rows_;
}

Vector2i CombatEncounterState::get_combatant_tile(std::string_view combatant_id) const {
  const Combatant* c = find(combatant_id);
  return c ? c->tile : MISSING_TILE;
}

// A refusal changes nothing. Whether another combatant already stands on the tile is not checked
// here.
bool CombatEncounterState::set_combatant_tile(std::string_view combatant_id, Vector2i tile) {
  Combatant* c = find(combatant_id);
  if (!c || !is_tile_on_grid(tile)) return false;
  c->tile = tile;
  // The tile is held both in the typed field and in the record; both must be written together or
  // readers of the two would disagree.
  c->record.set("tactical_tile", tile);
  return true;
}

Dictionary CombatEncounterState::get_tactical_placements() const {
  Dictionary out;
  // Hit points are not looked at, so defeated combatants on the grid are listed too.
  for (const Combatant& c : combatants_)
    if (is_tile_on_grid(c.tile)) out.set(c.id, Dictionary{{"team", c.team}, {"tile", c.tile}});
  return out;
}

// --- movement ------------------------------------------------------------------

Dictionary CombatEncounterState::movement_rule_for_action(std::string_view actor_id,
                                                          std::string_view action_id) const {
  const Combatant* c = find(actor_id);
  // An unknown actor gets the default speed rather than a refusal, so a usable rule does not prove
  // that the actor exists.
  const int64_t speed = c ? c->speed_feet : DEFAULT_SPEED_FEET;
  if (action_id == ACTION_STRIDE) return PF2eBasicMovementActions::stride(speed);
  if (action_id == ACTION_STEP) return PF2eBasicMovementActions::step(speed);
  return Dictionary{{"action", std::string(action_id)},
                    {"usable", false},
                    {"reason", "unsupported_movement_action"}};
}

int64_t CombatEncounterState::movement_limit(const Combatant& actor, std::string_view action_id,
                                             Dictionary* rule) const {
  Dictionary r = movement_rule_for_action(actor.id, action_id);
  // An unusable action gives -1, while a usable one with no distance gives 0. The limit has to be
  // read before the rule is moved out below.
  const int64_t limit = r.get_bool("usable") ? r.get_int("max_distance_feet", 0) : -1;
  if (rule) *rule = std::move(r);
  return limit;
}

// A cheapest-first (Dijkstra) search that returns a window around the actor with the lowest cost
// of each tile in it, -1 where the actor cannot end. The actor must be the element held in
// combatants_, not a copy, because it is recognised by its address.
CombatEncounterState::Reach CombatEncounterState::search(const Combatant& actor,
                                                         int64_t max_distance_feet) const {
  Reach reach;
  const Vector2i start = actor.tile;
  if (max_distance_feet <= 0 || !is_tile_on_grid(start)) return reach;

  // Every step costs at least 5 feet, so nothing lies farther than this.
  const int64_t radius =
      std::min<int64_t>(max_distance_feet / FEET_PER_TILE, std::max(columns_, rows_));
  // Cuts the window to the grid. With 25 feet the radius is 5, so from (2,7) on a 10 by 10 grid it
  // spans columns 0 to 7 and rows 2 to 9, or 64 cells.
  const int64_t left = std::max<int64_t>(0, start.x - radius);
  const int64_t top = std::max<int64_t>(0, start.y - radius);
  const int64_t right = std::min<int64_t>(columns_ - 1, start.x + radius);
  const int64_t bottom = std::min<int64_t>(rows_ - 1, start.y + radius);
  reach.origin = {int32_t(left), int32_t(top)};
  reach.width = int32_t(right - left + 1);
  reach.height = int32_t(bottom - top + 1);
  const size_t cells = size_t(reach.width) * size_t(reach.height);
  reach.cost.assign(cells, -1);
  // Valid only inside the window: a coordinate left of or above it would wrap to a huge unsigned
  // index. Both loops below therefore test the bounds before calling it.
  auto cell_of = [&](int64_t x, int64_t y) {
    return size_t(y - top) * size_t(reach.width) + size_t(x - left);
  };

  // Living combatants other than the actor block; the defeated do not.
  std::vector<char> occupied(cells, 0);
  for (const Combatant& c : combatants_) {
    // Without this address test the actor would block its own tile. A combatant without a profile
    // does not block either.
    if (&c == &actor || !c.profile || c.profile->current_hp <= 0) continue;
    if (c.tile.x < left || c.tile.x > right || c.tile.y < top || c.tile.y > bottom) continue;
    occupied[cell_of(c.tile.x, c.tile.y)] = 1;
  }

  // States are (tile, diagonal parity): the second diagonal of a move costs
  // 10 feet, so a tile reached at the other parity may lead farther.
  constexpr int64_t UNSEEN = std::numeric_limits<int64_t>::max();
  // Each cell has two neighbouring slots, cell * 2 + parity, which the loop takes apart again with
  // / 2 and % 2.
  std::vector<int64_t> best(cells * 2, UNSEEN);
  using Entry = std::pair<int64_t, size_t>;  // cost, state
  // std::greater puts the lowest cost on top; the default order would serve the dearest state
  // first.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> frontier;
  const size_t start_state = cell_of(start.x, start.y) * 2;
  best[start_state] = 0;
  frontier.push({0, start_state});
  while (!frontier.empty()) {
    const auto [cost, state] = frontier.top();
    frontier.pop();
    // The queue cannot lower an entry's cost, so an improved state is pushed again and its older,
    // dearer entry is dropped here when it surfaces.
    if (best[state] < cost) continue;
    const size_t cell = state / 2;
    const int parity = int(state % 2);
    const int64_t x = left + int64_t(cell % size_t(reach.width));
    const int64_t y = top + int64_t(cell / size_t(reach.width));
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int64_t nx = x + dx, ny = y + dy;
        if (nx < left || nx > right || ny < top || ny > bottom) continue;
        const size_t next_cell = cell_of(nx, ny);
        // Only the tile being entered is tested, so occupied tiles cannot be crossed, but a
        // diagonal may pass between two of them.
        if (occupied[next_cell]) continue;
        const bool diagonal = dx != 0 && dy != 0;
        // Three diagonals from the start cost 5, 10 and 5 feet, 20 in all. A straight step between
        // them costs 5 and does not reset the count.
        int64_t step = diagonal && parity == 1 ? 2 * FEET_PER_TILE : FEET_PER_TILE;
        if (terrain_type_for_tile({int32_t(nx), int32_t(ny)}) == "difficult") step += FEET_PER_TILE;
        const int64_t next_cost = cost + step;
        if (next_cost > max_distance_feet) continue;
        // A diagonal flips the parity and a straight step keeps it.
        const size_t next_state = next_cell * 2 + size_t(diagonal ? 1 - parity : parity);
        // Equal costs are refused too, which keeps the same state from being queued again for no
        // gain.
        if (best[next_state] <= next_cost) continue;
        best[next_state] = next_cost;
        frontier.push({next_cost, next_state});
        int32_t& recorded = reach.cost[next_cell];
        // The two parities of a tile are searched separately, but the result keeps only the
        // cheaper one.
        if (recorded < 0 || next_cost < recorded) recorded = int32_t(next_cost);
      }
    }
  }
  // A move ends somewhere else: going out and back to the start is no move.
  reach.cost[cell_of(start.x, start.y)] = -1;
  return reach;
}

std::vector<Vector2i> CombatEncounterState::reachable_tiles(std::string_view actor_id,
                                                            std::string_view action_id) const {
  std::vector<Vector2i> out;
  const Combatant* actor = find(actor_id);
  if (!actor) return out;
  const int64_t limit = movement_limit(*actor, action_id, nullptr);
  if (limit <= 0) return out;
  const Reach reach = search(*actor, limit);
  // Walks row by row, and get_best_movement_destination_toward_target relies on this order to
  // break ties.
  for (int32_t y = 0; y < reach.height; ++y)
    for (int32_t x = 0; x < reach.width; ++x)
      if (reach.cost[size_t(y) * size_t(reach.width) + size_t(x)] >= 0)
        out.push_back({reach.origin.x + x, reach.origin.y + y});
  return out;
}

Array CombatEncounterState::get_reachable_tiles(std::string_view actor_id,
                                                std::string_view action_id) const {
  Array out;
  for (Vector2i t : reachable_tiles(actor_id, action_id)) out.push_back(t);
  return out;
}

// Takes a distance in feet instead of an action, so no movement rule is consulted. An unknown
// actor, or a distance of 0 or less, gives an empty record.
Dictionary CombatEncounterState::reachable_tile_data(std::string_view actor_id,
                                                     int64_t max_distance_feet) const {
  Dictionary out;
  const Combatant* actor = find(actor_id);
  if (!actor) return out;
  const Reach reach = search(*actor, max_distance_feet);
  for (int32_t y = 0; y < reach.height; ++y) {
    for (int32_t x = 0; x < reach.width; ++x) {
      const int32_t cost = reach.cost[size_t(y) * size_t(reach.width) + size_t(x)];
      if (cost < 0) continue;
      const Vector2i tile{reach.origin.x + x, reach.origin.y + y};
      out.set(tile_key(tile), Dictionary{{"tile", tile}, {"cost_feet", int64_t(cost)}});
    }
  }
  return out;
}

// Compares distances as the grid measures them, not the remaining path around occupied tiles. A
// living target blocks its own tile, so the best is usually a tile beside it; a defeated one does
// not, and its tile can be chosen at distance 0.
Vector2i CombatEncounterState::get_best_movement_destination_toward_target(
    std::string_view actor_id, std::string_view target_id, std::string_view action_id) const {
  const Combatant* actor = find(actor_id);
  const Combatant* target = find(target_id);
  if (!actor || !target || !is_tile_on_grid(actor->tile) || !is_tile_on_grid(target->tile))
    return MISSING_TILE;
  const int64_t now = grid_distance_feet(actor->tile, target->tile);
  Vector2i kept = MISSING_TILE;
  // Starting from the present distance with a strict comparison means a tile that is no closer is
  // not taken. If none is closer the result is MISSING_TILE, which callers must read as no move.
  int64_t kept_distance = now;
  // Row then column order: among equally close tiles the first wins.
  for (Vector2i tile : reachable_tiles(actor_id, action_id)) {
    const int64_t d = grid_distance_feet(tile, target->tile);
    if (d < kept_distance) {
      kept = tile;
      kept_distance = d;
    }
  }
  return kept;
}

// --- range -----------------------------------------------------------------------

CombatEncounterState::RangeData CombatEncounterState::strike_range(const Combatant& actor,
                                                                   const Combatant& target) const {
  RangeData r;
  // Returns before range_checked is set, so an unplaced pair is reported as not measured.
  if (!is_tile_on_grid(actor.tile) || !is_tile_on_grid(target.tile)) return r;
  const Dictionary attack = actor.profile
                                ? actor.profile->attack(rules::lower_ascii(actor.primary_attack))
                                : Dictionary();
  const Variant* type = attack.find("type");
  // A missing type counts as melee, and so does an empty one. Any type other than "ranged" is
  // measured by reach below.
  r.attack_type = type ? rules::lower_ascii(rules::text(*type)) : "melee";
  if (r.attack_type.empty()) r.attack_type = "melee";
  r.range_checked = true;
  const int64_t distance = grid_distance_feet(actor.tile, target.tile);
  r.distance_feet = distance;
  if (r.attack_type == "ranged") {
    // An increment of 30 gives a maximum of 180 feet. A missing, zero or negative increment puts
    // no target in range, and unlike the reach branch this one accepts distance 0.
    const int64_t increment =
        first_number(attack, "range_increment_feet", "range_increment").value_or(0);
    r.range_increment_feet = increment;
    r.max_range_feet = 6 * increment;
    r.in_range = increment > 0 && distance <= 6 * increment;
  } else {
    // Reach is never less than 5, so a missing or zero value still covers adjacent tiles. A reach
    // of 10 takes in a target two tiles away in a straight line.
    const int64_t reach =
        std::max<int64_t>(5, first_number(attack, "reach_feet", "reach").value_or(5));
    r.reach_feet = reach;
    r.in_range = distance > 0 && distance <= reach;
  }
  return r;
}

Dictionary CombatEncounterState::strike_range_data(std::string_view actor_id,
                                                   std::string_view target_id) const {
  Dictionary out;
  const Combatant* actor = find(actor_id);
  const Combatant* target = find(target_id);
  RangeData r;
  if (actor && target) r = strike_range(*actor, *target);
  r.write_to(out);
  return out;
}

bool CombatEncounterState::is_strike_target_in_range(std::string_view actor_id,
                                                     std::string_view target_id) const {
  const Combatant* actor = find(actor_id);
  const Combatant* target = find(target_id);
  // An unknown id on either side answers true, so a true result does not prove that both
  // combatants exist.
  return !actor || !target || strike_range(*actor, *target).in_range;
}

CombatEncounterState::RangeData CombatEncounterState::target_range(
    const Combatant& actor, const Combatant& target, std::string_view action_id,
    const PreviewDefinition& definition) const {
  // A Strike is measured from the actor's own attack, and the definition is ignored.
  if (action_id == ACTION_STRIKE) return strike_range(actor, target);
  RangeData r;
  if (!is_tile_on_grid(actor.tile) || !is_tile_on_grid(target.tile)) return r;
  const int64_t distance = grid_distance_feet(actor.tile, target.tile);
  r.distance_feet = distance;
  // Reach wins when a definition has both limits. With neither, only the distance is filled in and
  // range_checked is not set here.
  if (definition.reach_feet) {
    r.range_checked = true;
    r.range_type = "reach";
    r.reach_feet = *definition.reach_feet;
    r.in_range = distance > 0 && distance <= *definition.reach_feet;
  } else if (definition.max_range_feet) {
    r.range_checked = true;
    r.range_type = "range";
    r.max_range_feet = *definition.max_range_feet;
    // Distance 0 is refused, which rules out the actor itself and anyone on the same tile. A limit
    // of 30 admits distances from 5 to 30 feet.
    r.in_range =
        *definition.max_range_feet > 0 && distance > 0 && distance <= *definition.max_range_feet;
  }
  return r;
}

Dictionary CombatEncounterState::target_range_data(std::string_view actor_id,
                                                   std::string_view target_id,
                                                   std::string_view action_id,
                                                   const Dictionary& definition) const {
  Dictionary out;
  const Combatant* actor = find(actor_id);
  const Combatant* target = find(target_id);
  RangeData r;
  // The definition is read into its typed form only when both combatants are found; otherwise a
  // default RangeData is written out.
  if (actor && target)
    r = target_range(*actor, *target, action_id,
                     PreviewDefinition::from_record(action_id, definition));
  r.write_to(out);
  return out;
}

}  // namespace vellicor
