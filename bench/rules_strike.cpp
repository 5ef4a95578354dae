// One complete Strike: a critical hit of a splash weapon with precision
// damage, critical specialization and nearby targets, against a target with
// two resistances. Options are built once, as a caller holding its record would.
#include <benchmark/benchmark.h>

#include "rules/pf2e_modifier.h"
#include "rules/pf2e_strike_resolver.h"

namespace {

using vellicor::PF2eAttributes;
using vellicor::PF2eModifier;
using vellicor::PF2eStrikeResolver;
using vellicor::PF2eWeapon;
using vellicor::StrikeResolution;
using vellicor::engine::Array;
using vellicor::engine::Dictionary;

const PF2eWeapon& bomb() {
  static const PF2eWeapon w("Fire Bomb", "ranged", "martial", "bomb", "1", 1, 8, "fire",
                            Dictionary{{"splash", 3}, {"deadly", 8}}, 20);
  return w;
}

const PF2eAttributes& attributes() {
  static const PF2eAttributes a(Dictionary{{"strength", 2}, {"dexterity", 4}});
  return a;
}

Dictionary strike_options() {
  return Dictionary{
      {"attack_number", 1},
      {"distance", 15},
      {"attack_modifiers", Array{PF2eModifier::bonus(1, "item").to_dictionary()}},
      {"target_ac_modifiers", Array{PF2eModifier::penalty(2, "circumstance").to_dictionary()}},
      {"target_defenses", Dictionary{{"resistances", Dictionary{{"fire", 5}, {"splash", 2}}},
                                     {"weaknesses", Dictionary{{"cold", 3}}}}},
      {"visibility_state", "concealed"},
      {"visibility_flat_roll", 12},
      {"precision_damage_roll", 4},
      {"critical_trait_damage_rolls", Array{6}},
      {"critical_specialization", true},
      {"primary_target_id", "blob_a"},
      {"nearby_target_ids", Array{"blob_b", "blob_c"}},
  };
}

void BM_StrikeWithSplashAndTwoResistances(benchmark::State& state) {
  const Dictionary options = strike_options();
  for (auto _ : state) {
    StrikeResolution r =
        PF2eStrikeResolver::resolve(&bomb(), &attributes(), 2, 5, 20, 20, 6, options);
    benchmark::DoNotOptimize(r.damage_resolution.total);
  }
}
BENCHMARK(BM_StrikeWithSplashAndTwoResistances)->Unit(benchmark::kMicrosecond);

// The same Strike handed back as its record, as the ability resolver keeps it.
void BM_StrikeRecordWithSplashAndTwoResistances(benchmark::State& state) {
  const Dictionary options = strike_options();
  for (auto _ : state) {
    Dictionary d =
        PF2eStrikeResolver::resolve_record(&bomb(), &attributes(), 2, 5, 20, 20, 6, options);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_StrikeRecordWithSplashAndTwoResistances)->Unit(benchmark::kMicrosecond);

}  // namespace
