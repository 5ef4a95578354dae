/*
 * Keeps ownership, names and tree membership of nodes in step. Adding a child names it, links it,
 * then runs the enter pass over its whole subtree before the ready pass; removing runs the exit
 * pass while the child is still linked and unlinks it afterwards. Callbacks may delete, move or
 * add nodes at nearly every step, so the passes walk NodeRef copies of the child list and check
 * after each callback that the node still lives in the same tree. Freeing is put off through the
 * tree's queue, or through a shared queue for nodes outside a tree.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

namespace vellicor::engine {

namespace {

// Ids start at 1, so the header's default of 0 never names a built node; the counter is atomic, so
// concurrent constructors still get different ids.
std::atomic<uint64_t> g_next_instance_id{1};

// Nodes outside any tree that were queued for freeing (they hang under a
// parent outside a tree). Whichever tree steps next frees them at its
// frame's end; one that joins a tree first is freed by that tree.
std::vector<NodeRef<Node>>& orphan_free_queue() {
  static std::vector<NodeRef<Node>> q;
  return q;
}

// Greedy matching with one point of return: the latest '*' first takes nothing, and each later
// mismatch makes it take one more character. The whole text must match, not just a part of it.
bool glob_match(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      // Pattern "a*c" on "abcc": the first 'c' matches but text is left over, so the star grows to
      // cover "bc" and the last 'c' matches the end.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::vector<NodeRef<Node>> detail::take_orphan_free_queue() {
  std::vector<NodeRef<Node>> out;
  // The swap leaves the shared queue empty, so nodes queued while the caller frees this batch land
  // in a fresh one and are not lost.
  out.swap(orphan_free_queue());
  return out;
}

Node::Node() : Node(std::string()) {}

// The name may stay empty here: get_class_name is virtual and would not reach the derived class
// from this constructor. add_child_node fills it in later.
Node::Node(std::string name) : name_(std::move(name)), instance_id_(g_next_instance_id++) {}

Node::~Node() {
  assert(parent_ == nullptr && "delete a child through its parent (remove_child or free_child)");
  assert(tree_ == nullptr && "a node is deleted only after it left the tree");
  end_life();
  // Last child first, each one detached before it goes.
  while (!children_.empty()) {
    // The child leaves the list before its destructor runs, and its parent link is cleared first
    // because that destructor asserts it has none.
    std::unique_ptr<Node> c = std::move(children_.back());
    children_.pop_back();
    c->parent_ = nullptr;
  }
}

// --- names --------------------------------------------------------------------

Node* Node::child_by_name(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// `except` is the node being renamed, so its own present name does not count as taken.
std::string Node::unique_child_name(const std::string& wanted, const Node* except) const {
  auto taken = [&](const std::string& n) {
    for (const auto& c : children_)
      if (c.get() != except && c->name_ == n) return true;
    return false;
  };
  if (!taken(wanted)) return wanted;
  // "Mark" -> "Mark2"; "Mark2" -> "Mark3".
  size_t digits = wanted.size();
  while (digits > 0 && wanted[digits - 1] >= '0' && wanted[digits - 1] <= '9') --digits;
  std::string base = wanted.substr(0, digits);
  long n = 2;
  // Only suffixes of up to nine digits are parsed, which fit a long on every platform. "Mark7"
  // tries "Mark8" next; a longer suffix is cut off and counting restarts at 2.
  if (digits < wanted.size() && wanted.size() - digits < 10)
    n = std::stol(wanted.substr(digits)) + 1;
  for (;; ++n) {
    std::string candidate = base + std::to_string(n);
    if (!taken(candidate)) return candidate;
  }
}

void Node::set_name(const std::string& name) {
  std::string wanted = name.empty() ? get_class_name() : name;
  // Without a parent there are no siblings to clash with; the name is made unique when the node is
  // added somewhere.
  name_ = parent_ ? parent_->unique_child_name(wanted, this) : wanted;
}

std::string Node::get_path() const {
  std::vector<const Node*> chain;
  // Collected from this node up to the top, then written out backwards, so the top node comes
  // first.
  for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
  std::string out = tree_ ? "/" : "";
  for (size_t i = chain.size(); i-- > 0;) {
    out += chain[i]->name_;
    if (i > 0) out += "/";
  }
  return out;
}

// --- children -------------------------------------------------------------------

void Node::add_child_node(std::unique_ptr<Node> child) {
  assert(child && "add_child of null");
  assert(child->parent_ == nullptr && "the child already has a parent");
  assert(child.get() != this);
  Node* c = child.get();
  // The name is settled before the child joins the list, so sibling names are unique by the time a
  // callback or path lookup sees it.
  c->name_ = unique_child_name(c->name_.empty() ? c->get_class_name() : c->name_, nullptr);
  c->parent_ = this;
  children_.push_back(std::move(child));
  c->_notification(NOTIFICATION_PARENTED);
  if (tree_) {
    // Enter callbacks may delete the child or take it out again, so the handle and its tree are
    // checked before the ready pass. That pass starts only when the whole subtree has entered.
    NodeRef<Node> ref(c);
    c->propagate_enter(tree_);
    if (ref && c->tree_) c->propagate_ready();
  }
  // Queued while it had no parent: now there is one to free it through
  // (inside a tree, propagate_enter queued it there).
  if (c->queued_for_deletion_ && !c->tree_) orphan_free_queue().push_back(NodeRef<Node>(c));
}

void Node::detach_from_parent_index(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::unique_ptr<Node>& p) { return p.get() == child; });
  if (it == children_.end()) return;
  it->release();
  children_.erase(it);
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  if (!child || child->parent_ != this) return nullptr;
  // The exit pass runs while the child is still linked, so its callbacks can reach the parent and
  // siblings.
  if (child->tree_) {
    child_exiting_tree.emit(child);
    child->propagate_exit();
  }
  // Exit callbacks may have moved it already.
  if (child->parent_ != this) return nullptr;
  // Looked up only now, because exit callbacks may have added, removed or moved siblings.
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::unique_ptr<Node>& p) { return p.get() == child; });
  std::unique_ptr<Node> out = std::move(*it);
  children_.erase(it);
  child->parent_ = nullptr;
  child->_notification(NOTIFICATION_UNPARENTED);
  return out;
}

void Node::free_child(Node* child) {
  // The returned pointer goes out of scope here and deletes the child; for null or a node that is
  // not a child nothing happens.
  std::unique_ptr<Node> gone = remove_child(child);
}

void Node::reparent(Node* new_parent) {
  // Moving a node below itself would cut the subtree loose as a cycle, so such targets are
  // refused.
  if (!new_parent || new_parent == parent_ || is_ancestor_of(new_parent) || new_parent == this)
    return;
  // A node without a parent is not moved, since its owner holds it elsewhere. Inside a tree the
  // move runs the exit and enter callbacks again, but not `_ready`.
  std::unique_ptr<Node> self = parent_ ? parent_->remove_child(this) : nullptr;
  if (self) new_parent->add_child_node(std::move(self));
}

Node* Node::get_child(int index) const {
  int n = get_child_count();
  // With three children, -1 becomes 2, the last one; -4 becomes -1 and gives null.
  if (index < 0) index += n;
  if (index < 0 || index >= n) return nullptr;
  return children_[index].get();
}

std::vector<Node*> Node::get_children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

int Node::get_index() const {
  if (!parent_) return -1;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::move_child(Node* child, int to_index) {
  if (!child || child->parent_ != this) return;
  int from = child->get_index();
  int n = get_child_count();
  if (to_index < 0) to_index += n;
  to_index = std::clamp(to_index, 0, n - 1);
  if (from == to_index) return;
  // `to_index` is the final position, counted after the child is taken out: moving A to 2 in A, B,
  // C, D gives B, C, A, D.
  std::unique_ptr<Node> p = std::move(children_[from]);
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + to_index, std::move(p));
  // No node enters or leaves here, so nothing else would tell the tree that its cached order is
  // outdated.
  if (tree_) tree_->walk_dirty_ = true;
}

bool Node::is_ancestor_of(const Node* node) const {
  for (const Node* n = node ? node->parent_ : nullptr; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

Node* Node::get_node_or_null(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Node* at = this;
  size_t pos = 0;
  if (path[0] == '/') {
    const Node* top = this;
    while (top->parent_) top = top->parent_;
    // "/root/..." names the top node first.
    size_t end = path.find('/', 1);
    // For "/root/A" the next slash is at 5, so this takes four characters, "root", and the walk
    // below goes on at 6.
    std::string_view first = path.substr(1, end == std::string_view::npos ? end : end - 1);
    if (first != top->name_) return nullptr;
    at = top;
    pos = end == std::string_view::npos ? path.size() : end + 1;
  }
  while (at && pos < path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(pos, end - pos);
    pos = end + 1;
    // Empty parts are skipped, so "A//B" and "A/B/" both lead to B. A ".." above the top node
    // makes `at` null and ends the loop.
    if (part.empty() || part == ".") continue;
    if (part == "..")
      at = at->parent_;
    else
      at = at->child_by_name(part);
  }
  return const_cast<Node*>(at);
}

Node* Node::get_node(std::string_view path) const {
  Node* n = get_node_or_null(path);
  if (!n) log_warn("node not found: \"" + std::string(path) + "\" from " + get_path());
  return n;
}

Node* Node::find_child(std::string_view pattern, bool recursive) const {
  // Direct children are all tried before any deeper level is searched, so a direct child wins over
  // a match inside an earlier sibling. find_children instead lists each match before those in its
  // own subtree.
  for (const auto& c : children_)
    if (glob_match(pattern, c->name_)) return c.get();
  if (recursive)
    for (const auto& c : children_)
      if (Node* n = c->find_child(pattern, true)) return n;
  return nullptr;
}

std::vector<Node*> Node::find_children(std::string_view pattern, bool recursive) const {
  std::vector<Node*> out;
  for (const auto& c : children_) {
    if (glob_match(pattern, c->name_)) out.push_back(c.get());
    if (recursive) {
      std::vector<Node*> sub = c->find_children(pattern, true);
      out.insert(out.end(), sub.begin(), sub.end());
    }
  }
  return out;
}

// --- lifecycle --------------------------------------------------------------------

void Node::propagate_enter(SceneTree* tree) {
  // Set before any callback, so children added from `_enter_tree` enter at once through
  // add_child_node.
  tree_ = tree;
  tree->node_entered(this);
  // Queued for freeing while outside: the tree it joined frees it.
  if (queued_for_deletion_) tree->queue_node_free(this);
  NodeRef<Node> self(this);
  _notification(NOTIFICATION_ENTER_TREE);
  // A callback may have deleted this node or moved it out; the rest of the pass must then stop,
  // here and after each later callback.
  if (!self || tree_ != tree) return;
  _enter_tree();
  if (!self || tree_ != tree) return;
  tree_entered.emit();
  if (!self || tree_ != tree) return;
  if (parent_ && parent_->tree_ == tree) parent_->child_entered_tree.emit(this);
  // Children may change while their callbacks run: walk handles, not the list.
  std::vector<NodeRef<Node>> kids;
  kids.reserve(children_.size());
  for (const auto& c : children_) kids.emplace_back(c.get());
  for (const NodeRef<Node>& k : kids) {
    if (!self || tree_ != tree) return;
    Node* c = k.get();
    // A child that a callback added has already entered by itself; the null tree check keeps it
    // from entering twice.
    if (c && c->parent_ == this && c->tree_ == nullptr) c->propagate_enter(tree);
  }
}

void Node::propagate_ready() {
  NodeRef<Node> self(this);
  SceneTree* tree = tree_;
  std::vector<NodeRef<Node>> kids;
  kids.reserve(children_.size());
  for (const auto& c : children_) kids.emplace_back(c.get());
  for (const NodeRef<Node>& k : kids) {
    Node* c = k.get();
    if (c && c->parent_ == this && c->tree_ == tree) c->propagate_ready();
    if (!self || tree_ != tree) return;
  }
  // Tested only after the children were visited: a node that returns to a tree is not made ready
  // again, but children it gained meanwhile still are.
  if (ready_done_) return;
  // Set before the callbacks, so a ready pass started from inside one of them cannot run `_ready`
  // a second time.
  ready_done_ = true;
  _notification(NOTIFICATION_READY);
  if (!self || tree_ != tree) return;
  _ready();
  if (!self || tree_ != tree) return;
  ready.emit();
}

void Node::propagate_exit() {
  SceneTree* tree = tree_;
  if (!tree) return;
  NodeRef<Node> self(this);
  std::vector<NodeRef<Node>> kids;
  kids.reserve(children_.size());
  for (const auto& c : children_) kids.emplace_back(c.get());
  for (size_t i = kids.size(); i-- > 0;) {
    Node* c = kids[i].get();
    if (c && c->parent_ == this && c->tree_ == tree) c->propagate_exit();
  }
  if (!self) return;
  _exit_tree();
  if (!self) return;
  tree_exiting.emit();
  if (!self) return;
  _notification(NOTIFICATION_EXIT_TREE);
  if (!self) return;
  // Until this point tree_ stays set, so the exit callbacks can still use the tree. Listeners of
  // tree_exited already find the node outside.
  tree->node_exiting(this);
  tree_ = nullptr;
  tree_exited.emit();
}

void Node::propagate_notification(int what) {
  NodeRef<Node> self(this);
  _notification(what);
  // Listed after this node's own notification, so children it added in response are told too,
  // while ones deleted meanwhile are skipped.
  std::vector<NodeRef<Node>> kids;
  kids.reserve(children_.size());
  for (const auto& c : children_) kids.emplace_back(c.get());
  for (const NodeRef<Node>& k : kids)
    if (Node* c = k.get()) c->propagate_notification(what);
}

// --- freeing and scheduling ---------------------------------------------------------

void Node::queue_free() {
  if (queued_for_deletion_) return;
  queued_for_deletion_ = true;
  // With neither tree nor parent only the mark is kept; add_child_node or propagate_enter queues
  // the node once it is added somewhere.
  if (tree_)
    tree_->queue_node_free(this);
  else if (parent_)
    orphan_free_queue().push_back(NodeRef<Node>(this));
}

Viewport* Node::get_viewport() const {
  return tree_ ? tree_->get_root() : nullptr;
}

void Node::call_deferred(std::function<void()> fn) {
  if (!tree_) {
    log_warn_once("call_deferred on a node outside the tree does nothing (" + get_class_name() +
                  ")");
    return;
  }
  tree_->call_deferred(std::move(fn), this);
}

std::shared_ptr<Tween> Node::create_tween() {
  if (!tree_) {
    log_warn_once("create_tween on a node outside the tree: the tween never runs");
    // Callers still get a usable object rather than null, but no tree holds it, so no frame
    // advances it.
    auto t = std::make_shared<Tween>();
    t->bind_owner(this);
    return t;
  }
  return tree_->create_tween(this);
}

// --- groups and metadata -----------------------------------------------------------

void Node::add_to_group(const std::string& group) {
  // A group is stored once, however often it is added, so a single remove is enough.
  if (!is_in_group(group)) groups_.push_back(group);
}

void Node::remove_from_group(const std::string& group) {
  std::erase(groups_, group);
}

bool Node::is_in_group(const std::string& group) const {
  return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::set_meta(const std::string& key, Variant value) {
  meta_.set(key, std::move(value));
}

Variant Node::get_meta(const std::string& key, const Variant& def) const {
  return meta_.get(key, def);
}

}  // namespace vellicor::engine
