// Where everything on the molten side-pour screen stands: the canvas and its
// orientation, the layout scale, the mold face rect (the one anchor), the
// mold mapping, the pour hole, the cauldron machine, its chain handle and
// valve speed gauge, the stage, table and bench band, the active feedback
// strip, the two plaques with their fonts and baselines, and the hit margins
// of the presses. Pure functions of the canvas size and the mold's length
// and width: nothing is stored, so a resize or a new mold takes effect at the
// next call.
//
// Units: a rect is (x, y, width, height) in the screen's local pixels, y
// down. s is the layout scale: a length of 12 s scales with it, 12 px does
// not. Mold points are outline units, x across the blade from its centre
// line, y along it from the guard line toward the tip.
#pragma once

#include <array>

#include "casting_ui/cauldron_chain_valve.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

class SidePourLayout {
 public:
  static constexpr double REFERENCE_WIDTH = 1280;
  static constexpr double REFERENCE_HEIGHT = 720;
  static constexpr double CAULDRON_CHAIN_PULL_TRAVEL = 46.0;
  static constexpr double DEFAULT_LENGTH = 9.4;
  static constexpr double DEFAULT_MAX_WIDTH = 2.8;
  static constexpr double MIN_LENGTH = 0.01;
  static constexpr double MIN_MAX_WIDTH = 0.8;
  static constexpr double RESULT_HIT_MARGIN = 12;
  static constexpr double PREP_HIT_MARGIN = 12;
  static constexpr double MACHINE_HIT_MARGIN = 16;
  static constexpr double HANDLE_HIT_MARGIN = CauldronChainValve::HANDLE_REACH;
  // Upright, the gap the valve speed gauge keeps from the chain handle and
  // from the cauldron machine it then stands above.
  static constexpr double GAUGE_HANDLE_CLEARANCE = 8;
  static inline const engine::Vector2 CAULDRON_INLET_WORLD_POINT{0.82, 1.28};

  // A size of 1 px or less in either direction lays out as the reference
  // stage. The mold's length and greatest width (its stats' `length` and
  // `max_width`) read as 9.4 and 2.8 when they are not finite.
  explicit SidePourLayout(engine::Vector2 control_size, double length = DEFAULT_LENGTH,
                          double max_width = DEFAULT_MAX_WIDTH);

  engine::Vector2 canvas_size() const { return canvas_; }
  bool is_portrait() const { return portrait_; }
  double scale() const { return s_; }

  engine::Rect2 mold_face_rect() const;
  // A negative length means the mold's own.
  double unit_x(double length = -1.0) const;
  double unit_y() const;
  engine::Vector2 mold_world_to_screen(engine::Vector2 world_point) const;
  engine::Vector2 inlet_screen_point() const;
  // Front-left, front-right, back-right, back-left.
  std::array<engine::Vector2, 4> mold_top_points() const;
  engine::Rect2 pour_hole_rect() const;
  engine::Rect2 cauldron_machine_rect() const;
  engine::Vector2 cauldron_spout_point() const;
  engine::Rect2 chain_handle_rect() const;
  double chain_pull_travel() const;

  engine::Rect2 stage_frame_rect() const;
  double table_band_line() const;
  engine::Rect2 room_table_rect() const;
  engine::Rect2 table_dressing_rect() const;
  double portrait_table_band_mount_y(double plaque_height) const;

  engine::Rect2 speed_feedback_rect() const;
  double speed_feedback_text_scale() const;
  double speed_feedback_font_size() const { return 10 * speed_feedback_text_scale(); }

  engine::Rect2 active_feedback_rect() const;
  // The strip's own scale: the layout scale, held at 1 in wide layouts,
  // where the strip stops growing at 360 x 58 px and its text, bar and
  // plate stop with it.
  double active_feedback_scale() const;
  double active_feedback_text_scale() const;
  double active_feedback_text_inset() const;
  // Wide layouts set the cue and the value side by side in spans of their
  // own, the cue's from the inset to 0.52 of the strip's width, the value's
  // from 0.53 of it and 0.39 of it wide: as (x, width) in local pixels.
  engine::Vector2 active_feedback_cue_span(engine::Rect2 strip) const;
  engine::Vector2 active_feedback_value_span(engine::Rect2 strip) const;
  engine::Rect2 active_feedback_bar_rect(engine::Rect2 strip) const;
  double active_feedback_bar_height() const;
  double active_feedback_label_baseline() const;
  double active_feedback_value_baseline() const;
  double active_feedback_label_font_size() const { return 21 * active_feedback_text_scale(); }
  double active_feedback_value_font_size() const { return 17 * active_feedback_text_scale(); }

  engine::Rect2 prep_presentation_rect() const;
  engine::Rect2 prep_action_rect(engine::Rect2 plaque) const;
  int prep_title_font_size() const;
  int prep_action_font_size() const;
  double prep_title_baseline() const;
  double prep_action_label_baseline() const;

  engine::Rect2 result_presentation_rect() const;
  engine::Rect2 result_action_rect(engine::Rect2 plaque) const;
  int result_title_font_size() const;
  int result_grade_font_size() const;
  int result_action_font_size() const;
  double result_title_baseline() const;
  double result_grade_baseline() const;
  double result_action_label_baseline() const;

  // The press targets: each rect grown by its margin times the scale.
  engine::Rect2 result_hit_rect() const;
  engine::Rect2 prep_hit_rect() const;
  engine::Rect2 machine_hit_rect() const;
  engine::Rect2 handle_hit_rect() const;

  // The layout records of the side-pour state record.
  engine::Dictionary responsive_layout_style() const;
  engine::Dictionary speed_feedback_label_style() const;
  engine::Dictionary active_feedback_layout_metrics() const;
  engine::Dictionary prep_presentation_layout_metrics() const;
  engine::Dictionary result_presentation_layout_metrics() const;

 private:
  engine::Vector2 canvas_;
  bool portrait_ = false;
  double s_ = 1.0;
  double length_ = DEFAULT_LENGTH;
  double max_width_ = DEFAULT_MAX_WIDTH;
};

}  // namespace vellicor
