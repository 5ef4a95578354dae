/*
 * Builds the records of a fixed battle and hands them to a new CombatEncounterState. Heroes start
 * as partial character data that the class profile completes, while blobs are written out in full;
 * both then pass through the creature builder to become a shared profile inside the record. The
 * final step joins eight such records with a turn order, and the two are tied together by
 * combatant id alone. Nothing is kept between calls.
 */
#include "combat/combat_demo_roster.h"

#include <memory>
#include <string>

#include "rules/character_class_profile.h"
#include "rules/pf2e_creature_builder.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2i;

namespace {

// The values are modifiers, not ability scores, so they may be negative: a blob has -4
// intelligence. All six are integers passed by position, and a swapped pair would compile
// unnoticed.
Dictionary attribute_record(int64_t str, int64_t dex, int64_t con, int64_t intel, int64_t wis,
                            int64_t cha) {
  return Dictionary{{"strength", str},       {"dexterity", dex}, {"constitution", con},
                    {"intelligence", intel}, {"wisdom", wis},    {"charisma", cha}};
}

// Each call allocates its own profile. Hit points and conditions change on the profile during a
// fight, so sharing one between combatants or encounters would carry damage over.
Variant profile_of(const Dictionary& creature_data) {
  return Variant(
      std::make_shared<PF2eCreatureProfile>(PF2eCreatureBuilder::from_dictionary(creature_data)));
}

}  // namespace

Dictionary CombatDemoRoster::friendly_record(std::string_view combatant_id,
                                             std::string_view display_name,
                                             const Dictionary& attributes,
                                             const Array& selected_skills, double stage_x_ratio,
                                             double stage_baseline_from_bottom,
                                             Vector2i tactical_tile) {
  // Only the choices of the character are given here. Hit points, saves and perception are absent,
  // unlike in the blob's data, and are left to the class profile. The dexterity cap of 3 does not
  // cut any of the heroes below, whose highest dexterity is 3.
  const Dictionary character{
      {"name", std::string(display_name)},
      {"level", 1},
      {"ancestry_hp", 8},
      {"attributes", attributes},
      {"selected_key_attribute", "strength"},
      {"selected_trained_skills", selected_skills},
      {"armor", Dictionary{{"equipped_group", "light"},
                           {"dexterity_cap", 3},
                           {"item_bonus", 1},
                           {"source", "patched leather"}}},
      {"attacks",
       Dictionary{
           {"longsword",
            Dictionary{{"type", "melee"},
                       {"proficiency", "trained"},
                       {"ability", "strength"},
                       {"reach_feet", 5},
                       {"damage", Dictionary{{"dice_total", 5},
                                             {"dice_count", 1},
                                             {"die_size", 8},
                                             {"ability", "strength"},
                                             {"type", "slashing"},
                                             {"categories", Array{"physical", "weapon"}}}}}}}},
  };
  // The completion must come before profile_of, because the builder needs creature data and the
  // dictionary above is still a character.
  const Dictionary completed =
      CharacterClassProfile::wasteland_survivor().starting_creature_data(character);
  // The primary attack must match a key under "attacks", since strikes look the attack up by that
  // name. The tile is the starting position, and movement later overwrites it in the record. The
  // stage values are separate from it and do not follow the grid.
  return Dictionary{{"id", std::string(combatant_id)},
                    {"team", "friendly"},
                    {"profile", profile_of(completed)},
                    {"asset_mode", "sword_melee"},
                    {"primary_attack", "longsword"},
                    {"action_ids", Array{ACTION_STRIKE, ACTION_DEMORALIZE, ACTION_TRIP}},
                    {"speed_feet", DEFAULT_SPEED_FEET},
                    {"tactical_tile", tactical_tile},
                    {"stage_x_ratio", stage_x_ratio},
                    {"stage_baseline_from_bottom", stage_baseline_from_bottom}};
}

