// One frame of scenes/dev/dice_roll at 1280×720 on the offscreen GL context
// while the three dice of its first roll tumble (target: at most 4 ms of
// CPU): the overlay's advance, its redraw, the 3D pass of its viewport and
// the canvas.
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_ui_scenes.h"
#include "offscreen_frame.h"

using namespace vellicor::engine;

namespace {

void BM_DiceRollFrame1280x720(benchmark::State& state) {
  if (!vellicor::bench::gl_or_skip(state)) return;
  vellicor::bench::OffscreenFrame f;
  vellicor::register_combat_ui_scenes(f.scenes);
  Node* scene = f.open("scenes/dev/dice_roll");
  auto* overlay = scene->find_child("DiceRollOverlay", true);
  auto* dice = dynamic_cast<vellicor::CombatDiceRollOverlay*>(overlay);
  if (!dice) {
    state.SkipWithError("the scene has no dice roll overlay");
    return;
  }
  const Dictionary roll = [&] {
    f.tree.step(1.0 / 60);
    Dictionary r = dice->get_roll_snapshot();
    r.erase("dice");
    Array requests;
    for (const Variant& d : dice->get_roll_snapshot().get_array("dice")) {
      const Dictionary record = d.as_dict();
      requests.push_back(Dictionary{{"sides", record.get_int("sides")},
                                    {"kind", record.get_string("kind")},
                                    {"value", record.get_int("value")}});
    }
    r.set("dice", requests);
    return r;
  }();
  // The scene's own 2.5 s timer would bring in the four-dice roll.
  scene->set_process(false);
  auto restart = [&] {
    dice->show_roll(roll);
    dice->advance_roll_animation(0.3);
    f.tree.step(1.0 / 60);
  };
  restart();
  glFinish();
  for (auto _ : state) {
    // Keep the dice rolling: start over before the rolling phase ends.
    if (dice->get_elapsed() > 0.78) {
      state.PauseTiming();
      restart();
      glFinish();
      state.ResumeTiming();
    }
    f.frame();
  }
  state.counters["dice"] = double(dice->get_roll_snapshot().get_array("dice").size());
  state.counters["draw_calls"] = f.draw_calls();
}
BENCHMARK(BM_DiceRollFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
