// The typed preview and action results carry the same facts as the records
// the model gives, and two equal battles give equal records either way.
#include <gtest/gtest.h>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat/combat_record_keys.h"

using namespace vellicor;
using engine::Dictionary;
using engine::Variant;
namespace keys = combat_keys;

namespace {

// Each call builds a separate battle in the same starting state, which lets a test run two side by
// side. The move is checked with EXPECT because the ASSERT macros return without a value and can't
// be used in a function that returns one.
std::shared_ptr<CombatEncounterState> battle() {
  auto s = CombatDemoRoster::build_default_encounter();
  EXPECT_TRUE(s->set_combatant_tile("hero_noodle", {13, 2}));  // beside Blob A
  s->start_turn("hero_noodle");
  return s;
}

}  // namespace

// Two battles are needed because acting changes the model: one takes each step through the typed
// calls, the other through the records, so both meet every step in the same state.
TEST(CombatTypedResults, FieldsMatchTheRecords) {
  auto typed = battle();
  auto records = battle();
  struct Step {
    const char* action;
    const char* target;
    Dictionary options;
  };
  // The order is part of the data. The steps share one turn, and the second Strike finds no
  // actions left only because earlier steps spent them.
  const Step steps[] = {
      {"strike", "blob_a", {{"attack_roll", 12}, {"damage_roll", 4}}},  // a hit
      {"trip", "blob_a", {{"skill_roll", 15}}},
      {"demoralize", "blob_b", {{"skill_roll", 18}}},  // out of range
      {"stride", "", {{"destination_tile", engine::Vector2i(12, 2)}}},
      {"strike", "blob_a", {{"attack_roll", 20}}},  // no actions left
      {"fly", "", {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.action) + " " + step.target);
    // The preview is taken before the action, since acting changes the state that it reads.
    const ActionPreview p = typed->preview_action("hero_noodle", step.action, step.target);
    const Dictionary pr = records->get_action_preview("hero_noodle", step.action, step.target);
    // Whole records are compared as text, so a key that only one side has fails here even when the
    // field checks below pass.
    EXPECT_EQ(Variant(p.to_dictionary()).to_string(), Variant(pr).to_string());
    EXPECT_EQ(p.available, pr.get_bool(keys::PREVIEW_AVAILABLE));
    EXPECT_EQ(p.reason, pr.get_string(keys::REASON));
    EXPECT_EQ(p.success_chance(), pr.get_int("success_chance"));

    const ActionResult r = typed->perform("hero_noodle", step.action, step.target, step.options);
    const Dictionary rr =
        records->perform_action("hero_noodle", step.action, step.target, step.options);
    EXPECT_EQ(Variant(r.to_dictionary()).to_string(), Variant(rr).to_string());
    EXPECT_EQ(r.spent, rr.get_bool(keys::SPENT));
    EXPECT_EQ(r.error_or_empty(), rr.get_string(keys::ERROR));
    EXPECT_EQ(r.modifier.value_or(-99), rr.get_int(keys::MODIFIER, -99));
    EXPECT_EQ(r.degree.value_or(-99), rr.get_int(keys::DEGREE, -99));
    EXPECT_EQ(r.total_damage.value_or(-99), rr.get_int(keys::TOTAL_DAMAGE, -99));
  }
  // The hit, by its fields.
  auto s = battle();
  const ActionResult hit =
      s->perform("hero_noodle", "strike", "blob_a", {{"attack_roll", 12}, {"damage_roll", 4}});
  // Stops the test unless the optional parts are set, since reading an empty optional below would
  // be undefined. Here hit.hit only says that the field is present; its value is checked next.
  ASSERT_TRUE(hit.spent && hit.hit && hit.check && hit.damage_dice && hit.range);
  EXPECT_TRUE(*hit.hit);
  // The damage die gave 4, so 3 comes on top of it.
  EXPECT_EQ(*hit.total_damage, 7);
  EXPECT_EQ(hit.check->dc, 15);
  EXPECT_EQ(hit.damage_dice->die_size, 8);
  EXPECT_TRUE(hit.range->in_range);
  // An unknown actor comes back as an ordinary result with an error and nothing spent.
  const ActionResult refused = s->perform("nobody", "stride", "", {});
  EXPECT_FALSE(refused.spent);
  EXPECT_EQ(refused.error_or_empty(), "missing_combatant");
}

