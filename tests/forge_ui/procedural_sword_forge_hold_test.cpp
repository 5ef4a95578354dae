// The forge screen's held strike (press, sweep, release, cancel, pointer
// ownership, gauge, preview) by synthetic mouse and touch events through the
// tree, and the strike feedback effects.
#include <cmath>
#include <set>

#include "engine/canvas/line_2d.h"
#include "engine/core/text.h"
#include "forge_screen_test_support.h"
#include "forge_ui/procedural_sword_forge.h"

namespace vellicor::forge_test {
namespace {

using engine::Array;
using engine::Key;
using engine::Variant;

// The owner that the state reports when no strike is held.
constexpr int NO_POINTER = ProceduralSwordForge::NO_POINTER_ID;

// The comparisons are strict, so rectangles that just touch do not overlap. With one of them grown
// by 8, a gap of exactly 8 pixels still passes.
bool overlaps(const Rect2& a, const Rect2& b) {
  return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y &&
         b.position.y < a.end().y;
}

TEST_F(ForgeScreenTest, TheSweptPowerIsWhatTheReleaseStrikesWith) {
  open();
  // The power starts at 0.08 and climbs by 1.3248 a second: after 0.28 s it is 0.08 + 0.370944 =
  // 0.450944. The pointer differs from row to row, and the release has to name the same one that
  // pressed.
  const struct {
    double delta;
    double power;
    int pointer;
  } cases[] = {{0.28, 0.450944, 3}, {0.18, 0.318464, 5}, {0.24, 0.397952, 8}, {0.0, 0.08, 4}};
  for (const auto& c : cases) {
    // Starts each row on a fresh blade, which is what lets the strike count be 1 every time.
    forge->configure_forge(nullptr, {{"forge_heat", 0.68}}, 9102);
    ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.5), c.pointer));
    // The last row lets no time pass: a press released at once still strikes, with the minimum
    // power, and counts as light.
    if (c.delta > 0) forge->_process(c.delta);
    EXPECT_NEAR(state().get_float("swing_power"), c.power, 1e-6) << c.delta;
    EXPECT_NEAR(state().get_float("hold_elapsed"), c.delta, 1e-9);
    const Dictionary strike = forge->release_strike_hold(c.pointer);
    EXPECT_TRUE(strike.get_bool("accepted")) << c.delta;
    EXPECT_NEAR(strike.get_float("power"), c.power, 1e-4) << c.delta;
    EXPECT_GT(strike.get_float("spread_amount"), 0.0);
    EXPECT_EQ(state().get_int("strike_count"), 1);
    EXPECT_FALSE(state().get_bool("is_holding_strike"));
    if (c.delta == 0.0) {
      EXPECT_EQ(strike.get_string("impact_class"), "light");
    }
  }
  // The sweep runs on past full power, back down and up again.
  forge->configure_forge();
  forge->begin_strike_hold_at_blade_point(blade_point(0.5));
  // At 1.3248 a second the way from 0.08 to 1 takes 0.92 / 1.3248 = 0.694444 s. The first call
  // ends at the top, and the second, just as long, at the bottom again.
  forge->_process(0.694444);
  EXPECT_NEAR(state().get_float("swing_power"), 1.0, 1e-4);
  forge->_process(0.694444);
  EXPECT_NEAR(state().get_float("swing_power"), 0.08, 1e-4);
  // set_swing_power puts the sweep on its rising half at that power.
  forge->set_swing_power(0.54);
  // A tenth of a second adds 0.13248, giving 0.67248. On the falling half the same step would give
  // 0.40752, so the check also tells the direction.
  forge->_process(0.1);
  EXPECT_NEAR(state().get_float("swing_power"), 0.54 + 0.13248, 1e-4);
  // A per-frame update that is not a positive time does nothing.
  const double power = state().get_float("swing_power");
  // NaN is worth its own call because each ordered comparison with it is false: a guard written as
  // delta <= 0 would let it through and spoil the power for good.
  forge->_process(std::nan(""));
  forge->_process(-1.0);
  forge->_process(0.0);
  EXPECT_EQ(state().get_float("swing_power"), power);
}

