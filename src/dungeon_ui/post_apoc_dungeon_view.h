// PostApocDungeonView: a generated dungeon under a 2D camera with a small
// head-up display. It generates a layout with one generator kept for its
// life, lets the player walk a marker cell by cell from the entrance, pick
// up the access key in a side branch, cross the locked bulkhead and reach
// the command ruin, and pans and zooms the camera by keys, wheel, drag,
// trackpad gestures and touch. Its four signals are its outward interface;
// nothing opens it but its own scene.
//
// The scene gives it fixed children: DungeonCamera (a Camera2D) and
// HUD/TopPanel/Margin/VBox/{Controls/{SeedSpinBox, RegenerateButton,
// NewSeedButton, FitButton, LabelsButton, RouteButton}, StatsLabel,
// StatusLabel}. The five buttons and the seed box are required (a missing one
// is warned about once); without the camera the camera controls do nothing.
//
// Units: cells are integer (x, y), x right, y down; world pixels are 32 to a
// cell with cell (0, 0) at the origin; zoom is screen pixels per world pixel;
// screen points are viewport pixels and the camera shows its position at the
// centre of the visible area.
//
// Index of post_apoc_dungeon_view.cpp: generation, walking, the head-up
// display, the camera, input. post_apoc_dungeon_view_drawing.cpp: the draw
// callback. dungeon_view_marks.h: the route overlay, the key and boss
// markers, the labels, locks and player marker drawn at a screen size over
// it. dungeon_tile_art.h: the stone tile pictures.
//
// The fit never zooms out below a readable scale: where the layout is too
// large for the window at it (a phone held upright), the fit centres on the
// player instead, and every step keeps the player clear of the window's
// edges and the head-up display.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "dungeon/dungeon_layout.h"
#include "dungeon/post_apoc_dungeon_generator.h"
#include "dungeon_ui/dungeon_tile_art.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
struct PointerEvent;
class Button;
class Camera2D;
class Label;
class SpinBox;
}  // namespace vellicor::engine

namespace vellicor {

class PostApocDungeonView : public engine::Node2D {
 public:
  static constexpr int CELL_SIZE = SUBCELL_SIZE_PX;
  static constexpr double MIN_ZOOM = 0.08;
  static constexpr double MAX_ZOOM = 2.6;
  static constexpr double ZOOM_STEP = 1.12;
  static constexpr double KEYBOARD_PAN_PIXELS = 96;
  static constexpr double TRACKPAD_PAN_PIXELS_PER_UNIT = 42;
  static constexpr double TOUCH_PINCH_MIN_DISTANCE = 12;
  // The fit never magnifies past this, and leaves room for the head-up display.
  static constexpr double MAX_FIT_ZOOM = 1.4;
  static constexpr double FIT_MARGIN_WIDTH = 48;
  static constexpr double FIT_MARGIN_HEIGHT = 180;
  // The fit zooms out no further than this; the whole layout of the default
  // seed fits a 1280 x 720 window at it.
  static constexpr double MIN_FIT_ZOOM = 0.16;
  // Screen pixels a step keeps the player from the window's edges (at most
  // a quarter of the window).
  static constexpr double FOLLOW_MARGIN = 96;
  // New seeds are drawn below this; a draw equal to the current seed is bumped.
  static constexpr int64_t NEW_SEED_MODULUS = 2147483000;
  static constexpr int64_t NEW_SEED_BUMP = 7919;
  // The seed box's range: -1 ("the current seed") up to the largest seed
  // New Seed can make.
  static constexpr int64_t SEED_BOX_MIN = -1;
  static constexpr int64_t SEED_BOX_MAX = NEW_SEED_MODULUS - 1 + NEW_SEED_BUMP;

  static constexpr const char* OPENING_STATUS = "Find the access key, then reach the command ruin.";
  static constexpr const char* LOCKED_STATUS =
      "Locked bulkhead. The access key is somewhere off the main route.";
  static constexpr const char* KEY_STATUS =
      "Access key acquired. The sealed bulkhead can now be crossed.";
  static constexpr const char* BOSS_STATUS = "Command ruin reached.";
  static constexpr const char* UNKNOWN_ROOM_NAME = "Unknown sector";
  static constexpr const char* HELP_TEXT =
      "   |   WASD/Arrows move \u2022 Alt/Option+WASD pan \u2022 + / - zoom";

