/*
 * Drives the scene frame by frame: step() runs waits, input, physics, process, timers, tweens,
 * deferred calls, frees, scene change and redraws in a fixed order. Work that callbacks queue is
 * mostly swapped out of its list before it runs, so new entries wait for a later round or frame
 * instead of disturbing the loop. Per-node callbacks go through a cached list of the tree, which
 * nodes mark outdated when they enter or leave. Deletions and scene changes wait until the walks
 * are over.
 */
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/project_settings.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/tween.h"

namespace vellicor::engine {

// A callback waiting for a frame or the deferred phase, maybe bound to an owner.
struct SceneTree::Scheduled {
  std::function<void()> fn;
  std::weak_ptr<void> owner;
  // An empty weak_ptr also counts as expired, so this flag tells a call that never had an owner,
  // which must run, from one whose owner is gone.
  bool has_owner = false;
  uint64_t frame = 0;

  bool owner_gone() const { return has_owner && owner.expired(); }
};

namespace {
// Deferred calls queued while they run are run in the same phase, up to
// this many rounds; the rest wait for the next frame rather than spin.
constexpr int MAX_DEFERRED_ROUNDS = 64;
// Deleting nodes can queue further ones; those are freed in the same frame up to this many rounds,
// and the rest stay queued for the next.
constexpr int MAX_FREE_ROUNDS = 16;
}  // namespace

SceneTree::SceneTree(std::unique_ptr<Viewport> root)
    : root_(root ? std::move(root) : std::make_unique<Viewport>()) {
  root_->set_name("root");
  // Set before the root enters, so enter and ready callbacks already see the window size.
  root_->size_ = project_settings().window_size;
  // The root has no parent to add it, so both passes that add_child_node would run are started by
  // hand, in the same order.
  root_->propagate_enter(this);
  root_->propagate_ready();
}

SceneTree::~SceneTree() {
  // Must come before the root is deleted: exit callbacks need a working tree, and the Node
  // destructor asserts that the node has left it.
  root_->propagate_exit();
  frame_waits_.clear();
  deferred_.clear();
  timers_.clear();
  tweens_.clear();
  root_.reset();
}

// --- walking the tree ------------------------------------------------------------

void SceneTree::node_entered(Node* node) {
  (void)node;
  walk_dirty_ = true;
}

void SceneTree::node_exiting(Node* node) {
  // A walk in progress must not reach the node again (it may be deleted soon).
  size_t i = node->walk_index_;
  // The index may be stale or SIZE_MAX, so the slot is blanked only if it really holds this node.
  // Blanking instead of erasing keeps the positions a running walk counts by.
  if (i < walk_order_.size() && walk_order_[i] == node) walk_order_[i] = nullptr;
  node->walk_index_ = SIZE_MAX;
  walk_dirty_ = true;
}

void SceneTree::rebuild_walk_order() {
  walk_order_.clear();
  std::vector<Node*> stack{root_.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->walk_index_ = walk_order_.size();
    walk_order_.push_back(n);
    // Pushed last child first, so the first child is popped next: a root with A (holding A1) and B
    // gives root, A, A1, B.
    for (size_t i = n->children_.size(); i-- > 0;) stack.push_back(n->children_[i].get());
  }
  walk_dirty_ = false;
}

// The list is rebuilt only between walks, so a walk sees a fixed list in
// which nodes that left meanwhile are blanked; nodes added during a walk
// join from the next one.
template <typename Fn>
void SceneTree::walk(bool reverse, Fn&& fn) {
  // `walking_` counts nested walks, such as input dispatched from inside a callback. Rebuilding
  // during one would shift the list under the outer loop, so the nested walk uses the old list.
  if (walk_dirty_ && walking_ == 0) rebuild_walk_order();
  ++walking_;
  const size_t n = walk_order_.size();
  for (size_t k = 0; k < n; ++k) {
    // Reverse order reaches later siblings and deeper nodes first. The callback returns false to
    // end the walk early.
    Node* node = walk_order_[reverse ? n - 1 - k : k];
    if (node && !fn(node)) break;
  }
  --walking_;
}

std::vector<Node*> SceneTree::get_nodes_in_tree_order() const {
  std::vector<Node*> out;
  // Builds its own list rather than reading walk_order_, which can be outdated or hold blanks
  // during a walk.
  std::vector<Node*> stack{root_.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    out.push_back(n);
    for (size_t i = n->children_.size(); i-- > 0;) stack.push_back(n->children_[i].get());
  }
  return out;
}

int SceneTree::get_node_count() const {
  return static_cast<int>(get_nodes_in_tree_order().size());
}

std::vector<Node*> SceneTree::get_nodes_in_group(const std::string& group) const {
  std::vector<Node*> out;
  for (Node* n : get_nodes_in_tree_order())
    if (n->is_in_group(group)) out.push_back(n);
  return out;
}

// --- the frame -----------------------------------------------------------------------

void SceneTree::step(double delta) {
  // Counted up first, because the frame waits resumed below compare their target with the new
  // number.
  ++frame_;
  last_delta_ = delta;
  resume_frame_waits();
  dispatch_queued_input();
  run_physics(delta);
  run_process(delta);
  advance_timers_and_tweens(delta);
  flush_deferred();
  flush_frees();
  // Runs before the redraws, so nodes of the new scene that ask for one while entering are
  // recorded in this same frame.
  apply_scene_change();
  redraw_dirty();
  if (render_hook_) render_hook_->render_frame(*this);
}

void SceneTree::resume_frame_waits() {
  std::vector<std::unique_ptr<Scheduled>> due;
  // Waits still in the future move to the front and stay; due ones are taken out before any runs,
  // so a callback may schedule another wait. The stable partition keeps them in the order they
  // were queued.
  auto keep = std::stable_partition(frame_waits_.begin(), frame_waits_.end(),
                                    [&](const auto& w) { return w->frame > frame_; });
  std::move(keep, frame_waits_.end(), std::back_inserter(due));
  frame_waits_.erase(keep, frame_waits_.end());
  for (auto& w : due)
    if (!w->owner_gone()) w->fn();
}

void SceneTree::dispatch_queued_input() {
  std::vector<std::shared_ptr<const InputEvent>> events;
  // Events pushed by a handler go into the emptied queue and are dispatched in the next frame.
  events.swap(input_queue_);
  for (const auto& e : events) dispatch_input(*e);
}

void SceneTree::run_physics(double delta) {
  physics_accumulator_ += std::max(delta, 0.0);
  // With 2.5 steps of time collected, two run and half a step carries over. The small addition
  // keeps rounding just below a whole number from losing a step; the subtraction below may then
  // dip under zero, hence the max.
  int steps = static_cast<int>(std::floor(physics_accumulator_ / PHYSICS_STEP + 1e-9));
  if (steps > MAX_PHYSICS_STEPS_PER_FRAME) {
    // A long stall: catch up a little and drop the rest instead of spiralling.
    steps = MAX_PHYSICS_STEPS_PER_FRAME;
    // Exactly as much time as the allowed steps use, so nothing carries over from the stall.
    physics_accumulator_ = steps * PHYSICS_STEP;
  }
  physics_accumulator_ = std::max(0.0, physics_accumulator_ - steps * PHYSICS_STEP);
  for (int i = 0; i < steps; ++i) {
    walk(false, [](Node* n) {
      if (n->physics_process_) n->_physics_process(PHYSICS_STEP);
      return true;
    });
  }
}

void SceneTree::run_process(double delta) {
  walk(false, [delta](Node* n) {
    if (n->process_) n->_process(delta);
    return true;
  });
}

void SceneTree::advance_timers_and_tweens(double delta) {
  // Works on a copy, since a timeout may create timers; those start counting in the next frame. A
  // timer made earlier in this frame, say in `_process`, already loses this frame's delta.
  std::vector<std::shared_ptr<SceneTreeTimer>> timers = timers_;
  for (const auto& t : timers) {
    if (t->fired_) continue;
    t->time_left_ -= delta;
    if (t->time_left_ <= 0.0) {
      t->time_left_ = 0.0;
      t->fired_ = true;
      t->timeout.emit();
    }
  }
  std::erase_if(timers_, [](const auto& t) { return t->fired_; });

  // Copied after the timers ran, so a tween started by a timeout takes its first step in this
  // frame. The copy also keeps the raw pointers in `over` valid until the erase.
  std::vector<std::shared_ptr<Tween>> tweens = tweens_;
  std::vector<Tween*> over;
  for (const auto& t : tweens)
    if (!t->step(delta)) over.push_back(t.get());
  std::erase_if(tweens_, [&](const auto& t) {
    return std::find(over.begin(), over.end(), t.get()) != over.end();
  });
}

void SceneTree::flush_deferred() {
  for (int round = 0; round < MAX_DEFERRED_ROUNDS && !deferred_.empty(); ++round) {
    std::vector<std::unique_ptr<Scheduled>> calls;
    // Calls queued by these calls land in the emptied list and form the next round, after the
    // whole present round.
    calls.swap(deferred_);
    for (auto& c : calls)
      if (!c->owner_gone()) c->fn();
  }
}

void SceneTree::flush_frees() {
  for (int round = 0; round < MAX_FREE_ROUNDS; ++round) {
    std::vector<NodeRef<Node>> queue;
    queue.swap(free_queue_);
    // Entries before this index come from this tree's own queue and those after it from the shared
    // one; the tree check below treats the two differently.
    const size_t own = queue.size();
    std::vector<NodeRef<Node>> orphans = detail::take_orphan_free_queue();
    queue.insert(queue.end(), orphans.begin(), orphans.end());
    if (queue.empty()) return;
    for (size_t i = 0; i < queue.size(); ++i) {
      // A node already deleted along with its parent, or queued twice, gives null here and is
      // skipped.
      Node* n = queue[i].get();
      // A node without a parent is held by someone else (or is the root).
      if (!n || !n->parent_) continue;
      // A node that moved into another tree is that tree's to free (it was
      // queued there when it joined); an orphan that joined any tree since
      // is freed by the tree's own queue.
      if (i < own ? (n->tree_ != this && n->tree_ != nullptr) : n->tree_ != nullptr) continue;
      n->parent_->free_child(n);
    }
  }
}

void SceneTree::apply_scene_change() {
  if (!scene_change_pending_) return;
  scene_change_pending_ = false;
  // The old scene goes before the new one is added, so a scene of the same name is not renamed:
  // reloading "Main" would otherwise give "Main2".
  if (Node* old = current_scene_.get(); old && old->parent_) old->parent_->free_child(old);
  current_scene_.reset();
  current_scene_path_.clear();
  if (pending_scene_) set_current_scene(std::move(pending_scene_), std::move(pending_scene_path_));
  pending_scene_path_.clear();
  if (render_hook_) render_hook_->scene_changed(*this);
  // The old scene's buffers leave holes the allocator would keep as its own.
  give_back_free_memory();
}

void SceneTree::redraw_dirty() {
  std::vector<NodeRef<Node>> queue;
  queue.swap(redraw_queue_);
  for (const NodeRef<Node>& ref : queue) {
    Node* n = ref.get();
    if (!n) continue;
    // Cleared before the notification, so a node that asks for another redraw while drawing is
    // queued for the next frame. It is cleared for nodes outside the tree too, or they could never
    // queue again.
    n->redraw_queued_ = false;
    if (n->tree_ == this) n->_notification(NOTIFICATION_DRAW);
  }
}

// --- scheduling ------------------------------------------------------------------------

void SceneTree::call_after_frames(int frames, std::function<void()> fn, const Trackable* owner) {
  auto s = std::make_unique<Scheduled>();
  s->fn = std::move(fn);
  if (owner) {
    s->owner = owner->life_token();
    s->has_owner = true;
  }
  // Zero or negative counts as one: asked during frame 7, the call runs at the start of frame 8,
  // never within the same step.
  s->frame = frame_ + static_cast<uint64_t>(std::max(frames, 1));
  frame_waits_.push_back(std::move(s));
}

void SceneTree::call_deferred(std::function<void()> fn, const Trackable* owner) {
  auto s = std::make_unique<Scheduled>();
  s->fn = std::move(fn);
  if (owner) {
    s->owner = owner->life_token();
    s->has_owner = true;
  }
  deferred_.push_back(std::move(s));
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds) {
  auto t = std::make_shared<SceneTreeTimer>(seconds);
  timers_.push_back(t);
  return t;
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, const Trackable* owner,
                                                        std::function<void()> fn) {
  // The timer cannot fire before the connection is made, because timers advance only inside
  // step().
  auto t = create_timer(seconds);
  if (owner)
    t->timeout.connect(owner, std::move(fn));
  else
    t->timeout.connect(std::move(fn));
  return t;
}

std::shared_ptr<Tween> SceneTree::create_tween(Node* owner) {
  auto t = std::make_shared<Tween>();
  if (owner) t->bind_owner(owner);
  tweens_.push_back(t);
  return t;
}

int SceneTree::get_tween_count() const {
  int n = 0;
  // Tweens that are no longer valid may stay in the list until the next advance, so they are left
  // out of the count.
  for (const auto& t : tweens_) n += t->is_valid() ? 1 : 0;
  return n;
}

void SceneTree::queue_node_free(Node* node) {
  if (node == root_.get()) {
    log_warn("the root viewport cannot be freed");
    return;
  }
  free_queue_.emplace_back(node);
}

void SceneTree::queue_redraw(Node* node) {
  // One entry per node and frame, however many times it asks.
  if (!node || node->redraw_queued_) return;
  node->redraw_queued_ = true;
  redraw_queue_.emplace_back(node);
}

// --- scenes ------------------------------------------------------------------------------

Node* SceneTree::set_current_scene(std::unique_ptr<Node> scene, std::string path) {
  if (!scene) return nullptr;
  // Runs the scene's enter and ready callbacks right here, so they still see the previous value of
  // current_scene_. An earlier scene is not removed by this call; apply_scene_change does that
  // beforehand.
  Node* raw = root_->add_child(std::move(scene));
  current_scene_.reset(raw);
  current_scene_path_ = std::move(path);
  return raw;
}

bool SceneTree::change_scene_to(const std::string& path) {
  if (!registry_ || !registry_->has(path)) {
    log_warn("unknown scene: " + path);
    return false;
  }
  // The scene is built at once but joins the tree only at the end of the frame. If it cannot be
  // built, the current scene and any change already waiting stay as they were.
  std::unique_ptr<Node> scene = registry_->instantiate(path);
  if (!scene) {
    log_warn("scene builder made nothing: " + path);
    return false;
  }
  change_scene_to_node(std::move(scene));
  // Set after the call above, which clears the path because a bare node has none.
  pending_scene_path_ = path;
  return true;
}

bool SceneTree::change_scene_to_node(std::unique_ptr<Node> scene) {
  if (!scene) return false;
  // A second request in the same frame deletes the scene that was waiting, so the last one wins.
  pending_scene_ = std::move(scene);
  pending_scene_path_.clear();
  scene_change_pending_ = true;
  return true;
}

void SceneTree::unload_current_scene() {
  pending_scene_.reset();
  pending_scene_path_.clear();
  // With the flag set and no pending scene, apply_scene_change frees the old scene and adds
  // nothing.
  scene_change_pending_ = true;
}

// --- input ---------------------------------------------------------------------------------

void SceneTree::push_input(std::shared_ptr<const InputEvent> event) {
  if (event) input_queue_.push_back(std::move(event));
}

void SceneTree::dispatch_input(const InputEvent& event) {
  Viewport* vp = root_.get();
  // Input state and mouse position are updated before any callback, so handlers that query them
  // see this event already applied.
  Input::get().parse_input_event(event);
  if (const auto* m = dynamic_cast<const InputEventMouse*>(&event))
    vp->mouse_position_ = m->position;

  // A handler may dispatch another event. Each dispatch starts with a clear flag and puts the
  // outer one back at the end, so handling the inner event does not stop the outer.
  const bool outer_handled = vp->input_handled_;
  vp->input_handled_ = false;
  ++vp->dispatch_depth_;
  walk(true, [&](Node* n) {
    if (n->process_input_) n->_input(event);
    return !vp->input_handled_;
  });
  // An event taken by `_input` is only shown to the gui handler, not offered to it. Otherwise the
  // gui goes first, and `_unhandled_input` runs only if it declines.
  if (vp->input_handled_) {
    if (gui_handler_) gui_handler_->observe_handled_input(*this, event);
  } else if (gui_handler_ && gui_handler_->handle_gui_input(*this, event)) {
    vp->input_handled_ = true;
  }
  if (!vp->input_handled_) {
    walk(true, [&](Node* n) {
      if (n->process_unhandled_input_) n->_unhandled_input(event);
      return !vp->input_handled_;
    });
  }
  // Called for handled events too, with the flag telling the handler which case it is.
  if (picking_handler_) picking_handler_->handle_picking(*this, event, vp->input_handled_);
  --vp->dispatch_depth_;
  vp->input_handled_ = outer_handled;
}

void SceneTree::notify_window_focus(bool focused) {
  // Done before the gui handler and the nodes are told, so they react with the input state already
  // released.
  if (!focused) Input::get().release_all();
  if (gui_handler_) gui_handler_->window_focus_changed(*this, focused);
  root_->propagate_notification(focused ? NOTIFICATION_WM_WINDOW_FOCUS_IN
                                        : NOTIFICATION_WM_WINDOW_FOCUS_OUT);
}

void SceneTree::quit(int exit_code) {
  // Only records the request; the frame in progress still runs to its end.
  quit_requested_ = true;
  exit_code_ = exit_code;
}

}  // namespace vellicor::engine
