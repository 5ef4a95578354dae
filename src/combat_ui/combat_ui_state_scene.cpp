#include "combat_ui/combat_ui_state_scene.h"

#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_impact_feedback.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_parchment_surface.h"
#include "combat_ui/combat_presentation_director.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_ui_assets.h"
#include "combat_ui/combat_unit_mark_builders.h"
#include "engine/canvas/camera_2d.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader_material.h"
#include "engine/ui/texture_rect.h"

namespace vellicor {

std::unique_ptr<engine::Node> build_combat_ui_state_scene() {
  auto root = std::make_unique<CombatBackground>();
  root->set_mark_shader(engine::ResourceLoader::load_shader(COMBAT_MARK_SHADER));
  root->show_dice_roll_overlay = true;
  // Four heroes look alike; the beam says whose turn it is. Under the
  // board's tile wash the backdrop's own faint beam would not show.
  root->show_active_turn_spotlight = true;
  root->active_turn_spotlight_color = engine::Color(1.0, 0.86, 0.46, 0.6);

  // Paper under the backdrop, which leaves the inside of its margin open.
  auto* paper = root->add_child(std::make_unique<CombatParchmentSurface>("ParchmentSurface"));
  paper->set_z_index(-100);
  paper->set_parchment_shader(engine::ResourceLoader::load_shader(COMBAT_PARCHMENT_SHADER));

  root->add_child(std::make_unique<CombatTurnController>());
  // The beads and the action bar stand above the board (z 1), which they
  // never meet, so the paper, backdrop and board draw as one steady picture.
  root->add_child(std::make_unique<CombatTurnOrderBeads>())->set_z_index(2);
  root->add_child(std::make_unique<CombatEventBus>());
  root->add_child(std::make_unique<CombatPresentationDirector>());

  // The impact frame's look is its overlay's shader; without it the overlay
  // shows plain white while an effect runs.
  auto* impact = root->add_child(std::make_unique<CombatImpactFeedback>());
  auto* overlay =
      impact->add_child(std::make_unique<engine::ColorRect>(CombatImpactFeedback::OVERLAY_NAME));
  if (auto shader = engine::ResourceLoader::load_shader(COMBAT_IMPACT_SHADER))
    overlay->set_material(std::make_shared<engine::ShaderMaterial>(shader));

  root->add_child(std::make_unique<engine::Camera2D>("CombatCamera"));
  auto* bar = root->add_child(std::make_unique<CombatActionBar>("ActionBar"));
  bar->set_z_index(2);
  bar->set_mark_shader(root->get_mark_shader());

  // The marks stand on the grid (z 1), below the dice, the hover panel and
  // the floating texts.
  auto* party = root->add_child(std::make_unique<CombatPartyLineup>("PartyLineup"));
  party->set_z_index(5);
  for (int i = 0; i < 4; ++i) {
    auto mark = make_character_mark(roster_hero_mark_options(i));
    mark->mark_shader = root->get_mark_shader();
    party->add_child(std::move(mark));
  }
  auto* enemies = root->add_child(std::make_unique<CombatEnemyLineup>("EnemyLineup"));
  enemies->set_z_index(5);
  for (int i = 0; i < 4; ++i) enemies->add_child(make_enemy_mark(roster_blob_mark_options(i)));
  return root;
}

}  // namespace vellicor
