// The battle scene played by synthetic taps, shared by the tests that play
// whole battles: the scene built at a window size with the dice generator
// and the heroes' attack variants seeded, so a battle is the same on every
// run, an offscreen renderer attached where pictures are asked for, and the
// points on the viewport a player would tap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_ui_state_scene.h"
#include "combat_ui/combat_unit_mark.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/core/rng.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/render/gl_context.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace vellicor::battle_test {

class TappedBattle {
 public:
  static constexpr double FRAME = 1.0 / 30.0;

  // `shots`: the folder pictures go to (empty: no pictures, no renderer).
  TappedBattle(engine::Vector2i size, uint64_t dice_seed, uint64_t variant_seed, std::string shots)
      : shots_(std::move(shots)) {
    engine::InputMap::get().reset_to_defaults();
    engine::seed_global_rng(dice_seed);
    tree_.get_root()->set_size(size);
    auto scene = build_combat_ui_state_scene();
    root_ = dynamic_cast<CombatBackground*>(scene.get());
    for (CombatCharacterMark* m : scene->get_node_as<CombatPartyLineup>("PartyLineup")->get_marks())
      m->attack_variant_seed = variant_seed++;
    if (!shots_.empty()) {
      std::filesystem::create_directories(shots_);
      if (engine::GlContext::ensure(nullptr)) {
        renderer_ =
            std::make_shared<engine::CanvasRenderer>(engine::CanvasRenderer::Output::OFFSCREEN);
        renderer_->attach(tree_);
      }
    }
    tree_.set_current_scene(std::move(scene));
    tree_.step(0.0);
  }
  ~TappedBattle() {
    if (renderer_) renderer_->detach(tree_);
    engine::InputMap::get().reset_to_defaults();
  }
  TappedBattle(const TappedBattle&) = delete;
  TappedBattle& operator=(const TappedBattle&) = delete;

  CombatBackground* root() const { return root_; }
  std::shared_ptr<CombatEncounterState> model() const { return root_->get_encounter_state(); }
  // The living blob the fewest grid feet from the hero; "" when none is left.
  std::string nearest_living_blob(const std::string& hero) const {
    const auto m = model();
    std::string nearest;
    int64_t best = INT64_MAX;
    for (const CombatDemoRoster::Member& blob : CombatDemoRoster::BLOBS) {
      if (!m->is_combatant_living(blob.id)) continue;
      const int64_t d = CombatEncounterState::grid_distance_feet(m->get_combatant_tile(hero),
                                                                 m->get_combatant_tile(blob.id));
      if (d < best) best = d, nearest = blob.id;
    }
    return nearest;
  }

  // A press and its release at a viewport point; no frame passes.
  void press_at(engine::Vector2 at) {
    tree_.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, at));
    tree_.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, false, at));
  }
  void point_at(engine::Vector2 at) {
    engine::InputEventMouseMotion motion;
    motion.position = motion.global_position = at;
    tree_.dispatch_input(motion);
  }

  static engine::Rect2 on_screen(const engine::Node2D* node, engine::Rect2 local) {
    const engine::Vector2 a = node->get_screen_point(local.position),
                          z = node->get_screen_point(local.end());
    return engine::Rect2(a, z - a);
  }
  // The mark's hit bounds (figure, ring room and bar) on the viewport;
  // empty without such a mark.
  engine::Rect2 mark_bounds(const std::string& id) const {
    engine::Node2D* node = root_->get_combatant_mark(id);
    auto* mark = dynamic_cast<CombatUnitMark*>(node);
    return mark ? on_screen(node, mark->get_target_hit_bounds()) : engine::Rect2();
  }
  engine::Rect2 tile_rect(engine::Vector2i tile) const {
    CombatTacticalGrid* grid = root_->get_tactical_grid();
    const double t = grid->get_tile_size();
    return engine::Rect2(
        grid->get_screen_point(grid->get_tile_center(tile)) - engine::Vector2(t, t) * 0.5,
        engine::Vector2(t, t));
  }
  engine::Vector2 tile_point(engine::Vector2i tile) const {
    CombatTacticalGrid* grid = root_->get_tactical_grid();
    return grid->get_screen_point(grid->get_tile_center(tile));
  }
  // The centre of the action's button; none where the bar has none.
  std::optional<engine::Vector2> action_point(const std::string& action_id) const {
    CombatActionBar* bar = root_->get_action_bar();
    const std::vector<std::string> ids = bar->get_action_ids();
    const std::vector<engine::Rect2> rects = bar->get_button_rects();
    for (size_t i = 0; i < ids.size() && i < rects.size(); ++i)
      if (ids[i] == action_id) return bar->get_screen_point(rects[i].get_center());
    return std::nullopt;
  }
  // A point of the mark that no mark in front of it covers, as a player
  // would aim where blobs overlap (its centre where none is left bare);
  // none without such a mark.
  std::optional<engine::Vector2> mark_point(const std::string& id) const {
    engine::Node2D* node = root_->get_combatant_mark(id);
    auto* mark = dynamic_cast<CombatUnitMark*>(node);
    if (!mark) return std::nullopt;
    const engine::Rect2 b = mark->get_target_hit_bounds();
    for (int gy = 1; gy < 8; ++gy) {
      for (int gx = 1; gx < 8; ++gx) {
        const engine::Vector2 at = node->get_screen_point(
            b.position + engine::Vector2(b.size.x * gx / 8.0f, b.size.y * gy / 8.0f));
        if (CombatUnitMarks(*root_).enemies()->get_enemy_id_at_screen_position(at) == id) return at;
      }
    }
    return node->get_screen_point(b.get_center());
  }

 protected:
  engine::SceneTree tree_;
  CombatBackground* root_ = nullptr;
  std::shared_ptr<engine::CanvasRenderer> renderer_;
  std::string shots_;
};

}  // namespace vellicor::battle_test
