// CharacterSelectionController: opens the map scene on the character
// selector. While the player picks a candidate the camera stands zoomed in
// on the selector, and the act map view, the camera's touch input and the
// pause button are off; once a candidate is confirmed the selector fades
// out, the camera goes back to where it stood, and the map is handed over.
// The drawings under the selector that stand still while it holds the map
// (the parchment, the hex overlay) are kept as one picture with it then: the
// selector's ink shader costs a software rasteriser most of the frame, and
// painted with what lies under it the picture shows the same pixels.
// It runs once per map scene; nothing in the game reads the confirmed index.
//
// Positions are in the camera parent's coordinates; times are seconds. Every
// node on the paths may be missing (a node of another kind counts as
// missing); the others are still switched.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace vellicor::engine {
class CanvasItem;
class Camera2D;
}  // namespace vellicor::engine

namespace vellicor {

class ActMapView;
class ParchmentCharacterSelector;
class ParchmentPauseButton;
class TouchCameraController;

class CharacterSelectionController : public engine::Node {
 public:
  CharacterSelectionController();
  explicit CharacterSelectionController(std::string name);
  ~CharacterSelectionController() override;
  std::string get_class_name() const override { return "CharacterSelectionController"; }

  // --- settings (exported; node paths relative to the controller) -------------
  std::string camera_path;
  std::string map_view_path;
  std::string touch_camera_controller_path;
  std::string pause_button_path;
  std::string character_selector_path;
  // Drawn just under the selector, in draw order, and still while it shows.
  std::vector<std::string> held_map_paths;
  engine::Vector2 selection_focus_position{-720, 80};
  double selection_zoom = 1.5;
  double confirm_fade_duration = 0.28;
  // Pixels the selector stands off the window's centre (the camera stays
  // on the focus): room left for what the screen keeps over it.
  engine::Vector2 selector_screen_shift;

  engine::Vector2 get_selection_focus_position() const { return selection_focus_position; }
  int get_selected_candidate_index() const { return selected_index_; }
  bool is_selecting_character() const { return selected_index_ == -1; }
  bool is_selection_fading() const { return fading_; }
  engine::Vector2 get_saved_camera_position() const { return saved_position_; }
  engine::Vector2 get_saved_camera_zoom() const { return saved_zoom_; }
  // Where the hand-over returns the camera to: where it stood when the
  // selection began, unless moved here (the window changed size meanwhile).
  void set_saved_camera(engine::Vector2 position, engine::Vector2 zoom) {
    saved_position_ = position;
    saved_zoom_ = zoom;
  }

  // Puts the selector where the selection shows it: centred on the focus,
  // moved by selector_screen_shift at selection_zoom (the window changed).
  void place_selector();

  void _ready() override;
  void _process(double delta) override;

 private:
  void resolve_nodes();
  void begin_selection();
  void on_candidate_selected(int index);
  void complete_selection();
  void set_map_available(bool available);
  engine::Vector2 in_selector_parent(engine::Vector2 camera_parent_point) const;
  engine::Vector2 selector_position() const;

  engine::Vector2 saved_position_;
  engine::Vector2 saved_zoom_{1, 1};
  int selected_index_ = -1;
  bool fading_ = false;
  double fade_elapsed_ = 0.0;

  engine::NodeRef<engine::Camera2D> camera_;
  engine::NodeRef<ActMapView> view_;
  engine::NodeRef<TouchCameraController> controller_;
  engine::NodeRef<ParchmentPauseButton> pause_button_;
  engine::NodeRef<ParchmentCharacterSelector> selector_;
  std::vector<engine::NodeRef<engine::CanvasItem>> held_map_;
};

}  // namespace vellicor
