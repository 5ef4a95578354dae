// The mold editor's draw pass, read back from its recorded draw commands:
// the panels on the layout's rects, the metrics of the texts, the state the
// drawing follows (tool slot, pour-prep marker, result panel, cauldron,
// status colour), and the molten pool's geometry.
#include <algorithm>
#include <cmath>
#include <limits>

#include "casting_ui/mold_molten_fill.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "mold_editor_test_support.h"

namespace vellicor::mold_test {
namespace {

using engine::Color;
using engine::DrawCommand;
using Kind = engine::DrawCommand::Kind;

// Compares each channel, alpha included, with a tolerance of 0.001, so a recorded colour still
// matches its literal after rounding. Two shades that differ only in alpha, such as 0.92 and 0.94,
// stay distinct. A NaN channel matches nothing, because every comparison with it is false.
bool same_color(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-3 && std::abs(a.g - b.g) < 1e-3 && std::abs(a.b - b.b) < 1e-3 &&
         std::abs(a.a - b.a) < 1e-3;
}

// Grows from the first point rather than from the origin; a default rect would wrongly pull (0, 0)
// into the box. The list must hold at least one point, since at(0) throws on an empty one.
Rect2 bounds(const std::vector<Vector2>& points) {
  Rect2 r(points.at(0), Vector2());
  for (const Vector2& p : points) r = r.expand(p);
  return r;
}

class MoldEditorDrawingTest : public MoldEditorTest {
 protected:
  // Queues a redraw and steps the tree by zero seconds, so the drawing catches up with the
  // editor's state while no game time passes. The result is a reference into the editor's own
  // list: treat it, and pointers into it, as stale once draw() runs again.
  const std::vector<DrawCommand>& draw() {
    editor->queue_redraw();
    tree.step(0.0);
    return editor->get_draw_list().commands();
  }
  // Copies the texts in drawing order, duplicates included, so a test can count repeats and keep
  // the result across later redraws.
  std::vector<std::string> strings() {
    std::vector<std::string> out;
    for (const DrawCommand& c : draw())
      if (c.kind == Kind::STRING) out.push_back(c.text);
    return out;
  }
  // Matches a whole text, not a part of one: "Finish" is not found in "Finish Mold". Each call
  // redraws, so the answer reflects the editor at that moment.
  bool has_string(const std::string& text) {
    const std::vector<std::string> all = strings();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  // The colour is the only thing that identifies a shape here, so a literal in a test has to
  // change together with the one in the drawing code.
  int count(Kind kind, Color color) {
    int n = 0;
    for (const DrawCommand& c : draw())
      if (c.kind == kind && same_color(c.color, color)) ++n;
    return n;
  }
  // Plays a whole pour: pull, 0.3 seconds of flow, release. The ASSERT only leaves this helper,
  // not the test that called it, so a failed pour is reported and the test still runs on.
  void pour_to_result() {
    pull_chain(30);
    tree.step(0.3);
    release(Vector2());
    ASSERT_EQ(editor->get_crafting_step(), "result");
  }
};

// Ties three things to one rect: the slot the layout computes, the slot that is drawn, and, for
// slot 0, the hotspot the player clicks. If one moved alone, clicks would land beside the picture.
TEST_F(MoldEditorDrawingTest, MaterialSlotsLieOnTheRectsThePourUses) {
  for (engine::Vector2i size : {engine::Vector2i(1280, 720), engine::Vector2i(720, 1280)}) {
    open(size);
    const MoldEditorGeometry l = editor->layout().geometry();
    const Rect2 panel = MoldEditorGeometry::material_panel(l.rect(MoldRect::STATS_PANEL));
    for (int i = 0; i < 4; ++i) {
      const Rect2 slot = editor->layout().geometry().material_slot(panel, i);
      if (i == 0) expect_rect(slot, editor->get_pour_prep_hotspot(), "hotspot");
      bool drawn = false;
      // Several polygons share this colour, so all are searched and one match is enough; their
      // drawing order does not matter.
      for (const DrawCommand& c : draw()) {
        if (c.kind != Kind::POLYGON || !same_color(c.color, Color(0.48, 0.44, 0.34, 0.86)))
          continue;
        // The slot is recorded as a polygon whose corners need not be those of the rect, so its
        // bounding box is compared instead, to a hundredth of a pixel.
        const Rect2 b = bounds(c.points);
        drawn = drawn || (std::abs(b.position.x - slot.position.x) < 0.01 &&
                          std::abs(b.position.y - slot.position.y) < 0.01 &&
                          std::abs(b.size.x - slot.size.x) < 0.01 &&
                          std::abs(b.size.y - slot.size.y) < 0.01);
      }
      EXPECT_TRUE(drawn) << size.x << " slot " << i;
    }
  }
}

TEST_F(MoldEditorDrawingTest, PanelMetricsAtTheReferenceAndPortraitSizes) {
  open();
  const Rect2 stats = editor->layout().geometry().rect(MoldRect::STATS_PANEL);
  Dictionary m = editor->layout().material_layout_metrics(stats);
  // The title is centred over the stat rect below: 892.4 + 169.2 / 2 = 977, the same as 742 + 470
  // / 2.
  expect_rect(m.get_rect2("title_rect"), {892.4, 37, 169.2, 44}, "title");
  expect_rect(m.get_rect2("slot_label_rect"), {770, 83, 90, 20}, "label");
  expect_rect(m.get_rect2("slot_count_rect"), {770, 189.96, 90, 22}, "count");
  // Portrait font sizes read 0 in the landscape layout, which shows that its texts do not come
  // from the portrait branch.
  EXPECT_EQ(m.get_int("portrait_title_font_size"), 0);
  Dictionary st = editor->layout().stat_layout_metrics(stats);
  const Rect2 stat = st.get_rect2("stat_rect");
  expect_rect(stat, {742, 244.96, 470, 199.04}, "stat");
  const Rect2 label = st.get_rect2("first_row_label_rect");
  // Row and pip rects are checked as offsets from the stat rect, so these numbers stay valid if
  // the whole panel moves.
  expect_rect(Rect2(label.position - stat.position, label.size), {174, 34.48, 70, 27}, "row label");
  const Rect2 first = st.get_rect2("first_row_first_pip_rect");
  const Rect2 last = st.get_rect2("first_row_last_pip_rect");
  // With eight pips in a row there are seven steps from 274 to 400, so the pitch is 126 / 7 = 18:
  // a pip of 15 and a gap of 3.
  expect_rect(Rect2(first.position - stat.position, first.size), {274, 40, 15, 15}, "first pip");
  expect_rect(Rect2(last.position - stat.position, last.size), {400, 40, 15, 15}, "last pip");
  const Dictionary status = editor->layout().status_layout_metrics();
  EXPECT_EQ(status.get_int("font_size"), 14);
  EXPECT_EQ(status.get_int("portrait_font_size"), 0);

  open({720, 1280});
  const Rect2 tall = editor->layout().geometry().rect(MoldRect::STATS_PANEL);
  m = editor->layout().material_layout_metrics(tall);
  EXPECT_EQ(m.get_int("portrait_title_font_size"), 13);
  EXPECT_EQ(m.get_int("portrait_slot_label_font_size"), 11);
  EXPECT_EQ(m.get_int("portrait_count_font_size"), 11);
  st = editor->layout().stat_layout_metrics(tall);
  expect_rect(st.get_rect2("first_row_label_rect"), {492.75, 409.7236, 34, 20}, "tall label");
  EXPECT_EQ(st.get_int("portrait_stat_label_font_size"), 10);
  EXPECT_NEAR(st.get_float("portrait_pip_size"), 5.90625, 1e-6);
  EXPECT_NEAR(st.get_float("portrait_row_gap"), 19.125, 1e-6);
  const Dictionary tall_status = editor->layout().status_layout_metrics();
  EXPECT_EQ(tall_status.get_int("portrait_title_font_size"), 20);
  EXPECT_EQ(tall_status.get_int("portrait_detail_font_size"), 13);
  EXPECT_DOUBLE_EQ(tall_status.get_float("portrait_title_baseline"), 25.0);
  EXPECT_DOUBLE_EQ(tall_status.get_float("portrait_detail_baseline"), 45.0);

  // Also a portrait window, but its sizes are far larger than at 720x1280: the panel title goes
  // from 13 to 43 and the status title from 20 to 61. The finish label test shows that the layout
  // flags this size as a stretched phone canvas.
  open({1280, 1440});
  m = editor->layout().material_layout_metrics(
      editor->layout().geometry().rect(MoldRect::STATS_PANEL));
  EXPECT_EQ(m.get_int("portrait_title_font_size"), 43);
  EXPECT_EQ(m.get_int("portrait_slot_label_font_size"), 36);
  EXPECT_EQ(m.get_int("portrait_count_font_size"), 36);
  const Dictionary big_status = editor->layout().status_layout_metrics();
  EXPECT_EQ(big_status.get_int("portrait_title_font_size"), 61);
  EXPECT_NEAR(big_status.get_float("portrait_title_baseline"), 67.64, 1e-6);
  EXPECT_EQ(big_status.get_int("portrait_detail_font_size"), 43);
  EXPECT_NEAR(big_status.get_float("portrait_detail_baseline"), 128.16, 1e-6);
  // At half the reference size the font drops from 14 to 11, not to 7, so small windows do not
  // shrink the status text in proportion.
  open({640, 360});
  EXPECT_EQ(editor->layout().status_layout_metrics().get_int("font_size"), 11);
}

// The landscape font follows the window, 25 at 1280x720 and 38 at one and a half times that, but
// half the size still gives 18 rather than 12 or 13. The 843 and 844 rows pin the width at which
// the portrait font steps from 14 to 15.
TEST_F(MoldEditorDrawingTest, FinishLabelFontsAndTexts) {
  const struct {
    engine::Vector2i size;
    int font;
    const char* label;
  } cases[] = {{{1280, 720}, 25, "Finish Mold"}, {{1920, 1080}, 38, "Finish Mold"},
               {{640, 360}, 18, "Finish Mold"},  {{720, 1280}, 14, "Finish"},
               {{843, 1280}, 14, "Finish"},      {{844, 1280}, 15, "Finish"},
               {{1024, 1440}, 15, "Finish"},     {{1280, 1440}, 44, "Finish"}};
  for (const auto& c : cases) {
    open(c.size);
    const Dictionary m = editor->layout().finish_action_layout_metrics(
        editor->layout().geometry().rect(MoldRect::FINISH_BUTTON),
        editor->get_primary_action_label());
    EXPECT_EQ(m.get_int("label_font_size"), c.font) << c.size.x << "x" << c.size.y;
    EXPECT_EQ(m.get_string("label_text"), c.label) << c.size.x;
    // Height alone does not set the flag: 1024x1440 is in the table too and must read false.
    EXPECT_EQ(m.get_bool("stretched_phone_canvas"), c.size.x == 1280 && c.size.y == 1440);
    EXPECT_TRUE(has_string(c.label)) << c.size.x;
  }
  open({720, 1280});
  // The label follows the tool as well as the window, so the layout's text and the drawn text are
  // both checked after the switch.
  editor->set_tool("pour");
  EXPECT_EQ(editor->layout().finish_label_text(editor->get_primary_action_label()),
            "Fill Cauldron");
  EXPECT_TRUE(has_string("Fill Cauldron"));
}

TEST_F(MoldEditorDrawingTest, PortraitLabelsAndTheFixedPanels) {
  // The narrow phone window takes the short forms. The same labels are looked up in full at the
  // default size below, so both sets must change together.
  open({390, 844});
  for (const char* text : {"BLD", "HLT", "POM", "GRP", "Mats", "DMG", "HND", "VAL", "LONG", "Stock",
                           "Barter", "Day 18", "1,275"}) {
    EXPECT_TRUE(has_string(text)) << text;
  }
  open();
  for (const char* text : {"Blade", "Hilt", "Pommel", "Grip", "Materials", "Damage", "Handling",
                           "Value", "LONGSWORD", "Class", "Stock", "Barter", "Day 18", "1,275"}) {
    EXPECT_TRUE(has_string(text)) << text;
  }
  const std::vector<std::string> all = strings();
  // Counted rather than looked up, because has_string cannot tell one slot's "0/0" from all four.
  EXPECT_EQ(std::count(all.begin(), all.end(), "0/0"), 4);
  // 5, 3 and 5 of the eight pips are filled, whatever the outline.
  editor->add_point_at_world({2.0, 5.0});
  // Three rows of eight make 24 pips: 5 + 3 + 5 = 13 filled, which leaves 11 for the empty colour
  // on the next line. The point added just before would change these counts if the rows followed
  // the outline.
  EXPECT_EQ(count(Kind::RECT, Color(0.86, 0.56, 0.16, 1.0)), 13);
  EXPECT_EQ(count(Kind::RECT, Color(0.34, 0.32, 0.27, 0.86)), 11);
  // 14 Stock and 10 Barter slots, four material slots.
  EXPECT_EQ(count(Kind::POLYGON, Color(0.12, 0.09, 0.065, 0.28)), 24);
}

TEST_F(MoldEditorDrawingTest, OneToolSlotIsLitAndThePourPrepMarkerFollowsTheCauldron) {
  open();
  const Color ring(1.0, 0.72, 0.18, 0.92);
  const Color ember(0.95, 0.34, 0.08, 0.52);
  const Color hot(1.0, 0.76, 0.18, 0.94);
  // The move tool at step "mold": no marker.
  EXPECT_EQ(count(Kind::ARC, ring), 0);
  EXPECT_EQ(count(Kind::POLYGON, ember), 0);
  // Slot 3 belongs to none of these tools; the loop over all five slots checks that it stays
  // inactive for each of them.
  const struct {
    const char* tool;
    int slot;
  } cases[] = {{"pour", 0}, {"move", 1}, {"add", 2}, {"delete", 4}};
  const Color lit(0.99, 0.84, 0.48, 0.98);
  for (const auto& c : cases) {
    // The active slot is checked twice, in the view's state and in the recorded polygons, so a
    // view that is right but drawn wrongly still fails.
    editor->set_tool(c.tool);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(MoldEditorView::of(editor->layout(), editor->steps()).slot_active(i), i == c.slot)
          << c.tool;
    // One tool, and the snap and smooth toggles (both on from the start).
    EXPECT_EQ(count(Kind::POLYGON, lit), 3) << c.tool;
  }
  // Each toggle switched off takes one lit polygon away, 3 to 2 to 1. The last one is the delete
  // tool, left selected by the loop.
  editor->toggle_snap();
  EXPECT_EQ(count(Kind::POLYGON, lit), 2);
  editor->toggle_smooth();
  EXPECT_EQ(count(Kind::POLYGON, lit), 1);
  // The loop ended on another tool, so pour is chosen again to bring the marker back before the
  // cauldron is prepared.
  editor->set_tool("pour");
  EXPECT_EQ(count(Kind::ARC, ring), 1);
  EXPECT_GT(count(Kind::POLYGON, ember), 0);
  // Preparing the ladle swaps the marker: ring and ember go and the hot colour appears. Checking
  // both sides catches a state that draws the two together.
  editor->prepare_ladle_from_furnace();
  EXPECT_EQ(count(Kind::ARC, ring), 0);
  EXPECT_EQ(count(Kind::POLYGON, ember), 0);
  EXPECT_GT(count(Kind::POLYGON, hot), 0);
}

TEST_F(MoldEditorDrawingTest, TheCauldronShowsOnlyWhilePouringAndTheStatusTurnsRed) {
  open();
  // One line of the machine in its own colour stands for the whole cauldron: a count of 1 means
  // drawn once, 0 means absent.
  const Color pipe(0.46, 0.45, 0.42, 1.0);
  EXPECT_EQ(count(Kind::LINE, pipe), 0);
  editor->set_tool("pour");
  EXPECT_EQ(count(Kind::LINE, pipe), 1);  // pour_prep
  pour_to_result();
  EXPECT_EQ(count(Kind::LINE, pipe), 1);
  // The result replaces the fixed stat rows.
  EXPECT_TRUE(has_string("Poured Longsword"));
  EXPECT_FALSE(has_string("LONGSWORD"));
  // Accepting the result ends the pour steps; the ASSERT matters because the checks below assume
  // the editor has left them.
  ASSERT_TRUE(editor->accept_pour_result());
  EXPECT_EQ(editor->get_crafting_step(), "cooling_pending");
  EXPECT_EQ(count(Kind::LINE, pipe), 0);

  // Finds the status by its current text, read again on each call since the wording changes with
  // the mold. If the text is not drawn, transparent black comes back, which matches neither
  // expected colour, so a missing status fails too.
  const auto status_color = [&]() {
    const std::string text = editor->get_status_text();
    for (const DrawCommand& c : draw())
      if (c.kind == Kind::STRING && c.text == text) return c.color;
    return Color(0, 0, 0, 0);
  };
  // Leaves the cooling step and selects the move tool, so the first reading shows the normal
  // colour and only the outline written next can turn it red.
  editor->reset_mold();
  editor->set_tool("move");
  EXPECT_TRUE(same_color(status_color(), Color(0.105, 0.075, 0.055, 1.0)));
  // Writes the points straight into the profile, past the editor's own editing calls. A half
  // outline of two points is enough for the red status.
  editor->get_mold_profile().half_profile_points = {{1.0, 0.0}, {0.0, 4.0}};
  EXPECT_TRUE(same_color(status_color(), Color(0.48, 0.04, 0.02, 1.0)));
}

TEST_F(MoldEditorDrawingTest, HandlesAndDefects) {
  open();
  // 6 handles and 5 mirrored ones (the tip lies on the centre line).
  EXPECT_EQ(count(Kind::RECT, Color(0.06, 0.045, 0.035, 1.0)), 11);
  pour_to_result();
  const Dictionary preview = editor->get_pour_result_preview();
  const engine::Array defects = preview.get_array("top_defects");
  // The header's wording depends on the list, "Defects: none" when empty and "Defects" otherwise,
  // so this test holds whichever way the pour turns out.
  EXPECT_TRUE(has_string(defects.empty() ? "Defects: none" : "Defects"));
  for (int64_t i = 0; i < defects.size(); ++i) {
    EXPECT_TRUE(has_string("- " + defects[i].as_dict().get_string("label"))) << i;
  }
}

// The defects header keeps the result rows' own spacing below Value, and
// every listed defect still ends inside the panel.
TEST_F(MoldEditorDrawingTest, ResultDefectsClearTheValueRow) {
  for (engine::Vector2i size :
       {engine::Vector2i(1280, 720), engine::Vector2i(720, 1280), engine::Vector2i(1920, 1080)}) {
    open(size);
    pour_to_result();
    // Without a defect the header would read "Defects: none", the search below would miss it and
    // there would be no entries to measure.
    ASSERT_FALSE(editor->get_pour_result_preview().get_array("top_defects").empty());
    // NaN marks a text not yet found. If one is never drawn, the difference is NaN and the spacing
    // check fails instead of passing on a stale zero.
    double handling = NAN, value = NAN, header = NAN;
    // These point into the editor's command list, so nothing may call draw(), strings() or count()
    // until the last use below.
    std::vector<const DrawCommand*> entries;
    for (const DrawCommand& c : draw()) {
      if (c.kind != Kind::STRING) continue;
      if (c.text == "Handling") handling = c.points.at(0).y;
      if (c.text == "Value") value = c.points.at(0).y;
      if (c.text == "Defects") header = c.points.at(0).y;
      // rfind with position 0 is a prefix test: only texts that begin with the list dash count as
      // entries.
      if (c.text.rfind("- ", 0) == 0) entries.push_back(&c);
    }
    // The three baselines must be evenly spaced: with Handling at 100 and Value at 120, the header
    // belongs at 140.
    EXPECT_NEAR(header - value, value - handling, 0.01) << size.x << "x" << size.y;
    const Rect2 panel = editor->layout().geometry().rect(MoldRect::STATS_PANEL);
    ASSERT_FALSE(entries.empty());
    for (const DrawCommand* e : entries) {
      // The recorded y is the baseline, so 0.3 of the font size is added for the letters that hang
      // below it; at size 20 that is 6 pixels.
      EXPECT_LT(e->points.at(0).y + 0.3 * e->font_size, panel.position.y + panel.size.y)
          << e->text << " " << size.x << "x" << size.y;
    }
    for (size_t i = 1; i < entries.size(); ++i) {
      // Needs the entries in drawing order, top to bottom. Baselines at least one font size apart
      // keep a line from running into the one above.
      EXPECT_GE(entries[i]->points.at(0).y - entries[i - 1]->points.at(0).y, entries[i]->font_size)
          << entries[i]->text << " " << size.x << "x" << size.y;
    }
  }
}

// On portrait screens the result's labels end before their values, and the
// pour's readout stays on its plaque.
TEST_F(MoldEditorDrawingTest, PortraitTextsFitTheirBoxes) {
  for (engine::Vector2i size : {engine::Vector2i(720, 1280), engine::Vector2i(390, 844)}) {
    const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
    open(size);
    // Rebuilds a text's box from its command: up from the baseline by one font size, and as wide
    // as the font measures it. Centred text starts half the spare width further right, so 60
    // pixels of text in a width of 100 begin 20 in.
    const auto drawn_rect = [](const DrawCommand& c) {
      if (!c.font) return Rect2();
      const Vector2 extent = c.font->get_string_size(c.text, c.font_size);
      double x = c.points.at(0).x;
      if (c.alignment == engine::HorizontalAlignment::CENTER) x += (c.max_width - extent.x) / 2;
      return Rect2(x, c.points.at(0).y - c.font_size, extent.x, c.font_size);
    };
    // The text drawn as `text`, or the next text drawn after it.
    const auto text_rect = [&](const std::string& text, bool next = false) {
      // Works on its own copy of the commands, so nothing it reads depends on the editor's live
      // list. With `next` set, it skips shapes between the two texts and relies on a value being
      // drawn directly after its label.
      const std::vector<DrawCommand> all = draw();
      for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].kind != Kind::STRING || all[i].text != text) continue;
        if (!next) return drawn_rect(all[i]);
        for (size_t j = i + 1; j < all.size(); ++j)
          if (all[j].kind == Kind::STRING) return drawn_rect(all[j]);
      }
      // A lambda that returns a rect cannot use ASSERT, so the miss is recorded as a failure and
      // an empty rect is handed back.
      ADD_FAILURE() << "no text " << text << " at " << at;
      return Rect2();
    };
    // The chain stays pulled while the readout is measured, because the status text is the pour's
    // own only until the release below.
    pull_chain(30);
    tree.step(0.3);
    const Rect2 plaque = editor->layout().geometry().rect(MoldRect::BOTTOM_STATUS);
    const Rect2 status = text_rect(editor->get_status_text());
    EXPECT_GE(status.position.x, plaque.position.x) << at;
    EXPECT_LE(status.end().x, plaque.end().x) << at;
    release(Vector2());
    ASSERT_EQ(editor->get_crafting_step(), "result");
    // The narrowest panel shortens the labels.
    const std::string handling = has_string("Handling") ? "Handling" : "HND";
    const Rect2 label = text_rect(handling);
    const Rect2 value = text_rect(handling, true);
    // An empty rect from a missing text or font could pass the comparison that follows, so the
    // label must have a width first.
    EXPECT_GT(label.size.x, 0.0) << at;
    EXPECT_LT(label.end().x, value.position.x) << at;
  }
}

