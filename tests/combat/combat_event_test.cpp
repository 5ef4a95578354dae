// The steps of a spent Strike come out the same whether they are built from
// its typed result or from the payload record the event carries, and the
// status feedback of Demoralize and Trip names what the action did.
#include "combat/combat_event.h"

#include <gtest/gtest.h>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

// Gives every case a fresh battle with Noodle next to Blob A, who starts at (14, 2). The move is
// checked with EXPECT_TRUE because GoogleTest's ASSERT macros cannot be used in a function that
// returns a value.
std::shared_ptr<CombatEncounterState> battle() {
  auto s = CombatDemoRoster::build_default_encounter();
  EXPECT_TRUE(s->set_combatant_tile("hero_noodle", {13, 2}));  // beside Blob A
  s->start_turn("hero_noodle");
  return s;
}

TEST(CombatEvent, AStrikeBuildsTheSameStepsFromItsFieldsAsFromItsPayload) {
  struct Case {
    const char* name;
    int64_t attack_roll, damage_roll, blob_hp;
    const char* outcome;
    bool defeated;
  };
  // Noodle strikes at +6 against AC 15, so 1 misses and 12 hits with 18. The critical case needs
  // the 40 hit points: a damage roll of 8 becomes 11 with the bonus and 22 doubled, which would
  // fell a target with 20.
  const Case cases[] = {
      {"miss", 1, 4, 20, "Miss!", false},
      {"hit", 12, 4, 20, "Hit!", false},
      {"critical", 20, 8, 40, "Crit!", false},
      {"defeating hit", 12, 4, 1, "Hit!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = battle();
    const auto blob = s->get_combatant_profile("blob_a");
    // Blob A normally has 12 hit points, so the maximum is raised first to keep the current value
    // from exceeding it. For the defeating hit the maximum stays at 12 and only the current value
    // drops to 1.
    blob->max_hp = std::max<int64_t>(blob->max_hp, c.blob_hp);
    blob->current_hp = c.blob_hp;
    const ActionResult strike =
        s->perform("hero_noodle", "strike", "blob_a",
                   {{"attack_roll", c.attack_roll}, {"damage_roll", c.damage_roll}});
    ASSERT_TRUE(strike.spent);
    // Read after the strike, so it holds the hit points that are left and tells whether this blow
    // felled the target.
    const StruckTarget target{blob->current_hp, blob->max_hp};
    ASSERT_EQ(target.is_defeated(), c.defeated);

    // The typed rules give what the record rules give over the same facts.
    Dictionary payload = strike.to_dictionary();
    // The typed path is handed the defeat as an argument, so the record must be given the same
    // fact before the two are compared.
    payload.set(AttackPayload::TARGET_DEFEATED, target.is_defeated());
    // A miss may leave total_damage without a value, which counts as 0 damage here.
    payload.set(AttackPayload::DAMAGE, strike.total_damage.value_or(0));
    const Array typed =
        build_attack_steps("hero_noodle", "blob_a", AttackOutcome::from_strike(strike, c.defeated));
    // Comparing the printed arrays checks the order of the steps as well as their fields, and a
    // failure shows both sequences.
    EXPECT_EQ(Variant(typed).to_string(),
              Variant(build_attack_steps("hero_noodle", "blob_a", payload)).to_string());
    EXPECT_EQ(attack_outcome_text(payload), c.outcome);
  }
}

TEST(CombatEvent, StatusFeedbackOfDemoralizeAndTrip) {
  // Builds a spent result in which just the action and its effects vary, since those two decide
  // the text.
  auto feedback = [](const char* action, Dictionary effects) {
    ActionResult r;
    r.action_id = action;
    r.spent = true;
    r.actor_id = "hero_noodle";
    r.target_id = "blob_a";
    r.effects = std::move(effects);
    return r;
  };
  struct Case {
    ActionResult result;
    const char* text;
  };
  // Without an effect, Demoralize and Trip still report that nothing took hold. An action with no
  // status feedback, such as a Stride, has an empty text.
  const Case cases[] = {
      {feedback("demoralize", {{"frightened", 2}}), "Frightened 2"},
      {feedback("demoralize", {}), "Steady"},
      {feedback("trip", {{"target_prone", true}}), "Prone"},
      {feedback("trip", {{"actor_prone", true}}), "Stumble"},
      {feedback("trip", {}), "No Trip"},
      {feedback("stride", {}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result.action_id + " " + c.text);
    EXPECT_EQ(status_feedback_text(c.result), c.text);
    const Dictionary event = build_status_feedback_event(c.result);
    // An empty text must mean no event at all, not an event with a blank floating text. The
    // remaining checks would have nothing to read.
    if (std::string(c.text).empty()) {
      EXPECT_TRUE(event.empty());
      continue;
    }
    // The id joins action and target, for example "trip_feedback_blob_a".
    EXPECT_EQ(event.get_string(CombatEvent::KEY_ID), c.result.action_id + "_feedback_blob_a");
    EXPECT_EQ(event.get_dict(CombatEvent::KEY_PAYLOAD), c.result.to_dictionary());
    const Array steps = event.get_array(CombatEvent::KEY_STEPS);
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].as_dict(),
              (Dictionary{{"type", "floating_text"}, {"target_id", "blob_a"}, {"text", c.text}}));
    EXPECT_EQ(steps[1].as_dict(),
              (Dictionary{{"type", "event_finished"}, {"target_id", "blob_a"}}));
  }
}

TEST(CombatEvent, CriticalTripFloatsItsDamage) {
  ActionResult r;
  r.action_id = "trip";
  r.spent = true;
  r.actor_id = "hero_noodle";
  r.target_id = "blob_a";
  r.effects = Dictionary{{"target_prone", true}, {"bludgeoning_damage_dice", "1d6"}};
  r.damage_roll = 5;
  r.total_damage = 5;
  const Array steps = build_status_feedback_event(r).get_array(CombatEvent::KEY_STEPS);
  // The damage floats as a second text after the status, and event_finished stays last.
  ASSERT_EQ(steps.size(), 3);
  EXPECT_EQ(steps[0].as_dict().get_string("text"), "Prone");
  EXPECT_EQ(steps[1].as_dict().get_string("text"), "5");
  EXPECT_EQ(steps[1].as_dict().get_string("role"), "damage");
  EXPECT_EQ(steps[2].as_dict().get_string("type"), "event_finished");

  // The same Trip leaving its target down: the death plays at once, before
  // the texts, as a felling Strike's does; nothing waits for a frame.
  const Array felled = build_status_feedback_event(r, true).get_array(CombatEvent::KEY_STEPS);
  // The death step is put in front and moves the others back by one: "Prone" is now at 1, the
  // damage at 2 and the end at 3.
  ASSERT_EQ(felled.size(), 4);
  EXPECT_EQ(
      felled[0].as_dict(),
      (Dictionary{{"type", "target_reaction"}, {"target_id", "blob_a"}, {"animation", "death"}}));
  EXPECT_EQ(felled[1].as_dict().get_string("text"), "Prone");
  EXPECT_EQ(felled[3].as_dict().get_string("type"), "event_finished");
}

}  // namespace
}  // namespace vellicor
