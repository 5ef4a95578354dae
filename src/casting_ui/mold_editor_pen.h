// The mold editor's pen: the drawing primitives every part of its draw pass
// shares, drawn on the editor's canvas at the layout's scale: the ragged
// panel every plaque is cut from, panel frames and corner tacks, title
// plaques and labels in the body font, ovals, dashed outlines, arrow heads
// and the tool strip's icons.
//
// Units: editor-local pixels, y downward; widths and sizes already scaled.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "casting_ui/mold_editor_geometry.h"
#include "engine/core/math.h"

namespace vellicor::engine {
class CanvasItem;
class Font;
}  // namespace vellicor::engine

namespace vellicor {

class MoldEditorPen {
 public:
  MoldEditorPen(engine::CanvasItem& canvas, double scale) : canvas_(canvas), scale_(scale) {}

  engine::CanvasItem& canvas() const { return canvas_; }
  double scale() const { return scale_; }
  std::shared_ptr<engine::Font> body_font() const;
  // The largest size up to `font`, and no smaller than 8, at which the widest
  // of `texts` fits `room`; 0 when none does.
  int fit_font_size(std::initializer_list<const char*> texts, int font, double room) const;

  void draw_ragged_panel(engine::Rect2 rect, engine::Color fill, engine::Color stroke,
                         double stroke_width) const;
  void draw_panel_frame(engine::Rect2 rect, engine::Vector2 shadow, engine::Color body,
                        double outline, double tack_inset, double tack_radius) const;
  void draw_corner_tacks(engine::Rect2 rect, double radius) const;
  void draw_title_plaque(engine::Rect2 rect, const std::string& title, int font_size) const;
  void draw_centered_label(const std::string& text, engine::Rect2 rect, int font_size,
                           engine::Color color, const std::shared_ptr<engine::Font>& font) const;
  void draw_label(const std::string& text, engine::Vector2 position, int font_size,
                  engine::Color color) const;
  void draw_oval(engine::Rect2 rect, engine::Color color) const;
  void draw_dashed_closed(const std::vector<engine::Vector2>& points, engine::Color color,
                          double width, double dash, double gap) const;
  void draw_arrow_head(engine::Vector2 tip, engine::Vector2 direction, double size,
                       engine::Color color) const;
  void draw_tool_icon(const std::string& icon, engine::Rect2 rect, engine::Color ink) const;
  void draw_blade_icon(engine::Rect2 rect, engine::Color ink) const;
  void draw_ingot_icon(engine::Rect2 rect, engine::Color ink) const;

 private:
  engine::CanvasItem& canvas_;
  double scale_ = 1.0;
};

struct MoldEditorView;

// What one redraw draws with: the view it shows, the layout computed for it
// and the pen at its scale.
struct MoldDrawFrame {
  const MoldEditorView& view;
  MoldEditorGeometry layout;
  MoldEditorPen pen;
};

}  // namespace vellicor