TEST_F(ForgeScreenTest, OnlyTheOwnerReleasesAndCancelsAndRefusalsKeepTheHold) {
  open();
  const Vector2 at = blade_point(0.48);
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(at, 7));
  Dictionary s = state();
  EXPECT_TRUE(s.get_bool("is_holding_strike"));
  EXPECT_TRUE(s.get_bool("swing_gauge_visible"));
  EXPECT_EQ(s.get_int("active_pointer_id"), 7);
  EXPECT_EQ(s.get_int("strike_count"), 0);
  // The selected hit is kept in blade coordinates, so it can be compared directly with the point
  // that was pressed.
  EXPECT_TRUE(s.get_vector2("selected_hit").is_equal_approx(at));
  EXPECT_EQ(toast(), "Release to strike");
  EXPECT_EQ(label("InstructionLabel")->get_text(), "Release to strike");

  // A second press, by any pointer, changes nothing.
  EXPECT_FALSE(forge->begin_strike_hold_at_blade_point(blade_point(0.7), 8));
  // The refusal holds for the other way in as well, a press by screen position without a pointer
  // named.
  EXPECT_FALSE(forge->begin_strike_hold_at_screen_position(screen_point(0.7)));
  EXPECT_EQ(state().get_int("active_pointer_id"), 7);
  EXPECT_TRUE(state().get_vector2("selected_hit").is_equal_approx(at));

  const Dictionary other = forge->release_strike_hold(6);
  // The default of true makes the check fail if the record has no "accepted" entry, so a refusal
  // has to state it.
  EXPECT_FALSE(other.get_bool("accepted", true));
  EXPECT_EQ(other.get_string("message"), "Another pointer owns the held strike.");
  EXPECT_FALSE(forge->cancel_strike_hold(6));
  EXPECT_TRUE(state().get_bool("is_holding_strike"));

  // Locked while holding.
  EXPECT_FALSE(forge->toggle_edge_strike_mode());
  EXPECT_FALSE(forge->set_symmetry_enabled(false));
  // Remembered before the refused reheat, because the message alone would not show that the
  // blade's heat was left as it was.
  const double heat = forge->get_model().get_heat();
  Dictionary r = forge->reheat_blade();
  EXPECT_EQ(r.get_string("message"), "Release the held strike first.");
  EXPECT_EQ(forge->get_model().get_heat(), heat);
  // The two refusals differ. A refused reheat explains itself in the returned record and leaves
  // the toast, while a refused finish returns an empty result and puts its reason in the toast.
  EXPECT_EQ(toast(), "Release to strike");
  EXPECT_TRUE(forge->finish_forging().empty());
  EXPECT_EQ(toast(), "Release the held strike first.");
  EXPECT_TRUE(state().get_bool("is_holding_strike"));
  // The buttons are disabled besides the refusals in the methods, so neither a click nor a direct
  // call gets past a hold.
  for (const char* name : {"ReheatButton", "FinishButton", "ResetButton", "EdgeModeButton"})
    EXPECT_TRUE(button(name)->is_disabled()) << name;
  auto* target = forge->get_node_as<engine::Line2D>("TargetBladeOutline");
  // The outline is dimmed during a hold to 0.88 of its usual opacity: 0.84 * 0.88 = 0.7392. The
  // cancel below has to bring back 0.84.
  EXPECT_NEAR(target->get_default_color().a, 0.7392, 1e-4);
  // Aiming moves the held point.
  EXPECT_TRUE(forge->aim_at_blade_point(blade_point(0.6)));
  EXPECT_TRUE(state().get_bool("is_holding_strike"));

  // The owner's cancel ends the hold and also drops the aim, without counting a strike. The mode
  // toggle, refused earlier, works again afterwards.
  EXPECT_TRUE(forge->cancel_strike_hold(7));
  s = state();
  EXPECT_FALSE(s.get_bool("is_holding_strike"));
  EXPECT_FALSE(s.get_bool("has_aim"));
  EXPECT_EQ(s.get_int("strike_count"), 0);
  EXPECT_EQ(s.get_int("active_pointer_id"), NO_POINTER);
  EXPECT_EQ(toast(), "Strike canceled");
  EXPECT_NEAR(target->get_default_color().a, 0.84, 1e-4);
  EXPECT_TRUE(forge->toggle_edge_strike_mode());

  // Without a hold: a release is refused; a cancel naming a pointer too, even
  // with an aim; a cancel naming none drops the aim.
  EXPECT_EQ(forge->release_strike_hold().get_string("message"), "No held strike is active.");
  // With neither a hold nor an aim there is nothing to drop, and the cancel says so by returning
  // false.
  EXPECT_FALSE(forge->cancel_strike_hold());
  forge->aim_at_blade_point(blade_point(0.5));
  EXPECT_FALSE(forge->cancel_strike_hold(3));
  EXPECT_TRUE(forge->cancel_strike_hold());
  EXPECT_FALSE(state().get_bool("has_aim"));
  EXPECT_EQ(toast(), "Strike canceled");

  // A configuration drops a hold silently.
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.6), 9));
  forge->configure_forge();
  s = state();
  EXPECT_FALSE(s.get_bool("is_holding_strike"));
  EXPECT_EQ(s.get_int("active_pointer_id"), NO_POINTER);
  EXPECT_FALSE(s.get_bool("has_aim"));
  // No visible toast is what "silently" means here: a drop by cancel would have left "Strike
  // canceled" showing.
  EXPECT_FALSE(s.get_bool("feedback_visible"));
  // So does Backspace.
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.6), 9));
  key(Key::BACKSPACE);
  EXPECT_FALSE(state().get_bool("is_holding_strike"));
  EXPECT_NE(toast(), "Strike canceled");
}

