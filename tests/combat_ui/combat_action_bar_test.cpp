// The combat action bar: its grid, the ids it keeps, the descriptions it
// gives, the signals over the base bar's hit tests, and icons that fall
// back to drawn sketches.
#include "combat_ui/combat_action_bar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/input/input_event.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "test_support/scratch_folder.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::DrawCommand;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;

// Numbered ids that differ from one another, for tests where only the count matters.
std::vector<std::string> ids(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("action_" + std::to_string(i));
  return out;
}

// Gives each test its own resource folder and scene tree, and logs what the bar signals. Icon
// files have to be written before add_bar is called, since the tests expect the bar to know its
// icons once that returns.
class ActionBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = engine::ResourceLoader::get_root();
    // The test's name is part of the path, so icons written by one test are not found by another.
    root_ = vellicor::test_support::scratch_folder().path() /
            ("action_bar_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "assets/generated/combat/actions");
    engine::ResourceLoader::set_root(root_.string());
    // The loader is shared by the whole process. Clearing its cache here and again in TearDown
    // keeps a picture loaded under one root from answering for another.
    engine::ResourceLoader::clear_cache();
    tree_.get_root()->set_size(engine::Vector2i(1280, 720));
  }
  void TearDown() override {
    // The old root goes back before the folder is deleted, so the loader is not left pointing at a
    // folder that is gone.
    engine::ResourceLoader::set_root(saved_root_);
    engine::ResourceLoader::clear_cache();
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path icon(const std::string& action) {
    return root_ / ("assets/generated/combat/actions/action_" + action + ".png");
  }
  // With no ids given the bar keeps its default five actions. The tree owns the bar and the
  // returned pointer is only borrowed. The signals are connected before the first step, so nothing
  // sent during that step is missed.
  CombatActionBar* add_bar(std::vector<std::string> action_ids = {}) {
    auto bar = std::make_unique<CombatActionBar>();
    if (!action_ids.empty()) bar->set_action_ids(action_ids);
    auto* b = tree_.get_root()->add_child(std::move(bar));
    b->action_requested.connect([this](const std::string& id) { requested_.push_back(id); });
    b->action_hovered.connect([this](const std::string& id) { hovered_.push_back(id); });
    tree_.step(1.0 / 60);
    return b;
  }
  // Sends the button down and up at the same point, a complete click. It goes through the tree, so
  // the bar's position and hit tests take part.
  void press(Vector2 at) {
    tree_.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, at));
    tree_.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, false, at));
  }
  void move(Vector2 at) {
    engine::InputEventMouseMotion m;
    m.position = at;
    tree_.dispatch_input(m);
  }

  std::filesystem::path root_;
  // The loader's root from before the test, put back by TearDown.
  std::string saved_root_;
  engine::SceneTree tree_;
  // Ids in the order they were signalled; an empty string in hovered_ means that the pointer left
  // the buttons.
  std::vector<std::string> requested_, hovered_;
};

