/*
 * Turns pointer signals into a hover outline and a request signal, with the shared path in the
 * base class and the differences in virtual hooks. The first tree entry copies the collision
 * polygon into the outline, connects the pointer signals and calls finish_setup. Hover and press
 * then run through set_hovered and try_select, which the checkout window overrides to depend on
 * ready_. The customer controller's signals change that flag through set_checkout_ready, and
 * turning ready can synthesise a bell into a generator stream. Child nodes are looked up by path
 * at the time of use and may be absent.
 */
#include "tavern/tavern_hub_clickables.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_stream_generator.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/canvas/collision_polygon_2d.h"
#include "engine/canvas/line_2d.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "tavern/tavern_doll_walk_customer_controller.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;

namespace {

constexpr Color HOVER_GOLD(1.0, 0.78, 0.24, 0.92);
constexpr Color CHECKOUT_GOLD(1.0, 0.78, 0.24, 0.95);

}  // namespace

// --- the shared behaviour ----------------------------------------------------

TavernHubClickable::TavernHubClickable(std::string name, std::string collision_path,
                                       std::string outline, Color color, double width)
    : Area2D(std::move(name)),
      collision_polygon_path(std::move(collision_path)),
      outline_path(std::move(outline)),
      outline_color(color),
      outline_width(width) {}

// Looked up afresh on each call, so callers must be ready for null.
engine::CollisionPolygon2D* TavernHubClickable::collision() const {
  return get_node_as<engine::CollisionPolygon2D>(collision_polygon_path);
}

engine::Line2D* TavernHubClickable::outline() const {
  return get_node_as<engine::Line2D>(outline_path);
}

void TavernHubClickable::show_outline(bool visible) {
  if (engine::Line2D* line = outline()) line->set_visible(visible);
}

// Checks each connection before making it, so that a repeated call does not make one pointer event
// run its handler twice.
void TavernHubClickable::connect_once() {
  if (!mouse_entered.is_connected(this, &TavernHubClickable::on_pointer_entered))
    mouse_entered.connect(this, &TavernHubClickable::on_pointer_entered);
  if (!mouse_exited.is_connected(this, &TavernHubClickable::on_pointer_exited))
    mouse_exited.connect(this, &TavernHubClickable::on_pointer_exited);
  if (!input_event.is_connected(this, &TavernHubClickable::on_area_input))
    input_event.connect(this, &TavernHubClickable::on_area_input);
}

void TavernHubClickable::_enter_tree() {
  Area2D::_enter_tree();
  // Entering the tree again after leaving it keeps the first setup: the outline points,
  // connections and readiness are not reset.
  if (initialised_) return;
  initialised_ = true;
  if (engine::Line2D* line = outline()) {
    engine::CollisionPolygon2D* shape = collision();
    // The outline takes its points from the collision polygon, so the lit contour and the
    // pressable area agree. Without a polygon it gets no points.
    line->set_points(shape ? shape->get_polygon() : std::vector<engine::Vector2>{});
    line->set_default_color(outline_color);
    line->set_width(outline_width);
    line->set_visible(false);
  }
  connect_once();
  // Called from here rather than the constructor because it is virtual and, for the checkout
  // window, needs the controller to be reachable by path.
  finish_setup();
}

void TavernHubClickable::set_hovered(bool hovered) {
  hovered_ = hovered;
  show_outline(hovered_);
}

bool TavernHubClickable::try_select() {
  emit_request();
  return true;
}

// Mouse presses select everywhere; a touch press selects only where takes_touch() allows it. The
// result of try_select is dropped, so a refused press has no effect here.
void TavernHubClickable::on_area_input(engine::Viewport*, const engine::InputEvent& event, int) {
  const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
  if (!pointer || !pointer->is_primary_press()) return;
  if (!pointer->touch || takes_touch()) try_select();
}

Dictionary TavernHubClickable::get_state_snapshot() const {
  const engine::Line2D* line = outline();
  const engine::CollisionPolygon2D* shape = collision();
  return Dictionary{
      {"hovered", hovered_},
      {"input_pickable", is_pickable()},
      {"outline_visible", line != nullptr && line->is_visible()},
      {"contour_point_count", int64_t(shape ? shape->get_polygon().size() : 0)},
  };
}

// --- the four places -----------------------------------------------------------

TavernFurnaceButton::TavernFurnaceButton() : TavernFurnaceButton("TavernFurnaceButton") {}
// The two child names are stored, not resolved: build_tavern_hub_scene reads them back from the
// finished button to name the children it adds.
TavernFurnaceButton::TavernFurnaceButton(std::string name)
    : TavernHubClickable(std::move(name), "FurnaceCollision", "FurnaceOutline", HOVER_GOLD, 4.0) {}

TavernWeaponRackButton::TavernWeaponRackButton()
    : TavernWeaponRackButton("TavernWeaponRackButton") {}
TavernWeaponRackButton::TavernWeaponRackButton(std::string name)
    : TavernHubClickable(std::move(name), "WeaponRackCollision", "WeaponRackOutline", HOVER_GOLD,
                         4.0) {}

TavernCorkboardButton::TavernCorkboardButton() : TavernCorkboardButton("TavernCorkboardButton") {}
TavernCorkboardButton::TavernCorkboardButton(std::string name)
    : TavernHubClickable(std::move(name), "CorkboardCollision", "CorkboardOutline", HOVER_GOLD,
                         4.0) {}

TavernCheckoutWindowButton::TavernCheckoutWindowButton()
    : TavernCheckoutWindowButton("TavernCheckoutWindowButton") {}
