// Medicine care: the first-aid DCs, Stabilize and Stop Bleeding on the
// patient's states, and the two treatments.
#include <gtest/gtest.h>

#include <memory>

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_medicine_care.h"
#include "rules/pf2e_persistent_damage_state.h"
#include "rules/pf2e_recovery_state.h"

using namespace vellicor;
using engine::Dictionary;
using D = PF2eCheckEngine::Degree;
using MC = PF2eMedicineCare;

namespace {

// First aid changes the state through the shared pointer, so each case needs a fresh one.
std::shared_ptr<PF2eRecoveryState> dying(int64_t value) {
  return std::make_shared<PF2eRecoveryState>(Dictionary{{"dying", value}});
}

}  // namespace

// Stabilize uses the recovery check DC plus 5, and that DC is 10 plus the dying value: dying 3
// gives 13, then 18. The modifier is the first argument and the die roll the second.
TEST(PF2eMedicineCare, FirstAidDcs) {
  struct Row {
    const char* name;
    Dictionary options;
    int64_t dc;
  };
  // A given recovery_roll_dc is raised to at least 0 before the 5 is added, so -4 gives 5. For
  // Stabilize the patient's state outranks a plain dc of 30. Stop Bleeding takes bleed_dc, then
  // dc, then 15. Any other mode looks at dc alone, which is why "Stabilize" with dying 3 gives 15
  // and not 18.
  const Row rows[] = {
      {"stabilize, nothing known", {}, 15},
      {"stabilize, dying 2", {{"dying", 2}}, 17},
      {"recovery DC before the state",
       {{"recovery_roll_dc", 13}, {"recovery_state", dying(3)}},
       18},
      {"negative recovery DC", {{"recovery_roll_dc", -4}}, 5},
      {"the state's DC", {{"recovery_state", dying(3)}, {"dc", 30}}, 18},
      {"stop bleeding: bleed DC first",
       {{"mode", "stop_bleeding"}, {"bleed_dc", 12}, {"dc", 20}},
       12},
      {"stop bleeding: then dc", {{"mode", "stop_bleeding"}, {"dc", 20}}, 20},
      {"stop bleeding: then 15", {{"mode", "stop_bleeding"}}, 15},
      {"another mode", {{"mode", "Stabilize"}, {"dying", 3}}, 15},
      {"another mode with a dc", {{"mode", "splint"}, {"dc", -2}}, 0},
  };
  for (const Row& r : rows) {
    const Dictionary out = MC::administer_first_aid(0, 10, r.options);
    EXPECT_EQ(out.get_int("dc"), r.dc) << r.name;
    EXPECT_EQ(out.get_int("action_cost"), 2);
  }
  // A capitalised mode is no mode: rolled, nothing changed.
  auto state = dying(2);
  const Dictionary other = MC::administer_first_aid(
      10, 20, Dictionary{{"mode", "Stabilize"}, {"recovery_state", state}});
  EXPECT_EQ(other.get_string("mode"), "Stabilize");
  // 10 + 20 easily beats the DC, so the empty result comes from the unmatched mode and not from a
  // failed check.
  EXPECT_TRUE(other.get_dict("recovery_state").empty());
  EXPECT_EQ(state->dying, 2);
}

TEST(PF2eMedicineCare, Stabilize) {
  auto patient = dying(3);
  // 8 + 10 meets DC 18 exactly, which is a success. Leaving dying adds one to wounded, but the
  // patient stays unconscious because no hit points were restored.
  Dictionary out = MC::administer_first_aid(8, 10, Dictionary{{"recovery_state", patient}});
  EXPECT_EQ(out.get_int("dc"), 18);
  EXPECT_EQ(out.get_int("degree"), D::SUCCESS);
  EXPECT_EQ(out.get_dict("recovery_state"), patient->to_dictionary());
  EXPECT_EQ(patient->dying, 0);
  EXPECT_EQ(patient->wounded, 1);
  EXPECT_TRUE(patient->unconscious);

  // A patient who was not dying gains no wound, so wounded stays at 1, yet the success still sets
  // unconscious.
  auto awake = std::make_shared<PF2eRecoveryState>(Dictionary{{"current_hp", 4}, {"wounded", 1}});
  MC::administer_first_aid(20, 10, Dictionary{{"recovery_state", awake}});
  EXPECT_EQ(awake->wounded, 1);
  EXPECT_TRUE(awake->unconscious);

  auto near = dying(3);
  // -20 + 2 misses DC 18 by more than 10. The critical failure raises dying from 3 to at least 4,
  // the death threshold without doomed.
  out = MC::administer_first_aid(-20, 2, Dictionary{{"recovery_state", near}});
  EXPECT_EQ(out.get_int("degree"), D::CRITICAL_FAILURE);
  EXPECT_TRUE(near->dead);
  EXPECT_TRUE(out.get_dict("recovery_state").get_bool("dead"));

  auto stays = dying(1);
  out = MC::administer_first_aid(0, 9, Dictionary{{"recovery_state", stays}});
  EXPECT_EQ(out.get_int("degree"), D::FAILURE);
  // A plain failure, 9 against 16, changes nothing. The comparison uses a newly built state, since
  // the one passed in could have been altered by the call.
  EXPECT_EQ(out.get_dict("recovery_state"), dying(1)->to_dictionary());
  EXPECT_TRUE(MC::administer_first_aid(0, 20).get_dict("recovery_state").empty());
}

