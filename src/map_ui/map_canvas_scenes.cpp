// Dev scenes of the map's canvas: aged paper with the inked terrain under the
// hex overlay, and a camera that drags, pinches and wheel-zooms within the
// tiles. "scenes/dev/map_canvas" paints the paper and terrain through the
// parchment shader; "scenes/dev/map_canvas_chunks" paints paper only, on the
// CPU in chunks.
#include "map_ui/map_scenes.h"

#include <memory>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/resource_loader.h"
#include "map_ui/parchment_hex_overlay.h"
#include "map_ui/touch_camera_controller.h"
#include "parchment_widgets/parchment_background.h"

namespace vellicor {

namespace {

enum class PaperMode { SHADER, CHUNKS };

std::unique_ptr<engine::Node> build_map_canvas(PaperMode mode) {
  auto root = std::make_unique<engine::Node2D>("MapCanvas");

  auto background = std::make_unique<ParchmentBackground>();
  background->set_camera_path("../Camera");
  if (mode == PaperMode::SHADER) {
    background->use_shader_texture = true;
    background->parchment_shader =
        engine::ResourceLoader::load_shader(ParchmentBackground::DEFAULT_PARCHMENT_SHADER);
    background->terrain_enabled = true;
    background->terrain_use_heightmap_mask = true;
    background->terrain_strength = 0.85;
  } else {
    background->use_procedural_texture = true;
  }
  root->add_child(std::move(background));

  auto overlay = std::make_unique<ParchmentHexOverlay>();
  overlay->region_labels_enabled = true;
  const engine::Rect2 terrain = overlay->effective_world_bounds();
  const double radius = overlay->hex_radius;
  root->add_child(std::move(overlay));

  auto camera = std::make_unique<engine::Camera2D>("Camera");
  camera->set_position(terrain.get_center());
  root->add_child(std::move(camera));

  // The tiles' centres cover the terrain grown by one hex radius; the view
  // may pan out to their outer corners.
  auto controller = std::make_unique<TouchCameraController>();
  controller->camera_path = "../Camera";
  controller->playable_bounds = terrain.grow(2.0 * radius);
  root->add_child(std::move(controller));
  return root;
}

}  // namespace

void add_map_canvas_scenes(engine::SceneRegistry& registry) {
  registry.add("scenes/dev/map_canvas", [] { return build_map_canvas(PaperMode::SHADER); });
  registry.add("scenes/dev/map_canvas_chunks", [] { return build_map_canvas(PaperMode::CHUNKS); });
}

}  // namespace vellicor
