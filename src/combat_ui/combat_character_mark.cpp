/*
 * Sets up one of three figures for a hero and runs its animations. Set-up in _ready() finds the
 * child nodes, then builds the material, then the sprite stack; whether the frame files loaded is
 * kept in melee_shown_, which the bounds, pose, shadow and drawing read. Requests to play go
 * through play_model_animation(), which records them in animation_ and shows them on the sprite.
 * The sprite's signals come back through on_frame_changed() and on_animation_finished(); the
 * latter returns the figure to idle, except after a death, before it tells listeners.
 */
#include "combat_ui/combat_character_mark.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "combat/combat_animation_names.h"
#include "combat_ui/combat_circle_shadow.h"
#include "combat_ui/combat_unit_overlay.h"
#include "engine/canvas/animated_sprite_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/canvas/sprite_frames.h"
#include "engine/core/text.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;
using Names = CombatAnimationNames;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double DEGREES = PI / 180.0;

template <size_t N>
std::array<std::string, N> numbered_paths(const char* folder, const char* stem, int first) {
  std::array<std::string, N> paths;
  for (size_t i = 0; i < N; ++i) {
    // The number is padded to four digits and counts up from first: "idle", "sword_Idle" and 1
    // give .../idle/sword_Idle_0001.png, then _0002 and so on up to N files.
    paths[i] = engine::format("%s/%s/%s_%04d.png", CombatCharacterMark::MELEE_FRAME_ROOT, folder,
                              stem, first + int(i));
  }
  return paths;
}

}  // namespace

std::array<std::string, CombatCharacterMark::MELEE_IDLE_FRAME_COUNT>
CombatCharacterMark::melee_idle_frame_paths() {
  return numbered_paths<MELEE_IDLE_FRAME_COUNT>("idle", "sword_Idle", 1);
}
std::array<std::string, CombatCharacterMark::MELEE_ATTACK_FRAME_COUNT>
CombatCharacterMark::melee_attack_frame_paths() {
  // Files 65 to 75; configure_frame_animation() cuts this one run into the three attack variants.
  return numbered_paths<MELEE_ATTACK_FRAME_COUNT>("attack", "sword_combo", 65);
}
std::array<std::string, CombatCharacterMark::MELEE_DEATH_FRAME_COUNT>
CombatCharacterMark::melee_death_frame_paths() {
  // Files 52 to 61.
  return numbered_paths<MELEE_DEATH_FRAME_COUNT>("death", "sword_death", 52);
}

CombatCharacterMark::CombatCharacterMark() : CombatCharacterMark("CharacterMark") {}
CombatCharacterMark::CombatCharacterMark(std::string name) : CombatUnitMarkNode(std::move(name)) {}
CombatCharacterMark::~CombatCharacterMark() = default;

int64_t CombatCharacterMark::rank() const {
  // Held to 0..3 on reading, so rank_index itself may hold anything: 7 counts as 3 and -2 as 0.
  return std::clamp<int64_t>(rank_index, 0, 3);
}

void CombatCharacterMark::_ready() {
  if (attack_variant_seed != 0) {
    variant_rng_.set_seed(attack_variant_seed);
  } else {
    std::random_device entropy;
    // Two draws fill the 64 bits: one is shifted into the high half, the other fills the low half.
    variant_rng_.set_seed((uint64_t(entropy()) << 32) ^ entropy());
  }
  // A child that is absent or of another type becomes null here, so later code must test each
  // reference before use.
  stack_ = dynamic_cast<engine::Node2D*>(get_node_or_null("SpriteStack"));
  body_sprite_ = dynamic_cast<engine::Sprite2D*>(get_node_or_null("SpriteStack/BodySprite"));
  face_sprite_ = dynamic_cast<engine::Sprite2D*>(get_node_or_null("SpriteStack/FaceSprite"));
  hat_sprite_ = dynamic_cast<engine::Sprite2D*>(get_node_or_null("SpriteStack/HatSprite"));
  melee_sprite_ =
      dynamic_cast<engine::AnimatedSprite2D*>(get_node_or_null("SpriteStack/MeleeAnimatedSprite"));
  shadow_ = dynamic_cast<CombatCircleShadow*>(get_node_or_null("MeleeCircleShadow"));
  overlay_ = dynamic_cast<CombatUnitOverlay*>(get_node_or_null("UnitOverlay"));
  // The order matters: the sprite stack hands material_ to its sprites, and the shadow's
  // shows_shadow() answers from melee_shown_, which the sprite stack sets.
  configure_material();
  configure_sprite_stack();
  configure_shadow();
  sync_overlay();
  queue_redraw();
}