  static constexpr const char* CAMERA_PATH = "DungeonCamera";
  static constexpr const char* CONTROLS_PATH = "HUD/TopPanel/Margin/VBox/Controls";
  static constexpr const char* STATS_LABEL_PATH = "HUD/TopPanel/Margin/VBox/StatsLabel";
  static constexpr const char* STATUS_LABEL_PATH = "HUD/TopPanel/Margin/VBox/StatusLabel";
  static constexpr const char* HUD_PANEL_PATH = "HUD/TopPanel";

  PostApocDungeonView();
  explicit PostApocDungeonView(std::string name);
  ~PostApocDungeonView() override;
  std::string get_class_name() const override { return "PostApocDungeonView"; }

  // --- settings (set per scene) --------------------------------------------
  // After every generation: the seed of the layout shown.
  int64_t initial_seed = PostApocDungeonGenerator::DEFAULT_SEED;
  bool generate_on_ready = true;
  bool show_room_labels = true;
  bool show_route_overlay = true;
  bool show_module_grid = true;
  bool enable_player_marker = true;
  bool use_stone_tile_art = true;
  // 0 to 1: how far tiled floors lean toward their room's colour.
  double floor_room_tint_strength = 0.22;
  // The clocks that new seeds and the player marker's tick read (tests pin them).
  std::function<uint64_t()> usec_clock;
  std::function<uint64_t()> msec_clock;

  // --- signals (records are copies) -------------------------------------------
  engine::Signal<const engine::Dictionary&> dungeon_generated;
  engine::Signal<engine::Vector2i> key_collected;
  engine::Signal<engine::Vector2i> boss_reached;
  // The room record is empty where the cell belongs to no room.
  engine::Signal<engine::Vector2i, const engine::Dictionary&> player_moved;

  // --- operations ---------------------------------------------------------------
  // A negative seed regenerates the current one. Returns a copy of the layout.
  DungeonLayout regenerate(int64_t seed_override = -1);
  DungeonLayout generate_new_seed();
  void fit_camera_to_dungeon();
  // Only the signs count; a diagonal steps horizontally. True when the player moved.
  bool move_player(engine::Vector2i direction);
  void set_room_labels_visible(bool visible_value);
  void set_route_overlay_visible(bool visible_value);
  DungeonLayout get_dungeon() const { return layout_ ? *layout_ : DungeonLayout(); }
  bool has_dungeon() const { return layout_ != nullptr; }
  // The current layout itself (null before the first generation).
  const DungeonLayout* get_layout() const { return layout_.get(); }
  engine::Vector2i get_player_cell() const { return player_cell_; }
  bool has_access_key() const { return has_key_; }
  const std::string& get_status_text() const { return status_text_; }
  const DungeonTileArt& get_tile_art() const { return tile_art_; }

  // The camera moves (no camera: nothing happens).
  void pan_by_screen_pixels(engine::Vector2 screen_delta);
  void zoom_about_screen_point(double factor, engine::Vector2 screen_point);

  // Pans, if need be, so the player cell stands clear of the window's edges
  // and the head-up display.
  void keep_player_in_view();
  // The head-up display's panel in viewport pixels (empty without one).
  engine::Rect2 get_hud_screen_rect() const;

  // The texts the head-up display shows now.
  std::string stats_text() const;
  std::string status_line_text() const;

  void _ready() override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

 private:
  void refresh_hud();
  void refresh_captions();
  engine::Camera2D* camera() const;
  engine::Vector2 visible_size() const;
  engine::Vector2 view_center() const;
  double safe_zoom() const;
  void handle_key(const engine::InputEvent& event);
  void handle_touch(const engine::PointerEvent& pointer);
  void handle_mouse(const engine::PointerEvent& pointer);
  void on_regenerate_pressed();
  void on_new_seed_pressed();

  // Drawing (post_apoc_dungeon_view_drawing.cpp).
  engine::Color room_color_at(size_t cell_index) const;
  void draw_module(const DungeonModule& module);
  void draw_cell(engine::Vector2i cell, int32_t code, size_t index);
  void draw_floor_cell(engine::Vector2i cell, engine::Color base);
  void draw_wall_cell(engine::Vector2i cell);
  void draw_doors();
  // The markers but the key and the boss's, which DungeonViewMarks draws.
  void draw_markers();

  PostApocDungeonGenerator generator_;
  std::unique_ptr<DungeonLayout> layout_;
  std::unordered_map<int, const DungeonRoom*> room_index_;
  DungeonTileArt tile_art_;
  engine::Vector2i player_cell_;
  bool has_key_ = false;
  bool camera_drag_ = false;
  std::map<int, engine::Vector2> active_touches_;
  std::string status_text_;
};

}  // namespace vellicor
