/*
 * Moves and draws a chain whose shape comes down to two offsets from rest, pull and sway, each
 * with a velocity. A press on the handle starts a drag, during which the pointer sets the offsets;
 * release keeps part of the last speed, and advance_motion then runs two damped springs. A host
 * that calls set_pull_distance takes over the pull and leaves the sway to its spring. Link and
 * handle positions are worked out from the offsets on demand, so no second copy has to be kept in
 * step.
 */
#include "experiments/pull_chain.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "experiments/demo_drawing.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;

const Color PullChain::LINK_SHADOW_COLOR(0.03, 0.02, 0.02, 0.32);
const Color PullChain::LINK_OUTLINE_COLOR(0.09, 0.07, 0.06, 0.95);
const Color PullChain::LINK_BODY_COLOR(0.47, 0.45, 0.41, 1.0);
const Color PullChain::LINK_HIGHLIGHT_COLOR(0.84, 0.82, 0.74, 0.7);
const Color PullChain::HANDLE_BODY_COLOR(0.33, 0.3, 0.27, 1.0);
const Color PullChain::HANDLE_HIGHLIGHT_COLOR(0.93, 0.76, 0.5, 0.75);

engine::Dictionary PullChainLink::to_dictionary() const {
  engine::Dictionary d;
  d.set("center", center);
  d.set("rotation", rotation);
  d.set("size", size);
  d.set("index", int64_t(index));
  d.set("start", start);
  d.set("end", end);
  return d;
}

// Treats a negative max_pull_distance as 0, because std::clamp needs an upper bound that is not
// below the lower one.
double PullChain::max_pull() const {
  return std::max(max_pull_distance, 0.0);
}

Vector2 PullChain::get_rest_handle_position() const {
  return anchor_position + Vector2(0.0, rest_length);
}

Vector2 PullChain::get_handle_position() const {
  return get_rest_handle_position() + Vector2(sway_offset_, pull_distance_);
}

double PullChain::get_pull_ratio() const {
  return std::clamp(pull_distance_ / std::max(max_pull_distance, 1.0), 0.0, 1.0);
}

double PullChain::get_hit_radius() const {
  return std::max(handle_radius * 1.45, 54.0);
}

void PullChain::_ready() {
  // Over the scene's other 2D content.
  set_z_index(std::max(get_z_index(), MIN_Z_INDEX));
  set_process(true);
  set_process_unhandled_input(true);
  queue_redraw();
}

void PullChain::set_viewport_size(Vector2 size) {
  // Keeps the anchor above the top edge: the default y of -72 stays, while -10 would become -48.
  anchor_position =
      Vector2(std::max(double(size.x), 1.0) * 0.5, std::min(double(anchor_position.y), -48.0));
  queue_redraw();
}

void PullChain::advance_motion(double delta) {
  // A long frame is cut to MAX_STEP_SECONDS, which limits how far the springs can jump at once; a
  // negative or non-finite delta changes nothing.
  double step = std::isfinite(delta) ? std::clamp(delta, 0.0, MAX_STEP_SECONDS) : 0.0;
  if (step <= 0.0) return;
  if (!dragging_) {
    if (!external_pull_drive_) {
      // The velocity is updated first, and its new value moves the offset. With the default
      // spring, a pull of 100 at rest and a step of 0.05 give an acceleration of -5800, a velocity
      // of -290 and a new pull of 85.5.
      double accel = -(pull_distance_ * spring_stiffness) - pull_velocity_ * spring_damping;
      pull_velocity_ += accel * step;
      pull_distance_ += pull_velocity_ * step;
      // Back up to the rest height and no further.
      if (pull_distance_ < 0.0) {
        pull_distance_ = 0.0;
        pull_velocity_ = std::max(pull_velocity_, 0.0);
      }
    }
    double accel = -(sway_offset_ * sway_stiffness) - sway_velocity_ * sway_damping;
    sway_velocity_ += accel * step;
    sway_offset_ += sway_velocity_ * step;
    // The spring only creeps closer and closer to 0, so a tiny remainder is set to exact rest.
    if (std::abs(sway_offset_) < 0.01 && std::abs(sway_velocity_) < 0.01) {
      sway_offset_ = 0.0;
      sway_velocity_ = 0.0;
    }
  }
  // The limits are public fields and may have shrunk since the offsets were set, so these clamps
  // run during a drag or an external drive too.
  pull_distance_ = std::clamp(pull_distance_, 0.0, max_pull());
  sway_offset_ = std::clamp(sway_offset_, -max_sway_distance, max_sway_distance);
  queue_redraw();
}

