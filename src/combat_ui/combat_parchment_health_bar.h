// The parchment health bar a unit overlay may carry as its "HealthBar"
// child: a bar whose look comes from the health-bar shader, fed with the hit
// points, the colours and the paper wear. Without the shader it draws a plain
// bar in its own colours, so the health still reads.
//
// Coordinates: the node stands at the bar's top-left corner; the bar spans
// (0, 0) to `bar_size`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Shader;
}  // namespace vellicor::engine

namespace vellicor {

class CombatParchmentHealthBar : public engine::Node2D {
 public:
  CombatParchmentHealthBar();
  explicit CombatParchmentHealthBar(std::string name);
  std::string get_class_name() const override { return "CombatParchmentHealthBar"; }

  // --- settings (read and write directly; a redraw pushes them) -----------
  engine::Vector2 bar_size{54, 7};
  int64_t current_hp = 1;
  int64_t max_hp = 1;
  engine::Color back_color{0.17, 0.07, 0.04, 0.92};
  engine::Color fill_color{0.5, 0.68, 0.27, 0.96};
  engine::Color low_fill_color{0.76, 0.22, 0.14, 0.96};
  engine::Color border_color{0.08, 0.04, 0.02, 0.95};
  double paper_wear = 0.34;
  engine::Color fill_ink_color{0.25, 0.18, 0.08, 1.0};
  // 0 ... 1; handed to the shader held in range.
  double fill_ink_strength = 0.43;
  // 0 ... 1.
  double fill_saturation_strength = 0.57;
  // 0.05 ... 1.
  double fill_brightness_limit = 0.65;
  double seed = 20260620.0;

  // The shader that paints the bar (null: the plain bar). A material is made
  // only when the shader differs from the one the node holds.
  void set_health_bar_shader(std::shared_ptr<engine::Shader> shader);
  const std::shared_ptr<engine::Shader>& get_health_bar_shader() const { return shader_; }

  // Moves the node to the rectangle's corner and takes its size.
  void set_bar_rect(engine::Rect2 rect);
  // max_hp = max(1, new_max_hp); current_hp clamped to 0 ... max_hp.
  void set_health(int64_t new_current_hp, int64_t new_max_hp);
  double get_health_ratio() const;

  // What the shader receives, with "shader_path" ("" without a shader).
  engine::Dictionary get_shader_parameters() const;

  void _ready() override;
  void _draw() override;

 private:
  void update_material();
  void push_parameters();

  std::shared_ptr<engine::Shader> shader_;
};

}  // namespace vellicor