// --- material and figure -------------------------------------------------------

void CombatCharacterMark::configure_material() {
  if (!mark_shader) {
    material_.reset();
    set_material(nullptr);
    return;
  }
  // The material is kept while the shader stays the same, because _draw() comes through here on
  // each redraw; only a changed shader makes a new one.
  if (!material_ || material_->get_shader() != mark_shader)
    material_ = std::make_shared<engine::ShaderMaterial>(mark_shader);
  // Each rank gets its own seed, so figures of different rank differ in the shader's input: rank 2
  // gives 20260619 + 2 * 101 = 20260821.
  material_->set_shader_parameter("seed", SHADER_SEED + SHADER_SEED_PER_RANK * double(rank()));
  material_->set_shader_parameter("grain_strength", 0.18);
  material_->set_shader_parameter("edge_wear", 0.22);
  material_->set_shader_parameter("ink_tint_strength", 0.54);
  material_->set_shader_parameter("paper_tint_strength", 0.31);
  material_->set_shader_parameter("saturation_strength", 0.57);
  material_->set_shader_parameter("brightness_limit", 0.79);
  set_material(material_);
}

void CombatCharacterMark::configure_sprite_stack() {
  engine::Node2D* stack = stack_.get();
  if (!stack) return;
  // This must come first: position, scale, visibility and the layers below depend on which figure
  // it settles on.
  melee_shown_ = configure_frame_animation();
  stack->set_position(melee_shown_ ? melee_sprite_stack_offset : sprite_stack_offset);
  stack->set_scale(melee_shown_ ? melee_sprite_stack_scale : sprite_stack_scale);
  // Hidden when there is neither a swordsman nor a full set of textures, so that a lone body or
  // hat does not show over the figure _draw() paints.
  stack->set_visible(melee_shown_ || has_all_textures());
  const std::pair<engine::Sprite2D*, std::shared_ptr<engine::Texture>> layers[] = {
      {body_sprite_.get(), body_texture},
      {face_sprite_.get(), face_texture},
      {hat_sprite_.get(), hat_texture}};
  int order = 0;
  for (const auto& [sprite, texture] : layers) {
    // Counted before the null check, so a layer keeps its depth when another is missing: body 0,
    // face 1, hat 2, with the swordsman at 3.
    const int z = order++;
    if (!sprite) continue;
    sprite->set_texture(texture);
    sprite->set_centered(true);
    sprite->set_position(Vector2());
    sprite->set_z_index(z);
    sprite->set_material(material_);
    sprite->set_visible(!melee_shown_ && texture != nullptr);
  }
  apply_pose();
}

