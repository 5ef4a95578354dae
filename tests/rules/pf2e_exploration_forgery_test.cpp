// Exploration activities with Follow the Expert, Hustle and Repeat a Spell;
// creating and examining forgeries.
#include <gtest/gtest.h>

#include "rules/pf2e_exploration_activities.h"
#include "rules/pf2e_forgery.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using EA = PF2eExplorationActivities;
using FG = PF2eForgery;

// Each row sends one spelling through three methods, so the id, the multiplier and the dictionary
// must agree on it. Case and outer spaces are ignored and inner spaces become underscores, but
// hyphens are not converted: "follow-the-expert" counts as an unknown word and falls back to
// steady_progress at 1.0 instead of 0.5.
TEST(PF2eExplorationActivities, ActivitiesAndSpeeds) {
  struct Row {
    const char* name;
    const char* id;
    double multiplier;
    // A key that the activity's dictionary must hold; the loop checks that it is there, not its
    // value.
    const char* own_key;
  };
  const Row rows[] = {
      {"", "steady_progress", 1.0, "description"},
      {"wander about", "steady_progress", 1.0, "description"},
      {" Follow the Expert ", "follow_the_expert", 0.5, "requires_expert_ally"},
      {"follow-the-expert", "steady_progress", 1.0, "description"},
      {"HUSTLE", "hustle", 2.0, "uses_constitution_modifier_limit"},
      {"avoid notice", "avoid_notice", 0.5, "initiative_skill"},
      {"defend", "defend", 0.5, "raised_shield_before_first_turn"},
      {"detect_magic", "detect_magic", 0.5, "no_accidental_overlook_speed_ft_per_minute"},
      {"investigate", "investigate", 0.5, "secret_check"},
      {"repeat a spell", "repeat_a_spell", 0.5, "typically_cantrip"},
      {"scout", "scout", 0.5, "party_initiative_circumstance_bonus"},
      {"Search", "search", 0.5, "thorough_speed_ft_per_minute"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(EA::normalized_activity(r.name), r.id) << r.name;
    // Exact comparison of doubles works here because 0.5, 1.0 and 2.0 have exact binary forms.
    EXPECT_EQ(EA::travel_speed_multiplier(r.name), r.multiplier) << r.name;
    const Dictionary out = EA::activity_effects(r.name);
    EXPECT_EQ(out.get_string("activity"), r.id) << r.name;
    EXPECT_EQ(out.get_float("speed_multiplier"), r.multiplier) << r.name;
    EXPECT_TRUE(out.has(r.own_key)) << r.name;
  }
  // Compares the whole dictionary, so a key added to the fallback result breaks this even if the
  // others stay right.
  EXPECT_EQ(EA::activity_effects("nothing"), (Dictionary{{"activity", "steady_progress"},
                                                         {"speed_multiplier", 1.0},
                                                         {"description", "make_steady_progress"}}));
  EXPECT_EQ(EA::activity_effects("scout").get_int("party_initiative_circumstance_bonus"), 1);
  // The option replaces the default bonus of 1 and is not added to it: 2 gives 2, not 3.
  EXPECT_EQ(EA::activity_effects("scout", Dictionary{{"initiative_bonus", 2}})
                .get_int("party_initiative_circumstance_bonus"),
            2);
  EXPECT_EQ(EA::activity_effects("search").get_float("educated_guess_speed_multiplier"), 0.5);
}

// Help is allowed only when the leader is willing and at least an expert. The circumstance bonus
// is then 2 for expert, 3 for master and 4 for legendary. A follower counts as untrained unless
// the options say otherwise, and adds the level on top: a master at level 5 gives 3 + 5 = 8, but
// only 3 to a trained follower.
TEST(PF2eExplorationActivities, FollowTheExpert) {
  struct Row {
    const char* name;
    const char* rank;
    // A negative level counts as 0: legendary at -3 gives 4 + 0 = 4, not 1.
    int64_t level;
    Dictionary options;
    // The rank after normalising. Both "untrained" and an unknown word come back as "trained",
    // which is too low to help. An unwilling expert keeps the rank and is still refused.
    const char* reported;
    bool allowed;
    int64_t circumstance, effective;
  };
  const Row rows[] = {
      {"master, untrained follower", "Master", 5, {}, "master", true, 3, 8},
      {"master, trained follower",
       "master",
       5,
       {{"follower_untrained", false}},
       "master",
       true,
       3,
       3},
      {"expert", " expert ", 2, {}, "expert", true, 2, 4},
      {"trained", "trained", 5, {}, "trained", false, 0, 0},
      {"untrained", "untrained", 5, {}, "trained", false, 0, 0},
      {"unknown word", "wizard", 5, {}, "trained", false, 0, 0},
      {"unwilling expert", "expert", 5, {{"leader_willing", false}}, "expert", false, 0, 0},
      {"legendary, negative level", "legendary", -3, {}, "legendary", true, 4, 4},
  };
  for (const Row& r : rows) {
    const Dictionary out = EA::follow_the_expert(r.rank, r.level, r.options);
    EXPECT_EQ(out.get_string("leader_proficiency"), r.reported) << r.name;
    EXPECT_EQ(out.get_bool("allowed"), r.allowed) << r.name;
    EXPECT_EQ(out.get_bool("matches_ally_tactic"), r.allowed) << r.name;
    EXPECT_EQ(out.get_int("circumstance_bonus"), r.circumstance) << r.name;
    EXPECT_EQ(out.get_int("effective_bonus"), r.effective) << r.name;
  }
  // The follower is untrained by default, yet the level is not added, because the refusal comes
  // first.
  EXPECT_FALSE(EA::follow_the_expert("expert", 5, Dictionary{{"leader_willing", false}})
                   .get_bool("adds_level_as_proficiency"));
}

TEST(PF2eExplorationActivities, HustleAndRepeatASpell) {
  // Ten minutes for each point of Constitution modifier, but never under ten: 3 gives 30, while 0
  // and -1 give 10. The modifier itself is reported as passed in, so -1 stays -1. Only the first
  // element spells out the pair, which fixes the type for the bare braces after it.
  for (const auto& [con, minutes] :
       {std::pair<int64_t, int64_t>{1, 10}, {0, 10}, {-1, 10}, {3, 30}, {5, 50}})
    EXPECT_EQ(EA::hustle_limits(con), (Dictionary{{"activity", "hustle"},
                                                  {"constitution_modifier", con},
                                                  {"duration_minutes", minutes},
                                                  {"speed_multiplier", 2.0}}))
        << con;
  // The weakest member sets the pace for the group: {4, 5} hustles for 4 x 10 = 40 minutes. An
  // empty group counts as modifier 0. With {-2, 6} the lowest is reported as -2, and the
  // ten-minute minimum applies only to the duration.
  struct Group {
    Array mods;
    int64_t lowest, minutes;
  };
  for (const Group& g :
       {Group{{3, 1, 4}, 1, 10}, Group{{4, 5}, 4, 40}, Group{{}, 0, 10}, Group{{-2, 6}, -2, 10}}) {
    const Dictionary out = EA::group_hustle_limits(g.mods);
    EXPECT_EQ(out.get_int("lowest_constitution_modifier"), g.lowest);
    EXPECT_EQ(out.get_int("duration_minutes"), g.minutes);
  }
  // The number of actions alone decides: up to two are allowed and three are refused, whether or
  // not the spell is a cantrip.
  struct Repeat {
    int64_t actions;
    bool cantrip, allowed;
  };
  for (const Repeat& r : {Repeat{2, true, true}, Repeat{2, false, true}, Repeat{3, true, false},
                          Repeat{3, false, false}, Repeat{1, false, true}}) {
    const Dictionary out = EA::repeat_spell("Light", r.cantrip, r.actions, true);
    EXPECT_EQ(out.get_bool("allowed"), r.allowed) << r.actions << r.cantrip;
    EXPECT_EQ(out.get_bool("is_cantrip"), r.cantrip);
    EXPECT_EQ(out.get_int("cast_actions"), r.actions);
    // Follows the last argument, passed as true above; leaving it out gives false, as the check
    // after the loop shows.
    EXPECT_TRUE(out.get_bool("gm_may_fatigue"));
    EXPECT_EQ(out.get_string("spell_name"), "Light");
    EXPECT_EQ(out.get_float("speed_multiplier"), 0.5);
  }
  EXPECT_FALSE(EA::repeat_spell("Light", true, 1).get_bool("gm_may_fatigue"));
}

// Writing materials are checked first, then one of two things depending on the job. Specific
// handwriting needs a sample and ignores the similar document; a generic forgery needs the similar
// document and ignores the sample.
TEST(PF2eForgery, Refusals) {
  struct Row {
    const char* name;
    Dictionary options;
    const char* reason;  // "" when rolled
  };
  const Row rows[] = {
      {"materials first",
       {{"has_writing_materials", false}, {"has_seen_similar_document", false}},
       "missing_writing_materials"},
      {"handwriting needs a sample",
       {{"needs_specific_handwriting", true}, {"has_handwriting_sample", false}},
       "missing_handwriting_sample"},
      {"handwriting ignores the similar document",
       {{"needs_specific_handwriting", true}, {"has_seen_similar_document", false}},
       ""},
      {"generic needs the similar document",
       {{"has_seen_similar_document", false}},
       "missing_similar_document"},
      {"generic ignores the sample", {{"has_handwriting_sample", false}}, ""},
  };
  for (const Row& r : rows) {
    const Dictionary out = FG::create_forgery(5, 10, r.options);
    // A row that names a reason expects no roll, so one column drives both checks.
    EXPECT_EQ(out.get_bool("rolled"), std::string(r.reason).empty()) << r.name;
    EXPECT_EQ(out.get_string("reason"), r.reason) << r.name;
  }
}

TEST(PF2eForgery, CreatingAForgery) {
  struct Bonus {
    int64_t given, used;
  };
  // The bonus is held between 0 and 4: 6 is cut to 4 and -1 is raised to 0.
  for (const Bonus& b : {Bonus{6, 4}, Bonus{-1, 0}, Bonus{2, 2}}) {
    const Dictionary options{{"similar_document_bonus", b.given}};
    const Dictionary out = FG::create_forgery(7, 10, options);
    EXPECT_EQ(out.get_int("creation_bonus"), b.used);
    EXPECT_EQ(out.get_int("modifier"), 7 + b.used);
    // The DC that examiners face is 10 plus the forger's modifier, with the held bonus included:
    // 10 + 7 + 4 = 21 for the first row. The separate method must give the same number from the
    // same options, or the two would drift apart.
    EXPECT_EQ(out.get_int("forger_society_dc"), 17 + b.used);
    EXPECT_EQ(FG::forger_society_dc(7, options), 17 + b.used);
  }
  EXPECT_EQ(FG::forger_society_dc(7), 17);
  const Dictionary plain = FG::create_forgery(7, 10);
  EXPECT_EQ(plain.get_int("dc"), 20);
  EXPECT_TRUE(plain.get_bool("secret"));
  EXPECT_EQ(plain.get_string("duration"), "day_or_week");
  // The duration reads back as text even when a number was passed.
  EXPECT_EQ(FG::create_forgery(7, 10, Dictionary{{"duration", 3}}).get_string("duration"), "3");

  // Society +12 with a roll of 10: total 22 against DC 25 fails.
  const Array observers{Dictionary{{"name", "clerk"}, {"perception_dc", 18}, {"society_dc", 22}},
                        Dictionary{{"perception_dc", 21}, {"society_dc", 18}},
                        Dictionary{{"perception_dc", 30}}};
  const Dictionary failed =
      FG::create_forgery(12, 10, Dictionary{{"dc", 25}, {"passive_observers", observers}});
  // 22 misses 25 by 3. A critical failure needs a miss by 10 or more, so this is a plain failure,
  // degree 1.
  EXPECT_EQ(failed.get_int("degree"), 1);
  EXPECT_TRUE(failed.get_dict("effects").get_bool("obvious_fake_signs"));
  const Array seen = failed.get_array("passive_observers");
  // Stops the test here on a wrong size, before the lines below index into the array.
  ASSERT_EQ(seen.size(), 3);
  // The observer's own keys are kept and two are added. observer_dc is the higher of the two DCs,
  // here 22 from Society, and a total that only equals it is noticed.
  EXPECT_EQ(*seen[0].dict_ptr(), (Dictionary{{"name", "clerk"},
                                             {"perception_dc", 18},
                                             {"society_dc", 22},
                                             {"observer_dc", 22},
                                             {"knows_forgery", true}}));
  // The higher DC is 21, and 22 beats it, so this observer is fooled even by a failed forgery.
  EXPECT_FALSE(seen[1].dict_ptr()->get_bool("knows_forgery"));
  // A missing name is filled in from the position, counted from 1.
  EXPECT_EQ(seen[1].dict_ptr()->get_string("name"), "observer_2");
  EXPECT_TRUE(seen[2].dict_ptr()->get_bool("knows_forgery"));

  // Same total of 22, now a success against DC 20. Passive observers then get no chance to notice,
  // not even the third, whose DC of 30 caught the failed forgery.
  const Dictionary good =
      FG::create_forgery(12, 10, Dictionary{{"dc", 20}, {"passive_observers", observers}});
  EXPECT_EQ(good.get_dict("effects"),
            (Dictionary{{"passive_observers_can_notice", false},
                        {"quality", "good_enough_for_passive_observers"}}));
  for (const Variant& o : good.get_array("passive_observers"))
    EXPECT_FALSE(o.dict_ptr()->get_bool("knows_forgery"));
}

TEST(PF2eForgery, Examining) {
  struct Row {
    const char* name;
    Dictionary options;
    int64_t die;
    const char* skill;  // "" when refused
    // Both stay false on a refusal. On a real forgery, a roll of 12 totals 20, which meets the DC
    // and exposes it; a 5 totals 13, and the examiner takes it for genuine.
    bool knows, genuine_thought;
  };
  // Modifier +8 against the forger's DC 20.
  const Row rows[] = {
      {"default perception, success", {}, 12, "perception", true, false},
      {"society in capitals", {{"skill", "Society "}}, 12, "society", true, false},
      {"failure", {}, 5, "perception", false, true},
      {"arcana refused", {{"skill", "arcana"}}, 12, "", false, false},
      {"genuine document", {{"document_is_forgery", false}}, 20, "perception", false, true},
  };
  for (const Row& r : rows) {
    const Dictionary out = FG::examine_forgery(8, 20, r.die, r.options);
    if (std::string(r.skill).empty()) {
      // A refusal carries these four keys and nothing else, so the checks below do not apply to
      // it.
      EXPECT_EQ(out, (Dictionary{{"action", "examine_forgery"},
                                 {"rolled", false},
                                 {"reason", "invalid_examiner_skill"},
                                 {"effects", Dictionary()}}))
          << r.name;
      continue;
    }
    EXPECT_TRUE(out.get_bool("rolled")) << r.name;
    EXPECT_TRUE(out.get_bool("secret")) << r.name;
    EXPECT_EQ(out.get_string("skill"), r.skill) << r.name;
    EXPECT_EQ(out.get_int("dc"), 20) << r.name;
    EXPECT_EQ(out.get_dict("effects").get_bool("knows_forgery"), r.knows) << r.name;
    EXPECT_EQ(out.get_dict("effects").get_bool("thinks_genuine"), r.genuine_thought) << r.name;
  }
  const Dictionary genuine =
      FG::examine_forgery(8, 20, 20, Dictionary{{"document_is_forgery", false}});
  // 28 beats 20 by 8, a plain success, and the natural 20 lifts it one step to degree 3.
  EXPECT_EQ(genuine.get_int("degree"), 3);  // still rolled and reported
  // The fallback of true makes a missing key fail the check; with a fallback of false it would
  // pass unnoticed.
  EXPECT_FALSE(genuine.get_dict("effects").get_bool("document_is_forgery", true));
  EXPECT_TRUE(FG::examine_forgery(8, 20, 5).get_dict("effects").get_bool(
      "requires_new_suspicion_to_retry"));
}
