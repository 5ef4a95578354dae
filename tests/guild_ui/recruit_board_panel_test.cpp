// The recruit notice: texts, paging, swipes and keys through the tree,
// hiring and its refusals, reopening, portraits, missing pictures and the
// layout snapshot; and the dev scene with its purse and clock.
#include "guild_ui/recruit_board_panel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "economy/player_bank.h"
#include "engine/canvas/screen_pieces.h"
#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/input/input_event.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/tooltip.h"
#include "guild/adventurer_roster.h"
#include "guild_ui/crown_bank_display.h"
#include "guild_ui/recruit_board_scene.h"
#include "scenes/all_scenes.h"
#include "test_support/scratch_folder.h"
#include "time_ui/world_time_controller.h"

namespace vellicor {
namespace {

using engine::Vector2;

// Drops log output for as long as it lives. The sink is global and the destructor sets it to null
// rather than to the one before, so an inner Quiet that ends first would also end the outer one's
// silence.
struct Quiet : engine::LogSink {
  Quiet() { engine::set_log_sink(this); }
  ~Quiet() override { engine::set_log_sink(nullptr); }
  void write(bool, std::string_view) override {}
};

class PanelTest : public ::testing::Test {
 protected:
  // Puts the panel under a plain host, away from the origin, so that a mix-up of local and global
  // positions shows in the input tests. It is left unopened; tests that need recruits call open().
  void SetUp() override {
    tree_.get_root()->set_size(engine::Vector2i(1280, 720));
    auto host = std::make_unique<engine::Control>("Host");
    panel_ = host->add_child(build_recruit_board_panel());
    panel_->set_position(Vector2(100, 50));
    tree_.set_current_scene(std::move(host));
    tree_.step(0.0);
  }
  std::string text(const char* label) const {
    return panel_->get_node_as<engine::Label>(label)->get_text();
  }
  engine::Button* button(const char* name) const {
    return panel_->get_node_as<engine::Button>(name);
  }
  // Makes a new purse on each call but keeps the fixture's roster, so adventurers hired earlier in
  // a test stay in it.
  void open(int64_t week, int64_t balance) {
    bank_ = std::make_shared<PlayerBank>(balance);
    panel_->open_for_week(week, bank_, roster_);
  }
  // Goes through the tree's dispatch, so the event takes the route of real input instead of
  // calling the panel directly.
  void touch(int finger, bool down, Vector2 at) {
    engine::InputEventScreenTouch e(finger, down, at);
    tree_.dispatch_input(e);
  }
  void drag(int finger, Vector2 at) {
    engine::InputEventScreenDrag e;
    e.index = finger;
    e.position = at;
    tree_.dispatch_input(e);
  }

