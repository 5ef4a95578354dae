// The hub's clickable places: outlines built from their shapes, hover,
// which presses select, the checkout window's readiness following the
// walking customer, and the service bell.
#include "tavern/tavern_hub_clickables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_stream_generator.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/canvas/collision_polygon_2d.h"
#include "engine/canvas/line_2d.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "tavern/tavern_doll_walk_customer_controller.h"

namespace vellicor {
namespace {

using engine::InputEventMouseButton;
using engine::InputEventMouseMotion;
using engine::InputEventScreenTouch;
using engine::MouseButton;
using engine::Vector2;

// Puts single clickables into a small scene tree, drives them by pointer events, touches or direct
// calls, and checks their signals, outlines and state snapshots. Every shape used is this one
// square, so (150, 150) hits it and (300, 300) misses. The checkout window differs from the
// others: it has to be made ready, by a direct call or by the customer controller's signals,
// before it can be hovered or selected. Becoming ready is also what rings its bell, whose waveform
// is tested alone at the end.
const std::vector<Vector2> SQUARE = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};

// Built whole before it enters the tree, as a scene builds it.
template <typename Button>
Button* add_button(engine::Node& parent, bool with_outline = true, bool with_shape = true,
                   bool with_player = false) {
  auto b = std::make_unique<Button>();
  // Child names come from the button's own path fields, so one template serves types whose shapes
  // and outlines are named differently, and a renamed default is followed here.
  if (with_shape)
    b->template create_child<engine::CollisionPolygon2D>(b->collision_polygon_path)
        ->set_polygon(SQUARE);
  if (with_outline) b->template create_child<engine::Line2D>(b->outline_path);
  if (with_player) b->template create_child<engine::AudioStreamPlayer>("ServiceBellPlayer");
  // Ownership moves to the parent, and the raw pointer returned is for use only while the button
  // stays in the tree.
  return parent.add_child(std::move(b));
}

class ClickableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.get_root()->set_size(engine::Vector2i(1280, 720));
    root_ = tree_.set_current_scene(std::make_unique<engine::Node2D>("Hub"));
  }
  void press(engine::InputEvent&& e) { tree_.dispatch_input(e); }
  // The default point is the centre of SQUARE, so a call without a position is a hit.
  void mouse(MouseButton b, bool down, Vector2 at = {150, 150}) {
    press(InputEventMouseButton(b, down, at));
  }
  void touch(bool down, Vector2 at = {150, 150}) { press(InputEventScreenTouch(0, down, at)); }
  void move_to(Vector2 at) {
    InputEventMouseMotion m;
    m.position = m.global_position = at;
    press(std::move(m));
  }

  engine::SceneTree tree_;
  engine::Node* root_ = nullptr;
};

TEST_F(ClickableTest, OutlinesTraceTheShapeInTheirColoursAndStayHidden) {
  auto* furnace = add_button<TavernFurnaceButton>(*root_);
  auto* checkout = add_button<TavernCheckoutWindowButton>(*root_);
  auto* line = furnace->get_node_as<engine::Line2D>("FurnaceOutline");
  EXPECT_EQ(line->get_points(), SQUARE);
  EXPECT_EQ(line->get_default_color(), engine::Color(1.0, 0.78, 0.24, 0.92));
  EXPECT_EQ(line->get_width(), 4.0);
  EXPECT_FALSE(line->is_visible());
  auto* window_line = checkout->get_node_as<engine::Line2D>("CheckoutWindowOutline");
  EXPECT_EQ(window_line->get_default_color(), engine::Color(1.0, 0.78, 0.24, 0.95));
  EXPECT_EQ(window_line->get_width(), 5.0);
  EXPECT_EQ(furnace->get_state_snapshot(),
            (engine::Dictionary{{"hovered", false},
                                {"input_pickable", true},
                                {"outline_visible", false},
                                {"contour_point_count", int64_t(4)}}));
  // Compared as an array, so the order of the keys counts as well as their presence.
  EXPECT_EQ(checkout->get_state_snapshot().keys(),
            (engine::Array{"ready", "hovered", "input_pickable", "outline_visible",
                           "bell_ring_count", "contour_point_count"}));
}

