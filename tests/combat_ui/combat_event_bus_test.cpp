// The event bus: the steps an attack payload gives, the ids it makes, and
// how play_event normalises and emits an event.
#include "combat_ui/combat_event_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

// Keeps the order of the steps, so comparing the result checks the sequence and not just which
// steps are present.
std::vector<std::string> step_types(const Dictionary& event) {
  std::vector<std::string> types;
  for (const Variant& s : event.get_array("steps")) types.push_back(s.as_dict().get_string("type"));
  return types;
}

// Index 0 is the attacker's animation, so the steps that wait for the blow start at 1.
Dictionary step_at(const Dictionary& event, int64_t i) {
  return event.get_array("steps").get(i).as_dict();
}

// Every step between the first and the closing one waits for the blow.
void expect_trigger_fields(const Dictionary& event, int64_t frame) {
  const Array steps = event.get_array("steps");
  // A failed ASSERT leaves only this helper and the calling test goes on. It is needed because the
  // code below reads the first and the last step.
  ASSERT_GE(steps.size(), 2);
  EXPECT_FALSE(steps[0].as_dict().has("trigger_frame"));
  EXPECT_FALSE(steps[steps.size() - 1].as_dict().has("trigger_frame"));
  // Skips both ends: of four steps it visits 1 and 2. The first step starts the attack that the
  // others wait on, so it cannot wait for itself.
  for (int64_t i = 1; i + 1 < steps.size(); ++i) {
    const Dictionary s = steps[i].as_dict();
    // The attacker's id is fixed here, so the helper only suits events made with "hero" as the
    // attacker.
    EXPECT_EQ(s.get_string("trigger_actor_id"), "hero") << i;
    EXPECT_EQ(s.get_string("trigger_model_animation"), "attack") << i;
    EXPECT_EQ(s.get("trigger_frame"), Variant(frame)) << i;
  }
}

TEST(CombatEventBus, MissGivesFourSteps) {
  CombatEventBus bus;
  const Dictionary e = bus.make_attack_event("hero", "blob", {{"hit", false}, {"total_damage", 0}});
  EXPECT_EQ(step_types(e), (std::vector<std::string>{"attacker_animation", "target_reaction",
                                                     "floating_text", "event_finished"}));
  // Comparing whole dictionaries also rules out extra keys, which single lookups would let
  // through.
  EXPECT_EQ(
      step_at(e, 0),
      (Dictionary{{"type", "attacker_animation"}, {"actor_id", "hero"}, {"animation", "attack"}}));
  // A miss still plays the take_damage reaction. What marks it as a miss is the text, and the
  // absence of a damage step.
  EXPECT_EQ(step_at(e, 1).get_string("animation"), "take_damage");
  EXPECT_EQ(step_at(e, 2).get_string("text"), "Miss!");
  EXPECT_EQ(step_at(e, 3), (Dictionary{{"type", "event_finished"}, {"target_id", "blob"}}));
  // The payload names no impact_trigger_frame, so the steps wait for frame 1.
  expect_trigger_fields(e, 1);
}

TEST(CombatEventBus, HitForFiveGivesFiveSteps) {
  CombatEventBus bus;
  const Dictionary e = bus.make_attack_event("hero", "blob", {{"hit", true}, {"total_damage", 5}});
  EXPECT_EQ(step_types(e),
            (std::vector<std::string>{"attacker_animation", "target_reaction", "floating_text",
                                      "floating_text", "event_finished"}));
  // Outcome and damage are both floating_text steps. Their role tells them apart, and the outcome
  // comes first.
  const Dictionary outcome = step_at(e, 2);
  EXPECT_EQ(outcome.get_string("text"), "Hit!");
  EXPECT_EQ(outcome.get_string("role"), "outcome");
  EXPECT_EQ(outcome.get_string("style"), "comic_combat");
  const Dictionary damage = step_at(e, 3);
  EXPECT_EQ(damage.get_string("text"), "5");
  EXPECT_EQ(damage.get_string("role"), "damage");
  expect_trigger_fields(e, 1);
}