void PullChain::simulate_drag_to(Vector2 screen_position, double delta) {
  dragging_ = true;
  Vector2 local = is_inside_tree() ? make_screen_point_local(screen_position) : screen_position;
  Vector2 raw = local - get_rest_handle_position();
  double pull = std::clamp(double(raw.y), 0.0, max_pull());
  double sway = std::clamp(double(raw.x), -max_sway_distance, max_sway_distance);
  double dt = std::max(std::isfinite(delta) ? delta : 0.0, 0.001);
  // The velocities need the old offsets, so they are worked out before those are overwritten: 26
  // pixels in 0.02 s give 1300 px/s.
  pull_velocity_ = (pull - pull_distance_) / dt;
  sway_velocity_ = (sway - sway_offset_) / dt;
  pull_distance_ = pull;
  sway_offset_ = sway;
  // The new state is stored before the signal goes out, as a listener may write the pull back.
  // PullChainCauldronDemo does so through set_pull_ratio, which also clears pull_velocity_.
  pulled.emit(float(get_pull_ratio()));
  queue_redraw();
}

void PullChain::simulate_release(Vector2 velocity) {
  dragging_ = false;
  // The cap comes before the share, so a drag at 1300 px/s leaves 900 * 0.36 = 324. A value that
  // is not finite leaves 0.
  auto hand = [](double v) {
    if (!std::isfinite(v)) return 0.0;
    return std::clamp(v, -MAX_RELEASE_SPEED, MAX_RELEASE_SPEED) * RELEASE_VELOCITY_SHARE;
  };
  sway_velocity_ = hand(velocity.x);
  pull_velocity_ = hand(velocity.y);
  pull_released.emit(float(get_pull_ratio()));
  queue_redraw();
}

// Turns the external drive on, and it stays on through later drags and releases until
// release_external_pull_drive is called.
void PullChain::set_pull_distance(double distance, bool emit_pulled_signal) {
  external_pull_drive_ = true;
  pull_velocity_ = 0.0;
  pull_distance_ = std::isfinite(distance) ? std::clamp(distance, 0.0, max_pull()) : 0.0;
  if (emit_pulled_signal) pulled.emit(float(get_pull_ratio()));
  queue_redraw();
}

void PullChain::set_pull_ratio(double distance_ratio, bool emit_pulled_signal) {
  double r = std::isfinite(distance_ratio) ? std::clamp(distance_ratio, 0.0, 1.0) : 0.0;
  set_pull_distance(max_pull() * r, emit_pulled_signal);
}

// A miss leaves `consumed` false, so the event is not marked as handled. With the velocities
// cleared, a press let go without a move throws nothing.
void PullChain::press(Vector2 screen_position, bool& consumed) {
  Vector2 local = make_screen_point_local(screen_position);
  if ((local - get_handle_position()).length() > get_hit_radius()) return;
  dragging_ = true;
  pull_velocity_ = 0.0;
  sway_velocity_ = 0.0;
  consumed = true;
}

