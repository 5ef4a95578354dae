/*
 * Carries one enemy figure from a requested animation name to the signal that the animation has
 * finished. _ready has to run first: it finds the child nodes, cuts the frames, sets up the
 * material and connects the sprite's signals. The play calls then meet in play_animation, which
 * gives the request to animation_ and afterwards brings freeze, tilt and goo burst into line with
 * its state. The sprite reports back through on_frame_changed and on_animation_finished, and the
 * latter sends the figure back to idle after anything but death.
 */
#include "combat_ui/combat_enemy_mark.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/combat_animation_names.h"
#include "combat_ui/combat_circle_shadow.h"
#include "combat_ui/combat_goo_burst.h"
#include "combat_ui/combat_unit_overlay.h"
#include "engine/canvas/animated_sprite_2d.h"
#include "engine/canvas/sprite_frames.h"
#include "engine/image/image.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;
using Names = CombatAnimationNames;

namespace {
constexpr double DEGREES = std::numbers::pi / 180.0;
}

CombatEnemyMark::CombatEnemyMark() : CombatEnemyMark("EnemyMark") {}
CombatEnemyMark::CombatEnemyMark(std::string name) : CombatUnitMarkNode(std::move(name)) {}
CombatEnemyMark::~CombatEnemyMark() = default;

// A rank outside the range counts as the nearest end, so 12 gives the seeds of rank 8; rank_index
// itself stays as it was set.
int64_t CombatEnemyMark::clamped_rank() const {
  return std::clamp<int64_t>(rank_index, 0, MAX_RANK);
}

// False until _ready has built frames_, and also when the idle entry was left out of the set,
// which takes the shadow away as well.
bool CombatEnemyMark::has_idle() const {
  return frames_ && frames_->has_animation(Names::IDLE);
}

// The result is never null: without a sheet, or with a cell side below 1, it is an empty set. That
// early return also keeps the divisions below from dividing by zero.
std::shared_ptr<engine::SpriteFrames> CombatEnemyMark::build_sprite_frames() const {
  auto frames = std::make_shared<engine::SpriteFrames>();
  frames->remove_animation("default");
  if (!sprite_sheet || frame_size.x < 1 || frame_size.y < 1) return frames;
  const engine::Vector2i sheet = sprite_sheet->get_pixel_size();
  const size_t n =
      std::min({animation_names.size(), animation_rows.size(), animation_frame_counts.size(),
                animation_speeds.size(), animation_loops.size()});
  // Whole cells only: a sheet 1200 pixels wide with 192 pixel cells has 6 columns, and the last 48
  // pixels are not used.
  const int64_t columns = sheet.x / frame_size.x;
  const int64_t rows = sheet.y / frame_size.y;
  for (size_t k = 0; k < n; ++k) {
    const std::string& name = animation_names[k];
    const double fps = animation_speeds[k];
    const int64_t row = animation_rows[k];
    if (name.empty() || !std::isfinite(fps) || fps <= 0.0 || row < 0 || row >= rows) continue;
    // Cells past the sheet's right edge give no frame (they do not wrap).
    const int64_t count = std::min(animation_frame_counts[k], columns);
    // The first usable entry of a name wins and later ones are dropped. An animation is added only
    // once it has a frame, so a name found in the set can be shown.
    if (count <= 0 || frames->has_animation(name)) continue;
    frames->add_animation(name);
    frames->set_animation_speed(name, fps);
    frames->set_animation_loop(name, animation_loops[k]);
    for (int64_t c = 0; c < count; ++c) {
      frames->add_frame_region(
          name, sprite_sheet,
          Rect2(double(c) * frame_size.x, double(row) * frame_size.y, frame_size.x, frame_size.y));
    }
  }
  return frames;
}

