// The parchment background: chunk keys and the per-frame budget, the queue
// after a move, the paper colour, the shader parameters and the terrain mask
// it hands over, and the camera it follows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/canvas/camera_2d.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "parchment_widgets/parchment_background.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

std::vector<Vector2i> keys(int x0, int x1, int y0, int y1) {
  std::vector<Vector2i> k;
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) k.emplace_back(x, y);
  }
  return k;
}

std::unique_ptr<ParchmentBackground> chunk_background() {
  auto bg = std::make_unique<ParchmentBackground>();
  bg->use_procedural_texture = true;
  return bg;
}

const Rect2 VIEW_1280_AT_ORIGIN(-640, -360, 1280, 720);

TEST(ParchmentBackground, ChunkKeysAndTheirBudget) {
  auto bg = chunk_background();
  bg->prepare_chunks_for_rect(VIEW_1280_AT_ORIGIN);
  EXPECT_EQ(bg->get_visible_chunk_keys(), keys(-2, 1, -2, 1));  // column by column
  EXPECT_EQ(bg->get_queued_chunk_keys(), keys(-2, 1, -2, 1));
  EXPECT_EQ(bg->get_pending_chunk_count(), 16);
  // 4096 pixels a frame: a 128 × 128 chunk takes four frames.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(bg->generate_pending_chunks(1), 0);
  EXPECT_EQ(bg->get_pending_chunk_count(), 16);
  EXPECT_EQ(bg->generate_pending_chunks(1), 1);
  EXPECT_EQ(bg->get_cached_chunk_count(), 1);
  ASSERT_TRUE(bg->get_chunk_texture(Vector2i(-2, -2)));
  EXPECT_EQ(bg->get_chunk_texture(Vector2i(-2, -2))->get_pixel_size(), Vector2i(128, 128));
  EXPECT_EQ(bg->get_pending_chunk_count(), 15);
  // A larger pixel budget finishes up to the count budget in one call.
  bg->max_chunk_pixels_per_frame = 65536;
  EXPECT_EQ(bg->generate_pending_chunks(3), 3);
  bg->ensure_chunks_for_rect(VIEW_1280_AT_ORIGIN);
  EXPECT_EQ(bg->get_cached_chunk_count(), 16);
  EXPECT_EQ(bg->get_pending_chunk_count(), 0);
}

TEST(ParchmentBackground, EdgesOnAChunkBorderStayInside) {
  auto bg = chunk_background();
  bg->margin_chunks = 0;
  bg->prepare_chunks_for_rect(Rect2(0, 0, 1024, 1024));
  EXPECT_EQ(bg->get_visible_chunk_keys(), keys(0, 0, 0, 0));
  bg->prepare_chunks_for_rect(Rect2(0, 0, 1024.5, 1024));
  EXPECT_EQ(bg->get_visible_chunk_keys(), keys(0, 1, 0, 0));
  EXPECT_EQ(bg->get_chunk_key(Vector2(-0.5, 1024)), Vector2i(-1, 1));
  EXPECT_EQ(bg->get_chunk_rect(Vector2i(-1, 2)), Rect2(-1024, 2048, 1024, 1024));
  // No chunk size: nothing kept, every key (0, 0), no stains.
  bg->chunk_size = 0;
  bg->prepare_chunks_for_rect(VIEW_1280_AT_ORIGIN);
  EXPECT_TRUE(bg->get_visible_chunk_keys().empty());
  EXPECT_EQ(bg->get_chunk_key(Vector2(5000, -5000)), Vector2i(0, 0));
  EXPECT_EQ(bg->get_stain_strength(Vector2(300, 300)), 0.0);
}

TEST(ParchmentBackground, QueueAfterAMoveKeepsOldKeysFirst) {
  auto bg = chunk_background();
  bg->prepare_chunks_for_rect(VIEW_1280_AT_ORIGIN);
  bg->generate_pending_chunks(1);  // (−2, −2) under construction
  // Two chunks to the left: the chunk being built is still wanted and
  // carries on; the old queued keys keep their place ahead of the new.
  bg->prepare_chunks_for_rect(Rect2(-640 - 2048, -360, 1280, 720));
  std::vector<Vector2i> expected = keys(-2, -1, -2, 1);
  expected.erase(expected.begin());
  for (Vector2i k : keys(-4, -3, -2, 1)) expected.push_back(k);
  EXPECT_EQ(bg->get_queued_chunk_keys(), expected);
  EXPECT_EQ(bg->get_pending_chunk_count(), 16);
  EXPECT_EQ(bg->generate_pending_chunks(1), 0);
  EXPECT_EQ(bg->generate_pending_chunks(1), 0);
  EXPECT_EQ(bg->generate_pending_chunks(1), 1);  // resumed, not restarted
  ASSERT_TRUE(bg->get_chunk_texture(Vector2i(-2, -2)));
  // Far to the right: every chunk, cached or under way, falls out.
  bg->generate_pending_chunks(1);
  bg->prepare_chunks_for_rect(Rect2(8192, -360, 1280, 720));
  EXPECT_EQ(bg->get_cached_chunk_count(), 0);
  EXPECT_EQ(bg->get_queued_chunk_keys(), keys(7, 10, -2, 1));
  EXPECT_EQ(bg->get_pending_chunk_count(), 16);
}