  // Declared before the tree, so it is built first and destroyed last, and messages logged while
  // the tree is torn down are dropped too.
  Quiet quiet_;
  engine::SceneTree tree_;
  RecruitBoardPanel* panel_ = nullptr;
  std::shared_ptr<PlayerBank> bank_;
  std::shared_ptr<AdventurerRoster> roster_ = std::make_shared<AdventurerRoster>();
};

TEST_F(PanelTest, BeforeOpeningItShowsNoRecruits) {
  EXPECT_FALSE(panel_->is_visible());
  EXPECT_EQ(text("TabLabel"), "No recruits");
  EXPECT_EQ(text("BankLabel"), "Bank 0");
  EXPECT_EQ(text("StatValueStrength"), "");
  EXPECT_TRUE(button("NextButton")->is_disabled());
  EXPECT_FALSE(panel_->hire_current_recruit());
  engine::Dictionary s = panel_->get_state_snapshot();
  EXPECT_EQ(s.get_string("recruit_id"), "");
  EXPECT_EQ(s.get_string("portrait_image_path"), "");
  EXPECT_FALSE(s.has("class_id"));
  EXPECT_FALSE(s.has("weekly_salary"));
  // The fallback of -1 tells a stored 0 from a missing key. The two keys above must be absent,
  // while hire_cost must be present and 0.
  EXPECT_EQ(s.get_int("hire_cost", -1), 0);
  EXPECT_EQ(s.get_string("control_style"), "split_recruit_paper_assets");
  // With no recruits there is no page count to wrap around, so the index has to stay at 0.
  panel_->next_page();
  EXPECT_EQ(panel_->get_current_index(), 0);
}

TEST_F(PanelTest, PicturesLoadWhenFirstShownAndBeforeItsFirstShownDraw) {
  auto* portrait = panel_->get_node_as<engine::TextureRect>("PortraitImage");
  EXPECT_EQ(panel_->get_control_style_snapshot().get_int("button_asset_count", -1), 0);
  EXPECT_EQ(portrait->get_texture(), nullptr);
  // Looks through the panel's recorded draw commands for a textured rectangle whose path is the
  // one the panel reports for its paper. This tells a picture that was drawn from one that was
  // merely loaded.
  auto paper_drawn = [this] {
    for (const engine::DrawCommand& c : panel_->get_draw_list().commands())
      if (c.kind == engine::DrawCommand::Kind::TEXTURE_RECT && c.texture &&
          c.texture->get_path() ==
              panel_->get_control_style_snapshot().get_string("paper_asset_path", ""))
        return true;
    return false;
  };
  EXPECT_FALSE(paper_drawn());

  open(0, 500);
  // Opening loads the pictures at once, before any step. The draw list is only refreshed by the
  // step further down, which is why the paper is looked for after it.
  EXPECT_EQ(panel_->get_control_style_snapshot().get_int("button_asset_count", -1), 4);
  EXPECT_EQ(panel_->get_control_style_snapshot().get_int("hover_asset_count", -1), 4);
  EXPECT_NE(portrait->get_texture(), nullptr);
  tree_.step(0.0);
  EXPECT_TRUE(paper_drawn()) << "the first shown frame draws the paper";

  // Shown by its visibility alone, a fresh board loads them too.
  engine::SceneTree tree;
  auto* other =
      static_cast<RecruitBoardPanel*>(tree.set_current_scene(build_recruit_board_panel()));
  // A step in the tree while hidden must load nothing. The count goes from 0 to 4 on set_visible
  // alone, without open_for_week or another step.
  tree.step(0.0);
  EXPECT_EQ(other->get_control_style_snapshot().get_int("button_asset_count", -1), 0);
  other->set_visible(true);
  EXPECT_EQ(other->get_control_style_snapshot().get_int("button_asset_count", -1), 4);
}

TEST_F(PanelTest, OpensOnTheFirstRecruitAndPagesBothWays) {
  open(0, 500);
  EXPECT_TRUE(panel_->is_visible());
  EXPECT_EQ(text("TabLabel"), "Recruit 1/3");
  EXPECT_EQ(text("BankLabel"), "Bank 500");
  EXPECT_FALSE(button("PreviousButton")->is_disabled());
  EXPECT_FALSE(button("NextButton")->is_disabled());
  auto r = panel_->get_current_recruit();
  EXPECT_EQ(text("NameLabel"), r->display_name);
  EXPECT_EQ(text("CostLabel"), "Hire " + std::to_string(r->hire_cost));
  EXPECT_EQ(text("SalaryLabel"), "Salary " + std::to_string(r->weekly_salary) + " / week");
  EXPECT_EQ(text("LevelLabel"), "Level 1");
  EXPECT_EQ(text("QuirkLabel"), "* " + r->quirk);
  EXPECT_EQ(text("StatusLabel"), "* Available");
  // Three pages starting from index 0: 1, 2, then round to 0. Going back from 0 then wraps to 2,
  // so neither arrow has an end at which it would be disabled.
  for (int step : {1, 2, 0}) {
    panel_->next_page();
    EXPECT_EQ(panel_->get_current_index(), step);
  }
  panel_->previous_page();
  EXPECT_EQ(panel_->get_current_index(), 2);
  EXPECT_EQ(text("TabLabel"), "Recruit 3/3");
  // Buttons act on the press.
  engine::Button* next = button("NextButton");
  Vector2 at = next->get_global_rect().get_center();
  // Only a press is sent, with no release, and the page must already have turned from 2 round to
  // 0.
  engine::InputEventMouseButton press(engine::MouseButton::LEFT, true, at);
  tree_.dispatch_input(press);
  EXPECT_EQ(panel_->get_current_index(), 0);
  EXPECT_EQ(next->get_focus_mode(), engine::Control::FOCUS_NONE);
  EXPECT_EQ(next->get_tooltip_text(), "Next recruit");
}

TEST_F(PanelTest, AttributeValuesAreWrittenAsPlainNumbers) {
  open(0, 500);
  bool saw_negative = false;
  for (int page = 0; page < 3; ++page) {
    auto r = panel_->get_current_recruit();
    // These suffixes run in parallel with RecruitGenerator::ATTRIBUTE_KEYS. If the order of one
    // changes, the other has to follow, or labels are compared with the wrong attribute.
    const char* suffixes[] = {"Strength",     "Dexterity", "Constitution",
                              "Intelligence", "Wisdom",    "Charisma"};
    std::string values;
    for (int i = 0; i < 6; ++i) {
      int64_t v = r->attributes.get_int(RecruitGenerator::ATTRIBUTE_KEYS[i], 0);
      EXPECT_EQ(text((std::string("StatValue") + suffixes[i]).c_str()), std::to_string(v));
      saw_negative = saw_negative || v < 0;
    }
    // The heading is six names of three letters with five gaps of four spaces: 18 + 20 = 38
    // characters.
    EXPECT_EQ(panel_->get_state_snapshot().get_string("stats_text").substr(0, 38),
              "STR    DEX    CON    INT    WIS    CHA");
    panel_->next_page();
  }
  // Makes sure the data really holds a negative value; otherwise the minus sign would go untested.
  // If the generator changes, pick another week that has one.
  EXPECT_TRUE(saw_negative) << "week 0 holds a -1";
  // Three page turns have come round to index 0, so this reads the first recruit's text, and the
  // -1 must be among that recruit's values.
  EXPECT_NE(panel_->get_state_snapshot().get_string("stats_text").find("-1"), std::string::npos);
}

TEST_F(PanelTest, SwipesTurnAtMostOnePagePerTouch) {
  open(0, 500);
  struct Case {
    Vector2 delta;
    bool swipe;
    int64_t index_after;
  };
  // A swipe needs at least 64 across, so 63 fails and 64 passes, and it must be clearly more
  // sideways than upright: 70 by 40 passes, 70 by 60 does not. Left goes to the next page; right
  // goes to the previous one, which from 0 is 2.
  const Case cases[] = {{{-70, 40}, true, 1}, {{-70, 60}, false, 0}, {{63, 0}, false, 0},
                        {{80, 10}, true, 2},  {{-64, 0}, true, 1},   {{0, -300}, false, 0}};
  for (const Case& c : cases) {
    // Reopening returns to index 0, so each case starts from the same page whatever the last one
    // did.
    panel_->open_for_week(0, bank_, roster_);
    EXPECT_EQ(panel_->handle_swipe_delta(c.delta), c.swipe) << c.delta.x << "," << c.delta.y;
    EXPECT_EQ(panel_->get_current_index(), c.index_after);
  }
  // Through the tree: a long drag turns one page as soon as it qualifies.
  panel_->open_for_week(0, bank_, roster_);
  Vector2 start = panel_->get_global_position() + Vector2(300, 500);
  touch(0, true, start);
  // 40 is too short to turn a page. The next drag is at -70 from the start but only -30 from here,
  // so the distance has to be measured from where the finger went down.
  drag(0, start + Vector2(-40, 0));
  EXPECT_EQ(panel_->get_current_index(), 0);
  drag(0, start + Vector2(-70, 10));
  EXPECT_EQ(panel_->get_current_index(), 1);
  // The same touch goes on to -200 and is released at -250. Both would qualify, but this touch has
  // already turned its page.
  drag(0, start + Vector2(-200, 10));
  touch(0, false, start + Vector2(-250, 0));
  EXPECT_EQ(panel_->get_current_index(), 1);
  // A release that qualifies turns the page.
  touch(0, true, start);
  // No drag comes between, so the release itself must be measured. 90 to the right goes back from
  // 1 to 0.
  touch(0, false, start + Vector2(90, 0));
  EXPECT_EQ(panel_->get_current_index(), 0);
}

TEST_F(PanelTest, KeysTurnPagesAndCloseWhileShownAndHeldKeysDoNotRepeat) {
  auto key = [this](engine::Key k, bool down, bool echo = false) {
    engine::InputEventKey e(k, down, echo);
    tree_.dispatch_input(e);
  };
  // The panel hasn't been opened yet, so it is in the tree but hidden.
  key(engine::Key::RIGHT, true);
  EXPECT_EQ(panel_->get_current_index(), 0) << "hidden: keys do nothing";
  open(0, 500);
  key(engine::Key::RIGHT, true);
  EXPECT_EQ(panel_->get_current_index(), 1);
  key(engine::Key::RIGHT, true, true);
  key(engine::Key::RIGHT, true, true);
  EXPECT_EQ(panel_->get_current_index(), 1) << "echoes of a held key";
  // The key is released before another is pressed. Two separate presses of LEFT then go from 1 to
  // 0 and round to 2.
  key(engine::Key::RIGHT, false);
  key(engine::Key::LEFT, true);
  key(engine::Key::LEFT, false);
  key(engine::Key::LEFT, true);
  EXPECT_EQ(panel_->get_current_index(), 2);
  key(engine::Key::ESCAPE, true);
  EXPECT_FALSE(panel_->is_visible());
  // After ESCAPE the index stays at 2: closing stops the keys but does not reset the page.
  // Reopening does that.
  key(engine::Key::LEFT, true);
  EXPECT_EQ(panel_->get_current_index(), 2);
}

TEST_F(PanelTest, HiringSpendsMarksAndRefuses) {
  open(0, 500);
  std::vector<int64_t> seen;
  // Keeps only the new balance from each signal, so the comparison below also proves that hiring
  // sends exactly one.
  bank_->balance_changed.connect([&](int64_t, int64_t now, int64_t) { seen.push_back(now); });
  auto r = panel_->get_current_recruit();
  EXPECT_TRUE(panel_->hire_current_recruit());
  EXPECT_EQ(bank_->get_balance(), 500 - r->hire_cost);
  EXPECT_EQ(seen, std::vector<int64_t>{500 - r->hire_cost});
  EXPECT_EQ(text("StatusLabel"), "* Hired");
  EXPECT_EQ(panel_->get_node_as<engine::Label>("StatusLabel")->get_theme_color("font_color"),
            engine::Color::from_hex("f0c66c"));
  EXPECT_TRUE(button("HireButton")->is_disabled());
  EXPECT_EQ(text("BankLabel"), "Bank " + std::to_string(500 - r->hire_cost));
  // A second try on the same recruit is refused with no further charge and no second roster entry.
  // The disabled button is not enough, as the method can be called directly.
  EXPECT_FALSE(panel_->hire_current_recruit());
  EXPECT_EQ(bank_->get_balance(), 500 - r->hire_cost);
  EXPECT_EQ(roster_->get_adventurer_count(), 1);

  // Closing and reopening: first recruit again, still hired; a later week is another list.
  panel_->next_page();
  panel_->close();
  // The hired mark outlasts closing, so the panel must give back the same week's recruits instead
  // of making fresh ones.
  panel_->open_for_week(0, bank_, roster_);
  EXPECT_EQ(panel_->get_current_index(), 0);
  EXPECT_TRUE(panel_->get_state_snapshot().get_bool("hired"));
  panel_->open_for_week(1, bank_, roster_);
  EXPECT_FALSE(panel_->get_state_snapshot().get_bool("hired"));
  EXPECT_NE(panel_->get_current_recruit()->id, r->id);
  // Returning to week 0 after week 1 also has to give the first recruit the same id as before.
  panel_->open_for_week(-3, bank_, roster_);
  EXPECT_EQ(panel_->get_current_recruit()->id, r->id) << "weeks below 0 are week 0";

  // Without a roster nothing is hired.
  panel_->open_for_week(2, bank_, nullptr);
  EXPECT_FALSE(panel_->hire_current_recruit());
}

TEST_F(PanelTest, TooExpensiveAndAPurseThatRunsLow) {
  open(0, 0);
  EXPECT_EQ(text("StatusLabel"), "* Too expensive");
  EXPECT_TRUE(button("HireButton")->is_disabled());
  EXPECT_FALSE(panel_->get_state_snapshot().get_bool("hire_enabled"));
  EXPECT_EQ(panel_->get_node_as<engine::Label>("StatusLabel")->get_theme_color("font_color"),
            engine::Color::from_hex("7a6a5f"));

  // Enough for the first two, not for both.
  WeeklyRecruitBoard board;
  const RecruitList& week = board.get_recruits_for_week(0);
  // One short of both costs. With costs of, say, 100 and 120 the purse holds 219: the second
  // recruit is affordable at first, but after the first hire 119 is left, one too few.
  open(0, week[0]->hire_cost + week[1]->hire_cost - 1);
  panel_->next_page();
  EXPECT_EQ(text("StatusLabel"), "* Available");
  panel_->previous_page();
  EXPECT_TRUE(panel_->hire_current_recruit());
  // The recruit that was available a moment ago must be judged again against the lower balance
  // when its page is shown.
  panel_->next_page();
  EXPECT_EQ(text("StatusLabel"), "* Too expensive");
  EXPECT_FALSE(panel_->hire_current_recruit());

  // Without a purse: Bank 0 and nothing can be hired.
  panel_->open_for_week(0, nullptr, roster_);
  EXPECT_EQ(text("BankLabel"), "Bank 0");
  // The snapshot still holds the key, with 0, when the purse is null; the fallback of -1 would
  // show if it were missing.
  EXPECT_EQ(panel_->get_state_snapshot().get_int("bank_balance", -1), 0);
}

TEST_F(PanelTest, LayoutSnapshotAndALongQuirk) {
  open(0, 500);
  // Taken with the recruit's own short quirk, as the baseline against which the longer text is
  // measured.
  engine::Dictionary base = panel_->get_layout_snapshot();
  EXPECT_NEAR(base.get_vector2("panel_size").x, 580, 1e-3);
  EXPECT_NEAR(base.get_vector2("panel_size").y, 621.1765, 1e-3);
  EXPECT_GE(base.get_float("right_column_visible_right_margin"), 0.0);
  EXPECT_TRUE(base.get_bool("stat_columns_aligned"));
  EXPECT_EQ(base.get_int("stat_column_count"), 6);
  EXPECT_TRUE(base.get_bool("description_text_fits"));
  EXPECT_FALSE(base.get_bool("description_clips_to_bounds"));
  EXPECT_LE(base.get_float("page_button_width"), 76.0);
  EXPECT_TRUE(panel_->get_control_style_snapshot().get_bool("page_buttons_are_asset_icons"));
  EXPECT_NEAR(base.get_float("layout_scale"), 480.0 / 425.0, 1e-12);

  // Writes to the recruit the panel itself holds, so the longer text is there when the page is
  // next filled in. The panel isn't told of the change.
  panel_->get_current_recruit()->quirk =
      "Keeps a ledger of every favour owed in three colours of ink, reads it aloud at supper, "
      "and adds a fourth colour whenever anyone laughs at the other three.";
  // Paging away and back refills the labels and lays the panel out again. Without it the snapshot
  // would still describe the old text.
  panel_->next_page();
  panel_->previous_page();
  engine::Dictionary grown = panel_->get_layout_snapshot();
  // However many lines the text gains, the buttons must move down by the same amount, so they
  // neither overlap it nor drift away. The panel then ends 32 below the buttons.
  const double extra = grown.get_float("description_bottom") - base.get_float("description_bottom");
  EXPECT_GT(extra, 20.0);
  EXPECT_NEAR(grown.get_float("bottom_button_top") - base.get_float("bottom_button_top"), extra,
              1e-3);
  EXPECT_GT(grown.get_vector2("panel_size").y, base.get_vector2("panel_size").y);
  EXPECT_NEAR(grown.get_float("bottom_button_bottom") + 32, grown.get_vector2("panel_size").y,
              1e-3);
  EXPECT_TRUE(grown.get_bool("description_text_fits"));
}

TEST_F(PanelTest, PlacedInANarrowWindowTheNoticeShrinksWholeAndStillAnswers) {
  open(0, 500);
  // Only the visible part of the paper has to fit between the margins, so the width that counts is
  // less than the panel's full width.
  const double paper =
      RecruitBoardPanel::MIN_PANEL_WIDTH * RecruitBoardPanel::PAPER_VISIBLE_RIGHT_RATIO;
  struct Case {
    engine::Vector2i window;
    double scale;
  };
  // The scale is the smaller of what width and height allow, and at most 1. The two large windows
  // leave it at 1, 390 x 844 is limited by its width and 720 x 500 by its height.
  for (const Case& c :
       {Case{{1280, 720}, 1.0}, Case{{1920, 1080}, 1.0},
        Case{{390, 844}, (390 - 2 * RECRUIT_NOTICE_MARGIN) / paper},
        Case{{720, 500},
             (500 - 2 * RECRUIT_NOTICE_MARGIN) / RecruitBoardPanel::MIN_PANEL_HEIGHT}}) {
    SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
    tree_.get_root()->set_size(c.window);
    // Returns whether it changed anything. The second call with the same window must return false,
    // so a caller can repeat it without causing new work.
    EXPECT_TRUE(place_recruit_notice(*panel_, c.window.to_vector2()));
    EXPECT_FALSE(place_recruit_notice(*panel_, c.window.to_vector2())) << "already there";
    EXPECT_NEAR(panel_->get_scale().x, c.scale, 1e-6);
    EXPECT_EQ(panel_->get_scale().x, panel_->get_scale().y) << "its proportions kept";
    const engine::Rect2 window(Vector2(), c.window.to_vector2());
    const std::vector<engine::Rect2> shown = panel_->get_screen_piece_rects();
    // The notice reports itself as a single piece, so one rectangle is enough to judge whether it
    // fits and is centred.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(window.encloses(shown[0]));
    EXPECT_NEAR(shown[0].get_center().x, c.window.x / 2.0, 0.5);
    // Its arrows, stamp and cross are inside and answer a tap.
    for (const char* b : {"PreviousButton", "NextButton", "HireButton", "CloseButton"}) {
      // The panel may be scaled down, so the button's local rectangle is taken through its full
      // canvas transform to get the area it covers on screen.
      engine::Button* at = button(b);
      EXPECT_TRUE(window.encloses(engine::transformed_bounds(
          at->get_global_transform_with_canvas(), engine::Rect2(Vector2(), at->get_size()))))
          << b;
    }
    const int64_t page = panel_->get_current_index();
    // The middle of the button in its own coordinates, carried to the screen by the same
    // transform. A tap there has to be mapped back through the scale to hit the button.
    const Vector2 next = button("NextButton")
                             ->get_global_transform_with_canvas()
                             .xform(button("NextButton")->get_size() * 0.5);
    // Press and release are both sent so that the button is up again for the next window. Together
    // they must turn one page, not two.
    tree_.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, next));
    tree_.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, false, next));
    EXPECT_EQ(panel_->get_current_index(), (page + 1) % 3);
  }
}

