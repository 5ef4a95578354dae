// The tooltip: a control's tooltip text shown in a small panel after the
// pointer has rested on it for a moment, drawn on a canvas layer above every
// other. The GUI router owns the timing (it knows what is hovered and when a
// press happens); this is the layer and the panel it shows.
//
// The look comes from the hovered control's theme, type "TooltipPanel"
// (style box "panel") and "TooltipLabel" (font, font size, "font_color"), so
// a screen's own theme dresses its tooltips.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/canvas_layer.h"
#include "engine/ui/control.h"

namespace vellicor::engine {

class Font;
class StyleBox;

// How long the pointer rests on a control before its tooltip shows.
inline constexpr double TOOLTIP_DELAY_SECONDS = 0.5;
// Above any layer a screen uses.
inline constexpr int TOOLTIP_CANVAS_LAYER = 1 << 20;

class TooltipPanel : public Control {
 public:
  TooltipPanel();
  std::string get_class_name() const override { return "TooltipPanel"; }

  // Takes the text and the look from `source`; sizes itself to fit.
  void set_content(const std::string& text, const Control& source);
  const std::string& get_text() const { return text_; }
  Vector2 get_minimum_size() const override;
  void _draw() override;

 private:
  std::string text_;
  std::vector<std::string> lines_;
  std::shared_ptr<StyleBox> panel_;
  std::shared_ptr<Font> font_;
  double font_size_ = 16.0;
  Color color_;
};

class TooltipLayer : public CanvasLayer {
 public:
  TooltipLayer();
  std::string get_class_name() const override { return "TooltipLayer"; }

  // The pointer came to rest on `control` (null: on nothing with a tooltip);
  // the wait starts again.
  void begin_hover(Control* control);
  // Hides the tooltip; it shows again only after the pointer moves to
  // another control and waits there.
  void dismiss();

  bool is_tooltip_visible() const;
  const std::string& get_tooltip_text() const;
  TooltipPanel* get_panel() const { return panel_; }

  void _process(double delta) override;

 private:
  void show_for(Control& control);

  TooltipPanel* panel_ = nullptr;
  NodeRef<Control> source_;
  double waited_ = 0.0;
  bool waiting_ = false;
};

}  // namespace vellicor::engine
