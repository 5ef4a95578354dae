/*
 * Computes where the parts of the battle screen belong and moves them there. The rectangles for
 * the top strip, stage and HUD are derived anew on each call from the window size and the margin
 * settings, with nothing kept in between. The place_ methods hand these rectangles to the nodes,
 * and most of them do nothing when their node is absent. Settings that are not finite fall back to
 * fixed defaults.
 */
#include "combat_ui/combat_stage_layout.h"

#include <algorithm>

#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/camera_2d.h"
#include "engine/core/project_settings.h"

namespace vellicor {

using engine::finite_or;
using engine::Rect2;
using engine::Vector2;

Vector2 CombatStageLayout::viewport_size() const {
  return collab_.get_viewport_size();
}

// In an upright window 1080 wide, 3% is 32.4, which replaces a setting of 48. At 200 wide, 3%
// would be 6, so the floor of 8 applies; a setting below that is still used as it is.
double CombatStageLayout::margin() const {
  const double setting = finite_or(collab_.get_stage_margins().outer_margin, 48.0);
  const Vector2 view = viewport_size();
  // A window held upright is narrow: the full margin would leave the
  // sixteen-column board tiles too small to tell the units apart.
  if (view.y > view.x && view.x > 0.0f) return std::min(setting, std::max(8.0, 0.03 * view.x));
  return setting;
}

Rect2 CombatStageLayout::top_strip_rect() const {
  const Vector2 view = viewport_size();
  const double margin = this->margin();
  return Rect2(margin, margin, std::max(view.x - 2.0 * margin, 1.0),
               finite_or(collab_.get_stage_margins().top_strip_height, 52.0));
}

// With the default settings and a 1920 by 1080 window, the top is 48 + 52 + 24 = 124 and the
// bottom 1080 - 48 - 128 + 44 = 948, giving a stage of 1824 by 824. It reaches 44 into the HUD,
// whose top is at 904. Width and height stay at least 1 in a tiny window.
Rect2 CombatStageLayout::stage_rect() const {
  const Vector2 view = viewport_size();
  const double margin = this->margin();
  const Margins m = collab_.get_stage_margins();
  const double top =
      margin + finite_or(m.top_strip_height, 52.0) + finite_or(m.stage_top_gap, 24.0);
  const double bottom =
      view.y - margin - finite_or(m.hud_height, 128.0) + finite_or(m.stage_bottom_overlap, 44.0);
  return Rect2(margin, top, std::max(view.x - 2.0 * margin, 1.0), std::max(bottom - top, 1.0));
}

Rect2 CombatStageLayout::hud_rect() const {
  const Vector2 view = viewport_size();
  const double margin = this->margin();
  const double hud = finite_or(collab_.get_stage_margins().hud_height, 128.0);
  return Rect2(margin, view.y - margin - hud, std::max(view.x - 2.0 * margin, 1.0), hud);
}

Rect2 CombatStageLayout::hover_panel_rect(const std::vector<Rect2>& keep_clear) const {
  return CombatActionHoverText::panel_rect_clear_of(stage_rect(), keep_clear);
}

void CombatStageLayout::sync_camera() const {
  engine::Camera2D* camera = collab_.get_combat_camera();
  if (!camera) return;
  Vector2 size = viewport_size();
  // A window without a usable size yet would put the camera at the corner, so the project's
  // configured size stands in.
  if (size.x <= 0.0f || size.y <= 0.0f) size = engine::project_settings().window_size.to_vector2();
  // The position holds the window's centre and the offset only the shake, so a shake never shifts
  // the resting place.
  camera->set_position(size * 0.5);
  camera->set_offset(collab_.get_camera_shake_offset());
}

void CombatStageLayout::place_grid() const {
  CombatTacticalGrid* grid = collab_.get_tactical_grid();
  if (!grid) return;
  grid->set_stage_rect(stage_rect());
  collab_.sync_tactical_grid_from_model();
  grid->queue_redraw();
}

void CombatStageLayout::place_beads() const {
  if (CombatTurnOrderBeads* beads = collab_.get_turn_order_beads())
    beads->set_layout_rect(top_strip_rect().grow(-10.0));
}

void CombatStageLayout::place_action_bar() const {
  CombatActionBar* bar = collab_.get_action_bar();
  if (!bar) return;
  const Rect2 hud = hud_rect();
  // The bar is centred across the HUD and ends 12 above its lower edge, whatever its own size; a
  // bar 800 wide in a HUD from 48 to 1872 starts at 560.
  const Vector2 size = bar->get_panel_size();
  bar->set_position(
      Vector2(hud.position.x + (hud.size.x - size.x) * 0.5, hud.end().y - size.y - 12.0));
  bar->queue_redraw();
}

void CombatStageLayout::place_dice_overlay() const {
  if (CombatDiceRollOverlay* overlay = collab_.find_dice_roll_overlay())
    overlay->set_layout_rect(stage_rect());
}

void CombatStageLayout::place_lineups() const {
  // The lineups lay their marks out on the grid positions the root answers.
  const CombatUnitMarks marks(collab_.get_stage_node());
  // Either side may be missing; the other is still laid out.
  if (CombatPartyLineup* party = marks.party()) party->_layout_characters();
  if (CombatEnemyLineup* enemies = marks.enemies()) enemies->_layout_enemies();
}

}  // namespace vellicor