// The rack lacks an outline and the board lacks a shape. Hover state must not depend on having a
// line to show: the rack reports hovered with outline_visible false, while the board shows a line
// that has no points.
TEST_F(ClickableTest, MissingOutlineOrShapeStillHoversAndSelects) {
  auto* rack = add_button<TavernWeaponRackButton>(*root_, false, true);
  auto* board = add_button<TavernCorkboardButton>(*root_, true, false);
  int racks = 0;
  rack->weapon_rack_requested.connect([&] { ++racks; });
  rack->set_hovered(true);
  EXPECT_TRUE(rack->get_state_snapshot().get_bool("hovered"));
  EXPECT_FALSE(rack->get_state_snapshot().get_bool("outline_visible"));
  EXPECT_TRUE(rack->try_select());
  EXPECT_EQ(racks, 1);
  EXPECT_EQ(board->get_state_snapshot().get_int("contour_point_count"), 0);
  EXPECT_TRUE(board->get_node_as<engine::Line2D>("CorkboardOutline")->get_points().empty());
  board->set_hovered(true);
  EXPECT_TRUE(board->get_state_snapshot().get_bool("outline_visible"));
}

TEST_F(ClickableTest, PointerOverTheShapeLightsTheOutline) {
  auto* board = add_button<TavernCorkboardButton>(*root_);
  move_to(Vector2(150, 150));
  EXPECT_TRUE(board->is_hovered());
  EXPECT_TRUE(board->get_node_as<engine::Line2D>("CorkboardOutline")->is_visible());
  move_to(Vector2(400, 400));
  EXPECT_FALSE(board->is_hovered());
  EXPECT_FALSE(board->get_node_as<engine::Line2D>("CorkboardOutline")->is_visible());
}

