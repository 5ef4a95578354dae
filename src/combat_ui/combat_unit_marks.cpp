/*
 * Turns combatant ids into mark nodes and runs queries and animation commands on them. Lookups by
 * id go through node_of, which scans the list that all() gathers from both lineups. Nothing is
 * cached between calls, so a returned pointer is only as good as the scene tree at that moment.
 */
#include "combat_ui/combat_unit_marks.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_animation_names.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_unit_mark.h"
#include "engine/canvas/node_2d.h"

namespace vellicor {

namespace {

CombatUnitMark* as_mark(engine::Node* node) {
  return dynamic_cast<CombatUnitMark*>(node);
}

}  // namespace

CombatPartyLineup* CombatUnitMarks::party() const {
  return root_.get_node_as<CombatPartyLineup>("PartyLineup");
}

CombatEnemyLineup* CombatUnitMarks::enemies() const {
  return root_.get_node_as<CombatEnemyLineup>("EnemyLineup");
}

std::vector<CombatUnitMark*> CombatUnitMarks::all() const {
  std::vector<CombatUnitMark*> out;
  // The order decides who wins when two marks answer the same id: a hero is found before an enemy.
  const engine::Node* lineups[] = {party(), enemies()};
  for (const engine::Node* lineup : lineups) {
    if (!lineup) continue;
    for (int i = 0; i < lineup->get_child_count(); ++i)
      if (CombatUnitMark* m = as_mark(lineup->get_child(i))) out.push_back(m);
  }
  return out;
}

engine::Node2D* CombatUnitMarks::node_of(const std::string& combatant_id) const {
  // Without this check an empty id would match the first mark whose own id is empty.
  if (combatant_id.empty()) return nullptr;
  for (CombatUnitMark* m : all())
    if (m->get_combatant_id() == combatant_id) return dynamic_cast<engine::Node2D*>(m);
  return nullptr;
}

CombatUnitMark* CombatUnitMarks::find(const std::string& combatant_id) const {
  // A dynamic_cast of null gives null, so an unknown id passes through without a check of its own.
  return as_mark(node_of(combatant_id));
}

bool CombatUnitMarks::is_defeated(const std::string& combatant_id) const {
  const CombatUnitMark* m = find(combatant_id);
  return m && m->is_defeated();
}

bool CombatUnitMarks::is_playing(const std::string& combatant_id,
                                 const std::string& animation) const {
  const CombatUnitMark* m = find(combatant_id);
  if (!m || !m->is_combat_animation_playing()) return false;
  return animation.empty() || m->get_active_model_animation() == animation;
}

bool CombatUnitMarks::any_animating() const {
  for (CombatUnitMark* m : all())
    if (m->is_combat_animation_playing()) return true;
  return false;
}

bool CombatUnitMarks::hit_point(const std::string& combatant_id,
                                engine::Vector2& screen_point) const {
  // Node and mark are one object seen through two bases: the node supplies the transform, the mark
  // the bounds.
  engine::Node2D* node = node_of(combatant_id);
  const CombatUnitMark* m = as_mark(node);
  if (!node || !m) return false;
  const engine::Rect2 bounds = m->get_target_hit_bounds();
  const engine::Transform2D to_canvas = node->get_global_transform();
  // One positive side is enough to use the centre: bounds of 0 by 40 give their middle, while 0 by
  // 0 falls back to the node's origin. The output is written only on the path that returns true.
  screen_point = bounds.size.x > 0 || bounds.size.y > 0 ? to_canvas.xform(bounds.get_center())
                                                        : to_canvas.origin;
  return true;
}

std::optional<engine::Rect2> CombatUnitMarks::screen_hit_bounds(
    const std::string& combatant_id) const {
  engine::Node2D* node = node_of(combatant_id);
  const CombatUnitMark* m = as_mark(node);
  if (!node || !m) return std::nullopt;
  const engine::Rect2 b = m->get_target_hit_bounds();
  // Two opposite corners are mapped and the size is their difference, so the rectangle takes on
  // whatever scale the mapping applies.
  const engine::Vector2 a = node->get_screen_point(b.position);
  const engine::Vector2 z = node->get_screen_point(b.end());
  return engine::Rect2(a, z - a);
}

CombatUnitMark* CombatUnitMarks::play(const std::string& combatant_id,
                                      const std::string& animation) const {
  CombatUnitMark* m = find(combatant_id);
  if (!m) return nullptr;
  // The name is matched before anything starts, so a null result means that no animation was asked
  // of the mark, be it for an unknown id or an unknown name.
  if (animation == CombatAnimationNames::ATTACK)
    m->play_attack();
  else if (animation == CombatAnimationNames::TAKE_DAMAGE)
    m->play_take_damage();
  else if (animation == CombatAnimationNames::DEATH)
    m->play_death();
  else if (animation == CombatAnimationNames::IDLE)
    m->play_idle();
  else
    return nullptr;
  return m;
}

void CombatUnitMarks::freeze_all(bool frozen) const {
  for (CombatUnitMark* m : all()) m->set_combat_animation_frozen(frozen);
}

std::string CombatUnitMarks::enemy_at(engine::Vector2 screen_position) const {
  const CombatEnemyLineup* lineup = enemies();
  return lineup ? lineup->get_enemy_id_at_screen_position(screen_position) : std::string();
}

void CombatUnitMarks::apply_encounter(const CombatEncounterState* model) const {
  // Without a model the marks keep the hit points they show.
  if (!model) return;
  if (CombatPartyLineup* p = party()) p->apply_encounter_state(model);
  if (CombatEnemyLineup* e = enemies()) e->apply_encounter_state(model);
}

}  // namespace vellicor
