/*
 * Walks a puppet customer from a start anchor to a stop, holds it there for the transaction, then
 * moves it on to a third anchor. compute_pose derives the whole pose from a time without changing
 * anything; apply_pose writes it to the nodes, creating them if needed, and emits a signal when
 * the segment changes. Entering the tree, play and _process all go through this pair, with time_
 * as the shared clock.
 */
#include "tavern/tavern_doll_walk_customer_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/sprite_2d.h"
#include "engine/render/texture.h"

namespace vellicor {

using engine::Dictionary;
using engine::Vector2;

namespace {

double smoothstep01(double r) {
  return r * r * (3 - 2 * r);
}

Vector2 lerp2(Vector2 a, Vector2 b, double w) {
  return a + (b - a) * w;
}

}  // namespace

Dictionary TavernDollWalkCustomerController::Pose::to_dictionary() const {
  return Dictionary{
      {"segment", segment},
      {"route_progress", route_progress},
      {"base_position", base_position},
      {"animated_position", animated_position},
      {"scale", scale},
      {"bob_offset", bob_offset},
      {"yaw_scale", yaw_scale},
      {"tilt_radians", tilt_radians},
  };
}

TavernDollWalkCustomerController::TavernDollWalkCustomerController()
    : TavernDollWalkCustomerController("TavernDollWalkCustomerController") {}
TavernDollWalkCustomerController::TavernDollWalkCustomerController(std::string name)
    : Node2D(std::move(name)) {
  set_process(false);
}

engine::Node2D* TavernDollWalkCustomerController::anchor(const std::string& path) const {
  return path.empty() ? nullptr : get_node_as<engine::Node2D>(path);
}

TavernDollWalkCustomerController::Pose TavernDollWalkCustomerController::compute_pose(
    double t) const {
  const engine::Node2D* anchors[3] = {anchor(start_anchor_path),
                                      anchor(transaction_stop_anchor_path),
                                      anchor(post_transaction_anchor_path)};
  Vector2 pos[3], scl[3];
  for (int i = 0; i < 3; ++i) {
    // A missing anchor counts as the origin at scale 1, so a pose can always be computed.
    pos[i] = anchors[i] ? anchors[i]->get_position() : Vector2();
    scl[i] = anchors[i] ? anchors[i]->get_scale() : Vector2(1, 1);
  }
  // The two walks get a minimum length because they are divided by below. The pause may be zero;
  // then the transaction segment is never chosen and neither signal is emitted.
  const double a = std::max(approach_duration, 0.001);
  const double p = std::max(transaction_pause_duration, 0.0);
  const double e = std::max(exit_duration, 0.001);
  const double total = a + p + e;
  // A clock that is not a number stands at the start rather than spreading NaN.
  const double time = std::isfinite(t) ? t : 0.0;
  double c = std::max(time, 0.0);
  // With 2 s approach, 1 s pause and 2 s exit, time 7.5 wraps to 2.5 and falls in the pause.
  // Without looping, times past the total stay in the exit segment, whose clamped progress holds
  // the figure at the last anchor.
  if (loop_animation) c = std::fmod(c, total);

  Pose pose;
  double weight = 1.0;
  if (c < a) {
    pose.segment = SEGMENT_APPROACH;
    pose.route_progress = c / a;
    const double s = smoothstep01(pose.route_progress);
    pose.base_position = lerp2(pos[0], pos[1], s);
    pose.scale = lerp2(scl[0], scl[1], s);
  } else if (c < a + p) {
    pose.segment = SEGMENT_TRANSACTION;
    pose.route_progress = 1.0;
    pose.base_position = pos[1];
    pose.scale = scl[1];
    // Switches off bob, yaw and tilt, so the figure stands upright and still during the pause.
    weight = 0.0;
  } else {
    pose.segment = SEGMENT_EXIT;
    pose.route_progress = std::clamp((c - a - p) / e, 0.0, 1.0);
    const double s = smoothstep01(pose.route_progress);
    pose.base_position = lerp2(pos[1], pos[2], s);
    pose.scale = lerp2(scl[1], scl[2], s);
  }

  // The wobble runs on the unlooped clock, so it never jumps at a loop's end.
  const double phi = engine::TAU * time;
  const double bob_wave =
      std::sin(phi * bob_frequency) + 0.35 * std::sin(phi * bob_frequency * 1.73);
  pose.bob_offset = -bob_wave * bob_amplitude * weight;
  const double yaw_wave =
      std::sin(phi * yaw_frequency) + 0.35 * std::sin(phi * yaw_frequency * 0.61);
  // The yaw wave stays within 1.35 either way, so for a positive amplitude this floor lies just
  // below the narrowest width: at 0.1 the width reaches 0.865 at the least and the floor is 0.855.
  // A negative amplitude would lift the floor above 1, so min keeps the clamp's bounds in order.
  const double yaw_floor = 1 - 1.45 * yaw_amplitude;
  pose.yaw_scale =
      std::clamp(1 - std::abs(yaw_wave) * yaw_amplitude * weight, std::min(yaw_floor, 1.0), 1.0);
  const double tilt_wave =
      std::sin(phi * bob_frequency * 0.5) + 0.3 * std::sin(phi * bob_frequency * 0.95);
  pose.tilt_radians = puppet_tilt_degrees * engine::PI / 180.0 * tilt_wave * weight;
  pose.animated_position = pose.base_position + Vector2(0, pose.bob_offset);
  return pose;
}

// Finds each node by name before creating it, so it can run with every pose. The walker carries
// position and scale, the root below it yaw and tilt, and the sprite its offset, so turning and
// tilting pivot on the walker's point and not on the picture's corner.
void TavernDollWalkCustomerController::ensure_nodes() {
  auto* walker = get_node_as<engine::Node2D>(WALKING_CUSTOMER_NAME);
  if (!walker) walker = create_child<engine::Node2D>(WALKING_CUSTOMER_NAME);
  auto* root = walker->get_node_as<engine::Node2D>(SPRITE_ROOT_NAME);
  if (!root) root = walker->create_child<engine::Node2D>(SPRITE_ROOT_NAME);
  auto* sprite = root->get_node_as<engine::Sprite2D>(SPRITE_NAME);
  if (!sprite) sprite = root->create_child<engine::Sprite2D>(SPRITE_NAME);
  // Borrows the texture of the first anchor marker that has one. Once found it is kept, and later
  // changes to the markers are not picked up.
  if (!customer_texture) {
    for (const std::string* path :
         {&start_anchor_path, &transaction_stop_anchor_path, &post_transaction_anchor_path}) {
      engine::Node2D* a = anchor(*path);
      auto* marker = a ? a->get_node_as<engine::Sprite2D>(SPRITE_NAME) : nullptr;
      if (marker && marker->get_texture()) {
        customer_texture = marker->get_texture();
        break;
      }
    }
  }
  sprite->set_texture(customer_texture);
  sprite->set_centered(false);
  sprite->set_position(sprite_offset);
}

void TavernDollWalkCustomerController::apply_pose(const Pose& pose) {
  ensure_nodes();
  auto* walker = get_node_as<engine::Node2D>(WALKING_CUSTOMER_NAME);
  auto* root = walker->get_node_as<engine::Node2D>(SPRITE_ROOT_NAME);
  walker->set_position(pose.animated_position);
  walker->set_scale(pose.scale);
  root->set_scale(Vector2(pose.yaw_scale, 1));
  root->set_rotation(pose.tilt_radians);
  emit_segment_transition(pose.segment);
}

void TavernDollWalkCustomerController::emit_segment_transition(const std::string& segment) {
  if (segment == last_segment_) return;
  const std::string previous = last_segment_;
  // Stored before emitting, so a listener that calls back into this controller already meets the
  // new segment. Entering the approach from a cleared state emits nothing.
  last_segment_ = segment;
  if (segment == SEGMENT_TRANSACTION)
    transaction_ready.emit();
  else if (previous == SEGMENT_TRANSACTION)
    transaction_left.emit();
}

void TavernDollWalkCustomerController::play(bool reset_time) {
  if (reset_time) {
    time_ = 0.0;
    // Forgetting the segment means a restart during the pause emits no transaction_left.
    last_segment_.clear();
  }
  playing_ = true;
  set_process(true);
  // Applied at once, so the figure is in place without waiting for the next _process.
  apply_pose(compute_pose(time_));
}

void TavernDollWalkCustomerController::stop() {
  // time_ is kept, so play(false) resumes from the same point.
  playing_ = false;
  set_process(false);
}

void TavernDollWalkCustomerController::_enter_tree() {
  ensure_nodes();
  for (const std::string* path :
       {&start_anchor_path, &transaction_stop_anchor_path, &post_transaction_anchor_path}) {
    engine::Node2D* a = anchor(*path);
    if (auto* marker = a ? a->get_node_as<engine::Sprite2D>(SPRITE_NAME) : nullptr)
      marker->set_visible(marker_sprites_visible_at_runtime);
  }
  if (auto_start)
    play(true);
  else
    apply_pose(compute_pose(time_));
}

void TavernDollWalkCustomerController::_process(double delta) {
  if (!playing_) return;
  // Negative steps count as zero, so the clock never runs backwards.
  if (std::isfinite(delta)) time_ += std::max(delta, 0.0);
  apply_pose(compute_pose(time_));
}

Dictionary TavernDollWalkCustomerController::get_phase_snapshot() const {
  Pose pose = compute_pose(time_);
  // Position, scale, yaw and tilt are read back from the nodes and show what is really on them;
  // segment, progress, base position and bob come from the clock.
  if (auto* walker = get_node_as<engine::Node2D>(WALKING_CUSTOMER_NAME)) {
    pose.animated_position = walker->get_position();
    pose.scale = walker->get_scale();
    if (auto* root = walker->get_node_as<engine::Node2D>(SPRITE_ROOT_NAME)) {
      pose.yaw_scale = root->get_scale().x;
      pose.tilt_radians = root->get_rotation();
    }
  }
  return pose.to_dictionary();
}

}  // namespace vellicor
