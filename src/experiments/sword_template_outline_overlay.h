// SwordTemplateOutlineOverlay: lays the outline of a blade mold on a table
// seen from above: a white line with a soft dark shadow, fitted into a
// reference table rectangle that stretches with its parent control, lying
// along the table with the tip to the left, turned by a small table angle.
//
// Mold units: x across the blade, y along it from the guard line (0) to the
// tip. Overlay units: pixels of the parent control (or of the 1280 x 720
// reference without one). Angles in degrees, positive clockwise on screen.
// The drawing follows set_mold_profile only; the summary always reads the
// parent's current size.
#pragma once

#include <memory>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor {

inline constexpr const char* BLADE_OUTLINE_OVERLAY_SCENE =
    "scenes/experiments/blade_outline_overlay";

class SwordTemplateOutlineOverlay : public engine::Node2D {
 public:
  static constexpr const char* OUTLINE_MODE = "current_mold_profile_white_table_outline";
  static constexpr const char* PROFILE_SOURCE = "BladeMoldProfile";

  SwordTemplateOutlineOverlay() : Node2D("SwordTemplateOutlineOverlay") {}
  std::string get_class_name() const override { return "SwordTemplateOutlineOverlay"; }

  engine::Vector2 reference_viewport_size{1280.0, 720.0};
  engine::Rect2 reference_table_rect{320.0, 240.0, 640.0, 190.0};
  engine::Color outline_color{1.0, 1.0, 1.0, 0.92};
  engine::Color shadow_color{0.08, 0.06, 0.045, 0.46};
  double outline_width = 5.0;
  double table_angle_degrees = 1.0;
  engine::Vector2 shadow_offset{0.0, 2.0};

  void set_mold_profile(std::shared_ptr<BladeMoldProfile> profile);
  // The profile in use; a default longsword is made and kept when none is set.
  const std::shared_ptr<BladeMoldProfile>& get_mold_profile();

  engine::Dictionary get_outline_summary();

  // The layout at the parent's current size.
  struct Layout {
    double sx = 1.0, sy = 1.0, m = 1.0;
    engine::Rect2 table;
    double outline_width = 0.0;
  };
  Layout get_layout() const;
  // The mapped (unclosed) outline, tip and base centre.
  std::vector<engine::Vector2> get_mapped_outline();
  engine::Vector2 get_tip_position();
  engine::Vector2 get_base_center_position();

  void _ready() override;
  void _draw() override;

 private:
  struct Mapping {
    bool ok = false;
    double u = 0.0;
    engine::Vector2 world_center;
    engine::Vector2 table_center;
    double angle = 0.0;
    engine::Vector2 map(engine::Vector2 world) const;
  };
  Mapping mapping(const Layout& layout);

  std::shared_ptr<BladeMoldProfile> profile_;
};

}  // namespace vellicor
