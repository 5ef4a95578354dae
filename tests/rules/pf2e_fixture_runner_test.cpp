// The rules fixture and its runner: every hand-worked creature of
// tests/rules/data/creature_golden.json run as a fixture, the sample
// fixtures of tests/rules/data/rules_fixtures.json, each expectation kind
// with its label and failure text, the running damage total, and the
// fixture record's round trip.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "rules/pf2e_fixture_runner.h"
#include "rules/pf2e_rules_fixture.h"
#include "test_support/scratch_folder.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using Runner = PF2eFixtureRunner;

namespace {

// Turns JSON records and hand-built dictionaries into PF2eRulesFixture objects, runs them through
// PF2eFixtureRunner and checks the reports. Golden cases are first rewritten as expectation lists,
// while the sample file already has the fixture shape. The loader reports its own failures and
// returns an empty list, so callers check the list size before looping. Later tests pin the exact
// report, from labels and failure texts to null fixtures, and show that neither runs nor fixture
// copies share changeable data.
std::string data_path(const char* file) {
  return std::string(VELLICOR_SOURCE_DIR) + "/tests/rules/data/" + file;
}

// The list under `list_key` of a fixture file. A file that cannot be read or
// parsed, or holds no such list, fails the test with one line naming it.
Array load_list(const std::string& path, const char* list_key) {
  const engine::TextFile file = engine::read_text_file(path);
  // The function returns a value, so the ASSERT macros can't be used here; a non-fatal failure
  // plus an early return keeps the output to a single line.
  if (!file.ok) {
    ADD_FAILURE() << file.error;
    return {};
  }
  const engine::JsonParseResult parsed = engine::parse_json(file.text);
  if (!parsed.ok) {
    ADD_FAILURE() << path << ": " << parsed.error;
    return {};
  }
  // Both pointers reach into `parsed`, which must outlive them. A root that is not a dictionary
  // leaves `list` null, so the check below covers that case along with a missing key and a value
  // of another kind.
  const Dictionary* root = parsed.value.dict_ptr();
  const Variant* list = root ? root->find(list_key) : nullptr;
  if (!list || !list->is_array()) {
    ADD_FAILURE() << path << ": no \"" << list_key << "\" list";
    return {};
  }
  return list->as_array();
}

// One fixture of a golden case, its expectations read off the case's
// `expect`: the numbers stay in the golden file alone.
PF2eRulesFixture fixture_of_case(const Dictionary& c) {
  const Dictionary creature = c.get_dict("creature");
  const Dictionary expect = c.get_dict("expect");
  Array e;
  // Expectations are answered in list order and apply_damage entries build on one another, so the
  // hits have to be added in the order the case gives them.
  e.push_back(Dictionary{{"kind", "armor_class"}, {"expected", expect.get("armor_class")}});
  for (const auto& [save, value] : expect.get_dict("saves"))
    e.push_back(Dictionary{{"kind", "save"}, {"name", save}, {"expected", value}});
  e.push_back(Dictionary{{"kind", "perception"}, {"expected", expect.get("perception")}});
  for (const auto& [skill, value] : expect.get_dict("skills"))
    e.push_back(Dictionary{{"kind", "skill"}, {"name", skill}, {"expected", value}});
  for (const Variant& s : expect.get_array("strikes")) {
    const Array strike = s.as_array();
    // The size test comes first so the indexing stays in range. Strikes whose middle value is not
    // 1 are skipped, because a strike_modifier expectation carries just the attack and its
    // modifier and has nowhere to put that number.
    if (strike.size() == 3 && strike[1].as_int() == 1)
      e.push_back(
          Dictionary{{"kind", "strike_modifier"}, {"attack", strike[0]}, {"expected", strike[2]}});
  }
  for (const Variant& d : expect.get_array("damage")) {
    const Dictionary damage = d.as_dict();
    if (damage.has("damage_roll")) continue;  // the runner rolls the data's dice total
    // Golden keys are renamed to the runner's: `defenses` becomes `target_defenses` and `total`
    // becomes `expected_total`. A key left unmapped would make the expectation compare against
    // null and fail.
    e.push_back(Dictionary{{"kind", "strike_damage"},
                           {"attack", damage.get("attack")},
                           {"critical", damage.get_bool("critical")},
                           {"target_defenses", damage.get_dict("defenses")},
                           {"expected_total", damage.get("total")}});
  }
  for (const Variant& h : expect.get_array("hits_taken")) {
    const Dictionary hit = h.as_dict();
    // Here `total` is the damage dealt, not an expected result, so it becomes the `amount`; the
    // expected value is the hit points left after this hit and the ones before it.
    e.push_back(Dictionary{{"kind", "apply_damage"},
                           {"amount", hit.get("total")},
                           {"expected_current_hp", hit.get("current_hp")}});
  }
  // The creature's name doubles as the fixture name, which the runner puts at the start of its
  // failure texts.
  return PF2eRulesFixture(creature.get_string("name"),
                          Dictionary{{"creature", creature}, {"expectations", e}});
}

// Puts each text on its own indented line below the fixture name in a failure message; an empty
// list adds nothing.
std::string joined(const Array& texts) {
  std::string out;
  for (const Variant& t : texts) out += "\n  " + t.stringify();
  return out;
}

}  // namespace

