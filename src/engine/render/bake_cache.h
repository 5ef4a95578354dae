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
// again. Bakes unused for a while are dropped with their textures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace vellicor::engine {

class RenderTarget;

class BakeCache {
 public:
  // Texels baked past the visible part on every side.
  static constexpr int MARGIN = 160;
  // Frames a bake may go unused before it is dropped.
  static constexpr int KEEP_FRAMES = 120;

  BakeCache();
  ~BakeCache();
  BakeCache(const BakeCache&) = delete;
  BakeCache& operator=(const BakeCache&) = delete;

  // Swaps every bakeable item of `items` (sorted or not) that `view` (a
  // viewport or any key of the caller's) draws into a target of `size` for
  // a draw of its bake, baking first where needed. Call outside
  // Renderer::begin/end: baking draws into targets of its own. The swapped
  // items point into this cache until the next call for the same view.
  void apply(std::vector<CanvasItemDraw>& items, const void* view, Vector2i size);

  int get_bake_count() const { return bakes_; }
  size_t get_cached_count() const { return entries_.size(); }
  void clear();

 private:
  struct Entry;
  bool bake(Entry& e, const CanvasItemDraw& item, Rect2i pixels);

  std::map<std::pair<const void*, uint64_t>, std::unique_ptr<Entry>> entries_;
  uint64_t frame_ = 0;
  int bakes_ = 0;
};

}  // namespace vellicor::engine
