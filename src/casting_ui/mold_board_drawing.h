// The mold on its board, drawn over the frame: the half-unit grid, the
// dashed cavity, the cauldron machine over the sprue with its chain and the
// valve stream, the anchor handles, and the status text with the cauldron
// meter (the pour's typed readout).
//
// Sources: mold_board_drawing.cpp.
#pragma once

#include <memory>
#include <optional>

#include "casting_ui/mold_editor_pen.h"

namespace vellicor::engine {
class Texture;
}  // namespace vellicor::engine

namespace vellicor {

class MoldMoltenDrawing;
struct MoldEditorView;

class MoldBoardDrawing {
 public:
  // The cauldron machine's picture, drawn when the asset exists.
  static constexpr const char* CAULDRON_CHAIN_TEXTURE_PATH =
      "assets/generated/ui/sennick_kit/components/cauldron_chain_pour_sennick.png";

  MoldBoardDrawing(const std::optional<MoldDrawFrame>& frame, const MoldMoltenDrawing& molten)
      : frame_(frame), molten_(molten) {}

  void draw_grid() const;
  void draw_mold_cavity() const;
  void draw_cauldron_machine();
  void draw_handles() const;
  void draw_status() const;

 private:
  const MoldDrawFrame& f() const { return *frame_; }
  const MoldEditorView& view() const { return frame_->view; }
  const MoldEditorPen& pen() const { return frame_->pen; }
  engine::CanvasItem& canvas() const { return frame_->pen.canvas(); }

  const std::optional<MoldDrawFrame>& frame_;
  const MoldMoltenDrawing& molten_;
  // The cauldron's picture: optional, looked up until it has loaded once.
  std::shared_ptr<engine::Texture> cauldron_texture_;
};

}  // namespace vellicor
