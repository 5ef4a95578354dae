/*
 * Runs a fixed table of cases against blade models made by the caller's factory and gathers one
 * result per case in a report. Each case builds its own models through `standard`, reads sections,
 * outline or state, drives the model with strikes, heat or mode changes, then compares the
 * readings taken afterwards. Nothing is carried from one case to the next, so a failure points at
 * the behaviour named in the table. Readings have to be taken before the blow, because a strike
 * changes the model in place. Most thresholds are margins or ratios rather than exact values, so
 * they pin the direction and rough size of an effect.
 */
#include "verify/procedural_sword_forge_verification.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "engine/core/rng.h"
#include "forge/forge_record_keys.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::TaskReport;
using engine::Vector2;

namespace {

using Model = std::unique_ptr<ForgeBladeModel>;
// Serves as the "nothing moved" tolerance for outlines, volume and spread, and as the floor that
// keeps a thickness ratio from dividing by zero.
constexpr double EPS = ProceduralSwordForgeVerification::EPSILON;

// A case's verdict: passed, or the message it fails with.
struct Verdict {
  bool passed;
  // Empty when the case passed; run_all replaces an empty message on a failed case with "failed".
  std::string message;
};

// The condition is fully evaluated before the call, so all of a case's conditions share one
// message. A failure does not tell which of them was false.
Verdict check(bool ok, const char* message) {
  return {ok, ok ? "" : message};
}

// A model configured from a new longsword mold at forge heat 0.68.
Model standard(const ForgeBladeModelFactory& factory, int64_t seed,
               Dictionary overrides = Dictionary()) {
  // The heat is written after the caller's overrides arrive, so 0.68 wins over any forge_heat
  // passed in. Cases that need another heat call set_heat on the finished model. The profile is a
  // local, so the pointer handed to configure is valid only until this function returns.
  Model m = factory();
  overrides.set("forge_heat", 0.68);
  BladeMoldProfile profile;
  m->configure(&profile, overrides, seed);
  return m;
}

Dictionary section(const Model& m, double fraction) {
  return m->sample_section(fraction);
}

// The blade point at a station fraction; side bias -1 aims at the upper edge.
Vector2 point(const Model& m, double fraction, double side_bias) {
  // The bias is a share of the half width measured from the section's center, and the clamp keeps
  // the aim just inside the edges. With center 0 and width 0.2, a bias of -1 becomes -0.96 and
  // gives y = -0.096, while a bias of 0 hits the center line.
  const Dictionary s = section(m, fraction);
  return Vector2(s.get_float("x"), s.get_float("center") + s.get_float("width") * 0.5 *
                                                               std::clamp(side_bias, -0.96, 0.96));
}

// Measured from the two edge positions rather than the section's own width field. Y grows from the
// upper edge to the lower one, so a normal section gives a positive number.
double width(const Dictionary& s) {
  return s.get_float("lower") - s.get_float("upper");
}

// Sums the distance between vertices of equal index, so the result is a total over the outline and
// not the largest single move. Outlines with different vertex counts give infinity, which fails
// every "unchanged" test but would satisfy a "differs by more than" test; that kind of caller has
// to compare sizes first.
double polygon_delta(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
  if (a.size() != b.size()) return INFINITY;
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) sum += a[i].distance_to(b[i]);
  return sum;
}

// How far each edge moved between two readings of one section.
struct EdgeMoves {
  // Positive means toward the middle of the blade, for both edges. The _out forms flip the sign,
  // so face cases can test spreading and edge cases can test pressing with plain greater-than
  // checks.
  double upper_in, lower_in;
  double upper_out() const { return -upper_in; }
  double lower_out() const { return -lower_in; }
};

// The subtraction order differs per edge because inward is larger y for the upper edge and smaller
// y for the lower one. An upper edge going from -0.10 to -0.08 gives upper_in 0.02, and a lower
// edge going from 0.10 to 0.09 gives lower_in 0.01.
EdgeMoves moves(const Dictionary& before, const Dictionary& after) {
  return {after.get_float("upper") - before.get_float("upper"),
          before.get_float("lower") - after.get_float("lower")};
}