// Loads the swordsman's frames and starts him idling, or clears the sprite and returns false. It
// is all or nothing: one missing or unreadable file, or use_melee_animation being off, gives up
// the whole set.
bool CombatCharacterMark::configure_frame_animation() {
  engine::AnimatedSprite2D* sprite = melee_sprite_.get();
  if (!sprite) return false;
  const auto idle = melee_idle_frame_paths();
  const auto attack = melee_attack_frame_paths();
  const auto death = melee_death_frame_paths();
  // One flat list in a fixed order, which the index helpers below rely on: idle at 0..7, attack at
  // 8..18, death at 19..28.
  std::vector<std::string> all(idle.begin(), idle.end());
  all.insert(all.end(), attack.begin(), attack.end());
  all.insert(all.end(), death.begin(), death.end());
  // Every file is checked before any is loaded.
  bool present = use_melee_animation;
  // Once present is false the file check is skipped for the remaining paths, so switching the
  // animation off costs no look-ups.
  for (const std::string& path : all) present = present && engine::ResourceLoader::exists(path);
  std::vector<std::shared_ptr<engine::Texture>> textures;
  if (present) {
    for (const std::string& path : all) {
      auto texture = engine::ResourceLoader::load_texture(path);
      if (!texture) {
        present = false;  // the loader has warned
        break;
      }
      textures.push_back(std::move(texture));
    }
  }
  // Also drops frames_, so that later calls to animation_.show() and apply_freeze() are not handed
  // a set the sprite no longer uses.
  if (!present) {
    sprite->stop();
    sprite->set_sprite_frames(nullptr);
    sprite->set_visible(false);
    frames_.reset();
    animation_.stop();
    return false;
  }
  const auto idle_frame = [&](int i) { return textures[size_t(i)]; };
  // The offset skips the eight idle frames: attack frame 3 is textures[11]. Death frames skip the
  // attack frames as well, so death frame 0 is textures[19].
  const auto attack_frame = [&](int i) { return textures[size_t(MELEE_IDLE_FRAME_COUNT + i)]; };
  const auto death_frame = [&](int i) {
    return textures[size_t(MELEE_IDLE_FRAME_COUNT + MELEE_ATTACK_FRAME_COUNT + i)];
  };
  auto frames = std::make_shared<engine::SpriteFrames>();
  frames->remove_animation("default");
  auto add = [&](const char* name, double fps, bool loop) {
    frames->add_animation(name);
    frames->set_animation_speed(name, fps);
    frames->set_animation_loop(name, loop);
  };
  // Idle is the only looping animation; the others play once and end in on_animation_finished().
  add(Names::IDLE, 8.0, true);
  for (int i = 0; i < MELEE_IDLE_FRAME_COUNT; ++i) frames->add_frame(Names::IDLE, idle_frame(i));
  // The eleven attack frames split without overlap into 0..2, 3..6 and 7..10, which are files
  // 65..67, 68..71 and 72..75. First and count must stay within MELEE_ATTACK_FRAME_COUNT, or
  // attack_frame() would run on into the death frames.
  const int variant_first[3] = {0, 3, 7};
  const int variant_count[3] = {3, 4, 4};
  for (int v = 0; v < 3; ++v) {
    add(MELEE_ATTACK_VARIANT_NAMES[size_t(v)], 12.0, false);
    for (int i = 0; i < variant_count[v]; ++i)
      frames->add_frame(MELEE_ATTACK_VARIANT_NAMES[size_t(v)], attack_frame(variant_first[v] + i));
  }
  add(Names::TAKE_DAMAGE, 12.0, false);
  // The hit has no files of its own and reuses the first three idle frames in another order.
  for (int i : {1, 0, 2}) frames->add_frame(Names::TAKE_DAMAGE, idle_frame(i));
  add(Names::DEATH, 10.0, false);
  for (int i = 0; i < MELEE_DEATH_FRAME_COUNT; ++i) frames->add_frame(Names::DEATH, death_frame(i));

  frames_ = frames;
  sprite->set_sprite_frames(frames_);
  sprite->set_visible(true);
  sprite->set_material(material_);
  sprite->set_centered(true);
  sprite->set_position(Vector2());
  sprite->set_z_index(3);
  // Connected once however often set-up runs; a second connection would handle each frame and each
  // finish twice.
  if (!subscribed_) {
    subscribed_ = true;
    sprite->frame_changed.connect(this, &CombatCharacterMark::on_frame_changed);
    sprite->animation_finished.connect(this, &CombatCharacterMark::on_animation_finished);
  }
  sprite->play(Names::IDLE);
  animation_.rest_idle();
  melee_shown_ = true;
  // Comes after play(), so that the frozen state held in animation_ acts on the sprite just
  // started.
  apply_freeze();
  return true;
}

void CombatCharacterMark::set_character_label(const std::string& label) {
  character_label = label;
  queue_redraw();
}

// --- health -------------------------------------------------------------------

