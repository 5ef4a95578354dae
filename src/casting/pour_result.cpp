/*
 * Turns a pour's bucket fills and booked losses into a score, a defect list and the figures of the
 * poured blade, and writes these as keyed records. The judge function ties the rules together: it
 * scores the tally, lists its defects, folds both into one quality multiplier and scales the
 * mold's base damage, handling and value by it. The mold's measures have to be resolved first,
 * because judge uses them as given. No state is kept between calls, so the same tally and measures
 * give the same judgement.
 */
#include "casting/pour_result.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math.h"

namespace vellicor {

using engine::Array;
using engine::clampf;
using engine::Dictionary;

PourResultSummary PourResultSummary::read(const Dictionary& result) {
  PourResultSummary out;
  if (const engine::Variant* grade = result.find("grade"))
    out.grade = grade->is_string() ? grade->as_string() : grade->stringify();
  const engine::Variant* quality = result.find("quality");
  // The fallback applies only when the first key is absent. A "quality" that is present but not a
  // number leaves the field unset, even if "speed_quality" holds one.
  if (!quality) quality = result.find("speed_quality");
  if (quality && quality->is_number()) out.quality = quality->as_float();
  return out;
}

Dictionary PourDefect::to_dictionary() const {
  Dictionary d;
  d.set("id", id);
  d.set("label", label);
  d.set("severity", severity);
  d.set("note", note);
  return d;
}

Dictionary PourScore::to_dictionary() const {
  Dictionary d;
  d.set("quality", quality);
  d.set("fill_score", fill_score);
  d.set("coverage_score", coverage_score);
  d.set("spill_penalty", spill_penalty);
  d.set("overfill_penalty", overfill_penalty);
  d.set("cold_penalty", cold_penalty);
  d.set("defect_count", defect_count);
  return d;
}

namespace {

Array defect_array(const std::vector<PourDefect>& defects) {
  Array a;
  for (const PourDefect& defect : defects) a.push_back(defect.to_dictionary());
  return a;
}

// Rounds halves away from zero into an int; values far outside any mold's
// range saturate instead of overflowing the cast.
int64_t round_to_int(double v) {
  return static_cast<int64_t>(clampf(engine::round_half_away(v), -1e15, 1e15));
}

}  // namespace

Dictionary PourResult::to_dictionary() const {
  Dictionary d;
  d.set("material_name", material_name);
  d.set("quality", quality);
  d.set("quality_multiplier", quality_multiplier);
  d.set("fill_fraction", fill_fraction);
  d.set("coverage_fraction", coverage_fraction);
  d.set("forge_heat", forge_heat);
  d.set("viscosity", viscosity);
  d.set("poured_volume", poured_volume);
  d.set("spilled_volume", spilled_volume);
  d.set("overfilled_volume", overfilled_volume);
  d.set("cold_volume", cold_volume);
  d.set("splash_loss_volume", splash_loss_volume);
  d.set("grade", grade);
  d.set("base_damage", base_damage);
  d.set("final_damage", final_damage);
  d.set("base_handling", base_handling);
  d.set("final_handling", final_handling);
  d.set("base_value", base_value);
  d.set("final_value", final_value);
  d.set("defects", defect_array(defects));
  // The ids follow the order of "defects", so entry i of one list matches entry i of the other;
  // "top_defects" has its own order.
  Array ids;
  for (const PourDefect& defect : defects) ids.push_back(defect.id);
  d.set("defect_ids", ids);
  d.set("top_defects", defect_array(top_defects));
  return d;
}

namespace pour_judgement {

double fill_fraction(const std::vector<double>& bucket_fills) {
  if (bucket_fills.empty()) return 0.0;
  double total = 0.0;
  // Each bucket is capped before summing, so surplus in one cannot make up for another: fills of
  // 1.5 and 0.0 average 0.5, not 0.75.
  for (double fill : bucket_fills) total += clampf(fill, 0.0, 1.0);
  return clampf(total / double(bucket_fills.size()), 0.0, 1.0);
}

double coverage_fraction(const std::vector<double>& bucket_fills) {
  if (bucket_fills.empty()) return 0.0;
  int64_t covered = 0;
  for (double fill : bucket_fills) covered += fill >= COVERED_BUCKET_THRESHOLD ? 1 : 0;
  return double(covered) / double(bucket_fills.size());
}

// Tests run in a fixed order, which also settles ties when judge ranks by severity. With 18
// buckets, 12 covered give 0.667 and no voids; 11 give 0.611 and voids of severity 0.389.
std::vector<PourDefect> defects(const PourTally& tally) {
  std::vector<PourDefect> out;
  const auto add = [&out](const char* id, const char* label, double severity, const char* note) {
    out.push_back(PourDefect{id, label, clampf(severity, 0.0, 1.0), note});
  };
  const double fill = fill_fraction(tally.bucket_fills);
  const double coverage = coverage_fraction(tally.bucket_fills);
  if (fill < 0.7) {
    add("underfilled", "Underfilled blade", 1.0 - fill, "Not enough metal reached the mold.");
  }
  if (coverage < 0.65) {
    add("voids", "Voids", 1.0 - coverage, "Some mold bands never received metal.");
  }
  if (tally.spilled_volume > 0.0) {
    // The floor of 0.05 keeps a tiny spill visible as a defect, and one bucket unit or more counts
    // as full severity.
    add("spill_waste", "Spilled metal", clampf(tally.spilled_volume, 0.05, 1.0),
        "Metal missed the mold cavity.");
  }
  if (tally.overfilled_volume > 0.0) {
    add("overfilled_ridges", "Overfilled ridges", clampf(tally.overfilled_volume, 0.05, 1.0),
        "Too much metal pooled in one band.");
  }
  // Unlike spill and overfill, cold loss has a tolerance before it becomes a defect. The score
  // still charges for it below that: 0.01 costs 0.18 points.
  if (tally.cold_volume > COLD_LOSS_THRESHOLD) {
    add("cold_shuts", "Cold shuts", clampf(tally.cold_volume, 0.05, 1.0),
        "Metal cooled or thickened before flowing cleanly.");
  }
  return out;
}

PourScore score(const PourTally& tally) {
  PourScore s;
  s.fill_score = fill_fraction(tally.bucket_fills);
  s.coverage_score = coverage_fraction(tally.bucket_fills);
  s.spill_penalty = 25.0 * tally.spilled_volume;
  s.overfill_penalty = 30.0 * tally.overfilled_volume;
  s.cold_penalty = 18.0 * tally.cold_volume;
  // The weights add up to 100, so a full mold without losses scores 100. Fill 0.8, coverage 1.0
  // and 0.4 spilled give 44 + 45 - 10 = 79.
  s.quality = clampf(55.0 * s.fill_score + 45.0 * s.coverage_score - s.spill_penalty -
                         s.overfill_penalty - s.cold_penalty,
                     0.0, 100.0);
  s.defect_count = int64_t(defects(tally).size());
  return s;
}

// Bounds are inclusive and tested from the top down, so their order matters. A NaN fails every
// test and ends as "Scrap".
std::string grade_for_quality(double quality) {
  if (quality >= 88.0) return "Excellent";
  if (quality >= 70.0) return "Solid";
  if (quality >= 48.0) return "Serviceable";
  if (quality >= 25.0) return "Flawed";
  return "Scrap";
}

MoldMeasures MoldMeasures::from_stats(const Dictionary& mold_stats, double mold_length) {
  const auto read = [&mold_stats](const char* key) {
    // NaN stands for a missing key here, which the typed version then replaces with that measure's
    // default.
    return mold_stats.get_float(key, std::numeric_limits<double>::quiet_NaN());
  };
  return of(read("length"), read("max_width"), read("area"), read("handling"), mold_length);
}

// A measure that is not a finite number reads as missing, so a broken stats
// record cannot turn the damage or value into garbage.
MoldMeasures MoldMeasures::of(double length, double max_width, double area, double handling,
                              double mold_length) {
  const auto or_default = [](double v, double def) { return std::isfinite(v) ? v : def; };
  MoldMeasures m;
  m.length = or_default(length, mold_length);
  m.max_width = or_default(max_width, 2.0);
  // Needs length and width already resolved, since the default area is built from them: length 30
  // with nothing else gives width 2 and area 30.
  m.area = or_default(area, m.length * m.max_width * 0.5);
  m.handling = or_default(handling, 50.0);
  return m;
}

void judge(const PourTally& tally, const MoldMeasures& mold, PourResult& result) {
  const PourScore s = score(tally);
  result.defects = defects(tally);
  result.quality = s.quality;
  result.fill_fraction = s.fill_score;
  result.coverage_fraction = s.coverage_score;

  double severity_sum = 0.0;
  for (const PourDefect& defect : result.defects) severity_sum += defect.severity;
  const double drag = clampf(0.045 * severity_sum, 0.0, 0.28);
  // Quality 79 with one defect of severity 0.4 gives 0.32 + 0.5372 - 0.018 = 0.8392. A flawless
  // pour gives 1.0, leaving damage and value at their base.
  const double qm = clampf(0.32 + 0.0068 * s.quality - drag, 0.12, 1.05);
  result.quality_multiplier = qm;

  const double length = mold.length;
  const double width = mold.max_width;
  const double area = mold.area;
  const double handling = mold.handling;
  // Must precede the value, which includes the rounded damage. Length 30, width 2 and area 30 give
  // 19.15, so 19, and then a value of 255.
  result.base_damage =
      std::max<int64_t>(1, round_to_int(0.55 * length + 0.8 * width + 0.035 * area));
  result.base_value = std::max<int64_t>(
      1, round_to_int(18.0 + 1.9 * area + 2.2 * length + 6.0 * double(result.base_damage)));
  result.final_damage = std::max<int64_t>(1, round_to_int(double(result.base_damage) * qm));
  // Only 28% of handling depends on the multiplier, so a poor pour hurts it less than damage: at
  // 0.8392, handling 50 becomes 48 while damage 19 becomes 16.
  result.final_handling =
      engine::clamp<int64_t>(round_to_int(handling * (0.72 + 0.28 * qm)), 1, 99);
  result.final_value = std::max<int64_t>(1, round_to_int(double(result.base_value) * qm));
  result.base_handling = round_to_int(handling);
  result.grade = grade_for_quality(s.quality);

  // Ranks a copy so that the full list keeps its test order. The stable sort leaves equally severe
  // defects in that order too, which makes the cut to the top entries repeatable.
  std::vector<PourDefect> ranked = result.defects;
  std::stable_sort(ranked.begin(), ranked.end(), [](const PourDefect& a, const PourDefect& b) {
    return a.severity > b.severity;
  });
  if (int64_t(ranked.size()) > TOP_DEFECT_COUNT) ranked.resize(TOP_DEFECT_COUNT);
  result.top_defects = std::move(ranked);
}

}  // namespace pour_judgement

}  // namespace vellicor