// Looks for the id in the strike result's consequence list, so it tells about that one blow and
// not about the model's accumulated state.
bool has_consequence(const Dictionary& strike, const char* id) {
  return strike.get_array(forge_keys::CONSEQUENCES).has(id);
}

// ---- the cases ------------------------------------------------------------

Verdict target_is_reference(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1101);
  const auto target = m->get_target_polygon();
  const auto live = m->get_polygon();
  // The size test comes first because polygon_delta returns infinity for unequal outlines, which
  // would pass the 0.2 check. The default of -1 makes a state without a sweet_spot_count fail
  // instead of reading as zero.
  return check(target.size() == live.size() && polygon_delta(target, live) > 0.2 &&
                   m->get_sweet_spots().empty() &&
                   m->get_state().get_int("sweet_spot_count", -1) == 0,
               "expected a visible target polygon while the simulation exposes no hit targets or "
               "force hints");
}

// Walks the mode through on, off and on again, keeping a state reading after each step since the
// next call overwrites it. The last step asks for the lower edge and expects the model to report
// the upper edge with edge strike enabled. The outline must come through all three changes
// unmoved.
Verdict edge_toggle_keeps_billet(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1091);
  const auto outline = m->get_polygon();
  const bool set = m->set_edge_strike_enabled(true);
  const Dictionary s1 = m->get_state();
  const bool toggled = m->toggle_edge_strike_mode();
  const Dictionary s2 = m->get_state();
  const bool lower = m->set_blade_orientation(ForgeBladeModel::ORIENTATION_LOWER_EDGE);
  const Dictionary s3 = m->get_state();
  return check(
      set && toggled && lower && s1.get_bool("edge_strike_enabled") &&
          s1.get_string("orientation_label") == "Edge Strike" &&
          !s2.get_bool("edge_strike_enabled", true) &&
          s2.get_string("orientation_label") == "Flat Strike" &&
          s3.get_bool("edge_strike_enabled") &&
          m->get_blade_orientation() == ForgeBladeModel::ORIENTATION_UPPER_EDGE &&
          polygon_delta(outline, m->get_polygon()) <= EPS,
      "expected one fixed-view flat/edge toggle with legacy edge values normalized safely");
}

// One centered blow in edge mode has to show up twice: in the sections sampled around it and in
// the strike's own report. Lateral spread is negative here because the metal moves inward, the
// opposite sign from a face blow.
Verdict edge_narrows_and_thickens(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1092);
  m->set_edge_strike_enabled(true);
  const Dictionary before = section(m, 0.56);
  const Dictionary r = m->apply_strike(point(m, 0.56, 0.0), 0.74);
  const Dictionary after = section(m, 0.56);
  return check(r.get_string("impact_mode") == "edge" && r.get_bool("edge_strike_enabled") &&
                   width(after) < width(before) - 0.01 &&
                   after.get_float("thickness") > before.get_float("thickness") + 0.005 &&
                   r.get_float("width_reduction") > 0.0 && r.get_float("lateral_spread") < 0.0 &&
                   r.get_float("thickness_change") > 0.0,
               "expected an edge-mode blow to trade width for thickness and length without "
               "rotating the view");
}

// Symmetry is never switched on here; the case relies on it being the default and checks the state
// to confirm it. Both inward moves must be positive, since two edges that stayed still would also
// match within 0.002.
Verdict symmetric_edge_compression(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1093);
  m->set_edge_strike_enabled(true);
  const Dictionary before = section(m, 0.52);
  m->apply_strike(point(m, 0.52, 0.0), 0.72);
  const EdgeMoves mv = moves(before, section(m, 0.52));
  return check(m->get_state().get_bool("symmetry_enabled") && mv.upper_in > 0.0 &&
                   mv.lower_in > 0.0 && std::fabs(mv.upper_in - mv.lower_in) <= 0.002,
               "expected edge mode to press the managed half downward and mirror the opposite "
               "half");
}