TavernCheckoutWindowButton::TavernCheckoutWindowButton(std::string name)
    : TavernHubClickable(std::move(name), "CheckoutWindowCollision", "CheckoutWindowOutline",
                         CHECKOUT_GOLD, 5.0) {
  // Nobody waits at the window yet.
  set_pickable(false);
}

// Replaces the base version, which would only clear the hover. The window starts closed and
// silent, and without a controller it stays so until set_checkout_ready is called directly.
void TavernCheckoutWindowButton::finish_setup() {
  if (auto* controller = get_node_as<TavernDollWalkCustomerController>(customer_controller_path)) {
    using Self = TavernCheckoutWindowButton;
    if (!controller->transaction_ready.is_connected(this, &Self::on_transaction_ready))
      controller->transaction_ready.connect(this, &Self::on_transaction_ready);
    if (!controller->transaction_left.is_connected(this, &Self::on_transaction_left))
      controller->transaction_left.connect(this, &Self::on_transaction_left);
  }
  set_checkout_ready(false, false);
}

void TavernCheckoutWindowButton::set_hovered(bool hovered) {
  // A hover that arrives while nobody waits is dropped, not remembered for when the window becomes
  // ready.
  hovered_ = hovered && ready_;
  update_outline();
}

void TavernCheckoutWindowButton::update_outline() {
  show_outline(ready_ && hovered_);
}

// Checks ready_ itself, so a direct call is refused too, not just a press on an unpickable area.
bool TavernCheckoutWindowButton::try_select() {
  if (!ready_) return false;
  emit_request();
  return true;
}

void TavernCheckoutWindowButton::set_checkout_ready(bool ready, bool play_bell) {
  // Compared before ready_ is overwritten, so the bell marks the change: calling with true twice
  // in a row rings once.
  const bool became_ready = ready && !ready_;
  ready_ = ready;
  set_pickable(ready_);
  // The hover is cleared along with readiness, before the outline is updated, so a departing
  // customer leaves no lit outline and the next one starts unlit.
  if (!ready_) hovered_ = false;
  update_outline();
  if (became_ready && play_bell) ring_service_bell();
}

Dictionary TavernCheckoutWindowButton::get_state_snapshot() const {
  // The outline and contour values come from the base snapshot, which reads the child nodes
  // themselves rather than the flags.
  const Dictionary base = TavernHubClickable::get_state_snapshot();
  return Dictionary{
      {"ready", ready_},
      {"hovered", hovered_},
      {"input_pickable", is_pickable()},
      {"outline_visible", base.get("outline_visible")},
      {"bell_ring_count", bell_ring_count_},
      {"contour_point_count", base.get("contour_point_count")},
  };
}

// Starts at zero, since each partial is a sine. The weights bound the sum at 0.18 * 1.55 + 0.08 *
// 0.45 = 0.315, well inside full scale, and at 0.48 s the decay factor is about 0.02, so the cut
// at the default length is quiet.
double service_bell_sample(double t) {
  const double strike = std::sin(engine::TAU * 1700 * t) + 0.55 * std::sin(engine::TAU * 2360 * t);
  const double body = 0.45 * std::sin(engine::TAU * 740 * t);
  return (0.18 * strike + 0.08 * body) * std::exp(-8 * t);
}

void TavernCheckoutWindowButton::ring_service_bell() {
  // Counted before the player is looked up, so this tells how often the bell was due, even when
  // nothing could sound.
  ++bell_ring_count_;
  auto* player = get_node_as<engine::AudioStreamPlayer>(audio_player_path);
  if (!player) return;
  auto stream = std::make_shared<engine::AudioStreamGenerator>();
  stream->set_mix_rate(bell_mix_rate);
  stream->set_buffer_length(bell_duration_seconds);
  player->set_stream(stream);
  // A NaN or infinite setting falls back to the default level.
  player->set_volume_db(std::isfinite(bell_volume_db) ? bell_volume_db : -7.0);
  // The stream and volume are set even outside the tree; playing and filling the buffer wait for a
  // ring inside it.
  if (!player->is_inside_tree()) return;
  player->play();
  auto playback = std::dynamic_pointer_cast<engine::AudioStreamGeneratorPlayback>(
      player->get_stream_playback());
  if (!playback) return;
  // The stream's own rate and length are the settings made sound (finite,
  // at least one frame a second); the ring bounds the count, so a setting
  // asking for more than it holds never wraps round into its own start.
  const double rate = stream->get_mix_rate();
  const double wanted = rate * stream->get_buffer_length();
  // The default settings ask for 22050 * 0.48 = 10584 frames. Comparing as doubles first means a
  // huge request is capped before the cast to int64_t, where it might not fit.
  int64_t frames = wanted >= double(playback->get_capacity())
                       ? playback->get_capacity()
                       : std::max<int64_t>(1, int64_t(wanted));
  frames = std::min(frames, playback->get_frames_available());
  std::vector<engine::Vector2> buffer(size_t(std::max<int64_t>(frames, 0)));
  for (size_t i = 0; i < buffer.size(); ++i) {
    // Dividing by the stream's rate turns the frame index into seconds, so the pitch stays the
    // same when the mix rate changes.
    const auto s = float(service_bell_sample(double(i) / rate));
    buffer[i] = engine::Vector2(s, s);
  }
  // The frame count keeps its earlier value when the push is refused.
  if (playback->push_buffer(buffer)) last_bell_frames_ = int64_t(buffer.size());
}

}  // namespace vellicor
