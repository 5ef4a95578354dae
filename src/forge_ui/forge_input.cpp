/*
 * Turns pointer events into commands for a hold, tests a point against an outline, swings the
 * strike power while the hold lasts, and works out the gauge's place and the predicted outline.
 * The two event readers are const: they only report a command, and the hold changes when start or
 * stop is called. start records the owning pointer, which the readers compare against later
 * events, and sets the power to its minimum. sweep then moves the power, and update_preview reads
 * it, so a preview matches the current power only if it is updated after the sweep.
 */
#include "forge_ui/forge_input.h"

#include <cmath>
#include <optional>

#include "engine/input/pointer_event.h"
#include "forge/forge_blade_model.h"
#include "forge_ui/forge_layout.h"

namespace vellicor {

using engine::Rect2;
using engine::Vector2;
using Kind = ForgeInput::PointerCommand::Kind;

namespace {

// The nearest point is clamped to the segment's ends: from (13, 4) to the segment (0, 0)-(10, 0),
// t is 1.3, cut to 1, and the distance is 5. A segment of almost no length is measured as a point,
// which avoids dividing by zero.
double segment_distance(Vector2 s, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const double len2 = ab.length_squared();
  if (len2 <= ForgeInput::EPSILON) return s.distance_to(a);
  const double t = engine::clampf((s - a).dot(ab) / len2, 0.0, 1.0);
  return s.distance_to(a + ab * t);
}

// Overlap of positive area: touching edges do not count.
bool overlaps(const Rect2& a, const Rect2& b) {
  return a.position.x < b.end().x && b.position.x < a.end().x && a.position.y < b.end().y &&
         b.position.y < a.end().y;
}

// Shared edges count as enclosed.
bool encloses(const Rect2& outer, const Rect2& inner) {
  return inner.position.x >= outer.position.x && inner.position.y >= outer.position.y &&
         inner.end().x <= outer.end().x && inner.end().y <= outer.end().y;
}

Rect2 square_at(Vector2 centre, double size) {
  return Rect2(centre.x - size / 2.0, centre.y - size / 2.0, size, size);
}

}  // namespace

// --- pointer events ------------------------------------------------------------------

// A finger is its own pointer; the mouse is one pointer whatever its button.
ForgeInput::PointerCommand ForgeInput::read_screen_event(const engine::InputEvent& event) const {
  const std::optional<engine::PointerEvent> p = engine::read_pointer(event);
  if (!p) return {};
  // Pointer positions arrive local to the screen; the screen's own points are local too.
  const int pointer = p->touch ? p->finger : MOUSE_POINTER_ID;
  // A press is reported even while another pointer holds; this reader compares owners only for
  // moves.
  if (p->is_primary_press()) return {Kind::BEGIN, p->position, pointer};
  if (p->is_primary_release())
    return {p->canceled ? Kind::CANCEL : Kind::RELEASE, p->position, pointer};
  if (p->touch && p->phase == engine::PointerEvent::Phase::MOVE && active_ && owner_ == pointer)
    return {Kind::SWALLOW, p->position, pointer};
  return {};
}

// Answers only for the pointer that owns the running hold, and a press never begins one here.
ForgeInput::PointerCommand ForgeInput::read_window_event(const engine::InputEvent& event) const {
  if (!active_) return {};
  const std::optional<engine::PointerEvent> p = engine::read_pointer(event);
  if (!p) return {};
  const int pointer = p->touch ? p->finger : MOUSE_POINTER_ID;
  if (pointer != owner_) return {};
  if (p->is_primary_release())
    return {p->canceled ? Kind::CANCEL : Kind::RELEASE, p->position, pointer};
  if (p->touch && p->phase == engine::PointerEvent::Phase::MOVE)
    return {Kind::SWALLOW, p->position, pointer};
  return {};
}

// --- hit test -------------------------------------------------------------------------

bool ForgeInput::hits_outline(const std::vector<Vector2>& outline, Vector2 s) {
  if (outline.size() < 3) return false;
  bool inside = false;
  const size_t n = outline.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = outline[j];
    const Vector2 b = outline[i];
    // Even-odd count of the edges crossed to the right of the point. The half-open comparison
    // counts a corner shared by a rising pair of edges once and skips level edges, so the division
    // below has a height to divide by.
    if ((a.y > s.y) != (b.y > s.y) && std::fabs(double(b.y) - a.y) > EPSILON) {
      const double x = a.x + (double(s.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      if (x > s.x) inside = !inside;
    }
  }
  // Outside points still hit when close to an edge; the modulo closes the outline from last point
  // to first.
  if (inside) return true;
  for (size_t i = 0; i < n; ++i) {
    if (segment_distance(s, outline[i], outline[(i + 1) % n]) <= AIM_TOLERANCE_PIXELS) return true;
  }
  return false;
}

// Converts the pixel tolerance to blade units: a larger scale gives a smaller value, but never
// under 0.08.
double ForgeInput::aim_tolerance(double blade_scale) {
  return std::max(0.08, AIM_TOLERANCE_PIXELS / std::max(blade_scale, 1.0));
}

// --- the hold and its sweep ----------------------------------------------------------

void ForgeInput::start(int pointer, Vector2 origin) {
  active_ = true;
  owner_ = pointer;
  elapsed_ = 0.0;
  origin_ = origin;
  reset_power();
}

// Power and phase stay as they were until the next start resets them.
void ForgeInput::stop() {
  active_ = false;
  owner_ = NO_POINTER_ID;
  elapsed_ = 0.0;
  origin_ = Vector2();
}

void ForgeInput::reset_power() {
  phase_ = 0.0;
  power_ = HOLD_MIN_POWER;
}

// Also sets the phase on the rising half of the sweep, so that sweeping goes on from this power.
// Halfway between minimum and full, n is 0.5 and the phase 0.25, which sweep turns back into the
// same power. A power below the minimum is kept, but its phase is 0.
void ForgeInput::set_power(double power) {
  power_ = engine::clampf(power, 0.0, 1.0);
  const double n = (std::max(HOLD_MIN_POWER, power) - HOLD_MIN_POWER) / (1.0 - HOLD_MIN_POWER);
  phase_ = engine::clampf(n / 2.0, 0.0, 0.5);
}

void ForgeInput::sweep(double delta, double speed_multiplier) {
  elapsed_ += delta;
  phase_ = engine::fposmod(phase_ + delta * SWING_CYCLES_PER_SECOND * speed_multiplier, 1.0);
  // A triangle wave: phase 0 gives the minimum, 0.5 full power, and 0.75 is halfway down again.
  const double wave = 1.0 - std::fabs(2.0 * phase_ - 1.0);
  power_ = HOLD_MIN_POWER + (1.0 - HOLD_MIN_POWER) * wave;
}

// --- the gauge ----------------------------------------------------------------------

void ForgeInput::reset_gauge(const Rect2& anvil) {
  gauge_ = Rect2(anvil.position.x + 18, anvil.end().y - 132, 118, 118);
}

void ForgeInput::place_gauge(Vector2 s, const ForgeLayout& layout) {
  const Rect2& a = layout.anvil;
  const Vector2 wh = layout.size;
  const double available = std::min(a.size.x, a.size.y);
  // On a 1280 by 720 layout this gives 129.6; an anvil only 120 high then cuts it to 92.
  double size = engine::clampf(std::min(wh.x, wh.y) * 0.18, 104.0, 142.0);
  size = std::min(size, std::max(76.0, available - 28.0));
  const double half = size / 2.0;
  const double offset = std::max(HOLD_GAUGE_OFFSET, size * 0.86);
  double cx = s.x;
  double cy = s.y - offset;
  const Vector2 lo = a.position + Vector2(half + 12.0, half + 12.0);
  const Vector2 hi = a.end() - Vector2(half + 12.0, half + 12.0);
  // No room above the point, so the gauge goes below it.
  if (cy < lo.y) cy = s.y + offset;
  // Where the anvil is too small for the margins, lo passes hi and the range is empty, so the
  // centre is used instead.
  cx = hi.x >= lo.x ? engine::clampf(cx, lo.x, hi.x) : a.get_center().x;
  cy = hi.y >= lo.y ? engine::clampf(cy, lo.y, hi.y) : a.get_center().y;
  Rect2 gauge = square_at(Vector2(cx, cy), size);
  const Rect2 reserved = layout.reserved.grow(18.0);
  if (overlaps(gauge, reserved)) {
    cx = reserved.position.x - half - 14.0;
    if (hi.x >= lo.x) cx = engine::clampf(cx, lo.x, hi.x);
    gauge = square_at(Vector2(cx, cy), size);
  }
  const Rect2 mode = layout.mode_button.grow(14.0);
  if (overlaps(gauge, mode)) {
    const Vector2 above(cx, mode.position.y - half - 12.0);
    const Rect2 candidate = square_at(above, size);
    // Above the button is taken only if the gauge stays within the anvil and off the reserved
    // area; otherwise it moves to the button's right at its earlier height.
    if (encloses(a.grow(-10.0), candidate) && !overlaps(candidate, reserved)) {
      gauge = candidate;
    } else {
      cx = mode.end().x + half + 12.0;
      if (hi.x >= lo.x) cx = engine::clampf(cx, lo.x, hi.x);
      gauge = square_at(Vector2(cx, cy), size);
    }
  }
  gauge_ = gauge;
}

// --- the preview --------------------------------------------------------------------

void ForgeInput::clear_preview() {
  preview_ = ForgePreview();
  preview_polygon_.clear();
}

void ForgeInput::update_preview(const ForgeBladeModel& model, bool has_aim, Vector2 hit,
                                bool finished) {
  if (!active_ || !has_aim || finished) {
    clear_preview();
    return;
  }
  ForgePreview preview = model.preview_strike(hit, power_);
  if (!preview.accepted || preview.sections.size() < 2) {
    clear_preview();
    return;
  }
  preview_ = std::move(preview);
  // The predicted outline: upper edge base to tip, lower edge tip to base.
  const std::vector<Vector2>& predicted = preview_.polygon;
  const std::vector<Vector2> live = model.get_polygon();
  // Points are blended by index, so both outlines need the same count; otherwise the prediction is
  // shown unblended.
  if (live.empty() || live.size() != predicted.size()) {
    preview_polygon_ = predicted;
    return;
  }
  preview_polygon_.resize(live.size());
  for (size_t i = 0; i < live.size(); ++i)
    preview_polygon_[i] = live[i] + (predicted[i] - live[i]) * PREVIEW_VISUAL_BLEND;
}

}  // namespace vellicor