// Two passes over four stations near the tip make eight blows. The section at 0.97 must end below
// 72% of its starting width, so 0.20 would have to fall under 0.144. The sum of the upper and
// lower edges stays near zero only if the point remains centered on y = 0.
Verdict edge_blows_draw_a_point(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1094);
  m->set_heat(0.76);
  m->set_edge_strike_enabled(true);
  const Dictionary before = section(m, 0.97);
  const Dictionary state_before = m->get_state();
  for (int pass = 0; pass < 2; ++pass) {
    for (double fraction : {0.88, 0.93, 0.97, 0.995}) {
      m->apply_strike(point(m, fraction, 0.0), 0.76);
      // Heat is put back after each blow so that cooling does not weaken the later ones and the
      // result depends on the strikes alone.
      m->set_heat(0.76);
    }
  }
  const Dictionary after = section(m, 0.97);
  const Dictionary state = m->get_state();
  return check(
      width(after) < 0.72 * width(before) &&
          std::fabs(after.get_float("upper") + after.get_float("lower")) <= 0.002 &&
          state.get_float("current_length") > state_before.get_float("current_length") + 0.025 &&
          after.get_float("thickness") > before.get_float("thickness") &&
          state.get_bool("geometry_valid"),
      "expected edge work near the distal end to create a point without alternating halves");
}

// A single blow close to the tip, where the section may already taper, must still move both edges
// inward by the same amount within 0.002.
Verdict distal_edge_blow_mirrors(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1097);
  m->set_heat(0.76);
  m->set_edge_strike_enabled(true);
  const Dictionary before = section(m, 0.98);
  const Dictionary r = m->apply_strike(point(m, 0.98, 0.0), 0.76);
  const Dictionary after = section(m, 0.98);
  const EdgeMoves mv = moves(before, after);
  return check(r.get_bool(forge_keys::ACCEPTED) && mv.upper_in > 0.0 && mv.lower_in > 0.0 &&
                   std::fabs(mv.upper_in - mv.lower_in) <= 0.002 && width(after) < width(before),
               "expected a default edge blow to press one managed half and mirror the other");
}

// Takes a preview from one flat-mode and one edge-mode model without striking either. The outline
// saved before the preview must match the live one afterwards, while the predicted section must
// differ from the current one in the direction that mode works.
Verdict preview_is_pure_and_directional(const ForgeBladeModelFactory& f) {
  const Model flat = standard(f, 1098);
  const Model edge = standard(f, 1099);
  edge->set_edge_strike_enabled(true);
  struct Look {
    std::vector<Vector2> outline;
    Dictionary before, preview, predicted;
  };
  Look looks[2];
  // The models are held in unique pointers and cannot be copied into the array, so it stores their
  // addresses. Index 0 is the flat model and index 1 the edge model, and the looks use the same
  // order.
  const Model* models[2] = {&flat, &edge};
  for (int k = 0; k < 2; ++k) {
    const Model& m = *models[k];
    m->set_heat(0.72);
    Look& look = looks[k];
    look.outline = m->get_polygon();
    look.before = section(m, 0.52);
    look.preview = m->get_strike_preview(point(m, 0.52, 0.0), 0.78);
    const Array sections = look.preview.get_array("sections");
    const int64_t station = look.preview.get_int("station", -1);
    // The station is used as an index just below, so a missing one (read as -1) or one past the
    // end of the sections fails the case here before any lookup.
    if (station < 0 || station >= sections.size()) {
      return {false, "expected preview section arrays and valid impact stations"};
    }
    look.predicted = sections[station].as_dict();
  }
  const Look& a = looks[0];
  const Look& b = looks[1];
  const bool unchanged = polygon_delta(a.outline, flat->get_polygon()) <= EPS &&
                         polygon_delta(b.outline, edge->get_polygon()) <= EPS;
  // A face blow should widen and thin the struck section. The preview outline needs the same
  // vertex count as the live one, so the two can be matched point by point.
  const bool face_ok = width(a.predicted) > width(a.before) &&
                       a.predicted.get_float("thickness") < a.before.get_float("thickness") &&
                       a.preview.get_float("spread_amount") > 0.0 &&
                       a.preview.get_float("lateral_spread") > 0.0 &&
                       a.preview.get_array("preview_polygon").size() == int64_t(a.outline.size());
  // An edge blow should narrow and thicken the section and push metal lengthwise. With symmetry
  // on, the two inward amounts have to agree within 0.002, and checking that the supported one is
  // above zero rules out a match between two zeros.
  const bool edge_ok =
      width(b.predicted) < width(b.before) &&
      b.predicted.get_float("thickness") > b.before.get_float("thickness") &&
      b.preview.get_float("lateral_spread") < 0.0 &&
      b.preview.get_float("longitudinal_spread") > 0.0 && b.preview.get_bool("symmetry_enabled") &&
      b.preview.get_float("supported_inward") > 0.0 &&
      std::fabs(b.preview.get_float("exposed_inward") - b.preview.get_float("supported_inward")) <=
          0.002;
  return check(a.preview.get_bool(forge_keys::ACCEPTED) &&
                   b.preview.get_bool(forge_keys::ACCEPTED) && unchanged && face_ok && edge_ok,
               "expected a non-mutating face-spread preview and edge-compression preview");
}

