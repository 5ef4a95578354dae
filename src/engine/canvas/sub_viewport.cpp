/*
 * Creates the texture target on first use, keeps it at the viewport's size, and decides whether
 * the viewport needs drawing this frame. A renderer asks wants_render, draws into
 * get_render_target, then calls mark_rendered, which is what ends a ONCE request.
 */
#include "engine/canvas/sub_viewport.h"

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/render/render_target.h"

namespace vellicor::engine {

SubViewport::SubViewport() : SubViewport("SubViewport") {}

SubViewport::SubViewport(std::string name) {
  set_name(name);
  set_size(Vector2i(512, 512));
}

SubViewport::~SubViewport() = default;

const std::shared_ptr<RenderTarget>& SubViewport::get_render_target() {
  if (!target_) target_ = RenderTarget::create(get_size());
  // Repeated on each call because the viewport may have been resized since the target was made.
  target_->set_size(get_size());
  return target_;
}

std::shared_ptr<ViewportTexture> SubViewport::get_texture() {
  return get_render_target()->get_texture();
}

bool SubViewport::wants_render() const {
  switch (update_mode_) {
    case UpdateMode::DISABLED:
      return false;
    case UpdateMode::ONCE:
    case UpdateMode::ALWAYS:
      return true;
    case UpdateMode::WHEN_VISIBLE:
    case UpdateMode::WHEN_PARENT_VISIBLE:
      // The nearest CanvasItem above decides, but a hidden CanvasLayer met on the way up to it
      // already means no. Another Viewport ends the search, and with no holder found the answer is
      // yes.
      for (Node* n = get_parent(); n; n = n->get_parent()) {
        if (dynamic_cast<Viewport*>(n)) break;
        if (auto* c = dynamic_cast<CanvasItem*>(n)) return c->is_visible_in_tree();
        if (auto* l = dynamic_cast<CanvasLayer*>(n))
          if (!l->is_visible()) return false;
      }
      return true;
  }
  return true;
}

void SubViewport::mark_rendered() {
  if (update_mode_ == UpdateMode::ONCE) update_mode_ = UpdateMode::DISABLED;
}

}  // namespace vellicor::engine