// The rows agree with 8 * value / full, rounded and held to 0 through 8: 6 of 10 gives 4.8 and so
// 5 pips, 6 of 99 gives 0.48 and so none, 7 of 99 gives 0.57 and so one. Infinity yields 0 like
// NaN, not a full row.
TEST(MoldMoltenFill, ResultPipsOnTheirFullScales) {
  const struct {
    double value;
    double full;
    int pips;
  } cases[] = {{0, 10, 0},
               {1, 10, 1},
               {5, 10, 4},
               {6, 10, 5},
               {10, 10, 8},
               {12, 10, 8},
               {6, 99, 0},
               {7, 99, 1},
               {99, 99, 8},
               {7, 120, 0},
               {8, 120, 1},
               {120, 120, 8},
               {-3, 10, 0},
               {2, 0.5, 8},
               {std::numeric_limits<double>::quiet_NaN(), 10, 0},
               {std::numeric_limits<double>::infinity(), 10, 0}};
  for (const auto& c : cases) EXPECT_EQ(mold_result_pip_count(c.value, c.full), c.pips) << c.value;
}

// The defaults make a full, hot blob of radius 6, so most cases below need only a centre; the
// expected caps and tops are worked out from that 6.
MoldScreenBlob blob(double x, double y, double radius = 6, double fill = 1, double heat = 1) {
  MoldScreenBlob b;
  b.center = Vector2(x, y);
  b.radius = radius;
  b.fill = fill;
  b.heat = heat;
  return b;
}

