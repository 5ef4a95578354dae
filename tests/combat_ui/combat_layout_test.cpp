// The battle's stage layout built on its own, over a fake of the few things
// it reads and places: the rectangles its margins cut from a landscape and
// an upright window, unreadable settings, and the placing of the grid,
// beads and action bar (and nothing placed while one is missing).
#include "combat_ui/combat_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "engine/canvas/node_2d.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

class FakeStage : public CombatLayout::Collaborators {
 public:
  Vector2 view{1280, 720};
  CombatLayout::Margins margins;
  bool with_nodes = true;
  int grid_syncs = 0;
  CombatTacticalGrid grid;
  CombatTurnOrderBeads beads;
  CombatActionBar bar;
  engine::Node2D stage{"Stage"};

  Vector2 get_viewport_size() const override { return view; }
  CombatLayout::Margins get_stage_margins() const override { return margins; }
  Vector2 get_camera_shake_offset() const override { return {}; }
  engine::Camera2D* get_combat_camera() override { return nullptr; }
  CombatTacticalGrid* get_tactical_grid() override { return with_nodes ? &grid : nullptr; }
  CombatTurnOrderBeads* get_turn_order_beads() override { return with_nodes ? &beads : nullptr; }
  CombatActionBar* get_action_bar() override { return with_nodes ? &bar : nullptr; }
  engine::Node2D& get_stage_node() override { return stage; }
};

void expect_rect(Rect2 got, Rect2 want, const char* what) {
  EXPECT_NEAR(got.position.x, want.position.x, 1e-3) << what;
  EXPECT_NEAR(got.position.y, want.position.y, 1e-3) << what;
  EXPECT_NEAR(got.size.x, want.size.x, 1e-3) << what;
  EXPECT_NEAR(got.size.y, want.size.y, 1e-3) << what;
}

TEST(CombatLayoutTest, MarginsCutTheWindowIntoStripStageAndHud) {
  struct Case {
    const char* name;
    Vector2 view;
    double margin;
  };
  // Upright, the margin narrows to 3 % of the width so the board keeps its tiles.
  const Case cases[] = {{"landscape", {1280, 720}, 48.0}, {"upright", {720, 1280}, 21.6}};
  for (const Case& c : cases) {
    FakeStage fake;
    fake.view = c.view;
    const CombatLayout layout(fake);
    const double m = c.margin, w = c.view.x - 2 * m;
    EXPECT_NEAR(layout.margin(), m, 1e-3) << c.name;
    expect_rect(layout.top_strip_rect(), Rect2(m, m, w, 52), c.name);
    const double stage_top = m + 52 + 24, stage_bottom = c.view.y - m - 128 + 44;
    expect_rect(layout.stage_rect(), Rect2(m, stage_top, w, stage_bottom - stage_top), c.name);
    expect_rect(layout.hud_rect(), Rect2(m, c.view.y - m - 128, w, 128), c.name);
  }
}

TEST(CombatLayoutTest, UnreadableSettingsReadAsTheirDefaultsAndSizesNeverFallBelowOne) {
  FakeStage fake;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  fake.margins = {nan, nan, nan, nan, nan};
  const CombatLayout layout(fake);
  expect_rect(layout.stage_rect(), Rect2(48, 124, 1184, 464), "defaults");

  fake.margins = {};
  fake.view = Vector2(40, 60);
  const Rect2 tiny = CombatLayout(fake).stage_rect();
  EXPECT_GE(tiny.size.x, 1.0f);
  EXPECT_GE(tiny.size.y, 1.0f);
}

TEST(CombatLayoutTest, PlacesEachPieceInItsRectangle) {
  FakeStage fake;
  CombatLayout layout(fake);
  // The model's placements follow the grid to its new rectangle.
  layout.grid_placed.connect([&] { ++fake.grid_syncs; });
  layout.place_grid();
  layout.place_beads();
  layout.place_action_bar();
  expect_rect(fake.grid.get_stage_rect(), layout.stage_rect(), "grid");
  EXPECT_EQ(fake.grid_syncs, 1);
  expect_rect(fake.beads.get_layout_rect(), layout.top_strip_rect().grow(-10.0), "beads");
  // The bar stands centred at the HUD's foot.
  const Rect2 hud = layout.hud_rect();
  const Vector2 size = fake.bar.get_panel_size();
  EXPECT_NEAR(fake.bar.get_position().x + size.x * 0.5, hud.get_center().x, 1e-3);
  EXPECT_NEAR(fake.bar.get_position().y + size.y, hud.end().y - 12.0, 1e-3);

  FakeStage bare;
  bare.with_nodes = false;
  CombatLayout empty(bare);
  empty.grid_placed.connect([&] { ++bare.grid_syncs; });
  empty.sync_camera();
  empty.place_grid();
  empty.place_beads();
  empty.place_action_bar();
  empty.place_lineups();
  EXPECT_EQ(bare.grid_syncs, 0);
}

}  // namespace
}  // namespace vellicor
