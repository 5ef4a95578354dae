// The typed strike, preview and finish results carry the same facts as the
// records the model gives, and two equal sessions give equal records, cracks
// and blacksmith reactions either way.
#include <gtest/gtest.h>

#include <limits>

#include "forge/forge_blacksmith_reactions.h"
#include "forge/forge_blade_model.h"
#include "forge/forge_record_keys.h"
#include "forge_test_support.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Variant;
using engine::Vector2;
using namespace forge_test;
namespace keys = forge_keys;

// A record as one string, so a single EXPECT_EQ covers its keys and values together and a mismatch
// prints both records in full.
std::string text(const Dictionary& d) {
  return Variant(d).to_string();
}

// Two models with the same profile and seed take the same calls, one through the typed methods and
// one through the record methods. A change of heat or strike mode has to reach both before the
// next blow, or the later comparisons would fail for a reason that has nothing to do with the
// results.
TEST(ForgeTypedResults, StrikesPreviewsAndTheFinishMatchTheRecords) {
  ForgeBladeModel typed = configured();
  ForgeBladeModel records = configured();
  struct Blow {
    double fraction, bias, power;
  };
  // A blow without force, face blows, a cold edge blow, and a point off the map.
  const Blow blows[] = {
      {0.45, 0.0, 0.0}, {0.56, 0.0, 0.74}, {0.3, 0.5, 1.0}, {0.8, -0.4, 0.5}, {0.5, 0.0, 0.9}};
  // Twelve blows go through the five entries more than twice. The entry at fraction 0.56 is struck
  // at i = 1, 6 and 11, first with edge strikes off and then twice with them on; the blow without
  // force comes at 0, 5 and 10.
  for (int i = 0; i < 12; ++i) {
    const Blow& b = blows[size_t(i) % std::size(blows)];
    SCOPED_TRACE(i);
    if (i == 6) {
      typed.set_edge_strike_enabled(true);
      records.set_edge_strike_enabled(true);
    }
    if (i == 9) {
      typed.set_heat(0.1);
      records.set_heat(0.1);
    }
    if (i == 3) {
      EXPECT_EQ(text(typed.heat_up(0.3).to_dictionary()), text(records.reheat(0.3)));
    }
    // The point is worked out from the typed model and used for both. That holds while the two
    // states are equal, which the state check after each blow confirms.
    const Vector2 at = point_on_blade(typed, b.fraction, b.bias);
    const ForgePreview p = typed.preview_strike(at, b.power);
    EXPECT_EQ(text(p.to_dictionary()), text(records.get_strike_preview(at, b.power)));
    const ForgeStrikeResult r = typed.strike(at, b.power);
    const Dictionary rr = records.apply_strike(at, b.power);
    EXPECT_EQ(text(r.to_dictionary()), text(rr));
    // The typed fields are read directly too, since equal text shows only that to_dictionary
    // writes the right values.
    EXPECT_EQ(r.accepted, rr.get_bool(keys::ACCEPTED));
    EXPECT_EQ(r.impact_class, rr.get_string(keys::IMPACT_CLASS));
    EXPECT_EQ(r.consequences.size(), size_t(rr.get_array(keys::CONSEQUENCES).size()));
    // An accepted blow at power 0 must report no_contact, and no other blow may.
    EXPECT_EQ(r.has_consequence("no_contact"), b.power == 0.0 && r.accepted);
    EXPECT_EQ(text(typed.get_state()), text(records.get_state()));
    if (r.accepted) {
      EXPECT_EQ(BlacksmithForgeReactions::reaction_for_strike(r),
                BlacksmithForgeReactions::reaction_for_strike(rr));
    }
    engine::Array cracks;
    for (const ForgeCrack& c : typed.current_cracks()) cracks.push_back(c.to_dictionary());
    EXPECT_EQ(Variant(cracks).to_string(), Variant(records.get_cracks()).to_string());
    EXPECT_EQ(typed.crack_count(), records.get_state().get_int("crack_count"));
    EXPECT_EQ(typed.strike_count(), records.get_state().get_int("strike_count"));
  }
  EXPECT_GT(typed.crack_count(), 0);  // so the crack lists above were compared
  // A coordinate that is not a number has to be refused, by the typed call and the record call
  // alike.
  const Vector2 nowhere(std::numeric_limits<float>::quiet_NaN(), 0.0f);
  EXPECT_FALSE(typed.strike(nowhere, 0.5).accepted);
  EXPECT_EQ(text(typed.preview_strike(nowhere, 0.5).to_dictionary()),
            text(records.get_strike_preview(nowhere, 0.5)));
  // The typed model has now refused one strike more than the other, so the finish records below
  // can match only if a refused strike leaves no mark on what they report.
  EXPECT_EQ(text(typed.strike(nowhere, 0.5).to_dictionary()),
            text(records.apply_strike(nowhere, 0.5)));

  const ForgeResult done = typed.finish();
  const Dictionary done_record = records.finish_forging();
  EXPECT_EQ(text(done.to_dictionary()), text(done_record));
  EXPECT_EQ(done.final_polygon,
            engine::to_vector2_list(done_record.get_array(keys::FINAL_POLYGON)));
  EXPECT_EQ(done.weapon_class, done_record.get_string(keys::WEAPON_CLASS));
  EXPECT_EQ(BlacksmithForgeReactions::reaction_for_finish(done),
            BlacksmithForgeReactions::reaction_for_finish(done_record));
  // Reading the record into a ForgeResult and writing it out again must lose nothing.
  EXPECT_EQ(text(ForgeResult::from_dictionary(done_record).to_dictionary()), text(done_record));
  EXPECT_EQ(text(typed.heat_up(0.3).to_dictionary()), text(records.reheat(0.3)));
  // A finished blade refuses, and says whether it broke.
  const ForgeStrikeResult after = typed.strike(point_on_blade(typed, 0.5, 0.0), 0.5);
  EXPECT_FALSE(after.accepted);
  // Asserted before it is read, because dereferencing an empty optional is undefined behaviour.
  ASSERT_TRUE(after.broken.has_value());
  EXPECT_EQ(*after.broken, done.broken);
}

