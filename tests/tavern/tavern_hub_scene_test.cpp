// The built tavern hub: every node path the pieces find each other by, the
// recruit board host's weeks, purse and display, and the hub's life in a
// window (hover outlines, the customer at the counter with its bell, the
// corkboard opening the board).
#include "tavern/tavern_hub_scene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_stream_player.h"
#include "engine/canvas/area_2d.h"
#include "engine/canvas/collision_polygon_2d.h"
#include "engine/canvas/line_2d.h"
#include "engine/canvas/screen_pieces.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/input/input_event.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "guild/adventurer_roster.h"
#include "guild/recruit_generator.h"
#include "guild_ui/crown_bank_display.h"
#include "guild_ui/recruit_board_panel.h"
#include "tavern/strip_idle_sprite.h"
#include "tavern/tavern_customer_passerby_controller.h"
#include "tavern/tavern_doll_walk_customer_controller.h"
#include "tavern/tavern_hub_clickables.h"
#include "tavern/tavern_hub_viewport_frame.h"
#include "tavern/tavern_recruit_board_host.h"
#include "test_support/scratch_folder.h"
#include "time_ui/world_time_controller.h"

namespace vellicor {
namespace {

using engine::Vector2;

// Builds the whole hub in a scene tree and checks that its pieces find each other, fit differently
// shaped windows and work together as time and input go by. Most tests call open() first, which
// builds the scene and stores the frame that every lookup by path starts from; then they advance
// time with run() and act through pointer events or try_select(). Selecting the corkboard makes
// the host open the recruit panel, and a hire there reaches the purse, the roster and the crown
// display. The week test builds its own trees, and the last test swaps in a damaged picture before
// opening.
class HubTest : public ::testing::Test {
 protected:
  void open(engine::Vector2i window = {1280, 720}, int64_t day = -1) {
    tree_.get_root()->set_size(window);
    // The clock hangs from the root, outside the scene, and is there with its day set before the
    // hub is built. A negative day adds none.
    if (day >= 0) tree_.get_root()->create_child<WorldTimeController>()->clock.day_index = day;
    // Opening again replaces the current scene, so pointers taken from an earlier hub must not be
    // used after this; frame_ is looked up afresh.
    tree_.set_current_scene(build_tavern_hub_scene());
    frame_ = tree_.get_current_scene()->get_node_as<TavernHubViewportFrame>(TAVERN_HUB_FRAME_NAME);
    ASSERT_TRUE(frame_);
  }
  template <typename T>
  T* at(const char* path) const {
    return frame_->get_node_as<T>(path);
  }
  TavernRecruitBoardHost* host() const {
    return at<TavernRecruitBoardHost>("HubOverlay/RecruitBoardHost");
  }
  RecruitBoardPanel* panel() const { return at<RecruitBoardPanel>("HubOverlay/RecruitBoardPanel"); }
  CrownBankDisplay* display() const { return at<CrownBankDisplay>("HubOverlay/CrownBankDisplay"); }
  void run(double seconds, double step = 1.0 / 60) {
    // The small margin keeps rounding in the running sum from adding a step: run(1.0 / 60) makes
    // exactly one, since after it t is no longer below the limit.
    for (double t = 0; t < seconds - 1e-9; t += step) tree_.step(step);
  }
  void pointer(engine::InputEvent&& e) { tree_.dispatch_input(e); }
  void move_to(Vector2 at) {
    engine::InputEventMouseMotion m;
    m.position = m.global_position = at;
    pointer(std::move(m));
  }

