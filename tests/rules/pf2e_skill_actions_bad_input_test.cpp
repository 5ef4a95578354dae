// Malformed options fed to stealth, movement, exploration and Thievery: a
// value of the wrong kind under any key answers as that key's absence,
// malformed observers are observers with DC 0, unknown states and covers
// count as "observed" and no cover, huge numbers are clamped.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "rules/pf2e_athletics_movement.h"
#include "rules/pf2e_modifier.h"
#include "rules/pf2e_skill_exploration.h"
#include "rules/pf2e_stealth_detection.h"
#include "rules/pf2e_thievery_actions.h"
#include "rules_junk_input.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using SD = PF2eStealthDetection;
using AM = PF2eAthleticsMovement;
using SE = PF2eSkillExploration;
using TA = PF2eThieveryActions;

namespace {

// Adding anything positive to this value overflows a signed 64-bit integer, which is undefined in
// C++. Inputs therefore have to be clamped before they are summed; clamping the sum afterwards
// would be too late.
constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
// The bound that clamped values settle on. It is far enough below the 64-bit range that several
// clamped values can be added without overflow.
constexpr int64_t LIMIT = 1'000'000'000;

// The options whose base values in this file are text. The list goes into all the junk checks
// here, so a new base with a text option needs its key considered for this list too.
const rules_junk::ValueFor TEXT_KEYS =
    rules_junk::text_under({"current_state", "target_state", "cover", "proficiency_rank"});

// The amounts net to +1, not 0, so losing the list changes the modifier and the check can notice
// it.
const Array MODIFIERS{Dictionary{{"amount", 2}, {"type", "circumstance"}},
                      Dictionary{{"amount", -1}, {"type", "status"}}};

using rules_junk::with;
using EntryPoint = rules_junk::EntryPoint;

// Every key of these bases differs from its default, so each must matter.
void expect_junk_reads_as_absent(const EntryPoint& e) {
  // A base in which one option masks another does not suit this check. That is why one action is
  // often spread over several entries with different rolls or options.
  rules_junk::expect_reads_as_absent(e, TEXT_KEYS, true);
}

}  // namespace

// An entry pairs a call with fixed numbers and the options to be spoiled. The numbers run
// modifier, DC, roll: resolve_hide(0, 15, 13) is a total of 13 against DC 15. Hide needs three
// entries because, within one base, a second source of cover or concealment could make up for the
// loss of the first.
TEST(PF2eSkillActionsBadInput, StealthReadsJunkAsAbsent) {
  // Each base is picked so that every key moves the answer.
  const EntryPoint entries[] = {
      {"hide (told)",
       [](const Dictionary& o) { return SD::resolve_hide(0, 15, 15, o); },
       {{"current_state", "concealed"}, {"has_cover_or_concealment", true}}},
      {"hide (cover)",
       [](const Dictionary& o) { return SD::resolve_hide(0, 15, 13, o); },
       {{"cover", "cover"}}},
      {"hide (concealed)",
       [](const Dictionary& o) { return SD::resolve_hide(0, 15, 17, o); },
       {{"concealed", true}}},
      {"sneak",
       [](const Dictionary& o) { return SD::resolve_sneak(0, 15, 1, o); },
       {{"current_state", "observed"}, {"cover", "greater"}, {"unobservable", true}}},
      {"sneak at its end",
       [](const Dictionary& o) { return SD::resolve_sneak(0, 15, 17, o); },
       {{"eligible_at_end", false}}},
      {"seek",
       [](const Dictionary& o) { return SD::resolve_seek(0, 15, 20, o); },
       {{"target_state", "observed"}, {"prevents_observed", true}}},
      {"point out",
       [](const Dictionary& o) { return SD::point_out("undetected", o); },
       {{"allies_can_hear_or_understand", false}}},
      {"point out (blocked)",
       [](const Dictionary& o) { return SD::point_out("undetected", o); },
       {{"actor_can_detect", false}}},
      {"create a diversion",
       [](const Dictionary& o) { return SD::resolve_create_diversion(0, 15, 10, o); },
       {{"current_state", "concealed"}}},
  };
  for (const EntryPoint& e : entries) expect_junk_reads_as_absent(e);

  // A number is no state and no cover either; unknown texts are "observed".
  EXPECT_EQ(SD::resolve_sneak(0, 15, 17, {{"current_state", 3}}).get_string("current_state"),
            "hidden");
  // The roll of 17 would beat DC 15, so the refusal comes from the cover value: 4 is not read as
  // some degree of cover.
  EXPECT_EQ(SD::resolve_hide(0, 15, 17, {{"cover", 4}}).get_string("reason"),
            "no_cover_or_concealment");
  // The total of 10 misses DC 15, so the Seek leaves the state as it was, and next_state shows how
  // the unknown text was read.
  EXPECT_EQ(SD::resolve_seek(0, 15, 10, {{"target_state", "invisible"}}).get_string("next_state"),
            "observed");
  // Here the state is a plain argument, not an option. Capitals and outer blanks are ignored,
  // while a word that is no known state falls back to "observed" in the next check.
  EXPECT_EQ(SD::point_out(" HIDDEN ").get_string("current_state"), "hidden");
  EXPECT_EQ(SD::point_out("gone").get_string("current_state"), "observed");
}