// Compares the default response with one configured at multipliers of 1.0, once for a face blow
// and once for an edge blow. The ratios carry the meaning: if the baseline widens by 0.010, the
// default must widen by more than 0.0125.
Verdict default_malleability(const ForgeBladeModelFactory& f) {
  const Dictionary baseline = {{"face_malleability_multiplier", 1.0},
                               {"edge_malleability_multiplier", 1.0}};
  auto face_gain = [&](const Model& m) {
    const Dictionary before = section(m, 0.52);
    m->apply_strike(point(m, 0.52, 0.0), 0.72);
    return width(section(m, 0.52)) - width(before);
  };
  // Switches the model to edge mode itself and returns the width lost as a positive number, so
  // both lambdas give larger values for a stronger response.
  auto edge_loss = [&](const Model& m) {
    m->set_edge_strike_enabled(true);
    const Dictionary before = section(m, 0.82);
    m->apply_strike(point(m, 0.82, 0.0), 0.72);
    return width(before) - width(section(m, 0.82));
  };
  // Every measurement gets a new model with the same seed, so an earlier blow cannot change the
  // section being measured and only the multipliers differ.
  const double base_gain = face_gain(standard(f, 1090, baseline));
  const double base_loss = edge_loss(standard(f, 1090, baseline));
  const double gain = face_gain(standard(f, 1090));
  const double loss = edge_loss(standard(f, 1090));
  return check(gain > 1.25 * base_gain && loss > 1.3 * base_loss,
               "expected the tuned defaults to move visibly more metal than the former 1.0 "
               "response");
}

// Uses separate models so that passive cooling and the heat lost to a blow are not added together.
// Starting from 0.72, the first may lose at most 0.12 over the advanced time and the second at
// most 0.05 in one strike.
Verdict heat_persists(const ForgeBladeModelFactory& f) {
  const Model cooling = standard(f, 1095);
  cooling->set_heat(0.72);
  cooling->advance_time(10.0);
  const Model struck = standard(f, 1096);
  struck->set_heat(0.72);
  const Dictionary r = struck->apply_strike(point(struck, 0.52, 0.0), 0.7);
  return check(cooling->get_heat() >= 0.6 && r.get_float("heat_after") >= 0.67,
               "expected slower passive cooling and less heat loss per hammer blow");
}

