// The blacksmith's reaction rules, the return timer and the animation table.
#include "forge/forge_blacksmith_reactions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using R = BlacksmithForgeReactions;

// The rules go from worst to mildest and the first match wins. A crack, a worsened crack, a broken
// blade or the broken flag gives "crack"; hardening, cold hammering, slumping or enough damage
// gives "strain"; after that the impact class decides. Turning the order round would let a heavy
// blow that cracks the blade show as merely "heavy".
TEST(BlacksmithForgeReactions, StrikeRulesInOrder) {
  struct Case {
    const char* what;
    Dictionary strike;
    const char* reaction;
  };
  // Several cases match two rules to pin the order, such as "broke", which has both a strain and a
  // crack consequence. The damage bound belongs to strain: 0.045 counts and 0.0449 does not.
  // Consequences given as a string instead of an array are ignored, and NaN damage fails the
  // comparison, so both fall through to the impact class.
  const Case cases[] = {
      {"light", {{"impact_class", "light"}}, "idle"},
      {"medium", {{"impact_class", "medium"}}, "impact"},
      {"heavy", {{"impact_class", "heavy"}}, "heavy"},
      {"zero-power tap", {{"impact_class", "none"}, {"consequences", Array{"no_contact"}}}, "idle"},
      {"unknown class", {{"impact_class", "colossal"}}, "idle"},
      {"nothing at all", {}, "idle"},
      {"cracked", {{"consequences", Array{"cracked"}}}, "crack"},
      {"worsened heavy",
       {{"impact_class", "heavy"}, {"consequences", Array{"crack_worsened"}}},
       "crack"},
      {"broke", {{"consequences", Array{"work_hardened", "blade_broke"}}}, "crack"},
      {"broken flag", {{"broken", true}, {"impact_class", "light"}}, "crack"},
      {"hardened heavy",
       {{"impact_class", "heavy"}, {"consequences", Array{"work_hardened"}}},
       "strain"},
      {"cold", {{"impact_class", "medium"}, {"consequences", Array{"hammered_cold"}}}, "strain"},
      {"slumped", {{"consequences", Array{"burned_scale", "hot_slump"}}}, "strain"},
      {"burned only",
       {{"impact_class", "medium"}, {"consequences", Array{"burned_scale"}}},
       "impact"},
      {"damage at the bound", {{"impact_class", "heavy"}, {"integrity_damage", 0.045}}, "strain"},
      {"damage just under", {{"impact_class", "heavy"}, {"integrity_damage", 0.0449}}, "heavy"},
      {"consequences of the wrong type",
       {{"consequences", "cracked"}, {"impact_class", "medium"}},
       "impact"},
      {"NaN damage", {{"integrity_damage", std::nan("")}}, "idle"},
  };
  for (const Case& c : cases) EXPECT_EQ(R::reaction_for_strike(c.strike), c.reaction) << c.what;
}

