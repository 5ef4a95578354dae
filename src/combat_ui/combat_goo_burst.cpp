/*
 * Simulates and paints a burst of coloured balls. burst() fills the ball list from a seeded
 * generator and shows the node; each frame advance_motion() moves and fades the balls and drops
 * those that pass the stage's edge, and _draw() paints the rest. Once the last ball is dropped the
 * node goes inactive and hides itself. Without a usable stage rectangle only reset() ends a burst.
 */
#include "combat_ui/combat_goo_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/canvas/screen_pieces.h"
#include "engine/core/clock.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;

namespace {

// Moves each channel the share t of its way to white and keeps alpha: 0.36 with t 0.2 becomes
// 0.488.
Color lightened(Color c, double t) {
  return Color(c.r + (1.0 - c.r) * t, c.g + (1.0 - c.g) * t, c.b + (1.0 - c.b) * t, c.a);
}

// Bursts cap their balls: a mistaken count must not allocate without bound.
constexpr int64_t MAX_BALLS = 4096;

}  // namespace

CombatGooBurst::CombatGooBurst() : CombatGooBurst("GooBurst") {}
CombatGooBurst::CombatGooBurst(std::string name) : engine::Node2D(std::move(name)) {
  set_visible(false);
}

void CombatGooBurst::_ready() {
  set_process(true);
}

void CombatGooBurst::_process(double delta) {
  advance_motion(delta);
}

void CombatGooBurst::burst(Vector2 origin, Color base_color, int64_t seed) {
  active_ = true;
  elapsed_ = 0.0;
  base_color_ = Color(base_color.r, base_color.g, base_color.b, 1.0);
  balls_.clear();
  // A non-zero seed repeats the same burst for the same settings. That holds only while the draws
  // in the loop below keep their order and number.
  rng_.set_seed(seed != 0 ? uint64_t(seed) : engine::ticks_usec());
  const int64_t count = std::clamp<int64_t>(ball_count, 1, MAX_BALLS);
  // Sorted, so the two radius settings may be given in either order.
  const double lo = std::min(min_radius, max_radius);
  const double hi = std::max(min_radius, max_radius);
  for (int64_t i = 0; i < count; ++i) {
    // Runs from 0 for the first ball to 1 for the last, fanning them from -235 to +235 sideways
    // before the jitter. The inner max keeps a single ball from dividing by zero.
    const double spread = double(i) / double(std::max<int64_t>(1, count - 1));
    Vector2 velocity;
    velocity.x = float(-235.0 + 470.0 * spread + rng_.randf_range(-45.0, 45.0));
    velocity.y = float(rng_.randf_range(-190.0, 80.0));
    // Every fifth ball is thrown downward; the rest mostly fly up.
    if (i % 5 == 0) velocity.y = float(rng_.randf_range(40.0, 125.0));
    const double dx = rng_.randf_range(-18.0, 18.0);
    const double dy = rng_.randf_range(-22.0, 18.0);
    Ball ball;
    ball.position = origin + Vector2(dx, dy);
    ball.velocity = velocity;
    ball.radius = rng_.randf_range(lo, hi);
    ball.lighten = rng_.randf_range(0.0, 0.2);
    ball.alpha = 1.0;
    balls_.push_back(ball);
  }
  set_visible(true);
  queue_redraw();
}

void CombatGooBurst::reset() {
  active_ = false;
  elapsed_ = 0.0;
  balls_.clear();
  set_visible(false);
  queue_redraw();
}

void CombatGooBurst::advance_motion(double delta) {
  if (!active_) return;
  const double d = std::isfinite(delta) ? std::max(delta, 0.0) : 0.0;
  elapsed_ += d;
  for (Ball& b : balls_) {
    // Velocity changes before position, so a ball already falls by this step's gravity.
    b.velocity.y = float(b.velocity.y + gravity * d);
    b.position += b.velocity * d;
  }
  // With the default lifetime of 1.05, alpha is 0.38 at 1.05 s and reaches the 0.24 floor at about
  // 1.29 s. The balls keep moving after that.
  const double fade = lifetime > 0.0 ? elapsed_ / lifetime : 1.0;
  const double alpha = std::clamp(1.0 - fade * 0.62, 0.24, 1.0);
  // std::clamp lets NaN through, so a non-finite alpha is replaced by the floor here.
  for (Ball& b : balls_) b.alpha = std::isfinite(alpha) ? alpha : 0.24;
  // Balls that left the stage would go on flying and falling forever past
  // the window, across the beads or the action bar on the way.
  if (stage_.size.x > 0 && stage_.size.y > 0 && engine::is_finite(stage_)) {
    // Balls are in the node's coordinates and the stage in canvas coordinates, so each ball's box
    // is transformed before the test.
    const engine::Transform2D to_canvas = get_global_transform();
    std::erase_if(balls_, [&](const Ball& b) {
      const Vector2 reach(b.radius, b.radius);
      const engine::Rect2 ball =
          engine::transformed_bounds(to_canvas, engine::Rect2(b.position - reach, reach * 2.0));
      return !stage_.encloses(ball);
    });
    if (balls_.empty()) {
      active_ = false;
      set_visible(false);
    }
  }
  queue_redraw();
}

void CombatGooBurst::set_stage_rect(engine::Rect2 canvas_rect) {
  stage_ = canvas_rect;
}

engine::Array CombatGooBurst::get_ball_records() const {
  engine::Array out;
  for (const Ball& b : balls_) {
    out.push_back(engine::Dictionary{{"position", b.position},
                                     {"velocity", b.velocity},
                                     {"radius", b.radius},
                                     {"lighten", b.lighten},
                                     {"alpha", b.alpha}});
  }
  return out;
}

void CombatGooBurst::_draw() {
  if (!active_) return;
  const Color ink_base(std::max(base_color_.r - 0.22, 0.0), std::max(base_color_.g - 0.22, 0.0),
                       std::max(base_color_.b - 0.22, 0.0), 1.0);
  for (const Ball& b : balls_) {
    Color fill = lightened(base_color_, b.lighten);
    fill.a = float(0.92 * b.alpha);
    Color ink = ink_base;
    ink.a = float(0.65 * b.alpha);
    draw_circle(b.position, b.radius, fill, true, -1.0, true);
    draw_arc(b.position, b.radius, 0.0, 2.0 * std::numbers::pi, 28, ink, 1.6, true);
    // The highlight sits up and to the left, and is painted last to lie over the fill and rim. It
    // fades with them because lightened() keeps the fill's alpha.
    draw_circle(b.position + Vector2(-0.24 * b.radius, -0.28 * b.radius), 0.23 * b.radius,
                lightened(fill, 0.35), true, -1.0, true);
  }
}

}  // namespace vellicor
