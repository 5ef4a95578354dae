// The mold editor's draw pass: the draw callback's order (the frame and its
// panels, the grid, the cavity, the cauldron machine in the pour steps, the
// metal, the handles, the status text) and the frame pass itself: the dark
// canvas, the stage shadow, the tavern backdrop, the tool strip, the
// material and stat panels (or the pour result), Stock and Barter, the
// finish and status plaques and the ledger badge. It draws one
// MoldEditorView on the canvas it is handed, with one pen for the frame.
//
// Sources: mold_editor_draw_pass.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "casting_ui/mold_board_drawing.h"
#include "casting_ui/mold_editor_pen.h"
#include "casting_ui/mold_molten_drawing.h"
#include "casting_ui/mold_result_panel.h"

namespace vellicor::engine {
class Texture;
}  // namespace vellicor::engine

namespace vellicor {

struct MoldEditorView;

class MoldEditorDrawPass {
 public:
  // The backdrop behind the panels, the tavern dimmed.
  static constexpr const char* TAVERN_BACKGROUND_TEXTURE =
      "assets/generated/tavern/tavern_hub_sennick_25_pro.png";

  MoldEditorDrawPass();

  // The whole face, in the draw callback's order.
  void draw(engine::CanvasItem& canvas, const MoldEditorView& view);
  const MoldBoardDrawing& board() const { return board_; }
  const MoldMoltenDrawing& molten() const { return molten_; }

 private:
  const MoldDrawFrame& f() const { return *frame_; }
  const MoldEditorView& view() const { return frame_->view; }
  const MoldEditorPen& pen() const { return frame_->pen; }
  engine::CanvasItem& canvas() const { return frame_->pen.canvas(); }

  void draw_frame();
  void draw_panels();
  void draw_tool_strip();
  void draw_stats_panel();
  void draw_pour_prep_marker(engine::Rect2 slot, engine::Rect2 label, engine::Rect2 count);
  void draw_stat_contents(engine::Rect2 stat);
  void draw_inventory_panel(engine::Rect2 rect, const std::string& title, int columns, int rows);
  void draw_finish_plaque();
  void draw_status_plaque();
  void draw_ledger_badge();

  std::optional<MoldDrawFrame> frame_;
  MoldMoltenDrawing molten_;
  MoldBoardDrawing board_;
  std::shared_ptr<engine::Texture> backdrop_;
  bool backdrop_looked_up_ = false;
};

}  // namespace vellicor
