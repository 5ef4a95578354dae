// Malformed options fed to the social, knowledge, exploration and forgery
// actions: a value of the wrong kind reads as the option's default, huge
// numbers are clamped, nothing throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "rules/pf2e_exploration_activities.h"
#include "rules/pf2e_forgery.h"
#include "rules/pf2e_knowledge_perception_actions.h"
#include "rules/pf2e_social_skill_actions.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Its negation is used below too and also fits, because the signed 64-bit range reaches one
// further down than up.
constexpr int64_t HUGE_NUMBER = INT64_MAX;
// Holds no text and no plain number, since some options here accept those. Under "modifiers" the
// first value does have the right outer type, so it checks that entries which are not records add
// nothing. The null checks that a key that is present but empty counts as missing.
const Variant JUNK[] = {Variant(Array{1, "x"}), Variant(Dictionary{{"zz", 1}}), Variant()};

// Each junk value under `key` answers as the option's absence.
void expect_junk_is_default(const char* name,
                            const std::function<Dictionary(const Dictionary&)>& call,
                            const Dictionary& base, const char* key) {
  // The expected answer comes from the same call with the key removed, so this pins that the two
  // agree and not what the answer is. Concrete results are checked separately in the tests below.
  Dictionary without = base;
  without.erase(key);
  const Dictionary expected = call(without);
  for (const Variant& junk : JUNK) {
    // A fresh copy for each junk value keeps base unchanged for the next one.
    Dictionary with = base;
    with.set(key, junk);
    EXPECT_EQ(call(with), expected) << name << " " << key << " = " << junk.to_string();
  }
}

}  // namespace

