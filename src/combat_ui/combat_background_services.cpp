// The battle's presentation services as the root finds and lays them out:
// event bus and director, impact feedback, action bar and dice roll overlay.
#include <algorithm>

#include "combat/combat_dice_roll_data.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_impact_feedback.h"
#include "combat_ui/combat_presentation_director.h"
#include "combat_ui/combat_stage_layout.h"
#include "combat_ui/combat_unit_mark.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/render/shader_material.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

template <typename T>
T* lookup(const engine::Node& self, engine::NodeRef<T>& ref, const char* name) {
  if (!ref) ref.reset(self.get_node_as<T>(name));
  return ref.get();
}

}  // namespace

CombatEventBus* CombatBackground::get_combat_event_bus() {
  return lookup(*this, bus_, "EventBus");
}

CombatPresentationDirector* CombatBackground::get_presentation_director() {
  return lookup(*this, director_, "PresentationDirector");
}

CombatImpactFeedback* CombatBackground::get_impact_feedback() {
  return lookup(*this, impact_, "ImpactFeedback");
}

CombatActionBar* CombatBackground::get_action_bar() {
  return lookup(*this, action_bar_, "ActionBar");
}

void CombatBackground::ensure_impact_feedback() {
  CombatImpactFeedback* impact = get_impact_feedback();
  if (!impact) return;
  impact->set_viewport_size(layout_->viewport_size());
  if (!impact->camera_offset_changed.is_connected(this,
                                                  &CombatBackground::on_camera_offset_changed))
    impact->camera_offset_changed.connect(this, &CombatBackground::on_camera_offset_changed);
}

void CombatBackground::on_camera_offset_changed(Vector2 offset) {
  camera_shake_offset_ = offset.is_finite() ? offset : Vector2();
  layout_->sync_camera();
}

CombatDiceRollOverlay* CombatBackground::get_dice_roll_overlay() {
  if (!show_dice_roll_overlay) return nullptr;
  if (CombatDiceRollOverlay* overlay = lookup(*this, dice_overlay_, "DiceRollOverlay"))
    return overlay;
  auto made = std::make_unique<CombatDiceRollOverlay>();
  made->set_z_index(80);
  CombatDiceRollOverlay* overlay = add_child(std::move(made));
  dice_overlay_.reset(overlay);
  overlay->set_material(mark_material_);
  layout_->place_dice_overlay();
  return overlay;
}

CombatDiceRollOverlay* CombatBackground::find_dice_roll_overlay() const {
  return show_dice_roll_overlay ? get_node_as<CombatDiceRollOverlay>("DiceRollOverlay") : nullptr;
}

Dictionary CombatBackground::get_dice_roll_overlay_snapshot() {
  CombatDiceRollOverlay* overlay = get_dice_roll_overlay();
  if (!overlay) return Dictionary{{"visible", false}, {"dice", engine::Array()}};
  return overlay->get_roll_snapshot();
}

void CombatBackground::advance_dice_roll_overlay(double delta) {
  if (CombatDiceRollOverlay* overlay = get_dice_roll_overlay())
    overlay->advance_roll_animation(delta);
}

bool CombatBackground::show_dice_roll_for_action_result(const ActionResult& action_result) {
  if (!show_dice_roll_overlay) return false;
  return show_dice_roll(CombatDiceRollData::build_from_result(action_result),
                        action_result.actor_id.value_or(""), action_result.target_id.value_or(""));
}

bool CombatBackground::show_dice_roll_for_action_result(const Dictionary& action_result) {
  if (!show_dice_roll_overlay) return false;
  return show_dice_roll(CombatDiceRollData::build(action_result));
}

bool CombatBackground::show_dice_roll(const Dictionary& roll, const std::string& actor_id,
                                      const std::string& target_id) {
  if (roll.empty()) return false;
  CombatDiceRollOverlay* overlay = get_dice_roll_overlay();
  if (!overlay) return false;
  // The table never hides the blow it rolls for, and hides as little of
  // the rest of the fight as the stage allows.
  const CombatUnitMarks marks(*this);
  std::vector<Rect2> keep_clear, bystanders;
  for (const std::string& id : {actor_id, target_id})
    if (const std::optional<Rect2> bounds = marks.screen_hit_bounds(id))
      keep_clear.push_back(*bounds);
  for (const CombatUnitMark* mark : marks.all()) {
    const std::string id = mark->get_combatant_id();
    if (mark->is_defeated() || id.empty() || id == actor_id || id == target_id) continue;
    if (const std::optional<Rect2> bounds = marks.screen_hit_bounds(id))
      bystanders.push_back(*bounds);
  }
  overlay->set_keep_clear(std::move(keep_clear), std::move(bystanders));
  overlay->show_roll(roll);
  sync_action_bar_busy();
  return true;
}

}  // namespace vellicor