void CombatEnemyMark::_ready() {
  auto* sprite = dynamic_cast<engine::AnimatedSprite2D*>(get_node_or_null("Sprite"));
  if (!sprite) {
    for (engine::Node* child : get_children()) {
      if ((sprite = dynamic_cast<engine::AnimatedSprite2D*>(child))) break;
    }
  }
  sprite_ = sprite;
  shadow_ = dynamic_cast<engine::Node2D*>(get_node_or_null("CircleShadow"));
  burst_ = dynamic_cast<CombatGooBurst*>(get_node_or_null("GooBurst"));
  overlay_ = dynamic_cast<CombatUnitOverlay*>(get_node_or_null("UnitOverlay"));

  // Comes before the sprite and burst are set up, since both are handed material_ below.
  configure_material();
  if (sprite) {
    frames_ = build_sprite_frames();
    sprite->set_sprite_frames(frames_);
    sprite->set_centered(true);
    sprite->set_position(sprite_offset);
    sprite->set_scale(sprite_scale);
    sprite->set_material(material_);
    sprite->set_z_index(2);
    // Connecting again on a repeated _ready would handle every frame change and finish twice.
    if (!subscribed_) {
      subscribed_ = true;
      sprite->frame_changed.connect(this, &CombatEnemyMark::on_frame_changed);
      sprite->animation_finished.connect(this, &CombatEnemyMark::on_animation_finished);
    }
    if (has_idle()) sprite->play(Names::IDLE);
    sample_sprite_color();
    if (CombatGooBurst* burst = burst_.get()) {
      burst->set_material(material_);
      burst->reset();
    }
    animation_.rest_idle();
    animation_.clear_defeat();
    death_burst_started_ = false;
    // Follows play, so that a freeze still held by animation_ acts on the idle just started.
    apply_freeze();
    apply_pose();
  }
  // Needs frames_ in place, because shows_shadow asks has_idle.
  configure_shadow();
  sync_overlay();
}

// --- bounds -------------------------------------------------------------------

Rect2 CombatEnemyMark::get_ink_bounds() const {
  // The cell is centred on sprite_offset. With the defaults, 192 * 0.88 = 168.96, so the rectangle
  // starts at (-84.48, -152.48) and reaches 16.48 below the ground point.
  const Vector2 size = frame_size.to_vector2() * sprite_scale;
  return Rect2(sprite_offset - size * 0.5, size);
}

// --- animations ----------------------------------------------------------------

void CombatEnemyMark::play_idle() {
  play_animation(Names::IDLE);
}
void CombatEnemyMark::play_attack() {
  play_animation(Names::ATTACK);
}
void CombatEnemyMark::play_death() {
  play_animation(Names::DEATH);
}
void CombatEnemyMark::play_take_damage() {
  play_animation(hit_reaction_animation.empty() ? std::string(Names::TAKE_DAMAGE)
                                                : hit_reaction_animation);
}

// Animation requests made after _ready pass through here, the return to idle included. animation_
// must take the request before the freeze, pose and burst calls, as these read its state.
void CombatEnemyMark::play_animation(const std::string& name) {
  if (animation_.is_defeated()) {
    // A defeated mark never animates again.
    sync_defeated_look();
    return;
  }
  animation_.begin(name, name);
  // Where idle stands in no combat animation runs, so no signal follows and
  // the freeze is left alone.
  if (animation_.show(sprite_.get(), frames_.get()) == CombatMarkAnimation::Shown::REQUESTED)
    apply_freeze();
  apply_pose();
  sync_death_burst();
  sync_defeated_look();
}

void CombatEnemyMark::on_frame_changed() {
  animation_.announce_frame(*this, combatant_id, sprite_.get());
}

void CombatEnemyMark::on_animation_finished() {
  const auto finished = animation_.take_finish();
  if (!finished) return;
  // Idle starts before the signal goes out, so an animation that a listener starts from its
  // handler is not replaced by idle.
  if (finished->first != Names::DEATH) play_animation(Names::IDLE);
  combat_animation_finished.emit(combatant_id, finished->first, finished->second);
}

void CombatEnemyMark::set_combat_animation_frozen(bool frozen) {
  if (animation_.set_frozen(frozen)) apply_freeze();
}

void CombatEnemyMark::apply_freeze() {
  animation_.apply_freeze(sprite_.get(), frames_.get());
}

