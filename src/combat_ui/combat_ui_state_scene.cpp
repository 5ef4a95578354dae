#include "combat_ui/combat_ui_state_scene.h"

#include "combat_ui/combat_background.h"
#include "combat_ui/combat_parchment_surface.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_ui_assets.h"
#include "engine/canvas/camera_2d.h"
#include "engine/render/resource_loader.h"

namespace vellicor {

std::unique_ptr<engine::Node> build_combat_ui_state_scene() {
  auto root = std::make_unique<CombatBackground>();
  root->set_mark_shader(engine::ResourceLoader::load_shader(COMBAT_MARK_SHADER));
  root->show_dice_roll_overlay = true;

  // Paper under the backdrop, which leaves the inside of its margin open.
  auto* paper = root->add_child(std::make_unique<CombatParchmentSurface>("ParchmentSurface"));
  paper->set_z_index(-100);
  paper->set_parchment_shader(engine::ResourceLoader::load_shader(COMBAT_PARCHMENT_SHADER));

  root->add_child(std::make_unique<CombatTurnController>());
  root->add_child(std::make_unique<CombatTurnOrderBeads>());
  root->add_child(std::make_unique<engine::Camera2D>("CombatCamera"));
  return root;
}

}  // namespace vellicor
