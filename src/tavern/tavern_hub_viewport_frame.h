// TavernHubViewportFrame: the 2D node that holds the tavern room, laid out
// on a 1280 x 720 design stage, and scales it so the room always covers the
// window (cut off on one axis, never letterboxed). It keeps a focus point as
// near the window's centre as the room's edges allow: the middle of the room
// in landscape, the blacksmith in portrait (taller than wide). Where a part
// of the room is named to keep in view (the places a player presses) and
// covering would cut it, as in a phone held upright, the room is scaled
// down just enough to show that part whole, centred across the other axis.
//
// Units: stage units inside the frame, viewport pixels outside; y down.
#pragma once

#include <string>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor {

class TavernHubViewportFrame : public engine::Node2D {
 public:
  static constexpr engine::Vector2 DEFAULT_DESIGN_SIZE{1280, 720};

  struct ViewportFrame {
    engine::Vector2 position;
    engine::Vector2 size;
    double scale = 1.0;
    engine::Vector2 focus_point;
    bool portrait = false;
    // False where keep_in_view made the room smaller than the window.
    bool covers = true;
  };

  TavernHubViewportFrame();
  explicit TavernHubViewportFrame(std::string name);
  std::string get_class_name() const override { return "TavernHubViewportFrame"; }

  engine::Vector2 design_size = DEFAULT_DESIGN_SIZE;
  engine::Vector2 landscape_focus_point{640, 360};
  engine::Vector2 portrait_focus_point{775, 360};
  std::string character_node_path = "BlacksmithGirl";
  std::string character_sprite_path = "BlacksmithGirl/CharacterSprite";
  // Stage rectangle always shown whole, with keep_in_view_margin window
  // pixels around it; none (no area) keeps nothing.
  engine::Rect2 keep_in_view;
  double keep_in_view_margin = 0;

  // The frame for a viewport of `viewport_size` pixels.
  ViewportFrame calculate_viewport_frame(engine::Vector2 viewport_size) const;
  // Lays the room out for the current viewport; false (nothing touched) when
  // its size is empty or the one laid out last.
  bool apply_viewport_frame();
  engine::Vector2 get_last_applied_size() const { return last_applied_size_; }

  // The frame as a record; a size with an axis not above 0 means the current
  // viewport's.
  engine::Dictionary get_responsive_frame_summary(engine::Vector2 viewport_size = {}) const;
  // Where the blacksmith's sprite lands on screen in `frame` (empty without
  // the character or its sprite).
  engine::Rect2 get_blacksmith_screen_rect(const ViewportFrame& frame) const;

  void _enter_tree() override;
  void _process(double delta) override;

 private:
  engine::Vector2 visible_size() const;

  engine::Vector2 last_applied_size_;
};

}  // namespace vellicor
