// The dungeon view in its scene, headless: a walk at the default seed from
// the entrance to the key and on to the boss, with refusals, signals, status
// texts and the stats line; keys, buttons, the camera's fit, zoom limits and
// gestures; new seeds; the drawing read back from the draw list, with and
// without tile art.
#include "dungeon_ui/post_apoc_dungeon_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dungeon_ui/dungeon_tile_art.h"
#include "dungeon_ui/dungeon_ui_scenes.h"
#include "engine/canvas/camera_2d.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/spin_box.h"
#include "test_support/scratch_folder.h"

namespace vellicor {
namespace {

using engine::DrawCommand;
using engine::Key;
using engine::Vector2;
using engine::Vector2i;

constexpr const char* CONTROLS = "HUD/TopPanel/Margin/VBox/Controls/";

struct Lines : engine::LogSink {
  Lines() { engine::set_log_sink(this); }
  ~Lines() override { engine::set_log_sink(nullptr); }
  void write(bool, std::string_view line) override { lines.emplace_back(line); }
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

// The scene at 1280 x 720, run past its start-up, with every signal recorded
// as one line in order.
struct DungeonScene {
  DungeonScene() {
    register_dungeon_ui_scenes(scenes);
    tree.get_root()->set_size(Vector2i(1280, 720));
    auto root = scenes.instantiate("scenes/dungeon/post_apoc_dungeon_view");
    view = dynamic_cast<PostApocDungeonView*>(root.get());
    view->msec_clock = [] { return uint64_t(0); };
    view->dungeon_generated.connect(view, [this](const engine::Dictionary& d) {
      events.push_back("generated " + std::to_string(d.get_int("seed", -1)));
    });
    view->key_collected.connect(view, [this](Vector2i) { events.push_back("key"); });
    view->boss_reached.connect(view, [this](Vector2i) { events.push_back("boss"); });
    view->player_moved.connect(view, [this](Vector2i, const engine::Dictionary& room) {
      events.push_back("moved " + room.get_string("type", ""));
    });
    tree.set_current_scene(std::move(root));
    tree.step(1.0 / 60);
    tree.step(1.0 / 60);
  }
  engine::Camera2D* camera() { return view->get_node_as<engine::Camera2D>("DungeonCamera"); }
  template <typename T>
  T* control(const std::string& name) {
    return view->get_node_as<T>(CONTROLS + name);
  }
  std::string status() {
    return view->get_node_as<engine::Label>("HUD/TopPanel/Margin/VBox/StatusLabel")->get_text();
  }
  void key(Key k, bool alt = false, bool echo = false) {
    engine::InputEventKey press(k, true, echo);
    press.alt_pressed = alt;
    tree.dispatch_input(press);
    engine::InputEventKey release(k, false);
    release.alt_pressed = alt;
    tree.dispatch_input(release);
  }
  void click(engine::Control* c) {
    const Vector2 at = c->get_global_rect().get_center();
    tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, at));
    tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, false, at));
  }
  // Steps along `path` (its first cell is the player's); false at the first refusal.
  bool walk(const std::vector<Vector2i>& path) {
    for (size_t i = 1; i < path.size(); ++i)
      if (!view->move_player(path[i] - path[i - 1])) return false;
    return true;
  }
  const DrawCommand* first_of(DrawCommand::Kind kind) const {
    for (const DrawCommand& c : view->get_draw_list().commands())
      if (c.kind == kind) return &c;
    return nullptr;
  }
  int count_of(DrawCommand::Kind kind) const {
    int n = 0;
    for (const DrawCommand& c : view->get_draw_list().commands()) n += c.kind == kind;
    return n;
  }

  engine::SceneRegistry scenes;
  engine::SceneTree tree;
  PostApocDungeonView* view = nullptr;
  std::vector<std::string> events;
};

const std::string HELP = PostApocDungeonView::HELP_TEXT;

