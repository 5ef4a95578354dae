// SceneTree: the main loop of one game. It owns the root viewport and runs
// frames. Several independent trees may exist at once (tests make one each);
// nothing in it is process-wide except the free list of nodes outside any tree.
//
// One frame, `step(dt)`, in this order:
//   1. frame waits due this frame resume (call_after_frames, TaskContext waits)
//   2. queued input events are dispatched
//   3. fixed physics steps at 60 Hz (`_physics_process`), from accumulated time
//   4. `_process(dt)` in tree order, parents first
//   5. timers and tweens advance
//   6. deferred calls (call_deferred), including ones queued while they run
//   7. nodes queued for freeing are deleted
//   8. a pending scene change happens
//   9. dirty canvas items redraw (nodes that asked queue_redraw get NOTIFICATION_DRAW)
//  10. the attached renderer, if any, draws the frame
//
// Callbacks scheduled with an owner (frame waits, deferred calls, timers,
// tween steps) are skipped once that owner is freed. A frame wait made while
// waits are being resumed resumes in the next frame, never the same one.
//
// Input dispatch of one event: `_input` in reverse tree order (children
// before parents, last sibling first), then the GUI handler (controls), then
// `_unhandled_input` in the same order, then 2D area picking;
// `Viewport::set_input_as_handled` stops it at any point.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/viewport.h"

namespace vellicor::engine {

class SceneRegistry;
class Tween;

// The GUI seam: controls plug in here. For each event the tree calls
// handle_gui_input after `_input` (unless a node handled the event there)
// and before `_unhandled_input`; returning true consumes the event, as does
// calling the root viewport's set_input_as_handled inside it. One handler
// per tree: the ui module installs its router when the first control enters
// a tree (`if (!tree->get_gui_input_handler())
// tree->set_gui_input_handler(std::make_unique<Router>())`), so a tree
// without controls pays nothing.
class GuiInputHandler {
 public:
  virtual ~GuiInputHandler() = default;
  virtual bool handle_gui_input(SceneTree& tree, const InputEvent& event) = 0;
  // An event a node's `_input` handled, which handle_gui_input never sees:
  // the handler may keep its own books by it (a release ends a capture) but
  // must deliver nothing.
  virtual void observe_handled_input(SceneTree& tree, const InputEvent& event) {
    (void)tree;
    (void)event;
  }
  // The window lost (or gained) focus; the platform forgets held buttons and
  // fingers without sending their releases.
  virtual void window_focus_changed(SceneTree& tree, bool focused) {
    (void)tree;
    (void)focused;
  }
};

// The 2D picking seam: pointer areas plug in here. Called for each event
// after `_unhandled_input`; `handled` says whether a node or control took
// the event (areas then deliver nothing, but may still see that the pointer
// is over something else). One per tree, installed by the first area.
class PickingHandler {
 public:
  virtual ~PickingHandler() = default;
  virtual void handle_picking(SceneTree& tree, const InputEvent& event, bool handled) = 0;
};

// The shapes the mouse pointer can take (controls ask for one; Control
// names them as Control::CURSOR_*).
enum CursorShape { CURSOR_ARROW = 0, CURSOR_IBEAM = 1, CURSOR_POINTING_HAND = 2 };

// The window's pointer plugs in here: the GUI asks the tree for a shape and
// the windowed platform shows it. Headless runs have no hook, so the shape
// is only recorded.
class CursorHook {
 public:
  virtual ~CursorHook() = default;
  virtual void set_cursor_shape(CursorShape shape) = 0;
};

// The renderer plugs in here; called last in every frame.
class RenderHook {
 public:
  virtual ~RenderHook() = default;
  virtual void render_frame(SceneTree& tree) = 0;
  // The current scene was just replaced and the old one freed: what was
  // kept for drawing it can go.
  virtual void scene_changed(SceneTree& /*tree*/) {}
};

// A one-shot countdown in tree time; emits `timeout` once.
class SceneTreeTimer {
 public:
  explicit SceneTreeTimer(double seconds) : time_left_(seconds) {}
  double get_time_left() const { return time_left_; }
  void set_time_left(double t) { time_left_ = t; }
  bool has_fired() const { return fired_; }
  Signal<> timeout;

