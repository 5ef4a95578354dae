// The mold editor's draw pass on a bare canvas item, fed views of steps on
// a layout of their own and no editor: the cauldron machine stands only in
// the pour steps, the valve's stream runs from the spout only while the
// valve is open, and one tool slot is lit.
#include "casting_ui/mold_editor_draw_pass.h"

#include <gtest/gtest.h>

#include <functional>

#include "casting_ui/mold_editor_draw_kit.h"
#include "casting_ui/mold_editor_layout.h"
#include "casting_ui/mold_editor_steps.h"
#include "casting_ui/mold_editor_view.h"
#include "engine/canvas/canvas_item.h"
#include "engine/render/draw_list.h"
#include "test_support/paint_canvas.h"

namespace vellicor {
namespace {

using engine::DrawCommand;
using engine::Vector2;
using Kind = engine::DrawCommand::Kind;

using Canvas = test_support::PaintCanvas;

class MoldDrawPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layout.set_canvas_size(Vector2(1280, 720));
    layout.recompute();
    steps.rebuild_pour();
  }
  std::vector<DrawCommand> draw() {
    Canvas canvas;
    const MoldEditorView view = MoldEditorView::of(layout, steps);
    canvas.paint = [&](engine::CanvasItem& c) { pass.draw(c, view); };
    canvas.redraw_now();
    return canvas.get_draw_list().commands();
  }
  // Lines drawn from one point to another, as the valve's stream is.
  int lines_between(Vector2 from, Vector2 to) {
    int n = 0;
    for (const DrawCommand& c : draw()) {
      if (c.kind != Kind::LINE || c.points.size() != 2) continue;
      if ((c.points[0] - from).length() < 0.01 && (c.points[1] - to).length() < 0.01) ++n;
    }
    return n;
  }

  MoldEditorLayout layout;
  MoldEditorSteps steps{layout};
  MoldEditorDrawPass pass;
};

TEST_F(MoldDrawPassTest, TheValveStreamRunsFromTheSpoutWhileTheValveIsOpen) {
  const Vector2 spout = mold_draw::cauldron_spout(layout.cauldron_machine_rect());
  const Vector2 inlet =
      layout.geometry().world_to_screen(MoldEditorLayout::CAULDRON_INLET_WORLD_POINT);
  // No machine and no stream while the mold is shaped.
  EXPECT_FALSE(draw().empty());
  EXPECT_EQ(lines_between(spout, inlet), 0);
  steps.prepare_ladle({});
  // The machine's pipe is drawn twice (shadow aside), the stream not yet.
  const int pipe = lines_between(spout, inlet);
  EXPECT_EQ(pipe, 2);
  const Vector2 handle = layout.chain_handle_rect().get_center();
  steps.begin_chain_pull(handle);
  steps.drag_chain_pull(handle + Vector2(0, 30));
  steps.process(0.1);
  ASSERT_GT(steps.valve().opening(), CauldronChainValve::ACTIVE_EPSILON);
  // The stream's dark edge and its core, from the machine and again over the metal.
  EXPECT_EQ(lines_between(spout, inlet), pipe + 4);
}

TEST_F(MoldDrawPassTest, TheViewLightsTheActiveToolAndTheToggles) {
  const struct {
    const char* tool;
    int slot;
  } cases[] = {{"pour", 0}, {"move", 1}, {"add", 2}, {"delete", 4}};
  for (const auto& c : cases) {
    steps.set_tool(c.tool);
    const MoldEditorView view = MoldEditorView::of(layout, steps);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(view.slot_active(i), i == c.slot) << c.tool;
    EXPECT_EQ(view.slot_active(MoldEditorGeometry::SNAP_SLOT), steps.profile().snap_enabled);
    EXPECT_TRUE(view.slot_active(MoldEditorGeometry::SMOOTH_SLOT));
  }
  steps.toggle_smooth();
  EXPECT_FALSE(MoldEditorView::of(layout, steps).slot_active(MoldEditorGeometry::SMOOTH_SLOT));
}

}  // namespace
}  // namespace vellicor
