/*
 * Carries one Strike from the attack roll to the damage left after the target's defenses. The
 * option record is read once into a table of pointers; then come targeting, the attack check and
 * the damage steps, which gather weapon, precision, critical trait, specialization and primary
 * splash damage in one packet list for PF2eDamageResolver. A missing weapon, failed targeting or a
 * miss returns early with the later fields unfilled. The steps build on each other: the
 * specialization must run before splash, since its effects can widen the radius. The record form
 * runs the same steps and converts the result.
 */
#include "rules/pf2e_strike_resolver.h"

#include <algorithm>
#include <array>
#include <utility>

#include "rules/pf2e_modifier.h"
#include "rules/pf2e_record_values.h"
#include "rules/pf2e_statistic.h"
#include "rules/pf2e_weapon_critical_specialization.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

using CE = PF2eCheckEngine;

// The Strike's own option keys. The record is walked once and each key's
// value kept by pointer: looking some thirty keys up one by one builds a
// text key and hashes it each time, which cost more than the rules do.
enum Key {
  // Must stay first: KEY_NAMES gives this place to ATTACK_NUMBER_KEY and shifts the exported list
  // by one.
  ATTACK_NUMBER,
  PREFER_FINESSE,
  ATTACK_MODIFIERS,
  DAMAGE_MODIFIERS,
  ALTERNATE_DAMAGE_TYPE,
  THROWN,
  TARGET_DEFENSES,
  DISTANCE,
  TARGET_AC_MODIFIERS,
  VISIBILITY_STATE,
  VISIBILITY_FLAT_ROLL,
  VISIBILITY_OPTIONS,
  GUESSED_SPACE,
  AREA_EFFECT,
  VISIBILITY_SECRET_ROLL,
  PRECISION_DAMAGE_ROLL,
  CRITICAL_TRAIT_DAMAGE_ROLLS,
  STRIKING_DICE_COUNT,
  FATAL_DAMAGE_ROLL,
  CRITICAL_SPECIALIZATION,
  SPLASH_DAMAGE,
  SPLASH_DAMAGE_TYPE,
  PRIMARY_TARGET_ID,
  NEARBY_TARGET_IDS,
  SPLASH_TARGET_IDS,
  // Must stay last: it sizes the name table and the pointer table and bounds the key search.
  KEY_COUNT
};

// The enum above follows the exported list: attack_number, then the others
// in their order.
static_assert(KEY_COUNT == 1 + PF2eStrikeResolver::STRIKE_OPTION_KEYS.size());
// Built at compile time, so the assertions around it can stop a build in which enum and list have
// drifted apart.
constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES = [] {
  std::array<std::string_view, KEY_COUNT> names{};
  names[ATTACK_NUMBER] = PF2eStrikeResolver::ATTACK_NUMBER_KEY;
  for (size_t i = 0; i < PF2eStrikeResolver::STRIKE_OPTION_KEYS.size(); ++i)
    names[i + 1] = PF2eStrikeResolver::STRIKE_OPTION_KEYS[i];
  return names;
}();
// The size check cannot notice two keys that changed places, so four positions are pinned by name.
// A new key has to go in the same place in the enum and in the exported list.
static_assert(KEY_NAMES[PREFER_FINESSE] == "prefer_finesse" &&
              KEY_NAMES[VISIBILITY_SECRET_ROLL] == "visibility_secret_roll" &&
              KEY_NAMES[FATAL_DAMAGE_ROLL] == "fatal_damage_roll" &&
              KEY_NAMES[SPLASH_TARGET_IDS] == "splash_target_ids");

// Values read through the same rules as rules::whole_number, flag and text;
// an absent key is its default.
struct Options {
  // Null means the key is absent. The pointers lead into the caller's record, which must stay
  // alive and unchanged while this is in use.
  const Variant* v[KEY_COUNT] = {};