TEST(PF2eFixtureRunner, EveryGoldenCaseRunsAsAFixture) {
  const Array cases = load_list(data_path("creature_golden.json"), "cases");
  // A file that fails to load gives an empty list, so without this fatal check the loop would run
  // zero times and compare nothing. The number has to follow the file when cases are added.
  ASSERT_EQ(cases.size(), 20);
  int64_t compared = 0;
  for (const Variant& c : cases) {
    const PF2eRulesFixture fixture = fixture_of_case(c.as_dict());
    const Dictionary report = Runner::run_fixture(fixture);
    EXPECT_TRUE(report.get_bool("passed")) << fixture.name << joined(report.get_array("failures"));
    // One result per expectation: an entry the runner dropped would otherwise leave the fixture
    // passing.
    EXPECT_EQ(report.get_array("results").size(), fixture.expectations.size());
    // Counted across all cases because a list missing under `expect` simply yields no
    // expectations. Armor class and perception alone would give 20 * 2 = 40, well short of the
    // floor below.
    compared += report.get_array("results").size();
  }
  EXPECT_GT(compared, 250);  // every case's numbers were compared
}

TEST(PF2eFixtureRunner, SampleFixturesPass) {
  const Array fixtures = load_list(data_path("rules_fixtures.json"), "fixtures");
  ASSERT_EQ(fixtures.size(), 2);
  for (const Variant& f : fixtures) {
    const Dictionary data = f.as_dict();
    // The record goes in whole; the fixture picks out its creature and expectations by key.
    const PF2eRulesFixture fixture(data.get_string("name"), data);
    const Dictionary report = Runner::run_fixture(fixture);
    EXPECT_TRUE(report.get_bool("passed")) << fixture.name << joined(report.get_array("failures"));
    // Both sample fixtures hold five expectations, so a change to that file needs this number
    // changed as well.
    EXPECT_EQ(report.get_array("results").size(), 5);
  }
}