TEST(MoldMoltenFill, SurfaceSamplesGroupSmoothAndCap) {
  // Two blobs a column apart: two samples and two caps; the highlight joins 1 and 2.
  const std::vector<MoldSurfaceSample> two =
      mold_molten_surface_samples({blob(200, 50), blob(100, 50)}, 10);
  ASSERT_EQ(two.size(), 4u);
  EXPECT_DOUBLE_EQ(two[1].x, 100);
  EXPECT_DOUBLE_EQ(two[2].x, 200);
  // The caps close the pool 1.05 radii beyond the outer blobs, here at 93.7 and 206.3, with top
  // and bottom meeting at the blob's centre height.
  EXPECT_DOUBLE_EQ(two[0].x, 100 - 1.05 * 6);
  EXPECT_DOUBLE_EQ(two[0].top, two[0].bottom);
  EXPECT_DOUBLE_EQ(two[0].top, 50);
  EXPECT_DOUBLE_EQ(two[3].x, 200 + 1.05 * 6);
  // Only the two real samples give highlight points; the caps at either end are left out.
  const std::vector<Vector2> highlight = mold_pool_highlight(two);
  ASSERT_EQ(highlight.size(), 2u);
  EXPECT_DOUBLE_EQ(highlight[0].x, 100);
  EXPECT_DOUBLE_EQ(highlight[1].x, 200);
  // One column: the blobs come back as one sample, uncapped.
  EXPECT_EQ(mold_molten_surface_samples({blob(100, 40), blob(104, 60)}, 10).size(), 1u);
  // Groups are measured from their first blob: 100, 108 and 116 are two groups at width 10.
  EXPECT_EQ(mold_molten_surface_samples({blob(100, 40), blob(108, 40), blob(116, 40)}, 10).size(),
            4u);
  // Smoothing moves the inner tops and keeps x and the first and last samples.
  const std::vector<MoldSurfaceSample> three =
      mold_molten_surface_samples({blob(100, 50), blob(200, 20), blob(300, 50)}, 10);
  ASSERT_EQ(three.size(), 5u);
  EXPECT_DOUBLE_EQ(three[2].x, 200);
  // A blob's top lies 1.22 radii above its centre, and y grows downward: 50 - 7.32 = 42.68. The
  // outer samples keep exactly that, so the caps at 50 take no part in the smoothing.
  const double reach = 6 * 1.22;
  EXPECT_DOUBLE_EQ(three[1].top, 50 - reach);
  EXPECT_DOUBLE_EQ(three[3].top, 50 - reach);
  // Pass one: (44 + 2*20' + 44)/4 with the ends fixed; pass two repeats it.
  const double t0 = 50 - reach;
  const double t1 = 20 - reach;
  const double after_one = (t0 + 2 * t1 + t0) / 4;
  // In numbers: the middle top starts at 12.68, the first pass lifts the value to 27.68 and the
  // second to 35.18, with 42.68 on both sides each time.
  EXPECT_NEAR(three[2].top, (t0 + 2 * after_one + t0) / 4, 1e-9);
  EXPECT_TRUE(mold_molten_surface_samples({}, 10).empty());
}

