#include "guild_hall/guild_hall_scene.h"

#include <algorithm>

#include "engine/canvas/sprite_2d.h"
#include "engine/core/cover_fit.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/viewport.h"
#include "guild_hall/guild_hall_parallax_backdrop.h"
#include "guild_hall/sale_booth.h"
#include "parchment_widgets/window_parchment_surface.h"

namespace vellicor {

using engine::Vector2;

namespace {

// Scales the hall from the backdrop's base size to cover the window,
// centred, so no window edge shows past the pictures; again on every resize.
// A window too narrow for the booth shows the booth whole instead, the
// parchment behind showing above and below.
class GuildHallStage : public engine::Node2D {
 public:
  static constexpr double BOOTH_MARGIN = 8;

  GuildHallStage() : Node2D("GuildHallStage") {}
  void _ready() override {
    if (engine::Viewport* v = get_viewport()) v->size_changed.connect(this, &GuildHallStage::fit);
    fit();
  }
  void fit() {
    auto* backdrop = get_node_as<GuildHallParallaxBackdrop>("GuildHallParallaxBackdrop");
    engine::Viewport* v = get_viewport();
    if (!backdrop || !v) return;
    const Vector2 base = backdrop->get_base_size();
    engine::Rect2 keep;
    if (auto* booth = get_node_as<SaleBooth>("SaleBooth")) {
      const std::vector<engine::Rect2> slots = booth->get_slot_rects(*this);
      for (size_t i = 0; i < slots.size(); ++i) keep = i == 0 ? slots[0] : keep.merge(slots[i]);
    }
    const engine::CoverFit f =
        engine::cover_fit(v->get_visible_rect().size, base, base * 0.5, keep, BOOTH_MARGIN);
    if (!(f.scale > 0)) return;
    set_scale(Vector2(f.scale, f.scale));
    set_position(f.position);
  }
};

struct SlotSpec {
  const char* name;
  const char* id;
  const char* weapon_type;
  Vector2 position;
  Vector2 size;
  const char* facing;
  int z_order;
};

// Four slots along the booth's back board, in base units of the hall.
constexpr SlotSpec SLOTS[] = {
    {"SwordSlotLeft", "sword_left", "sword", {-210, 0}, {96, 192}, "front", 0},
    {"AxeSlot", "axe_center_left", "axe", {-70, 10}, {112, 176}, "front", 1},
    {"SpearSlot", "spear_center_right", "spear", {70, -20}, {64, 240}, "front", 1},
    {"SwordSlotRight", "sword_right", "sword", {210, 0}, {96, 192}, "front", 0},
};

}  // namespace

std::unique_ptr<engine::Node> build_guild_hall_scene() {
  auto root = std::make_unique<engine::Node2D>("GuildHall");
  // Something to stand on where the layer pictures are missing.
  root->create_child<WindowParchmentSurface>("ParchmentSurface");
  auto* stage = root->create_child<GuildHallStage>();
  auto* backdrop = stage->create_child<GuildHallParallaxBackdrop>("GuildHallParallaxBackdrop");
  auto* layers = backdrop->create_child<engine::Node2D>(ParallaxLayerBackdrop::LAYERS_PATH);
  const Vector2 centre = backdrop->get_base_size() * 0.5;
  size_t i = 0;
  for (const auto& spec : GuildHallParallaxBackdrop::LAYERS) {
    auto* sprite = layers->create_child<engine::Sprite2D>(spec.name);
    // A missing picture warns once inside the loader; its layer stays empty.
    sprite->set_texture(engine::ResourceLoader::load_texture(GUILD_HALL_LAYER_PICTURES[i++]));
    sprite->set_position(centre);
  }
  auto* booth = stage->create_child<SaleBooth>("SaleBooth");
  booth->set_position(Vector2(836, 600));
  auto* mounts = booth->create_child<engine::Node2D>(SaleBooth::MOUNTS_NODE_NAME);
  for (const SlotSpec& s : SLOTS) {
    auto* point = mounts->create_child<WeaponMountPoint>(s.name);
    point->slot_id = s.id;
    point->weapon_type = s.weapon_type;
    point->slot_size = s.size;
    point->facing = s.facing;
    point->z_order = s.z_order;
    point->set_position(s.position);
  }
  return root;
}

void register_guild_hall_scenes(engine::SceneRegistry& registry) {
  registry.add(GUILD_HALL_SCENE, build_guild_hall_scene);
}

}  // namespace vellicor
