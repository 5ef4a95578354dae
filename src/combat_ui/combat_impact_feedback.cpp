/*
 * Runs three independent countdowns and turns them into shader parameters and a camera offset. A
 * play call sets an effect's duration and remaining time to the same value; advance_feedback()
 * takes the frame's time off all three, and each output is worked out from remaining over
 * duration. Impact and flash share one overlay and its material, while the shake leaves both alone
 * and goes out through camera_offset_changed. The overlay and material are set up in _ready();
 * play calls made earlier only store their state.
 */
#include "combat_ui/combat_impact_feedback.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_event.h"
#include "engine/core/text.h"
#include "engine/render/shader_material.h"
#include "engine/scene/viewport.h"
#include "engine/ui/texture_rect.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2;

namespace {

double sanitized_duration(double duration) {
  // The floor keeps the duration above zero, so it can serve as a divisor and even a zero-length
  // effect lives until the next advance.
  if (!std::isfinite(duration)) return CombatImpactFeedback::MIN_DURATION;
  return std::max(duration, CombatImpactFeedback::MIN_DURATION);
}

// remaining / duration, held to 0..1; 0 once either is 0.
double remaining_ratio(double remaining, double duration) {
  if (remaining <= 0.0 || duration <= 0.0) return 0.0;
  return std::clamp(remaining / duration, 0.0, 1.0);
}

// A finite number under `key`, or nothing.
const Variant* finite_number(const Dictionary& d, const char* key) {
  const Variant* v = d.find(key);
  if (!v || !v->is_number() || !std::isfinite(v->as_float())) return nullptr;
  return v;
}

// A coordinate of a centre: finite values are held to 0..1, anything else
// keeps the current value.
float centre_coordinate(const Variant& v, float current) {
  if (!v.is_number()) return current;
  const double c = v.as_float();
  return std::isfinite(c) ? float(std::clamp(c, 0.0, 1.0)) : current;
}

}  // namespace

CombatImpactFeedback::CombatImpactFeedback() : CombatImpactFeedback("ImpactFeedback") {}
CombatImpactFeedback::CombatImpactFeedback(std::string name)
    : engine::CanvasLayer(std::move(name)) {}
CombatImpactFeedback::~CombatImpactFeedback() = default;

engine::ColorRect* CombatImpactFeedback::get_overlay() const {
  return overlay_.get();
}

void CombatImpactFeedback::_ready() {
  // An overlay from the scene is reused, which keeps the material given to it there; one created
  // here starts without that material.
  auto* overlay = dynamic_cast<engine::ColorRect*>(get_node_or_null(OVERLAY_NAME));
  if (!overlay) overlay = add_child(std::make_unique<engine::ColorRect>(OVERLAY_NAME));
  overlay_ = overlay;
  overlay->set_color(engine::Color(1, 1, 1, 1));
  overlay->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  overlay->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  // The parameters set here must belong to this layer alone, not to every
  // user of the scene's material.
  if (const auto& given = overlay->get_material()) {
    material_ = given->duplicate();
    overlay->set_material(material_);
  }
  if (const engine::Viewport* viewport = get_viewport()) {
    const engine::Rect2 visible = viewport->get_visible_rect();
    // An empty viewport leaves the size already held, at first the default 1152 by 648.
    if (visible.size.x > 0 && visible.size.y > 0) viewport_size_ = visible.size;
  }
  overlay->set_custom_minimum_size(viewport_size_);
  sync_shader_parameters();
  overlay->hide();
  set_process(true);
}

void CombatImpactFeedback::_process(double delta) {
  advance_feedback(delta);
}

void CombatImpactFeedback::set_viewport_size(Vector2 size) {
  // !(a >= 1) also catches NaN.
  viewport_size_ = Vector2(!(size.x >= 1.0f) ? 1.0f : size.x, !(size.y >= 1.0f) ? 1.0f : size.y);
  if (engine::ColorRect* overlay = overlay_.get()) overlay->set_custom_minimum_size(viewport_size_);
  sync_shader_parameters();
  redraw();
}

void CombatImpactFeedback::play_impact_frame(double duration, const Dictionary& step) {
  impact_duration_ = sanitized_duration(duration);
  impact_remaining_ = impact_duration_;
  // The first key wins by being present, even if its value can't be read; "impact_uv" is then not
  // tried. With neither key the centre of the previous impact stays.
  if (const Variant* centre = step.find("impact_center")) {
    parse_impact_center(*centre);
  } else if (const Variant* uv = step.find("impact_uv")) {
    parse_impact_center(*uv);
  }
  double base = 1.0;
  // Unlike the centre, an unusable "impact_intensity" does fall through to "slash_intensity", and
  // then to 1.
  if (const Variant* v = finite_number(step, "impact_intensity")) {
    base = v->as_float();
  } else if (const Variant* s = finite_number(step, "slash_intensity")) {
    base = s->as_float();
  }
  impact_base_intensity_ = std::clamp(base, 0.0, 1.0);
  // The shader gets the seed without its sign, so -5 and 5 look alike; the shake keeps the sign.
  shader_seed_ = step_seed(step, true);
  sync_shader_parameters();
  update_overlay_visibility();
  redraw();
}

