// The mold editor's layout part: the layout of the editor's canvas, kept
// from the last node layout or redraw, the hit areas the pour reads (the
// cauldron machine, its chain handle, the Blade slot and the cauldron meter),
// the placing of the toolbar's hit areas, the name field and the smith
// picture, the panels' text measures and the layout summary record.
//
// Units: editor-local pixels, y downward; the geometry is MoldEditorGeometry's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "casting_ui/mold_editor_geometry.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Control;
class LineEdit;
class Sprite2D;
}  // namespace vellicor::engine

namespace vellicor {

class MoldEditorLayout {
 public:
  // In a portrait layout the cauldron meter's top, below the pour readout.
  static constexpr double PORTRAIT_METER_TOP = 44.0;
  // The least size the name field's letters shrink to before a long name
  // scrolls in it.
  static constexpr int NAME_MINIMUM_FONT_SIZE = 14;
  // The sprue, on the centre line a little up the blade from the guard.
  static const engine::Vector2 CAULDRON_INLET_WORLD_POINT;
  // The icons of tool strip slots 0..4, and of the snap and smooth toggles (5 and 6).
  static const std::vector<std::string> VISIBLE_TOOL_STRIP_ICONS;
  static const std::vector<std::string> TOGGLE_STRIP_ICONS;
  // The material slots of the stats panel; slot 0 is the Blade the cauldron fills from.
  static const std::vector<std::string> MATERIAL_LABELS;
  static constexpr const char* BLACKSMITH_GIRL_MOLD_POSE_TEXTURE =
      "assets/generated/characters/blacksmith_girl_mold_hammer_pose_trimmed.png";
  static constexpr const char* BLACKSMITH_SPRITE_NAME = "BlacksmithGirlMoldPoseSprite";

  // The editor's size as it was last told; the kept layout stays until the
  // next recompute, as pointer handling between redraws reads it.
  void set_canvas_size(engine::Vector2 size) { size_ = size; }
  // The editor's size; the reference stage before it has one.
  engine::Vector2 canvas_size() const;
  // The geometry last computed; a fresh one before the first.
  MoldEditorGeometry geometry() const;
  // Lays the canvas out again and keeps it.
  const MoldEditorGeometry& recompute();
  double scale() const { return geometry().scale; }

  // --- hit areas --------------------------------------------------------------------
  engine::Rect2 cauldron_machine_rect() const;
  engine::Rect2 chain_handle_rect() const;
  // The Blade material slot: a tap there fills the cauldron.
  engine::Rect2 pour_prep_hotspot() const;
  engine::Rect2 cauldron_meter_rect() const;

  // The toolbar's hit areas on their slots and the finish plaque, the name
  // field in its tag and the smith at his station; any may be missing. The
  // field lies inside the drawn name plaque, so a name longer than the field
  // (which sets it smaller, then scrolls it to keep the caret in view) stays
  // on the plaque.
  void place_nodes(engine::Control* toolbar, engine::Control* name_tag, engine::LineEdit* name_edit,
                   engine::Sprite2D* smith) const;

  // Every plaque and panel the editor writes on: the material panel and its
  // title, the stat panel, Stock and Barter with their titles, the finish and
  // status plaques.
  std::vector<engine::Rect2> plaque_rects() const;

  // --- text measures ------------------------------------------------------------------
  // The finish plaque's label for a primary action label.
  std::string finish_label_text(const std::string& primary_label) const;
  int finish_label_font_size() const;
  engine::Rect2 finish_label_rect(engine::Rect2 plaque) const;
  int status_font_size() const;
  int status_title_font_size() const;
  int status_detail_font_size() const;
  double status_title_baseline() const;
  double status_detail_baseline() const;

  // --- records --------------------------------------------------------------------------
  engine::Dictionary material_layout_metrics(engine::Rect2 stats_panel) const;
  engine::Dictionary stat_layout_metrics(engine::Rect2 stats_panel) const;
  engine::Dictionary finish_action_layout_metrics(engine::Rect2 rect,
                                                  const std::string& primary_label) const;
  engine::Dictionary status_layout_metrics() const;
  // The whole layout summary, from a layout computed afresh.
  engine::Dictionary layout_summary(const std::string& primary_label) const;

 private:
  engine::Vector2 size_;
  std::optional<MoldEditorGeometry> layout_;
};

}  // namespace vellicor
