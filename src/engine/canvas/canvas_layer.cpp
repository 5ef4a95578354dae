/*
 * Tells the subtree when a layer's visibility changes, after the layer's own signal, and builds
 * its transform afresh from rotation, scale and offset.
 */
#include "engine/canvas/canvas_layer.h"

namespace vellicor::engine {

CanvasLayer::CanvasLayer() : Node("CanvasLayer") {}
CanvasLayer::CanvasLayer(std::string name) : Node(std::move(name)) {}

void CanvasLayer::set_visible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  visibility_changed.emit();
  propagate_notification(NOTIFICATION_VISIBILITY_CHANGED);
}

Transform2D CanvasLayer::get_transform() const {
  return Transform2D::from_parts(rotation_, scale_, offset_);
}

}  // namespace vellicor::engine
