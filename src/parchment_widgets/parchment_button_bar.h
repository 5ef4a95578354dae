// ParchmentButtonBar: a parchment panel with a centred row of square
// buttons. It hit-tests presses, releases and hover itself from the
// unhandled input and announces them by signals. A button acts on the press,
// not on the release; the bar does not look at its own visibility (a hidden
// bar still reacts, subclasses that must not add that test).
//
// Layout goes through get_button_rects(), which subclasses may replace: the
// hit tests and the base drawing both use it.
#pragma once

#include <string>
#include <vector>

#include "parchment_widgets/parchment_ink_panel.h"

namespace vellicor {

class ParchmentButtonBar : public ParchmentInkPanel {
 public:
  static constexpr int DEFAULT_BUTTON_COUNT = 2;
  static constexpr double DEFAULT_BUTTON_SIZE = 56.0;
  static constexpr double DEFAULT_BUTTON_GAP = 12.0;

  ParchmentButtonBar();
  explicit ParchmentButtonBar(std::string name);
  std::string get_class_name() const override { return "ParchmentButtonBar"; }

  // A button was pressed down.
  engine::Signal<int> button_pressed;
  // The hovered button changed; -1 when the pointer left every button.
  engine::Signal<int> button_hovered;

  int get_button_count() const { return button_count_; }
  void set_button_count(int count);
  double get_button_size() const { return button_size_; }
  void set_button_size(double size);
  double get_button_gap() const { return button_gap_; }
  void set_button_gap(double gap);

  // The button squares in panel coordinates. A count of 0 or less still
  // lays out one button.
  virtual std::vector<engine::Rect2> get_button_rects();
  int get_hovered_button_index() const { return _hovered_button_index; }
  int get_pressed_button_index() const { return _pressed_button_index; }

  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

 protected:
  void press_at_screen_position(engine::Vector2 screen_position);
  void release_button();
  void hover_at_screen_position(engine::Vector2 screen_position);
  void set_hovered_button_index(int button_index);
  // The first button, in index order, whose square holds the point; else -1.
  int button_index_at(engine::Vector2 local_position);
  engine::Color button_fill_color(int button_index) const;

  // Read by subclasses when they draw their own buttons.
  int _hovered_button_index = -1;
  int _pressed_button_index = -1;

 private:
  int button_count_ = DEFAULT_BUTTON_COUNT;
  double button_size_ = DEFAULT_BUTTON_SIZE;
  double button_gap_ = DEFAULT_BUTTON_GAP;
};

}  // namespace vellicor
