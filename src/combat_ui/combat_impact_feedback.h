// The three screen effects of a critical hit, drawn in screen space above
// the battle and not moved by its camera: the impact frame (a full-screen
// shader effect centred on the struck unit), the camera flash (a fading
// tint) and the camera shake (a decaying offset it reports for the battle
// camera to apply). Its only picture is one full-screen rectangle,
// `Overlay`, whose look is the shader material the scene gives it; without
// one the rectangle shows plain white while an effect runs.
//
// Times are in seconds, strengths in pixels, the impact centre is a screen
// point scaled to 0..1. Each play call restarts only its own effect; all
// three end by themselves. Non-finite inputs never reach the state:
// durations count as the 0.001 s floor, intensities and strengths take
// their defaults, a centre coordinate keeps its value, a frame delta
// counts as 0.
#pragma once

#include <memory>
#include <string>

#include "engine/canvas/canvas_layer.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class ColorRect;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

class CombatImpactFeedback : public engine::CanvasLayer {
 public:
  static constexpr const char* OVERLAY_NAME = "Overlay";
  static constexpr const char* IMPACT_SHADER_MODE = "screen_sampled_manga";
  static constexpr double MIN_DURATION = 0.001;
  static constexpr engine::Vector2 DEFAULT_VIEWPORT_SIZE{1152, 648};
  static constexpr engine::Vector2 DEFAULT_IMPACT_CENTER{0.58, 0.55};
  static constexpr double DEFAULT_SHADER_SEED = 20260620.0;
  // The text whose hash seeds a step without a target.
  static constexpr const char* FALLBACK_SEED_TEXT = "hit";

  // Exported settings: callers read and write them directly.
  double impact_frame_alpha = 0.96;
  engine::Color flash_color{1.0, 0.92, 0.7, 1.0};
  // Used when a flash is asked for with a negative intensity.
  double flash_default_intensity = 0.38;
  double max_shake_strength = 18.0;

  CombatImpactFeedback();
  explicit CombatImpactFeedback(std::string name);
  ~CombatImpactFeedback() override;
  std::string get_class_name() const override { return "CombatImpactFeedback"; }

  // (offset) whenever the shake offset changes, its return to zero included;
  // an idle layer emits nothing.
  engine::Signal<engine::Vector2> camera_offset_changed;

  // Each axis at least 1; sizes the overlay.
  void set_viewport_size(engine::Vector2 size);
  // Reads "impact_center" (else "impact_uv"), "impact_intensity" (else
  // "slash_intensity"), "seed" and "target_id" from the step.
  void play_impact_frame(double duration, const engine::Dictionary& step = {});
  // A negative intensity takes flash_default_intensity; the step is not read.
  void play_camera_flash(double duration, double intensity = -1.0,
                         const engine::Dictionary& step = {});
  // Reads "seed" and "target_id"; the first displacement goes out at once.
  void play_camera_shake(double strength, double duration, const engine::Dictionary& step = {});
  // The per-frame advance; _process calls it with the frame's delta.
  void advance_feedback(double delta);

  engine::Vector2 get_camera_offset() const { return camera_offset_; }
  engine::Vector2 get_viewport_size() const { return viewport_size_; }
  engine::Vector2 get_impact_center() const { return impact_center_; }
  double get_shader_seed() const { return shader_seed_; }
  double get_impact_intensity() const;
  double get_flash_alpha() const;
  // The inspection record: "impact_frame_active", "camera_flash_active",
  // "camera_shake_active", "impact_shader_active", "impact_shader_mode",
  // "impact_frame_alpha", "impact_intensity", "slash_intensity",
  // "impact_center", "impact_uv", "camera_flash_alpha", "camera_offset",
  // "viewport_size", "impact_remaining", "flash_remaining", "shake_remaining".
  engine::Dictionary get_feedback_state() const;
  // The overlay rectangle (null before the layer entered a tree).
  engine::ColorRect* get_overlay() const;

  void _ready() override;
  void _process(double delta) override;

 private:
  void sync_shader_parameters();
  void update_overlay_visibility();
  void update_camera_offset();
  void redraw();
  bool has_shader_material() const;
  double step_seed(const engine::Dictionary& step, bool absolute) const;
  void parse_impact_center(const engine::Variant& value);

  engine::NodeRef<engine::ColorRect> overlay_;
  std::shared_ptr<engine::ShaderMaterial> material_;

  engine::Vector2 viewport_size_ = DEFAULT_VIEWPORT_SIZE;

  double impact_duration_ = 0.0;
  double impact_remaining_ = 0.0;
  engine::Vector2 impact_center_ = DEFAULT_IMPACT_CENTER;
  double impact_base_intensity_ = 1.0;
  double shader_seed_ = DEFAULT_SHADER_SEED;

  double flash_duration_ = 0.0;
  double flash_remaining_ = 0.0;
  double flash_intensity_ = 0.0;

  double shake_duration_ = 0.0;
  double shake_remaining_ = 0.0;
  double shake_strength_ = 0.0;
  double shake_phase_ = 0.0;
  double shake_seed_ = 0.0;

  engine::Vector2 camera_offset_;
};

}  // namespace vellicor
