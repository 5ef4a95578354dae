// The start screen and the ritual cavern backdrop.
#include "menu/main_menu_scene.h"
#include "scenes/all_scenes.h"

namespace vellicor {

void register_menu_scenes(engine::SceneRegistry& registry) {
  registry.add(MAIN_MENU_SCENE, build_main_menu_scene);
  registry.add(RITUAL_BACKDROP_SCENE, build_ritual_backdrop_scene);
}

}  // namespace vellicor
