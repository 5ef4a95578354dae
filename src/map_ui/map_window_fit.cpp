#include "map_ui/map_window_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/camera_2d.h"
#include "engine/scene/viewport.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "map_ui/parchment_hex_overlay.h"
#include "map_ui/touch_camera_controller.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_character_selector.h"

namespace vellicor {

using engine::Rect2;
using engine::Vector2;

MapWindowFit::MapWindowFit() : MapWindowFit("MapWindowFit") {}

MapWindowFit::MapWindowFit(std::string name) : Node(std::move(name)) {
  set_physics_process(false);
}

MapWindowFit::~MapWindowFit() = default;

double MapWindowFit::fill_zoom(Vector2 view_size, Rect2 area) {
  if (!(area.size.x > 0) || !(area.size.y > 0) || !(view_size.x > 0) || !(view_size.y > 0))
    return 0.0;
  return std::max(view_size.x / area.size.x, view_size.y / area.size.y);
}

double MapWindowFit::fit_zoom(Vector2 view_size, Vector2 content, double margin, double limit) {
  const Vector2 room = view_size - Vector2(2 * margin, 2 * margin);
  if (!(content.x > 0) || !(content.y > 0) || !(room.x > 0) || !(room.y > 0)) return limit;
  return std::min({limit, double(room.x / content.x), double(room.y / content.y)});
}

MapWindowFit::SelectorFit MapWindowFit::fit_selector(Vector2 view_size, Vector2 panel,
                                                     double margin, double limit,
                                                     Rect2 keep_clear) {
  const double centred = fit_zoom(view_size, panel, margin, limit);
  const Vector2 size = panel * centred;
  if (!(keep_clear.size.x > 0) || !(keep_clear.size.y > 0) ||
      !Rect2((view_size - size) / 2.0, size).intersects(keep_clear)) {
    return {centred, Vector2()};
  }
  // The room below what keeps clear, and the room right of it.
  const Rect2 rooms[2] = {
      Rect2(margin, keep_clear.end().y, view_size.x - 2 * margin,
            view_size.y - keep_clear.end().y - margin),
      Rect2(keep_clear.end().x, margin, view_size.x - keep_clear.end().x - margin,
            view_size.y - 2 * margin),
  };
  SelectorFit best{0.0, Vector2()};
  for (const Rect2& room : rooms) {
    const double zoom = fit_zoom(room.size, panel, 0.0, limit);
    if (room.size.x > 0 && room.size.y > 0 && zoom > best.zoom)
      best = {zoom, room.get_center() - view_size / 2.0};
  }
  return best.zoom > 0 ? best : SelectorFit{centred, Vector2()};
}

double MapWindowFit::follow_window_zoom(double zoom, Vector2 before, Vector2 after) {
  const double was = double(before.x) * before.y;
  const double now = double(after.x) * after.y;
  if (!(was > 0) || !(now > 0)) return zoom;
  return zoom * std::sqrt(now / was);
}

void MapWindowFit::resolve_nodes() {
  camera_.reset(get_node_as<engine::Camera2D>(camera_path));
  view_.reset(get_node_as<ActMapView>(map_view_path));
  controller_.reset(get_node_as<TouchCameraController>(touch_camera_controller_path));
  overlay_.reset(get_node_as<ParchmentHexOverlay>(terrain_overlay_path));
  selection_.reset(get_node_as<CharacterSelectionController>(character_selection_path));
  selector_.reset(get_node_as<ParchmentCharacterSelector>(character_selector_path));
  combat_button_.reset(get_node_as<ParchmentCameraButton>(combat_button_path));
}

// The button's box on the screen, grown by its padding: it stands at its
// screen offset, one panel unit a pixel.
Rect2 MapWindowFit::combat_button_box() const {
  const ParchmentCameraButton* b = combat_button_.get();
  if (!b || !b->is_visible()) return Rect2();
  return Rect2(b->get_screen_offset(), b->get_panel_size()).grow(b->get_avoidance_padding());
}

Vector2 MapWindowFit::window_size() const {
  const engine::Viewport* viewport =
      camera_ ? engine::find_viewport(camera_.get()) : engine::find_viewport(this);
  return viewport ? viewport->get_visible_rect().size : Vector2();
}

bool MapWindowFit::selection_waiting() const {
  const CharacterSelectionController* s = selection_.get();
  return s && (s->is_selecting_character() || s->is_selection_fading());
}

double MapWindowFit::get_map_zoom() const {
  double zoom = fill_zoom(window_size(), tiles_);
  if (!(zoom > 0)) return camera_ ? camera_->get_zoom().x : 1.0;
  if (const TouchCameraController* c = controller_.get())
    zoom = std::clamp(zoom, least_zoom_limit_, std::max(least_zoom_limit_, c->max_zoom));
  return zoom;
}

// The wheel and the pinch stop where the view would pass the tiles.
void MapWindowFit::hold_least_zoom() {
  TouchCameraController* c = controller_.get();
  if (!c || !(tiles_.size.x > 0)) return;
  c->min_zoom = get_map_zoom();
}

void MapWindowFit::set_playable_bounds(bool with_selector) {
  TouchCameraController* c = controller_.get();
  if (!c || !(tiles_.size.x > 0)) return;
  Rect2 bounds = tiles_;
  const CharacterSelectionController* s = selection_.get();
  const ParchmentCharacterSelector* selector = selector_.get();
  if (with_selector && s && selector) {
    // The view the selection shows, not only the selector in it, so the
    // camera may stay just where the selection put it.
    const Vector2 view = window_size() / std::max(s->selection_zoom, 0.001);
    const Vector2 panel = selector->get_panel_size();
    const Vector2 size(std::max(view.x, panel.x), std::max(view.y, panel.y));
    bounds = bounds.merge(Rect2(s->get_selection_focus_position() - size / 2.0, size));
  }
  c->playable_bounds = bounds;
}

MapWindowFit::Opening MapWindowFit::opening() const {
  const double zoom = get_map_zoom();
  Opening o{camera_ ? camera_->get_position() : Vector2(), Vector2(zoom, zoom)};
  const ActMapView* view = view_.get();
  if (!view || !view->has_map()) return o;
  std::vector<int64_t> framed = view->get_reachable_node_ids();
  if (framed.empty() && view->get_current_node_id() != -1) framed = {view->get_current_node_id()};
  if (framed.empty()) framed = view->get_start_node_ids();
  o.position = view->get_framing_target(framed, zoom);
  // The opening stands inside the clamp the player's pans meet once the
  // map is handed over: the tiles alone.
  if (const TouchCameraController* c = controller_.get(); c && tiles_.size.x > 0)
    o.position = c->clamp_position_to_area(o.position, tiles_, o.zoom);
  return o;
}

void MapWindowFit::fit_opening() {
  engine::Camera2D* cam = camera_.get();
  if (!cam) return;
  opening_size_ = window_size();
  const Opening o = opening();
  cam->set_zoom(o.zoom);
  cam->set_position(o.position);
}

void MapWindowFit::fit_selection() {
  CharacterSelectionController* s = selection_.get();
  const ParchmentCharacterSelector* selector = selector_.get();
  if (!s || !selector || !(selection_zoom_limit_ > 0)) return;
  const SelectorFit f =
      fit_selector(window_size(), selector->get_panel_size(), selector_window_margin,
                   selection_zoom_limit_, combat_button_box());
  s->selection_zoom = f.zoom;
  s->selector_screen_shift = f.shift;
}

void MapWindowFit::_ready() {
  resolve_nodes();
  tiles_ = Rect2();
  if (ParchmentHexOverlay* o = overlay_.get()) {
    // Pointy-top hexagons: corners at the radius above and below the
    // centre, sides at √3/2 of it left and right.
    const double r = std::max(o->hex_radius, 4.0);
    const Vector2 half(r * std::sqrt(3.0) / 2.0, r);
    bool first = true;
    for (const HexTile& tile : o->tiles()) {
      const Rect2 hex(tile.center - half, half * 2.0);
      tiles_ = first ? hex : tiles_.merge(hex);
      first = false;
    }
  }
  if (const CharacterSelectionController* s = selection_.get())
    selection_zoom_limit_ = s->selection_zoom;
  if (const TouchCameraController* c = controller_.get()) least_zoom_limit_ = c->min_zoom;
  const bool waiting = selection_waiting();
  fit_opening();
  hold_least_zoom();
  fit_selection();
  set_playable_bounds(waiting);
  handed_over_ = !waiting;
  last_size_ = window_size();
  zoom_size_ = last_size_;
}

void MapWindowFit::_process(double) {
  const Vector2 size = window_size();
  const bool waiting = selection_waiting();
  if (!waiting && !handed_over_) {
    handed_over_ = true;
    set_playable_bounds(false);
    if (size != opening_size_) fit_opening();
    zoom_size_ = size;
  }
  if (size != last_size_) {
    last_size_ = size;
    hold_least_zoom();
    if (waiting) {
      fit_selection();
      set_playable_bounds(true);
      CharacterSelectionController* s = selection_.get();
      if (camera_ && s) camera_->set_zoom(Vector2(s->selection_zoom, s->selection_zoom));
      if (s) s->place_selector();
      // The hand-over returns the camera to an opening fitted to this window.
      if (s) {
        const Opening o = opening();
        s->set_saved_camera(o.position, o.zoom);
        opening_size_ = size;
        zoom_size_ = size;
      }
    } else {
      refit_pending_ = true;
    }
  }
  // After the hand-over the camera is the player's; a refit waits while the
  // pause holds it.
  const TouchCameraController* c = controller_.get();
  if (refit_pending_ && camera_ && !(c && c->bounds_suspended)) {
    refit_pending_ = false;
    refit_after_hand_over();
  }
}

// Drawn this frame already: the zoom following the window, held where the
// view would pass the tiles, and the camera inside its clamp; then the
// offered nodes framed for the new window, the pan zooming out no further
// than the map zoom. A zoom kept from a larger window would show a small
// corner of the act in a small one.
void MapWindowFit::refit_after_hand_over() {
  engine::Camera2D* cam = camera_.get();
  const Vector2 size = window_size();
  double zoom = follow_window_zoom(cam->get_zoom().x, zoom_size_, size);
  zoom_size_ = size;
  const double least = get_map_zoom();
  TouchCameraController* c = controller_.get();
  zoom = std::clamp(zoom, least, std::max(least, c ? c->max_zoom : zoom));
  cam->set_zoom(Vector2(zoom, zoom));
  if (c) c->clamp_camera_to_playable_area();
  if (ActMapView* view = view_.get()) view->frame_offered_nodes();
}

}  // namespace vellicor
