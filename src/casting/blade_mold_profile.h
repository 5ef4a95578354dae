// The casting mold of a blade: a half outline from the guard line (y = 0) up
// to the tip, mirrored about the centre line x = 0 into the full outline.
// The mold editor edits it point by point; the pour state and the forge blade
// model read its outline and stats. Copying a profile copies everything.
//
// Units are mold units: x is the half width outward from the centre line, y
// the height from the guard line toward the tip. Points are stored at float32;
// every operation computes in double and stores back at float32.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

// The stats record of a profile, typed.
struct MoldStats {
  double length = 0.0;
  double max_width = 0.0;
  double area = 0.0;
  double handling = 0.0;
  double pour_risk = 0.0;
  int64_t point_count = 0;

  engine::Dictionary to_dictionary() const;
  // The stats a record carries (the copy a hand-off signal brings): each
  // field that is missing or not a finite number is taken from `fallback`.
  static MoldStats read(const engine::Dictionary& record, const MoldStats& fallback);
};

class BladeMoldProfile {
 public:
  static constexpr int MIN_POINT_COUNT = 4;
  static constexpr int MAX_POINT_COUNT = 9;
  static constexpr double MIN_X = 0.0;
  static constexpr double MAX_X = 2.25;
  static constexpr double MIN_Y = 0.0;
  static constexpr double MAX_Y = 9.8;
  static constexpr double MIN_Y_GAP = 0.35;
  static constexpr double GRID_STEP = 0.1;
  // An added point keeps at least this half width.
  static constexpr double MIN_ADDED_X = 0.15;

  static constexpr const char* DEFAULT_MOLD_ID = "longsword_basic";
  static constexpr const char* DEFAULT_DISPLAY_NAME = "Longsword";

  // Exported properties: callers read and write them directly.
  std::string mold_id = DEFAULT_MOLD_ID;
  std::string display_name = DEFAULT_DISPLAY_NAME;
  engine::Vector2i grid_size{5, 10};
  double mirror_axis_x = 0.0;
  bool snap_enabled = true;
  // Base first, tip last. Edits keep it in shape; direct writes are checked by validate().
  std::vector<engine::Vector2> half_profile_points;

  // A new profile is the longsword.
  BladeMoldProfile();

  // Restores id, name, grid size, mirror axis and the longsword points; the
  // points are not normalised and snap_enabled stays as it is.
  void reset_to_longsword();

  std::vector<engine::Vector2> get_half_profile_points() const { return half_profile_points; }
  // 2n - 1 points: the first side up with x negated, the tip, the second side down.
  std::vector<engine::Vector2> get_full_outline_points() const;

  // Edits return false and change nothing when refused: past the point
  // limits, at a non-finite point or an index with no point, at the locked
  // base and tip, and when an edit would leave a valid profile invalid.
  bool move_point(int64_t index, engine::Vector2 point);
  bool add_point(engine::Vector2 point);
  bool remove_point(int64_t index);
  // Why the last edit was refused: "too_many_points", "too_few_points",
  // "non_finite_point", "no_such_point", "locked_point", or the first error
  // id the edit would have caused ("point_6_gap_too_small"); "" after an
  // accepted edit.
  const std::string& get_last_refusal() const { return last_refusal_; }

  // {valid, errors}: error ids in a fixed order.
  engine::Dictionary validate() const;
  std::vector<std::string> validation_errors() const;
  bool is_valid() const { return validation_errors().empty(); }

  engine::Dictionary get_stats() const { return compute_stats().to_dictionary(); }
  MoldStats compute_stats() const;

  static std::vector<engine::Vector2> longsword_points();
  // Nearest multiple of GRID_STEP per coordinate, halves away from zero.
  static engine::Vector2 snap_point(engine::Vector2 point);

 private:
  engine::Vector2 normalized_point(int64_t index, engine::Vector2 point) const;
  void normalize_all();
  void sort_interior();
  bool refuse(const char* reason);
  // After an edit: keeps it unless it made a valid profile invalid, else
  // restores `before` and refuses with the first new error.
  bool keep_unless_invalidated(std::vector<engine::Vector2> before, bool was_valid);

  std::string last_refusal_;
};

}  // namespace vellicor
