// Dictionary reads and writes: the record type every module border uses.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/variant.h"

namespace {

using vellicor::engine::Dictionary;
using vellicor::engine::Variant;

// Times filling an empty dictionary, reading every key back, and overwriting keys already present.
// Each bench builds its string keys before the timed loop, so formatting and allocating them is
// not measured. Items processed counts single key operations, which makes the per-item rates
// comparable across sizes.
std::vector<std::string> make_keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("key_" + std::to_string(i));
  return keys;
}

void BM_DictionarySet(benchmark::State& state) {
  const std::vector<std::string> keys = make_keys(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Constructed inside the loop, so every set inserts a new key, and the dictionary's growth and
    // destruction are timed too.
    Dictionary d;
    for (size_t i = 0; i < keys.size(); ++i) d.set(keys[i], Variant(int64_t(i)));
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DictionarySet)->Arg(8)->Arg(64)->Arg(1024);

void BM_DictionaryGet(benchmark::State& state) {
  const std::vector<std::string> keys = make_keys(static_cast<int>(state.range(0)));
  Dictionary d;
  for (size_t i = 0; i < keys.size(); ++i) d.set(keys[i], Variant(int64_t(i)));
  for (auto _ : state) {
    // Summing the values gives each read a use, so none can be optimised away.
    int64_t sum = 0;
    for (const std::string& k : keys) sum += d.get_int(k, 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DictionaryGet)->Arg(8)->Arg(64)->Arg(1024);

void BM_DictionaryOverwrite(benchmark::State& state) {
  const std::vector<std::string> keys = make_keys(64);
  Dictionary d;
  // Filled once beforehand, so the timed sets only replace values and never insert.
  for (const std::string& k : keys) d.set(k, Variant(0.0));
  double x = 0.0;
  for (auto _ : state) {
    for (const std::string& k : keys) d.set(k, Variant(x));
    x += 1.0;
  }
  benchmark::DoNotOptimize(d);
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_DictionaryOverwrite);

}  // namespace
