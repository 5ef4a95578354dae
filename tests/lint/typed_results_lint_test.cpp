// Screens read the models' results through their typed fields. A scan of
// each guarded screen folder finds any read of a result record by a key a
// typed field carries (get_int("total_damage"), find("spent"), ...), any call
// of a model's record form where a typed call exists (perform_action for
// perform), and any include of the model's record-key header, which only
// the model and the borders (tests, snapshots, files) use.
//
// A folder is guarded by one table row: its path, the keys of its typed
// results (taken from fully filled records, so a field added to a result is
// held at once), the record calls and the key header, if any. The scan is also run
// over small texts it must refuse, so a broken scan cannot pass quietly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "casting/molten_pour_state.h"
#include "combat/combat_action_result.h"
#include "combat/combat_demo_roster.h"
#include "combat/combat_dice_roll_data.h"
#include "combat/combat_encounter_state.h"
#include "combat/combat_turn_order.h"
#include "forge/forge_blade_model.h"
#include "forge/forge_results.h"

namespace vellicor {
namespace {

struct GuardedScreens {
  std::string folder;  // from the source root
  std::set<std::string> result_keys;
  std::vector<std::string> record_calls;  // method names, called through . or ->
  std::string key_header;                 // as included; "" when the model has none
};

std::set<std::string> keys_of(std::initializer_list<engine::Dictionary> records) {
  std::set<std::string> out;
  for (const engine::Dictionary& r : records)
    for (const engine::Variant& key : r.keys()) out.insert(key.as_string());
  return out;
}

// Every field of both combat results set, refusal and range included.
GuardedScreens combat_screens() {
  ActionPreview preview;
  preview.available = true;
  preview.range = CombatRangeData{true, true, 5, "melee", 5, 10, 30, "reach"};
  ActionPreview refused;
  refused.reason = "out_of_range";
  ActionResult r;
  r.error = "out_of_range";
  r.actor_id = r.target_id = r.attack_name = "x";
  r.from_tile = r.to_tile = engine::Vector2i(1, 1);
  r.distance_feet = r.max_distance_feet = r.attack_number = r.attack_roll = r.damage_roll =
      r.skill_roll = r.modifier = r.target_ac = r.target_dc = r.degree = r.total_damage = 1;
  r.traits = engine::Array();
  r.triggers_movement_reactions = r.hit = r.critical = true;
  r.check = CheckRecord();
  r.damage_result = r.effects = r.resolution = engine::Dictionary();
  r.damage_dice = ActionResult::DamageDice{1, 8, "slashing"};
  r.range = preview.range;
  // The turn entries, the combatants' snapshots and the dice roll have
  // typed views too; their ids, names and teams are left out, being the
  // keys every record of a battle (placements, beads) shares.
  std::set<std::string> keys =
      keys_of({preview.to_dictionary(), refused.to_dictionary(), r.to_dictionary(),
               CombatTurnEntry{"x", "x", "x", 0.5, 50.0}.to_dictionary(),
               CombatDemoRoster::build_default_encounter()->get_combatant_snapshot("hero_noodle"),
               engine::Dictionary{{CombatDiceRollData::KEY_DICE, 1},
                                  {CombatDiceRollData::KEY_CALLOUT_TEXT, 1},
                                  {CombatDiceRollData::KEY_OUTCOME_TEXT, 1},
                                  {CombatDiceRollData::KEY_DAMAGE_TEXT, 1}}});
  for (const char* shared : {"id", "name", "team"}) keys.erase(shared);
  return {"src/combat_ui",
          keys,
          {"get_action_preview", "perform_action"},
          "combat/combat_record_keys.h"};
}

// Every field of the forge's results set: a blow with contact and its
// refusal, a preview and its refusal, the finished blade, a reheat and its
// refusal. The screen's own finish_forging shares the model's record name,
// so that one call is not listed.
GuardedScreens forge_screens() {
  ForgeStrikeResult blow;
  blow.accepted = blow.contact = true;
  blow.broken = false;
  ForgeStrikeResult refused_blow;
  refused_blow.broken = true;
  refused_blow.message = "x";
  ForgePreview preview;
  preview.accepted = true;
  ForgePreview refused_preview;
  refused_preview.message = "x";
  ForgeReheat reheat;
  reheat.accepted = true;
  // The blade's own records: its state, a station and a sample between two.
  ForgeBladeModel blade;
  blade.configure(nullptr, ForgeSource{});
  return {"src/forge_ui",
          keys_of({blow.to_dictionary(), refused_blow.to_dictionary(), preview.to_dictionary(),
                   refused_preview.to_dictionary(), ForgeResult().to_dictionary(),
                   reheat.to_dictionary(), ForgeReheat().to_dictionary(), blade.get_state(),
                   blade.get_section_samples()[0].as_dict(), blade.sample_section(0.5)}),
          {"apply_strike", "get_strike_preview", "reheat"},
          "forge/forge_record_keys.h"};
}

// Every field of the casting results set: a poured blade with its defects,
// its score, the band a stream lands in, a flow segment and a mold's stats.
// The screens hand records on by signal and show them in snapshots, so the
// record forms with a typed twin are the calls to refuse.
GuardedScreens casting_screens() {
  PourResult blade;
  blade.defects = blade.top_defects = {PourDefect()};
  return {"src/casting_ui",
          keys_of({blade.to_dictionary(), PourDefect().to_dictionary(), PourScore().to_dictionary(),
                   PourStreamBand().to_dictionary(), PourFlowSegment().to_dictionary(),
                   MoldStats().to_dictionary()}),
          {"get_weapon_result", "get_score", "get_defects", "get_stream_target", "get_stats"},
          ""};
}

// "file:line: text" for each fault in one source text.
std::vector<std::string> faults_in(const std::string& name, const std::string& text,
                                   const GuardedScreens& g) {
  static const std::regex keyed_read(
      R"re((\.|->)\s*(get_bool|get_int|get_float|get_string|get_dict|get_array|get|find|has)\s*\(\s*"([A-Za-z0-9_]+)")re");
  std::string calls;
  for (const std::string& c : g.record_calls) calls += (calls.empty() ? "" : "|") + c;
  const std::regex record_call("(\\.|->)\\s*(" + calls + ")\\s*\\(");
  const std::regex key_include("#\\s*include\\s*\"" + g.key_header + "\"");

  std::vector<std::string> out;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string at = name + ":" + std::to_string(number) + ": ";
    for (auto it = std::sregex_iterator(line.begin(), line.end(), keyed_read);
         it != std::sregex_iterator(); ++it)
      if (g.result_keys.count((*it)[3].str()))
        out.push_back(at + "reads \"" + (*it)[3].str() + "\" by key");
    if (!calls.empty() && std::regex_search(line, record_call))
      out.push_back(at + "calls a record form");
    if (!g.key_header.empty() && std::regex_search(line, key_include))
      out.push_back(at + "includes " + g.key_header);
  }
  return out;
}

std::vector<std::string> faults_in_folder(const GuardedScreens& g) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(VELLICOR_SOURCE_DIR) / g.folder;
  std::vector<std::string> out;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  EXPECT_FALSE(files.empty()) << root;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    for (std::string& f :
         faults_in(fs::relative(file, VELLICOR_SOURCE_DIR).string(), text.str(), g))
      out.push_back(std::move(f));
  }
  return out;
}

