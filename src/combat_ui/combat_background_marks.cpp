// What the combat scene root asks of the unit marks and the lineups: whether
// a combatant has a mark, whether it animates or is down, where it stands,
// and the target rings and health of the enemy and party lineups. The battle
// runs without any of them: steps then play at once, texts float over the
// stage's centre and taps on enemies are left alone.
#include "combat/combat_animation_names.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_unit_mark.h"

namespace vellicor {

namespace {

// Turns combatant ids into marks and passes the battle's requests on to them. Lookups start from
// the two lineups found by child name and walk their children afresh, so nothing is cached and a
// mark added or removed is noticed at the next call. Playback, freezing and signal connections go
// to the marks, while target rings, enemy hits and encounter state go to the lineups. A missing
// lineup or mark turns a request into a no-op or a neutral answer.
CombatUnitMark* as_mark(engine::Node* node) {
  return dynamic_cast<CombatUnitMark*>(node);
}

// The marks of both lineups, party first, in child order.
std::vector<CombatUnitMark*> all_marks(const CombatPartyLineup* party,
                                       const CombatEnemyLineup* enemies) {
  // Holds borrowed pointers, good only while the lineups keep these children; use the list at once
  // and do not store it.
  std::vector<CombatUnitMark*> out;
  for (const engine::Node* lineup :
       {static_cast<const engine::Node*>(party), static_cast<const engine::Node*>(enemies)}) {
    if (!lineup) continue;
    for (int i = 0; i < lineup->get_child_count(); ++i)
      if (CombatUnitMark* m = as_mark(lineup->get_child(i))) out.push_back(m);
  }
  return out;
}

}  // namespace

CombatPartyLineup* CombatBackground::get_party_lineup() const {
  return get_node_as<CombatPartyLineup>("PartyLineup");
}

CombatEnemyLineup* CombatBackground::get_enemy_lineup() const {
  return get_node_as<CombatEnemyLineup>("EnemyLineup");
}

// The first match wins, so a party mark hides an enemy mark with the same id. The result is cast
// across to Node2D, and callers needing the mark's own interface cast it back with as_mark.
engine::Node2D* CombatBackground::get_combatant_mark(const std::string& combatant_id) const {
  if (combatant_id.empty()) return nullptr;
  for (CombatUnitMark* m : all_marks(get_party_lineup(), get_enemy_lineup()))
    if (m->get_combatant_id() == combatant_id) return dynamic_cast<engine::Node2D*>(m);
  return nullptr;
}

bool CombatBackground::mark_exists(const std::string& combatant_id) const {
  return get_combatant_mark(combatant_id) != nullptr;
}

// False also when there is no mark; mark_exists tells the two cases apart.
bool CombatBackground::mark_is_defeated(const std::string& combatant_id) const {
  const CombatUnitMark* m = as_mark(get_combatant_mark(combatant_id));
  return m && m->is_defeated();
}

// An empty animation name matches whatever is playing. While an attack plays, "" and the attack's
// name give true and the death's name gives false.
bool CombatBackground::mark_is_playing(const std::string& combatant_id,
                                       const std::string& animation) const {
  const CombatUnitMark* m = as_mark(get_combatant_mark(combatant_id));
  if (!m || !m->is_combat_animation_playing()) return false;
  return animation.empty() || m->get_active_model_animation() == animation;
}

// Writes screen_point only when it returns true, so the caller's value survives a missing mark.
bool CombatBackground::mark_hit_point(const std::string& combatant_id,
                                      engine::Vector2& screen_point) const {
  engine::Node2D* node = get_combatant_mark(combatant_id);
  const CombatUnitMark* m = as_mark(node);
  if (!node || !m) return false;
  const engine::Rect2 bounds = m->get_target_hit_bounds();
  const engine::Transform2D to_canvas = node->get_global_transform();
  // One positive side is enough to use the centre; bounds with no extent fall back to the node's
  // origin. Bounds at (-20, -80) sized 40 by 80 give the local point (0, -40), which is then
  // carried through the global transform.
  screen_point = bounds.size.x > 0 || bounds.size.y > 0 ? to_canvas.xform(bounds.get_center())
                                                        : to_canvas.origin;
  return true;
}

// A name outside these four returns early, so it neither starts anything nor freezes the mark
// during a hit stop.
void CombatBackground::play_mark_animation(const std::string& combatant_id,
                                           const std::string& animation) {
  CombatUnitMark* m = as_mark(get_combatant_mark(combatant_id));
  if (!m) return;
  if (animation == CombatAnimationNames::ATTACK)
    m->play_attack();
  else if (animation == CombatAnimationNames::TAKE_DAMAGE)
    m->play_take_damage();
  else if (animation == CombatAnimationNames::DEATH)
    m->play_death();
  else if (animation == CombatAnimationNames::IDLE)
    m->play_idle();
  else
    return;
  // A reaction released together with a hit stop starts frozen.
  if (hit_stop_remaining_ > 0.0) m->set_combat_animation_frozen(true);
}

// Each signal is checked before connecting, so repeated calls leave one connection and a frame or
// finish is not handled twice.
void CombatBackground::connect_mark_signals(const std::string& combatant_id) {
  CombatUnitMark* m = as_mark(get_combatant_mark(combatant_id));
  if (!m) return;
  if (!m->combat_animation_frame_reached.is_connected(this,
                                                      &CombatBackground::on_mark_frame_reached))
    m->combat_animation_frame_reached.connect(this, &CombatBackground::on_mark_frame_reached);
  if (!m->combat_animation_finished.is_connected(this,
                                                 &CombatBackground::on_mark_animation_finished))
    m->combat_animation_finished.connect(this, &CombatBackground::on_mark_animation_finished);
}

// Connects by id rather than by pointer, so a mark is reached only if its id is non-empty and not
// already used by an earlier mark.
void CombatBackground::connect_all_mark_signals() {
  for (CombatUnitMark* m : all_marks(get_party_lineup(), get_enemy_lineup()))
    connect_mark_signals(m->get_combatant_id());
}

bool CombatBackground::any_mark_animating() const {
  for (CombatUnitMark* m : all_marks(get_party_lineup(), get_enemy_lineup()))
    if (m->is_combat_animation_playing()) return true;
  return false;
}

// Reaches only the marks present now; an animation started later in the hit stop is frozen by
// play_mark_animation.
void CombatBackground::freeze_marks(bool frozen) {
  for (CombatUnitMark* m : all_marks(get_party_lineup(), get_enemy_lineup()))
    m->set_combat_animation_frozen(frozen);
}

// An empty id means no enemy was found there or there is no enemy lineup; has_enemy_lineup
// separates the two.
std::string CombatBackground::enemy_id_at_screen_position(engine::Vector2 screen_position) const {
  const CombatEnemyLineup* enemies = get_enemy_lineup();
  return enemies ? enemies->get_enemy_id_at_screen_position(screen_position) : std::string();
}

bool CombatBackground::has_enemy_lineup() const {
  return get_enemy_lineup() != nullptr;
}

void CombatBackground::sync_lineup_target_indicators() {
  CombatEnemyLineup* enemies = get_enemy_lineup();
  if (!enemies) return;
  // Without a pending selection the rings are cleared, so this must run again after a selection
  // ends as well as when it changes.
  if (!has_pending_target_selection()) {
    enemies->clear_targetable_enemy_ids();
    return;
  }
  engine::Array ids;
  for (const std::string& id : pending_target_ids_) ids.push_back(id);
  enemies->set_targetable_enemy_ids(ids);
  enemies->set_selected_target_id(pending_target_id_);
}

void CombatBackground::apply_encounter_to_lineups() {
  // The local shared pointer keeps the model alive while the lineups work from the raw one. Either
  // lineup may be missing without holding back the other.
  const std::shared_ptr<CombatEncounterState> model = get_encounter_state();
  if (!model) return;
  if (CombatPartyLineup* party = get_party_lineup()) party->apply_encounter_state(model.get());
  if (CombatEnemyLineup* enemies = get_enemy_lineup()) enemies->apply_encounter_state(model.get());
}

}  // namespace vellicor