// Sends real press and release events through the tree, so the routing between the billet and the
// buttons is tested along with the strike.
TEST_F(ForgeScreenTest, MousePressHoldReleaseThroughTheTree) {
  open();
  // Release over HEAT: one strike, and right after it a click on HEAT reheats.
  mouse(screen_point(0.5), true);
  ASSERT_TRUE(state().get_bool("is_holding_strike"));
  EXPECT_EQ(state().get_int("active_pointer_id"), ProceduralSwordForge::MOUSE_POINTER_ID);
  // Twelve frames are 0.2 s, enough for the power to leave its minimum, so a strike made with a
  // reset power would show.
  for (int i = 0; i < 12; ++i) tree.step(1.0 / 60.0);
  // Read before the release, because the release ends the hold whose power is wanted.
  const double swept = state().get_float("swing_power");
  int landed = 0;
  double landed_power = 0.0;
  // Counts the blows through the signal. The connection outlives a new configuration, so this
  // count runs on to 2 below, while the state's strike count starts again and reads 1.
  forge->strike_landed.connect([&](Dictionary s) {
    ++landed;
    landed_power = s.get_float("power");
  });
  auto* heat = button("ReheatButton");
  // The release belongs to the hold although the pointer stands over a button, so it strikes where
  // the press was.
  mouse(heat->get_global_rect().get_center(), false);
  EXPECT_EQ(landed, 1);
  EXPECT_NEAR(landed_power, swept, 1e-4);
  EXPECT_FALSE(state().get_bool("is_holding_strike"));
  forge->configure_forge(nullptr, {{"forge_heat", 0.3}}, 1);
  click(heat);
  EXPECT_EQ(toast(), "Reheated");

  // Release outside the window strikes once too.
  mouse(screen_point(0.4), true);
  // The point lies left of the window, since its x is negative. A release there must still reach
  // the hold, or the strike would hang with no button pressed.
  mouse(Vector2(-40, 900), false);
  EXPECT_EQ(landed, 2);
  EXPECT_EQ(state().get_int("strike_count"), 1);
  // Other buttons and a press off the billet do nothing.
  mouse(screen_point(0.4), true, engine::MouseButton::RIGHT);
  mouse(screen_point(0.4), false, engine::MouseButton::RIGHT);
  mouse(Vector2(600, 150), true);
  mouse(Vector2(600, 150), false);
  EXPECT_FALSE(state().get_bool("is_holding_strike"));
  EXPECT_EQ(landed, 2);
}

TEST_F(ForgeScreenTest, TouchOwnershipCancelAndFocusOut) {
  open();
  touch(2, true, screen_point(0.5));
  ASSERT_TRUE(state().get_bool("is_holding_strike"));
  EXPECT_EQ(state().get_int("active_pointer_id"), 2);
  // The hit and the power are noted here and compared exactly later. The events that follow pass
  // no time, so any difference would come from the events themselves.
  const Vector2 hit = state().get_vector2("selected_hit");
  forge->_process(0.1);
  const double power = state().get_float("swing_power");
  // A second finger: press, drag and release change nothing.
  touch(3, true, screen_point(0.7));
  drag(3, screen_point(0.8));
  touch(3, false, screen_point(0.8));
  // The owner's own drag does not move the hit either: a touch strikes where it came down.
  drag(2, screen_point(0.6));
  Dictionary s = state();
  EXPECT_TRUE(s.get_bool("is_holding_strike"));
  EXPECT_EQ(s.get_int("active_pointer_id"), 2);
  EXPECT_EQ(s.get_vector2("selected_hit"), hit);
  EXPECT_EQ(s.get_float("swing_power"), power);
  EXPECT_EQ(s.get_int("strike_count"), 0);
  // Lifted well away from where it pressed, the finger still strikes once, as the mouse does.
  touch(2, false, Vector2(1200, 700));
  EXPECT_EQ(state().get_int("strike_count"), 1);
  EXPECT_FALSE(state().get_bool("is_holding_strike"));

  // A cancelled touch cancels.
  touch(4, true, screen_point(0.5));
  ASSERT_TRUE(state().get_bool("is_holding_strike"));
  // The last argument marks the touch as cancelled. It ends the hold like a release would, but no
  // strike is counted.
  touch(4, false, screen_point(0.5), true);
  EXPECT_FALSE(state().get_bool("is_holding_strike"));
  EXPECT_EQ(toast(), "Strike canceled");
  EXPECT_EQ(state().get_int("strike_count"), 1);

  // Space releases a hold owned by a touch.
  touch(5, true, screen_point(0.5));
  // The key names no finger, so it may end a hold that a touch began.
  key(Key::SPACE);
  EXPECT_EQ(state().get_int("strike_count"), 2);
  // The finger is still down when Space has struck, and its late release must not strike a second
  // time.
  touch(5, false, screen_point(0.5));
  EXPECT_EQ(state().get_int("strike_count"), 2);

  // The window losing focus cancels, and the router lets go of the mouse.
  mouse(screen_point(0.5), true);
  ASSERT_TRUE(state().get_bool("is_holding_strike"));
  tree.notify_window_focus(false);
  EXPECT_FALSE(state().get_bool("is_holding_strike"));
  EXPECT_EQ(toast(), "Strike canceled");
  forge->configure_forge(nullptr, {{"forge_heat", 0.3}}, 1);
  // If the mouse press were still tied to the lost hold, this click would not reach the button, so
  // the toast shows that the pointer is free again.
  click(button("ReheatButton"));
  EXPECT_EQ(toast(), "Reheated");
}

