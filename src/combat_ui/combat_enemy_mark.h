// The on-stage figure of one enemy: an animated sprite cut from one sprite
// sheet, a ringed ground shadow, the unit overlay (health bar, target ring)
// and, on death, a goo burst in the sprite's own colour. The mark draws
// nothing itself; every piece is an optional child:
//   "Sprite"       an AnimatedSprite2D (else the first AnimatedSprite2D child)
//   "CircleShadow" a CombatCircleShadow (or any 2D node, then only placed)
//   "GooBurst"     a CombatGooBurst
//   "UnitOverlay"  a CombatUnitOverlay
// A missing child is skipped without a message.
//
// Coordinates are the mark's own: the origin is the figure's ground point,
// y downward. Sheet cells are `frame_size` pixels, column c of row r at
// (c × width, r × height); a cell outside the sheet gives no frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat_ui/combat_mark_animation.h"
#include "combat_ui/combat_unit_mark_node.h"

namespace vellicor::engine {
class AnimatedSprite2D;
class Shader;
class ShaderMaterial;
class SpriteFrames;
class Texture;
}  // namespace vellicor::engine

namespace vellicor {

class CombatGooBurst;

class CombatEnemyMark : public CombatUnitMarkNode {
 public:
  static constexpr engine::Vector2i DEFAULT_FRAME_SIZE{192, 192};
  static constexpr engine::Color DEFAULT_SPRITE_COLOR{0.36, 0.62, 0.26, 1.0};
  static constexpr int64_t DEATH_BURST_SEED = 20260620;
  static constexpr int64_t DEATH_BURST_SEED_PER_RANK = 97;
  static constexpr double SHADER_SEED = 20260619.0;
  static constexpr double SHADER_SEED_PER_RANK = 67.0;
  static constexpr int64_t MAX_RANK = 8;

  // Exported settings: a scene sets them before the mark enters the tree.
  std::string enemy_label = "Blob";
  std::string combatant_id;
  int64_t rank_index = 0;  // 0 .. 8; varies the shader and burst seeds
  std::shared_ptr<engine::Shader> mark_shader;
  std::shared_ptr<engine::Texture> sprite_sheet;
  engine::Vector2i frame_size = DEFAULT_FRAME_SIZE;
  // One entry per animation, read column by column; past the shortest list
  // nothing is read.
  std::vector<std::string> animation_names{"idle", "take_damage", "attack", "death"};
  std::vector<int64_t> animation_rows{0, 1, 2, 1};
  std::vector<int64_t> animation_frame_counts{6, 4, 6, 4};
  std::vector<double> animation_speeds{8.0, 10.0, 12.0, 8.0};
  std::vector<bool> animation_loops{true, false, false, false};
  std::string hit_reaction_animation = "take_damage";
  engine::Vector2 sprite_scale{0.88, 0.88};
  engine::Vector2 sprite_offset{0, -68};
  engine::Vector2 shadow_radius{38, 8};
  engine::Vector2 shadow_offset{-3, 2};

  CombatEnemyMark();
  explicit CombatEnemyMark(std::string name);
  ~CombatEnemyMark() override;
  std::string get_class_name() const override { return "CombatEnemyMark"; }

  std::string get_combatant_id() const override { return combatant_id; }
  const std::string& get_enemy_label() const { return enemy_label; }
  std::string get_active_model_animation() const override { return animation_.model(); }
  const std::string& get_active_sprite_animation() const { return animation_.shown(); }

  // The rectangle the scaled sprite cell covers.
  engine::Rect2 get_ink_bounds() const override;

  void play_idle() override;
  void play_attack() override;
  // hit_reaction_animation, or "take_damage" when that is empty.
  void play_take_damage() override;
  void play_death() override;
  bool is_combat_animation_playing() const override { return animation_.is_playing(); }
  bool is_defeated() const override { return animation_.is_defeated(); }
  void set_combat_animation_frozen(bool frozen) override;
  bool is_combat_animation_frozen() const { return animation_.is_frozen(); }

  engine::Color get_sampled_sprite_color() const { return sampled_color_; }
  bool has_death_burst_started() const { return death_burst_started_; }
  // The animation set built from the sheet (null before the mark entered a
  // tree or without a sprite child).
  const std::shared_ptr<engine::SpriteFrames>& get_sprite_frames() const { return frames_; }
  const std::shared_ptr<engine::ShaderMaterial>& get_mark_material() const { return material_; }

  void _ready() override;

  // The animations of the exported lists cut from `sheet`. Animations with
  // no name, no frame inside the sheet, or a speed that is not a positive
  // finite number are left out.
  std::shared_ptr<engine::SpriteFrames> build_sprite_frames() const;

 private:
  void play_animation(const std::string& name);
  void on_frame_changed();
  void on_animation_finished();
  void apply_freeze();
  void apply_pose();
  void sync_death_burst();
  // The shadow stands under a figure that has its idle animation.
  bool shows_shadow() const override { return has_idle(); }
  ShadowShape shadow_shape() const override { return {shadow_offset, shadow_radius}; }
  void configure_material();
  void sample_sprite_color();
  bool has_idle() const;
  int64_t clamped_rank() const;

  engine::NodeRef<engine::AnimatedSprite2D> sprite_;
  engine::NodeRef<CombatGooBurst> burst_;
  std::shared_ptr<engine::SpriteFrames> frames_;
  std::shared_ptr<engine::ShaderMaterial> material_;

  CombatMarkAnimation animation_;
  engine::Color sampled_color_ = DEFAULT_SPRITE_COLOR;
  bool death_burst_started_ = false;
  bool subscribed_ = false;
};

}  // namespace vellicor
