/*
 * Keeps the viewport's size and tells listeners, then the tree, when it changes.
 */
#include "engine/scene/viewport.h"

#include "engine/core/project_settings.h"

namespace vellicor::engine {

Viewport::Viewport() : Node("root"), size_(project_settings().window_size) {}

void Viewport::set_size(Vector2i size) {
  if (size == size_) return;
  size_ = size;
  // size_ is already stored, so receivers read the new value.
  size_changed.emit();
  if (is_inside_tree()) propagate_notification(NOTIFICATION_WM_SIZE_CHANGED);
}

void Viewport::set_input_as_handled() {
  if (dispatch_depth_ > 0) input_handled_ = true;
}

}  // namespace vellicor::engine