// A blow with no force still counts as accepted, so a caller cannot take acceptance as proof that
// the blade changed. Outline, volume and reported spread are all checked, because each could drift
// separately.
Verdict zero_force_is_inert(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1102);
  const auto outline = m->get_polygon();
  const double volume = m->get_state().get_float("material_volume");
  const Dictionary r = m->apply_strike(point(m, 0.45, 0.0), 0.0);
  return check(r.get_bool(forge_keys::ACCEPTED) &&
                   polygon_delta(outline, m->get_polygon()) <= EPS &&
                   std::fabs(m->get_state().get_float("material_volume") - volume) <= EPS &&
                   r.get_float("spread_amount") <= EPS,
               "expected an inert tap at zero force");
}

// Both models share a seed and an aim, which leaves force as the only difference between the two
// results.
Verdict force_controls_spread(const ForgeBladeModelFactory& f) {
  const Model light_model = standard(f, 1103);
  const Model heavy_model = standard(f, 1103);
  const Dictionary light = light_model->apply_strike(point(light_model, 0.52, 0.0), 0.24);
  const Dictionary heavy = heavy_model->apply_strike(point(heavy_model, 0.52, 0.0), 0.88);
  // Compares one reported value across the two blows. With a factor of 1.6, a light spread of
  // 0.010 requires a heavy spread above 0.016.
  auto more = [&](const char* key, double factor) {
    return heavy.get_float(key) > factor * light.get_float(key);
  };
  return check(more("spread_amount", 1.6) && more("thickness_reduction", 1.6) &&
                   more("vertex_displacement", 1.35),
               "expected a heavy release to flatten and spread substantially more metal than a "
               "light one");
}

// Strikes two equal models at mirrored offsets with symmetry off. On each, the edge nearer the
// hammer must move outward over 1.18 times as far as the other, which shows that the flow follows
// the aim and has no built-in preference for one side.
Verdict asymmetric_face_flow(const ForgeBladeModelFactory& f) {
  const Model up = standard(f, 1104);
  const Model down = standard(f, 1104);
  up->set_symmetry_enabled(false);
  down->set_symmetry_enabled(false);
  const Dictionary up_before = section(up, 0.48);
  const Dictionary down_before = section(down, 0.48);
  up->apply_strike(point(up, 0.48, -0.82), 0.68);
  down->apply_strike(point(down, 0.48, 0.82), 0.68);
  const EdgeMoves a = moves(up_before, section(up, 0.48));
  const EdgeMoves b = moves(down_before, section(down, 0.48));
  return check(!up->is_symmetry_enabled() && !down->is_symmetry_enabled() &&
                   a.upper_out() > 1.18 * a.lower_out() && b.lower_out() > 1.18 * b.upper_out(),
               "expected the existing side-biased material flow to remain available behind the "
               "toggle");
}

// Aims at bias 0.65, in the lower half of the section, yet expects the effective hit position to
// sit at or above the upper edge, within 0.002. In edge mode the blow therefore lands on the top
// edge wherever the aim was across the width.
Verdict asymmetric_edge_presses_down(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1106);
  m->set_symmetry_enabled(false);
  m->set_edge_strike_enabled(true);
  const Dictionary before = section(m, 0.54);
  const Dictionary r = m->apply_strike(point(m, 0.54, 0.65), 0.7);
  const EdgeMoves mv = moves(before, section(m, 0.54));
  return check(!m->is_symmetry_enabled() && m->is_edge_strike_enabled() &&
                   mv.upper_in > 1.18 * mv.lower_in &&
                   r.get_vector2("effective_hit_position").y <= before.get_float("upper") + 0.002,
               "expected the visible top edge to receive the blow while arrows communicate "
               "downward force");
}

// The starting section is read from one model only, since both have the same seed and setup. That
// model proves the spread is even on both sides, and comparing outlines then proves the mirrored
// hit gave the same whole blade.
Verdict symmetric_face_hits(const ForgeBladeModelFactory& f) {
  const Model up = standard(f, 1105);
  const Model down = standard(f, 1105);
  const Dictionary before = section(up, 0.48);
  up->apply_strike(point(up, 0.48, -0.82), 0.66);
  down->apply_strike(point(down, 0.48, 0.82), 0.66);
  const EdgeMoves mv = moves(before, section(up, 0.48));
  return check(mv.upper_out() > 0.0 && mv.lower_out() > 0.0 &&
                   std::fabs(mv.upper_out() - mv.lower_out()) <= 0.002 &&
                   polygon_delta(up->get_polygon(), down->get_polygon()) <= 0.002,
               "expected either half of the flat billet to produce the same mirrored spread");
}

