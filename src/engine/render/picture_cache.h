// PictureCache: keeps a run of costly, steady canvas items as one picture.
// Items that ask for it (CanvasItem::set_picture_cached) and stand next to
// each other in drawing order, on one canvas, form a run. Once a run has
// drawn the same two frames running, it is painted into a texture, one
// texel per target pixel, and the texture is drawn in its place for as
// long as the run stays the same: a software rasteriser then pays one
// texture copy a frame for what was a stack of shaded layers.
//
// "The same" is judged on the run's drawing in canvas units (its
// tessellated vertices, textures and materials, with each material's
// revision), so a camera that only moves the canvas, as a shake does, keeps
// the picture: it is drawn moved by the whole pixels the canvas moved. The
// picture covers the target and a margin, so a shaken view still finds
// what lay just outside. A run at the bottom of a target is painted over
// the colour the target is cleared to and copied onto it whole, texel for
// texel, instead of drawn: the same blends in the same order, and for a
// window-sized picture a copy costs a software rasteriser a fraction of a
// textured draw. A changing run is drawn as it is. Shaders that read
// the screen or the time never join a run. The textures a run draws must
// keep their pixels (the cache cannot see a texture repainted).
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

class PictureCache {
 public:
  // Texels painted past the target on every side.
  static constexpr int MARGIN = 32;
  // Frames a picture may go unused before it is dropped.
  static constexpr int KEEP_FRAMES = 120;

  PictureCache();
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // Swaps each steady run of the sorted `items` that `view` draws into a
  // target of `size` for a draw of its picture, painting it first where
  // needed. Call outside Renderer::begin/end, before the bake cache's own
  // apply (a run's bakeable items are baked inside its picture). The swapped
  // items point into this cache until the next call for the same view.
  // With `clear` given (the colour the target will be cleared to), a steady
  // run at the bottom is taken out of `items` for draw_base to copy.
  void apply(std::vector<CanvasItemDraw>& items, const void* view, Vector2i size,
             const Color* clear = nullptr);
  // Copies the run apply() last took out for `view` onto the bound target
  // of `size`, just cleared; false (nothing done) when it took none.
  bool draw_base(const void* view, Vector2i size);
  // Whether draw_base will cover every pixel of a target of `size` for
  // `view`, so clearing the target first is wasted.
  bool base_covers(const void* view, Vector2i size) const;

  int get_paint_count() const { return paints_; }
  size_t get_cached_count() const { return entries_.size(); }
  void clear();

 private:
  struct Entry;
  struct Look {
    uint64_t hash = 0;
    Rect2 bounds;  // on the target
    Rect2i shown;  // the whole pixels of `bounds` on the target
  };
  Look look(const CanvasItemDraw* run, size_t count, const Transform2D& to_screen,
            const Color* base_clear, Vector2i size);
  static bool shows(const Entry& e, const Look& l, Vector2 origin, Vector2& moved);
  // Copies `e`'s picture with its first texel at `at` on the bound target of `size`.
  static void copy_picture(const Entry& e, Vector2i at, Vector2i size);
  bool swap_run(const CanvasItemDraw* run, size_t count, const void* view, Vector2i size,
                const Color* base_clear, std::vector<CanvasItemDraw>& out);
  bool paint(Entry& e, const CanvasItemDraw* run, size_t count, const void* view, Rect2i pixels,
             Color clear, const Entry* ground);

  std::map<std::pair<const void*, const DrawList*>, std::unique_ptr<Entry>> entries_;
  VertexStream scratch_;
  // The bottom run apply() took out: its picture and where it lands.
  const void* base_view_ = nullptr;
  Entry* base_ = nullptr;
  Vector2i base_at_;
  uint64_t frame_ = 0;
  int paints_ = 0;
};

}  // namespace vellicor::engine