double CombatCharacterMark::get_health_ratio() const {
  // With an overlay its ratio is the answer; without one it is worked out from the mark's own
  // fields. There the divisor is at least 1, so a max_hp of 0 cannot divide by zero, and the
  // result is held to 0..1: 15 of 60 gives 0.25, -5 of 60 gives 0.
  if (const CombatUnitOverlay* overlay = overlay_.get()) return overlay->get_health_ratio();
  return std::clamp(double(current_hp) / double(std::max<int64_t>(1, max_hp)), 0.0, 1.0);
}

Rect2 CombatCharacterMark::get_health_bar_rect() const {
  if (const CombatUnitOverlay* overlay = overlay_.get()) return overlay->get_health_bar_rect();
  return fallback_health_bar_rect(get_ink_bounds());
}

engine::Dictionary CombatCharacterMark::get_health_bar_shader_parameters() const {
  if (const CombatUnitOverlay* overlay = overlay_.get())
    return overlay->get_health_bar_shader_parameters();
  return engine::Dictionary{{"shader_path", ""},
                            {"hp_ratio", get_health_ratio()},
                            {"current_hp", current_hp},
                            {"max_hp", max_hp},
                            {"bar_size", get_health_bar_rect().size}};
}

// In the mark's own coordinates. Both rectangles reach down to y = 16, a little below the ground
// line (-180 + 196 and -136 + 152); the sprite figures get the wider and taller one. The fallback
// health bar is placed from this.
Rect2 CombatCharacterMark::get_ink_bounds() const {
  if (melee_shown_ || has_all_textures()) return Rect2(-88, -180, 176, 196);
  return Rect2(-40, -136, 80, 152);
}

engine::Dictionary CombatCharacterMark::get_character_asset_paths() const {
  auto path = [](const std::shared_ptr<engine::Texture>& t) {
    return t ? t->get_path() : std::string();
  };
  // The three melee entries are built from the naming pattern alone, so they are filled in even
  // when the swordsman is not shown.
  return engine::Dictionary{{"body", path(body_texture)},
                            {"face", path(face_texture)},
                            {"hat", path(hat_texture)},
                            {"melee_idle", melee_idle_frame_paths()[0]},
                            {"melee_attack", melee_attack_frame_paths()[0]},
                            {"melee_death", melee_death_frame_paths()[0]}};
}

engine::Array CombatCharacterMark::get_attack_animation_names() const {
  return engine::Array{MELEE_ATTACK_VARIANT_NAMES[0], MELEE_ATTACK_VARIANT_NAMES[1],
                       MELEE_ATTACK_VARIANT_NAMES[2]};
}

// --- animations ----------------------------------------------------------------

void CombatCharacterMark::play_idle() {
  play_model_animation(Names::IDLE);
}
void CombatCharacterMark::play_attack() {
  play_model_animation(Names::ATTACK);
}
void CombatCharacterMark::play_take_damage() {
  play_model_animation(Names::TAKE_DAMAGE);
}
void CombatCharacterMark::play_death() {
  play_model_animation(Names::DEATH);
}

// The one way in for all four play calls and for the return to idle. The name is what the mark is
// doing; shown is the sprite animation that stands for it, and the two differ only for an attack.
void CombatCharacterMark::play_model_animation(const std::string& name) {
  // Defeat is final here: any later request, another death included, changes no animation and only
  // brings the defeated look up to date.
  if (animation_.is_defeated()) {
    sync_defeated_look();
    return;
  }
  std::string shown = name;
  // Picks one of the three variants by random index, so the same attack_variant_seed and the same
  // run of attacks give the same variants.
  if (name == Names::ATTACK)
    shown = MELEE_ATTACK_VARIANT_NAMES[variant_rng_.randi_bounded(
        uint32_t(MELEE_ATTACK_VARIANT_NAMES.size()))];
  // begin() must come first, since apply_pose() reads the model name and the defeat from
  // animation_. The freeze follows show(), so that it acts on the animation just put on the
  // sprite.
  animation_.begin(name, shown);
  animation_.show(melee_sprite_.get(), frames_.get());
  apply_freeze();
  apply_pose();
  sync_defeated_look();
  queue_redraw();
}

