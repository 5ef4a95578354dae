/*
 * Keeps a mark's hit points, target flags and turn light, and hands them on to two optional
 * children, the overlay and the shadow. Each setter stores its value first and then syncs, so the
 * children are written from the mark's own fields. A health change reaches the overlay and the
 * drawing hook but not the shadow, which hides on defeat through sync_defeated_look or the next
 * configure_shadow.
 */
#include "combat_ui/combat_unit_mark_node.h"

#include <algorithm>

#include "combat_ui/combat_circle_shadow.h"
#include "combat_ui/combat_unit_overlay.h"

namespace vellicor {

void CombatUnitMarkNode::set_health(int64_t new_current_hp, int64_t new_max_hp) {
  // The maximum is settled first because it is the clamp's upper bound. Being at least 1, it keeps
  // the range valid: 5 of 0 is stored as 1 of 1.
  max_hp = std::max<int64_t>(1, new_max_hp);
  current_hp = std::clamp<int64_t>(new_current_hp, 0, max_hp);
  sync_overlay();
  on_status_drawn_changed();
}

void CombatUnitMarkNode::set_turn_shadow_active(bool active) {
  if (active == turn_shadow_active_) return;
  turn_shadow_active_ = active;
  configure_shadow();
  on_status_drawn_changed();
}

void CombatUnitMarkNode::set_targetable(bool targetable) {
  if (targetable == targetable_) return;
  targetable_ = targetable;
  sync_overlay();
}

void CombatUnitMarkNode::set_selected_target(bool selected) {
  if (selected == selected_target_) return;
  selected_target_ = selected;
  sync_overlay();
}

engine::Rect2 CombatUnitMarkNode::get_target_hit_bounds() const {
  if (const CombatUnitOverlay* overlay = overlay_.get()) return overlay->get_target_hit_bounds();
  return fallback_target_hit_bounds(get_ink_bounds());
}

bool CombatUnitMarkNode::contains_screen_point(engine::Vector2 screen_position) const {
  return item_contains_screen_point(*this, get_target_hit_bounds(), screen_position);
}

void CombatUnitMarkNode::sync_overlay() {
  CombatUnitOverlay* overlay = overlay_.get();
  if (!overlay) return;
  overlay->set_z_index(20);
  overlay->set_visible(!is_defeated());
  overlay->set_unit_bounds(get_ink_bounds());
  overlay->set_health(current_hp, max_hp);
  overlay->set_targetable(targetable_);
  overlay->set_selected(selected_target_);
}

void CombatUnitMarkNode::configure_shadow() {
  engine::Node2D* shadow = shadow_.get();
  if (!shadow) return;
  const ShadowShape shape = shadow_shape();
  shadow->set_visible(shows_shadow() && !is_defeated());
  shadow->set_position(shape.offset);
  shadow->set_z_index(-2);
  shadow->set_material(nullptr);
  // Radii and colour go only to a circle shadow. Another kind of shadow node still gets its place
  // and visibility, but does not show the turn light.
  if (auto* circle = dynamic_cast<CombatCircleShadow*>(shadow))
    circle->configure(shape.radius, turn_shadow_active_ ? active_shadow_color : shadow_color);
}

void CombatUnitMarkNode::sync_defeated_look() {
  if (CombatUnitOverlay* overlay = overlay_.get()) overlay->set_visible(!is_defeated());
  if (engine::Node2D* shadow = shadow_.get()) shadow->set_visible(shows_shadow() && !is_defeated());
}

}  // namespace vellicor
