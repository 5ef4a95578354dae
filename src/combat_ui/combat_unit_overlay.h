// What every unit mark carries as its "UnitOverlay" child: the unit's bounds
// and hit points, the target ring while the unit may be targeted, the health
// bar above the unit (drawn plainly here, or handed to a parchment
// "HealthBar" child) and the rectangle a tap must hit.
//
// Coordinates are the owning mark's: the origin on the ground under the
// figure, y growing downward.
#pragma once

#include <cstdint>
#include <string>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor {

class CombatParchmentHealthBar;

class CombatUnitOverlay : public engine::Node2D {
 public:
  static constexpr double LOW_HEALTH_RATIO = 0.33;
  // The smallest the bar is drawn on screen, whatever the mark's scale.
  static constexpr engine::Vector2 MIN_SCREEN_BAR_SIZE{24.0f, 4.0f};

  CombatUnitOverlay();
  explicit CombatUnitOverlay(std::string name);
  std::string get_class_name() const override { return "CombatUnitOverlay"; }

  // --- settings (read and write directly) --------------------------------
  engine::Vector2 health_bar_size{54, 7};
  // Between the bar's bottom edge and the top of the unit bounds.
  double health_bar_gap = 10.0;
  // How far the hit area reaches beyond the unit bounds on every side.
  double target_padding = 18.0;
  engine::Color health_back_color{0.16, 0.06, 0.04, 0.88};
  engine::Color health_fill_color{0.45, 0.6, 0.23, 0.94};
  engine::Color health_low_fill_color{0.66, 0.2, 0.12, 0.94};
  engine::Color health_border_color{0.08, 0.04, 0.02, 0.92};
  engine::Color target_ring_color{0.98, 0.8, 0.38, 0.78};

  void set_unit_bounds(engine::Rect2 unit_bounds);
  engine::Rect2 get_unit_bounds() const { return unit_bounds_; }
  // Maximum = max(1, max_hp); current clamped to 0 ... maximum.
  void set_health(int64_t current_hp, int64_t max_hp);
  int64_t get_current_hp() const { return current_hp_; }
  int64_t get_max_hp() const { return max_hp_; }
  void set_targetable(bool targetable);
  bool is_targetable() const { return targetable_; }
  void set_selected(bool selected);
  bool is_selected() const { return selected_; }

  // The scale the mark is drawn at (set by the lineup that stands it; 1
  // for a value that is not a positive number). A small mark widens and
  // thickens its bar in its own units so that on screen it never falls
  // under MIN_SCREEN_BAR_SIZE.
  void set_display_scale(double scale);
  double get_display_scale() const { return display_scale_; }

  double get_health_ratio() const;
  // `health_bar_size`, or larger at a small display scale, centred on x = 0
  // above the unit bounds.
  engine::Rect2 get_health_bar_rect() const;
  // The unit bounds grown by `target_padding`, merged with the bar grown by 8.
  engine::Rect2 get_target_hit_bounds() const;
  // The child bar's shader record, or without one "shader_path" "",
  // "hp_ratio", "current_hp", "max_hp" and "bar_size".
  engine::Dictionary get_health_bar_shader_parameters() const;
  // The "HealthBar" child, once found (null before).
  CombatParchmentHealthBar* get_health_bar() const;

  // The ring: centre and radius of the unit bounds grown by 10.
  engine::Vector2 get_target_ring_center() const;
  double get_target_ring_radius() const;

  void _ready() override;
  void _draw() override;

 private:
  CombatParchmentHealthBar* find_health_bar();
  void sync_health_bar();

  engine::Rect2 unit_bounds_{-40, -136, 80, 152};
  int64_t current_hp_ = 1;
  int64_t max_hp_ = 1;
  bool targetable_ = false;
  bool selected_ = false;
  double display_scale_ = 1.0;
  engine::NodeRef<CombatParchmentHealthBar> health_bar_;
};

}  // namespace vellicor
