// The poured blade in the mold editor's stat panel: its title, grade and
// blade icon, the damage, handling and value rows with their pips, and the
// worst defects. A panel at the reference size or larger keeps the reference
// arrangement (rows beside the icon, defects under the rows); a smaller one,
// where the fonts stand on their floors (a window held upright, a small or
// short one), sets the same texts line by line from their own heights, the
// defects beside the rows where the panel is wide enough and under them
// where it is not, each line fitted to the panel's width.
//
// Units: editor-local pixels, y downward.
#pragma once

#include <string>

#include "casting_ui/mold_editor_pen.h"

namespace vellicor {

struct MoldPourPreview;

class MoldResultPanel {
 public:
  // Below this layout scale a font of the reference arrangement would stand
  // on its floor, and its fixed offsets no longer clear the larger text.
  static constexpr double REFERENCE_MIN_SCALE = 0.85;

  explicit MoldResultPanel(const MoldDrawFrame& frame) : frame_(frame) {}

  void draw(engine::Rect2 stat, const MoldPourPreview& preview) const;

 private:
  const MoldEditorPen& pen() const { return frame_.pen; }
  engine::CanvasItem& canvas() const { return frame_.pen.canvas(); }
  void draw_reference(engine::Rect2 stat, const MoldPourPreview& preview) const;
  void draw_fitted(engine::Rect2 stat, const MoldPourPreview& preview) const;
  // A text's width, ascent and descent in the body font.
  double width_of(const std::string& text, int font) const;
  double ascent_of(int font) const;
  double descent_of(int font) const;

  const MoldDrawFrame& frame_;
};

}  // namespace vellicor