  engine::SceneTree tree_;
  TavernHubViewportFrame* frame_ = nullptr;
};

TEST_F(HubTest, EveryPathThePiecesUseResolves) {
  open();
  const char* paths[] = {
      "BlacksmithGirl/CharacterSprite",
      "CustomerPathPositions/CustomerMoveStart",
      "CustomerPathPositions/CustomerTransactionStop",
      "CustomerPathPositions/CustomerPostTransactionMove",
      "FurnaceButton/FurnaceCollision",
      "FurnaceButton/FurnaceOutline",
      "WeaponRackButton/WeaponRackCollision",
      "WeaponRackButton/WeaponRackOutline",
      "CorkboardButton/CorkboardCollision",
      "CorkboardButton/CorkboardOutline",
      "CheckoutWindowButton/CheckoutWindowCollision",
      "CheckoutWindowButton/CheckoutWindowOutline",
      "CheckoutWindowButton/ServiceBellPlayer",
  };
  for (const char* p : paths) EXPECT_TRUE(frame_->get_node_or_null(p)) << p;
  EXPECT_TRUE(at<StripIdleSprite>(frame_->character_sprite_path.c_str()));
  auto* checkout = at<TavernCheckoutWindowButton>("CheckoutWindowButton");
  // From here on the lookups go through the path fields of the pieces themselves, starting at the
  // piece that uses them, so a node renamed without its field fails here even if the list above
  // was updated.
  EXPECT_TRUE(
      checkout->get_node_as<TavernDollWalkCustomerController>(checkout->customer_controller_path));
  EXPECT_TRUE(checkout->get_node_as<engine::AudioStreamPlayer>(checkout->audio_player_path));
  TavernRecruitBoardHost* h = host();
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->get_node_as<TavernCorkboardButton>(h->corkboard_path));
  EXPECT_TRUE(h->get_node_as<RecruitBoardPanel>(h->recruit_board_panel_path));
  EXPECT_TRUE(h->get_node_as<CrownBankDisplay>(h->crown_bank_display_path));
  // Every place has a real shape, and its outline traces it closed.
  for (const char* b :
       {"FurnaceButton", "WeaponRackButton", "CorkboardButton", "CheckoutWindowButton"}) {
    auto* button = at<TavernHubClickable>(b);
    EXPECT_GE(button->get_state_snapshot().get_int("contour_point_count"), 4) << b;
    EXPECT_TRUE(button->get_node_as<engine::Line2D>(button->outline_path)->is_closed()) << b;
  }
}

// Where a place's shape stands in the window.
engine::Rect2 screen_bounds(const TavernHubClickable& place) {
  auto* shape = place.get_node_as<engine::CollisionPolygon2D>(place.collision_polygon_path);
  const engine::Transform2D t = shape->get_global_transform_with_canvas();
  // Starts from the first corner, not from an empty rectangle at the origin, which would stretch
  // the bounds to (0, 0). The polygon must therefore have at least one point.
  engine::Rect2 r(t.xform(shape->get_polygon()[0]), Vector2());
  for (Vector2 p : shape->get_polygon()) r = r.expand(t.xform(p));
  return r;
}

TEST_F(HubTest, EveryWindowShowsTheCorkboardAndCounterWholeAndTheBlacksmith) {
  struct Case {
    engine::Vector2i window;
    // Null leaves the policy and the blacksmith unchecked. That is the case for the very wide
    // 2560x720 window, where only the corkboard, the counter and the notice have to fit.
    const char* scale_policy;
  };
  for (const Case& c :
       {Case{{320, 480}, "keep_pieces_in_view"}, Case{{390, 844}, "keep_pieces_in_view"},
        Case{{720, 1280}, "keep_pieces_in_view"}, Case{{1000, 1000}, "cover_viewport"},
        Case{{1280, 720}, "cover_viewport"}, Case{{1920, 1080}, "cover_viewport"},
        Case{{2560, 720}, nullptr}}) {
    SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
    open(c.window);
    run(1.0 / 60);
    const engine::Rect2 inside(Vector2(), c.window.to_vector2());
    const engine::Dictionary s = frame_->get_responsive_frame_summary();
    for (const char* name : {"CorkboardButton", "CheckoutWindowButton"})
      EXPECT_TRUE(inside.encloses(screen_bounds(*at<TavernHubClickable>(name)))) << name;
    if (c.scale_policy) {
      EXPECT_EQ(s.get_string("scale_policy"), c.scale_policy);
      const engine::Rect2 smith = s.get_rect2("blacksmith_screen_rect");
      // Only left and right are tested, with half a pixel of slack for rounding; the blacksmith
      // may run past the top or bottom.
      EXPECT_GE(smith.position.x, -0.5);
      EXPECT_LE(smith.end().x, c.window.x + 0.5);
    }
    // The notice opened from the corkboard fits too, with every button on it.
    ASSERT_TRUE(at<TavernCorkboardButton>("CorkboardButton")->try_select());
    // One frame passes between opening the notice and measuring it, so the pieces are measured as
    // laid out for this window.
    run(1.0 / 60);
    for (const engine::Rect2& r : panel()->get_screen_piece_rects())
      EXPECT_TRUE(inside.encloses(r));
    for (const char* b : {"PreviousButton", "NextButton", "HireButton", "CloseButton"}) {
      auto* button = panel()->get_node_as<engine::Control>(b);
      // A control's own rectangle starts at its local origin, so it is carried into window
      // coordinates before it is compared with the window.
      EXPECT_TRUE(
          inside.encloses(engine::transformed_bounds(button->get_global_transform_with_canvas(),
                                                     engine::Rect2(Vector2(), button->get_size()))))
          << b;
    }
  }
}

TEST_F(HubTest, HostOpensTheBoardOnTheClocksWeek) {
  struct Case {
    int64_t day;  // -1: no clock
    int64_t week;
  };
  // Weeks are whole sevens of the day index counted from 0: day 6 is still week 0, day 13 is the
  // last of week 1 and day 14 opens week 2. Without a clock the host falls back to week 0.
  for (const Case& c : {Case{-1, 0}, Case{6, 0}, Case{13, 1}, Case{14, 2}}) {
    SCOPED_TRACE(c.day);
    // Each case gets a tree of its own, because a clock added to the root would outlive a change
    // of scene and meet the next case's clock.
    engine::SceneTree tree;
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    if (c.day >= 0) tree.get_root()->create_child<WorldTimeController>()->clock.day_index = c.day;
    tree.set_current_scene(build_tavern_hub_scene());
    auto* f = tree.get_current_scene()->get_node_as<TavernHubViewportFrame>(TAVERN_HUB_FRAME_NAME);
    auto* h = f->get_node_as<TavernRecruitBoardHost>("HubOverlay/RecruitBoardHost");
    auto* p = f->get_node_as<RecruitBoardPanel>("HubOverlay/RecruitBoardPanel");
    EXPECT_EQ(h->get_current_week(), c.week);
    EXPECT_FALSE(p->is_visible());
    EXPECT_TRUE(f->get_node_as<TavernCorkboardButton>("CorkboardButton")->try_select());
    EXPECT_TRUE(p->is_visible());
    // A separate board serves as the reference, which works only while the recruits depend on
    // nothing but the week. A generator seeded differently for each board would break this check.
    WeeklyRecruitBoard expected;
    EXPECT_EQ(p->get_state_snapshot().get_string("recruit_id"),
              expected.get_recruits_for_week(c.week)[0]->id);
  }
}

TEST_F(HubTest, HiringCountsTheDisplayDownAndGrowsTheRoster) {
  open();
  TavernRecruitBoardHost* h = host();
  run(0.1);
  EXPECT_EQ(display()->get_balance(), 500);
  // The display keeps two numbers: the balance it was given and the figure it is showing, which
  // lags behind while a change is counted. At the start both must already be 500.
  EXPECT_EQ(display()->get_displayed_balance(), 500);
  EXPECT_EQ(display()->get_change_state(), "neutral") << "shown without animation";
  EXPECT_EQ(h->get_bank_balance(), 500);
  EXPECT_EQ(h->get_roster_count(), 0);

  at<TavernCorkboardButton>("CorkboardButton")->try_select();
  run(1.0 / 60);
  // The notice's paper in the middle of the window at its own size, the
  // purse in its top right.
  EXPECT_EQ(panel()->get_scale(), Vector2(1, 1));
  EXPECT_NEAR(panel()->get_position().x + panel()->get_visible_paper_rect().size.x / 2, 640, 1);
  // The purse's right edge stands 16 pixels in from the window's, at 1264.
  EXPECT_NEAR(display()->get_position().x + display()->get_size().x, 1280 - 16, 1);
  // Cost and salary are read before the hire, so the later sums are checked against the offer as
  // it stood.
  const int64_t cost = panel()->get_state_snapshot().get_int("hire_cost");
  const int64_t salary = panel()->get_state_snapshot().get_int("weekly_salary");
  ASSERT_TRUE(panel()->hire_current_recruit());
  EXPECT_EQ(h->get_bank_balance(), 500 - cost);
  EXPECT_EQ(h->get_roster_count(), 1);
  EXPECT_EQ(h->get_weekly_salary_total(), salary);
  // The new balance is set at once, while the shown figure gets 0.6 s to arrive. With a cost of
  // 120, both would end at 380 and the text would read -120.
  EXPECT_EQ(display()->get_balance(), 500 - cost);
  EXPECT_EQ(display()->get_change_state(), "loss") << "counted down with animation";
  EXPECT_EQ(display()->get_delta_text(), "-" + std::to_string(cost));
  run(0.6);
  EXPECT_EQ(display()->get_displayed_balance(), 500 - cost);

  // A second click in the same week shows the same recruits, the hire kept.
  panel()->close();
  at<TavernCorkboardButton>("CorkboardButton")->try_select();
  EXPECT_TRUE(panel()->get_state_snapshot().get_bool("hired"));
}

TEST_F(HubTest, InAWindowTheCustomerRingsAndTheWindowLights) {
  open();
  auto* checkout = at<TavernCheckoutWindowButton>("CheckoutWindowButton");
  auto* passers = at<TavernCustomerPasserbyController>("CustomerPasserby");
  // Hovering the furnace on screen lights its outline.
  move_to(Vector2(150, 450));
  EXPECT_TRUE(at<engine::Line2D>("FurnaceButton/FurnaceOutline")->is_visible());
  move_to(Vector2(1120, 300));
  EXPECT_FALSE(at<engine::Line2D>("FurnaceButton/FurnaceOutline")->is_visible());
  EXPECT_FALSE(checkout->is_ready());
  // The times follow the customer's walk: it has to be waiting after 3.3 s and gone 1.2 s later. A
  // change to its speed, stops or waiting time must keep both moments true, or these numbers must
  // move with it.
  run(3.3);
  EXPECT_TRUE(checkout->is_ready()) << "the customer waits at the counter";
  EXPECT_EQ(checkout->get_bell_ring_count(), 1);
  int requested = 0;
  checkout->checkout_requested.connect([&] { ++requested; });
  // Goes through the tree's input rather than try_select(), so it also proves that nothing in the
  // overlay takes the press while the board is closed.
  pointer(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, Vector2(1120, 300)));
  EXPECT_EQ(requested, 1);
  run(1.2);
  EXPECT_FALSE(checkout->is_ready()) << "it has moved on";
  // One passer-by at most is on the way (none without its picture).
  EXPECT_LE(passers->get_active_customer_count(), 1);
}

