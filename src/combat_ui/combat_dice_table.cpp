/*
 * Puts the dice of an action's result on an overlay under the stage node and tells that overlay
 * which units to stay clear of. Both show_for_result() forms turn their result into a roll
 * dictionary and go through show(), which remembers the two unit ids that units_showing() and
 * keep_units_clear() read later. overlay() creates the node when needed, while find() and the
 * const queries only look. The dice setting is asked anew on each call, so switching it needs no
 * extra step here.
 */
#include "combat_ui/combat_dice_table.h"

#include <optional>
#include <vector>

#include "combat/combat_dice_roll_data.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_layout.h"
#include "combat_ui/combat_unit_mark.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/node_2d.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;

CombatDiceRollOverlay* CombatDiceTable::overlay() {
  if (!collab_.are_dice_shown()) return nullptr;
  // The held reference comes first, then an overlay already under the stage, which is taken over
  // with the settings it has; only a new one gets the z index, material and rectangle below.
  if (!overlay_) overlay_.reset(find());
  if (overlay_) return overlay_.get();
  auto made = std::make_unique<CombatDiceRollOverlay>();
  made->set_z_index(80);
  CombatDiceRollOverlay* overlay = collab_.get_stage_node().add_child(std::move(made));
  overlay_.reset(overlay);
  overlay->set_material(collab_.get_mark_material());
  overlay->set_layout_rect(layout_.stage_rect());
  return overlay;
}

CombatDiceRollOverlay* CombatDiceTable::find() const {
  if (!collab_.are_dice_shown()) return nullptr;
  return collab_.get_stage_node().get_node_as<CombatDiceRollOverlay>("DiceRollOverlay");
}

Dictionary CombatDiceTable::snapshot() {
  CombatDiceRollOverlay* table = overlay();
  if (!table) return Dictionary{{"visible", false}, {"dice", engine::Array()}};
  return table->get_roll_snapshot();
}

void CombatDiceTable::advance(double delta) {
  if (CombatDiceRollOverlay* table = overlay()) table->advance_roll_animation(delta);
}

bool CombatDiceTable::show_for_result(const ActionResult& result) {
  if (!collab_.are_dice_shown()) return false;
  return show(CombatDiceRollData::build_from_result(result), result.actor_id.value_or(""),
              result.target_id.value_or(""));
}

bool CombatDiceTable::show_for_result(const Dictionary& result) {
  if (!collab_.are_dice_shown()) return false;
  return show(CombatDiceRollData::build(result), "", "");
}

bool CombatDiceTable::is_tumbling() const {
  // Reads the held reference instead of calling overlay(), so asking never creates a table.
  const CombatDiceRollOverlay* table = collab_.are_dice_shown() ? overlay_.get() : nullptr;
  return table && !table->has_shown_reveal();
}

bool CombatDiceTable::show(const Dictionary& roll, const std::string& actor_id,
                           const std::string& target_id) {
  // An empty roll returns before anything changes: no overlay is made and the ids of the previous
  // roll stay.
  if (roll.empty()) return false;
  CombatDiceRollOverlay* table = overlay();
  if (!table) return false;
  // The ids are set first because keep_units_clear() reads them. The signal comes last, so a
  // listener finds the roll already handed to the overlay.
  actor_id_ = actor_id;
  target_id_ = target_id;
  keep_units_clear(*table);
  table->show_roll(roll);
  roll_shown.emit();
  return true;
}

std::vector<std::string> CombatDiceTable::units_showing() const {
  const CombatDiceRollOverlay* table = collab_.are_dice_shown() ? overlay_.get() : nullptr;
  std::vector<std::string> out;
  if (!table || !table->is_visible()) return out;
  for (const std::string& id : {actor_id_, target_id_})
    if (!id.empty()) out.push_back(id);
  return out;
}

void CombatDiceTable::place_on_stage() {
  CombatDiceRollOverlay* table = find();
  if (!table) return;
  keep_units_clear(*table);
  table->set_layout_rect(layout_.stage_rect());
}

void CombatDiceTable::share_material() const {
  // Looked up directly, not through find(): that gives null while the dice are off, just when the
  // material has to be taken away.
  if (auto* table = collab_.get_stage_node().get_node_as<engine::CanvasItem>("DiceRollOverlay"))
    table->set_material(collab_.are_dice_shown() ? collab_.get_mark_material() : nullptr);
}

void CombatDiceTable::keep_units_clear(CombatDiceRollOverlay& table) const {
  // The table never hides the blow it rolls for, and hides as little of
  // the rest of the fight as the stage allows.
  const CombatUnitMarks marks(collab_.get_stage_node());
  std::vector<Rect2> keep_clear, bystanders;
  for (const std::string& id : {actor_id_, target_id_})
    if (const std::optional<Rect2> bounds = marks.screen_hit_bounds(id))
      keep_clear.push_back(*bounds);
  // Defeated units and marks without an id reserve no room. A roll shown from a dictionary has no
  // unit ids, so every other mark with bounds counts as a bystander.
  for (const CombatUnitMark* mark : marks.all()) {
    const std::string id = mark->get_combatant_id();
    if (mark->is_defeated() || id.empty() || id == actor_id_ || id == target_id_) continue;
    if (const std::optional<Rect2> bounds = marks.screen_hit_bounds(id))
      bystanders.push_back(*bounds);
  }
  table.set_keep_clear(std::move(keep_clear), std::move(bystanders));
}

}  // namespace vellicor
