/*
 * Adds the development scenes to the registry passed in by calling one function per scene, and
 * defines the empty one here, whose factory makes a new bare node on each call.
 */
#include "dev_galleries/dev_galleries_scenes.h"

#include "dev_galleries/gallery_scenes.h"

#include <memory>

namespace vellicor {

void register_dev_galleries_scenes(engine::SceneRegistry& registry) {
  add_empty_scene(registry);
  add_draw_gallery_scene(registry);
  add_three_d_gallery_scene(registry);
  add_ui_gallery_scene(registry);
  add_content_sheet_scene(registry);
  add_parchment_widgets_sheet(registry);
}

void add_empty_scene(engine::SceneRegistry& registry) {
  // The smallest thing a run can open.
  registry.add("scenes/dev/empty", [] { return std::make_unique<engine::Node>("Empty"); });
}

}  // namespace vellicor
