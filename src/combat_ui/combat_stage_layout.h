// Where the pieces of the battle stand: the three rectangles the scene
// root's margin settings cut from the viewport (the top strip for the
// turn-order beads, the stage the units stand on, the HUD for the action
// bar), and the placing of the grid, beads, action bar, dice overlay,
// lineups and camera in them. The root calls the placements at ready and on
// every resize; all rectangles are recomputed on every call.
//
// Rectangles are in viewport pixels, x to the right, y downward; a width
// or a stage height never falls below 1, and a setting that is not a
// finite number reads as its default.
//
// Sources: combat_stage_layout.cpp.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace vellicor {

class CombatBackground;

class CombatStageLayout {
 public:
  explicit CombatStageLayout(CombatBackground& root) : root_(root) {}

  engine::Vector2 viewport_size() const;
  // `outer_margin`, held to 3 % of the width (at least 8) in a window
  // taller than wide.
  double margin() const;
  engine::Rect2 top_strip_rect() const;
  engine::Rect2 stage_rect() const;
  engine::Rect2 hud_rect() const;
  // The hover panel above the stage, clear of the given rectangles.
  engine::Rect2 hover_panel_rect(const std::vector<engine::Rect2>& keep_clear = {}) const;

  // The camera at the viewport's centre (the project's window size while
  // the viewport reports none), offset by the root's camera shake.
  void sync_camera() const;
  // The grid in the stage, synced from the model, redrawn.
  void place_grid() const;
  // The beads in the top strip shrunk by 10.
  void place_beads() const;
  // The action bar centred at the HUD's foot, 12 above its bottom.
  void place_action_bar() const;
  // The dice overlay over the stage, while it is on and exists.
  void place_dice_overlay() const;
  // Each lineup stands its marks on their tiles (or rank positions) now.
  void place_lineups() const;

 private:
  CombatBackground& root_;
};

}  // namespace vellicor
