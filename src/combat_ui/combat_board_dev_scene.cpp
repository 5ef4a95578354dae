#include "combat_ui/combat_board_dev_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "combat/combat_demo_roster.h"
#include "combat_ui/combat_circle_shadow.h"
#include "combat_ui/combat_parchment_health_bar.h"
#include "combat_ui/combat_parchment_surface.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_ui_assets.h"
#include "combat_ui/combat_unit_overlay.h"
#include "combat_ui/creature_enemy_showcase.h"
#include "combat_ui/creature_showcase_lineups.h"
#include "engine/canvas/node_2d.h"
#include "engine/input/input_event.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/viewport.h"

namespace vellicor {

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

namespace {

const Color INK{0.16, 0.09, 0.04, 0.9};
const Color STRIP_FILL{0.24, 0.14, 0.08, 0.92};
const Color STRIP_OUTLINE{0.13, 0.08, 0.05, 0.96};
const Color SHADOW_COLOR{0.13, 0.08, 0.04, 0.22};
const Color ACTIVE_SHADOW_COLOR{0.96, 0.84, 0.54, 0.42};
// Small enough for a figure to stand on one tile of the 1152 x 648 board.
const Rect2 STAND_IN_BOUNDS{-16, -52, 32, 58};

// The parent owns the surface; the returned pointer is only borrowed. A z index of -10 keeps the
// parchment behind the grids, figures and beads, which the board places at 1 and above.
CombatParchmentSurface* add_parchment(engine::Node& parent) {
  auto* surface = parent.add_child(std::make_unique<CombatParchmentSurface>());
  surface->set_z_index(-10);
  surface->set_parchment_shader(engine::ResourceLoader::load_shader(COMBAT_PARCHMENT_SHADER));
  return surface;
}

// A unit mark reduced to what the board shows: an ink figure, its ground
// shadow and its overlay. `shader_bar` gives the overlay a parchment bar.
class UnitStandIn : public engine::Node2D {
 public:
  // Draw order is set by z index: the shadow at -1 lies under the ink figure and the overlay at 20
  // above it. The bar is handed to the overlay as a child, so the overlay owns it.
  UnitStandIn(const std::string& id, bool enemy, bool shader_bar)
      : engine::Node2D(id), enemy_(enemy) {
    shadow_ = add_child(std::make_unique<CombatCircleShadow>());
    shadow_->set_z_index(-1);
    overlay_ = add_child(std::make_unique<CombatUnitOverlay>());
    overlay_->set_z_index(20);
    if (shader_bar) {
      auto bar = std::make_unique<CombatParchmentHealthBar>();
      bar->set_health_bar_shader(engine::ResourceLoader::load_shader(COMBAT_HEALTH_BAR_SHADER));
      overlay_->add_child(std::move(bar));
    }
  }

  void setup(int64_t current_hp, int64_t max_hp, bool targetable, bool selected,
             const std::string& caption) {
    caption_ = caption;
    overlay_->set_unit_bounds(STAND_IN_BOUNDS);
    overlay_->set_health(current_hp, max_hp);
    overlay_->set_targetable(targetable);
    overlay_->set_selected(selected);
    // Gives the shadow its first size and colour, so a figure looks inactive until light_active
    // picks it.
    set_turn_active(false);
  }

  void set_turn_active(bool active) {
    shadow_->configure(Vector2(20, 6), active ? ACTIVE_SHADOW_COLOR : SHADOW_COLOR);
  }

  void _draw() override {
    if (enemy_) {
      // A blob: a low dome.
      std::vector<Vector2> dome;
      // Seventeen points trace a half ellipse from left to right: k = 0 gives (-15, 0), k = 8 the
      // top at (0, -30), k = 16 (15, 0). Negative y is upwards, so the base sits on the node's
      // origin.
      for (int k = 0; k <= 16; ++k) {
        const double a = 3.14159265358979 * k / 16.0;
        dome.push_back(Vector2(-std::cos(a) * 15.0, -std::sin(a) * 30.0));
      }
      draw_colored_polygon(dome, Color(0.42, 0.5, 0.24, 0.85), {}, nullptr, true);
      draw_polyline(dome, INK, 2.0, true);
      // The polyline is open, so the flat base needs its own line to close the outline.
      draw_line(Vector2(-15, 0), Vector2(15, 0), INK, 2.0, true);
    } else {
      // A hero: head, body and legs in ink.
      draw_circle(Vector2(0, -44), 7.0, Color(0.86, 0.74, 0.56, 1.0), true, -1.0, true);
      draw_arc(Vector2(0, -44), 7.0, 0.0, 6.2831853, 25, INK, 2.0, true);
      draw_line(Vector2(0, -37), Vector2(0, -14), INK, 3.0, true);
      draw_line(Vector2(0, -30), Vector2(-9, -20), INK, 2.0, true);
      draw_line(Vector2(0, -30), Vector2(11, -36), INK, 2.0, true);
      draw_line(Vector2(0, -14), Vector2(-7, 0), INK, 2.5, true);
      draw_line(Vector2(0, -14), Vector2(7, 0), INK, 2.5, true);
    }
    if (!caption_.empty())
      draw_string(nullptr, Vector2(-40, 20), caption_, engine::HorizontalAlignment::CENTER, 80.0,
                  11.0, INK);
  }