TEST(PF2eSkillActionsBadInput, MovementReadsJunkAsAbsent) {
  // Climb and Swim come twice because the options matter at different outcomes. A roll of 1
  // against DC 15 tries holding_breath and began_on_stable_ground, while a roll of 17 succeeds and
  // lets land_speed set the distance.
  const EntryPoint entries[] = {
      {"climb",
       [](const Dictionary& o) { return AM::resolve_climb(0, 15, 1, o); },
       {{"modifiers", MODIFIERS}, {"has_climb_speed", true}, {"began_on_stable_ground", true}}},
      {"climb speed",
       [](const Dictionary& o) { return AM::resolve_climb(0, 15, 17, o); },
       {{"land_speed", 60}}},
      {"swim",
       [](const Dictionary& o) { return AM::resolve_swim(0, 15, 1, o); },
       {{"holding_breath", true}}},
      {"swim speed",
       [](const Dictionary& o) { return AM::resolve_swim(0, 15, 17, o); },
       {{"land_speed", 40}}},
      {"force open",
       [](const Dictionary& o) { return AM::resolve_force_open(0, 15, 16, o); },
       {{"has_crowbar", false}}},
      {"high jump",
       [](const Dictionary& o) { return AM::resolve_high_jump(0, 30, 10, o); },
       {{"stride_feet", 10}}},
      {"long jump",
       [](const Dictionary& o) { return AM::resolve_long_jump(30, 15, 10, o); },
       {{"stride_feet", 10}, {"land_speed", 30}}},
      {"balance",
       [](const Dictionary& o) { return AM::resolve_balance(0, 15, 17, o); },
       {{"speed", 30}}},
      {"tumble through",
       [](const Dictionary& o) { return AM::resolve_tumble_through(0, 15, 17, o); },
       {{"speed", 15}, {"enemy_space_feet", 10}}},
  };
  for (const EntryPoint& e : entries) expect_junk_reads_as_absent(e);

  // Negative speeds are no speed; huge ones and huge modifiers are clamped.
  EXPECT_EQ(
      AM::resolve_balance(0, 15, 17, {{"speed", -30}}).get_dict("effects").get_int("move_feet"), 0);
  // The clamped modifier plus the roll of 10 would make 1,000,000,010, but the distance stops at
  // LIMIT, the value of the clamped land_speed.
  EXPECT_EQ(AM::resolve_long_jump(MAX, 15, 10, {{"stride_feet", 10}, {"land_speed", MAX}})
                .get_dict("effects")
                .get_int("horizontal_feet"),
            LIMIT);
  // The distance grows by 5 feet for each full 20 feet of speed above the first 20. With the speed
  // clamped to LIMIT, the integer division gives 49,999,999 steps, so the whole comes to 5 +
  // 249,999,995 + 5 = 250,000,005 feet. The final 5 belongs to the critical success that these
  // extreme numbers produce.
  EXPECT_EQ(AM::resolve_climb(MAX, -MAX, MAX, {{"land_speed", MAX}})
                .get_dict("effects")
                .get_int("max_distance_feet"),
            5 + 5 * ((LIMIT - 20) / 20) + 5);
  // The fallback is true, so an answer that lacks "allowed" fails here instead of passing as a
  // refusal.
  EXPECT_EQ(AM::leap(-MAX, "").get_bool("allowed", true), false);
}

