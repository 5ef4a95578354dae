// The whole content table drawn, encoded and written on one core: the build
// runs this on every clean build, and it is to stay within 20 s. Also the
// costliest single rows, to see where the time goes.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "content/content_table.h"

namespace {

using namespace vellicor::content;

std::string scratch_root() {
  return (std::filesystem::temp_directory_path() /
          ("vellicor_content_bench_" + std::to_string(::getpid())))
      .string();
}

void BM_WholeTableOneCore(benchmark::State& state) {
  std::string root = scratch_root();
  for (auto _ : state) {
    std::string error;
    bool ok = generate_content(root, 1, "", &error);
    if (!ok) state.SkipWithError(error.c_str());
  }
  std::filesystem::remove_all(root);
  state.counters["files"] = double(content_table().size());
}
BENCHMARK(BM_WholeTableOneCore)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Row(benchmark::State& state, const char* path) {
  for (const ContentEntry& e : content_table()) {
    if (e.path != path) continue;
    for (auto _ : state) {
      std::string error;
      auto bytes = make_content(e, &error);
      benchmark::DoNotOptimize(bytes.data());
    }
    return;
  }
  state.SkipWithError("no such row");
}
BENCHMARK_CAPTURE(BM_Row, start_screen_sky, "assets/generated/main_menu/layers/sky.png")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    BM_Row, workshop_floor_webp,
    "docs/reference/top_down_workshop_parallax/top_down_workshop_floor_layer_sennick_source.webp")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Row, hero_attack_frame,
                  "assets/generated/characters/melee/sword/attack/sword_combo_0069.png")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Row, relief_symbols, "data/relief_symbols.json")
    ->Unit(benchmark::kMillisecond);

}  // namespace
