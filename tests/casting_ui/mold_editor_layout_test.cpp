// The mold editor's layout part alone, without the editor: the kept layout
// and its canvas, the hit areas on the layout's rects, and the placing of the
// toolbar, the name field and the smith on a bare control.
#include "casting_ui/mold_editor_layout.h"

#include <gtest/gtest.h>

#include "engine/canvas/sprite_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "mold_editor_test_support.h"

namespace vellicor::mold_test {
namespace {

TEST(MoldEditorLayout, KeepsTheLayoutOfItsLastComputeAndAReferenceStageBeforeASize) {
  MoldEditorLayout stage;
  EXPECT_EQ(stage.canvas_size(), Vector2(1280, 720));
  stage.set_canvas_size(Vector2(720, 1280));
  // Not laid out yet: a fresh layout of the current size.
  EXPECT_TRUE(stage.geometry().portrait);
  stage.recompute();
  stage.set_canvas_size(Vector2(1920, 1080));
  // Kept until the next compute, as pointer handling between redraws reads it.
  EXPECT_TRUE(stage.geometry().portrait);
  EXPECT_FALSE(stage.recompute().portrait);
  EXPECT_DOUBLE_EQ(stage.scale(), 1.5);
}

TEST(MoldEditorLayout, HitAreasStandOnTheBoardAndThePanels) {
  for (Vector2 size : {Vector2(1280, 720), Vector2(390, 844), Vector2(844, 390)}) {
    MoldEditorLayout stage;
    stage.set_canvas_size(size);
    const MoldEditorGeometry& l = stage.recompute();
    const Rect2 machine = stage.cauldron_machine_rect();
    EXPECT_TRUE(machine.encloses(stage.chain_handle_rect())) << size.x;
    // The Blade slot is the first material slot; the meter lies in the status plaque.
    expect_rect(
        stage.pour_prep_hotspot(),
        l.material_slot(MoldEditorGeometry::material_panel(l.rect(MoldRect::STATS_PANEL)), 0),
        "hotspot");
    EXPECT_TRUE(l.rect(MoldRect::BOTTOM_STATUS).encloses(stage.cauldron_meter_rect())) << size.x;
    EXPECT_EQ(stage.finish_label_text("Finish Mold"), l.portrait ? "Finish" : "Finish Mold");
    EXPECT_EQ(stage.finish_label_text("End Pour"), "End Pour");
  }
}

TEST(MoldEditorLayout, PlacesTheToolbarNameFieldAndSmith) {
  engine::Control editor("Editor");
  editor.set_size(Vector2(1280, 720));
  auto* toolbar = editor.add_child(std::make_unique<engine::Control>("Toolbar"));
  auto* finish = toolbar->add_child(std::make_unique<engine::Button>("FinishButton"));
  auto* snap = toolbar->add_child(std::make_unique<engine::Button>("SnapButton"));
  auto* tag = editor.add_child(std::make_unique<engine::Control>("NameTag"));
  auto* edit = tag->add_child(std::make_unique<engine::LineEdit>("NameEdit"));
  auto* smith = editor.add_child(std::make_unique<engine::Sprite2D>("Smith"));
  MoldEditorLayout stage;
  stage.set_canvas_size(editor.get_size());
  const MoldEditorGeometry& l = stage.recompute();
  stage.place_nodes(toolbar, tag, edit, smith);
  expect_rect(finish->get_rect(), l.rect(MoldRect::FINISH_BUTTON), "finish");
  expect_rect(snap->get_rect(), l.tool_slot(MoldEditorGeometry::SNAP_SLOT), "snap");
  expect_rect(tag->get_rect(), l.rect(MoldRect::NAME_TAG), "tag");
  EXPECT_TRUE(Rect2(Vector2(), tag->get_size()).encloses(edit->get_rect()));
  EXPECT_EQ(smith->get_position(), l.smith_placement().position);
  // Missing nodes are skipped.
  stage.place_nodes(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace vellicor::mold_test