TEST_F(ForgeScreenTest, APressCountsWithinFourteenPixelsOfTheOutlineInsideTheAnvil) {
  open();
  // Above the upper edge in the middle of the blade, where it runs level.
  const std::vector<Vector2> poly = forge->get_live_polygon();
  // The outline lists the 33 points of the upper edge first, numbered 0 to 32, so point 16 is the
  // one at mid-length.
  const Vector2 upper = forge->blade_to_screen(poly[16]);
  // The distances lie on both sides of the limit of 14 but not on it, where rounding would decide
  // the outcome.
  const struct {
    double above;
    bool begins;
  } cases[] = {{0, true}, {13, true}, {15, false}};
  for (const auto& c : cases) {
    // Drops the hold that the previous row may have begun. A second press during a hold is
    // refused, and that would look like a press too far away.
    forge->configure_forge();
    EXPECT_EQ(forge->begin_strike_hold_at_screen_position(upper - Vector2(0, c.above)), c.begins)
        << c.above;
  }
  forge->configure_forge();
  const Rect2 anvil = state().get_rect2("anvil_rect");
  EXPECT_FALSE(forge->begin_strike_hold_at_screen_position(Vector2(anvil.position.x - 1, upper.y)));
  // A coordinate that is not a number must be refused and not reach the hit test as a place on the
  // blade.
  EXPECT_FALSE(forge->begin_strike_hold_at_screen_position(Vector2(std::nanf(""), upper.y)));
  // Aiming from the screen does not ask for the anvil.
  EXPECT_TRUE(forge->aim_at_screen_position(upper - Vector2(0, 13)));
}

TEST_F(ForgeScreenTest, TheGaugeSitsAboveThePressAndClearOfTheControls) {
  open();
  // Presses near both ends force the gauge to move in order to stay on the anvil and clear of the
  // controls. At 0.48 there is room, so that row can check where it stands when nothing pushes it.
  for (double f : {0.1, 0.48, 0.9, 0.02}) {
    forge->configure_forge();
    ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(f), 7));
    const Dictionary s = state();
    const Rect2 gauge = s.get_rect2("swing_gauge_rect");
    EXPECT_NEAR(gauge.size.x, 129.6, 1e-3);
    EXPECT_TRUE(s.get_rect2("anvil_rect").encloses(gauge)) << f;
    // The grown rectangles ask for a gap of at least 8 pixels around the column and the mode
    // button.
    EXPECT_FALSE(overlaps(gauge, s.get_rect2("right_ui_reserved_rect").grow(8))) << f;
    EXPECT_FALSE(overlaps(gauge, s.get_rect2("edge_mode_button_rect").grow(8))) << f;
    if (f == 0.48) {
      const Vector2 press = s.get_vector2("hold_screen_position");
      EXPECT_NEAR(gauge.get_center().x, press.x, 1e-3);
      // Measured from centre to centre: the gauge stands 112 pixels above the press, clear of the
      // finger or cursor.
      EXPECT_NEAR(press.y - gauge.get_center().y, 112.0, 1e-3);
    }
  }
  // A resize during the hold places it again from the press.
  tree.get_root()->set_size({800, 600});
  // A step of no time lets the screen take up the new size without moving the sweep on.
  tree.step(0.0);
  const Dictionary s = state();
  EXPECT_TRUE(s.get_rect2("anvil_rect").encloses(s.get_rect2("swing_gauge_rect")));
  // The gauge scales with the window: 108 is 0.18 of the height 600, as 129.6 is of 720.
  EXPECT_NEAR(s.get_rect2("swing_gauge_rect").size.x, 108, 1e-3);
}