  explicit Options(const Dictionary& options) {
    for (const auto& [key, value] : options) {
      const std::string* name = key.string_ptr();
      if (!name) continue;
      // A key that matches no name is passed over here; the specialization step gets the whole
      // record and may read keys of its own.
      for (int i = 0; i < KEY_COUNT; ++i) {
        if (*name == KEY_NAMES[size_t(i)]) {
          v[i] = &value;
          break;
        }
      }
    }
  }
  // The default serves twice: for an absent key, and as the fallback handed to the reader for a
  // value that is present.
  int64_t whole(Key k, int64_t def) const { return v[k] ? rules::whole_number(*v[k], def) : def; }
  bool flag(Key k, bool def) const { return v[k] ? rules::flag(*v[k], def) : def; }
  std::string text(Key k, std::string_view def) const {
    return v[k] ? rules::text(*v[k]) : std::string(def);
  }
  // Null covers both an absent key and a value of the wrong kind, so callers treat the two alike.
  const Dictionary* dict(Key k) const { return v[k] ? v[k]->dict_ptr() : nullptr; }
  const Array* array(Key k) const { return v[k] ? v[k]->array_ptr() : nullptr; }
  PF2eModifierList modifiers(Key k) const {
    return v[k] ? PF2eModifier::list_from_variant(*v[k]) : PF2eModifierList();
  }
};

// A splash amount: true counts 1, false 0, a number itself (below 0 counts 0).
// Anything else is not an amount at all.
bool splash_amount(const Variant& v, int64_t& out) {
  // A false return leaves `out` untouched and lets the caller tell "no amount given" from a given
  // 0.
  if (v.is_bool()) {
    out = v.as_bool() ? 1 : 0;
    return true;
  }
  if (v.is_number()) {
    out = std::max<int64_t>(0, rules::whole_number(v, 0));
    return true;
  }
  return false;
}

// Everything of the Strike's own options that the damage steps read, read once.
struct StrikeOptions {
  std::string alternate_damage_type;
  bool thrown = false;
  int64_t precision_roll = 0;
  int64_t striking_dice_count = 1;
  bool critical_specialization = false;
  int64_t splash = 0;
  std::string splash_type;
  // Needed because an empty text is a valid given type, and because the fallback, the weapon's
  // selected type, is not known when the options are read.
  bool splash_type_given = false;
  std::string primary_target_id = "primary_target";
  std::vector<std::string> nearby_target_ids;
};

StrikeOptions read_damage_options(const PF2eWeapon& weapon, const Options& options) {
  StrikeOptions o;
  o.alternate_damage_type = options.text(ALTERNATE_DAMAGE_TYPE, "");
  o.thrown = options.flag(THROWN, false);
  o.precision_roll = std::max<int64_t>(0, options.whole(PRECISION_DAMAGE_ROLL, 0));
  o.striking_dice_count = options.whole(STRIKING_DICE_COUNT, 1);
  o.critical_specialization = options.flag(CRITICAL_SPECIALIZATION, false);

  // A given amount overrules the weapon's splash trait, even when it is 0 or false: option 0 with
  // a trait of 3 means no splash. A text is not an amount, so the trait's 3 would count.
  const Variant* given = options.v[SPLASH_DAMAGE];
  if (!given || !splash_amount(*given, o.splash)) {
    o.splash = 0;
    const Variant trait = weapon.trait_value("splash");
    // The result can be ignored: `o.splash` was just set to 0 and stays so when the trait has no
    // usable amount.
    splash_amount(trait, o.splash);
  }
  if (const Variant* t = options.v[SPLASH_DAMAGE_TYPE]; t && t->is_string()) {
    o.splash_type = *t->string_ptr();
    o.splash_type_given = true;
  }
  if (const Variant* id = options.v[PRIMARY_TARGET_ID])
    PF2eSplashDamage::id_text(*id, o.primary_target_id);
  // An array under the first key wins even when it is empty. The second key is read only when the
  // first is absent or not an array.
  const Variant* nearby = options.v[NEARBY_TARGET_IDS];
  if (!nearby || !nearby->is_array()) nearby = options.v[SPLASH_TARGET_IDS];
  if (nearby) o.nearby_target_ids = PF2eSplashDamage::id_list(*nearby);
  return o;
}

// The base radius is the default one; only the specialization's effects can widen it.
PF2eSplashDamage::Result splash_for(const StrikeOptions& o, const std::string& splash_type,
                                    int degree, const Array& effects) {
  return PF2eSplashDamage::compute(o.splash, splash_type, degree,
                                   PF2eSplashDamage::DEFAULT_RADIUS_FEET, o.primary_target_id,
                                   o.nearby_target_ids, effects);
}

