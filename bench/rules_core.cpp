// Rules core hot paths: a check (goal under 100 ns), stacking 8 modifiers
// (goal under 200 ns), a full Strike damage result against defenses with 3
// resistances (goal under 2 us), and the bounded resistance assignment on
// 12 broad entries over 6 packets, with its step count.
#include <benchmark/benchmark.h>

#include <vector>

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_creature_builder.h"
#include "rules/pf2e_damage_resolver.h"
#include "rules/pf2e_resistance_assignment.h"
#include "rules/pf2e_statistic.h"

namespace {

using namespace vellicor;
using engine::Array;
using engine::Dictionary;

void BM_ResolveCheck(benchmark::State& state) {
  int64_t die = 1;
  for (auto _ : state) {
    CheckRecord r = PF2eCheckEngine::resolve_check(die, 7, 18);
    benchmark::DoNotOptimize(r);
    die = die == 20 ? 1 : die + 1;
  }
}
BENCHMARK(BM_ResolveCheck);

std::vector<PF2eModifier> eight_modifiers() {
  return {PF2eModifier(1, "status", "bless"),
          PF2eModifier(-2, "status", "frightened"),
          PF2eModifier(-1, "status", "sickened"),
          PF2eModifier(2, "item", "+2 sword"),
          PF2eModifier(1, "item", "rune"),
          PF2eModifier(-2, "circumstance", "prone"),
          PF2eModifier(1, "circumstance", "flanking"),
          PF2eModifier(-1, "untyped", "range")};
}

void BM_StackedModifierTotal8(benchmark::State& state) {
  const std::vector<PF2eModifier> mods = eight_modifiers();
  for (auto _ : state) benchmark::DoNotOptimize(PF2eStatistic::stacked_modifier_total(mods));
}
BENCHMARK(BM_StackedModifierTotal8);

// The same eight as {amount, type, source} records, as fixtures carry them.
void BM_StackedModifierTotal8Records(benchmark::State& state) {
  Array mods;
  for (const PF2eModifier& m : eight_modifiers()) mods.push_back(m.to_dictionary());
  for (auto _ : state) benchmark::DoNotOptimize(PF2eStatistic::stacked_modifier_total(mods));
}
BENCHMARK(BM_StackedModifierTotal8Records);

PF2eCreatureProfile attacker() {
  return PF2eCreatureBuilder::from_dictionary(Dictionary{
      {"name", "Brass"},
      {"attributes", Dictionary{{"strength", 4}}},
      {"conditions", Array{Dictionary{{"name", "enfeebled"}, {"value", 1}}}},
      {"attacks",
       Dictionary{{"longsword",
                   Dictionary{{"proficiency", "trained"},
                              {"damage", Dictionary{{"dice_total", 5},
                                                    {"die_size", 8},
                                                    {"type", "slashing"},
                                                    {"categories", Array{"physical", "weapon"}},
                                                    {"item_bonus", 1}}}}}}},
  });
}

Dictionary three_resistances() {
  return Dictionary{
      {"resistances",
       Dictionary{{"physical", Dictionary{{"value", 5}, {"except", Array{"adamantine"}}}},
                  {"slashing", 3},
                  {"all", 2}}},
      {"weaknesses", Dictionary{{"cold_iron", 2}}},
  };
}

// As the encounter calls it: the target's defenses record read on each hit.
void BM_StrikeDamageResult3Resistances(benchmark::State& state) {
  const PF2eCreatureProfile p = attacker();
  const Dictionary defenses = three_resistances();
  for (auto _ : state) {
    DamageResolution r = p.strike_damage_result("longsword", true, defenses);
    benchmark::DoNotOptimize(r.total);
  }
}
BENCHMARK(BM_StrikeDamageResult3Resistances);

// The same with the defenses read once beforehand.
void BM_StrikeDamageResult3ResistancesTyped(benchmark::State& state) {
  const PF2eCreatureProfile p = attacker();
  const DamageDefenses defenses = DamageDefenses::from_dictionary(three_resistances());
  for (auto _ : state) {
    DamageResolution r = p.strike_damage_result("longsword", true, defenses);
    benchmark::DoNotOptimize(r.total);
  }
}
BENCHMARK(BM_StrikeDamageResult3ResistancesTyped);

// Twelve entries that each fit all six packets; the plain recursion would
// evaluate 7^12 (about 1.4e10) candidates.
void BM_ResistanceAssignment12Broad6Packets(benchmark::State& state) {
  std::vector<std::vector<ResistanceCandidate>> entries(12);
  for (auto& list : entries)
    for (int p = 0; p < 6; ++p) list.push_back(ResistanceCandidate{{p}, 5});
  int64_t steps = 0;
  for (auto _ : state) {
    ResistanceAssignment a = assign_resistances(entries, 6);
    steps = a.steps;
    benchmark::DoNotOptimize(a.total);
  }
  state.counters["steps"] = double(steps);
}
BENCHMARK(BM_ResistanceAssignment12Broad6Packets)->Unit(benchmark::kMicrosecond);

// The same through the resolver from a defenses record of twelve broad labels.
void BM_Resolve12BroadResistances6Packets(benchmark::State& state) {
  const std::vector<std::string> broad = {"physical",  "weapon",     "magical", "silver",
                                          "cold_iron", "adamantine", "holy",    "unholy",
                                          "spell",     "elemental",  "mundane"};
  std::vector<PF2eDamageInstance> packets;
  for (const char* type : {"slashing", "piercing", "bludgeoning", "fire", "cold", "acid"})
    packets.emplace_back(10, type, broad);
  Dictionary resistances{{"all", 5}};
  for (const std::string& label : broad) resistances.set(label, 5);
  const DamageDefenses defenses =
      DamageDefenses::from_dictionary(Dictionary{{"resistances", resistances}});
  for (auto _ : state) {
    DamageResolution r = PF2eDamageResolver::resolve(packets, defenses);
    benchmark::DoNotOptimize(r.total);
  }
}
BENCHMARK(BM_Resolve12BroadResistances6Packets)->Unit(benchmark::kMicrosecond);

}  // namespace
