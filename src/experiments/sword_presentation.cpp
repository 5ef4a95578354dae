/*
 * Animates a sword display with two independently clocked nodes, draws a shader-lit glow, and fits
 * the whole stage into the root control. In the star burst and the placeholder, _process advances
 * a private running time and queues a redraw, and _draw then derives its picture from that time
 * alone, so setting the running time reproduces a given picture. The scene root holds no clock: it
 * refits the stage when it becomes ready and on later resizes, and paints the backdrop behind it.
 * The summary getters only report values and change nothing.
 */
#include "experiments/sword_presentation.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/marker_2d.h"
#include "engine/render/shader_material.h"
#include "engine/ui/texture_rect.h"
#include "experiments/demo_drawing.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;

namespace {

Vector2 polar(double angle, double radius) {
  return Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
}

Color times_alpha(Color c, double alpha) {
  return c.with_alpha(c.a * alpha);
}

}  // namespace

// --- gold star burst ---------------------------------------------------------

GoldStarBurstEffect::Star GoldStarBurstEffect::star_at(int i, double time) const {
  // Everything below depends only on `i`, `time` and the public settings, with hashes in place of
  // stored random numbers, so a star keeps its place and phase from frame to frame without
  // per-star state.
  const double H = weapon_height, W = weapon_half_width;
  // The floor of 0.1 s keeps the modulo and the division by Y valid when the cycle is set to zero
  // or below.
  const double Y = std::max(burst_cycle_seconds, 0.1);
  const double T = std::isfinite(time) ? time : 0.0;
  const double s = i + 1;
  Star star;
  // The hash delays each star by up to 0.72 of a cycle so they don't pop together. With Y = 1.25,
  // a hash of 0.5 and T = 1.0, the sum is 1.45, which wraps to 0.20 and gives an age of 0.16.
  star.age = floored_mod(T + hash_unit(19.31 * s) * 0.72 * Y, Y) / Y;
  const double a = star.age;
  // Fades in over the first tenth of the cycle, holds until 0.34 and is gone by 0.74; at age 0.54
  // alpha is 0.5. Being zero at both ends hides the jump in position when the age wraps.
  star.alpha = engine::smoothstep(0.0, 0.1, a) * (1.0 - engine::smoothstep(0.34, 0.74, a));
  const double side = i % 2 == 0 ? -1.0 : 1.0;
  // Even stars sit left of the weapon and odd ones right. Over a cycle a star drifts 12 px outward
  // and 8 px up (y grows downward), with a 2 px sway that runs on the unwrapped time.
  star.center = Vector2(side * engine::lerp(0.38 * W, W, hash_unit(11.53 * s)),
                        engine::lerp(-0.43 * H, 0.45 * H, hash_unit(7.17 * s))) +
                Vector2(12 * side * a, -8 * a + 2 * std::sin(4 * (T + s)));
  // The size follows alpha, from 0.35 to 1.17 of the star's base radius, so it swells as it
  // appears and shrinks as it fades.
  star.radius = engine::lerp(min_star_radius, max_star_radius, hash_unit(3.71 * s)) *
                (0.35 + 0.82 * star.alpha);
  star.rotation = 0.73 * s + 0.75 * T;
  return star;
}

engine::Dictionary GoldStarBurstEffect::get_burst_summary() const {
  engine::Dictionary d;
  d.set("star_count", int64_t(star_count));
  d.set("burst_cycle_seconds", burst_cycle_seconds);
  d.set("weapon_height", weapon_height);
  d.set("weapon_half_width", weapon_half_width);
  d.set("style", "gold_pop_bursts");
  return d;
}

void GoldStarBurstEffect::_process(double delta) {
  time_ += delta;
  queue_redraw();
}

void GoldStarBurstEffect::_draw() {
  const int n = std::max(star_count, 1);
  for (int i = 0; i < n; ++i) {
    const Star s = star_at(i, time_);
    if (!is_star_drawn(s)) continue;
    std::vector<Vector2> p;
    p.reserve(9);
    // Long and short radii alternate over eight vertices, which makes four points; the quarter
    // turn back puts the first one straight up at rotation 0.
    for (int j = 0; j < 8; ++j) {
      double angle = s.rotation + 2.0 * M_PI * j / 8 - M_PI / 2;
      p.push_back(s.center + polar(angle, j % 2 == 0 ? s.radius : 0.28 * s.radius));
    }
    draw_colored_polygon(p, times_alpha(star_color, s.alpha), {}, nullptr, true);
    // The polygon fill closes itself but a polyline does not, so the first point is repeated only
    // after the fill. This is the ninth point reserved above.
    p.push_back(p.front());
    draw_polyline(p, Color(0.38, 0.23, 0.04, 0.22 * s.alpha), 1.0, true);
    draw_circle(s.center, 0.22 * s.radius, times_alpha(star_core_color, s.alpha), true, -1.0, true);
    // The rays share the directions of the four points. At age 0 they run from about 1.07 to 1.45
    // radii, just clear of the tips, then move outward and dim with age.
    const double rt = s.radius * (1.45 + 0.8 * s.age);
    const double at = s.alpha * (1.0 - 0.45 * s.age);
    for (int k = 0; k < 4; ++k) {
      double angle = s.rotation + 2.0 * M_PI * k / 4;
      draw_line(s.center + polar(angle, 0.74 * rt), s.center + polar(angle, rt),
                times_alpha(ray_color, at), 1.4, true);
    }
  }
}

// --- sword placeholder ---------------------------------------------------------

void SwordHoverPlaceholder::_process(double delta) {
  time_ += delta;
  queue_redraw();
}

