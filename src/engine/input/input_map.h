// InputMap: named actions and the events bound to them. The default map has
// the "ui_*" actions (ui_accept, ui_select, ui_cancel, ui_left, ui_right,
// ui_up, ui_down, ui_focus_next, ui_focus_prev, ui_page_up, ui_page_down,
// ui_home, ui_end); screens add their own at run time.
//
// One map serves the process (events ask it in is_action_pressed); tests
// call reset_to_defaults() to start clean.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace vellicor::engine {

class InputMap {
 public:
  static InputMap& get();

  InputMap();
  bool has_action(const std::string& action) const;
  // Adding an existing action keeps its events.
  void add_action(const std::string& action);
  void erase_action(const std::string& action);
  // Binds a copy of `event` (a key, a mouse button, ...).
  void action_add_event(const std::string& action, const InputEvent& event);
  void action_erase_events(const std::string& action);
  // The events bound to `action` (empty for an unknown one).
  std::vector<const InputEvent*> action_get_events(const std::string& action) const;
  std::vector<std::string> get_actions() const;
  // Does `event` stand for one of the bindings of `action`?
  bool event_is_action(const InputEvent& event, const std::string& action) const;

  void reset_to_defaults();

 private:
  std::map<std::string, std::vector<std::unique_ptr<InputEvent>>> actions_;
};

}  // namespace vellicor::engine