// Sets opacity and tilt afresh on each call, so idle also undoes the lean of a hit. A defeated
// figure with a burst child turns invisible and leaves the stage to the goo; without one it stays
// visible, leaning 9 degrees.
void CombatEnemyMark::apply_pose() {
  engine::AnimatedSprite2D* sprite = sprite_.get();
  if (!sprite) return;
  const bool has_burst = burst_.get() != nullptr;
  sprite->set_modulate(animation_.is_defeated() && has_burst ? Color(1, 1, 1, 0)
                                                             : Color(1, 1, 1, 1));
  double degrees = 0.0;
  if (animation_.model() == Names::TAKE_DAMAGE) degrees = 2.0;
  if (animation_.model() == Names::DEATH) degrees = has_burst ? 0.0 : 9.0;
  sprite->set_rotation(degrees * DEGREES);
}

// Runs after each accepted request; death_burst_started_ limits the burst to one per defeat. The
// seed follows the rank, so rank 3 gives 20260620 + 3 * 97 = 20260911 each time.
void CombatEnemyMark::sync_death_burst() {
  CombatGooBurst* burst = burst_.get();
  if (!burst) return;
  if (animation_.is_defeated() && !death_burst_started_) {
    burst->burst(sprite_offset, sampled_color_,
                 DEATH_BURST_SEED + DEATH_BURST_SEED_PER_RANK * clamped_rank());
    death_burst_started_ = true;
  } else if (!animation_.is_defeated()) {
    burst->reset();
    death_burst_started_ = false;
  }
}

void CombatEnemyMark::configure_material() {
  if (!mark_shader) {
    material_.reset();
    set_material(nullptr);
    return;
  }
  // The material is kept while the shader is the same, but its parameters are written on every
  // call, so a changed rank still reaches the seed.
  if (!material_ || material_->get_shader() != mark_shader)
    material_ = std::make_shared<engine::ShaderMaterial>(mark_shader);
  material_->set_shader_parameter("seed",
                                  SHADER_SEED + SHADER_SEED_PER_RANK * double(clamped_rank()));
  material_->set_shader_parameter("grain_strength", 0.14);
  material_->set_shader_parameter("edge_wear", 0.18);
  material_->set_shader_parameter("ink_tint_strength", 0.38);
  material_->set_shader_parameter("paper_tint_strength", 0.22);
  material_->set_shader_parameter("saturation_strength", 0.66);
  material_->set_shader_parameter("brightness_limit", 0.84);
  set_material(material_);
}

// Averages every fourth pixel in the middle of the sheet's first cell; for 192 pixel cells that is
// x 49 to 141 and y 42 to 138. When nothing can be sampled, the earlier colour stays, at first
// DEFAULT_SPRITE_COLOR.
void CombatEnemyMark::sample_sprite_color() {
  if (!sprite_sheet || frame_size.x < 1 || frame_size.y < 1) return;
  const engine::Image image = sprite_sheet->get_image();
  if (image.is_empty()) return;
  const int x0 = int(std::floor(0.26 * frame_size.x));
  const int x1 = int(std::floor(0.74 * frame_size.x));
  const int y0 = int(std::floor(0.22 * frame_size.y));
  const int y1 = int(std::floor(0.74 * frame_size.y));
  double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
  // Samples outside the sheet are skipped.
  for (int y = y0; y < y1 && y < image.get_height(); y += 4) {
    for (int x = x0; x < x1 && x < image.get_width(); x += 4) {
      const Color c = image.get_pixel(x, y);
      if (c.a <= 0.18f) continue;
      // Weighted by alpha, so faint edge pixels count less: opaque red and half transparent green
      // average to about (0.67, 0.33, 0).
      r += c.r * c.a;
      g += c.g * c.a;
      b += c.b * c.a;
      a += c.a;
    }
  }
  // A cell with no pixel above the alpha limit leaves a at 0, and dividing by it would spoil the
  // colour.
  if (a > 0.0) sampled_color_ = Color(r / a, g / a, b / a, 1.0);
}

}  // namespace vellicor
