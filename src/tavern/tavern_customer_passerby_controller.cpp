/*
 * Keeps one age in seconds per walking figure and derives the rest from it: age gives progress,
 * progress a baseline point, the point a sprite rectangle, and that rectangle clipped to the
 * window gives the draw plan. _process spawns, ages and removes figures and asks for a redraw;
 * _draw and the snapshots compute their plans through the same methods, so they agree.
 */
#include "tavern/tavern_customer_passerby_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

TavernCustomerPasserbyController::TavernCustomerPasserbyController()
    : TavernCustomerPasserbyController("TavernCustomerPasserbyController") {}
TavernCustomerPasserbyController::TavernCustomerPasserbyController(std::string name)
    : Node2D(std::move(name)) {}

bool TavernCustomerPasserbyController::spawn_customer() {
  if (!customer_texture || get_active_customer_count() >= max_active_customers) return false;
  ages_.push_back(0.0);
  queue_redraw();
  return true;
}

double TavernCustomerPasserbyController::get_spawn_countdown() const {
  // Until the first _process has copied initial_delay into countdown_, the delay itself is
  // reported.
  return countdown_started_ ? countdown_ : std::max(initial_delay, 0.0);
}

double TavernCustomerPasserbyController::progress_for_age(double age) const {
  // Written as a negation so that NaN is caught along with zero and negative durations, before the
  // division.
  if (!(travel_duration > 0)) return 1.0;
  return std::clamp(age / travel_duration, 0.0, 1.0);
}

Vector2 TavernCustomerPasserbyController::baseline_for_progress(double progress) const {
  return path_start + (path_end - path_start) * progress;
}

Rect2 TavernCustomerPasserbyController::sprite_rect_at(Vector2 baseline) const {
  if (!customer_texture) return Rect2();
  const Vector2 size = customer_texture->get_size() * customer_scale;
  return Rect2(baseline - Vector2(size.x / 2, size.y), size);
}

Dictionary TavernCustomerPasserbyController::get_customer_draw_plan(Vector2 baseline) const {
  if (!customer_texture || !(customer_scale > 0)) return Dictionary();
  const Rect2 sprite = sprite_rect_at(baseline);
  // Rectangles that only touch do not overlap.
  const double left = std::max(sprite.position.x, window_rect.position.x);
  const double top = std::max(sprite.position.y, window_rect.position.y);
  const double right =
      std::min(sprite.position.x + sprite.size.x, window_rect.position.x + window_rect.size.x);
  const double bottom =
      std::min(sprite.position.y + sprite.size.y, window_rect.position.y + window_rect.size.y);
  if (!(right > left) || !(bottom > top)) return Dictionary();
  const Rect2 overlap(left, top, right - left, bottom - top);
  // Moves the overlap into the sprite's own space and undoes the scale to get texture pixels. A
  // 100 x 300 texture at scale 0.5 with baseline (120, 268) covers x 95 to 145 and y 118 to 268;
  // the default window leaves (110, 118) sized 35 x 98, so the source is (30, 0) sized 70 x 196.
  const Rect2 source((overlap.position - sprite.position) / customer_scale,
                     overlap.size / customer_scale);
  return Dictionary{{"draw_rect", overlap}, {"source_rect", source}, {"sprite_rect", sprite}};
}

engine::Array TavernCustomerPasserbyController::get_customer_snapshots() const {
  engine::Array out;
  for (double age : ages_) {
    const double progress = progress_for_age(age);
    const Vector2 baseline = baseline_for_progress(progress);
    out.push_back(Dictionary{{"age", age},
                             {"progress", progress},
                             {"baseline_position", baseline},
                             {"sprite_rect", sprite_rect_at(baseline)},
                             {"draw_plan", get_customer_draw_plan(baseline)}});
  }
  return out;
}

void TavernCustomerPasserbyController::_process(double delta) {
  if (!countdown_started_) {
    // Read on the first frame, not in the constructor, so a delay set after construction still
    // counts.
    countdown_ = std::max(initial_delay, 0.0);
    countdown_started_ = true;
  }
  const double dt = std::isfinite(delta) ? std::max(delta, 0.0) : 0.0;
  bool spawned = false;
  if (auto_spawn && customer_texture) {
    countdown_ -= dt;
    // While the window is full the countdown keeps falling below zero, so the next figure comes as
    // soon as a place is free. Removal runs after this check, hence one frame later.
    if (countdown_ <= 0 && get_active_customer_count() < max_active_customers) {
      spawned = spawn_customer();
      countdown_ = spawn_interval;
    }
  }
  // Taken before the removals, so the frame in which the last figure leaves still redraws and
  // clears it.
  const bool any = spawned || !ages_.empty();
  // Runs backwards because erasing shifts only the later entries, which have already been aged.
  for (size_t i = ages_.size(); i-- > 0;) {
    ages_[i] += dt;
    if (ages_[i] >= travel_duration) ages_.erase(ages_.begin() + std::ptrdiff_t(i));
  }
  if (any) queue_redraw();
}

void TavernCustomerPasserbyController::_draw() {
  if (!customer_texture) return;
  const engine::Color tint(1, 1, 1, std::clamp(customer_alpha, 0.0, 1.0));
  for (double age : ages_) {
    const Dictionary plan = get_customer_draw_plan(baseline_for_progress(progress_for_age(age)));
    if (plan.empty()) continue;
    draw_texture_rect_region(customer_texture, plan.get_rect2("draw_rect"),
                             plan.get_rect2("source_rect"), tint);
  }
}

}  // namespace vellicor