// The absolute value counts any change at the far station, shrinking included. If the struck
// section widens by 0.03, the one at 0.86 must change by less than 0.01.
Verdict spread_stays_local(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1113);
  const Dictionary near_before = section(m, 0.3);
  const Dictionary far_before = section(m, 0.86);
  m->apply_strike(point(m, 0.3, 0.0), 0.72);
  const double near = std::fabs(width(section(m, 0.3)) - width(near_before));
  const double far = std::fabs(width(section(m, 0.86)) - width(far_before));
  return check(near > 0.0 && near > 3.0 * far,
               "expected local flattening instead of uniform whole-blade inflation");
}

// Strikes the same billet at heat 0.68 and 0.08 with equal force. The cold blow must move less
// metal, add more stress and also name the consequence in its result, so both the numbers and the
// label are covered.
Verdict heat_changes_flow(const ForgeBladeModelFactory& f) {
  const Model warm_model = standard(f, 1106);
  const Model cold_model = standard(f, 1106);
  warm_model->set_heat(0.68);
  cold_model->set_heat(0.08);
  const Dictionary warm = warm_model->apply_strike(point(warm_model, 0.54, 0.0), 0.82);
  const Dictionary cold = cold_model->apply_strike(point(cold_model, 0.54, 0.0), 0.82);
  return check(warm.get_float("spread_amount") > 1.5 * cold.get_float("spread_amount") &&
                   cold.get_float("stress_added") > warm.get_float("stress_added") &&
                   has_consequence(cold, "hammered_cold"),
               "expected workable steel to flow while cold steel resists movement and gains "
               "stress");
}

// Tests which keys the strike result carries, not their values. The second list must be absent, so
// adding a judgment field under one of those names fails this case even if nothing reads it.
Verdict strike_reports_physics(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1107);
  const Dictionary r = m->apply_strike(point(m, 0.42, 0.35), 0.57);
  bool ok = true;
  for (const char* key : {forge_keys::IMPACT_CLASS, "spread_amount", "thickness_reduction",
                          "plasticity", "contact_bias", "remaining_thickness_ratio",
                          "effective_hit_position", "edge_strike_enabled"}) {
    ok = ok && r.has(key);
  }
  for (const char* key : {"quality_label", "desired_power", "repair_label", "perfect", "mistake",
                          "shape_similarity_before", "shape_similarity_after"}) {
    ok = ok && !r.has(key);
  }
  return check(ok,
               "expected force, spread, thickness, heat, and contact data instead of good/bad "
               "judgments");
}

// Five blows at one station, with the heat restored after each so they all meet equally workable
// steel. Length is compared with the average thickness because drawing out should show over the
// whole blade, not just under the hammer.
Verdict repeated_impacts_draw_out(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1108);
  m->set_heat(0.72);
  const Dictionary before = m->get_state();
  for (int k = 0; k < 5; ++k) {
    m->apply_strike(point(m, 0.72, 0.0), 0.72);
    m->set_heat(0.72);
  }
  const Dictionary after = m->get_state();
  return check(
      after.get_float("current_length") > before.get_float("current_length") + 0.03 &&
          after.get_float("average_thickness") < before.get_float("average_thickness") - 0.01 &&
          after.get_bool("geometry_valid"),
      "expected repeated flattening to reduce thickness and increase planform length");
}

