// The development scenes under scenes/dev that show the engine and the
// widget family at work, apart from the game's screens: the draw, UI and 3D
// galleries, the sheet of generated pictures, the parchment widgets on one
// sheet and an empty scene.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

// Every scene below.
void register_dev_galleries(engine::SceneRegistry& registry);

// scenes/dev/empty: a scene with nothing in it.
void register_empty_scene(engine::SceneRegistry& registry);
// scenes/dev/draw_gallery: every canvas draw command on one screen.
void register_draw_gallery_scene(engine::SceneRegistry& registry);
// scenes/dev/three_d_gallery: meshes, light and blending in sub-viewports.
void register_three_d_gallery_scene(engine::SceneRegistry& registry);
// scenes/dev/ui_gallery: every UI control in its states, an off-screen rich-text box.
void register_ui_gallery_scene(engine::SceneRegistry& registry);
// scenes/dev/content_sheet: every generated picture on one sheet.
void register_content_sheet_scene(engine::SceneRegistry& registry);
// scenes/dev/parchment_widgets: the parchment widget family and the combat
// action bar on one sheet.
void register_parchment_widgets_sheet(engine::SceneRegistry& registry);

}  // namespace vellicor
