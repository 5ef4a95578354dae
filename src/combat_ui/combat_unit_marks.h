// The unit marks on the battle stage as the scene root's parts ask for them:
// the marks among the children of its "PartyLineup" and "EnemyLineup",
// party first, in child order. The lineups are looked up anew on every use
// (the scene may lack either), so a view is a cheap value made on demand.
// A missing lineup or mark is never an error: the queries answer "none" and
// the battle runs on (steps play at once, texts float over the stage).
//
// Sources: combat_unit_marks.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {
class Node;
class Node2D;
}  // namespace vellicor::engine

namespace vellicor {

class CombatEncounterState;
class CombatEnemyLineup;
class CombatPartyLineup;
class CombatUnitMark;

class CombatUnitMarks {
 public:
  explicit CombatUnitMarks(const engine::Node& stage_root) : root_(stage_root) {}

  CombatPartyLineup* party() const;
  CombatEnemyLineup* enemies() const;
  std::vector<CombatUnitMark*> all() const;
  // The mark node of a combatant: the first that answers that id; null for
  // "" or none.
  engine::Node2D* node_of(const std::string& combatant_id) const;
  CombatUnitMark* find(const std::string& combatant_id) const;

  bool is_defeated(const std::string& combatant_id) const;
  // Whether the mark plays `animation` (any, when empty) right now.
  bool is_playing(const std::string& combatant_id, const std::string& animation) const;
  bool any_animating() const;
  // The centre of the mark's hit bounds on the canvas (its origin without
  // bounds); false without a mark.
  bool hit_point(const std::string& combatant_id, engine::Vector2& screen_point) const;
  // The mark's hit bounds (figure, ring room and bar) in viewport pixels;
  // none without a mark.
  std::optional<engine::Rect2> screen_hit_bounds(const std::string& combatant_id) const;
  // Starts a model animation ("attack", "take_damage", "death", "idle");
  // the mark that plays it, or null for another name or no mark.
  CombatUnitMark* play(const std::string& combatant_id, const std::string& animation) const;
  void freeze_all(bool frozen) const;
  // The targetable enemy under a viewport point, topmost first; "" for none.
  std::string enemy_at(engine::Vector2 screen_position) const;
  // Hit points of every mark from the model's snapshots.
  void apply_encounter(const CombatEncounterState* model) const;

 private:
  const engine::Node& root_;
};

}  // namespace vellicor
