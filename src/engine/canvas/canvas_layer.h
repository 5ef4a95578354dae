// CanvasLayer: a canvas of its own in screen space. Items under it ignore
// the viewport's camera and draw with the layer's transform; layers draw in
// `layer` order (the default canvas is layer 0), and within a layer by z
// index, then tree order.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace vellicor::engine {

class CanvasLayer : public Node {
 public:
  CanvasLayer();
  explicit CanvasLayer(std::string name);
  std::string get_class_name() const override { return "CanvasLayer"; }

  int get_layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }
  bool is_visible() const { return visible_; }
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }

  Vector2 get_offset() const { return offset_; }
  void set_offset(Vector2 o) { offset_ = o; }
  double get_rotation() const { return rotation_; }
  void set_rotation(double r) { rotation_ = r; }
  Vector2 get_scale() const { return scale_; }
  void set_scale(Vector2 s) { scale_ = s; }
  // The layer's canvas to viewport pixels.
  Transform2D get_transform() const;

  Signal<> visibility_changed;

 private:
  int layer_ = 1;
  bool visible_ = true;
  Vector2 offset_;
  double rotation_ = 0.0;
  Vector2 scale_{1, 1};
};

}  // namespace vellicor::engine
