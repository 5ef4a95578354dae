// MoldEditorView: everything one redraw of the mold editor shows, filled
// afresh before each redraw from the layout and the steps; the draw pass
// reads nothing else. The outline and the pour state are borrowed for the
// redraw only.
//
// Units: editor-local pixels, y downward.
#pragma once

#include <string>

#include "casting_ui/mold_editor_geometry.h"
#include "casting_ui/mold_editor_steps.h"
#include "engine/core/math.h"

namespace vellicor {

class MoldEditorLayout;

struct MoldEditorView {
  MoldEditorGeometry layout;
  const BladeMoldProfile* profile = nullptr;
  // None before the outline's first pour set-up.
  const MoltenPourState* pour = nullptr;
  std::string tool = MOLD_TOOL_MOVE;
  std::string step = MOLD_STEP_MOLD;  // the reported step
  int selected_index = -1;
  bool snap = false;
  bool smooth = false;
  bool cauldron_filled = false;
  bool chain_held = false;
  double valve_opening = 0.0;
  // Where the stream lands: the sprue in a chain pour, the pointer in a direct one.
  engine::Vector2 last_pour_point;
  engine::Rect2 cauldron_machine;
  engine::Rect2 chain_handle;
  MoldPourPreview preview;
  MoldStreamFeedback stream;
  MoldLiveFeedback live;
  // The finish plaque's label and the status plaque's text measures.
  std::string finish_label;
  int finish_label_font = 0;
  engine::Rect2 finish_label_rect;
  int status_font = 0;
  int status_title_font = 0;
  int status_detail_font = 0;
  double status_title_baseline = 0.0;
  double status_detail_baseline = 0.0;

  // Tool slots 0..4: the active tool; toggles 5 and 6: snap and smooth on.
  bool slot_active(int index) const;

  // The view of the steps on the layout as last computed.
  static MoldEditorView of(const MoldEditorLayout& layout, const MoldEditorSteps& steps);
};

}  // namespace vellicor
