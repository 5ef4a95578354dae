// The canvas batch: the items of one canvas in the order they are drawn
// (by layer, then z, then tree order), each with its draw list, transform,
// modulate and material, and how they become one vertex stream.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/tessellator.h"

namespace vellicor::engine {

class ShaderMaterial;

struct CanvasItemDraw {
  const DrawList* list = nullptr;
  Transform2D transform;  // item to target pixels
  Color modulate{1, 1, 1, 1};
  ShaderMaterial* material = nullptr;
  int layer = 0;
  int z = 0;
  Transform2D screen_to_world;
  bool picture_cached = false;  // its item lets it be kept as a picture
  Transform2D on_canvas;        // item to its canvas, before the canvas's own transform
};

// Stable order: layer, then z; items of equal layer and z keep their order.
void sort_canvas_items(std::vector<CanvasItemDraw>& items);
// Moves `item` so that target pixel `p0` lands on texel 0 of a picture of
// its own, its world mapping moved alike: every shader sees at each texel
// what it saw at the pixel the texel stands for.
void move_to_picture_origin(CanvasItemDraw& item, Vector2 p0);
// The index of the last sorted item that hides the whole target (an opaque
// texture over all of it, unblended and unshaded), so the items before it
// need not be drawn; 0 when none does.
size_t first_visible_item(const std::vector<CanvasItemDraw>& items, Vector2i target_size);
// Tessellates sorted items into `out` (cleared first). Given the target's
// size, large pictures leave out their empty cells and the cells that
// opaque pictures drawn after them cover.
void build_vertex_stream(const std::vector<CanvasItemDraw>& items, VertexStream& out,
                         size_t first = 0, Vector2i target_size = Vector2i());

}  // namespace vellicor::engine
