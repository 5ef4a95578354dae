// TavernDollWalkCustomerController: walks one puppet-like customer from a
// start anchor to the transaction stop at the checkout window, holds it
// there, and walks it on to an exit anchor, in a loop (8 s at the defaults:
// approach 3.2 s, transaction 1.2 s, exit 3.6 s). While it walks it bobs,
// sways (a horizontal squash) and tilts. `transaction_ready` is sent on
// arriving at the stop and `transaction_left` on moving on.
//
// Nodes: the anchors are 2D nodes found by path (each may hold a marker
// sprite "CharacterSprite" showing where the customer stands); the walker is
// the child "WalkingCustomer" > "DollSpriteRoot" > "CharacterSprite",
// made when missing. Units: the controller's local units, y down, radians.
#pragma once

#include <memory>
#include <string>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Sprite2D;
class Texture;
}  // namespace vellicor::engine

namespace vellicor {

class TavernDollWalkCustomerController : public engine::Node2D {
 public:
  static constexpr const char* WALKING_CUSTOMER_NAME = "WalkingCustomer";
  static constexpr const char* SPRITE_ROOT_NAME = "DollSpriteRoot";
  static constexpr const char* SPRITE_NAME = "CharacterSprite";
  static constexpr const char* SEGMENT_APPROACH = "approach";
  static constexpr const char* SEGMENT_TRANSACTION = "transaction";
  static constexpr const char* SEGMENT_EXIT = "exit";

  struct Pose {
    std::string segment;
    double route_progress = 0.0;
    engine::Vector2 base_position;
    engine::Vector2 animated_position;
    engine::Vector2 scale{1, 1};
    double bob_offset = 0.0;
    double yaw_scale = 1.0;
    double tilt_radians = 0.0;
    engine::Dictionary to_dictionary() const;
  };

  TavernDollWalkCustomerController();
  explicit TavernDollWalkCustomerController(std::string name);
  std::string get_class_name() const override { return "TavernDollWalkCustomerController"; }

  std::shared_ptr<engine::Texture> customer_texture;
  std::string start_anchor_path = "CustomerMoveStart";
  std::string transaction_stop_anchor_path = "CustomerTransactionStop";
  std::string post_transaction_anchor_path = "CustomerPostTransactionMove";
  engine::Vector2 sprite_offset{-128, -622};
  bool auto_start = true;
  bool loop_animation = true;
  bool marker_sprites_visible_at_runtime = false;
  double approach_duration = 3.2;
  double transaction_pause_duration = 1.2;
  double exit_duration = 3.6;
  double bob_amplitude = 5.0;
  double bob_frequency = 2.4;
  double yaw_amplitude = 0.13;
  double yaw_frequency = 1.35;
  double puppet_tilt_degrees = 2.6;

  engine::Signal<> transaction_ready;
  engine::Signal<> transaction_left;

  void play(bool reset_time = false);
  void stop();
  bool is_playing() const { return playing_; }
  double get_time() const { return time_; }
  // The pose for time `t` (pure: reads only the settings and the anchors).
  Pose compute_pose(double t) const;
  engine::Dictionary get_phase_snapshot() const;

  void _enter_tree() override;
  void _process(double delta) override;

 private:
  engine::Node2D* anchor(const std::string& path) const;
  void ensure_nodes();
  void apply_pose(const Pose& pose);
  void emit_segment_transition(const std::string& segment);

  double time_ = 0.0;
  bool playing_ = false;
  std::string last_segment_;
};

}  // namespace vellicor
