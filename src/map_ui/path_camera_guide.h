// PathCameraGuide: moves a 2D camera along a route. It keeps the camera on
// the lead point of a dotted map path, or, without one, runs it along a
// fixed polyline of its own at an even speed on its own clock. Positions are
// in the camera's parent's units; times in seconds.
//
// DemoPathNodes: marks route nodes with round parchment tokens, the current
// points of a dotted map path or a fixed list.
//
// Both find their partners through node paths when they become ready; a
// path that leads nowhere, or to a node of another kind, counts as none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/scene/node.h"
#include "map_ui/dotted_map_path.h"

namespace vellicor {

class PathCameraGuide : public engine::Node {
 public:
  PathCameraGuide();
  explicit PathCameraGuide(std::string name);
  std::string get_class_name() const override { return "PathCameraGuide"; }

  // Exported settings.
  std::string camera_path;
  std::string dotted_path_path;
  std::vector<engine::Vector2> path_points;  // followed when there is no dotted path
  double duration = 8.0;
  double start_delay = 0.25;
  double smoothing = 7.0;  // follow rate per second when not centred at once
  bool loop = true;
  bool set_initial_position = true;
  bool center_on_target = true;

  // The per-frame update runs only while both switches are on.
  bool is_guide_enabled() const { return guide_enabled_; }
  void set_guide_enabled(bool on);
  bool is_lock_to_path_enabled() const { return lock_to_path_enabled_; }
  void set_lock_to_path_enabled(bool on);

  // The point the camera is led to, if any.
  std::optional<engine::Vector2> get_target() const;
  double get_elapsed() const { return elapsed_; }

  void _ready() override;
  void _process(double delta) override;

 private:
  void update_processing();
  double fixed_progress() const;

  bool guide_enabled_ = true;
  bool lock_to_path_enabled_ = true;
  engine::NodeRef<engine::Camera2D> camera_;
  engine::NodeRef<DottedMapPath> dotted_path_;
  double elapsed_ = 0.0;
};

class DemoPathNodes : public engine::Node2D {
 public:
  DemoPathNodes();
  explicit DemoPathNodes(std::string name);
  std::string get_class_name() const override { return "DemoPathNodes"; }

  // Exported settings.
  std::string path_source_path;
  std::vector<engine::Vector2> node_points{{-520, 80}, {-220, -120}, {120, 20}, {460, -140}};

  // The source path's route points, or node_points without one.
  std::vector<engine::Vector2> get_draw_points();

  void _ready() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  void resolve_path_source();

  engine::NodeRef<DottedMapPath> path_source_;
};

}  // namespace vellicor
