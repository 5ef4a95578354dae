/*
 * Keeps a weapon as normalized fields plus a trait dictionary, and derives attack modifiers,
 * damage totals and dice from them. The constructor hands the traits to set_traits, which parses
 * them once into private members that the arithmetic then reads, so a trait change has to go
 * through set_traits to take effect. For attacks, strike_modifier takes its base from
 * PF2eAttackMath and adds range_modifier; for damage, the critical totals and damage_packet all go
 * through damage_total.
 */
#include "rules/pf2e_weapon.h"

#include <algorithm>

#include "rules/pf2e_attack_math.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;
using engine::Variant;

namespace {

Dictionary trait_map(std::initializer_list<Dictionary::Entry> entries) {
  return Dictionary(entries);
}

// Ceiling of a / b for a >= 0, b > 0.
int64_t ceil_div(int64_t a, int64_t b) {
  // Adding b - 1 before the truncating division rounds up: 61 over 30 becomes 90 / 30 = 3.
  return (a + b - 1) / b;
}

}  // namespace

Dictionary PF2eWeapon::DamageDice::to_dictionary() const {
  Dictionary d;
  d.set("count", count);
  d.set("die_size", die_size);
  d.set("damage_type", damage_type);
  // The key is written only when true, so readers must take its absence as not fatal.
  if (fatal) d.set("fatal", true);
  return d;
}

Dictionary PF2eWeapon::CriticalTraitDice::to_dictionary() const {
  Dictionary d;
  d.set("source", source);
  d.set("count", count);
  d.set("die_size", die_size);
  d.set("damage_type", damage_type);
  if (replaces_weapon_die_size) d.set("replaces_weapon_die_size", true);
  return d;
}

// Normalization happens only here: the fields are public, and a later direct write skips the
// lower-casing and the minimums. A dice count of 0 becomes 1 and a negative increment becomes 0,
// while reload is stored as passed. The lower-casing of the type matters because is_ranged
// compares it exactly with "ranged".
PF2eWeapon::PF2eWeapon(std::string_view name, std::string_view type, std::string_view category,
                       std::string_view weapon_group, std::string_view weapon_hands,
                       int64_t dice_count, int64_t die_size, std::string_view type_of_damage,
                       const Dictionary& weapon_traits, int64_t increment, int64_t weapon_reload,
                       std::string_view weapon_ammunition)
    : weapon_name(name),
      weapon_type(rules::lower_ascii(type)),
      weapon_category(rules::lower_ascii(category)),
      group(rules::lower_ascii(weapon_group)),
      hands(weapon_hands),
      damage_dice_count(std::max<int64_t>(1, rules::clamp_number(dice_count))),
      damage_die_size(std::max<int64_t>(1, rules::clamp_number(die_size))),
      damage_type(normal_damage_type(type_of_damage)),
      range_increment(std::max<int64_t>(0, rules::clamp_number(increment))),
      reload(weapon_reload),
      ammunition(rules::lower_ascii(weapon_ammunition)) {
  set_traits(weapon_traits);
}

PF2eWeapon PF2eWeapon::dagger() {
  // The range increment stays 0, so range_penalty falls back on the thrown value of 10 feet.
  return PF2eWeapon(
      "Dagger", TYPE_MELEE, CATEGORY_SIMPLE, "knife", "1", 1, 4, "piercing",
      trait_map({{"agile", true}, {"finesse", true}, {"thrown", 10}, {"versatile", "slashing"}}));
}

PF2eWeapon PF2eWeapon::longsword() {
  return PF2eWeapon("Longsword", TYPE_MELEE, CATEGORY_MARTIAL, "sword", "1", 1, 8, "slashing",
                    trait_map({{"versatile", "piercing"}}));
}

PF2eWeapon PF2eWeapon::shortsword() {
  return PF2eWeapon("Shortsword", TYPE_MELEE, CATEGORY_MARTIAL, "sword", "1", 1, 6, "piercing",
                    trait_map({{"agile", true}, {"finesse", true}, {"versatile", "slashing"}}));
}

PF2eWeapon PF2eWeapon::longbow() {
  return PF2eWeapon("Longbow", TYPE_RANGED, CATEGORY_MARTIAL, "bow", "1+", 1, 8, "piercing",
                    trait_map({{"deadly", 10}, {"volley", 30}}), 100, 0, "arrows");
}

PF2eWeapon PF2eWeapon::composite_shortbow() {
  return PF2eWeapon("Composite Shortbow", TYPE_RANGED, CATEGORY_MARTIAL, "bow", "1+", 1, 6,
                    "piercing", trait_map({{"deadly", 10}, {"propulsive", true}}), 60, 0, "arrows");
}

// Text outside the three abbreviations is not checked against a list: " Fire " becomes "fire", and
// empty text stays empty.
std::string PF2eWeapon::normal_damage_type(std::string_view damage_type) {
  std::string t = rules::lower_ascii(rules::trim_view(damage_type));
  if (t == "b") return "bludgeoning";
  if (t == "p") return "piercing";
  if (t == "s") return "slashing";
  return t;
}

