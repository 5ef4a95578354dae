/*
 * Builds three scenes that drive the real forge into a fixed state by replaying ordinary calls on
 * it. Each builder wraps the forge scene in a holder node and hands it a setup callback, which the
 * holder runs from its _ready. Each callback configures the forge first, then strikes it, and ends
 * in a held, finished or broken state.
 */
#include "forge_ui/procedural_sword_forge_dev_scenes.h"

#include <functional>

#include "engine/ui/control.h"
#include "forge_ui/procedural_sword_forge.h"

namespace vellicor {

using engine::Vector2;

namespace {

// The middle of the live blade at a length fraction, in blade units.
Vector2 blade_point(const ProceduralSwordForge& forge, double fraction) {
  // Pairs a point of one edge with the point across from it, counted from the other end of the
  // outline. With 22 points and fraction 0.3, n is 11, i is 3 and its partner is point 18.
  const std::vector<Vector2> poly = forge.get_live_polygon();
  if (poly.size() < 4) return Vector2();
  const size_t n = poly.size() / 2;
  const size_t i = size_t(fraction * double(n - 1) + 0.5);
  return (poly[i] + poly[poly.size() - 1 - i]) * 0.5;
}

// Holds the forge scene and sets it up once the forge has started.
class ForgeStateScene : public engine::Control {
 public:
  ForgeStateScene(std::string name, std::function<void(ProceduralSwordForge&)> setup)
      : engine::Control(std::move(name)), setup_(std::move(setup)) {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    set_mouse_filter(MOUSE_FILTER_IGNORE);
    add_child_node(build_procedural_sword_forge_scene());
  }
  void _ready() override {
    if (auto* forge = get_node_as<ProceduralSwordForge>("ProceduralSwordForge")) setup_(*forge);
  }

 private:
  std::function<void(ProceduralSwordForge&)> setup_;
};

// Reads the outline anew for each blow, so the aim follows the shape the earlier blows left.
void strike(ProceduralSwordForge& forge, double fraction, double power) {
  forge.aim_at_blade_point(blade_point(forge, fraction));
  forge.set_swing_power(power);
  forge.strike_at_current_power();
}

}  // namespace

std::unique_ptr<engine::Node> build_forge_held_dev_scene() {
  return std::make_unique<ForgeStateScene>("ForgeHeldDev", [](ProceduralSwordForge& forge) {
    forge.configure_forge(nullptr, {{"forge_heat", 0.78}}, 8201);
    for (double f : {0.3, 0.45, 0.6}) strike(forge, f, 0.6);
    forge.set_edge_strike_enabled(true);
    // Slowed so the gauge stays near the power it was set to.
    forge.swing_speed_multiplier = 0.25;
    forge.begin_strike_hold_at_blade_point(blade_point(forge, 0.58));
    // Set after the hold begins, because beginning a hold puts the power back to its minimum.
    forge.set_swing_power(0.62);
  });
}

std::unique_ptr<engine::Node> build_forge_finished_dev_scene() {
  return std::make_unique<ForgeStateScene>("ForgeFinishedDev", [](ProceduralSwordForge& forge) {
    forge.configure_forge(nullptr, {{"forge_heat", 0.72}}, 8124);
    for (double f : {0.2, 0.4, 0.6, 0.8, 0.5}) strike(forge, f, 0.55);
    forge.finish_forging();
  });
}

std::unique_ptr<engine::Node> build_forge_broken_dev_scene() {
  return std::make_unique<ForgeStateScene>("ForgeBrokenDev", [](ProceduralSwordForge& forge) {
    forge.configure_forge(nullptr, {{"forge_heat", 0.0}, {"break_integrity_threshold", 0.3}}, 4242);
    // The cap of 400 blows ends the loop even if the blade never breaks.
    for (int i = 0; i < 400 && !forge.is_finished(); ++i) strike(forge, 0.5, 1.0);
  });
}

}  // namespace vellicor