TEST_F(PanelTest, APortraitPathThatNamesNoImageShowsTheDefaultHeadshot) {
  open(0, 500);
  EXPECT_EQ(panel_->get_state_snapshot().get_string("portrait_image_path"),
            RecruitGenerator::BEEP_SOUTH_HEADSHOT_PORTRAIT_IMAGE_PATH);
  // No file has this path. The snapshot reports the picture really shown, so it must give the
  // default headshot's path and not the recruit's. Paging away and back makes the panel read the
  // new path.
  panel_->get_current_recruit()->portrait_image_path = "assets/generated/no/such/face.png";
  panel_->next_page();
  panel_->previous_page();
  EXPECT_EQ(panel_->get_state_snapshot().get_string("portrait_image_path"),
            RecruitGenerator::BEEP_SOUTH_HEADSHOT_PORTRAIT_IMAGE_PATH);
}

TEST(RecruitBoardPanelAssets, MissingPicturesGiveCountsOfZeroAndPlainButtons) {
  Quiet quiet;
  // The resource root is shared by the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  const std::string saved = engine::ResourceLoader::get_root();
  auto dir = vellicor::test_support::scratch_folder().path() / "vellicor_recruit_board_empty_root";
  std::filesystem::create_directories(dir);
  engine::ResourceLoader::set_root(dir.string());
  // Pictures cached by earlier tests would still be found after the root changes, so the cache is
  // emptied as well.
  engine::ResourceLoader::clear_cache();
  {
    // The tree lives in an inner block, so the panel and its hold on resources are gone before the
    // root is restored and the cache cleared.
    engine::SceneTree tree;
    auto* panel =
        static_cast<RecruitBoardPanel*>(tree.set_current_scene(build_recruit_board_panel()));
    panel->open_for_week(0, std::make_shared<PlayerBank>(), std::make_shared<AdventurerRoster>());
    tree.step(0.0);
    engine::Dictionary style = panel->get_control_style_snapshot();
    EXPECT_EQ(style.get_int("button_asset_count", -1), 0);
    EXPECT_EQ(style.get_int("hover_asset_count", -1), 0);
    // Even without pictures the notice must draw something, so the board stays usable.
    EXPECT_FALSE(panel->get_draw_list().empty());
    EXPECT_EQ(panel->get_material(), nullptr);
  }
  engine::ResourceLoader::set_root(saved);
  engine::ResourceLoader::clear_cache();
  std::filesystem::remove_all(dir);
}

