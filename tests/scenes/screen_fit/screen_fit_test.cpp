// Every game screen `vellicor --help` lists fits every window from a phone
// held upright to a wide desktop: opened headless at each size of the table
// and run until it has settled, nothing a player presses and no text it
// draws leaves the window, is drawn too small to read, is cut by its label,
// or runs off its plaque or over another text of it. The same holds for the
// screens in the states of the second table, and for those a player reaches
// by playing them (the battle with a Strike previewed, and during its roll;
// the map handed over, and zoomed fully out; the forge's blade spread by
// blows, and pressed again right after a blow; the dungeon resized) in the
// third.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_layout.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/line_edit.h"
#include "forge_ui/procedural_sword_forge.h"
#include "game_assets/game_fonts.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "parchment_widgets/parchment_character_selector.h"
#include "scenes/all_scenes.h"
#include "screen_fit_check.h"

namespace vellicor {
namespace {

struct Screen {
  const char* scene;
  // Seconds run before looking: the start screen's sign drops in and PLAY
  // slides out in about 1.6 s.
  double settle_seconds;
  // Set while the screen waits on its own mend; the row is skipped with it.
  const char* pending = nullptr;
};

// One row per game screen, in the order --help lists them.
const Screen SCREENS[] = {
    {"scenes/menu/main_menu", 2.5},
    {"scenes/map/parchment_canvas", 0.5},
    {"scenes/combat/combat_ui_state", 0.5},
    {"scenes/tavern/tavern_hub", 0.5},
    {"scenes/guild_hall/guild_hall", 0.5},
    {"scenes/dev/recruit_board", 0.5},
    {"scenes/dungeon/post_apoc_dungeon_view", 0.5},
    {"scenes/crafting/procedural_sword_forge", 0.5},
    {"scenes/crafting/procedural_mold_editor", 0.5},
    {"scenes/crafting/molten_side_pour_scene", 0.5},
    {"scenes/crafting/molten_pouring_flow", 0.5},
    {"scenes/crafting/molten_liquid_cell", 0.5},
};

const engine::Vector2i SIZES[] = {{390, 844},   {720, 1280}, {1280, 720},
                                  {1920, 1080}, {844, 390},  {960, 540}};

// Screens put by their dev scenes into states the first frames never reach
// (mid-pour, a result showing), at the same sizes.
const Screen STATES[] = {
    {"scenes/dev/pouring_flow_mid_pour", 0.25},
    {"scenes/dev/pouring_flow_result", 0.25},
    // The mold editor mid-pour, its chain held, and with the poured blade showing.
    {"scenes/dev/mold_editor_pour", 0.5},
    {"scenes/dev/mold_editor_result", 0.5},
    {"scenes/dev/forge_held", 0.2},  // a spread blade mid-hold, the gauge up
};

TEST(ScreenFit, TheTableHoldsEveryGameScreenTheHelpLists) {
  ASSERT_EQ(std::size(SCREENS), std::size(GAME_SCREEN_SCENES));
  engine::SceneRegistry registry;
  register_all_scenes(registry);
  for (size_t i = 0; i < std::size(SCREENS); ++i) {
    EXPECT_EQ(std::string(SCREENS[i].scene), GAME_SCREEN_SCENES[i]);
    EXPECT_TRUE(registry.has(GAME_SCREEN_SCENES[i])) << GAME_SCREEN_SCENES[i];
  }
}

using Case = std::tuple<Screen, engine::Vector2i>;

void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.scene;
}

}  // namespace
}  // namespace vellicor

namespace vellicor::engine {
void PrintTo(const Vector2i& size, std::ostream* out) {
  *out << size.x << "x" << size.y;
}
}  // namespace vellicor::engine

namespace vellicor {
namespace {

// A game screen opened headless at a window size, with fonts and input as
// a run has them.
template <typename Param>
class FitTest : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    engine::Input::get().reset();
    register_game_fonts();
  }
  void TearDown() override { engine::Input::get().reset(); }
  // Opens `scene` at `size`, lets `run` play it, and expects no fault.
  void expect_fits(const char* scene, engine::Vector2i size,
                   const std::function<void(engine::SceneTree&)>& run) {
    engine::SceneRegistry registry;
    register_all_scenes(registry);
    engine::SceneTree tree;
    tree.set_scene_registry(&registry);
    tree.get_root()->set_size(size);
    add_root_nodes(tree);
    tree.set_current_scene(registry.instantiate(scene));
    run(tree);
    const std::vector<std::string> faults = screen_fit::find_faults(tree);
    std::string listed;
    for (const std::string& f : faults) listed += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << listed;
  }
};

class ScreenFit : public FitTest<Case> {};