// Replaces the whole trait set rather than merging into it, then refreshes each parsed member so
// that none keeps a value from the previous set.
void PF2eWeapon::set_traits(const Dictionary& weapon_traits) {
  traits_ = Dictionary();
  for (const auto& [key, value] : weapon_traits) {
    const std::string name = rules::lower_ascii(rules::text(key));
    if (name.empty()) continue;
    // A versatile value that is not text names no damage type: it is kept
    // as passed and offers no choice.
    if (name == "versatile" && value.is_string())
      traits_.set(name, normal_damage_type(*value.string_ptr()));
    else
      traits_.set(name, value);
  }
  // These flags test presence, not value: an "agile" key holding false still makes the weapon
  // agile.
  agile_ = has_trait("agile");
  finesse_ = has_trait("finesse");
  propulsive_ = has_trait("propulsive");
  has_thrown_ = has_trait("thrown");
  has_volley_ = has_trait("volley");
  // A missing, non-numeric or negative value ends up as 0, which the thrown, deadly and fatal code
  // takes as no effect.
  thrown_increment_ = std::max<int64_t>(0, rules::whole_number(trait_value("thrown"), 0));
  deadly_die_ = std::max<int64_t>(0, rules::whole_number(trait_value("deadly"), 0));
  fatal_die_ = std::max<int64_t>(0, rules::whole_number(trait_value("fatal"), 0));
  volley_feet_ = std::max<int64_t>(0, rules::whole_number(trait_value("volley"), 0));
  versatile_type_ = traits_.get_string("versatile", "");
}

namespace {
// Trait keys are stored lower-cased, and the rules ask in lower case.
const Variant* find_trait(const Dictionary& traits, std::string_view name) {
  // A name already in lower case is looked up directly, without building a lowered copy.
  if (!rules::has_upper_ascii(name)) return rules::find(traits, name);
  return rules::find(traits, rules::lower_ascii(name));
}
}  // namespace

bool PF2eWeapon::has_trait(std::string_view trait_name) const {
  return find_trait(traits_, trait_name) != nullptr;
}

Variant PF2eWeapon::trait_value(std::string_view trait_name) const {
  const Variant* v = find_trait(traits_, trait_name);
  return v ? *v : Variant();
}

// A count of 0 or more replaces the weapon's own count instead of adding to it: 3 on a one-die
// weapon gives three dice, and 0 gives one.
PF2eWeapon::DamageDice PF2eWeapon::damage_dice(int64_t striking_dice_count) const {
  DamageDice d;
  d.count = striking_dice_count < 0
                ? damage_dice_count
                : std::max<int64_t>(1, rules::clamp_number(striking_dice_count));
  d.die_size = damage_die_size;
  d.damage_type = damage_type;
  return d;
}

PF2eWeapon::DamageDice PF2eWeapon::critical_damage_dice(int64_t striking_dice_count) const {
  DamageDice d = damage_dice(striking_dice_count);
  // Only the die size changes: 2d8 with fatal 12 becomes 2d12. The additional fatal die is
  // reported separately by critical_trait_damage_dice.
  if (fatal_die_ > 0) {
    d.die_size = fatal_die_;
    d.fatal = true;
  }
  return d;
}

// Throwing a melee weapon takes the ranged path, where prefer_finesse plays no part. On the melee
// path finesse needs both the caller's wish and the trait.
int64_t PF2eWeapon::strike_modifier(const PF2eAttributes* attributes, int64_t proficiency_rank,
                                    int64_t level, int64_t attack_number, bool prefer_finesse,
                                    const PF2eModifierList& modifiers, int64_t distance,
                                    bool thrown) const {
  int64_t modifier;
  if (is_ranged() || thrown)
    modifier = PF2eAttackMath::ranged_strike_modifier(attributes, proficiency_rank, level,
                                                      attack_number, modifiers, agile_);
  else
    modifier =
        PF2eAttackMath::melee_strike_modifier(attributes, proficiency_rank, level, attack_number,
                                              prefer_finesse && finesse_, modifiers, agile_);
  // The range part depends on the distance alone, not on thrown, so a negative distance is what
  // keeps it at 0.
  return modifier + range_modifier(distance);
}

int64_t PF2eWeapon::damage_ability_modifier(const PF2eAttributes* attributes, bool thrown) const {
  // Without attributes the ability contributes 0, so damage can still be totalled from the roll
  // and modifiers.
  if (!attributes) return 0;
  const int64_t strength = attributes->get_modifier(PF2eAttributes::STRENGTH);
  // A thrown weapon adds full strength even if its type is ranged; a melee weapon does so in
  // either case.
  if (!is_ranged() || thrown) return strength;
  // Propulsive adds half a positive strength (remainder dropped) but the
  // whole of a negative one.
  if (propulsive_) return strength < 0 ? strength : strength / 2;
  return 0;
}