TEST(CombatEventBus, DefeatingCriticalGivesNineStepsInKeyOrder) {
  // Nine steps are the four of a plain miss, four for the critical and one for the damage. The
  // critical ones stand before the reaction, so they come ahead of it in the record.
  CombatEventBus bus;
  const Dictionary e = bus.make_attack_event(
      "hero", "blob", {{"critical", true}, {"damage", 12}, {"target_defeated", true}});
  EXPECT_EQ(step_types(e),
            (std::vector<std::string>{"attacker_animation", "impact_frame", "camera_flash",
                                      "camera_shake", "hit_stop", "target_reaction",
                                      "floating_text", "floating_text", "event_finished"}));
  // Takes its argument by value and appends the three trigger keys, which puts them last in key
  // order, as they are in the steps the bus makes.
  auto with_trigger = [](Dictionary d) {
    d.set("trigger_actor_id", "hero");
    d.set("trigger_model_animation", "attack");
    d.set("trigger_frame", 1);
    return d;
  };
  // These are the seven steps between the first and the closing one, so entry i is compared with
  // step i + 1.
  const std::vector<Dictionary> expected = {
      with_trigger({{"type", "impact_frame"}, {"target_id", "blob"}, {"duration", 0.18}}),
      with_trigger({{"type", "camera_flash"},
                    {"target_id", "blob"},
                    {"duration", 0.06},
                    {"intensity", 0.38}}),
      with_trigger(
          {{"type", "camera_shake"}, {"target_id", "blob"}, {"strength", 4.0}, {"duration", 0.14}}),
      with_trigger({{"type", "hit_stop"}, {"target_id", "blob"}, {"duration", 0.18}}),
      with_trigger({{"type", "target_reaction"}, {"target_id", "blob"}, {"animation", "death"}}),
      with_trigger({{"type", "floating_text"},
                    {"target_id", "blob"},
                    {"text", "Crit!"},
                    {"role", "outcome"},
                    {"style", "comic_combat"}}),
      with_trigger({{"type", "floating_text"},
                    {"target_id", "blob"},
                    {"text", "12"},
                    {"role", "damage"},
                    {"style", "comic_combat"}}),
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    const Dictionary got = step_at(e, int64_t(i) + 1);
    EXPECT_EQ(got, expected[i]) << i;
    // Dictionary equality ignores order; the record's key order is part of it.
    EXPECT_EQ(got.keys(), expected[i].keys()) << i;
  }
  expect_trigger_fields(e, 1);
}

