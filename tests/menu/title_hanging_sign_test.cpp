// The hanging title sign: the drop and its spring, the PLAY reveal and
// press, drags and flings, the rotation clamp, input through the tree, the
// labels, the creaks in headless runs, and the drawing.
#include "menu/title_hanging_sign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/audio/audio_stream_player.h"
#include "engine/input/input_event.h"
#include "engine/render/gl_context.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/ui/label.h"
#include "menu/title_rope_creak.h"
#include "menu_test_support.h"

namespace vellicor {
namespace {

using engine::DrawCommand;
using engine::Vector2;

class SignTest : public ::testing::Test {
 protected:
  // Can be called several times in one test: the old scene is freed first, so pointers to the
  // earlier sign or its labels are dead afterwards. The press count is not reset here.
  TitleHangingSign* make_sign(std::function<void(TitleHangingSign&)> configure = nullptr) {
    if (engine::Node* old = tree_.get_current_scene()) tree_.get_root()->free_child(old);
    auto scene = std::make_unique<engine::Node2D>("Scene");
    auto sign = std::make_unique<TitleHangingSign>();
    // The board's shapes, as tests read them; its picture has a test of its own.
    sign->bake_board = false;
    // Runs before the sign enters the tree, so the settings are in place when it sets itself up,
    // and after the bake default, so a test can turn baking back on.
    if (configure) configure(*sign);
    sign_ = scene->add_child(std::move(sign));
    tree_.set_current_scene(std::move(scene));
    sign_->play_pressed.connect([this] { ++presses_; });
    return sign_;
  }
  // Steps the sign itself (not the tree) to a sign time, in 0.05 s steps.
  void advance_to(double sign_time) {
    // The 1e-9 slack absorbs rounding in the summed steps, which could otherwise add one tiny
    // extra step. The sign only moves forward: a time already passed returns at once.
    while (sign_->get_sign_time() < sign_time - 1e-9)
      sign_->advance_motion(std::min(0.05, sign_time - sign_->get_sign_time()));
  }