void PullChain::_unhandled_input(const engine::InputEvent& event) {
  using Phase = engine::PointerEvent::Phase;
  const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
  if (!pointer || pointer->phase == Phase::WHEEL) return;
  bool consumed = false;
  if (pointer->phase == Phase::MOVE) {
    if (!dragging_) return;
    // A touch carries no reliable time, so a finger drag moves at a set speed
    // along its last movement.
    const double seconds = pointer->touch ? pointer->relative.length() / TOUCH_DRAG_SPEED
                                          : (get_tree() ? get_tree()->get_last_delta() : 0.0);
    simulate_drag_to(pointer->position, std::max(seconds, 0.001));
    consumed = true;
  } else {
    if (pointer->button != engine::MouseButton::LEFT) return;
    if (pointer->phase == Phase::PRESS) {
      press(pointer->position, consumed);
    } else if (dragging_) {
      simulate_release(Vector2(sway_velocity_, pull_velocity_));
      consumed = true;
    }
  }
  if (consumed) {
    if (engine::Viewport* v = get_viewport()) v->set_input_as_handled();
  }
}

std::vector<PullChainLink> PullChain::get_link_segments() const {
  const int n = std::max(link_count, 1);
  const Vector2 a = anchor_position, h = get_handle_position();
  const Vector2 along = h - a;
  // atan2 gives a quarter turn for a chain hanging straight down; taking that off makes its
  // rotation 0.
  const double angle = std::atan2(along.y, along.x) - M_PI / 2;
  std::vector<PullChainLink> links;
  links.reserve(size_t(n));
  // The links divide the line evenly and keep their size, so a pull widens their spacing: with the
  // default 18 links, from 310 / 18 = 17.2 at rest to 570 / 18 = 31.7 at full pull. Odd links get
  // a further quarter turn.
  for (int i = 0; i < n; ++i) {
    PullChainLink l;
    l.index = i;
    l.start = a + along * float(double(i) / n);
    l.end = a + along * float(double(i + 1) / n);
    l.center = a + along * float((i + 0.5) / n);
    l.rotation = angle + (i % 2 == 1 ? M_PI / 2 : 0.0);
    l.size = link_size;
    links.push_back(l);
  }
  return links;
}

void PullChain::draw_oval(Vector2 center, Vector2 size, double rotation, double width,
                          Color color) {
  draw_polyline(oval_points(center, size, rotation), color, width, true);
}

void PullChain::_draw() {
  for (const PullChainLink& l : get_link_segments()) {
    draw_oval(l.center + Vector2(2.0, 3.0), l.size + Vector2(4.0, 4.0), l.rotation, 7.0,
              LINK_SHADOW_COLOR);
    draw_oval(l.center, l.size + Vector2(2.0, 2.0), l.rotation, 7.0, LINK_OUTLINE_COLOR);
    draw_oval(l.center, l.size, l.rotation, 4.8, LINK_BODY_COLOR);
    draw_oval(l.center - Vector2(1.5, 2.0), l.size * 0.72f, l.rotation, 1.6, LINK_HIGHLIGHT_COLOR);
  }
  const Vector2 h = get_handle_position();
  const float r = float(handle_radius);
  // Leans the ring with the sway: 59 of the default 118 gives 0.09 rad, full sway 0.18.
  const double tilt = std::clamp(sway_offset_ / std::max(max_sway_distance, 1.0), -1.0, 1.0) * 0.18;
  draw_oval(h + Vector2(3.0, 5.0), Vector2(1.75, 2.18) * r, tilt, 10.0, LINK_SHADOW_COLOR);
  draw_oval(h, Vector2(1.72, 2.16) * r, tilt, 9.0, LINK_OUTLINE_COLOR);
  draw_oval(h, Vector2(1.45, 1.86) * r, tilt, 6.0, HANDLE_BODY_COLOR);
  draw_oval(h - Vector2(2.5, 4.0), Vector2(0.96, 1.28) * r, tilt, 2.0, HANDLE_HIGHLIGHT_COLOR);
  draw_circle(h, 5.5, LINK_OUTLINE_COLOR, true, -1.0, true);
  draw_circle(h - Vector2(1.4, 1.4), 2.0, HANDLE_HIGHLIGHT_COLOR, true, -1.0, true);
}

}  // namespace vellicor
