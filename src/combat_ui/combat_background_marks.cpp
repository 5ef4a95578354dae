// What the combat scene root asks of the unit marks and the lineups: whether
// a combatant has a mark, whether it animates or is down, where it stands,
// and the target rings and health of the enemy and party lineups. The battle
// runs without any of them: steps then play at once, texts float over the
// stage's centre and taps on enemies are left alone.
#include "combat_ui/combat_background.h"

namespace vellicor {

engine::Node2D* CombatBackground::find_mark_node(const std::string&) const {
  return nullptr;
}

bool CombatBackground::mark_exists(const std::string& combatant_id) const {
  return find_mark_node(combatant_id) != nullptr;
}

bool CombatBackground::mark_is_defeated(const std::string&) const {
  return false;
}

bool CombatBackground::mark_is_playing(const std::string&, const std::string&) const {
  return false;
}

bool CombatBackground::mark_hit_point(const std::string&, engine::Vector2&) const {
  return false;
}

void CombatBackground::play_mark_animation(const std::string&, const std::string&) {}

void CombatBackground::connect_mark_signals(const std::string&) {}

void CombatBackground::connect_all_mark_signals() {}

bool CombatBackground::any_mark_animating() const {
  return false;
}

void CombatBackground::freeze_marks(bool) {}

std::string CombatBackground::enemy_id_at_screen_position(engine::Vector2) const {
  return "";
}

bool CombatBackground::has_enemy_lineup() const {
  return false;
}

void CombatBackground::sync_lineup_target_indicators() {}

void CombatBackground::apply_encounter_to_lineups() {}

}  // namespace vellicor
