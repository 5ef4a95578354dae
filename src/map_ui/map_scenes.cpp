// The map scene "scenes/map/parchment_canvas", which PLAY on the start screen
// opens: the inked terrain under the hex overlay, the act on its tiles, the
// map camera with its controller, the character selector that holds the map
// until a candidate is confirmed, the combat and pause buttons, the pause
// menu and the node status box. Its settings stand together in one table
// below.
//
// Children are in draw order, which is also the reverse of the order in
// which unhandled input reaches them: the widgets come after the view and
// the camera controller, so a press on a widget is theirs first.
#include "map_ui/map_scenes.h"

#include <algorithm>
#include <memory>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/resource_loader.h"
#include "map/map_scene_terrain.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "map_ui/combat_scene_launcher.h"
#include "map_ui/map_scene_terrain_nodes.h"
#include "map_ui/map_window_fit.h"
#include "map_ui/parchment_hex_overlay.h"
#include "map_ui/pause_map_controller.h"
#include "map_ui/touch_camera_controller.h"
#include "parchment_widgets/parchment_background.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_character_selector.h"
#include "parchment_widgets/parchment_node_status_box.h"
#include "parchment_widgets/parchment_pause_menu.h"

namespace vellicor {

namespace {

// --- the map scene's settings ---------------------------------------------------------
constexpr const char* CAMERA = "../Camera";
constexpr const char* VIEW = "../ActMapView";
constexpr const char* BACKGROUND = "../ParchmentBackground";
constexpr const char* OVERLAY = "../ParchmentHexOverlay";
constexpr const char* CONTROLLER = "../TouchCameraController";
constexpr const char* STATUS_BOX = "../NodeStatusBox";
constexpr const char* SELECTOR = "../CharacterSelector";
constexpr const char* PAUSE_MENU = "../PauseMenu";
constexpr const char* COMBAT_BUTTON = "../CombatButton";
constexpr const char* PAUSE_BUTTON = "../PauseButton";
constexpr const char* SELECTION = "../CharacterSelectionController";
constexpr double TERRAIN_STRENGTH = 0.85;
// ----------------------------------------------------------------------------------------

std::unique_ptr<engine::Node> build_parchment_canvas() {
  const MapSceneTerrainSettings terrain_settings;
  auto root = std::make_unique<engine::Node2D>("ParchmentCanvas");
  const auto mark = engine::ResourceLoader::load_shader(PARCHMENT_UI_MARK_SHADER);

  auto* background = root->create_child<ParchmentBackground>("ParchmentBackground");
  background->set_camera_path(CAMERA);
  background->use_shader_texture = true;
  background->parchment_shader =
      engine::ResourceLoader::load_shader(ParchmentBackground::DEFAULT_PARCHMENT_SHADER);
  background->terrain_enabled = true;
  background->terrain_use_heightmap_mask = true;
  background->terrain_strength = TERRAIN_STRENGTH;

  auto* overlay = root->create_child<ParchmentHexOverlay>("ParchmentHexOverlay");
  apply_map_scene_terrain(terrain_settings, *overlay, *background);

  auto* view = root->create_child<ActMapView>("ActMapView");
  view->map_seed = MAP_SCENE_MAP_SEED;
  view->camera_path = CAMERA;
  view->touch_camera_controller_path = CONTROLLER;
  view->terrain_overlay_path = OVERLAY;
  view->hover_status_box_path = STATUS_BOX;
  view->hover_status_avoidance_paths = {COMBAT_BUTTON, PAUSE_BUTTON, SELECTOR, PAUSE_MENU};
  view->mark_shader = mark;

  root->create_child<engine::Camera2D>("Camera");
  auto* controller = root->create_child<TouchCameraController>("TouchCameraController");
  controller->camera_path = CAMERA;

  auto* status_box = root->create_child<ParchmentNodeStatusBox>("NodeStatusBox");
  status_box->set_mark_shader(mark);
  status_box->set_camera_path(CAMERA);
  auto* selector = root->create_child<ParchmentCharacterSelector>("CharacterSelector");
  selector->set_mark_shader(mark);
  root->create_child<ParchmentPauseMenu>("PauseMenu")->set_mark_shader(mark);
  auto* combat_button = root->create_child<ParchmentCombatButton>("CombatButton");
  combat_button->set_camera_path(CAMERA);
  combat_button->set_mark_shader(mark);
  auto* pause_button = root->create_child<ParchmentPauseButton>("PauseButton");
  pause_button->set_camera_path(CAMERA);
  pause_button->set_mark_shader(mark);

  // The pause shows its button when ready; the selection, ready after it,
  // hides it again while it holds the map.
  auto* pause = root->create_child<PauseMapController>("PauseMapController");
  pause->camera_path = CAMERA;
  pause->map_view_path = VIEW;
  pause->touch_camera_controller_path = CONTROLLER;
  pause->pause_menu_path = PAUSE_MENU;
  pause->pause_button_path = PAUSE_BUTTON;

  // The camera's zoom and opening, the selection's zoom and the playable
  // area follow the window: fitted here once the window is known (after the
  // view has generated its act, before the selection saves the opening).
  auto* fit = root->create_child<MapWindowFit>("MapWindowFit");
  fit->camera_path = CAMERA;
  fit->map_view_path = VIEW;
  fit->touch_camera_controller_path = CONTROLLER;
  fit->terrain_overlay_path = OVERLAY;
  fit->character_selection_path = SELECTION;
  fit->character_selector_path = SELECTOR;
  fit->combat_button_path = COMBAT_BUTTON;

  auto* selection =
      root->create_child<CharacterSelectionController>("CharacterSelectionController");
  selection->camera_path = CAMERA;
  selection->map_view_path = VIEW;
  selection->touch_camera_controller_path = CONTROLLER;
  selection->pause_button_path = PAUSE_BUTTON;
  selection->character_selector_path = SELECTOR;
  selection->held_map_paths = {BACKGROUND, OVERLAY};

  root->create_child<CombatSceneLauncher>("CombatSceneLauncher")->combat_button_path =
      COMBAT_BUTTON;

  return root;
}

}  // namespace

void add_map_scenes(engine::SceneRegistry& registry) {
  registry.add("scenes/map/parchment_canvas", build_parchment_canvas);
}

}  // namespace vellicor
