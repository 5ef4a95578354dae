// Node: the unit of every screen. A node has a name, a parent, owned
// children and the per-frame, input and lifecycle callbacks the scene tree
// calls. Hold other nodes through NodeRef<T> (a weak handle that knows when
// its node is gone) or look them up again each time.
//
// Lifecycle, when a subtree joins a tree: `_enter_tree` parents first, then
// `_ready` children first (once per node, the first time only). When it
// leaves: `_exit_tree` children first. `queue_free` deletes at the end of the
// frame (so a node may free itself inside its own callbacks); `remove_child`
// followed by dropping the returned pointer deletes at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/variant.h"

namespace vellicor::engine {

class InputEvent;
class SceneTree;
class Viewport;
class Tween;

// Notifications sent through Node::_notification.
enum Notification : int {
  NOTIFICATION_ENTER_TREE = 10,
  NOTIFICATION_EXIT_TREE = 11,
  NOTIFICATION_READY = 13,
  NOTIFICATION_PREDELETE = 1,
  NOTIFICATION_PARENTED = 18,
  NOTIFICATION_UNPARENTED = 19,
  // The canvas item should record its draw commands again (see SceneTree::queue_redraw).
  NOTIFICATION_DRAW = 30,
  NOTIFICATION_VISIBILITY_CHANGED = 31,
  // A control's size changed.
  NOTIFICATION_RESIZED = 40,
  NOTIFICATION_WM_WINDOW_FOCUS_IN = 1004,
  NOTIFICATION_WM_WINDOW_FOCUS_OUT = 1005,
  // The window (root viewport) changed size.
  NOTIFICATION_WM_SIZE_CHANGED = 1008,
};

// A weak handle to a node: get() is null once the node has been deleted.
// (A node only queued for deletion is still valid until the frame ends.)
template <typename T>
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(std::nullptr_t) {}
  NodeRef(T* node) { reset(node); }
  template <typename U>
  requires std::is_convertible_v<U*, T*> NodeRef(const NodeRef<U>& o) {
    if (U* n = o.get()) reset(n);
  }

