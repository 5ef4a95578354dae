// The map scene. Until the act map lands, PLAY on the start screen opens a
// plain parchment stand-in here, so the main road has its first step.
#include <memory>

#include "engine/canvas/node_2d.h"
#include "engine/ui/label.h"
#include "game_assets/game_fonts.h"
#include "scenes/all_scenes.h"
#include "ui/main_menu_parchment_surface.h"

namespace vellicor {

namespace {

std::unique_ptr<engine::Node> build_parchment_canvas_stand_in() {
  auto root = std::make_unique<engine::Node2D>("ParchmentCanvas");
  root->create_child<MainMenuParchmentSurface>("ParchmentSurface");
  auto* note = root->create_child<engine::Label>("StandInNote", "The act map is not drawn yet.");
  note->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
  note->set_vertical_alignment(engine::Control::VerticalAlignment::CENTER);
  note->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  note->add_theme_font_override("font", engine::get_font_face(engine::FontFace::ROCKNROLL));
  note->add_theme_font_size_override("font_size", 36);
  note->add_theme_color_override("font_color", engine::Color(0.18, 0.12, 0.065, 1.0));
  // Last: a minimum size that grows while the note is outside the tree
  // would move its right edge.
  note->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  return root;
}

}  // namespace

void register_map_scenes(engine::SceneRegistry& registry) {
  registry.add("scenes/map/parchment_canvas", build_parchment_canvas_stand_in);
  register_map_canvas_scenes(registry);
  register_map_path_scenes(registry);
  register_act_map_scenes(registry);
}

}  // namespace vellicor
