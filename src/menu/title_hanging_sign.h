// TitleHangingSign: the start screen's wooden title board hanging from two
// ropes. It drops in from above and settles on a spring, sways, can be
// grabbed, dragged and flung, creaks on its ropes, and lets a small PLAY
// sign slide out from under it that emits `play_pressed` when pressed.
//
// Coordinates are the sign's own (pixels, y down, radians clockwise): the
// board rests at (reference width / 2, max(185, 0.31 x reference height))
// of a 1280 x 720 reference unless set_viewport_size says otherwise. The
// scene moves the node, and scales it down uniformly where the window is
// too narrow for the board (a phone held upright); the input callback takes
// pointer positions into this frame, so the simulate_* operations take
// positions in it too.
//
// Files: title_hanging_sign.cpp (motion, input, labels),
// title_hanging_sign_sound.cpp (creaks), title_hanging_sign_drawing.cpp.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/canvas/screen_pieces.h"
#include "engine/core/signal.h"

namespace vellicor::engine {
class AudioStream;
class AudioStreamPlayer;
class Label;
class RenderTarget;
class Theme;
}  // namespace vellicor::engine

namespace vellicor {

class TitleHangingSign : public engine::Node2D, public engine::ScreenPieces {
 public:
  static constexpr const char* TITLE_TEXT = "Vellicor";
  static constexpr const char* SUBTITLE_TEXT = "Brasvane";
  static constexpr const char* PLAY_TEXT = "PLAY";
  static constexpr const char* TITLE_VARIATION = "WendralTitleLabel";
  static constexpr int GRAIN_LINE_COUNT = 38;
  static constexpr int BLEACHED_STREAK_COUNT = 12;
  static constexpr int CRACK_COUNT = 10;
  static constexpr int DARK_SCAR_COUNT = 8;
  // Reveal share from which the PLAY sign takes hovers and presses.
  static constexpr double PLAY_ACTIVE_REVEAL = 0.92;
  static constexpr double MAX_STEP = 0.05;

  TitleHangingSign();
  explicit TitleHangingSign(std::string name);
  ~TitleHangingSign() override;
  std::string get_class_name() const override { return "TitleHangingSign"; }

  engine::Signal<> play_pressed;

  // --- settings (read when the sign starts, and at every step) ---------------
  engine::Vector2 board_size{560, 260};
  engine::Vector2 play_sign_size{230, 86};
  double rest_height_ratio = 0.31;
  double offscreen_drop_distance = 420;
  double spring_stiffness = 54;
  double spring_damping = 10.5;
  double rotation_stiffness = 44;
  double rotation_damping = 9;
  double max_drag_distance = 360;
  double play_reveal_delay = 0.88;
  double play_reveal_duration = 0.72;
  bool idle_swing_enabled = true;
  double idle_swing_strength = 0.018;
  double idle_swing_speed = 1.2;
  bool rope_sound_enabled = true;
  double rope_sound_volume = 0.36;
  double rope_sound_min_intensity = 0.18;
  double rope_sound_max_intensity = 0.78;
  int rope_sound_mix_rate = 24000;
  int64_t rope_sound_seed = 52170;
  // Draw the board from a picture of it painted once (where there is a GL
  // renderer) rather than as its shapes every frame.
  bool bake_board = true;
  // The theme the labels look themselves up in (the title's variation
  // lives there); null takes the start screen's theme.
  std::shared_ptr<engine::Theme> label_theme;

  // --- operations -------------------------------------------------------------
  void advance_motion(double delta);
  void set_viewport_size(engine::Vector2 size);
  void simulate_drag_to(engine::Vector2 position, double delta);
  void simulate_release(engine::Vector2 velocity);
  bool simulate_play_hover(engine::Vector2 position);
  bool simulate_play_press(engine::Vector2 position);