TEST(BlacksmithForgeReactions, FinishRules) {
  struct Case {
    Dictionary result;
    const char* reaction;
  };
  // The broken flag wins even over no cracks and an integrity of 0.9. After that a single crack or
  // an integrity below 0.5 gives "strain", with 0.5 itself still "idle". An empty result is
  // "idle", so a missing integrity must not be read as 0.
  const Case cases[] = {
      {{{"broken", true}, {"crack_count", 0}, {"structural_integrity", 0.9}}, "crack"},
      {{{"crack_count", 1}, {"structural_integrity", 0.9}}, "strain"},
      {{{"crack_count", 0}, {"structural_integrity", 0.5}}, "idle"},
      {{{"crack_count", 0}, {"structural_integrity", 0.49}}, "strain"},
      {{}, "idle"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(R::reaction_for_finish(c.result), c.reaction)
        << engine::Variant(c.result).to_string();
  }
}

TEST(BlacksmithForgeReactions, NamesDurationsAndPortraits) {
  // Case does not matter. "medium" is an impact class and not a reaction, so it becomes "idle"
  // like any unknown name.
  const std::pair<const char*, const char*> names[] = {
      {"HEAVY", "heavy"}, {"Crack", "crack"}, {"medium", "idle"}, {"", "idle"}, {"idle", "idle"}};
  for (const auto& [given, shown] : names) EXPECT_EQ(R::normalize(given), shown) << given;
  // The portrait files are named after grades, not reactions, so the mapping has to be spelled
  // out. The 0.0 for idle means that no return is timed.
  const std::tuple<const char*, double, const char*> table[] = {{"idle", 0.0, "average"},
                                                                {"impact", 0.85, "good"},
                                                                {"heavy", 1.05, "perfect"},
                                                                {"strain", 1.15, "bad"},
                                                                {"crack", 1.55, "crack"}};
  for (const auto& [name, seconds, file] : table) {
    EXPECT_EQ(R::default_duration(name), seconds) << name;
    EXPECT_EQ(R::portrait_path(name),
              std::string("assets/generated/characters/forge_reactions/") + file + ".png");
  }
}

TEST(BlacksmithReactionClock, TimedReactionsReturnToIdle) {
  BlacksmithReactionClock clock;
  EXPECT_EQ(clock.reaction(), "idle");
  EXPECT_EQ(clock.show("impact"), "impact");
  EXPECT_FALSE(clock.advance(0.5));
  // Steps of zero or negative time change nothing. Had the -1.0 below been counted, the timer
  // would stand at 1.35 s and the next step would not finish it.
  EXPECT_FALSE(clock.advance(0.0));
  EXPECT_FALSE(clock.advance(-1.0));
  // True is returned by the step that brings the clock back to idle, and not by later ones, so a
  // caller can use it to change the portrait once.
  EXPECT_TRUE(clock.advance(0.35));  // 0.85 s in all
  EXPECT_EQ(clock.reaction(), "idle");
  EXPECT_EQ(clock.return_timer(), 0.0);
  EXPECT_FALSE(clock.advance(5.0));

  // A second timed reaction restarts the timer from its own full duration.
  clock.show("heavy");
  // Leaves 0.65 s of the heavy reaction, which the next one must neither add to nor inherit.
  EXPECT_FALSE(clock.advance(0.4));
  clock.show("strain");
  EXPECT_DOUBLE_EQ(clock.return_timer(), 1.15);
  // 1.15 - 1.0 leaves 0.15 s, so the reaction still stands; the 0.2 s step below then ends it.
  EXPECT_FALSE(clock.advance(1.0));
  EXPECT_EQ(clock.reaction(), "strain");
  EXPECT_TRUE(clock.advance(0.2));

  // A light blow shows idle at once and clears the timer.
  clock.show("heavy");
  clock.advance(0.4);
  // Goes through the strike rules, as a real blow would. Idle has a duration of 0, so the 0.65 s
  // left over from the heavy blow must not remain.
  clock.show(R::reaction_for_strike({{"impact_class", "light"}}));
  EXPECT_EQ(clock.reaction(), "idle");
  EXPECT_EQ(clock.return_timer(), 0.0);

  // A reaction shown with no timer stays; a NaN time means none.
  clock.show("crack", 0.0);
  // A timer of 0 means that there is nothing to count down, so no amount of time ends the
  // reaction.
  EXPECT_FALSE(clock.advance(99.0));
  EXPECT_EQ(clock.reaction(), "crack");
  clock.show("heavy", std::nan(""));
  EXPECT_EQ(clock.return_timer(), 0.0);
  // An explicit time replaces the reaction's own 1.05 s, and a step longer than what is left still
  // ends it.
  clock.show("heavy", 0.2);
  EXPECT_TRUE(clock.advance(0.25));
}

// Replays each animation by hand, starting from its first pose and applying each change's target
// in order. Whatever is left at the end must be the neutral pose, or the portrait would stay
// tilted, stretched or faded after the reaction.
TEST(ReactionAnimation, EveryAnimationEndsAtRest) {
  using P = ReactionAnimation::Property;
  for (const char* name : {"idle", "impact", "heavy", "strain", "crack"}) {
    const ReactionAnimation a = ReactionAnimation::for_reaction(name);
    double scale = a.start.scale.x, rotation = a.start.rotation, alpha = a.start.alpha;
    // A start pose may be stretched, as strain's is at 0.97 by 1.03. Since x alone is tracked,
    // this flag records whether both axes are equal again.
    bool square_scale = a.start.scale.x == a.start.scale.y;
    for (const auto& step : a.steps) {
      ASSERT_FALSE(step.empty()) << name;
      // The conditional picks which of the three tracked values to overwrite; a property that is
      // neither scale nor rotation is taken as alpha.
      for (const auto& c : step) {
        (c.property == P::SCALE ? scale : c.property == P::ROTATION ? rotation : alpha) = c.to;
        // A scale change has one number as its target for both axes, so any such change ends the
        // stretch.
        if (c.property == P::SCALE) square_scale = true;
        EXPECT_GT(c.seconds, 0.0) << name;
      }
    }
    EXPECT_EQ(scale, 1.0) << name;
    EXPECT_TRUE(square_scale) << name;
    EXPECT_EQ(rotation, 0.0) << name;
    EXPECT_EQ(alpha, 1.0) << name;
  }
  EXPECT_NEAR(ReactionAnimation::for_reaction("heavy").duration(), 0.34, 1e-12);
  EXPECT_NEAR(ReactionAnimation::for_reaction("crack").duration(), 0.31, 1e-12);
  EXPECT_EQ(ReactionAnimation::for_reaction("strain").start.scale, engine::Vector2(0.97f, 1.03f));
  EXPECT_EQ(ReactionAnimation::for_reaction("medium").easing,
            ReactionAnimation::Easing::SINE_OUT);  // idle's fade
}

}  // namespace
}  // namespace vellicor