// A button picture is drawn as its region (the arrow's and cross's 724 x 740
// at 270, 238): a canvas with art inside the region and a margin around it
// draws the art alone, stretched into the button; a smaller icon whole.
TEST(RecruitBoardPanelAssets, ButtonPicturesDrawTheirRegionOrWholeWhenSmaller) {
  Quiet quiet;
  const std::string saved = engine::ResourceLoader::get_root();
  auto dir = vellicor::test_support::scratch_folder().path() / "vellicor_recruit_board_small_icons";
  auto folder = dir / RecruitBoardPanel::ASSET_DIR;
  std::filesystem::create_directories(folder);
  const engine::Color margin(0, 1, 0, 1), art(1, 0, 0, 1);
  // The region ends at 270 + 724 = 994 and 238 + 740 = 978, just inside the 1000 x 984 canvas.
  // Green is left on all four sides, so a region that is off by some pixels picks up margin.
  engine::Image arrow = engine::Image::create(1000, 984, margin);
  arrow.fill_rect(engine::Rect2i(engine::Vector2i(270, 238), engine::Vector2i(724, 740)), art);
  arrow.save_png((folder / "page_button_left.png").string());
  // At 160 x 160 this icon ends before the region would even begin at 270, 238, so it can only be
  // drawn whole.
  engine::Image::create(160, 160, engine::Color(0, 0, 1, 1))
      .save_png((folder / "close_button_x.png").string());
  // The files must be written before the panel is shown, since that is when it loads its pictures.
  engine::ResourceLoader::set_root(dir.string());
  engine::ResourceLoader::clear_cache();
  {
    engine::SceneTree tree;
    auto* panel =
        static_cast<RecruitBoardPanel*>(tree.set_current_scene(build_recruit_board_panel()));
    panel->set_visible(true);
    tree.step(0.0);
    // These point into the panel's own draw list, so they hold only while it is not redrawn; no
    // step may come between here and the checks.
    std::vector<const engine::DrawCommand*> pictures;
    for (const engine::DrawCommand& c : panel->get_draw_list().commands())
      if (c.kind == engine::DrawCommand::Kind::TEXTURE_RECT && c.texture &&
          c.texture->get_path().find("button") != std::string::npos)
        pictures.push_back(&c);
    // Just two picture files exist under this root, so two commands are expected. They come in
    // drawing order, which the cases below rely on: the left arrow first, then the cross.
    ASSERT_EQ(pictures.size(), 2u);
    struct Case {
      const char* button;
      engine::Vector2i size;
      engine::Color color;
    };
    const Case cases[] = {{"PreviousButton", {724, 740}, art},
                          {"CloseButton", {160, 160}, {0, 0, 1, 1}}};
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(cases[i].button);
      const engine::DrawCommand& c = *pictures[i];
      EXPECT_EQ(c.rect, panel->get_node_as<engine::Button>(cases[i].button)->get_rect());
      // A command without a region draws its whole texture, so the full size stands in for the
      // region.
      const engine::Rect2 drawn =
          c.has_region ? c.region : engine::Rect2(engine::Vector2(), c.texture->get_size());
      // Two opposite corners of the drawn area are sampled. The end is exclusive, so 1 is taken
      // off: for the arrow the last pixel is 993, 977.
      const engine::Image image = c.texture->get_image();
      EXPECT_EQ(drawn.size, cases[i].size.to_vector2()) << "drawn from the region";
      // What is drawn is the art, never the margin.
      for (engine::Vector2 corner : {drawn.position, drawn.end() - engine::Vector2(1, 1)})
        EXPECT_EQ(image.get_pixel(int(corner.x), int(corner.y)), cases[i].color);
    }
  }
  engine::ResourceLoader::set_root(saved);
  engine::ResourceLoader::clear_cache();
  std::filesystem::remove_all(dir);
}