// The packets' category lists, made once.
const std::vector<std::string>& weapon_categories() {
  static const std::vector<std::string> list{"physical", "weapon"};
  return list;
}
const std::vector<std::string>& splash_categories() {
  static const std::vector<std::string> list{"splash"};
  return list;
}

// Extra dice packets: the weapon's labels, "critical_trait" and the trait.
void add_critical_trait_packet(int64_t roll, const PF2eWeapon::CriticalTraitDice& dice,
                               std::vector<PF2eDamageInstance>& packets) {
  static const std::vector<std::string> deadly{"physical", "weapon", "critical_trait", "deadly"};
  static const std::vector<std::string> fatal{"physical", "weapon", "critical_trait", "fatal"};
  // The two named sources reuse shared lists; another source gets a list of the same shape made
  // for it, with its own name as the last label.
  const std::string_view source = dice.source;
  if (source == "deadly")
    packets.emplace_back(roll, dice.damage_type, deadly);
  else if (source == "fatal")
    packets.emplace_back(roll, dice.damage_type, fatal);
  else
    packets.emplace_back(
        roll, dice.damage_type,
        std::vector<std::string>{"physical", "weapon", "critical_trait", dice.source});
}

// Nearby creatures' packets are left out, because the list is resolved against the primary
// target's defenses. They reach the caller through `splash_damage_packets`.
void add_primary_splash(const PF2eSplashDamage::Result& splash,
                        std::vector<PF2eDamageInstance>& packets) {
  for (const PF2eSplashDamage::Packet& p : splash.packets)
    if (p.primary) packets.emplace_back(p.amount, p.damage_type, splash_categories());
}

Array packet_records(const std::vector<PF2eDamageInstance>& packets) {
  Array out;
  out.reserve(int64_t(packets.size()));
  for (const PF2eDamageInstance& p : packets) out.push_back(p.to_dictionary());
  return out;
}

}  // namespace

Dictionary StrikeResolution::to_dictionary() const {
  // Made once and stored twice, at the top level and inside `damage_resolution`; the total is
  // repeated in the same way.
  const Array packets = damage_resolution.packets_array();
  Dictionary resolution;
  resolution.set("total", damage_resolution.total);
  resolution.set("packets", packets);
  resolution.set("critical", damage_resolution.critical);
  resolution.set("critical_immunity", damage_resolution.critical_immunity);

  Array splash;
  splash.reserve(int64_t(splash_damage_packets.size()));
  for (const PF2eSplashDamage::Packet& p : splash_damage_packets)
    splash.push_back(p.to_dictionary());

  Dictionary d;
  d.set("attack", attack.to_dictionary());
  d.set("attack_modifier", attack_modifier);
  d.set("degree", degree);
  d.set("hit", hit);
  d.set("critical", critical);
  d.set("damage_roll", damage_roll);
  d.set("normal_damage", normal_damage);
  d.set("base_damage", base_damage);
  d.set("critical_trait_damage", critical_trait_damage);
  d.set("total_damage", damage_resolution.total);
  d.set("packets", packets);
  d.set("damage_resolution", resolution);
  d.set("targeting_check", targeting_check.to_dictionary());
  d.set("targeting_failed", targeting_failed);
  d.set("critical_specialization_effects", critical_specialization_effects);
  d.set("critical_specialization_damage", critical_specialization_damage);
  d.set("persistent_damage_packets", packet_records(persistent_damage_packets));
  d.set("splash_damage_packets", splash);
  // The key exists only when there is a reason, as after a missing weapon, so test for it before
  // reading.
  if (!reason.empty()) d.set("reason", reason);
  return d;
}