TEST(MoldMoltenFill, SurfaceColourFollowsHeatAndCrust) {
  // The same first two arguments are used for the hot colour below, so the difference between the
  // two comes from the crust flag alone.
  const Color crust = mold_molten_surface_color(1.0, 1.0, true);
  EXPECT_TRUE(same_color(crust, Color(0.2976, 0.13, 0.0776, 0.9176)));
  const Color cold = mold_molten_surface_color(0.0, 0.0, false);
  EXPECT_TRUE(same_color(cold, Color(0.928, 0.3488, 0.0452, 0.94)));
  const Color hot = mold_molten_surface_color(1.0, 1.0, false);
  EXPECT_GT(hot.g, cold.g);
  // Values that are not numbers read as 0; values past 1 as 1.
  EXPECT_TRUE(same_color(mold_molten_surface_color(std::nan(""), std::nan(""), false), cold));
  EXPECT_TRUE(same_color(mold_molten_surface_color(7.0, 9.0, false), hot));
}

TEST(MoldMoltenFill, DashedEdgesStartAtTheirFirstPoint) {
  // With dash 10 and gap 5 a new dash starts every 15: 0 to 10, then 15 to 25, cut to 22 where the
  // edge ends. An edge as short as 0.001 gets no dash at all.
  const std::vector<std::pair<double, double>> dashes = mold_dash_spans(22, 10, 5);
  ASSERT_EQ(dashes.size(), 2u);
  EXPECT_DOUBLE_EQ(dashes[0].first, 0);
  EXPECT_DOUBLE_EQ(dashes[0].second, 10);
  EXPECT_DOUBLE_EQ(dashes[1].first, 15);
  EXPECT_DOUBLE_EQ(dashes[1].second, 22);
  EXPECT_TRUE(mold_dash_spans(0.001, 10, 5).empty());
}