TEST(ParchmentBackground, PaperColourStaysWithinItsPulls) {
  auto bg = chunk_background();
  auto same = chunk_background();
  bool stained = false;
  for (int y = -3000; y <= 3000; y += 97) {
    for (int x = -3000; x <= 3000; x += 89) {
      const Vector2 p(x, y);
      const engine::Color c = bg->get_world_sample_color(p);
      ASSERT_EQ(c.a, 1.0f);
      ASSERT_EQ(c, same->get_world_sample_color(p));
      const double stain = bg->get_stain_strength(p);
      ASSERT_GE(stain, 0.0);
      ASSERT_LE(stain, 0.18);
      stained = stained || stain > 0.0;
    }
  }
  EXPECT_TRUE(stained);
  // With fibre and stain the paper colour itself, only the ±0.101 variation is left.
  bg->fiber_color = bg->base_color;
  bg->stain_color = bg->base_color;
  for (int x = 0; x < 4000; x += 131) {
    const engine::Color c = bg->get_world_sample_color(Vector2(x, 3 * x));
    EXPECT_NEAR(c.r, bg->base_color.r, 0.101);
    EXPECT_NEAR(c.r - bg->base_color.r, c.g - bg->base_color.g, 1e-5);
  }
  // The stains follow the chunk grid.
  same->chunk_size = 700;
  int moved = 0;
  for (int x = 0; x < 4000; x += 37) {
    if (same->get_stain_strength(Vector2(x, x)) !=
        chunk_background()->get_stain_strength(Vector2(x, x)))
      ++moved;
  }
  EXPECT_GT(moved, 0);
}

std::shared_ptr<engine::Shader> inert_shader() {
  return engine::Shader::from_code("void fragment() {}", "inline/parchment");
}

TEST(ParchmentBackground, ShaderParametersAndTheTerrainMask) {
  ParchmentBackground bg;
  EXPECT_EQ(bg.get_terrain_mask_key(), "20260618:96,64:768,384:10:1.00");
  bg.terrain_heightmap_resolution = Vector2i(24, 16);
  bg.terrain_mask_resolution = Vector2i(64, 32);
  bg.use_shader_texture = true;
  bg.parchment_shader = inert_shader();
  bg.configure_shader_material();
  ASSERT_TRUE(bg.get_own_material());
  EXPECT_EQ(bg.get_material(), bg.get_own_material());
  const engine::ShaderMaterial& m = *bg.get_own_material();
  EXPECT_TRUE(m.get_shader_parameter("seed").is_float());
  EXPECT_DOUBLE_EQ(m.get_shader_parameter("seed").as_float(), 20260617.0);
  EXPECT_DOUBLE_EQ(m.get_shader_parameter("terrain_seed").as_float(), 20260618.0);
  EXPECT_EQ(m.get_shader_parameter("terrain_scale").as_vector2(), Vector2(1600, 520));
  EXPECT_FALSE(m.get_shader_parameter("terrain_use_mask_texture").as_bool(true));
  EXPECT_TRUE(m.get_shader_parameter("terrain_mask_texture").is_nil());
  // The mask goes only when terrain and the heightmap mask are both on.
  bg.terrain_enabled = true;
  bg.configure_shader_material();
  EXPECT_TRUE(m.get_shader_parameter("terrain_mask_texture").is_nil());
  bg.terrain_use_heightmap_mask = true;
  bg.configure_shader_material();
  auto mask = m.get_shader_parameter("terrain_mask_texture").as<engine::ImageTexture>();
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->get_pixel_size(), Vector2i(64, 32));
  EXPECT_TRUE(mask->is_data_texture());
  // Origin and scale only place the mask: the same texture stays.
  bg.terrain_origin = Vector2(-300, 40);
  bg.terrain_scale = Vector2(800, 260);
  bg.configure_shader_material();
  EXPECT_EQ(m.get_shader_parameter("terrain_origin").as_vector2(), Vector2(-300, 40));
  EXPECT_EQ(m.get_shader_parameter("terrain_mask_texture").as<engine::ImageTexture>(), mask);
  // A new density makes a new key and a new mask; a prebaked mask replaces any.
  bg.terrain_relief_icon_density = 2.0;
  bg.configure_shader_material();
  EXPECT_NE(m.get_shader_parameter("terrain_mask_texture").as<engine::ImageTexture>(), mask);
  auto prebaked = engine::ImageTexture::create_from_image(engine::Image::create(8, 8));
  bg.prebaked_terrain_mask = prebaked;
  bg.configure_shader_material();
  EXPECT_EQ(m.get_shader_parameter("terrain_mask_texture").as<engine::ImageTexture>(), prebaked);
  // Off shader mode the node takes its own material off again.
  bg.use_shader_texture = false;
  bg.configure_shader_material();
  EXPECT_FALSE(bg.get_material());
}

