// The node both unit marks are (a hero's CombatCharacterMark, an enemy's
// CombatEnemyMark), with the status they keep alike: hit points, target
// and selection, shown by the unit overlay, and the ground shadow lit
// during the unit's turn. A mark finds its "UnitOverlay" (a
// CombatUnitOverlay) and its shadow child at set-up and says where its
// figure's ink lies and whether its figure stands on a shadow; a missing
// overlay or shadow is skipped.
//
// Coordinates are the mark's own: the origin on the ground between the
// figure's feet, y downward.
#pragma once

#include <cstdint>
#include <string>

#include "combat_ui/combat_unit_mark.h"
#include "engine/canvas/node_2d.h"

namespace vellicor {

class CombatUnitOverlay;

class CombatUnitMarkNode : public engine::Node2D, public CombatUnitMark {
 public:
  // Exported settings: a scene sets them before the mark enters the tree.
  int64_t max_hp = 1;
  int64_t current_hp = 1;
  engine::Color shadow_color{0.13, 0.08, 0.04, 0.22};
  engine::Color active_shadow_color{0.96, 0.84, 0.54, 0.42};

  // max_hp = max(1, new max); current clamped to 0 .. max_hp. Never animates.
  void set_health(int64_t new_current_hp, int64_t new_max_hp) override;
  void set_turn_shadow_active(bool active) override;
  bool is_turn_shadow_active() const { return turn_shadow_active_; }
  void set_targetable(bool targetable) override;
  bool is_targetable() const override { return targetable_; }
  void set_selected_target(bool selected) override;
  bool is_selected_target() const override { return selected_target_; }

  // The rectangle the figure's ink covers.
  virtual engine::Rect2 get_ink_bounds() const = 0;
  // The overlay's, else the fallback around the ink bounds.
  engine::Rect2 get_target_hit_bounds() const override;
  bool contains_screen_point(engine::Vector2 screen_position) const override;

 protected:
  explicit CombatUnitMarkNode(std::string name) : engine::Node2D(std::move(name)) {}

  struct ShadowShape {
    engine::Vector2 offset;
    engine::Vector2 radius;
  };
  // Whether the figure stands on its shadow (while it is not defeated).
  virtual bool shows_shadow() const = 0;
  virtual ShadowShape shadow_shape() const = 0;
  // After the health or the turn shadow changed; nothing unless the mark
  // draws something of them itself.
  virtual void on_status_drawn_changed() {}

  // The overlay's bounds, health, ring and visibility from the status.
  void sync_overlay();
  // The shadow's place, visibility and colour (a circle shadow's radii).
  void configure_shadow();
  // Overlay and shadow hidden once the mark is defeated.
  void sync_defeated_look();

  engine::NodeRef<CombatUnitOverlay> overlay_;
  engine::NodeRef<engine::Node2D> shadow_;

 private:
  bool turn_shadow_active_ = false;
  bool targetable_ = false;
  bool selected_target_ = false;
};

}  // namespace vellicor
