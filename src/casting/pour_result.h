// The judgement of a pour: its score, its casting defects and the PourResult
// that a casting screen shows as the poured blade and the forge reads to shape
// its billet. All of it is computed from the pour's fill buckets and losses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor {

struct PourDefect {
  std::string id;
  std::string label;
  double severity = 0.0;  // 0..1
  std::string note;

  engine::Dictionary to_dictionary() const;
};

struct PourScore {
  double quality = 0.0;  // 0..100
  double fill_score = 0.0;
  double coverage_score = 0.0;
  double spill_penalty = 0.0;
  double overfill_penalty = 0.0;
  double cold_penalty = 0.0;
  int64_t defect_count = 0;

  engine::Dictionary to_dictionary() const;
};

struct PourResult {
  std::string material_name;
  double quality = 0.0;
  double quality_multiplier = 0.0;  // 0.12..1.05
  double fill_fraction = 0.0;
  double coverage_fraction = 0.0;
  double forge_heat = 0.0;
  double viscosity = 0.0;
  double poured_volume = 0.0;
  double spilled_volume = 0.0;
  double overfilled_volume = 0.0;
  double cold_volume = 0.0;
  double splash_loss_volume = 0.0;
  std::string grade;
  int64_t base_damage = 1;
  int64_t final_damage = 1;
  int64_t base_handling = 0;
  int64_t final_handling = 1;
  int64_t base_value = 1;
  int64_t final_value = 1;
  std::vector<PourDefect> defects;
  std::vector<PourDefect> top_defects;  // at most 3, most severe first

  engine::Dictionary to_dictionary() const;
};

// What a screen shows of a pour result that reaches it as a record (the copy
// a casting screen's hand-off signal carries): its grade as text, whatever
// the value's kind, and its quality, `quality` or else `speed_quality`, when
// that is a number. Each is missing when the record lacks it. The record is
// read here, beside the keys it is made with, so screens read no key of it.
struct PourResultSummary {
  std::optional<std::string> grade;
  std::optional<double> quality;

  static PourResultSummary read(const engine::Dictionary& result);
};

// What a pour is judged on: the bucket fills and the booked losses.
struct PourTally {
  std::vector<double> bucket_fills;
  double spilled_volume = 0.0;
  double overfilled_volume = 0.0;
  double cold_volume = 0.0;
};

// Pour judgement as free functions of the tally, so the rules read in one place.
namespace pour_judgement {

inline constexpr double COLD_LOSS_THRESHOLD = 0.02;
inline constexpr double COVERED_BUCKET_THRESHOLD = 0.08;
inline constexpr int64_t TOP_DEFECT_COUNT = 3;

double fill_fraction(const std::vector<double>& bucket_fills);
double coverage_fraction(const std::vector<double>& bucket_fills);
std::vector<PourDefect> defects(const PourTally& tally);
PourScore score(const PourTally& tally);
// "Excellent", "Solid", "Serviceable", "Flawed" or "Scrap".
std::string grade_for_quality(double quality);

// The mold statistics the result reads; each key of the record is optional.
struct MoldMeasures {
  double length = 0.0;
  double max_width = 2.0;
  double area = 0.0;
  double handling = 50.0;
  // Missing keys take their defaults: the length of the poured mold, width
  // 2.0, area length x width / 2, handling 50.
  static MoldMeasures from_stats(const engine::Dictionary& mold_stats, double mold_length);
  // The same from typed figures: one that is not a finite number takes its default.
  static MoldMeasures of(double length, double max_width, double area, double handling,
                         double mold_length);
};

// Fills the judged part of a result (quality, multiplier, grade, damage,
// handling, value, defects); the caller adds the material and the volumes.
void judge(const PourTally& tally, const MoldMeasures& mold, PourResult& result);

}  // namespace pour_judgement

}  // namespace vellicor
