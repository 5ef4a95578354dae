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
#include <algorithm>
#include <memory>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/resource_loader.h"
#include "map/map_scene_terrain.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "map_ui/combat_scene_launcher.h"
#include "map_ui/parchment_hex_overlay.h"
#include "map_ui/pause_map_controller.h"
#include "map_ui/touch_camera_controller.h"
#include "parchment_widgets/parchment_background.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_character_selector.h"
#include "parchment_widgets/parchment_node_status_box.h"
#include "parchment_widgets/parchment_pause_menu.h"
#include "scenes/all_scenes.h"
#include "scenes/map_scene_terrain_nodes.h"

namespace vellicor {

namespace {

using engine::Rect2;
using engine::Vector2;

// --- the map scene's settings ---------------------------------------------------------
constexpr const char* CAMERA = "../Camera";
constexpr const char* VIEW = "../ActMapView";
constexpr const char* OVERLAY = "../ParchmentHexOverlay";
constexpr const char* CONTROLLER = "../TouchCameraController";
constexpr const char* STATUS_BOX = "../NodeStatusBox";
constexpr const char* SELECTOR = "../CharacterSelector";
constexpr const char* PAUSE_MENU = "../PauseMenu";
constexpr const char* COMBAT_BUTTON = "../CombatButton";
constexpr const char* PAUSE_BUTTON = "../PauseButton";
constexpr double TERRAIN_STRENGTH = 0.85;
// The camera's start, which the character selection restores at the
// hand-over: where the view would frame the act's start nodes, so all of
// them and the status box beside them are in view when the map opens. The
// act is generated here for it (the view then keeps it when it becomes ready).
Vector2 camera_start(ActMapView& view) {
  view.generate_map();
  return view.get_framing_target(view.get_start_node_ids());
}
// ----------------------------------------------------------------------------------------

// Every tile's hexagon (a tile's corners lie within its radius of its
// centre) and the selector about the selection focus: after a pause started
// during the selection, the clamp is on again while the selector still
// waits, and must let the camera reach it.
Rect2 playable_bounds(ParchmentHexOverlay& overlay, const CharacterSelectionController& selection,
                      Vector2 selector_size) {
  const double r = overlay.hex_radius;
  Rect2 bounds(selection.get_selection_focus_position() - selector_size / 2.0, selector_size);
  for (const HexTile& tile : overlay.tiles()) {
    bounds = bounds.merge(Rect2(tile.center - Vector2(r, r), Vector2(2 * r, 2 * r)));
  }
  return bounds;
}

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

  auto* camera = root->create_child<engine::Camera2D>("Camera");
  auto* controller = root->create_child<TouchCameraController>("TouchCameraController");
  controller->camera_path = CAMERA;

  root->create_child<ParchmentNodeStatusBox>("NodeStatusBox")->set_mark_shader(mark);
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

  auto* selection =
      root->create_child<CharacterSelectionController>("CharacterSelectionController");
  selection->camera_path = CAMERA;
  selection->map_view_path = VIEW;
  selection->touch_camera_controller_path = CONTROLLER;
  selection->pause_button_path = PAUSE_BUTTON;
  selection->character_selector_path = SELECTOR;

  root->create_child<CombatSceneLauncher>("CombatSceneLauncher")->combat_button_path =
      COMBAT_BUTTON;

  controller->playable_bounds = playable_bounds(*overlay, *selection, selector->get_panel_size());
  camera->set_position(camera_start(*view));
  return root;
}

}  // namespace

void register_map_scenes(engine::SceneRegistry& registry) {
  registry.add("scenes/map/parchment_canvas", build_parchment_canvas);
  register_map_canvas_scenes(registry);
  register_map_path_scenes(registry);
  register_act_map_scenes(registry);
}

}  // namespace vellicor
