// The held strike: press to fix the point, hold to sweep the power, release
// to strike; pointer ownership, the gauge's place and the live preview.
#include <cmath>

#include "forge_ui/procedural_sword_forge.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// Drops the point onto the line through a and b, then clamps to the ends. For a segment from (0,
// 0) to (10, 0) and the point (13, 4), t is held at 1 and the distance is 5.
double segment_distance(Vector2 s, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const double len2 = ab.length_squared();
  // A segment with almost no length is treated as a point, which also avoids dividing by zero.
  if (len2 <= ProceduralSwordForge::EPSILON) return s.distance_to(a);
  const double t = engine::clampf((s - a).dot(ab) / len2, 0.0, 1.0);
  return s.distance_to(a + ab * t);
}

// Overlap of positive area: touching edges do not count.
bool overlaps(const Rect2& a, const Rect2& b) {
  return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y &&
         b.position.y < a.end().y;
}

// Shared edges count as enclosed here, whereas overlaps ignores them.
bool encloses(const Rect2& outer, const Rect2& inner) {
  return inner.position.x >= outer.position.x && inner.position.y >= outer.position.y &&
         inner.end().x <= outer.end().x && inner.end().y <= outer.end().y;
}

Rect2 square_at(Vector2 centre, double size) {
  return Rect2(centre.x - size / 2.0, centre.y - size / 2.0, size, size);
}

}  // namespace