TEST(PostApocDungeonView, OpensTheDefaultSeedFittedToTheWindow) {
  DungeonScene s;
  ASSERT_TRUE(s.view->has_dungeon());
  const DungeonLayout d = s.view->get_dungeon();
  EXPECT_EQ(d.seed, 20260625);
  EXPECT_EQ(d.pixel_size, Vector2i(7680, 3072));
  EXPECT_EQ(s.view->get_player_cell(), d.entrance_cell);
  // min((1280 - 48) / 7680, (720 - 180) / 3072), about 0.16.
  EXPECT_NEAR(s.camera()->get_zoom().x, 1232.0 / 7680.0, 1e-6);
  EXPECT_EQ(s.camera()->get_position(), Vector2(3840, 1536));
  EXPECT_EQ(s.events, (std::vector<std::string>{"generated 20260625"}));
  EXPECT_EQ(s.control<engine::SpinBox>("SeedSpinBox")->get_value(), 20260625);
  EXPECT_EQ(s.control<engine::SpinBox>("SeedSpinBox")->get_max(), 2147490918.0);
  EXPECT_EQ(s.control<engine::SpinBox>("SeedSpinBox")->get_min(), -1.0);
  EXPECT_EQ(s.view->get_node_as<engine::Label>("HUD/TopPanel/Margin/VBox/StatsLabel")->get_text(),
            "Seed 20260625   Rooms 18   Branches 5   Loops 2   Interest 128   VALID");
  EXPECT_EQ(s.status(), "NO KEY  \u2022  Find the access key, then reach the command ruin." + HELP);
  EXPECT_EQ(s.control<engine::Button>("LabelsButton")->get_text(), "Labels: ON");
  EXPECT_EQ(s.control<engine::Button>("RouteButton")->get_text(), "Route: ON");
}

TEST(PostApocDungeonView, WalksToTheKeyAndOnToTheBoss) {
  DungeonScene s;
  const DungeonLayout d = s.view->get_dungeon();
  // Straight for the boss through the bulkhead: refused at it, with its message.
  const std::vector<Vector2i> direct = find_path(d, d.entrance_cell, d.boss_cell, true);
  ASSERT_FALSE(direct.empty());
  s.events.clear();
  ASSERT_FALSE(s.walk(direct));
  const Vector2i at_bulkhead = s.view->get_player_cell();
  EXPECT_FALSE(s.view->has_access_key());
  const size_t moves_before = s.events.size();
  EXPECT_FALSE(s.view->move_player(Vector2i(0, 0)));
  Vector2i into;
  for (size_t i = 1; i < direct.size(); ++i)
    if (direct[i - 1] == at_bulkhead) into = direct[i] - direct[i - 1];
  EXPECT_EQ(get_cell_type(d, at_bulkhead + into), CELL_LOCKED_DOOR);
  EXPECT_FALSE(s.view->move_player(into));
  EXPECT_EQ(s.view->get_player_cell(), at_bulkhead);
  EXPECT_EQ(s.events.size(), moves_before);  // a refusal emits nothing
  EXPECT_EQ(s.status(),
            "NO KEY  \u2022  " + std::string(PostApocDungeonView::LOCKED_STATUS) + HELP);

  // To the key: the first step onto it emits key_collected before player_moved.
  const std::vector<Vector2i> to_key = find_path(d, at_bulkhead, d.key_cell);
  ASSERT_FALSE(to_key.empty());
  s.events.clear();
  ASSERT_TRUE(s.walk(to_key));
  ASSERT_GE(s.events.size(), 2u);
  EXPECT_EQ(s.events[s.events.size() - 2], "key");
  EXPECT_EQ(s.events.back().rfind("moved ", 0), 0u);
  EXPECT_TRUE(s.view->has_access_key());
  EXPECT_EQ(s.status(), "KEY  \u2022  " + std::string(PostApocDungeonView::KEY_STATUS) + HELP);
  // Off the key cell into its room: the room's name; back onto it: no second
  // key_collected and the status stays.
  const std::optional<DungeonRoom> key_room = get_room_at_cell(d, d.key_cell);
  ASSERT_TRUE(key_room);
  Vector2i off;
  for (Vector2i step : CARDINAL_DIRECTIONS) {
    const std::optional<DungeonRoom> r = get_room_at_cell(d, d.key_cell + step);
    if (r && r->id == key_room->id && is_cell_walkable(d, d.key_cell + step, true)) off = step;
  }
  ASSERT_NE(off, Vector2i());
  s.events.clear();
  ASSERT_TRUE(s.view->move_player(off));
  EXPECT_EQ(s.view->get_status_text(), key_room->display_name);
  ASSERT_TRUE(s.view->move_player(off * -1));
  EXPECT_EQ(s.view->get_status_text(), key_room->display_name);
  EXPECT_EQ(s.events,
            (std::vector<std::string>{"moved " + key_room->type, "moved " + key_room->type}));

  // Through the bulkhead to the boss; corridors carry an empty room record
  // and keep the last message.
  const std::vector<Vector2i> to_boss = find_path(d, d.key_cell, d.boss_cell, true);
  ASSERT_FALSE(to_boss.empty());
  s.events.clear();
  bool saw_corridor = false;
  for (size_t i = 1; i < to_boss.size(); ++i) {
    const std::string before = s.view->get_status_text();
    ASSERT_TRUE(s.view->move_player(to_boss[i] - to_boss[i - 1])) << i;
    if (get_cell_type(d, to_boss[i]) == CELL_CORRIDOR) {
      saw_corridor = true;
      EXPECT_EQ(s.events.back(), "moved ");
      EXPECT_EQ(s.view->get_status_text(), before);
    }
  }
  EXPECT_TRUE(saw_corridor);
  ASSERT_GE(s.events.size(), 2u);
  EXPECT_EQ(s.events[s.events.size() - 2], "boss");
  EXPECT_EQ(s.view->get_status_text(), PostApocDungeonView::BOSS_STATUS);
  // Every step onto the boss cell reports it again.
  Vector2i back;
  for (Vector2i step : CARDINAL_DIRECTIONS)
    if (is_cell_walkable(d, d.boss_cell + step, true)) back = step;
  ASSERT_TRUE(s.view->move_player(back));
  s.events.clear();
  ASSERT_TRUE(s.view->move_player(back * -1));
  EXPECT_EQ(s.events, (std::vector<std::string>{"boss", "moved boss_arena"}));

  // R gives the same layout again, with the walk reset.
  s.key(Key::R);
  EXPECT_EQ(s.view->get_dungeon(), d);
  EXPECT_EQ(s.view->get_player_cell(), d.entrance_cell);
  EXPECT_FALSE(s.view->has_access_key());
  EXPECT_EQ(s.view->get_status_text(), PostApocDungeonView::OPENING_STATUS);
}

