/*
 * Places combat unit marks on a stage and keeps their health, turn shadows and target highlights
 * in step with the battle. The base class runs the layout loop and health copy, while each lineup
 * supplies its marks, its rank tables and its shadow rule through virtual calls. A mark's index in
 * child order is its rank, which picks its table entries. Layout runs deferred after set-up and
 * again on viewport resize, and ends by refreshing the turn shadows. The enemy lineup filters
 * selection and taps through one list of targetable ids.
 */
#include "combat_ui/combat_lineups.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_goo_burst.h"
#include "combat_ui/combat_stage_host.h"
#include "combat_ui/combat_unit_overlay.h"
#include "engine/core/text.h"
#include "engine/scene/viewport.h"

namespace vellicor {

using engine::Rect2;
using engine::Vector2;

namespace {

// Ranks that share a board row keep their order inside it.
constexpr int RANKS_PER_ROW = 8;

// Ranks past the end reuse the last entry, so a seventh hero (rank 6) takes the fourth scale,
// 0.96. An empty table reads as 0, which is how the party goes without vertical offsets.
double at_rank(const std::vector<double>& table, size_t rank) {
  if (table.empty()) return 0.0;
  return table[std::min(rank, table.size() - 1)];
}

}  // namespace

// --- both lineups ----------------------------------------------------------------

void CombatLineup::_ready() {
  // Keeps a repeated _ready from connecting the resize signal again; the deferred layout below
  // still runs each time.
  if (!subscribed_) {
    subscribed_ = true;
    if (engine::Viewport* viewport = get_viewport())
      viewport->size_changed.connect(this, &CombatLineup::layout_marks);
  }
  // After every node of the scene, the host included, has finished its own set-up.
  call_deferred([this] { layout_marks(); });
}

// Null when the path leads nowhere or to a node of another type, so callers have to test the
// result.
CombatStageHost* CombatLineup::host() const {
  return dynamic_cast<CombatStageHost*>(get_node_or_null(background_path));
}

// Recomputes every mark from scratch, so it can be called again at any time after marks, tiles or
// the stage change. Without a host it returns at once and leaves positions and shadows as they
// were.
void CombatLineup::layout_marks() {
  const CombatStageHost* stage_host = host();
  if (!stage_host) return;
  const Rect2 stage = stage_host->get_stage_rect();
  const RankTables& tables = rank_tables();
  const std::vector<engine::Node2D*> marks = mark_nodes();
  for (size_t i = 0; i < marks.size(); ++i) {
    engine::Node2D* node = marks[i];
    const auto* mark = dynamic_cast<const CombatUnitMark*>(node);
    // The infinite point stands for "no tile". A node that is not a CombatUnitMark gets it too,
    // which sends it to the rank position and keeps the tile branch below from using a null mark.
    const Vector2 tactical =
        mark ? stage_host->get_tactical_combatant_position(mark->get_combatant_id())
             : CombatStageHost::infinite_point();
    Vector2 position = tactical;
    // The rank scale applies with or without a tile; a tile multiplies it further below.
    double scale = at_rank(tables.scales, i);
    // By rank alone within the lineup; on a board, by row across both
    // lineups first, so a unit nearer the viewer is drawn over one behind.
    int z = int(std::min<size_t>(i, 4096));
    // Rank position, with y growing downward. On a 1000 by 600 stage at the origin, party rank 1
    // stands at x 220, y 600 - 50 + 0 = 550, and enemy rank 1 at x 780, y 600 - 49 - 8 = 543.
    if (!tactical.is_finite()) {
      position = Vector2(stage.position.x + stage.size.x * at_rank(tables.x_ratios, i),
                         stage.position.y + stage.size.y - baseline_from_stage_bottom +
                             at_rank(tables.y_offsets, i));
    } else {
      scale *= CombatStageHost::mark_scale_for_tile(stage_host->get_tactical_tile_size());
      const int64_t row = stage_host->get_tactical_combatant_row(mark->get_combatant_id());
      // Each row owns a band of eight z values: row 3, rank 2 gives 3 * 8 + 2 = 26. Holding the
      // rank at 7 stops a long lineup from spilling into the next row's band, and the row cap
      // limits z to 64 * 8 + 7 = 519. A negative row keeps the z taken from the rank.
      if (row >= 0) z = int(std::min<int64_t>(row, 64) * RANKS_PER_ROW + std::min<size_t>(i, 7));
    }
    node->set_position(position);
    node->set_scale(Vector2(scale, scale));
    node->set_z_index(z);
    // A splash ends where the stage does; a bar stays readable however
    // small the mark (the lineup stands unscaled at its host's origin).
    if (auto* burst = node->get_node_as<CombatGooBurst>("GooBurst")) burst->set_stage_rect(stage);
    if (auto* overlay = node->get_node_as<CombatUnitOverlay>("UnitOverlay"))
      overlay->set_display_scale(scale);
    node->queue_redraw();
  }
  // The name setters skip unchanged names, so this call is what gives marks added since the last
  // turn change their proper shadow.
  sync_turn_shadows();
}

// Pulls health by combatant id and leaves position and shadows alone. A mark whose id yields no
// status keeps the values it already shows.
void CombatLineup::apply_encounter_state(const CombatEncounterState* encounter_state) {
  if (!encounter_state) return;
  for (engine::Node2D* node : mark_nodes()) {
    auto* mark = dynamic_cast<CombatUnitMark*>(node);
    if (!mark) continue;
    const std::string id = mark->get_combatant_id();
    if (id.empty()) continue;
    if (const auto status = encounter_state->combatant_status(id))
      mark->set_health(status->current_hp, status->max_hp);
  }
}

// --- party -----------------------------------------------------------------------

CombatPartyLineup::CombatPartyLineup() : CombatPartyLineup("PartyLineup") {}
// The baseline is a public field set here as a starting value, so an owner may change it later;
// the next layout picks it up.
CombatPartyLineup::CombatPartyLineup(std::string name) : CombatLineup(std::move(name)) {
  baseline_from_stage_bottom = 50.0;
}

// The pointers are borrowed from the child list, so they should be used at once and not kept
// across changes to the children. Child order is preserved because it defines the rank.
std::vector<CombatCharacterMark*> CombatPartyLineup::get_marks() const {
  std::vector<CombatCharacterMark*> out;
  for (engine::Node* child : get_children())
    if (auto* mark = dynamic_cast<CombatCharacterMark*>(child)) out.push_back(mark);
  return out;
}

// Same marks in the same order as get_marks, widened to the node type the shared layout works on.
std::vector<engine::Node2D*> CombatPartyLineup::mark_nodes() const {
  const std::vector<CombatCharacterMark*> marks = get_marks();
  return std::vector<engine::Node2D*>(marks.begin(), marks.end());
}

// Built on the first call and shared by all party lineups. The middle table is left empty on
// purpose, so heroes stand exactly on the baseline.
const CombatLineup::RankTables& CombatPartyLineup::rank_tables() const {
  static const RankTables tables{{std::begin(RANK_X_RATIOS), std::end(RANK_X_RATIOS)},
                                 {},
                                 {std::begin(RANK_SCALES), std::end(RANK_SCALES)}};
  return tables;
}

// The index is not used; the name in the entry decides. A turn that is not friendly passes "", so
// a hero lit by name stops matching.
void CombatPartyLineup::apply_active_turn(int64_t active_index,
                                          const engine::Dictionary& active_turn) {
  (void)active_index;
  const CombatTurnEntry entry = CombatTurnEntry::from_dictionary(active_turn);
  set_active_character_name(entry.is_friendly() ? entry.name : "");
}

// Returns early for the same name, which spares a pass over the marks when a turn is announced
// twice.
void CombatPartyLineup::set_active_character_name(const std::string& character_name) {
  if (character_name == active_name_) return;
  active_name_ = character_name;
  sync_turn_shadows();
}

// Sets the shadow on every mark, on or off, so the previous one goes dark in the same pass.
// Matching is by label, not by id: two marks with the same label light up together.
void CombatPartyLineup::sync_turn_shadows() {
  for (CombatCharacterMark* mark : get_marks())
    mark->set_turn_shadow_active(mark->get_character_label() == active_name_);
}

// --- enemies -----------------------------------------------------------------------

CombatEnemyLineup::CombatEnemyLineup() : CombatEnemyLineup("EnemyLineup") {}
CombatEnemyLineup::CombatEnemyLineup(std::string name) : CombatLineup(std::move(name)) {
  // One pixel less than the party's baseline, so an enemy without an offset stands one pixel lower
  // on the stage.
  baseline_from_stage_bottom = 49.0;
}

std::vector<CombatEnemyMark*> CombatEnemyLineup::get_marks() const {
  std::vector<CombatEnemyMark*> out;
  for (engine::Node* child : get_children())
    if (auto* mark = dynamic_cast<CombatEnemyMark*>(child)) out.push_back(mark);
  return out;
}

std::vector<engine::Node2D*> CombatEnemyLineup::mark_nodes() const {
  const std::vector<CombatEnemyMark*> marks = get_marks();
  return std::vector<engine::Node2D*>(marks.begin(), marks.end());
}

// Unlike the party's tables this one carries vertical offsets, which stagger the enemies around
// their baseline; a negative offset lifts a mark.
const CombatLineup::RankTables& CombatEnemyLineup::rank_tables() const {
  static const RankTables tables{{std::begin(RANK_X_RATIOS), std::end(RANK_X_RATIOS)},
                                 {std::begin(RANK_Y_OFFSETS), std::end(RANK_Y_OFFSETS)},
                                 {std::begin(RANK_SCALES), std::end(RANK_SCALES)}};
  return tables;
}

// The counterpart of the party's handler: a turn that is not an enemy's passes "" and takes the
// light from the enemy named before.
void CombatEnemyLineup::apply_active_turn(int64_t active_index,
                                          const engine::Dictionary& active_turn) {
  (void)active_index;
  const CombatTurnEntry entry = CombatTurnEntry::from_dictionary(active_turn);
  set_active_enemy_name(entry.is_enemy() ? entry.name : "");
}

void CombatEnemyLineup::set_active_enemy_name(const std::string& enemy_name) {
  if (enemy_name == active_name_) return;
  active_name_ = enemy_name;
  sync_turn_shadows();
}

// Labels are compared here as well, so enemies sharing a name share the shadow.
void CombatEnemyLineup::sync_turn_shadows() {
  for (CombatEnemyMark* mark : get_marks())
    mark->set_turn_shadow_active(mark->get_enemy_label() == active_name_);
}

// An exact text match, which is why ids are turned into text when stored and trimmed when
// selected.
bool CombatEnemyLineup::is_targetable_id(const std::string& id) const {
  return std::find(targetable_ids_.begin(), targetable_ids_.end(), id) != targetable_ids_.end();
}

// The new list must be complete before the selection is checked against it. With "a" selected, a
// new list of "b" and "c" clears the selection, while "a" and "c" keeps it.
void CombatEnemyLineup::set_targetable_enemy_ids(const engine::Array& enemy_ids) {
  targetable_ids_.clear();
  for (const engine::Variant& id : enemy_ids) targetable_ids_.push_back(id.stringify());
  if (!is_targetable_id(selected_id_)) selected_id_.clear();
  sync_target_marks();
}

// Both fields are emptied before the marks are told, so no mark stays highlighted from the old
// list.
void CombatEnemyLineup::clear_targetable_enemy_ids() {
  targetable_ids_.clear();
  selected_id_.clear();
  sync_target_marks();
}

// With "a" and "b" targetable, " b " selects "b", while "x" clears whatever was selected. An
// unknown id therefore does not leave the old choice standing.
void CombatEnemyLineup::set_selected_target_id(const std::string& enemy_id) {
  std::string id = engine::strip(enemy_id);
  if (!id.empty() && !is_targetable_id(id)) id.clear();
  if (id == selected_id_) return;
  selected_id_ = id;
  sync_target_marks();
}

// Pushes both flags to each mark from the lists kept here; every change to those lists has to end
// with this call.
void CombatEnemyLineup::sync_target_marks() {
  for (CombatEnemyMark* mark : get_marks()) {
    const std::string id = mark->get_combatant_id();
    mark->set_targetable(is_targetable_id(id));
    // The empty test keeps a mark without an id from showing as selected when nothing is.
    mark->set_selected_target(!selected_id_.empty() && id == selected_id_);
  }
}

// Marks that are not targetable are passed over before the hit test, so one standing in front does
// not block a tap on a targetable mark behind it.
std::string CombatEnemyLineup::get_enemy_id_at_screen_position(Vector2 screen_position) const {
  const std::vector<CombatEnemyMark*> marks = get_marks();
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    const CombatEnemyMark* mark = *it;
    if (!is_targetable_id(mark->get_combatant_id())) continue;
    if (mark->contains_screen_point(screen_position)) return mark->get_combatant_id();
  }
  return "";
}

}  // namespace vellicor
