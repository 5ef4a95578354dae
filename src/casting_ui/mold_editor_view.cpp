/*
 * Gathers the editor's state into one struct for a redraw and tells which tool slots are lit.
 * Geometry and text measures come from the layout, tool and pour state from the steps. The profile
 * and pour are held as pointers into the steps, which must therefore outlive the view.
 */
#include "casting_ui/mold_editor_view.h"

#include "casting_ui/mold_editor_layout.h"

namespace vellicor {

bool MoldEditorView::slot_active(int index) const {
  switch (index) {
    case 0:
      return tool == MOLD_TOOL_POUR;
    case 1:
      return tool == MOLD_TOOL_MOVE;
    case 2:
      return tool == MOLD_TOOL_ADD;
    case 4:
      return tool == MOLD_TOOL_DELETE;
    case MoldEditorGeometry::SNAP_SLOT:
      return snap;
    case MoldEditorGeometry::SMOOTH_SLOT:
      return smooth;
    // Slot 3 has no lit state and lands here with any index out of range.
    default:
      return false;
  }
}

MoldEditorView MoldEditorView::of(const MoldEditorLayout& layout, const MoldEditorSteps& steps) {
  MoldEditorView v;
  v.layout = layout.geometry();
  v.profile = &steps.profile();
  // Null until a pour has been set up; building a view does not create one.
  v.pour = steps.pour_state_if_made();
  v.tool = steps.tool();
  v.step = steps.step();
  v.selected_index = steps.selected_index();
  v.snap = steps.profile().snap_enabled;
  v.smooth = steps.smooth();
  v.cauldron_filled = steps.valve().filled();
  v.chain_held = steps.valve().held();
  v.valve_opening = steps.valve().opening();
  v.last_pour_point = steps.last_screen_point();
  v.cauldron_machine = layout.cauldron_machine_rect();
  v.chain_handle = layout.chain_handle_rect();
  v.preview = steps.result_preview();
  v.stream = steps.stream_feedback();
  v.live = steps.live_feedback();
  v.finish_label = layout.finish_label_text(steps.primary_label());
  v.finish_label_font = layout.finish_label_font_size();
  // Reads v.layout, so the geometry must already be copied.
  v.finish_label_rect = layout.finish_label_rect(v.layout.rect(MoldRect::FINISH_BUTTON));
  v.status_font = layout.status_font_size();
  v.status_title_font = layout.status_title_font_size();
  v.status_detail_font = layout.status_detail_font_size();
  v.status_title_baseline = layout.status_title_baseline();
  v.status_detail_baseline = layout.status_detail_baseline();
  return v;
}

}  // namespace vellicor
