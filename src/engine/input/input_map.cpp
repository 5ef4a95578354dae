/*
 * Stores, for each action name, a list of event copies that the map owns, and answers whether an
 * event stands for one of them. The comparison itself is left to the event's matches(), so the map
 * needs no knowledge of keys or buttons. The constructor fills in the defaults, so the shared map
 * is usable from the first get().
 */
#include "engine/input/input_map.h"

namespace vellicor::engine {

namespace {
// The event is built as pressed, but matches() ignores that, so one binding serves presses and
// releases.
std::unique_ptr<InputEvent> key(Key k, bool shift = false) {
  auto e = std::make_unique<InputEventKey>(k, true);
  e->shift_pressed = shift;
  return e;
}
}  // namespace

InputMap& InputMap::get() {
  static InputMap map;
  return map;
}

InputMap::InputMap() {
  reset_to_defaults();
}

void InputMap::reset_to_defaults() {
  // Clearing first also drops actions added at run time and keeps the defaults from being bound
  // twice.
  actions_.clear();
  auto bind = [&](const std::string& action, std::unique_ptr<InputEvent> e) {
    actions_[action].push_back(std::move(e));
  };
  bind("ui_accept", key(Key::ENTER));
  bind("ui_accept", key(Key::KP_ENTER));
  bind("ui_accept", key(Key::SPACE));
  bind("ui_select", key(Key::SPACE));
  bind("ui_cancel", key(Key::ESCAPE));
  bind("ui_left", key(Key::LEFT));
  bind("ui_right", key(Key::RIGHT));
  bind("ui_up", key(Key::UP));
  bind("ui_down", key(Key::DOWN));
  bind("ui_focus_next", key(Key::TAB));
  bind("ui_focus_prev", key(Key::TAB, true));
  bind("ui_page_up", key(Key::PAGEUP));
  bind("ui_page_down", key(Key::PAGEDOWN));
  bind("ui_home", key(Key::HOME));
  bind("ui_end", key(Key::END));
}

bool InputMap::has_action(const std::string& action) const {
  return actions_.count(action) > 0;
}

void InputMap::add_action(const std::string& action) {
  // Indexing creates an empty list for a new name and leaves an existing one as it is.
  actions_[action];
}

void InputMap::erase_action(const std::string& action) {
  actions_.erase(action);
}

void InputMap::action_add_event(const std::string& action, const InputEvent& event) {
  auto& events = actions_[action];
  // The match must hold both ways to count as a duplicate. Shift+Tab matches a plain Tab binding
  // but not the reverse, so both can be bound to one action.
  for (const auto& e : events)
    if (e->matches(event) && event.matches(*e)) return;  // already bound
  events.push_back(event.clone());
}

// The action stays known to has_action(), only without bindings.
void InputMap::action_erase_events(const std::string& action) {
  auto it = actions_.find(action);
  if (it != actions_.end()) it->second.clear();
}

// The pointers still belong to the map and dangle once the action is erased, its events are
// cleared or the defaults are restored, so use them at once and do not keep them.
std::vector<const InputEvent*> InputMap::action_get_events(const std::string& action) const {
  std::vector<const InputEvent*> out;
  auto it = actions_.find(action);
  if (it == actions_.end()) return out;
  for (const auto& e : it->second) out.push_back(e.get());
  return out;
}

std::vector<std::string> InputMap::get_actions() const {
  std::vector<std::string> out;
  for (const auto& [name, events] : actions_) out.push_back(name);
  return out;
}

bool InputMap::event_is_action(const InputEvent& event, const std::string& action) const {
  auto it = actions_.find(action);
  if (it == actions_.end()) return false;
  for (const auto& binding : it->second)
    if (event.matches(*binding)) return true;
  return false;
}

}  // namespace vellicor::engine