void CombatCharacterMark::on_frame_changed() {
  animation_.announce_frame(*this, combatant_id, melee_sprite_.get());
}

void CombatCharacterMark::on_animation_finished() {
  // Empty when there is no finish to report; the signal is then dropped without returning to idle.
  const auto finished = animation_.take_finish();
  if (!finished) return;
  // Idle starts before listeners are told, so an animation that a listener starts in its handler
  // is not replaced by idle. The finished names were taken into a local beforehand and survive the
  // restart.
  if (finished->first != Names::DEATH) {
    play_model_animation(Names::IDLE);
  } else {
    queue_redraw();  // the sprite rests on its last death frame
  }
  combat_animation_finished.emit(combatant_id, finished->first, finished->second);
}

void CombatCharacterMark::set_combat_animation_frozen(bool frozen) {
  // The sprite is touched only when set_frozen() returns true.
  if (animation_.set_frozen(frozen)) apply_freeze();
}

void CombatCharacterMark::apply_freeze() {
  animation_.apply_freeze(melee_sprite_.get(), frames_.get());
}

void CombatCharacterMark::apply_pose() {
  engine::Node2D* stack = stack_.get();
  if (!stack) return;
  // Only the layered figure fades to 0.62 when defeated, as the swordsman has death frames to show
  // it. The figure drawn by _draw() belongs to this node, not to the stack, so neither this fade
  // nor the tilt reaches it.
  stack->set_modulate(animation_.is_defeated() && !melee_shown_ ? Color(1, 1, 1, 0.62)
                                                                : Color(1, 1, 1, 1));
  // Set afresh on each call, so going back to idle also brings the stack upright. With y downward
  // a negative angle leans to the left: -2.5 degrees for a hit, -7 for a layered figure's death,
  // none for the swordsman's.
  double degrees = 0.0;
  if (animation_.model() == Names::TAKE_DAMAGE) degrees = -2.5;
  if (animation_.model() == Names::DEATH) degrees = melee_shown_ ? 0.0 : -7.0;
  stack->set_rotation(degrees * DEGREES);
}

// --- the drawn figure ------------------------------------------------------------

void CombatCharacterMark::_draw() {
  // Repeated at each redraw, so that a rank_index changed since set-up reaches the shader.
  configure_material();
  if (melee_shown_ || has_all_textures()) return;
  draw_procedural_figure();
}

