// Malformed option records fed to every entry point of the weapon, Strike,
// visibility, splash, specialization and action modules: each wrongly typed
// value reads as the neutral value its option names, so the result equals
// the result of the same call without that option. Extreme numbers are
// clamped rather than overflowing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "rules/pf2e_athletics_actions.h"
#include "rules/pf2e_basic_movement_actions.h"
#include "rules/pf2e_record_values.h"
#include "rules/pf2e_social_combat_actions.h"
#include "rules/pf2e_splash_damage.h"
#include "rules/pf2e_strike_resolver.h"
#include "rules/pf2e_visibility.h"
#include "rules/pf2e_weapon_critical_specialization.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// The two ends of the 64-bit range. Negating the lowest value or adding to the highest overflows a
// signed number, which makes them the hardest inputs for sums, products and sign changes.
constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t MIN = std::numeric_limits<int64_t>::min();

// Values of the wrong kind for any option: text where a number or flag is
// read, containers where scalars are, nil.
// A list of junk stands where a list is wanted.
const Variant JUNK[] = {Variant("seven"), Variant(Array{Variant(), Array()}),
                        Variant(Dictionary{{"a", 1}}), Variant()};

// Options read as text: any text is a value there, so only the other junk applies.
bool is_text_option(const std::string& key) {
  // An option read as text takes "seven" as a real value, for example as a damage type, so the
  // result may rightly differ from the default. A new text option among the keys below has to be
  // added here, or its row fails.
  for (const char* k : {"alternate_damage_type", "visibility_state", "splash_damage_type",
                        "damage_type", "speed_type", "terrain"})
    if (key == k) return true;
  return false;
}

// The specialization's packets are objects; compare their records.
Dictionary specialization_record(const PF2eWeapon& weapon, const Dictionary& options) {
  // This goes through resolve, which returns a struct, and turns it into a dictionary so that the
  // specialization can be compared like the other entry points.
  const PF2eWeaponCriticalSpecialization::Result r =
      PF2eWeaponCriticalSpecialization::resolve(&weapon, options);
  Array damage, persistent;
  for (const PF2eDamageInstance& p : r.damage_packets) damage.push_back(p.to_dictionary());
  for (const PF2eDamageInstance& p : r.persistent_damage_packets)
    persistent.push_back(p.to_dictionary());
  // All four parts of the result go into the record; a part left out here could change under junk
  // input without any test noticing.
  return Dictionary{{"effects", r.effects},
                    {"damage_packets", damage},
                    {"persistent_damage_packets", persistent},
                    {"damage", r.damage}};
}

// One call under test with the options to feed it. The loop below removes or replaces one key of
// base at a time, so base has to hold values that bring the code reading that key into play.
struct EntryPoint {
  const char* name;
  // The entry points have different signatures; the wrapper fixes their other arguments so that
  // the options are all that varies.
  std::function<Dictionary(const Dictionary&)> call;
  // Options that make the call exercise each key below.
  Dictionary base;
  // Every option the entry point reads whose neutral value the junk must fall to.
  std::vector<const char*> keys;
};

// A bomb with a splash trait of 3 and a range of 20, so the splash options have something to act
// on.
PF2eWeapon fire_bomb() {
  return PF2eWeapon("Fire Bomb", "ranged", "martial", "bomb", "1", 1, 8, "fire",
                    Dictionary{{"splash", 3}}, 20);
}

// The Strike functions take the attributes by pointer. A function-local static is built on first
// use and lives until the program ends, so that pointer stays valid for all calls.
const PF2eAttributes& attacker() {
  static const PF2eAttributes a(Dictionary{{"strength", 4}, {"dexterity", 2}});
  return a;
}

// A natural 20 against armour class 15: a critical hit even at -10.
Dictionary strike_record(const PF2eWeapon& weapon, const Dictionary& options) {
  // Everything but the weapon and the options is fixed, so two calls with equal options must give
  // equal records. The critical hit matters because the specialization and critical trait options
  // have an effect on nothing less.
  return PF2eStrikeResolver::resolve_record(&weapon, &attacker(), 1, 1, 15, 20, 5, options);
}