TEST(CombatEventBus, PayloadCases) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The last two members have defaults, so a row names them only when it expects a death or a
  // trigger frame other than 1.
  struct Case {
    const char* name;
    Dictionary payload;
    bool critical_steps;
    std::string outcome;
    std::string damage_text;  // "" for no damage step
    std::string reaction = "take_damage";
    int64_t trigger_frame = 1;
  };
  // The rows pin down which key wins. A blocked flag drops the damage of 7, while the degree name
  // "Blocked" only changes the text and keeps the 4. The "damage" key beats "total_damage" even
  // when negative. An explicit "hit" beats the degree name, and a positive amount counts as a hit
  // when nothing else decides. The critical steps and the outcome text are decided separately, so
  // a blocked critical has the effects but reads "Blocked!". Damage too large for 64 bits stops at
  // the largest integer.
  const std::vector<Case> cases = {
      {"blocked critical",
       {{"blocked", true}, {"damage", 7}, {"critical", true}},
       true,
       "Blocked!",
       ""},
      {"negative damage wins over total",
       {{"damage", -3}, {"total_damage", 9}},
       false,
       "Miss!",
       ""},
      {"blocked degree name keeps damage",
       {{"degree_name", "Blocked"}, {"damage", 4}},
       false,
       "Blocked!",
       "4"},
      {"damage text replaces the number",
       {{"hit", true}, {"damage", 6}, {"damage_text", "6!"}},
       false,
       "Hit!",
       "6!"},
      {"damage text without an amount",
       {{"hit", true}, {"damage", 0}, {"damage_text", "6!"}},
       false,
       "Hit!",
       ""},
      {"empty damage text",
       {{"hit", true}, {"damage", 3}, {"damage_text", ""}},
       false,
       "Hit!",
       "3"},
      {"negative trigger frame",
       {{"impact_trigger_frame", -2}},
       false,
       "Miss!",
       "",
       "take_damage",
       0},
      {"trigger frame 3", {{"impact_trigger_frame", 3}}, false, "Miss!", "", "take_damage", 3},
      {"degree name success", {{"degree_name", "success"}}, false, "Hit!", ""},
      {"degree name miss", {{"degree_name", "miss"}, {"damage", 5}}, false, "Miss!", "5"},
      {"degree name critical failure", {{"degree_name", "Critical Failure"}}, false, "Miss!", ""},
      {"critical by degree name", {{"degree_name", "critical_success"}}, true, "Crit!", ""},
      {"degree name is not converted for the critical test",
       {{"degree_name", "Critical Success"}},
       false,
       "Miss!",
       ""},
      {"critical by text degree",
       {{"degree", "critical_success"}, {"total_damage", 2}},
       true,
       "Crit!",
       "2"},
      // The model's integer degree matches no name: "critical" and "hit" decide.
      {"integer degree", {{"degree", 3}, {"hit", true}, {"total_damage", 8}}, false, "Hit!", "8"},
      {"hit key beats degree name",
       {{"hit", false}, {"degree_name", "success"}},
       false,
       "Miss!",
       ""},
      {"positive amount alone", {{"total_damage", 2}}, false, "Hit!", "2"},
      {"nothing at all", {}, false, "Miss!", ""},
      {"defeated fallback", {{"defeated", true}}, false, "Miss!", "", "death"},
      {"target_defeated wins",
       {{"target_defeated", false}, {"defeated", true}},
       false,
       "Miss!",
       "",
       "take_damage"},
      // Junk: wrong types read as the defaults, none of it crashes.
      {"junk values",
       {{"critical", "yes"},
        {"hit", 1},
        {"blocked", Array{}},
        {"damage", "lots"},
        {"total_damage", nan},
        {"damage_text", 5},
        {"impact_trigger_frame", "soon"},
        {"target_defeated", "no"},
        {"degree_name", Dictionary{}}},
       false,
       "Miss!",
       ""},
      {"huge real damage", {{"damage", 1e300}}, false, "Hit!", "9223372036854775807"},
  };
  for (const Case& c : cases) {
    CombatEventBus bus;
    const Dictionary e = bus.make_attack_event("hero", "blob", c.payload);
    const std::vector<std::string> types = step_types(e);
    const bool has_impact = std::find(types.begin(), types.end(), "impact_frame") != types.end();
    EXPECT_EQ(has_impact, c.critical_steps) << c.name;
    // A blocked critical without damage gives 4 + 4 + 0 = 8 steps, and a critical for 2 gives 4 +
    // 4 + 1 = 9. This is an ASSERT because the indices below depend on the size.
    const size_t expected_size = 4 + (c.critical_steps ? 4 : 0) + (c.damage_text.empty() ? 0 : 1);
    ASSERT_EQ(types.size(), expected_size) << c.name;
    // The four critical steps sit at 1 to 4 and push the reaction from 1 to 5. The outcome text
    // follows it directly, then the damage text if there is one.
    const int64_t reaction_at = c.critical_steps ? 5 : 1;
    EXPECT_EQ(step_at(e, reaction_at).get_string("animation"), c.reaction) << c.name;
    EXPECT_EQ(step_at(e, reaction_at + 1).get_string("text"), c.outcome) << c.name;
    // Without damage that index holds the closing step, so there is no text to compare.
    if (!c.damage_text.empty()) {
      EXPECT_EQ(step_at(e, reaction_at + 2).get_string("text"), c.damage_text) << c.name;
    }
    // Step 1 is the impact frame for a critical and the reaction otherwise. Both wait for the
    // blow, so either one shows the trigger frame, with -2 raised to 0.
    EXPECT_EQ(step_at(e, 1).get("trigger_frame"), Variant(c.trigger_frame)) << c.name;
    // The defaults and limits apply to the steps only. The event carries the payload as it was
    // given, wrong types included.
    EXPECT_EQ(e.get_dict("payload"), c.payload) << c.name;
  }
}

TEST(CombatEventBus, PayloadTimingsReachTheCriticalSteps) {
  CombatEventBus bus;
  // Steps 1 to 4 are the impact frame, flash, shake and hit stop. Only some timings are given, so
  // the flash takes the new intensity of 0.9 but keeps its own duration of 0.06.
  const Dictionary e = bus.make_attack_event("hero", "blob",
                                             {{"critical", true},
                                              {"impact_frame_duration", 0.3},
                                              {"flash_intensity", 0.9},
                                              {"hit_stop_duration", 0.25}});
  EXPECT_DOUBLE_EQ(step_at(e, 1).get_float("duration"), 0.3);
  EXPECT_DOUBLE_EQ(step_at(e, 2).get_float("intensity"), 0.9);
  EXPECT_DOUBLE_EQ(step_at(e, 2).get_float("duration"), 0.06);
  EXPECT_DOUBLE_EQ(step_at(e, 4).get_float("duration"), 0.25);
}