TEST(TypedResultsLint, CombatScreensReadNoResultByKey) {
  const GuardedScreens combat = combat_screens();
  ASSERT_TRUE(combat.result_keys.count("total_damage") && combat.result_keys.count("reach_feet") &&
              combat.result_keys.count("success_chance") &&
              combat.result_keys.count("stage_x_ratio") && combat.result_keys.count("max_hp") &&
              combat.result_keys.count("callout_text"));
  const std::vector<std::string> faults = faults_in_folder(combat);
  std::string all;
  for (const std::string& f : faults) all += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << "read the typed fields instead:\n" << all;
}

TEST(TypedResultsLint, ForgeScreensReadNoResultByKey) {
  const GuardedScreens forge = forge_screens();
  ASSERT_TRUE(forge.result_keys.count("vertex_displacement") &&
              forge.result_keys.count("sections") && forge.result_keys.count("weapon_class") &&
              forge.result_keys.count("overheated") &&
              forge.result_keys.count("average_thickness_ratio") &&
              forge.result_keys.count("thickness_ratio") && forge.result_keys.count("upper"));
  const std::vector<std::string> faults = faults_in_folder(forge);
  std::string all;
  for (const std::string& f : faults) all += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << "read the typed fields instead:\n" << all;
}

TEST(TypedResultsLint, CastingScreensReadNoResultByKey) {
  const GuardedScreens casting = casting_screens();
  ASSERT_TRUE(casting.result_keys.count("final_damage") &&
              casting.result_keys.count("bucket_index") && casting.result_keys.count("severity") &&
              casting.result_keys.count("max_width") && casting.result_keys.count("fill_score"));
  const std::vector<std::string> faults = faults_in_folder(casting);
  std::string all;
  for (const std::string& f : faults) all += "  " + f + "\n";
  EXPECT_TRUE(faults.empty()) << "read the typed fields instead:\n" << all;
}

