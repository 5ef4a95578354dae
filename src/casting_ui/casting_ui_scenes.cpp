/*
 * Registers the casting scenes' builders under their paths and supplies the builders for the
 * liquid cell and for the dev stages. The cell is a node with one sprite, whose texture is drawn
 * pixel by pixel. A dev stage wraps a complete pouring flow and, on becoming ready, drives it
 * through mold, cauldron, chain pull and result, stopping at the stage it was given. Each stage is
 * reached by passing through the ones before it, so the order of those calls matters.
 */
#include "casting_ui/casting_ui_scenes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "casting/molten_liquid_cell.h"
#include "casting_ui/mold_editor_scenes.h"
#include "casting_ui/molten_pouring_flow.h"
#include "casting_ui/molten_side_pour_scene.h"
#include "casting_ui/procedural_mold_editor.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/render/texture.h"

namespace vellicor {

namespace {

// A round drop of molten metal: a pale hot core through orange to a soft,
// transparent rim, so scaled-down drops still read as liquid.
engine::Image make_droplet_image(int size) {
  engine::Image image = engine::Image::create(size, size);
  const double centre = 0.5 * size;
  // The half pixel taken off keeps the disc just inside the image's border. For size 16 the centre
  // is 8 and the radius 7.5.
  const double radius = 0.5 * size - 0.5;
  const engine::Color core(1.0, 0.93, 0.62, 1.0);
  const engine::Color rim(0.93, 0.36, 0.08, 1.0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distances are measured from pixel centres, hence the 0.5, which keeps the disc symmetric
      // for even and odd sizes.
      const double dx = x + 0.5 - centre;
      const double dy = y + 0.5 - centre;
      const double t = std::sqrt(dx * dx + dy * dy) / radius;
      // Pixels outside the disc are left as create() made them.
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
  // The root owns the sprite; the returned pointer is only borrowed to set the texture. Code that
  // looks the child up by name depends on this constant.
  auto* droplet =
      root->add_child(std::make_unique<engine::Sprite2D>(MOLTEN_LIQUID_CELL_SPRITE_NAME));
  droplet->set_texture(
      engine::ImageTexture::create_from_image(make_droplet_image(MOLTEN_DROPLET_TEXTURE_SIZE)));
  return root;
}

// Puts a pouring flow into one stage of its road once both are in the tree,
// through the same calls the pointer makes, so each stage can be pictured.
class PouringFlowDevStage : public engine::Control {
 public:
  enum class Stage { POUR_PREP, MID_POUR, RESULT, COOLING };
  PouringFlowDevStage(std::string name, Stage stage) : Control(std::move(name)), stage_(stage) {
    // The wrapper covers the full rect, so it must not take pointer events meant for the flow
    // beneath it.
    set_mouse_filter(MOUSE_FILTER_IGNORE);
  }

  // Walks the flow forward and returns early at the wanted stage. If the flow, its editor or a
  // side-pour scene of the expected type is not found, nothing is driven.
  void _ready() override {
    auto* flow = get_node_as<MoltenPouringFlow>("MoltenPouringFlow");
    ProceduralMoldEditor* editor = flow ? flow->get_mold_editor() : nullptr;
    auto* pour = flow ? dynamic_cast<MoltenSidePourScene*>(flow->get_side_pour_scene()) : nullptr;
    // finish_mold() comes last in the test because it changes the flow: it runs only once both
    // screens are known to exist, and a failure ends the walk.
    if (!editor || !pour || !editor->finish_mold()) return;
    if (stage_ == Stage::POUR_PREP) return;
    pour->prepare_cauldron();
    const engine::Vector2 handle = pour->get_chain_handle_rect().get_center();
    pour->begin_chain_pull_at_screen(handle);
    // 0.52 is the same figure as SidePourSpeedScore::IDEAL_VALVE_OPEN, and y grows downward, so
    // this is a downward pull.
    pour->drag_chain_pull_at_screen(
        handle + engine::Vector2(0, 0.52 * SidePourLayout::CAULDRON_CHAIN_PULL_TRAVEL));
    // Thirty fixed steps make half a second of pouring, independent of the real frame rate.
    for (int i = 0; i < 30; ++i) pour->update_cauldron_pour(1.0 / 60.0);
    // Returns with the chain still held, so the picture shows a pour in progress.
    if (stage_ == Stage::MID_POUR) return;
    // Letting go is the last step for RESULT; COOLING also accepts the result.
    pour->end_chain_pull();
    if (stage_ == Stage::COOLING) pour->accept_pour_result();
  }

 private:
  Stage stage_;
};

std::unique_ptr<engine::Node> build_pouring_flow_dev(PouringFlowDevStage::Stage stage) {
  auto root = std::make_unique<PouringFlowDevStage>("PouringFlowDevStage", stage);
  root->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  // The flow must be a child before the stage becomes ready, since _ready looks it up by name.
  root->add_child_node(build_molten_pouring_flow_scene());
  return root;
}

}  // namespace

void register_casting_ui_scenes(engine::SceneRegistry& registry) {
  registry.add(MOLTEN_LIQUID_CELL_SCENE, build_molten_liquid_cell);
  registry.add(MOLTEN_SIDE_POUR_SCENE, build_molten_side_pour_scene);
  registry.add(MOLTEN_POURING_FLOW_SCENE, build_molten_pouring_flow_scene);
  using Stage = PouringFlowDevStage::Stage;
  registry.add("scenes/dev/pouring_flow_pour_prep",
               [] { return build_pouring_flow_dev(Stage::POUR_PREP); });
  registry.add("scenes/dev/pouring_flow_mid_pour",
               [] { return build_pouring_flow_dev(Stage::MID_POUR); });
  registry.add("scenes/dev/pouring_flow_result",
               [] { return build_pouring_flow_dev(Stage::RESULT); });
  registry.add("scenes/dev/pouring_flow_cooling",
               [] { return build_pouring_flow_dev(Stage::COOLING); });
  add_mold_editor_scenes(registry);
}

}  // namespace vellicor
