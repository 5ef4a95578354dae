// Camera3D: the view a viewport's 3D nodes are drawn from. It looks along
// its own −z with its y up. Orthographic: `size` is the vertical extent of
// the view in world units (the width follows the viewport's aspect).
// Perspective: `fov` is the vertical field of view in degrees.
//
// Each viewport draws through its current camera: the one made current
// last, else the first camera in tree order. Making a camera current takes
// the flag from the other cameras of the same viewport.
#pragma once

#include "engine/three_d/node_3d.h"

namespace vellicor::engine {

class Viewport;

class Camera3D : public Node3D {
 public:
  enum class ProjectionType { PERSPECTIVE, ORTHOGONAL };

  Camera3D();
  explicit Camera3D(std::string name);
  std::string get_class_name() const override { return "Camera3D"; }

  ProjectionType get_projection() const { return projection_; }
  void set_projection(ProjectionType p) { projection_ = p; }
  // Degrees, clamped to 1..179.
  double get_fov() const { return fov_; }
  void set_fov(double degrees);
  // World units; at least 0.001.
  double get_size() const { return size_; }
  void set_size(double size);
  double get_near() const { return near_; }
  // Kept above 0 and below far.
  void set_near(double z_near);
  double get_far() const { return far_; }
  void set_far(double z_far);
  void set_orthogonal(double size, double z_near, double z_far);
  void set_perspective(double fov_degrees, double z_near, double z_far);

  bool is_current() const { return current_; }
  // True makes this the viewport's camera (the others of that viewport
  // lose the flag); false only clears this one's.
  void set_current(bool on);
  void make_current() { set_current(true); }
  void clear_current() { set_current(false); }

  // World to camera (the inverse of the unscaled global transform).
  Transform3D get_view_transform() const;
  // For a viewport of `aspect` = width / height.
  Projection get_projection_matrix(double aspect) const;

  // The camera `viewport` draws through (see above), or null.
  static Camera3D* find_current(Viewport& viewport);

 private:
  ProjectionType projection_ = ProjectionType::PERSPECTIVE;
  double fov_ = 75.0;
  double size_ = 1.0;
  double near_ = 0.05;
  double far_ = 4000.0;
  bool current_ = false;
};

}  // namespace vellicor::engine
