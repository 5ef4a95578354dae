/*
 * Assembles unit marks from plain options. A builder creates the mark, copies the options into its
 * fields, loads its art and adds the named child nodes, the overlay with its health bar last. The
 * roster functions turn a rank into such options. The caller receives the whole tree through one
 * unique_ptr and decides where to attach it.
 */
#include "combat_ui/combat_unit_mark_builders.h"

#include "combat/combat_demo_roster.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_circle_shadow.h"
#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_goo_burst.h"
#include "combat_ui/combat_parchment_health_bar.h"
#include "combat_ui/combat_ui_assets.h"
#include "combat_ui/combat_unit_overlay.h"
#include "engine/canvas/animated_sprite_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/render/resource_loader.h"

namespace vellicor {

namespace {

// The mark owns the overlay and the overlay owns the bar; the raw pointer only serves to attach
// the one to the other.
void add_overlay(engine::Node& mark) {
  auto* overlay = mark.add_child(std::make_unique<CombatUnitOverlay>("UnitOverlay"));
  auto bar = std::make_unique<CombatParchmentHealthBar>("HealthBar");
  bar->set_health_bar_shader(engine::ResourceLoader::load_shader(COMBAT_HEALTH_BAR_SHADER));
  overlay->add_child(std::move(bar));
}

}  // namespace

std::unique_ptr<CombatCharacterMark> make_character_mark(const CharacterMarkOptions& options) {
  auto mark = std::make_unique<CombatCharacterMark>(
      options.combatant_id.empty() ? std::string("CharacterMark") : options.combatant_id);
  // An empty id stays empty here; only the node's name falls back to a default.
  mark->combatant_id = options.combatant_id;
  mark->character_label = options.character_label;
  mark->rank_index = options.rank_index;
  mark->hat_style = options.hat_style;
  mark->face_style = options.face_style;
  mark->use_melee_animation = options.use_melee_animation;
  // A caller can still replace this before attaching the mark, as the battle scene does with its
  // root's shader.
  mark->mark_shader = engine::ResourceLoader::load_shader(COMBAT_MARK_SHADER);
  mark->add_child(std::make_unique<CombatCircleShadow>("MeleeCircleShadow"));
  auto* stack = mark->add_child(std::make_unique<engine::Node2D>("SpriteStack"));
  stack->add_child(std::make_unique<engine::Sprite2D>("BodySprite"));
  stack->add_child(std::make_unique<engine::Sprite2D>("FaceSprite"));
  stack->add_child(std::make_unique<engine::Sprite2D>("HatSprite"));
  stack->add_child(std::make_unique<engine::AnimatedSprite2D>("MeleeAnimatedSprite"));
  add_overlay(*mark);
  return mark;
}

std::unique_ptr<CombatEnemyMark> make_enemy_mark(const EnemyMarkOptions& options) {
  auto mark = std::make_unique<CombatEnemyMark>(
      options.combatant_id.empty() ? std::string("EnemyMark") : options.combatant_id);
  mark->combatant_id = options.combatant_id;
  mark->enemy_label = options.enemy_label;
  mark->rank_index = options.rank_index;
  mark->mark_shader = engine::ResourceLoader::load_shader(COMBAT_MARK_SHADER);
  mark->sprite_sheet = engine::ResourceLoader::load_texture(COMBAT_BLOB_SHEET);
  mark->add_child(std::make_unique<CombatCircleShadow>("CircleShadow"));
  mark->add_child(std::make_unique<engine::AnimatedSprite2D>("Sprite"));
  mark->add_child(std::make_unique<CombatGooBurst>("GooBurst"));
  add_overlay(*mark);
  return mark;
}

CharacterMarkOptions roster_hero_mark_options(int rank) {
  CharacterMarkOptions o;
  // The rank indexes the roster directly, so it must be a valid position in it.
  o.combatant_id = CombatDemoRoster::HEROES[rank].id;
  o.character_label = CombatDemoRoster::HEROES[rank].name;
  o.rank_index = rank;
  o.hat_style = rank;
  // Shifted by one against the hat: ranks 0, 1, 2, 3 wear hats 0, 1, 2, 3 and faces 1, 2, 3, 0, so
  // no two heroes share either.
  o.face_style = (rank + 1) % 4;
  return o;
}

EnemyMarkOptions roster_blob_mark_options(int rank) {
  // The values follow the field order of EnemyMarkOptions. Swapping its two strings there would
  // still compile and exchange id and label.
  return {CombatDemoRoster::BLOBS[rank].id, CombatDemoRoster::BLOBS[rank].name, rank};
}

}  // namespace vellicor
