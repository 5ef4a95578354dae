// Button: a push button with a text, or a toggle. A press and a release
// over it (mouse left button or a touch) activate it; so do Space, Enter and
// keypad Enter while it has the focus (it consumes them; a disabled button
// lets them through, and never reacts). Buttons of one ButtonGroup are
// toggles of which at most one is pressed.
//
// Theme items (type "Button"): style boxes normal, hover, pressed, disabled,
// focus (drawn over the others while focused); font colours font_color,
// font_hover_color, font_pressed_color, font_focus_color,
// font_disabled_color, font_outline_color; outline_size; font, font_size.
// A flat button draws no state box.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace vellicor::engine {

class Button;

class ButtonGroup : public Object {
 public:
  std::string get_class_name() const override { return "ButtonGroup"; }
  // The pressed member, or null.
  Button* get_pressed_button() const;
  std::vector<Button*> get_buttons() const;
  // Whether pressing the pressed member releases it (default: no).
  bool allow_unpress = false;
  // A member was activated.
  Signal<Button*> pressed;

 private:
  friend class Button;
  void add(Button* b);
  void remove(Button* b);
  std::vector<NodeRef<Button>> members_;
};

class Button : public Control {
 public:
  enum DrawMode { DRAW_NORMAL, DRAW_PRESSED, DRAW_HOVER, DRAW_DISABLED, DRAW_HOVER_PRESSED };
  // RELEASE (the default) activates when the press ends over the button.
  enum ActionMode { ACTION_MODE_BUTTON_PRESS, ACTION_MODE_BUTTON_RELEASE };

  Button();
  explicit Button(std::string name, std::string text = "");
  ~Button() override;
  std::string get_class_name() const override { return "Button"; }
  std::vector<std::string> get_theme_type_chain() const override { return {"Button", "Control"}; }

  const std::string& get_text() const { return text_; }
  void set_text(const std::string& text);
  HorizontalAlignment get_text_alignment() const { return alignment_; }
  void set_text_alignment(HorizontalAlignment a);
  bool is_disabled() const { return disabled_; }
  void set_disabled(bool disabled);
  bool is_flat() const { return flat_; }
  void set_flat(bool flat);
  bool is_toggle_mode() const { return toggle_mode_; }
  void set_toggle_mode(bool on);
  ActionMode get_action_mode() const { return action_mode_; }
  void set_action_mode(ActionMode m) { action_mode_ = m; }
  // The toggle state. Setting it emits `toggled` when it changes (and keeps
  // the group's rule); the no-signal form is for restoring state.
  bool is_pressed() const { return pressed_; }
  void set_pressed(bool pressed);
  void set_pressed_no_signal(bool pressed);
  const std::shared_ptr<ButtonGroup>& get_button_group() const { return group_; }
  // Joining a group makes the button a toggle.
  void set_button_group(std::shared_ptr<ButtonGroup> group);

  DrawMode get_draw_mode() const;
  // The style box for the current state (null for a flat button).
  std::shared_ptr<StyleBox> get_current_stylebox() const;
  Color get_current_font_color() const;

  Vector2 get_minimum_size() const override;
  void _gui_input(const InputEvent& event) override;
  void _draw() override;
  void _notification(int what) override;

 protected:
  void pointer_capture_lost() override;

 public:
  Signal<> pressed;
  Signal<bool> toggled;
  Signal<> button_down;
  Signal<> button_up;

 private:
  void press_begin();
  void press_end(bool inside);
  void activate();
  void apply_pressed(bool pressed, bool emit);

  std::string text_;
  HorizontalAlignment alignment_ = HorizontalAlignment::CENTER;
  bool disabled_ = false;
  bool flat_ = false;
  bool toggle_mode_ = false;
  bool pressed_ = false;
  ActionMode action_mode_ = ACTION_MODE_BUTTON_RELEASE;
  std::shared_ptr<ButtonGroup> group_;
  // A pointer holds the button down; `press_inside_` follows it while dragged.
  bool pressing_ = false;
  bool press_inside_ = false;
  int press_touch_ = -1;  // the finger holding it, -1: the mouse
};

}  // namespace vellicor::engine