TEST_P(ScreenFit, EverythingAPlayerPressesOrReadsIsInsideTheWindow) {
  const auto& [screen, size] = GetParam();
  if (screen.pending) GTEST_SKIP() << screen.pending;
  expect_fits(screen.scene, size, [&](engine::SceneTree& tree) {
    for (double t = 0; t < screen.settle_seconds; t += 1.0 / 60) tree.step(1.0 / 60);
  });
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  const auto& [screen, size] = info.param;
  std::string name = std::string(screen.scene).substr(std::string("scenes/").size());
  std::replace(name.begin(), name.end(), '/', '_');
  return name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y);
}

INSTANTIATE_TEST_SUITE_P(GameScreens, ScreenFit,
                         ::testing::Combine(::testing::ValuesIn(SCREENS),
                                            ::testing::ValuesIn(SIZES)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(ScreenStates, ScreenFit,
                         ::testing::Combine(::testing::ValuesIn(STATES),
                                            ::testing::ValuesIn(SIZES)),
                         case_name);

// Game screens in a state a player reaches by playing them, each row with
// the steps that reach it from the opened scene.
struct PlayedScreen {
  const char* name;
  const char* scene;
  std::function<void(engine::SceneTree&)> play;
};

// The map scene with a candidate confirmed and the selector faded.
void hand_over_the_map(engine::SceneTree& tree) {
  engine::Node* scene = tree.get_current_scene();
  auto* selector = scene->get_node_as<ParchmentCharacterSelector>("CharacterSelector");
  auto* selection =
      scene->get_node_as<CharacterSelectionController>("CharacterSelectionController");
  ASSERT_TRUE(selector && selection);
  selector->candidate_selected.emit(selector->get_focused_candidate_index());
  for (int frame = 0; frame < 600 && selection->is_selection_fading(); ++frame) tree.step(1.0 / 60);
  ASSERT_FALSE(selection->is_selection_fading());
  for (double t = 0; t < 1.0; t += 1.0 / 60) tree.step(1.0 / 60);
  // The offered start nodes are pieces the check holds inside the window.
  auto* view = scene->get_node_as<ActMapView>("ActMapView");
  ASSERT_TRUE(view);
  ASSERT_EQ(view->get_screen_piece_rects().size(), view->get_start_node_ids().size());
}

// The battle's first hero previewing a Strike on a blob stood beside it:
// the hover panel up with the chances, a ring on the blob.
void preview_a_strike(engine::SceneTree& tree) {
  auto* battle = dynamic_cast<CombatBackground*>(tree.get_current_scene());
  ASSERT_TRUE(battle);
  auto model = battle->get_encounter_state();
  const std::string hero = battle->turn_flow().active_entry().get_string("id");
  ASSERT_TRUE(model->set_combatant_tile("blob_a",
                                        model->get_combatant_tile(hero) + engine::Vector2i(1, 0)));
  battle->turn_flow().sync_grid_from_model();
  battle->layout().place_lineups();
  ASSERT_TRUE(battle->begin_target_selection("strike").get_bool("started"));
  ASSERT_TRUE(battle->select_pending_target("blob_a").get_bool("previewed"));
  for (double t = 0; t < 0.25; t += 1.0 / 60) tree.step(1.0 / 60);
  ASSERT_TRUE(battle->get_action_hover_description_snapshot().get_bool("visible"));
}

// A blow on the forge by mouse: a press at the middle of the blade at a
// length fraction, held, and its release.
void blow(engine::SceneTree& tree, double fraction, double held) {
  auto* forge = dynamic_cast<ProceduralSwordForge*>(tree.get_current_scene());
  ASSERT_TRUE(forge);
  const std::vector<engine::Vector2> poly = forge->get_live_polygon();
  const size_t i = size_t(fraction * double(poly.size() / 2 - 1) + 0.5);
  const engine::Vector2 at = forge->blade_to_screen((poly[i] + poly[poly.size() - 1 - i]) * 0.5);
  tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, at));
  ASSERT_TRUE(forge->is_holding_strike());
  for (double t = 0; t < held; t += 1.0 / 60) tree.step(1.0 / 60);
  tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, false, at));
}

