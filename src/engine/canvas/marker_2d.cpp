/*
 * Draws, when switched on, a red and a green line crossing at the node's origin.
 */
#include "engine/canvas/marker_2d.h"

namespace vellicor::engine {

Marker2D::Marker2D() : Node2D("Marker2D") {}
Marker2D::Marker2D(std::string name) : Node2D(std::move(name)) {}

void Marker2D::set_gizmo_extents(double e) {
  gizmo_extents_ = e;
  queue_redraw();
}
void Marker2D::set_show_gizmo(bool on) {
  show_gizmo_ = on;
  queue_redraw();
}

void Marker2D::draw_builtin() {
  if (!show_gizmo_) return;
  // A half length: at 10 each line runs from -10 to 10.
  double e = gizmo_extents_;
  draw_line(Vector2(-e, 0), Vector2(e, 0), Color(1, 0.3f, 0.3f, 1));
  draw_line(Vector2(0, -e), Vector2(0, e), Color(0.3f, 1, 0.3f, 1));
}

}  // namespace vellicor::engine