  T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  bool is_valid() const { return get() != nullptr; }
  explicit operator bool() const { return is_valid(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset(T* node = nullptr);
  bool operator==(const NodeRef& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

class Node : public Trackable {
 public:
  Node();
  explicit Node(std::string name);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node();

  virtual std::string get_class_name() const { return "Node"; }

  // --- name, identity, paths -----------------------------------------------
  const std::string& get_name() const { return name_; }
  // Among siblings a clashing name gets a numeric suffix ("Mark" -> "Mark2"),
  // also while the older sibling is only queued for freeing.
  void set_name(const std::string& name);
  uint64_t get_instance_id() const { return instance_id_; }
  // "/root/Scene/Child" inside a tree; relative to the top node outside one.
  std::string get_path() const;

  // --- children --------------------------------------------------------------
  // Takes ownership and returns the typed pointer. The child must have no parent.
  template <typename T>
  T* add_child(std::unique_ptr<T> child) {
    T* raw = child.get();
    add_child_node(std::unique_ptr<Node>(std::move(child)));
    return raw;
  }
  // Builds a T from `args` and adds it.
  template <typename T, typename... A>
  T* create_child(A&&... args) {
    return add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  void add_child_node(std::unique_ptr<Node> child);
  // Detaches at once (running `_exit_tree` when inside a tree) and hands the
  // child back; dropping the pointer deletes it. Null when not a child.
  std::unique_ptr<Node> remove_child(Node* child);
  // Removes and deletes at once.
  void free_child(Node* child);
  // Moves the node under another parent, keeping it alive.
  void reparent(Node* new_parent);

  Node* get_parent() const { return parent_; }
  int get_child_count() const { return static_cast<int>(children_.size()); }
  // Negative indices count from the end; out of range is null.
  Node* get_child(int index) const;
  std::vector<Node*> get_children() const;
  int get_index() const;
  void move_child(Node* child, int to_index);
  bool is_ancestor_of(const Node* node) const;

  // "A/B", "../C", ".", "/root/Scene/X"; null when missing.
  Node* get_node_or_null(std::string_view path) const;
  // Like get_node_or_null, but a missing node is a warning too.
  Node* get_node(std::string_view path) const;
  template <typename T>
  T* get_node_as(std::string_view path) const {
    return dynamic_cast<T*>(get_node_or_null(path));
  }
  bool has_node(std::string_view path) const { return get_node_or_null(path) != nullptr; }
  // Depth-first search by name pattern ('*' and '?' wildcards).
  Node* find_child(std::string_view pattern, bool recursive = true) const;
  std::vector<Node*> find_children(std::string_view pattern, bool recursive = true) const;

  // --- freeing ----------------------------------------------------------------
  // Deletes at the end of the frame. A node with a parent is freed through
  // it; a top-level node held outside any tree (by a unique_ptr) is only
  // marked, and is freed by whoever holds it.
  void queue_free();
  bool is_queued_for_deletion() const { return queued_for_deletion_; }

  // --- tree ---------------------------------------------------------------------
  bool is_inside_tree() const { return tree_ != nullptr; }
  bool is_node_ready() const { return ready_done_; }
  SceneTree* get_tree() const { return tree_; }
  // The root viewport of the tree (null outside one).
  Viewport* get_viewport() const;

  // Bound to this node: skipped once it is freed (see SceneTree).
  void call_deferred(std::function<void()> fn);
  std::shared_ptr<Tween> create_tween();

  // --- callbacks and their switches -----------------------------------------
  // All on by default; a node that needs none of them may switch them off.
  void set_process(bool on) { process_ = on; }
  bool is_processing() const { return process_; }
  void set_physics_process(bool on) { physics_process_ = on; }
  bool is_physics_processing() const { return physics_process_; }
  void set_process_input(bool on) { process_input_ = on; }
  bool is_processing_input() const { return process_input_; }
  void set_process_unhandled_input(bool on) { process_unhandled_input_ = on; }
  bool is_processing_unhandled_input() const { return process_unhandled_input_; }

  virtual void _enter_tree() {}
  virtual void _exit_tree() {}
  virtual void _ready() {}
  virtual void _process(double delta) { (void)delta; }
  virtual void _physics_process(double delta) { (void)delta; }
  virtual void _input(const InputEvent& event) { (void)event; }
  virtual void _unhandled_input(const InputEvent& event) { (void)event; }
  virtual void _notification(int what) { (void)what; }

  // Sends `what` to this node and its whole subtree, parents first.
  void propagate_notification(int what);

  // --- groups and metadata -------------------------------------------------
  void add_to_group(const std::string& group);
  void remove_from_group(const std::string& group);
  bool is_in_group(const std::string& group) const;
  const std::vector<std::string>& get_groups() const { return groups_; }

  void set_meta(const std::string& key, Variant value);
  Variant get_meta(const std::string& key, const Variant& def = {}) const;
  bool has_meta(const std::string& key) const { return meta_.has(key); }
  void remove_meta(const std::string& key) { meta_.erase(key); }

  // --- signals -------------------------------------------------------------
  Signal<> tree_entered;
  Signal<> ready;
  Signal<> tree_exiting;
  Signal<> tree_exited;
  Signal<Node*> child_entered_tree;
  Signal<Node*> child_exiting_tree;

 private:
  friend class SceneTree;

  std::string unique_child_name(const std::string& wanted, const Node* except) const;
  Node* child_by_name(std::string_view name) const;
  void propagate_enter(SceneTree* tree);
  void propagate_ready();
  void propagate_exit();
  void detach_from_parent_index(Node* child);

  std::string name_;
  uint64_t instance_id_ = 0;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  SceneTree* tree_ = nullptr;
  std::vector<std::string> groups_;
  Dictionary meta_;
  // Position in the tree's cached walk order, so a node leaving during a
  // walk can blank its own entry (see SceneTree).
  size_t walk_index_ = SIZE_MAX;
  bool redraw_queued_ = false;
  bool ready_done_ = false;
  bool queued_for_deletion_ = false;
  bool process_ = true;
  bool physics_process_ = true;
  bool process_input_ = true;
  bool process_unhandled_input_ = true;
};

namespace detail {
// The scene tree takes the nodes queued for freeing while outside any tree.
std::vector<NodeRef<Node>> take_orphan_free_queue();
}  // namespace detail

template <typename T>
void NodeRef<T>::reset(T* node) {
  ptr_ = node;
  token_ = node ? static_cast<const Node*>(node)->life_token() : std::weak_ptr<void>{};
}

}  // namespace vellicor::engine