TEST(ParchmentBackground, TileSizeRefusesSidesOfZeroOrBelow) {
  ParchmentBackground bg;
  bg.set_tile_size(Vector2(0, 300));
  bg.set_tile_size(Vector2(300, -1));
  EXPECT_EQ(bg.get_tile_size(), Vector2(512, 512));
  bg.set_tile_size(Vector2(256, 128));
  EXPECT_EQ(bg.get_tile_size(), Vector2(256, 128));
}

struct PaperScene {
  engine::SceneTree tree;
  engine::Camera2D* camera = nullptr;
  ParchmentBackground* bg = nullptr;

  explicit PaperScene(bool with_path) {
    tree.get_root()->set_size(Vector2i(1280, 720));
    auto scene = std::make_unique<engine::Node2D>("Map");
    auto b = std::make_unique<ParchmentBackground>();
    if (with_path) b->set_camera_path("../Camera");
    bg = scene->add_child(std::move(b));
    camera = scene->add_child(std::make_unique<engine::Camera2D>("Camera"));
    tree.set_current_scene(std::move(scene));
  }
  size_t commands(engine::DrawCommand::Kind kind) const {
    size_t n = 0;
    for (const auto& c : bg->get_draw_list().commands()) n += c.kind == kind;
    return n;
  }
};

TEST(ParchmentBackground, FollowsItsCameraInEveryMode) {
  PaperScene s(false);
  s.tree.step(1.0 / 60);
  EXPECT_TRUE(s.bg->get_draw_list().empty());  // no camera: nothing drawn
  s.bg->set_camera_path("../Camera");          // set after ready: looked up at once
  EXPECT_EQ(s.bg->get_camera(), s.camera);
  EXPECT_EQ(s.bg->get_visible_world_rect(), VIEW_1280_AT_ORIGIN);

  // Shader mode without a shader: plain paper over the view, no material.
  s.bg->use_shader_texture = true;
  s.tree.step(1.0 / 60);
  EXPECT_EQ(s.commands(engine::DrawCommand::Kind::RECT), 1u);
  EXPECT_FALSE(s.bg->get_material());
  s.bg->parchment_shader = inert_shader();
  s.tree.step(1.0 / 60);
  EXPECT_TRUE(s.bg->get_material());

  // Chunk mode: one chunk finishes every four frames; the shader comes off.
  s.bg->use_shader_texture = false;
  s.bg->use_procedural_texture = true;
  for (int i = 0; i < 4; ++i) s.tree.step(1.0 / 60);
  EXPECT_FALSE(s.bg->get_material());
  EXPECT_EQ(s.bg->get_cached_chunk_count(), 1);
  EXPECT_EQ(s.commands(engine::DrawCommand::Kind::RECT), 16u);
  EXPECT_EQ(s.commands(engine::DrawCommand::Kind::TEXTURE_RECT), 1u);

  // Tile mode: nothing without a texture; then the view plus two tiles each side.
  s.bg->use_procedural_texture = false;
  s.camera->set_position(Vector2(1, 0));
  s.tree.step(1.0 / 60);
  EXPECT_TRUE(s.bg->get_draw_list().empty());
  s.bg->tile_texture = engine::ImageTexture::create_from_image(engine::Image::create(4, 4));
  s.camera->set_position(Vector2(2, 0));
  s.tree.step(1.0 / 60);
  // x: floor(−638 / 512) − 2 … ceil(642 / 512) + 2 = −4 … 4; y: −3 … 3.
  EXPECT_EQ(s.commands(engine::DrawCommand::Kind::TEXTURE_RECT), 9u * 7u);
}

// The window grows with the camera standing still: the next frame draws
// the paper over the new view in shader mode and retains the chunks the
// new view needs in chunk mode.
TEST(ParchmentBackground, CoversTheViewAgainOnTheFrameAfterAResize) {
  PaperScene s(true);
  s.bg->use_shader_texture = true;
  s.tree.step(1.0 / 60);
  s.tree.get_root()->set_size(Vector2i(1920, 1200));
  s.tree.step(1.0 / 60);
  const Rect2 view = s.bg->get_visible_world_rect();
  EXPECT_EQ(view, Rect2(-960, -600, 1920, 1200));
  ASSERT_EQ(s.commands(engine::DrawCommand::Kind::RECT), 1u);
  EXPECT_EQ(s.bg->get_draw_list().commands().front().rect, view);

  s.bg->use_shader_texture = false;
  s.bg->use_procedural_texture = true;
  s.tree.step(1.0 / 60);
  s.tree.get_root()->set_size(Vector2i(3000, 720));
  s.tree.step(1.0 / 60);
  // x: floor(−1500 / 1024) − 1 … floor(1499.999 / 1024) + 1 = −3 … 2; y: −2 … 1.
  EXPECT_EQ(s.commands(engine::DrawCommand::Kind::RECT), 6u * 4u);
}

}  // namespace
}  // namespace vellicor