TEST(PostApocDungeonView, KeysStepOncePerPressAndAltPans) {
  DungeonScene s;
  const Vector2i start = s.view->get_player_cell();
  const DungeonLayout d = s.view->get_dungeon();
  // A diagonal steps horizontally.
  Vector2i step;
  for (Vector2i dir : CARDINAL_DIRECTIONS)
    if (is_cell_walkable(d, start + dir)) step = dir;
  ASSERT_NE(step, Vector2i());
  const struct {
    Vector2i dir;
    Key key;
  } keys[] = {{{1, 0}, Key::D}, {{-1, 0}, Key::A}, {{0, 1}, Key::S}, {{0, -1}, Key::W}};
  Key k = Key::NONE, back = Key::NONE;
  for (const auto& e : keys) {
    if (e.dir == step) k = e.key;
    if (e.dir == step * -1) back = e.key;
  }
  s.key(k);
  EXPECT_EQ(s.view->get_player_cell(), start + step);
  s.key(k, false, true);  // a held key's repeats do nothing
  EXPECT_EQ(s.view->get_player_cell(), start + step);
  s.key(back);
  EXPECT_EQ(s.view->get_player_cell(), start);
  if (step.x != 0) {
    EXPECT_TRUE(s.view->move_player(Vector2i(step.x * 5, 1)));
    EXPECT_EQ(s.view->get_player_cell(), start + step);
    s.key(back);
  }

  // Alt: the camera pans by 96 screen pixels and the player stays.
  const Vector2 camera = s.camera()->get_position();
  const double zoom = s.camera()->get_zoom().x;
  s.key(Key::UP, true);
  EXPECT_EQ(s.view->get_player_cell(), start);
  EXPECT_NEAR(s.camera()->get_position().y, camera.y - 96 / zoom, 1e-3);
  // Alt with N still draws a new seed, and N refits.
  s.view->usec_clock = [] { return uint64_t(2147483000) * 3 + 777; };
  s.key(Key::N, true);
  EXPECT_EQ(s.view->get_dungeon().seed, 777);
  EXPECT_EQ(s.control<engine::SpinBox>("SeedSpinBox")->get_value(), 777);

  s.key(Key::L);
  s.key(Key::P);
  EXPECT_FALSE(s.view->show_room_labels);
  EXPECT_EQ(s.control<engine::Button>("LabelsButton")->get_text(), "Labels: OFF");
  EXPECT_EQ(s.control<engine::Button>("RouteButton")->get_text(), "Route: OFF");
}