// The aim shifts with the power, giving stations of about 0.49, 0.58 and 0.66, so the volume is
// checked after blows at different places and strengths.
Verdict volume_is_conserved(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1109);
  const Dictionary first = m->get_state();
  for (double power : {0.32, 0.58, 0.81}) {
    m->apply_strike(point(m, 0.38 + 0.35 * power, 0.15), power);
    m->set_heat(0.68);
  }
  const Dictionary last = m->get_state();
  // Metal recorded as lost is allowed for; anything beyond that is an error. Starting at 0.5 with
  // a loss of 0.02, the expected volume is 0.49 and the tolerance 1.2% of it, or 0.00588. The
  // fixed 0.002 takes over once the expected volume drops below about 0.167.
  const double expected =
      first.get_float("initial_material_volume") * (1.0 - last.get_float("material_loss"));
  return check(
      std::fabs(last.get_float("material_volume") - expected) <= std::max(0.002, 0.012 * expected),
      "expected flattening to redistribute volume rather than create or delete "
      "unexplained metal");
}

// Reads the thickness at the station the strike reports, before and after, and compares that ratio
// with the reported one. A section going from 0.050 to 0.054 must be reported as about 1.08; a
// ratio taken before the volume correction could miss the 0.006 tolerance.
Verdict thickness_after_refit(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1114);
  m->set_edge_strike_enabled(true);
  const Array before = m->get_section_samples();
  const Dictionary r = m->apply_strike(point(m, 0.62, 0.0), 0.79);
  const Array after = m->get_section_samples();
  const int64_t station = r.get_int("station", 0);
  const double t_before = before.get(station).as_dict().get_float("thickness");
  const double t_after = after.get(station).as_dict().get_float("thickness");
  const double measured = t_after / std::max(t_before, EPS);
  return check(std::fabs(r.get_float("remaining_thickness_ratio") - measured) <= 0.006,
               "expected crack and damage logic to use the final corrected section thickness");
}

// Heat is set once and left low, and the loop stops as soon as the model refuses more work, so 80
// is only an upper limit. Running out of blows without a break is a failure.
Verdict abuse_breaks_the_blade(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1110);
  m->set_heat(0.06);
  for (int k = 0; k < 80 && m->get_state().get_bool("can_continue"); ++k) {
    m->apply_strike(point(m, 0.58, 0.85), 1.0);
  }
  const Dictionary state = m->get_state();
  return check(state.get_bool(forge_keys::BROKEN) && !state.get_bool("can_continue", true),
               "expected repeated cold heavy edge impacts to crack and eventually snap the blade");
}

// A fixed seed makes the sequence repeatable, but it depends on the order of the random draws.
// Adding, removing or moving a draw gives every later blow different values.
Verdict random_impacts_stay_valid(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1111);
  engine::Rng rng(1111);
  for (int i = 0; i < 240; ++i) {
    // A blade that breaks along the way ends the run early without failing it; what counts is that
    // its geometry is still valid.
    if (!m->get_state().get_bool("can_continue")) break;
    if (i % 9 == 0) m->cycle_blade_orientation(rng.randf_range(0.0, 1.0) >= 0.5 ? 1 : -1);
    if (i % 7 == 0) m->set_heat(rng.randf_range(0.08, 0.98));
    const double fraction = rng.randf_range(0.03, 0.97);
    const double bias = rng.randf_range(-0.95, 0.95);
    const double power = rng.randf_range(0.08, 1.0);
    m->apply_strike(point(m, fraction, bias), power);
    // Checked after every blow so that a bad outline fails at the strike that caused it, before
    // later blows can work on it or hide it.
    if (!m->get_state().get_bool("geometry_valid")) return {false, "geometry became invalid"};
  }
  return check(m->get_state().get_bool("geometry_valid"),
               "expected every live polygon to remain finite, ordered, and non-self-collapsed");
}

