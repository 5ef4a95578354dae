// A forge scene in a scene tree of a known window size, with helpers that
// feed synthetic events through the tree, shared by the forge screen tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/render/draw_list.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "forge_ui/forge_draw_layer.h"
#include "forge_ui/procedural_sword_forge.h"

namespace vellicor::forge_test {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

inline void expect_rect(const Rect2& got, const Rect2& want, const std::string& what) {
  EXPECT_NEAR(got.position.x, want.position.x, 0.01) << what;
  EXPECT_NEAR(got.position.y, want.position.y, 0.01) << what;
  EXPECT_NEAR(got.size.x, want.size.x, 0.01) << what;
  EXPECT_NEAR(got.size.y, want.size.y, 0.01) << what;
}

class ForgeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Input::get().reset(); }

  ProceduralSwordForge* open(engine::Vector2i size = {1280, 720}) {
    tree.get_root()->set_size(size);
    auto scene = build_procedural_sword_forge_scene();
    forge = dynamic_cast<ProceduralSwordForge*>(scene.get());
    tree.set_current_scene(std::move(scene));
    tree.step(0.0);
    return forge;
  }

  Dictionary state() const { return forge->get_forge_state(); }
  // The screen's own drawing recorded afresh, back to front: its workshop,
  // then each layer drawn on a canvas item of its own.
  std::vector<engine::DrawCommand> drawing() const {
    forge->redraw_now();
    std::vector<engine::DrawCommand> out = forge->get_draw_list().commands();
    for (engine::Node* child : forge->get_children()) {
      if (auto* layer = dynamic_cast<ForgeDrawLayer*>(child)) {
        layer->redraw_now();
        const auto& more = layer->get_draw_list().commands();
        out.insert(out.end(), more.begin(), more.end());
      }
    }
    return out;
  }
  engine::Label* label(const char* name) const {
    return forge->get_node_as<engine::Label>(std::string("HUD/") + name);
  }
  engine::Button* button(const char* name) const {
    return forge->get_node_as<engine::Button>(std::string("HUD/") + name);
  }
  std::string toast() const { return label("FeedbackLabel")->get_text(); }

  // The screen point of the middle of the blade at a length fraction.
  Vector2 blade_point(double fraction) const {
    const std::vector<Vector2> poly = forge->get_live_polygon();
    const int n = int(poly.size()) / 2;
    const int i = int(std::lround(std::clamp(fraction, 0.0, 1.0) * (n - 1)));
    return (poly[size_t(i)] + poly[poly.size() - 1 - size_t(i)]) * 0.5;
  }
  Vector2 screen_point(double fraction) const {
    return forge->blade_to_screen(blade_point(fraction));
  }

  void key(engine::Key k, bool down = true, bool echo = false) {
    tree.dispatch_input(engine::InputEventKey(k, down, echo));
  }
  void mouse(Vector2 at, bool down, engine::MouseButton b = engine::MouseButton::LEFT) {
    engine::InputEventMouseButton e(b, down, at);
    tree.dispatch_input(e);
  }
  void touch(int finger, bool down, Vector2 at, bool canceled = false) {
    engine::InputEventScreenTouch t(finger, down, at);
    t.canceled = canceled;
    tree.dispatch_input(t);
  }
  void drag(int finger, Vector2 at) {
    engine::InputEventScreenDrag d;
    d.index = finger;
    d.position = at;
    tree.dispatch_input(d);
  }
  // A click in the middle of a HUD button, through the GUI router.
  void click(engine::Button* b) {
    const Vector2 at = b->get_global_rect().get_center();
    mouse(at, true);
    mouse(at, false);
  }
  std::vector<int> vibrations() const {
    std::vector<int> out;
    for (const auto& v : engine::Input::get().get_vibration_log()) out.push_back(v.duration_ms);
    return out;
  }
  // Strikes hard and cold until the blade breaks (a raised break threshold
  // makes it quick); the number of strikes it took, or -1.
  int break_blade() {
    forge->configure_forge(nullptr, {{"forge_heat", 0.0}, {"break_integrity_threshold", 0.3}},
                           4242);
    for (int i = 0; i < 400; ++i) {
      forge->aim_at_blade_point(blade_point(0.5));
      forge->set_swing_power(1.0);
      forge->strike_at_current_power();
      if (forge->is_finished()) return i + 1;
    }
    return -1;
  }

  engine::SceneTree tree;
  ProceduralSwordForge* forge = nullptr;
};

}  // namespace vellicor::forge_test
