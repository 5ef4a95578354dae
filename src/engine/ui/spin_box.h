// SpinBox: a number in a range, moved by a step. Values set from code or by
// the arrows are clamped to [min, max] and snapped to the step counted from
// min. A press on the upper half of the arrow strip steps up, the lower half
// down; the mouse wheel does the same over the box.
//
// While focused the box also takes a typed number: digits, and a minus as
// the first character, collect in an edit text shown in place of the value
// (Backspace takes the last one back). Enter, or losing the focus, applies
// it, clamped and snapped like any value; Escape drops it. Every other key
// (letters, arrows) is left to the screen, so its shortcuts still work.
//
// Theme items (type "SpinBox"): normal and focus style boxes, font,
// font_size, font_color, arrow_color, arrow_width.
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace vellicor::engine {

class SpinBox : public Control {
 public:
  SpinBox();
  explicit SpinBox(std::string name);
  std::string get_class_name() const override { return "SpinBox"; }
  std::vector<std::string> get_theme_type_chain() const override { return {"SpinBox", "Control"}; }

  double get_value() const { return value_; }
  // Emits value_changed when the stored value changes.
  void set_value(double v);
  void set_value_no_signal(double v);
  double get_min() const { return min_; }
  double get_max() const { return max_; }
  // A max below min is raised to min; the value is clamped again.
  void set_min(double v);
  void set_max(double v);
  double get_step() const { return step_; }
  // 0 or less: no snapping.
  void set_step(double step);
  const std::string& get_prefix() const { return prefix_; }
  void set_prefix(const std::string& p);
  const std::string& get_suffix() const { return suffix_; }
  void set_suffix(const std::string& s);
  // The value as shown (as many decimals as the step has), or the typed
  // text while a number is being entered.
  std::string get_text() const;
  // The typed text not yet applied ("" when none).
  const std::string& get_edit_text() const { return edit_text_; }
  bool is_editing() const { return editing_; }

  Vector2 get_minimum_size() const override;
  void _gui_input(const InputEvent& event) override;
  void _draw() override;

  Signal<double> value_changed;

 private:
  // Typed entry: true when the event was the box's to take.
  bool typed_input(const InputEvent& event);
  void apply_edit();
  void cancel_edit();
  double adjusted(double v) const;
  std::string format_value(double v) const;
  double arrow_width() const;

  double value_ = 0.0;
  double min_ = 0.0;
  double max_ = 100.0;
  double step_ = 1.0;
  std::string prefix_;
  std::string suffix_;
  std::string edit_text_;
  bool editing_ = false;
};

}  // namespace vellicor::engine
