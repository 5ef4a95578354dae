// The presentation director between the bus and the effects: which typed
// signal each step becomes, what it records, and that its records are its own.
#include "combat_ui/combat_presentation_director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat_ui/combat_event_bus.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;

// Logs every typed signal as one line.
struct SignalLog {
  // The handlers capture this log, and the first one the director as well, so both must stay where
  // they are for as long as the director emits. Lines land in one list in the order of emission,
  // which lets a test check the order across different signals.
  explicit SignalLog(CombatPresentationDirector& d) {
    d.animation_requested.connect(
        [this, &d](const std::string& actor, const std::string& anim, const Dictionary& step) {
          // The count already includes this emission.
          lines.push_back("animation " + actor + " " + anim + " " + step.get_string("type") + " " +
                          std::to_string(d.get_effect_counts().get_int("animation_requested")));
        });
    // The step dictionary that comes along is ignored here, so only the typed arguments reach the
    // line. Real numbers keep their decimal point as text: a whole strength of 4 is logged as 4.0.
    d.impact_frame_requested.connect([this](double duration, const Dictionary&) {
      lines.push_back("impact " + engine::format_real(duration));
    });
    d.camera_flash_requested.connect([this](double duration, double intensity, const Dictionary&) {
      lines.push_back("flash " + engine::format_real(duration) + " " +
                      engine::format_real(intensity));
    });
    d.camera_shake_requested.connect([this](double strength, double duration, const Dictionary&) {
      lines.push_back("shake " + engine::format_real(strength) + " " +
                      engine::format_real(duration));
    });
    d.hit_stop_requested.connect([this](double duration, const Dictionary&) {
      lines.push_back("hit_stop " + engine::format_real(duration));
    });
    d.target_reaction_requested.connect(
        [this](const std::string& target, const std::string& anim, const Dictionary&) {
          lines.push_back("reaction " + target + " " + anim);
        });
    // The role isn't logged, so an outcome text and a damage text differ here only by their words.
    d.floating_text_requested.connect(
        [this](const std::string& target, const std::string& text, const Dictionary&) {
          lines.push_back("text " + target + " " + text);
        });
  }
  std::vector<std::string> lines;
};

TEST(CombatPresentationDirector, DamagingCriticalGivesEightSignalsAndNineEntries) {
  CombatEventBus bus;
  CombatPresentationDirector director;
  EXPECT_EQ(director.get_name(), "PresentationDirector");
  EXPECT_EQ(bus.get_name(), "EventBus");
  // The bus reaches the director only through this connection, which must stand before an event is
  // played. No scene tree is stepped in this test: the signals have all arrived by the time the
  // play call returns.
  bus.combat_event_step.connect(&director, &CombatPresentationDirector::apply_combat_event_step);
  SignalLog log(director);

  bus.play_attack_event("hero", "blob", {{"critical", true}, {"damage", 12}});
  // The order matters as much as the values: the attacker moves first, then come the impact
  // effects, then the target's reaction and its texts, the outcome before the number. The trailing
  // 1 on the first line is the count read inside the handler, so the director has to count before
  // it emits.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"animation hero attack attacker_animation 1",
                                                 "impact 0.18", "flash 0.06 0.38", "shake 4.0 0.14",
                                                 "hit_stop 0.18", "reaction blob take_damage",
                                                 "text blob Crit!", "text blob 12"}));
  // Eight entries gave a signal; the ninth, the closing event_finished, is recorded without one.
  const Array history = director.get_step_history();
  ASSERT_EQ(history.size(), 9);
  EXPECT_EQ(history[8].as_dict().get_string("type"), "event_finished");
  // The counts add up to the eight logged lines, six single ones and two texts. The whole
  // dictionary is compared, so a key for event_finished would fail here.
  EXPECT_EQ(director.get_effect_counts(), (Dictionary{{"animation_requested", 1},
                                                      {"impact_frame_requested", 1},
                                                      {"camera_flash_requested", 1},
                                                      {"camera_shake_requested", 1},
                                                      {"hit_stop_requested", 1},
                                                      {"target_reaction_requested", 1},
                                                      {"floating_text_requested", 2}}));
}

