// Unit marks with their standard children, as the battle stages carry
// them: a hero mark with its sprite stack (swordsman sprite), ground shadow
// and overlay with a parchment health bar; an enemy mark with its sprite,
// ringed shadow, goo burst and overlay. Every missing asset degrades as the
// marks themselves allow (one warning from the loader).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vellicor {

class CombatCharacterMark;
class CombatEnemyMark;

struct CharacterMarkOptions {
  std::string combatant_id;
  std::string character_label = "Hero";
  int64_t rank_index = 0;
  int64_t hat_style = 0;
  int64_t face_style = 0;
  bool use_melee_animation = true;
};

struct EnemyMarkOptions {
  std::string combatant_id;
  std::string enemy_label = "Blob";
  int64_t rank_index = 0;
};

std::unique_ptr<CombatCharacterMark> make_character_mark(const CharacterMarkOptions& options);
std::unique_ptr<CombatEnemyMark> make_enemy_mark(const EnemyMarkOptions& options);

// The marks of the demo roster's hero and blob of a rank (0 to 3): its id
// and name, and for a hero a hat and a face of its own.
CharacterMarkOptions roster_hero_mark_options(int rank);
EnemyMarkOptions roster_blob_mark_options(int rank);

}  // namespace vellicor
