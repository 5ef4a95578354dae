// GuiRouter: hands input events to controls; the scene tree calls it between
// `_input` and `_unhandled_input` (installed by the first control that
// enters a tree).
//
// Pointer events (mouse buttons, motion, touches and drags) go to the
// topmost control under the pointer by draw order: canvas layer, then
// effective z index, then tree order (later is on top). Controls hidden in
// the tree, controls with MOUSE_FILTER_IGNORE and controls of sub-viewports
// are passed over. A press captures its pointer (the mouse, or one touch
// index): motion and release reach the control that took the press wherever
// they happen, until the last mouse button or that finger is released.
// Positions arrive in the receiving control's local units.
//
// The chosen control gets the event; unless it accepts it, a PASS control
// hands it on to its parent controls (IGNORE ones are skipped), and a STOP
// control ends it there (the event counts as handled). Key, text and action
// events go to the focus owner, then up through its parent controls, and
// count as handled only when one accepts them. There is no focus navigation:
// arrows and Tab are left to the screens.
#pragma once

#include <map>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/ui/tooltip.h"

namespace vellicor::engine {

// One control as the picker sees it; exposed so the ordering rule can be
// tested on its own.
struct GuiPickEntry {
  int layer = 0;
  int z = 0;
  int tree_order = 0;
  bool contains_point = false;
  Control::MouseFilter filter = Control::MOUSE_FILTER_STOP;
};
// Index of the entry that gets a pointer event at the point: the topmost
// (greatest layer, then z, then tree order) that contains it and does not
// ignore the mouse; -1 when none.
int gui_pick_topmost(const std::vector<GuiPickEntry>& entries);

class GuiRouter : public GuiInputHandler {
 public:
  // The router of `tree` (null without a tree, or when another handler is
  // installed); ensure() installs one when the tree has none.
  static GuiRouter* of(const SceneTree* tree);
  static GuiRouter* ensure(SceneTree* tree);

  bool handle_gui_input(SceneTree& tree, const InputEvent& event) override;
  // A release a node's `_input` took still ends the capture it belongs to.
  void observe_handled_input(SceneTree& tree, const InputEvent& event) override;
  // Focus-out lets go of every capture: no release will come for it.
  void window_focus_changed(SceneTree& tree, bool focused) override;

  // The control a pointer event at `screen_point` (root viewport pixels) goes to.
  Control* control_at(const SceneTree& tree, Vector2 screen_point) const;

  Control* get_focus_owner() const { return focus_.get(); }
  void set_focus_owner(Control* control);
  Control* get_hovered_control() const { return hovered_.get(); }
  // The control holding the mouse, or a finger (null when none).
  Control* get_mouse_capture() const { return mouse_capture_.get(); }
  Control* get_touch_capture(int index) const;

  // The pointer shape the window should show: that of the control under the
  // mouse. Each change is emitted and handed to the router's tree
  // (SceneTree::set_cursor_shape), whose cursor hook the window platform is.
  Control::CursorShape get_cursor_shape() const { return cursor_; }
  Signal<Control::CursorShape> cursor_shape_changed;
  void refresh_cursor();

  // The layer that shows tooltips, made when the pointer first rests on a
  // control with one (null before).
  TooltipLayer* get_tooltip_layer() const { return tooltip_.get(); }

  // Controls tell the router when they stop taking input.
  void control_hidden(Control* control);
  void control_exiting(Control* control);

 private:
  bool route_pointer(SceneTree& tree, const InputEvent& event, Vector2 screen_point);
  bool route_to_focus(SceneTree& tree, const InputEvent& event);
  // Delivers along the PASS chain from `target`; true when handled.
  bool deliver_pointer(SceneTree& tree, Control* target, const InputEvent& event,
                       Vector2 screen_point);
  void update_hover(Control* under);
  // Drops a capture without a release; the control is told.
  void drop_mouse_capture();
  void drop_touch_capture(int index);
  // The hovered control changed: its tooltip waits to show.
  void hover_tooltip(Control* under);
  void dismiss_tooltip();

  NodeRef<Control> focus_;
  NodeRef<Control> hovered_;
  NodeRef<Control> mouse_capture_;
  NodeRef<TooltipLayer> tooltip_;
  int mouse_buttons_held_ = 0;
  std::map<int, NodeRef<Control>> touch_capture_;
  Control::CursorShape cursor_ = Control::CURSOR_ARROW;
  SceneTree* tree_ = nullptr;  // the tree that owns this router (set by ensure)
};

}  // namespace vellicor::engine
