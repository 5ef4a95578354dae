// The dungeon view in windows from a phone held upright to a desktop: the
// head-up display wraps instead of cutting, the fit never zooms below a
// readable scale and then frames the player, steps keep the player in view,
// and the marks (room labels, padlocks, the player) read at a screen size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dungeon_ui/dungeon_ui_scenes.h"
#include "dungeon_ui/dungeon_view_marks.h"
#include "dungeon_ui/dungeon_view_palette.h"
#include "dungeon_ui/post_apoc_dungeon_view.h"
#include "engine/canvas/camera_2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

struct SizedDungeon {
  explicit SizedDungeon(Vector2i window) {
    register_dungeon_ui_scenes(scenes);
    tree.get_root()->set_size(window);
    auto root = scenes.instantiate("scenes/dungeon/post_apoc_dungeon_view");
    view = dynamic_cast<PostApocDungeonView*>(root.get());
    view->msec_clock = [] { return uint64_t(0); };
    tree.set_current_scene(std::move(root));
    step();
    step();
  }
  void step() { tree.step(1.0 / 60); }
  engine::Camera2D* camera() const { return view->get_node_as<engine::Camera2D>("DungeonCamera"); }
  DungeonViewMarks* marks() const {
    return view->get_node_as<DungeonViewMarks>("MarksLayer/Marks");
  }
  // Where a cell's centre stands in the window.
  Vector2 on_screen(Vector2i cell) const {
    return view->get_global_transform_with_canvas().xform((cell.to_vector2() + Vector2(0.5, 0.5)) *
                                                          PostApocDungeonView::CELL_SIZE);
  }
  // The window below the head-up display.
  Rect2 free_area() const {
    const Vector2 window = tree.get_root()->get_visible_rect().size;
    const double top = view->get_hud_screen_rect().end().y;
    return Rect2(0, top, window.x, window.y - top);
  }

  engine::SceneRegistry scenes;
  engine::SceneTree tree;
  PostApocDungeonView* view = nullptr;
};

const Vector2i WINDOWS[] = {{390, 844},   {720, 1280}, {1280, 720},
                            {1920, 1080}, {960, 540},  {844, 390}};

// The head-up display's controls and lines each inside the window and the
// panel, none over another, the panel as tall as what it holds.
void expect_hud_laid_out(const SizedDungeon& s, Vector2i window) {
  auto* controls = s.view->get_node_as<engine::HFlowContainer>(PostApocDungeonView::CONTROLS_PATH);
  ASSERT_TRUE(controls);
  const Rect2 panel = s.view->get_hud_screen_rect();
  EXPECT_LE(panel.end().x, window.x);
  for (int i = 0; i < controls->get_child_count(); ++i) {
    const Rect2 r = dynamic_cast<engine::Control*>(controls->get_child(i))->get_global_rect();
    EXPECT_GE(r.position.x, 0);
    EXPECT_LE(r.end().x, window.x) << controls->get_child(i)->get_name();
  }
  double below = controls->get_global_rect().end().y;
  for (const char* path :
       {PostApocDungeonView::STATS_LABEL_PATH, PostApocDungeonView::STATUS_LABEL_PATH}) {
    auto* label = s.view->get_node_as<engine::Label>(path);
    const std::shared_ptr<engine::Font> font = label->get_theme_font();
    for (const std::string& line : label->get_lines())
      EXPECT_LE(font->get_string_width(line, label->get_theme_font_size()),
                label->get_size().x + 0.5)
          << line;
    const Rect2 r = label->get_global_rect();
    EXPECT_GE(r.position.y, below - 0.5) << path << " over what stands above it";
    EXPECT_GE(r.size.y, label->get_combined_minimum_size().y - 0.5) << path;
    EXPECT_LE(r.end().y, panel.end().y) << path << " below the panel";
    below = r.end().y;
  }
  // The panel is as tall as what it holds, no taller.
  EXPECT_NEAR(panel.size.y,
              s.view->get_node_as<engine::Control>(PostApocDungeonView::HUD_PANEL_PATH)
                  ->get_combined_minimum_size()
                  .y,
              0.5);
}

TEST(DungeonViewFit, TheHeadUpDisplayWrapsItsControlsAndLinesInsideTheWindow) {
  for (Vector2i window : WINDOWS) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    SizedDungeon s(window);
    expect_hud_laid_out(s, window);
    auto* controls =
        s.view->get_node_as<engine::HFlowContainer>(PostApocDungeonView::CONTROLS_PATH);
    EXPECT_EQ(controls->get_row_count() > 1, window.x < 800);
  }
}