void CombatImpactFeedback::play_camera_flash(double duration, double intensity,
                                             const Dictionary& step) {
  (void)step;
  flash_duration_ = sanitized_duration(duration);
  flash_remaining_ = flash_duration_;
  // A NaN or infinite intensity takes the default just as a negative one does. The default is a
  // public setting that may itself be non-finite, hence the second test below, which gives 0.
  double chosen = flash_default_intensity;
  if (std::isfinite(intensity) && intensity >= 0.0) chosen = intensity;
  flash_intensity_ = std::isfinite(chosen) ? std::clamp(chosen, 0.0, 1.0) : 0.0;
  sync_shader_parameters();
  update_overlay_visibility();
  redraw();
}

void CombatImpactFeedback::play_camera_shake(double strength, double duration,
                                             const Dictionary& step) {
  shake_duration_ = sanitized_duration(duration);
  shake_remaining_ = shake_duration_;
  // The limit is a public setting too, and a negative or non-finite one turns the shake off. With
  // the default limit a strength of 25 becomes 18.
  const double limit = std::isfinite(max_shake_strength) ? std::max(max_shake_strength, 0.0) : 0.0;
  shake_strength_ = std::isfinite(strength) ? std::clamp(strength, 0.0, limit) : 0.0;
  // Restarting the phase makes a shake with the same seed and strength begin from the same point
  // each time.
  shake_phase_ = 0.0;
  shake_seed_ = step_seed(step, false);
  // Reports the first displacement without waiting for a frame. With seed 0 the phase terms are
  // sin 0 and cos 0, so a strength of 10 starts at (0, 10).
  update_camera_offset();
}

void CombatImpactFeedback::advance_feedback(double delta) {
  const double d = std::isfinite(delta) && delta > 0.0 ? delta : 0.0;
  // The timers come first because every output below is derived from them; in the other order the
  // picture would lag one step behind.
  impact_remaining_ = std::max(impact_remaining_ - d, 0.0);
  flash_remaining_ = std::max(flash_remaining_ - d, 0.0);
  shake_remaining_ = std::max(shake_remaining_ - d, 0.0);
  shake_phase_ += d * 64.0;
  update_camera_offset();
  sync_shader_parameters();
  update_overlay_visibility();
  redraw();
}

double CombatImpactFeedback::get_impact_intensity() const {
  const double r = remaining_ratio(impact_remaining_, impact_duration_);
  if (r <= 0.0) return 0.0;
  // An exponent below 1 holds the impact strong and lets it drop late. Halfway through, 0.5 to the
  // power 0.78 is about 0.58, which with base 1 and the default alpha of 0.96 gives about 0.56.
  return impact_base_intensity_ * impact_frame_alpha * std::pow(r, 0.78);
}

double CombatImpactFeedback::get_flash_alpha() const {
  const double r = remaining_ratio(flash_remaining_, flash_duration_);
  if (r <= 0.0) return 0.0;
  // An exponent above 1 makes the flash fall quickly at first: halfway through, a flash of 0.38 is
  // down to about 0.15.
  return flash_intensity_ * std::pow(r, 1.35);
}

void CombatImpactFeedback::update_camera_offset() {
  Vector2 offset;
  const double r = remaining_ratio(shake_remaining_, shake_duration_);
  if (r > 0.0 && shake_strength_ > 0.0) {
    // Halfway through, a shake of 18 pixels has an amplitude of about 6.8. The two axes swing at
    // different rates, so the camera doesn't run back and forth along one line.
    const double amplitude = shake_strength_ * std::pow(r, 1.4);
    offset = Vector2(std::sin(shake_phase_ * 1.73 + shake_seed_ * 0.017) * amplitude,
                     std::cos(shake_phase_ * 2.11 + shake_seed_ * 0.013) * amplitude);
  }
  // The return to rest is always reported, even from an offset that had
  // already faded below the tolerance, so the camera ends exactly at zero.
  const bool settles = offset == Vector2() && camera_offset_ != Vector2();
  // The comparison is with the offset last reported, which stays unchanged when a step is skipped.
  // Small changes therefore add up until they are large enough to report.
  if (!settles && offset.is_equal_approx(camera_offset_)) return;
  camera_offset_ = offset;
  camera_offset_changed.emit(camera_offset_);
}