TEST(CombatPresentationDirector, FeedbackAndJunkStepsFillNoDefaults) {
  CombatEventBus bus;
  CombatPresentationDirector director;
  bus.combat_event_step.connect(&director, &CombatPresentationDirector::apply_combat_event_step);
  SignalLog log(director);

  // A ready-made event passes its own steps through, with nothing added: two steps in, two history
  // entries, one text.
  bus.play_event({{"type", "status_feedback"},
                  {"steps", Array{Dictionary{{"type", "floating_text"},
                                             {"target_id", "blob"},
                                             {"text", "Frightened 1"}},
                                  Dictionary{{"type", "event_finished"}, {"target_id", "blob"}}}}});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"text blob Frightened 1"}));
  EXPECT_EQ(director.get_step_history().size(), 2);

  // Clears only the log. The director keeps its two history entries, which count toward the total
  // at the end.
  log.lines.clear();
  const Dictionary event;
  // The missing intensity reads as 0.0; the 0.38 of a critical attack is not filled in.
  director.apply_combat_event_step({{"type", "camera_flash"}, {"duration", 0.06}}, event);
  // A word where a number belongs reads as 0.0, just like the missing duration.
  director.apply_combat_event_step({{"type", "camera_shake"}, {"strength", "big"}}, event);
  // The number 4 is not turned into text, so the actor is empty, and so is the missing animation
  // name. That leaves three spaces in a row in the expected line.
  director.apply_combat_event_step({{"type", "attacker_animation"}, {"actor_id", 4}}, event);
  // This step and the next two have a type that is no string, none at all, or an unknown one. They
  // give no signal but are still recorded.
  director.apply_combat_event_step({{"type", 3}}, event);
  director.apply_combat_event_step({{"text", "no type"}}, event);
  director.apply_combat_event_step({{"type", "unknown"}}, event);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"flash 0.06 0.0", "shake 0.0 0.0",
                                                 "animation   attacker_animation 1"}));
  // Two entries from the event plus the six direct calls.
  EXPECT_EQ(director.get_step_history().size(), 8);
}

TEST(CombatPresentationDirector, RecordsAreCopiesAndResetEmptiesThem) {
  CombatPresentationDirector director;
  Dictionary step{{"type", "hit_stop"}, {"duration", 0.18}};
  director.apply_combat_event_step(step, {});
  // Changed after the director has recorded the step; the history must still say 0.18.
  step.set("duration", 9.0);

  Array history = director.get_step_history();
  // Writes into the nested dictionary as well as the array, so a returned copy that still shared
  // its inner dictionaries would be caught.
  history[0].dict_ptr()->set("duration", 5.0);
  history.push_back(1);
  Dictionary counts = director.get_effect_counts();
  counts.set("hit_stop_requested", 40);
  counts.set("extra", 1);

  EXPECT_EQ(director.get_step_history(),
            (Array{Dictionary{{"type", "hit_stop"}, {"duration", 0.18}}}));
  EXPECT_EQ(director.get_effect_counts(), (Dictionary{{"hit_stop_requested", 1}}));

  // The counts lose their keys too, rather than being set back to zero.
  director.reset_history();
  EXPECT_TRUE(director.get_step_history().empty());
  EXPECT_TRUE(director.get_effect_counts().empty());
}

TEST(CombatPresentationDirector, EachEffectStepAlsoGoesOutWholeAndTyped) {
  CombatPresentationDirector director;
  std::vector<CombatPresentationStep> got;
  // Keeps a copy of each step, since the reference belongs to the emission.
  director.step_requested.connect([&](const CombatPresentationStep& s) { got.push_back(s); });
  director.apply_combat_event_step(Dictionary{{"type", "floating_text"},
                                              {"target_id", "blob_b"},
                                              {"text", "12"},
                                              {"role", "damage"},
                                              {"trigger_actor_id", "hero_noodle"},
                                              {"trigger_model_animation", "attack"},
                                              {"trigger_frame", 1}},
                                   {});
  // This is no effect step, so it must not reach the handler: three calls, two steps received.
  director.apply_combat_event_step(Dictionary{{"type", "event_finished"}}, {});
  director.apply_combat_event_step(Dictionary{{"type", "camera_shake"}, {"strength", 4.5}}, {});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, CombatPresentationStep::Kind::FLOATING_TEXT);
  EXPECT_EQ(got[0].target_id, "blob_b");
  EXPECT_EQ(got[0].text, "12");
  EXPECT_EQ(got[0].role, "damage");
  // An unnamed style stays unset instead of becoming an empty string.
  EXPECT_FALSE(got[0].style.has_value());
  EXPECT_EQ(got[0].trigger_actor_id, "hero_noodle");
  EXPECT_EQ(got[0].trigger_model_animation, "attack");
  EXPECT_EQ(got[0].trigger_frame, 1);
  // Nothing named: no wait, no role, zeros.
  EXPECT_EQ(got[1].kind, CombatPresentationStep::Kind::CAMERA_SHAKE);
  EXPECT_EQ(got[1].strength, 4.5);
  EXPECT_EQ(got[1].duration, 0.0);
  // With -1 for no frame, a step that waits for nothing can be told from one that names frame 0.
  EXPECT_EQ(got[1].trigger_frame, -1);
  EXPECT_FALSE(got[1].role.has_value());
}

}  // namespace
}  // namespace vellicor
