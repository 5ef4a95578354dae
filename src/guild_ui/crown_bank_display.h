// CrownBankDisplay: the small read-out of the crown purse: a dark panel with
// the crown cap icon and the balance. An animated change counts the number
// to its new value over 0.5 s (ease-out cubic), pulses the icon (shakes it on
// a loss), tints the panel and floats a signed toast above its right end for
// 1.18 s. It shows only what it is told and keeps its own copy of the
// balance; all pointer input passes through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace vellicor::engine {
class Label;
class Texture;
class TextureRect;
}  // namespace vellicor::engine

namespace vellicor {

class CrownBankDisplay : public engine::Control {
 public:
  static constexpr const char* STATE_NEUTRAL = "neutral";
  static constexpr const char* STATE_GAIN = "gain";
  static constexpr const char* STATE_LOSS = "loss";
  static constexpr const char* DEFAULT_ICON_PATH =
      "assets/generated/ui/currency/crown_bottle_cap_symbol.png";
  static constexpr double BALANCE_ANIMATION_SECONDS = 0.5;
  static constexpr double DELTA_TOAST_SECONDS = 1.18;

  CrownBankDisplay();
  explicit CrownBankDisplay(std::string name);
  std::string get_class_name() const override { return "CrownBankDisplay"; }

  // Settings: the icon (none: the default asset when it exists) and the
  // balance shown at start (afterwards it mirrors the current balance).
  std::shared_ptr<engine::Texture> currency_texture;
  int64_t balance = 0;

  void set_balance(int64_t value, bool animate = false);
  void apply_delta(int64_t delta);
  int64_t get_balance() const { return current_; }
  int64_t get_displayed_balance() const { return displayed_; }
  std::string get_change_state() const { return state_; }
  const std::string& get_delta_text() const { return delta_text_; }
  // The icon's pulse scale and shake offset now (1 and 0 at rest).
  double get_icon_scale() const;
  double get_icon_shake() const;
  double get_delta_opacity() const;
  engine::Label* get_balance_label() const;
  engine::Label* get_delta_label() const;
  engine::TextureRect* get_cap_icon() const;

  // (previous_balance, new_balance, delta) on every animated real change.
  engine::Signal<int64_t, int64_t, int64_t> balance_changed;

  void _enter_tree() override;
  void _process(double delta) override;
  void _draw() override;
  void _notification(int what) override;

 private:
  void start_change(int64_t requested);
  void layout_children();
  void refresh_labels();
  engine::Vector2 panel_size() const;
  bool counting() const { return count_elapsed_ < BALANCE_ANIMATION_SECONDS; }

  int64_t current_ = 0;
  int64_t displayed_ = 0;
  int64_t count_start_ = 0;
  int64_t count_target_ = 0;
  double count_elapsed_ = BALANCE_ANIMATION_SECONDS;
  double toast_elapsed_ = DELTA_TOAST_SECONDS;
  std::string delta_text_;
  std::string state_ = STATE_NEUTRAL;
  bool started_ = false;
};

}  // namespace vellicor