TEST(PF2eSkillActionsBadInput, ExplorationReadsJunkAsAbsent) {
  // Repair is split into three entries because a destroyed item or a missing toolkit changes the
  // outcome by itself, which could hide the effect of the proficiency rank.
  const EntryPoint entries[] = {
      {"sense direction",
       [](const Dictionary& o) { return SE::resolve("sense_direction", 0, 15, 16, o); },
       {{"modifiers", MODIFIERS}, {"has_compass", false}}},
      {"repair",
       [](const Dictionary& o) { return SE::resolve("repair", 0, 15, 17, o); },
       {{"proficiency_rank", "legendary"}}},
      {"repair refused",
       [](const Dictionary& o) { return SE::resolve("repair", 0, 15, 17, o); },
       {{"item_destroyed", true}}},
      {"repair toolkit",
       [](const Dictionary& o) { return SE::resolve("repair", 0, 15, 17, o); },
       {{"has_repair_toolkit", false}}},
      {"identify alchemy",
       [](const Dictionary& o) { return SE::resolve("identify_alchemy", 0, 15, 17, o); },
       {{"has_alchemists_toolkit", false}}},
      {"impersonate",
       [](const Dictionary& o) { return SE::resolve("impersonate", 0, 15, 17, o); },
       {{"has_disguise_kit", false}}},
  };
  for (const EntryPoint& e : entries) expect_junk_reads_as_absent(e);
  // Whether a disguise is needed only matters without a kit.
  expect_junk_reads_as_absent({"impersonate without a kit",
                               [](const Dictionary& o) {
                                 // The missing kit is set inside the call and not in the base, so
                                 // it stays in place while the check spoils or removes
                                 // requires_convincing_disguise.
                                 return SE::resolve("impersonate", 0, 15, 17,
                                                    with(o, "has_disguise_kit", false));
                               },
                               {{"requires_convincing_disguise", false}}});

  // The modifier arrives at MAX twice, once as an argument and once in the list. The result must
  // still be LIMIT, so the sum is bounded as well as its parts.
  const Dictionary huge =
      SE::resolve("track", MAX, MAX, MAX, {{"modifiers", Array{Dictionary{{"amount", MAX}}}}});
  EXPECT_EQ(huge.get_int("modifier"), LIMIT);
  EXPECT_EQ(huge.get_int("dc"), LIMIT);
  EXPECT_EQ(SE::cover_tracks(MAX, -MAX).get_int("tracking_dc"), LIMIT);
  // A degree of 99 is brought down to the highest one. Without a rank the repair restores 20
  // points; the next check passes MAX as the rank and gets 50, which fits 10 plus 10 for each of
  // four ranks.
  EXPECT_EQ(SE::effects_for("repair", 99).get_int("hp_restored"), 20);  // a critical success
  EXPECT_EQ(SE::effects_for("repair", 99, MAX).get_int("hp_restored"), 50);
}