  // Members are destroyed in reverse order, so the tree and its sign go while the data root, the
  // headless flag and the log sink are still in place.
  testing::CaptureLog quiet_;
  testing::HeadlessScope headless_;
  testing::TempDataRoot root_;
  engine::SceneTree tree_;
  TitleHangingSign* sign_ = nullptr;
  int presses_ = 0;
};

TEST_F(SignTest, DropsFromAboveOvershootsAndSettlesAtRest) {
  make_sign();
  // Rest is half the width and 0.31 of the height: 1280 / 2 = 640 and 0.31 * 720 = 223.2. The
  // offset is measured from there, so the sign starts 420 px above it.
  EXPECT_EQ(sign_->get_rest_position(), Vector2(640, 223.2));
  EXPECT_EQ(sign_->get_offset(), Vector2(0, -420));
  double lowest = -1e9;
  for (int i = 0; i < 360; ++i) {
    sign_->advance_motion(1.0 / 60);
    // Y grows downwards, so the lowest point of the swing is the largest y. The 360 steps cover 6
    // s, enough for the spring to come to rest.
    lowest = std::max(lowest, double(sign_->get_offset().y));
  }
  EXPECT_GT(lowest, 5.0) << "the underdamped spring passes rest";
  EXPECT_LT(lowest, 60.0);
  EXPECT_LT(sign_->get_offset().length(), 0.05);
  EXPECT_LT(sign_->get_velocity().length(), 0.5);
  // Steps are clamped to 0.05 s, and a step of 0 does nothing.
  double t = sign_->get_sign_time();
  sign_->advance_motion(1.0);
  EXPECT_NEAR(sign_->get_sign_time(), t + 0.05, 1e-12);
  sign_->advance_motion(0.0);
  sign_->advance_motion(-1.0);
  EXPECT_NEAR(sign_->get_sign_time(), t + 0.05, 1e-12);
}

TEST_F(SignTest, PlayTakesPressesFromTheActiveReveal) {
  struct Case {
    double sign_time;
    double reveal;
    bool taken;
  };
  // The values between 0 and 1 lie on a straight line rising about 0.07 per 0.05 s, which puts its
  // start near 0.88 s. A press is refused at 0.861 and taken at 0.931, before the plate is fully
  // out.
  const Case cases[] = {{0.5, 0.0, false},
                        {1.5, 0.861, false},
                        {1.55, 0.931, true},
                        {1.6, 1.0, true},
                        {3.0, 1.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sign_time);
    // Sign time cannot run back, so each case needs a new sign, and the count kept by the fixture
    // has to be cleared with it.
    make_sign();
    presses_ = 0;
    advance_to(c.sign_time);
    EXPECT_NEAR(sign_->get_play_sign_reveal(), c.reveal, 1e-3);
    // Asked for after the advance, because the plate's centre moves with the sign.
    Vector2 at = sign_->get_play_sign_center();
    EXPECT_EQ(sign_->simulate_play_press(at), c.taken);
    EXPECT_EQ(presses_, c.taken ? 1 : 0);
    EXPECT_EQ(sign_->get_play_feedback_state().get_float("hit_flash"), c.taken ? 1.0 : 0.0);
    EXPECT_EQ(sign_->simulate_play_hover(at), c.taken);
  }
  // Every accepted press emits; a press beside the plate is refused.
  EXPECT_TRUE(sign_->simulate_play_press(sign_->get_play_sign_center()));
  // The sign is the one left by the last case, with one press already counted. No time passes
  // between the two presses, so the second shows that no pause is needed.
  EXPECT_EQ(presses_, 2);
  EXPECT_FALSE(sign_->simulate_play_press(sign_->get_play_sign_center() + Vector2(200, 0)));
  EXPECT_EQ(presses_, 2);
}

TEST_F(SignTest, DragsAreLimitedAndFlingsLeaveAtMost495) {
  make_sign();
  advance_to(4.0);
  const Vector2 rest = sign_->get_rest_position();
  struct Drag {
    Vector2 to;
    Vector2 offset;
  };
  // The offset keeps its direction and is cut to a length of 360. (-300, 400) is 500 long, so it
  // is scaled by 360 / 500 = 0.72 to (-216, 288); (0, -100) is within the limit and stays.
  const Drag drags[] = {{rest + Vector2(1000, 0), {360, 0}},
                        {rest + Vector2(0, -100), {0, -100}},
                        {rest + Vector2(-300, 400), {-216, 288}}};
  for (const Drag& d : drags) {
    sign_->simulate_drag_to(d.to, 1.0 / 60);
    EXPECT_NEAR(sign_->get_offset().x, d.offset.x, 1e-3);
    EXPECT_NEAR(sign_->get_offset().y, d.offset.y, 1e-3);
    EXPECT_TRUE(sign_->is_dragging());
    EXPECT_LE(std::fabs(sign_->get_board_rotation()), 0.26 + 1e-9);
  }
  struct Release {
    Vector2 given;
    Vector2 kept;
  };
  // A release keeps 0.55 of the given velocity, with a length of at most 495. (600, 800) is 1000
  // long and would keep 550, so it is cut to 495 along the same direction, (297, 396). Releases
  // after the first come with no drag under way and still set the velocity.
  const Release releases[] = {
      {{2000, 0}, {495, 0}}, {{0, -100}, {0, -55}}, {{600, 800}, {297, 396}}, {{0, 0}, {0, 0}}};
  for (const Release& r : releases) {
    sign_->simulate_release(r.given);
    EXPECT_FALSE(sign_->is_dragging());
    EXPECT_NEAR(sign_->get_velocity().x, r.kept.x, 1e-3);
    EXPECT_NEAR(sign_->get_velocity().y, r.kept.y, 1e-3);
  }
}

TEST_F(SignTest, RotationIsClampedAndTheTurnLosesSpeed) {
  // A huge idle sway drives the rotation past its limit.
  make_sign([](TitleHangingSign& s) {
    s.idle_swing_strength = 2.0;
    s.rotation_damping = 0.0;
  });
  int clamps = 0;
  for (int i = 0; i < 600; ++i) {
    // Rotation and turn speed are read before the step because the step starts from them; the
    // offset, velocity and sign time used below are read after it, as the turn is worked out from
    // the updated values.
    double rotation = sign_->get_board_rotation();
    double omega = sign_->get_angular_velocity();
    sign_->advance_motion(1.0 / 60);
    EXPECT_LE(std::fabs(sign_->get_board_rotation()), 0.34 + 1e-12);
    // The exact comparison works because the clamp stores the limit itself. Steps that stay inside
    // the limit have nothing to check here.
    if (std::fabs(sign_->get_board_rotation()) != 0.34) continue;
    // What the turn would have been without the clamp.
    Vector2 o = sign_->get_offset(), v = sign_->get_velocity();
    double target = std::clamp(0.0012 * o.x + 0.00008 * v.x, -0.26, 0.26) +
                    std::sin(sign_->get_sign_time() * 1.2) * 2.0;
    // The turn gains 44 times the distance to the target per second; damping is 0 here, so no
    // other term enters. From rest at 0.34 with a target of 2.0 that is 1.66 * 44 / 60 = 1.217, of
    // which the clamp keeps 0.45, or 0.548, in the same direction.
    double free_omega = omega + (target - rotation) * 44 / 60.0;
    EXPECT_NEAR(sign_->get_angular_velocity(), 0.45 * free_omega, 1e-9);
    ++clamps;
  }
  // Without this the test would pass even if the limit was never reached and no speed was
  // compared.
  EXPECT_GT(clamps, 0);
}

TEST_F(SignTest, PlayWinsWhereItOverlapsTheBoard) {
  // A tall PLAY plate reaches up over the board's lower edge.
  make_sign([](TitleHangingSign& s) { s.play_sign_size = Vector2(230, 300); });
  advance_to(3.0);
  // The board is 260 high, so 120 below its centre is still inside the half height of 130. The two
  // asserts make sure the point lies on both, since otherwise the press would say nothing about
  // which one wins.
  Vector2 both = sign_->get_board_center() + Vector2(0, 120);
  ASSERT_TRUE(sign_->is_board_hit(both));
  ASSERT_TRUE(sign_->is_play_hit(both));
  engine::InputEventMouseButton press(engine::MouseButton::LEFT, true, both);
  tree_.dispatch_input(press);
  EXPECT_EQ(presses_, 1);
  EXPECT_FALSE(sign_->is_dragging());
}

TEST_F(SignTest, PointerInputThroughTheTree) {
  make_sign();
  // The scene may move the sign; input is taken into its frame.
  sign_->set_position(Vector2(100, 0));
  advance_to(3.0);
  const Vector2 shift(100, 0);
  // Events carry positions in the window, while the sign answers in its own frame, so the scene's
  // 100 px shift is added to what it returns.
  const Vector2 board = sign_->get_board_center() + shift;

  // Right button: ignored. Left press on the board: a drag starts, nothing moves yet.
  engine::InputEventMouseButton right(engine::MouseButton::RIGHT, true, board);
  tree_.dispatch_input(right);
  EXPECT_FALSE(sign_->is_dragging());
  engine::InputEventMouseButton press(engine::MouseButton::LEFT, true, board);
  tree_.dispatch_input(press);
  EXPECT_TRUE(sign_->is_dragging());

  engine::InputEventMouseMotion move;
  move.position = board + Vector2(50, 20);
  tree_.dispatch_input(move);
  // The way back: the shift comes off the pointer first, then the rest position, which leaves the
  // offset. At roughly (50, 20) it is far below the 360 limit, so nothing is cut.
  Vector2 expected = move.position - shift - sign_->get_rest_position();
  EXPECT_NEAR(sign_->get_offset().x, expected.x, 1e-3);
  EXPECT_NEAR(sign_->get_offset().y, expected.y, 1e-3);

  engine::InputEventMouseButton release(engine::MouseButton::LEFT, false, move.position);
  tree_.dispatch_input(release);
  EXPECT_FALSE(sign_->is_dragging());
  EXPECT_LE(sign_->get_velocity().length(), 495.0 + 1e-3);

  // Touch: press, drag, release; a touch drag moves at about 900 px/s.
  for (int i = 0; i < 200; ++i) sign_->advance_motion(0.05);
  Vector2 at = sign_->get_board_center() + shift;
  engine::InputEventScreenTouch touch(0, true, at);
  tree_.dispatch_input(touch);
  ASSERT_TRUE(sign_->is_dragging());
  engine::InputEventScreenDrag drag;
  drag.position = at + Vector2(30, 0);
  drag.relative = Vector2(30, 0);
  tree_.dispatch_input(drag);
  EXPECT_NEAR(sign_->get_velocity().x, 900.0, 1.0);
  engine::InputEventScreenTouch lift(0, false, drag.position);
  tree_.dispatch_input(lift);
  EXPECT_FALSE(sign_->is_dragging());
  // 0.55 of 900 is 495, exactly the release limit, so the fling leaves at full speed.
  EXPECT_NEAR(sign_->get_velocity().x, 495.0, 1.0);

  // A press on empty sky is not taken.
  engine::InputEventMouseButton sky(engine::MouseButton::LEFT, true, Vector2(5, 700));
  tree_.dispatch_input(sky);
  EXPECT_FALSE(sign_->is_dragging());
}

TEST_F(SignTest, LabelsAndGeometry) {
  make_sign();
  engine::Label* title = sign_->get_title_label();
  engine::Label* subtitle = sign_->get_subtitle_label();
  engine::Label* play = sign_->get_play_label();
  ASSERT_TRUE(title && subtitle && play);
  EXPECT_EQ(title->get_text(), "Vellicor");
  EXPECT_EQ(title->get_theme_type_variation(), "WendralTitleLabel");
  EXPECT_EQ(subtitle->get_text(), "Brasvane");
  EXPECT_EQ(play->get_text(), "PLAY");
  EXPECT_FALSE(play->is_visible());
  EXPECT_EQ(title->get_theme_font_size(), 128);
  EXPECT_EQ(subtitle->get_theme_font_size(), 58);
  // The labels lie over the board and the plate; by ignoring the mouse they leave presses there to
  // the sign's own hit tests.
  EXPECT_EQ(title->get_mouse_filter(), engine::Control::MOUSE_FILTER_IGNORE);
  EXPECT_EQ(title->get_size().x, 560);
  // Label positions are top left corners measured from the board's centre: the title sits at -0.39
  // * 260 = -101.4, the subtitle at 0.12 * 260 = 31.2, and -280 is half the width of 560.
  EXPECT_NEAR(title->get_position().y, -0.39 * 260, 1e-3);
  EXPECT_NEAR(subtitle->get_position().x, -280, 1e-3);
  EXPECT_NEAR(subtitle->get_position().y, 0.12 * 260, 1e-3);
  EXPECT_GE(sign_->get_z_index(), 80);
  ASSERT_EQ(sign_->get_rope_segments().size(), 2u);
  EXPECT_EQ(sign_->get_rope_segments()[0].size(), 7u);
  EXPECT_TRUE(sign_->get_play_sign_segments().empty()) << "no cords before the reveal";
  advance_to(2.0);
  ASSERT_EQ(sign_->get_play_sign_segments().size(), 2u);
  EXPECT_NEAR(play->get_modulate().a, 1.0, 1e-6);

  sign_->set_viewport_size(Vector2(400, 2000));
  // 0.31 * 2000 = 620. In the next case 0.31 * 100 = 31 is raised to the minimum of 185, and a
  // width of 0 counts as 1, which gives x = 0.5.
  EXPECT_EQ(sign_->get_rest_position(), Vector2(200, 620));
  sign_->set_viewport_size(Vector2(0, 100));
  EXPECT_EQ(sign_->get_rest_position(), Vector2(0.5, 185));
}

TEST_F(SignTest, CreaksAreCountedButSilentWhenHeadless) {
  make_sign();
  engine::Dictionary state = sign_->get_rope_sound_state();
  // The test's data root is empty, so no recording is found and the sign makes its creaks itself.
  EXPECT_EQ(state.get_string("stream_format"), "procedural_wav");
  EXPECT_EQ(state.get_string("source"), "procedural fallback");
  EXPECT_FALSE(state.get_bool("uses_asset_stream"));
  EXPECT_EQ(state.get_int("player_count"), 2);
  EXPECT_EQ(state.get_int("stream_sample_count"), 6120);
  EXPECT_EQ(state.get_int("burst_count"), 0);
  for (int i = 0; i < 3; ++i) sign_->advance_motion(1.0 / 60);
  state = sign_->get_rope_sound_state();
  // The three steps last 0.05 s in all; the pause begun by the first burst holds back a second
  // one.
  EXPECT_EQ(state.get_int("burst_count"), 1) << "the drop creaks from its first steps";
  EXPECT_GT(state.get_float("cooldown"), 0.0);
  EXPECT_GE(state.get_float("last_intensity"), 0.18);
  EXPECT_LE(state.get_float("last_intensity"), 0.78);
  for (int i = 0; i < 120; ++i) sign_->advance_motion(1.0 / 60);
  int64_t after_drop = sign_->get_rope_sound_state().get_int("burst_count");
  EXPECT_GT(after_drop, 1);
  for (const char* name : {"RopeCreakPlayer0", "RopeCreakPlayer1"}) {
    auto* player = sign_->get_node_as<engine::AudioStreamPlayer>(name);
    ASSERT_TRUE(player) << name;
    EXPECT_FALSE(player->is_playing());
    EXPECT_EQ(player->get_volume_db(), -80.0);
  }
  // At rest the idle sway alone never creaks.
  for (int i = 0; i < 600; ++i) sign_->advance_motion(1.0 / 60);
  // The first 600 steps, 10 s, let the last creaks of the drop pass; the next 600 must add none.
  int64_t settled = sign_->get_rope_sound_state().get_int("burst_count");
  for (int i = 0; i < 600; ++i) sign_->advance_motion(1.0 / 60);
  EXPECT_EQ(sign_->get_rope_sound_state().get_int("burst_count"), settled);
  // Leaving the tree drops the sounds.
  sign_->get_parent()->remove_child(sign_).reset();
  sign_ = nullptr;
}

TEST_F(SignTest, CreaksOffStillRunThePauseDown) {
  make_sign([](TitleHangingSign& s) { s.rope_sound_mix_rate = 8000; });
  for (int i = 0; i < 3; ++i) sign_->advance_motion(1.0 / 60);
  ASSERT_GT(sign_->get_rope_sound_state().get_float("cooldown"), 0.0);
  EXPECT_EQ(sign_->get_rope_sound_state().get_int("mix_rate"), 8000);
  // The setting is reported as given, 8000, but the stream is as long as at 22050: the generator
  // does not go below that rate.
  EXPECT_EQ(sign_->get_rope_sound_state().get_int("stream_sample_count"),
            rope_creak_sample_count(3, 22050));
  int64_t bursts = sign_->get_rope_sound_state().get_int("burst_count");
  sign_->rope_sound_enabled = false;
  for (int i = 0; i < 60; ++i) sign_->advance_motion(1.0 / 60);
  // Exactly 0, so the pause stops there instead of running below zero, and it does so with creaks
  // switched off.
  EXPECT_EQ(sign_->get_rope_sound_state().get_float("cooldown"), 0.0);
  EXPECT_EQ(sign_->get_rope_sound_state().get_int("burst_count"), bursts);
  EXPECT_FALSE(sign_->get_rope_sound_state().get_bool("enabled"));
}

// A small valid WAV: 16-bit mono PCM.
void write_wav(const std::filesystem::path& file, int rate, int samples) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t data = uint32_t(samples) * 2;
  out.write("RIFF", 4);
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(uint32_t(rate));
  u32(uint32_t(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data);
  // A sawtooth of 20 samples from -10000 to 9000, well inside 16 bits.
  for (int i = 0; i < samples; ++i) u16(uint16_t(int16_t(1000 * ((i % 20) - 10))));
}

TEST_F(SignTest, RecordingsAreUsedWhenPresentAndBrokenOnesSkipped) {
  // Recordings 2 and 5 only, at 48 kHz; 3 is broken, the rest missing.
  write_wav(root_.dir() / ROPE_CREAK_STREAM_PATHS[1], 48000, 4800);
  write_wav(root_.dir() / ROPE_CREAK_STREAM_PATHS[4], 48000, 9600);
  {
    // The inner block closes the stream, so the text is on disk before the sign looks for its
    // recordings.
    std::ofstream broken(root_.dir() / ROPE_CREAK_STREAM_PATHS[2], std::ios::binary);
    broken << "not a wav";
  }
  testing::CaptureLog log;
  make_sign();
  engine::Dictionary state = sign_->get_rope_sound_state();
  EXPECT_EQ(state.get_string("stream_format"), "asset_wav");
  EXPECT_TRUE(state.get_bool("uses_asset_stream"));
  EXPECT_EQ(state.get_string("source"), ROPE_CREAK_SOURCE);
  // 0.2 s at the 24000 setting, but at least its data size in bytes / 2.
  EXPECT_EQ(state.get_int("stream_sample_count"), 9600);
  EXPECT_EQ(sign_->get_rope_sound_streams().size(), 2u);
  // The broken recording and a missing one each leave one line in the log, and neither keeps the
  // other two from loading.
  EXPECT_EQ(log.count_containing("title_rope_tension_creak_03"), 1);
  EXPECT_EQ(log.count_containing("title_rope_tension_creak_01"), 1);
}

TEST_F(SignTest, DrawingFollowsTheReveal) {
  auto count = [](const engine::DrawList& list, DrawCommand::Kind kind) {
    int n = 0;
    for (const DrawCommand& c : list.commands()) n += c.kind == kind ? 1 : 0;
    return n;
  };
  make_sign();
  sign_->advance_motion(0.05);
  sign_->redraw_now();
  // Before the reveal: ropes (2 x 2 polylines), grain and streaks, no cords, no text.
  const engine::DrawList& before = sign_->get_draw_list();
  EXPECT_EQ(count(before, DrawCommand::Kind::STRING), 0);
  const int board_polylines = 4 + TitleHangingSign::GRAIN_LINE_COUNT +
                              TitleHangingSign::BLEACHED_STREAK_COUNT +
                              TitleHangingSign::CRACK_COUNT;
  EXPECT_EQ(count(before, DrawCommand::Kind::POLYLINE), board_polylines);
  EXPECT_EQ(count(before, DrawCommand::Kind::CIRCLE), 14);
  const size_t before_size = before.size();

  advance_to(2.0);
  sign_->redraw_now();
  const engine::DrawList& after = sign_->get_draw_list();
  // The 4 more are the two cords of the PLAY plate, drawn like the ropes with 2 polylines each.
  EXPECT_EQ(count(after, DrawCommand::Kind::POLYLINE), board_polylines + 4);
  EXPECT_EQ(count(after, DrawCommand::Kind::STRING), 5) << "four halo copies and the text";
  EXPECT_GT(after.size(), before_size);

  // Without the PLAY label (the holder of its font) the plate has no text.
  engine::Label* play = sign_->get_play_label();
  // Freed through its parent, which owns it; the sign has to notice that the label is gone at its
  // next redraw. The halo copies vanish with the text.
  play->get_parent()->free_child(play);
  sign_->redraw_now();
  EXPECT_EQ(count(sign_->get_draw_list(), DrawCommand::Kind::STRING), 0);

  engine::Dictionary metrics = sign_->get_board_style_metrics();
  EXPECT_EQ(metrics.get_int("grain_line_count"), 38);
  EXPECT_EQ(metrics.get_int("crack_count"), 10);
  EXPECT_EQ(metrics.get_float("base_luminance"), 0.68);
}

// Painted once and drawn as one turned quad, the board looks as its shapes
// drawn afresh do, but for the resampling of a turned picture.
TEST_F(SignTest, TheBoardDrawnFromItsPictureLooksLikeItsShapes) {
  std::string error;
  if (!engine::GlContext::ensure(&error) || !engine::Renderer::get())
    GTEST_SKIP() << "no offscreen GL context: " << error;
  auto count = [](const engine::DrawList& list, DrawCommand::Kind kind) {
    int n = 0;
    for (const DrawCommand& c : list.commands()) n += c.kind == kind ? 1 : 0;
    return n;
  };
  const engine::Vector2i size(1280, 720);
  // Both pictures come from a new sign taken through the same steps, so they show the same pose
  // and differ only in how the board is drawn.
  auto picture_of = [&](bool bake) {
    make_sign([bake](TitleHangingSign& s) { s.bake_board = bake; });
    advance_to(3.3);  // settled, PLAY out, swaying
    // An upright board would hardly be resampled, and the comparison would prove little.
    EXPECT_GT(std::fabs(sign_->get_board_rotation()), 0.005);
    sign_->redraw_now();
    EXPECT_EQ(count(sign_->get_draw_list(), DrawCommand::Kind::CIRCLE), bake ? 0 : 14);
    EXPECT_EQ(count(sign_->get_draw_list(), DrawCommand::Kind::TEXTURE_RECT), bake ? 1 : 0);
    engine::Renderer* r = engine::Renderer::get();
    auto target = engine::RenderTarget::create(size);
    std::vector<engine::CanvasItemDraw> items(1);
    // The item only points at the sign's draw list, so the sign must live until the drawing is
    // done. The image is returned by value and outlasts the sign, which the next call frees.
    items[0].list = &sign_->get_draw_list();
    items[0].transform = sign_->get_global_transform_with_canvas();
    r->begin(target.get(), size, engine::Color(0.3f, 0.5f, 0.7f, 1));
    r->draw_items(items);
    engine::Image image = r->read_pixels();
    r->end();
    return image;
  };
  const engine::Image shapes = picture_of(false);
  const engine::Image baked = picture_of(true);
  ASSERT_EQ(shapes.get_size(), baked.get_size());
  int differing = 0, painted = 0;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const engine::Color a = shapes.get_pixel(x, y), b = baked.get_pixel(x, y);
      // The background is cleared to a blue of 0.7, so a pixel whose blue is off by more than 0.02
      // counts as painted.
      painted += std::fabs(a.b - 0.7f) > 0.02f ? 1 : 0;
      const double d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
      differing += d > 40.0 / 255 ? 1 : 0;
    }
  }
  // The board alone covers 560 * 260 = 145600 pixels. Fewer than 1 in 100 painted pixels may
  // differ by more than 40 of 255 steps in their worst channel, so 150000 painted allow fewer than
  // 1500.
  EXPECT_GT(painted, 560 * 260);
  EXPECT_LT(differing, painted / 100) << "of " << painted << " painted pixels";
}

TEST_F(SignTest, BoardMarksAreTheSameEveryRunAndStretchWithTheBoard) {
  auto board_points = [this](Vector2 size) {
    make_sign([size](TitleHangingSign& s) { s.board_size = size; });
    sign_->redraw_now();
    std::vector<Vector2> points;
    // Circles are kept in drawing order, so the first two are a knot and its dark core.
    for (const DrawCommand& c : sign_->get_draw_list().commands())
      if (c.kind == DrawCommand::Kind::CIRCLE) points.push_back(c.center);
    return points;
  };
  std::vector<Vector2> a = board_points(Vector2(560, 260));
  EXPECT_EQ(a, board_points(Vector2(560, 260)));
  std::vector<Vector2> wide = board_points(Vector2(1120, 260));
  ASSERT_EQ(a.size(), wide.size());
  // Knot centres stretch; the dark core's (3, -2) offset stays in pixels.
  EXPECT_NEAR(wide[0].x, 2 * a[0].x, 1e-3);
  EXPECT_NEAR(wide[1].x - wide[0].x, 3.0, 1e-3);
}

}  // namespace
}  // namespace vellicor
