// The molten metal the mold editor draws over its board: the pour's cell
// field as a merged pool or as connected blobs (mold_molten_fill.h), the
// bucket bands without one, the flow rivulets, the valve's stream from the
// cauldron's spout, and the direct pour's landing marker, ladle stream and
// spill puddle. It reads the view's typed stream feedback.
//
// Sources: mold_molten_drawing.cpp.
#pragma once

#include <optional>
#include <string>

#include "casting_ui/mold_editor_pen.h"

namespace vellicor {

struct MoldEditorView;
struct MoldStreamFeedback;

class MoldMoltenDrawing {
 public:
  explicit MoldMoltenDrawing(const std::optional<MoldDrawFrame>& frame) : frame_(frame) {}

  void draw_molten_pour() const;
  // The stream from the cauldron's spout to the sprue, as wide as the valve is open.
  void draw_valve_stream(engine::Vector2 from, engine::Vector2 to) const;

 private:
  const MoldDrawFrame& f() const { return *frame_; }
  const MoldEditorView& view() const { return frame_->view; }
  const MoldEditorPen& pen() const { return frame_->pen; }
  engine::CanvasItem& canvas() const { return frame_->pen.canvas(); }
  void draw_landing_marker(const MoldStreamFeedback& feedback) const;
  void draw_ladle_stream(engine::Vector2 target, const std::string& last_result) const;
  void draw_spill_puddle(engine::Vector2 p) const;

  const std::optional<MoldDrawFrame>& frame_;
};

}  // namespace vellicor