TEST(PF2eSocialExplorationBadInput, SocialSkillActions) {
  using SSA = PF2eSocialSkillActions;
  // The numbers are modifier, DC and roll: 5 + 10 meets DC 15 exactly, and the +2 in the base
  // raises the total to 17.
  const auto impression = [](const Dictionary& o) {
    return SSA::resolve_make_an_impression(5, 15, 10, o);
  };
  const Dictionary impression_base{{"target_count", 3},
                                   {"current_attitude", "friendly"},
                                   {"modifiers", Array{Dictionary{{"amount", 2}}}}};
  for (const char* key : {"target_count", "current_attitude", "modifiers"})
    expect_junk_is_default("impression", impression, impression_base, key);
  const auto request = [](const Dictionary& o) { return SSA::resolve_request(5, 15, 10, o); };
  for (const char* key : {"current_attitude", "request_acceptable"})
    expect_junk_is_default(
        "request", request,
        Dictionary{{"current_attitude", "helpful"}, {"request_acceptable", true}}, key);
  // Lie takes a modifier and a roll but no DC, as the DC comes from the options. With
  // perception_dc 12 the total of 15 succeeds before the modifiers are added.
  const auto lie = [](const Dictionary& o) { return SSA::resolve_lie(5, 10, o); };
  for (const char* key : {"perception_dc", "target_name", "duration_rounds", "modifiers"})
    expect_junk_is_default("lie", lie,
                           Dictionary{{"perception_dc", 12},
                                      {"target_name", "guard"},
                                      {"duration_rounds", 3},
                                      {"modifiers", Array{Dictionary{{"amount", 2}}}}},
                           key);
  // A malformed listener is one with DC 0; a malformed DC inside a record is 0.
  const Array listeners =
      SSA::resolve_lie(5, 10,
                       Dictionary{{"targets", Array{Variant(), Array{15},
                                                    Dictionary{{"perception_dc", "high"},
                                                               {"circumstance_bonus", Array()}}}}})
          .get_array("targets");
  // Malformed listeners are kept, not dropped, so three entries must give three results. The
  // assertion also keeps the loop from passing on an empty list.
  ASSERT_EQ(listeners.size(), 3);
  for (const Variant& l : listeners) EXPECT_EQ(l.dict_ptr()->get_int("dc"), 0);
  const Dictionary huge = SSA::resolve_lie(
      HUGE_NUMBER, HUGE_NUMBER,
      Dictionary{
          {"targets", Array{Dictionary{{"dc", HUGE_NUMBER}, {"circumstance_bonus", HUGE_NUMBER}}}},
          {"duration_rounds", HUGE_NUMBER}});
  EXPECT_EQ(huge.get_int("duration_rounds"), 1'000'000'000);
  // DC and circumstance bonus are both huge, yet the result is one billion and not two, so the sum
  // is clamped as well as its parts.
  EXPECT_EQ(huge.get_array("targets")[0].dict_ptr()->get_int("dc"), 1'000'000'000);
  // A shift of any size stops at the end of the attitude scale instead of running past it or
  // wrapping round; the next line checks the other end.
  EXPECT_EQ(SSA::shift_attitude("hostile", HUGE_NUMBER), "helpful");
  EXPECT_EQ(SSA::shift_attitude("helpful", -HUGE_NUMBER), "hostile");
  // The huge count leads to a refusal. It must not be cut down to a number of targets that would
  // be allowed.
  EXPECT_EQ(SSA::resolve_make_an_impression(5, 15, 10, Dictionary{{"target_count", HUGE_NUMBER}})
                .get_string("reason"),
            "too_many_targets");
}

TEST(PF2eSocialExplorationBadInput, Performance) {
  const auto perform = [](const Dictionary& o) {
    return PF2ePerformanceActions::perform(5, 15, 10, o);
  };
  for (const char* key : {"performance_type", "basic_competence_penalty", "modifiers"})
    expect_junk_is_default("perform", perform,
                           Dictionary{{"performance_type", "dance"},
                                      {"basic_competence_penalty", -2},
                                      {"modifiers", Array{Dictionary{{"amount", 1}}}}},
                           key);
  // Modifier and penalty are both at the extreme, and the reported modifier is still one billion,
  // not twice that.
  EXPECT_EQ(PF2ePerformanceActions::perform(HUGE_NUMBER, 15, 10,
                                            Dictionary{{"basic_competence_penalty", HUGE_NUMBER}})
                .get_int("modifier"),
            1'000'000'000);
}

TEST(PF2eSocialExplorationBadInput, KnowledgeAndPerception) {
  using KP = PF2eKnowledgePerceptionActions;
  const auto sense = [](const Dictionary& o) { return KP::resolve_sense_motive(5, 15, 10, o); };
  // situation_changed is tried together with an earlier attempt, the condition to which it
  // relates.
  for (const char* key : {"already_attempted_same_situation", "situation_changed", "modifiers"})
    expect_junk_is_default("sense", sense,
                           Dictionary{{"already_attempted_same_situation", true},
                                      {"situation_changed", true},
                                      {"modifiers", Array{Dictionary{{"amount", 1}}}}},
                           key);
  const auto recall = [](const Dictionary& o) {
    return KP::resolve_recall_knowledge(5, 15, 10, o);
  };
  expect_junk_is_default("recall", recall,
                         Dictionary{{"modifiers", Array{Dictionary{{"amount", 1}}}}}, "modifiers");
  // Unclamped, the gap between these two values would overflow 64 bits. Clamped, it is about two
  // billion, which must give 3, the highest degree.
  EXPECT_EQ(KP::resolve_recall_knowledge(HUGE_NUMBER, -HUGE_NUMBER, 10).get_int("degree"), 3);
}

TEST(PF2eSocialExplorationBadInput, Exploration) {
  using EA = PF2eExplorationActivities;
  expect_junk_is_default(
      "scout", [](const Dictionary& o) { return EA::activity_effects("scout", o); },
      Dictionary{{"initiative_bonus", 3}}, "initiative_bonus");
  const auto follow = [](const Dictionary& o) { return EA::follow_the_expert("master", 4, o); };
  for (const char* key : {"leader_willing", "follower_untrained"})
    expect_junk_is_default("follow", follow,
                           Dictionary{{"leader_willing", true}, {"follower_untrained", true}}, key);
  // The level is clamped first and the 4 for a legendary leader is added afterwards, so the result
  // may pass one billion. Clamping the finished sum instead would fail here.
  EXPECT_EQ(EA::follow_the_expert("legendary", HUGE_NUMBER).get_int("effective_bonus"),
            1'000'000'004);
  // Entries that are not numbers count 0.
  EXPECT_EQ(EA::group_hustle_limits(Array{3, "x", 4}).get_int("lowest_constitution_modifier"), 0);
  // The fraction is cut off, not rounded: 3.7 counts as 3, which is then the lower of 3 and 4. In
  // the check above, the text counted as 0 and so became the lowest.
  EXPECT_EQ(EA::group_hustle_limits(Array{3.7, 4}).get_int("lowest_constitution_modifier"), 3);
  // The modifier is clamped to one billion and then multiplied by 10 minutes. The product no
  // longer fits in 32 bits, so the duration has to stay a 64-bit number.
  EXPECT_EQ(EA::hustle_limits(HUGE_NUMBER).get_int("duration_minutes"), 10'000'000'000);
  EXPECT_EQ(EA::repeat_spell("x", false, HUGE_NUMBER).get_int("cast_actions"), 1'000'000'000);
}

TEST(PF2eSocialExplorationBadInput, Forgery) {
  const auto create = [](const Dictionary& o) { return PF2eForgery::create_forgery(8, 10, o); };
  // create_forgery takes a modifier and a roll, here 8 and 10. The options are all present at
  // once, so removing one shows its junk handling with the others still set.
  const Dictionary base{{"similar_document_bonus", 2},
                        {"has_writing_materials", true},
                        {"needs_specific_handwriting", false},
                        {"has_handwriting_sample", true},
                        {"has_seen_similar_document", true},
                        {"dc", 25},
                        {"passive_observers", Array{Dictionary{{"perception_dc", 30}}}},
                        {"modifiers", Array{Dictionary{{"amount", 1}}}}};
  // passive_observers is in the base but not in this loop. The first junk value is a list, and its
  // two entries would count as malformed observers, which is not the same as having none.
  for (const char* key :
       {"similar_document_bonus", "has_writing_materials", "needs_specific_handwriting",
        "has_handwriting_sample", "has_seen_similar_document", "dc", "modifiers"})
    expect_junk_is_default("create", create, base, key);
  // A malformed observer has both DCs 0.
  const Array observers =
      PF2eForgery::create_forgery(
          0, 2,
          Dictionary{{"passive_observers",
                      Array{Variant(), "clerk",
                            Dictionary{{"perception_dc", "sharp"}, {"society_dc", Array()}}}}})
          .get_array("passive_observers");
  // The null, the bare text and the record with two bad fields must each give an observer. The
  // size is asserted because an empty list would let the loop below pass without checking
  // anything.
  ASSERT_EQ(observers.size(), 3);
  for (const Variant& o : observers) {
    EXPECT_EQ(o.dict_ptr()->get_int("observer_dc"), 0);
    EXPECT_FALSE(o.dict_ptr()->get_bool("knows_forgery"));  // total 2 is above 0
  }
  // Text in place of the list gives no observers at all, unlike text inside the list, which counts
  // as one.
  EXPECT_TRUE(PF2eForgery::create_forgery(0, 2, Dictionary{{"passive_observers", "everyone"}})
                  .get_array("passive_observers")
                  .empty());
  // 8 + 10 = 18 misses DC 20, and the +1 in the base brings it to 19, which still misses.
  const auto examine = [](const Dictionary& o) {
    return PF2eForgery::examine_forgery(8, 20, 10, o);
  };
  for (const char* key : {"skill", "document_is_forgery", "modifiers"})
    expect_junk_is_default("examine", examine,
                           Dictionary{{"skill", "perception"},
                                      {"document_is_forgery", true},
                                      {"modifiers", Array{Dictionary{{"amount", 1}}}}},
                           key);
  // The modifier is clamped to one billion and 10 is added for the DC. The huge document bonus
  // contributes no more than 4, which makes 1,000,000,014.
  EXPECT_EQ(PF2eForgery::forger_society_dc(HUGE_NUMBER,
                                           Dictionary{{"similar_document_bonus", HUGE_NUMBER}}),
            1'000'000'014);
}