 private:
  bool enemy_;
  std::string caption_;
  CombatCircleShadow* shadow_ = nullptr;
  CombatUnitOverlay* overlay_ = nullptr;
};

class CombatBoardDev : public engine::Node2D {
 public:
  CombatBoardDev() : engine::Node2D("CombatBoardDev") {}

  void _ready() override {
    add_parchment(*this);
    encounter_ = CombatDemoRoster::build_default_encounter();

    grid_ = add_child(std::make_unique<CombatTacticalGrid>());
    grid_->set_z_index(1);
    // A small board whose selected tile lies just beside it: only its
    // outline shows.
    off_board_ = add_child(std::make_unique<CombatTacticalGrid>("OffBoardGrid"));
    off_board_->set_z_index(1);
    // Valid tiles are columns 0 to 2 and rows 0 to 1. The selected tile (3, 1) is therefore one
    // column past the right edge, and the reachable tile (7, 7) lies well outside.
    off_board_->columns = 3;
    off_board_->rows = 2;
    off_board_->inner_padding = 0.0;
    off_board_->set_reachable_tiles({Vector2i(0, 0), Vector2i(2, 1), Vector2i(7, 7)},
                                    Vector2i(3, 1));

    struct Look {
      int64_t hp;
      int64_t max_hp;
      bool targetable;
      bool selected;
      const char* caption;
    };
    // Plain bars on the party, shader-painted ones on the blobs; full, a
    // third and a quarter of each, in the roster's order.
    const Look hero_looks[4] = {{12, 12, false, false, "plain full"},
                                {4, 12, false, false, "plain 1/3"},
                                {3, 12, false, false, "plain 1/4"},
                                {12, 12, false, false, "plain full"}};
    // The quarter case uses 1 of 4 rather than a share of 9, since hit points are whole numbers
    // and 9 has no whole quarter.
    const Look blob_looks[4] = {{9, 9, true, true, "shader full"},
                                {3, 9, true, false, "shader 1/3"},
                                {1, 4, true, false, "shader 1/4"},
                                {9, 9, false, false, "shader full"}};
    // `enemy` is passed twice to UnitStandIn: it picks the blob shape and also the shader-painted
    // bar. Each figure is stored under its roster id, which layout and light_active use to find
    // its tile and its turn.
    auto stand = [&](const char* id, bool enemy, const Look& l) {
      auto* unit = add_child(std::make_unique<UnitStandIn>(id, enemy, enemy));
      unit->set_z_index(5);
      unit->setup(l.hp, l.max_hp, l.targetable, l.selected, l.caption);
      units_.emplace_back(id, unit);
    };
    for (int i = 0; i < 4; ++i) stand(CombatDemoRoster::HEROES[i].id, false, hero_looks[i]);
    for (int i = 0; i < 4; ++i) stand(CombatDemoRoster::BLOBS[i].id, true, blob_looks[i]);

    controller_ = add_child(std::make_unique<CombatTurnController>());
    beads_ = add_child(std::make_unique<CombatTurnOrderBeads>());
    beads_->set_z_index(3);
    controller_->turn_order_changed.connect(beads_, &CombatTurnOrderBeads::apply_turn_order);
    controller_->turn_changed.connect(beads_, &CombatTurnOrderBeads::apply_active_turn);
    controller_->turn_changed.connect(
        this, [this](int64_t, const Dictionary& turn) { light_active(turn.get_string("id")); });
    // Set only after the three connections above, so the beads and the highlight receive whatever
    // the controller emits for the first turn.
    controller_->set_turn_order(encounter_->get_turn_order());

    if (engine::Viewport* vp = get_owning_viewport())
      vp->size_changed.connect(this, [this] { layout(); });
    // Has to come last: layout uses the encounter, both grids, the beads and the figures without
    // checking for null.
    layout();
  }