// One furnace button lives through all the cases, so each release comes after a press that
// counted. The counter goes back to 0 before each case, and a release that also selected would
// show as 1.
TEST_F(ClickableTest, LeftPressAndTouchSelectTheThreeButTouchNotTheWindow) {
  auto* furnace = add_button<TavernFurnaceButton>(*root_);
  int furnaces = 0, checkouts = 0;
  furnace->furnace_requested.connect([&] { ++furnaces; });
  struct Case {
    const char* what;
    std::function<void()> act;
    int expected;
  };
  const Case cases[] = {
      {"left press", [&] { mouse(MouseButton::LEFT, true); }, 1},
      {"left release", [&] { mouse(MouseButton::LEFT, false); }, 0},
      {"right press", [&] { mouse(MouseButton::RIGHT, true); }, 0},
      {"touch press", [&] { touch(true); }, 1},
      {"touch release", [&] { touch(false); }, 0},
      {"press outside",
       [&] {
         mouse(MouseButton::LEFT, true, {300, 300});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    furnaces = 0;
    c.act();
    EXPECT_EQ(furnaces, c.expected);
  }
  // The window about to be added covers the same square, so the furnace has to go first or both
  // would lie under the same point.
  root_->remove_child(furnace);

  auto* checkout = add_button<TavernCheckoutWindowButton>(*root_);
  checkout->checkout_requested.connect([&] { ++checkouts; });
  // Without this the touch would be refused for want of readiness, and the zero below would prove
  // nothing about touch.
  checkout->set_checkout_ready(true);
  touch(true);
  EXPECT_EQ(checkouts, 0) << "the window takes mouse presses only";
  mouse(MouseButton::LEFT, true);
  EXPECT_EQ(checkouts, 1);
}

TEST_F(ClickableTest, CheckoutIsSelectableOnlyWhileTheCustomerWaits) {
  // The controller stands under the name the window looks for before the window is added, so a
  // lookup made on entering the tree can find it. With auto_start off, the signals emitted by hand
  // below are what change readiness.
  auto* controller = root_->create_child<TavernDollWalkCustomerController>("CustomerPathPositions");
  controller->auto_start = false;
  auto* checkout = add_button<TavernCheckoutWindowButton>(*root_, true, true, true);
  auto* player = checkout->get_node_as<engine::AudioStreamPlayer>("ServiceBellPlayer");
  int selected = 0;
  checkout->checkout_requested.connect([&] { ++selected; });

  EXPECT_FALSE(checkout->try_select());
  // Hovering a window that is not ready is dropped, not remembered: the snapshot still says false
  // straight after the call.
  checkout->set_hovered(true);
  EXPECT_FALSE(checkout->get_state_snapshot().get_bool("hovered"));
  EXPECT_FALSE(checkout->get_state_snapshot().get_bool("outline_visible"));
  EXPECT_FALSE(checkout->is_pickable());
  EXPECT_EQ(selected, 0);

  controller->transaction_ready.emit();
  controller->transaction_ready.emit();
  EXPECT_EQ(checkout->get_bell_ring_count(), 1) << "ready twice rings once";
  EXPECT_TRUE(checkout->is_pickable());
  EXPECT_TRUE(checkout->try_select());
  // Selecting does not use up readiness. The window stays open to presses until the customer
  // leaves, so two calls give two signals.
  EXPECT_TRUE(checkout->try_select());
  EXPECT_EQ(selected, 2);
  checkout->set_hovered(true);
  EXPECT_TRUE(checkout->get_state_snapshot().get_bool("outline_visible"));

  // The bell's whole 0.48 s at 22050 Hz went into the ring.
  EXPECT_EQ(checkout->get_last_bell_frame_count(), 10584);
  auto playback = std::dynamic_pointer_cast<engine::AudioStreamGeneratorPlayback>(
      player->get_stream_playback());
  ASSERT_TRUE(playback);
  // The ring holds exactly the bell, 0.48 * 22050 = 10584 frames, so a longer sound needs a larger
  // ring.
  EXPECT_EQ(playback->get_capacity(), 10584);
  EXPECT_EQ(player->get_volume_db(), -7.0);

  // Hover was switched on above and is never switched off by the test, so the false values below
  // show that leaving clears hover and outline together with readiness.
  controller->transaction_left.emit();
  EXPECT_FALSE(checkout->try_select());
  const engine::Dictionary s = checkout->get_state_snapshot();
  EXPECT_FALSE(s.get_bool("ready"));
  EXPECT_FALSE(s.get_bool("hovered"));
  EXPECT_FALSE(s.get_bool("outline_visible"));
  EXPECT_FALSE(s.get_bool("input_pickable"));
  // Leaving re-arms the bell: this is a fresh change to ready, so the count goes from 1 to 2.
  controller->transaction_ready.emit();
  EXPECT_EQ(checkout->get_bell_ring_count(), 2);
}

TEST_F(ClickableTest, BellIsCountedWhenSilentAndNeverOverfillsTheRing) {
  auto* silent = add_button<TavernCheckoutWindowButton>(*root_);
  silent->set_checkout_ready(true, true);
  EXPECT_EQ(silent->get_bell_ring_count(), 1) << "no player: counted, silent";
  EXPECT_EQ(silent->get_last_bell_frame_count(), 0);
  // The bell belongs to the change from not ready to ready. Without this step the next call would
  // change nothing, and the count would stay at 1 whatever its second argument did.
  silent->set_checkout_ready(false);
  silent->set_checkout_ready(true, false);
  EXPECT_EQ(silent->get_bell_ring_count(), 1) << "ready without the bell";

  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double rate, seconds;
  };
  // Rates and lengths whose product is no usable frame count: not a number, infinite, negative
  // (-22050), zero, or huge (48000 * 1e9 = 4.8e13). Each must still end with at least one frame
  // and no more than the ring holds.
  for (const Case& c : {Case{nan, 0.48}, Case{22050, nan}, Case{inf, 0.48}, Case{22050, inf},
                        Case{22050, -1}, Case{0, 0.48}, Case{48000, 1e9}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.seconds << " s");
    auto* bell = add_button<TavernCheckoutWindowButton>(*root_, true, true, true);
    auto* player = bell->get_node_as<engine::AudioStreamPlayer>("ServiceBellPlayer");
    // Rate and length are set before the window becomes ready, because the bell is made at that
    // moment.
    bell->bell_mix_rate = c.rate;
    bell->bell_duration_seconds = c.seconds;
    bell->set_checkout_ready(true, true);
    auto playback = std::dynamic_pointer_cast<engine::AudioStreamGeneratorPlayback>(
        player->get_stream_playback());
    ASSERT_TRUE(playback);
    EXPECT_GE(bell->get_last_bell_frame_count(), 1);
    EXPECT_LE(bell->get_last_bell_frame_count(), playback->get_capacity());
    root_->remove_child(bell);
  }
}

TEST(ServiceBell, StartsSilentAndDiesAway) {
  EXPECT_EQ(service_bell_sample(0.0), 0.0);
  double early = 0, late = 0;
  // Peaks are compared over two stretches: 2205 frames are the first 0.1 s, and frames 8820 to
  // 10583 run from 0.4 s to the end at 0.48 s.
  for (int i = 0; i < 2205; ++i)
    early = std::max(early, std::abs(service_bell_sample(i / 22050.0)));
  for (int i = 8820; i < 10584; ++i)
    late = std::max(late, std::abs(service_bell_sample(i / 22050.0)));
  EXPECT_GT(early, 0.15);
  // The stretches lie 0.3 s apart, so a decay rate of 8 per second leaves less than exp(-2.4),
  // about 9 percent, of the early peak.
  EXPECT_LT(late, early * std::exp(-8 * 0.3));
  // The ceiling is 0.279 + 0.036 = 0.315, well inside full scale at 1.0.
  EXPECT_LE(early, 0.18 * 1.55 + 0.08 * 0.45);
}

}  // namespace
}  // namespace vellicor
