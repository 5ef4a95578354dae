// Where the pieces of the battle stand: the three rectangles the margin
// settings cut from the viewport (the top strip for the turn-order beads,
// the stage the units stand on, the HUD for the action bar), and the
// placing of the grid (made when the scene has none), beads, action bar,
// lineups and camera in them. The scene root calls the placements at ready and on every
// resize; all rectangles are recomputed on every call. The layout reaches
// nothing but its Collaborators (the root answers them; a test fakes them).
//
// Rectangles are in viewport pixels, x to the right, y downward; a width
// or a stage height never falls below 1, and a setting that is not a
// finite number reads as its default. In a window shorter than
// REFERENCE_HEIGHT the margin, top strip, gap, HUD, overlap and the grid's
// padding shrink with its height, so a phone held sideways keeps a board
// it can read.
//
// Sources: combat_layout.cpp.
#pragma once

#include <string>
#include <vector>

#include "combat/combat_turn_order.h"
#include "combat_ui/combat_action_hover_text.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"

namespace vellicor::engine {
class Camera2D;
class Node2D;
}  // namespace vellicor::engine

namespace vellicor {

class CombatActionBar;
class CombatTacticalGrid;
class CombatTurnOrderBeads;

class CombatLayout {
 public:
  // The margin settings, in pixels.
  struct Margins {
    double outer_margin = 48.0;
    double top_strip_height = 52.0;
    double hud_height = 128.0;
    double stage_top_gap = 24.0;
    // How far the stage reaches down into the HUD rectangle.
    double stage_bottom_overlap = 44.0;
  };

  // What the layout reads and places. A missing node is placed nowhere.
  class Collaborators {
   public:
    virtual ~Collaborators() = default;
    virtual engine::Vector2 get_viewport_size() const = 0;
    virtual Margins get_stage_margins() const = 0;
    virtual engine::Vector2 get_camera_shake_offset() const = 0;
    virtual engine::Camera2D* get_combat_camera() = 0;
    virtual CombatTacticalGrid* get_tactical_grid() = 0;
    virtual CombatTurnOrderBeads* get_turn_order_beads() = 0;
    virtual CombatActionBar* get_action_bar() = 0;
    // The node the party and enemy lineups stand under.
    virtual engine::Node2D& get_stage_node() = 0;
  };

  explicit CombatLayout(Collaborators& collaborators) : collab_(collaborators) {}

  // Emitted when the grid has its new rectangle: the model's placements
  // follow it there (the turn flow listens).
  engine::Signal<> grid_placed;

  // The window height the margin, strip, gap and HUD settings are sized for.
  static constexpr double REFERENCE_HEIGHT = 720.0;
  static constexpr double MIN_HEIGHT_SCALE = 0.5;
  // The smallest side an action button keeps on screen however short the window.
  static constexpr double MIN_ACTION_BUTTON_SIZE = 36.0;
  // The width of the dark frame at the full margin.
  static constexpr double FRAME_WIDTH = 22.0;

  engine::Vector2 viewport_size() const;
  // The window's height over REFERENCE_HEIGHT in a shorter window (never
  // below MIN_HEIGHT_SCALE), else 1: the factor the backdrop's fixed sizes
  // shrink by.
  double height_scale() const;
  // `outer_margin` times the height scale, held to 3 % of the width (at
  // least 8) in a window taller than wide.
  double margin() const;
  // The dark frame, narrowed in the margin's proportion.
  double frame_width() const;
  // The action bar's scale: the height scale, but never so small that a
  // button falls under MIN_ACTION_BUTTON_SIZE.
  double action_bar_scale() const;
  engine::Rect2 top_strip_rect() const;
  engine::Rect2 stage_rect() const;
  engine::Rect2 hud_rect() const;
  // The hover panel above the stage, clear of the given rectangles.
  engine::Rect2 hover_panel_rect(const CombatActionHoverText::KeepClear& keep_clear = {}) const;

  // The camera at the viewport's centre (the project's window size while
  // the viewport reports none), offset by the camera shake.
  void sync_camera() const;
  // The camera synced and made the current one.
  void ensure_camera() const;
  // The scene's grid shown, else one made under the stage node (z 1, with
  // room above its top row for the heads standing there); while the grid
  // is off, the scene's grid hidden and null.
  CombatTacticalGrid* ensure_grid(bool shown);
  // The grid in the stage, redrawn; then grid_placed.
  void place_grid();
  // The beads in the top strip shrunk by 10.
  void place_beads() const;
  // The action bar centred at the HUD's foot, 12 (scaled) above its bottom,
  // its buttons below the stage's edge.
  void place_action_bar() const;
  // Each lineup stands its marks on their tiles (or rank positions) now.
  void place_lineups() const;

  // Where the spotlight of a turn falls: on the board the combatant's own
  // tile; where there is no board, the entry's stage ratio and baseline,
  // else the stage's centre.
  engine::Vector2 spotlight_target(const CombatTurnEntry& turn) const;
  // The spotlight is sized for a figure at its own size; on the board it
  // shrinks with the figures (1 for a combatant off the board).
  double spotlight_scale(const std::string& combatant_id) const;

 private:
  Collaborators& collab_;
};

}  // namespace vellicor
