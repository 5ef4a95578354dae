// A canvas item that draws whatever `paint` draws: a screen's draw pass,
// tested without its screen, draws onto it as it would onto the screen, and
// the test reads the commands it recorded.
#pragma once

#include <functional>

#include "engine/canvas/canvas_item.h"

namespace vellicor::test_support {

class PaintCanvas : public engine::CanvasItem {
 public:
  std::function<void(engine::CanvasItem&)> paint;
  void _draw() override {
    if (paint) paint(*this);
  }
};

}  // namespace vellicor::test_support
