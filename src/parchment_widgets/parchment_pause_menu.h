// ParchmentPauseMenu: the parchment panel shown while the map is paused:
// two ink rules, an ember seal and one continue button marked with a
// triangle, no text. A press inside the button emits continue_requested and
// is consumed; a press elsewhere, also on the panel, passes on. Hidden from
// construction until show_at; a hidden menu draws nothing and ignores input.
#pragma once

#include <string>

#include "parchment_widgets/parchment_ink_panel.h"

namespace vellicor {

class ParchmentPauseMenu : public ParchmentInkPanel {
 public:
  ParchmentPauseMenu();
  explicit ParchmentPauseMenu(std::string name);
  std::string get_class_name() const override { return "ParchmentPauseMenu"; }

  engine::Signal<> continue_requested;

  engine::Vector2 get_continue_button_size() const { return continue_button_size_; }
  void set_continue_button_size(engine::Vector2 size);

  // The panel's top-left corner goes to `map_position` (parent's coordinates).
  void show_at(engine::Vector2 map_position);
  void hide_menu();
  bool is_showing() const { return is_visible(); }
  // In panel coordinates: centred across, its bottom 28 above the panel's.
  engine::Rect2 get_continue_rect() const;

  void _ready() override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

 protected:
  void press_at_screen_position(engine::Vector2 screen_position);
  void draw_status_marks();
  void draw_continue_button();

 private:
  engine::Vector2 continue_button_size_{132.0f, 54.0f};
};

}  // namespace vellicor