TEST(TypedResultsLint, TheScanRefusesWhatItGuards) {
  const std::string text =
      "#include \"combat/combat_record_keys.h\"\n"
      "const bool spent = result.get_bool(\"spent\");\n"
      "if (r->find( \"total_damage\")) {}\n"
      "const Dictionary p = model->get_action_preview(a, b, c);\n"
      "const std::string team = entry.get_string(\"team\");\n"  // no result key: fine
      "const Dictionary typed = model->perform(a, b, c).to_dictionary();\n"
      "const int64_t hp = snapshot.get_int(\"current_hp\", 0);\n"
      "const std::string said = roll.get_string(\"outcome_text\");\n";
  EXPECT_EQ(faults_in("sample.cpp", text, combat_screens()),
            (std::vector<std::string>{
                "sample.cpp:1: includes combat/combat_record_keys.h",
                "sample.cpp:2: reads \"spent\" by key",
                "sample.cpp:3: reads \"total_damage\" by key",
                "sample.cpp:4: calls a record form",
                "sample.cpp:7: reads \"current_hp\" by key",
                "sample.cpp:8: reads \"outcome_text\" by key",
            }));
  const std::string forge_text =
      "const Dictionary s = model_.apply_strike(hit, power);\n"
      "if (s.get_float(\"vertex_displacement\") > 0.0) {}\n"
      "const double x = section.get_float(\"x\");\n"
      "const double r = model_.get_state().get_float(\"average_thickness_ratio\");\n"
      "forge.reheat_blade();\n";  // the screen's own call: fine
  EXPECT_EQ(faults_in("forge.cpp", forge_text, forge_screens()),
            (std::vector<std::string>{
                "forge.cpp:1: calls a record form",
                "forge.cpp:2: reads \"vertex_displacement\" by key",
                "forge.cpp:3: reads \"x\" by key",
                "forge.cpp:4: reads \"average_thickness_ratio\" by key",
            }));
  const std::string casting_text =
      "const Dictionary r = state->get_weapon_result(profile.get_stats());\n"
      "const double width = stats.get_float(\"max_width\", 2.8);\n"
      "if (band.has(\"bucket_index\")) {}\n"
      "const PourResult typed = state->compute_weapon_result_for(profile.compute_stats());\n"
      "const double x = config.get_float(\"x\");\n";  // no result key: fine
  EXPECT_EQ(faults_in("casting.cpp", casting_text, casting_screens()),
            (std::vector<std::string>{
                "casting.cpp:1: calls a record form",
                "casting.cpp:2: reads \"max_width\" by key",
                "casting.cpp:3: reads \"bucket_index\" by key",
            }));
}

}  // namespace
}  // namespace vellicor
