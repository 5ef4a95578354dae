/*
 * Builds the start screen and the ritual cavern backdrop as node trees and registers both builders
 * under their scene names. Each tree starts with the parchment child and ends with the screen
 * effects, with one sprite per picture under a layers node in between. The start screen preloads
 * its pictures as a batch before its sprites ask for them. The ritual tree hangs its layers under
 * a stage node that rescales them whenever the viewport changes size.
 */
#include "menu/main_menu_scene.h"

#include <algorithm>
#include <iterator>

#include "engine/canvas/sprite_2d.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader.h"
#include "engine/scene/viewport.h"
#include "engine/ui/texture_rect.h"
#include "menu/main_menu_parallax_background.h"
#include "menu/quorvan_ritual_parallax_backdrop.h"
#include "menu/title_hanging_sign.h"
#include "parchment_widgets/game_screen_effects.h"
#include "parchment_widgets/window_parchment_surface.h"

namespace vellicor {

using engine::ResourceLoader;
using engine::Vector2;

namespace {

// A missing picture warns once inside the loader; its sprite stays empty.
engine::Sprite2D* add_layer(engine::Node& layers, const char* name, const char* picture) {
  auto* sprite = layers.create_child<engine::Sprite2D>(name);
  sprite->set_texture(ResourceLoader::load_texture(picture));
  return sprite;
}

void add_parchment(engine::Node& parent) {
  auto* surface = parent.create_child<WindowParchmentSurface>("ParchmentSurface");
  surface->parchment_shader = ResourceLoader::load_shader(PROCEDURAL_PARCHMENT_SHADER);
}

void add_screen_effects(engine::Node& parent) {
  auto* effects = parent.create_child<GameScreenEffects>("ScreenEffects");
  effects->effects_shader = ResourceLoader::load_shader(GAME_SCREEN_EFFECTS_SHADER);
  effects->create_child<engine::ColorRect>(EFFECT_RECT_NAME);
}

// Scales the cavern backdrop to cover the window from its base size,
// centred, so no edge of the window shows past the pictures.
class RitualBackdropStage : public engine::Node2D {
 public:
  RitualBackdropStage() : Node2D("RitualBackdropStage") {}
  // Later resizes arrive through the signal; the direct call covers the size the viewport already
  // has.
  void _ready() override {
    if (engine::Viewport* v = get_viewport())
      v->size_changed.connect(this, &RitualBackdropStage::fit);
    fit();
  }
  void fit() {
    // Found by name at each call, so the name must match the one build_ritual_backdrop_scene gives
    // the child.
    auto* backdrop = get_node_as<QuorvanRitualParallaxBackdrop>("Backdrop");
    engine::Viewport* v = get_viewport();
    if (!backdrop || !v) return;
    Vector2 size = v->get_size().to_vector2();
    Vector2 base = backdrop->get_base_size();
    // The larger ratio covers both axes: a 1000 x 500 base in a 1200 x 1000 window gives max(1.2,
    // 2) = 2, so the backdrop spans 2000 x 1000 and its position becomes (-400, 0).
    double s = std::max(size.x / base.x, size.y / base.y);
    // Written as a negation so that a NaN ratio returns too; a zero-sized window keeps the last
    // scale.
    if (!(s > 0)) return;
    backdrop->set_scale(Vector2(s, s));
    backdrop->set_position((size - base * s) * 0.5);
  }
};

}  // namespace

std::unique_ptr<engine::Node> build_main_menu_scene() {
  auto root = std::make_unique<MainMenuParallaxBackground>("MainMenu");
  add_parchment(*root);
  auto* layers = root->create_child<engine::Node>(MainMenuParallaxBackground::LAYER_NODE_PATH);
  // The layers are the start's largest pictures: decoded side by side.
  ResourceLoader::preload_textures(
      {std::begin(MAIN_MENU_LAYER_PICTURES), std::end(MAIN_MENU_LAYER_PICTURES)});
  // Names and pictures pair up by index and the names set the count, so the picture list must be
  // at least as long.
  for (size_t i = 0; i < std::size(MainMenuParallaxBackground::DEFAULT_LAYER_NAMES); ++i)
    add_layer(*layers, MainMenuParallaxBackground::DEFAULT_LAYER_NAMES[i],
              MAIN_MENU_LAYER_PICTURES[i]);
  root->create_child<TitleHangingSign>(MainMenuParallaxBackground::TITLE_SIGN_NODE_PATH);
  add_screen_effects(*root);
  return root;
}

std::unique_ptr<engine::Node> build_ritual_backdrop_scene() {
  auto root = std::make_unique<engine::Node2D>("RitualBackdropDev");
  add_parchment(*root);
  auto* stage = root->create_child<RitualBackdropStage>();
  auto* backdrop = stage->create_child<QuorvanRitualParallaxBackdrop>("Backdrop");
  auto* layers = backdrop->create_child<engine::Node2D>(ParallaxLayerBackdrop::LAYERS_PATH);
  // fit() maps this point to the middle of the window.
  const Vector2 centre = backdrop->get_base_size() * 0.5;
  size_t i = 0;
  // Specs and pictures run in step, five each: "PlayFloor" at index 2 gets play_floor.png. A spec
  // added without a picture would read past the array.
  for (const auto& spec : QuorvanRitualParallaxBackdrop::LAYERS) {
    engine::Sprite2D* sprite = add_layer(*layers, spec.name, RITUAL_LAYER_PICTURES[i++]);
    sprite->set_position(centre);
  }
  add_screen_effects(*root);
  return root;
}

void register_menu_scenes(engine::SceneRegistry& registry) {
  // The start screen is the first thing a player sees: its layers decode
  // while the window and GL start.
  registry.add(MAIN_MENU_SCENE, build_main_menu_scene,
               {std::begin(MAIN_MENU_LAYER_PICTURES), std::end(MAIN_MENU_LAYER_PICTURES)});
  registry.add(RITUAL_BACKDROP_SCENE, build_ritual_backdrop_scene);
}

}  // namespace vellicor