TEST(PF2eMedicineCare, StopBleeding) {
  auto bleeding = std::make_shared<PF2ePersistentDamageState>();
  bleeding->add_damage(4, "bleed");
  const Dictionary base{{"mode", "stop_bleeding"}, {"persistent_damage_state", bleeding}};
  Dictionary options = base;
  options.set("flat_roll", 9);
  // 20 against DC 15 succeeds, but that only grants an assisted flat check. Its DC is 10 instead
  // of 15, so a flat roll of 9 fails and 10 ends the bleeding.
  Dictionary out = MC::administer_first_aid(10, 10, options);
  EXPECT_FALSE(out.get_dict("assisted_recovery").get_bool("recovered"));
  EXPECT_TRUE(bleeding->has_damage("bleed"));
  // One assisted attempt is allowed per round. Without this call the next attempt would be
  // refused, as happens further down when it is left out.
  bleeding->begin_round();
  options.set("flat_roll", 10);
  out = MC::administer_first_aid(10, 10, options);
  EXPECT_TRUE(out.get_dict("assisted_recovery").get_bool("recovered"));
  EXPECT_EQ(out.get_dict("assisted_recovery").get_int("dc"), 10);
  EXPECT_FALSE(bleeding->has_damage("bleed"));
  out = MC::administer_first_aid(10, 10, options);
  EXPECT_FALSE(out.get_dict("assisted_recovery").get_bool("allowed"));
  bleeding->begin_round();
  // The round is new, but no bleed is left, so even a 20 recovers nothing.
  options.set("flat_roll", 20);
  EXPECT_FALSE(MC::administer_first_aid(10, 10, options)
                   .get_dict("assisted_recovery")
                   .get_bool("recovered"));

  // Without a state there is nothing to roll against, so a success returns just the terms of the
  // flat check for the caller to resolve.
  EXPECT_EQ(MC::administer_first_aid(10, 10, Dictionary{{"mode", "stop_bleeding"}})
                .get_dict("assisted_recovery"),
            (Dictionary{{"allowed", true},
                        {"damage_type", "bleed"},
                        {"dc", 10},
                        {"particularly_appropriate", true}}));

  auto four = std::make_shared<PF2ePersistentDamageState>();
  four->add_damage(4, "bleed");
  // On a critical failure the bleed deals its damage at once. The amount comes from the state, or
  // from persistent_bleed_amount when no state is given, and a negative amount counts as 0.
  EXPECT_EQ(MC::administer_first_aid(
                -30, 1, Dictionary{{"mode", "stop_bleeding"}, {"persistent_damage_state", four}})
                .get_int("immediate_damage"),
            4);
  EXPECT_EQ(MC::administer_first_aid(
                -30, 1, Dictionary{{"mode", "stop_bleeding"}, {"persistent_bleed_amount", -3}})
                .get_int("immediate_damage"),
            0);
  EXPECT_EQ(MC::administer_first_aid(
                -30, 1, Dictionary{{"mode", "stop_bleeding"}, {"persistent_bleed_amount", 6}})
                .get_int("immediate_damage"),
            6);
}

TEST(PF2eMedicineCare, ToolkitAndTreatments) {
  const Dictionary no_kit{{"has_healers_toolkit", false}};
  // The missing kit ends the call before the roll, so the result has no degree or DC but still
  // names the action cost. Leaving the option out counts as having a kit, as the other calls here
  // do.
  EXPECT_EQ(MC::administer_first_aid(5, 20, no_kit),
            (Dictionary{{"usable", false},
                        {"rolled", false},
                        {"reason", "missing_healers_toolkit"},
                        {"action_cost", 2}}));
  EXPECT_EQ(MC::treat_poison(5, 20, no_kit).get_int("action_cost"), 1);
  EXPECT_EQ(MC::treat_disease(5, 20, no_kit).get_int("action_cost"), 0);

  struct Row {
    int64_t roll;
    int64_t value;
  };
  // Against DC 15 the totals are 25, 15, 10 and 6: critical success, success, failure and, for the
  // last, a miss by 9 that the natural 1 worsens to a critical failure. Hence 4, 2, 0 and -2.
  for (const Row& r : {Row{20, 4}, Row{10, 2}, Row{5, 0}, Row{1, -2}}) {
    const Dictionary out = MC::treat_disease(5, r.roll, Dictionary{{"dc", 15}});
    EXPECT_EQ(
        out.get_dict("next_save_modifier"),
        (Dictionary{{"value", r.value}, {"type", "circumstance"}, {"applies_to", "next_save"}}))
        << r.roll;
    EXPECT_EQ(out.get_int("duration_hours"), 8);
    EXPECT_TRUE(out.get_bool("retry_after_next_save"));
  }
  EXPECT_EQ(MC::treat_disease(0, 10, Dictionary{{"dc", -5}}).get_int("dc"), 0);
  const Dictionary poison = MC::treat_poison(3, 12, Dictionary{{"dc", 15}});
  EXPECT_EQ(poison.get_string("affliction_type"), "poison");
  EXPECT_EQ(poison.get_int("action_cost"), 1);
  EXPECT_EQ(poison.get_int("duration_hours"), 0);
}
