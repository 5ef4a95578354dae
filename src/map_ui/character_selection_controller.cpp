/*
 * Runs the character selection as a short sequence of states over nodes looked up once in _ready.
 * begin_selection saves the camera, moves it to the focus, shows the selector and switches the map
 * off. A picked candidate only starts the fade, which _process advances until complete_selection
 * restores the camera, has the act generated and switches the map on. set_map_available is the one
 * switch for both directions, so what it turns off at the start it turns on again at the end.
 */
#include "map_ui/character_selection_controller.h"

#include <algorithm>

#include "engine/canvas/camera_2d.h"
#include "map_ui/act_map_view.h"
#include "map_ui/touch_camera_controller.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_character_selector.h"

namespace vellicor {

using engine::Vector2;

namespace {

// Changes only the alpha, so a tint set on the item survives the fade.
void set_opacity(engine::CanvasItem& item, double alpha) {
  engine::Color c = item.get_modulate();
  c.a = float(alpha);
  item.set_modulate(c);
}

}  // namespace

CharacterSelectionController::CharacterSelectionController()
    : CharacterSelectionController("CharacterSelectionController") {}

CharacterSelectionController::CharacterSelectionController(std::string name)
    : Node(std::move(name)) {
  set_physics_process(false);
}

CharacterSelectionController::~CharacterSelectionController() = default;

void CharacterSelectionController::resolve_nodes() {
  camera_.reset(get_node_as<engine::Camera2D>(camera_path));
  view_.reset(get_node_as<ActMapView>(map_view_path));
  controller_.reset(get_node_as<TouchCameraController>(touch_camera_controller_path));
  pause_button_.reset(get_node_as<ParchmentPauseButton>(pause_button_path));
  selector_.reset(get_node_as<ParchmentCharacterSelector>(character_selector_path));
  // Emptied first, so resolving again doesn't list an item twice.
  held_map_.clear();
  for (const std::string& path : held_map_paths) {
    if (auto* item = get_node_as<engine::CanvasItem>(path)) held_map_.emplace_back(item);
  }
}

void CharacterSelectionController::_ready() {
  resolve_nodes();
  if (ParchmentCharacterSelector* s = selector_.get()) {
    // Guards against a second connection should _ready run again.
    if (!s->candidate_selected.is_connected(this,
                                            &CharacterSelectionController::on_candidate_selected)) {
      s->candidate_selected.connect(this, &CharacterSelectionController::on_candidate_selected);
    }
  }
  begin_selection();
}

// Goes from the camera parent through global coordinates into the selector parent's. If a node is
// missing or a parent isn't a Node2D, the point comes back unchanged.
Vector2 CharacterSelectionController::in_selector_parent(Vector2 point) const {
  const engine::Camera2D* cam = camera_.get();
  const ParchmentCharacterSelector* s = selector_.get();
  if (!cam || !s) return point;
  const auto* camera_parent = dynamic_cast<const engine::Node2D*>(cam->get_parent());
  const auto* selector_parent = dynamic_cast<const engine::Node2D*>(s->get_parent());
  if (!camera_parent || !selector_parent) return point;
  const Vector2 global = camera_parent->get_global_transform().xform(point);
  return selector_parent->get_global_transform().affine_inverse().xform(global);
}

Vector2 CharacterSelectionController::selector_position() const {
  Vector2 centre = selection_focus_position;
  // Turns screen pixels into map units: a shift of 150 pixels at zoom 1.5 is 100 units. Without a
  // camera no shift is applied.
  if (camera_) centre += selector_screen_shift / std::max(selection_zoom, 0.001);
  const ParchmentCharacterSelector* s = selector_.get();
  return in_selector_parent(centre) - (s ? s->get_panel_size() / 2.0 : Vector2());
}

void CharacterSelectionController::place_selector() {
  if (ParchmentCharacterSelector* s = selector_.get()) s->set_position(selector_position());
}

void CharacterSelectionController::begin_selection() {
  selected_index_ = -1;
  fading_ = false;
  fade_elapsed_ = 0.0;
  if (engine::Camera2D* cam = camera_.get()) {
    // Must be read before the camera is moved below, or the hand-over would return it to the
    // selection's own focus.
    saved_position_ = cam->get_position();
    saved_zoom_ = cam->get_zoom();
    cam->set_position(selection_focus_position);
    cam->set_zoom(Vector2(selection_zoom, selection_zoom));
  }
  if (ParchmentCharacterSelector* s = selector_.get()) {
    set_opacity(*s, 1.0);
    s->show_at(selector_position());
  }
  set_map_available(false);
}

void CharacterSelectionController::on_candidate_selected(int index) {
  // The first pick stands: another one during the fade neither changes the index nor restarts the
  // fade.
  if (fading_) return;
  selected_index_ = index;
  fading_ = true;
  fade_elapsed_ = 0.0;
}

void CharacterSelectionController::_process(double delta) {
  if (!fading_) return;
  fade_elapsed_ += std::max(delta, 0.0);
  // With 0.28 s set and 0.07 s elapsed p is 0.25 and the selector's opacity 0.75. A duration of 0
  // completes on the first frame with a positive delta of at least 0.001 s.
  const double p = std::clamp(fade_elapsed_ / std::max(confirm_fade_duration, 0.001), 0.0, 1.0);
  if (ParchmentCharacterSelector* s = selector_.get()) set_opacity(*s, 1.0 - p);
  if (p >= 1.0) complete_selection();
}

void CharacterSelectionController::complete_selection() {
  fading_ = false;
  if (ParchmentCharacterSelector* s = selector_.get()) {
    // Hidden before the opacity goes back to 1, so the faded selector doesn't flash up.
    s->hide_selector();
    set_opacity(*s, 1.0);
  }
  if (engine::Camera2D* cam = camera_.get()) {
    cam->set_position(saved_position_);
    cam->set_zoom(saved_zoom_);
  }
  // Comes after the camera's return and before the map is shown, so the view becomes visible with
  // its act in place.
  if (ActMapView* view = view_.get()) view->ensure_map_generated();
  set_map_available(true);
}

void CharacterSelectionController::set_map_available(bool available) {
  if (ActMapView* view = view_.get()) {
    view->set_visible(available);
    view->input_enabled = available;
    view->camera_control_enabled = available;
  }
  if (TouchCameraController* c = controller_.get()) {
    c->input_enabled = available;
    // Runs opposite to the input: the bounds are suspended while the camera stands on the selector
    // and apply again with the map.
    c->bounds_suspended = !available;
  }
  if (ParchmentPauseButton* b = pause_button_.get()) b->set_visible(available);
  for (engine::NodeRef<engine::CanvasItem>& item : held_map_) {
    if (item) item->set_picture_cached(!available);
  }
  if (ParchmentCharacterSelector* s = selector_.get()) s->set_picture_cached(!available);
}

}  // namespace vellicor
