// MainMenuParallaxBackground: the start screen's root. It stacks full-window
// picture layers of a canyon (the Sprite2D children of "Layers") so they
// always cover the window plus an overscan, shifts them against each other
// with the pointer, the device's tilt and quick turns and a slow idle drift,
// hangs the title sign ("TitleHangingSign") centred across the window, and
// when the sign reports PLAY, waits 8 frames and 0.16 s and replaces the
// whole scene with the play scene, once.
//
// Units: pixels of the window, y down; tilt components in -1..1; angular
// velocity in radians per second.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"

namespace vellicor {

class TitleHangingSign;

class MainMenuParallaxBackground : public engine::Node2D {
 public:
  static constexpr const char* LAYER_NODE_PATH = "Layers";
  static constexpr const char* TITLE_SIGN_NODE_PATH = "TitleHangingSign";
  static constexpr const char* DEFAULT_PLAY_SCENE_PATH = "scenes/map/parchment_canvas";
  static constexpr const char* DEFAULT_LAYER_NAMES[] = {
      "Sky", "FarCanyon", "MidCanyon", "NearRocks", "ForegroundSand", "DustVignette"};
  static constexpr double DEFAULT_LAYER_FACTORS[] = {0.02, 0.1, 0.24, 0.46, 0.68, 0.16};
  // Window pixels kept clear beside the title sign (and below it) where
  // the sign is scaled down to fit.
  static constexpr double TITLE_SIGN_MARGIN = 10;
  // Frames a second drawn into a window while the screen is at rest: the
  // grain changes 18 times a second, and the drift and the sway move a
  // third of a pixel at most between two such frames.
  static constexpr double AT_REST_FRAME_RATE = 20;

  MainMenuParallaxBackground();
  explicit MainMenuParallaxBackground(std::string name);
  ~MainMenuParallaxBackground() override;
  std::string get_class_name() const override { return "MainMenuParallaxBackground"; }

  // --- settings ---------------------------------------------------------------
  engine::Vector2 design_size{1920, 1080};
  engine::Vector2 overscan{180, 110};
  engine::Vector2 pointer_drift_strength{92, 34};
  bool sensor_tilt_enabled = true;
  engine::Vector2 sensor_tilt_strength{72, 30};
  double sensor_tilt_smoothing = 0.16;  // 0.01 to 1
  engine::Vector2 gyro_response_strength{18, 10};
  double gyro_decay_per_second = 0.86;  // 0 to 1
  bool idle_drift_enabled = true;
  engine::Vector2 idle_drift_strength{14, 5};
  engine::Vector2 idle_drift_speed{0.16, 0.09};
  std::string play_scene_path = DEFAULT_PLAY_SCENE_PATH;
  int play_navigation_delay_frames = 8;  // 0 to 30
  double play_navigation_delay = 0.16;   // 0 to 1 s

  // --- operations ---------------------------------------------------------------
  void set_viewport_size(engine::Vector2 size);
  void set_scroll_offset(engine::Vector2 offset);
  engine::Vector2 get_scroll_offset() const { return scroll_offset_; }
  void set_pointer_position(engine::Vector2 screen_position);
  void set_device_tilt(engine::Vector2 tilt);
  engine::Vector2 get_device_tilt() const { return device_tilt_; }
  void apply_gyro_velocity(engine::Vector3 angular_velocity, double delta);
  // One frame of sensor reading (tilt toward gravity, gyroscope, decay).
  void update_sensors(double delta);
  void open_play_scene();
  bool is_play_navigation_queued() const { return play_navigation_queued_; }
  // No pointer, tilt or turn moving the layers, the sign at rest and no
  // hand-off queued: only the idle drift, the sway and the grain move.
  bool is_at_rest() const { return at_rest_; }

  engine::Vector2 get_effective_scroll_offset() const;
  engine::Vector2 get_sensor_offset() const { return sensor_offset_; }
  engine::Vector2 get_gyro_offset() const { return gyro_offset_; }
  engine::Vector2 get_idle_offset() const;
  engine::Vector2 get_layout_size() const;
  std::vector<std::string> get_layer_names() const;
  std::map<std::string, double> get_layer_motion_factors() const { return layer_motion_factors_; }
  std::map<std::string, engine::Vector2> get_layer_offsets() const { return layer_offsets_; }
  std::map<std::string, std::string> get_layer_texture_paths() const;
  // Lays the layers out and hangs the sign (every frame and on every resize).
  void layout();

  void _enter_tree() override;
  void _exit_tree() override;
  void _process(double delta) override;
  void _input(const engine::InputEvent& event) override;

 private:
  void ensure_factors();
  void decay_gyro(double delta);
  void hang_title_sign();
  void on_size_changed();
  void wait_frames_then_change(int frames_left);
  void change_to_play_scene();
  void update_rest(engine::Vector2 scroll_before);

  engine::Vector2 scroll_offset_;
  engine::Vector2 device_tilt_;
  engine::Vector2 sensor_offset_;
  engine::Vector2 gyro_offset_;
  engine::Vector2 viewport_size_override_;
  engine::Vector2 last_scroll_offset_;
  double idle_time_ = 0.0;
  std::map<std::string, engine::Vector2> layer_offsets_;
  std::map<std::string, double> layer_motion_factors_;
  bool play_navigation_queued_ = false;
  bool at_rest_ = false;
};

}  // namespace vellicor