// Turned or resized after it opened, the panel lays itself out again as it
// would have opened at the new size.
TEST(DungeonViewFit, TheHeadUpDisplayLaysOutAgainAfterAResize) {
  const Vector2i to[] = {{390, 844}, {320, 240}, {3840, 2160}, {844, 390}, {1920, 1080}};
  for (Vector2i window : to) {
    SCOPED_TRACE("1152x648 to " + std::to_string(window.x) + "x" + std::to_string(window.y));
    SizedDungeon s({1152, 648});
    s.tree.get_root()->set_size(window);
    s.step();
    s.step();
    expect_hud_laid_out(s, window);
  }
}

TEST(DungeonViewFit, TheFitStaysReadableAndFramesThePlayerWhereTheLayoutIsTooLarge) {
  for (Vector2i window : WINDOWS) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    SizedDungeon s(window);
    const double zoom = s.camera()->get_zoom().x;
    EXPECT_GE(zoom, PostApocDungeonView::MIN_FIT_ZOOM - 1e-6);
    EXPECT_TRUE(s.free_area().has_point(s.on_screen(s.view->get_player_cell())));
    // The marks never shrink below their floor; the player marker reads.
    EXPECT_GE(s.marks()->get_mark_scale(), DungeonViewMarks::MIN_MARK_SCALE);
    const std::vector<DungeonViewMarks::PlacedLabel>& labels = s.marks()->get_placed_labels();
    ASSERT_FALSE(labels.empty());
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_GE(labels[i].name_font_size, 12.6 - 1e-9);
      EXPECT_TRUE(s.free_area().encloses(labels[i].rect)) << labels[i].room_id;
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect));
    }
  }
  // At 1280 x 720 the default seed's layout fits whole, as before.
  SizedDungeon desktop({1280, 720});
  EXPECT_EQ(desktop.camera()->get_position(), Vector2(3840, 1536));
}

// The walk to the key and on to the boss, as steps.
std::vector<Vector2i> key_then_boss(const DungeonLayout& d) {
  std::vector<Vector2i> path = find_path(d, d.entrance_cell, d.key_cell);
  const std::vector<Vector2i> on = find_path(d, d.key_cell, d.boss_cell, true);
  path.insert(path.end(), on.begin() + 1, on.end());
  return path;
}

TEST(DungeonViewFit, WalkingOffTheWindowBringsTheCameraAlong) {
  SizedDungeon s({390, 844});
  const std::vector<Vector2i> walk = key_then_boss(s.view->get_dungeon());
  ASSERT_GT(walk.size(), 100u);
  const Vector2 start = s.camera()->get_position();
  for (size_t i = 1; i < walk.size(); ++i) {
    ASSERT_TRUE(s.view->move_player(walk[i] - walk[i - 1])) << i;
    EXPECT_TRUE(s.free_area().has_point(s.on_screen(walk[i]))) << i;
  }
  EXPECT_GT(s.camera()->get_position().x, start.x + 1000);
  // A whole layout on a desktop never moves under the walker.
  SizedDungeon desktop({1280, 720});
  const Vector2 fitted = desktop.camera()->get_position();
  for (size_t i = 1; i < walk.size(); ++i) desktop.view->move_player(walk[i] - walk[i - 1]);
  EXPECT_EQ(desktop.camera()->get_position(), fitted);
}

