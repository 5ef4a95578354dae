// Crafting scenes: the side-pour screen, the pouring flow, and the molten
// liquid cell, whose droplet sprite child the liquid mold server's cells carry (the server itself
// is never shown; a screen that wants to show a cell instances this scene).
#include <algorithm>
#include <cmath>
#include <memory>

#include "crafting/molten_liquid_cell.h"
#include "crafting_ui/molten_pouring_flow.h"
#include "crafting_ui/molten_side_pour_scene.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/render/texture.h"
#include "scenes/all_scenes.h"

namespace vellicor {

namespace {

// A round drop of molten metal: a pale hot core through orange to a soft,
// transparent rim, so scaled-down drops still read as liquid.
engine::Image make_droplet_image(int size) {
  engine::Image image = engine::Image::create(size, size);
  const double centre = 0.5 * size;
  const double radius = 0.5 * size - 0.5;
  const engine::Color core(1.0, 0.93, 0.62, 1.0);
  const engine::Color rim(0.93, 0.36, 0.08, 1.0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - centre;
      const double dy = y + 0.5 - centre;
      const double t = std::sqrt(dx * dx + dy * dy) / radius;
      if (t >= 1.0) continue;
      engine::Color c = core.lerp(rim, engine::smoothstep(0.1, 0.85, t));
      // One pixel of feathering at the edge.
      c.a = engine::clampf((1.0 - t) * radius, 0.0, 1.0);
      image.set_pixel(x, y, c);
    }
  }
  return image;
}

std::unique_ptr<engine::Node> build_molten_liquid_cell() {
  auto root = std::make_unique<engine::Node2D>("MoltenLiquidCell");
  auto* droplet =
      root->add_child(std::make_unique<engine::Sprite2D>(MOLTEN_LIQUID_CELL_SPRITE_NAME));
  droplet->set_texture(
      engine::ImageTexture::create_from_image(make_droplet_image(MOLTEN_DROPLET_TEXTURE_SIZE)));
  return root;
}

}  // namespace

void register_crafting_scenes(engine::SceneRegistry& registry) {
  registry.add(MOLTEN_LIQUID_CELL_SCENE, build_molten_liquid_cell);
  register_mold_editor_scenes(registry);
  registry.add(MOLTEN_SIDE_POUR_SCENE, build_molten_side_pour_scene);
  registry.add(MOLTEN_POURING_FLOW_SCENE, build_molten_pouring_flow_scene);
}

}  // namespace vellicor