 private:
  friend class SceneTree;
  double time_left_;
  bool fired_ = false;
};

class SceneTree {
 public:
  static constexpr double PHYSICS_STEP = 1.0 / 60.0;
  static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;

  // `root` replaces the plain root viewport (drawing code passes its own).
  explicit SceneTree(std::unique_ptr<Viewport> root = nullptr);
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  Viewport* get_root() const { return root_.get(); }

  // --- the frame -------------------------------------------------------------
  void step(double delta);
  uint64_t get_frame() const { return frame_; }  // frames started so far
  double get_last_delta() const { return last_delta_; }
  double get_physics_step() const { return PHYSICS_STEP; }

  // --- scheduling ------------------------------------------------------------
  // Resumes `fn` at the start of the frame `frames` frames later (at least
  // one), before that frame's process. With an owner, skipped once it is freed.
  void call_after_frames(int frames, std::function<void()> fn, const Trackable* owner = nullptr);
  // Runs `fn` in this frame's deferred phase (the next frame's, when called
  // after it). With an owner, skipped once it is freed.
  void call_deferred(std::function<void()> fn, const Trackable* owner = nullptr);
  // A countdown in tree time; connect to its `timeout`.
  std::shared_ptr<SceneTreeTimer> create_timer(double seconds);
  // Convenience: a timer whose timeout calls `fn` unless `owner` is gone.
  std::shared_ptr<SceneTreeTimer> create_timer(double seconds, const Trackable* owner,
                                               std::function<void()> fn);
  // A tween stepped by this tree; with an owner node it dies with the node.
  std::shared_ptr<Tween> create_tween(Node* owner = nullptr);
  // Every tween still running.
  int get_tween_count() const;

  // --- scenes ----------------------------------------------------------------
  void set_scene_registry(const SceneRegistry* registry) { registry_ = registry; }
  const SceneRegistry* get_scene_registry() const { return registry_; }
  Node* get_current_scene() const { return current_scene_.get(); }
  // The registry path the current scene was opened by ("" for a scene
  // handed over as a node, and with no scene).
  const std::string& get_current_scene_path() const { return current_scene_path_; }
  // Adds `scene` under the root and makes it the current scene at once;
  // `path` is what get_current_scene_path reports for it.
  Node* set_current_scene(std::unique_ptr<Node> scene, std::string path = "");
  // Replaces the current scene at the end of this frame. Nodes added directly
  // under the root (such as the world clock) stay. False, with one warning,
  // for a path the registry does not know.
  bool change_scene_to(const std::string& path);
  bool change_scene_to_node(std::unique_ptr<Node> scene);
  // Frees the current scene at the end of this frame.
  void unload_current_scene();

  // --- input -------------------------------------------------------------------
  // Queues an event for step 2 of the next frame.
  void push_input(std::shared_ptr<const InputEvent> event);
  // Dispatches at once (tests; the platform uses push_input).
  void dispatch_input(const InputEvent& event);
  // A handler kept alive elsewhere (null removes it)...
  void set_gui_input_handler(GuiInputHandler* handler) {
    owned_gui_handler_.reset();
    gui_handler_ = handler;
  }
  void set_gui_input_handler(std::nullptr_t) {
    set_gui_input_handler(static_cast<GuiInputHandler*>(nullptr));
  }
  // ...or one the tree owns from now on (it outlives every node of the tree).
  void set_gui_input_handler(std::unique_ptr<GuiInputHandler> handler) {
    gui_handler_ = handler.get();
    owned_gui_handler_ = std::move(handler);
  }
  GuiInputHandler* get_gui_input_handler() const { return gui_handler_; }
  // The tree owns the picking handler from now on (null removes it).
  void set_picking_handler(std::unique_ptr<PickingHandler> handler) {
    picking_handler_ = std::move(handler);
  }
  PickingHandler* get_picking_handler() const { return picking_handler_.get(); }
  // Sends NOTIFICATION_WM_WINDOW_FOCUS_OUT (or _IN) to every node, after
  // telling the GUI handler.
  void notify_window_focus(bool focused);

