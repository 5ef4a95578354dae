// A draw list painted once into a texture: a drawing that only moves, turns
// or sways is then one textured quad a frame instead of its shapes, which a
// software rasteriser pays for pixel by pixel and triangle by triangle.
#pragma once

#include <memory>

#include "engine/render/draw_list.h"
#include "engine/render/render_target.h"

namespace vellicor::engine {

// Paints `list` (local units) over `area` at `scale` texels a unit into a
// transparent target of its own (premultiplied, like every target); the
// caller draws its texture over list_picture_rect(). Null without a GL
// renderer. Call outside a frame's drawing: it draws into its own target.
std::shared_ptr<RenderTarget> paint_list_picture(const DrawList& list, Rect2 area, double scale);

// Where the picture's texels stand in local units: from `area`'s corner, a
// whole texel count over `scale`.
Rect2 list_picture_rect(const RenderTarget& picture, Rect2 area, double scale);

}  // namespace vellicor::engine