// Counts how often a ray to the right of the point crosses the outline; an odd count means inside.
// A point outside still hits when it lies within AIM_TOLERANCE_PIXELS of an edge, so a narrow
// blade stays easy to press.
bool ProceduralSwordForge::screen_point_hits_live_blade(Vector2 s) const {
  const std::vector<Vector2> outline = to_screen(model_.get_polygon());
  if (outline.size() < 3) return false;
  bool inside = false;
  const size_t n = outline.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = outline[j];
    const Vector2 b = outline[i];
    // Taking one end as strictly below and the other as not counts a corner shared by two edges
    // once when the ray passes through it. Level edges are skipped, which keeps the division below
    // sound.
    if ((a.y > s.y) != (b.y > s.y) && std::fabs(double(b.y) - a.y) > EPSILON) {
      const double x = a.x + (double(s.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      if (x > s.x) inside = !inside;
    }
  }
  if (inside) return true;
  for (size_t i = 0; i < n; ++i) {
    if (segment_distance(s, outline[i], outline[(i + 1) % n]) <= AIM_TOLERANCE_PIXELS) return true;
  }
  return false;
}

double ProceduralSwordForge::blade_aim_tolerance() const {
  // Turns the pixel tolerance into blade units: doubling the scale halves it, until the floor of
  // 0.08 holds. A scale below 1 counts as 1, so an unset scale cannot blow the result up.
  return std::max(0.08, AIM_TOLERANCE_PIXELS / std::max(blade_scale_, 1.0));
}

bool ProceduralSwordForge::begin_strike_hold_at_blade_point(Vector2 blade_position,
                                                            int pointer_id) {
  // Skips the tests against the anvil and the outline that a screen press goes through; here
  // aim_at_blade_point alone decides whether the point will do.
  return begin_strike_hold(blade_position, blade_to_screen(blade_position), pointer_id);
}

bool ProceduralSwordForge::begin_strike_hold_at_screen_position(Vector2 screen_position,
                                                                int pointer_id) {
  return begin_strike_hold_from_screen(screen_position, pointer_id);
}

bool ProceduralSwordForge::begin_strike_hold_from_screen(Vector2 s, int pointer) {
  if (!s.is_finite() || !anvil_rect_.has_point(s) || !screen_point_hits_live_blade(s)) return false;
  // Both forms of the point are passed on: the blade position for the aim, the screen position for
  // placing the gauge.
  return begin_strike_hold(screen_to_blade(s), s, pointer);
}

bool ProceduralSwordForge::begin_strike_hold(Vector2 b, Vector2 origin, int pointer) {
  // A running hold is not taken over, so a second finger cannot move the point or restart the
  // sweep.
  if (is_finished() || hold_active_) return false;
  // Aimed before any hold state is written, so a refused point leaves that state as it was.
  if (!aim_at_blade_point(b)) return false;
  // Must be set before update_strike_preview is called, which clears the preview while no hold is
  // active.
  hold_active_ = true;
  hold_owner_ = pointer;
  hold_elapsed_ = 0.0;
  hold_origin_ = origin;
  // Phase 0 is where the sweep stands at minimum power, so phase and power start in agreement.
  swing_phase_ = 0.0;
  swing_power_ = HOLD_MIN_POWER;
  position_hold_gauge(origin);
  update_strike_preview();
  sync_geometry_nodes();
  pulse_haptic(10);
  set_feedback("Release to strike", COLOR_TEXT, 0.64);
  update_button_state();
  update_labels();
  rebuild_marker_nodes();
  queue_redraw();
  return true;
}

bool ProceduralSwordForge::release_strike_hold_for_pointer(int pointer) {
  // Wants the exact owner, unlike release_strike_hold, which also accepts NO_POINTER_ID. True
  // means that the hold was released; the strike's own record is dropped.
  if (!hold_active_ || hold_owner_ != pointer) return false;
  release_strike_hold(pointer);
  return true;
}

Dictionary ProceduralSwordForge::release_strike_hold(int pointer_id) {
  ForgeStrikeResult refused;
  if (!hold_active_) {
    refused.message = "No held strike is active.";
    return refused.to_dictionary();
  }
  if (pointer_id != NO_POINTER_ID && pointer_id != hold_owner_) {
    refused.message = "Another pointer owns the held strike.";
    return refused.to_dictionary();
  }
  // The hold ends before the strike, so code that the strike runs sees no active hold. The power
  // stays where the sweep left it, and that is what strikes.
  hold_active_ = false;
  hold_owner_ = NO_POINTER_ID;
  hold_elapsed_ = 0.0;
  Dictionary strike = strike_at_current_power();
  hold_origin_ = Vector2();
  update_button_state();
  update_labels();
  rebuild_marker_nodes();
  queue_redraw();
  return strike;
}

bool ProceduralSwordForge::cancel_strike_hold(int pointer_id) {
  // NO_POINTER_ID cancels whoever owns the hold. A release sets the owner to NO_POINTER_ID, so
  // after it a call naming a pointer is refused here.
  if (pointer_id != NO_POINTER_ID && pointer_id != hold_owner_) return false;
  // An aim without a hold can be cancelled too.
  if (!hold_active_ && !has_aim_) return false;
  end_hold_silently();
  clear_aim();
  swing_phase_ = 0.0;
  swing_power_ = HOLD_MIN_POWER;
  clear_strike_preview();
  sync_geometry_nodes();
  set_feedback("Strike canceled", COLOR_TEXT_DIM, 0.72);
  update_button_state();
  rebuild_marker_nodes();
  queue_redraw();
  return true;
}

void ProceduralSwordForge::advance_hold(double delta) {
  hold_elapsed_ += delta;
  // The phase wraps into 0 up to 1, also for a negative speed. A multiplier of 0.25 makes a cycle
  // take four times as long.
  swing_phase_ =
      engine::fposmod(swing_phase_ + delta * SWING_CYCLES_PER_SECOND * swing_speed_multiplier, 1.0);
  // A triangle wave: phase 0.25 gives 0.5, phase 0.5 gives 1 and phase 0.75 gives 0.5 again, so
  // the power climbs and falls evenly between HOLD_MIN_POWER and 1.
  const double sweep = 1.0 - std::fabs(2.0 * swing_phase_ - 1.0);
  swing_power_ = HOLD_MIN_POWER + (1.0 - HOLD_MIN_POWER) * sweep;
  update_strike_preview();
}

void ProceduralSwordForge::position_hold_gauge(Vector2 s) {
  const Rect2& a = anvil_rect_;
  const Vector2 wh = draw_size();
  const double available = std::min(a.size.x, a.size.y);
  // A drawing area of 1280 by 720 gives 129.6 pixels. An anvil only 120 pixels on its short side
  // then cuts this to 92, and 76 is the least that cut can reach.
  double size = engine::clampf(std::min(wh.x, wh.y) * 0.18, 104.0, 142.0);
  size = std::min(size, std::max(76.0, available - 28.0));
  const double half = size / 2.0;
  const double offset = std::max(HOLD_GAUGE_OFFSET, size * 0.86);
  double cx = s.x;
  double cy = s.y - offset;
  const Vector2 lo = a.position + Vector2(half + 12.0, half + 12.0);
  const Vector2 hi = a.end() - Vector2(half + 12.0, half + 12.0);
  // The gauge goes above the press, and below it when there is too little room at the top.
  if (cy < lo.y) cy = s.y + offset;
  // On an anvil too small for gauge and margin the limits cross over, and the centre is used
  // instead of a clamp.
  cx = hi.x >= lo.x ? engine::clampf(cx, lo.x, hi.x) : a.get_center().x;
  cy = hi.y >= lo.y ? engine::clampf(cy, lo.y, hi.y) : a.get_center().y;
  Rect2 gauge = square_at(Vector2(cx, cy), size);
  const Rect2 reserved = reserved_rect_.grow(18.0);
  // Moves the gauge to the left of the reserved area. This may bring it over the mode button,
  // which is why the button is tested afterwards.
  if (overlaps(gauge, reserved)) {
    cx = reserved.position.x - half - 14.0;
    if (hi.x >= lo.x) cx = engine::clampf(cx, lo.x, hi.x);
    gauge = square_at(Vector2(cx, cy), size);
  }
  const Rect2 mode = mode_button_rect_.grow(14.0);
  if (overlaps(gauge, mode)) {
    const Vector2 above(cx, mode.position.y - half - 12.0);
    const Rect2 candidate = square_at(above, size);
    // The place above the button is taken only if it lies 10 pixels inside the anvil and clear of
    // the reserved area; otherwise the gauge goes to the button's right.
    if (encloses(a.grow(-10.0), candidate) && !overlaps(candidate, reserved)) {
      gauge = candidate;
    } else {
      cx = mode.end().x + half + 12.0;
      if (hi.x >= lo.x) cx = engine::clampf(cx, lo.x, hi.x);
      gauge = square_at(Vector2(cx, cy), size);
    }
  }
  hold_gauge_ = gauge;
}

void ProceduralSwordForge::clear_strike_preview() {
  strike_preview_ = ForgePreview();
  preview_polygon_.clear();
}

void ProceduralSwordForge::update_strike_preview() {
  if (!hold_active_ || !has_aim_ || is_finished()) {
    clear_strike_preview();
    return;
  }
  ForgePreview preview = model_.preview_strike(selected_hit_, swing_power_);
  // A refused strike, or one with fewer than two sections, shows no preview at all rather than the
  // last one.
  if (!preview.accepted || preview.sections.size() < 2) {
    clear_strike_preview();
    return;
  }
  strike_preview_ = std::move(preview);
  // The predicted outline: upper edge base to tip, lower edge tip to base.
  const std::vector<Vector2>& predicted = strike_preview_.polygon;
  const std::vector<Vector2> live = model_.get_polygon();
  // Blending pairs points by index, so outlines of different sizes cannot be mixed and the
  // prediction is shown as it is.
  if (live.empty() || live.size() != predicted.size()) {
    preview_polygon_ = predicted;
    return;
  }
  // Draws the outline part of the way from the live shape to the predicted one: a blend of 0 would
  // show the live blade, 1 the full prediction. strike_preview_ keeps the unblended values.
  preview_polygon_.resize(live.size());
  for (size_t i = 0; i < live.size(); ++i)
    preview_polygon_[i] = live[i] + (predicted[i] - live[i]) * PREVIEW_VISUAL_BLEND;
}

}  // namespace vellicor
