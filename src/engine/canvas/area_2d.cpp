/*
 * Finds the topmost area under a pointer and turns pointer events into enter, exit and input
 * callbacks. An Area2D entering a tree that has no picking handler installs an AreaPicker there.
 * For a pointer event the picker calls pick_area(), moves the pointer to the result and then
 * delivers the event. It remembers the area under each pointer, and each area counts its pointers,
 * so enter and exit fire only as that count leaves or reaches 0.
 */
#include "engine/canvas/area_2d.h"

#include <map>
#include <optional>
#include <tuple>

#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/collision_polygon_2d.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace vellicor::engine {

// Follows every pointer (the mouse as -1, fingers by index) to the area
// under it and hands unhandled pointer events to that area.
class AreaPicker : public PickingHandler {
 public:
  void handle_picking(SceneTree& tree, const InputEvent& event, bool handled) override;

 private:
  void move_pointer(int pointer, Area2D* area);
  // A pointer over nothing has no entry, or one whose reference went null because its area was
  // freed.
  std::map<int, NodeRef<Area2D>> over_;
};

namespace {

bool pickable(const Area2D* a, const SceneTree& tree) {
  return a && a->is_pickable() && a->is_inside_tree() && a->is_visible_in_tree() &&
         a->get_owning_viewport() == tree.get_root();
}

}  // namespace

Area2D* pick_area(const SceneTree& tree, Vector2 screen_point, int* shape_idx) {
  Area2D* best = nullptr;
  int best_shape = -1;
  std::tuple<int, int, int> best_key;
  int order = 0;
  for (Node* n : tree.get_nodes_in_tree_order()) {
    ++order;
    auto* a = dynamic_cast<Area2D*>(n);
    if (!pickable(a, tree)) continue;
    int shape = a->shape_at_screen_point(screen_point);
    if (shape < 0) continue;
    CanvasLayer* layer = a->get_canvas_layer_node();
    // Tuples compare from the left: layer 1 with z 0 beats layer 0 with z 100. order rises with
    // every node visited, so keys never tie and the later node wins.
    std::tuple<int, int, int> key(layer ? layer->get_layer() : 0, a->get_effective_z_index(),
                                  order);
    if (!best || key > best_key) {
      best = a;
      best_key = key;
      best_shape = shape;
    }
  }
  if (shape_idx) *shape_idx = best_shape;
  return best;
}

Area2D::Area2D() : Node2D("Area2D") {}
Area2D::Area2D(std::string name) : Node2D(std::move(name)) {}

// Counts only the polygon children: with a sprite followed by two polygons, a hit in the second
// polygon gives 1, not 2.
int Area2D::shape_at_screen_point(Vector2 screen_point) const {
  int index = 0;
  for (Node* n : get_children()) {
    auto* poly = dynamic_cast<CollisionPolygon2D*>(n);
    if (!poly) continue;
    if (poly->has_screen_point(screen_point)) return index;
    ++index;
  }
  return -1;
}

void Area2D::_notification(int what) {
  if (what == NOTIFICATION_ENTER_TREE) {
    SceneTree* tree = get_tree();
    if (tree && !tree->get_picking_handler())
      tree->set_picking_handler(std::make_unique<AreaPicker>());
  }
  // Gone from the tree: no pointer is over it any more (said quietly; it
  // can no longer be asked anything on screen).
  if (what == NOTIFICATION_EXIT_TREE) pointers_over_ = 0;
  Node2D::_notification(what);
}

void AreaPicker::move_pointer(int pointer, Area2D* area) {
  auto it = over_.find(pointer);
  Area2D* old = it == over_.end() ? nullptr : it->second.get();
  if (old == area) return;
  // The map is updated before any callback runs, so code called from one finds the pointer's new
  // place.
  if (area)
    over_[pointer].reset(area);
  else if (it != over_.end())
    over_.erase(it);
  // With the mouse and a finger on one area the count is 2, and lifting the finger emits no exit.
  // The test for above 0 covers an area whose count was zeroed on leaving the tree while over_
  // still names it.
  if (old && old->pointers_over_ > 0 && --old->pointers_over_ == 0) {
    NodeRef<Area2D> ref(old);
    old->_mouse_exit();
    if (ref) old->mouse_exited.emit();
  }
  if (area && area->pointers_over_++ == 0) {
    NodeRef<Area2D> ref(area);
    area->_mouse_enter();
    if (ref) area->mouse_entered.emit();
  }
}

void AreaPicker::handle_picking(SceneTree& tree, const InputEvent& event, bool handled) {
  const std::optional<PointerEvent> p = read_pointer(event);
  if (!p) return;
  // The mouse is pointer -1 and stays over what it left; a finger is its
  // index and leaves the screen as it lifts.
  const int pointer = p->touch ? p->finger : -1;
  const Vector2 at = p->position;
  const bool lifts = p->touch && p->phase == PointerEvent::Phase::RELEASE;
  int shape = -1;
  Area2D* area = handled ? nullptr : pick_area(tree, at, &shape);
  // The enter and exit callbacks in move_pointer() may free the area, so it is reached through the
  // reference afterwards, and checked again between _input_event() and the signal.
  NodeRef<Area2D> ref(area);
  move_pointer(pointer, area);
  if (ref && !handled) {
    Area2D* a = ref.get();
    a->_input_event(tree.get_root(), event, shape);
    if (ref) a->input_event.emit(tree.get_root(), event, shape);
  }
  // Done last, so the area receives the finger's release before its exit.
  if (lifts) move_pointer(pointer, nullptr);
}

}  // namespace vellicor::engine
