/*
 * Keeps a tip angle and a frame index in step and writes the angle to the pivot node. The ratio
 * setter and dragging both go through set_tip_angle, while the frame setters work from the index
 * back to an angle; each path ends in turn_pivot. Values set before the node is in the tree are
 * only stored, and _ready applies them.
 */
#include "experiments/cauldron_3d_tip_reference.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/three_d/camera_3d.h"
#include "engine/three_d/directional_light_3d.h"
#include "engine/three_d/material_3d.h"
#include "engine/three_d/mesh.h"
#include "engine/three_d/mesh_instance_3d.h"
#include "experiments/drummel_cauldron_model.h"

namespace vellicor {

using engine::Vector3;

int Cauldron3DTipReference::nearest_frame(double degrees) const {
  if (frame_count_ <= 1) return 0;
  // 16 frames leave 15 steps of 6 degrees, so 45 degrees gives t = 7.5 and frame 8.
  double t = std::clamp(degrees / MAX_TIP_DEGREES, 0.0, 1.0) * (frame_count_ - 1);
  // std::round takes halves away from zero, as the frames want.
  return std::clamp(int(std::round(t)), 0, frame_count_ - 1);
}

double Cauldron3DTipReference::frame_angle(int frame) const {
  if (frame_count_ <= 1) return 0.0;
  return MAX_TIP_DEGREES * frame / (frame_count_ - 1);
}

void Cauldron3DTipReference::set_tip_angle(double degrees) {
  // The angle is not snapped to its frame: 44 degrees stays 44 beside frame 7. NaN is caught first
  // because clamp would let it through.
  angle_ = std::isfinite(degrees) ? std::clamp(degrees, 0.0, MAX_TIP_DEGREES) : 0.0;
  frame_ = nearest_frame(angle_);
  turn_pivot();
}

void Cauldron3DTipReference::set_tip_ratio(double ratio) {
  set_tip_angle((std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0) * MAX_TIP_DEGREES);
}

void Cauldron3DTipReference::set_tip_frame(int frame) {
  frame_ = std::clamp(frame, 0, std::max(frame_count_ - 1, 0));
  angle_ = frame_angle(frame_);
  turn_pivot();
}

void Cauldron3DTipReference::set_frame_count(int count) {
  frame_count_ = std::clamp(count, 1, MAX_FRAME_COUNT);
  // The index is kept, not the angle: at frame 8, going from 16 frames to 31 turns 48 degrees into
  // 24, and going to 4 clamps to frame 3 at 90 degrees.
  frame_ = std::clamp(frame_, 0, frame_count_ - 1);
  if (frame_count_ > 1) angle_ = frame_angle(frame_);
  turn_pivot();
}

void Cauldron3DTipReference::turn_pivot() {
  if (!is_inside_tree()) return;
  if (auto* pivot = get_node_as<engine::Node3D>(tip_pivot_path))
    pivot->set_rotation_degrees(Vector3(angle_, 0, 0));
}

CauldronReferenceState Cauldron3DTipReference::get_reference_state() const {
  CauldronReferenceState s;
  s.tip_angle_degrees = angle_;
  s.tip_ratio = get_tip_ratio();
  s.frame_count = frame_count_;
  s.frame_index = frame_;
  // Read back from the node instead of copied from angle_, so it stays at its default when no
  // pivot is found.
  if (auto* pivot = get_node_as<engine::Node3D>(tip_pivot_path))
    s.pivot_rotation_degrees = pivot->get_rotation_degrees();
  return s;
}

void Cauldron3DTipReference::_ready() {
  turn_pivot();
}

void Cauldron3DTipReference::_unhandled_input(const engine::InputEvent& event) {
  using Phase = engine::PointerEvent::Phase;
  const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
  if (!pointer) return;
  if (pointer->phase == Phase::PRESS || pointer->phase == Phase::RELEASE) {
    if (pointer->button == engine::MouseButton::LEFT) dragging_ = pointer->phase == Phase::PRESS;
  } else if (pointer->phase == Phase::MOVE && (dragging_ || pointer->touch)) {
    // Adds to the already clamped angle, so a drag past either end stores no excess and turning
    // back takes effect at once. At 0.25, 40 pixels add 10 degrees.
    set_tip_angle(angle_ + pointer->relative.y * drag_degrees_per_pixel);
  }
}

// The pot on its pivot, seen from the front and a little above, lit from
// the upper left, before a plain parchment-coloured wall so the dark iron
// reads.
std::unique_ptr<engine::Node> build_cauldron_3d_tip_reference_scene() {
  auto root = std::make_unique<Cauldron3DTipReference>();
  auto* cam = root->create_child<engine::Camera3D>("Camera3D");
  cam->set_perspective(38, 0.1, 100);
  cam->look_at_from_position(Vector3(0, 2.3, 3.9), Vector3(0, 0.75, 0));
  cam->make_current();
  auto* key = root->create_child<engine::DirectionalLight3D>("KeyLight");
  key->set_energy(1.5);
  key->set_rotation_degrees(Vector3(-48, -30, 0));
  auto* fill = root->create_child<engine::DirectionalLight3D>("FillLight");
  fill->set_energy(0.45);
  fill->set_rotation_degrees(Vector3(-10, 140, 0));
  auto* wall = root->create_child<engine::MeshInstance3D>("Backdrop");
  wall->set_mesh(std::make_shared<engine::QuadMesh>(engine::Vector2(40, 40)));
  auto paper = std::make_shared<engine::StandardMaterial3D>();
  paper->set_shading_mode(engine::StandardMaterial3D::Shading::UNSHADED);
  paper->set_albedo(engine::Color(0.86f, 0.79f, 0.66f));
  wall->set_material_override(paper);
  wall->set_position(Vector3(0, 0, -6));
  auto* pivot = root->create_child<engine::Node3D>("TipPivot");
  pivot->set_position(Vector3(0, 0.3, 0.3));
  std::unique_ptr<engine::MeshInstance3D> pot = make_drummel_cauldron();
  // The pot's origin lies 0.6 behind the pivot, so tipping swings it about an axis in front of it;
  // at rest it sits at z = -0.3.
  pot->set_position(Vector3(0, 0, -0.6));
  pivot->add_child(std::move(pot));
  return root;
}

}  // namespace vellicor
