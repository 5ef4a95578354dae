// Make an Impression, Request, Lie and Perform; Recall Knowledge with its
// topic table and Sense Motive.
#include <gtest/gtest.h>

#include "rules/pf2e_knowledge_perception_actions.h"
#include "rules/pf2e_social_skill_actions.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using SSA = PF2eSocialSkillActions;
using PA = PF2ePerformanceActions;
using KP = PF2eKnowledgePerceptionActions;

namespace {

// The shared modifiers list adds 1 to whatever base a test passes in, so a base of 10 is reported
// as 11 and a base of 5 as 6.
const Array PLUS_ONE{Dictionary{{"amount", 1}, {"type", "circumstance"}, {"source", "gift"}}};

}  // namespace

// The ladder runs hostile, unfriendly, indifferent, friendly, helpful, and a shift is clamped at
// both ends: helpful plus 3 stays helpful, and indifferent minus 2 stops at hostile. Text off the
// ladder gives an empty string from both string functions and cannot be asked for a Request.
TEST(PF2eSocialSkillActions, AttitudeLadder) {
  struct Row {
    const char* attitude;
    int64_t steps;
    const char* normalized;
    const char* shifted;
    bool can_request;
  };
  const Row rows[] = {
      {"  Friendly ", 1, "friendly", "helpful", true},
      {"helpful", 3, "helpful", "helpful", true},
      {"hostile", -1, "hostile", "hostile", false},
      {"Indifferent", -2, "indifferent", "hostile", false},
      {"unfriendly", 2, "unfriendly", "friendly", false},
      {"best friends", 1, "", "", false},
      {"", 0, "", "", false},
  };
  // All three functions get the raw text, so each has to trim and lower the case by itself; "
  // Friendly " must still shift to helpful and allow a Request.
  for (const Row& r : rows) {
    EXPECT_EQ(SSA::normalized_attitude(r.attitude), r.normalized) << r.attitude;
    EXPECT_EQ(SSA::shift_attitude(r.attitude, r.steps), r.shifted) << r.attitude;
    EXPECT_EQ(SSA::can_request(r.attitude), r.can_request) << r.attitude;
  }
}

// The target count is checked before anything is rolled: 0 and below give no_targets, 6 gives
// too_many_targets, and 5 is still accepted at a cost of 2 to the modifier. That turns +10 into 8,
// and 10 + 8 = 18 misses DC 20, so the attitude stays at its default, indifferent.
TEST(PF2eSocialSkillActions, MakeAnImpression) {
  struct Row {
    const char* name;
    Dictionary options;
    int64_t die;
    const char* reason;  // nullptr: rolled
    // Refused rows fill these with 0 and an empty attitude, which are not compared because the
    // loop moves on after checking the refusal.
    int64_t modifier, shift;
    const char* attitude;
  };
  // Diplomacy +10 against Will DC 20.
  const Row rows[] = {
      {"five targets", {{"target_count", 5}}, 10, nullptr, 8, 0, "indifferent"},
      {"six targets", {{"target_count", 6}}, 10, "too_many_targets", 0, 0, ""},
      {"no targets", {{"target_count", 0}}, 10, "no_targets", 0, 0, ""},
      {"negative targets", {{"target_count", -3}}, 10, "no_targets", 0, 0, ""},
      {"one target",
       {{"target_count", 1}, {"modifiers", PLUS_ONE}},
       10,
       nullptr,
       11,
       1,
       "unfriendly"},
      {"crit on friendly", {{"current_attitude", "Friendly "}}, 20, nullptr, 10, 2, "helpful"},
      {"crit fail on hostile", {{"current_attitude", "hostile"}}, 1, nullptr, 10, -1, "hostile"},
      {"off the ladder", {{"current_attitude", "smitten"}}, 10, "invalid_attitude", 0, 0, ""},
  };
  for (const Row& r : rows) {
    // The row is const, so the starting attitude is added to a copy.
    Dictionary options = r.options;
    // The one target row starts at hostile. Its +1 gives 10 + 11 = 21 against DC 20, a success,
    // and one step up from hostile is the unfriendly that the row expects.
    if (!options.has("current_attitude") && std::string(r.name) == "one target")
      options.set("current_attitude", "hostile");
    const Dictionary out = SSA::resolve_make_an_impression(10, 20, r.die, options);
    if (r.reason) {
      // Comparing the whole dictionary also proves that a refusal carries no modifier, DC or
      // degree that a caller could mistake for a rolled result.
      EXPECT_EQ(out, (Dictionary{{"action", "make_an_impression"},
                                 {"rolled", false},
                                 {"reason", r.reason},
                                 {"effects", Dictionary()}}))
          << r.name;
      continue;
    }
    EXPECT_TRUE(out.get_bool("rolled")) << r.name;
    EXPECT_EQ(out.get_int("modifier"), r.modifier) << r.name;
    EXPECT_EQ(out.get_int("dc"), 20) << r.name;
    EXPECT_EQ(out.get_int("minimum_duration_minutes"), 1) << r.name;
    const Dictionary effects = out.get_dict("effects");
    // The shift is what the degree grants, not the distance moved. A 20 on a friendly target
    // totals 30, a critical success worth 2, though helpful is only one step away. A 1 on a
    // hostile target totals 11, a failure that the natural 1 makes critical, and -1 is reported
    // while the attitude stays hostile.
    EXPECT_EQ(effects.get_int("attitude_shift"), r.shift) << r.name;
    EXPECT_EQ(effects.get_string("attitude"), r.attitude) << r.name;
    EXPECT_EQ(effects.get_string("duration"), "current_social_interaction") << r.name;
  }
  // The count is echoed at the top level of a rolled result.
  EXPECT_EQ(SSA::resolve_make_an_impression(10, 20, 10, Dictionary{{"target_count", 5}})
                .get_int("target_count"),
            5);
}

