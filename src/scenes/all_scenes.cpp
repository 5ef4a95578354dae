#include "scenes/all_scenes.h"

namespace vellicor {

void register_all_scenes(engine::SceneRegistry& registry) {
  register_dev_scenes(registry);
  register_crafting_scenes(registry);
  register_forge_scenes(registry);
  register_draw_gallery_scene(registry);
  register_ui_gallery_scene(registry);
  register_three_d_gallery_scene(registry);
  register_content_sheet_scene(registry);
  register_ui_scenes(registry);
  register_combat_scenes(registry);
  register_menu_scenes(registry);
  register_map_scenes(registry);
}

void add_root_nodes(engine::SceneTree& tree) {
  (void)tree;
}

}  // namespace vellicor
