/*
 * Builds the prototype scenes as trees of nodes and gives the registry one builder for each scene
 * name. A builder creates the root, attaches the children and returns the root with its ownership.
 * Some hosts find their children by name, so a renamed child loses its link without a compile
 * error. Of the small node classes here, PullChainStage and BladeOutlineTable draw at the current
 * window size, while FixedSizeFit scales a demo that is laid out at one fixed size.
 */
#include "experiments/experiment_scenes.h"

#include <algorithm>
#include <cstdio>

#include "engine/canvas/animated_sprite_2d.h"
#include "engine/canvas/marker_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/viewport.h"
#include "engine/ui/texture_rect.h"
#include "experiments/beep_animation_preview.h"
#include "experiments/cauldron_3d_chain_pour_demo.h"
#include "experiments/cauldron_3d_tip_reference.h"
#include "experiments/pull_chain.h"
#include "experiments/pull_chain_cauldron_demo.h"
#include "experiments/sword_presentation.h"
#include "experiments/sword_template_outline_overlay.h"
#include "experiments/ugly_analog_clock.h"
#include "experiments/workshop_floor_scenes.h"

namespace vellicor {

using engine::Color;
using engine::ResourceLoader;
using engine::Vector2;

namespace {

// The chain alone: a plain parchment fill over the whole window, and the
// chain's anchor kept at the window's middle.
class PullChainStage : public engine::Node2D {
 public:
  PullChainStage() : Node2D("PullChainDemo") {}

  // The signal tells only of later size changes, so fit also runs once here for the size the
  // window already has.
  void _ready() override {
    if (engine::Viewport* v = get_viewport()) v->size_changed.connect(this, &PullChainStage::fit);
    fit();
  }
  void fit() {
    if (auto* chain = get_node_as<PullChain>("PullChain")) chain->set_viewport_size(window());
    queue_redraw();
  }
  void _draw() override {
    Vector2 w = window();
    draw_rect(engine::Rect2(0, 0, w.x, w.y), PullChainCauldronDemo::BACKDROP_COLOR);
    draw_rect(engine::Rect2(0, 0, w.x, w.y), PullChainCauldronDemo::BACKDROP_EDGE_COLOR, false,
              18.0);
  }

 private:
  Vector2 window() const {
    engine::Viewport* v = get_viewport();
    return v ? v->get_size().to_vector2() : Vector2(1280, 720);
  }
};

// Scales its parent (a demo drawn at a fixed size) uniformly into the
// window, centred; the demo's input maps through the same transform.
class FixedSizeFit : public engine::Node {
 public:
  // `design` is the size the parent is laid out at; a width or height of zero or less leaves the
  // parent untouched.
  explicit FixedSizeFit(Vector2 design) : Node("FixedSizeFit"), design_(design) {}

  void _ready() override {
    if (engine::Viewport* v = get_viewport()) v->size_changed.connect(this, &FixedSizeFit::fit);
    fit();
  }
  // Takes the smaller of the two ratios so that the whole design stays visible. A 1280 by 720
  // design in a 1920 by 1200 window gets min(1.5, 1.67) = 1.5 and moves to (0, 60), leaving equal
  // bands above and below.
  void fit() {
    auto* parent = dynamic_cast<engine::Node2D*>(get_parent());
    engine::Viewport* v = get_viewport();
    if (!parent || !v || design_.x <= 0 || design_.y <= 0) return;
    Vector2 window = v->get_size().to_vector2();
    double k = std::min(window.x / design_.x, window.y / design_.y);
    // Written as a negated test so that NaN is turned away along with zero, as from a window of no
    // height; the parent then keeps its last transform.
    if (!(k > 0)) return;
    parent->set_scale(Vector2(k, k));
    parent->set_position((window - design_ * float(k)) * 0.5f);
  }

 private:
  Vector2 design_;
};

std::shared_ptr<engine::ShaderMaterial> material_for(const char* shader_path) {
  // A missing shader warns once (the loader) and the node draws plain.
  std::shared_ptr<engine::Shader> shader = ResourceLoader::load_shader(shader_path);
  return shader ? std::make_shared<engine::ShaderMaterial>(shader) : nullptr;
}

// The animation is added before any picture loads, so it exists even when none does and then has
// no frames. Loading stops at the first gap: if frame_05 is missing, frames 00 to 04 remain and
// the demo spreads the whole pull over those five.
std::shared_ptr<engine::SpriteFrames> cauldron_tip_frames(const std::string& animation) {
  auto frames = std::make_shared<engine::SpriteFrames>();
  frames->add_animation(animation);
  frames->set_animation_loop(animation, false);
  for (int i = 0; i < CAULDRON_TIP_FORWARD_FRAME_COUNT; ++i) {
    char path[160];
    std::snprintf(path, sizeof path, CAULDRON_TIP_FORWARD_FRAME_PATTERN, i);
    std::shared_ptr<engine::Texture> texture = ResourceLoader::load_texture(path);
    // One warning for a missing sequence, not one per frame.
    if (!texture) break;
    frames->add_frame(animation, texture);
  }
  return frames;
}

// The blade outline's host: a floor and a plain wooden table drawn under the
// overlay's table rectangle at the current window size.
class BladeOutlineTable : public engine::Control {
 public:
  BladeOutlineTable() : Control("BladeOutlineTable") {}

