/*
 * Registers the development scenes under their paths with the registry passed in, one call per
 * scene, and defines the empty one here as a factory returning a bare node.
 */
#include "dev_galleries/dev_galleries.h"

#include <memory>

namespace vellicor {

void register_dev_galleries(engine::SceneRegistry& registry) {
  register_empty_scene(registry);
  register_draw_gallery_scene(registry);
  register_three_d_gallery_scene(registry);
  register_ui_gallery_scene(registry);
  register_content_sheet_scene(registry);
  register_parchment_widgets_sheet(registry);
}

void register_empty_scene(engine::SceneRegistry& registry) {
  // The smallest thing a run can open.
  registry.add("scenes/dev/empty", [] { return std::make_unique<engine::Node>("Empty"); });
}

}  // namespace vellicor