  void _unhandled_input(const engine::InputEvent& event) override {
    const auto* key = dynamic_cast<const engine::InputEventKey*>(&event);
    // Only a fresh press counts. Key releases and the repeats sent while Space is held are
    // ignored, so one press gives one call to advance_turn.
    if (!key || !key->pressed || key->echo || key->keycode != engine::Key::SPACE) return;
    controller_->advance_turn();
    if (engine::Viewport* vp = get_owning_viewport()) vp->set_input_as_handled();
  }

  void _draw() override {
    draw_rect(strip_, STRIP_FILL, true);
    draw_rect(strip_, STRIP_OUTLINE, false, 3.0);
    draw_string(nullptr, Vector2(stage_.position.x, stage_.end().y + 22.0), "Space: next turn",
                engine::HorizontalAlignment::LEFT, -1.0, 14.0, INK);
  }

 private:
  // The battle's top strip and stage on this window (its margins, head-up
  // band and overlap).
  void layout() {
    const Vector2 view = get_viewport_rect().size;
    // On a 1152 x 648 window the width is 1152 - 96 = 1056, and the stage runs from y 124 for 648
    // - 132 - 124 = 392 units, ending at 516. The lower limit of 1 keeps both sizes positive on a
    // tiny window.
    const double width = std::max(view.x - 96.0, 1.0);
    strip_ = Rect2(48, 48, width, 52);
    const double top = 124.0;
    stage_ = Rect2(48, top, width, std::max(view.y - 132.0 - top, 1.0));
    beads_->set_layout_rect(strip_.grow(-10.0));
    // The stage rectangle and placements must be set before get_tile_size and
    // get_combatant_position are read below, otherwise the figures would be placed from the
    // previous layout.
    grid_->set_stage_rect(stage_);
    grid_->set_combatant_placement_tiles(encounter_->get_tactical_placements());
    std::vector<Vector2i> reachable;
    for (const engine::Variant& t : encounter_->get_reachable_tiles("hero_noodle", "stride"))
      reachable.push_back(t.as_vector2i());
    grid_->set_reachable_tiles(reachable, Vector2i(3, 2));
    // Half a main tile, but at least 8. With a tile size of 40 the small board is 60 x 40 and
    // starts 100 left of the stage's right edge, which leaves 40 free on its right for the
    // selected tile outside it.
    const double mini = std::max(grid_->get_tile_size() * 0.5, 8.0);
    off_board_->set_stage_rect(
        Rect2(stage_.end().x - mini * 5.0, stage_.end().y + 6.0, mini * 3.0, mini * 2.0));
    for (auto& [id, unit] : units_) {
      const Vector2 p = grid_->get_combatant_position(id);
      // A tile's centre is where the figure's feet go, a little below the middle.
      if (p.is_finite()) unit->set_position(p + Vector2(0, grid_->get_tile_size() * 0.3));
    }
    // _draw reads strip_ and stage_, so a changed layout shows only after a redraw.
    queue_redraw();
  }

  void light_active(const std::string& id) {
    // Every figure is set, not just the new one, which also clears the previous highlight. An id
    // that matches no figure leaves all of them unlit.
    for (auto& [unit_id, unit] : units_) unit->set_turn_active(unit_id == id);
  }

  std::shared_ptr<CombatEncounterState> encounter_;
  // This and the other raw pointers refer to child nodes owned by the scene tree. They are null
  // until _ready has run.
  CombatTacticalGrid* grid_ = nullptr;
  CombatTacticalGrid* off_board_ = nullptr;
  CombatTurnController* controller_ = nullptr;
  CombatTurnOrderBeads* beads_ = nullptr;
  std::vector<std::pair<std::string, UnitStandIn*>> units_;
  Rect2 strip_;
  Rect2 stage_;
};

}  // namespace

std::unique_ptr<engine::Node> build_combat_board_dev_scene() {
  return std::make_unique<CombatBoardDev>();
}

std::unique_ptr<engine::Node> build_creature_showcase_dev_scene() {
  auto showcase = std::make_unique<CreatureEnemyShowcase>();
  // The parchment is added to the showcase itself before the lineups; its low z index keeps it
  // behind them. The caller receives ownership of the finished tree.
  add_parchment(*showcase);
  add_showcase_lineups(*showcase);
  return showcase;
}

}  // namespace vellicor