  // --- state for verification ------------------------------------------------
  std::string get_title_text() const { return TITLE_TEXT; }
  std::string get_subtitle_text() const { return SUBTITLE_TEXT; }
  std::string get_play_button_text() const { return PLAY_TEXT; }
  engine::Label* get_title_label() const;
  engine::Label* get_subtitle_label() const;
  engine::Label* get_play_label() const;
  engine::Vector2 get_offset() const { return offset_; }
  engine::Vector2 get_velocity() const { return velocity_; }
  double get_board_rotation() const { return board_rotation_; }
  double get_angular_velocity() const { return angular_velocity_; }
  engine::Vector2 get_rest_position() const { return rest_position_; }
  engine::Vector2 get_board_center() const { return rest_position_ + offset_; }
  double get_play_sign_reveal() const { return play_reveal_; }
  double get_sign_time() const { return idle_time_; }
  bool is_dragging() const { return dragging_; }
  // Settled on its ropes with PLAY out and no hover, press or flash under
  // way: nothing but the slow idle sway moves it.
  bool is_at_rest() const;
  engine::Vector2 get_play_sign_center() const;
  double get_play_sign_rotation() const;
  std::vector<std::vector<engine::Vector2>> get_rope_segments() const;
  std::vector<std::vector<engine::Vector2>> get_play_sign_segments() const;
  engine::Dictionary get_play_feedback_state() const;
  engine::Dictionary get_board_style_metrics() const;
  engine::Dictionary get_rope_sound_state() const;
  // The creak sounds in use (empty after the sign left the tree).
  const std::vector<std::shared_ptr<engine::AudioStream>>& get_rope_sound_streams() const {
    return rope_sound_streams_;
  }
  bool is_board_hit(engine::Vector2 position) const;
  bool is_play_hit(engine::Vector2 position) const;
  // What the sign draws once it has settled with PLAY out: the board with
  // its shadow frame and the PLAY sign with its glow, in its own units.
  engine::Rect2 get_rest_bounds() const;
  // The board and, once it takes presses, the PLAY sign, in viewport pixels.
  std::vector<engine::Rect2> get_screen_piece_rects() const override;

  void _enter_tree() override;
  void _exit_tree() override;
  void _process(double delta) override;
  void _input(const engine::InputEvent& event) override;
  void _draw() override;

 private:
  double eased_reveal() const;
  engine::Vector2 play_local_offset() const;
  double rotation_from_offset(engine::Vector2 offset, engine::Vector2 velocity) const;
  engine::Vector2 point_to_offset(engine::Vector2 point) const;
  void compute_rest_position();
  void build_labels();
  void layout_labels();
  void press_at(engine::Vector2 local, bool& consumed);
  void release_drag();

  // Sound (title_hanging_sign_sound.cpp).
  void build_rope_sounds();
  void step_rope_sound(double dt);
  void release_rope_sounds();

  // Drawing (title_hanging_sign_drawing.cpp).
  void draw_ropes();
  void draw_play_cords(double e);
  void draw_play_sign(double e);
  void draw_board();
  engine::Rect2 board_picture_area() const;

  engine::Vector2 viewport_size_{1280, 720};
  engine::Vector2 rest_position_;
  engine::Vector2 offset_;
  engine::Vector2 velocity_;
  double board_rotation_ = 0.0;
  double angular_velocity_ = 0.0;
  double idle_time_ = 0.0;
  bool dragging_ = false;
  engine::Vector2 last_drag_offset_;
  engine::Vector2 drag_velocity_;
  double play_reveal_ = 0.0;
  bool play_hovered_ = false;
  double play_hover_amount_ = 0.0;
  double play_hit_flash_ = 0.0;
  double play_pressed_depth_ = 0.0;

  // The board painted once, and the scale it was painted at.
  static constexpr double BOARD_PICTURE_MARGIN = 16;
  std::shared_ptr<engine::RenderTarget> board_picture_;
  double board_picture_scale_ = 0.0;

  engine::NodeRef<engine::Node2D> board_content_;
  engine::NodeRef<engine::Label> title_label_;
  engine::NodeRef<engine::Label> subtitle_label_;
  engine::NodeRef<engine::Label> play_label_;

  std::array<engine::NodeRef<engine::AudioStreamPlayer>, 2> rope_sound_players_;
  bool rope_sound_players_built_ = false;
  std::vector<std::shared_ptr<engine::AudioStream>> rope_sound_streams_;
  bool rope_sound_using_asset_streams_ = false;
  int64_t rope_sound_player_index_ = 0;
  int64_t rope_sound_burst_count_ = 0;
  double rope_sound_cooldown_ = 0.0;
  double last_rope_sound_intensity_ = 0.0;
  int64_t rope_sound_stream_sample_count_ = 0;
};

}  // namespace vellicor