TEST(PostApocDungeonView, NewSeedsButtonsAndTheSeedBox) {
  DungeonScene s;
  // The draw equal to the current seed is bumped by 7919.
  s.view->usec_clock = [] { return uint64_t(20260625); };
  EXPECT_EQ(s.view->generate_new_seed().seed, 20260625 + 7919);
  // The New Seed button leaves the camera where it was; the N key refits.
  s.camera()->set_position(Vector2(10, 20));
  s.view->usec_clock = [] { return uint64_t(4242); };
  s.click(s.control<engine::Button>("NewSeedButton"));
  EXPECT_EQ(s.view->initial_seed, 4242);
  EXPECT_EQ(s.camera()->get_position(), Vector2(10, 20));
  s.key(Key::N);
  EXPECT_NE(s.camera()->get_position(), Vector2(10, 20));

  // Regenerate reads the seed box; -1 means the current seed.
  auto* box = s.control<engine::SpinBox>("SeedSpinBox");
  box->set_value(1234);
  s.click(s.control<engine::Button>("RegenerateButton"));
  EXPECT_EQ(s.view->get_dungeon().seed, 1234);
  box->set_value(-5);
  EXPECT_EQ(box->get_value(), -1);
  s.click(s.control<engine::Button>("RegenerateButton"));
  EXPECT_EQ(s.view->get_dungeon().seed, 1234);
  EXPECT_EQ(box->get_value(), 1234);
  // A seed typed into the box, applied by pressing Regenerate.
  s.click(box);
  for (const char* digit : {"9", "8"}) s.tree.dispatch_input(engine::InputEventText(digit));
  s.click(s.control<engine::Button>("RegenerateButton"));
  EXPECT_EQ(s.view->get_dungeon().seed, 98);
}

