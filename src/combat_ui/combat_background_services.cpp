// The battle's named children as the root finds, makes and reads them:
// turn controller, beads, camera, event bus and director, impact feedback,
// action bar, lineups and the tactical grid; and the parchment mark
// material they share.
#include <memory>

#include "combat/combat_demo_roster.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_impact_feedback.h"
#include "combat_ui/combat_presentation_director.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/camera_2d.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

namespace {

// A named child of the wanted class, found again while the reference is empty.
template <typename T>
T* lookup(const engine::Node& self, engine::NodeRef<T>& ref, const char* name) {
  // A child that is not there yet leaves the reference empty, so the next call searches again and
  // finds one added later. Callers must therefore be ready for null.
  if (!ref) ref.reset(self.get_node_as<T>(name));
  return ref.get();
}

}  // namespace

// The default encounter is built on the first request and then shared, so all callers work on the
// same model.
std::shared_ptr<CombatEncounterState> CombatBackground::get_encounter_state() {
  if (!encounter_) encounter_ = CombatDemoRoster::build_default_encounter();
  return encounter_;
}

CombatTurnController* CombatBackground::get_turn_controller() {
  return lookup(*this, turn_controller_, "TurnController");
}

CombatTurnOrderBeads* CombatBackground::get_turn_order_beads() {
  return lookup(*this, beads_, "TurnOrderBeads");
}

CombatTacticalGrid* CombatBackground::get_tactical_grid() {
  return lookup(*this, grid_, "TacticalGrid");
}

engine::Camera2D* CombatBackground::get_combat_camera() {
  return lookup(*this, camera_, "CombatCamera");
}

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

// The lineups are looked up through a fresh CombatUnitMarks on each call; no reference to them is
// kept here.
CombatPartyLineup* CombatBackground::get_party_lineup() const {
  return CombatUnitMarks(*this).party();
}

CombatEnemyLineup* CombatBackground::get_enemy_lineup() const {
  return CombatUnitMarks(*this).enemies();
}

engine::Node2D* CombatBackground::get_combatant_mark(const std::string& combatant_id) const {
  return CombatUnitMarks(*this).node_of(combatant_id);
}

// --- the camera shake -----------------------------------------------------------------

void CombatBackground::ensure_impact_feedback() {
  CombatImpactFeedback* impact = get_impact_feedback();
  if (!impact) return;
  // The size is passed on at every call, even when the signal is already connected, so calling
  // this again also refreshes it.
  impact->set_viewport_size(layout_->viewport_size());
  // Asking the signal itself makes repeated calls harmless without a flag; the handler is attached
  // once.
  if (!impact->camera_offset_changed.is_connected(this,
                                                  &CombatBackground::on_camera_offset_changed))
    impact->camera_offset_changed.connect(this, &CombatBackground::on_camera_offset_changed);
}

void CombatBackground::on_camera_offset_changed(Vector2 offset) {
  // An offset that is not finite counts as no shake, so it cannot push the camera to an undefined
  // place. The offset is stored first because the layout then brings the camera up to date.
  camera_shake_offset_ = offset.is_finite() ? offset : Vector2();
  layout_->sync_camera();
}

// --- the mark material ------------------------------------------------------------------

void CombatBackground::set_mark_shader(std::shared_ptr<engine::Shader> shader) {
  // Only the shader is replaced here. The material built from the old one stays in use until
  // configure_mark_material runs again.
  mark_shader_ = std::move(shader);
  queue_redraw();
}

void CombatBackground::configure_mark_material() {
  // Without a shader the material is dropped, and the calls below then hand out null, which clears
  // it from the root and the grid.
  if (!mark_shader_) {
    mark_material_.reset();
  } else if (!mark_material_ || mark_material_->get_shader() != mark_shader_) {
    // Rebuilt only when the shader has changed, so repeated calls keep one shared material along
    // with any parameters set on it since.
    mark_material_ = std::make_shared<engine::ShaderMaterial>(mark_shader_);
    // The names must match the parameters the shader declares, or the values have no effect.
    const std::pair<const char*, double> params[] = {
        {"seed", 20260620.0},        {"grain_strength", 0.16},     {"edge_wear", 0.16},
        {"ink_tint_strength", 0.36}, {"paper_tint_strength", 0.2}, {"saturation_strength", 0.72},
        {"brightness_limit", 0.86},
    };
    for (const auto& [name, value] : params) mark_material_->set_shader_parameter(name, value);
  }
  // Handed out even when nothing was rebuilt, so that nodes created since the last call get it
  // too.
  set_material(mark_material_);
  if (CombatTacticalGrid* grid = get_tactical_grid()) grid->set_material(mark_material_);
  // The overlay takes the material only while it is in use, and is not made here.
  if (engine::Node* overlay = get_node_or_null("DiceRollOverlay")) {
    if (auto* item = dynamic_cast<engine::CanvasItem*>(overlay))
      item->set_material(show_dice_roll_overlay ? mark_material_ : nullptr);
  }
}

// --- the tactical grid -------------------------------------------------------------------

void CombatBackground::ensure_tactical_grid() {
  CombatTacticalGrid* grid = get_tactical_grid();
  // A grid that is switched off is hidden and not removed, so it can be shown again as it was; if
  // none exists, none is made.
  if (!show_tactical_grid) {
    if (grid) grid->hide();
    return;
  }
  if (!grid) {
    auto made = std::make_unique<CombatTacticalGrid>();
    made->set_z_index(1);
    // Set before the grid joins the tree, so that it has its head room from the start.
    made->head_room_tiles = HEAD_ROOM_TILES;
    grid = add_child(std::move(made));
    // The reference is filled from the returned pointer, which spares the next call a search by
    // name.
    grid_.reset(grid);
  }
  grid->show();
  // A grid made just now has missed configure_mark_material, so it gets the current material here.
  grid->set_material(mark_material_);
}

}  // namespace vellicor