StrikeResolution PF2eStrikeResolver::resolve(const PF2eWeapon* weapon,
                                             const PF2eAttributes* attributes,
                                             int64_t proficiency_rank, int64_t level,
                                             int64_t target_ac, int64_t die_roll,
                                             int64_t damage_roll, const Dictionary& options) {
  StrikeResolution r;
  r.damage_roll = damage_roll;
  const Options found(options);
  const Dictionary* defenses_record = found.dict(TARGET_DEFENSES);
  const DamageDefenses defenses =
      defenses_record ? DamageDefenses::from_dictionary(*defenses_record) : DamageDefenses();
  // Set ahead of the early returns, so a Strike that never reaches the damage step still reports
  // the immunity.
  r.damage_resolution.critical_immunity = defenses.critical_immunity;

  // 1-2: effective armour class and the visibility options with overrides.
  const Array* ac_modifiers = found.array(TARGET_AC_MODIFIERS);
  // Modifiers follow the common stacking rule. Armour class 18 with circumstance +2 and +1 and
  // status -1 becomes 19: only the higher circumstance bonus counts, less the penalty.
  const int64_t effective_ac =
      rules::clamp_number(target_ac) +
      (ac_modifiers ? PF2eStatistic::stacked_modifier_total(*ac_modifiers) : 0);
  const Dictionary* given_visibility = found.dict(VISIBILITY_OPTIONS);
  // A copy, so the overrides below do not reach the caller's record. Each of the three options
  // replaces an entry of the same name in the given visibility options.
  Dictionary visibility_options = given_visibility ? *given_visibility : Dictionary();
  if (const Variant* v = found.v[GUESSED_SPACE]) visibility_options.set("guessed_space", *v);
  if (const Variant* v = found.v[AREA_EFFECT]) visibility_options.set("area_effect", *v);
  if (const Variant* v = found.v[VISIBILITY_SECRET_ROLL]) visibility_options.set("secret_roll", *v);
  r.targeting_check =
      PF2eVisibility::check(found.text(VISIBILITY_STATE, PF2eVisibility::OBSERVED),
                            found.whole(VISIBILITY_FLAT_ROLL, 0), visibility_options);

  if (!weapon) {
    // Nothing to strike with: no attack is made, reported like a Strike
    // whose targeting failed.
    const int64_t roll = rules::clamp_number(die_roll);
    // The degree is fixed, not worked out: a roll of 20 against armour class 15 is still reported
    // as a failure here.
    r.attack = CheckRecord{roll, 0, roll, effective_ac, CE::FAILURE};
    r.degree = CE::FAILURE;
    r.targeting_failed = true;
    r.reason = "missing_weapon";
    return r;
  }

  // 3-4: the attack check.
  const bool thrown = found.flag(THROWN, false);
  r.attack_modifier =
      weapon->strike_modifier(attributes, proficiency_rank, level, found.whole(ATTACK_NUMBER, 1),
                              found.flag(PREFER_FINESSE, false), found.modifiers(ATTACK_MODIFIERS),
                              found.whole(DISTANCE, -1), thrown);
  // Made before targeting is judged, so the record shows the roll and degree even when the target
  // could not be targeted.
  r.attack = CE::resolve_check(die_roll, r.attack_modifier, effective_ac);
  r.degree = r.attack.degree;

  // 5: a target that cannot be targeted takes nothing, not even splash.
  if (!r.targeting_check.allowed) {
    // `degree` may still say success here while `hit` is not set, so callers must go by `hit` or
    // `targeting_failed`.
    r.targeting_failed = true;
    return r;
  }

  // 6-7.
  r.hit = r.degree >= CE::SUCCESS;
  r.critical = r.degree == CE::CRITICAL_SUCCESS;
  const StrikeOptions o = read_damage_options(*weapon, found);
  const std::string selected_type = weapon->selected_damage_type(o.alternate_damage_type);
  // A reference to one of two locals that both live until the function returns. A given type wins
  // even when empty.
  const std::string& splash_type = o.splash_type_given ? o.splash_type : selected_type;
  std::vector<PF2eDamageInstance> packets;

  if (!r.hit) {
    // 8: only the primary target's splash (a failure, not a critical failure).
    const PF2eSplashDamage::Result splash =
        o.splash > 0 ? splash_for(o, splash_type, r.degree, {}) : PF2eSplashDamage::Result();
    // After a critical failure there is no primary splash packet, so the resolver below gets an
    // empty list.
    add_primary_splash(splash, packets);
    r.splash_damage_packets = splash.packets;
    r.damage_resolution = PF2eDamageResolver::resolve(packets, defenses, false);
    return r;
  }

  // 9: weapon damage, recomputed with the fatal roll on a doubled hit.
  const PF2eModifierList damage_modifiers = found.modifiers(DAMAGE_MODIFIERS);
  // Critical immunity stops the doubling only. `r.critical` stays true, so the critical trait dice
  // and the specialization below still run.
  const bool doubled = r.critical && !defenses.critical_immunity;
  // A hit deals at least 1, however large the penalties. The floor comes before doubling, so a
  // doubled hit has a base of at least 2.
  r.normal_damage =
      std::max<int64_t>(1, weapon->damage_total(damage_roll, attributes, damage_modifiers, thrown));
  if (doubled) {
    // Replaces the normal total instead of adding to it. Without a fatal roll the ordinary damage
    // roll is used again. A critical total of 9 gives `normal_damage` 9 and `base_damage` 18.
    r.normal_damage = std::max<int64_t>(
        1, weapon->critical_damage_total(damage_roll, attributes, damage_modifiers, thrown,
                                         found.whole(FATAL_DAMAGE_ROLL, damage_roll)));
    r.base_damage = 2 * r.normal_damage;
  } else {
    r.base_damage = r.normal_damage;
  }

  // 10: the target's packets; their order decides weaknesses and resistance ties.
  packets.reserve(6);
  // Example for a doubled hit with a critical total of 9, precision 4 and splash 3, and no other
  // extras: the packets are 18, 8 and 3, or 29 before defenses.
  packets.emplace_back(r.base_damage, selected_type, weapon_categories());
  if (o.precision_roll > 0)
    packets.push_back(PF2eDamageInstance::precision_damage(
        doubled ? 2 * o.precision_roll : o.precision_roll, selected_type, weapon_categories()));

  // Stays null unless the specialization runs; splash then gets an empty effect list and keeps its
  // base radius.
  const Array* spec_effects = nullptr;
  if (r.critical) {
    const Array* rolls = found.array(CRITICAL_TRAIT_DAMAGE_ROLLS);
    // Rolls are matched to dice by position and added as rolled, without doubling. With two dice
    // entries and rolls [7], the first makes a packet of 7 and the second, having no roll, makes
    // none.
    const auto dice = weapon->critical_trait_damage_dice(o.striking_dice_count);
    for (size_t i = 0; i < dice.size(); ++i) {
      const int64_t roll =
          rolls && int64_t(i) < rolls->size() ? rules::whole_number((*rolls)[int64_t(i)], 0) : 0;
      if (roll <= 0) continue;
      add_critical_trait_packet(roll, dice[i], packets);
      r.critical_trait_damage += roll;
    }
    if (o.critical_specialization) {
      // The specialization reads the caller's record with its own defaults.
      PF2eWeaponCriticalSpecialization::Result spec =
          PF2eWeaponCriticalSpecialization::resolve(weapon, options);
      r.critical_specialization_effects = std::move(spec.effects);
      // Points at the moved list inside `r`, not at `spec`, which is gone when this block ends
      // while the splash step still needs the effects.
      spec_effects = &r.critical_specialization_effects;
      r.critical_specialization_damage = spec.damage;
      // Damage meant for an adjacent creature must not count against this target. It is still
      // reported as a number in `critical_specialization_damage`.
      if (!spec.damage_to_adjacent_creature)
        for (PF2eDamageInstance& p : spec.damage_packets) packets.push_back(std::move(p));
      // Kept out of `packets`, so persistent damage is not part of this Strike's immediate total.
      r.persistent_damage_packets = std::move(spec.persistent_damage_packets);
    }
  }

  if (o.splash > 0) {
    PF2eSplashDamage::Result splash =
        splash_for(o, splash_type, r.degree, spec_effects ? *spec_effects : Array());
    // Has to come before the move on the next line, which empties the list it reads.
    add_primary_splash(splash, packets);
    r.splash_damage_packets = std::move(splash.packets);
  }

  // 11: doubling is already done, so no critical flag here.
  r.damage_resolution = PF2eDamageResolver::resolve(packets, defenses, false);
  return r;
}

// Takes a null weapon as resolve does, and then returns a full record with the reason
// "missing_weapon".
Dictionary PF2eStrikeResolver::resolve_record(const PF2eWeapon* weapon,
                                              const PF2eAttributes* attributes,
                                              int64_t proficiency_rank, int64_t level,
                                              int64_t target_ac, int64_t die_roll,
                                              int64_t damage_roll, const Dictionary& options) {
  return resolve(weapon, attributes, proficiency_rank, level, target_ac, die_roll, damage_roll,
                 options)
      .to_dictionary();
}

}  // namespace vellicor
