/*
 * Turns a roll request into dice whose look at any moment follows from the elapsed time alone.
 * read_roll_request() reads each descriptor into a Die for drawing and a matching record for
 * callers, kept at the same position in two lists. The table is placed from the stage layout,
 * clear of the units where it can be. retrace() and keep_numbers_apart() change only the dice, so
 * write_paths() must follow them to bring the records up to date. die_pose() then gives the pose
 * at a time, and die_snapshot() adds it to a record.
 */
#include "combat_ui/combat_dice_roll.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/combat_dice_roll_data.h"
#include "combat_ui/combat_dice_motion.h"
#include "engine/core/text.h"

namespace vellicor::combat_dice {

using engine::Array;
using engine::Dictionary;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;
using engine::Vector3;

namespace {

// A finite number under `key`; anything else (absent, text, NaN) is absent.
std::optional<double> read_number(const Dictionary& d, const char* key) {
  const Variant* v = d.find(key);
  if (!v || !v->is_number()) return std::nullopt;
  const double x = v->as_float();
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

std::string read_text(const Dictionary& d, const char* key, const std::string& def) {
  const Variant* v = d.find(key);
  return v && v->is_string() ? *v->string_ptr() : def;
}

Array vector_list(const std::vector<Vector3>& points) {
  Array a;
  for (const Vector3& p : points) a.push_back(p);
  return a;
}

Dictionary die_record(const Dictionary& descriptor, int index, Vector2 table_size, Die& die) {
  double raw_sides = 0.0;
  // "sides" wins over "die_size"; the second is read only when the first is absent or not a finite
  // number.
  if (std::optional<double> s = read_number(descriptor, "sides")) {
    raw_sides = *s;
  } else if (std::optional<double> s = read_number(descriptor, "die_size")) {
    raw_sides = *s;
  }
  const std::optional<double> raw_value = read_number(descriptor, "value");
  const std::string raw_kind = read_text(descriptor, "kind", "");

  die.index = index;
  // A missing value counts as 0 here, so that it does not affect the choice of die, but as 1 for
  // the face shown below.
  die.sides = side_count(raw_sides, raw_kind, raw_value.value_or(0.0));
  die.kind = read_text(descriptor, "kind", "die");
  // Clamped while still a double, because converting one beyond the range of int64_t is undefined:
  // 7.9 becomes 7 and -3 becomes 1.
  die.value = int64_t(std::clamp(std::floor(raw_value.value_or(1.0)), 1.0, double(MAX_DIE_VALUE)));
  die.mesh_type = engine::format("d%d", die.sides);
  die.trajectory = trajectory(index, table_size.x, table_size.y);
  die.initial_velocity = initial_velocity(die.trajectory, ROLLING_DURATION);
  die.angular_velocity = angular_velocity(index, die.sides);
  die.final_orientation = final_orientation(index, die.sides, die.value);

  // Starts from a copy, so keys not set below pass through, while those set below replace the raw
  // input.
  Dictionary r = descriptor;
  r.set("kind", die.kind);
  r.set("label", read_text(descriptor, "label", die.mesh_type));
  r.set("value", die.value);
  r.set("sides", die.sides);
  r.set("mesh_type", die.mesh_type);
  r.set("asset_kind", "polyhedral_mesh");
  r.set("physics_body", PHYSICS_BODY_LABEL);
  r.set("collision_shape", "convex_polyhedron");
  r.set("index", index);
  r.set("table_plane", "xy");
  r.set("gravity_axis", "z_inward");
  r.set("final_face_value", die.value);
  r.set("trajectory", vector_list(die.trajectory));
  r.set("initial_velocity", die.initial_velocity);
  r.set("angular_velocity", die.angular_velocity);
  r.set("final_orientation", die.final_orientation);
  return r;
}

}  // namespace

// Finds a die that exists for a possibly odd request. An exact match wins, then a "check" is a
// d20, then comes the first supported size that is large enough, and d20 if none is. Without a
// usable side count the value decides, with at least 4: value 3 needs 4 sides. The size list must
// ascend for the first fit to be the smallest.
int side_count(double raw_sides, const std::string& raw_kind, double raw_value) {
  for (int s : SUPPORTED_DIE_SIDES)
    if (raw_sides == s) return s;
  if (raw_kind == "check") return 20;
  const double need = raw_sides <= 0 ? std::max(4.0, raw_value) : raw_sides;
  for (int s : SUPPORTED_DIE_SIDES)
    if (s >= need) return s;
  return 20;
}

const char* phase_at(double t) {
  // Each phase includes its start and not its end, so is_revealed() turns true at the same moment
  // PHASE_REVEAL begins.
  if (t < CALLOUT_DURATION) return PHASE_CALLOUT;
  if (t < CALLOUT_DURATION + ROLLING_DURATION) return PHASE_ROLLING;
  if (t < CALLOUT_DURATION + ROLLING_DURATION + REVEAL_DURATION) return PHASE_REVEAL;
  return PHASE_COMPLETE;
}

bool is_revealed(double t) {
  return t >= CALLOUT_DURATION + ROLLING_DURATION;
}

double roll_progress(double t) {
  if (t <= CALLOUT_DURATION) return 0.0;
  return engine::clampf((t - CALLOUT_DURATION) / ROLLING_DURATION, 0.0, 1.0);
}

int64_t shown_value(const Die& die, double t) {
  if (is_revealed(t)) return die.value;
  // While rolling, the number steps 38 times a second. The index shifts each die's sequence by 7
  // so that dice do not simply count together, and posmod plus 1 keeps it in 1..sides: a d6 with
  // index 1 and value 4 at tick 19 shows (19 + 7 + 4) mod 6 + 1 = 1.
  const int64_t tick = int64_t(std::floor(std::max(0.0, t) * 38.0));
  return engine::posmod(tick + int64_t(die.index) * 7 + die.value, std::max(1, die.sides)) + 1;
}

double dice_scale(Vector2 table_size) {
  const double k = table_size.x / 260.0;
  // Dice shrink with tables narrower than 260 (130 gives 0.5) but never grow; a zero, negative or
  // non-finite width counts as full size.
  return std::isfinite(k) && k > 0.0 ? std::min(k, 1.0) : 1.0;
}

double die_screen_size(int index, double scale) {
  // 48, 45, 42, then 39 pixels at full scale, the last for index 3 and above.
  return (48.0 - 3.0 * std::clamp(index, 0, 3)) * scale;
}

int die_font_size(double size, double scale) {
  // The minimum is applied after the scaled limits, so a number stays readable on a small table
  // even where those limits allow less.
  return int(
      std::max(engine::clampf(size * 0.48, 18.0 * scale, 28.0 * scale), MIN_DIE_NUMBER_PIXELS));
}

double stage_scale(Rect2 layout) {
  // Full size from 566 by 464 upwards; the tighter side decides, and 0.55 is the floor: 283 by 464
  // gives 0.5, held at 0.55.
  const double k = std::min(layout.size.x / 566.0, layout.size.y / 464.0);
  return std::isfinite(k) ? std::clamp(k, 0.55, 1.0) : 1.0;
}

Rect2 table_rect(Rect2 layout) {
  // The fixed minimums would span a phone's whole board.
  const double k = stage_scale(layout);
  // For a 1000 by 600 stage at the origin, k is 1, the width 460 and the height 144, centred on
  // (500, 312), so the table is at (270, 240).
  const double w = engine::clampf(layout.size.x * 0.46, 260.0 * k, 520.0);
  const double h =
      std::min(engine::clampf(layout.size.y * 0.24, 82.0 * k, 150.0), w * 150.0 / 260.0);
  const Vector2 c = layout.get_center() + Vector2(0.0, layout.size.y * 0.02);
  return Rect2(c.x - w / 2.0, c.y - h / 2.0, w, h);
}

TextSizes text_sizes(double scale) {
  // A non-finite scale falls back to 1, since std::clamp would pass NaN through to the rounding.
  const double k = std::isfinite(scale) ? std::clamp(scale, 0.0, 1.0) : 1.0;
  return TextSizes{int(std::lround(54 * k)), int(std::lround(52 * k)), int(std::lround(34 * k))};
}

// The space the table takes together with the texts above and below it. A table 460 by 144 at
// (270, 240) with scale 1 reaches from y = 172.1 to 484.2 and is 496.8 wide.
Rect2 display_rect(Rect2 table, double scale) {
  const TextSizes sizes = text_sizes(scale);
  // Baselines as the overlay draws them; ascent and descent of the face at
  // about 0.85 and 0.3 of its size.
  const double top = table.position.y - 22.0 * scale - 0.85 * sizes.callout;
  const double bottom = table.end().y + 90.0 * scale + 0.3 * sizes.damage;
  // The sheared top edge leans right by 8 % of the width.
  return Rect2(table.position.x, top, table.size.x * 1.08, bottom - top);
}

// Tries a grid of places at three sizes. The ideal is clear of the units, the stage edge and the
// bystanders; next comes one over the fewest bystanders, and last the full-size place that covers
// the units least.
TablePlace table_rect_clear_of(Rect2 layout, const std::vector<Rect2>& keep_clear,
                               const std::vector<Rect2>& bystanders) {
  const Rect2 own = table_rect(layout);
  const double k = stage_scale(layout);
  auto area_over = [](const Rect2& d, const std::vector<Rect2>& rects) {
    double cover = 0.0;
    // Each rectangle touched counts at least 1, so that a sliver of overlap is not taken for a
    // clear place.
    for (const Rect2& r : rects)
      if (d.intersects(r)) cover += std::max<double>(d.intersection(r).get_area(), 1.0);
    return cover;
  };
  auto cover_of = [&](const Rect2& table, double scale) {
    const Rect2 d = display_rect(table, scale);
    // Leaving the stage adds 0.5, less than the least overlap of 1, so the last resort sooner
    // pokes out of the stage than covers a unit. The half pixel of tolerance absorbs rounding.
    double cover = area_over(d, keep_clear);
    // Reaching out of the stage counts as covering something.
    if (!layout.grow(0.5).encloses(d)) cover += 0.5;
    return cover;
  };
  auto bystanders_under = [&](const Rect2& table, double scale) {
    return area_over(display_rect(table, scale), bystanders);
  };
  // The ordinary place is kept whenever it is in nobody's way.
  if (cover_of(own, k) == 0.0 && bystanders_under(own, k) == 0.0) return {own, k};
  // One box round all the units; places beside, above and below it are tried further down.
  Rect2 units;
  for (size_t i = 0; i < keep_clear.size(); ++i)
    units = i == 0 ? keep_clear[i] : units.merge(keep_clear[i]);
  const double gap = 8.0;
  TablePlace best{own, k};
  double best_cover = -1.0;
  // Full size first; a smaller table only where no place clears the units.
  for (const double fit : {1.0, 0.85, 0.7}) {
    const Vector2 size = own.size * fit;
    const double scale = k * fit;
    // Measured for a table at the origin, so that above and below come out as the room the texts
    // need. At scale 1 these are 67.9 and 100.2.
    const Rect2 shown = display_rect(Rect2(Vector2(), size), scale);
    const double above = -shown.position.y;
    const double below = shown.end().y - size.y;
    const Vector2 centre = own.get_center();
    // Centre, left and right stage edge, then left and right of the units. Places set by their
    // right side use the width of the whole display, which is wider than the table.
    const double xs[] = {centre.x - size.x / 2.0, layout.position.x + gap,
                         layout.end().x - gap - shown.size.x, units.position.x - gap - shown.size.x,
                         units.end().x + gap};
    const double ys[] = {centre.y - size.y / 2.0, layout.position.y + gap + above,
                         layout.end().y - gap - below - size.y,
                         units.position.y - gap - below - size.y, units.end().y + gap + above};
    TablePlace clear;
    double clear_under = -1.0;
    for (double y : ys) {
      for (double x : xs) {
        const Rect2 table(x, y, size.x, size.y);
        const double cover = cover_of(table, scale);
        if (cover == 0.0) {
          const double under = bystanders_under(table, scale);
          // Nothing better can follow, so the search ends; the order of ys, then xs, therefore
          // decides between equally good places.
          if (under == 0.0) return {table, scale};
          // The strict comparison keeps the earlier of two equal places.
          if (clear_under < 0.0 || under < clear_under) clear = {table, scale}, clear_under = under;
        } else if (fit == 1.0 && (best_cover < 0.0 || cover < best_cover)) {
          best = {table, scale}, best_cover = cover;
        }
      }
    }
    // Checked before shrinking: covering a bystander at this size is preferred to a smaller table
    // that covers none.
    if (clear_under >= 0.0) return clear;
  }
  return best;
}

Roll read_roll_request(const Dictionary& request, Vector2 table_size) {
  using Keys = CombatDiceRollData;
  Roll roll;
  Array records;
  if (const Variant* list = request.find(Keys::KEY_DICE); list && list->is_array()) {
    for (const Variant& entry : *list->array_ptr()) {
      const Dictionary* descriptor = entry.dict_ptr();
      // Entries that are not dictionaries are skipped and use up no index, so indices run on
      // without gaps and equal the position in roll.dice.
      if (!descriptor) continue;
      Die die;
      roll.die_records.push_back(die_record(*descriptor, int(roll.dice.size()), table_size, die));
      records.push_back(roll.die_records.back());
      roll.dice.push_back(std::move(die));
    }
  }
  roll.callout_text = read_text(request, Keys::KEY_CALLOUT_TEXT, "Rolling");
  roll.outcome_text = read_text(request, Keys::KEY_OUTCOME_TEXT, "");
  roll.damage_text = read_text(request, Keys::KEY_DAMAGE_TEXT, "");
  // A copy of the request, so its other keys reach the caller; the dice and texts are then
  // replaced by the values as read.
  roll.record = request;
  roll.record.set(Keys::KEY_DICE, records);
  roll.record.set(Keys::KEY_CALLOUT_TEXT, roll.callout_text);
  roll.record.set(Keys::KEY_OUTCOME_TEXT, roll.outcome_text);
  roll.record.set(Keys::KEY_DAMAGE_TEXT, roll.damage_text);
  return roll;
}

// Moves the resting points so that the numbers do not overlap. Each box is given relative to its
// die's resting point, and earlier dice stay put while later ones give way.
void keep_numbers_apart(std::vector<Die>& dice, const std::vector<Rect2>& number_boxes,
                        Vector2 table_size) {
  constexpr double GAP = 3.0;
  const Rect2 room = Rect2(Vector2(), table_size).grow(VIEWPORT_PADDING);
  std::vector<Rect2> placed;
  for (size_t i = 0; i < dice.size() && i < number_boxes.size(); ++i) {
    if (dice[i].trajectory.empty()) continue;
    // A reference into the path, so a move shifts the end of the curve itself. The initial
    // velocity depends on the first two points only and stays valid.
    Vector3& rest = dice[i].trajectory.back();
    auto box = [&] {
      return Rect2(number_boxes[i].position + Vector2(rest.x, rest.y), number_boxes[i].size);
    };
    // Each move clears one number; a die can meet no more than all before it.
    for (size_t pass = 0; pass <= placed.size() * 3; ++pass) {
      const Rect2 b = box();
      const auto met = std::find_if(placed.begin(), placed.end(),
                                    [&](const Rect2& p) { return p.grow(GAP).intersects(b); });
      if (met == placed.end()) break;
      // The shift that leaves a gap of 3 on either side: a placed number at 100..120 and this one
      // at 110..130 give 13 to the right or -33 to the left. Right is tried first, then left, and
      // down if neither stays in the room.
      const double right = met->end().x + GAP - b.position.x;
      const double left = met->position.x - GAP - b.end().x;
      if (b.end().x + right <= room.end().x)
        rest.x += right;
      else if (b.position.x + left >= room.position.x)
        rest.x += left;
      else
        rest.y += met->end().y + GAP - b.position.y;
    }
    placed.push_back(box());
  }
}

// Recomputes the paths for a new table size. This discards shifts made by keep_numbers_apart(),
// which has to run again afterwards.
void retrace(std::vector<Die>& dice, Vector2 table_size) {
  for (Die& die : dice) {
    die.trajectory = trajectory(die.index, table_size.x, table_size.y);
    die.initial_velocity = initial_velocity(die.trajectory, ROLLING_DURATION);
  }
}

void write_paths(Roll& roll) {
  Array records;
  // Relies on die_records and dice being in the same order.
  for (size_t i = 0; i < roll.dice.size() && i < roll.die_records.size(); ++i) {
    Dictionary& r = roll.die_records[i];
    r.set("trajectory", vector_list(roll.dice[i].trajectory));
    r.set("initial_velocity", roll.dice[i].initial_velocity);
    records.push_back(r);
  }
  roll.record.set("dice", records);
}

DiePose die_pose(const Die& die, double t, Rect2 table, double scale) {
  DiePose pose;
  const double p = roll_progress(t);
  pose.final_position_3d = die.trajectory.empty() ? Vector3() : die.trajectory.back();
  // Once revealed, the pose is taken straight from the stored end and resting orientation, so it
  // no longer depends on the time.
  if (is_revealed(t)) {
    pose.position_3d = pose.final_position_3d;
    pose.rotation_euler = die.final_orientation;
    pose.spin_progress = 1.0;
  } else {
    pose.position_3d = sample_trajectory(die.trajectory, p);
    pose.rotation_euler = rolling_orientation(die.final_orientation, die.angular_velocity, p);
    pose.spin_progress = p * (2.35 + 0.34 * (die.index % 3));
  }
  // Depth is left out: x and y of table space are already pixels from the table's corner.
  pose.screen_position = table.position + Vector2(pose.position_3d.x, pose.position_3d.y);
  pose.display_value = shown_value(die, t);
  pose.size = die_screen_size(die.index, scale);
  pose.font_size = die_font_size(pose.size, scale);
  return pose;
}

// Adds the pose to a copy of the record, which stays unchanged. "position" repeats the screen
// position, and "rotation_degrees" carries only the turn about z.
Dictionary die_snapshot(const Dictionary& die_record, const DiePose& pose) {
  Dictionary s = die_record;
  s.set("position_3d", pose.position_3d);
  s.set("final_position_3d", pose.final_position_3d);
  s.set("screen_position", pose.screen_position);
  s.set("position", pose.screen_position);
  s.set("rotation_euler", pose.rotation_euler);
  s.set("rotation_degrees", engine::rad_to_deg(pose.rotation_euler.z));
  s.set("spin_progress", pose.spin_progress);
  s.set("display_value", pose.display_value);
  s.set("size", pose.size);
  return s;
}

}  // namespace vellicor::combat_dice
