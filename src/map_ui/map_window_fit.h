// MapWindowFit: fits the map scene to the window it is shown in. The act
// map, its camera controller and the character selection work in map
// units; how many of them a window shows depends on its size, which is
// known only once the scene is in the tree, and may change while it runs.
// This node sets what depends on it:
//  - the playable area: the tiles' hexagons, and, while the character
//    selection still waits, the view of the selector beside them, so a
//    pause taken during the selection can give the camera back to it;
//  - the map zoom: the least zoom at which the view stays within the
//    tiles, within the camera controller's limits as the scene set them;
//    it is also the least zoom the wheel and the pinch reach;
//  - the opening: the camera at the map zoom, framing the start nodes and
//    inside its clamp (where the character selection saves it and returns
//    it at the hand-over);
//  - the selection zoom: the scene's setting, lowered until the whole
//    selector, plates and frame, fits the window clear of the combat
//    button, which keeps its corner of the screen during the selection
//    too: the selector centred where it clears it, else moved below it or
//    beside it, whichever leaves it larger.
// It must become ready after the act map view (which generates the act)
// and the camera controller, and before the character selection. When the
// window changes size it fits again: while the selector shows, the
// selection zoom and the opening the selection will return the camera to,
// so the hand-over's first frame is fitted already; afterwards, in the
// same frame, the zoom, which follows the window's size so the view holds
// as much of the map as before (held between the map zoom and the
// controller's largest), the camera's clamp, and a new framing of the
// offered nodes, which may lower the zoom as far as the map zoom.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace vellicor::engine {
class Camera2D;
}

namespace vellicor {

class ActMapView;
class CharacterSelectionController;
class ParchmentCameraButton;
class ParchmentCharacterSelector;
class ParchmentHexOverlay;
class TouchCameraController;

class MapWindowFit : public engine::Node {
 public:
  MapWindowFit();
  explicit MapWindowFit(std::string name);
  ~MapWindowFit() override;
  std::string get_class_name() const override { return "MapWindowFit"; }

  // --- settings (node paths relative to this node) ------------------------------
  std::string camera_path;
  std::string map_view_path;
  std::string touch_camera_controller_path;
  std::string terrain_overlay_path;
  std::string character_selection_path;
  std::string character_selector_path;
  std::string combat_button_path;
  // Pixels kept clear between the selector and the window's edges.
  double selector_window_margin = 12.0;

  // The smallest zoom at which a view of `view_size` pixels stays inside
  // `area` on both axes; 0 for an empty area or view.
  static double fill_zoom(engine::Vector2 view_size, engine::Rect2 area);
  // The largest zoom, at most `limit`, at which `content` map units fit in
  // `view_size` pixels less `margin` on every side.
  static double fit_zoom(engine::Vector2 view_size, engine::Vector2 content, double margin,
                         double limit);

  // Where the selector goes in a window: its zoom and its shift in pixels
  // from the window's centre. It keeps `margin` from the window's edges
  // and stays clear of `keep_clear` (window pixels; empty: nothing).
  struct SelectorFit {
    double zoom = 0.0;
    engine::Vector2 shift;
  };
  static SelectorFit fit_selector(engine::Vector2 view_size, engine::Vector2 panel, double margin,
                                  double limit, engine::Rect2 keep_clear);
  // The zoom after the window went from `before` to `after` pixels that
  // shows as much of the map: the same area of it.
  static double follow_window_zoom(double zoom, engine::Vector2 before, engine::Vector2 after);

  // Every tile's hexagon; empty without an overlay or tiles.
  engine::Rect2 get_tiles_bounds() const { return tiles_; }
  // The map zoom for the window as it is now.
  double get_map_zoom() const;

  void _ready() override;
  void _process(double delta) override;

 private:
  void resolve_nodes();
  engine::Vector2 window_size() const;
  bool selection_waiting() const;
  void set_playable_bounds(bool with_selector);
  struct Opening {
    engine::Vector2 position;
    engine::Vector2 zoom;
  };
  // Where the camera opens for the window as it is: at the map zoom,
  // framing the offered nodes (or the current or start nodes), inside the
  // tiles' clamp.
  Opening opening() const;
  void fit_opening();
  void fit_selection();
  void hold_least_zoom();
  void refit_after_hand_over();
  engine::Rect2 combat_button_box() const;

  engine::Rect2 tiles_;
  double selection_zoom_limit_ = 0.0;
  // The camera controller's zoom limits as the scene set them.
  double least_zoom_limit_ = 0.0;
  engine::Vector2 opening_size_;  // the window the opening was fitted to
  engine::Vector2 last_size_;
  engine::Vector2 zoom_size_;  // the window the camera's zoom was fitted to
  bool handed_over_ = false;
  bool refit_pending_ = false;

  engine::NodeRef<engine::Camera2D> camera_;
  engine::NodeRef<ActMapView> view_;
  engine::NodeRef<TouchCameraController> controller_;
  engine::NodeRef<ParchmentHexOverlay> overlay_;
  engine::NodeRef<CharacterSelectionController> selection_;
  engine::NodeRef<ParchmentCharacterSelector> selector_;
  engine::NodeRef<ParchmentCameraButton> combat_button_;
};

}  // namespace vellicor