// Checks load_list itself, so that a damaged data file shows up as one readable line and not as a
// cascade of failed comparisons.
TEST(PF2eFixtureRunner, UnreadableFixtureFileFailsWithOneLine) {
  const std::string dir =
      (vellicor::test_support::scratch_folder() / "vellicor_fixture_files").string();
  ASSERT_TRUE(engine::make_dirs(dir).ok);
  const std::string broken = dir + "/broken.json";
  const std::string listless = dir + "/listless.json";
  // This text stops inside the list, so it reads but does not parse. The next file parses but has
  // its list under another key, which reaches the last of the loader's three failure branches.
  ASSERT_TRUE(engine::write_text_file_atomic(broken, "{\"fixtures\": [1, 2").ok);
  ASSERT_TRUE(engine::write_text_file_atomic(listless, "{\"cases\": []}").ok);
  // The folder itself is the fourth path: it exists, yet it can't be read as a text file and must
  // fail like the missing one.
  for (const std::string& path : {dir + "/missing.json", broken, listless, dir}) {
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      // While the reporter is alive, failures on this thread go into `failures` and not into the
      // test's result. A failure of this EXPECT would be caught there too, raising the count to 2
      // and failing the size check after the scope has ended.
      EXPECT_TRUE(load_list(path, "fixtures").empty());
    }
    ASSERT_EQ(failures.size(), 1) << path;
    // After the framework's own "Failed" header, the one line of ours.
    std::string message = failures.GetTestPartResult(0).message();
    const std::string header = "Failed\n";
    // Searching backwards from position 0 can match only at the very start, so the result is 0 or
    // npos.
    ASSERT_EQ(message.rfind(header, 0), 0u) << message;
    message.erase(0, header.size());
    // The path must be named and no line break may remain, or a reader couldn't tell which data
    // file is at fault.
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// All rows run as one fixture on one creature, so their order matters: the apply_damage rows share
// a running total. From 20 hit points, 5 leaves 15, another 5 leaves 10 (the row expecting 15
// fails on purpose), and 50 stops at 0.
TEST(PF2eFixtureRunner, KindsLabelsAndFailureTexts) {
  const Dictionary creature{
      {"name", "Dummy"},
      {"level", 1},
      {"hit_points", 20},
      {"attributes",
       Dictionary{{"strength", 2}, {"dexterity", 1}, {"constitution", 1}, {"wisdom", 1}}},
      {"saves", Dictionary{{"fortitude", "trained"}}},
      {"skills", Dictionary{{"athletics", "trained"}}},
      {"attacks",
       Dictionary{{"sword", Dictionary{{"proficiency", "trained"},
                                       {"damage", Dictionary{{"dice_total", 5},
                                                             {"type", "slashing"},
                                                             {"ability", "strength"}}}}}}}};
  struct Row {
    // A Variant and not a Dictionary, so the last row can pass plain text in place of an
    // expectation; that is reported as an unknown kind with an empty label.
    Variant expectation;
    // The kind is lowercased in the label but not trimmed, so " armor_class" with its leading
    // space is unknown. The save, skill or attack name keeps the spelling of the expectation even
    // though it is matched without regard to case.
    const char* label;
    // Numbers compare by value, so 1.0 equals 1, and an absent expected value reads as null and
    // fails. The critical strike is (5 + 2) * 2 - 3 = 11. In the first check row 25 misses DC 30,
    // but the natural 20 raises the failure one step to degree 2, so the expected 3 fails.
    Variant expected, actual;
    const char* failure;  // "" when it passes
  };
  // Unknown kinds fail with these two fixed texts in place of values, so a misspelled kind can't
  // pass unnoticed.
  const Variant UNKNOWN_EXPECTED(Runner::UNKNOWN_KIND_EXPECTED);
  const Variant UNKNOWN_ACTUAL(Runner::UNKNOWN_KIND_ACTUAL);
  // AC 10 + 1; Fortitude 1 + 3; Perception 1; Athletics and the sword 2 + 3;
  // sword damage 5 + 2.
  const Row rows[] = {
      {Dictionary{{"kind", "armor_class"}, {"expected", 11}}, "armor_class", 11, 11, ""},
      {Dictionary{{"kind", "ARMOR_Class"}, {"expected", 12}}, "armor_class", 12, 11,
       "dummy armor_class: expected 12, got 11"},
      {Dictionary{{"kind", " armor_class"}, {"expected", 11}}, " armor_class", UNKNOWN_EXPECTED,
       UNKNOWN_ACTUAL, "dummy  armor_class: expected known expectation kind, got unknown"},
      {Dictionary{{"kind", "save"}, {"name", "Fortitude"}, {"expected", 4}}, "save.Fortitude", 4, 4,
       ""},
      {Dictionary{{"kind", "save"}, {"name", "will"}, {"expected", 4}}, "save.will", 4, 1,
       "dummy save.will: expected 4, got 1"},
      {Dictionary{{"kind", "perception"}, {"expected", 1.0}}, "perception", 1.0, 1, ""},
      {Dictionary{{"kind", "skill"}, {"name", "athletics"}, {"expected", 5}}, "skill.athletics", 5,
       5, ""},
      {Dictionary{{"kind", "skill"}, {"name", "athletics"}}, "skill.athletics", Variant(), 5,
       "dummy skill.athletics: expected null, got 5"},
      {Dictionary{{"kind", "strike_modifier"}, {"attack", "Sword"}, {"expected", 5}},
       "strike_modifier.Sword", 5, 5, ""},
      {Dictionary{{"kind", "strike_damage"}, {"attack", "sword"}, {"expected_total", 7}},
       "strike_damage.sword.total", 7, 7, ""},
      {Dictionary{{"kind", "strike_damage"},
                  {"attack", "sword"},
                  {"critical", true},
                  {"target_defenses", Dictionary{{"resistances", Dictionary{{"slashing", 3}}}}},
                  {"expected_total", 11}},
       "strike_damage.sword.total", 11, 11, ""},
      {Dictionary{{"kind", "apply_damage"}, {"amount", 5}, {"expected_current_hp", 15}},
       "apply_damage.current_hp", 15, 15, ""},
      {Dictionary{{"kind", "apply_damage"}, {"amount", 5}, {"expected_current_hp", 15}},
       "apply_damage.current_hp", 15, 10, "dummy apply_damage.current_hp: expected 15, got 10"},
      {Dictionary{{"kind", "apply_damage"}, {"amount", 50}, {"expected_current_hp", 0}},
       "apply_damage.current_hp", 0, 0, ""},
      {Dictionary{{"kind", "check"},
                  {"die_roll", 20},
                  {"modifier", 5},
                  {"dc", 30},
                  {"expected_total", 25},
                  {"expected_degree", 3}},
       "check", Dictionary{{"total", 25}, {"degree", 3}}, Dictionary{{"total", 25}, {"degree", 2}},
       "dummy check: expected {\"total\": 25, \"degree\": 3}, got {\"total\": 25, \"degree\": 2}"},
      {Dictionary{{"kind", "check"}, {"die_roll", 20}}, "check",
       Dictionary{{"total", Variant()}, {"degree", Variant()}},
       Dictionary{{"total", 20}, {"degree", 3}},
       "dummy check: expected {\"total\": null, \"degree\": null}, got {\"total\": 20, \"degree\": "
       "3}"},
      {Dictionary{{"kind", "Teleport"}}, "teleport", UNKNOWN_EXPECTED, UNKNOWN_ACTUAL,
       "dummy teleport: expected known expectation kind, got unknown"},
      {Variant("junk"), "", UNKNOWN_EXPECTED, UNKNOWN_ACTUAL,
       "dummy : expected known expectation kind, got unknown"},
  };
  // The expected report is built from the same rows as the fixture, which keeps expectation,
  // result and failure text in step.
  Array expectations, results, failures;
  for (const Row& r : rows) {
    expectations.push_back(r.expectation);
    // An empty failure text marks a row that passes.
    const bool passed = !*r.failure;
    results.push_back(Dictionary{
        {"label", r.label}, {"expected", r.expected}, {"actual", r.actual}, {"passed", passed}});
    // Every row gives a result, but only failing rows give a text, in row order.
    if (!passed) failures.push_back(r.failure);
  }
  // The fixture is "dummy" and its creature "Dummy": the lower-case texts in the rows show that
  // the fixture's name is the one used.
  const PF2eRulesFixture fixture(
      "dummy", Dictionary{{"creature", creature}, {"expectations", expectations}});
  const Dictionary report = Runner::run_fixture(fixture);
  EXPECT_FALSE(report.get_bool("passed"));
  const Array got = report.get_array("results");
  ASSERT_EQ(got.size(), results.size());
  // Compared one by one so a mismatch names its row; the fatal size check above keeps both indexes
  // in range.
  for (int64_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], results[i]) << i << ": " << got[i].stringify();
  EXPECT_EQ(report.get_array("failures"), failures) << joined(report.get_array("failures"));
}

