/*
 * Turns a seed into a layout, walks the player over it, words the head-up display and moves the
 * camera. Every new layout comes from regenerate, and until it has run steps and fits do nothing.
 * Input enters through _unhandled_input, is split into pointer, key and gesture, and ends in
 * move_player, a new layout, a toggle or a camera change; the buttons reach the same operations
 * through connections made in _ready. Walking, texts and drawing share the layout, player cell,
 * key flag and status text, so a change to these is followed by refresh_hud, and by queue_redraw
 * where the picture changes.
 */
#include "dungeon_ui/post_apoc_dungeon_view.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/camera_2d.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/spin_box.h"

namespace vellicor {

using engine::Vector2;
using engine::Vector2i;

namespace {

// Floor for any zoom used as a divisor, so a zoom of zero cannot divide by zero.
constexpr double MIN_DIVISOR_ZOOM = 0.001;
// Zoom changes smaller than this count as none; zoom_about_screen_point scales it by the old zoom
// once that is above 1.
constexpr double ZOOM_EPSILON = 0.00001;

// Gives -1, 0 or 1, so move_player can cut a direction of any length down to one cell.
int sign(int v) {
  return (v > 0) - (v < 0);
}

}  // namespace

PostApocDungeonView::PostApocDungeonView() : PostApocDungeonView("PostApocDungeonView") {}
// Both clocks start as the engine's own and can be replaced afterwards, which makes
// generate_new_seed repeatable under a pinned clock.
PostApocDungeonView::PostApocDungeonView(std::string name)
    : Node2D(std::move(name)), usec_clock(engine::ticks_usec), msec_clock(engine::ticks_msec) {
  // The layout's thousands of tiles are painted once and drawn as one
  // picture while the camera only pans.
  set_bakeable(true);
}
PostApocDungeonView::~PostApocDungeonView() = default;

// --- generation ---------------------------------------------------------------------

DungeonLayout PostApocDungeonView::regenerate(int64_t seed_override) {
  // Zero is a seed of its own; only negative values mean the current one. The result is stored
  // back in initial_seed, so a later call without an argument repeats this layout.
  const int64_t seed = seed_override < 0 ? initial_seed : seed_override;
  initial_seed = seed;
  layout_ = std::make_unique<DungeonLayout>(generator_.generate(seed));
  // The index holds pointers into the rooms of the layout just replaced, so it has to be emptied
  // and refilled before anything looks a room up, and the rooms must not be moved or resized while
  // it stands.
  room_index_.clear();
  for (const DungeonRoom& room : layout_->rooms) room_index_[room.id] = &room;
  player_cell_ = layout_->entrance_cell;
  has_key_ = false;
  status_text_ = OPENING_STATUS;
  // The seed is written without the box's signal, so showing it does not look like an edit by the
  // user.
  if (auto* box = get_node_as<engine::SpinBox>(std::string(CONTROLS_PATH) + "/SeedSpinBox"))
    box->set_value_no_signal(double(seed));
  refresh_hud();
  queue_redraw();
  // Emitted last, when the player cell, key flag, status and texts already belong to the new
  // layout, so a handler that reads the view back finds them in step.
  dungeon_generated.emit(layout_->to_dictionary());
  return *layout_;
}

DungeonLayout PostApocDungeonView::generate_new_seed() {
  // The remainder lies in 0 to NEW_SEED_MODULUS - 1, so regenerate can never take it for the
  // negative "current seed". A draw of 2147482999 that equals the current seed becomes 2147490918,
  // which is exactly SEED_BOX_MAX.
  int64_t seed = int64_t(usec_clock() % uint64_t(NEW_SEED_MODULUS));
  if (seed == initial_seed) seed += NEW_SEED_BUMP;
  return regenerate(seed);
}

// --- walking --------------------------------------------------------------------------

bool PostApocDungeonView::move_player(Vector2i direction) {
  if (!layout_ || direction == Vector2i()) return false;
  Vector2i step(sign(direction.x), sign(direction.y));
  // A diagonal loses its vertical part: (5, -3) has the signs (1, -1) and becomes the step (1, 0).
  if (step.x != 0 && step.y != 0) step.y = 0;
  const Vector2i target = player_cell_ + step;
  // Tested ahead of the general walkable check because this refusal has a message; walking into
  // any other blocked cell returns false and leaves the status as it was.
  if (get_cell_type(*layout_, target) == CELL_LOCKED_DOOR && !has_key_) {
    status_text_ = LOCKED_STATUS;
    refresh_hud();
    return false;
  }
  if (!is_cell_walkable(*layout_, target, has_key_)) return false;
  player_cell_ = target;
  // Both flags compare cells only, so on_key is true again when the player comes back to the key's
  // cell after taking it.
  const bool on_key = target == layout_->key_cell;
  const bool on_boss = target == layout_->boss_cell;
  // The key is taken once per layout, since only regenerate clears has_key_. By contrast,
  // boss_reached below fires each time the player steps onto the boss cell.
  if (!has_key_ && on_key) {
    has_key_ = true;
    status_text_ = KEY_STATUS;
    // The key marker goes and the locked doors and route change colour; a
    // plain step changes nothing this view draws (the marker is the marks').
    queue_redraw();
    // has_key_ and the status are already set here, so a handler sees the key as held; the
    // display's label follows only at refresh_hud below.
    key_collected.emit(target);
  }
  if (on_boss) {
    status_text_ = BOSS_STATUS;
    boss_reached.emit(target);
  }
  const std::optional<DungeonRoom> room = get_room_at_cell(*layout_, target);
  // The room's name must not overwrite the key or boss message. On a return to the key's cell the
  // previous status simply stays, and so it does in a cell outside every room.
  if (room && !on_boss && !on_key)
    status_text_ = room->display_name.empty() ? UNKNOWN_ROOM_NAME : room->display_name;
  player_moved.emit(target, room ? room->to_dictionary() : engine::Dictionary());
  refresh_hud();
  keep_player_in_view();
  return true;
}

// The flag is public and a scene may set it directly; going through this setter also brings the
// button's caption into line.
void PostApocDungeonView::set_room_labels_visible(bool visible_value) {
  show_room_labels = visible_value;
  refresh_captions();
  queue_redraw();
}

void PostApocDungeonView::set_route_overlay_visible(bool visible_value) {
  show_route_overlay = visible_value;
  refresh_captions();
  queue_redraw();
}

// --- head-up display --------------------------------------------------------------

std::string PostApocDungeonView::stats_text() const {
  // A layout whose validation did not pass is still shown and walked; only the last word changes,
  // from VALID to CHECK.
  if (!layout_) return "";
  const DungeonLayout& d = *layout_;
  return engine::format("Seed %d   Rooms %d   Branches %d   Loops %d   Interest %.0f   %s", d.seed,
                        int64_t(d.rooms.size()), int64_t(d.branch_count), int64_t(d.loop_count),
                        d.interest_score, d.validation.passed ? "VALID" : "CHECK");
}

// The key prefix is read from has_key_ at the moment of the call and is not part of status_text_,
// so taking the key needs refresh_hud for the label to change.
std::string PostApocDungeonView::status_line_text() const {
  return std::string(has_key_ ? "KEY  \u2022  " : "NO KEY  \u2022  ") + status_text_ + HELP_TEXT;
}

// Labels are looked up on each call and no pointer is kept. Callers set status_text_ and has_key_
// first, because the texts are built here from the present state.
void PostApocDungeonView::refresh_hud() {
  auto* stats = get_node_as<engine::Label>(STATS_LABEL_PATH);
  if (!stats) return;
  stats->set_text(stats_text());
  if (auto* status = get_node_as<engine::Label>(STATUS_LABEL_PATH))
    status->set_text(status_line_text());
}

void PostApocDungeonView::refresh_captions() {
  const std::string controls = CONTROLS_PATH;
  if (auto* b = get_node_as<engine::Button>(controls + "/LabelsButton"))
    b->set_text(show_room_labels ? "Labels: ON" : "Labels: OFF");
  if (auto* b = get_node_as<engine::Button>(controls + "/RouteButton"))
    b->set_text(show_route_overlay ? "Route: ON" : "Route: OFF");
}

void PostApocDungeonView::on_regenerate_pressed() {
  // A missing box and a box showing -1 both end in a negative seed, which regenerates the current
  // one.
  auto* box = get_node_as<engine::SpinBox>(std::string(CONTROLS_PATH) + "/SeedSpinBox");
  // The box's range keeps the cut to a whole number inside int64.
  regenerate(box ? int64_t(std::trunc(box->get_value())) : -1);
  fit_camera_to_dungeon();
}

void PostApocDungeonView::on_new_seed_pressed() {
  generate_new_seed();
}

// --- start-up -----------------------------------------------------------------------

void PostApocDungeonView::_ready() {
  tile_art_ = DungeonTileArt::load();
  const std::string controls = CONTROLS_PATH;
  // Warns about a missing button and returns null, so each connection below is skipped on its own
  // and the remaining controls still work.
  auto required_button = [&](const char* name) {
    auto* b = get_node_as<engine::Button>(controls + "/" + name);
    if (!b) engine::log_warn(engine::format("Dungeon view is missing its %s", name));
    return b;
  };
  if (auto* b = required_button("RegenerateButton"))
    b->pressed.connect(this, [this] { on_regenerate_pressed(); });
  if (auto* b = required_button("NewSeedButton"))
    b->pressed.connect(this, [this] { on_new_seed_pressed(); });
  if (auto* b = required_button("FitButton"))
    b->pressed.connect(this, [this] { fit_camera_to_dungeon(); });
  if (auto* b = required_button("LabelsButton"))
    b->pressed.connect(this, [this] { set_room_labels_visible(!show_room_labels); });
  if (auto* b = required_button("RouteButton"))
    b->pressed.connect(this, [this] { set_route_overlay_visible(!show_route_overlay); });
  // The range is set before regenerate writes the first seed into the box, so that every value New
  // Seed can make lies within it.
  if (auto* box = get_node_as<engine::SpinBox>(controls + "/SeedSpinBox")) {
    box->set_min(double(SEED_BOX_MIN));
    box->set_max(double(SEED_BOX_MAX));
    box->set_step(1);
  } else {
    engine::log_warn("Dungeon view is missing its SeedSpinBox");
  }
  // Makes the captions match flags the scene may have set to something other than the defaults.
  refresh_captions();
  if (generate_on_ready) {
    regenerate(initial_seed);
    // After start-up, once the containers have laid out and the size is known.
    call_deferred([this] { fit_camera_to_dungeon(); });
  }
}

// --- camera ---------------------------------------------------------------------------

engine::Camera2D* PostApocDungeonView::camera() const {
  return get_node_as<engine::Camera2D>(CAMERA_PATH);
}

Vector2 PostApocDungeonView::visible_size() const {
  const engine::Viewport* vp = get_viewport();
  return vp ? vp->get_visible_rect().size : Vector2();
}

Vector2 PostApocDungeonView::view_center() const {
  return visible_size() / 2.0;
}

// Reads only the x zoom, as the code here sets both axes alike. Without a camera it is 1, so one
// screen pixel counts as one world pixel.
double PostApocDungeonView::safe_zoom() const {
  const engine::Camera2D* cam = camera();
  return std::max(MIN_DIVISOR_ZOOM, cam ? double(cam->get_zoom().x) : 1.0);
}

void PostApocDungeonView::fit_camera_to_dungeon() {
  engine::Camera2D* cam = camera();
  if (!layout_ || !cam) return;
  const Vector2 layout_size = layout_->pixel_size.to_vector2();
  const Vector2 view = visible_size();
  // Guards the divisions by the layout's size, and gives up while the window's width is not known
  // yet.
  if (layout_size.x <= 1 || layout_size.y <= 1 || view.x <= 1) return;
  const double available_w = view.x - FIT_MARGIN_WIDTH;
  const double available_h = view.y - FIT_MARGIN_HEIGHT;
  // The tighter axis decides. A layout of 3200 by 2400 in a 1280 by 720 window gives 1232 / 3200 =
  // 0.385 and 540 / 2400 = 0.225, so the zoom is 0.225. A window narrower than the margins gives a
  // negative value, which the clamp lifts to MIN_FIT_ZOOM and the test below sends to the
  // player-centred case.
  const double whole = std::min(available_w / layout_size.x, available_h / layout_size.y);
  const double zoom = std::clamp(whole, MIN_FIT_ZOOM, MAX_FIT_ZOOM);
  cam->set_zoom(Vector2(zoom, zoom));
  const engine::Rect2 hud = get_hud_screen_rect();
  const double top = hud.size.y > 0 ? double(hud.end().y) : 0.0;
  // Tests the unclamped value: after the clamp, a layout that is too large could not be told from
  // one that just fits.
  if (whole >= MIN_FIT_ZOOM) {
    Vector2 centre = layout_size / 2.0;
    // Centred in the window, as the margins allow for; only where the
    // head-up display is taller than they allow does the layout move down,
    // as far as the window's foot lets it, so its top row is not under it.
    const double layout_top = view.y / 2 - layout_size.y / 2 * zoom;
    // In the example above the layout spans 90 to 630 on screen, leaving 90 below. A display
    // ending at 120 asks for 30 of them, and the camera goes up by 30 / 0.225, about 133 world
    // pixels, which moves the picture down.
    const double room_below = view.y - (view.y / 2 + layout_size.y / 2 * zoom);
    const double down = std::min(top - layout_top, room_below);
    if (down > 0) centre.y -= down / zoom;
    cam->set_position(centre);
    return;
  }
  // Too large to show whole at a readable zoom: the player's part of it, the
  // layout filling the window below the head-up display on each axis it
  // overflows, and centred there on an axis it does not. The player stands
  // at the middle of what the display leaves free, so what lies near it
  // (the key in its side branch, a padlock) is not under the display.
  const Vector2 player = (player_cell_.to_vector2() + Vector2(0.5, 0.5)) * CELL_SIZE;
  // Half the window in world pixels, the distance from the camera's position to each edge.
  const Vector2 half = view / (2.0 * zoom);
  auto axis = [zoom](double size, double half_view, double covered, double at) {
    // The display hides the window's top, so the free part's middle lies covered / 2 screen pixels
    // lower, and the camera must stand that much higher, divided by the zoom to get world pixels.
    if (size * zoom <= 2 * half_view * zoom - covered) return size / 2 - covered / (2 * zoom);
    // The bounds put the layout's start at the display's lower edge and its end at the window's
    // edge. They cannot cross, because the test above has let through only sizes larger than the
    // free part. With zoom 0.16, a window 800 high, 160 covered and a layout of 6000, a player at
    // 3000 gives 2500, between 1500 and 3500, and appears at 480, midway between 160 and 800.
    return std::clamp(at - covered / (2 * zoom), half_view - covered / zoom, size - half_view);
  };
  cam->set_position(Vector2(axis(layout_size.x, half.x, 0.0, player.x),
                            axis(layout_size.y, half.y, top, player.y)));
  // The clamp can leave a player near the layout's border close to the window's edge, so the
  // follow rule has the last word.
  keep_player_in_view();
}

engine::Rect2 PostApocDungeonView::get_hud_screen_rect() const {
  auto* panel = get_node_as<engine::Control>(HUD_PANEL_PATH);
  // A hidden panel covers nothing and gives an empty rectangle, which the callers read as a
  // covered height of 0.
  if (!panel || !panel->is_visible_in_tree()) return engine::Rect2();
  return panel->get_global_rect();
}

void PostApocDungeonView::keep_player_in_view() {
  engine::Camera2D* cam = camera();
  if (!layout_ || !cam) return;
  const Vector2 view = visible_size();
  const engine::Rect2 hud = get_hud_screen_rect();
  const double top = hud.size.y > 0 ? double(hud.end().y) : 0.0;
  const engine::Rect2 area(0, top, view.x, view.y - top);
  if (area.size.x <= 0 || area.size.y <= 0) return;
  const double zoom = safe_zoom();
  const Vector2 player = (player_cell_.to_vector2() + Vector2(0.5, 0.5)) * CELL_SIZE;
  // World to screen: the camera's position appears at the window's centre and distances grow by
  // the zoom.
  const Vector2 screen = view_center() + (player - cam->get_position()) * zoom;
  // Only a player about to leave the window moves the camera: enough to put
  // it FOLLOW_MARGIN back inside the edge it reached.
  constexpr double MARKER_REACH = 16;
  auto shift = [zoom](double at, double from, double size) {
    // Within the area with room for the marker, nothing moves, so ordinary steps leave the camera
    // still.
    if (at >= from + MARKER_REACH && at <= from + size - MARKER_REACH) return 0.0;
    // The quarter limit keeps the clamp's lower bound below its upper one in a small window. In
    // one 1280 wide, a player at 1270 is past 1264, is brought back to 1184, and at zoom 0.5 the
    // camera moves 86 / 0.5 = 172 world pixels.
    const double margin = std::min(FOLLOW_MARGIN, size / 4);
    return (at - std::clamp(at, from + margin, from + size - margin)) / zoom;
  };
  const Vector2 delta(shift(screen.x, area.position.x, area.size.x),
                      shift(screen.y, area.position.y, area.size.y));
  if (delta != Vector2()) cam->set_position(cam->get_position() + delta);
}

void PostApocDungeonView::pan_by_screen_pixels(Vector2 screen_delta) {
  engine::Camera2D* cam = camera();
  if (!cam) return;
  // The sign is reversed so the picture follows the hand: a drag of 50 pixels to the right at zoom
  // 0.5 moves the camera 100 world pixels to the left.
  cam->set_position(cam->get_position() - screen_delta / safe_zoom());
}

void PostApocDungeonView::zoom_about_screen_point(double factor, Vector2 screen_point) {
  engine::Camera2D* cam = camera();
  if (!cam) return;
  const double old_zoom = cam->get_zoom().x;
  const double new_zoom = std::clamp(old_zoom * factor, MIN_ZOOM, MAX_ZOOM);
  // At MIN_ZOOM or MAX_ZOOM a further push in the same direction changes nothing and ends here, so
  // the camera does not creep.
  if (std::abs(new_zoom - old_zoom) < ZOOM_EPSILON * std::max(1.0, old_zoom)) return;
  const Vector2 offset = screen_point - view_center();
  // World point under the screen point at the old zoom; the next line takes it at the new one, and
  // moving the camera by the difference keeps that point in place. With an offset of 200 and zoom
  // 1 to 2, the points lie 200 and 100 from the camera, which moves by 100.
  const Vector2 before = cam->get_position() + offset / std::max(MIN_DIVISOR_ZOOM, old_zoom);
  const Vector2 after = cam->get_position() + offset / std::max(MIN_DIVISOR_ZOOM, new_zoom);
  cam->set_zoom(Vector2(new_zoom, new_zoom));
  cam->set_position(cam->get_position() + (before - after));
}

// --- input ------------------------------------------------------------------------------

void PostApocDungeonView::handle_key(const engine::InputEvent& event) {
  const auto& k = static_cast<const engine::InputEventKey&>(event);
  // Key repeats are dropped, so a held key makes one step and each further step needs a new press.
  if (!k.pressed || k.echo) return;
  using engine::Key;
  Vector2i direction;
  switch (k.keycode) {
    case Key::W:
    case Key::UP:
      direction = Vector2i(0, -1);
      break;
    case Key::S:
    case Key::DOWN:
      direction = Vector2i(0, 1);
      break;
    case Key::A:
    case Key::LEFT:
      direction = Vector2i(-1, 0);
      break;
    case Key::D:
    case Key::RIGHT:
      direction = Vector2i(1, 0);
      break;
    case Key::N:
      generate_new_seed();
      fit_camera_to_dungeon();
      break;
    case Key::R:
      regenerate();
      fit_camera_to_dungeon();
      break;
    case Key::F:
      fit_camera_to_dungeon();
      break;
    case Key::L:
      set_room_labels_visible(!show_room_labels);
      break;
    case Key::P:
      set_route_overlay_visible(!show_route_overlay);
      break;
    case Key::EQUAL:
    case Key::PLUS:
    case Key::KP_ADD:
      zoom_about_screen_point(ZOOM_STEP, view_center());
      break;
    case Key::MINUS:
    case Key::KP_SUBTRACT:
      zoom_about_screen_point(1.0 / ZOOM_STEP, view_center());
      break;
    // An unused key leaves before the event is marked as handled, so other receivers can still
    // have it.
    default:
      return;
  }
  if (direction != Vector2i()) {
    // Dividing by the zoom makes the pan the same length on screen at any zoom: at 0.5 the 96
    // pixels are 192 world pixels.
    if (k.alt_pressed) {
      if (engine::Camera2D* cam = camera())
        cam->set_position(cam->get_position() +
                          direction.to_vector2() * (KEYBOARD_PAN_PIXELS / safe_zoom()));
    } else {
      move_player(direction);
    }
  }
  get_viewport()->set_input_as_handled();
}

void PostApocDungeonView::handle_touch(const engine::PointerEvent& p) {
  using Phase = engine::PointerEvent::Phase;
  if (p.phase == Phase::PRESS) {
    active_touches_[p.finger] = p.position;
    return;
  }
  if (p.phase == Phase::RELEASE) {
    active_touches_.erase(p.finger);
    return;
  }
  // A finger whose press never arrived here is entered where it stood before this motion, so its
  // first move pans or pinches by the right amount.
  if (!active_touches_.count(p.finger)) active_touches_[p.finger] = p.position - p.relative;
  if (active_touches_.size() >= 2) {
    // The map is ordered by finger number, so the two lowest numbers form the pinch. Moving a
    // third finger changes neither midpoint nor distance, which gives no pan and a factor of 1.
    auto first = active_touches_.begin();
    auto second = std::next(first);
    const int a = first->first, b = second->first;
    auto pair_of = [&] {
      const Vector2 pa = active_touches_[a], pb = active_touches_[b];
      return std::pair<Vector2, double>((pa + pb) / 2.0, pa.distance_to(pb));
    };
    // The old pair has to be measured before the finger's new position is stored, as pair_of reads
    // the stored positions.
    const auto [old_mid, old_distance] = pair_of();
    active_touches_[p.finger] = p.position;
    const auto [new_mid, new_distance] = pair_of();
    pan_by_screen_pixels(new_mid - old_mid);
    // Fingers almost touching would make the ratio jump, so below the minimum distance they only
    // pan. From 100 to 150 pixels apart the factor is 1.5, taken about the midpoint the pan has
    // just moved to.
    if (old_distance >= TOUCH_PINCH_MIN_DISTANCE && new_distance >= TOUCH_PINCH_MIN_DISTANCE)
      zoom_about_screen_point(new_distance / old_distance, new_mid);
  } else {
    active_touches_[p.finger] = p.position;
    pan_by_screen_pixels(p.relative);
  }
  get_viewport()->set_input_as_handled();
}

// The wheel zooms about the pointer; a middle or right drag pans.
void PostApocDungeonView::handle_mouse(const engine::PointerEvent& p) {
  using Phase = engine::PointerEvent::Phase;
  using engine::MouseButton;
  switch (p.phase) {
    case Phase::WHEEL:
      if (p.button == MouseButton::WHEEL_UP) {
        zoom_about_screen_point(ZOOM_STEP, p.position);
      } else if (p.button == MouseButton::WHEEL_DOWN) {
        zoom_about_screen_point(1.0 / ZOOM_STEP, p.position);
      }
      return;
    case Phase::PRESS:
    case Phase::RELEASE:
      if (p.button == MouseButton::MIDDLE || p.button == MouseButton::RIGHT)
        camera_drag_ = p.phase == Phase::PRESS;
      return;
    case Phase::MOVE: {
      if (!camera_drag_) return;
      // A release over the head-up display never reaches the view: motion
      // with neither button held ends the drag it would have ended.
      constexpr int DRAG_BUTTONS = engine::mouse_button_mask(MouseButton::RIGHT) |
                                   engine::mouse_button_mask(MouseButton::MIDDLE);
      if ((p.button_mask & DRAG_BUTTONS) == 0) {
        camera_drag_ = false;
        return;
      }
      pan_by_screen_pixels(p.relative);
      return;
    }
  }
}

void PostApocDungeonView::_unhandled_input(const engine::InputEvent& event) {
  using Kind = engine::InputEvent::Kind;
  // Pointer events are taken out first, so the switch below handles keys and trackpad gestures
  // only.
  if (const std::optional<engine::PointerEvent> p = engine::read_pointer(event)) {
    if (p->touch) {
      handle_touch(*p);
    } else {
      handle_mouse(*p);
    }
    return;
  }
  switch (event.kind()) {
    case Kind::KEY:
      handle_key(event);
      return;
    case Kind::PAN_GESTURE: {
      const auto& p = static_cast<const engine::InputEventPanGesture&>(event);
      if (p.delta == Vector2()) return;
      if (engine::Camera2D* cam = camera())
        cam->set_position(cam->get_position() -
                          p.delta * (TRACKPAD_PAN_PIXELS_PER_UNIT / safe_zoom()));
      get_viewport()->set_input_as_handled();
      return;
    }
    case Kind::MAGNIFY_GESTURE: {
      const auto& g = static_cast<const engine::InputEventMagnifyGesture&>(event);
      // Written as a negated comparison so that a factor that is not a number is turned away along
      // with zero and negative ones.
      if (!(g.factor > 0) || std::abs(g.factor - 1.0) <= ZOOM_EPSILON) return;
      zoom_about_screen_point(g.factor, g.position);
      get_viewport()->set_input_as_handled();
      return;
    }
    default:
      return;
  }
}

}  // namespace vellicor
