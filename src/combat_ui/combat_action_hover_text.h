// The texts, rectangle, wrapping and drawing of the battle's hover panel:
// what an action does, the tap instruction while a target is being chosen,
// and the preview of a tapped target (chances against its DC) or tile
// (distance and reactions) before the confirming tap. Everything here is a
// function of its arguments, so the panel's words test without a scene; the
// scene root decides which description is shown when.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/combat_action_result.h"
#include "combat_ui/action_description.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class CanvasItem;
class Font;
}  // namespace vellicor::engine

namespace vellicor {

struct CombatActionHoverText {
  static constexpr double ACTION_HOVER_PANEL_MAX_WIDTH = 540.0;
  static constexpr double ACTION_HOVER_PANEL_MIN_WIDTH = 280.0;
  static constexpr double ACTION_HOVER_PANEL_HEIGHT = 126.0;
  static constexpr int MAX_BODY_LINES = 3;
  // A panel no taller than this shows its title and one body line.
  static constexpr double COMPACT_PANEL_HEIGHT = 66.0;
  static constexpr double MIN_DOCKED_WIDTH = 200.0;

  // What the panel stands clear of, in viewport pixels: what it must never
  // cover (the previewed unit and tile, the units and tiles to choose
  // from), what it covers only where nothing else is left (the unit whose
  // turn it is), and the other units standing, covered as little as the
  // place allows once the first two are spared.
  struct KeepClear {
    std::vector<engine::Rect2> must;
    std::vector<engine::Rect2> prefer;
    std::vector<engine::Rect2> others = {};
    // Bands outside the stage a compact panel may stand in when the stage
    // has no room clear of `must` (the HUD beside the action bar), and what
    // in them it never covers (the bar's buttons).
    std::vector<engine::Rect2> docks = {};
    std::vector<engine::Rect2> fixed = {};
  };

  static constexpr const char* MOVEMENT_TAP_BODY =
      "Tap a highlighted tile to preview movement. Tap the highlighted tile again to confirm.";
  static constexpr const char* TARGET_TAP_BODY =
      "Tap a target to preview success chance. Tap the highlighted target again to confirm.";
  static constexpr const char* NO_TARGET_IN_REACH_BODY = "No enemy in reach.";
  static constexpr const char* PREVIEW_UNAVAILABLE_COST = "Preview unavailable";
  static constexpr const char* PREVIEW_UNAVAILABLE_BODY =
      "Tap again to confirm. No success preview is available for this action yet.";

  // "stride" and "step".
  static bool is_movement_action(std::string_view action_id);

  // The action bar's description of the action (null without a bar: a
  // title from the id alone) with the tap instruction as its body.
  static ActionDescription targeting_description(std::string_view action_id,
                                                 const ActionDescription* bar_description);
  // The targeting description with the preview's record and, by whether the
  // preview is available, its chances or the "Preview unavailable" texts.
  static ActionDescription preview_description(const ActionDescription& targeting,
                                               const ActionPreview& preview);
  // "Hit 60% | Crit 10% | AC 16 | Roll 9+": the labels as they come.
  static std::string preview_meta(const ActionPreview& preview);
  // "Hit chance: 60%. Crit chance: 10%. AC 16. Roll 9+ to hit. Tap again to
  // confirm."; blank success and critical labels read "Success" and "Crit".
  static std::string preview_body(const ActionPreview& preview);
  // The same from a preview record (ActionPreview::from_dictionary reads it:
  // absent labels are "Success", "Crit" and "DC"); the description keeps a
  // copy of the record as it came.
  static ActionDescription preview_description(const ActionDescription& targeting,
                                               const engine::Dictionary& preview);
  static std::string preview_meta(const engine::Dictionary& preview);
  static std::string preview_body(const engine::Dictionary& preview);
  // The straight-line grid distance: diagonals 5, 10, 5 ... feet in turn,
  // straight steps 5; 0 when either cell lies left of column 0.
  static int64_t tile_distance_feet(engine::Vector2i from, engine::Vector2i to);
  // The move from `origin` (the mover's cell, (-1, -1) when unknown) to `tile`.
  static ActionDescription movement_description(const ActionDescription& targeting,
                                                engine::Vector2i origin, engine::Vector2i tile);

  // The action's own description saying that no enemy is in its reach
  // and how far the nearest stands (`nearest_feet` < 0: none is left).
  static ActionDescription out_of_reach_description(const ActionDescription& action,
                                                    int64_t nearest_feet);

  // The panel's rectangle above the stage, y downward.
  static engine::Rect2 panel_rect(engine::Rect2 stage);
  // The same panel moved where it covers nothing of `keep`: its own place
  // when that is clear, else the stage's top or bottom band or beside,
  // above or below what it must keep clear of, centred or at either side,
  // covering the least of `prefer`, then of `others`. Where no such place
  // is in the stage,
  // the same places for a compact panel (COMPACT_PANEL_HEIGHT: the title
  // and how to go on), then a compact panel in one of the `docks` clear of
  // its `fixed` pieces (as wide as the room beside them allows, down to
  // MIN_DOCKED_WIDTH), and last the compact panel docked above the stage,
  // over the top strip: never over what it must keep clear of.
  static engine::Rect2 panel_rect_clear_of(engine::Rect2 stage, const KeepClear& keep);
  // Greedy lines of at most max((panel width - 44) / 8.2, 34) characters;
  // a longer word stands alone; only the first three lines are kept.
  static std::vector<std::string> wrap_body(const std::string& body, double panel_width);
  // The body wrapped by the font's own measure at `size` into lines no wider
  // than `width` (a word longer than that stands alone).
  static std::vector<std::string> wrap_to_width(const std::string& body, const engine::Font& font,
                                                double size, double width);
  // The meta line under the title: cost, target, or "cost - target".
  static std::string meta_line(const ActionDescription& description);
  // The body's closing sentence that tells how to confirm ("Tap again to
  // confirm."), from its last "Tap "; "" where it has none.
  static std::string confirm_sentence(const std::string& body);

  // Draws the panel with `font` (null: the default face); nothing for an
  // empty description. Every line is cut to the text width.
  static void draw_panel(engine::CanvasItem& canvas, engine::Rect2 panel,
                         const ActionDescription& description, std::shared_ptr<engine::Font> font);
};

// The panel as a node of its own, so it draws above the tactical grid and
// the marks: it shows whatever description and rectangle it was last given.
class CombatActionHoverPanel : public engine::Node2D {
 public:
  CombatActionHoverPanel() : engine::Node2D("ActionHoverPanel") {}
  std::string get_class_name() const override { return "CombatActionHoverPanel"; }
  void show_description(const ActionDescription& description, engine::Rect2 panel,
                        std::shared_ptr<engine::Font> font);
  const ActionDescription& get_description() const { return description_; }
  engine::Rect2 get_panel_rect() const { return panel_; }
  void _draw() override;

 private:
  ActionDescription description_;
  engine::Rect2 panel_;
  std::shared_ptr<engine::Font> font_;
};

}  // namespace vellicor
