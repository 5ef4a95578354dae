/*
 * Computes the battle's rectangles from the viewport size and margin settings, and moves the
 * scene's pieces into them. height_scale() and margin() feed the three rectangles, which in turn
 * feed the placements, so a change to either moves almost everything. Nothing is cached: sizes,
 * settings and nodes are asked from the collaborators on each call.
 */
#include "combat_ui/combat_layout.h"

#include <algorithm>
#include <memory>

#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_stage_host.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/camera_2d.h"
#include "engine/core/project_settings.h"

namespace vellicor {

using engine::finite_or;
using engine::Rect2;
using engine::Vector2;

Vector2 CombatLayout::viewport_size() const {
  return collab_.get_viewport_size();
}

double CombatLayout::height_scale() const {
  const double height = viewport_size().y;
  // The negated test also catches a height that is not a number. A height of 540 gives 0.75; 300
  // would give 0.42 and is held at 0.5.
  if (!(height > 0.0) || height >= REFERENCE_HEIGHT) return 1.0;
  // Held at half: in a window shorter still the chrome would vanish first.
  return std::max(MIN_HEIGHT_SCALE, height / REFERENCE_HEIGHT);
}

double CombatLayout::margin() const {
  const double setting = finite_or(collab_.get_stage_margins().outer_margin, 48.0) * height_scale();
  const Vector2 view = viewport_size();
  // A window held upright is narrow: the full margin would leave the
  // sixteen-column board tiles too small to tell the units apart.
  if (view.y > view.x && view.x > 0.0f) return std::min(setting, std::max(8.0, 0.03 * view.x));
  return setting;
}

double CombatLayout::frame_width() const {
  const double setting = finite_or(collab_.get_stage_margins().outer_margin, 48.0);
  // The frame stays inside the margin: the first bead and the stage's
  // edges never sit on the dark band.
  if (setting <= 0.0) return FRAME_WIDTH;
  // A margin of 12 against a setting of 48 leaves a quarter of the frame, 5.5.
  return FRAME_WIDTH * std::clamp(margin() / setting, 0.0, 1.0);
}

double CombatLayout::action_bar_scale() const {
  // std::clamp needs its lower bound at or below 1, so ACTION_BUTTON_SIZE must not drop under
  // MIN_ACTION_BUTTON_SIZE.
  return std::clamp(height_scale(), MIN_ACTION_BUTTON_SIZE / CombatActionBar::ACTION_BUTTON_SIZE,
                    1.0);
}

Rect2 CombatLayout::top_strip_rect() const {
  const Vector2 view = viewport_size();
  const double margin = this->margin();
  return Rect2(margin, margin, std::max(view.x - 2.0 * margin, 1.0),
               finite_or(collab_.get_stage_margins().top_strip_height, 52.0) * height_scale());
}

// With default settings at 1280 x 720 the stage runs from y = 48 + 76 = 124 to 720 - 48 - 84 =
// 588, while the HUD starts at 544: the overlap of 44.
Rect2 CombatLayout::stage_rect() const {
  const Vector2 view = viewport_size();
  const double margin = this->margin();
  const Margins m = collab_.get_stage_margins();
  const double k = height_scale();
  const double top =
      margin + (finite_or(m.top_strip_height, 52.0) + finite_or(m.stage_top_gap, 24.0)) * k;
  const double bottom =
      view.y - margin -
      (finite_or(m.hud_height, 128.0) - finite_or(m.stage_bottom_overlap, 44.0)) * k;
  return Rect2(margin, top, std::max(view.x - 2.0 * margin, 1.0), std::max(bottom - top, 1.0));
}

Rect2 CombatLayout::hud_rect() const {
  const Vector2 view = viewport_size();
  const double margin = this->margin();
  const double hud = finite_or(collab_.get_stage_margins().hud_height, 128.0) * height_scale();
  return Rect2(margin, view.y - margin - hud, std::max(view.x - 2.0 * margin, 1.0), hud);
}

Rect2 CombatLayout::hover_panel_rect(const CombatActionHoverText::KeepClear& keep_clear) const {
  return CombatActionHoverText::panel_rect_clear_of(stage_rect(), keep_clear);
}

void CombatLayout::sync_camera() const {
  engine::Camera2D* camera = collab_.get_combat_camera();
  if (!camera) return;
  Vector2 size = viewport_size();
  if (size.x <= 0.0f || size.y <= 0.0f) size = engine::project_settings().window_size.to_vector2();
  camera->set_position(size * 0.5);
  camera->set_offset(collab_.get_camera_shake_offset());
}

void CombatLayout::ensure_camera() const {
  engine::Camera2D* camera = collab_.get_combat_camera();
  if (!camera) return;
  sync_camera();
  if (!camera->is_current()) camera->make_current();
}

// The stage node owns a grid made here; the returned pointer is only borrowed.
CombatTacticalGrid* CombatLayout::ensure_grid(bool shown) {
  CombatTacticalGrid* grid = collab_.get_tactical_grid();
  if (!shown) {
    if (grid) grid->hide();
    return nullptr;
  }
  if (!grid) {
    auto made = std::make_unique<CombatTacticalGrid>();
    made->set_z_index(1);
    made->head_room_tiles = CombatStageHost::HEAD_ROOM_TILES;
    grid = collab_.get_stage_node().add_child(std::move(made));
  }
  grid->show();
  return grid;
}

void CombatLayout::place_grid() {
  CombatTacticalGrid* grid = collab_.get_tactical_grid();
  if (!grid) return;
  grid->padding_scale = height_scale();
  grid->set_stage_rect(stage_rect());
  // Emitted once the padding and rectangle are set, so listeners read the new tile positions; the
  // redraw is requested after they have run.
  grid_placed.emit();
  grid->queue_redraw();
}

void CombatLayout::place_beads() const {
  if (CombatTurnOrderBeads* beads = collab_.get_turn_order_beads())
    beads->set_layout_rect(top_strip_rect().grow(-10.0));
}

void CombatLayout::place_action_bar() const {
  CombatActionBar* bar = collab_.get_action_bar();
  if (!bar) return;
  const Rect2 hud = hud_rect();
  const double scale = action_bar_scale();
  // The panel size is in the bar's own units and must be scaled before it is centred.
  const Vector2 size = bar->get_panel_size() * scale;
  Vector2 at(hud.position.x + (hud.size.x - size.x) * 0.5,
             hud.end().y - size.y - 12.0 * height_scale());
  // A bar held at its smallest buttons in a short window would reach into
  // the stage; it moves down instead, as far as the window allows.
  const std::vector<Rect2> cells = bar->get_button_rects();
  if (!cells.empty()) {
    // The button rectangles are relative to the bar and unscaled. The first is taken as the
    // topmost and the last as the lowest.
    const double cells_top = at.y + cells.front().position.y * scale;
    const double cells_bottom = at.y + cells.back().end().y * scale;
    const double room_below = viewport_size().y - 2.0 - cells_bottom;
    const double overlap = stage_rect().end().y + 2.0 - cells_top;
    // The bar only ever moves down. With the stage ending at 588 and the buttons starting at 580,
    // it needs 10 to clear the edge by 2; with only 6 of room below, it moves 6. Holding the room
    // at zero or more keeps the clamp's bounds in order.
    if (overlap > 0.0) at.y += std::clamp(overlap, 0.0, std::max(room_below, 0.0));
  }
  bar->set_scale(Vector2(scale, scale));
  bar->set_position(at);
  bar->queue_redraw();
}

void CombatLayout::place_lineups() const {
  // The lineups lay their marks out on the grid positions the root answers.
  const CombatUnitMarks marks(collab_.get_stage_node());
  if (CombatPartyLineup* party = marks.party()) party->layout_characters();
  if (CombatEnemyLineup* enemies = marks.enemies()) enemies->layout_enemies();
}

Vector2 CombatLayout::spotlight_target(const CombatTurnEntry& turn) const {
  const Rect2 stage = stage_rect();
  const CombatTacticalGrid* grid = collab_.get_tactical_grid();
  // A point that is not finite stands for "not on the board" and leads on to the fallbacks below.
  const Vector2 on_board =
      grid ? grid->get_combatant_position(turn.id) : CombatStageHost::infinite_point();
  if (on_board.is_finite()) return on_board;
  // Both values are needed. On a stage at (48, 124) sized 1184 x 464, a ratio of 0.25 and a
  // baseline of 100 give (344, 488).
  if (!turn.stage_x_ratio || !turn.stage_baseline_from_bottom) return stage.get_center();
  return Vector2(stage.position.x + stage.size.x * *turn.stage_x_ratio,
                 stage.end().y - *turn.stage_baseline_from_bottom);
}

double CombatLayout::spotlight_scale(const std::string& combatant_id) const {
  const CombatTacticalGrid* grid = collab_.get_tactical_grid();
  if (!grid || !grid->get_combatant_position(combatant_id).is_finite()) return 1.0;
  return CombatStageHost::mark_scale_for_tile(grid->get_tile_size());
}

}  // namespace vellicor