// Paints from the legs up to the face; later strokes cover earlier ones, so the order of the parts
// is part of the picture.
void CombatCharacterMark::draw_procedural_figure() {
  const Color ink = ink_color;
  const Color wash = wash_color;
  // 0 for ranks 0 and 2, 1 for ranks 1 and 3; it shifts knees and hands a little so that
  // neighbouring ranks stand differently.
  const double k = double(rank() % 2);
  const int64_t hat = std::clamp<int64_t>(hat_style, 0, 3);
  const int64_t face = std::clamp<int64_t>(face_style, 0, 3);

  // Legs.
  const Vector2 hip(0, -38);
  // With k = 0 both knees are at y = -22; with k = 1 the left drops to -20 and the right rises to
  // -24.
  const Vector2 knee_l(-12, -22 + 2 * k), knee_r(12, -22 - 2 * k);
  const Vector2 foot_l(-24, -2), foot_r(22, -2);
  draw_polyline({hip, knee_l, foot_l}, ink, 7.0, true);
  draw_polyline({hip, knee_r, foot_r}, ink, 7.0, true);
  draw_line(foot_l + Vector2(-8, 1), foot_l + Vector2(8, 1), ink, 5.0, true);
  draw_line(foot_r + Vector2(-7, 1), foot_r + Vector2(9, 1), ink, 5.0, true);
  draw_line(hip, Vector2(0, -14), wash, 12.0, true);

  // Body.
  const std::vector<Vector2> torso = {Vector2(-19, -76), Vector2(19, -76), Vector2(16, -48),
                                      Vector2(7, -30),   Vector2(-7, -30), Vector2(-16, -48)};
  draw_colored_polygon(torso, wash, {}, nullptr, true);
  draw_closed_polyline(torso, ink, 3.0, true);
  draw_line(Vector2(0, -76), Vector2(0, -33), Color(0.18, 0.1, 0.05, 0.36), 2.0, true);
  draw_circle(Vector2(-5, -61), 2.0, accent_color, true, -1.0, true);
  draw_circle(Vector2(5, -52), 2.0, accent_color, true, -1.0, true);

  // Arms.
  const double w = -42 + 3 * k;
  // The left hand is at y = -42 or -39 and the right always 4 higher; the circles below must use
  // the same points to sit on the arm ends.
  draw_polyline({Vector2(-17, -68), Vector2(-34, -55), Vector2(-26, w)}, ink, 6.0, true);
  draw_polyline({Vector2(17, -68), Vector2(33, -52), Vector2(27, w - 4)}, ink, 6.0, true);
  draw_circle(Vector2(-26, w), 4.0, ink, true, -1.0, true);
  draw_circle(Vector2(27, w - 4), 4.0, ink, true, -1.0, true);

  // Head.
  draw_circle(Vector2(0, -97), 19.0, wash, true, -1.0, true);
  draw_circle(Vector2(0, -99), 18.0, Color(0.92, 0.7, 0.38, 0.38), true, -1.0, true);
  draw_arc(Vector2(0, -99), 18.0, 0.0, 2.0 * PI, 40, ink, 3.0, true);
  // Lies at y = -81, the bottom of the head's outline (-99 + 18).
  draw_line(Vector2(-10, -81), Vector2(10, -81), ink, 5.0, true);

  // Hat.
  const Color brim(0.12, 0.07, 0.04, 0.78);
  switch (hat) {
    case 0:
      draw_line(Vector2(-24, -116), Vector2(24, -116), brim, 6.0, true);
      draw_colored_polygon(
          {Vector2(-12, -117), Vector2(10, -117), Vector2(7, -132), Vector2(-9, -134)},
          Color(0.2, 0.11, 0.05, 0.74), {}, nullptr, true);
      break;
    case 1:
      draw_line(Vector2(-25, -115), Vector2(22, -120), brim, 6.0, true);
      draw_colored_polygon(
          {Vector2(-14, -116), Vector2(15, -119), Vector2(5, -138), Vector2(-9, -132)},
          Color(0.27, 0.13, 0.05, 0.7), {}, nullptr, true);
      break;
    case 2:
      draw_line(Vector2(-24, -114), Vector2(25, -114), brim, 6.0, true);
      // From PI to 2 PI is the upper half of the circle, because y points down: a round crown on
      // the brim.
      draw_arc(Vector2(0, -115), 16.0, PI, 2.0 * PI, 18, Color(0.22, 0.12, 0.05, 0.78), 9.0, true);
      break;
    default:
      draw_line(Vector2(-21, -116), Vector2(21, -116), brim, 5.0, true);
      draw_polyline({Vector2(-9, -117), Vector2(2, -135), Vector2(12, -118)}, brim, 5.0, true);
      break;
  }

  // Face.
  draw_circle(Vector2(-6, -101), 1.9, ink, true, -1.0, true);
  // Styles 1 and 3 raise the right eye by one pixel.
  draw_circle(Vector2(6, -101 - double(face % 2)), 1.9, ink, true, -1.0, true);
  switch (face) {
    case 0:
      // Runs through PI / 2, the lowest point, and so curves as a smile; style 2 runs through the
      // top of its circle and turns the mouth down.
      draw_arc(Vector2(0, -93), 5.0, 0.25, PI - 0.25, 12, ink, 1.6, true);
      break;
    case 1:
      draw_line(Vector2(-4, -92), Vector2(5, -93), ink, 1.6, true);
      break;
    case 2:
      draw_arc(Vector2(0, -88), 5.0, PI + 0.2, 2.0 * PI - 0.2, 12, ink, 1.6, true);
      break;
    default:
      draw_circle(Vector2(0, -92), 2.0, ink, true, -1.0, true);
      break;
  }
}

}  // namespace vellicor