// The typed stations and samples carry what their records do, on a fresh
// billet and on one struck, cracked and reheated.
TEST(ForgeTypedResults, StationsSamplesAndTheThicknessRatioMatchTheRecords) {
  ForgeBladeModel m = configured();
  // The model is captured by reference, so the second call sees the struck blade. A failed ASSERT
  // in here leaves only the lambda, and the test goes on.
  auto same = [&m](const char* when) {
    SCOPED_TRACE(when);
    const std::vector<ForgeSection> typed = m.sections();
    const engine::Array records = m.get_section_samples();
    ASSERT_EQ(typed.size(), size_t(records.size()));
    for (size_t i = 0; i < typed.size(); ++i) {
      const Dictionary r = records[int64_t(i)].as_dict();
      const ForgeSection& s = typed[i];
      EXPECT_EQ(s.index, r.get_int("index"));
      const std::pair<const char*, double> fields[] = {
          {"fraction", s.fraction},
          {"x", s.x},
          {"upper", s.upper},
          {"lower", s.lower},
          {"thickness", s.thickness},
          {"target_thickness", s.target_thickness},
          {"initial_thickness", s.initial_thickness},
          {"thickness_ratio", s.thickness_ratio},
          {"remaining_thickness_ratio", s.remaining_thickness_ratio},
          {"stress", s.stress},
          {"work", s.work},
          {"crack_severity", s.crack_severity}};
      // The values must be exactly equal. A missing key reads as -1 and so shows up against any
      // typed value other than -1.
      for (const auto& [key, value] : fields) EXPECT_EQ(value, r.get_float(key, -1.0)) << key;
    }
    // Besides both ends and two inner fractions, -1 and 2 lie outside the blade, where both calls
    // must still agree.
    for (double f : {-1.0, 0.0, 0.37, 0.5, 1.0, 2.0}) {
      const ForgeSection s = m.section_at(f);
      const Dictionary r = m.sample_section(f);
      EXPECT_EQ(s.fraction, r.get_float("fraction", -1.0)) << f;
      EXPECT_EQ(s.x, r.get_float("x", -1.0)) << f;
      EXPECT_EQ(s.upper, r.get_float("upper", -1.0)) << f;
      EXPECT_EQ(s.thickness_ratio, r.get_float("thickness_ratio", -1.0)) << f;
    }
    EXPECT_EQ(m.average_thickness_ratio(), m.get_state().get_float("average_thickness_ratio", -1));
  };
  same("fresh");
  for (int i = 0; i < 8; ++i) m.strike(point_on_blade(m, 0.3 + 0.05 * i, 0.0), 0.9);
  m.set_heat(0.05);
  // Cold blows off the centre line, at most six, stopping at the first crack.
  for (int i = 0; i < 6 && m.crack_count() == 0; ++i) m.strike(point_on_blade(m, 0.5, 0.6), 1.0);
  m.heat_up(0.4);
  same("struck");
  // A model that was never configured has no stations.
  EXPECT_TRUE(ForgeBladeModel().sections().empty());
}

}  // namespace
}  // namespace vellicor