// Collects log lines for as long as it lives. The destructor clears the sink instead of restoring
// an earlier one, so two of these must not overlap.
struct Lines : engine::LogSink {
  Lines() { engine::set_log_sink(this); }
  ~Lines() override { engine::set_log_sink(nullptr); }
  // The text is copied into a string of its own, since the view need not stay valid after the
  // call.
  void write(bool, std::string_view line) override { lines.emplace_back(line); }
  // Counts lines, not occurrences: a line holding the text twice still adds one.
  int count(const std::string& part) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<std::string> lines;
};

TEST_F(HubTest, ADamagedRoomPictureWarnsOnceAndTheHubStillRuns) {
  // A 41-byte room picture whose gamma chunk claims 4 MiB past the end of the
  // file once stalled the hub's first frame for good.
  std::vector<uint8_t> damaged = engine::Image::create(2, 2).save_png_to_bytes();
  // The PNG signature and header chunk take 8 + 25 = 33 bytes. Keeping 41 leaves room for just the
  // 8-byte start of the next chunk, written at offset 33, so the file ends where that chunk's data
  // should begin.
  damaged.resize(41);
  const uint8_t gamma_header[8] = {0x00, 0x40, 0x00, 0x00, 'g', 'A', 'M', 'A'};
  std::copy(gamma_header, gamma_header + 8, damaged.begin() + 33);
  const std::filesystem::path root =
      vellicor::test_support::scratch_folder().path() / "vellicor_tavern_damaged_room";
  const std::filesystem::path picture = root / TAVERN_ROOM_PICTURE;
  std::filesystem::create_directories(picture.parent_path());
  // Stops the test if the file was not written, as the hub would then meet a missing picture
  // instead of a damaged one.
  ASSERT_TRUE(
      engine::write_text_file_atomic(picture.string(), std::string(damaged.begin(), damaged.end()))
          .ok);
  engine::ResourceLoader::set_root(root.string());
  {
    // Listening starts before the hub is built, so a warning given during loading is caught too.
    Lines log;
    open();
    run(0.5);
    EXPECT_EQ(log.count("tavern_room.png"), 1);
    // Together with the count above this allows a single line about the picture, and that line
    // must be this warning. About 30 frames have run by now, so a warning repeated on each frame
    // would fail.
    EXPECT_EQ(log.count("tavern_room.png cannot be read"), 1);
    EXPECT_FALSE(at<engine::Sprite2D>("TavernRoom")->get_texture());
  }
  // The root is set through a static call and outlasts this test, so it is set again before the
  // next one loads anything.
  engine::ResourceLoader::set_root("");
}

}  // namespace
}  // namespace vellicor
