#include "rules/pf2e_strike_resolver.h"

#include <algorithm>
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

PF2eModifierList modifier_list(const Dictionary& options, const char* key) {
  const Variant* v = options.find(key);
  return v ? PF2eModifier::list_from_variant(*v) : PF2eModifierList();
}

// A splash amount: true counts 1, false 0, a number itself (below 0 counts 0).
// Anything else is not an amount at all.
bool splash_amount(const Variant& v, int64_t& out) {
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
  bool splash_type_given = false;
  std::string primary_target_id = "primary_target";
  std::vector<std::string> nearby_target_ids;
};

StrikeOptions read_damage_options(const PF2eWeapon& weapon, const Dictionary& options) {
  StrikeOptions o;
  o.alternate_damage_type = rules::text(options, "alternate_damage_type", "");
  o.thrown = rules::flag(options, "thrown", false);
  o.precision_roll = std::max<int64_t>(0, rules::whole_number(options, "precision_damage_roll", 0));
  o.striking_dice_count = rules::whole_number(options, "striking_dice_count", 1);
  o.critical_specialization = rules::flag(options, "critical_specialization", false);

  const Variant* given = options.find("splash_damage");
  if (!given || !splash_amount(*given, o.splash)) {
    o.splash = 0;
    const Variant trait = weapon.trait_value("splash");
    splash_amount(trait, o.splash);
  }
  if (const Variant* t = options.find("splash_damage_type"); t && t->is_string()) {
    o.splash_type = *t->string_ptr();
    o.splash_type_given = true;
  }
  if (const Variant* id = options.find("primary_target_id"))
    PF2eSplashDamage::id_text(*id, o.primary_target_id);
  const Variant* nearby = options.find("nearby_target_ids");
  if (!nearby || !nearby->is_array()) nearby = options.find("splash_target_ids");
  if (nearby) o.nearby_target_ids = PF2eSplashDamage::id_list(*nearby);
  return o;
}

PF2eSplashDamage::Result splash_for(const StrikeOptions& o, const std::string& splash_type,
                                    int degree, const Array& effects) {
  PF2eSplashDamage::Request q;
  q.splash_damage = o.splash;
  q.damage_type = splash_type;
  q.degree = degree;
  q.primary_target_id = o.primary_target_id;
  q.nearby_target_ids = o.nearby_target_ids;
  q.critical_specialization_effects = effects;
  return PF2eSplashDamage::compute(q);
}

void add_primary_splash(const PF2eSplashDamage::Result& splash,
                        std::vector<PF2eDamageInstance>& packets) {
  for (const PF2eSplashDamage::Packet& p : splash.packets)
    if (p.primary)
      packets.emplace_back(p.amount, p.damage_type, std::vector<std::string>{"splash"});
}

Array packet_records(const std::vector<PF2eDamageInstance>& packets) {
  Array out;
  out.reserve(int64_t(packets.size()));
  for (const PF2eDamageInstance& p : packets) out.push_back(p.to_dictionary());
  return out;
}

}  // namespace