Dictionary CombatDemoRoster::enemy_record(std::string_view combatant_id,
                                          std::string_view display_name, double stage_x_ratio,
                                          double stage_baseline_from_bottom,
                                          Vector2i tactical_tile) {
  // Nothing completes this data, so hit points, saves, perception and skills must all be stated.
  // By the Pathfinder 2e rules, trained at level 1 is worth 3, which makes the armor class 10 + 1
  // dexterity + 3 + 1 item = 15. An agile attack takes a penalty of 4 and then 8 on later attacks,
  // instead of 5 and 10.
  const Dictionary creature{
      {"name", std::string(display_name)},
      {"level", 1},
      {"attributes", attribute_record(2, 1, 2, -4, 0, -2)},
      {"hit_points", 12},
      {"armor", Dictionary{{"proficiency", "trained"},
                           {"dexterity_cap", 3},
                           {"item_bonus", 1},
                           {"source", "rubbery hide"}}},
      {"saves", Dictionary{{"fortitude", "trained"}, {"reflex", "trained"}, {"will", "untrained"}}},
      {"perception", "trained"},
      {"skills", Dictionary{{"athletics", "trained"}}},
      {"attacks",
       Dictionary{
           {"pseudopod",
            Dictionary{{"type", "melee"},
                       {"proficiency", "trained"},
                       {"ability", "strength"},
                       {"agile", true},
                       {"reach_feet", 5},
                       {"damage", Dictionary{{"dice_total", 4},
                                             {"dice_count", 1},
                                             {"die_size", 6},
                                             {"ability", "strength"},
                                             {"type", "bludgeoning"},
                                             {"categories", Array{"physical", "weapon"}}}}}}}},
  };
  // Same keys as a hero's record, so the encounter treats both alike. Strike is the one action
  // listed, though the creature is trained in athletics.
  return Dictionary{{"id", std::string(combatant_id)},
                    {"team", "enemy"},
                    {"profile", profile_of(creature)},
                    {"asset_mode", "blobby_sheet"},
                    {"primary_attack", "pseudopod"},
                    {"action_ids", Array{ACTION_STRIKE}},
                    {"speed_feet", DEFAULT_SPEED_FEET},
                    {"tactical_tile", tactical_tile},
                    {"stage_x_ratio", stage_x_ratio},
                    {"stage_baseline_from_bottom", stage_baseline_from_bottom}};
}

std::shared_ptr<CombatEncounterState> CombatDemoRoster::build_default_encounter() {
  const Member* h = HEROES;
  const Member* b = BLOBS;
  // Every combatant starts on its own tile, heroes in columns 1 to 5 and blobs in 10 to 14. The
  // nearest pair is Patch at (5, 4) and Blob D at (10, 4), five squares or 25 feet apart, so no
  // attack with a reach of 5 feet can land before someone moves. Keep new tiles distinct and
  // inside the grid.
  const Array records{
      friendly_record(h[0].id, h[0].name, attribute_record(3, 2, 2, 0, 1, 1),
                      Array{"athletics", "intimidation"}, 0.12, 50.0, {1, 2}),
      friendly_record(h[1].id, h[1].name, attribute_record(1, 3, 2, 1, 2, 0),
                      Array{"stealth", "athletics"}, 0.22, 50.0, {4, 3}),
      friendly_record(h[2].id, h[2].name, attribute_record(2, 1, 3, 1, 1, 2),
                      Array{"intimidation", "crafting"}, 0.33, 50.0, {2, 1}),
      friendly_record(h[3].id, h[3].name, attribute_record(1, 2, 2, 2, 3, 0),
                      Array{"medicine", "athletics"}, 0.44, 50.0, {5, 4}),
      enemy_record(b[0].id, b[0].name, 0.86, 49.0, {14, 2}),
      enemy_record(b[1].id, b[1].name, 0.76, 57.0, {11, 3}),
      enemy_record(b[2].id, b[2].name, 0.66, 46.0, {13, 1}),
      enemy_record(b[3].id, b[3].name, 0.57, 54.0, {10, 4}),
  };
  // A fixed order, no initiative roll.
  const Array order{h[0].id, b[0].id, h[1].id, h[2].id, b[1].id, b[2].id, h[3].id, b[3].id};
  // The order names each record's id exactly once. When a combatant is added or removed, both
  // lists have to change together.
  return std::make_shared<CombatEncounterState>(records, order);
}

}  // namespace vellicor