  // --- drawing seams -----------------------------------------------------------
  // Asks for NOTIFICATION_DRAW on `node` in step 9 of this frame (once, however
  // often asked).
  void queue_redraw(Node* node);
  void set_render_hook(RenderHook* hook) { render_hook_ = hook; }
  RenderHook* get_render_hook() const { return render_hook_; }

  // --- the pointer's shape -----------------------------------------------------
  // The shape the window shows for the mouse, passed on to the hook. A hook
  // attached later is told the current shape at once; null detaches it.
  void set_cursor_shape(CursorShape shape) {
    cursor_shape_ = shape;
    if (cursor_hook_) cursor_hook_->set_cursor_shape(shape);
  }
  CursorShape get_cursor_shape() const { return cursor_shape_; }
  void set_cursor_hook(CursorHook* hook) {
    cursor_hook_ = hook;
    if (hook) hook->set_cursor_shape(cursor_shape_);
  }
  CursorHook* get_cursor_hook() const { return cursor_hook_; }

  // --- groups and quitting -----------------------------------------------------
  std::vector<Node*> get_nodes_in_group(const std::string& group) const;
  int get_node_count() const;
  // Asks the main loop to end with `exit_code` after this frame.
  void quit(int exit_code = 0);
  bool is_quit_requested() const { return quit_requested_; }
  int get_exit_code() const { return exit_code_; }

  // The nodes in tree order (parents first), as the frame walks them.
  std::vector<Node*> get_nodes_in_tree_order() const;

 private:
  friend class Node;
  struct Scheduled;
  struct Walk;

  void node_entered(Node* node);
  void node_exiting(Node* node);
  void queue_node_free(Node* node);
  void rebuild_walk_order();
  template <typename Fn>
  void walk(bool reverse, Fn&& fn);
  void resume_frame_waits();
  void dispatch_queued_input();
  void run_physics(double delta);
  void run_process(double delta);
  void advance_timers_and_tweens(double delta);
  void flush_deferred();
  void flush_frees();
  void apply_scene_change();
  void redraw_dirty();

  std::unique_ptr<Viewport> root_;
  const SceneRegistry* registry_ = nullptr;
  NodeRef<Node> current_scene_;

  uint64_t frame_ = 0;
  double last_delta_ = 0.0;
  double physics_accumulator_ = 0.0;

  std::vector<Node*> walk_order_;
  bool walk_dirty_ = true;
  int walking_ = 0;

  std::vector<std::unique_ptr<Scheduled>> frame_waits_;
  std::vector<std::unique_ptr<Scheduled>> deferred_;
  std::vector<std::shared_ptr<SceneTreeTimer>> timers_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<NodeRef<Node>> free_queue_;
  std::vector<NodeRef<Node>> redraw_queue_;
  std::vector<std::shared_ptr<const InputEvent>> input_queue_;

  bool scene_change_pending_ = false;
  std::string current_scene_path_;
  std::string pending_scene_path_;
  std::unique_ptr<Node> pending_scene_;  // null with a pending change: unload only

  GuiInputHandler* gui_handler_ = nullptr;
  std::unique_ptr<GuiInputHandler> owned_gui_handler_;
  std::unique_ptr<PickingHandler> picking_handler_;
  RenderHook* render_hook_ = nullptr;
  CursorHook* cursor_hook_ = nullptr;
  CursorShape cursor_shape_ = CURSOR_ARROW;
  bool quit_requested_ = false;
  int exit_code_ = 0;
};

}  // namespace vellicor::engine
