#include <algorithm>

#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_dice_table.h"
#include "combat_ui/combat_layout.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_targeting.h"
#include "combat_ui/combat_turn_flow.h"
#include "combat_ui/combat_unit_mark.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/font.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "game_assets/game_fonts.h"

namespace vellicor {

using engine::Dictionary;
using H = CombatActionHoverText;

ActionDescription CombatTargeting::targeting_description(const std::string& action_id) {
  if (collab_.get_action_bar()) {
    const ActionDescription bar = CombatActionBar::get_action_description(action_id);
    return H::targeting_description(action_id, &bar);
  }
  return H::targeting_description(action_id, nullptr);
}

void CombatTargeting::connect_action_bar() {
  CombatActionBar* bar = collab_.get_action_bar();
  if (!bar || action_bar_connected_) return;
  action_bar_connected_ = true;
  bar->action_requested.connect(this, [this](std::string id) { begin(id); });
  bar->action_hovered.connect(this, [this](std::string id) { on_action_hovered(id); });
}

void CombatTargeting::on_action_hovered(const std::string& action_id) {
  // Once the outcome plaque stands no action is left to describe.
  const bool over = turns_.is_battle_over();
  show(action_id.empty() || over ? ActionDescription{}
                                 : CombatActionBar::get_action_description(action_id));
  collab_.get_stage_node().queue_redraw();
}

void CombatTargeting::show(const ActionDescription& description) {
  description_ = description;
  // At once, not on the backdrop's next redraw, so the panel never lags a frame.
  refresh_panel();
}

void CombatTargeting::refresh_panel() {
  CombatActionHoverPanel* panel =
      collab_.get_stage_node().get_node_as<CombatActionHoverPanel>("ActionHoverPanel");
  if (!panel) return;
  std::shared_ptr<engine::Font> font = engine::ResourceLoader::load_font(ROCKNROLL_FONT_ASSET);
  if (!font) font = get_font_face(FontFace::ROCKNROLL);
  panel->show_description(description_, layout_.hover_panel_rect(panel_keep_clear()), font);
}

void CombatTargeting::ensure_panel() {
  if (collab_.get_stage_node().get_node_as<CombatActionHoverPanel>("ActionHoverPanel")) return;
  auto panel = std::make_unique<CombatActionHoverPanel>();
  panel->set_z_index(150);
  panel->set_material(collab_.get_mark_material());
  collab_.get_stage_node().add_child(std::move(panel));
}

CombatActionHoverText::KeepClear CombatTargeting::panel_keep_clear() const {
  CombatActionHoverText::KeepClear out;
  const CombatUnitMarks units = marks();
  auto add_unit = [&](std::vector<engine::Rect2>& to, const std::string& id) {
    if (const std::optional<engine::Rect2> b = units.screen_hit_bounds(id)) to.push_back(*b);
  };
  // A Stride's highlighted tiles are what the player chooses among: the
  // panel covers none of them, nor the one previewed.
  if (const CombatTacticalGrid* grid = collab_.get_tactical_grid()) {
    const double size = grid->get_tile_size();
    auto add_tile = [&](engine::Vector2i tile) {
      const engine::Vector2 c = grid->get_screen_point(grid->get_tile_center(tile));
      out.must.emplace_back(c - engine::Vector2(size, size) * 0.5, engine::Vector2(size, size));
    };
    if (tile_.x >= 0) add_tile(tile_);
    for (engine::Vector2i tile : tiles_) add_tile(tile);
  }
  if (!target_id_.empty()) {
    add_unit(out.must, target_id_);
  } else {
    for (const std::string& id : target_ids_) add_unit(out.must, id);
  }
  // The bar wakes once the dice show their faces, while the outcome texts
  // over the blow still read: the next action's panel leaves them be.
  for (const std::string& id : dice_.units_showing()) add_unit(out.must, id);
  const std::string active = turns_.active_turn().id;
  add_unit(out.prefer, active);
  for (const CombatUnitMark* mark : units.all()) {
    const std::string id = mark->get_combatant_id();
    if (mark->is_defeated() || id.empty() || id == active || id == target_id_ ||
        (target_id_.empty() &&
         std::find(target_ids_.begin(), target_ids_.end(), id) != target_ids_.end()))
      continue;
    add_unit(out.others, id);
  }
  // Where the stage has no room: the HUD band beside the action bar's
  // buttons, never over them (nor over the turn-order beads above).
  out.docks.push_back(layout_.hud_rect());
  if (CombatActionBar* bar = collab_.get_action_bar()) {
    for (const engine::Rect2& cell : bar->get_button_rects()) {
      const engine::Vector2 a = bar->get_screen_point(cell.position),
                            z = bar->get_screen_point(cell.end());
      out.fixed.emplace_back(a, z - a);
    }
  }
  return out;
}

Dictionary CombatTargeting::panel_snapshot() const {
  const engine::Rect2 rect = layout_.hover_panel_rect(panel_keep_clear());
  if (description_.is_empty()) return Dictionary{{"visible", false}, {"rect", rect}};
  Dictionary d = description_.to_dictionary();
  d["visible"] = true;
  d["rect"] = rect;
  const auto& material = collab_.get_mark_material();
  d["shader_path"] =
      material && material->get_shader() ? material->get_shader()->get_path() : std::string();
  return d;
}

}  // namespace vellicor
