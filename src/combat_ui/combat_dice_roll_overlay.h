// CombatDiceRollOverlay: the dice of a just-resolved action as a short
// animation over the battle stage. A callout above a small sheared table;
// dice that tumble across it in 3D while their numbers flicker; the rolled
// numbers with the outcome and damage texts; then it hides, 1.76 s in all.
// The table stands where its texts cover neither the acting nor the struck
// unit (and as few of the others as the stage allows), and the texts are outlined in ink so they
// read on the paper.
//
// The overlay draws the table, the numbers and the texts itself; the dice
// are rendered by its child CombatDiceViewport, whose image it draws over
// the table. Coordinates are the overlay's own pixels; the layout rectangle
// (the battle stage) defaults to (0, 0, 960, 420). The record logic is in
// combat_dice_roll.h, the motion in combat_dice_motion.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat_ui/combat_dice_roll.h"
#include "engine/canvas/node_2d.h"

namespace vellicor::engine {
class Font;
}

namespace vellicor {

class CombatDiceViewport;

class CombatDiceRollOverlay : public engine::Node2D {
 public:
  CombatDiceRollOverlay();
  explicit CombatDiceRollOverlay(std::string name);
  std::string get_class_name() const override { return "CombatDiceRollOverlay"; }

  // The shear of the drawn table (−0.08: 8 % of its width to the right at
  // the top). A value that is not finite is ignored.
  double get_table_tilt() const { return table_tilt_; }
  void set_table_tilt(double tilt);

  // The battle stage. A rectangle that is not finite is ignored and the
  // old one stays. Dice of a roll already shown roll on along paths made
  // for the table's new size.
  void set_layout_rect(engine::Rect2 rect);
  engine::Rect2 get_layout_rect() const { return layout_rect_; }
  // The units the next roll must not cover (the actor and its target), and
  // the other units standing, which it covers as little as the stage
  // allows, in the overlay's pixels; the table is placed by them when a
  // roll is shown and when the layout changes.
  void set_keep_clear(std::vector<engine::Rect2> rects, std::vector<engine::Rect2> bystanders = {});
  engine::Rect2 get_table_rect() const { return table_rect_; }
  // What the table and its texts are drawn at (the stage's scale, times
  // any shrinking to stand clear).
  double get_text_scale() const { return text_scale_; }
  // What the dice and their numbers are drawn at (combat_dice::dice_scale).
  double get_dice_scale() const { return dice_scale_; }

  // Replaces any roll in progress with this request (see combat_dice_roll.h)
  // and starts it at 0; visible and advancing exactly when it has a die.
  void show_roll(const engine::Dictionary& roll_data);
  // Moves the roll on by `delta` seconds (negative or not finite: 0) up to
  // its end, where the overlay hides and stops advancing.
  void advance_roll_animation(double delta);
  engine::Dictionary get_roll_snapshot() const;

  bool has_roll() const { return has_record_; }
  // Whether the roll shown has let its faces be read: true without a roll,
  // once hidden, and once the reveal has run its length. Whatever would
  // replace the roll waits for this, so no face is cut off mid-tumble.
  bool has_shown_reveal() const {
    return !has_record_ || !is_visible() ||
           elapsed_ >= combat_dice::CALLOUT_DURATION + combat_dice::ROLLING_DURATION +
                           combat_dice::REVEAL_DURATION;
  }
  double get_elapsed() const { return elapsed_; }
  // The per-frame advance.
  bool is_advancing() const { return advancing_; }
  // Null until the overlay has entered a tree.
  CombatDiceViewport* get_dice_viewport() const { return viewport_.get(); }

  void _enter_tree() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  void set_advancing(bool on);
  // Puts the 3D dice where the current time says.
  void place_dice();
  std::vector<combat_dice::DiePose> poses() const;

  // Places the table for the layout and the units to keep clear, and
  // sizes the 3D scene for it.
  void place_table();
  // The dice's resting points moved apart so their numbers read one by
  // one, and the record given their paths.
  void settle_dice();

  engine::Rect2 layout_rect_{0, 0, 960, 420};
  std::vector<engine::Rect2> keep_clear_;
  std::vector<engine::Rect2> bystanders_;
  engine::Rect2 table_rect_ = combat_dice::table_rect(layout_rect_);
  double text_scale_ = combat_dice::stage_scale(layout_rect_);
  // How large the dice and their numbers are drawn on this table.
  double dice_scale_ = 1.0;
  double table_tilt_ = -0.08;
  combat_dice::Roll roll_;
  bool has_record_ = false;
  double elapsed_ = 0.0;
  bool advancing_ = false;
  engine::NodeRef<CombatDiceViewport> viewport_;
  std::shared_ptr<engine::Font> font_;
  bool font_loaded_ = false;
};

}  // namespace vellicor
