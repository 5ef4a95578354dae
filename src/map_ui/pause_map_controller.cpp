/*
 * Moves the camera to an empty spot right of the map for the pause menu, and back again on resume.
 * A pause runs through IDLE, ENTER_ZOOM_OUT, ENTER_ZOOM_IN, PAUSED, EXITING and back to IDLE.
 * start_move sets the state and the camera move together, _process carries the move out, and
 * complete_move picks what follows. The map stays locked from the pause request until the return
 * move has ended, so that input to the map does not compete with the moves.
 */
#include "map_ui/pause_map_controller.h"

#include <algorithm>

#include "engine/canvas/camera_2d.h"
#include "engine/input/input_event.h"
#include "engine/scene/viewport.h"
#include "map/act_map_generator.h"
#include "map_ui/act_map_view.h"
#include "map_ui/touch_camera_controller.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_pause_menu.h"

namespace vellicor {

using engine::Vector2;

namespace {

// Gives null for a missing node as well as for a parent that is not a Node2D; callers then leave
// out the coordinate conversion.
const engine::Node2D* node_2d_parent(const engine::Node* node) {
  return node ? dynamic_cast<const engine::Node2D*>(node->get_parent()) : nullptr;
}

}  // namespace

PauseMapController::PauseMapController() : PauseMapController("PauseMapController") {}

PauseMapController::PauseMapController(std::string name) : Node(std::move(name)) {
  set_physics_process(false);
}

PauseMapController::~PauseMapController() = default;

void PauseMapController::resolve_nodes() {
  camera_.reset(get_node_as<engine::Camera2D>(camera_path));
  view_.reset(get_node_as<ActMapView>(map_view_path));
  controller_.reset(get_node_as<TouchCameraController>(touch_camera_controller_path));
  menu_.reset(get_node_as<ParchmentPauseMenu>(pause_menu_path));
  button_.reset(get_node_as<ParchmentPauseButton>(pause_button_path));
}

void PauseMapController::_ready() {
  resolve_nodes();
  if (ParchmentPauseButton* b = button_.get()) {
    // The check keeps a repeated _ready from connecting the same handler twice.
    if (!b->pause_requested.is_connected(this, &PauseMapController::request_pause)) {
      b->pause_requested.connect(this, &PauseMapController::request_pause);
    }
    b->show();
  }
  if (ParchmentPauseMenu* m = menu_.get()) {
    if (!m->continue_requested.is_connected(this, &PauseMapController::request_resume)) {
      m->continue_requested.connect(this, &PauseMapController::request_resume);
    }
    m->hide_menu();
  }
}

// PAUSED is left out on purpose of _process: the camera then rests until a resume is asked for.
bool PauseMapController::is_transitioning() const {
  return state_ == PauseState::ENTER_ZOOM_OUT || state_ == PauseState::ENTER_ZOOM_IN ||
         state_ == PauseState::EXITING;
}

// The result is in the units of the camera's parent, the space in which the camera's position is
// set. Node positions are local to the map view, so each goes through global space first. Without
// nodes the result is a square of 200 units around saved_position_, which must therefore be set
// before the call.
engine::Rect2 PauseMapController::get_map_content_bounds() {
  resolve_nodes();
  const ActMapView* view = view_.get();
  const engine::Array nodes = view ? view->get_nodes() : engine::Array();
  if (nodes.empty()) return engine::Rect2(saved_position_ - Vector2(100, 100), Vector2(200, 200));
  const engine::Transform2D to_global = view->get_global_transform();
  const engine::Node2D* camera_parent = node_2d_parent(camera_.get());
  const engine::Transform2D from_global =
      camera_parent ? camera_parent->get_global_transform().affine_inverse()
                    : engine::Transform2D();
  bool first = true;
  engine::Rect2 bounds;
  for (const engine::Variant& n : nodes) {
    const Vector2 p =
        from_global.xform(to_global.xform(n.as_dict().get_vector2(act_map_key::POSITION)));
    // The first point starts the rectangle; expanding a default one instead would always draw the
    // origin into the bounds.
    bounds = first ? engine::Rect2(p, Vector2()) : bounds.expand(p);
    first = false;
  }
  return bounds.grow(view->selectable_radius + 80.0);
}

void PauseMapController::request_pause() {
  resolve_nodes();
  engine::Camera2D* cam = camera_.get();
  if (!cam || state_ != PauseState::IDLE) return;
  // Saved only when leaving IDLE. A request accepted in mid-move would store a passing camera
  // position, and the resume would return there.
  saved_position_ = cam->get_position();
  saved_zoom_ = cam->get_zoom();
  const engine::Rect2 content = get_map_content_bounds();
  focus_ = Vector2(content.end().x + pause_empty_margin, content.get_center().y);
  set_map_locked(true);
  if (ParchmentPauseButton* b = button_.get()) b->hide();
  if (ParchmentPauseMenu* m = menu_.get()) m->hide_menu();
  start_move(PauseState::ENTER_ZOOM_OUT, focus_, Vector2(zoom_out, zoom_out),
             enter_zoom_out_duration);
}

// Works during either entry move as well as when paused: start_move begins at the camera's present
// place, so the camera turns round without a jump. A request during the return is ignored, so the
// return is not started afresh.
void PauseMapController::request_resume() {
  engine::Camera2D* cam = camera_.get();
  if (state_ == PauseState::IDLE || state_ == PauseState::EXITING || !cam) return;
  if (ParchmentPauseMenu* m = menu_.get()) m->hide_menu();
  start_move(PauseState::EXITING, saved_position_, saved_zoom_, exit_duration);
}

void PauseMapController::start_move(PauseState state, Vector2 to_position, Vector2 to_zoom,
                                    double duration) {
  engine::Camera2D* cam = camera_.get();
  state_ = state;
  move_ = Move();
  // The floor of a millisecond keeps the progress division valid for a zero or negative duration;
  // such a move ends on the first frame that lasts that long.
  move_.duration = std::max(duration, 0.001);
  move_.from_position = cam ? cam->get_position() : Vector2();
  move_.from_zoom = cam ? cam->get_zoom() : Vector2(1, 1);
  move_.to_position = to_position;
  move_.to_zoom = to_zoom;
}

void PauseMapController::_process(double delta) {
  if (!is_transitioning()) return;
  engine::Camera2D* cam = camera_.get();
  if (!cam) return;
  move_.elapsed += std::max(delta, 0.0);
  const double p = std::clamp(move_.elapsed / std::max(move_.duration, 0.001), 0.0, 1.0);
  // Eases in and out, with no speed at either end: a quarter of the time gives 0.156 of the way,
  // half the time gives 0.5.
  const double e = p * p * (3.0 - 2.0 * p);
  if (p < 1.0) {
    cam->set_position(move_.from_position + (move_.to_position - move_.from_position) * e);
    cam->set_zoom(move_.from_zoom + (move_.to_zoom - move_.from_zoom) * e);
    return;
  }
  // Sets the exact targets, so the return ends on the saved position and zoom without rounding
  // error.
  cam->set_position(move_.to_position);
  cam->set_zoom(move_.to_zoom);
  complete_move();
}

void PauseMapController::complete_move() {
  switch (state_) {
    case PauseState::ENTER_ZOOM_OUT:
      // Both entry moves aim at focus_, so the camera has arrived by now and this second one
      // changes only the zoom. It starts at zero elapsed time; any excess from the last frame is
      // dropped.
      start_move(PauseState::ENTER_ZOOM_IN, focus_, Vector2(pause_zoom, pause_zoom),
                 enter_zoom_in_duration);
      break;
    case PauseState::ENTER_ZOOM_IN:
      state_ = PauseState::PAUSED;
      if (ParchmentPauseMenu* m = menu_.get()) m->show_at(menu_position());
      break;
    case PauseState::EXITING: {
      state_ = PauseState::IDLE;
      set_map_locked(false);
      // While the character selection still holds the map (its view
      // hidden), the pause button waits for the hand-over to show it, as
      // it would have without the pause: shown now it stood over the
      // selector.
      const ActMapView* view = view_.get();
      if (ParchmentPauseButton* b = button_.get(); b && (!view || view->is_visible())) b->show();
      break;
    }
    default:
      break;
  }
}

void PauseMapController::set_map_locked(bool locked) {
  if (ActMapView* view = view_.get()) {
    view->input_enabled = !locked;
    view->camera_control_enabled = !locked;
  }
  if (TouchCameraController* c = controller_.get()) {
    c->input_enabled = !locked;
    // This flag runs opposite to the others, true while locked. The focus lies outside the map
    // content, where a camera held to its bounds could not go.
    c->bounds_suspended = locked;
  }
}

// Converts the focus from the camera parent's space to the menu parent's, then takes off half the
// panel so that the panel is centred on it. With both spaces alike, a focus of (1400, 200) and a
// panel of 300 by 400 give (1250, 0).
Vector2 PauseMapController::menu_position() const {
  const ParchmentPauseMenu* menu = menu_.get();
  if (!menu) return focus_;
  Vector2 at = focus_;
  const engine::Node2D* camera_parent = node_2d_parent(camera_.get());
  const engine::Node2D* menu_parent = node_2d_parent(menu);
  if (camera_parent && menu_parent) {
    at = menu_parent->get_global_transform().affine_inverse().xform(
        camera_parent->get_global_transform().xform(focus_));
  }
  return at - menu->get_panel_size() / 2.0;
}

void PauseMapController::_unhandled_input(const engine::InputEvent& event) {
  if (event.kind() != engine::InputEvent::Kind::KEY) return;
  const auto& key = static_cast<const engine::InputEventKey&>(event);
  // Key repeats are dropped, or holding Escape would start a pause and turn it back at once.
  if (key.keycode != engine::Key::ESCAPE || !key.pressed || key.echo) return;
  if (state_ == PauseState::IDLE) {
    request_pause();
  } else {
    request_resume();
  }
  // Marks the key as handled even when the request had no effect, as during the return move.
  if (engine::Viewport* v = get_viewport()) v->set_input_as_handled();
}

}  // namespace vellicor