TEST_F(ForgeScreenTest, TheEdgePreviewBlendsTwoThirdsAndPressesOnTheUpperEdge) {
  open();
  forge->configure_forge(nullptr, {{"forge_heat", 0.72}}, 8201);
  forge->set_edge_strike_enabled(true);
  // Taken before the press, to show below that the preview leaves the real blade alone.
  const std::vector<Vector2> live = forge->get_live_polygon();
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.58), 71));
  forge->set_swing_power(0.78);
  const Dictionary s = state();
  EXPECT_TRUE(s.get_bool("strike_preview_visible"));
  const Dictionary preview = s.get_dict("strike_preview");
  EXPECT_EQ(preview.get_string("impact_mode"), "edge");
  EXPECT_LT(preview.get_float("lateral_spread"), 0.0);
  const Array shown = s.get_array("strike_preview_display_polygon");
  ASSERT_EQ(shown.size(), int64_t(live.size()));
  EXPECT_EQ(forge->get_live_polygon(), live);
  const Array sections = preview.get_array("sections");
  const int64_t n = sections.size();
  double moved = 0.0;
  for (int64_t i = 0; i < int64_t(live.size()); ++i) {
    // The outline runs along the upper edge and comes back along the lower one, so the second half
    // reads the sections in reverse. With n = 33, point 32 is section 32's upper edge, point 33
    // its lower edge, and point 65 the lower edge of section 0.
    const Dictionary sec = sections[i < n ? i : 2 * n - 1 - i].as_dict();
    const Vector2 predicted(sec.get_float("x"), sec.get_float(i < n ? "upper" : "lower"));
    // Only 0.66 of the predicted movement is shown. An edge point at 1.00 predicted to reach 1.10
    // is drawn at 1.066.
    const Vector2 want = live[size_t(i)] + (predicted - live[size_t(i)]) * 0.66;
    EXPECT_TRUE(shown[i].as_vector2().is_equal_approx(want)) << i;
    moved += shown[i].as_vector2().distance_to(live[size_t(i)]);
  }
  // A prediction equal to the live blade would satisfy the loop above without showing any
  // movement, so the total must be more than nothing.
  EXPECT_GT(moved, 1e-3);
  // The blade has 33 stations, 0 to 32, so 0.58 * 32 = 18.56 rounds to station 19.
  const int station = int(std::lround(0.58 * 32));
  // Smaller y is higher up. The press was within the blade, but in edge mode the blow lands on the
  // upper edge, and 0.002 is the tolerance.
  EXPECT_LE(preview.get_vector2("effective_hit_position").y, live[size_t(station)].y + 0.002);
  // The preview goes with the hold.
  forge->cancel_strike_hold(71);
  EXPECT_FALSE(state().get_bool("strike_preview_visible"));
  EXPECT_TRUE(state().get_dict("strike_preview").empty());
  EXPECT_TRUE(state().get_array("strike_preview_display_polygon").empty());
}

TEST_F(ForgeScreenTest, AnEdgeReleaseNarrowsAndThickensAndDrawsThePoint) {
  open();
  forge->configure_forge(nullptr, {{"forge_heat", 0.72}}, 8202);
  forge->set_edge_strike_enabled(true);
  // 0.78 * 32 = 24.96, which rounds to station 25. The same station is sampled before and after
  // the blow.
  const int station = int(std::lround(0.78 * 32));
  const Dictionary before = state().get_array("section_samples")[station].as_dict();
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.78), 72));
  // Sets the power during the hold, and the release then strikes with it, so the result does not
  // hang on how long the press lasted.
  forge->set_swing_power(0.76);
  const Dictionary strike = forge->release_strike_hold(72);
  ASSERT_TRUE(strike.get_bool("accepted"));
  EXPECT_TRUE(strike.get_bool("edge_strike_enabled"));
  // The metal goes lengthwise and into thickness while the width shrinks, the opposite of a blow
  // that spreads the blade.
  EXPECT_GT(strike.get_float("longitudinal_spread"), 0.0);
  const Dictionary after = state().get_array("section_samples")[station].as_dict();
  EXPECT_LT(after.get_float("width"), before.get_float("width"));
  EXPECT_GT(after.get_float("thickness"), before.get_float("thickness"));
  // The target outline stays as it was, shown.
  auto* target = forge->get_node_as<engine::Line2D>("TargetBladeOutline");
  EXPECT_TRUE(target->is_visible());
  EXPECT_GT(target->get_point_count(), 2);
}

// What the toast, the popup and the pulse say for a strike record.
struct Expected {
  std::string toast;
  std::string popup;
  // The pulse is given as a range, because for cold and slumping steel just a lower bound is set.
  // The other outcomes have both ends equal.
  int min_ms;
  int max_ms;
};
// Works out the feedback from the strike's own record. One blow can carry several consequences, so
// the order of the tests is a ranking: a break goes before a crack, a crack before cold, cold
// before slumping, and work-hardening comes last.
Expected expected_for(const Dictionary& strike) {
  auto has = [&](const char* id) {
    for (const Variant& v : strike.get_array("consequences"))
      if (v.as_string() == id) return true;
    return false;
  };
  const double power = strike.get_float("power");
  // Grows with the power from 18 to 62 ms; at 0.5 it is 18 + 22 = 40.
  const int base = 18 + int(std::lround(power * 44));
  const std::string cls = strike.get_string("impact_class");
  if (strike.get_bool("broken")) return {"The blade snapped.", "SNAP!", 150, 150};
  if (has("cracked") || has("crack_worsened")) return {"A crack opened.", "CRACK!", 96, 96};
  // As base reaches at most 62 for a power of up to 1, the lower bound is 70 in practice. The 999
  // stands for no upper bound.
  if (has("hammered_cold")) return {"Cold steel resisted.", "COLD!", std::max(base, 70), 999};
  if (has("hot_slump")) return {"Hot steel slumped.", "SLUMP!", std::max(base, 70), 999};
  const std::string word = engine::capitalize_words(cls) + " spread";
  // Hardening changes just the toast. The popup and the pulse stay those of a plain blow of the
  // same class.
  if (has("work_hardened"))
    return {"This section is work-hardened.", engine::upper(cls), base, base};
  return {word, engine::upper(cls), base, base};
}

