// Dev scenes of the act map: the inked terrain under the hex overlay, the
// act's nodes on its tiles, the map camera with its controller fitted to
// the window, the node status box and one panel it keeps clear of.
// "scenes/dev/act_map" waits for the player's clicks; "scenes/dev/act_map_walk"
// takes the first offered node at every offer, so a screenshot shows
// travelled dashes and revealed sites.
#include "map_ui/map_scenes.h"

#include <memory>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/resource_loader.h"
#include "map/map_scene_terrain.h"
#include "map_ui/act_map_view.h"
#include "map_ui/map_scene_terrain_nodes.h"
#include "map_ui/map_window_fit.h"
#include "map_ui/parchment_hex_overlay.h"
#include "map_ui/touch_camera_controller.h"
#include "parchment_widgets/parchment_background.h"
#include "parchment_widgets/parchment_ink_panel.h"
#include "parchment_widgets/parchment_node_status_box.h"

namespace vellicor {

namespace {

// Chooses the first offered node as soon as one is offered.
class ActMapWalker : public engine::Node {
 public:
  ActMapWalker() : Node("ActMapWalker") {}
  void _process(double) override {
    auto* view = get_node_as<ActMapView>("../ActMapView");
    if (!view) return;
    const std::vector<int64_t> offered = view->get_reachable_node_ids();
    if (!offered.empty()) view->select_node(offered.front());
  }
};

std::unique_ptr<engine::Node> build_act_map(bool walk) {
  const MapSceneTerrainSettings terrain_settings;
  auto root = std::make_unique<engine::Node2D>("ActMap");
  const auto mark = engine::ResourceLoader::load_shader(PARCHMENT_UI_MARK_SHADER);

  auto* background = root->create_child<ParchmentBackground>("ParchmentBackground");
  background->set_camera_path("../Camera");
  background->use_shader_texture = true;
  background->parchment_shader =
      engine::ResourceLoader::load_shader(ParchmentBackground::DEFAULT_PARCHMENT_SHADER);
  background->terrain_enabled = true;
  background->terrain_use_heightmap_mask = true;
  background->terrain_strength = 0.85;

  auto* overlay = root->create_child<ParchmentHexOverlay>("ParchmentHexOverlay");
  apply_map_scene_terrain(terrain_settings, *overlay, *background);
  const engine::Rect2 terrain = overlay->effective_world_bounds();

  auto* view = root->create_child<ActMapView>("ActMapView");
  view->camera_path = "../Camera";
  view->touch_camera_controller_path = "../TouchCameraController";
  view->terrain_overlay_path = "../ParchmentHexOverlay";
  view->hover_status_box_path = "../NodeStatusBox";
  view->hover_status_avoidance_paths = {"../AvoidedPanel"};
  view->mark_shader = mark;

  // A panel standing on the map that the status box must not cover.
  auto* panel = root->create_child<ParchmentInkPanel>("AvoidedPanel");
  panel->set_mark_shader(mark);
  panel->set_position(engine::Vector2(terrain.end().x - 300, terrain.end().y - 200));
  panel->set_avoidance_padding(16);

  auto* box = root->create_child<ParchmentNodeStatusBox>("NodeStatusBox");
  box->set_mark_shader(mark);
  box->set_camera_path("../Camera");

  root->create_child<engine::Camera2D>("Camera");
  root->create_child<TouchCameraController>("TouchCameraController")->camera_path = "../Camera";
  // The zoom, the opening on the start nodes and the playable area, as the
  // map scene fits them to the window.
  auto* fit = root->create_child<MapWindowFit>();
  fit->camera_path = "../Camera";
  fit->map_view_path = "../ActMapView";
  fit->touch_camera_controller_path = "../TouchCameraController";
  fit->terrain_overlay_path = "../ParchmentHexOverlay";

  if (walk) root->create_child<ActMapWalker>();
  return root;
}

}  // namespace

void add_act_map_scenes(engine::SceneRegistry& registry) {
  registry.add("scenes/dev/act_map", [] { return build_act_map(false); });
  registry.add("scenes/dev/act_map_walk", [] { return build_act_map(true); });
}

}  // namespace vellicor
