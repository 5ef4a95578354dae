// PauseMapController: the pause of the act map. The pause button or Escape
// locks the map's input and flies the camera in two moves (out to a wide
// zoom while it travels, then in) to empty parchment right of the act's
// nodes, where the pause menu shows; Continue or Escape flies it back to the
// position and zoom it left and gives the map its input back, and its pause
// button too unless the map view is still hidden (the character selection
// holds the map and shows the button at its hand-over). The scene keeps
// running behind the menu.
//
// Positions are in the camera parent's coordinates unless said otherwise;
// zoom is the camera's magnification; times are seconds. The pause sets the
// camera directly, so it is bound neither by the camera controller's zoom
// limits nor by its playable area. Every node on the paths is optional.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace vellicor::engine {
class Camera2D;
}

namespace vellicor {

class ActMapView;
class ParchmentPauseButton;
class ParchmentPauseMenu;
class TouchCameraController;

enum class PauseState { IDLE, ENTER_ZOOM_OUT, ENTER_ZOOM_IN, PAUSED, EXITING };

class PauseMapController : public engine::Node {
 public:
  PauseMapController();
  explicit PauseMapController(std::string name);
  ~PauseMapController() override;
  std::string get_class_name() const override { return "PauseMapController"; }

  // --- settings (exported; node paths relative to the controller) -------------
  std::string camera_path;
  std::string map_view_path;
  std::string touch_camera_controller_path;
  std::string pause_menu_path;
  std::string pause_button_path;
  double zoom_out = 0.38;
  double pause_zoom = 0.92;
  double enter_zoom_out_duration = 0.14;
  double enter_zoom_in_duration = 0.22;
  double exit_duration = 0.24;
  double pause_empty_margin = 760.0;

  // Ignored unless idle with a camera.
  void request_pause();
  // Ignored when idle, already returning, or without a camera.
  void request_resume();
  bool is_paused() const { return state_ == PauseState::PAUSED; }
  bool is_transitioning() const;
  PauseState get_state() const { return state_; }
  engine::Vector2 get_pause_focus_position() const { return focus_; }
  engine::Vector2 get_saved_camera_position() const { return saved_position_; }
  engine::Vector2 get_saved_camera_zoom() const { return saved_zoom_; }
  // Every node of the act, grown by the view's selectable radius + 80; a
  // 200 × 200 square about the saved camera position without nodes.
  engine::Rect2 get_map_content_bounds();

  void _ready() override;
  void _process(double delta) override;
  void _unhandled_input(const engine::InputEvent& event) override;

 private:
  struct Move {
    double elapsed = 0.0;
    double duration = 0.001;
    engine::Vector2 from_position;
    engine::Vector2 to_position;
    engine::Vector2 from_zoom{1, 1};
    engine::Vector2 to_zoom{1, 1};
  };

  void resolve_nodes();
  void start_move(PauseState state, engine::Vector2 to_position, engine::Vector2 to_zoom,
                  double duration);
  void complete_move();
  void set_map_locked(bool locked);
  engine::Vector2 menu_position() const;

  PauseState state_ = PauseState::IDLE;
  engine::Vector2 saved_position_;
  engine::Vector2 saved_zoom_{1, 1};
  engine::Vector2 focus_;
  Move move_;

  engine::NodeRef<engine::Camera2D> camera_;
  engine::NodeRef<ActMapView> view_;
  engine::NodeRef<TouchCameraController> controller_;
  engine::NodeRef<ParchmentPauseMenu> menu_;
  engine::NodeRef<ParchmentPauseButton> button_;
};

}  // namespace vellicor