TEST_F(ForgeScreenTest, EachStrikeOutcomeHasItsToastPopupAndPulse) {
  open();
  // Each row sets heat and power so as to bring about one kind of outcome. The breaking row has to
  // stay last, since the checks after the loops look at the toast it leaves behind.
  const struct {
    const char* what;
    Dictionary source;
    double power;
  } runs[] = {
      {"workable", {{"forge_heat", 0.7}}, 0.5},
      {"cold", {{"forge_heat", 0.05}}, 0.9},
      {"cold and light", {{"forge_heat", 0.1}}, 0.12},
      {"hot", {{"forge_heat", 1.0}}, 0.6},
      {"none", {{"forge_heat", 0.7}}, 0.0},
      {"breaking", {{"forge_heat", 0.0}, {"break_integrity_threshold", 0.3}}, 1.0},
  };
  std::set<std::string> toasts_seen;
  for (const auto& run : runs) {
    forge->configure_forge(nullptr, run.source, 321);
    for (int i = 0; i < 60 && !forge->is_finished(); ++i) {
      forge->aim_at_blade_point(blade_point(0.5));
      forge->set_swing_power(run.power);
      // Clears the recorded pulses after aiming, so the first one found below belongs to this
      // strike.
      engine::Input::get().reset();
      const Dictionary strike = forge->strike_at_current_power();
      ASSERT_TRUE(strike.get_bool("accepted")) << run.what;
      const Expected want = expected_for(strike);
      toasts_seen.insert(want.toast);
      // A breaking blow also finishes the blade, and the finish toast has by then replaced the
      // strike's own.
      if (!strike.get_bool("broken")) {
        EXPECT_EQ(toast(), want.toast) << run.what << " " << i;
      }
      EXPECT_EQ(label("ImpactFeedbackLabel")->get_text(), want.popup) << run.what;
      EXPECT_TRUE(label("ImpactFeedbackLabel")->is_visible());
      ASSERT_FALSE(vibrations().empty());
      EXPECT_GE(vibrations().front(), want.min_ms) << run.what;
      EXPECT_LE(vibrations().front(), want.max_ms) << run.what;
      if (run.power == 0.0) {
        // Power 0 gives the class "none", hence this wording, and the shortest pulse: 18 + 0. One
        // such blow is enough for the row.
        EXPECT_EQ(toast(), "None spread");
        EXPECT_EQ(vibrations().front(), 18);
        break;
      }
    }
  }
  // The expectations follow the record, so the loop would also pass if some outcome never came up.
  // This makes sure that each of them did.
  for (const char* t : {"The blade snapped.", "A crack opened.", "Cold steel resisted.",
                        "Hot steel slumped.", "None spread"})
    EXPECT_TRUE(toasts_seen.count(t)) << t;
  // The break: the finish toast is what stays, held 2.2 s.
  EXPECT_EQ(toast(), "Blade broke.");
  // Two seconds, still inside the 2.2 s, so the toast must be there at full opacity. One second
  // more, 3 s in all, and it has gone.
  for (int i = 0; i < 120; ++i) tree.step(1.0 / 60.0);
  EXPECT_TRUE(state().get_bool("feedback_visible"));
  EXPECT_EQ(state().get_float("feedback_alpha"), 1.0);
  for (int i = 0; i < 60; ++i) tree.step(1.0 / 60.0);
  EXPECT_FALSE(state().get_bool("feedback_visible"));
}

