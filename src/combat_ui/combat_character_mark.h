// The figure of one hero on the battle stage, shown one of three ways: the
// frame-animated swordsman when all 29 melee frame files exist, a textured
// figure of three layers (body, face, hat) when all three textures are
// given, or else an ink figure it draws itself. It keeps the hero's health
// for its unit overlay, lights its ground shadow during the hero's turn and
// plays the four model animations, announcing frames and ends (only the
// swordsman animates; the other figures record the request and stay still).
//
// Optional children, looked up by name at set-up: "SpriteStack" (a Node2D)
// with "BodySprite", "FaceSprite", "HatSprite" (Sprite2D) and
// "MeleeAnimatedSprite" (AnimatedSprite2D); "MeleeCircleShadow" (a
// CombatCircleShadow); "UnitOverlay" (a CombatUnitOverlay).
//
// Coordinates: the origin between the hero's feet on the ground line, y
// downward; angles in radians from +x towards +y.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "combat_ui/combat_mark_animation.h"
#include "combat_ui/combat_unit_mark_node.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class AnimatedSprite2D;
class Shader;
class ShaderMaterial;
class Sprite2D;
class SpriteFrames;
class Texture;
}  // namespace vellicor::engine

namespace vellicor {

class CombatCharacterMark : public CombatUnitMarkNode {
 public:
  static constexpr const char* MELEE_FRAME_ROOT = "assets/generated/characters/melee/sword";
  static constexpr int MELEE_IDLE_FRAME_COUNT = 8;
  static constexpr int MELEE_ATTACK_FRAME_COUNT = 11;
  static constexpr int MELEE_DEATH_FRAME_COUNT = 10;
  static constexpr std::array<const char*, 3> MELEE_ATTACK_VARIANT_NAMES = {"attack_1", "attack_2",
                                                                            "attack_3"};
  static constexpr double SHADER_SEED = 20260619.0;
  static constexpr double SHADER_SEED_PER_RANK = 101.0;

  // The frame files, in animation order.
  static std::array<std::string, MELEE_IDLE_FRAME_COUNT> melee_idle_frame_paths();
  static std::array<std::string, MELEE_ATTACK_FRAME_COUNT> melee_attack_frame_paths();
  static std::array<std::string, MELEE_DEATH_FRAME_COUNT> melee_death_frame_paths();

  // Exported settings: a scene sets them before the mark enters the tree.
  std::shared_ptr<engine::Shader> mark_shader;
  std::string combatant_id;
  std::string character_label = "Hero";
  int64_t rank_index = 0;  // 0 .. 3 (others are held there)
  int64_t hat_style = 0;   // 0 .. 3
  int64_t face_style = 0;  // 0 .. 3
  bool use_melee_animation = true;
  std::shared_ptr<engine::Texture> body_texture;
  std::shared_ptr<engine::Texture> face_texture;
  std::shared_ptr<engine::Texture> hat_texture;
  engine::Vector2 sprite_stack_scale{0.34, 0.34};
  engine::Vector2 sprite_stack_offset{0, -92};
  engine::Vector2 melee_sprite_stack_scale{0.72, 0.72};
  engine::Vector2 melee_sprite_stack_offset{0, -90};
  engine::Vector2 melee_shadow_radius{26, 6};
  engine::Vector2 melee_shadow_offset{-4, 4};
  engine::Color ink_color{0.13, 0.08, 0.045, 0.88};
  engine::Color wash_color{0.74, 0.5, 0.24, 0.32};
  engine::Color accent_color{0.9, 0.68, 0.34, 0.62};
  // Test seam: a non-zero seed fixes the attack variants drawn; 0 seeds
  // the generator at random at set-up.
  uint64_t attack_variant_seed = 0;

  CombatCharacterMark();
  explicit CombatCharacterMark(std::string name);
  ~CombatCharacterMark() override;
  std::string get_class_name() const override { return "CombatCharacterMark"; }

  void set_combatant_id(const std::string& id) { combatant_id = id; }
  std::string get_combatant_id() const override { return combatant_id; }
  void set_character_label(const std::string& label);
  const std::string& get_character_label() const { return character_label; }

  double get_health_ratio() const;
  engine::Rect2 get_health_bar_rect() const;
  engine::Dictionary get_health_bar_shader_parameters() const;

  void play_idle() override;
  void play_attack() override;
  void play_take_damage() override;
  void play_death() override;
  std::string get_active_model_animation() const override { return animation_.model(); }
  const std::string& get_active_sprite_animation() const { return animation_.shown(); }
  bool is_combat_animation_playing() const override { return animation_.is_playing(); }
  bool is_defeated() const override { return animation_.is_defeated(); }
  void set_combat_animation_frozen(bool frozen) override;
  bool is_combat_animation_frozen() const { return animation_.is_frozen(); }
  engine::Array get_attack_animation_names() const;

  engine::Rect2 get_ink_bounds() const override;
  // "body", "face", "hat" (file paths or ""), "melee_idle", "melee_attack",
  // "melee_death" (the first file of each set).
  engine::Dictionary get_character_asset_paths() const;

  // Which figure set-up chose.
  bool is_melee_shown() const { return melee_shown_; }
  bool has_all_textures() const { return body_texture && face_texture && hat_texture; }
  const std::shared_ptr<engine::ShaderMaterial>& get_mark_material() const { return material_; }

  void _ready() override;
  void _draw() override;

 private:
  int64_t rank() const;
  void configure_material();
  void configure_sprite_stack();
  bool configure_frame_animation();
  void play_model_animation(const std::string& name);
  void on_frame_changed();
  void on_animation_finished();
  void apply_freeze();
  void apply_pose();
  bool shows_shadow() const override { return melee_shown_; }
  ShadowShape shadow_shape() const override { return {melee_shadow_offset, melee_shadow_radius}; }
  // The drawn figure shows its state: redrawn on every change.
  void on_status_drawn_changed() override { queue_redraw(); }
  void draw_procedural_figure();

  engine::NodeRef<engine::Node2D> stack_;
  engine::NodeRef<engine::Sprite2D> body_sprite_;
  engine::NodeRef<engine::Sprite2D> face_sprite_;
  engine::NodeRef<engine::Sprite2D> hat_sprite_;
  engine::NodeRef<engine::AnimatedSprite2D> melee_sprite_;
  std::shared_ptr<engine::ShaderMaterial> material_;
  std::shared_ptr<engine::SpriteFrames> frames_;
  engine::Rng variant_rng_;

  CombatMarkAnimation animation_;
  bool melee_shown_ = false;
  bool subscribed_ = false;
};

}  // namespace vellicor
