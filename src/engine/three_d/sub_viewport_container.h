// SubViewportContainer: the control that shows its SubViewport children.
// Each child viewport's texture is drawn at the container's top-left
// corner, at the viewport's own pixel size; with `stretch` on, the
// viewports are resized to the container (and drawn filling it).
//
// Pointer input is not passed into the viewports: the scenes shown this
// way (dice, models) take no input of their own.
#pragma once

#include <utility>
#include <vector>

#include "engine/ui/control.h"

namespace vellicor::engine {

class SubViewport;

class SubViewportContainer : public Control {
 public:
  SubViewportContainer();
  explicit SubViewportContainer(std::string name);
  std::string get_class_name() const override { return "SubViewportContainer"; }

  bool is_stretch_enabled() const { return stretch_; }
  void set_stretch(bool on);
  // The largest child viewport without stretch; nothing with it.
  Vector2 get_minimum_size() const override;

  void _draw() override;
  void _process(double delta) override;
  void _notification(int what) override;

 private:
  std::vector<SubViewport*> viewports() const;
  void fit_viewports();

  bool stretch_ = false;
  // The viewports the last draw showed, with their sizes.
  std::vector<std::pair<const void*, Vector2i>> shown_;
};

}  // namespace vellicor::engine
