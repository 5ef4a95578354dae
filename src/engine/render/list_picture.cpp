/*
 * Draws one list through the shared renderer into a new target, with the corner of `area` at the
 * target's origin, and works out the local rectangle that target fills.
 */
#include "engine/render/list_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/renderer.h"

namespace vellicor::engine {

std::shared_ptr<RenderTarget> paint_list_picture(const DrawList& list, Rect2 area, double scale) {
  Renderer* r = Renderer::get();
  // Written as !(x > 0) so that NaN is turned away along with zero and negative values.
  if (!r || !(scale > 0) || !(area.size.x > 0) || !(area.size.y > 0)) return nullptr;
  const Vector2i size(std::max(1, int(std::ceil(area.size.x * scale))),
                      std::max(1, int(std::ceil(area.size.y * scale))));
  auto target = RenderTarget::create(size);
  std::vector<CanvasItemDraw> items(1);
  items[0].list = &list;
  items[0].transform =
      Transform2D::from_parts(0, Vector2(scale, scale), area.position * -float(scale));
  r->begin(target.get(), size, Color(0, 0, 0, 0));
  r->draw_items(items);
  r->end();
  return target;
}

Rect2 list_picture_rect(const RenderTarget& picture, Rect2 area, double scale) {
  // The size was rounded up to whole texels: 10.3 units at scale 2 make 21 texels, shown 10.5
  // units wide, so the drawing is not squeezed.
  return Rect2(area.position, picture.get_size().to_vector2() / float(scale));
}

}  // namespace vellicor::engine