TEST(RecruitBoardDevScene, OpensWeekZeroWithAPurseOf500AndHires) {
  Quiet quiet;
  engine::SceneRegistry scenes;
  register_all_scenes(scenes);
  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(1280, 720));
  add_root_nodes(tree);
  tree.set_current_scene(scenes.instantiate(RECRUIT_BOARD_DEV_SCENE));
  tree.step(1.0 / 60);
  auto* panel =
      dynamic_cast<RecruitBoardPanel*>(tree.get_current_scene()->find_child("RecruitBoardPanel"));
  auto* display =
      dynamic_cast<CrownBankDisplay*>(tree.get_current_scene()->find_child("CrownBankDisplay"));
  // Both lookups are by name and type; stopping here keeps a renamed node from turning into a null
  // dereference below.
  ASSERT_TRUE(panel && display);
  EXPECT_TRUE(panel->is_visible());
  EXPECT_EQ(panel->get_state_snapshot().get_int("bank_balance"), 500);
  EXPECT_EQ(display->get_balance(), 500);
  // Read before the tap, so the later checks compare the purse with the price as it was offered.
  const int64_t cost = panel->get_current_recruit()->hire_cost;
  // Hired by touch on the stamp.
  auto* hire = panel->get_node_as<engine::Button>("HireButton");
  // A finger going down is enough to hire. No step follows, so the recruit, the purse display and
  // its toast must all have changed within the dispatch itself.
  engine::InputEventScreenTouch tap(0, true, hire->get_global_rect().get_center());
  tree.dispatch_input(tap);
  EXPECT_TRUE(panel->get_current_recruit()->hired);
  EXPECT_EQ(display->get_balance(), 500 - cost);
  EXPECT_EQ(display->get_change_state(), "loss");
  EXPECT_EQ(display->get_delta_text(), "-" + std::to_string(cost));
  // Resting on a page arrow shows its tooltip.
  auto* next = panel->get_node_as<engine::Button>("NextButton");
  // A mouse motion without a button, since a tooltip answers to a resting pointer.
  engine::InputEventMouseMotion rest;
  rest.position = next->get_global_rect().get_center();
  tree.dispatch_input(rest);
  // 40 frames of 1/60 s are about 0.67 s of rest, which must outlast the tooltip's delay. If that
  // delay is made longer, this count has to grow with it.
  for (int i = 0; i < 40; ++i) tree.step(1.0 / 60);
  auto* router = dynamic_cast<engine::GuiRouter*>(tree.get_gui_input_handler());
  ASSERT_TRUE(router && router->get_tooltip_layer());
  EXPECT_TRUE(router->get_tooltip_layer()->is_tooltip_visible());
  EXPECT_EQ(router->get_tooltip_layer()->get_tooltip_text(), "Next recruit");
  // The clock is at the root.
  EXPECT_TRUE(tree.get_root()->get_node_as<WorldTimeController>("WorldTime"));
}

}  // namespace
}  // namespace vellicor