TEST(CombatEventBus, IdsCountEveryEventTheBusNames) {
  CombatEventBus bus;
  // The payload may be left out altogether.
  const Dictionary first = bus.make_attack_event("hero", "blob");
  EXPECT_EQ(first.get_string("id"), "attack_1");
  EXPECT_EQ(first.get_string("type"), "attack");
  EXPECT_EQ(first.get_string("attacker_id"), "hero");
  EXPECT_EQ(first.get_string("target_id"), "blob");
  // One counter serves all types, so the first status_feedback event gets number 2, not 1.
  EXPECT_EQ(bus.play_event({{"type", "status_feedback"}}).get_string("id"), "status_feedback_2");
  EXPECT_EQ(bus.play_event({}).get_string("id"), "event_3");
  // An empty id or type counts as absent: the type falls back to "event" and the bus makes up an
  // id.
  EXPECT_EQ(bus.play_event({{"id", ""}, {"type", ""}}).get_string("id"), "event_4");
  // A caller's own id is kept and uses up no number.
  EXPECT_EQ(bus.play_event({{"id", "mine"}}).get_string("id"), "mine");
  // Number 5 follows 4 directly, which shows that "mine" did not move the counter.
  EXPECT_EQ(bus.play_attack_event("hero", "blob").get_string("id"), "attack_5");
}

TEST(CombatEventBus, PlayEmitsStartedEachRecordStepAndFinished) {
  CombatEventBus bus;
  // All three signals write to one log, so the test sees their order relative to each other and
  // not just how often each fired.
  std::vector<std::string> log;
  bus.combat_event_started.connect(
      [&](const Dictionary& e) { log.push_back("started " + e.get_string("id")); });
  bus.combat_event_step.connect([&](const Dictionary& step, const Dictionary& e) {
    log.push_back("step " + step.get_string("type") + " " + e.get_string("id"));
  });
  bus.combat_event_finished.connect(
      [&](const Dictionary& e) { log.push_back("finished " + e.get_string("id")); });

  // The list mixes two dictionaries with a number and a string. Only the dictionaries are
  // announced as steps.
  const Dictionary played = bus.play_event(
      {{"type", "status_feedback"},
       {"steps", Array{Dictionary{{"type", "floating_text"}, {"text", "Frightened 1"}}, 7, "x",
                       Dictionary{{"type", "event_finished"}}}}});
  EXPECT_EQ(log, (std::vector<std::string>{
                     "started status_feedback_1", "step floating_text status_feedback_1",
                     "step event_finished status_feedback_1", "finished status_feedback_1"}));
  // The returned event keeps its steps as given, junk included.
  EXPECT_EQ(played.get_array("steps").size(), 4);

  log.clear();
  // A "steps" value that is not a list becomes an empty one in the returned event. The started and
  // finished signals still come, so a listener waiting for the end is not left hanging.
  const Dictionary no_list = bus.play_event({{"id", "odd"}, {"steps", "not a list"}});
  EXPECT_EQ(log, (std::vector<std::string>{"started odd", "finished odd"}));
  EXPECT_EQ(no_list.get("steps"), Variant(Array{}));
}

TEST(CombatEventBus, ListenersCannotChangeWhatOthersSee) {
  CombatEventBus bus;
  // Not const, because the test changes the payload after the event is made to see whether the
  // change gets through.
  Dictionary payload{{"critical", true}, {"damage", 12}};
  const Dictionary made = bus.make_attack_event("hero", "blob", payload);
  payload.set("damage", 1);
  // The event holds its own copy of the payload.
  EXPECT_EQ(made.get_dict("payload").get_int("damage"), 12);

  std::vector<Dictionary> seen;
  // This listener is connected first. It alters a copy of the step and then records the step it
  // was handed, so a change that reached the original would appear in the record.
  bus.combat_event_step.connect([&](const Dictionary& step, const Dictionary&) {
    Dictionary mine = step;
    mine.set("type", "changed");
    seen.push_back(step);
  });
  bus.combat_event_step.connect(
      [&](const Dictionary& step, const Dictionary&) { seen.push_back(step); });
  const Dictionary played = bus.play_event(made);
  // Nine steps heard by two listeners make 18 entries. They alternate, so entries i and i + 1 are
  // the same step as each listener saw it.
  ASSERT_EQ(seen.size(), 18u);
  for (size_t i = 0; i < seen.size(); i += 2) EXPECT_EQ(seen[i], seen[i + 1]);
  // Playing the event leaves its steps equal to those of the event it was made from.
  EXPECT_EQ(played.get_array("steps"), made.get_array("steps"));
}

}  // namespace
}  // namespace vellicor