// Works on a copy, because the same base record serves all the keys in turn. Erasing a key that
// base does not have leaves the record as it is.
Dictionary without(const Dictionary& d, const char* key) {
  Dictionary out = d;
  out.erase(key);
  return out;
}

// Sets the key even when the value is nil, so a key that is present but nil is tested as a case of
// its own, apart from a missing one.
Dictionary with(const Dictionary& d, const char* key, const Variant& value) {
  Dictionary out = d;
  out.set(key, value);
  return out;
}

}  // namespace

// For each key: the call with junk under the key equals the call without it.
TEST(PF2eRulesBadInput, JunkOptionsReadAsTheirDefaults) {
  // The weapons are static because the lambdas in the table capture nothing; they can name static
  // objects, but not ordinary locals.
  static const PF2eWeapon bomb = fire_bomb();
  static const PF2eWeapon longbow = PF2eWeapon::longbow();
  static const PF2eWeapon dagger = PF2eWeapon::dagger();
  static const PF2eWeapon axe("Axe", "melee", "martial", "axe", "1", 1, 8, "slashing");
  // The fatal trait and the two weapon dice are there for the options on dice counts and the fatal
  // roll, which the other weapons would not bring into play.
  static const PF2eWeapon pick("Pick", "melee", "martial", "pick", "1", 2, 6, "piercing",
                               Dictionary{{"fatal", 10}});
  // These options are meant to matter together: a second attack, a distance of 35, a resistance to
  // the longbow's piercing damage, and a flat roll of 10 that gets past concealment. If the Strike
  // were stopped at the visibility check, junk in the damage options would go unnoticed.
  const Dictionary strike_base{
      {"critical_specialization", true},
      {"nearby_target_ids", Array{"n1"}},
      {"attack_number", 2},
      {"distance", 35},
      {"precision_damage_roll", 3},
      {"striking_dice_count", 3},
      {"critical_trait_damage_rolls", Array{6, 2}},
      {"splash_damage", 4},
      {"splash_damage_type", "acid"},
      {"visibility_state", "concealed"},
      {"visibility_flat_roll", 10},
      {"target_defenses", Dictionary{{"resistances", Dictionary{{"piercing", 2}}}}},
      {"damage_modifiers", Array{PF2eModifier::bonus(1, "status").to_dictionary()}},
      {"attack_modifiers", Array{PF2eModifier::bonus(1, "item").to_dictionary()}},
      {"target_ac_modifiers", Array{PF2eModifier::bonus(2, "circumstance").to_dictionary()}},
  };
  // Some of these keys, such as thrown, visibility_options and fatal_damage_roll, are not in
  // strike_base. For them the comparison is between junk under the key and the untouched base.
  const std::vector<const char*> strike_keys = {"attack_number",
                                                "prefer_finesse",
                                                "attack_modifiers",
                                                "damage_modifiers",
                                                "alternate_damage_type",
                                                "thrown",
                                                "target_defenses",
                                                "distance",
                                                "target_ac_modifiers",
                                                "visibility_state",
                                                "visibility_flat_roll",
                                                "visibility_options",
                                                "precision_damage_roll",
                                                "striking_dice_count",
                                                "critical_trait_damage_rolls",
                                                "fatal_damage_roll",
                                                "splash_damage",
                                                "splash_damage_type",
                                                "nearby_target_ids",
                                                "critical_specialization"};
  // Each row gives a name for messages, the wrapped call, its base options and the keys to spoil.
  // A new option of an entry point is covered once its key is added to the last list; adding it to
  // the base alone tests nothing.
  const EntryPoint entries[] = {
      {"strike with a bomb", [](const Dictionary& o) { return strike_record(bomb, o); },
       strike_base, strike_keys},
      {"strike with a longbow", [](const Dictionary& o) { return strike_record(longbow, o); },
       strike_base, strike_keys},
      {"strike with a fatal pick",
       [](const Dictionary& o) { return strike_record(pick, o); },
       {{"critical_specialization", true},
        {"striking_dice_count", 3},
        {"weapon_damage_dice_count", 4},
        {"fatal_damage_roll", 12}},
       {"striking_dice_count", "weapon_damage_dice_count", "fatal_damage_roll"}},
      {"strike with an axe",
       [](const Dictionary& o) { return strike_record(axe, o); },
       {{"critical_specialization", true},
        {"adjacent_target_within_reach", true},
        {"adjacent_target_ac", 10},
        {"attack_total", 30},
        {"weapon_damage_roll", 5}},
       {"adjacent_target_within_reach", "adjacent_target_ac", "attack_total",
        "weapon_damage_roll"}},
      {"strike with a dagger",
       [](const Dictionary& o) { return strike_record(dagger, o); },
       {{"critical_specialization", true},
        {"persistent_bleed_roll", 4},
        {"item_bonus_to_attack", 1},
        {"alternate_damage_type", "slashing"},
        {"thrown", true},
        {"prefer_finesse", true}},
       {"persistent_bleed_roll", "item_bonus_to_attack", "alternate_damage_type", "thrown",
        "prefer_finesse"}},
      {"targeting check",
       [](const Dictionary& o) { return PF2eVisibility::targeting_check("undetected", 11, o); },
       {{"area_effect", true}, {"guessed_space", false}, {"secret_roll", false}},
       {"area_effect", "guessed_space", "secret_roll"}},
      {"splash",
       [](const Dictionary& o) { return PF2eSplashDamage::resolve(o); },
       {{"splash_damage", 3},
        {"degree", 2},
        {"damage_type", "fire"},
        {"radius_feet", 10},
        {"nearby_target_ids", Array{"a"}},
        {"critical_specialization_effects",
         Array{Dictionary{{"group", "bomb"}, {"splash_damage_radius_feet", 15}}}}},
       {"splash_damage", "degree", "damage_type", "radius_feet", "nearby_target_ids",
        "critical_specialization_effects"}},
      {"specialization of a pick",
       [](const Dictionary& o) {
         // This row uses resolve_record, which returns a dictionary directly, while the bomb and
         // bow rows go through resolve and specialization_record. Both ways into the module are
         // covered like this.
         return PF2eWeaponCriticalSpecialization::resolve_record(&pick, o);
       },
       {{"weapon_damage_dice_count", 4}, {"striking_dice_count", 3}},
       {"weapon_damage_dice_count", "striking_dice_count"}},
      {"specialization of a bomb",
       [](const Dictionary& o) { return specialization_record(bomb, o); },
       {{"has_splash_damage", false}},
       {"has_splash_damage"}},
      {"specialization of a bow",
       [](const Dictionary& o) { return specialization_record(longbow, o); },
       {{"target_adjacent_to_surface", true}, {"target_liquid", true}},
       {"target_adjacent_to_surface", "target_liquid", "target_incorporeal",
        "target_can_escape_without_effort"}},
      {"step",
       [](const Dictionary& o) { return PF2eBasicMovementActions::step(25, o); },
       {{"speed_type", "swim"}, {"terrain", "difficult"}},
       {"speed_type", "terrain"}},
      {"ready",
       [](const Dictionary& o) { return PF2eBasicMovementActions::ready(o); },
       {{"chosen_action_cost", 1},
        {"chosen_action_has_attack_trait", true},
        {"current_multiple_attack_penalty", -5},
        {"trigger", "a door opens"}},
       {"chosen_action_cost", "chosen_action_has_trigger", "chosen_action_has_attack_trait",
        "current_multiple_attack_penalty"}},
      {"trip",
       [](const Dictionary& o) { return PF2eAthleticsActions::resolve("trip", 5, 15, 12, o); },
       {{"attack_number", 2},
        {"agile", false},
        {"modifiers", Array{PF2eModifier::bonus(2, "status").to_dictionary()}}},
       {"attack_number", "agile", "modifiers"}},
      {"feint",
       [](const Dictionary& o) { return PF2eSocialCombatActions::resolve_feint(5, 15, 12, o); },
       {{"within_melee_reach", false},
        {"modifiers", Array{PF2eModifier::bonus(2, "status").to_dictionary()}}},
       {"within_melee_reach", "modifiers"}},
      {"demoralize",
       [](const Dictionary& o) {
         // Three of the keys for this call, target_in_range, aware_of_target and
         // target_understands_language, are missing from its base, so junk there has to read like
         // an absent flag. If it read as a plain false instead of the default, the result could
         // differ.
         return PF2eSocialCombatActions::resolve_demoralize(5, 15, 12, o);
       },
       {{"speaking_language", false},
        {"modifiers", Array{PF2eModifier::bonus(2, "status").to_dictionary()}}},
       {"target_in_range", "aware_of_target", "target_understands_language", "speaking_language",
        "modifiers"}},
  };
  for (const EntryPoint& e : entries) {
    for (const char* key : e.keys) {
      // The expected result is found by running the code without the key, so no default is written
      // down in this test. A changed default passes here as long as junk and a missing key still
      // agree.
      const std::string neutral = Variant(e.call(without(e.base, key))).stringify();
      for (const Variant& junk : JUNK) {
        // Just the text value is skipped for these keys; the list, the record and nil still have
        // to read as the default.
        if (junk.is_string() && is_text_option(key)) continue;
        SCOPED_TRACE(std::string(e.name) + ": " + key + " = " + junk.stringify());
        // Both sides are compared as text, so a mismatch prints the two full records.
        EXPECT_EQ(Variant(e.call(with(e.base, key, junk))).stringify(), neutral);
      }
    }
  }
}