// The refusals have a fixed order: an attitude off the ladder, then one that is too cold, then an
// unacceptable request. Two rows break two rules at once to pin which reason wins. Leaving the
// attitude out is refused just like unfriendly.
TEST(PF2eSocialSkillActions, Request) {
  struct Row {
    const char* name;
    Dictionary options;
    // With +10 against DC 20, a 20 totals 30 and is a critical success, 12 totals 22 and succeeds,
    // 5 totals 15 and fails, and 1 totals 11, a failure that the natural 1 turns critical.
    int64_t die;
    const char* result;  // a refusal reason, or the effect key that marks the degree
    const char* attitude;
  };
  // Diplomacy +10 against DC 20.
  const Row rows[] = {
      {"default attitude", {}, 10, "target_not_friendly_or_helpful", ""},
      {"invalid before unacceptable",
       {{"current_attitude", "x"}, {"request_acceptable", false}},
       10,
       "invalid_attitude",
       ""},
      {"unfriendly before unacceptable",
       {{"current_attitude", "unfriendly"}, {"request_acceptable", false}},
       10,
       "target_not_friendly_or_helpful",
       ""},
      {"unacceptable",
       {{"current_attitude", "friendly"}, {"request_acceptable", false}},
       10,
       "unacceptable_request",
       ""},
      {"critical success",
       {{"current_attitude", "friendly"}},
       20,
       "without_qualifications",
       "friendly"},
      {"success", {{"current_attitude", "friendly"}}, 12, "may_demand_alterations", "friendly"},
      {"failure", {{"current_attitude", "friendly"}}, 5, "may_propose_alternative", "friendly"},
      {"critical failure on helpful", {{"current_attitude", "Helpful"}}, 1, "refuses", "friendly"},
  };
  for (const Row& r : rows) {
    const Dictionary out = SSA::resolve_request(10, 20, r.die, r.options);
    // The branch follows the result and not the row, yet a wrong refusal is still caught: its
    // reason would be compared with an effect key such as refuses and would not match.
    if (!out.get_bool("rolled")) {
      EXPECT_EQ(out.get_string("reason"), r.result) << r.name;
      EXPECT_TRUE(out.get_dict("effects").empty()) << r.name;
      continue;
    }
    EXPECT_EQ(out.get_int("action_cost"), 1) << r.name;
    const Dictionary effects = out.get_dict("effects");
    EXPECT_TRUE(effects.get_bool(r.result)) << r.name;
    // The critical failure starts at Helpful and ends at friendly, so this row shows the single
    // step down.
    EXPECT_EQ(effects.get_string("attitude"), r.attitude) << r.name;
    // The expected shift comes from the keys of the result itself: 0 when the target agrees or may
    // propose an alternative, otherwise -1.
    EXPECT_EQ(effects.get_int("attitude_shift"),
              effects.has("agrees") || effects.has("may_propose_alternative") ? 0 : -1)
        << r.name;
  }
}

