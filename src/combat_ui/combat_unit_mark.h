// What both kinds of unit mark (a hero's CombatCharacterMark, an enemy's
// CombatEnemyMark) answer, so the lineups, the scene root and combat play
// treat them alike: ask a node with dynamic_cast<CombatUnitMark*>.
//
// Coordinates are the mark's own: the origin on the ground between the
// figure's feet, y growing downward. Frames count from 0 and frame 0 of a
// combat animation is never announced; the idle animation announces
// nothing. A mark that has started "death" is defeated for good.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"

namespace vellicor::engine {
class CanvasItem;
}

namespace vellicor {

class CombatUnitMark {
 public:
  virtual ~CombatUnitMark() = default;

  // (combatant_id, model_animation, sprite_animation, frame)
  engine::Signal<const std::string&, const std::string&, const std::string&, int64_t>
      combat_animation_frame_reached;
  // (combatant_id, model_animation, sprite_animation); the mark is already
  // idle again (unless it died) when listeners hear it.
  engine::Signal<const std::string&, const std::string&, const std::string&>
      combat_animation_finished;

  virtual std::string get_combatant_id() const = 0;
  virtual std::string get_active_model_animation() const = 0;

  virtual void play_idle() = 0;
  virtual void play_attack() = 0;
  virtual void play_take_damage() = 0;
  virtual void play_death() = 0;
  virtual bool is_combat_animation_playing() const = 0;
  virtual bool is_defeated() const = 0;
  virtual void set_combat_animation_frozen(bool frozen) = 0;

  virtual engine::Rect2 get_target_hit_bounds() const = 0;
  // The viewport point in the mark's coordinates, tested against the hit
  // bounds (left and top edges inside, right and bottom outside).
  virtual bool contains_screen_point(engine::Vector2 screen_position) const = 0;

  virtual void set_health(int64_t current_hp, int64_t max_hp) = 0;
  virtual void set_turn_shadow_active(bool active) = 0;
  virtual void set_targetable(bool targetable) = 0;
  virtual bool is_targetable() const = 0;
  virtual void set_selected_target(bool selected) = 0;
  virtual bool is_selected_target() const = 0;
};

// The health bar a mark without an overlay assumes: 54 x 7, centred on
// x = 0, its top 17 above the ink bounds' top.
engine::Rect2 fallback_health_bar_rect(engine::Rect2 ink_bounds);
// Without an overlay: the ink bounds grown by 18 merged with the fallback
// bar grown by 8.
engine::Rect2 fallback_target_hit_bounds(engine::Rect2 ink_bounds);
// `screen_position` through the inverse of the item's whole transform to
// the viewport, inside `bounds`. An item whose transform cannot be inverted
// (a zero scale) or is not finite contains no point.
bool item_contains_screen_point(const engine::CanvasItem& item, engine::Rect2 bounds,
                                engine::Vector2 screen_position);

}  // namespace vellicor