// One battle is enough here, because each record is compared with its own trip through the typed
// form and back. The steps mix successes and refusals, so records with different sets of keys are
// covered.
TEST(CombatTypedResults, RecordsReadBackIntoTheSameFields) {
  auto s = battle();
  struct Step {
    const char* action;
    const char* target;
    Dictionary options;
  };
  // The tile (0,0) is 65 feet from (12,3): three diagonals for 20 and nine straight steps for 45.
  const Step steps[] = {
      {"strike", "blob_a", {{"attack_roll", 20}, {"damage_roll", 8}}},  // a critical hit
      {"trip", "blob_a", {{"skill_roll", 2}}},
      {"demoralize", "blob_b", {{"skill_roll", 18}}},  // out of range
      {"stride", "", {{"destination_tile", engine::Vector2i(12, 3)}}},
      {"stride", "", {{"destination_tile", engine::Vector2i(0, 0)}}},  // beyond the speed
      {"fly", "", {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.action) + " " + step.target);
    const Dictionary preview = s->get_action_preview("hero_noodle", step.action, step.target);
    EXPECT_EQ(Variant(ActionPreview::from_dictionary(preview).to_dictionary()).to_string(),
              Variant(preview).to_string());
    const Dictionary result =
        s->perform_action("hero_noodle", step.action, step.target, step.options);
    EXPECT_EQ(Variant(ActionResult::from_dictionary(result).to_dictionary()).to_string(),
              Variant(result).to_string());
  }

  // Keys of the wrong kind read as absent; a hand-made preview may give only
  // the chances, and its labels fall back to the model's own.
  const ActionResult junk = ActionResult::from_dictionary(
      {{"action_id", 4}, {"spent", "yes"}, {"hit", 1}, {"total_damage", "9"}, {"check", 3}});
  // The id and the spent flag are written even when unreadable, as "" and false; the optional
  // fields are dropped. Nothing is converted: 1 is not taken for true, nor the text "9" for a
  // number.
  EXPECT_EQ(junk.to_dictionary(), (Dictionary{{"action_id", ""}, {"spent", false}}));
  const ActionPreview chances = ActionPreview::from_dictionary(
      {{"preview_available", true}, {"success_chance", 35}, {"critical_chance", 5}, {"title", 2}});
  // Each face of the d20 is worth 5 percent, so a chance of 35 reads back as 7 faces.
  EXPECT_EQ(chances.success_count, 7);
  EXPECT_EQ(chances.critical_chance(), 5);
  EXPECT_EQ(chances.title, "");
  EXPECT_EQ(chances.success_label, "Success");
  EXPECT_EQ(chances.critical_label, "Crit");
  EXPECT_EQ(chances.dc_label, "DC");
  // Counts past the twenty faces (or below none) are held to them, so the
  // chances a panel prints stay percentages and never overflow.
  const int64_t huge = int64_t(1) << 62;
  // Counts must be held to 0 through 20 before they are multiplied by 5: five times 2 to the 62nd
  // no longer fits in 64 bits. Given chances are turned into counts and held in the same way.
  const struct {
    Dictionary record;
    int64_t success, critical;
  } held[] = {
      {{{"success_count", huge}, {"critical_count", -3}}, 20, 0},
      {{{"success_chance", INT64_MAX}, {"critical_chance", INT64_MIN}}, 20, 0},
      {{{"success_count", 21}, {"critical_count", 20}}, 20, 20},
  };
  for (const auto& c : held) {
    const ActionPreview p = ActionPreview::from_dictionary(c.record);
    EXPECT_EQ(p.success_count, c.success) << Variant(c.record).to_string();
    EXPECT_EQ(p.critical_count, c.critical) << Variant(c.record).to_string();
    // A full count of 20 gives exactly 100 percent.
    EXPECT_EQ(p.success_chance(), 5 * c.success);
  }
}