// A lie uses one Deception roll that is compared with the DC of each listener. Without a targets
// list, a bare perception_dc stands for a single listener, who gets the generated name target_1.
TEST(PF2eSocialSkillActions, Lie) {
  const Dictionary one = SSA::resolve_lie(5, 10, Dictionary{{"perception_dc", 15}});
  const Array single = one.get_array("targets");
  ASSERT_EQ(single.size(), 1);
  EXPECT_EQ(single[0].dict_ptr()->get_string("name"), "target_1");
  EXPECT_EQ(single[0].dict_ptr()->get_int("dc"), 15);
  EXPECT_EQ(one.get_int("duration_rounds"), 1);
  EXPECT_TRUE(one.get_bool("single_deception_check"));
  // With several listeners these values can differ, so they live in the target entries and must
  // not appear at the top level, even when there is just one listener.
  for (const char* key : {"dc", "check", "degree", "effects"}) EXPECT_FALSE(one.has(key)) << key;

  // With neither a list nor a perception_dc there is nobody to lie to, and the lie is refused.
  EXPECT_EQ(SSA::resolve_lie(5, 10).get_string("reason"), "no_targets");
  // A duration of 0 is raised to 1 round, while the 4 below is kept.
  EXPECT_EQ(SSA::resolve_lie(5, 10, Dictionary{{"perception_dc", 15}, {"duration_rounds", 0}})
                .get_int("duration_rounds"),
            1);
  EXPECT_EQ(SSA::resolve_lie(5, 10, Dictionary{{"perception_dc", 15}, {"duration_rounds", 4}})
                .get_int("duration_rounds"),
            4);

  // Deception +5 plus 1 with a roll of 10: total 16 against each listener.
  const Dictionary out = SSA::resolve_lie(
      5, 10,
      Dictionary{{"modifiers", PLUS_ONE},
                 {"perception_dc", 99},  // ignored: the list wins
                 {"targets", Array{Dictionary{{"name", "guard"}, {"perception_dc", 6}},
                                   Dictionary{{"dc", 14}, {"circumstance_bonus", 4}},
                                   Dictionary{{"perception_dc", 16}, {"dc", 40}},
                                   Dictionary{{"perception_dc", 20},
                                              {"circumstance_bonus_to_perception_dc", 7},
                                              {"circumstance_bonus", 1}},
                                   "junk"}}});
  EXPECT_EQ(out.get_int("modifier"), 6);
  EXPECT_EQ(out.get_int("die_roll"), 10);
  struct Want {
    const char* name;
    int64_t dc, degree;
  };
  // Degrees run from 0, critical failure, to 3, critical success. Against the total of 16: DC 6 is
  // beaten by 10, giving 3; 14 + 4 = 18 gives 1; perception_dc 16 wins over dc 40 and is met
  // exactly, giving 2; 20 + 7 = 27 is missed by 11, giving 0, with the longer bonus key replacing
  // the shorter one. The text entry is kept as a listener with DC 0 and a name made from its
  // position.
  const Want want[] = {{"guard", 6, 3},
                       {"target_2", 18, 1},
                       {"target_3", 16, 2},
                       {"target_4", 27, 0},
                       {"target_5", 0, 3}};
  const Array targets = out.get_array("targets");
  // The loop indexes want by position, so a wrong size has to stop the test here.
  ASSERT_EQ(targets.size(), 5);
  for (int64_t i = 0; i < targets.size(); ++i) {
    const Dictionary t = *targets[i].dict_ptr();
    EXPECT_EQ(t.get_string("name"), want[i].name);
    EXPECT_EQ(t.get_int("dc"), want[i].dc) << want[i].name;
    EXPECT_EQ(t.get_int("degree"), want[i].degree) << want[i].name;
    const Dictionary e = t.get_dict("effects");
    EXPECT_EQ(e.get_bool("believes_lie"), want[i].degree >= 2) << want[i].name;
    // A listener who sees through the lie gets 4 against later lies. On a success the key is
    // absent, as the size check below shows, and the read falls back to 0.
    EXPECT_EQ(e.get_int("future_lie_circumstance_bonus"), want[i].degree >= 2 ? 0 : 4);
    EXPECT_EQ(e.size(), want[i].degree >= 2 ? 1 : 4) << want[i].name;
  }
  // A natural 20 lifts each listener's degree on its own.
  const Dictionary natural = SSA::resolve_lie(
      0, 20, Dictionary{{"targets", Array{Dictionary{{"dc", 40}}, Dictionary{{"dc", 25}}}}});
  // A total of 20 misses DC 40 by 20, a critical failure that becomes a failure. It misses DC 25
  // by 5, a failure that becomes a success.
  EXPECT_EQ(natural.get_array("targets")[0].dict_ptr()->get_int("degree"), 1);
  EXPECT_EQ(natural.get_array("targets")[1].dict_ptr()->get_int("degree"), 2);
}