// Four blows move along the blade from 0.25 to 0.76 while the power rises from 0.40 to 0.76,
// leaving an uneven outline that any smoothing would alter. The outline is read after the last
// blow and just before finishing, so a difference can come only from finish_forging.
Verdict finish_keeps_the_anvil_polygon(const ForgeBladeModelFactory& f) {
  const Model m = standard(f, 1112);
  for (int k = 0; k < 4; ++k) {
    m->apply_strike(point(m, 0.25 + 0.17 * k, -0.5), 0.4 + 0.12 * k);
    m->set_heat(0.68);
  }
  const auto outline = m->get_polygon();
  const Dictionary result = m->finish_forging();
  const auto final_polygon = engine::to_vector2_list(result.get_array("final_polygon"));
  return check(polygon_delta(final_polygon, outline) <= EPS && !result.has("quality_score") &&
                   !result.has("grade") && !result.has("shape_similarity"),
               "expected no target snapping, cleanup pass, score, or grade when forging ends");
}

// A plain function pointer is enough because the cases capture nothing and get everything from the
// factory. The name is what appears in the report.
struct Case {
  const char* name;
  Verdict (*run)(const ForgeBladeModelFactory&);
};

// Cases run and are reported in this order, though none depends on an earlier one.
constexpr Case CASES[] = {
    {"target remains a reference instead of repair guidance", target_is_reference},
    {"edge strike mode toggles without moving the billet", edge_toggle_keeps_billet},
    {"edge strike narrows planform and thickens the section", edge_narrows_and_thickens},
    {"default symmetry mirrors edge compression", symmetric_edge_compression},
    {"repeated edge blows forge a symmetric drawn-out point", edge_blows_draw_a_point},
    {"one distal edge blow mirrors the taper", distal_edge_blow_mirrors},
    {"strike preview is side-effect-free and directional", preview_is_pure_and_directional},
    {"default billet is substantially more malleable per blow", default_malleability},
    {"heat persists long enough for multi-step forging", heat_persists},
    {"zero force does not move metal", zero_force_is_inert},
    {"hammer force directly controls billet spread", force_controls_spread},
    {"symmetry can be disabled for asymmetric forging", asymmetric_face_flow},
    {"asymmetric edge mode presses toward the bottom of the screen", asymmetric_edge_presses_down},
    {"default symmetry mirrors off-center face hits", symmetric_face_hits},
    {"hammer spread remains concentrated around the impact", spread_stays_local},
    {"heat changes plastic flow and structural damage", heat_changes_flow},
    {"strike result reports physics without grading the player", strike_reports_physics},
    {"repeated impacts physically draw out the billet", repeated_impacts_draw_out},
    {"planform spread conserves remaining metal volume", volume_is_conserved},
    {"strike data reports thickness after volume correction", thickness_after_refit},
    {"accumulated physical damage can break the blade", abuse_breaks_the_blade},
    {"random impacts preserve valid geometry", random_impacts_stay_valid},
    {"finish returns the exact polygon left on the anvil", finish_keeps_the_anvil_polygon},
};
// Adding or removing a table row without updating CASE_COUNT stops the build, so the published
// count cannot drift from the table.
static_assert(std::size(CASES) == ProceduralSwordForgeVerification::CASE_COUNT);

}  // namespace

// The factory itself is tested before it is called, since calling an empty one would throw. The
// model made for this probe is dropped at once.
TaskReport ProceduralSwordForgeVerification::run_all(const ForgeBladeModelFactory& factory) {
  TaskReport report;
  // A factory that makes no model fails every case instead of crashing the run.
  const bool usable = factory && factory() != nullptr;
  for (const Case& c : CASES) {
    if (!usable) {
      // Each case still gets its own failed entry, so the report keeps its full length even when
      // nothing could run.
      report.add_result(c.name, false, "the model factory made no model");
      continue;
    }
    const Verdict v = c.run(factory);
    report.add_result(c.name, v.passed, v.passed ? "" : (v.message.empty() ? "failed" : v.message));
  }
  return report;
}

// Runs the whole suite first and prints afterwards; the return value is the one print_suite_report
// gives.
int run_procedural_sword_forge_verification(const ForgeBladeModelFactory& factory,
                                            std::ostream& out, std::ostream& err) {
  return engine::print_suite_report(PROCEDURAL_SWORD_FORGE_VERIFICATION_SUITE,
                                    ProceduralSwordForgeVerification::run_all(factory), out, err);
}

}  // namespace vellicor