bool same_rgb(engine::Color a, engine::Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// What the marks drew in a colour, in screen pixels (circles, lines and
// polylines, their widths included); empty when nothing.
Rect2 drawn_bounds(const DungeonViewMarks& marks, engine::Color color) {
  Rect2 bounds;
  bool any = false;
  auto add = [&](Rect2 r) {
    bounds = any ? bounds.merge(r) : r;
    any = true;
  };
  for (const engine::DrawCommand& c : marks.get_draw_list().commands()) {
    if (!same_rgb(c.color, color)) continue;
    if (c.kind == engine::DrawCommand::Kind::CIRCLE || c.kind == engine::DrawCommand::Kind::ARC) {
      const double r = c.radius + std::max(0.0f, c.width) / 2;
      add(Rect2(c.center - Vector2(r, r), Vector2(2 * r, 2 * r)));
    } else {
      for (Vector2 p : c.points) {
        const double h = std::max(0.0f, c.width) / 2;
        add(Rect2(p - Vector2(h, h), Vector2(2 * h, 2 * h)));
      }
    }
  }
  return bounds;
}

TEST(DungeonViewFit, TheKeyTheBossRoomAndTheRouteReadAtTheFit) {
  for (Vector2i window : WINDOWS) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    SizedDungeon s(window);
    ASSERT_LT(s.camera()->get_zoom().x, 0.5) << "the fit shows a world pixel smaller than half";
    const DungeonViewMarks& marks = *s.marks();
    const Rect2 key = drawn_bounds(marks, dungeon_view::COLOR_KEY);
    EXPECT_GE(key.size.x, 8);
    EXPECT_GE(key.size.y, 8);
    EXPECT_TRUE(s.free_area().encloses(key));
    // No room label lies over the key, the boss's marker or a padlock.
    for (const Rect2& mark : marks.get_marked_rects())
      for (const DungeonViewMarks::PlacedLabel& label : marks.get_placed_labels())
        EXPECT_FALSE(label.rect.intersects(mark)) << "label of room " << label.room_id;
    // Every route line is at least MIN_ROUTE_PIXELS wide, however far out.
    int routes = 0;
    for (const engine::DrawCommand& c : marks.get_draw_list().commands()) {
      if (c.kind != engine::DrawCommand::Kind::POLYLINE) continue;
      ++routes;
      EXPECT_GE(c.width, 2);
      EXPECT_GE(c.width, DungeonViewMarks::MIN_ROUTE_PIXELS);
    }
    EXPECT_EQ(routes, int(s.view->get_dungeon().connections.size()));
    s.view->set_route_overlay_visible(false);
    s.step();
    for (const engine::DrawCommand& c : marks.get_draw_list().commands())
      EXPECT_NE(c.kind, engine::DrawCommand::Kind::POLYLINE) << "Route: OFF draws no route";
  }
  // The whole layout at 1280 x 720 shows the boss room's marker too; the
  // key's goes once it is taken.
  SizedDungeon s({1280, 720});
  const Rect2 boss = drawn_bounds(*s.marks(), dungeon_view::COLOR_BOSS);
  EXPECT_GE(boss.size.x, 8);
  const DungeonLayout d = s.view->get_dungeon();
  const std::vector<Vector2i> to_key = find_path(d, d.entrance_cell, d.key_cell);
  for (size_t i = 1; i < to_key.size(); ++i) s.view->move_player(to_key[i] - to_key[i - 1]);
  s.step();
  EXPECT_EQ(drawn_bounds(*s.marks(), dungeon_view::COLOR_KEY).size, Vector2());
}

TEST(DungeonViewFit, TheKeyStaysOutFromUnderTheDisplayOnTheWayToIt) {
  for (Vector2i window : WINDOWS) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    SizedDungeon s(window);
    const DungeonLayout d = s.view->get_dungeon();
    const std::vector<Vector2i> to_key = find_path(d, d.entrance_cell, d.key_cell);
    ASSERT_GT(to_key.size(), 2u);
    for (size_t i = 0; i + 1 < to_key.size(); ++i) {
      if (i > 0) {
        ASSERT_TRUE(s.view->move_player(to_key[i] - to_key[i - 1]));
      }
      s.step();
      const Rect2 key = drawn_bounds(*s.marks(), dungeon_view::COLOR_KEY);
      EXPECT_FALSE(key.intersects(s.view->get_hud_screen_rect())) << "step " << i;
    }
  }
}

TEST(DungeonViewFit, SealedDoorsCarryAPadlockUntilTheKeyIsTaken) {
  SizedDungeon s({1280, 720});
  const DungeonLayout d = s.view->get_dungeon();
  EXPECT_FALSE(s.marks()->get_lock_centers().empty());
  const std::vector<Vector2i> to_key = find_path(d, d.entrance_cell, d.key_cell);
  for (size_t i = 1; i < to_key.size(); ++i) s.view->move_player(to_key[i] - to_key[i - 1]);
  ASSERT_TRUE(s.view->has_access_key());
  s.step();
  EXPECT_TRUE(s.marks()->get_lock_centers().empty());
  // Zoomed in past the floor the marks grow with the world.
  s.camera()->set_zoom(Vector2(2, 2));
  s.step();
  EXPECT_DOUBLE_EQ(s.marks()->get_mark_scale(), 2.0);
  s.view->set_room_labels_visible(false);
  s.step();
  EXPECT_TRUE(s.marks()->get_placed_labels().empty());
}

}  // namespace
}  // namespace vellicor
