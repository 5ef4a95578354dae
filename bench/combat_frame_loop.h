// What the battle frame benches share: the battle scene opened in an
// offscreen frame, and a critical Strike played again and again.
#pragma once

#include "combat_ui/combat_background.h"
#include "combat_ui/combat_event_bus.h"
#include "offscreen_frame.h"

namespace vellicor::bench {

inline bool open_battle(OffscreenFrame& f) {
  register_all_scenes(f.scenes);
  return f.open("scenes/combat/combat_ui_state") != nullptr;
}

// The critical Strike is played again every eight frames (well inside its
// 0.18 s impact frame and the texts' 0.84 s), the texts of the one before
// taken away first, so every frame shows the same effects.
class CriticalStrikeLoop {
 public:
  explicit CriticalStrikeLoop(engine::Node* scene)
      : root_(dynamic_cast<CombatBackground*>(scene)),
        bus_(root_ ? root_->get_combat_event_bus() : nullptr) {}

  bool ready() const { return bus_ != nullptr; }
  CombatBackground* root() const { return root_; }
  bool replay_due() const { return frame_ % 8 == 0; }

  void replay() {
    for (int i = root_->get_child_count() - 1; i >= 0; --i) {
      engine::Node* child = root_->get_child(i);
      if (child->get_meta("combat_floating_text", false).as_bool()) root_->remove_child(child);
    }
    // An attacker without a mark: every step plays at once.
    root_->play_attack_event("bench_attacker", "blob_a", crit_);
    bus_->play_event(status_);
  }

  void frame(OffscreenFrame& f) {
    ++frame_;
    f.frame();
  }

 private:
  CombatBackground* root_;
  CombatEventBus* bus_;
  int64_t frame_ = 0;
  const engine::Dictionary crit_{{"hit", true}, {"critical", true}, {"damage", 14}};
  const engine::Dictionary status_{
      {"type", "status_feedback"},
      {"steps", engine::Array{engine::Dictionary{
                    {"type", "floating_text"}, {"target_id", "blob_b"}, {"text", "Prone"}}}}};
};

}  // namespace vellicor::bench