TEST(CombatActionGrid, PanelSizeAndButtonsRowByRow) {
  struct Case {
    int count;
    Vector2 panel;
    std::vector<Rect2> first_and_last;  // empty: no buttons
  };
  // Cells are 52 square and start 66 apart, five to a row, the first at (20,26). Five cells end at
  // 284+52 = 336, and a margin of 20 makes the panel 356 wide. Each further row adds 66 to the
  // height, so 84 becomes 150 and then 216. One or two cells would need less than 236, which is
  // the least width, and an empty bar keeps the height of one row.
  const Case cases[] = {
      {0, {236, 84}, {}},
      {1, {236, 84}, {Rect2(20, 26, 52, 52), Rect2(20, 26, 52, 52)}},
      {2, {236, 84}, {Rect2(20, 26, 52, 52), Rect2(86, 26, 52, 52)}},
      {5, {356, 84}, {Rect2(20, 26, 52, 52), Rect2(284, 26, 52, 52)}},
      {6, {356, 150}, {Rect2(20, 26, 52, 52), Rect2(20, 92, 52, 52)}},
      {11, {356, 216}, {Rect2(20, 26, 52, 52), Rect2(20, 158, 52, 52)}},
  };
  for (const Case& c : cases) {
    CombatActionBar bar;
    bar.set_action_ids(ids(c.count));
    EXPECT_EQ(bar.get_panel_size(), c.panel) << c.count;
    EXPECT_EQ(CombatActionBar::action_grid_panel_size(c.count), c.panel);
    const std::vector<Rect2> rects = bar.get_button_rects();
    // Stops here on a wrong count, because front and back below must not be called on an empty
    // list; the skip for a count of 0 is there for the same reason.
    ASSERT_EQ(int(rects.size()), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(rects.front(), c.first_and_last[0]) << c.count;
    EXPECT_EQ(rects.back(), c.first_and_last[1]) << c.count;
  }
  // The defaults: five in one row.
  CombatActionBar bar;
  EXPECT_EQ(bar.get_action_ids(),
            (std::vector<std::string>{"stride", "step", "strike", "demoralize", "trip"}));
  std::vector<double> xs;
  for (const Rect2& r : bar.get_button_rects()) xs.push_back(r.position.x);
  EXPECT_EQ(xs, (std::vector<double>{20, 86, 152, 218, 284}));
  // A panel size set from outside is put back by the next layout.
  bar.set_panel_size(Vector2(10, 10));
  // Called for the layout it brings about, so the rectangles are not used.
  bar.get_button_rects();
  EXPECT_EQ(bar.get_panel_size(), Vector2(356, 84));
}

TEST(CombatActionIds, AnyValueBecomesStrippedTextAndBlanksAreDropped) {
  CombatActionBar bar;
  Array raw;
  // Numbers turn into their text and space is stripped at both ends. What is blank after that is
  // dropped, but a repeated id stays and keeps its own button.
  for (Variant v : {Variant(" strike "), Variant(""), Variant("   "), Variant(int64_t(7)),
                    Variant(1.5), Variant("strike"), Variant("\tstep\n")})
    raw.push_back(v);
  bar.set_action_ids(raw);
  EXPECT_EQ(bar.get_action_ids(),
            (std::vector<std::string>{"strike", "7", "1.5", "strike", "step"}));
  EXPECT_EQ(bar.get_button_count(), 5);
  // Index 3 is the second "strike": blanks are gone before buttons are counted. An index outside
  // the list gives an empty id.
  EXPECT_EQ(bar.action_id_for_button(3), "strike");
  EXPECT_EQ(bar.action_id_for_button(5), "");
  EXPECT_EQ(bar.action_id_for_button(-1), "");
  std::vector<std::string> copy = bar.get_action_ids();
  copy.clear();
  EXPECT_EQ(bar.get_action_ids().size(), 5u) << "a copy";
}

TEST(CombatActionDescriptions, TableRowsCapitalisedFallbackAndEmptyId) {
  const ActionDescription strike = CombatActionBar::get_action_description("strike");
  EXPECT_EQ(strike.title, "Strike");
  EXPECT_EQ(strike.cost, "1 Action");
  EXPECT_EQ(strike.target, "One enemy");
  EXPECT_EQ(strike.action_id, "strike");
  EXPECT_EQ(strike.body,
            "Make a weapon attack against a target. Follow-up attacks this turn become harder to "
            "land.");
  EXPECT_EQ(CombatActionBar::get_action_description("step").target, "Adjacent tile");

  struct Case {
    const char* id;
    const char* title;
  };
  // Ids outside the table get a title made from the id: underscores part the words, empty parts
  // vanish, and each word gets one capital with the rest in lower case. The lookup minds case, so
  // "DEMORALIZE" misses its row and has no cost, target or body. The id itself is kept as given.
  for (const Case& c : {Case{"raise_shield", "Raise Shield"}, Case{"DEMORALIZE", "Demoralize"},
                        Case{"__odd__id", "Odd Id"}, Case{"7", "7"}}) {
    const ActionDescription d = CombatActionBar::get_action_description(c.id);
    EXPECT_EQ(d.title, c.title) << c.id;
    EXPECT_EQ(d.action_id, c.id);
    EXPECT_TRUE(d.cost.empty() && d.target.empty() && d.body.empty()) << c.id;
  }
  const ActionDescription none = CombatActionBar::get_action_description("");
  // An empty id gives an empty description, and its record has no keys at all rather than blank
  // ones.
  EXPECT_TRUE(none.is_empty());
  EXPECT_TRUE(none.to_dictionary().empty());

  const engine::Dictionary record = strike.to_dictionary();
  EXPECT_EQ(record.get_string("title"), "Strike");
  EXPECT_EQ(record.get_string("action_id"), "strike");
  // The key is left out when there is no preview, and the record still reads back as an equal
  // description.
  EXPECT_FALSE(record.has("preview"));
  EXPECT_EQ(ActionDescription::from_dictionary(record), strike);
  EXPECT_EQ(CombatActionBar::get_action_icon_paths().at("trip"),
            "assets/generated/combat/actions/action_trip.png");
}

TEST_F(ActionBarTest, PressRequestsAndHoverNamesTheActionOrNothing) {
  CombatActionBar* bar = add_bar();
  bar->set_position(Vector2(100, 500));
  press(Vector2(100 + 152 + 10, 500 + 26 + 10));  // the third cell
  EXPECT_EQ(requested_, std::vector<std::string>{"strike"});
  // The press alone names the action under it; no motion came before.
  EXPECT_EQ(hovered_, std::vector<std::string>{"strike"});
  // The first cell ends at 72 and the second starts at 86, so 76 falls between them. This press
  // signals no hover either: the log at the end has no empty entry between "strike" and "stride".
  press(Vector2(100 + 76, 500 + 40));  // the gap between the first two cells
  EXPECT_EQ(requested_.size(), 1u);

  move(Vector2(100 + 30, 500 + 40));
  EXPECT_EQ(bar->get_hovered_action_id(), "stride");
  move(Vector2(100 + 35, 500 + 45));  // within the same cell: nothing new
  move(Vector2(900, 100));            // off the buttons
  EXPECT_EQ(hovered_, (std::vector<std::string>{"strike", "stride", ""}));
  EXPECT_EQ(bar->get_hovered_action_id(), "");
}

// A busy bar (dice still tumbling) and an inert one (the battle is over)
// hold a press on a button, so it reaches nothing behind them, and request
// nothing; both are drawn faded. Only the busy one still names the action
// under the pointer, and it wakes as it was.
TEST_F(ActionBarTest, BusyAndInertBarsHoldPressesAndRequestNothing) {
  CombatActionBar* bar = add_bar();
  bar->set_position(Vector2(100, 500));
  const Vector2 strike(100 + 152 + 10, 500 + 26 + 10);
  struct Case {
    bool busy, inert;
    double alpha;
    const char* hovered;
  };
  // Both cases use the same bar, so each puts its flags back at the end, or the second would run
  // on a bar that is still busy.
  for (const Case& c : {Case{true, false, 0.6, "strike"}, Case{false, true, 0.4, ""}}) {
    bar->set_busy(c.busy);
    bar->set_inert(c.inert);
    requested_.clear();
    press(strike);
    EXPECT_TRUE(requested_.empty());
    // Read after the release: no button may be left held down.
    EXPECT_EQ(bar->get_pressed_button_index(), -1);
    EXPECT_NEAR(bar->get_modulate().a, c.alpha, 1e-6);
    // A small move within the same cell, so the bar has to answer for the pointer again under the
    // current flags.
    move(strike + Vector2(2, 2));
    EXPECT_EQ(bar->get_hovered_action_id(), c.hovered);
    bar->set_busy(false);
    bar->set_inert(false);
  }
  // Full opacity must come back exactly, with no trace of the earlier fading.
  EXPECT_EQ(bar->get_modulate().a, 1.0f);
  press(strike);
  EXPECT_EQ(requested_, std::vector<std::string>{"strike"});
}

TEST_F(ActionBarTest, AnEmptyListHasNothingToPress) {
  CombatActionBar* bar = add_bar();
  // Blank ids leave the list empty; the default actions do not come back in their place.
  bar->set_action_ids(std::vector<std::string>{" ", ""});
  EXPECT_EQ(bar->get_panel_size(), Vector2(236, 84));
  // Steps of 9 are much smaller than a cell of 52, so the sweep could not miss a button if there
  // were one.
  for (double x = 0; x < 236; x += 9)
    for (double y = 0; y < 84; y += 9) press(Vector2(x, y));
  EXPECT_TRUE(requested_.empty());
  EXPECT_TRUE(hovered_.empty());
  bar->redraw_now();
  EXPECT_TRUE(bar->get_draw_list().commands().empty()) << "no cells and no panel";
}

TEST_F(ActionBarTest, MissingOrBrokenIconsFallBackToSketchesSilently) {
  {
    // The inner block closes the file, so its bytes are on disk before the bar looks for it.
    std::ofstream broken(icon("strike"), std::ios::binary);
    broken << "not a picture";
  }
  // Counted before the bar is made, as loading its icons is what might warn.
  const int warnings = engine::log_warning_count();
  // One icon file is broken and the others are missing; both must end the same way. The sixth id
  // has neither an icon nor a sketch.
  CombatActionBar* bar = add_bar({"stride", "step", "strike", "demoralize", "trip", "parley"});
  EXPECT_EQ(engine::log_warning_count(), warnings);
  for (const char* id : {"stride", "step", "strike", "demoralize", "trip"})
    EXPECT_FALSE(bar->has_action_icon(id)) << id;
  bar->redraw_now();
  int textures = 0, strokes = 0;
  for (const DrawCommand& c : bar->get_draw_list().commands()) {
    textures += c.kind == DrawCommand::Kind::TEXTURE_RECT;
    strokes += c.kind == DrawCommand::Kind::LINE || c.kind == DrawCommand::Kind::ARC;
  }
  EXPECT_EQ(textures, 0);
  // Two rules in each of six cells, then the five sketches; "parley" has none.
  const int cell_strokes = 6 * 2;
  const int sketch_strokes = 3 + 4 + 4 + 5 + 4;
  // 12 rules and 20 sketch strokes make 32, so a changed sketch needs its number changed above.
  EXPECT_EQ(strokes, cell_strokes + sketch_strokes);
}

TEST_F(ActionBarTest, ALoadedIconIsDrawnCentredAndFaded) {
  // Saved before the bar is added, and the test stops if saving fails, since the checks below
  // would then say nothing about drawing.
  ASSERT_TRUE(
      engine::Image::create(8, 8, engine::Color(1, 0, 0)).save_png(icon("trip").string()).ok);
  CombatActionBar* bar = add_bar();
  EXPECT_TRUE(bar->has_action_icon("trip"));
  EXPECT_FALSE(bar->has_action_icon("strike"));
  bar->redraw_now();
  std::vector<const DrawCommand*> pictures;
  for (const DrawCommand& c : bar->get_draw_list().commands())
    if (c.kind == DrawCommand::Kind::TEXTURE_RECT) pictures.push_back(&c);
  ASSERT_EQ(pictures.size(), 1u);
  // Trip is the fifth action, so its cell starts at 284. A margin of 4 on each side of the 52 cell
  // leaves 44, and the 8 by 8 picture is stretched to that.
  EXPECT_EQ(pictures[0]->rect, Rect2(284 + 4, 26 + 4, 44, 44));
  EXPECT_FLOAT_EQ(pictures[0]->color.a, 0.88f);
}

}  // namespace
}  // namespace vellicor
