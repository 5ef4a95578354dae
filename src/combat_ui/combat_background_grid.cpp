// The battle's tactical grid as the root makes and reads it: combatant
// positions and rows, tile size and centres, and the grid's snapshot.
#include <memory>

#include "combat_ui/combat_background.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_flow.h"
#include "combat_ui/combat_unit_marks.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

// Answers questions about the board by looking up the child named "TacticalGrid" on each call,
// with no test of whether it is shown, and falls back to a neutral value when there is none.
// ensure_tactical_grid is the one place here that makes, shows or hides that child, and the
// model's state reaches it through the turn flow.
Vector2 CombatBackground::get_tactical_combatant_position(const std::string& combatant_id) const {
  const CombatTacticalGrid* grid = get_node_as<CombatTacticalGrid>("TacticalGrid");
  return grid ? grid->get_combatant_position(combatant_id) : infinite_point();
}

int64_t CombatBackground::get_tactical_combatant_row(const std::string& combatant_id) const {
  const CombatTacticalGrid* grid = get_node_as<CombatTacticalGrid>("TacticalGrid");
  if (!grid) return -1;
  // The row is worked out from the position, so an unplaced combatant must be caught before the
  // tile lookup.
  const Vector2 at = grid->get_combatant_position(combatant_id);
  if (!at.is_finite()) return -1;
  return grid->get_tile_at_position(at).y;
}

double CombatBackground::get_tactical_tile_size() const {
  const CombatTacticalGrid* grid = get_node_as<CombatTacticalGrid>("TacticalGrid");
  return grid ? grid->get_tile_size() : 0.0;
}

Vector2 CombatBackground::get_tactical_tile_center(Vector2i tile) const {
  const CombatTacticalGrid* grid = get_node_as<CombatTacticalGrid>("TacticalGrid");
  return grid ? grid->get_tile_center(tile) : infinite_point();
}

Dictionary CombatBackground::get_tactical_grid_snapshot() const {
  if (const CombatTacticalGrid* grid = get_node_as<CombatTacticalGrid>("TacticalGrid"))
    return grid->get_snapshot();
  // Lets a caller read these keys without first testing for a grid.
  return Dictionary{{"enabled", false},
                    {"columns", 0},
                    {"rows", 0},
                    {"rect", Rect2()},
                    {"terrain_types", Array()},
                    {"terrain_counts", Dictionary()},
                    {"placements", Dictionary()}};
}

// Can be called again: an existing grid is reused. Switching the setting off hides the grid but
// keeps the child, and never makes one.
void CombatBackground::ensure_tactical_grid() {
  CombatTacticalGrid* grid = get_tactical_grid();
  if (!show_tactical_grid) {
    if (grid) grid->hide();
    return;
  }
  if (!grid) {
    auto made = std::make_unique<CombatTacticalGrid>();
    made->set_z_index(1);
    made->head_room_tiles = CombatUnitMarks::HEAD_ROOM_TILES;
    // The tree takes ownership; the raw pointer and grid_ only refer to the child.
    grid = add_child(std::move(made));
    grid_.reset(grid);
  }
  grid->show();
  // May still be null at this point; configure_mark_material hands the material out again at the
  // next _draw.
  grid->set_material(mark_material_);
}

void CombatBackground::sync_tactical_grid_from_model() {
  turn_flow_->sync_grid_from_model();
}

}  // namespace vellicor