// Performance types are trimmed, lowered and have their spaces turned into underscores, but a
// hyphen is not converted. An unknown or absent type does not block the roll; it only leaves the
// type and the traits empty.
TEST(PF2ePerformanceActions, PerformAndAudiences) {
  struct Row {
    // A Variant lets the last row be nil, which the loop turns into an absent key.
    Variant type;
    const char* normalized;
    Array traits;
  };
  const Row rows[] = {
      {"Play Instrument", "play_instrument", {"auditory", "manipulate"}},
      {" act or comedy", "act_or_comedy", {"auditory", "linguistic", "visual"}},
      {"DANCE", "dance", {"move", "visual"}},
      {"orate_or_sing", "orate_or_sing", {"auditory", "linguistic"}},
      {"juggling", "", {}},
      {"play-instrument", "", {}},
      {Variant(), "", {}},
  };
  for (const Row& r : rows) {
    Dictionary options;
    if (!r.type.is_nil()) options.set("performance_type", r.type);
    const Dictionary out = PA::perform(5, 15, 10, options);
    EXPECT_TRUE(out.get_bool("rolled")) << r.normalized;
    EXPECT_EQ(out.get_string("performance_type"), r.normalized);
    EXPECT_EQ(out.get_array("traits"), r.traits) << r.normalized;
  }
  struct Degree {
    int64_t die;
    const char* key;
  };
  // The penalty makes the modifier 5 - 2 = 3 against DC 15. A 20 totals 23, a success lifted to
  // critical; 12 totals exactly 15 and succeeds; 5 totals 8 and fails; 1 totals 4, a miss by 11
  // and so a critical failure.
  for (const Degree& d : {Degree{20, "stories_spread"}, Degree{12, "proves_capability"},
                          Degree{5, "falls_flat"}, Degree{1, "demonstrates_incompetence"}}) {
    const Dictionary effects =
        PA::perform(5, 15, d.die, Dictionary{{"basic_competence_penalty", -2}}).get_dict("effects");
    EXPECT_TRUE(effects.get_bool(d.key)) << d.key;
    // Both notes hold at all four degrees, so a failed performance reports them too.
    EXPECT_TRUE(effects.get_bool("may_influence_subsequent_diplomacy_dcs"));
    EXPECT_TRUE(effects.get_bool("attitude_change_is_gm_discretion"));
  }
  const Dictionary out =
      PA::perform(5, 15, 10, Dictionary{{"basic_competence_penalty", -2}, {"modifiers", PLUS_ONE}});
  // The penalty is given as a negative number and added, together with the list: 5 - 2 + 1 = 4.
  EXPECT_EQ(out.get_int("modifier"), 4);
  EXPECT_EQ(out.get_int("action_cost"), 1);
  EXPECT_TRUE(out.get_bool("brief_performance"));

  // Audience names are trimmed and lowered, but spaces are not turned into underscores as they are
  // for performance types, so the spaced form of the nobility row finds no rank. The first entry
  // spells out std::pair to give the braced entries after it a type.
  for (const auto& [audience, rank] : {std::pair{"commoners", "untrained"},
                                       {" Artisans", "trained"},
                                       {"merchants_or_minor_nobles", "expert"},
                                       {"HIGH_NOBILITY_OR_MINOR_ROYALTY", "master"},
                                       {"high nobility or minor royalty", ""},
                                       {"major_royalty_or_otherworldly_beings", "legendary"},
                                       {"pirates", ""}})
    EXPECT_EQ(PA::sample_audience_rank(audience), rank) << audience;
}

