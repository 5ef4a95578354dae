// The dice roll record and its timeline, without any node: how a roll
// request becomes the roll record (die records with their side counts,
// trajectories and velocities), which phase a roll is in at a time, and
// where and how large each die and its shown number are at that time.
// CombatDiceRollOverlay draws from these; tests call them directly.
//
// Times are seconds since the roll was shown (0 to TOTAL_DURATION). The
// table rectangle is in the overlay's pixels (x right, y down); the die
// positions are table space (see combat_dice_motion.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor::combat_dice {

inline constexpr const char* PHASE_CALLOUT = "callout";
inline constexpr const char* PHASE_ROLLING = "rolling";
inline constexpr const char* PHASE_REVEAL = "reveal";
inline constexpr const char* PHASE_COMPLETE = "complete";
inline constexpr double CALLOUT_DURATION = 0.24;
inline constexpr double ROLLING_DURATION = 0.58;
inline constexpr double REVEAL_DURATION = 0.62;
inline constexpr double HOLD_DURATION = 0.32;
// 1.76 s: the overlay hides when a roll reaches it.
inline constexpr double TOTAL_DURATION =
    CALLOUT_DURATION + ROLLING_DURATION + REVEAL_DURATION + HOLD_DURATION;
inline constexpr std::array<int, 6> SUPPORTED_DIE_SIDES = {4, 6, 8, 10, 12, 20};
// Pixels of 3D image around the table on each side, so dice that roll over
// the table's edge are not cut off.
inline constexpr double VIEWPORT_PADDING = 18.0;
// The rules core's bound on a die result; a rolled value is held to
// 1 .. MAX_DIE_VALUE where the request is read, so the flicker sum stays small.
inline constexpr int64_t MAX_DIE_VALUE = 1000000000;

// Labels of the snapshot that nothing reads but a person looking at it.
inline constexpr const char* PHYSICS_BODY_LABEL = "frozen_kinematic_rigid_body_3d";
inline constexpr const char* VIEWPORT_MODE_LABEL = "offscreen_sub_viewport_3d";

// One die of the roll record, typed.
struct Die {
  int index = 0;
  int sides = 20;
  int64_t value = 1;
  std::string kind = "die";
  std::string mesh_type = "d20";
  // Table space, computed once when the roll is shown.
  std::vector<engine::Vector3> trajectory;
  engine::Vector3 initial_velocity;
  engine::Vector3 angular_velocity;
  engine::Vector3 final_orientation;
};

// Where a die is and what it shows at one time.
struct DiePose {
  engine::Vector3 position_3d;
  engine::Vector3 final_position_3d;
  engine::Vector3 rotation_euler;
  // The table's top-left corner + (x, y) of position_3d.
  engine::Vector2 screen_position;
  double spin_progress = 0.0;
  int64_t display_value = 1;
  // Pixels of the number's box; font_size is the shown value's text size.
  double size = 48.0;
  int font_size = 23;
};

// The side count of a die from its raw "sides" (0 when absent), raw "kind"
// and raw "value" (0 when absent): a supported count stays; a check is a
// d20; without sides the smallest supported count that holds the value
// (at least a d4); else the smallest supported count at least the sides,
// and 20 past the largest.
int side_count(double raw_sides, const std::string& raw_kind, double raw_value);