TEST(PF2eFixtureRunner, ReportEdges) {
  const PF2eRulesFixture goblin(
      "goblin",
      Dictionary{{"creature", Dictionary{{"attributes", Dictionary{{"dexterity", 5}}}}},
                 {"expectations", Array{Dictionary{{"kind", "armor_class"}, {"expected", 16}}}}});
  // With no level or armor given, armor class is 10 + dexterity 5 = 15, one short of the expected
  // 16.
  EXPECT_EQ(Runner::run_fixture(goblin).get_array("failures"),
            Array{"goblin armor_class: expected 16, got 15"});

  // No expectations: passes with nothing to report; a list that is not one is empty.
  const Dictionary empty{{"passed", true}, {"failures", Array{}}, {"results", Array{}}};
  EXPECT_EQ(Runner::run_fixture(PF2eRulesFixture()), empty);
  EXPECT_EQ(Runner::run_fixture(PF2eRulesFixture("x", Dictionary{{"expectations", "all"}})), empty);

  // A null fixture must fail with a single text and no results, unlike an empty fixture, which
  // passes. A null shared_ptr gives the very same report.
  const Dictionary null_report = Runner::run_fixture(nullptr);
  EXPECT_FALSE(null_report.get_bool("passed"));
  EXPECT_TRUE(null_report.get_array("results").empty());
  EXPECT_EQ(null_report.get_array("failures").size(), 1);
  EXPECT_EQ(Runner::run_fixture(std::shared_ptr<const PF2eRulesFixture>()), null_report);

  // The creature is built afresh for each run: a damage tally starts over.
  const PF2eRulesFixture tally(
      "tally", Dictionary{{"creature", Dictionary{{"hit_points", 20}}},
                          {"expectations", Array{Dictionary{{"kind", "apply_damage"},
                                                            {"amount", 5},
                                                            {"expected_current_hp", 15}}}}});
  EXPECT_TRUE(Runner::run_fixture(tally).get_bool("passed"));
  // A creature kept from the first run would already stand at 15 and end at 10 here.
  EXPECT_TRUE(Runner::run_fixture(tally).get_bool("passed"));
}