void SwordHoverPlaceholder::_draw() {
  const double L = blade_length, B = blade_width;
  // Every part is offset by `o`, so the sword bobs as one piece, 3 px each way with a period of
  // about 3 s.
  const Vector2 o(0.0, 3.0 * std::sin(2.1 * time_));
  // The blade sits off centre, with more of it on the tip side: a length of 214 runs from about
  // -72.8 to 102.7. The taper to the tip takes the last 18 px whatever the length.
  const double x0 = -0.34 * L, x1 = 0.48 * L;
  std::vector<Vector2> blade = {o + Vector2(x0, -0.5 * B), o + Vector2(x1 - 18, -0.42 * B),
                                o + Vector2(x1, 0), o + Vector2(x1 - 18, 0.42 * B),
                                o + Vector2(x0, 0.5 * B)};
  draw_colored_polygon(blade, blade_color, {}, nullptr, true);
  blade.push_back(blade.front());
  draw_polyline(blade, blade_shadow_color, 2.0, true);
  draw_line(o + Vector2(x0 + 8, 0), o + Vector2(x1 - 24, 0), Color(1.0, 0.96, 0.72, 0.42), 2.0,
            false);
  draw_line(o + Vector2(x0 - 8, -0.5 * hilt_height), o + Vector2(x0 - 8, 0.5 * hilt_height),
            hilt_color, hilt_width, true);
  draw_line(o + Vector2(x0 - 52, 0), o + Vector2(x0 - 10, 0), hilt_color, 12.0, true);
  draw_circle(o + Vector2(x0 - 58, 0), pommel_radius, hilt_color, true, -1.0, true);
}

// --- glow ----------------------------------------------------------------------

void SwordHeroGlow::_draw() {
  // Without its shader the glow would be a white box: draw nothing instead.
  if (!get_material() || !get_material()->get_shader()) return;
  draw_rect(engine::Rect2(glow_size * -0.5f, glow_size), Color(1, 1, 1, 1));
}

// --- scene root ------------------------------------------------------------------

const Color SmugSwordPresentationScene::BACKDROP_COLOR(0.58, 0.51, 0.38, 1.0);
const Color SmugSwordPresentationScene::BACKDROP_EDGE_COLOR(0.22, 0.17, 0.11, 0.34);
const Color SmugSwordPresentationScene::GRAIN_COLOR(0.16, 0.11, 0.06, 0.13);

// Falls back to the design size while the control has no usable area, so fitting and drawing get a
// real size.
Vector2 SmugSwordPresentationScene::available_size() const {
  Vector2 s = get_size();
  return s.x <= 0 || s.y <= 0 ? viewport_size : s;
}

// The smaller ratio wins, so the whole stage stays visible, and the spare space is split evenly.
// For a 1280 x 720 stage in 1920 x 720, the scale is min(1.5, 1) = 1 and the offset is (320, 0).
SmugSwordPresentationScene::StageFit SmugSwordPresentationScene::fit_for(Vector2 available) const {
  if (available.x <= 0 || available.y <= 0) available = viewport_size;
  StageFit fit;
  // A stage without area gets the default fit, scale 1 at the origin, instead of a division by
  // zero.
  if (viewport_size.x <= 0 || viewport_size.y <= 0) return fit;
  fit.scale = std::min(available.x / viewport_size.x, available.y / viewport_size.y);
  fit.offset = (available - viewport_size * float(fit.scale)) * 0.5f;
  return fit;
}

void SmugSwordPresentationScene::layout_scene() {
  auto* stage = get_node_as<engine::Control>(STAGE_PATH);
  if (!stage) return;
  StageFit fit = fit_for(available_size());
  stage->set_position(fit.offset);
  // The stage keeps its design size and only its scale changes, so its children can stay placed in
  // stage pixels at any window size.
  stage->set_size(viewport_size);
  stage->set_scale(Vector2(fit.scale, fit.scale));
}

void SmugSwordPresentationScene::_ready() {
  layout_scene();
  queue_redraw();
}

void SmugSwordPresentationScene::_notification(int what) {
  Control::_notification(what);
  // Resizes that arrive before the node is ready are skipped; _ready does the first layout itself.
  if (what == engine::NOTIFICATION_RESIZED && is_node_ready()) {
    layout_scene();
    queue_redraw();
  }
}

void SmugSwordPresentationScene::_draw() {
  // Uses the full available size and not the fitted stage, so the backdrop also fills the
  // letterbox margins.
  draw_grain_backdrop(*this, available_size());
}

engine::Dictionary SmugSwordPresentationScene::get_presentation_summary() const {
  engine::Dictionary d;
  d.set("character_asset", MIRRORED_CHARACTER_PATH);
  d.set("character_is_mirrored", true);
  auto* character = get_node_as<engine::TextureRect>(CHARACTER_PATH);
  // A missing character or anchor node yields a default value, so the record has the same keys
  // either way.
  d.set("character_rect", character ? character->get_rect() : engine::Rect2());
  auto* anchor = get_node_as<engine::Marker2D>(ANCHOR_PATH);
  d.set("sword_anchor_position", anchor ? anchor->get_position() : Vector2());
  d.set("sword_anchor_path", ANCHOR_PATH);
  d.set("sword_glow_path", GLOW_PATH);
  d.set("sword_glow_shader", HERO_GLOW_SHADER_PATH);
  d.set("sword_glow_source_url", HERO_GLOW_SOURCE_URL);
  d.set("star_burst_path", BURST_PATH);
  d.set("star_burst_shader", PAPER_MARK_SHADER_PATH);
  d.set("star_burst_style", "gold_pop_bursts");
  d.set("sword_placeholder_path", PLACEHOLDER_PATH);
  d.set("root_halo_enabled", false);
  d.set("sword_glow_style", "cc0_laser_blaster_glow");
  return d;
}

}  // namespace vellicor
