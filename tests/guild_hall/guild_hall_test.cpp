// The guild hall: the backdrop's still layers, the sale booth's slot
// records, and the built scene's paths.
#include <gtest/gtest.h>

#include "engine/canvas/sprite_2d.h"
#include "engine/scene/scene_tree.h"
#include "guild_hall/guild_hall_parallax_backdrop.h"
#include "guild_hall/guild_hall_scene.h"
#include "guild_hall/sale_booth.h"

namespace vellicor {
namespace {

using engine::Vector2;

// With no motion scale set, a camera offset moves no layer. Once a layer has one, its position is
// its starting place minus offset times scale, per axis.
TEST(GuildHallParallaxBackdrop, LayersStayPutUntilOneIsGivenAMotionScale) {
  engine::SceneTree tree;
  // The layers are created and placed before the backdrop enters the tree, so it finds them there
  // on entry, with (10, 20) as the place they move from.
  auto b = std::make_unique<GuildHallParallaxBackdrop>();
  auto* layers = b->create_child<engine::Node2D>("Layers");
  for (const auto& spec : GuildHallParallaxBackdrop::LAYERS)
    layers->create_child<engine::Node2D>(spec.name)->set_position(Vector2(10, 20));
  auto* backdrop = static_cast<GuildHallParallaxBackdrop*>(tree.set_current_scene(std::move(b)));
  EXPECT_EQ(backdrop->get_layer_names(), (std::vector<std::string>{"FarHall", "UpperArchitecture",
                                                                   "FloorPlane", "ForegroundLip"}));
  EXPECT_EQ(backdrop->get_base_size(), Vector2(1672, 941));
  // The offsets take in a negative one and one of a million, and the comparison is exact, so even
  // a tiny default scale would show up.
  for (Vector2 offset : {Vector2(100, 50), Vector2(-3000, 7), Vector2(1e6, -1e6)}) {
    backdrop->set_camera_offset(offset);
    for (const auto& spec : GuildHallParallaxBackdrop::LAYERS)
      EXPECT_EQ(layers->get_node_as<engine::Node2D>(spec.name)->get_position(), Vector2(10, 20))
          << spec.name;
  }
  backdrop->set_camera_offset(Vector2(100, 50));
  backdrop->set_layer_motion_scale("FloorPlane", Vector2(0.1, 0.2));
  // x is 10 - 100 * 0.1 = 0 and y is 20 - 50 * 0.2 = 10. The offset was set before the scale, so
  // setting a scale has to move the layer by itself, without another camera call.
  EXPECT_EQ(layers->get_node_as<engine::Node2D>("FloorPlane")->get_position(), Vector2(0, 10));
  EXPECT_EQ(layers->get_node_as<engine::Node2D>("FarHall")->get_position(), Vector2(10, 20));
  // A name that matches no layer is ignored: the scale is not stored and reads back as zero.
  backdrop->set_layer_motion_scale("Nowhere", Vector2(1, 1));
  EXPECT_EQ(backdrop->get_layer_motion_scale("Nowhere"), Vector2(0, 0));
}

TEST(SaleBooth, ListsTheDirectMountPointsInOrder) {
  // A booth without a WeaponMounts child gives empty lists instead of failing.
  SaleBooth bare;
  EXPECT_TRUE(bare.get_mount_points().empty());
  EXPECT_TRUE(bare.get_mount_data().empty());

  SaleBooth booth;
  auto* mounts = booth.create_child<engine::Node2D>("WeaponMounts");
  auto* first = mounts->create_child<WeaponMountPoint>("First");
  first->set_position(Vector2(12, -4));
  mounts->create_child<engine::Node2D>("NotASlot")
      ->create_child<WeaponMountPoint>("Nested");  // deeper: left out
  auto* second = mounts->create_child<WeaponMountPoint>("Second");
  second->slot_id = "rack_2";
  second->weapon_type = "axe";
  second->slot_size = Vector2(64, 128);
  second->facing = "left";
  second->z_order = 3;
  // Pointers are compared, so both the identity of the slots and their child order count.
  EXPECT_EQ(booth.get_mount_points(), (std::vector<WeaponMountPoint*>{first, second}));
  const engine::Array data = booth.get_mount_data();
  ASSERT_EQ(data.size(), 2);
  // The first slot had only its position set, so this is the record of defaults. The whole
  // dictionary is compared, so adding, dropping or renaming a key means changing this test too.
  EXPECT_EQ(data[0].as_dict(), (engine::Dictionary{{"slot_id", ""},
                                                   {"weapon_type", "any"},
                                                   {"slot_size", Vector2(96, 192)},
                                                   {"facing", "front"},
                                                   {"z_order", int64_t(0)},
                                                   {"local_position", Vector2(12, -4)}}));
  EXPECT_EQ(data[1].as_dict().get_string("slot_id"), "rack_2");
  EXPECT_EQ(data[1].as_dict().get_string("facing"), "left");
  EXPECT_EQ(data[1].as_dict().get_int("z_order"), 3);
  EXPECT_EQ(data[1].as_dict().get_vector2("slot_size"), Vector2(64, 128));
}

TEST(GuildHallScene, HoldsItsLayersAndBoothAndCoversTheWindow) {
  // One wide and one tall window, because covering is decided by a different side in each. At 720
  // x 1280 the height rules: the scale must be at least 1280 / 941, about 1.36, which makes the
  // hall about 2274 wide.
  for (engine::Vector2i window : {engine::Vector2i(1280, 720), engine::Vector2i(720, 1280)}) {
    engine::SceneTree tree;
    tree.get_root()->set_size(window);
    tree.set_current_scene(build_guild_hall_scene());
    tree.step(1.0 / 60);
    engine::Node* scene = tree.get_current_scene();
    auto* backdrop =
        dynamic_cast<GuildHallParallaxBackdrop*>(scene->find_child("GuildHallParallaxBackdrop"));
    ASSERT_TRUE(backdrop);
    for (const auto& spec : GuildHallParallaxBackdrop::LAYERS)
      EXPECT_TRUE(backdrop->get_node_as<engine::Sprite2D>(std::string("Layers/") + spec.name));
    auto* booth = dynamic_cast<SaleBooth*>(scene->find_child("SaleBooth"));
    ASSERT_TRUE(booth);
    EXPECT_EQ(booth->get_mount_points().size(), 4u);
    // The hall's base rectangle covers the whole window.
    auto* stage = dynamic_cast<engine::Node2D*>(backdrop->get_parent());
    const double s = stage->get_scale().x;
    const Vector2 p = stage->get_position();
    // The left and top edges lie at or before 0, and the right and bottom edges at or past the
    // window's. The 0.01 allows for rounding.
    EXPECT_LE(p.x, 0.01);
    EXPECT_LE(p.y, 0.01);
    EXPECT_GE(p.x + 1672 * s, window.x - 0.01);
    EXPECT_GE(p.y + 941 * s, window.y - 0.01);
  }
}

TEST(GuildHallScene, EveryWindowShowsTheBoothsSlotsWhole) {
  // A hall that covers a window can lose much of itself off screen. At 2560 x 720 the scale is at
  // least 2560 / 1672, about 1.53, so the hall is about 1441 high, twice the window. The slots
  // must still land inside.
  for (engine::Vector2i window :
       {engine::Vector2i(320, 480), engine::Vector2i(390, 844), engine::Vector2i(720, 1280),
        engine::Vector2i(1280, 720), engine::Vector2i(1920, 1080), engine::Vector2i(2560, 720)}) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    engine::SceneTree tree;
    tree.get_root()->set_size(window);
    tree.set_current_scene(build_guild_hall_scene());
    tree.step(1.0 / 60);
    auto* booth = dynamic_cast<SaleBooth*>(tree.get_current_scene()->find_child("SaleBooth"));
    ASSERT_TRUE(booth);
    const std::vector<engine::Rect2> slots = booth->get_screen_piece_rects();
    // The count is asserted first, since an empty list would let the loop below pass without
    // checking anything.
    ASSERT_EQ(slots.size(), 4u);
    const engine::Rect2 inside(Vector2(), window.to_vector2());
    for (const engine::Rect2& r : slots) EXPECT_TRUE(inside.encloses(r));
  }
}

}  // namespace
}  // namespace vellicor
