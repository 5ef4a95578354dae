/*
 * Drives a blade model with random but repeatable input and compares its reported state with what
 * must hold after each blow. For every seed one generator supplies the source record and then all
 * heat changes, aims and powers, so adding, removing or reordering a draw changes everything after
 * it. A blade that finishes during the run is checked for being frozen and then configured again,
 * without using up a strike. At the end of each seed the blade is finished on purpose and checked
 * the same way.
 */
#include "verify/procedural_sword_forge_fuzz_audit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "engine/core/rng.h"
#include "engine/core/text.h"
#include "forge/forge_record_keys.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::format;
using engine::Vector2;

namespace {

using Audit = ProceduralSwordForgeFuzzAudit;

constexpr const char* JUDGMENT_FIELDS[] = {"quality",
                                           "quality_label",
                                           "quality_score",
                                           "grade",
                                           "perfect",
                                           "mistake",
                                           "shape_similarity",
                                           "shape_similarity_before",
                                           "shape_similarity_after",
                                           "length_ratio",
                                           "area_ratio"};

// Sums the distances between points of equal index, so many small shifts add up. Outlines of
// different length give infinity, which exceeds any tolerance.
double polygon_delta(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
  if (a.size() != b.size()) return INFINITY;
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) sum += a[i].distance_to(b[i]);
  return sum;
}

// The draws are made in this order, quality keys first.
Dictionary random_source_result(engine::Rng& rng, int k) {
  Dictionary d;
  // Four kinds of quality entry take turns, so 32 seeds use each kind eight times. The kinds take
  // one or two draws, which shifts the draws that follow.
  switch (k % 4) {
    case 0:
      d.set("quality", rng.randf_range(0.0, 100.0));
      break;
    case 1:
      d.set("quality", rng.randf_range(0.0, 1.0));
      break;
    case 2:
      d.set("quality", rng.randf_range(0.0, 100.0));
      d.set("quality_multiplier", rng.randf_range(0.12, 1.05));
      break;
    default:
      d.set("quality_fraction", rng.randf_range(0.0, 1.0));
      break;
  }
  d.set("fill_fraction", rng.randf_range(0.55, 1.05));
  d.set("forge_heat", rng.randf_range(0.0, 1.0));
  d.set("spilled_volume", rng.randf_range(0.0, 0.8));
  const Dictionary defect = {{"id", format("audit_%d", k)},
                             {"severity", rng.randf_range(0.0, 1.0)}};
  d.set("defects", Array{defect});
  return d;
}

}  // namespace

bool ProceduralSwordForgeFuzzAudit::has_judgment_fields(const Dictionary& record) {
  return std::any_of(std::begin(JUDGMENT_FIELDS), std::end(JUDGMENT_FIELDS),
                     [&](const char* key) { return record.has(key); });
}

// Takes a snapshot, tries every kind of change, and only then compares. The model must already be
// finished, because these calls would alter a blade still being worked.
std::string ProceduralSwordForgeFuzzAudit::verify_finished_model_is_frozen(ForgeBladeModel& m) {
  const std::vector<Vector2> outline = m.get_polygon();
  const double heat = m.get_heat();
  const std::string orientation = m.get_blade_orientation();
  const Dictionary strike = m.apply_strike(Vector2(0.0f, 0.0f), 1.0);
  const Dictionary reheat = m.reheat(1.0);
  // The results of these three calls are not looked at; the comparisons of heat, orientation and
  // outline below judge them.
  m.set_heat(0.0);
  m.advance_time(99.0);
  m.cycle_blade_orientation(1);
  // A refusal without "accepted" counts as accepted.
  if (strike.get_bool(forge_keys::ACCEPTED, true)) return "finished strike was accepted";
  if (reheat.get_bool(forge_keys::ACCEPTED, true)) return "finished reheat was accepted";
  if (std::fabs(m.get_heat() - heat) > POSITION_TOLERANCE) return "finished heat mutated";
  if (m.get_blade_orientation() != orientation) return "finished orientation mutated";
  if (polygon_delta(m.get_polygon(), outline) > POSITION_TOLERANCE) {
    return "finished geometry mutated";
  }
  // Finishing a second time must return the same outline, not a newly computed one.
  const auto again = engine::to_vector2_list(m.finish_forging().get_array("final_polygon"));
  if (polygon_delta(again, outline) > POSITION_TOLERANCE) return "finish replaced frozen geometry";
  return "";
}