TEST_F(ForgeScreenTest, PulsesByEventAndNoneWithHapticsOff) {
  open();
  forge->configure_forge(nullptr, {{"forge_heat", 0.3}}, 2);
  forge->begin_strike_hold_at_blade_point(blade_point(0.5));
  forge->cancel_strike_hold();
  forge->toggle_edge_strike_mode();
  forge->set_edge_strike_enabled(true);  // no change: no pulse
  forge->reheat_blade();
  forge->finish_forging();
  // The four pulses are those of the cancel, the mode toggle, the reheat and the finish, in that
  // order. The press that starts a hold gives none.
  EXPECT_EQ(vibrations(), (std::vector<int>{10, 20, 22, 26}));
  // 18 ms at power 0 up to 62 at full power.
  for (double p : {0.0, 1.0}) {
    forge->configure_forge(nullptr, {{"forge_heat", 0.7}}, 2);
    forge->aim_at_blade_point(blade_point(0.3));
    forge->set_swing_power(p);
    engine::Input::get().reset();
    const Dictionary strike = forge->strike_at_current_power();
    EXPECT_EQ(vibrations().front(), expected_for(strike).min_ms);
  }
  // Looks at the last blow of the loop, at full power, and states the number outright instead of
  // taking it from expected_for.
  EXPECT_EQ(vibrations().front(), 62);

  forge->haptics_enabled = false;
  engine::Input::get().reset();
  forge->configure_forge(nullptr, {{"forge_heat", 0.3}}, 2);
  forge->begin_strike_hold_at_blade_point(blade_point(0.5));
  // Here the hold is released and not cancelled, so the pulse of a strike is covered by the switch
  // as well.
  forge->release_strike_hold();
  forge->toggle_edge_strike_mode();
  forge->reheat_blade();
  forge->finish_forging();
  EXPECT_TRUE(vibrations().empty());
  EXPECT_FALSE(state().get_bool("haptics_enabled"));
}

TEST_F(ForgeScreenTest, SparksAreCappedOldestFirstAndFall) {
  open();
  const Dictionary hot{{"heat_after", 1.0}};
  forge->spawn_sparks_for_test(Vector2(100, 300), 1.0, hot);  // 29 sparks
  EXPECT_EQ(forge->get_sparks().size(), 29u);
  forge->spawn_sparks_for_test(Vector2(500, 300), 1.0, hot);
  // Two bursts of 29 make 58; the cap of 42 drops the 16 oldest, which leaves 13 of the first
  // burst.
  ASSERT_EQ(forge->get_sparks().size(), 42u);
  int old = 0;
  for (const auto& s : forge->get_sparks()) old += s.position == Vector2(100, 300);
  EXPECT_EQ(old, 13);
  forge->spawn_sparks_for_test(Vector2(0, 0), 0.0, {{"heat_after", 0.0}});  // 4, the floor
  EXPECT_EQ(forge->get_sparks().back().position, Vector2(0, 0));
  // Four new sparks push out four more of the oldest and take places 38 to 41, so place 37 is the
  // last spark of the second burst.
  EXPECT_EQ(forge->get_sparks()[37].position, Vector2(500, 300));
  for (const auto& s : forge->get_sparks()) {
    // Screen y grows downward, so a negative speed means upward.
    EXPECT_LT(s.velocity.y, 0.0f);  // an upward fan
    EXPECT_GE(s.life, 0.22);
    EXPECT_LE(s.life, 0.62);
  }
  // A missing or broken heat reads as the model's.
  forge->spawn_sparks_for_test(Vector2(0, 0), 0.0, {{"heat_after", std::nan("")}});
  // Forty frames are about 0.67 s, longer than the longest life of 0.62 s, so no spark may be
  // left.
  for (int i = 0; i < 40; ++i) tree.step(1.0 / 60.0);
  EXPECT_TRUE(forge->get_sparks().empty());
}

TEST_F(ForgeScreenTest, AfterimageFlowLinesAndWhatEndsThem) {
  open();
  forge->configure_forge(nullptr, {{"forge_heat", 0.7}}, 12);
  forge->aim_at_blade_point(blade_point(0.5));
  forge->set_swing_power(0.9);
  forge->strike_at_current_power();
  Dictionary s = state();
  EXPECT_TRUE(s.get_bool("afterimage_visible"));
  EXPECT_TRUE(s.get_bool("flow_feedback_visible"));
  // 33 points for each of the two edges, like the live outline.
  EXPECT_EQ(s.get_array("afterimage_polygon").size(), 66);
  EXPECT_EQ(s.get_dict("flow_feedback").get_string("impact_mode"), "face");
  const auto& lines = forge->get_flow_lines();
  ASSERT_GE(lines.size(), 3u);
  ASSERT_LE(lines.size(), 8u);
  // Checks that the lines run from longest to shortest, and does so just when there are more than
  // three of them.
  for (size_t i = 1; i < lines.size() && lines.size() > 3; ++i)
    EXPECT_GE((lines[i - 1].end - lines[i - 1].start).length(),
              (lines[i].end - lines[i].start).length());
  // No frame has passed since the blow, so this is the full time it starts with.
  EXPECT_NEAR(s.get_float("impact_time"), 0.42, 1e-9);
  // A resize ends the afterimage, the impact and the sparks; the toast runs on.
  tree.get_root()->set_size({1000, 700});
  // The step passes no time, so it is the new size that ends the effects and not their running
  // out.
  tree.step(0.0);
  s = state();
  EXPECT_FALSE(s.get_bool("afterimage_visible"));
  EXPECT_EQ(s.get_float("impact_time"), 0.0);
  EXPECT_TRUE(forge->get_sparks().empty());
  EXPECT_TRUE(s.get_bool("feedback_visible"));

  // A blow that moves nothing: the three fallback lines, up, down and along.
  forge->aim_at_blade_point(blade_point(0.5));
  forge->set_swing_power(0.0);
  forge->strike_at_current_power();
  ASSERT_EQ(forge->get_flow_lines().size(), 3u);
  const Vector2 dirs[] = {{0, -1}, {0, 1}, {1, 0}};
  for (int i = 0; i < 3; ++i) {
    const auto& l = forge->get_flow_lines()[size_t(i)];
    EXPECT_TRUE((l.end - l.start).normalized().is_equal_approx(dirs[i])) << i;
    EXPECT_NEAR((l.end - l.start).length(), 12 - 3, 1e-3);
    EXPECT_NEAR(l.strength, 0.28, 1e-9);
  }
  EXPECT_TRUE(forge->get_sparks().empty());
  // Half a second outlasts the 0.42 s of the impact, so the afterimage and its lines have ended by
  // themselves.
  for (int i = 0; i < 30; ++i) tree.step(1.0 / 60.0);
  EXPECT_FALSE(state().get_bool("afterimage_visible"));
  EXPECT_EQ(state().get_int("impact_flow_line_count"), 0);
  // Finishing an unbroken blade ends them at once.
  forge->aim_at_blade_point(blade_point(0.5));
  forge->set_swing_power(0.5);
  forge->strike_at_current_power();
  // No step follows before the checks, so the finish has to clear the effects itself.
  forge->finish_forging();
  EXPECT_FALSE(state().get_bool("afterimage_visible"));
  EXPECT_TRUE(forge->get_sparks().empty());
}

