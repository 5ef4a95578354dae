// The mold editor's draw pass and its board and metal drawings, read back
// from the editor's recorded commands: the cauldron machine stands only in
// the pour steps, and the valve's stream runs from the spout only while the
// valve is open.
#include "casting_ui/procedural_mold_editor_draw_pass.h"

#include "casting_ui/procedural_mold_editor_draw_kit.h"
#include "engine/render/draw_list.h"
#include "mold_editor_test_support.h"

namespace vellicor::mold_test {
namespace {

using engine::DrawCommand;
using Kind = engine::DrawCommand::Kind;

class MoldDrawPassTest : public MoldEditorTest {
 protected:
  const std::vector<DrawCommand>& redraw() {
    editor->queue_redraw();
    tree.step(0.0);
    return editor->get_draw_list().commands();
  }
  // Lines drawn from one point to another, as the valve's stream is.
  int lines_between(Vector2 from, Vector2 to) {
    int n = 0;
    for (const DrawCommand& c : redraw()) {
      if (c.kind != Kind::LINE || c.points.size() != 2) continue;
      if ((c.points[0] - from).length() < 0.01 && (c.points[1] - to).length() < 0.01) ++n;
    }
    return n;
  }
};

TEST_F(MoldDrawPassTest, TheValveStreamRunsFromTheSpoutWhileTheValveIsOpen) {
  open();
  const Vector2 spout = mold_draw::cauldron_spout(editor->get_cauldron_machine_rect());
  const Vector2 inlet =
      editor->mold_world_to_screen(ProceduralMoldEditor::CAULDRON_INLET_WORLD_POINT);
  // No machine and no stream while the mold is shaped.
  EXPECT_EQ(lines_between(spout, inlet), 0);
  editor->prepare_ladle_from_furnace();
  // The machine's pipe is drawn three times (shadow aside), the stream not yet.
  const int pipe = lines_between(spout, inlet);
  EXPECT_EQ(pipe, 2);
  pull_chain(30);
  tree.step(0.1);
  ASSERT_GT(editor->get_valve_open(), ProceduralMoldEditor::CAULDRON_VALVE_ACTIVE_EPSILON);
  // The stream's dark edge and its core, from the machine and again over the metal.
  EXPECT_EQ(lines_between(spout, inlet), pipe + 4);
}

}  // namespace
}  // namespace vellicor::mold_test
