// BakeCache: paints a bakeable material's filled rectangle once into a
// texture and draws that texture while the view stays over what was baked.
// A shader like aged paper hashes dozens of lattice points a pixel and
// gives the same colour at the same world point every frame; a software
// rasteriser pays that for every pixel of every frame, a texture draw a
// fraction of it.
//
// The bake covers the visible part of the rectangle and a margin around
// it, one texel per target pixel, with texel (i, j) standing where target
// pixel p0 + (i, j) stood at bake time, so an unmoved view reads back the
// very colours the shader gave (nearest sampling, texel centres). A pan
// within the margin moves the read window; a new scale or rotation of
// world to screen, a change to the material or a view past the margin bakes
// again. A bake made again after a pan keeps the old one's texel lattice:
// the part both cover is copied from it and only the rest is painted, so a
// view that walks across a map pays for each texel once. Bakes unused for a
// while are dropped with their textures.
//
// It also bakes a bakeable draw list (DrawList::is_bakeable) drawn without
// a material: a layout of thousands of shapes costs a software rasteriser
// its vertex work on the main thread every frame, its bake one quad. The
// list is painted in target pixels, over the part of its bounds the target
// shows and a margin, and drawn moved by whole pixels while only the
// item's place changes. A list whose commands, scale, rotation or modulate
// changed since the frame before is drawn as it is, and baked in the first
// frame that finds it unchanged, so a list redrawn or zoomed every frame
// costs no more than before. A pan that moves by part of a pixel shows the
// bake at the nearest whole pixel until the list is baked again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/tessellator.h"

namespace vellicor::engine {

class RenderTarget;

class BakeCache {
 public:
  // Texels baked past the visible part on every side.
  static constexpr int MARGIN = 160;
  // The same for a draw list, which costs more to bake again.
  static constexpr int LIST_MARGIN = 256;
  // Frames a bake may go unused before it is dropped.
  static constexpr int KEEP_FRAMES = 120;

  BakeCache();
  ~BakeCache();
  BakeCache(const BakeCache&) = delete;
  BakeCache& operator=(const BakeCache&) = delete;

  // Swaps every bakeable item of `items` (sorted or not) that `view` (a
  // viewport or any key of the caller's) draws into a target of `size` for
  // a draw of its bake, baking first where needed; a bakeable list wholly
  // off the target is left out. Call outside Renderer::begin/end: baking
  // draws into targets of its own. The swapped items point into this cache
  // until the next call for the same view.
  void apply(std::vector<CanvasItemDraw>& items, const void* view, Vector2i size);

  // Bakes made so far, of materials and of lists.
  int get_bake_count() const { return bakes_; }
  // Texels the bakeable materials' shaders painted so far (not copied).
  int64_t get_painted_texel_count() const { return painted_texels_; }
  size_t get_cached_count() const { return entries_.size() + lists_.size(); }
  void clear();

 private:
  struct Entry;
  struct ListEntry;
  // No bake to keep texels of.
  static constexpr Vector2i NO_KEPT_BAKE{1 << 30, 1 << 30};
  // Paints a bake of `size` texels whose first texel corner stands at
  // target point `p0`; with `kept_at`, the entry's present bake, standing
  // there in the new one's texels, is copied and only the rest painted.
  bool bake(Entry& e, const CanvasItemDraw& item, Vector2 p0, Vector2i size,
            Vector2i kept_at = NO_KEPT_BAKE);
  void apply_list(CanvasItemDraw& item, const void* view, Vector2i size);
  bool bake_list(ListEntry& e, const CanvasItemDraw& item, Vector2i size);

  std::map<std::pair<const void*, uint64_t>, std::unique_ptr<Entry>> entries_;
  std::map<std::pair<const void*, const DrawList*>, std::unique_ptr<ListEntry>> lists_;
  VertexStream scratch_;
  uint64_t frame_ = 0;
  int bakes_ = 0;
  int64_t painted_texels_ = 0;
};

}  // namespace vellicor::engine