const PlayedScreen PLAYED[] = {
    {"battle_strike_preview", "scenes/combat/combat_ui_state", preview_a_strike},
    // The same Strike confirmed, its dice tumbling on the table.
    {"battle_during_roll", "scenes/combat/combat_ui_state",
     [](engine::SceneTree& tree) {
       preview_a_strike(tree);
       auto* battle = dynamic_cast<CombatBackground*>(tree.get_current_scene());
       ASSERT_TRUE(battle
                       ->select_pending_target(
                           "blob_a", engine::Dictionary{{"attack_roll", 20}, {"damage_roll", 6}})
                       .get_bool("spent"));
       for (double t = 0; t < 0.5; t += 1.0 / 60) tree.step(1.0 / 60);
       ASSERT_TRUE(battle->get_dice_roll_overlay_snapshot().get_bool("visible"));
     }},
    // Six heavy blows about the middle, looked at as the last one lands.
    {"forge_spread_by_blows", "scenes/crafting/procedural_sword_forge",
     [](engine::SceneTree& tree) {
       for (int i = 0; i < 6; ++i) {
         blow(tree, 0.5 + 0.03 * (i % 3 - 1), 0.55);
         tree.step(1.0 / 60);
       }
     }},
    // A blow, the mode changed, and a press within a second of the release:
    // the new gauge, the mode's hint, the toast and the blow's effects.
    {"forge_pressed_after_a_release", "scenes/crafting/procedural_sword_forge",
     [](engine::SceneTree& tree) {
       blow(tree, 0.5, 0.55);
       tree.step(0.1);
       tree.dispatch_input(engine::InputEventKey(engine::Key::E, true, false));
       tree.step(1.0 / 60);
       auto* forge = dynamic_cast<ProceduralSwordForge*>(tree.get_current_scene());
       ASSERT_TRUE(forge->is_edge_strike_enabled());
       const std::vector<engine::Vector2> poly = forge->get_live_polygon();
       const size_t i = poly.size() / 4;
       const engine::Vector2 at =
           forge->blade_to_screen((poly[i] + poly[poly.size() - 1 - i]) * 0.5);
       tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, at));
       ASSERT_TRUE(forge->is_holding_strike());
       tree.step(1.0 / 60);
     }},
    // Opened at a small laptop's window, then turned or resized to the size:
    // the head-up display lays out again, its lines off its wrapped buttons.
    {"dungeon_resized", "scenes/dungeon/post_apoc_dungeon_view",
     [](engine::SceneTree& tree) {
       const engine::Vector2i size = tree.get_root()->get_size();
       tree.get_root()->set_size(engine::Vector2i(1152, 648));
       for (double t = 0; t < 0.25; t += 1.0 / 60) tree.step(1.0 / 60);
       tree.get_root()->set_size(size);
       for (double t = 0; t < 0.25; t += 1.0 / 60) tree.step(1.0 / 60);
     }},
    // The mold editor with a forty-letter name typed over its own: the name
    // keeps to its plaque instead of running over the tool strip.
    {"mold_editor_long_name", "scenes/crafting/procedural_mold_editor",
     [](engine::SceneTree& tree) {
       auto* edit = tree.get_current_scene()->get_node_as<engine::LineEdit>("NameTag/NameEdit");
       ASSERT_TRUE(edit);
       const engine::Vector2 at = edit->get_global_rect().get_center();
       tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, at));
       tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, false, at));
       ASSERT_TRUE(edit->has_focus());
       edit->select_all();
       tree.dispatch_input(engine::InputEventText("Greatblade of the Thundering North Kings"));
       ASSERT_EQ(edit->get_text().size(), 40u);
       for (double t = 0; t < 0.25; t += 1.0 / 60) tree.step(1.0 / 60);
     }},
    {"map_handed_over", "scenes/map/parchment_canvas", hand_over_the_map},
    {"map_zoomed_fully_out", "scenes/map/parchment_canvas",
     [](engine::SceneTree& tree) {
       hand_over_the_map(tree);
       const engine::Vector2 centre = tree.get_root()->get_visible_rect().size / 2.0;
       for (int i = 0; i < 40; ++i) {
         tree.dispatch_input(
             engine::InputEventMouseButton(engine::MouseButton::WHEEL_DOWN, true, centre));
         tree.dispatch_input(
             engine::InputEventMouseButton(engine::MouseButton::WHEEL_DOWN, false, centre));
       }
       for (double t = 0; t < 0.5; t += 1.0 / 60) tree.step(1.0 / 60);
     }},
};

using PlayedCase = std::tuple<PlayedScreen, engine::Vector2i>;

void PrintTo(const PlayedScreen& screen, std::ostream* out) {
  *out << screen.name;
}

class PlayedScreenFit : public FitTest<PlayedCase> {};

TEST_P(PlayedScreenFit, EverythingAPlayerPressesOrReadsIsInsideTheWindow) {
  const auto& [screen, size] = GetParam();
  expect_fits(screen.scene, size, [&](engine::SceneTree& tree) {
    tree.step(1.0 / 60);
    screen.play(tree);
  });
}

std::string played_case_name(const ::testing::TestParamInfo<PlayedCase>& info) {
  const PlayedScreen& screen = std::get<0>(info.param);
  const engine::Vector2i size = std::get<1>(info.param);
  return std::string(screen.name) + "_" + std::to_string(size.x) + "x" + std::to_string(size.y);
}

INSTANTIATE_TEST_SUITE_P(PlayedScreens, PlayedScreenFit,
                         ::testing::Combine(::testing::ValuesIn(PLAYED),
                                            ::testing::ValuesIn(SIZES)),
                         played_case_name);

}  // namespace
}  // namespace vellicor