// A fixture written to a dictionary and read back must give the same record, and the two fixtures
// must not share nested data.
TEST(PF2eFixtureRunner, FixtureRecordRoundTrips) {
  const Dictionary data{
      {"creature", Dictionary{{"name", "Wolf"}, {"skills", Dictionary{{"stealth", "trained"}}}}},
      {"expectations", Array{Dictionary{{"kind", "skill"}, {"name", "stealth"}, {"expected", 3}}}},
      {"ignored", true}};
  PF2eRulesFixture original("wolf", data);
  const Dictionary record = original.to_dictionary();
  // The record holds the name and the two known keys; `ignored` is dropped. The extra parentheses
  // keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(record, (Dictionary{{"name", "wolf"},
                                {"creature", data.get("creature")},
                                {"expectations", data.get("expectations")}}));
  PF2eRulesFixture copy(record.get_string("name"), record);
  EXPECT_EQ(copy.to_dictionary(), record);

  // Changing one fixture's records, nested ones too, leaves the other alone.
  copy.creature_data["skills"].dict_ptr()->set("stealth", "legendary");
  // `copy` was built from `record` and `original` from `data`, so an edit through a shared nested
  // dictionary would surface in one of the checks below.
  copy.expectations[0].dict_ptr()->set("expected", 99);
  original.expectations.push_back(Dictionary{{"kind", "perception"}});
  EXPECT_EQ(record.get_array("expectations").size(), 1);
  EXPECT_EQ(original.creature_data, data.get_dict("creature"));
  EXPECT_EQ(copy.expectations.size(), 1);
  // The entry pushed onto `original` went to the end, so index 0 still has to match the source,
  // with 3 and not 99 as its expected value.
  EXPECT_EQ(original.expectations[0], data.get_array("expectations")[0]);
  EXPECT_EQ(data.get_dict("creature").get_dict("skills").get_string("stealth"), "trained");
}