Dictionary StrikeResolution::to_dictionary() const {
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
  const DamageDefenses defenses =
      DamageDefenses::from_dictionary(rules::dict(options, "target_defenses"));
  r.damage_resolution.critical_immunity = defenses.critical_immunity;

  // 1-2: effective armour class and the visibility options with overrides.
  const Variant* ac_modifiers = options.find("target_ac_modifiers");
  const int64_t effective_ac =
      rules::clamp_number(target_ac) +
      (ac_modifiers && ac_modifiers->is_array()
           ? PF2eStatistic::stacked_modifier_total(*ac_modifiers->array_ptr())
           : 0);
  Dictionary visibility_options = rules::dict(options, "visibility_options");
  if (const Variant* v = options.find("guessed_space")) visibility_options.set("guessed_space", *v);
  if (const Variant* v = options.find("area_effect")) visibility_options.set("area_effect", *v);
  if (const Variant* v = options.find("visibility_secret_roll"))
    visibility_options.set("secret_roll", *v);
  r.targeting_check = PF2eVisibility::check(
      rules::text(options, "visibility_state", PF2eVisibility::OBSERVED),
      rules::whole_number(options, "visibility_flat_roll", 0), visibility_options);

  if (!weapon) {
    // Nothing to strike with: no attack is made, reported like a Strike
    // whose targeting failed.
    const int64_t roll = rules::clamp_number(die_roll);
    r.attack = CheckRecord{roll, 0, roll, effective_ac, CE::FAILURE};
    r.degree = CE::FAILURE;
    r.targeting_failed = true;
    r.reason = "missing_weapon";
    return r;
  }

  // 3-4: the attack check.
  const bool thrown = rules::flag(options, "thrown", false);
  r.attack_modifier = weapon->strike_modifier(
      attributes, proficiency_rank, level, rules::whole_number(options, "attack_number", 1),
      rules::flag(options, "prefer_finesse", false), modifier_list(options, "attack_modifiers"),
      rules::whole_number(options, "distance", -1), thrown);
  r.attack = CE::resolve_check(die_roll, r.attack_modifier, effective_ac);
  r.degree = r.attack.degree;

  // 5: a target that cannot be targeted takes nothing, not even splash.
  if (!r.targeting_check.allowed) {
    r.targeting_failed = true;
    return r;
  }

  // 6-7.
  r.hit = r.degree >= CE::SUCCESS;
  r.critical = r.degree == CE::CRITICAL_SUCCESS;
  const StrikeOptions o = read_damage_options(*weapon, options);
  const std::string selected_type = weapon->selected_damage_type(o.alternate_damage_type);
  const std::string& splash_type = o.splash_type_given ? o.splash_type : selected_type;
  std::vector<PF2eDamageInstance> packets;

  if (!r.hit) {
    // 8: only the primary target's splash (a failure, not a critical failure).
    const PF2eSplashDamage::Result splash =
        o.splash > 0 ? splash_for(o, splash_type, r.degree, {}) : PF2eSplashDamage::Result();
    add_primary_splash(splash, packets);
    r.splash_damage_packets = splash.packets;
    r.damage_resolution = PF2eDamageResolver::resolve(packets, defenses, false);
    return r;
  }

  // 9: weapon damage, recomputed with the fatal roll on a doubled hit.
  const PF2eModifierList damage_modifiers = modifier_list(options, "damage_modifiers");
  const bool doubled = r.critical && !defenses.critical_immunity;
  r.normal_damage =
      std::max<int64_t>(1, weapon->damage_total(damage_roll, attributes, damage_modifiers, thrown));
  if (doubled) {
    r.normal_damage =
        std::max<int64_t>(1, weapon->critical_damage_total(
                                 damage_roll, attributes, damage_modifiers, thrown,
                                 rules::whole_number(options, "fatal_damage_roll", damage_roll)));
    r.base_damage = 2 * r.normal_damage;
  } else {
    r.base_damage = r.normal_damage;
  }

  // 10: the target's packets; their order decides weaknesses and resistance ties.
  packets.reserve(6);
  packets.emplace_back(r.base_damage, selected_type,
                       std::vector<std::string>{"physical", "weapon"});
  if (o.precision_roll > 0)
    packets.push_back(PF2eDamageInstance::precision_damage(
        doubled ? 2 * o.precision_roll : o.precision_roll, selected_type, {"physical", "weapon"}));

  Array spec_effects;
  if (r.critical) {
    const Variant* rolls_value = options.find("critical_trait_damage_rolls");
    const Array* rolls = rolls_value ? rolls_value->array_ptr() : nullptr;
    const auto dice = weapon->critical_trait_damage_dice(o.striking_dice_count);
    for (size_t i = 0; i < dice.size(); ++i) {
      const int64_t roll =
          rolls && int64_t(i) < rolls->size() ? rules::whole_number((*rolls)[int64_t(i)], 0) : 0;
      if (roll <= 0) continue;
      packets.emplace_back(
          roll, dice[i].damage_type,
          std::vector<std::string>{"physical", "weapon", "critical_trait", dice[i].source});
      r.critical_trait_damage += roll;
    }
    if (o.critical_specialization) {
      // The specialization reads the caller's record with its own defaults.
      PF2eWeaponCriticalSpecialization::Result spec =
          PF2eWeaponCriticalSpecialization::resolve(weapon, options);
      spec_effects = spec.effects;
      r.critical_specialization_effects = spec.effects;
      r.critical_specialization_damage = spec.damage;
      if (!spec.damage_to_adjacent_creature)
        for (PF2eDamageInstance& p : spec.damage_packets) packets.push_back(std::move(p));
      r.persistent_damage_packets = std::move(spec.persistent_damage_packets);
    }
  }

  if (o.splash > 0) {
    PF2eSplashDamage::Result splash = splash_for(o, splash_type, r.degree, spec_effects);
    add_primary_splash(splash, packets);
    r.splash_damage_packets = std::move(splash.packets);
  }

  // 11: doubling is already done, so no critical flag here.
  r.damage_resolution = PF2eDamageResolver::resolve(packets, defenses, false);
  return r;
}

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