TEST(MoldMoltenFill, DashesOfAnyEdgeAreBounded) {
  // Taken literally, the first row would need about 667,000 dashes and the third about 1e32, so
  // the pattern has to be stretched to stay within 128.
  const struct {
    double length, dash, gap;
  } cases[] = {{1e7, 10, 5}, {1e12, 10, 5}, {100, 1e-30, 0}, {3e38, 1, 1}};
  for (const auto& c : cases) {
    const std::vector<std::pair<double, double>> dashes = mold_dash_spans(c.length, c.dash, c.gap);
    EXPECT_LE(dashes.size(), 128u) << c.length;
    // front() and back() are undefined on an empty list, so this has to stop the test rather than
    // just record a failure.
    ASSERT_FALSE(dashes.empty()) << c.length;
    EXPECT_DOUBLE_EQ(dashes.front().first, 0) << c.length;
    // Stretched dashes still span the edge and keep their share of it.
    EXPECT_GE(dashes.back().second, 0.9 * c.length) << c.length;
    EXPECT_LE(dashes.back().second, c.length) << c.length;
  }
}

TEST_F(MoldEditorDrawingTest, AnOutlinePointFarOffTheBoardDrawsABoundedOutline) {
  open();
  // Written into the outline directly, as a damaged mold record would.
  editor->get_mold_profile().half_profile_points.at(2).x = 1e8;
  // Counts every line on the screen, not just the outline's, so the limit below leaves room for
  // the rest of the drawing while still catching an edge dashed without a bound.
  size_t lines = 0;
  for (const DrawCommand& c : draw())
    if (c.kind == Kind::LINE) ++lines;
  EXPECT_LT(lines, 20000u);
}

}  // namespace
}  // namespace vellicor::mold_test