TEST(PostApocDungeonView, ZoomLimitsGesturesAndTouch) {
  DungeonScene s;
  engine::Camera2D* cam = s.camera();
  const Vector2 centre(640, 360);
  // The world point under the pointer stays there.
  cam->set_zoom(Vector2(1, 1));
  cam->set_position(Vector2(500, 500));
  s.view->zoom_about_screen_point(2.0, Vector2(840, 360));
  EXPECT_NEAR(cam->get_zoom().x, 2.0, 1e-6);
  EXPECT_NEAR(cam->get_position().x, 600, 1e-3);
  // At the limits nothing changes.
  struct Case {
    double zoom, factor;
  };
  for (Case c : {Case{2.6, 1.12}, Case{0.08, 1 / 1.12}}) {
    cam->set_zoom(Vector2(c.zoom, c.zoom));
    cam->set_position(Vector2(100, 100));
    s.view->zoom_about_screen_point(c.factor, Vector2(0, 0));
    EXPECT_EQ(cam->get_zoom().x, float(c.zoom));
    EXPECT_EQ(cam->get_position(), Vector2(100, 100));
  }
  // Wheel down zooms out one step; keys zoom about the centre.
  cam->set_zoom(Vector2(1, 1));
  s.tree.dispatch_input(
      engine::InputEventMouseButton(engine::MouseButton::WHEEL_DOWN, true, centre));
  EXPECT_NEAR(cam->get_zoom().x, 1 / 1.12, 1e-6);
  s.key(Key::EQUAL);
  s.key(Key::KP_ADD);
  EXPECT_NEAR(cam->get_zoom().x, 1.12, 1e-5);
  s.key(Key::MINUS);
  EXPECT_NEAR(cam->get_zoom().x, 1.0, 1e-5);

  // A right-button drag pans with the pointer.
  cam->set_position(Vector2(0, 0));
  s.tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::RIGHT, true, centre));
  engine::InputEventMouseMotion motion;
  motion.position = centre + Vector2(10, 0);
  motion.relative = Vector2(10, 0);
  motion.button_mask = engine::mouse_button_mask(engine::MouseButton::RIGHT);
  s.tree.dispatch_input(motion);
  s.tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::RIGHT, false, centre));
  s.tree.dispatch_input(motion);  // released: no more panning
  EXPECT_NEAR(cam->get_position().x, -10, 1e-4);
  // A release the view never saw: motion without the button ends the drag.
  s.tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::MIDDLE, true, centre));
  motion.button_mask = 0;
  s.tree.dispatch_input(motion);
  motion.button_mask = engine::mouse_button_mask(engine::MouseButton::MIDDLE);
  s.tree.dispatch_input(motion);
  EXPECT_NEAR(cam->get_position().x, -10, 1e-4);

  // Trackpad: pan by -delta x 42 / zoom; magnify by its factor; 1 does nothing.
  engine::InputEventPanGesture pan;
  pan.delta = Vector2(1, 0);
  s.tree.dispatch_input(pan);
  EXPECT_NEAR(cam->get_position().x, -52, 1e-3);
  engine::InputEventMagnifyGesture magnify;
  magnify.position = centre;
  magnify.factor = 1.0;
  s.tree.dispatch_input(magnify);
  EXPECT_NEAR(cam->get_zoom().x, 1.0, 1e-5);
  magnify.factor = 1.5;
  s.tree.dispatch_input(magnify);
  EXPECT_NEAR(cam->get_zoom().x, 1.5, 1e-5);

  // Two fingers closer than 12 pixels pan without zooming; wider ones pinch.
  cam->set_zoom(Vector2(1, 1));
  cam->set_position(Vector2(0, 0));
  s.tree.dispatch_input(engine::InputEventScreenTouch(0, true, Vector2(600, 300)));
  s.tree.dispatch_input(engine::InputEventScreenTouch(1, true, Vector2(610, 300)));
  engine::InputEventScreenDrag drag;
  drag.index = 1;
  drag.position = Vector2(611, 300);
  drag.relative = Vector2(1, 0);
  s.tree.dispatch_input(drag);
  EXPECT_EQ(cam->get_zoom().x, 1.0f);
  EXPECT_NEAR(cam->get_position().x, -0.5, 1e-4);
  drag.position = Vector2(612, 300);  // 11 -> 12 apart: the first was too close
  drag.relative = Vector2(1, 0);
  s.tree.dispatch_input(drag);
  EXPECT_EQ(cam->get_zoom().x, 1.0f);
  drag.position = Vector2(624, 300);  // 12 -> 24 apart: the pair doubles
  drag.relative = Vector2(12, 0);
  s.tree.dispatch_input(drag);
  EXPECT_NEAR(cam->get_zoom().x, 2.0, 1e-4);
  // One finger left: it pans by its drag.
  s.tree.dispatch_input(engine::InputEventScreenTouch(1, false, Vector2(624, 300)));
  const Vector2 before = cam->get_position();
  drag.index = 0;
  drag.position = Vector2(620, 300);
  drag.relative = Vector2(20, 0);
  s.tree.dispatch_input(drag);
  EXPECT_NEAR(cam->get_position().x, before.x - 10, 1e-3);
}

TEST(PostApocDungeonView, FitsSmallLayoutsAtMostAtOnePointFour) {
  DungeonScene s;
  s.tree.get_root()->set_size(Vector2i(40000, 20000));
  s.view->fit_camera_to_dungeon();
  EXPECT_NEAR(s.camera()->get_zoom().x, 1.4, 1e-6);
  s.view->zoom_about_screen_point(10, Vector2());
  EXPECT_NEAR(s.camera()->get_zoom().x, 2.6, 1e-6);
}

