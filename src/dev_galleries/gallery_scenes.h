// Each gallery's part of register_dev_galleries_scenes, in the file that
// builds it; only the folder's own files call these.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

// scenes/dev/empty: a scene with nothing in it.
void add_empty_scene(engine::SceneRegistry& registry);
// scenes/dev/draw_gallery: every canvas draw command on one screen.
void add_draw_gallery_scene(engine::SceneRegistry& registry);
// scenes/dev/three_d_gallery: meshes, light and blending in sub-viewports.
void add_three_d_gallery_scene(engine::SceneRegistry& registry);
// scenes/dev/ui_gallery: every UI control in its states, an off-screen rich-text box.
void add_ui_gallery_scene(engine::SceneRegistry& registry);
// scenes/dev/content_sheet: every generated picture on one sheet.
void add_content_sheet_scene(engine::SceneRegistry& registry);
// scenes/dev/parchment_widgets: the parchment widget family on one sheet.
void add_parchment_widgets_sheet(engine::SceneRegistry& registry);

}  // namespace vellicor
