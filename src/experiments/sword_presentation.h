// The sword presentation: the blacksmith girl presents a sword that hovers
// at an anchor on a fixed-size stage, lit by a glow, with gold stars popping
// around it. Three nodes make it up: the scene root (grain backdrop, a
// letterboxed fit of the stage into the window, a summary record), the gold
// star burst and the drawn sword placeholder.
//
// Units: stage pixels (the stage is `viewport_size`, 1280 x 720 by default,
// scaled uniformly into the window). The burst draws in a frame where the
// weapon stands upright about the origin; the placeholder's blade lies
// along +x. Angles in radians, clockwise on screen.
#pragma once

#include <string>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"
#include "engine/ui/control.h"

namespace vellicor {

inline constexpr const char* SMUG_SWORD_PRESENTATION_SCENE =
    "scenes/experiments/smug_sword_presentation_scene";

// Stars that pop in, drift outward and upward and fade beside a weapon,
// each on its own phase of one endless cycle.
class GoldStarBurstEffect : public engine::Node2D {
 public:
  GoldStarBurstEffect() : Node2D("SwordBurstStars") {}
  std::string get_class_name() const override { return "GoldStarBurstEffect"; }

  int star_count = 16;
  double burst_cycle_seconds = 1.25;
  double weapon_height = 226.0;
  double weapon_half_width = 62.0;
  double min_star_radius = 4.0;
  double max_star_radius = 11.0;
  engine::Color star_color{1.0, 0.72, 0.12, 0.92};
  engine::Color star_core_color{1.0, 0.94, 0.48, 0.96};
  engine::Color ray_color{1.0, 0.84, 0.28, 0.54};

  struct Star {
    double age = 0.0;    // in [0, 1) of the cycle
    double alpha = 0.0;  // drawn only above 0.02
    engine::Vector2 center;
    double radius = 0.0;
    double rotation = 0.0;
  };
  // Star `i` at the running time `time`.
  Star star_at(int i, double time) const;
  bool is_star_drawn(const Star& s) const { return s.alpha > 0.02; }

  engine::Dictionary get_burst_summary() const;
  double get_running_time() const { return time_; }
  void set_running_time(double seconds) {
    time_ = seconds;
    queue_redraw();
  }

  void _ready() override { set_process(true); }
  void _process(double delta) override;
  void _draw() override;

 private:
  double time_ = 0.0;
};

// A simple sword outline, tip to the right, bobbing up and down.
class SwordHoverPlaceholder : public engine::Node2D {
 public:
  SwordHoverPlaceholder() : Node2D("SwordPlaceholder") {}
  std::string get_class_name() const override { return "SwordHoverPlaceholder"; }

  double blade_length = 214.0;
  double blade_width = 18.0;
  double hilt_width = 64.0;
  double hilt_height = 16.0;
  double pommel_radius = 8.0;
  engine::Color blade_color{0.86, 0.87, 0.78, 0.68};
  engine::Color blade_shadow_color{0.16, 0.16, 0.14, 0.48};
  engine::Color hilt_color{0.32, 0.22, 0.14, 0.72};

  double get_running_time() const { return time_; }
  void set_running_time(double seconds) {
    time_ = seconds;
    queue_redraw();
  }

  void _ready() override { set_process(true); }
  void _process(double delta) override;
  void _draw() override;

 private:
  double time_ = 0.0;
};

// The glow behind the sword: a rectangle centred on the anchor drawn with
// the hero glow shader (plain nothing without it).
class SwordHeroGlow : public engine::Node2D {
 public:
  SwordHeroGlow() : Node2D("SwordHeroGlow") {}
  std::string get_class_name() const override { return "SwordHeroGlow"; }

  engine::Vector2 glow_size{420.0, 190.0};

  void _draw() override;
};

class SmugSwordPresentationScene : public engine::Control {
 public:
  static constexpr const char* MIRRORED_CHARACTER_PATH =
      "assets/generated/characters/"
      "blacksmith_girl_smug_sword_presentation_mirrored_transparent.png";
  static constexpr const char* HERO_GLOW_SHADER_PATH = "shaders/hero_sword_glow";
  // The glow shader is our own; its source is the file in our tree.
  static constexpr const char* HERO_GLOW_SOURCE_URL = "shaders/hero_sword_glow.glsl";
  static constexpr const char* PAPER_MARK_SHADER_PATH = "shaders/parchment_ui_mark";
  static constexpr const char* STAGE_PATH = "PresentationStage";
  static constexpr const char* CHARACTER_PATH = "PresentationStage/Character";
  static constexpr const char* ANCHOR_PATH = "PresentationStage/SwordHoverAnchor";
  static constexpr const char* GLOW_PATH = "PresentationStage/SwordHoverAnchor/SwordHeroGlow";
  static constexpr const char* BURST_PATH = "PresentationStage/SwordHoverAnchor/SwordBurstStars";
  static constexpr const char* PLACEHOLDER_PATH =
      "PresentationStage/SwordHoverAnchor/SwordPlaceholder";

  static const engine::Color BACKDROP_COLOR;
  static const engine::Color BACKDROP_EDGE_COLOR;
  static const engine::Color GRAIN_COLOR;

  SmugSwordPresentationScene() : Control("SmugSwordPresentationScene") {}
  std::string get_class_name() const override { return "SmugSwordPresentationScene"; }

  // The stage's size; no minimum size of the root: a window smaller than the
  // stage shrinks it, letterboxed.
  engine::Vector2 viewport_size{1280.0, 720.0};

  engine::Dictionary get_presentation_summary() const;
  // The letterboxed fit: the stage's uniform scale and offset for `available`.
  struct StageFit {
    double scale = 1.0;
    engine::Vector2 offset;
  };
  StageFit fit_for(engine::Vector2 available) const;

  void _ready() override;
  void _notification(int what) override;
  void _draw() override;

 private:
  void layout_scene();
  engine::Vector2 available_size() const;
};

}  // namespace vellicor