// The skills come out in the order of the table and not of the words: "the divine magic tradition"
// names the divine first, yet arcana precedes religion. The word magic alone does not bring in
// arcana, since "magic items" gives only crafting. A topic without a match gives an empty list.
TEST(PF2eKnowledgePerceptionActions, TopicsPickSkillsInTableOrder) {
  struct Row {
    const char* topic;
    Array skills;
  };
  const Row rows[] = {
      {"the price of bread", {}},
      {"dwarven history and folklore", {"lore", "society"}},
      {"Alchemical poisons", {"crafting", "medicine"}},
      {"arcane constructs", {"arcana", "crafting"}},
      {"magic items", {"crafting"}},
      {"cultural myths", {"religion"}},
      {"the divine magic tradition", {"arcana", "religion"}},
      {"", {}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(KP::recall_knowledge_skills_for_topic(r.topic), r.skills) << r.topic;
}

// Both actions get the same die, DC and options. With +6 against DC 16, a 20 totals 26 and is a
// critical success, 12 totals 18, 5 totals 11 and fails, and 1 totals 7, a miss by 9 that only the
// natural 1 makes critical.
TEST(PF2eKnowledgePerceptionActions, SecretChecks) {
  struct Row {
    int64_t die;
    const char* recall_quality;
    const char* sense_key;
  };
  // Modifier +5 (+1 from the list) against DC 16.
  const Row rows[] = {{20, "accurate_extra", "true_intentions"},
                      {12, "accurate", "normal_behavior_known"},
                      {5, "none", "believes_deceptive_display"},
                      {1, "incorrect_or_none", "false_sense_of_intentions"}};
  const Dictionary options{{"modifiers", PLUS_ONE}};
  for (const Row& r : rows) {
    const Dictionary recall = KP::resolve_recall_knowledge(5, 16, r.die, options);
    EXPECT_TRUE(recall.get_bool("secret"));
    EXPECT_EQ(recall.get_string("action"), "recall_knowledge");
    EXPECT_EQ(recall.get_int("modifier"), 6);
    EXPECT_EQ(recall.get_dict("effects").get_string("information_quality"), r.recall_quality);
    const Dictionary sense = KP::resolve_sense_motive(5, 16, r.die, options);
    EXPECT_TRUE(sense.get_bool("secret"));
    EXPECT_TRUE(sense.get_dict("effects").get_bool(r.sense_key)) << r.sense_key;
  }
  // Without the list the total is 25, which beats DC 16 by only 9, so the critical success that
  // allows a follow-up question comes from the natural 20.
  EXPECT_EQ(KP::resolve_recall_knowledge(5, 16, 20).get_dict("effects").get_bool(
                "followup_question_allowed"),
            true);
  EXPECT_TRUE(
      KP::resolve_recall_knowledge(5, 16, 1).get_dict("effects").get_bool("false_information"));

  struct Attempt {
    bool tried, changed, rolled;
  };
  // Only a repeated attempt in an unchanged situation is blocked. A changed situation allows the
  // retry, and without an earlier attempt the second flag makes no difference.
  for (const Attempt& a : {Attempt{true, false, false}, Attempt{true, true, true},
                           Attempt{false, false, true}, Attempt{false, true, true}}) {
    const Dictionary out =
        KP::resolve_sense_motive(5, 16, 10,
                                 Dictionary{{"already_attempted_same_situation", a.tried},
                                            {"situation_changed", a.changed}});
    EXPECT_EQ(out.get_bool("rolled"), a.rolled) << a.tried << a.changed;
    if (!a.rolled) {
      EXPECT_EQ(out, (Dictionary{{"action", "sense_motive"},
                                 {"rolled", false},
                                 {"reason", "situation_not_changed"},
                                 {"effects", Dictionary()}}));
    }
  }
}