const char* phase_at(double t);
// From the reveal on, the dice rest and show their values.
bool is_revealed(double t);
// 0 through the callout, then 0 to 1 over the rolling phase.
double roll_progress(double t);
// The number on a die: its value once revealed; before that a face that
// changes 38 times a second, differs from die to die, and is 1 .. sides.
int64_t shown_value(const Die& die, double t);
// How large the dice and their numbers stand on a table: 1 on a table at
// least as wide as the smallest the stage sizes give (260), shrinking with
// a narrower one, where dice and numbers at full size would run together.
double dice_scale(engine::Vector2 table_size);
// A die's number is never drawn smaller than this, however small the table.
inline constexpr double MIN_DIE_NUMBER_PIXELS = 10.0;
// 48, 45, 42, then 39 pixels, times the dice scale.
double die_screen_size(int index, double scale = 1.0);
// size × 0.48 held to 18 .. 28 (both times the dice scale, and never under
// MIN_DIE_NUMBER_PIXELS) and cut to an integer.
int die_font_size(double size, double scale = 1.0);
// How large the dice and their texts stand on a stage: 1 on a stage at
// least 464 high and 566 wide (the reference window's), shrinking with the
// smaller of the two ratios to no less than 0.55.
double stage_scale(engine::Rect2 layout);
// The table inside a layout rectangle: 46 % of its width in 260 .. 520,
// 24 % of its height in 82 .. 150, centred 2 % of the height below its
// centre. On a small stage the minimums shrink with the stage scale, so the
// table never spans a narrow board, and it is never taller than 150/260 of
// its width.
engine::Rect2 table_rect(engine::Rect2 layout);
// What the roll shows around its table: the callout above it and the
// outcome and damage texts below, at the stage scale.
engine::Rect2 display_rect(engine::Rect2 table, double scale);
// Where a roll's table stands and how large it and its texts are drawn.
struct TablePlace {
  engine::Rect2 table;
  double text_scale = 1.0;  // the stage scale, times any shrinking to fit
};
// The table placed for a roll. The places tried, in order: where
// table_rect puts it, then the stage's middle, top and bottom bands and
// above and below the units, each at the centre, at either side of the
// stage and beside the units. A place is clear when the display lies in
// the stage and meets none of `keep_clear` (the acting and the struck
// units); of the clear places at full size the first that meets none of
// `bystanders` (the other units standing) is taken, else the one that
// covers the least of them. Only where no place at full size is clear is
// the table made smaller (0.85, then 0.7); where none is clear even then,
// the least covered at full size.
TablePlace table_rect_clear_of(engine::Rect2 layout, const std::vector<engine::Rect2>& keep_clear,
                               const std::vector<engine::Rect2>& bystanders = {});
// The callout, outcome and damage text sizes at the stage scale.
struct TextSizes {
  int callout = 54;
  int outcome = 52;
  int damage = 34;
};
TextSizes text_sizes(double scale);

// A roll request read once: its record for the snapshot (a copy with
// "dice" holding the die records, entries that are not records skipped,
// and the three texts set), the same dice typed, and the texts it shows.
struct Roll {
  engine::Dictionary record;
  std::vector<Die> dice;
  // The die records in the same order, for the snapshot.
  std::vector<engine::Dictionary> die_records;
  std::string callout_text = "Rolling";
  std::string outcome_text;
  std::string damage_text;
};
// Trajectories use the table size given.
Roll read_roll_request(const engine::Dictionary& request, engine::Vector2 table_size);

// The dice's resting points moved apart until no two of their numbers meet:
// `number_boxes` are the numbers' boxes as drawn, relative to the die's
// point. Each die in turn, after those before it, goes to the right of a
// number it meets, or where the table (with its padding) leaves no room
// there, to the left, else below. Only the end of a path moves.
void keep_numbers_apart(std::vector<Die>& dice, const std::vector<engine::Rect2>& number_boxes,
                        engine::Vector2 table_size);
// The dice's paths and first velocities for a table of a new size, as a
// roll shown on it would have them.
void retrace(std::vector<Die>& dice, engine::Vector2 table_size);
// The roll's die records given the dice's paths as they are now.
void write_paths(Roll& roll);

// `scale` is the dice scale of the table.
DiePose die_pose(const Die& die, double t, engine::Rect2 table, double scale = 1.0);
// The die record with the pose's keys added.
engine::Dictionary die_snapshot(const engine::Dictionary& die_record, const DiePose& pose);

}  // namespace vellicor::combat_dice