double CombatImpactFeedback::step_seed(const Dictionary& step, bool absolute) const {
  // A non-finite seed would make every offset and shader value NaN; such a
  // step seeds from its target like one without a seed.
  if (const Variant* seed = finite_number(step, "seed")) {
    const double value = seed->as_float();
    return absolute ? std::fabs(value) : value;
  }
  // Without a usable seed the target's id decides, so repeated steps on one target get the same
  // seed.
  const Variant* target = step.find(PresentationStep::KEY_TARGET_ID);
  const std::string text =
      target && target->is_string() ? target->as_string() : std::string(FALLBACK_SEED_TEXT);
  // A 32-bit unsigned hash: already non-negative.
  return double(engine::string_hash(text));
}

void CombatImpactFeedback::parse_impact_center(const Variant& value) {
  // Starting from the current centre lets one bad coordinate keep its old value while the other is
  // taken. The new centre reaches the shader only at the next sync.
  Vector2 centre = impact_center_;
  switch (value.type()) {
    case Variant::Type::VECTOR2: {
      const Vector2 p = value.as_vector2();
      centre = Vector2(centre_coordinate(p.x, centre.x), centre_coordinate(p.y, centre.y));
      break;
    }
    case Variant::Type::VECTOR2I: {
      const engine::Vector2i p = value.as_vector2i();
      centre = Vector2(centre_coordinate(p.x, centre.x), centre_coordinate(p.y, centre.y));
      break;
    }
    case Variant::Type::ARRAY: {
      const Array a = value.as_array();
      // A short array, or one with a non-number in its first two places, is refused whole. Finite
      // numbers out of range are clamped: [1.4, 0.2] gives (1, 0.2).
      if (a.size() < 2 || !a[0].is_number() || !a[1].is_number()) return;
      centre = Vector2(centre_coordinate(a[0], centre.x), centre_coordinate(a[1], centre.y));
      break;
    }
    case Variant::Type::DICTIONARY: {
      const Dictionary d = value.as_dict();
      centre =
          Vector2(centre_coordinate(d.get("x"), centre.x), centre_coordinate(d.get("y"), centre.y));
      break;
    }
    default:
      return;
  }
  impact_center_ = centre;
}

bool CombatImpactFeedback::has_shader_material() const {
  return material_ && material_->get_shader();
}

void CombatImpactFeedback::sync_shader_parameters() {
  if (!material_) return;
  material_->set_shader_parameter("impact", get_impact_intensity());
  material_->set_shader_parameter("flash_alpha", get_flash_alpha());
  material_->set_shader_parameter("impact_center", impact_center_);
  material_->set_shader_parameter("flash_color", flash_color);
  material_->set_shader_parameter("seed", shader_seed_);
}

void CombatImpactFeedback::update_overlay_visibility() {
  // Visibility follows the remaining time, not the strength, so an impact of intensity 0 still
  // shows the overlay until its time is up.
  if (engine::ColorRect* overlay = overlay_.get())
    overlay->set_visible(impact_remaining_ > 0.0 || flash_remaining_ > 0.0);
}

void CombatImpactFeedback::redraw() {
  if (engine::ColorRect* overlay = overlay_.get()) overlay->queue_redraw();
}

Dictionary CombatImpactFeedback::get_feedback_state() const {
  const double impact = get_impact_intensity();
  Dictionary d;
  d.set("impact_frame_active", impact_remaining_ > 0.0);
  d.set("camera_flash_active", flash_remaining_ > 0.0);
  d.set("camera_shake_active", shake_remaining_ > 0.0);
  // False while an impact runs on an overlay that has no material, or a material without a shader.
  d.set("impact_shader_active", impact_remaining_ > 0.0 && has_shader_material());
  d.set("impact_shader_mode", IMPACT_SHADER_MODE);
  // This is the setting itself while an impact runs, not the faded value; that one is under
  // "impact_intensity".
  d.set("impact_frame_alpha", impact_remaining_ > 0.0 ? impact_frame_alpha : 0.0);
  d.set("impact_intensity", impact);
  d.set("slash_intensity", impact);
  d.set("impact_center", impact_center_);
  d.set("impact_uv", impact_center_);
  d.set("camera_flash_alpha", get_flash_alpha());
  d.set("camera_offset", camera_offset_);
  d.set("viewport_size", viewport_size_);
  d.set("impact_remaining", impact_remaining_);
  d.set("flash_remaining", flash_remaining_);
  d.set("shake_remaining", shake_remaining_);
  return d;
}

}  // namespace vellicor
