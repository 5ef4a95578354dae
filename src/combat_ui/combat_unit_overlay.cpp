/*
 * Holds a unit's bounds, hit points and target flags, and derives the bar, ring and hit rectangles
 * from them on demand. Setters store a value and queue a redraw; those that affect the bar also
 * pass its figures to the child bar. Drawing paints the ring, and a plain bar only when no child
 * bar is found.
 */
#include "combat_ui/combat_unit_overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat_ui/combat_parchment_health_bar.h"

namespace vellicor {

using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {
const Color BAR_SHADE{0.04, 0.02, 0.01, 0.48};
constexpr int RING_SEGMENTS = 48;
}  // namespace

CombatUnitOverlay::CombatUnitOverlay() : CombatUnitOverlay("UnitOverlay") {}

CombatUnitOverlay::CombatUnitOverlay(std::string name) : engine::Node2D(std::move(name)) {
  // Nothing here changes from frame to frame; the setters ask for each redraw.
  set_process(false);
  set_physics_process(false);
}

void CombatUnitOverlay::_ready() {
  sync_health_bar();
  queue_redraw();
}

CombatParchmentHealthBar* CombatUnitOverlay::find_health_bar() {
  // The child can be looked up only inside the tree, and once found it is kept. Setters called
  // earlier just store their values, which _ready then passes to the bar.
  if (!health_bar_ && is_inside_tree())
    health_bar_.reset(get_node_as<CombatParchmentHealthBar>("HealthBar"));
  return health_bar_.get();
}

CombatParchmentHealthBar* CombatUnitOverlay::get_health_bar() const {
  return health_bar_.get();
}

void CombatUnitOverlay::sync_health_bar() {
  CombatParchmentHealthBar* bar = find_health_bar();
  if (!bar) return;
  bar->set_z_index(2);
  bar->set_bar_rect(get_health_bar_rect());
  bar->set_health(current_hp_, max_hp_);
}

void CombatUnitOverlay::set_unit_bounds(Rect2 unit_bounds) {
  unit_bounds_ = unit_bounds;
  sync_health_bar();
  queue_redraw();
}

void CombatUnitOverlay::set_health(int64_t current_hp, int64_t max_hp) {
  max_hp_ = std::max<int64_t>(1, max_hp);
  current_hp_ = std::clamp<int64_t>(current_hp, 0, max_hp_);
  sync_health_bar();
  queue_redraw();
}

void CombatUnitOverlay::set_targetable(bool targetable) {
  if (targetable == targetable_) return;
  targetable_ = targetable;
  queue_redraw();
}

void CombatUnitOverlay::set_selected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  queue_redraw();
}

double CombatUnitOverlay::get_health_ratio() const {
  // Converting before the division keeps the fraction: 1 of 3 gives 0.333, where integers would
  // give 0.
  return std::clamp(double(current_hp_) / double(std::max<int64_t>(1, max_hp_)), 0.0, 1.0);
}

void CombatUnitOverlay::set_display_scale(double scale) {
  // The scale is a divisor in get_health_bar_rect, so zero, negative, infinite and NaN values
  // become 1.
  const double s = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
  if (s == display_scale_) return;
  display_scale_ = s;
  sync_health_bar();
  queue_redraw();
}

Rect2 CombatUnitOverlay::get_health_bar_rect() const {
  // Marks shrink with small board tiles; the bar would shrink to a hair.
  const Vector2 size(std::max<double>(health_bar_size.x, MIN_SCREEN_BAR_SIZE.x / display_scale_),
                     std::max<double>(health_bar_size.y, MIN_SCREEN_BAR_SIZE.y / display_scale_));
  // At scale 0.25 the default 54 by 7 bar becomes 96 by 16 (24 / 0.25 and 4 / 0.25). Above default
  // bounds that start at y = -136, with a gap of 10, its top lies at -162, so the bar grows
  // upward, away from the figure.
  return Rect2(-size.x / 2.0, unit_bounds_.position.y - health_bar_gap - size.y, size.x, size.y);
}

Rect2 CombatUnitOverlay::get_target_hit_bounds() const {
  // With the defaults the padded bounds span y from -154 to 34 and the grown bar starts at -161,
  // which merges to a rectangle at (-58, -161) of 116 by 195.
  return unit_bounds_.grow(target_padding).merge(get_health_bar_rect().grow(8.0));
}

Vector2 CombatUnitOverlay::get_target_ring_center() const {
  return unit_bounds_.grow(10.0).get_center();
}

double CombatUnitOverlay::get_target_ring_radius() const {
  const Rect2 ring = unit_bounds_.grow(10.0);
  // The default bounds grow to 100 by 172, so the radius is 82.56, or 86 when selected.
  return std::max(ring.size.x, ring.size.y) * (selected_ ? 0.5 : 0.48);
}

Dictionary CombatUnitOverlay::get_health_bar_shader_parameters() const {
  if (const CombatParchmentHealthBar* bar = health_bar_.get()) return bar->get_shader_parameters();
  return Dictionary{
      {"shader_path", ""},
      {"hp_ratio", get_health_ratio()},
      {"current_hp", double(current_hp_)},
      {"max_hp", double(max_hp_)},
      {"bar_size", health_bar_size},
  };
}

void CombatUnitOverlay::_draw() {
  if (targetable_)
    draw_arc(get_target_ring_center(), get_target_ring_radius(), 0.0, 2.0 * std::numbers::pi,
             RING_SEGMENTS + 1, target_ring_color, selected_ ? 4.0 : 2.6, true);
  // A child bar replaces the plain one; without this return both would be drawn in the same place.
  if (find_health_bar()) return;
  const Rect2 bar = get_health_bar_rect();
  const double ratio = get_health_ratio();
  draw_rect(bar.grow(2.0), BAR_SHADE, true);
  draw_rect(bar, health_back_color, true);
  // The low colour includes its limit: 33 of 100 is low, 34 is not. At zero only the back and
  // border show.
  if (ratio > 0.0)
    draw_rect(Rect2(bar.position, Vector2(bar.size.x * ratio, bar.size.y)),
              ratio <= LOW_HEALTH_RATIO ? health_low_fill_color : health_fill_color, true);
  draw_rect(bar, health_border_color, false, 1.5);
}

}  // namespace vellicor