bool ProceduralSwordForgeFuzzAudit::cracks_follow_edges(const ForgeBladeModel& m) {
  constexpr int N = ForgeBladeModel::STATION_COUNT;
  for (const engine::Variant& v : m.get_cracks()) {
    const Dictionary crack = v.as_dict();
    // A crack without a station reads as -1 and fails the range check.
    const int64_t station = crack.get_int("station", -1);
    if (station < 0 || station > N - 1) return false;
    // Stations are spread evenly from 0 to 1: the first is sampled at 0 and the last, N - 1, at 1.
    const Dictionary section = m.sample_section(double(station) / double(N - 1));
    // A crack that names no side is measured against the upper edge.
    const bool upper = crack.get_string("side", "upper") == "upper";
    const Vector2 edge(section.get_float("x"), section.get_float(upper ? "upper" : "lower"));
    if (crack.get_vector2("position").distance_to(edge) > POSITION_TOLERANCE) return false;
  }
  return true;
}

ForgeFuzzAuditResult ProceduralSwordForgeFuzzAudit::run(const ForgeBladeModelFactory& factory) {
  ForgeFuzzAuditResult result;
  // Returns a copy of the result, with the counts reached before the failure.
  auto fail = [&](std::string text) {
    result.passed = false;
    result.failure = std::move(text);
    return result;
  };
  for (int k = 0; k < SEED_COUNT; ++k) {
    // Seeds run from 50000 to 295489 in steps of 7919; the audit's own generator gets a different
    // number, 650017 for the first.
    const int64_t s = 50000 + 7919 * int64_t(k);
    engine::Rng rng(uint64_t(13 * s + 17));
    // Declared before the model, so it is destroyed after it and stays valid for each configure
    // call below.
    const BladeMoldProfile profile;
    // An empty factory ends the run with the same failure as one that returns null.
    std::unique_ptr<ForgeBladeModel> model = factory ? factory() : nullptr;
    if (!model) return fail(format("seed %d model factory made no model", s));
    const Dictionary source = random_source_result(rng, k);
    model->configure(&profile, source, s);
    double previous_loss = model->get_material_loss();
    int64_t n = 0;
    int64_t e = 0;
    while (n < STRIKES_PER_SEED) {
      Dictionary state = model->get_state();
      if (state.get_bool("finished")) {
        const std::string error = verify_finished_model_is_frozen(*model);
        if (!error.empty()) return fail(format("seed %d episode %d %s", s, e, error));
        if (state.get_bool(forge_keys::BROKEN)) ++result.breaks;
        ++e;
        // Each further blade gets its own seed, 104729 higher than the last, but the same source
        // record.
        model->configure(&profile, source, s + 104729 * e);
        // The new blade has its own loss; keeping the old blade's value would make the next check
        // report a reversal.
        previous_loss = model->get_material_loss();
        continue;
      }
      if (state.get_bool("must_finish")) {
        return fail(format("seed %d strike %d entered obsolete forced-finish state", s, n));
      }
      // These intervals overlap: strike 0 both turns the blade and sets the heat, and strike 209,
      // a multiple of 19 and 11, sets the heat because 19 is tested first. Every strike has
      // exactly one of the three heat or time steps.
      if (n % 13 == 0) model->cycle_blade_orientation(rng.randf_range(0.0, 1.0) >= 0.5 ? 1 : -1);
      if (n % 19 == 0) {
        model->set_heat(rng.randf_range(0.0, 1.0));
      } else if (n % 11 == 0) {
        model->reheat(rng.randf_range(0.0, 0.42));
      } else {
        model->advance_time(rng.randf_range(0.0, 1.6));
      }
      const Dictionary section = model->sample_section(rng.randf_range(0.0, 1.0));
      // The offset stays within 95% of the half width, so the aim lies inside the section: a width
      // of 0.1 allows 0.0475 to either side of the centre. The lower limit keeps a range to draw
      // from on a very thin section.
      const double half_width = std::max(0.0005, section.get_float("width") * 0.5);
      const double y = section.get_float("center") + rng.randf_range(-0.95, 0.95) * half_width;
      const Vector2 hit(section.get_float("x"), y);
      // Strikes 0, 47, 94 and so on have no power and take no draw, yet must be accepted like the
      // others.
      const double power = n % 47 == 0 ? 0.0 : rng.randf_range(0.0, 1.0);

      const Dictionary strike = model->apply_strike(hit, power);
      if (!strike.get_bool(forge_keys::ACCEPTED)) {
        return fail(format("seed %d accepted strike %d unexpectedly rejected", s, n));
      }
      // Counted before the checks, so the messages below number strikes from 1, while a rejection
      // above reports the count of strikes already accepted.
      ++n;
      if (has_judgment_fields(strike)) {
        return fail(format("seed %d strike %d returned judgment fields", s, n));
      }
      state = model->get_state();
      if (!state.get_bool("geometry_valid")) {
        return fail(format("seed %d strike %d invalid geometry", s, n));
      }
      const double area_error =
          std::fabs(state.get_float("current_area") - state.get_float("material_area")) /
          std::max(state.get_float("material_area"), 0.00001);
      // Written as a negated comparison so that a NaN error fails instead of slipping through.
      if (!(area_error <= AREA_TOLERANCE)) {
        return fail(format("seed %d strike %d area drift %.6f", s, n, area_error));
      }
      const double loss = model->get_material_loss();
      // Lost material cannot come back; the small allowance absorbs rounding.
      if (loss + 0.00001 < previous_loss) {
        return fail(format("seed %d strike %d material loss reversed %.6f -> %.6f", s, n,
                           previous_loss, loss));
      }
      previous_loss = loss;
      // Volume must follow from the loss: 2.0 at the start with a loss of 0.1 expects 1.8, and
      // 1.4% of that, 0.0252, is tolerated.
      const double expected = state.get_float("initial_material_volume") * (1.0 - loss);
      const double volume_error =
          std::fabs(expected - state.get_float("material_volume")) / std::max(expected, 0.00001);
      if (!(volume_error <= VOLUME_TOLERANCE)) {
        return fail(format("seed %d strike %d volume drift %.6f", s, n, volume_error));
      }
      if (!cracks_follow_edges(*model)) {
        return fail(format("seed %d strike %d crack detached", s, n));
      }
    }
    if (n != STRIKES_PER_SEED) {
      return fail(format("seed %d completed only %d accepted strikes", s, n));
    }
    // Taken before finishing, as the final outline must be the one the blade already had.
    const std::vector<Vector2> outline = model->get_polygon();
    const Dictionary finished = model->finish_forging();
    if (polygon_delta(outline, engine::to_vector2_list(finished.get_array("final_polygon"))) >
        POSITION_TOLERANCE) {
      return fail(format("seed %d finish replaced live geometry", s));
    }
    if (has_judgment_fields(finished)) {
      return fail(format("seed %d finish returned judgment fields", s));
    }
    const std::string error = verify_finished_model_is_frozen(*model);
    if (!error.empty()) return fail(format("seed %d %s", s, error));
    ++result.seeds;
    result.strikes += n;
  }
  return result;
}

int run_procedural_sword_forge_fuzz_audit(const ForgeBladeModelFactory& factory, std::ostream& out,
                                          std::ostream& err) {
  const ForgeFuzzAuditResult r = ProceduralSwordForgeFuzzAudit::run(factory);
  if (r.passed) {
    out << format("%s: PASS (%d seeds, %d strikes, %d breaks)", PROCEDURAL_SWORD_FORGE_FUZZ_AUDIT,
                  r.seeds, r.strikes, r.breaks)
        << "\n";
    out.flush();
    return 0;
  }
  // The reason goes to the error stream first; the verdict line goes to the normal stream in both
  // outcomes.
  err << r.failure << "\n";
  err.flush();
  out << PROCEDURAL_SWORD_FORGE_FUZZ_AUDIT << ": FAIL\n";
  out.flush();
  return 1;
}

}  // namespace vellicor
