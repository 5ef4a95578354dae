// TavernCustomerPasserbyController: passers-by walking left to right along a
// baseline behind the tavern's window, drawn only where they show through
// the window's rectangle. One at a time at the defaults: the first after
// 1 s, each crossing in 5.2 s, the next on the frame after one has gone.
//
// Units: the node's local units (the hub's stage), y down; a figure's
// baseline point is its bottom centre. Texture rectangles in texture pixels.
#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Texture;
}

namespace vellicor {

class TavernCustomerPasserbyController : public engine::Node2D {
 public:
  TavernCustomerPasserbyController();
  explicit TavernCustomerPasserbyController(std::string name);
  std::string get_class_name() const override { return "TavernCustomerPasserbyController"; }

  std::shared_ptr<engine::Texture> customer_texture;
  engine::Rect2 window_rect{110, 88, 260, 128};
  engine::Vector2 path_start{60, 268};
  engine::Vector2 path_end{420, 268};
  double customer_scale = 0.22;
  double spawn_interval = 3.5;
  double travel_duration = 5.2;
  double initial_delay = 1.0;
  int64_t max_active_customers = 1;
  bool auto_spawn = true;
  // 0 to 1.
  double customer_alpha = 1.0;

  // False (nothing added) without a texture or with the window full.
  bool spawn_customer();
  int64_t get_active_customer_count() const { return int64_t(ages_.size()); }
  double get_spawn_countdown() const;
  engine::Array get_customer_snapshots() const;
  // {"draw_rect", "source_rect", "sprite_rect"}, or empty when nothing of a
  // figure at that baseline shows through the window.
  engine::Dictionary get_customer_draw_plan(engine::Vector2 baseline_position) const;

  double progress_for_age(double age) const;
  engine::Vector2 baseline_for_progress(double progress) const;
  engine::Rect2 sprite_rect_at(engine::Vector2 baseline_position) const;

  void _process(double delta) override;
  void _draw() override;

 private:
  std::vector<double> ages_;  // in spawn order
  double countdown_ = 1.0;
  bool countdown_started_ = false;
};

}  // namespace vellicor
