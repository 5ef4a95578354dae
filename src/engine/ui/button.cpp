/*
 * Turns pointer and key events into presses, toggle changes and signals, and picks the style box,
 * text colour and minimum size for the resulting state. Pointer events go from _gui_input to
 * press_begin and press_end, while keys go straight to activate, which flips a toggle and emits
 * `pressed`. activate and both pressed setters change the toggle state through apply_pressed,
 * which also releases the group's other pressed members. A signal handler may delete the button,
 * so press_begin, press_end and activate hold a NodeRef to it and go on only while that is still
 * set.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <optional>

#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/render/font.h"
#include "engine/render/style_box.h"

namespace vellicor::engine {

// --- ButtonGroup -----------------------------------------------------------------

void ButtonGroup::add(Button* b) {
  // References to buttons that are gone are swept out here, so the list does not grow with dead
  // entries. Adding a member twice has no effect.
  std::erase_if(members_, [](const NodeRef<Button>& r) { return !r; });
  for (const auto& m : members_)
    if (m == b) return;
  members_.emplace_back(b);
}
void ButtonGroup::remove(Button* b) {
  std::erase_if(members_, [&](const NodeRef<Button>& r) { return !r || r == b; });
}
// Returns a separate vector, so a `toggled` handler that adds or removes members does not
// invalidate the iterators of a caller looping over the result.
std::vector<Button*> ButtonGroup::get_buttons() const {
  std::vector<Button*> out;
  for (const auto& m : members_)
    if (m) out.push_back(m.get());
  return out;
}
Button* ButtonGroup::get_pressed_button() const {
  for (const auto& m : members_)
    if (m && m->is_pressed()) return m.get();
  return nullptr;
}

// --- Button ----------------------------------------------------------------------------

Button::Button() : Button("Button") {}
Button::Button(std::string name, std::string text)
    : Control(std::move(name)), text_(std::move(text)) {
  set_focus_mode(FOCUS_ALL);
}
Button::~Button() {
  // The group is shared and may outlive the button, so the button takes itself off the list.
  if (group_) group_->remove(this);
}

void Button::set_text(const std::string& text) {
  // Setting the same text again costs no new measurement and no layout of the parent. A real
  // change needs no queue_redraw here, because update_minimum_size queues one.
  if (text == text_) return;
  text_ = text;
  update_minimum_size();
}
void Button::set_text_alignment(HorizontalAlignment a) {
  alignment_ = a;
  queue_redraw();
}
void Button::set_disabled(bool disabled) {
  if (disabled == disabled_) return;
  disabled_ = disabled;
  // Drops a press in progress: if the button is enabled again before the pointer lifts, that
  // release finds pressing_ false and activates nothing.
  if (disabled) pressing_ = press_inside_ = false;
  queue_redraw();
}
void Button::set_flat(bool flat) {
  flat_ = flat;
  queue_redraw();
}
void Button::set_toggle_mode(bool on) {
  toggle_mode_ = on;
  // The state is cleared directly, without apply_pressed, so `toggled` is not emitted. A button in
  // a group keeps its state.
  if (!on && !group_) pressed_ = false;
  queue_redraw();
}

void Button::set_button_group(std::shared_ptr<ButtonGroup> group) {
  // Must come before group_ is replaced, while the old group can still be reached. Passing null
  // just leaves the group; toggle_mode_ then stays on.
  if (group_) group_->remove(this);
  group_ = std::move(group);
  if (group_) {
    // The newcomer wins: if it is already pressed, the member pressed before it is released and
    // emits toggled(false).
    group_->add(this);
    toggle_mode_ = true;
    // A group holds at most one pressed member.
    if (pressed_)
      for (Button* other : group_->get_buttons())
        if (other != this && other->pressed_) other->apply_pressed(false, true);
  }
  queue_redraw();
}

void Button::apply_pressed(bool pressed, bool emit) {
  // Stops repeated signals for an unchanged state. Releasing another member calls this method with
  // false, which skips the group loop, so the recursion goes one level deep.
  if (pressed == pressed_) return;
  pressed_ = pressed;
  queue_redraw();
  if (pressed && group_) {
    for (Button* other : group_->get_buttons())
      if (other != this && other->pressed_) other->apply_pressed(false, emit);
  }
  // Emitted after the group is settled. Pressing B while A is pressed sends toggled(false) from A
  // first, then toggled(true) from B, and both states are already final.
  if (emit) toggled.emit(pressed);
}

void Button::set_pressed(bool pressed) {
  if (!toggle_mode_) return;
  apply_pressed(pressed, true);
}
void Button::set_pressed_no_signal(bool pressed) {
  if (!toggle_mode_) return;
  apply_pressed(pressed, false);
}

// Signals go out in a fixed order: `toggled`, then the button's `pressed`, then the group's
// `pressed`. Activating the pressed member of a group without allow_unpress returns early and
// sends none of them.
void Button::activate() {
  if (disabled_) return;
  NodeRef<Button> self(this);
  if (toggle_mode_) {
    // The pressed member of a group stays pressed unless the group allows otherwise.
    if (group_ && pressed_ && !group_->allow_unpress) return;
    apply_pressed(!pressed_, true);
    if (!self) return;
  }
  pressed.emit();
  if (self && group_) group_->pressed.emit(this);
}

void Button::press_begin() {
  // The hold is recorded before button_down goes out, so a handler that asks for the draw mode
  // sees the button held.
  pressing_ = true;
  press_inside_ = true;
  queue_redraw();
  NodeRef<Button> self(this);
  button_down.emit();
  if (self && action_mode_ == ACTION_MODE_BUTTON_PRESS) activate();
}

void Button::press_end(bool inside) {
  // The hold is cleared before button_up goes out. That signal is sent wherever the press ends;
  // only activation depends on `inside`.
  pressing_ = false;
  press_inside_ = false;
  press_touch_ = -1;
  queue_redraw();
  NodeRef<Button> self(this);
  button_up.emit();
  if (self && inside && action_mode_ == ACTION_MODE_BUTTON_RELEASE) activate();
}

void Button::_gui_input(const InputEvent& event) {
  if (const auto* k = dynamic_cast<const InputEventKey*>(&event)) {
    // Space and both Enters activate the focused button; anything else
    // (arrows, Tab) is the screen's.
    if (k->keycode != Key::SPACE && k->keycode != Key::ENTER && k->keycode != Key::KP_ENTER) return;
    if (disabled_) return;
    // Key releases and echoes are consumed too, but only a fresh key-down activates, so holding
    // Space activates once. Keys never set pressing_ and send no button_down or button_up.
    accept_event();
    if (k->pressed && !k->echo) activate();
    return;
  }
  if (disabled_) return;
  const std::optional<PointerEvent> p = read_pointer(event);
  if (!p) return;
  // The mouse holds a press as pointer -1, a finger as its index, so a second
  // finger or the mouse cannot end another pointer's press.
  const int pointer = p->touch ? p->finger : -1;
  if (p->phase == PointerEvent::Phase::MOVE) {
    if (pressing_ && press_touch_ == pointer) {
      // Dragging off the button only changes its look; the press is still held, and coming back
      // before the release activates it after all.
      const bool inside = has_point(p->position);
      if (inside != press_inside_) {
        press_inside_ = inside;
        queue_redraw();
      }
    }
    return;
  }
  if (p->button != MouseButton::LEFT) return;  // wheels and other buttons are the screen's
  if (p->phase == PointerEvent::Phase::PRESS && !pressing_) {
    // Set before press_begin, which does not know the pointer; later moves and the release are
    // matched against it.
    press_touch_ = pointer;
    press_begin();
  } else if (p->phase == PointerEvent::Phase::RELEASE && pressing_ && press_touch_ == pointer) {
    // A canceled release counts as outside: button_up is sent, but nothing is activated.
    press_end(!p->canceled && has_point(p->position));
  }
  // Also reached by a second pointer's press or release, which is consumed without effect.
  accept_event();
}

// Disabled outranks held or toggled on, which outranks hover. A toggled-on button under the mouse
// gives DRAW_HOVER_PRESSED, and DRAW_PRESSED while it is held down.
Button::DrawMode Button::get_draw_mode() const {
  if (disabled_) return DRAW_DISABLED;
  const bool held = pressing_ && press_inside_;
  if (held || (toggle_mode_ && pressed_))
    return is_hovered() && !held ? DRAW_HOVER_PRESSED : DRAW_PRESSED;
  if (is_hovered()) return DRAW_HOVER;
  return DRAW_NORMAL;
}

std::shared_ptr<StyleBox> Button::get_current_stylebox() const {
  if (flat_) return nullptr;
  switch (get_draw_mode()) {
    case DRAW_DISABLED:
      return get_theme_stylebox("disabled");
    case DRAW_PRESSED:
    case DRAW_HOVER_PRESSED:
      return get_theme_stylebox("pressed");
    case DRAW_HOVER:
      return get_theme_stylebox("hover");
    case DRAW_NORMAL:
      break;
  }
  return get_theme_stylebox("normal");
}

Color Button::get_current_font_color() const {
  switch (get_draw_mode()) {
    case DRAW_DISABLED:
      return get_theme_color("font_disabled_color");
    case DRAW_PRESSED:
    case DRAW_HOVER_PRESSED:
      return get_theme_color("font_pressed_color");
    case DRAW_HOVER:
      return get_theme_color("font_hover_color");
    case DRAW_NORMAL:
      break;
  }
  // The focus colour shows only in the normal state; the hover, pressed and disabled colours take
  // precedence over it.
  return has_focus() ? get_theme_color("font_focus_color") : get_theme_color("font_color");
}

Vector2 Button::get_minimum_size() const {
  Vector2 m;
  // Measured from the "normal" box in every state, flat included, so hovering or pressing does not
  // change the size and shift the layout. An empty text still reserves one line of height.
  if (auto box = get_theme_stylebox("normal")) m = box->get_minimum_size();
  auto font = get_theme_font();
  if (font) {
    const double size = get_theme_font_size();
    Vector2 t =
        text_.empty() ? Vector2(0.0, font->get_height(size)) : font->get_string_size(text_, size);
    m += t;
  }
  return m;
}

void Button::_notification(int what) {
  Control::_notification(what);
  if (what == NOTIFICATION_VISIBILITY_CHANGED && !is_visible_in_tree()) {
    pressing_ = press_inside_ = false;
  }
}

void Button::pointer_capture_lost() {
  // The press ends with no release to act on: nothing is activated.
  if (!pressing_) return;
  // Unlike press_end, this sends no button_up.
  pressing_ = press_inside_ = false;
  press_touch_ = -1;
  queue_redraw();
}

void Button::_draw() {
  const Rect2 rect(Vector2(), get_size());
  std::shared_ptr<StyleBox> box = get_current_stylebox();
  if (box) draw_style_box(box, rect);
  if (has_focus())
    if (auto focus = get_theme_stylebox("focus")) draw_style_box(focus, rect);

  auto font = get_theme_font();
  if (!font || text_.empty()) return;
  // A flat button has no state box, so it borrows the "normal" margins, the same ones
  // get_minimum_size reserved room for.
  std::shared_ptr<StyleBox> margins = box ? box : get_theme_stylebox("normal");
  double l = 0, t = 0, r = 0, b = 0;
  if (margins) {
    l = margins->get_margin(SIDE_LEFT);
    t = margins->get_margin(SIDE_TOP);
    r = margins->get_margin(SIDE_RIGHT);
    b = margins->get_margin(SIDE_BOTTOM);
  }
  const double size = get_theme_font_size();
  const double inner_w = std::max(0.0, rect.size.x - l - r);
  const double inner_h = std::max(0.0, rect.size.y - t - b);
  const double text_w = font->get_string_width(text_, size);
  double x = l;
  // With l = 8, inner_w = 100 and text_w = 60, centred text starts at 28 and right-aligned text at
  // 48. A text wider than the room overhangs both sides when centred.
  if (alignment_ == HorizontalAlignment::CENTER) x += (inner_w - text_w) * 0.5;
  if (alignment_ == HorizontalAlignment::RIGHT) x += inner_w - text_w;
  // The y given to draw_string is the baseline: the line is centred in the inner height, then the
  // ascent is added. With t = 4, inner_h = 30, line height 20 and ascent 15 it is 4 + 5 + 15 = 24.
  const double y = t + (inner_h - font->get_height(size)) * 0.5 + font->get_ascent(size);
  // Alignment is already worked into x, hence LEFT here.
  draw_string(font, Vector2(x, y), text_, HorizontalAlignment::LEFT, -1.0, size,
              get_current_font_color(), std::max(0, get_theme_constant("outline_size")),
              get_theme_color("font_outline_color"));
}

}  // namespace vellicor::engine