  void _ready() override {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
    queue_redraw();
  }
  // The base class handles the notification first. A resize changes the layout the table is drawn
  // from, so the old drawing no longer fits.
  void _notification(int what) override {
    Control::_notification(what);
    if (what == engine::NOTIFICATION_RESIZED) queue_redraw();
  }
  void _draw() override {
    // The overlay is looked up by node name at each draw; without it only the floor is painted.
    auto* overlay = get_node_as<SwordTemplateOutlineOverlay>("SwordTemplateOutlineOverlay");
    draw_rect(engine::Rect2(Vector2(), get_size()), Color(0.17, 0.12, 0.08));
    if (!overlay) return;
    const SwordTemplateOutlineOverlay::Layout layout = overlay->get_layout();
    // The table stands a little beyond the area the outline is fitted into.
    const engine::Rect2 table = layout.table.grow(float(36 * layout.m));
    draw_rect(table, Color(0.46, 0.31, 0.18));
    // Five lines split the table into six equal planks: on a height of 600 they fall 100 to 500
    // below the top edge. The border is drawn last, over their ends.
    for (int i = 1; i < 6; ++i) {
      double y = table.position.y + table.size.y * i / 6.0;
      draw_line(Vector2(table.position.x, y), Vector2(table.position.x + table.size.x, y),
                Color(0.3, 0.19, 0.1, 0.6), 2.0 * layout.m);
    }
    draw_rect(table, Color(0.22, 0.14, 0.08), false, 4.0 * layout.m);
  }
};

std::unique_ptr<engine::Sprite2D> sprite_of(const char* name, const char* path, bool centered) {
  auto sprite = std::make_unique<engine::Sprite2D>(name);
  sprite->set_centered(centered);
  // A missing picture warns once (the loader) and the sprite stays empty.
  sprite->set_texture(ResourceLoader::load_texture(path));
  return sprite;
}

}  // namespace

std::unique_ptr<engine::Node> build_blade_outline_overlay_scene() {
  auto host = std::make_unique<BladeOutlineTable>();
  host->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  host->create_child<SwordTemplateOutlineOverlay>();
  return host;
}

// The previews lay out at their fixed size; the scene scales them as a whole.
std::unique_ptr<engine::Node> build_sprite_attack_preview_scene() {
  auto preview = std::make_unique<BeepAttackAnimationTest>();
  // FixedSizeFit acts on its direct parent, so it has to be a child of the preview and not a
  // wrapper around it.
  preview->create_child<FixedSizeFit>(preview->viewport_size);
  return preview;
}

std::unique_ptr<engine::Node> build_sprite_walk_preview_scene() {
  auto preview = std::make_unique<BeepWalkAnimationTest>();
  preview->create_child<FixedSizeFit>(preview->viewport_size);
  return preview;
}

std::unique_ptr<engine::Node> build_workshop_floor_zoom_scene() {
  using Scene = TopDownWorkshopFloorZoomScene;
  auto scene = std::make_unique<Scene>();
  scene->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  scene->set_clip_contents(true);
  scene->add_child(sprite_of("FloorArt", Scene::FLOOR_TEXTURE_PATH, false));
  scene->add_child(sprite_of("Anvil", Scene::ANVIL_TEXTURE_PATH, true));
  return scene;
}

std::unique_ptr<engine::Node> build_workshop_void_scene() {
  using Scene = TopDownWorkshopVoidScene;
  auto scene = std::make_unique<Scene>();
  scene->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  scene->create_child<engine::ColorRect>("VoidBackground", Color(0, 0, 0, 1));
  scene->add_child(sprite_of("Anvil", Scene::ANVIL_TEXTURE_PATH, true));
  scene->add_child(sprite_of("Furnace", Scene::FURNACE_TEXTURE_PATH, true));
  return scene;
}

std::unique_ptr<engine::Node> build_pull_chain_demo_scene() {
  auto stage = std::make_unique<PullChainStage>();
  // PullChainStage::fit looks the chain up as PullChain. There is no FixedSizeFit here, as the
  // stage follows the window size itself.
  stage->create_child<PullChain>();
  return stage;
}

std::unique_ptr<engine::Node> build_pull_chain_cauldron_demo_scene() {
  auto demo = std::make_unique<PullChainCauldronDemo>();
  // PullChainCauldronDemo finds the sprite by this name. Its position and scale belong to the
  // demo's fixed layout, before FixedSizeFit scales the whole.
  auto* sprite = demo->create_child<engine::AnimatedSprite2D>("CauldronTipForward");
  // The frames are stored under the demo's own animation name, since the demo treats a sprite
  // without that animation as having no frames.
  sprite->set_sprite_frames(cauldron_tip_frames(demo->cauldron_animation));
  sprite->set_position(Vector2(900, 430));
  sprite->set_scale(Vector2(1.1, 1.1));
  // The chain hangs at the middle, the cauldron to its right.
  demo->create_child<PullChain>();
  demo->create_child<FixedSizeFit>(demo->viewport_size);
  return demo;
}

std::unique_ptr<engine::Node> build_analog_clock_demo_scene() {
  auto clock = std::make_unique<UglyAnalogClock>();
  clock->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  return clock;
}

std::unique_ptr<engine::Node> build_smug_sword_presentation_scene() {
  auto root = std::make_unique<SmugSwordPresentationScene>();
  root->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  root->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  auto* stage = root->create_child<engine::Control>("PresentationStage");
  stage->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  // The stage takes the fixed layout size, and the positions below are measured within it, not
  // within the window.
  stage->set_size(root->viewport_size);

  auto* character = stage->create_child<engine::TextureRect>("Character");
  character->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  // The box decides the size, not the picture: whatever loads is fitted into 462 by 660 with its
  // proportions kept.
  character->set_expand_mode(engine::TextureRect::EXPAND_IGNORE_SIZE);
  character->set_stretch_mode(engine::TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  character->set_position(Vector2(250, 36));
  character->set_size(Vector2(462, 660));
  // A missing picture warns once (the loader) and the stage shows no one.
  character->set_texture(
      ResourceLoader::load_texture(SmugSwordPresentationScene::MIRRORED_CHARACTER_PATH));

  // The sword hovers beside her raised hand, upright.
  auto* anchor = stage->create_child<engine::Marker2D>("SwordHoverAnchor");
  // The glow, the burst and the sword are children of this anchor, so moving it moves all three.
  // It stands 188 to the right of the character's box, which ends at 250 + 462 = 712.
  anchor->set_position(Vector2(900, 330));
  auto* glow = anchor->create_child<SwordHeroGlow>();
  glow->set_material(material_for(SmugSwordPresentationScene::HERO_GLOW_SHADER_PATH));
  auto* burst = anchor->create_child<GoldStarBurstEffect>();
  burst->set_material(material_for(SmugSwordPresentationScene::PAPER_MARK_SHADER_PATH));
  auto* sword = anchor->create_child<SwordHoverPlaceholder>();
  // Only the sword gets this quarter turn; the glow and the burst keep the anchor's orientation.
  sword->set_rotation(-M_PI / 2);
  return root;
}

// The builders are passed as functions, not called, so registering builds no scene. The last two
// come from the 3D demos themselves.
void register_experiments_scenes(engine::SceneRegistry& registry) {
  registry.add(PULL_CHAIN_DEMO_SCENE, build_pull_chain_demo_scene);
  registry.add(PULL_CHAIN_CAULDRON_DEMO_SCENE, build_pull_chain_cauldron_demo_scene);
  registry.add(ANALOG_CLOCK_DEMO_SCENE, build_analog_clock_demo_scene);
  registry.add(SMUG_SWORD_PRESENTATION_SCENE, build_smug_sword_presentation_scene);
  registry.add(BLADE_OUTLINE_OVERLAY_SCENE, build_blade_outline_overlay_scene);
  registry.add(SPRITE_ATTACK_PREVIEW_SCENE, build_sprite_attack_preview_scene);
  registry.add(SPRITE_WALK_PREVIEW_SCENE, build_sprite_walk_preview_scene);
  registry.add(WORKSHOP_FLOOR_ZOOM_SCENE, build_workshop_floor_zoom_scene);
  registry.add(WORKSHOP_VOID_SCENE, build_workshop_void_scene);
  registry.add(CAULDRON_3D_CHAIN_POUR_DEMO_SCENE, build_cauldron_3d_chain_pour_demo_scene);
  registry.add(CAULDRON_3D_TIP_REFERENCE_SCENE, build_cauldron_3d_tip_reference_scene);
}

}  // namespace vellicor
