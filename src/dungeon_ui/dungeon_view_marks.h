// DungeonViewMarks: the dungeon view's marks that must stay readable at any
// zoom, drawn in screen space over the layout: the route overlay, the
// access key (until it is taken) and the boss room's marker, the room
// labels, a padlock on every door still sealed, and the player marker. Each
// mark is drawn at its world size times the camera's zoom, but never below
// MIN_MARK_SCALE of it, so the fitted overview of a large layout still
// reads; the route's lines follow the cells at the zoom and are never
// thinner than MIN_ROUTE_PIXELS. A room label that would cover the key,
// the boss's marker or a padlock stands above it; one that would leave the
// window, run under the head-up display or cover a label already placed is
// left out (rooms in the layout's order) until zooming in makes room for it.
//
// It stands on a canvas layer below the view (any depth) and finds the
// nearest PostApocDungeonView above it; without one it draws nothing. It
// redraws when the camera, the window, the walk or a toggle changed.
//
// Units: viewport pixels, y down; world pixels are the view's (32 to a cell).
#pragma once

#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"

namespace vellicor {

class PostApocDungeonView;

class DungeonViewMarks : public engine::Node2D {
 public:
  // Screen pixels per world pixel of a mark at the least: a room name of
  // 14 world pixels reads at 12.6 or more, its threat line at 9.
  static constexpr double MIN_MARK_SCALE = 0.9;
  // Screen pixels left clear between two room labels.
  static constexpr double LABEL_GAP = 4;
  // The route overlay's least width on screen.
  static constexpr double MIN_ROUTE_PIXELS = 3;

  struct PlacedLabel {
    int room_id = 0;
    // The label's text (name and threat line) in viewport pixels.
    engine::Rect2 rect;
    double name_font_size = 0.0;
  };

  DungeonViewMarks();
  explicit DungeonViewMarks(std::string name);
  std::string get_class_name() const override { return "DungeonViewMarks"; }

  PostApocDungeonView* get_view() const;
  // Screen pixels per world pixel of the marks at the camera's present zoom.
  double get_mark_scale() const;
  // The labels the last drawing placed, in placing order.
  const std::vector<PlacedLabel>& get_placed_labels() const { return placed_; }
  // Where the last drawing put the padlocks (their centres, viewport pixels).
  const std::vector<engine::Vector2>& get_lock_centers() const { return locks_; }
  // The key's, the boss marker's and the padlocks' rectangles in the last
  // drawing; a room label that would cover one stands above it.
  const std::vector<engine::Rect2>& get_marked_rects() const { return marked_; }

  void _ready() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  // Everything the drawing depends on but the player marker's tick.
  struct Key {
    engine::Transform2D to_screen;
    engine::Vector2 window;
    engine::Rect2 hud;
    int64_t seed = -1;
    engine::Vector2i player;
    bool has_key = false, labels = false, route = false, marker = false, has_layout = false;
    bool operator==(const Key&) const = default;
  };
  Key current_key() const;
  void draw_route(const PostApocDungeonView& view);
  void draw_key_and_boss(const PostApocDungeonView& view, double scale);
  void draw_room_labels(const PostApocDungeonView& view, double scale);
  void draw_locks(const PostApocDungeonView& view, double scale);
  void draw_player(const PostApocDungeonView& view, double scale);

  Key drawn_;
  std::vector<PlacedLabel> placed_;
  std::vector<engine::Vector2> locks_;
  std::vector<engine::Rect2> marked_;
};

}  // namespace vellicor
