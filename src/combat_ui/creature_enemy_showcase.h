// The root of a stand-alone stage on which the lineups can show their marks
// outside a battle: the battle's dark outer margin, top strip and stage
// frame, and a faint ground line across the stage. It has no grid and no
// combat; a lineup under it asks it for the stage and stands its marks at
// their rank positions.
//
// Rectangles are in viewport pixels, y downward.
#pragma once

#include <string>

#include "combat_ui/combat_stage_host.h"
#include "engine/canvas/node_2d.h"

namespace vellicor {

class CreatureEnemyShowcase : public engine::Node2D, public CombatStageHost {
 public:
  CreatureEnemyShowcase();
  explicit CreatureEnemyShowcase(std::string name);
  std::string get_class_name() const override { return "CreatureEnemyShowcase"; }

  // --- settings (read and write directly; a setting that is not a number
  // reads as its default) -------------------------------------------------
  // Distance of the top strip and the stage from the viewport's edges.
  double outer_margin = 48.0;
  double top_strip_height = 52.0;
  // Kept free below the stage for a head-up display.
  double hud_height = 96.0;
  double stage_top_gap = 24.0;
  // How far the stage reaches down into the head-up display's band.
  double stage_bottom_overlap = 24.0;

  engine::Rect2 get_stage_rect() const override;
  engine::Rect2 get_top_strip_rect() const;
  // The faint line the figures stand over: 84 above the stage bottom,
  // 42 in from either side.
  engine::Vector2 get_ground_line_start() const;
  engine::Vector2 get_ground_line_end() const;

  void _ready() override;
  void _draw() override;
};

}  // namespace vellicor
