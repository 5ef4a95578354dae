// One layer of the forge screen's own drawing on a canvas item of its own.
// The screen stacks its layers between its own drawing and its outline
// nodes; a still layer asks the renderer to keep it as a picture while it
// stays the same, so a frame repaints only what moves.
#pragma once

#include <functional>
#include <string>

#include "engine/canvas/node_2d.h"

namespace vellicor {

class ForgeDrawLayer : public engine::Node2D {
 public:
  using Paint = std::function<void(engine::CanvasItem&)>;

  ForgeDrawLayer(std::string name, bool still, Paint paint)
      : engine::Node2D(std::move(name)), paint_(std::move(paint)) {
    set_picture_cached(still);
  }
  std::string get_class_name() const override { return "ForgeDrawLayer"; }
  void _draw() override {
    if (paint_) paint_(*this);
  }

 private:
  Paint paint_;
};

}  // namespace vellicor