// Records that are lists of junk: modifiers, defenses, ids and rolls with
// entries of the wrong kind are passed over one by one.
TEST(PF2eRulesBadInput, JunkInsideListsAndRecords) {
  const PF2eWeapon longbow = PF2eWeapon::longbow();
  // The yardstick is a longbow Strike with no options at all, so each case below has to leave no
  // trace in the result.
  const Dictionary neutral = strike_record(longbow, {});
  struct Case {
    const char* name;
    Dictionary options;
  };
  // Here the outer value has the right kind and the fault lies inside it. Nothing is dug out of
  // the wrong shape: a 7 inside a nested list is not a roll, a list naming "piercing" is not a
  // weakness, and "yes" is not a true flag.
  const Case cases[] = {
      {"modifier lists of junk",
       {{"attack_modifiers", Array{"plus two", Array(), Variant()}},
        {"damage_modifiers", Array{7.5, "x"}},
        {"target_ac_modifiers", Array{Array{2}}}}},
      {"defenses of junk",
       {{"target_defenses", Dictionary{{"immunities", "piercing"},
                                       {"weaknesses", Array{"piercing"}},
                                       {"resistances", Dictionary{{"piercing", "lots"}}},
                                       {"critical_immunity", "yes"}}}}},
      {"rolls of junk", {{"critical_trait_damage_rolls", Array{"seven", Variant(), Array{7}}}}},
      {"visibility options of junk",
       {{"visibility_options",
         Dictionary{{"area_effect", "no"}, {"guessed_space", Array()}, {"secret_roll", "x"}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(strike_record(longbow, c.options), neutral);
  }
  // Ids are text or numbers; other values are no id: a nearby one is passed
  // over, a primary one reads as the default id.
  const Dictionary r = PF2eSplashDamage::resolve(
      Dictionary{{"splash_damage", 1},
                 {"degree", 2},
                 {"primary_target_id", Array{"x"}},
                 {"nearby_target_ids", Array{Variant(), "", 7, Array{"y"}, true}}});
  const Array packets = r.get_array("packets");
  // ASSERT ends the test here if the count is wrong, because the lines below index into the list
  // and read past its end if it were shorter.
  ASSERT_EQ(packets.size(), 2);
  EXPECT_EQ(packets[0].as_dict().get_string("target_id"), "primary_target");
  // Of the five nearby entries just the number 7 is an id, and it comes out as the text "7". Nil,
  // empty text, a nested list and true are passed over.
  EXPECT_EQ(packets[1].as_dict().get_string("target_id"), "7");
  // The same fallback through a whole Strike: a nil primary id still gives the splash packet the
  // default name. No nearby ids are given, so one packet is expected.
  const StrikeResolution s = PF2eStrikeResolver::resolve(
      &longbow, &attacker(), 1, 1, 15, 12, 5,
      Dictionary{{"splash_damage", 2}, {"primary_target_id", Variant()}});
  ASSERT_EQ(s.splash_damage_packets.size(), 1u);
  EXPECT_EQ(s.splash_damage_packets[0].target_id, "primary_target");
}

// Extreme numbers anywhere: clamped at the record limit, never overflowing
// (the sanitizer build checks the arithmetic).
TEST(PF2eRulesBadInput, ExtremeNumbers) {
  const PF2eWeapon longsword = PF2eWeapon::longsword();
  // Both ends run through the same checks, so each bound below has to hold for the largest and the
  // smallest input alike. That is why most of them are ranges and not exact values.
  for (int64_t v : {MAX, MIN}) {
    SCOPED_TRACE(v);
    const StrikeResolution r =
        PF2eStrikeResolver::resolve(&longsword, &attacker(), v, v, v, v, v,
                                    Dictionary{{"attack_number", v},
                                               {"distance", v},
                                               {"precision_damage_roll", v},
                                               {"critical_trait_damage_rolls", Array{v, v}},
                                               {"striking_dice_count", v},
                                               {"fatal_damage_roll", v},
                                               {"splash_damage", v},
                                               {"visibility_flat_roll", v},
                                               {"critical_specialization", true},
                                               {"weapon_damage_roll", v}});
    // The damage roll is the lowest possible number in one of the two runs, so this shows that the
    // total is held at 0 and does not turn into healing.
    EXPECT_GE(r.total_damage(), 0);
    EXPECT_GE(r.attack.degree, PF2eCheckEngine::CRITICAL_FAILURE);
    EXPECT_LE(r.attack.degree, PF2eCheckEngine::CRITICAL_SUCCESS);

    // The extreme number goes into the dice count, die size, traits and range as well, so the
    // weapon itself has to tame it before the methods below calculate with it.
    const PF2eWeapon odd("Odd", "melee", "simple", "pick", "1", v, v, "s",
                         Dictionary{{"thrown", v}, {"volley", v}, {"deadly", v}, {"splash", v}}, v);
    // One die is the least a weapon has, which keeps the dice calculations away from zero and
    // negative counts.
    EXPECT_GE(odd.damage_dice_count, 1);
    EXPECT_GE(odd.range_increment, 0);
    // Distance can just lower an attack; a positive value here would mean that a sign had flipped
    // on the way.
    EXPECT_LE(odd.range_modifier(v), 0);
    // The modifier is a sum of several clamped parts, so it may pass the limit of a single number
    // but has to stay within four times that. The cast makes the product a 64-bit one.
    EXPECT_LE(odd.strike_modifier(&attacker(), v, v, v, true, {}, v, true),
              int64_t(4) * rules::RECORD_NUMBER_LIMIT);
    // Even the lowest dice count has to leave the pick some specialization damage, since it is
    // treated as a real count and not as a negative factor.
    EXPECT_GE(PF2eWeaponCriticalSpecialization::resolve(&odd, {{"striking_dice_count", v}}).damage,
              2);

    EXPECT_GE(
        PF2eAthleticsActions::resolve("trip", v, v, v, {{"attack_number", v}}).get_int("degree"),
        0);
    EXPECT_GE(PF2eSocialCombatActions::resolve_feint(v, v, v).get_int("degree"), 0);
    EXPECT_GE(PF2eSocialCombatActions::resolve_demoralize(v, v, v, {{"speaking_language", false}})
                  .get_int("degree"),
              0);
    // The default of -1 makes a missing key fail, which a default of 0 would let through.
    EXPECT_GE(PF2eBasicMovementActions::stride(v).get_int("max_distance_feet", -1), 0);
    // Neither extreme is an action cost that can be readied, so both have to come back with a
    // reason and not with a prepared action.
    EXPECT_TRUE(
        PF2eBasicMovementActions::ready({{"chosen_action_cost", v}}).get_string("reason").size() >
        0);
    // Concealment asks for a flat roll. The largest number passes it and the smallest fails, so
    // clamping must not change which side of the DC a roll is on.
    EXPECT_EQ(PF2eVisibility::targeting_check("concealed", v).get_bool("allowed"), v == MAX);
    const Dictionary splash =
        PF2eSplashDamage::resolve({{"splash_damage", v}, {"degree", v}, {"radius_feet", v}});
    // A negative radius is raised to 0, so the splash area cannot turn inside out.
    EXPECT_GE(splash.get_int("radius_feet"), 0);
  }
}

// Weapons built from junk: traits with keys and values of the wrong kind.
TEST(PF2eRulesBadInput, WeaponTraitsOfJunk) {
  // Names and traits are given in mixed case and with spaces, numbers as zero or negative, and
  // trait values as the wrong kind. The constructor has to settle all of that, because the methods
  // called below read the stored fields.
  const PF2eWeapon w("Junk", "MELEE", "Simple", "Sword", "1", 0, 0, " S ",
                     Dictionary{{"", true},
                                {"Agile", "yes"},
                                {"deadly", "d10"},
                                {"fatal", Array{10}},
                                {"thrown", "far"},
                                {"versatile", 5},
                                {"splash", "lots"}},
                     -10);
  // Zero dice and a zero die size are both raised to 1.
  EXPECT_EQ(w.damage_dice_count, 1);
  EXPECT_EQ(w.damage_die_size, 1);
  // The short form " S " is trimmed, read in any case and stored as the full word.
  EXPECT_EQ(w.damage_type, "slashing");
  // The range of -10 becomes 0, and the thrown trait with the text "far" does not supply a
  // distance in its place.
  EXPECT_EQ(w.range_increment, 0);
  EXPECT_EQ(w.group, "sword");
  // A trait with an empty name is dropped even though its value is true.
  EXPECT_FALSE(w.has_trait(""));
  EXPECT_TRUE(w.has_trait("agile"));  // presence alone makes a weapon agile
  EXPECT_TRUE(w.is_agile());
  // A die size or distance that is not a number has no effect.
  EXPECT_TRUE(w.critical_trait_damage_dice(4).empty());
  // The number 10 inside a list is not taken as a die size, so this weapon's critical hits are not
  // treated as fatal.
  EXPECT_FALSE(w.critical_damage_dice().fatal);
  // With no usable range there is no increment to count, so even a distance of 100 costs nothing.
  EXPECT_EQ(w.range_penalty(100), 0);
  // The versatile trait holds the number 5, which names no damage type. Asking for "5" therefore
  // falls back to the weapon's own type.
  EXPECT_EQ(w.selected_damage_type("5"), "slashing");
  // A splash trait that is not an amount splashes nothing.
  const StrikeResolution r = PF2eStrikeResolver::resolve(
      &w, nullptr, 1, 1, 10, 15, 3, Dictionary{{"nearby_target_ids", Array{"a"}}});
  EXPECT_TRUE(r.hit);
  // A nearby target is given on purpose: the list is empty because there is no amount, not because
  // there is nobody to splash.
  EXPECT_TRUE(r.splash_damage_packets.empty());
  // There is no attacker, so no attribute adds to the damage, and the total is just the roll of 3
  // passed in.
  EXPECT_EQ(r.total_damage(), 3);
}
