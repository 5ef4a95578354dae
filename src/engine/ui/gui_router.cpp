/*
 * Routes input events to controls. Pointer events carry a screen position: the topmost control
 * there is picked, unless an earlier press captured the pointer, and the event climbs from that
 * target through its control parents until one ends it. Events without a position start at the
 * focus owner instead. Capture, hover, focus and tooltip are held as node references and read
 * again after callbacks, because a handler may free or hide the controls involved. Events consumed
 * elsewhere must still be reported through the observing entry point, or a capture would outlive
 * its release.
 */
#include "engine/ui/gui_router.h"

#include <algorithm>
#include <tuple>

#include "engine/canvas/canvas_layer.h"
#include "engine/input/input_event.h"
#include "engine/scene/viewport.h"

namespace vellicor::engine {

// Returns an index into `entries`, or -1 when none qualifies. Layer outranks z, and z outranks
// tree order: (layer 1, z 0, order 5) beats (layer 0, z 9, order 20). On a full tie the earlier
// entry stays.
int gui_pick_topmost(const std::vector<GuiPickEntry>& entries) {
  int best = -1;
  for (int i = 0; i < int(entries.size()); ++i) {
    const GuiPickEntry& e = entries[i];
    if (!e.contains_point || e.filter == Control::MOUSE_FILTER_IGNORE) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const GuiPickEntry& b = entries[best];
    if (std::tie(e.layer, e.z, e.tree_order) > std::tie(b.layer, b.z, b.tree_order)) best = i;
  }
  return best;
}

// Null without a tree, without a handler, or when the installed handler is of another type.
GuiRouter* GuiRouter::of(const SceneTree* tree) {
  return tree ? dynamic_cast<GuiRouter*>(tree->get_gui_input_handler()) : nullptr;
}

// Installs a router only when the tree has no handler at all; an existing one is never replaced,
// so the result can still be null if that handler is of another type.
GuiRouter* GuiRouter::ensure(SceneTree* tree) {
  if (!tree) return nullptr;
  if (!tree->get_gui_input_handler()) {
    auto router = std::make_unique<GuiRouter>();
    router->tree_ = tree;
    tree->set_gui_input_handler(std::move(router));
  }
  return of(tree);
}

namespace {

// Inside every clipping control parent as well as itself.
bool takes_point(const Control* c, Vector2 screen_point) {
  if (!c->has_point(c->make_screen_point_local(screen_point))) return false;
  for (const Node* n = c->get_parent(); n; n = n->get_parent()) {
    const auto* p = dynamic_cast<const Control*>(n);
    // The first parent that is not a control ends the search, so clipping does not reach across a
    // plain node.
    if (!p) break;
    if (p->is_clipping_contents() && !p->has_point(p->make_screen_point_local(screen_point)))
      return false;
  }
  return true;
}

// Controls owned by a viewport other than the root are left out, as are hidden ones.
bool takes_input(const Control* c, const SceneTree& tree) {
  return c && c->is_inside_tree() && c->is_visible_in_tree() &&
         c->get_owning_viewport() == tree.get_root();
}

// The event with its positions in `c`'s local units.
std::unique_ptr<InputEvent> localized(const InputEvent& event, const Control* c) {
  // Works on a clone, since each control on the way up needs the same event in its own units.
  // Positions take the full inverse transform, relative motion only its basis, because a movement
  // has no origin. For a control at (100, 50) with scale 2 and pivot at its corner, position (130,
  // 70) becomes (15, 10) and relative (4, 0) becomes (2, 0).
  std::unique_ptr<InputEvent> copy = event.clone();
  Transform2D inv = c->get_global_transform_with_canvas().affine_inverse();
  if (auto* m = dynamic_cast<InputEventMouse*>(copy.get())) {
    m->position = inv.xform(m->position);
    if (auto* mm = dynamic_cast<InputEventMouseMotion*>(m))
      mm->relative = inv.basis_xform(mm->relative);
  } else if (auto* t = dynamic_cast<InputEventScreenTouch*>(copy.get())) {
    t->position = inv.xform(t->position);
  } else if (auto* d = dynamic_cast<InputEventScreenDrag*>(copy.get())) {
    d->position = inv.xform(d->position);
    d->relative = inv.basis_xform(d->relative);
  } else if (auto* p = dynamic_cast<InputEventPanGesture*>(copy.get())) {
    p->position = inv.xform(p->position);
  } else if (auto* g = dynamic_cast<InputEventMagnifyGesture*>(copy.get())) {
    g->position = inv.xform(g->position);
  }
  return copy;
}

void call_gui_input(Control* c, const InputEvent& event) {
  // The handler may free its own control; the reference then reads null and the signal is not
  // emitted.
  NodeRef<Control> ref(c);
  c->_gui_input(event);
  if (ref) c->gui_input.emit(event);
}

}  // namespace

Control* GuiRouter::control_at(const SceneTree& tree, Vector2 screen_point) const {
  std::vector<Control*> controls;
  std::vector<GuiPickEntry> entries;
  int order = 0;
  for (Node* n : tree.get_nodes_in_tree_order()) {
    auto* c = dynamic_cast<Control*>(n);
    // Counted for every node, before the filter, so the number is the node's place in the whole
    // tree and no two entries share one.
    ++order;
    if (!takes_input(c, tree)) continue;
    GuiPickEntry e;
    CanvasLayer* layer = c->get_canvas_layer_node();
    e.layer = layer ? layer->get_layer() : 0;
    e.z = c->get_effective_z_index();
    e.tree_order = order;
    e.filter = c->get_mouse_filter();
    e.contains_point = e.filter != Control::MOUSE_FILTER_IGNORE && takes_point(c, screen_point);
    controls.push_back(c);
    entries.push_back(e);
  }
  int i = gui_pick_topmost(entries);
  return i < 0 ? nullptr : controls[i];
}

Control* GuiRouter::get_touch_capture(int index) const {
  auto it = touch_capture_.find(index);
  return it == touch_capture_.end() ? nullptr : it->second.get();
}

void GuiRouter::set_focus_owner(Control* control) {
  if (control == focus_.get()) return;
  NodeRef<Control> old = focus_;
  focus_.reset(control);
  // `focus_` already holds the new owner here, so a handler asking for the focus during the loss
  // sees the new state.
  if (Control* o = old.get()) o->notify_focus(false);
  if (Control* n = focus_.get()) n->notify_focus(true);
}

void GuiRouter::update_hover(Control* under) {
  if (under == hovered_.get()) return;
  NodeRef<Control> old = hovered_;
  hovered_.reset(under);
  if (Control* o = old.get()) o->set_hovered(false);
  if (Control* n = hovered_.get()) n->set_hovered(true);
  refresh_cursor();
  hover_tooltip(hovered_.get());
}

void GuiRouter::hover_tooltip(Control* under) {
  // The text is asked for at the current mouse position, as a control may answer differently from
  // point to point.
  const bool has_tip =
      under && tree_ && tree_->get_root() &&
      !under->get_tooltip(under->make_screen_point_local(tree_->get_root()->get_mouse_position()))
           .empty();
  // The layer is created on the first control that has a tip and reused afterwards.
  if (!tooltip_ && has_tip && tree_ && tree_->get_root())
    tooltip_.reset(tree_->get_root()->create_child<TooltipLayer>());
  if (TooltipLayer* layer = tooltip_.get()) layer->begin_hover(has_tip ? under : nullptr);
}

void GuiRouter::dismiss_tooltip() {
  if (TooltipLayer* layer = tooltip_.get()) layer->dismiss();
}

void GuiRouter::refresh_cursor() {
  Control* h = hovered_.get();
  Control::CursorShape shape = h ? h->get_default_cursor_shape() : Control::CURSOR_ARROW;
  // The tree and the signal hear only of real changes of shape, not of each change of hovered
  // control.
  if (shape == cursor_) return;
  cursor_ = shape;
  if (tree_) tree_->set_cursor_shape(shape);
  cursor_shape_changed.emit(shape);
}

void GuiRouter::control_hidden(Control* control) {
  // A hidden control lets go of its pointers and its hover.
  if (mouse_capture_ == control) mouse_capture_.reset();
  std::erase_if(touch_capture_, [&](const auto& kv) { return kv.second == control; });
  if (hovered_ == control) update_hover(nullptr);
}

// Focus is dropped here but not on hiding; a hidden owner loses it when the next event is routed
// to the focus.
void GuiRouter::control_exiting(Control* control) {
  control_hidden(control);
  if (focus_ == control) set_focus_owner(nullptr);
}

bool GuiRouter::deliver_pointer(SceneTree& tree, Control* target, const InputEvent& event,
                                Vector2 screen_point) {
  (void)screen_point;
  Viewport* vp = tree.get_root();
  for (Control* c = target; c;) {
    // Checked again at each step, since a child's handler may have hidden or removed this parent.
    if (!takes_input(c, tree)) return false;
    NodeRef<Control> ref(c);
    // Looked up before the call, because afterwards `c` may be gone or sit under another parent.
    Control* parent = find_parent_control(c);
    NodeRef<Control> parent_ref(parent);
    if (c->get_mouse_filter() != Control::MOUSE_FILTER_IGNORE) {
      std::unique_ptr<InputEvent> local = localized(event, c);
      call_gui_input(c, *local);
      if (vp->is_input_handled()) return true;
      // A control freed by its own handler counts as having taken the event, and STOP ends it even
      // when it was not accepted.
      if (!ref || c->get_mouse_filter() == Control::MOUSE_FILTER_STOP) return true;
    }
    c = parent_ref.get();
  }
  return false;
}

bool GuiRouter::route_pointer(SceneTree& tree, const InputEvent& event, Vector2 screen_point) {
  Control* under = control_at(tree, screen_point);
  if (const auto* mb = dynamic_cast<const InputEventMouseButton*>(&event)) {
    const int bit = mb->button_index == MouseButton::NONE ? 0 : mouse_button_mask(mb->button_index);
    Control* target = mouse_capture_.get();
    if (mb->pressed && !mb->is_wheel()) {
      dismiss_tooltip();
      // Only the first press captures. With one button held on A, pressing a second over B still
      // goes to A, and B gets neither the event nor the focus.
      if (!target) {
        target = under;
        mouse_capture_.reset(target);
      }
      mouse_buttons_held_ |= bit;
      if (target && target == under && target->get_focus_mode() != Control::FOCUS_NONE &&
          mb->button_index == MouseButton::LEFT)
        set_focus_owner(target);
      // While captured, only the captured control can be hovered, and only with the pointer over
      // it.
      update_hover(under == target ? under : nullptr);
    } else if (!mb->pressed && !mb->is_wheel()) {
      mouse_buttons_held_ &= ~bit;
    }
    // The wheel ignores the capture and goes to what lies under the pointer.
    if (mb->is_wheel()) target = under;
    bool handled = target && deliver_pointer(tree, target, event, screen_point);
    // Runs after delivery, so the captured control still receives the final release. The pick is
    // repeated because the handlers may have changed what lies under the pointer.
    if (!mb->pressed && !mb->is_wheel() && mouse_buttons_held_ == 0) {
      mouse_capture_.reset();
      update_hover(control_at(tree, screen_point));
    }
    return handled;
  }
  if (dynamic_cast<const InputEventMouseMotion*>(&event)) {
    Control* target = mouse_capture_ ? mouse_capture_.get() : under;
    update_hover(mouse_capture_ ? (under == target ? under : nullptr) : under);
    return target && deliver_pointer(tree, target, event, screen_point);
  }
  if (const auto* t = dynamic_cast<const InputEventScreenTouch*>(&event)) {
    Control* target = nullptr;
    if (t->pressed) {
      dismiss_tooltip();
      target = under;
      if (target) touch_capture_[t->index].reset(target);
      if (target && target->get_focus_mode() != Control::FOCUS_NONE) set_focus_owner(target);
    } else {
      // Read before the erase. A release whose finger has no captured control is delivered to
      // nobody.
      target = get_touch_capture(t->index);
      touch_capture_.erase(t->index);
    }
    return target && deliver_pointer(tree, target, event, screen_point);
  }
  if (const auto* d = dynamic_cast<const InputEventScreenDrag*>(&event)) {
    Control* target = get_touch_capture(d->index);
    if (!target) target = under;
    return target && deliver_pointer(tree, target, event, screen_point);
  }
  // Gestures go to what lies under them.
  return under && deliver_pointer(tree, under, event, screen_point);
}

void GuiRouter::drop_mouse_capture() {
  mouse_buttons_held_ = 0;
  // Capture is cleared before the callback, so the control already sees itself released; the copy
  // keeps it reachable.
  NodeRef<Control> held = mouse_capture_;
  mouse_capture_.reset();
  if (Control* c = held.get()) c->pointer_capture_lost();
}

void GuiRouter::drop_touch_capture(int index) {
  auto it = touch_capture_.find(index);
  if (it == touch_capture_.end()) return;
  // Copied out first, as erasing the entry destroys the reference stored in it.
  NodeRef<Control> held = it->second;
  touch_capture_.erase(it);
  // The same control may still hold another finger: it keeps that press.
  if (Control* c = held.get()) c->pointer_capture_lost();
}

void GuiRouter::observe_handled_input(SceneTree& tree, const InputEvent& event) {
  if (const auto* mb = dynamic_cast<const InputEventMouseButton*>(&event)) {
    if (mb->pressed && !mb->is_wheel()) dismiss_tooltip();
    // Presses taken elsewhere set no held bit and start no capture; only releases matter from here
    // on.
    if (mb->pressed || mb->is_wheel()) return;
    const int bit = mb->button_index == MouseButton::NONE ? 0 : mouse_button_mask(mb->button_index);
    mouse_buttons_held_ &= ~bit;
    if (mouse_buttons_held_ == 0 && mouse_capture_) {
      drop_mouse_capture();
      update_hover(control_at(tree, mb->position));
    }
    return;
  }
  if (const auto* t = dynamic_cast<const InputEventScreenTouch*>(&event)) {
    if (t->pressed) dismiss_tooltip();
    if (!t->pressed) drop_touch_capture(t->index);
  }
}

void GuiRouter::window_focus_changed(SceneTree& tree, bool focused) {
  (void)tree;
  if (focused) return;
  dismiss_tooltip();
  drop_mouse_capture();
  // Indices are collected first, since each drop erases from the map being walked.
  std::vector<int> fingers;
  for (const auto& [index, control] : touch_capture_) fingers.push_back(index);
  for (int index : fingers) drop_touch_capture(index);
}

bool GuiRouter::route_to_focus(SceneTree& tree, const InputEvent& event) {
  Viewport* vp = tree.get_root();
  Control* c = focus_.get();
  if (c && !takes_input(c, tree)) {
    set_focus_owner(nullptr);
    return false;
  }
  // Mouse filters play no part here: the event climbs unchanged through the control parents until
  // one marks it handled.
  while (c) {
    NodeRef<Control> parent(find_parent_control(c));
    call_gui_input(c, event);
    if (vp->is_input_handled()) return true;
    c = parent.get();
  }
  return false;
}

bool GuiRouter::handle_gui_input(SceneTree& tree, const InputEvent& event) {
  if (const auto* m = dynamic_cast<const InputEventMouse*>(&event))
    return route_pointer(tree, event, m->position);
  if (const auto* t = dynamic_cast<const InputEventScreenTouch*>(&event))
    return route_pointer(tree, event, t->position);
  if (const auto* d = dynamic_cast<const InputEventScreenDrag*>(&event))
    return route_pointer(tree, event, d->position);
  if (const auto* p = dynamic_cast<const InputEventPanGesture*>(&event))
    return route_pointer(tree, event, p->position);
  if (const auto* g = dynamic_cast<const InputEventMagnifyGesture*>(&event))
    return route_pointer(tree, event, g->position);
  return route_to_focus(tree, event);
}

}  // namespace vellicor::engine
