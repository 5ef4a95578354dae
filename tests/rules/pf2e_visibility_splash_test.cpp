/*
 * Pins how a target's visibility state decides a targeting attempt, and how splash damage is split
 * into packets. Both units take an option dictionary and answer with a result dictionary, so key
 * names, defaults and clamps are checked along with the numbers. The visibility tests go from
 * state text to flat-check DC to the full targeting answer. The splash tests go from the degree of
 * success to the packets and then to the radius, which a critical specialization effect can widen.
 * Each test builds its own input, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "rules/pf2e_record_values.h"
#include "rules/pf2e_splash_damage.h"
#include "rules/pf2e_visibility.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

TEST(PF2eVisibility, StatesAndDcs) {
  // State text is trimmed and lower-cased before it is matched. Text that names no known state,
  // the empty text included, falls back to observed, the state without a penalty.
  EXPECT_EQ(PF2eVisibility::normalized_state(" Hidden "), "hidden");
  EXPECT_EQ(PF2eVisibility::normalized_state("invisible"), "observed");
  EXPECT_EQ(PF2eVisibility::normalized_state(""), "observed");
  // The DC lookup accepts the same loosely written text. A DC of 0 stands for no flat check, which
  // is why the unknown "blurry" gives 0 instead of an error.
  EXPECT_EQ(PF2eVisibility::flat_check_dc("CONCEALED"), 5);
  EXPECT_EQ(PF2eVisibility::flat_check_dc("hidden"), 11);
  EXPECT_EQ(PF2eVisibility::flat_check_dc("undetected"), 11);
  EXPECT_EQ(PF2eVisibility::flat_check_dc("blurry"), 0);
}

// The rows also fix which rule wins. An area effect comes first and allows the attempt even with
// an unguessed space; next an unguessed space refuses an undetected target even on a roll of 20;
// only then does the roll count against the DC.
TEST(PF2eVisibility, TargetingCheckRules) {
  struct Case {
    const char* state;
    int64_t roll;
    // An empty record means the defaults: the space counts as guessed, and the roll is secret just
    // for the undetected rows. Asking for a secret roll against an observed target changes
    // nothing.
    Dictionary options;
    bool allowed;
    bool flat;
    int64_t dc;
    const char* reason;
    bool secret;
    // This follows the state and not the outcome: hidden and undetected rows expect it on failure,
    // on success and for an area effect alike.
    bool off_guard;
  };
  const Case cases[] = {
      // The flat check passes exactly at its DC.
      {"concealed", 4, {}, false, true, 5, "flat_check_failed", false, false},
      {"concealed", 5, {}, true, true, 5, "flat_check_succeeded", false, false},
      {"Hidden ", 10, {}, false, true, 11, "flat_check_failed", false, true},
      {"Hidden ", 11, {}, true, true, 11, "flat_check_succeeded", false, true},
      {"undetected", 10, {}, false, true, 11, "flat_check_failed", true, true},
      {"undetected", 11, {}, true, true, 11, "flat_check_succeeded", true, true},
      {"undetected",
       11,
       {{"secret_roll", false}},
       true,
       true,
       11,
       "flat_check_succeeded",
       false,
       true},
      {"undetected",
       20,
       {{"guessed_space", false}},
       false,
       true,
       11,
       "space_not_guessed",
       true,
       true},
      {"concealed", 1, {{"area_effect", true}}, true, false, 0, "area_effect", false, false},
      {"undetected",
       1,
       {{"area_effect", true}, {"guessed_space", false}},
       true,
       false,
       0,
       "area_effect",
       true,
       true},
      {"observed", 0, {{"secret_roll", true}}, true, false, 0, "normal_targeting", false, false},
      {"shadowy", 1, {}, true, false, 0, "normal_targeting", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.roll));
    const Dictionary d = PF2eVisibility::targeting_check(c.state, c.roll, c.options);
    EXPECT_EQ(d.get_bool("allowed"), c.allowed);
    EXPECT_EQ(d.get_bool("requires_flat_check"), c.flat);
    EXPECT_EQ(d.get_int("dc"), c.dc);
    // The roll is handed back unchanged even in rows where no flat check was needed.
    EXPECT_EQ(d.get_int("roll"), c.roll);
    EXPECT_EQ(d.get_string("reason"), c.reason);
    EXPECT_EQ(d.get_bool("secret_roll"), c.secret);
    EXPECT_EQ(d.get_bool("attacker_off_guard"), c.off_guard);
  }
  // Joining the keys checks their order as well as their names, so adding or moving a key in the
  // answer must be matched here.
  const Dictionary d = PF2eVisibility::targeting_check("undetected", 3, {{"guessed_space", false}});
  std::string keys;
  for (const Variant& k : d.keys()) keys += k.as_string() + ",";
  EXPECT_EQ(keys,
            "visibility_state,allowed,requires_flat_check,dc,roll,guessed_space,secret_roll,reason,"
            "attacker_off_guard,");
  // The fallback is true, so a missing key fails this check just as a wrong value would.
  EXPECT_FALSE(d.get_bool("guessed_space", true));
  EXPECT_EQ(d.get_string("visibility_state"), "undetected");
}

TEST(PF2eSplashDamage, PacketsByDegree) {
  // The empty id in the middle must be skipped without ending the list: two nearby packets are
  // expected, not one or three.
  const Array nearby{"a", "", "b"};
  struct Case {
    int64_t degree;
    std::string ids;  // target ids in packet order
  };
  // Degree 0 splashes nobody, degree 1 reaches the primary target alone, and degrees 2 and 3 reach
  // the nearby targets too, after the primary.
  for (const Case& c : {Case{0, ""}, Case{1, "t,"}, Case{2, "t,a,b,"}, Case{3, "t,a,b,"}}) {
    const Dictionary r = PF2eSplashDamage::resolve(Dictionary{{"splash_damage", 3},
                                                              {"damage_type", "Fire"},
                                                              {"degree", c.degree},
                                                              {"primary_target_id", "t"},
                                                              {"nearby_target_ids", nearby}});
    std::string ids;
    for (const Variant& p : r.get_array("packets"))
      ids += p.as_dict().get_string("target_id") + ",";
    EXPECT_EQ(ids, c.ids) << c.degree;
    EXPECT_EQ(r.get_bool("applies"), !c.ids.empty());
  }
  // With the primary id left out, its packet still appears, under the stand-by id
  // "primary_target".
  const Dictionary r = PF2eSplashDamage::resolve(Dictionary{
      {"splash_damage", 3}, {"damage_type", "Fire"}, {"degree", 2}, {"nearby_target_ids", nearby}});
  const Array packets = r.get_array("packets");
  ASSERT_EQ(packets.size(), 3);
  // Comparing the whole record also catches extra keys. The damage type comes out in lower case,
  // and the radius is 5 because none was given.
  EXPECT_EQ(packets[0].as_dict(), (Dictionary{{"target_id", "primary_target"},
                                              {"target_role", "primary"},
                                              {"amount", 3},
                                              {"damage_type", "fire"},
                                              {"categories", Array{"splash"}},
                                              {"radius_feet", 5},
                                              {"combine_with_initial_damage_before_iwr", true},
                                              {"multiply_on_critical", false}}));
  EXPECT_EQ(packets[1].as_dict().get_string("target_role"), "nearby");
  EXPECT_FALSE(packets[1].as_dict().get_bool("combine_with_initial_damage_before_iwr", true));

  // No amount, no packets; an empty primary id is passed over.
  EXPECT_FALSE(PF2eSplashDamage::resolve(Dictionary{{"splash_damage", -2}, {"degree", 3}})
                   .get_bool("applies", true));
  // An empty id differs from an absent one: it drops the primary packet, so only "n" remains.
  EXPECT_EQ(PF2eSplashDamage::resolve(Dictionary{{"splash_damage", 1},
                                                 {"degree", 3},
                                                 {"primary_target_id", ""},
                                                 {"nearby_target_ids", Array{"n"}}})
                .get_array("packets")
                .size(),
            1);
}

TEST(PF2eSplashDamage, CriticalSpecializationWidensRadius) {
  // The plain text beside the bomb record must be passed over, since an effect list may hold
  // entries that are not records.
  const Array effects{Dictionary{{"group", "bomb"}, {"splash_damage_radius_feet", 10}}, "note"};
  Dictionary r =
      PF2eSplashDamage::resolve(Dictionary{{"splash_damage", 2},
                                           {"degree", 3},
                                           {"nearby_target_ids", Array{"a"}},
                                           {"critical_specialization_effects", effects}});
  EXPECT_EQ(r.get_int("radius_feet"), 10);
  EXPECT_TRUE(r.get_bool("critical_specialization_radius_applied"));
  // The widened radius has to reach the packets too, not just the summary.
  for (const Variant& p : r.get_array("packets")) EXPECT_EQ(p.as_dict().get_int("radius_feet"), 10);

  // The larger radius wins: 15 from the caller beats 10 from the effect, and the flag stays false
  // because the effect changed nothing.
  r = PF2eSplashDamage::resolve(Dictionary{{"splash_damage", 2},
                                           {"degree", 3},
                                           {"radius_feet", 15},
                                           {"critical_specialization_effects", effects}});
  EXPECT_EQ(r.get_int("radius_feet"), 15);
  EXPECT_FALSE(r.get_bool("critical_specialization_radius_applied"));
  EXPECT_EQ(PF2eSplashDamage::resolve(Dictionary{{"radius_feet", -4}}).get_int("radius_feet"), 0);
}

// An effect's radius is a number from a record like any other: clamped, its
// fraction dropped, and no radius at all when it is not finite.
TEST(PF2eSplashDamage, EffectRadiusFromARecordIsClamped) {
  struct Case {
    Variant radius;
    int64_t expected;
    bool applied;
  };
  // Both oversized numbers stop at the record limit. NaN, infinity and the text "30" count as no
  // radius, leaving the default 5; the huge negative number cannot beat that 5 either.
  const Case cases[] = {
      {12.7, 12, true},
      {1e300, rules::RECORD_NUMBER_LIMIT, true},
      {std::numeric_limits<int64_t>::max(), rules::RECORD_NUMBER_LIMIT, true},
      {std::nan(""), 5, false},
      {std::numeric_limits<double>::infinity(), 5, false},
      {-1e300, 5, false},
      {"30", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius.stringify());
    const Dictionary r = PF2eSplashDamage::resolve(Dictionary{
        {"splash_damage", 2},
        {"degree", 2},
        {"critical_specialization_effects",
         Array{Dictionary{{"group", "bomb"}, {"splash_damage_radius_feet", c.radius}}}}});
    EXPECT_EQ(r.get_int("radius_feet"), c.expected);
    EXPECT_EQ(r.get_bool("critical_specialization_radius_applied"), c.applied);
    // Indexing the first packet works because degree 2 with a positive amount yields one for the
    // primary target.
    EXPECT_EQ(r.get_array("packets")[0].as_dict().get_int("radius_feet"), c.expected);
  }
}
