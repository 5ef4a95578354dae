// Scenes of the map's dotted routes: "scenes/map/dotted_path_demo", an
// endless route from the path planner followed by the camera guide with
// tokens on its points, and "scenes/map/dotted_path_reveal_demo", a fixed
// route revealed in a loop while the guide runs along fixed points.
#include <memory>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/resource_loader.h"
#include "map_ui/dotted_map_path.h"
#include "map_ui/parchment_background.h"
#include "map_ui/path_camera_guide.h"
#include "scenes/all_scenes.h"

namespace vellicor {

namespace {

// Paper under the camera, without terrain: the routes are the subject.
void add_paper(engine::Node2D& root) {
  auto background = std::make_unique<ParchmentBackground>("Paper");
  background->set_camera_path("../Camera");
  background->use_shader_texture = true;
  background->parchment_shader =
      engine::ResourceLoader::load_shader(ParchmentBackground::DEFAULT_PARCHMENT_SHADER);
  root.add_child(std::move(background));
}

std::unique_ptr<engine::Node> build_dotted_path_demo() {
  auto root = std::make_unique<engine::Node2D>("DottedPathDemo");
  add_paper(*root);

  auto path = std::make_unique<DottedMapPath>("Route");
  path->infinite_path = true;
  path->use_pathfinder = true;
  root->add_child(std::move(path));

  auto tokens = std::make_unique<DemoPathNodes>("RouteNodes");
  tokens->path_source_path = "../Route";
  root->add_child(std::move(tokens));

  root->create_child<engine::Camera2D>("Camera");
  auto guide = std::make_unique<PathCameraGuide>("CameraGuide");
  guide->camera_path = "../Camera";
  guide->dotted_path_path = "../Route";
  root->add_child(std::move(guide));
  return root;
}

std::unique_ptr<engine::Node> build_dotted_path_reveal_demo() {
  auto root = std::make_unique<engine::Node2D>("DottedPathRevealDemo");
  add_paper(*root);

  const std::vector<engine::Vector2> route{{-520, 80}, {-220, -120}, {120, 20}, {460, -140}};
  auto path = std::make_unique<DottedMapPath>("Route");
  path->path_points = route;
  root->add_child(std::move(path));

  auto tokens = std::make_unique<DemoPathNodes>("RouteNodes");
  tokens->node_points = route;
  root->add_child(std::move(tokens));

  root->create_child<engine::Camera2D>("Camera");
  auto guide = std::make_unique<PathCameraGuide>("CameraGuide");
  guide->camera_path = "../Camera";
  guide->path_points = route;
  guide->center_on_target = false;
  guide->duration = 6.0;
  root->add_child(std::move(guide));
  return root;
}

}  // namespace

void register_map_path_scenes(engine::SceneRegistry& registry) {
  registry.add("scenes/map/dotted_path_demo", build_dotted_path_demo);
  registry.add("scenes/map/dotted_path_reveal_demo", build_dotted_path_reveal_demo);
}

}  // namespace vellicor
