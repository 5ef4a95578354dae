// Containers place their child controls and take their minimum size from
// them. They lay out again whenever a child's minimum size, size flags or
// visibility changes, a child comes or goes, or their own size changes;
// hidden children take no room.
//
//   BoxContainer (VBoxContainer, HBoxContainer): children one after another
//     with `separation` between them (theme constant, type "BoxContainer");
//     room beyond the minimum goes to children with SIZE_EXPAND by stretch
//     ratio; across, SIZE_FILL fills, else shrink to begin, centre or end.
//   HFlowContainer: children left to right at their minimum widths, a new
//     row wherever the next would pass the right edge (h_separation and
//     v_separation, theme type "FlowContainer"); each row as tall as its
//     tallest child. Its minimum width is its widest child's, its minimum
//     height that of the rows at its present width.
//   MarginContainer: every child fills the rectangle less margin_left,
//     margin_top, margin_right and margin_bottom (theme constants).
//   PanelContainer: draws its "panel" style box and fits every child inside
//     the box's content margins.
#pragma once

#include "engine/ui/control.h"

namespace vellicor::engine {

class Container : public Control {
 public:
  Container();
  explicit Container(std::string name);
  std::string get_class_name() const override { return "Container"; }
  std::vector<std::string> get_theme_type_chain() const override {
    return {"Container", "Control"};
  }

  // Places `child` in `rect` by its size flags (fill, or shrink to its
  // minimum at the begin, centre or end).
  static void fit_child_in_rect(Control* child, Rect2 rect);
  // Lays the children out now (normally it happens by itself).
  void queue_sort();
  // Visible child controls, in order.
  std::vector<Control*> get_sorted_children() const;

  void _notification(int what) override;

  // Emitted after each layout.
  Signal<> sort_children;

 protected:
  virtual void sort() {}
  void child_layout_changed(Control* child) override;
  void theme_changed() override;

 private:
  bool sorting_ = false;
  bool resort_ = false;
};

class BoxContainer : public Container {
 public:
  enum AlignmentMode { ALIGNMENT_BEGIN, ALIGNMENT_CENTER, ALIGNMENT_END };
  explicit BoxContainer(bool vertical, std::string name = "BoxContainer");
  std::string get_class_name() const override { return "BoxContainer"; }
  std::vector<std::string> get_theme_type_chain() const override {
    return {"BoxContainer", "Container", "Control"};
  }
  bool is_vertical() const { return vertical_; }
  AlignmentMode get_alignment() const { return alignment_; }
  void set_alignment(AlignmentMode a);
  Vector2 get_minimum_size() const override;

 protected:
  void sort() override;

 private:
  bool vertical_;
  AlignmentMode alignment_ = ALIGNMENT_BEGIN;
};

class VBoxContainer : public BoxContainer {
 public:
  VBoxContainer() : BoxContainer(true, "VBoxContainer") {}
  explicit VBoxContainer(std::string name) : BoxContainer(true, std::move(name)) {}
  std::string get_class_name() const override { return "VBoxContainer"; }
  std::vector<std::string> get_theme_type_chain() const override {
    return {"VBoxContainer", "BoxContainer", "Container", "Control"};
  }
};

class HBoxContainer : public BoxContainer {
 public:
  HBoxContainer() : BoxContainer(false, "HBoxContainer") {}
  explicit HBoxContainer(std::string name) : BoxContainer(false, std::move(name)) {}
  std::string get_class_name() const override { return "HBoxContainer"; }
  std::vector<std::string> get_theme_type_chain() const override {
    return {"HBoxContainer", "BoxContainer", "Container", "Control"};
  }
};

class HFlowContainer : public Container {
 public:
  HFlowContainer();
  explicit HFlowContainer(std::string name);
  std::string get_class_name() const override { return "HFlowContainer"; }
  std::vector<std::string> get_theme_type_chain() const override {
    return {"HFlowContainer", "FlowContainer", "Container", "Control"};
  }
  Vector2 get_minimum_size() const override;
  // Rows laid out at the present width.
  int get_row_count() const;
  void _notification(int what) override;

 protected:
  void sort() override;

 private:
  // Each child's rectangle at `width`; the rows' total height in `height`.
  std::vector<Rect2> flow(double width, double* height, int* rows) const;
};

class MarginContainer : public Container {
 public:
  MarginContainer();
  explicit MarginContainer(std::string name);
  std::string get_class_name() const override { return "MarginContainer"; }
  std::vector<std::string> get_theme_type_chain() const override {
    return {"MarginContainer", "Container", "Control"};
  }
  Vector2 get_minimum_size() const override;

 protected:
  void sort() override;

 private:
  Rect2 inner_rect() const;
};

class PanelContainer : public Container {
 public:
  PanelContainer();
  explicit PanelContainer(std::string name);
  std::string get_class_name() const override { return "PanelContainer"; }
  std::vector<std::string> get_theme_type_chain() const override {
    return {"PanelContainer", "Container", "Control"};
  }
  Vector2 get_minimum_size() const override;
  void _draw() override;

 protected:
  void sort() override;
};

}  // namespace vellicor::engine
