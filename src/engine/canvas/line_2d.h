// Line2D: a polyline through its points in local units, of `width`, one
// colour, open or closed.
#pragma once

#include <vector>

#include "engine/canvas/node_2d.h"

namespace vellicor::engine {

class Line2D : public Node2D {
 public:
  Line2D();
  explicit Line2D(std::string name);
  std::string get_class_name() const override { return "Line2D"; }

  // Refers to the node's own list, so take a copy if the old points are needed after an edit.
  const std::vector<Vector2>& get_points() const { return points_; }
  void set_points(std::vector<Vector2> points);
  // The new point takes index `at` and later ones move up by one; a negative or past-the-end `at`
  // appends.
  void add_point(Vector2 p, int at = -1);
  void set_point_position(int index, Vector2 p);
  void remove_point(int index);
  void clear_points();
  int get_point_count() const { return int(points_.size()); }
  double get_width() const { return width_; }
  void set_width(double w);
  Color get_default_color() const { return default_color_; }
  void set_default_color(Color c);
  bool is_closed() const { return closed_; }
  void set_closed(bool c);
  bool get_antialiased() const { return antialiased_; }
  void set_antialiased(bool a);

 protected:
  // Needs at least two points, even when closed; `closed_` picks which polyline call is made.
  void draw_builtin() override;

 private:
  std::vector<Vector2> points_;
  double width_ = 10.0;
  Color default_color_{1, 1, 1, 1};
  bool closed_ = false;
  bool antialiased_ = false;
};

}  // namespace vellicor::engine