TEST(PF2eSkillActionsBadInput, ThieveryReadsJunkAsAbsent) {
  // The DC of an observer is perception_dc plus dc_modifier, here 16 + 2 = 18. No field holds its
  // default, so losing one can be noticed.
  const Array observers{Dictionary{{"name", "guard"}, {"perception_dc", 16}, {"dc_modifier", 2}}};
  // Palm and Steal take no DC as an argument: in palm_an_object(0, 15, o) the 15 is the roll, and
  // the DCs come from the options. Conditions such as a missing free hand or an attended object
  // get their own entries, so that one does not cover up another.
  const EntryPoint entries[] = {
      {"palm",
       [](const Dictionary& o) { return TA::palm_an_object(0, 15, o); },
       {{"modifiers", MODIFIERS}}},
      {"palm too large",
       [](const Dictionary& o) { return TA::palm_an_object(0, 15, o); },
       {{"object_negligible_bulk", false}}},
      {"palm attended",
       [](const Dictionary& o) { return TA::palm_an_object(0, 15, o); },
       {{"object_unattended", false}}},
      {"steal",
       [](const Dictionary& o) { return TA::steal(0, 15, o); },
       {{"bearer_perception_dc", 18}, {"object_protected", true}}},
      {"steal against dc", [](const Dictionary& o) { return TA::steal(0, 15, o); }, {{"dc", 40}}},
      {"steal by hand",
       [](const Dictionary& o) { return TA::steal(0, 15, o); },
       {{"has_free_hand", false}}},
      {"steal on guard",
       [](const Dictionary& o) { return TA::steal(0, 15, o); },
       {{"target_in_combat_or_on_guard", true}}},
      {"disable device",
       [](const Dictionary& o) { return TA::disable_device(0, 15, 17, o); },
       {{"infiltrator_toolkit", true}, {"current_successes", 1}, {"successes_required", 3}}},
      {"disable device needing a toolkit",
       [](const Dictionary& o) {
         // The toolkit is taken away inside the call because requires_thieves_toolkit makes no
         // difference to someone who has one.
         return TA::disable_device(0, 15, 17, with(o, "has_thieves_toolkit", false));
       },
       {{"requires_thieves_toolkit", true}}},
      {"pick a lock",
       [](const Dictionary& o) { return TA::pick_lock(0, 15, 17, o); },
       {{"using_improvised_picks", true}}},
      {"pick a lock without a toolkit",
       [](const Dictionary& o) { return TA::pick_lock(0, 15, 17, o); },
       {{"has_thieves_toolkit", false}}},
  };
  for (const EntryPoint& e : entries) expect_junk_reads_as_absent(e);

  // Observer entries: junk fields read as absent...
  for (const char* field : {"name", "perception_dc", "dc_modifier"}) {
    for (const Variant& junk : rules_junk::values()) {
      // Text is a proper name, so it is not junk under this field and would rightly give a
      // different answer from a missing name.
      if (junk.string_ptr() && std::string(field) == "name") continue;
      // Copied afresh for each junk value, because the erase below would otherwise remove the
      // field for the passes that follow.
      Dictionary observer = *observers[0].dict_ptr();
      // This holds the answer for the record with the junk value in it. It has to be computed
      // before the field is erased, as the second call uses the same observer without it.
      const Dictionary base_answer =
          TA::palm_an_object(0, 15, {{"observers", Array{with(observer, field, junk)}}});
      observer.erase(field);
      EXPECT_EQ(base_answer, TA::palm_an_object(0, 15, {{"observers", Array{observer}}}))
          << field << " = " << junk.stringify();
    }
  }
  // ...an entry that is no record is an observer with DC 0, and an
  // `observers` value that is no list is no observers.
  const Array seen =
      TA::palm_an_object(0, 15, {{"observers", Array{Variant(), "guard", Array{1}, int64_t(4)}}})
          .get_array("observers");
  // Stops the test on a wrong size, since the loop below indexes four entries. None of the
  // malformed entries may be dropped.
  ASSERT_EQ(seen.size(), 4);
  for (int64_t i = 0; i < 4; ++i) {
    // Fallback names count from 1 by position in the list, so the entry at index 0 is
    // "observer_1". The bare text "guard" is at index 1 and becomes "observer_2"; it is not taken
    // as a name.
    EXPECT_EQ(seen[i].dict_ptr()->get_string("name"), "observer_" + std::to_string(i + 1));
    EXPECT_EQ(seen[i].dict_ptr()->get_int("dc"), 0);
  }
  // The missing perception_dc counts as 0 while the modifier still applies: 0 + 3 = 3.
  EXPECT_EQ(TA::palm_an_object(0, 15, {{"observers", Array{Dictionary{{"dc_modifier", 3}}}}})
                .get_array("observers")[0]
                .dict_ptr()
                ->get_int("dc"),
            3);
  // A single record outside a list is not wrapped into one, even though it would be a valid entry
  // within a list.
  for (const Variant& junk : {Variant("guard"), Variant(Dictionary{{"name", "guard"}}), Variant()})
    EXPECT_TRUE(TA::steal(0, 15, {{"observers", junk}}).get_array("observers").empty());

  // Huge numbers are clamped, so the sums stay exact.
  const Dictionary huge = TA::pick_lock(MAX, MAX, 15,
                                        {{"current_successes", MAX},
                                         {"successes_required", MAX},
                                         {"modifiers", Array{Dictionary{{"amount", MAX}}}}});
  EXPECT_EQ(huge.get_int("modifier"), LIMIT);
  EXPECT_EQ(huge.get_int("successes_required"), LIMIT);
  // The lock already stands at the clamped requirement, and 1,000,000,000 + 15 beats the clamped
  // DC. The new success must not push the total past successes_required.
  EXPECT_EQ(huge.get_int("successes_total"), LIMIT);
  // object_protected is set as well, so the reported DC has to stay at LIMIT even with a further
  // condition in play.
  EXPECT_EQ(TA::steal(0, 15, {{"bearer_perception_dc", MAX}, {"object_protected", true}})
                .get_dict("bearer")
                .get_int("dc"),
            LIMIT);
}