TEST(PostApocDungeonView, DrawsTilesDoorsAndLayersThatFollowTheKey) {
  DungeonScene s;
  const DungeonLayout d = s.view->get_dungeon();
  ASSERT_TRUE(s.view->get_tile_art().atlas);
  ASSERT_EQ(s.view->get_tile_art().floor_regions.size(), 4u);
  s.view->redraw_now();
  // Every drawn cell is one tile from the atlas, and every wall one more.
  int drawn = 0, walls = 0;
  for (int32_t code : d.cell_types) {
    drawn += code != CELL_VOID;
    walls += code == CELL_WALL;
  }
  EXPECT_EQ(drawn, 3836);
  EXPECT_EQ(walls, 1147);
  EXPECT_EQ(s.count_of(DrawCommand::Kind::TEXTURE_RECT), drawn + walls);
  for (const DrawCommand& c : s.view->get_draw_list().commands()) {
    if (c.kind == DrawCommand::Kind::TEXTURE_RECT) {
      ASSERT_EQ(c.texture, s.view->get_tile_art().atlas);
    }
  }
  // The room labels are the screen-size marks' (dungeon_view_fit_test.cpp).
  EXPECT_EQ(s.count_of(DrawCommand::Kind::STRING), 0);

  // The key marker and the lock go once the key is picked up; the locked
  // route turns to the plain route colour.
  // The lock's red: the lock disc and the locked route (at their own alphas).
  auto locked_red = [&] {
    int n = 0;
    for (const DrawCommand& c : s.view->get_draw_list().commands())
      n += c.color.to_hex(false) == "d15938";
    return n;
  };
  const int before = locked_red();
  EXPECT_GE(before, 1);
  // A plain step draws nothing new (the marker is the marks'); the pickup
  // itself asks for the redraw.
  const std::vector<Vector2i> to_key = find_path(d, d.entrance_cell, d.key_cell);
  ASSERT_GE(to_key.size(), 3u);
  ASSERT_TRUE(s.view->move_player(to_key[1] - to_key[0]));
  EXPECT_FALSE(s.view->is_redraw_queued());
  ASSERT_TRUE(s.walk(std::vector<Vector2i>(to_key.begin() + 1, to_key.end())));
  EXPECT_TRUE(s.view->is_redraw_queued());
  s.tree.step(1.0 / 60);
  EXPECT_EQ(locked_red(), 0);

  // Without tile art everything is flat.
  s.view->use_stone_tile_art = false;
  s.view->redraw_now();
  EXPECT_EQ(s.count_of(DrawCommand::Kind::TEXTURE_RECT), 0);
}

TEST(PostApocDungeonView, MissingTileArtWarnsOncePerPictureAndDrawsFlat) {
  const std::filesystem::path root =
      vellicor::test_support::scratch_folder().path() / "vellicor_dungeon_no_tiles";
  // One picture is there but damaged: its warning says why, as the missing ones' do.
  const std::filesystem::path damaged = root / DungeonTileArt::FLOOR_TILE_PATHS[0];
  std::filesystem::create_directories(damaged.parent_path());
  ASSERT_TRUE(engine::write_text_file_atomic(damaged.string(), "not a picture").ok);
  engine::ResourceLoader::set_root(root.string());
  {
    Lines log;
    DungeonScene s;
    EXPECT_EQ(log.count("Dungeon tile texture could not be loaded: "), 20);
    EXPECT_EQ(log.count("procedural_floor_tile_01_wall_floor_slabs_01.png"), 1);
    EXPECT_EQ(log.count("wall_autotile_15_nesw.png"), 1);
    EXPECT_EQ(log.count("(no such file in the data root)"), 19);
    EXPECT_EQ(log.count("slabs_01.png (cannot decode"), 1);
    EXPECT_FALSE(s.view->get_tile_art().atlas);
    s.view->redraw_now();
    EXPECT_EQ(s.count_of(DrawCommand::Kind::TEXTURE_RECT), 0);
    EXPECT_GT(s.count_of(DrawCommand::Kind::RECT), 3836);
  }
  engine::ResourceLoader::set_root("");
}

}  // namespace
}  // namespace vellicor
