// The tavern hub's four clickable places: the furnace, the weapon rack, the
// corkboard and the checkout window. Each is a pointer-sensitive area whose
// shape is a collision polygon child; an outline child traces that shape and
// lights while the pointer is over it, and a press emits the place's request
// signal (no arguments). The checkout window takes part only while a walking
// customer waits at it (TavernDollWalkCustomerController's transaction_ready
// to transaction_left), takes mouse presses only, and rings a synthesised
// service bell each time it becomes ready.
#pragma once

#include <string>

#include "engine/canvas/area_2d.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class CollisionPolygon2D;
class Line2D;
}  // namespace vellicor::engine

namespace vellicor {

class TavernHubClickable : public engine::Area2D {
 public:
  TavernHubClickable(std::string name, std::string collision_path, std::string outline_path,
                     engine::Color color, double width);

  std::string collision_polygon_path;
  std::string outline_path;
  engine::Color outline_color;
  double outline_width;

  virtual void set_hovered(bool hovered);
  // True when the request signal was emitted.
  virtual bool try_select();
  virtual engine::Dictionary get_state_snapshot() const;
  bool is_hovered() const { return hovered_; }
  bool is_initialised() const { return initialised_; }

  void _enter_tree() override;

 protected:
  virtual void emit_request() = 0;
  // Whether a screen-touch press selects (the checkout window: no).
  virtual bool takes_touch() const { return true; }
  virtual void finish_setup() { set_hovered(false); }
  engine::CollisionPolygon2D* collision() const;
  engine::Line2D* outline() const;
  void show_outline(bool visible);
  void connect_once();

  bool hovered_ = false;

 private:
  void on_pointer_entered() { set_hovered(true); }
  void on_pointer_exited() { set_hovered(false); }
  void on_area_input(engine::Viewport* viewport, const engine::InputEvent& event, int shape);

  bool initialised_ = false;
};

class TavernFurnaceButton : public TavernHubClickable {
 public:
  TavernFurnaceButton();
  explicit TavernFurnaceButton(std::string name);
  std::string get_class_name() const override { return "TavernFurnaceButton"; }
  engine::Signal<> furnace_requested;

 protected:
  void emit_request() override { furnace_requested.emit(); }
};

class TavernWeaponRackButton : public TavernHubClickable {
 public:
  TavernWeaponRackButton();
  explicit TavernWeaponRackButton(std::string name);
  std::string get_class_name() const override { return "TavernWeaponRackButton"; }
  engine::Signal<> weapon_rack_requested;

 protected:
  void emit_request() override { weapon_rack_requested.emit(); }
};

class TavernCorkboardButton : public TavernHubClickable {
 public:
  TavernCorkboardButton();
  explicit TavernCorkboardButton(std::string name);
  std::string get_class_name() const override { return "TavernCorkboardButton"; }
  engine::Signal<> corkboard_requested;

 protected:
  void emit_request() override { corkboard_requested.emit(); }
};

class TavernCheckoutWindowButton : public TavernHubClickable {
 public:
  TavernCheckoutWindowButton();
  explicit TavernCheckoutWindowButton(std::string name);
  std::string get_class_name() const override { return "TavernCheckoutWindowButton"; }

  std::string customer_controller_path = "../CustomerPathPositions";
  std::string audio_player_path = "ServiceBellPlayer";
  double bell_volume_db = -7.0;
  double bell_duration_seconds = 0.48;
  double bell_mix_rate = 22050;

  engine::Signal<> checkout_requested;

  void set_hovered(bool hovered) override;
  bool try_select() override;
  engine::Dictionary get_state_snapshot() const override;
  void set_checkout_ready(bool ready, bool play_bell = false);
  bool is_ready() const { return ready_; }
  int64_t get_bell_ring_count() const { return bell_ring_count_; }
  // Frames pushed for the last ring that could sound (0 before one).
  int64_t get_last_bell_frame_count() const { return last_bell_frames_; }

 protected:
  void emit_request() override { checkout_requested.emit(); }
  bool takes_touch() const override { return false; }
  void finish_setup() override;

 private:
  void on_transaction_ready() { set_checkout_ready(true, true); }
  void on_transaction_left() { set_checkout_ready(false, false); }
  void update_outline();
  void ring_service_bell();

  bool ready_ = false;
  int64_t bell_ring_count_ = 0;
  int64_t last_bell_frames_ = 0;
};

// One stereo-identical sample of the service bell at t seconds: a bright
// strike of two partials over a low body, dying away as e^(-8t).
double service_bell_sample(double t);

}  // namespace vellicor
