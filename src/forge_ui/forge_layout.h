// Where everything of the forge screen stands for one window size: the
// header, the anvil (the work area), the meters, the portrait column with
// HEAT, DONE and RESET, the mode button, the anvil's own texts, the toast
// and the finished banner; and the blade view mapping that fits the target
// and the billet into the anvil. Pure geometry: it reads no node; the screen
// places its HUD from it and styles the HUD once through style_hud.
//
// Screen points are the screen's own pixels, y downward; blade points are
// the model's blade units (x from the base to the tip, y across).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {
class Control;
class Label;
}  // namespace vellicor::engine

namespace vellicor {

struct ForgeResult;

class ForgeLayout {
 public:
  static constexpr double REFERENCE_WIDTH = 1280.0;
  static constexpr double REFERENCE_HEIGHT = 720.0;
  static constexpr double BLADE_PADDING_X = 54.0;
  static constexpr double BLADE_PADDING_Y = 48.0;
  static constexpr double EDGE_MODE_BUTTON_MIN_WIDTH = 156.0;
  static constexpr double EDGE_MODE_BUTTON_MAX_WIDTH = 226.0;
  static constexpr double EDGE_MODE_BUTTON_MIN_HEIGHT = 52.0;
  static constexpr double EDGE_MODE_BUTTON_MAX_HEIGHT = 64.0;
  static constexpr double ACTION_BUTTON_MIN_HEIGHT = 46.0;
  static constexpr double ACTION_BUTTON_MAX_HEIGHT = 52.0;
  // How far the blade keeps from the portrait column and the mode button, px.
  static constexpr double BLADE_COLUMN_GAP = 2.0;
  static constexpr double BANNER_TEXT_SIZE = 17.0;
  static constexpr double BANNER_TEXT_INSET = 18.0;
  static constexpr double EPSILON = 0.00001;

  // The size laid out: the control's, or the reference stage while it has none.
  static engine::Vector2 draw_size(engine::Vector2 control_size);
  // "BLADE FINISHED  •  LONGSWORD", "BLADE BROKE  •  ..."; "BLADE" without a class.
  static std::string banner_text(const ForgeResult& result);

  // Every rectangle from the window size; the mapping is left to fit_blade.
  void lay_out(engine::Vector2 control_size);
  // Centres the joint bounds of both outlines in the blade area, the
  // outlines clear of the portrait column and of the mode button with its
  // hint (blade_keep_clear).
  void fit_blade(const std::vector<engine::Vector2>& target,
                 const std::vector<engine::Vector2>& live);
  // What the drawn blade keeps out of: the column and the mode button with
  // its hint, each grown by BLADE_COLUMN_GAP.
  std::vector<engine::Rect2> blade_keep_clear() const;

  engine::Vector2 blade_to_screen(engine::Vector2 blade_point) const {
    return blade_origin + blade_point * blade_scale;
  }
  engine::Vector2 screen_to_blade(engine::Vector2 screen_point) const;
  std::vector<engine::Vector2> to_screen(const std::vector<engine::Vector2>& points) const;

  // The anvil less its blade margins, at least 100 px each way.
  engine::Rect2 blade_area() const;
  // Empty until the blade is finished.
  engine::Rect2 banner_rect(const ForgeResult* finished) const;
  double banner_text_width(const ForgeResult* finished, double size) const;
  // The toast's box for this message, measured with the toast label's face
  // (a fixed box without one).
  engine::Rect2 toast_rect(const std::string& message, const engine::Label* toast,
                           const ForgeResult* finished) const;

  // Moves the HUD's labels, buttons and portrait to their rectangles.
  void place_hud(engine::Control& screen) const;
  // The labels' and buttons' looks, once at start-up.
  static void style_hud(engine::Control& screen);

  engine::Vector2 size{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  bool compact = false;
  double margin = 0.0;
  double top_bar_height = 0.0;
  engine::Rect2 portrait;
  engine::Rect2 anvil;
  engine::Rect2 heat_meter;
  engine::Rect2 integrity_meter;
  // The column of HEAT, DONE and the portrait.
  engine::Rect2 reserved;
  engine::Rect2 mode_button;
  engine::Rect2 title;
  engine::Rect2 instruction;
  engine::Rect2 state_label;
  engine::Rect2 result_label;
  engine::Rect2 heat_button;
  engine::Rect2 done_button;
  engine::Rect2 reset_button;
  // The anvil's own texts; the toast keeps clear of them and the hint of
  // the portrait column.
  engine::Vector2 billet_baseline;
  engine::Vector2 legend_origin;
  engine::Vector2 hint_baseline;
  engine::Rect2 label_row;  // "BILLET" and the thickness legend
  engine::Rect2 hint;       // "hold • release"
  engine::Vector2 blade_origin;
  double blade_scale = 1.0;
  bool valid = false;

 private:
  void place_anvil_texts();
};

}  // namespace vellicor
