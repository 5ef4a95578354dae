/*
 * Connects the combat button's request to a deferred change to the scene it names.
 */
#include "map_ui/combat_scene_launcher.h"

#include "engine/scene/scene_tree.h"
#include "parchment_widgets/parchment_camera_buttons.h"

namespace vellicor {

CombatSceneLauncher::CombatSceneLauncher() : CombatSceneLauncher("CombatSceneLauncher") {}

CombatSceneLauncher::CombatSceneLauncher(std::string name) : Node(std::move(name)) {
  set_process(false);
  set_physics_process(false);
}

void CombatSceneLauncher::_ready() {
  auto* button = combat_button_path.empty()
                     ? nullptr
                     : dynamic_cast<ParchmentCombatButton*>(get_node_or_null(combat_button_path));
  // A missing button, or a node of another kind, leaves the launcher idle.
  if (!button) return;
  // Keeps a repeated _ready from connecting twice and so requesting the scene twice per press.
  if (!button->combat_requested.is_connected(this, &CombatSceneLauncher::open_combat_scene)) {
    button->combat_requested.connect(this, &CombatSceneLauncher::open_combat_scene);
  }
}

void CombatSceneLauncher::open_combat_scene(const std::string& scene_path) {
  if (scene_path.empty()) return;
  // Bound to the launcher: a launcher freed before the idle moment changes nothing.
  call_deferred([this, scene_path] {
    // The tree is looked up when the deferred call runs, since the launcher may have left it by
    // then.
    if (engine::SceneTree* tree = get_tree()) tree->change_scene_to(scene_path);
  });
}

}  // namespace vellicor