int64_t PF2eWeapon::damage_total(int64_t damage_roll, const PF2eAttributes* attributes,
                                 const PF2eModifierList& modifiers, bool thrown) const {
  return PF2eAttackMath::weapon_damage_total(std::max<int64_t>(0, rules::clamp_number(damage_roll)),
                                             damage_ability_modifier(attributes, thrown),
                                             modifiers);
}

// Nothing is doubled here: the result differs from damage_total only in which roll a fatal weapon
// uses. For other weapons fatal_damage_roll is ignored.
int64_t PF2eWeapon::critical_damage_total(int64_t damage_roll, const PF2eAttributes* attributes,
                                          const PF2eModifierList& modifiers, bool thrown,
                                          int64_t fatal_damage_roll) const {
  return damage_total(fatal_die_ > 0 ? fatal_damage_roll : damage_roll, attributes, modifiers,
                      thrown);
}

// Calls that leave out the fifth argument land on this overload. Without the option, a fatal
// weapon falls back to the ordinary damage roll.
int64_t PF2eWeapon::critical_damage_total(int64_t damage_roll, const PF2eAttributes* attributes,
                                          const PF2eModifierList& modifiers, bool thrown,
                                          const Dictionary& options) const {
  return critical_damage_total(damage_roll, attributes, modifiers, thrown,
                               rules::whole_number(options, "fatal_damage_roll", damage_roll));
}

PF2eDamageInstance PF2eWeapon::damage_packet(int64_t damage_roll, const PF2eAttributes* attributes,
                                             std::string_view alternate_damage_type,
                                             const PF2eModifierList& modifiers, bool thrown) const {
  return PF2eDamageInstance(damage_total(damage_roll, attributes, modifiers, thrown),
                            selected_damage_type(alternate_damage_type), {"physical", "weapon"});
}

std::string PF2eWeapon::selected_damage_type(std::string_view alternate_damage_type) const {
  // Without this test, an empty alternate would equal an empty versatile type and the method would
  // return no damage type at all.
  if (!versatile_type_.empty()) {
    const std::string alternate = normal_damage_type(alternate_damage_type);
    // Both sides are in normal form, so "S" selects slashing for the dagger. An alternate the
    // weapon does not offer falls back to its own type without an error.
    if (alternate == versatile_type_) return alternate;
  }
  return damage_type;
}

std::vector<PF2eWeapon::CriticalTraitDice> PF2eWeapon::critical_trait_damage_dice(
    int64_t striking_dice_count) const {
  std::vector<CriticalTraitDice> out;
  if (deadly_die_ > 0) {
    // Below 1 counts as 1 here, unlike damage_dice, where a negative count means the weapon's own.
    const int64_t s = std::max<int64_t>(1, striking_dice_count);
    CriticalTraitDice d;
    d.source = "deadly";
    // One or two weapon dice give 1 deadly die, three give 2, and four or more give 3.
    d.count = s <= 2 ? 1 : (s == 3 ? 2 : 3);
    d.die_size = deadly_die_;
    d.damage_type = damage_type;
    out.push_back(std::move(d));
  }
  // Independent of the deadly block, so a weapon with both traits returns two entries.
  if (fatal_die_ > 0) {
    CriticalTraitDice d;
    d.source = "fatal";
    d.count = 1;
    d.die_size = fatal_die_;
    d.damage_type = damage_type;
    d.replaces_weapon_die_size = true;
    out.push_back(std::move(d));
  }
  return out;
}

int64_t PF2eWeapon::range_modifier(int64_t distance) const {
  if (distance < 0) return 0;
  return range_penalty(distance) + volley_penalty(distance);
}

int64_t PF2eWeapon::range_penalty(int64_t distance) const {
  // The weapon's own increment takes precedence; the thrown distance is used only when that is 0.
  const int64_t increment =
      range_increment > 0 ? range_increment : (has_thrown_ ? thrown_increment_ : 0);
  distance = rules::clamp_number(distance);
  // Besides ending the first increment without a penalty, this keeps a zero increment from
  // reaching the division.
  if (increment <= 0 || distance <= increment) return 0;
  // Each increment past the first costs 2: at increment 100, 101 feet gives -2 and 250 feet gives
  // -4. No maximum range is applied here.
  return -2 * (ceil_div(distance, increment) - 1);
}

int64_t PF2eWeapon::volley_penalty(int64_t distance) const {
  if (!has_volley_ || distance < 0) return 0;
  // The boundary is inclusive: a longbow with volley 30 takes -2 at 30 feet and nothing at 31.
  return distance <= volley_feet_ ? -2 : 0;
}

Dictionary PF2eWeapon::to_dictionary() const {
  Dictionary d;
  d.set("name", weapon_name);
  d.set("type", weapon_type);
  d.set("category", weapon_category);
  d.set("group", group);
  d.set("hands", hands);
  d.set("damage_dice_count", damage_dice_count);
  d.set("damage_die_size", damage_die_size);
  d.set("damage_type", damage_type);
  d.set("traits", traits_);
  d.set("range_increment", range_increment);
  d.set("reload", reload);
  d.set("ammunition", ammunition);
  return d;
}

}  // namespace vellicor
