/*
 * Keeps an editable list of points with its stroke settings and draws them as one polyline. Each
 * edit that takes effect queues a redraw, while an edit with an index outside the list returns
 * without one. Drawing passes the stored points on unchanged, in list order.
 */
#include "engine/canvas/line_2d.h"

namespace vellicor::engine {

Line2D::Line2D() : Node2D("Line2D") {}
Line2D::Line2D(std::string name) : Node2D(std::move(name)) {}

void Line2D::set_points(std::vector<Vector2> points) {
  points_ = std::move(points);
  queue_redraw();
}
void Line2D::add_point(Vector2 p, int at) {
  // With three points, `at` 1 puts the new one between the first two, while 3 or -1 appends.
  if (at < 0 || at >= int(points_.size()))
    points_.push_back(p);
  else
    points_.insert(points_.begin() + at, p);
  queue_redraw();
}
void Line2D::set_point_position(int index, Vector2 p) {
  if (index < 0 || index >= int(points_.size())) return;
  points_[size_t(index)] = p;
  queue_redraw();
}
void Line2D::remove_point(int index) {
  if (index < 0 || index >= int(points_.size())) return;
  points_.erase(points_.begin() + index);
  queue_redraw();
}
void Line2D::clear_points() {
  points_.clear();
  queue_redraw();
}
void Line2D::set_width(double w) {
  width_ = w;
  queue_redraw();
}
void Line2D::set_default_color(Color c) {
  default_color_ = c;
  queue_redraw();
}
void Line2D::set_closed(bool c) {
  closed_ = c;
  queue_redraw();
}
void Line2D::set_antialiased(bool a) {
  antialiased_ = a;
  queue_redraw();
}

void Line2D::draw_builtin() {
  // One point has no segment to draw, so a line still being built shows nothing.
  if (points_.size() < 2) return;
  if (closed_)
    draw_closed_polyline(points_, default_color_, width_, antialiased_);
  else
    draw_polyline(points_, default_color_, width_, antialiased_);
}

}  // namespace vellicor::engine
