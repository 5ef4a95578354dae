// The battle's pointer input on its own, as a table: which presses become a
// tap on a tile or an enemy for the pending selection, and which are left
// to the rest of the screen.
#include "combat_ui/combat_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_targeting.h"
#include "combat_ui/combat_unit_mark_builders.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/image/image.h"
#include "engine/input/input_event.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {
namespace {

using engine::Vector2;
using engine::Vector2i;
using Kind = CombatInput::Tap::Kind;
// The pending mode decides which hit test a press goes through: the grid for a move, the enemy
// marks for a strike.
constexpr const char* TILE = CombatTargeting::TARGET_MODE_MOVEMENT_TILE;
constexpr const char* ENEMY = CombatTargeting::TARGET_MODE_SINGLE_ENEMY;

// A stage with the grid and one targetable blob standing on it.
struct Stage {
  // Builds the scene completely before handing it to the tree, keeping plain pointers to nodes the
  // tree then owns. The blob joins its lineup before its id is made targetable, and the closing
  // step of zero seconds lets the tree settle before any point is measured.
  Stage() {
    tree.get_root()->set_size(Vector2i(1152, 648));
    auto scene = std::make_unique<engine::Node2D>("Stage");
    stage = scene.get();
    grid = stage->add_child(std::make_unique<CombatTacticalGrid>());
    grid->set_stage_rect(engine::Rect2(48, 124, 1056, 392));
    auto* enemies = stage->add_child(std::make_unique<CombatEnemyLineup>("EnemyLineup"));
    auto blob = make_enemy_mark({"blob_a", "Blob A", 0});
    // Only pixels 40 to 149 on each axis are painted, all inside the first 192 x 192 square of the
    // sheet, so the blob has a solid body to be hit.
    engine::Image sheet = engine::Image::create(192 * 6, 192 * 3);
    for (int y = 40; y < 150; ++y)
      for (int x = 40; x < 150; ++x) sheet.set_pixel(x, y, engine::Color(0.3, 0.6, 0.2, 1.0));
    blob->sprite_sheet = engine::ImageTexture::create_from_image(sheet);
    blob->set_position(Vector2(900, 300));
    mark = enemies->add_child(std::move(blob));
    enemies->set_targetable_enemy_ids(engine::Array{"blob_a"});
    tree.set_current_scene(std::move(scene));
    tree.step(0.0);
  }
  // The tile's centre is in the grid's own terms and has to be converted, because input events
  // carry screen positions.
  Vector2 tile_point(Vector2i tile) const {
    return grid->get_screen_point(grid->get_tile_center(tile));
  }
  // The point comes from the mark's measured bounds and not from its position of (900, 300), so
  // the press lands on the body wherever the sprite is drawn around that position.
  Vector2 blob_point() const {
    return CombatUnitMarks(*stage).screen_hit_bounds("blob_a")->get_center();
  }

  engine::SceneTree tree;
  engine::Node2D* stage = nullptr;
  CombatTacticalGrid* grid = nullptr;
  CombatEnemyMark* mark = nullptr;
};

std::unique_ptr<engine::InputEvent> press(Vector2 at, bool down = true,
                                          engine::MouseButton b = engine::MouseButton::LEFT) {
  return std::make_unique<engine::InputEventMouseButton>(b, down, at);
}
std::unique_ptr<engine::InputEvent> finger(Vector2 at) {
  return std::make_unique<engine::InputEventScreenTouch>(1, true, at);
}

TEST(CombatInput, PressesBecomeTheTapsTheSelectionAwaits) {
  Stage s;
  const Vector2 tile = s.tile_point(Vector2i(3, 2));
  const Vector2 blob = s.blob_point();
  struct Case {
    const char* name;
    std::unique_ptr<engine::InputEvent> event;
    const char* mode;
    Kind kind;
  };
  // A plain array is used because each row owns its event through a unique_ptr; a vector's
  // initializer list would have to copy the rows.
  Case cases[] = {
      {"a press with nothing pending", press(tile), "", Kind::NONE},
      {"a press on a tile for a move", press(tile), TILE, Kind::TILE},
      {"a finger on a tile for a move", finger(tile), TILE, Kind::TILE},
      {"a release on a tile", press(tile, false), TILE, Kind::NONE},
      {"a right press on a tile", press(tile, true, engine::MouseButton::RIGHT), TILE, Kind::NONE},
      {"a press beside the board", press(Vector2(10, 10)), TILE, Kind::NONE},
      {"a press on the blob for a strike", press(blob), ENEMY, Kind::ENEMY},
      {"a finger on the blob for a strike", finger(blob), ENEMY, Kind::ENEMY},
      {"a press on an empty tile for a strike", press(s.tile_point(Vector2i(0, 0))), ENEMY,
       Kind::NONE},
  };
  const CombatUnitMarks marks(*s.stage);
  for (const Case& c : cases) {
    const CombatInput::Tap tap = CombatInput::read(*c.event, c.mode, s.grid, marks);
    // The kind is checked first, since the two expectations below are derived from the tap that
    // was read. They then require that only the matching field is filled: a tile tap has an empty
    // enemy id, an enemy tap has the tile (-1, -1), and a refused press has both.
    EXPECT_EQ(tap.kind, c.kind) << c.name;
    EXPECT_EQ(tap.tile, tap.kind == Kind::TILE ? Vector2i(3, 2) : Vector2i(-1, -1)) << c.name;
    EXPECT_EQ(tap.enemy_id, tap.kind == Kind::ENEMY ? "blob_a" : "") << c.name;
  }

  // Without a grid or an enemy lineup nothing is tapped.
  const engine::Node2D bare("Bare");
  EXPECT_EQ(CombatInput::read(*press(tile), TILE, nullptr, marks).kind, Kind::NONE);
  // The grid is present here, yet a press in strike mode must not fall back to a tile tap when
  // there is no lineup to search.
  EXPECT_EQ(CombatInput::read(*press(blob), ENEMY, s.grid, CombatUnitMarks(bare)).kind, Kind::NONE);
}

}  // namespace
}  // namespace vellicor
