#include "engine/canvas/canvas_renderer.h"

#include <algorithm>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/core/log.h"
#include "engine/render/bake_cache.h"
#include "engine/render/gl_context.h"
#include "engine/render/picture_cache.h"
#include "engine/render/render_target.h"

namespace vellicor::engine {

namespace {

struct Chain {
  Transform2D canvas;     // canvas to viewport pixels
  Transform2D to_canvas;  // item parent to canvas
  Color modulate{1, 1, 1, 1};
  int z = 0;
  ShaderMaterial* material = nullptr;
  int layer = 0;
  Transform2D screen_to_world;
};

void collect_children(Node& parent, const Chain& chain, std::vector<CanvasItemDraw>& out);

void collect_node(Node& node, const Chain& chain, std::vector<CanvasItemDraw>& out) {
  if (dynamic_cast<Viewport*>(&node)) return;  // a sub-viewport draws its own subtree
  if (auto* layer = dynamic_cast<CanvasLayer*>(&node)) {
    if (!layer->is_visible()) return;
    Chain c;
    c.canvas = layer->get_transform();
    c.layer = layer->get_layer();
    c.screen_to_world = c.canvas.affine_inverse();
    collect_children(node, c, out);
    return;
  }
  auto* item = dynamic_cast<CanvasItem*>(&node);
  if (!item) {
    // A plain node breaks the item chain: its canvas item children start afresh.
    Chain c;
    c.canvas = chain.canvas;
    c.layer = chain.layer;
    c.screen_to_world = chain.screen_to_world;
    collect_children(node, c, out);
    return;
  }
  if (!item->is_visible()) return;
  Chain c = chain;
  c.to_canvas = chain.to_canvas * item->get_transform();
  c.modulate = chain.modulate * item->get_modulate();
  c.z = item->is_z_relative() ? chain.z + item->get_z_index() : item->get_z_index();
  c.z = std::clamp(c.z, CanvasItem::Z_MIN, CanvasItem::Z_MAX);
  c.material = item->get_use_parent_material() ? chain.material : item->get_material().get();
  if (!item->get_draw_list().empty()) {
    CanvasItemDraw d;
    d.list = &item->get_draw_list();
    d.transform = c.canvas * c.to_canvas;
    d.modulate = c.modulate * item->get_self_modulate();
    d.material = c.material;
    d.layer = c.layer;
    d.z = c.z;
    d.screen_to_world = c.screen_to_world;
    d.picture_cached = item->is_picture_cached();
    d.on_canvas = c.to_canvas;
    out.push_back(d);
  }
  collect_children(node, c, out);
}

void collect_children(Node& parent, const Chain& chain, std::vector<CanvasItemDraw>& out) {
  for (int i = 0, n = parent.get_child_count(); i < n; ++i) {
    Node* child = parent.get_child(i);
    if (child && !child->is_queued_for_deletion()) collect_node(*child, chain, out);
  }
}

ViewportScenePass g_scene_pass = nullptr;

void collect_sub_viewports(Node& node, std::vector<SubViewport*>& out) {
  for (int i = 0, n = node.get_child_count(); i < n; ++i) {
    Node* child = node.get_child(i);
    if (!child) continue;
    if (auto* sv = dynamic_cast<SubViewport*>(child)) out.push_back(sv);
    collect_sub_viewports(*child, out);
  }
}

}  // namespace

CanvasRenderer::CanvasRenderer(Output output) : output_(output) {}
CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::attach(SceneTree& tree) {
  tree.set_render_hook(this);
}

void CanvasRenderer::detach(SceneTree& tree) {
  if (tree.get_render_hook() == this) tree.set_render_hook(nullptr);
}

CanvasRenderer* get_canvas_renderer(const SceneTree* tree) {
  return tree ? dynamic_cast<CanvasRenderer*>(tree->get_render_hook()) : nullptr;
}

void set_viewport_scene_pass(ViewportScenePass pass) {
  g_scene_pass = pass;
}

ViewportScenePass get_viewport_scene_pass() {
  return g_scene_pass;
}

std::vector<CanvasItemDraw> CanvasRenderer::collect(Viewport& viewport) {
  std::vector<CanvasItemDraw> items;
  Chain c;
  c.canvas = viewport_canvas_transform(&viewport);
  c.screen_to_world = c.canvas.affine_inverse();
  collect_children(viewport, c, items);
  sort_canvas_items(items);
  return items;
}

void CanvasRenderer::render_viewport(Viewport& viewport, RenderTarget* target, Color clear) {
  Renderer* r = Renderer::get();
  if (!r) return;
  std::vector<CanvasItemDraw> items = collect(viewport);
  // What lies under an opaque cover is neither baked nor drawn.
  items.erase(items.begin(),
              items.begin() + std::ptrdiff_t(first_visible_item(items, viewport.get_size())));
  // The 3D scene goes first: over it nothing is drawn on a cleared target,
  // so no kept picture may stand in for the clear (see PictureCache).
  const bool scene_drawn = g_scene_pass && g_scene_pass(viewport, target, clear);
  r->picture_cache().apply(items, &viewport, viewport.get_size(), scene_drawn ? nullptr : &clear);
  r->bake_cache().apply(items, &viewport, viewport.get_size());
  // A base that covers the whole target holds the clear colour wherever
  // its items left it: a clear first would only be painted over (a pass
  // over every pixel, on a software rasteriser).
  const bool covered =
      !scene_drawn && r->picture_cache().base_covers(&viewport, viewport.get_size());
  r->begin(target, viewport.get_size(), clear, !scene_drawn && !covered);
  if (!scene_drawn) r->picture_cache().draw_base(&viewport, viewport.get_size());
  r->draw_items(items);
  r->end();
}

void CanvasRenderer::scene_changed(SceneTree& /*tree*/) {
  // Each keeps a window's worth of texels or more; left to age out, they
  // would stand beside the new scene's for a couple of seconds.
  if (GlContext::live_generation() == 0) return;
  if (Renderer* r = Renderer::get()) {
    r->picture_cache().clear();
    r->bake_cache().clear();
  }
}

void CanvasRenderer::render_frame(SceneTree& tree) {
  std::string error;
  if (output_ == Output::OFFSCREEN && !GlContext::ensure(&error)) {
    if (!warned_) log_warn("canvas renderer: no GL context, frames are not drawn: " + error);
    warned_ = true;
    return;
  }
  Renderer* r = Renderer::get();
  if (!r) {
    if (!warned_) log_warn("canvas renderer: no GL renderer, frames are not drawn");
    warned_ = true;
    return;
  }
  const double delta = tree.get_last_delta();
  time_ += delta;
  Viewport* root = tree.get_root();
  const bool capped = output_ == Output::WINDOW && frame_rate_cap_ > 0;
  // A frame is drawn when it is the one nearest a due time. The loop's steps
  // rarely divide the cap's period (a sleep of whole milliseconds makes them
  // a little under 1/60 s), and waiting for a full period after each drawn
  // frame would draw every fourth step of 60, 15 a second under a cap of 20.
  if (capped && frames_ > 0 && root->get_size() == root_size_ && next_due_ > 0 &&
      time_ + 0.5 * delta < next_due_) {
    if (GlContext* c = GlContext::current()) c->keep_shown_frame();
    ++frames_kept_;
    return;
  }
  // Due times advance by whole periods, so the rate holds at the cap on
  // average; the first capped frame, or one after a stall, starts them anew.
  const double period = capped ? 1.0 / frame_rate_cap_ : 0.0;
  if (!capped)
    next_due_ = 0;
  else if (next_due_ <= 0 || time_ - next_due_ >= period)
    next_due_ = time_ + period;
  else if (time_ + 0.5 * delta >= next_due_)
    next_due_ += period;
  r->set_time(time_);
  r->reset_stats();
  root_size_ = root->get_size();

  std::vector<SubViewport*> subs;
  collect_sub_viewports(*root, subs);
  // Nested viewports come later in tree order and must be ready before the
  // viewport that shows them draws.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    SubViewport* sv = *it;
    if (!sv->wants_render()) continue;
    Color clear = sv->has_transparent_background() ? Color(0, 0, 0, 0) : sv->get_clear_color();
    render_viewport(*sv, sv->get_render_target().get(), clear);
    sv->mark_rendered();
  }

  if (output_ == Output::OFFSCREEN) {
    if (!root_target_) root_target_ = RenderTarget::create(root->get_size());
    root_target_->set_size(root->get_size());
    render_viewport(*root, root_target_.get(), clear_color_);
  } else {
    render_viewport(*root, nullptr, clear_color_);
  }
  stats_ = r->stats();
  fence_.end_frame();
  ++frames_;
}

Image CanvasRenderer::get_root_image() {
  if (frames_ == 0) return Image();
  if (root_target_) return root_target_->read_image();
  // The window's back buffer, as the last frame left it.
  if (!GlContext::current()) return Image();
  return read_framebuffer(root_size_);
}

// Defined here, with the renderer, so the scene library needs no image code.
Image Viewport::get_image() const {
  if (auto* sv = dynamic_cast<const SubViewport*>(this))
    return const_cast<SubViewport*>(sv)->get_render_target()->read_image();
  if (CanvasRenderer* cr = get_canvas_renderer(get_tree())) {
    if (get_tree()->get_root() == this) return cr->get_root_image();
  }
  return Image();
}

}  // namespace vellicor::engine
