// Two one-button parchment bars that sit in the world but stay fixed on the
// screen at a constant size: every frame they move and scale themselves so
// their top-left corner keeps `screen_offset` pixels from the top-left
// corner of the followed camera's view, one panel unit to one pixel at any
// zoom. ParchmentCombatButton asks for the combat scene,
// ParchmentPauseButton for the pause.
//
// The camera and the button are expected to share a parent frame, the
// camera centred on its position, neither rotated. A hidden button ignores
// all input (the base bar does not), but keeps following the camera.
#pragma once

#include <string>

#include "engine/scene/node.h"
#include "parchment_widgets/parchment_button_bar.h"

namespace vellicor::engine {
class Camera2D;
}

namespace vellicor {

// Where a camera-following button goes: its position in the camera's
// parent frame and its uniform scale.
struct CameraFollowPlacement {
  engine::Vector2 position;
  engine::Vector2 scale;
};

// Zoom factors below 0.001 (zero, negative, not a number) count as 0.001.
inline constexpr double CAMERA_FOLLOW_MIN_ZOOM = 0.001;

// The placement for a camera at `camera_position` with horizontal zoom
// `zoom_x` over a visible view of `view_size` pixels.
CameraFollowPlacement camera_follow_placement(engine::Vector2 camera_position, double zoom_x,
                                              engine::Vector2 view_size,
                                              engine::Vector2 screen_offset);

// The shared part of the two buttons: camera following, the visibility
// test on input and the glyph hook.
class ParchmentCameraButton : public ParchmentButtonBar {
 public:
  explicit ParchmentCameraButton(std::string name);
  std::string get_class_name() const override { return "ParchmentCameraButton"; }

  // Relative to this button, like any node path.
  const std::string& get_camera_path() const { return camera_path_; }
  void set_camera_path(const std::string& path);
  engine::Vector2 get_screen_offset() const { return screen_offset_; }
  void set_screen_offset(engine::Vector2 offset) { screen_offset_ = offset; }
  // The camera followed now (null: none found yet).
  engine::Camera2D* get_camera() const { return camera_.get(); }

  void _ready() override;
  void _process(double delta) override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

 protected:
  void resolve_camera();
  void follow_camera_viewport();
  virtual void on_button_pressed(int button_index) = 0;
  // Drawn over the button square, in panel coordinates.
  virtual void draw_glyph(engine::Rect2 button) = 0;

 private:
  std::string camera_path_;
  engine::Vector2 screen_offset_;
  engine::NodeRef<engine::Camera2D> camera_;
};

class ParchmentCombatButton : public ParchmentCameraButton {
 public:
  // The battle is asked for by its scene path, so the button needs nothing of
  // the battle's code; the map may point it at another scene.
  static constexpr const char* DEFAULT_COMBAT_SCENE_PATH = "scenes/combat/combat_ui_state";

  ParchmentCombatButton();
  explicit ParchmentCombatButton(std::string name);
  std::string get_class_name() const override { return "ParchmentCombatButton"; }

  // The scene the player asks for; the launcher changes to it.
  engine::Signal<std::string> combat_requested;

  const std::string& get_combat_scene_path() const { return combat_scene_path_; }
  void set_combat_scene_path(const std::string& path) { combat_scene_path_ = path; }

 protected:
  void on_button_pressed(int button_index) override;
  void draw_glyph(engine::Rect2 button) override;

 private:
  std::string combat_scene_path_ = DEFAULT_COMBAT_SCENE_PATH;
};

class ParchmentPauseButton : public ParchmentCameraButton {
 public:
  ParchmentPauseButton();
  explicit ParchmentPauseButton(std::string name);
  std::string get_class_name() const override { return "ParchmentPauseButton"; }

  engine::Signal<> pause_requested;

 protected:
  void on_button_pressed(int button_index) override;
  void draw_glyph(engine::Rect2 button) override;
};

}  // namespace vellicor
