// CoolingBenchOverlay: the enamel plaque bolted to the front of the workbench
// that shows the accepted pour while the blade cools: a title, a cooling rail
// carrying a hot blade, and a tag with the grade and quality. Drawn from its
// own size alone; it has no controls and lets every press through to what
// lies beneath it.
//
// Also the placement rule the pouring flow uses for it, kept here beside the
// plaque's own geometry so the two reference sizes stay together.
//
// Units: the overlay's own pixels, origin at its top-left corner, y down.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/ui/control.h"

namespace vellicor {

// Where the plaque sits on a canvas of `canvas_size`. `stage_frame_rect` is
// the side-pour stage (empty when the screen offers none); in portrait, a
// stage wider and taller than 1 px mounts the plaque in its table band.
engine::Rect2 cooling_overlay_placement(engine::Vector2 canvas_size,
                                        engine::Rect2 stage_frame_rect = {});

class CoolingBenchOverlay : public engine::Control {
 public:
  static constexpr double REFERENCE_WIDTH = 470;
  static constexpr double REFERENCE_HEIGHT = 112;
  static constexpr const char* TITLE = "Cooling Bench";
  static constexpr const char* DEFAULT_GRADE = "Blade";

  CoolingBenchOverlay();
  explicit CoolingBenchOverlay(std::string name);
  std::string get_class_name() const override { return "CoolingBenchOverlay"; }

  // Reads `grade` (as text, "Blade" when absent) and `quality`, else
  // `speed_quality`, else 0, rounded half away from zero; a quality that is
  // not a finite number counts as 0. The record is not kept.
  void set_result(const engine::Dictionary& result);
  engine::Dictionary get_overlay_summary() const;

  const std::string& get_grade() const { return grade_; }
  int get_quality() const { return quality_; }
  const std::string& get_message() const { return message_; }
  std::string get_detail_text() const;

  // The layout at a given size; empty at 1 px or less either way.
  static engine::Dictionary layout_metrics(engine::Vector2 size);

  void _notification(int what) override;
  void _draw() override;

 private:
  std::string grade_;
  int quality_ = 0;
  std::string message_ = TITLE;
};

}  // namespace vellicor
