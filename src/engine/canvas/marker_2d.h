// Marker2D: a named point in a scene; draws a small cross of `gizmo_extents`
// only when asked to (`show_gizmo`), since games use it as a position.
#pragma once

#include "engine/canvas/node_2d.h"

namespace vellicor::engine {

class Marker2D : public Node2D {
 public:
  Marker2D();
  explicit Marker2D(std::string name);
  std::string get_class_name() const override { return "Marker2D"; }

  double get_gizmo_extents() const { return gizmo_extents_; }
  void set_gizmo_extents(double e);
  bool is_gizmo_shown() const { return show_gizmo_; }
  void set_show_gizmo(bool on);

 protected:
  void draw_builtin() override;

 private:
  double gizmo_extents_ = 10.0;
  bool show_gizmo_ = false;
};

}  // namespace vellicor::engine