TEST_F(ForgeScreenTest, HeatReportsOnlyWhenDueOrForced) {
  open();
  std::vector<double> reports;
  // Connected before the configuration so that its forced report is caught as the first entry.
  forge->heat_changed.connect([&](double h, std::string) { reports.push_back(h); });
  forge->configure_forge(nullptr, {{"forge_heat", 0.6}}, 1);
  ASSERT_EQ(reports.size(), 1u);  // forced by the configuration
  forge->_process(0.5);           // cools by 0.005: not yet
  EXPECT_EQ(reports.size(), 1u);
  // At 0.01 a second the two updates cool the blade by 0.011 together. The loss adds up from the
  // last report and not frame by frame, or small steps would never be reported.
  forge->_process(0.6);
  EXPECT_EQ(reports.size(), 2u);
  forge->reheat_blade(0.0);  // forced even unchanged
  EXPECT_EQ(reports.size(), 3u);
  forge->finish_forging();
  // Five seconds would cool the blade by 0.05, ten times the amount that was not yet due above, so
  // silence here shows that cooling has stopped.
  forge->_process(5.0);  // a finished blade neither cools nor reports
  EXPECT_EQ(reports.size(), 3u);
}

TEST_F(ForgeScreenTest, OneMouseReleaseStrikesBreaksAndRebuildsTheMarkers) {
  open();
  forge->configure_forge(nullptr, {{"forge_heat", 0.0}, {"break_integrity_threshold", 0.3}}, 4242);
  // The layer node is fetched once and used to the end: blows and configurations replace its
  // children, not the layer.
  engine::Node* markers = forge->get_node_or_null("ForgeMarkers");
  bool broke = false;
  // The limit makes a blade that never breaks fail at the check after the loop instead of hanging
  // the test.
  for (int i = 0; i < 400 && !broke; ++i) {
    mouse(screen_point(0.5), true);
    ASSERT_TRUE(state().get_bool("is_holding_strike")) << i;
    // Full power on every blow keeps the run independent of the sweep and breaks the blade sooner.
    forge->set_swing_power(1.0);
    mouse(screen_point(0.5), false);
    broke = forge->is_finished();
  }
  ASSERT_TRUE(broke);
  const Array cracks = forge->get_model().get_cracks();
  // Stops the test before cracks[0] is read from an empty list.
  ASSERT_FALSE(cracks.empty());
  int expected = 0;
  // A crack of severity above 0.55 gets three marker nodes, any other two. Cracks of 0.3 and 0.7
  // would make 2 + 3 = 5.
  for (const Variant& c : cracks) expected += c.as_dict().get_float("severity") > 0.55 ? 3 : 2;
  EXPECT_EQ(markers->get_child_count(), expected);
  // A marker is named after the station of its crack: one at station 16 is found as Crack_16.
  EXPECT_NE(markers->get_node_or_null(
                engine::format("Crack_%d", cracks[0].as_dict().get_int("station")).c_str()),
            nullptr);
  // A new configuration leaves the layer empty at once.
  forge->configure_forge();
  // The tree is not stepped in between, so the old markers must leave the layer during the call
  // itself and not at the end of the frame.
  EXPECT_EQ(markers->get_child_count(), 0);
}

}  // namespace
}  // namespace vellicor::forge_test
