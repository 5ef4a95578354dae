// Scenes of the map's dotted routes and of the manual map designer:
// "scenes/map/dotted_path_demo", an endless route from the path planner
// followed by the camera guide with tokens on its points;
// "scenes/map/dotted_path_reveal_demo", a fixed route revealed in a loop
// while the guide runs along fixed points; "scenes/map/manual_map_designer",
// the designer over paper with its whole canvas in view; and
// "scenes/dev/rocky_spiral", the same with the spiral made on ready.
#include "map_ui/map_scenes.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/viewport.h"
#include "map_ui/dotted_map_path.h"
#include "map_ui/manual_map_designer.h"
#include "map_ui/path_camera_guide.h"
#include "parchment_widgets/parchment_background.h"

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

// Keeps a rectangle of the world in view: the camera is centred on it and
// zoomed to fit it into the window, again whenever the window changes size.
class CameraRectFit : public engine::Node {
 public:
  CameraRectFit(std::string camera_path, engine::Rect2 rect)
      : Node("CameraRectFit"), camera_path_(std::move(camera_path)), rect_(rect) {
    set_process(false);
    set_physics_process(false);
  }
  void _ready() override { fit(); }
  void _notification(int what) override {
    if (what == engine::NOTIFICATION_WM_SIZE_CHANGED) fit();
  }

 private:
  void fit() {
    auto* camera = get_node_as<engine::Camera2D>(camera_path_);
    engine::Viewport* viewport = get_viewport();
    if (!camera || !viewport) return;
    const engine::Vector2 size = viewport->get_size().to_vector2();
    const double zoom = std::min(size.x / rect_.size.x, size.y / rect_.size.y);
    if (!(zoom > 0)) return;
    camera->set_position(rect_.get_center());
    camera->set_zoom(engine::Vector2(zoom, zoom));
  }
  std::string camera_path_;
  engine::Rect2 rect_;
};

std::unique_ptr<engine::Node> build_manual_map_designer(bool spiral_on_ready) {
  auto root = std::make_unique<engine::Node2D>("ManualMapDesignerScene");
  add_paper(*root);
  auto designer = std::make_unique<ManualMapDesigner>("Designer");
  designer->generate_spiral_on_ready = spiral_on_ready;
  const engine::Rect2 view = designer->canvas_bounds.grow(40.0);
  root->add_child(std::move(designer));
  root->create_child<engine::Camera2D>("Camera");
  root->add_child(std::make_unique<CameraRectFit>("../Camera", view));
  return root;
}

}  // namespace

void add_map_path_scenes(engine::SceneRegistry& registry) {
  registry.add("scenes/map/dotted_path_demo", build_dotted_path_demo);
  registry.add("scenes/map/dotted_path_reveal_demo", build_dotted_path_reveal_demo);
  registry.add("scenes/map/manual_map_designer", [] { return build_manual_map_designer(false); });
  registry.add("scenes/dev/rocky_spiral", [] { return build_manual_map_designer(true); });
}

}  // namespace vellicor
