// The cauldron tip reference: a 3D scene whose root turns the pot's tip
// pivot forward about its x axis by 0 to 90 degrees. The angle is set
// directly, as a ratio, as one of `frame_count` evenly spaced frames, or by
// dragging up and down anywhere on the screen.
#pragma once

#include <memory>
#include <string>

#include "engine/three_d/node_3d.h"
#include "experiments/cauldron_demo_hosts.h"

namespace vellicor {

struct CauldronReferenceState {
  double tip_angle_degrees = 0.0;
  double tip_ratio = 0.0;
  int frame_count = 16;
  int frame_index = 0;
  engine::Vector3 pivot_rotation_degrees;
};

class Cauldron3DTipReference : public engine::Node3D, public TipFrameHost {
 public:
  static constexpr double MAX_TIP_DEGREES = 90.0;
  static constexpr int MAX_FRAME_COUNT = 64;

  Cauldron3DTipReference() : Node3D("Cauldron3DTipReference") {}

  std::string tip_pivot_path = "TipPivot";
  double drag_degrees_per_pixel = 0.25;

  double get_tip_angle() const { return angle_; }
  // Clamped to 0..90; the frame becomes the nearest one.
  void set_tip_angle(double degrees);
  void set_tip_ratio(double ratio);
  double get_tip_ratio() const { return angle_ / MAX_TIP_DEGREES; }
  int get_tip_frame() const { return frame_; }
  // Clamped to the frames; the angle becomes that frame's (0 with one frame).
  void set_tip_frame(int frame) override;
  int get_frame_count() const { return frame_count_; }
  // At least 1 (at most MAX_FRAME_COUNT); with more than one frame the
  // angle moves to the current frame's, with one it stays.
  void set_frame_count(int count);
  bool is_dragging() const { return dragging_; }
  CauldronReferenceState get_reference_state() const;

  void _ready() override;
  void _unhandled_input(const engine::InputEvent& event) override;

 private:
  int nearest_frame(double degrees) const;
  double frame_angle(int frame) const;
  void turn_pivot();

  double angle_ = 0.0;
  int frame_ = 0;
  int frame_count_ = 16;
  bool dragging_ = false;
};

std::unique_ptr<engine::Node> build_cauldron_3d_tip_reference_scene();

}  // namespace vellicor
